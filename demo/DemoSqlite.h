#pragma once
// Thin writer over the sqlite3 C API for the demo databases: table schemas
// declared once per database, tables created from them, rows inserted with
// one prepared statement per table inside one transaction.
//
// Errors are sticky: the first failure is kept, later calls do nothing and
// the caller checks ok()/lastError() once at the end of a step.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "foundation/values/TempFileBeside.h"

struct sqlite3;
struct sqlite3_stmt;

// Column kinds of the project's conventions: key texts compare without
// regard to case (NOCASEU), Yes/No columns are never NULL, dates are
// ISO-8601 texts, currency amounts are REAL.
enum class TDemoColumnKind { Text, KeyText, Integer, Real, Currency, YesNo, Date, Blob };

struct TDemoColumn {
  const char* name;
  TDemoColumnKind kind;
};

struct TDemoTableSchema {
  QString name;
  std::vector<TDemoColumn> columns;
  QStringList primaryKey;            // empty: no primary key
  std::vector<QStringList> indexes;  // further (non-unique) indexes

  // The CREATE TABLE statement and the CREATE INDEX statements.
  QString createTableSql() const;
  QStringList createIndexSql() const;
  bool hasColumn(const QString& pName) const;
};

// The schema of that name in a list, or none.
const TDemoTableSchema* DemoFindSchema(const std::vector<TDemoTableSchema>& pSchemas, const QString& pName);

using TDemoValue = std::variant<std::monostate, qint64, double, QString, QByteArray>;

// The collation "NOCASEU" the generator builds its indexes with: the
// system's own, so that the system reads the indexes in the order they hold.
int DemoCompareNoCaseU(const QByteArray& pA, const QByteArray& pB);

class TDemoDatabase {
 public:
  TDemoDatabase() = default;
  ~TDemoDatabase();
  TDemoDatabase(const TDemoDatabase&) = delete;
  TDemoDatabase& operator=(const TDemoDatabase&) = delete;

  // Creates a new database file; an existing file of that name is replaced.
  // The file is written under a temporary name and renamed by finish().
  bool create(const QString& pFileName);
  // Closes the connection and moves the finished file into place.
  bool finish();

  bool exec(const QString& pSql);
  bool createTable(const TDemoTableSchema& pSchema);
  bool createIndexes(const TDemoTableSchema& pSchema);
  bool begin();
  bool commit();

  bool ok() const { return vError.isEmpty(); }
  const QString& lastError() const { return vError; }
  bool fail(const QString& pText);
  sqlite3* handle() const { return vDB; }

 private:
  void closeHandle();
  sqlite3* vDB = nullptr;
  QString vFileName;
  std::unique_ptr<tTempFileBeside> vTemp;  // closed before it goes
  QString vError;
};

// One prepared INSERT over all columns of a schema. Values are set by
// column name and bound when the row is inserted; unset columns are NULL
// (Yes/No columns 0).
class TDemoInserter {
 public:
  TDemoInserter(TDemoDatabase& pDB, const TDemoTableSchema& pSchema);
  ~TDemoInserter();
  TDemoInserter(const TDemoInserter&) = delete;
  TDemoInserter& operator=(const TDemoInserter&) = delete;

  TDemoInserter& set(const char* pColumn, const TDemoValue& pValue);
  TDemoInserter& set(const char* pColumn, const QString& pValue) { return set(pColumn, TDemoValue(pValue)); }
  TDemoInserter& set(const char* pColumn, const char* pValue) {
    return set(pColumn, TDemoValue(QString::fromUtf8(pValue)));
  }
  TDemoInserter& set(const char* pColumn, int pValue) { return set(pColumn, TDemoValue(qint64(pValue))); }
  TDemoInserter& set(const char* pColumn, qint64 pValue) { return set(pColumn, TDemoValue(pValue)); }
  TDemoInserter& set(const char* pColumn, bool pValue) {
    return set(pColumn, TDemoValue(qint64(pValue ? 1 : 0)));
  }
  TDemoInserter& set(const char* pColumn, double pValue) { return set(pColumn, TDemoValue(pValue)); }
  TDemoInserter& set(const char* pColumn, const QByteArray& pBlob) { return set(pColumn, TDemoValue(pBlob)); }
  // Sets a text column only when the text is not empty (else NULL).
  TDemoInserter& setText(const char* pColumn, const QString& pValue);

  // Binds the values set since the last row, inserts the row and clears them.
  bool insert();
  int rowsInserted() const { return vRows; }

 private:
  TDemoDatabase& vDB;
  const TDemoTableSchema& vSchema;
  sqlite3_stmt* vStmt = nullptr;
  std::unordered_map<std::string, int> vIndex;
  std::vector<TDemoValue> vValues;
  int vRows = 0;
};

// Writes one table: creates it, inserts the rows that pFill produces inside
// one transaction, then builds its indexes.
template <typename TFill>
bool DemoWriteTable(TDemoDatabase& pDB, const TDemoTableSchema& pSchema, TFill&& pFill) {
  if (!pDB.createTable(pSchema) || !pDB.begin()) return false;
  {
    TDemoInserter tIns(pDB, pSchema);
    if (pDB.ok()) pFill(tIns);
  }
  if (!pDB.ok()) return false;
  return pDB.commit() && pDB.createIndexes(pSchema);
}

// The same, with the schema found by name in a database's schema list.
template <typename TFill>
bool DemoWriteTable(TDemoDatabase& pDB, const std::vector<TDemoTableSchema>& pSchemas, const char* pName,
                    TFill&& pFill) {
  const TDemoTableSchema* tSchema = DemoFindSchema(pSchemas, QString::fromLatin1(pName));
  if (!tSchema) return pDB.fail(QStringLiteral("No schema for the table %1").arg(QLatin1String(pName)));
  return DemoWriteTable(pDB, *tSchema, std::forward<TFill>(pFill));
}
