/*
 * Reads and writes customer numbers, addresses and contacts in three database tables, looked up by
 * logical name through Table on each access. Reads by key share SelectCustomerRows, address and
 * contact saves share SaveKeyedRow, and deletes share DeleteRows; values are bound as parameters,
 * not written into the SQL. The settings that pick a customer's contacts and delivery address, and
 * the Korvane contact data, come from callbacks; without the settings callback
 * LoadCustomerBasedata fails. SetActiveCustomerNumber keeps the customer it loads in
 * vCurrentCustomer.
 */
#include "customers/CustomerBaseDataController.h"

#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"
#include "foundation/db/SQLTools.h"

namespace {

const QString kNumbers = QStringLiteral("CustomerNumbers");
const QString kAddresses = QStringLiteral("CustomerAddresses");
const QString kContacts = QStringLiteral("CustomerContacts");

// Columns written for an address or a contact, after ID and CustomerNumber.
const QStringList kAddressColumns{"AddressType", "Company1", "Company2", "Company3", "CountryCode",
                                  "State",       "ZipCode",  "City",     "Street",   "PointOfDelivery"};
// Values pair with kAddressColumns by position, so a change to one order needs the same change to
// the other. The type has to stay first: CustomerAddressExists cuts it off with mid(1).
QVariantList AddressValues(const tCustomerAddress& pData) {
  return {int(pData.AddressType), pData.Company1,       pData.Company2, pData.Company3,
          pData.CountryCode,      pData.State,          pData.ZipCode,  pData.City,
          pData.Street,           pData.PointOfDelivery};
}
const QStringList kContactColumns{"Name1", "Name2", "Division", "Phone", "eMail"};
// Name1 holds the first name and Name2 the last name, in the order of kContactColumns.
QVariantList ContactValues(const TCustomerContact& pData) {
  return {pData.Firstname, pData.Lastname, pData.Division, pData.Phone, pData.eMail};
}

// Whether a row matches the query and, column by column, the texts. A stored
// NULL counts as the empty text; texts compare as the columns do.
bool MatchingRowExists(const tCustomerTable& pTable, QString pSQL, QVariantList pParams,
                       const QStringList& pColumns, const QVariantList& pValues) {
  // The query passed in must already end in a WHERE condition, and its parameters come before the
  // texts. For Name1 this adds AND COALESCE(Name1, '') = ? COLLATE NOCASEU and one value.
  for (qsizetype i = 0; i < pColumns.size(); ++i) {
    pSQL += QStringLiteral(" AND COALESCE(%1, '') = ? COLLATE NOCASEU").arg(pColumns.at(i));
    pParams << pValues.at(i);
  }
  auto ds = pTable.Query(pSQL, pParams);
  return ds && !ds->IsEmpty();
}

// The prefix with the first number from 1 on that is not taken.
template <typename TTaken>
QString FirstFreeID(const QString& pPrefix, TTaken pTaken) {
  // Gaps are filled: with Contact1 and Contact3 taken the result is Contact2. Each try runs the
  // test again, which for the callers below means a query, and the loop has no upper limit.
  for (int n = 1;; ++n) {
    const QString id = pPrefix + QString::number(n);
    if (!pTaken(id)) return id;
  }
}

}  // namespace

void TLMRCustomerBaseData::Clear() {
  vCustomerNumber.Clear();
  vCustomerCompany.Clear();
  vCustomerContact.Clear();
  vCustomerDeliveryAddress.Clear();
  vCustomerKorvaneContact.Clear();
}

TLMRCustomerBaseDataController::TLMRCustomerBaseDataController(tDBBackend* pDBBackend)
    : vDBBackend(pDBBackend) {}

TLMRCustomerBaseDataController::~TLMRCustomerBaseDataController() = default;

tCustomerTable TLMRCustomerBaseDataController::Table(const QString& pLogicalName) const {
  // The table may be missing: the result has to pass IsValid before its Quoted name is used.
  return tCustomerTable::Resolve(vDBBackend, pLogicalName);
}

