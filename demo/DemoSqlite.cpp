/*
 * Builds SQLite files from table schemas and fills them row by row. The schema yields the CREATE
 * statements, the database object runs them on a temporary file, and an inserter binds rows to one
 * prepared statement. Both share the database's error state: after the first failure later steps
 * refuse to work, so a caller may chain calls and test the result late. The order is create,
 * tables, rows, finish, and only finish puts the file under its final name.
 */
#include "demo/DemoSqlite.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "foundation/db/SQLiteText.h"

namespace {

// The name goes in as it stands, so it must not contain a double quote itself.
QString quoted(const QString& pName) { return QLatin1Char('"') + pName + QLatin1Char('"'); }

QString columnDecl(const TDemoColumn& pColumn) {
  QString tDecl = quoted(QString::fromLatin1(pColumn.name));
  switch (pColumn.kind) {
    case TDemoColumnKind::Text:
    case TDemoColumnKind::Date:
      return tDecl + QStringLiteral(" TEXT");
    // The collation governs comparisons, the primary key and indexes on this column, so a
    // connection that has not registered NOCASEU cannot use them.
    case TDemoColumnKind::KeyText:
      return tDecl + QStringLiteral(" TEXT COLLATE NOCASEU");
    case TDemoColumnKind::Integer:
      return tDecl + QStringLiteral(" INTEGER");
    case TDemoColumnKind::Real:
    case TDemoColumnKind::Currency:
      return tDecl + QStringLiteral(" REAL");
    // NOT NULL means an unset flag must reach the table as 0; the default helps only when an
    // INSERT omits the column, which the inserter never does.
    case TDemoColumnKind::YesNo:
      return tDecl + QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    case TDemoColumnKind::Blob:
      return tDecl + QStringLiteral(" BLOB");
  }
  return tDecl;
}

QString quotedList(const QStringList& pNames) {
  QStringList tOut;
  for (const QString& tName : pNames) tOut << quoted(tName);
  return tOut.join(QStringLiteral(", "));
}

}  // namespace

int DemoCompareNoCaseU(const QByteArray& pA, const QByteArray& pB) {
  return SQLiteText::CompareNoCase(pA, pB);
}

// The result points into the caller's vector and is valid only while that stays unchanged; nullptr
// means no match.
const TDemoTableSchema* DemoFindSchema(const std::vector<TDemoTableSchema>& pSchemas, const QString& pName) {
  for (const TDemoTableSchema& tSchema : pSchemas)
    if (tSchema.name.compare(pName, Qt::CaseInsensitive) == 0) return &tSchema;
  return nullptr;
}

// ---------------------------------------------------------------------------

QString TDemoTableSchema::createTableSql() const {
  QStringList tParts;
  for (const TDemoColumn& tCol : columns) tParts << columnDecl(tCol);
  // A table constraint rather than a column attribute, so the key may span several columns. A
  // table T with the one key column PartNo becomes CREATE TABLE "T" ("PartNo" TEXT COLLATE
  // NOCASEU, PRIMARY KEY ("PartNo")).
  if (!primaryKey.isEmpty()) tParts << QStringLiteral("PRIMARY KEY (%1)").arg(quotedList(primaryKey));
  return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(name), tParts.join(QStringLiteral(", ")));
}

QStringList TDemoTableSchema::createIndexSql() const {
  QStringList tOut;
  int tNo = 0;
  for (const QStringList& tIndex : indexes) {
    // Index names are shared by the whole database, so the table name is part of them: the second
    // index of T is IX_T_2.
    tOut << QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                .arg(quoted(QStringLiteral("IX_%1_%2").arg(name).arg(++tNo)), quoted(name),
                     quotedList(tIndex));
  }
  return tOut;
}

