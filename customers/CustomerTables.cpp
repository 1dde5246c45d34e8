#include "customers/CustomerTables.h"

#include "foundation/DBBackend.h"
#include "foundation/DBHandler.h"

tCustomerTable tCustomerTable::Resolve(tDBBackend* pBackend, const QString& pLogicalName) {
  tCustomerTable table;
  if (!pBackend) return table;
  const tDBPhysTableInfo info = pBackend->GetPhysTableInfo(pLogicalName, 1);
  if (!info.IsValid() || !info.DBHandler) return table;
  table.DB = info.DBHandler;
  table.Name = table.DB->GetTableName(info.TableName);
  if (!table.Name.isEmpty()) table.Quoted = table.DB->QuotedTableName(table.Name);
  return table;
}

bool tCustomerTable::HasField(const QString& pField) const {
  return IsValid() && DB->FieldExistsInTable(Name, pField);
}

std::unique_ptr<tDBDataset> tCustomerTable::Query(const QString& pSQL, const QVariantList& pParams) const {
  if (!IsValid()) return nullptr;
  return DB->GetDataset(pSQL, dsSQL, pParams);
}

bool tCustomerTable::Execute(const QString& pSQL, const QVariantList& pParams) const {
  return IsValid() && DB->SQLExecute(pSQL, pParams);
}

bool tCustomerTable::ExecuteInTransaction(const QString& pSQL, const QVariantList& pParams) const {
  if (!IsValid()) return false;
  const bool withTransaction = DB->TransactionsEnabled();
  if (withTransaction && !DB->TransactionStart()) return false;
  const bool ok = DB->SQLExecute(pSQL, pParams);
  if (!withTransaction) return ok;
  if (ok) return DB->TransactionCommit();
  DB->TransactionRollback();
  return false;
}