std::unique_ptr<tDBDataset> TLMRCustomerBaseDataController::SelectCustomerRows(
    const tCustomerTable& pTable, const QStringList& pOrderColumns, const QString& pID,
    const QString& pCustomerNumber) {
  if (!pTable.IsValid()) return nullptr;
  QString sql = QStringLiteral("SELECT * FROM ") + pTable.Quoted;
  QVariantList params;
  // An empty customer number selects the whole table, even when pID is given. An empty pID selects
  // all rows of the customer, and for the number table pID is ignored.
  if (!pCustomerNumber.isEmpty()) {
    sql += QStringLiteral(" WHERE CustomerNumber = ?");
    params << pCustomerNumber;
    if (!pID.isEmpty() && pTable.Name.compare(kNumbers, Qt::CaseInsensitive) != 0) {
      sql += QStringLiteral(" AND ID = ?");
      params << pID;
    }
  }
  QStringList order;
  for (const QString& column : pOrderColumns) order << SQLTools::QuoteIdentifier(column);
  // Without sort columns "the first row" is the first one stored.
  sql += QStringLiteral(" ORDER BY ") +
         (order.isEmpty() ? QStringLiteral("rowid") : order.join(QStringLiteral(", ")));
  return pTable.Query(sql, params);
}

bool TLMRCustomerBaseDataController::HasRows(const QString& pLogicalName, const QString& pID,
                                             const QString& pCustomerNumber) {
  // Follows the rules of SelectCustomerRows: with an empty customer number, one row anywhere in
  // the table is enough for true. A missing table gives false.
  auto ds = SelectCustomerRows(Table(pLogicalName), {}, pID, pCustomerNumber);
  return ds && !ds->IsEmpty();
}

template <typename T>
bool TLMRCustomerBaseDataController::LoadRecord(const QString& pLogicalName, const QString& pCustomerNumber,
                                                const QString& pID, T& pData) {
  // Several rows may match when pID is empty; the one stored first is taken. Without a match pData
  // keeps what it held, so callers clear it beforehand if old content matters.
  auto ds = SelectCustomerRows(Table(pLogicalName), {}, pID, pCustomerNumber);
  if (!ds || ds->IsEmpty()) return false;
  return pData.LoadFrom(ds.get());
}

bool TLMRCustomerBaseDataController::LoadCustomerNumber(const QString& pCustomerNumber,
                                                        TCustomerNumber& pData) {
  // Without this test the query would run over all customers and load the first one stored.
  if (pCustomerNumber.isEmpty()) return false;
  auto ds = SelectCustomerRows(Table(kNumbers), {}, QString(), pCustomerNumber);
  if (!ds || ds->IsEmpty()) return false;
  pData.SetNumber(ds->AsString(QStringLiteral("CustomerNumber")).value_or(QString()));
  pData.SetPriceGroup(ds->AsString(QStringLiteral("CustomerGroup")).value_or(QString()));
  return true;
}

bool TLMRCustomerBaseDataController::SaveCustomerNumber(const QString& pOrigCustomerNumber,
                                                        const TCustomerNumber& pData) {
  const tCustomerTable table = Table(kNumbers);
  if (!table.IsValid()) return false;
  // An original number that is empty or no longer stored leads to an insert instead. A renamed
  // customer changes only in this table; address and contact rows keep the number they were saved
  // under.
  if (!pOrigCustomerNumber.isEmpty() && HasRows(kNumbers, QString(), pOrigCustomerNumber))
    return table.Execute(
        QStringLiteral("UPDATE ") + table.Quoted +
            QStringLiteral(" SET CustomerNumber = ?, CustomerGroup = ? WHERE CustomerNumber = ?"),
        {pData.Number(), pData.PriceGroup(), pOrigCustomerNumber});
  return table.Execute(QStringLiteral("INSERT INTO ") + table.Quoted +
                           QStringLiteral(" (CustomerNumber, CustomerGroup) VALUES (?, ?)"),
                       {pData.Number(), pData.PriceGroup()});
}

bool TLMRCustomerBaseDataController::LoadCustomerAddress(const QString& pCustomerNumber, const QString& pID,
                                                         tCustomerAddress& pData) {
  return LoadRecord(kAddresses, pCustomerNumber, pID, pData);
}

bool TLMRCustomerBaseDataController::SaveCustomerAddress(const QString& pCustomerNumber,
                                                         const QString& pOriginalID,
                                                         const tCustomerAddress& pData) {
  // Passes two keys: the pair that finds the stored row and the pair in the record that replaces
  // it.
  return SaveKeyedRow(kAddresses, pCustomerNumber, pOriginalID, pData.CustomerNumber, pData.ID,
                      kAddressColumns, AddressValues(pData));
}

