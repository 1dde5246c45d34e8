// libFuzzer entry for the difference merge: the bytes are a difference
// database, merged into a small current database with a keyed table (an
// index, time stamps) and a keyless one. Whatever the bytes, nothing
// crashes; a failed merge leaves the current database byte for byte as it
// was, a successful one leaves a sound database, and no temporary file stays
// beside it. Access files are left out: their conversion has its own fuzzer
// and limits.
#include <sqlite3.h>
#include <stdlib.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/db/AccessConverter.h"
#include "foundation/db/SQLiteText.h"
#include "update-tools/DataUpdateController.h"

namespace {

void Require(bool pCondition) {
  if (!pCondition) std::abort();
}

const char kCurrent[] =
    "CREATE TABLE T (K TEXT COLLATE NOCASEU PRIMARY KEY, V TEXT, TimeStamp TEXT);"
    "CREATE INDEX IX_T_V ON T (V);"
    "INSERT INTO T VALUES ('a', 'old a', '2025-03-01 10:00:00'), ('B', 'old b', NULL);"
    "CREATE TABLE L (Name TEXT COLLATE NOCASEU, Qty INTEGER);"
    "INSERT INTO L VALUES ('Müller', 1), ('Meier', NULL);";

struct TFolders {
  QString root;
  QString diff;
  QString current;
  QByteArray currentBytes;
};

bool WriteAll(const QString& pPath, const QByteArray& pBytes) {
  QFile lFile(pPath);
  return lFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && lFile.write(pBytes) == pBytes.size();
}

QByteArray ReadAll(const QString& pPath) {
  QFile lFile(pPath);
  return lFile.open(QIODevice::ReadOnly) ? lFile.readAll() : QByteArray();
}

const TFolders& Folders() {
  static const TFolders kFolders = [] {
    // Memory-backed when there is such a folder: every merge flushes its files.
    char lTemplate[] = "/dev/shm/diffmerge_fuzz-XXXXXX";
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
      std::strcpy(lTemplate, "/tmp/diffmerge_fuzz-XXXXXX");
    Require(mkdtemp(lTemplate) != nullptr);
    TFolders lFolders;
    lFolders.root = QString::fromLocal8Bit(lTemplate);
    lFolders.diff = QString::fromLocal8Bit(lTemplate) + QStringLiteral("/diff/");
    lFolders.current = QString::fromLocal8Bit(lTemplate) + QStringLiteral("/current/");
    Require(QDir().mkpath(lFolders.diff) && QDir().mkpath(lFolders.current));
    const QString lTemplatePath = QString::fromLocal8Bit(lTemplate) + QStringLiteral("/Base.mdb");
    sqlite3* lDB = nullptr;
    Require(sqlite3_open(QFile::encodeName(lTemplatePath).constData(), &lDB) == SQLITE_OK);
    Require(SQLiteText::RegisterFunctions(lDB));
    Require(sqlite3_exec(lDB, kCurrent, nullptr, nullptr, nullptr) == SQLITE_OK);
    sqlite3_close(lDB);
    lFolders.currentBytes = ReadAll(lTemplatePath);
    Require(!lFolders.currentBytes.isEmpty());
    std::atexit([] { QDir(Folders().root).removeRecursively(); });
    return lFolders;
  }();
  return kFolders;
}

QString IntegrityCheck(const QString& pPath) {
  sqlite3* lDB = nullptr;
  QString lResult;
  if (sqlite3_open_v2(QFile::encodeName(pPath).constData(), &lDB, SQLITE_OPEN_READONLY, nullptr) ==
          SQLITE_OK &&
      SQLiteText::RegisterFunctions(lDB)) {
    sqlite3_stmt* lStmt = nullptr;
    if (sqlite3_prepare_v2(lDB, "PRAGMA integrity_check", -1, &lStmt, nullptr) == SQLITE_OK &&
        sqlite3_step(lStmt) == SQLITE_ROW)
      lResult = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lStmt, 0)));
    sqlite3_finalize(lStmt);
  }
  sqlite3_close(lDB);
  return lResult;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const TFolders& lFolders = Folders();
  const QString lDiff = lFolders.diff + QStringLiteral("DIFF.Base.mdb");
  const QString lCurrent = lFolders.current + QStringLiteral("Base.mdb");
  Require(WriteAll(lDiff, QByteArray(reinterpret_cast<const char*>(pData), qsizetype(pSize))));
  if (IsAccessFileFormat(DetectDatabaseFileFormat(lDiff))) return 0;
  Require(WriteAll(lCurrent, lFolders.currentBytes));

  TDataUpdateController lMerge;
  Require(lMerge.Init(lFolders.diff, lFolders.current));
  if (lMerge.Execute(true)) {
    Require(IntegrityCheck(lCurrent) == QLatin1String("ok"));
  } else {
    Require(ReadAll(lCurrent) == lFolders.currentBytes);
  }
  Require(QDir(lFolders.current).entryList(QDir::Files | QDir::Hidden) ==
          QStringList{QStringLiteral("Base.mdb")});
  return 0;
}
