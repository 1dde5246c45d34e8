/*
 * Builds SELECT statements for one logical table or a join of two and opens them as datasets.
 * FirstTable turns a logical name into a physical table, Clauses adds the optional parts, and the
 * table's own handler runs the text with the parameters. Table names, aliases and join fields are
 * quoted here, while the select list and the clauses go in as SQL text exactly as passed. Callers
 * get either an active dataset or null, so null has to be checked before use.
 */
#include "exchange/articleexport/LMRDBUtils.h"

#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"

using SQLTools::QuoteIdentifier;

// Only the first physical table of a logical one is used. Without a backend, a known name or a
// table, a placeholder created without a handler comes back, which is why callers test DBHandler
// before going on.
tDBPhysTableInfo TLMRDBUtils::FirstTable(const QString& pLogicalTableName) const {
  if (!m_Backend) return tDBPhysTableInfo::Create(nullptr);
  const tDBLogicalTableInfo* lInfo = m_Backend->GetLogicalTableInfo(pLogicalTableName);
  if (!lInfo || lInfo->PhysTableList().empty()) return tDBPhysTableInfo::Create(nullptr);
  return lInfo->PhysTableList().front();
}

// SQL demands WHERE, GROUP BY, ORDER BY in this order, which differs from the parameter order. The
// arguments come without their keywords: "A = 1" and the order "B" give " WHERE A = 1 ORDER BY B".
// The leading blank lets the result follow a table name directly, and empty arguments add nothing.
QString TLMRDBUtils::Clauses(const QString& pWhere, const QString& pOrderBy, const QString& pGroupBy) {
  QString lText;
  if (!pWhere.isEmpty()) lText += QStringLiteral(" WHERE ") + pWhere;
  if (!pGroupBy.isEmpty()) lText += QStringLiteral(" GROUP BY ") + pGroupBy;
  if (!pOrderBy.isEmpty()) lText += QStringLiteral(" ORDER BY ") + pOrderBy;
  return lText;
}

std::unique_ptr<tDBDataset> TLMRDBUtils::GetDataset(const QString& pLogicalTableName,
                                                    const QString& pSelectFields,
                                                    const QString& pWhereCondition, const QString& pOrderBy,
                                                    const QString& pGroupBy,
                                                    const QVariantList& pParams) const {
  if (pLogicalTableName.isEmpty() || pSelectFields.isEmpty()) return nullptr;
  const tDBPhysTableInfo lTable = FirstTable(pLogicalTableName);
  if (!lTable.DBHandler || lTable.TableName.isEmpty()) return nullptr;
  const QString lSQL = QStringLiteral("SELECT ") + pSelectFields + QStringLiteral(" FROM ") +
                       QuoteIdentifier(lTable.TableName) + Clauses(pWhereCondition, pOrderBy, pGroupBy);
  std::unique_ptr<tDBDataset> lDS = lTable.DBHandler->GetDataset(lSQL, dsSQL, pParams);
  // A dataset that is not active is dropped here, so callers need not tell it from a missing one.
  if (!lDS || !lDS->Active()) return nullptr;
  return lDS;
}

std::unique_ptr<tDBDataset> TLMRDBUtils::GetJoinDataset(
    TDBJoinType pJoinType, const QString& pLogicalTableName1, const QString& pTable1Alias,
    const QString& pLogicalTableName2, const QString& pTable2Alias, const QString& pTable1Field,
    const QString& pTable2Field, const QString& pSelectFields, const QString& pWhereCondition,
    const QString& pOrderBy, const QString& pGroupBy, const QVariantList& pParams) const {
  // Both aliases are required because the ON condition qualifies its fields with them.
  if (pLogicalTableName1.isEmpty() || pLogicalTableName2.isEmpty() || pTable1Alias.isEmpty() ||
      pTable2Alias.isEmpty() || pTable1Field.isEmpty() || pTable2Field.isEmpty() || pSelectFields.isEmpty())
    return nullptr;
  const tDBPhysTableInfo lFirst = FirstTable(pLogicalTableName1);
  const tDBPhysTableInfo lSecond = FirstTable(pLogicalTableName2);
  // The backend is called directly below, so it is tested along with the handlers.
  if (!lFirst.DBHandler || !lSecond.DBHandler || !m_Backend) return nullptr;
  // The second table as the first one's connection names it (attached
  // under a schema when it lives in another file).
  const QString lSecondRef = m_Backend->GetJoinTableRef(lFirst, lSecond);
  if (lSecondRef.isEmpty()) return nullptr;
  // The join type's numeric value is the index, so its values must stay 0 for left, 1 for inner
  // and 2 for right; another order would silently change the join.
  static const char* const kJoin[] = {" LEFT JOIN ", " INNER JOIN ", " RIGHT JOIN "};
  // Leaving out the quoting, a left join of T1 as a and T2 as b on X and Y reads "FROM T1 AS a
  // LEFT JOIN T2 AS b ON a.X = b.Y". The second table's reference is inserted as the backend
  // returned it, without quoting it again.
  const QString lSQL = QStringLiteral("SELECT ") + pSelectFields + QStringLiteral(" FROM ") +
                       QuoteIdentifier(lFirst.TableName) + QStringLiteral(" AS ") +
                       QuoteIdentifier(pTable1Alias) + QLatin1String(kJoin[int(pJoinType)]) + lSecondRef +
                       QStringLiteral(" AS ") + QuoteIdentifier(pTable2Alias) + QStringLiteral(" ON ") +
                       QuoteIdentifier(pTable1Alias) + '.' + QuoteIdentifier(pTable1Field) +
                       QStringLiteral(" = ") + QuoteIdentifier(pTable2Alias) + '.' +
                       QuoteIdentifier(pTable2Field) + Clauses(pWhereCondition, pOrderBy, pGroupBy);
  // The first table's handler runs the join, matching the connection for which the second table's
  // reference was made.
  std::unique_ptr<tDBDataset> lDS = lFirst.DBHandler->GetDataset(lSQL, dsSQL, pParams);
  if (!lDS || !lDS->Active()) return nullptr;
  return lDS;
}