bool TLMRCustomerBaseDataController::LoadCustomerContact(const QString& pCustomerNumber, const QString& pID,
                                                         TCustomerContact& pData) {
  return LoadRecord(kContacts, pCustomerNumber, pID, pData);
}

bool TLMRCustomerBaseDataController::SaveCustomerContact(const QString& pCustomerNumber,
                                                         const QString& pOriginalID,
                                                         const TCustomerContact& pData) {
  return SaveKeyedRow(kContacts, pCustomerNumber, pOriginalID, pData.CustomerNumber, pData.ID,
                      kContactColumns, ContactValues(pData));
}

bool TLMRCustomerBaseDataController::SaveKeyedRow(const QString& pLogicalName, const QString& pCustomerNumber,
                                                  const QString& pOriginalID, const QString& pRecordNumber,
                                                  const QString& pRecordID, const QStringList& pColumns,
                                                  const QVariantList& pValues) {
  const tCustomerTable table = Table(pLogicalName);
  if (!table.IsValid()) return false;
  // Only a stored row with the original ID is updated. The record's own number and ID are written
  // too, so an update can rename the row or move it to another customer.
  if (!pOriginalID.isEmpty() && HasRows(pLogicalName, pOriginalID, pCustomerNumber)) {
    // The values follow the marks: the new ID and number, the columns, then the old key. For a
    // contact that is 2 + 5 + 2 = 9 values.
    return table.Execute(
        QStringLiteral("UPDATE ") + table.Quoted + QStringLiteral(" SET ") +
            tCustomerTable::Assignments(QStringList{QStringLiteral("ID"), QStringLiteral("CustomerNumber")} +
                                        pColumns) +
            QStringLiteral(" WHERE CustomerNumber = ? AND ID = ?"),
        QVariantList{pRecordID, pRecordNumber} + pValues + QVariantList{pCustomerNumber, pOriginalID});
  }
  // A new row belongs to the customer named by the caller.
  return table.Execute(QStringLiteral("INSERT INTO ") + table.Quoted +
                           QStringLiteral(" (CustomerNumber, ID, ") + pColumns.join(QStringLiteral(", ")) +
                           QStringLiteral(") VALUES (") + tCustomerTable::Marks(pColumns.size() + 2) +
                           QLatin1Char(')'),
                       QVariantList{pCustomerNumber, pRecordID} + pValues);
}

bool TLMRCustomerBaseDataController::DeleteRows(const QString& pLogicalName, const QString& pCustomerNumber,
                                                const QString* pID) {
  const tCustomerTable table = Table(pLogicalName);
  if (!table.IsValid()) return false;
  QString sql = QStringLiteral("DELETE FROM ") + table.Quoted + QStringLiteral(" WHERE CustomerNumber = ?");
  QVariantList params{pCustomerNumber};
  // A null pointer drops the ID condition and deletes all the customer's rows; an empty ID is
  // still a condition and matches only rows with an empty ID.
  if (pID) {
    sql += QStringLiteral(" AND ID = ?");
    params << *pID;
  }
  return table.Execute(sql, params);
}

bool TLMRCustomerBaseDataController::DeleteCustomerNumber(const QString& pCustomerNumber) {
  // The number row goes first; if that fails, addresses and contacts are left alone.
  bool result = DeleteRows(kNumbers, pCustomerNumber, nullptr);
  if (!result) return false;
  // Contacts go only when the addresses went, or there is no address table.
  const bool addressesValid = Table(kAddresses).IsValid();
  if (addressesValid) result = DeleteRows(kAddresses, pCustomerNumber, nullptr);
  // The result is that of the last delete tried. A failed address delete keeps the contacts and is
  // returned as false; a missing contact table leaves the earlier result.
  if ((result || !addressesValid) && Table(kContacts).IsValid())
    result = DeleteRows(kContacts, pCustomerNumber, nullptr);
  return result;
}

bool TLMRCustomerBaseDataController::DeleteCustomerContact(const QString& pCustomerNumber,
                                                           const QString& pID) {
  // The address of pID is passed so that an empty ID cannot widen the delete to all contacts.
  return DeleteRows(kContacts, pCustomerNumber, &pID);
}

