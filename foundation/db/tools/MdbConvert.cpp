// lumora-mdb-convert ACCESS-FILE SQLITE-FILE: converts an Access database
// into a new SQLite file. The programs run it in a child process under
// limits (tAccessConverter::ConvertContained), so that a damaged file that
// sends libmdb into a loop ends only this process. Standard output carries
// the converter's notes and, on a failure with a message, that message as
// its last line (exit code kMdbConvertFailed); standard error is libmdb's,
// which writes there only about a file it finds damaged.
#include <QFile>
#include <QString>
#include <cstdio>

#include "foundation/db/AccessConverter.h"
#include "foundation/log/LogInfo.h"

namespace {
void PrintLine(const QString& pText) {
  std::fputs(pText.toUtf8().constData(), stdout);
  std::fputc('\n', stdout);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ACCESS-FILE SQLITE-FILE\n", kMdbConvertProgram);
    return 2;
  }
  // The converter's notes (an index it could not create) go to the caller's
  // log, which adds the time again.
  TLogInfo::SetOnAddLog([](const QString& pLine) { PrintLine(pLine.section(QStringLiteral(": "), 1)); });
  TLogInfo::StartLog();
  QString lError;
  if (!tAccessConverter::ConvertAccessToSQLite(QFile::decodeName(argv[1]), QFile::decodeName(argv[2]),
                                               &lError)) {
    PrintLine(lError);
    std::fflush(stdout);
    return kMdbConvertFailed;
  }
  return std::fflush(stdout) == 0 ? 0 : kMdbConvertFailed;
}
