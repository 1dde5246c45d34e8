#pragma once
// Queries over the logical tables of the database backend: one table, or two
// joined, each read from its first physical table. The clauses are written
// by the callers in code; every value the user or the settings chose goes in
// as a bound parameter. A second table of another database file is attached
// to the first one's connection.
#include <QString>
#include <QVariantList>
#include <memory>

#include "foundation/db/DBBackend.h"

class tDBDataset;

class TLMRDBUtils {
 public:
  explicit TLMRDBUtils(tDBBackend* pBackend) : m_Backend(pBackend) {}

  // The open data set; none when a name or the field list is empty, the
  // table is unknown or the statement fails.
  std::unique_ptr<tDBDataset> GetDataset(const QString& pLogicalTableName, const QString& pSelectFields,
                                         const QString& pWhereCondition, const QString& pOrderBy,
                                         const QString& pGroupBy, const QVariantList& pParams = {}) const;
  // pTable1Alias.pTable1Field = pTable2Alias.pTable2Field; the clauses name
  // columns through the aliases.
  std::unique_ptr<tDBDataset> GetJoinDataset(TDBJoinType pJoinType, const QString& pLogicalTableName1,
                                             const QString& pTable1Alias, const QString& pLogicalTableName2,
                                             const QString& pTable2Alias, const QString& pTable1Field,
                                             const QString& pTable2Field, const QString& pSelectFields,
                                             const QString& pWhereCondition, const QString& pOrderBy,
                                             const QString& pGroupBy, const QVariantList& pParams = {}) const;

 private:
  tDBPhysTableInfo FirstTable(const QString& pLogicalTableName) const;
  static QString Clauses(const QString& pWhere, const QString& pOrderBy, const QString& pGroupBy);

  tDBBackend* m_Backend;
};
