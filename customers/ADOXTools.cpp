/*
 * Guards the schema operations of TDAOTools: handlers are tested for being open first, and a null
 * or closed one gives the failure value without reaching the database. The calls that take only
 * file paths are passed on without such a test. Adding missing columns and replacing links have
 * their own logic here, and the questions about table kinds build on TableExists and
 * GetLinkSourceFromTable.
 */
#include "customers/ADOXTools.h"

#include "foundation/db/DAOTools.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"
#include "foundation/db/SQLTools.h"

namespace {

bool IsOpen(tDBHandler* pDB) { return pDB && pDB->DatabaseActive(); }

}  // namespace

QString TADOXTools::CreateDatabase(const QString& pDBPath) { return TDAOTools::CreateDatabase(pDBPath); }

bool TADOXTools::CreateTableFromTemplate(tDBHandler* pSourceDB, tDBHandler* pDestDB,
                                         const QString& pSourceTableName, const QString& pDestTableName) {
  if (!IsOpen(pSourceDB) || !IsOpen(pDestDB)) return false;
  return TDAOTools::CreateTableFromTemplate(pSourceDB, pDestDB, pSourceTableName, pDestTableName);
}

// Names are compared without case: with A, B and C in the template and only "a" in the target, B
// and then C are added. The first failure ends the loop, so C is not tried when B fails, and
// columns added before it are not taken back here.
bool TADOXTools::AddMissingTableFieldsFromTemplate(tDBHandler* pSourceDB, tDBHandler* pDestDB,
                                                   const QString& pSourceTableName,
                                                   const QString& pDestTableName) {
  if (!IsOpen(pSourceDB) || !IsOpen(pDestDB)) return false;
  // The SQL uses the name the target handler returns, not the caller's text; an empty name on
  // either side ends the call before anything changes.
  const QString destTable = pDestDB->GetTableName(pDestTableName);
  if (destTable.isEmpty() || pSourceDB->GetTableName(pSourceTableName).isEmpty()) return false;
  const QStringList sourceFields = pSourceDB->GetFieldNames(pSourceTableName);
  const QStringList destFields = pDestDB->GetFieldNames(destTable);
  bool result = true;
  for (const QString& field : sourceFields) {
    if (destFields.contains(field, Qt::CaseInsensitive)) continue;
    const QString definition = TDAOTools::ColumnDefinitionForAdd(pSourceDB, pSourceTableName, field);
    // An empty definition counts as a failure and sends no SQL. The definition has to include the
    // column's name, as the statement adds nothing after ADD COLUMN.
    result = !definition.isEmpty() &&
             pDestDB->SQLExecute(QStringLiteral("ALTER TABLE ") + SQLTools::QuoteIdentifier(destTable) +
                                 QStringLiteral(" ADD COLUMN ") + definition);
    if (!result) break;
  }
  // Also runs after a failure, because earlier columns may have been added by then.
  pDestDB->ClearTableList();
  return result;
}

bool TADOXTools::CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                            const QString& pDestTableName) {
  return CreateLink(pSrcDBPath, pSrcTableName, pDestDB, pDestTableName, QString());
}

bool TADOXTools::CreateLink(const QString& pSrcDBPath, const QString& pSrcTableName, tDBHandler* pDestDB,
                            const QString& pDestTableName, const QString& pDBPassword) {
  if (!IsOpen(pDestDB) || pDestTableName.isEmpty()) return false;
  QString linkPath, linkTable;
  if (GetLinkSourceFromTable(pDestDB, pDestTableName, linkPath, linkTable)) {
    const bool same = linkPath.compare(pSrcDBPath, Qt::CaseInsensitive) == 0 &&
                      linkTable.compare(pSrcTableName, Qt::CaseInsensitive) == 0;
    // The result needs no check: if the old link is still there, the existence test below refuses
    // the new one. That test also stops an identical link and an ordinary table of this name.
    if (!same) TDAOTools::RemoveLink(pDestDB, pDestTableName);
  }
  if (TableExists(pDestDB, pDestTableName)) return false;
  return TDAOTools::CreateLink(pSrcDBPath, pSrcTableName, pDestDB, pDestTableName, pDBPassword);
}

bool TADOXTools::GetLinkSourceFromTable(tDBHandler* pLinkedDB, const QString& pLinkedTableName,
                                        QString& pSourceDBPath, QString& pSourceTableName) {
  // Cleared before the test, so a closed database cannot leave the caller with values from an
  // earlier call.
  pSourceDBPath.clear();
  pSourceTableName.clear();
  if (!IsOpen(pLinkedDB)) return false;
  return TDAOTools::GetLinkSourceFromTable(pLinkedDB, pLinkedTableName, pSourceDBPath, pSourceTableName);
}

bool TADOXTools::IsLinkedTable(tDBHandler* pLinkDB, const QString& pTableName) {
  QString path, table;
  return GetLinkSourceFromTable(pLinkDB, pTableName, path, table);
}

// The name alone decides once the table exists: "sqlite_" is the prefix SQLite reserves for
// itself, "MSys" the one of Access system tables. A missing table is not a system table.
bool TADOXTools::IsSystemTable(tDBHandler* pDB, const QString& pTableName) {
  if (!TableExists(pDB, pTableName)) return false;
  return pTableName.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive) ||
         pTableName.startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
}

// Normal is what remains after the other two kinds, so a missing table or a closed database gives
// false for all three.
bool TADOXTools::IsNormalTable(tDBHandler* pDB, const QString& pTableName) {
  return TableExists(pDB, pTableName) && !IsSystemTable(pDB, pTableName) && !IsLinkedTable(pDB, pTableName);
}

// The link test comes first so that an ordinary table, with its data, is never handed to the
// removal.
bool TADOXTools::RemoveLink(tDBHandler* pLinkDB, const QString& pLinkedTableName) {
  return IsLinkedTable(pLinkDB, pLinkedTableName) && TDAOTools::RemoveLink(pLinkDB, pLinkedTableName);
}

int TADOXTools::GetTableCount(tDBHandler* pDB) { return IsOpen(pDB) ? TDAOTools::GetTableCount(pDB) : 0; }

// An empty name stands for a closed database, matching the count of 0 above.
QString TADOXTools::GetTableName(tDBHandler* pDB, int pIndex) {
  return IsOpen(pDB) ? TDAOTools::GetTableName(pDB, pIndex) : QString();
}

bool TADOXTools::TableExists(tDBHandler* pDB, const QString& pTableName) {
  return IsOpen(pDB) && TDAOTools::TableExists(pDB, pTableName);
}

bool TADOXTools::CompressDatabase(const QString& pSourceDB, const QString& pDestDB) {
  return TDAOTools::CompressDatabase(pSourceDB, pDestDB);
}

// Touches neither file; callers have to expect false each time.
bool TADOXTools::ConvertToAccess2003(const QString& pSourceDB, const QString& pDestDB) {
  TLogInfo::AddLog(QStringLiteral("ConvertToAccess2003: an Access database cannot be written here: ") +
                   pSourceDB + QStringLiteral(" -> ") + pDestDB);
  return false;
}