bool TLMRCustomerBaseDataController::DeleteCustomerDeliveryAddress(const QString& pCustomerNumber,
                                                                   const QString& pID) {
  // AddressType plays no part: the row with this ID goes even if it holds the company address.
  return DeleteRows(kAddresses, pCustomerNumber, &pID);
}

bool TLMRCustomerBaseDataController::CustomerNumberExists(const QString& pCustomerNumber) {
  return HasRows(kNumbers, QString(), pCustomerNumber);
}

bool TLMRCustomerBaseDataController::CustomerAddressIDExists(const QString& pCustomerNumber,
                                                             const QString& pID) {
  return HasRows(kAddresses, pID, pCustomerNumber);
}

bool TLMRCustomerBaseDataController::CustomerContactIDExists(const QString& pCustomerNumber,
                                                             const QString& pID) {
  return HasRows(kContacts, pID, pCustomerNumber);
}

bool TLMRCustomerBaseDataController::CustomerAddressExists(const tCustomerAddress& pCustomerAdress) {
  // Compares content, not identity: the ID is left out, so the same address under another ID is
  // found. A stored NULL type counts as 0, which is catUndefined.
  const tCustomerTable table = Table(kAddresses);
  if (!table.IsValid()) return false;
  // The type compares as a number, the texts after it as texts.
  return MatchingRowExists(table,
                           QStringLiteral("SELECT 1 FROM ") + table.Quoted +
                               QStringLiteral(" WHERE CustomerNumber = ? AND COALESCE(AddressType, 0) = ?"),
                           {pCustomerAdress.CustomerNumber, int(pCustomerAdress.AddressType)},
                           kAddressColumns.mid(1), AddressValues(pCustomerAdress).mid(1));
}

bool TLMRCustomerBaseDataController::CustomerContactExists(const TCustomerContact& pCustomerContact) {
  const tCustomerTable table = Table(kContacts);
  if (!table.IsValid()) return false;
  return MatchingRowExists(
      table, QStringLiteral("SELECT 1 FROM ") + table.Quoted + QStringLiteral(" WHERE CustomerNumber = ?"),
      {pCustomerContact.CustomerNumber}, kContactColumns, ContactValues(pCustomerContact));
}

QString TLMRCustomerBaseDataController::CreateUniqueCustomerContactID(const QString& pCustomerNumber,
                                                                      const TCustomerContact*) {
  // The ID is not reserved. Two calls without a save in between return the same one.
  return FirstFreeID(QStringLiteral("Contact"),
                     [&](const QString& pID) { return CustomerContactIDExists(pCustomerNumber, pID); });
}

QString TLMRCustomerBaseDataController::CreateUniqueCustomerDeliveryAddressID(const QString& pCustomerNumber,
                                                                              const tCustomerAddress*) {
  // Company addresses share this table, so their IDs count as taken as well.
  return FirstFreeID(QStringLiteral("Delivery"),
                     [&](const QString& pID) { return CustomerAddressIDExists(pCustomerNumber, pID); });
}

bool TLMRCustomerBaseDataController::FillCustomerNumberStringList(QStringList& pList) {
  pList.clear();
  auto ds = SelectCustomerRows(Table(kNumbers), {QStringLiteral("CustomerNumber")}, QString(), QString());
  // No data set, as when the table is missing, gives an empty list and true.
  if (!ds) return true;
  for (; !ds->Eof(); ds->Next()) pList << ds->AsString(QStringLiteral("CustomerNumber")).value_or(QString());
  // A read that broke off gives false, with the numbers read up to then in the list.
  return !ds->Failed();
}

template <typename T>
bool TLMRCustomerBaseDataController::FillObjectList(const QString& pLogicalName,
                                                    const QStringList& pOrderColumns,
                                                    const QString& pCustomerNumber,
                                                    std::vector<std::unique_ptr<T>>& pList) {
  pList.clear();
  // A std::exception becomes a log entry and false instead of reaching the caller; records loaded
  // before it stay in the list.
  try {
    auto ds = SelectCustomerRows(Table(pLogicalName), pOrderColumns, QString(), pCustomerNumber);
    if (!ds) return true;
    for (; !ds->Eof(); ds->Next()) {
      auto record = std::make_unique<T>();
      // A row that cannot be loaded, for instance for want of a column, is left out without making
      // the result false.
      if (record->LoadFrom(ds.get())) pList.push_back(std::move(record));
    }
    return !ds->Failed();
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Error: Fill ") + pLogicalName + QStringLiteral(" failed: ") +
                     QString::fromUtf8(e.what()));
    return false;
  }
}

