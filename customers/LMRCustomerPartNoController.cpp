/*
 * Stores, replaces, looks up and deletes the user's own article numbers through SQL with bound
 * parameters. Each call that reads or writes rows resolves the table through Table() first and
 * gives up with false or an empty record when it is not valid. Lookup and removal share one filter
 * builder, and storing uses the lookup to choose between UPDATE and INSERT.
 */
#include "customers/LMRCustomerPartNoController.h"

namespace {
const QString kLogicalName = QStringLiteral("CustomerPartNo");

// The filter of the given values; pParams receives them.
QString PartNoFilter(const QString& pPartNo, const QString& pCustPartNo, QVariantList& pParams) {
  // Conditions and values are appended in the same order because the placeholders are bound by
  // position: "A1" and "X9" give " WHERE PartNo = ? AND CustPartNo = ?" with the parameters A1,
  // X9. pParams is not cleared here, so callers pass an empty list.
  QStringList conditions;
  if (!pPartNo.isEmpty()) {
    conditions << QStringLiteral("PartNo = ?");
    pParams << pPartNo;
  }
  if (!pCustPartNo.isEmpty()) {
    conditions << QStringLiteral("CustPartNo = ?");
    pParams << pCustPartNo;
  }
  // With no condition the word WHERE has to go too, or the SQL would not parse.
  return conditions.isEmpty() ? QString()
                              : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}
}  // namespace

tDBPhysTableInfo TLMRCustomerPartNoController::PhysTableInfo() const {
  if (!vDBBackend || vDBBackend->GetPhysTableCount(kLogicalName) < 1)
    return tDBPhysTableInfo::Create(nullptr);
  return vDBBackend->GetPhysTableInfo(kLogicalName, 1);
}

tCustomerTable TLMRCustomerPartNoController::Table() const {
  return tCustomerTable::Resolve(vDBBackend, kLogicalName);
}

bool TLMRCustomerPartNoController::AddCustomerPartNo(const TLMRCustomerPartNo& pData) {
  return AddCustomerPartNo(pData.PartNo, pData.CustomerPartNo, pData.Description);
}

bool TLMRCustomerPartNoController::AddCustomerPartNo(const QString& pPartNo, const QString& pCustomerPartNo,
                                                     const QString& pDescription) {
  const tCustomerTable table = Table();
  if (!table.IsValid()) return false;
  const QString text = pDescription.left(kMaxDescriptionLength);
  // Only the part number decides: if A1 is stored with X9 and now comes with Y7, its row is
  // updated and no second one is added.
  if (CustomerPartNoExists(pPartNo, QString()))
    return table.ExecuteInTransaction(
        QStringLiteral("UPDATE ") + table.Quoted +
            QStringLiteral(" SET PartNo = ?, CustPartNo = ?, CustText = ? WHERE PartNo = ?"),
        {pPartNo, pCustomerPartNo, text, pPartNo});
  return table.ExecuteInTransaction(QStringLiteral("INSERT INTO ") + table.Quoted +
                                        QStringLiteral(" (PartNo, CustPartNo, CustText) VALUES (?, ?, ?)"),
                                    {pPartNo, pCustomerPartNo, text});
}

bool TLMRCustomerPartNoController::RemoveCustomerPartNo(const QString& pPartNo, const QString& pCustPartNo) {
  const tCustomerTable table = Table();
  if (!table.IsValid()) return false;
  QVariantList params;
  const QString filter = PartNoFilter(pPartNo, pCustPartNo, params);
  return table.ExecuteInTransaction(QStringLiteral("DELETE FROM ") + table.Quoted + filter, params);
}

TLMRCustomerPartNo TLMRCustomerPartNoController::GetCustomerPartNoRecord(const QString& pPartNo,
                                                                         const QString& pCustPartNo) const {
  TLMRCustomerPartNo result;
  // An empty filter would match the whole table and return an arbitrary article's record.
  if (pPartNo.isEmpty() && pCustPartNo.isEmpty()) return result;
  const tCustomerTable table = Table();
  if (!table.IsValid()) return result;
  QVariantList params;
  const QString filter = PartNoFilter(pPartNo, pCustPartNo, params);
  // Several articles may share a customer number; the order by rowid makes the same row win each
  // time. The column order must match the indexes 0 to 2 read below.
  auto ds = table.Query(QStringLiteral("SELECT PartNo, CustPartNo, CustText FROM ") + table.Quoted + filter +
                            QStringLiteral(" ORDER BY rowid LIMIT 1"),
                        params);
  if (!ds || ds->IsEmpty()) return result;
  result.PartNo = ds->AsString(0).value_or(QString());
  result.CustomerPartNo = ds->AsString(1).value_or(QString());
  result.Description = ds->AsString(2).value_or(QString());
  return result;
}

bool TLMRCustomerPartNoController::CustomerPartNoExists(const QString& pPartNo,
                                                        const QString& pCustPartNo) const {
  return !GetCustomerPartNoRecord(pPartNo, pCustPartNo).PartNo.isEmpty();
}

QString TLMRCustomerPartNoController::GetLString(const QString& pKey, const QString& pDefault) const {
  // Calling an empty std::function would throw, so without a hook the default text is the answer.
  return FOnGetLString ? FOnGetLString(pKey, QString(), pDefault) : pDefault;
}
