/*
 * Applies one difference table to its current table through five prepared statements: read, find,
 * insert, update and delete. Prepare comes first; then each difference row is taken by
 * NextSourceRow, looked up by Find and written by Append, Update or Delete, and Finish closes the
 * table. Update and Delete act on the rowid the last Find stored, while written values are bound
 * straight from the row the read statement stands on. The first error is kept and ends the
 * reading.
 */
#include "update-tools/DiffTableMerge.h"

#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"
#include "foundation/db/SQLiteText.h"

namespace {

// Case is ignored because SQLite ignores it in column names; -1 flows on as a column number that
// SourceValue answers with nullptr.
int IndexOf(const QStringList& pNames, const QString& pName) {
  for (qsizetype i = 0; i < pNames.size(); ++i)
    if (pNames[i].compare(pName, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QString Quoted(const QString& pName) { return SQLTools::QuoteIdentifier(pName); }

// Only text counts as a date: a NULL, integer or real gives none. The text is fetched before its
// byte count, since fetching may convert the value.
std::optional<QDateTime> DateOf(sqlite3_value* pValue) {
  if (!pValue || sqlite3_value_type(pValue) != SQLITE_TEXT) return std::nullopt;
  const auto* lText = reinterpret_cast<const char*>(sqlite3_value_text(pValue));
  return DBValue::ToDateTime(QString::fromUtf8(lText, sqlite3_value_bytes(pValue)));
}

}  // namespace

TDiffTableMerge::TDiffTableMerge(tDBHandler& pTarget) : vDB(pTarget.SQLiteHandle()) {}

// Finalizing a null statement does nothing, so a Prepare that broke off half-way or a Finish that
// already freed them needs no check here.
TDiffTableMerge::~TDiffTableMerge() {
  for (sqlite3_stmt* lStmt : {vSource, vFind, vInsert, vUpdate, vDelete}) sqlite3_finalize(lStmt);
}

// Later errors are often consequences of the first, so only the first is kept.
void TDiffTableMerge::Fail(const QString& pText) {
  if (vError.isEmpty()) vError = pText;
}

sqlite3_stmt* TDiffTableMerge::PrepareStatement(const QString& pSQL) {
  if (!vDB) {
    Fail(QStringLiteral("the database is not open"));
    return nullptr;
  }
  const QByteArray lSQL = pSQL.toUtf8();
  sqlite3_stmt* lStmt = nullptr;
  // The persistent flag tells SQLite that the statement is kept and run many times, here once per
  // row.
  if (sqlite3_prepare_v3(vDB, lSQL.constData(), int(lSQL.size()), SQLITE_PREPARE_PERSISTENT, &lStmt,
                         nullptr) != SQLITE_OK) {
    Fail(QString::fromUtf8(sqlite3_errmsg(vDB)) + QStringLiteral(" (") + pSQL + QLatin1Char(')'));
    sqlite3_finalize(lStmt);
    return nullptr;
  }
  return lStmt;
}

// A statement that fails to prepare doesn't stop the method at once: the error is recorded and the
// return value at the end reports it.
bool TDiffTableMerge::Prepare(const QString& pSourceSchema, const QString& pSourceTable,
                              const QStringList& pSourceFields, const QStringList& pSourceOrder,
                              const QString& pTable, const QList<TColumnDefinition>& pColumns,
                              const QStringList& pKeyFields, bool pByKey, TMergeKeys& pKeys) {
  vTable = pTable;
  QStringList lSelect;
  for (const QString& lField : pSourceFields) lSelect.append(Quoted(lField));
  QStringList lOrder;
  for (const QString& lField : pSourceOrder) lOrder.append(Quoted(lField));
  // The schema name is needed because the attached and the current table may share a name.
  vSource = PrepareStatement(
      QStringLiteral("SELECT ") + lSelect.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
      Quoted(pSourceSchema) + QLatin1Char('.') + Quoted(pSourceTable) +
      (lOrder.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + lOrder.join(QStringLiteral(", "))));
  vTagColumn = IndexOf(pSourceFields, kTagField);
  vTimeStampColumn = IndexOf(pSourceFields, kTimeStampField);

  // The rowid under a name no column has.
  QStringList lColumnNames;
  for (const TColumnDefinition& lColumn : pColumns) lColumnNames.append(lColumn.vName);
  QString lRowid;
  // A real column called "rowid" hides SQLite's own, so the next alias is tried: a table with a
  // column "RowID" is addressed through "_rowid_". Only a table that uses all three names is
  // refused.
  for (const char* lName : {"rowid", "_rowid_", "oid"})
    if (IndexOf(lColumnNames, QLatin1String(lName)) < 0) {
      lRowid = QLatin1String(lName);
      break;
    }
  if (lRowid.isEmpty()) {
    Fail(QStringLiteral("the table's rows cannot be told apart: ") + pTable);
    return false;
  }
  const QString lTarget = QStringLiteral("main.") + Quoted(pTable);

  pKeys.clear();
  QStringList lWhere;
  for (const QString& lField : pKeyFields) {
    // The value starts as nullptr and has to be set from the source row before Find; until then
    // the key is looked up as NULL.
    pKeys.push_back({lField, IndexOf(pSourceFields, lField), nullptr});
    // "IS" lets NULL match NULL, which "=" would not. The collation is the one CreateLocateIndex
    // puts on its columns; with a different one SQLite could not use that index.
    lWhere.append(
        Quoted(lField) + QStringLiteral(" IS ?") +
        (pByKey ? QString() : QStringLiteral(" COLLATE ") + QLatin1String(SQLiteText::kCollationName)));
  }
  // The index is made before the find statement is prepared, so that its plan can use it.
  if (!pByKey && !pKeyFields.isEmpty() && !CreateLocateIndex(pTable, pKeyFields)) return false;
  const int lTimeStamp = IndexOf(lColumnNames, kTimeStampField);
  vHasCurrentTimeStamp = lTimeStamp >= 0;
  // Column 1 is selected even without a TimeStamp field, as NULL, so the result's layout stays
  // fixed for Find. Among several equal rows, one is taken.
  vFind = PrepareStatement(
      QStringLiteral("SELECT ") + lRowid + QStringLiteral(", ") +
      (vHasCurrentTimeStamp ? Quoted(lColumnNames[lTimeStamp]) : QStringLiteral("NULL")) +
      QStringLiteral(" FROM ") + lTarget +
      (lWhere.isEmpty() ? QString() : QStringLiteral(" WHERE ") + lWhere.join(QStringLiteral(" AND "))) +
      QStringLiteral(" LIMIT 1"));

  QStringList lWriteNames, lMarks, lSets;
  vWriteSources.clear();
  for (const TColumnDefinition& lColumn : pColumns) {
    // Generated columns cannot be written, and a column the differences lack keeps its value on
    // update and takes its default on insert. With source fields Internal_SYS_TAG, ID, Name and
    // current columns ID, Name, Note, vWriteSources becomes {1, 2} and the statements write ID and
    // Name. Its order must stay that of the "?" marks.
    const int lSource = IndexOf(pSourceFields, lColumn.vName);
    if (lColumn.vGenerated || lSource < 0) continue;
    vWriteSources.push_back(lSource);
    lWriteNames.append(Quoted(lColumn.vName));
    lMarks.append(QStringLiteral("?"));
    lSets.append(Quoted(lColumn.vName) + QStringLiteral(" = ?"));
  }
  // An empty column list is no valid SQL, hence DEFAULT VALUES when the tables share no writable
  // field.
  vInsert = PrepareStatement(QStringLiteral("INSERT INTO ") + lTarget +
                             (lWriteNames.isEmpty()
                                  ? QStringLiteral(" DEFAULT VALUES")
                                  : QStringLiteral(" (") + lWriteNames.join(QStringLiteral(", ")) +
                                        QStringLiteral(") VALUES (") + lMarks.join(QStringLiteral(", ")) +
                                        QLatin1Char(')')));
  // Without a common field vUpdate stays null, which Update takes as nothing to do.
  if (!lSets.isEmpty())
    vUpdate = PrepareStatement(QStringLiteral("UPDATE ") + lTarget + QStringLiteral(" SET ") +
                               lSets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + lRowid +
                               QStringLiteral(" = ?"));
  vDelete = PrepareStatement(QStringLiteral("DELETE FROM ") + lTarget + QStringLiteral(" WHERE ") + lRowid +
                             QStringLiteral(" = ?"));
  return !Failed();
}

bool TDiffTableMerge::Exec(const QString& pSQL) {
  char* lMessage = nullptr;
  // Without a connection sqlite3_exec is not reached and lMessage stays null, which selects the
  // fixed text below.
  const bool lOK =
      vDB && sqlite3_exec(vDB, pSQL.toUtf8().constData(), nullptr, nullptr, &lMessage) == SQLITE_OK;
  if (!lOK)
    Fail(QString::fromUtf8(lMessage ? lMessage : "the database is not open") + QStringLiteral(" (") + pSQL +
         QLatin1Char(')'));
  sqlite3_free(lMessage);
  return lOK;
}

// Indexes the leading fields only: for A to F the index covers A, B, C and D, and the find
// statement checks E and F on the rows it yields.
bool TDiffTableMerge::CreateLocateIndex(const QString& pTable, const QStringList& pFields) {
  // A few leading fields narrow the search enough; the statement compares the rest.
  constexpr qsizetype kIndexFields = 4;
  QStringList lColumns;
  for (const QString& lField : pFields.mid(0, kIndexFields))
    lColumns.append(Quoted(lField) + QStringLiteral(" COLLATE ") + QLatin1String(SQLiteText::kCollationName));
  // A name no index of the database has.
  for (int i = 0; vLocateIndex.isEmpty(); ++i) {
    const QString lName = QStringLiteral("MergeLocate%1").arg(i);
    // The catalog lists tables as well as indexes, so either one named "MergeLocate0" moves the
    // choice on to "MergeLocate1".
    sqlite3_stmt* lStmt = PrepareStatement(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE name = ?"));
    if (!lStmt) return false;
    const QByteArray lUtf8 = lName.toUtf8();
    sqlite3_bind_text(lStmt, 1, lUtf8.constData(), int(lUtf8.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(lStmt) != SQLITE_ROW) vLocateIndex = lName;
    sqlite3_finalize(lStmt);
  }
  return Exec(QStringLiteral("CREATE INDEX main.") + Quoted(vLocateIndex) + QStringLiteral(" ON ") +
              Quoted(pTable) + QStringLiteral(" (") + lColumns.join(QStringLiteral(", ")) + QLatin1Char(')'));
}

// Returns at once after an error, leaving the index in place. Once an index has been dropped, the
// statements are gone too and Prepare must run before further rows.
bool TDiffTableMerge::Finish() {
  if (Failed()) return false;
  if (vLocateIndex.isEmpty()) return true;
  // The statements that use the index go first.
  for (sqlite3_stmt** lStmt : {&vSource, &vFind, &vInsert, &vUpdate, &vDelete}) {
    // SQLite refuses to drop an index while a statement is still reading. The pointers are cleared
    // so that the destructor does not free them again.
    sqlite3_finalize(*lStmt);
    *lStmt = nullptr;
  }
  const bool lOK = Exec(QStringLiteral("DROP INDEX main.") + Quoted(vLocateIndex));
  vLocateIndex.clear();
  return lOK;
}

bool TDiffTableMerge::Step(sqlite3_stmt* pStmt, const char* pWhat) {
  const int lResult = sqlite3_step(pStmt);
  // Resetting readies the statement for the next row and repeats the step's error, so the message
  // read below still fits.
  sqlite3_reset(pStmt);
  if (lResult == SQLITE_DONE) return true;
  Fail(QLatin1String(pWhat) + QStringLiteral(" in ") + vTable + QStringLiteral(": ") +
       QString::fromUtf8(sqlite3_errmsg(vDB)));
  return false;
}

// Moving on invalidates the values taken from the previous row, so key values must be fetched anew
// for each row. After the end it must not be called again, because SQLite restarts a finished
// statement.
bool TDiffTableMerge::NextSourceRow() {
  vOnRow = false;
  if (!vSource || Failed()) return false;
  const int lResult = sqlite3_step(vSource);
  if (lResult == SQLITE_ROW) {
    vOnRow = true;
    return true;
  }
  if (lResult != SQLITE_DONE)
    Fail(QStringLiteral("reading the differences of ") + vTable + QStringLiteral(": ") +
         QString::fromUtf8(sqlite3_errmsg(vDB)));
  return false;
}

// The value belongs to the read statement and lasts only until its next step.
sqlite3_value* TDiffTableMerge::SourceValue(int pColumn) const {
  if (!vOnRow || pColumn < 0 || pColumn >= sqlite3_column_count(vSource)) return nullptr;
  return sqlite3_column_value(vSource, pColumn);
}

std::optional<QString> TDiffTableMerge::SourceTag() const {
  sqlite3_value* lValue = SourceValue(vTagColumn);
  if (!lValue || sqlite3_value_type(lValue) == SQLITE_NULL) return std::nullopt;
  const auto* lText = reinterpret_cast<const char*>(sqlite3_value_text(lValue));
  return QString::fromUtf8(lText, sqlite3_value_bytes(lValue));
}

std::optional<QDateTime> TDiffTableMerge::SourceTimeStamp() const {
  return DateOf(SourceValue(vTimeStampColumn));
}

// Clears the previous result first, so a miss leaves rowid 0 and no TimeStamp behind.
bool TDiffTableMerge::Find(const TMergeKeys& pKeys) {
  vFoundRow = 0;
  vCurrentTimeStamp.reset();
  if (!vFind) return false;
  for (size_t i = 0; i < pKeys.size(); ++i) {
    const int lParam = int(i) + 1;
    if (pKeys[i].vValue) {
      // SQLite numbers parameters from 1, so key 0 goes to parameter 1.
      sqlite3_bind_value(vFind, lParam, pKeys[i].vValue);
    } else {
      sqlite3_bind_null(vFind, lParam);
    }
  }
  const int lResult = sqlite3_step(vFind);
  const bool lFound = lResult == SQLITE_ROW;
  if (lFound) {
    vFoundRow = sqlite3_column_int64(vFind, 0);
    // The date is converted before the reset below, which ends the life of the column's value.
    if (vHasCurrentTimeStamp) vCurrentTimeStamp = DateOf(sqlite3_column_value(vFind, 1));
  }
  sqlite3_reset(vFind);
  sqlite3_clear_bindings(vFind);
  return lFound;
}

// Fills parameters 1 to n in the order of vWriteSources; the same order serves insert and update.
bool TDiffTableMerge::BindRow(sqlite3_stmt* pStmt) {
  for (size_t i = 0; i < vWriteSources.size(); ++i) {
    sqlite3_value* lValue = SourceValue(vWriteSources[i]);
    const int lResult =
        lValue ? sqlite3_bind_value(pStmt, int(i) + 1, lValue) : sqlite3_bind_null(pStmt, int(i) + 1);
    if (lResult != SQLITE_OK) {
      Fail(QString::fromUtf8(sqlite3_errmsg(vDB)));
      return false;
    }
  }
  return true;
}

bool TDiffTableMerge::Append() {
  return vInsert && vOnRow && BindRow(vInsert) && Step(vInsert, "appending a row");
}

// Needs a successful Find before it. The rowid follows the field values: with two written fields
// it is parameter 3.
bool TDiffTableMerge::Update() {
  if (!vUpdate) return vOnRow;  // no field to copy
  return vOnRow && BindRow(vUpdate) &&
         sqlite3_bind_int64(vUpdate, int(vWriteSources.size()) + 1, vFoundRow) == SQLITE_OK &&
         Step(vUpdate, "changing a row");
}

// Uses the rowid from Find and needs no source value.
bool TDiffTableMerge::Delete() {
  return vDelete && sqlite3_bind_int64(vDelete, 1, vFoundRow) == SQLITE_OK && Step(vDelete, "deleting a row");
}
