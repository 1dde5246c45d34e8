#include "update-tools/ADOXACCESSDBHandler.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

#include "foundation/db/AccessConverter.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

namespace {

// Goes only into the log texts of creating and opening; nothing is thrown under this name.
const QString kErrorClass = QStringLiteral("ESQLiteError");

// Both tests are by prefix: sqlite_sequence and MSysObjects, for example, are not shown as user
// tables.
bool IsSystemTableName(const QString& pName) {
  return pName.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
         pName.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

// The rows of a query as values; false when it fails (logged by the handle).
bool Rows(tDBHandler& pDB, const QString& pSQL, const QVariantList& pParams, QList<QVariantList>& pRows) {
  pRows.clear();
  // The values are handed over as parameters, so a table or index name in them needs no quoting.
  auto lDS = pDB.GetDataset(pSQL, dsSQL, pParams);
  if (!lDS) return false;
  for (; !lDS->Eof(); lDS->Next()) {
    QVariantList lRow;
    for (int i = 0; i < lDS->FieldCount(); ++i) lRow.append(lDS->Value(i));
    pRows.append(lRow);
  }
  // A query without rows also gives true with an empty list, so callers can tell "nothing found"
  // from "failed".
  return true;
}

// A plain word such as NOCASE is written as it stands; a name with a space or a hyphen goes
// through the identifier quoting.
QString CollationName(const QString& pCollation) {
  static const QRegularExpression kWord(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return kWord.match(pCollation).hasMatch() ? pCollation : SQLTools::QuoteIdentifier(pCollation);
}

// The columns of an index: name, collation and order of each.
QString IndexColumnList(const TADOXTableIndex& pIndex, const QList<TColumnDefinition>& pTableColumns) {
  QStringList lColumns;
  for (const TADOXTableColumn& lField : pIndex.Fields()) {
    QString lColumn = SQLTools::QuoteIdentifier(lField.Name());
    // One name that cannot be quoted voids the whole list. An index without fields gives an empty
    // text too, and callers take empty as failure, so no statement with a shortened key is run.
    if (lColumn.isEmpty()) return {};
    // A key's collation is named only where it is not the column's own.
    QString lOwn;
    for (const TColumnDefinition& lTableColumn : pTableColumns)
      if (lTableColumn.vName.compare(lField.Name(), Qt::CaseInsensitive) == 0) lOwn = lTableColumn.vCollation;
    // A column without a collation counts as BINARY, SQLite's default. A NOCASE key on a NOCASE
    // column gets no COLLATE, while a BINARY key on that column gets COLLATE BINARY; without it
    // the new index would silently take NOCASE from the column.
    const QString lCollation = lField.Collation();
    if (!lCollation.isEmpty() &&
        lCollation.compare(lOwn.isEmpty() ? QStringLiteral("BINARY") : lOwn, Qt::CaseInsensitive) != 0)
      lColumn += QStringLiteral(" COLLATE ") + CollationName(lCollation);
    // SQLite's grammar wants the order after the collation, as in Name COLLATE NOCASE DESC.
    // Ascending is the default and is not written.
    if (lField.Descending()) lColumn += QStringLiteral(" DESC");
    lColumns.append(lColumn);
  }
  return lColumns.join(QStringLiteral(", "));
}

// Accepts the bare key name as well as the one with the table in front: for the table Songs, both
// PrimaryKey and Songs_PrimaryKey, in any case.
bool IsAccessKeyName(const QString& pIndexName, const QString& pTable) {
  return pIndexName.compare(TADOXTableIndex::kPrimaryKeyName, Qt::CaseInsensitive) == 0 ||
         pIndexName.compare(pTable + QLatin1Char('_') + TADOXTableIndex::kPrimaryKeyName,
                            Qt::CaseInsensitive) == 0;
}

}  // namespace

tADOXACCESSDBHandler::tADOXACCESSDBHandler(const QString& pDBPath) : tDBHandler(pDBPath, dtADOACC) {}

bool tADOXACCESSDBHandler::CreateDatabase() {
  // An existing file is never overwritten; this refusal is not logged, unlike a failed creation.
  if (QFileInfo::exists(DatabasePath())) return false;
  if (TDAOTools::CreateDatabase(DatabasePath()).isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Error Creating Database ") + kErrorClass +
                     QStringLiteral(" cannot create ") + DatabasePath());
    return false;
  }
  return true;
}

bool tADOXACCESSDBHandler::OpenDatabaseExclusive() {
  // A handle that is already open is not opened again; the answer is then whether its database can
  // be changed.
  if (DatabaseActive()) return !IsAccessOrigin() && !GetReadOnly();
  // The format is read from the file before anything is opened, so an Access file is refused
  // without touching the state of this handle.
  if (IsAccessFileFormat(DetectDatabaseFileFormat(DatabasePath()))) {
    TLogInfo::AddLog(QStringLiteral("Error Opening Database ") + kErrorClass +
                     QStringLiteral(" an Access database cannot be changed: ") + DatabasePath());
    return false;
  }
  SetReadOnly(false);
  if (!OpenDatabase()) return false;
  // The lock of the first read is kept until the database closes.
  if (GetReadOnly() || !SQLExecute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) ||
      !SQLExecute(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
    TLogInfo::AddLog(QStringLiteral("Error Opening Database ") + kErrorClass +
                     QStringLiteral(" cannot open for changes: ") + DatabasePath());
    // A failed attempt leaves the handle closed, not open in a weaker mode.
    CloseDatabase();
    return false;
  }
  return true;
}

// Compares without regard to case and returns the stored spelling: "songs" finds "Songs". A closed
// handle, a system table and an unknown name all give an empty string.
QString tADOXACCESSDBHandler::UserTableName(const QString& pTableName) {
  QStringList lTables;
  GetTables(lTables);
  for (const QString& lName : lTables)
    if (lName.compare(pTableName, Qt::CaseInsensitive) == 0) return lName;
  return {};
}

void tADOXACCESSDBHandler::GetTables(QStringList& pList) {
  if (!DatabaseActive()) return;
  pList.clear();
  QList<QVariantList> lRows;
  // Naming main keeps temporary and attached tables out. If the query fails, the list stays empty,
  // as it would for a database without tables.
  Rows(*this, QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table'"), {}, lRows);
  for (const QVariantList& lRow : lRows) {
    const QString lName = lRow.value(0).toString();
    if (!IsSystemTableName(lName)) pList.append(lName);
  }
}

// pWhat opens the log line. The error text is fetched directly after the failure, before another
// statement can replace it.
bool tADOXACCESSDBHandler::Execute(const QString& pSQL, const QString& pWhat) {
  if (SQLExecute(pSQL)) return true;
  TLogInfo::AddLog(pWhat + QStringLiteral(" failed: ") + LastErrorText());
  return false;
}

// No transaction is opened here: if a later index fails, the new table and the indexes made before
// it stay, unless the caller has a transaction to roll back.
bool tADOXACCESSDBHandler::CopyTableDefFrom(tADOXACCESSDBHandler* pSourceDB, const QString& strTableName,
                                            bool WithPrimaryKey, bool WithOtherIndexes) {
  if (!pSourceDB || !DatabaseActive()) return false;
  const QString lTable = pSourceDB->UserTableName(strTableName);
  std::vector<TADOXTableColumn> lColumns;
  if (lTable.isEmpty() || !pSourceDB->GetTableFields(lTable, lColumns) || lColumns.empty()) {
    TLogInfo::AddLog(QStringLiteral("Table definition not found: ") + strTableName);
    return false;
  }
  TADOXTableIndexList lIndexes;
  if (!pSourceDB->ReadIndexes(lTable, lIndexes)) return false;
  QList<TColumnDefinition> lDefinitions;
  QStringList lParts;
  for (const TADOXTableColumn& lColumn : lColumns) {
    // Kept for IndexColumnList, which needs each column's own collation to decide whether a key
    // must name one.
    lDefinitions.append(lColumn.Definition());
    const QString lPart = TDAOTools::ColumnDefinitionSQL(lColumn.Definition(), false);
    // Column texts are all built before CREATE TABLE runs, so a column without a usable definition
    // leaves this database unchanged.
    if (lPart.isEmpty()) return false;
    lParts.append(lPart);
  }
  for (const auto& lIndex : lIndexes) {
    // The key has to be part of CREATE TABLE, because SQLite cannot add one later. A key that was
    // only a converted Access index in the source therefore becomes a real PRIMARY KEY in the
    // copy.
    if (!lIndex->IsPrimaryKey() || !WithPrimaryKey) continue;
    const QString lKey = IndexColumnList(*lIndex, lDefinitions);
    if (lKey.isEmpty()) return false;
    lParts.append(QStringLiteral("PRIMARY KEY (") + lKey + QLatin1Char(')'));
  }
  if (!Execute(QStringLiteral("CREATE TABLE main.") + SQLTools::QuoteIdentifier(lTable) +
                   QStringLiteral(" (") + lParts.join(QStringLiteral(", ")) + QLatin1Char(')'),
               QStringLiteral("Create table ") + lTable))
    return false;
  ClearTableList();
  if (!WithOtherIndexes) return true;
  for (const auto& lIndex : lIndexes) {
    // The key was either written into the table above or not asked for.
    if (lIndex->IsPrimaryKey()) continue;
    // Indexes of UNIQUE constraints, over expressions or with a WHERE are skipped with a log
    // entry, and the copy still succeeds; true does not mean that each index was carried over.
    if (lIndex->IsFixed()) {
      TLogInfo::AddLog(QStringLiteral("Index not copied: ") + lTable + QLatin1Char('.') + lIndex->Name());
      continue;
    }
    // Looks the table up in this database, so it must already exist here. Index names are shared
    // by the whole database: a name already used by another table makes this fail.
    if (!AddTableIndex(lTable, *lIndex)) return false;
  }
  return true;
}

std::unique_ptr<tDBDataset> tADOXACCESSDBHandler::GetTable(const QString& strTableName, bool pOpenTable) {
  TLogInfo::AddLog(QStringLiteral("ADO Get table: ") + strTableName);
  return GetDataset(strTableName, dsTable, pOpenTable);
}

bool tADOXACCESSDBHandler::AppendFieldToTable(const QString& strTableName, const QString& strFieldName,
                                              const QString& pType) {
  // Only name and type are set; the rest of the definition keeps its defaults.
  TColumnDefinition lColumn;
  lColumn.vName = strFieldName;
  lColumn.vType = pType;
  return AppendFieldToTable(strTableName, TADOXTableColumn(lColumn));
}

bool tADOXACCESSDBHandler::AppendFieldToTable(const QString& strTableName, const TADOXTableColumn& oField) {
  const QString lTable = UserTableName(strTableName);
  const QString lDefinition = TDAOTools::ColumnDefinitionSQL(oField.Definition(), true);
  // A missing table or an unusable definition gives false before any SQL runs, and without a log
  // entry.
  if (lTable.isEmpty() || lDefinition.isEmpty()) return false;
  const bool lOK = Execute(QStringLiteral("ALTER TABLE main.") + SQLTools::QuoteIdentifier(lTable) +
                               QStringLiteral(" ADD COLUMN ") + lDefinition,
                           QStringLiteral("Append field ") + lTable + QLatin1Char('.') + oField.Name());
  ClearTableList();
  return lOK;
}

bool tADOXACCESSDBHandler::AppendFieldIndexToTable(const QString& strTableName, const QString& strFieldName,
                                                   const QString& strIndexName, bool bIsPrimaryKey,
                                                   bool bIsUnique, bool bIndexNullValues) {
  std::vector<TADOXTableColumn> lColumns;
  if (!GetTableFields(strTableName, lColumns)) return false;
  // The null setting is carried in the definition only; the CREATE INDEX statement does not use
  // it. Asking for a primary key ends in the refusal of AddTableIndex.
  TADOXTableIndex lIndex(strIndexName, bIsPrimaryKey, bIsUnique, bIndexNullValues);
  for (const TADOXTableColumn& lColumn : lColumns)
    if (lColumn.Name().compare(strFieldName, Qt::CaseInsensitive) == 0) lIndex.Fields().push_back(lColumn);
  if (lIndex.Fields().empty()) return false;
  return AddTableIndex(strTableName, lIndex);
}

bool tADOXACCESSDBHandler::GetTableFields(const QString& strTableName,
                                          std::vector<TADOXTableColumn>& liFields) {
  // Cleared first, so a failed call leaves no columns of an earlier table behind.
  liFields.clear();
  QList<TColumnDefinition> lColumns;
  const QString lTable = UserTableName(strTableName);
  if (lTable.isEmpty() || !TDAOTools::GetColumnDefinitions(this, lTable, lColumns)) return false;
  for (const TColumnDefinition& lColumn : lColumns) liFields.emplace_back(lColumn);
  return true;
}

bool tADOXACCESSDBHandler::GetTableFields(const QString& strTableName, QStringList& liFields) {
  liFields.clear();
  std::vector<TADOXTableColumn> lColumns;
  if (!GetTableFields(strTableName, lColumns)) return false;
  for (const TADOXTableColumn& lColumn : lColumns) liFields.append(SQLTools::QuoteIdentifier(lColumn.Name()));
  return true;
}

bool tADOXACCESSDBHandler::GetTableFieldCollection(
    const QString& strTableName, std::vector<std::pair<QString, TADOXTableColumn>>& dicFields) {
  dicFields.clear();
  std::vector<TADOXTableColumn> lColumns;
  if (!GetTableFields(strTableName, lColumns)) return false;
  for (const TADOXTableColumn& lColumn : lColumns) dicFields.emplace_back(lColumn.Name(), lColumn);
  return true;
}

// Expects the stored spelling of a user table, which the callers get from UserTableName. The key,
// if there is one, comes first in the list. After false the list may hold part of the indexes and
// must not be used.
bool tADOXACCESSDBHandler::ReadIndexes(const QString& pTable, TADOXTableIndexList& pIndexes) {
  pIndexes.clear();
  QList<TColumnDefinition> lColumns;
  if (!TDAOTools::GetColumnDefinitions(this, pTable, lColumns)) return false;
  // A name that is not among the columns still gives a column, with nothing but its name set, so
  // the index keeps its full number of fields.
  auto lColumnOf = [&](const QString& pName) {
    for (const TColumnDefinition& lColumn : lColumns)
      if (lColumn.vName.compare(pName, Qt::CaseInsensitive) == 0) return TADOXTableColumn(lColumn);
    TColumnDefinition lUnknown;
    lUnknown.vName = pName;
    return TADOXTableColumn(lUnknown);
  };
  QList<QVariantList> lList;
  if (!Rows(*this,
            QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?, 'main') "
                           "ORDER BY seq DESC"),
            {pTable}, lList))
    return false;

