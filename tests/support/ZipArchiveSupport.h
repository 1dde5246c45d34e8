#pragma once
// Writes ZIP archives for tests straight through libzip, independent of the
// code under test.
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

using TZipEntries = std::vector<std::pair<QByteArray, QByteArray>>;

// An archive with exactly these raw entry names (unsafe ones included, as a
// foreign program might write them), stored uncompressed when asked. False
// when it could not be written.
inline bool MakeArchive(const QString& pPath, const TZipEntries& pEntries, bool pStored = false) {
  writeFile(pPath, QByteArray());  // makes the folder
  int err = 0;
  zip_t* za = zip_open(QFile::encodeName(pPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!za) return false;
  for (const auto& entry : pEntries) {
    zip_source_t* src = zip_source_buffer(za, entry.second.constData(), zip_uint64_t(entry.second.size()), 0);
    const zip_int64_t index = zip_file_add(za, entry.first.constData(), src, ZIP_FL_ENC_RAW);
    if (index < 0) {
      zip_source_free(src);
      zip_discard(za);
      return false;
    }
    if (pStored) zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
  }
  return zip_close(za) == 0;
}

}  // namespace testsupport
