/*
 * Builds SQLite files from SQL text and reads them back as string lists, so that a test can
 * compare whole databases with one EXPECT_EQ. MakeDB writes through a TConnection, while Dump and
 * IntegrityCheck open theirs read-only and gather their text through Rows. Trouble shows in two
 * ways: Exec adds a test failure, whereas a query that Rows can't prepare yields an "<error: ...>"
 * row that ends up in the compared text. TMergeFolders supplies the folders and points the
 * converter's static settings at them from SetUp until TearDown.
 */
#pragma once
// Helpers of the merge tests: SQLite databases made from SQL text, a dump of
// a database's tables, rows and indexes for comparing whole databases, its
// integrity check, and a diff and a current folder in a scratch folder (Access
// files converted by the build's conversion program).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>

#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/db/SQLiteText.h"

// Has to stay outside mergetest: GoogleTest finds it by argument-dependent lookup, which searches
// the namespace of QString.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace mergetest {

// A connection with the system's collation; closed when it goes.
class TConnection {
 public:
  explicit TConnection(const QString& pPath, bool pReadOnly = false) {
    // Read-only mode doesn't create files, so a missing database fails to open instead of passing
    // for an empty one.
    const int lFlags = pReadOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // SQLite keeps collations per connection, not in the file, so they are registered here before
    // a statement can touch a NOCASEU column.
    if (sqlite3_open_v2(QFile::encodeName(pPath).constData(), &vDB, lFlags, nullptr) != SQLITE_OK ||
        !SQLiteText::RegisterFunctions(vDB)) {
      // A failed open can still leave a handle that must be closed. The null that follows is the
      // state Exec and Rows test for, and sqlite3_close in the destructor accepts it.
      sqlite3_close(vDB);
      vDB = nullptr;
    }
  }
  ~TConnection() { sqlite3_close(vDB); }
  // A copy would close the same handle a second time.
  TConnection(const TConnection&) = delete;
  TConnection& operator=(const TConnection&) = delete;

  sqlite3* Handle() const { return vDB; }
  // Runs several statements in one go and stops at the first that fails; the ones before it stay
  // in effect unless the SQL opened a transaction.
  bool Exec(const QString& pSQL) {
    char* lMessage = nullptr;
    const bool lOK =
        vDB && sqlite3_exec(vDB, pSQL.toUtf8().constData(), nullptr, nullptr, &lMessage) == SQLITE_OK;
    if (!lOK) ADD_FAILURE() << (lMessage ? lMessage : "no database") << " in " << pSQL.toStdString();
    sqlite3_free(lMessage);
    return lOK;
  }
  // The rows of a query, fields joined with "|", NULL as "<null>", BLOBs as hex.
  QStringList Rows(const QString& pSQL) const {
    QStringList lRows;
    sqlite3_stmt* lStmt = nullptr;
    // Compiles just the first statement of the text. When that fails lStmt stays null, so the
    // early return has nothing to finalize.
    if (!vDB || sqlite3_prepare_v2(vDB, pSQL.toUtf8().constData(), -1, &lStmt, nullptr) != SQLITE_OK) {
      return {QStringLiteral("<error: %1>").arg(vDB ? QString::fromUtf8(sqlite3_errmsg(vDB)) : QString())};
    }
    while (sqlite3_step(lStmt) == SQLITE_ROW) {
      QStringList lFields;
      for (int i = 0; i < sqlite3_column_count(lStmt); ++i) {
        // The type is asked for before the value, because reading a column as text may convert it
        // and leave its type undefined.
        switch (sqlite3_column_type(lStmt, i)) {
          case SQLITE_NULL:
            lFields << QStringLiteral("<null>");
            break;
          case SQLITE_BLOB:
            lFields << QStringLiteral("x") +
                           QString::fromLatin1(
                               QByteArray(static_cast<const char*>(sqlite3_column_blob(lStmt, i)),
                                          sqlite3_column_bytes(lStmt, i))
                                   .toHex());
            break;
          default:
            // SQLite turns numbers into text here: an integer 1 reads "1" and a real 1 reads
            // "1.0", so a changed storage class shows in a dump.
            lFields << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lStmt, i)));
        }
      }
      lRows << lFields.join(QLatin1Char('|'));
    }
    sqlite3_finalize(lStmt);
    return lRows;
  }

 private:
  sqlite3* vDB = nullptr;
};

