#pragma once
// A data set of a database handle: the rows of one table or one SELECT,
// read on demand. Fields are found by name without regard to case; values
// come out raw (QVariant) or typed, a NULL as an empty optional.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "foundation/db/DBTypes.h"

struct sqlite3_stmt;
class tDBHandler;

// Conversions of stored values. Texts hold dates as ISO 8601
// ("yyyy-MM-dd HH:mm:ss", also with "T", milliseconds or date alone), Yes/No
// values as integers, currency as REAL. A value that does not convert gives
// an empty optional, as does NULL.
namespace DBValue {
std::optional<QString> ToString(const QVariant& pValue);
std::optional<qint64> ToInteger(const QVariant& pValue);
// An 8-byte (or 4-byte) BLOB is taken as the IEEE bytes of a double (float),
// so values that SQLite cannot hold as REAL (NaN) survive.
std::optional<double> ToFloat(const QVariant& pValue);
// ToFloat rounded to 4 decimals.
std::optional<double> ToCurrency(const QVariant& pValue);
std::optional<QDateTime> ToDateTime(const QVariant& pValue);
std::optional<bool> ToBoolean(const QVariant& pValue);
// A REAL gives its 8 IEEE bytes (little-endian), text its UTF-8 bytes.
std::optional<QByteArray> ToBytes(const QVariant& pValue);

double RoundCurrency(double pValue);
// Binds values to the statement's parameters in order: an invalid QVariant
// binds NULL, bool 0/1, a NaN double its 8 bytes as a BLOB, dates their
// stored text. False (with the reason) when the count does not match.
bool BindParams(sqlite3_stmt* pStmt, const QVariantList& pParams, QString* pError);
// The value of a result column of the current row, as Value() gives it.
QVariant ColumnValue(sqlite3_stmt* pStmt, int pColumn);
// ToString (ToInteger, ...) of that value; the common cases without a QVariant.
std::optional<QString> ColumnString(sqlite3_stmt* pStmt, int pColumn);
std::optional<qint64> ColumnInteger(sqlite3_stmt* pStmt, int pColumn);
std::optional<double> ColumnFloat(sqlite3_stmt* pStmt, int pColumn);
std::optional<bool> ColumnBoolean(sqlite3_stmt* pStmt, int pColumn);
// The stored form of a date and time: "yyyy-MM-dd HH:mm:ss", ".zzz" only
// when there are milliseconds.
QString DateTimeToText(const QDateTime& pValue);
}  // namespace DBValue

class tDBDataset {
 public:
  ~tDBDataset();
  tDBDataset(const tDBDataset&) = delete;
  tDBDataset& operator=(const tDBDataset&) = delete;

  // Runs the statement and stands on the first row. False on an error (logged).
  bool Open();
  void Close();
  bool Active() const { return vActive; }
  // New parameter values for the next Open; Requery closes, binds and opens.
  void SetParams(const QVariantList& pParams) { vParams = pParams; }
  const QVariantList& Params() const { return vParams; }
  bool Requery(const QVariantList& pParams);

  // Forward reading, for reads that only move forward: values come straight
  // from the statement's current row and no row is copied. Prior and Last are
  // refused (logged; the data set stays where it is, Prior sets Bof),
  // RecordCount is -1, First runs the statement again (unless on the first
  // row), and at Eof there is no current row to read. Set before Open or on
  // an open data set: rows it holds ahead of the current one are read first;
  // back to buffered, the current row is the first one kept.
  void SetUniDirectional(bool pValue);
  bool UniDirectional() const { return vUniDirectional; }
  // Reading ended on an engine error (logged) rather than after the last row;
  // cleared by the next Open.
  bool Failed() const { return vFailed; }

  void First();
  void Next();
  void Prior();
  void Last();
  bool Eof() const { return vEof; }
  bool Bof() const { return vBof; }
  bool IsEmpty() const;
  // Reads every row; -1 when unidirectional or closed.
  int RecordCount();
  // Current row from 1; 0 without a row.
  int RecNo() const;

  int FieldCount() const { return int(vFieldNames.size()); }
  QString FieldName(int pIndex) const;
  QStringList FieldNames() const { return vFieldNames; }
  // -1 when the data set has no such field. The name as the statement spells
  // it is found without folding its case.
  int FieldIndex(const QString& pFieldName) const;
  bool FieldExists(const QString& pFieldName) const { return FieldIndex(pFieldName) >= 0; }
  // The declared column type ("TEXT", "CURRENCY REAL", ...) when the field is a table column.
  QString FieldDeclType(int pIndex) const;