  // The PRIMARY KEY: its index, or for a rowid key the key column alone.
  QList<TColumnDefinition> lKeyColumns;
  // vPrimaryKey is the position within the key, from 1, and not above 0 outside it. For columns A,
  // B with PRIMARY KEY (B, A), A has 2 and B has 1, so sorting gives B, A.
  for (const TColumnDefinition& lColumn : lColumns)
    if (lColumn.vPrimaryKey > 0) lKeyColumns.append(lColumn);
  std::sort(
      lKeyColumns.begin(), lKeyColumns.end(),
      [](const TColumnDefinition& a, const TColumnDefinition& b) { return a.vPrimaryKey < b.vPrimaryKey; });
  // Once this is true, no index is taken for the Access key, so a table shows at most one primary
  // key.
  bool lHasKey = !lKeyColumns.isEmpty();
  if (lHasKey) {
    auto lKey = std::make_unique<TADOXTableIndex>(TADOXTableIndex::kPrimaryKeyName, true, true, false);
    lKey->SetFixed(true);
    for (const TColumnDefinition& lColumn : lKeyColumns) lKey->Fields().emplace_back(lColumn);
    pIndexes.push_back(std::move(lKey));
  }

  for (const QVariantList& lRow : lList) {
    const QString lName = lRow.value(0).toString();
    const QString lOrigin = lRow.value(2).toString();
    QList<QVariantList> lParts;
    if (!Rows(*this,
              QStringLiteral(
                  "SELECT cid, name, \"desc\", coll FROM pragma_index_xinfo(?, 'main') WHERE key = 1 "
                  "ORDER BY seqno"),
              {lName}, lParts))
      return false;
    std::vector<TADOXTableColumn> lFields;
    // Origin "c" means made by CREATE INDEX, "u" by a UNIQUE constraint and "pk" by the primary
    // key; partial is 1 for an index with a WHERE. Only a plain index can be made again from its
    // list of columns.
    bool lPlain = lOrigin == QLatin1String("c") && lRow.value(3).toLongLong() == 0;
    for (const QVariantList& lPart : lParts) {
      if (lPart.value(0).toLongLong() < 0) {  // the rowid or an expression
        // The part is left out of the fields, so the list is shorter than the real index. Clearing
        // lPlain marks the index as fixed, which keeps AddTableIndex from building a different one
        // from that list.
        lPlain = false;
        continue;
      }
      TADOXTableColumn lField = lColumnOf(lPart.value(1).toString());
      // Replaces the column's own collation with the one the index uses, which may differ.
      lField.SetIndexOrder(lPart.value(3).toString(), lPart.value(2).toLongLong() != 0);
      lFields.push_back(lField);
    }
    // A rowid key has no such row and keeps the columns gathered above. The sizes are compared so
    // that an incomplete list cannot replace the key.
    if (lOrigin == QLatin1String("pk")) {
      // The key made above; its columns carry the index's collation and order.
      if (lHasKey && lFields.size() == pIndexes.front()->Fields().size())
        pIndexes.front()->Fields() = lFields;
      continue;
    }
    // A database converted from Access names the Access key "<table>_PrimaryKey".
    const bool lAccessKey = !lHasKey && lPlain && IsAccessKeyName(lName, pTable);
    // In a table Songs without a PRIMARY KEY, the plain index Songs_PrimaryKey is listed as
    // PrimaryKey, and a search for its stored name no longer finds it.
    auto lIndex = std::make_unique<TADOXTableIndex>(lAccessKey ? TADOXTableIndex::kPrimaryKeyName : lName,
                                                    lAccessKey, lRow.value(1).toLongLong() != 0, false);
    lIndex->Fields() = lFields;
    lIndex->SetFixed(!lPlain || lAccessKey);
    if (lAccessKey) {
      lHasKey = true;
      pIndexes.insert(pIndexes.begin(), std::move(lIndex));
    } else {
      pIndexes.push_back(std::move(lIndex));
    }
  }
  return true;
}