bool TDemoTableSchema::hasColumn(const QString& pName) const {
  for (const TDemoColumn& tCol : columns)
    if (pName.compare(QLatin1String(tCol.name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// ---------------------------------------------------------------------------

TDemoDatabase::~TDemoDatabase() { closeHandle(); }

void TDemoDatabase::closeHandle() {
  if (vDB) sqlite3_close(vDB);
  vDB = nullptr;
}

// Keeps the first error, since later ones are often just its consequences. It returns false so
// that callers can fail and return in one statement.
bool TDemoDatabase::fail(const QString& pText) {
  if (vError.isEmpty()) vError = pText;
  return false;
}

// Everything is written to the temporary path; pFileName itself is only touched by the commit in
// finish. The negative cache size counts KiB, so -65536 allows 64 MiB.
bool TDemoDatabase::create(const QString& pFileName) {
  if (!ok()) return false;
  vFileName = pFileName;
  vTemp = std::make_unique<tTempFileBeside>(pFileName);
  if (!QDir().mkpath(QFileInfo(pFileName).absolutePath()))
    return fail(QStringLiteral("Cannot create the folder of %1").arg(pFileName));
  // NOMUTEX leaves out SQLite's own locking: this connection must not be used by two threads at
  // once.
  const int tRC = sqlite3_open_v2(QFile::encodeName(vTemp->Path()).constData(), &vDB,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (tRC != SQLITE_OK) {
    fail(QStringLiteral("Cannot create %1: %2").arg(pFileName, QString::fromUtf8(sqlite3_errstr(tRC))));
    // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
    closeHandle();
    return false;
  }
  // The key columns are declared with the collation the system registers on
  // every connection; this connection needs it to build the indexes.
  if (!SQLiteText::RegisterFunctions(vDB)) {
    fail(QStringLiteral("Cannot register the collation on %1").arg(pFileName));
    closeHandle();
    return false;
  }
  // A failed run leaves no finished file, so the journal buys nothing here.
  return exec(QStringLiteral("PRAGMA journal_mode=OFF")) && exec(QStringLiteral("PRAGMA synchronous=OFF")) &&
         exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE")) &&
         exec(QStringLiteral("PRAGMA cache_size=-65536"));
}

// The database is closed before the commit, so SQLite has let go of the file when it gets its
// final name. After an earlier error the handle is still closed, but nothing is committed.
bool TDemoDatabase::finish() {
  if (!vDB) return fail(QStringLiteral("No database open"));
  if (ok()) exec(QStringLiteral("PRAGMA optimize"));
  // SQLite refuses to close while a prepared statement exists, so every inserter on this database
  // must be destroyed before finish is called.
  const int tRC = sqlite3_close(vDB);
  vDB = nullptr;
  if (tRC != SQLITE_OK) fail(QStringLiteral("Cannot close %1").arg(vFileName));
  if (!ok()) return false;
  if (!vTemp || !vTemp->Commit()) return fail(QStringLiteral("Cannot write %1").arg(vFileName));
  return true;
}

bool TDemoDatabase::exec(const QString& pSql) {
  if (!ok()) return false;
  if (!vDB) return fail(QStringLiteral("No database open"));
  char* tMsg = nullptr;
  if (sqlite3_exec(vDB, pSql.toUtf8().constData(), nullptr, nullptr, &tMsg) != SQLITE_OK) {
    const QString tText = QString::fromUtf8(tMsg ? tMsg : "unknown error");
    // SQLite allocated the message; tText already holds a copy, and freeing null is allowed.
    sqlite3_free(tMsg);
    return fail(QStringLiteral("%1: %2 (%3)").arg(QFileInfo(vFileName).fileName(), tText, pSql.left(120)));
  }
  return true;
}

bool TDemoDatabase::createTable(const TDemoTableSchema& pSchema) { return exec(pSchema.createTableSql()); }

// Separate from createTable so that indexes can be built after the rows are in, which is cheaper
// than updating them with each insert.
bool TDemoDatabase::createIndexes(const TDemoTableSchema& pSchema) {
  for (const QString& tSql : pSchema.createIndexSql())
    if (!exec(tSql)) return false;
  return true;
}

// Outside a transaction each insert would be one of its own. With the journal off there is no
// usable rollback; a failed run is dropped by not being committed to its final name.
bool TDemoDatabase::begin() { return exec(QStringLiteral("BEGIN")); }
bool TDemoDatabase::commit() { return exec(QStringLiteral("COMMIT")); }

// ---------------------------------------------------------------------------

TDemoInserter::TDemoInserter(TDemoDatabase& pDB, const TDemoTableSchema& pSchema)
    : vDB(pDB), vSchema(pSchema), vValues(pSchema.columns.size()) {
  QStringList tNames;
  QStringList tMarks;
  for (size_t i = 0; i < pSchema.columns.size(); ++i) {
    // The position serves three purposes: column in the schema, slot in vValues and, plus one,
    // parameter number in the statement.
    vIndex.emplace(pSchema.columns[i].name, int(i));
    tNames << QString::fromLatin1(pSchema.columns[i].name);
    tMarks << QStringLiteral("?");
  }
  if (!vDB.ok() || !vDB.handle()) return;
  const QByteArray tSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(quoted(pSchema.name), quotedList(tNames), tMarks.join(QLatin1Char(',')))
                              .toUtf8();
  if (sqlite3_prepare_v2(vDB.handle(), tSql.constData(), int(tSql.size()), &vStmt, nullptr) != SQLITE_OK) {
    vDB.fail(QStringLiteral("Cannot prepare insert into %1: %2")
                 .arg(pSchema.name, QString::fromUtf8(sqlite3_errmsg(vDB.handle()))));
    vStmt = nullptr;
  }
}

TDemoInserter::~TDemoInserter() {
  if (vStmt) sqlite3_finalize(vStmt);
}

// An unknown column is recorded as a database error instead of being returned, so chained calls go
// on and the next insert reports false.
TDemoInserter& TDemoInserter::set(const char* pColumn, const TDemoValue& pValue) {
  const auto tIt = vIndex.find(pColumn);
  if (tIt == vIndex.end()) {
    vDB.fail(QStringLiteral("Table %1 has no column %2").arg(vSchema.name, QString::fromLatin1(pColumn)));
    return *this;
  }
  vValues[size_t(tIt->second)] = pValue;
  return *this;
}

// Empty text is stored as NULL, not as an empty string.
TDemoInserter& TDemoInserter::setText(const char* pColumn, const QString& pValue) {
  return pValue.isEmpty() ? set(pColumn, TDemoValue()) : set(pColumn, TDemoValue(pValue));
}

bool TDemoInserter::insert() {
  if (!vDB.ok() || !vStmt) return false;
  // Texts are bound without a copy: their UTF-8 bytes live until the step.
  std::vector<QByteArray> tUtf8;
  // Room for all values up front keeps the byte arrays in place while SQLite holds pointers to
  // their contents.
  tUtf8.reserve(vValues.size());
  for (size_t i = 0; i < vValues.size(); ++i) {
    // SQLite numbers parameters from 1.
    const int tPos = int(i) + 1;
    const TDemoValue& tValue = vValues[i];
    int tRC = SQLITE_OK;
    if (const auto* tInt = std::get_if<qint64>(&tValue)) {
      tRC = sqlite3_bind_int64(vStmt, tPos, *tInt);
    } else if (const auto* tReal = std::get_if<double>(&tValue)) {
      tRC = sqlite3_bind_double(vStmt, tPos, *tReal);
    } else if (const auto* tText = std::get_if<QString>(&tValue)) {
      tUtf8.push_back(tText->toUtf8());
      tRC = sqlite3_bind_text(vStmt, tPos, tUtf8.back().constData(), int(tUtf8.back().size()), SQLITE_STATIC);
    } else if (const auto* tBlob = std::get_if<QByteArray>(&tValue)) {
      tRC = sqlite3_bind_blob(vStmt, tPos, tBlob->constData(), int(tBlob->size()), SQLITE_STATIC);
    } else if (vSchema.columns[i].kind == TDemoColumnKind::YesNo) {
      // An explicit NULL would violate the column's NOT NULL, as the default does not apply to
      // bound values.
      tRC = sqlite3_bind_int64(vStmt, tPos, 0);
    } else {
      tRC = sqlite3_bind_null(vStmt, tPos);
    }
    if (tRC != SQLITE_OK)
      return vDB.fail(QStringLiteral("Cannot bind %1.%2").arg(vSchema.name, vSchema.columns[i].name));
  }
  const int tRC = sqlite3_step(vStmt);
  // Reset and clearing come before the result is checked: the statement is ready for another row,
  // and SQLite drops its pointers before the texts and blobs go away.
  sqlite3_reset(vStmt);
  sqlite3_clear_bindings(vStmt);
  // A column not set for the next row must not inherit this row's value.
  std::fill(vValues.begin(), vValues.end(), TDemoValue());
  if (tRC != SQLITE_DONE) {
    return vDB.fail(QStringLiteral("Cannot insert into %1: %2")
                        .arg(vSchema.name, QString::fromUtf8(sqlite3_errmsg(vDB.handle()))));
  }
  ++vRows;
  return true;
}
