#pragma once
// Reads a ZIP file on disk straight through libzip, independent of the code under test.
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>

namespace testsupport {

using ZipEntries = std::map<QString, QByteArray>;

// Every entry by its stored name; empty when the file does not open.
inline ZipEntries ReadZipEntries(const QString& pPath) {
  ZipEntries entries;
  int err = 0;
  zip_t* za = zip_open(QFile::encodeName(pPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  if (!za) return entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(za, zip_uint64_t(i), 0, &st);
    QByteArray data(qsizetype(st.size), '\0');
    zip_file_t* f = zip_fopen_index(za, zip_uint64_t(i), 0);
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    entries[QString::fromUtf8(st.name)] = data;
  }
  zip_discard(za);
  return entries;
}

}  // namespace testsupport