// Also false when the table is missing or its indexes cannot be read.
bool tADOXACCESSDBHandler::TableIndexExists(const QString& strTableName, const QString& strIndexName) {
  TADOXTableIndex lIndex;
  return GetTableIndex(strTableName, strIndexName, lIndex);
}

bool tADOXACCESSDBHandler::GetTableIndexes(const QString& strTableName, TADOXTableIndexList& liIndexes) {
  liIndexes.clear();
  const QString lTable = UserTableName(strTableName);
  return !lTable.isEmpty() && ReadIndexes(lTable, liIndexes);
}

bool tADOXACCESSDBHandler::GetTableIndex(const QString& strTableName, const QString& strIndexName,
                                         TADOXTableIndex& pIndex) {
  TADOXTableIndexList lIndexes;
  if (!GetTableIndexes(strTableName, lIndexes)) return false;
  for (auto& lIndex : lIndexes) {
    if (lIndex->Name().compare(strIndexName, Qt::CaseInsensitive) != 0) continue;
    // A copy, because the list owns its indexes and ends with this method. Without a match pIndex
    // is left as the caller passed it, which IsIndexEqual relies on.
    pIndex = *lIndex;
    return true;
  }
  return false;
}

bool tADOXACCESSDBHandler::DeleteTableIndex(const QString& strTableName, const QString& strIndexName) {
  TADOXTableIndex lIndex;
  if (!GetTableIndex(strTableName, strIndexName, lIndex)) return false;
  if (lIndex.IsFixed()) {
    TLogInfo::AddLog(QStringLiteral("Index is kept by the database: ") + strTableName + QLatin1Char('.') +
                     strIndexName);
    return false;
  }
  // Uses the stored spelling, not the caller's. Only keys are listed under another name, and those
  // are fixed and were refused above.
  return Execute(QStringLiteral("DROP INDEX main.") + SQLTools::QuoteIdentifier(lIndex.Name()),
                 QStringLiteral("Delete index ") + lIndex.Name());
}

