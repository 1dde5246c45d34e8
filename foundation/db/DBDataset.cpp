/*
 * Runs one SQLite statement row by row and turns its cells into raw or typed values. Open binds
 * the parameters and fetches the first row, and Next steps the statement only when no fetched row
 * lies ahead. Buffered reading copies each row into vRows, while forward reading leaves it on the
 * statement and sets vOnStatement, which decides where the value readers look. The counters
 * vFetched, vFirstRowNo and vPos number rows from 0 over the whole run, so they stay valid when
 * the reading mode changes midway. The DBValue conversions serve both paths, so a cell reads the
 * same in either mode.
 */
#include "foundation/db/DBDataset.h"

#include <sqlite3.h>

#include <QtEndian>
#include <cmath>
#include <cstring>

#include "foundation/db/DBDateText.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace DBValue {

std::optional<QString> ToString(const QVariant& pValue) {
  switch (pValue.typeId()) {
    case QMetaType::QString:
      return pValue.toString();
    case QMetaType::LongLong:
      return QString::number(pValue.toLongLong());
    case QMetaType::Double:
      // Fifteen significant digits drop the noise of binary fractions: 0.1 + 0.2 gives "0.3" and
      // not "0.30000000000000004".
      return QString::number(pValue.toDouble(), 'g', 15);
    default:
      return std::nullopt;
  }
}

