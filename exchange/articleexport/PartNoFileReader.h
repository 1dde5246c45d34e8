#pragma once
// The user's file of part numbers, one a line, for an article export. The
// file comes from anywhere: it is read only up to a size limit, as UTF-16
// (with its mark), UTF-8 or Windows-1252, and a line that cannot be a part
// number (control characters, longer than a part number field) is skipped
// with a log line rather than handed to the loader. A repeated number is
// kept once, in the order first met.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TPartNoFileReader {
 public:
  static constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;
  static constexpr int kMaxPartNoLength = 200;

  // False with pError for a file that is too large, unreadable or no text;
  // a missing file gives true and no numbers.
  static bool ReadFile(const QString& pPath, QStringList& pPartNos, QString& pError);
  // The numbers of the file's bytes; false with pError for bytes that are no text.
  static bool ReadBytes(const QByteArray& pBytes, QStringList& pPartNos, QString& pError,
                        int* pSkipped = nullptr);
};