bool TLMRCustomerBaseDataController::FillCustomerAddressObjectlist(const QString& pCustomerNumber,
                                                                   TCustomerAddressList& pList) {
  return FillObjectList(kAddresses,
                        {QStringLiteral("Company1"), QStringLiteral("Company2"), QStringLiteral("Company3"),
                         QStringLiteral("PointOfDelivery"), QStringLiteral("Street"),
                         QStringLiteral("ZipCode"), QStringLiteral("City")},
                        pCustomerNumber, pList);
}

bool TLMRCustomerBaseDataController::FillCustomerContactObjectlist(const QString& pCustomerNumber,
                                                                   TCustomerContactList& pList) {
  // Name2 is the last name, so the list sorts by last name and then by first name.
  return FillObjectList(kContacts, {QStringLiteral("Name2"), QStringLiteral("Name1")}, pCustomerNumber,
                        pList);
}

bool TLMRCustomerBaseDataController::LoadCustomerBasedata(const QString& pCustomerNumber,
                                                          TLMRCustomerBaseData& pData) {
  pData.Clear();
  QString contactID, korvaneContactID, deliveryAddressID;
  // The settings are asked for only when the number was found. If they fail, pData already holds
  // the number and price group.
  if (!LoadCustomerNumber(pCustomerNumber, pData.Number()) ||
      !GetCustomerBasedataSettings(pCustomerNumber, contactID, korvaneContactID, deliveryAddressID))
    return false;
  // These four parts may be missing: their results are ignored, and a record that is not found
  // stays as Clear left it.
  LoadCustomerAddress(pCustomerNumber, kCompanyAddressID, pData.Company());
  // An empty delivery ID from the settings loads the customer's first stored address; an empty
  // contact ID below works the same way.
  LoadCustomerAddress(pCustomerNumber, deliveryAddressID, pData.DeliveryAddress());
  LoadCustomerContact(pCustomerNumber, contactID, pData.Contact());
  LoadKorvaneContactPartner(korvaneContactID, pData.KorvaneContact());
  return true;
}

bool TLMRCustomerBaseDataController::SetActiveCustomerNumber(const QString& pCustomerNumber) {
  const bool result = LoadCustomerBasedata(pCustomerNumber, vCurrentCustomer);
  // Called even when the load failed, so the default number can name a customer that
  // vCurrentCustomer does not hold.
  if (FOnSetDefaultCustomerNumber) FOnSetDefaultCustomerNumber(pCustomerNumber);
  return result;
}

bool TLMRCustomerBaseDataController::GetCustomerBasedataSettings(const QString& pCustomerNumber,
                                                                 QString& pCustomercontactID,
                                                                 QString& pKorvaneContactID,
                                                                 QString& pCustomerDeliveryAddressID) {
  // Cleared first, so that without a callback no ID of an earlier customer remains in the caller's
  // variables.
  pCustomercontactID.clear();
  pKorvaneContactID.clear();
  pCustomerDeliveryAddressID.clear();
  if (!FOnGetCustomerBasedataSettings) return false;
  return FOnGetCustomerBasedataSettings(pCustomerNumber, pCustomercontactID, pKorvaneContactID,
                                        pCustomerDeliveryAddressID);
}

void TLMRCustomerBaseDataController::SetCustomerBasedataSettings(const QString& pCustomerNumber,
                                                                 const QString& pCustomercontactID,
                                                                 const QString& pKorvaneContactID,
                                                                 const QString& pCustomerDeliveryAddressID) {
  // Without a callback the settings are dropped and the caller is not told.
  if (FOnSetCustomerBasedataSettings)
    FOnSetCustomerBasedataSettings(pCustomerNumber, pCustomercontactID, pCustomerDeliveryAddressID,
                                   pKorvaneContactID);
}

bool TLMRCustomerBaseDataController::LoadKorvaneContactPartner(const QString& pID,
                                                               TKorvaneContactPartner& pData) {
  // With a callback, clearing old content is left to it; pData is emptied here only when there is
  // none.
  if (!FOnLoadKorvaneContactData) {
    pData.Clear();
    return false;
  }
  return FOnLoadKorvaneContactData(pID, pData);
}
