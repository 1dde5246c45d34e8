/*
 * Finds the physical table behind a logical one and runs SQL on its handler, with values bound to
 * marks. Resolve fills the handle and the names, and the query and execute calls refuse to run on
 * a table that is not valid. BeginWork and EndWork bracket the work given to InTransaction and
 * share one flag that tells whether a transaction was opened.
 */
#include "customers/CustomerTables.h"

#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

tCustomerTable tCustomerTable::Resolve(tDBBackend* pBackend, const QString& pLogicalName) {
  tCustomerTable table;
  if (!pBackend) return table;
  const tDBPhysTableInfo info = pBackend->GetPhysTableInfo(pLogicalName, 1);
  if (!info.IsValid() || !info.DBHandler) return table;
  table.DB = info.DBHandler;
  table.Name = table.DB->GetTableName(info.TableName);
  // Without a name Quoted stays empty, so IsValid is false even though DB is already set.
  if (!table.Name.isEmpty()) table.Quoted = table.DB->QuotedTableName(table.Name);
  return table;
}

bool tCustomerTable::HasField(const QString& pField) const {
  return IsValid() && DB->FieldExistsInTable(Name, pField);
}

std::unique_ptr<tDBDataset> tCustomerTable::Query(const QString& pSQL, const QVariantList& pParams) const {
  if (!IsValid()) return nullptr;
  return DB->GetForwardDataset(pSQL, dsSQL, pParams);
}

bool tCustomerTable::Execute(const QString& pSQL, const QVariantList& pParams) const {
  return IsValid() && DB->SQLExecute(pSQL, pParams);
}

bool tCustomerTable::ExecuteInTransaction(const QString& pSQL, const QVariantList& pParams) const {
  return InTransaction([&] { return DB->SQLExecute(pSQL, pParams); });
}

bool tCustomerTable::BeginWork(bool& pWithTransaction) const {
  if (!IsValid()) return false;
  pWithTransaction = DB->TransactionsEnabled();
  return !pWithTransaction || DB->TransactionStart();
}

// Without a transaction the work's own result is passed on; with one, success also needs the
// commit.
bool tCustomerTable::EndWork(bool pWithTransaction, bool pOK) const {
  if (!pWithTransaction) return pOK;
  if (pOK) return DB->TransactionCommit();
  DB->TransactionRollback();
  return false;
}

QString tCustomerTable::Assignments(const QStringList& pColumns) {
  QStringList parts;
  for (const QString& column : pColumns) parts << column + QStringLiteral(" = ?");
  return parts.join(QStringLiteral(", "));
}

QString tCustomerTable::Marks(qsizetype pCount) {
  return QStringList(pCount, QStringLiteral("?")).join(QStringLiteral(", "));
}