bool tADOXACCESSDBHandler::AddTableIndex(const QString& strTableName, const TADOXTableIndex& oIndex) {
  const QString lTable = UserTableName(strTableName);
  if (lTable.isEmpty()) return false;
  if (oIndex.IsPrimaryKey() || oIndex.IsFixed()) {
    TLogInfo::AddLog(QStringLiteral("A key cannot be added to the existing table: ") + lTable +
                     QLatin1Char('.') + oIndex.Name());
    return false;
  }
  QList<TColumnDefinition> lColumns;
  // Needed only to compare the collations of the key with those of the columns.
  TDAOTools::GetColumnDefinitions(this, lTable, lColumns);
  const QString lName = SQLTools::QuoteIdentifier(oIndex.Name());
  const QString lKey = IndexColumnList(oIndex, lColumns);
  if (lName.isEmpty() || lKey.isEmpty()) return false;
  // In CREATE INDEX the schema name belongs before the index; SQLite does not accept it before the
  // table.
  return Execute(QStringLiteral("CREATE ") + (oIndex.IsUnique() ? QStringLiteral("UNIQUE ") : QString()) +
                     QStringLiteral("INDEX main.") + lName + QStringLiteral(" ON ") +
                     SQLTools::QuoteIdentifier(lTable) + QStringLiteral(" (") + lKey + QLatin1Char(')'),
                 QStringLiteral("Add index ") + oIndex.Name());
}