// Makes an SQL identifier by doubling inner quotes: a"b becomes "a""b".
inline QString Quoted(const QString& pName) {
  return QLatin1Char('"') + QString(pName).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

// Writes a new database holding what the SQL makes.
inline bool MakeDB(const QString& pPath, const QString& pSQL) {
  QDir().mkpath(QFileInfo(pPath).absolutePath());
  // An old file would keep its tables and make the CREATE TABLE statements fail.
  QFile::remove(pPath);
  TConnection lDB(pPath);
  return lDB.Exec(pSQL.isEmpty() ? QStringLiteral("PRAGMA user_version = 0") : pSQL);
}

// The indexes of a table: name, uniqueness, origin and each key column with
// its collation and order.
inline QStringList IndexDump(const TConnection& pDB, const QString& pTable) {
  QStringList lDump;
  for (const QString& lIndex :
       pDB.Rows(QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(%1) "
                               "ORDER BY name")
                    .arg(Quoted(pTable).replace(QLatin1Char('"'), QLatin1Char('\''))))) {
    const QString lName = lIndex.section(QLatin1Char('|'), 0, 0);
    // key = 1 drops the trailing columns, such as the rowid, that SQLite adds to an index. The
    // inner ORDER BY keeps the key order, which matters for (PartNo, Scale).
    const QString lKey =
        pDB.Rows(QStringLiteral("SELECT group_concat(name || ' ' || coll || ' ' || \"desc\", ', ') "
                                "FROM (SELECT * FROM pragma_index_xinfo('%1') WHERE key = 1 "
                                "ORDER BY seqno)")
                     .arg(QString(lName).replace(QLatin1Char('\''), QStringLiteral("''"))))
            .value(0);
    // Automatic names contain a running number, so they are cut off. The primary key of Prices
    // gives "1|pk|0 (PartNo NOCASEU 0, Scale BINARY 0)", while a named index keeps its name in
    // front.
    lDump << (lName.startsWith(QLatin1String("sqlite_autoindex")) ? lIndex.section(QLatin1Char('|'), 1)
                                                                  : lIndex) +
                 QStringLiteral(" (") + lKey + QLatin1Char(')');
  }
  return lDump;
}

// Every table with its columns, rows (sorted) and indexes: equal dumps, equal databases.
inline QStringList Dump(const QString& pPath) {
  TConnection lDB(pPath, true);
  QStringList lDump;
  for (const QString& lTable : lDB.Rows(
           QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
                          "ORDER BY name"))) {
    const QString lQuoted = Quoted(lTable);
    // Each column reads name, type, notnull, pk: "PartNo TEXT 0 1" is the first column of the
    // primary key.
    lDump << QStringLiteral("TABLE ") + lTable + QStringLiteral(": ") +
                 lDB.Rows(QStringLiteral("SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || pk "
                                         "FROM pragma_table_xinfo(%1)")
                              .arg(QString(lQuoted).replace(QLatin1Char('"'), QLatin1Char('\''))))
                     .join(QStringLiteral(", "));
    QStringList lRows = lDB.Rows(QStringLiteral("SELECT * FROM ") + lQuoted);
    // Rows come back in storage order, which may differ between databases of equal content.
    lRows.sort();
    lDump << lRows;
    lDump << IndexDump(lDB, lTable);
  }
  return lDump;
}

// Gives "ok" for a sound database, otherwise the messages in one line. A file that can't be opened
// gives an error text, which differs from "ok" too.
inline QString IntegrityCheck(const QString& pPath) {
  TConnection lDB(pPath, true);
  return lDB.Rows(QStringLiteral("PRAGMA integrity_check")).join(QLatin1Char(' '));
}

inline QByteArray Bytes(const QString& pPath) { return testsupport::readFile(pPath); }

inline QStringList Files(const QString& pFolder) {
  // Hidden files count as well, so a leftover whose name starts with a dot is noticed; the name
  // order allows comparison with a fixed list.
  return QDir(pFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

inline QString AccessFixture(const QString& pName) {
  return testsupport::sharedFixtureDir() + QStringLiteral("/access/") + pName;
}

// A scratch folder with "diff" and "current" below it; Access copies go to "cache".
class TMergeFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    QDir().mkpath(DiffFolder());
    QDir().mkpath(CurrentFolder());
    tAccessConverter::SetCacheFolder(vDir.path() + QStringLiteral("/cache"));
    tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  }
  void TearDown() override {
    // The settings are static and outlive the fixture, whose folder is deleted with vDir; the next
    // test must not inherit a path into it.
    tAccessConverter::SetCacheFolder(QString());
    tAccessConverter::SetHelperPath(QString());
  }

  QString DiffFolder() const { return vDir.path() + QStringLiteral("/diff/"); }
  QString CurrentFolder() const { return vDir.path() + QStringLiteral("/current/"); }
  // Diff("Base") ends in diff/DIFF.Base.mdb, and its counterpart Current("Base") in
  // current/Base.mdb.
  QString Diff(const QString& pName) const {
    return DiffFolder() + QStringLiteral("DIFF.") + pName + QStringLiteral(".mdb");
  }
  QString Current(const QString& pName) const { return CurrentFolder() + pName + QStringLiteral(".mdb"); }

  QTemporaryDir vDir;
};

}  // namespace mergetest