std::optional<qint64> ToInteger(const QVariant& pValue) {
  switch (pValue.typeId()) {
    case QMetaType::LongLong:
      return pValue.toLongLong();
    case QMetaType::Double: {
      const double d = pValue.toDouble();
      // The cast below is undefined outside the qint64 range, which ends near 9.223e18, so the
      // bound stays a little under it. NaN and infinities are refused here too.
      if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
      return qint64(std::nearbyint(d));  // a tie goes to the even neighbour
    }
    case QMetaType::QString: {
      const QString s = pValue.toString().trimmed();
      bool lOK = false;
      // The integer parse comes first because a double holds whole numbers exactly only up to
      // 2^53; a longer number in text would lose its last digits. Text such as "2.5" fails here,
      // goes through the double below and gives 2.
      const qint64 i = s.toLongLong(&lOK);
      if (lOK) return i;
      const double d = s.toDouble(&lOK);
      if (lOK) return ToInteger(QVariant(d));
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<double> ToFloat(const QVariant& pValue) {
  switch (pValue.typeId()) {
    case QMetaType::LongLong:
      return double(pValue.toLongLong());
    case QMetaType::Double:
      return pValue.toDouble();
    case QMetaType::QString: {
      bool lOK = false;
      const double d = pValue.toString().trimmed().toDouble(&lOK);
      return lOK ? std::optional<double>(d) : std::nullopt;
    }
    case QMetaType::QByteArray: {
      const QByteArray b = pValue.toByteArray();
      // The size alone tells the two formats apart; a BLOB of any other length is not a number.
      // This reads back the 8 bytes that BindOne stores for a NaN.
      if (b.size() == 8) return qFromLittleEndian<double>(b.constData());
      if (b.size() == 4) return double(qFromLittleEndian<float>(b.constData()));
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

// Halves go away from zero: 1.23456 becomes 12345.6, then 12346, then 1.2346. NaN and infinities
// pass through unchanged.
double RoundCurrency(double pValue) {
  if (!std::isfinite(pValue)) return pValue;
  return std::round(pValue * 10000.0) / 10000.0;
}

std::optional<double> ToCurrency(const QVariant& pValue) {
  const std::optional<double> d = ToFloat(pValue);
  if (!d) return std::nullopt;
  return RoundCurrency(*d);
}

// Only text is taken as a date; a number gives an empty optional. The text is parsed with local
// time as its time specification.
std::optional<QDateTime> ToDateTime(const QVariant& pValue) {
  if (pValue.typeId() != QMetaType::QString) return std::nullopt;
  const QDateTime d = ParseDateTimeText(pValue.toString(), Qt::LocalTime);
  return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
}

std::optional<bool> ToBoolean(const QVariant& pValue) {
  switch (pValue.typeId()) {
    case QMetaType::LongLong:
      return pValue.toLongLong() != 0;
    case QMetaType::Double:
      return pValue.toDouble() != 0.0;
    case QMetaType::QString: {
      const QString s = pValue.toString().trimmed().toLower();
      if (s == QLatin1String("true") || s == QLatin1String("yes")) return true;
      if (s == QLatin1String("false") || s == QLatin1String("no")) return false;
      // Other text counts as a number, so "0" is false and "2.5" is true, while empty text or a
      // word not listed above gives an empty optional.
      bool lOK = false;
      const double d = s.toDouble(&lOK);
      return lOK ? std::optional<bool>(d != 0.0) : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<QByteArray> ToBytes(const QVariant& pValue) {
  switch (pValue.typeId()) {
    case QMetaType::QByteArray:
      return pValue.toByteArray();
    case QMetaType::QString:
      return pValue.toString().toUtf8();
    case QMetaType::LongLong:
    // Integers take the double form as well, so 1 gives the 8 bytes of 1.0, which ToFloat turns
    // back into 1.0.
    case QMetaType::Double: {
      QByteArray b(8, '\0');
      qToLittleEndian<double>(pValue.toDouble(), b.data());
      return b;
    }
    default:
      return std::nullopt;
  }
}

QString DateTimeToText(const QDateTime& pValue) {
  if (!pValue.isValid()) return {};
  return pValue.toString(pValue.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                              : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Binds one value at pIndex, which counts from 1, and returns the SQLite result code.
// SQLITE_TRANSIENT makes SQLite copy the bytes during the call; the buffers here are locals or
// temporaries that are gone before the statement is stepped.
static int BindOne(sqlite3_stmt* pStmt, int pIndex, const QVariant& v) {
  if (!v.isValid() || v.typeId() == QMetaType::Nullptr) return sqlite3_bind_null(pStmt, pIndex);
  switch (v.typeId()) {
    case QMetaType::Bool:
      return sqlite3_bind_int(pStmt, pIndex, v.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return sqlite3_bind_int64(pStmt, pIndex, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: {
      const double d = v.toDouble();
      if (std::isnan(d)) {  // SQLite would store NULL; keep the exact bytes
        char lBytes[8];
        qToLittleEndian<double>(d, lBytes);
        return sqlite3_bind_blob(pStmt, pIndex, lBytes, 8, SQLITE_TRANSIENT);
      }
      return sqlite3_bind_double(pStmt, pIndex, d);
    }
    case QMetaType::QByteArray: {
      const QByteArray b = v.toByteArray();
      // A zero-length BLOB keeps an empty array distinct from NULL when it is read back.
      if (b.isEmpty()) return sqlite3_bind_zeroblob(pStmt, pIndex, 0);
      return sqlite3_bind_blob64(pStmt, pIndex, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDateTime:
      return sqlite3_bind_text(pStmt, pIndex, DateTimeToText(v.toDateTime()).toUtf8().constData(), -1,
                               SQLITE_TRANSIENT);
    case QMetaType::QDate:
      return sqlite3_bind_text(pStmt, pIndex, v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8().constData(),
                               -1, SQLITE_TRANSIENT);
    default: {
      // The length is passed explicitly, so text with an embedded null character is bound whole.
      const QByteArray lText = v.toString().toUtf8();
      return sqlite3_bind_text64(pStmt, pIndex, lText.constData(), sqlite3_uint64(lText.size()), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
    }
  }
}

// The statement must be fresh or reset, since SQLite refuses to bind while it is in the middle of
// a run. A wrong count is refused before anything is bound; when a single value fails, those
// before it stay bound.
bool BindParams(sqlite3_stmt* pStmt, const QVariantList& pParams, QString* pError) {
  const int lCount = sqlite3_bind_parameter_count(pStmt);
  if (lCount != pParams.size()) {
    if (pError)
      *pError = QStringLiteral("The statement takes %1 parameters, %2 were given").arg(lCount).arg(pParams.size());
    return false;
  }
  for (int i = 0; i < lCount; ++i) {
    if (BindOne(pStmt, i + 1, pParams[i]) != SQLITE_OK) {
      if (pError) *pError = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(pStmt)));
      return false;
    }
  }
  return true;
}

namespace {

// A column of the current row is read through its value: one look-up of the
// column, then the value's own routines, which take no lock. That is as safe
// as the column routines while one thread uses the connection, as every
// handle's connection is used (it is opened without a mutex).
const char* Text(sqlite3_value* pValue) { return reinterpret_cast<const char*>(sqlite3_value_text(pValue)); }

QVariant CellValue(sqlite3_value* pValue) {
  switch (sqlite3_value_type(pValue)) {
    case SQLITE_INTEGER:
      return QVariant(qlonglong(sqlite3_value_int64(pValue)));
    case SQLITE_FLOAT:
      return QVariant(sqlite3_value_double(pValue));
    case SQLITE_TEXT: {
      // The text pointer is fetched before the byte count, because fetching it may convert the
      // encoding and so change the length.
      const char* lText = Text(pValue);
      return QVariant(QString::fromUtf8(lText, sqlite3_value_bytes(pValue)));
    }
    case SQLITE_BLOB: {
      const auto* lData = static_cast<const char*>(sqlite3_value_blob(pValue));
      // SQLite returns a null pointer for a zero-length BLOB; the "" stands in for it, so the
      // result is an empty array and not an invalid QVariant.
      return QVariant(QByteArray(lData ? lData : "", sqlite3_value_bytes(pValue)));
    }
    default:
      return {};
  }
}

}  // namespace

QVariant ColumnValue(sqlite3_stmt* pStmt, int pColumn) {
  return CellValue(sqlite3_column_value(pStmt, pColumn));
}

// Typed reads for the common cases, each the same as the conversion of
// ColumnValue gives; any other case takes that way.
std::optional<QString> ColumnString(sqlite3_stmt* pStmt, int pColumn) {
  // The accessor is chosen by the stored type, so reading a cell does not convert it to another
  // type. IsNull depends on that when it asks for the type of a cell that was read before.
  sqlite3_value* lValue = sqlite3_column_value(pStmt, pColumn);
  switch (sqlite3_value_type(lValue)) {
    case SQLITE_TEXT: {
      const char* lText = Text(lValue);
      return QString::fromUtf8(lText, sqlite3_value_bytes(lValue));
    }
    case SQLITE_INTEGER:
      return QString::number(sqlite3_value_int64(lValue));
    case SQLITE_NULL:
      return std::nullopt;
    default:
      return ToString(CellValue(lValue));
  }
}

std::optional<qint64> ColumnInteger(sqlite3_stmt* pStmt, int pColumn) {
  sqlite3_value* lValue = sqlite3_column_value(pStmt, pColumn);
  switch (sqlite3_value_type(lValue)) {
    case SQLITE_INTEGER:
      return sqlite3_value_int64(lValue);
    case SQLITE_NULL:
      return std::nullopt;
    default:
      return ToInteger(CellValue(lValue));
  }
}

std::optional<double> ColumnFloat(sqlite3_stmt* pStmt, int pColumn) {
  sqlite3_value* lValue = sqlite3_column_value(pStmt, pColumn);
  switch (sqlite3_value_type(lValue)) {
    case SQLITE_FLOAT:
      return sqlite3_value_double(lValue);
    case SQLITE_INTEGER:
      return double(sqlite3_value_int64(lValue));
    case SQLITE_NULL:
      return std::nullopt;
    default:
      return ToFloat(CellValue(lValue));
  }
}

std::optional<bool> ColumnBoolean(sqlite3_stmt* pStmt, int pColumn) {
  sqlite3_value* lValue = sqlite3_column_value(pStmt, pColumn);
  switch (sqlite3_value_type(lValue)) {
    case SQLITE_INTEGER:
      return sqlite3_value_int64(lValue) != 0;
    case SQLITE_NULL:
      return std::nullopt;
    default:
      return ToBoolean(CellValue(lValue));
  }
}

}  // namespace DBValue

// Takes over the prepared statement, which the destructor or Detach finalizes. Nothing runs yet,
// but the column names and declared types are already known, so fields can be looked up before
// Open.
tDBDataset::tDBDataset(tDBHandler* pHandler, sqlite3_stmt* pStmt, const QString& pText, edbDatasetType pType,
                       const QString& pSQL, const QVariantList& pParams)
    : vHandler(pHandler), vStmt(pStmt), vText(pText), vType(pType), vSQL(pSQL), vParams(pParams) {
  const int lCount = sqlite3_column_count(vStmt);
  for (int i = 0; i < lCount; ++i) {
    const QString lName = QString::fromUtf8(sqlite3_column_name(vStmt, i));
    // SQLite gives no declared type for an expression such as COUNT(*); the entry is then an empty
    // string, which keeps both lists in step with the column numbers.
    const char* lDecl = sqlite3_column_decltype(vStmt, i);
    vFieldNames.append(lName);
    vDeclTypes.append(lDecl ? QString::fromUtf8(lDecl) : QString());
    const QString lKey = lName.toCaseFolded();
    // With the columns "ID" and "id", both indexes hold only "ID" -> 0. A look-up of "id" misses
    // the exact index and finds column 0 through the folded one.
    if (vFieldIndex.contains(lKey)) continue;  // a later column of the same name is never found
    vFieldIndex.insert(lKey, i);
    vExactIndex.insert(lName, i);
  }
}

// After Detach both pointers are null: there is no handle to unregister from, and finalizing a
// null statement does nothing.
tDBDataset::~tDBDataset() {
  if (vHandler) vHandler->UnregisterDataset(this);
  sqlite3_finalize(vStmt);
}

void tDBDataset::Detach() {
  // Close still uses the statement, so it has to come before the finalize. With both pointers
  // null, a later Open returns false.
  Close();
  sqlite3_finalize(vStmt);
  vStmt = nullptr;
  vHandler = nullptr;
}

bool tDBDataset::Open() {
  // Resets the statement, without which the new parameters could not be bound, and drops the rows
  // of the last run.
  Close();
  vFailed = false;
  if (!vHandler || !vStmt) return false;
  QString lError;
  if (!DBValue::BindParams(vStmt, vParams, &lError)) {
    vHandler->LogEngineError(lError);
    vFailed = true;
    return false;
  }
  // FetchRow refuses to step an inactive data set, so this is set first; FetchRow takes it back
  // when the very first step fails. A result without rows leaves the data set active, with vPos at
  // -1 and both Eof and Bof true as Close set them.
  vActive = true;
  vAllFetched = false;
  if (FetchRow()) {
    vPos = 0;
    vBof = true;
    vEof = false;
  }
  return vActive;  // false when the first step failed
}

// Ends the run but keeps vParams, the reading mode and vFailed, so the data set can be opened
// again and Failed still answers after closing.
void tDBDataset::Close() {
  if (vStmt) {
    sqlite3_reset(vStmt);
    sqlite3_clear_bindings(vStmt);
  }
  vActive = false;
  vRows.clear();
  vFirstRowNo = 0;
  vFetched = 0;
  vPos = -1;
  vEof = vBof = true;
  vAllFetched = false;
  vOnStatement = false;
}

bool tDBDataset::Requery(const QVariantList& pParams) {
  SetParams(pParams);
  return Open();
}

void tDBDataset::SetUniDirectional(bool pValue) {
  if (pValue == vUniDirectional) return;
  vUniDirectional = pValue;
  // Switching to forward needs no work here: rows already copied stay in vRows and Next uses them
  // up before FetchRow clears them. Switching back must copy the current row, because the next
  // step of the statement would overwrite it.
  if (!pValue && vOnStatement) {
    // Back to buffered reading: the current row becomes the first one kept.
    vRows.assign(1, ReadRow());
    // With 5 rows stepped, the current row is number 4 and becomes vRows[0].
    vFirstRowNo = vFetched - 1;
    vOnStatement = false;
  }
}

tDBDataset::tRow tDBDataset::ReadRow() const {
  tRow lRow;
  const int lCount = FieldCount();
  lRow.reserve(size_t(lCount));
  for (int i = 0; i < lCount; ++i) lRow.push_back(DBValue::ColumnValue(vStmt, i));
  return lRow;
}

bool tDBDataset::FetchRow() {
  // The vAllFetched test matters: stepping a finished statement again would make SQLite start it
  // over and deliver the first row once more.
  if (!vActive || vAllFetched) return false;
  const int rc = sqlite3_step(vStmt);
  if (rc == SQLITE_ROW) {
    ++vFetched;
    if (vUniDirectional) {
      vRows.clear();
      // No row is kept, so the number points past the current one. When the statement later runs
      // out, Value computes a negative offset and returns an invalid QVariant.
      vFirstRowNo = vFetched;
      vOnStatement = true;
    } else {
      vRows.push_back(ReadRow());
    }
    return true;
  }
  vOnStatement = false;  // the statement has no row any more
  vAllFetched = true;
  if (rc != SQLITE_DONE) {
    // To Next, a broken read looks like the normal end, so a caller that must have all rows checks
    // Failed after Eof. If no row was read, the data set also becomes inactive and Open returns
    // false.
    vFailed = true;
    vHandler->LogEngineError(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(vStmt))));
    if (vFetched == 0) vActive = false;
  }
  return false;
}

// Clears both end marks; First and Last set theirs again afterwards.
void tDBDataset::SetPosition(qsizetype pRow) {
  vPos = pRow;
  vBof = false;
  vEof = false;
}

void tDBDataset::LogRefused(const char* pMove) const {
  TLogInfo::AddLog(QStringLiteral("Data set reads forward only, ") + QLatin1String(pMove) +
                   QStringLiteral(" refused: ") + vSQL);
}

bool tDBDataset::IsEmpty() const { return !vActive || vPos < 0; }

void tDBDataset::First() {
  if (!vActive || vPos < 0) return;
  if (vFirstRowNo == 0 && !vRows.empty()) {
    SetPosition(0);
  } else if (!(vOnStatement && vPos == 0)) {
    // Open binds vParams again, so values given to SetParams in the meantime take effect here.
    Open();  // the first row is gone: run again
    return;
  }
  vBof = true;
  vEof = false;
}

void tDBDataset::Next() {
  if (!vActive || vPos < 0) {
    vEof = true;
    return;
  }
  const qsizetype lNext = vPos + 1;
  // A row ahead of vPos was fetched earlier, for instance by Last or RecordCount, and needs no
  // step. At the end vPos stays on the last row, which remains readable in buffered mode; with 3
  // rows, Prior after Eof therefore goes to row 2.
  if (lNext < vFetched || FetchRow()) {
    SetPosition(lNext);
  } else {
    vEof = true;
  }
}

void tDBDataset::Prior() {
  if (!vActive || vPos < 0) return;
  if (vUniDirectional) LogRefused("Prior");
  // After a switch back from forward reading, the rows before vFirstRowNo were not kept, so the
  // first kept row acts as the beginning.
  if (vUniDirectional || vPos <= vFirstRowNo) {
    vBof = true;
    return;
  }
  SetPosition(vPos - 1);
}

void tDBDataset::Last() {
  if (!vActive || vPos < 0) return;
  if (vUniDirectional) {
    LogRefused("Last");
    return;
  }
  // The loop also ends on an engine error; the data set then stands on the last row that could be
  // read.
  while (FetchRow()) {
  }
  SetPosition(vFetched - 1);
  vEof = true;
}

// Loads the remaining rows into memory without moving the current row. Rows passed in forward
// reading count too: 5 read forward and 3 more after switching back give 8, though vRows holds
// only 4. After an error, the count covers the rows read up to it.
int tDBDataset::RecordCount() {
  if (!vActive || vUniDirectional) return -1;
  while (FetchRow()) {
  }
  return int(vFetched);
}

int tDBDataset::RecNo() const { return vActive && vPos >= 0 ? int(vPos + 1) : 0; }

QString tDBDataset::FieldName(int pIndex) const {
  return pIndex >= 0 && pIndex < vFieldNames.size() ? vFieldNames[pIndex] : QString();
}

int tDBDataset::FieldIndex(const QString& pFieldName) const {
  const auto lExact = vExactIndex.constFind(pFieldName);
  if (lExact != vExactIndex.cend()) return *lExact;
  return vFieldIndex.value(pFieldName.toCaseFolded(), -1);
}

QString tDBDataset::FieldDeclType(int pIndex) const {
  return pIndex >= 0 && pIndex < vDeclTypes.size() ? vDeclTypes[pIndex] : QString();
}

QVariant tDBDataset::Value(int pIndex) const {
  if (!vActive || vPos < 0 || pIndex < 0 || pIndex >= vFieldNames.size()) return {};
  if (vOnStatement) return DBValue::ColumnValue(vStmt, pIndex);
  // vRows may start later than row 0, so the position is turned into an offset: row 6 with
  // vFirstRowNo 4 is vRows[2]. The offset is -1 at Eof in forward reading, where vPos stays on the
  // last row but nothing is held.
  const qsizetype lRow = vPos - vFirstRowNo;
  if (lRow < 0 || lRow >= qsizetype(vRows.size())) return {};
  return vRows[size_t(lRow)][size_t(pIndex)];
}

// A missing field or no current row also counts as NULL, since Value is invalid for both.
bool tDBDataset::IsNull(int pIndex) const {
  if (OnStatement(pIndex)) return sqlite3_column_type(vStmt, pIndex) == SQLITE_NULL;
  return !Value(pIndex).isValid();
}

std::optional<QString> tDBDataset::AsString(int pIndex) const {
  if (OnStatement(pIndex)) return DBValue::ColumnString(vStmt, pIndex);
  return DBValue::ToString(Value(pIndex));
}

std::optional<qint64> tDBDataset::AsInteger(int pIndex) const {
  if (OnStatement(pIndex)) return DBValue::ColumnInteger(vStmt, pIndex);
  return DBValue::ToInteger(Value(pIndex));
}

std::optional<double> tDBDataset::AsFloat(int pIndex) const {
  if (OnStatement(pIndex)) return DBValue::ColumnFloat(vStmt, pIndex);
  return DBValue::ToFloat(Value(pIndex));
}

std::optional<double> tDBDataset::AsCurrency(int pIndex) const {
  // Rounds after the typed read, which gives the same result as ToCurrency on the raw value
  // without building a QVariant for a number in forward reading.
  const std::optional<double> d = AsFloat(pIndex);
  if (!d) return std::nullopt;
  return DBValue::RoundCurrency(*d);
}

std::optional<bool> tDBDataset::AsBoolean(int pIndex) const {
  if (OnStatement(pIndex)) return DBValue::ColumnBoolean(vStmt, pIndex);
  return DBValue::ToBoolean(Value(pIndex));
}