  // Raw value of the current row: qlonglong, double, QString, QByteArray, or
  // an invalid QVariant for NULL, a missing field or no current row.
  QVariant Value(int pIndex) const;
  QVariant Value(const QString& pFieldName) const { return Value(FieldIndex(pFieldName)); }
  bool IsNull(int pIndex) const;
  bool IsNull(const QString& pFieldName) const { return IsNull(FieldIndex(pFieldName)); }

  // Typed values as the DBValue conversions give them; in forward reading
  // the common cases come from the statement without a QVariant.
  std::optional<QString> AsString(int pIndex) const;
  std::optional<QString> AsString(const QString& pFieldName) const {
    return AsString(FieldIndex(pFieldName));
  }
  std::optional<qint64> AsInteger(int pIndex) const;
  std::optional<qint64> AsInteger(const QString& pFieldName) const {
    return AsInteger(FieldIndex(pFieldName));
  }
  std::optional<double> AsFloat(int pIndex) const;
  std::optional<double> AsFloat(const QString& pFieldName) const { return AsFloat(FieldIndex(pFieldName)); }
  std::optional<double> AsCurrency(int pIndex) const;
  std::optional<double> AsCurrency(const QString& pFieldName) const {
    return AsCurrency(FieldIndex(pFieldName));
  }
  std::optional<QDateTime> AsDateTime(int pIndex) const { return DBValue::ToDateTime(Value(pIndex)); }
  std::optional<QDateTime> AsDateTime(const QString& pFieldName) const {
    return AsDateTime(FieldIndex(pFieldName));
  }
  std::optional<bool> AsBoolean(int pIndex) const;
  std::optional<bool> AsBoolean(const QString& pFieldName) const { return AsBoolean(FieldIndex(pFieldName)); }
  std::optional<QByteArray> AsBytes(int pIndex) const { return DBValue::ToBytes(Value(pIndex)); }
  std::optional<QByteArray> AsBytes(const QString& pFieldName) const {
    return AsBytes(FieldIndex(pFieldName));
  }

  edbDatasetType DatasetType() const { return vType; }
  // The table name (dsTable) or the SQL text (dsSQL) it was made from.
  QString CommandText() const { return vText; }
  QString SQLText() const { return vSQL; }
  // The handle it belongs to; none once the handle has closed its database.
  tDBHandler* Handler() const { return vHandler; }
  int Tag() const { return vTag; }
  void SetTag(int pTag) { vTag = pTag; }

 private:
  friend class tDBHandler;
  using tRow = std::vector<QVariant>;

  tDBDataset(tDBHandler* pHandler, sqlite3_stmt* pStmt, const QString& pText, edbDatasetType pType,
             const QString& pSQL, const QVariantList& pParams);
  // The handle closes its database: the statement goes, the data set closes.
  void Detach();
  // Steps the statement: buffered, the row is copied; forward, it is read
  // where it stands. False at the end or on an error (logged, Failed).
  bool FetchRow();
  tRow ReadRow() const;
  void SetPosition(qsizetype pRow);
  // The current row is the statement's own (forward reading) and pIndex a field of it.
  bool OnStatement(int pIndex) const { return vOnStatement && pIndex >= 0 && pIndex < FieldCount(); }
  void LogRefused(const char* pMove) const;

  tDBHandler* vHandler;
  sqlite3_stmt* vStmt;
  QString vText;
  edbDatasetType vType;
  QString vSQL;
  QVariantList vParams;
  QStringList vFieldNames;
  QStringList vDeclTypes;
  QHash<QString, int> vFieldIndex;  // case-folded name -> first column of that name
  QHash<QString, int> vExactIndex;  // that column's own spelling -> the column
  bool vActive = false;
  bool vUniDirectional = false;
  bool vAllFetched = false;
  bool vFailed = false;
  bool vOnStatement = false;  // forward: the current row is the statement's, not a copy
  bool vEof = true;
  bool vBof = true;
  std::vector<tRow> vRows;    // copied rows: all so far, or those left from before forward reading
  qsizetype vFirstRowNo = 0;  // number (from 0) of vRows[0]
  qsizetype vFetched = 0;     // rows stepped so far
  qsizetype vPos = -1;        // number (from 0) of the current row
  int vTag = 0;
};