bool tADOXACCESSDBHandler::GetTableIndexFields(const QString& strTableName, const QString& strIndexName,
                                               QStringList& dicIndexFields) {
  dicIndexFields.clear();
  TADOXTableIndex lIndex;
  std::vector<TADOXTableColumn> lColumns;
  if (!GetTableIndex(strTableName, strIndexName, lIndex) || !GetTableFields(strTableName, lColumns))
    return false;
  // The table's columns lead the loop, so an index over (B, A) of a table A, B gives A, B. The
  // break lists a column once even if the index names it twice.
  for (const TADOXTableColumn& lColumn : lColumns)
    for (const TADOXTableColumn& lField : lIndex.Fields())
      if (lField.Name().compare(lColumn.Name(), Qt::CaseInsensitive) == 0) {
        dicIndexFields.append(lColumn.Name());
        break;
      }
  return true;
}

bool tADOXACCESSDBHandler::IsIndexEqual(tADOXACCESSDBHandler* pOtherDB, const QString& strTableName,
                                        const QString& strIndexName) {
  if (!pOtherDB || UserTableName(strTableName).isEmpty() || pOtherDB->UserTableName(strTableName).isEmpty())
    return false;
  // A lookup that finds nothing leaves its default index, without flags or fields; this is how two
  // missing indexes compare as equal, while a missing one differs from one with columns.
  TADOXTableIndex lHere, lThere;
  GetTableIndex(strTableName, strIndexName, lHere);
  pOtherDB->GetTableIndex(strTableName, strIndexName, lThere);
  if (lHere.IsPrimaryKey() != lThere.IsPrimaryKey() || lHere.IsUnique() != lThere.IsUnique() ||
      lHere.IndexNullValues() != lThere.IndexNullValues() || lHere.Fields().size() != lThere.Fields().size())
    return false;
  // Collects the names of both sides without duplicates. As the sizes are equal by now, (A, B) and
  // (B, A) give 2 names for 2 fields and match; (A, B) and (A, C) give 3 and do not. Collation and
  // sort order are not compared.
  QStringList lNames;
  for (const auto* lIndex : {&lHere, &lThere})
    for (const TADOXTableColumn& lField : lIndex->Fields())
      if (!lNames.contains(lField.Name(), Qt::CaseInsensitive)) lNames.append(lField.Name());
  return lNames.size() == qsizetype(lHere.Fields().size());
}
