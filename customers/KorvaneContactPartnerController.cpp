/*
 * Keeps contacts, sites and countries in memory and reads and writes the personal contacts in the
 * database. The vectors own the objects, while the indexes, the sites' contact lists and
 * vPersonalContacts hold plain pointers into them, so an object must leave those before it is
 * freed. Saving and deleting change only the table; the loaded list follows with the next
 * ReloadPersonalSupplierContacts. Sites and contacts have to be added before AddMapping can join
 * them.
 */
#include "customers/KorvaneContactPartnerController.h"

#include <algorithm>

#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

const QString kSupplierContacts = QStringLiteral("SupplierContacts");
// Columns written for a personal contact, after ID; in the order of WrittenValues.
const QStringList kWrittenColumns{"OrgID",    "Title",       "Contact", "Company1", "Company2",
                                  "Division", "CountryCode", "State",   "ZipCode",  "City",
                                  "Street1",  "Street2",     "Phone",   "Fax",      "eMail"};

// Values are bound by position, so this list and kWrittenColumns must change together: a swap
// would put a text into the wrong column without an error. IsPersonal has no column, since loading
// derives it from the layout of the row.
QVariantList WrittenValues(const TKorvaneContactPartner& pData) {
  return {pData.OrgID,    int(pData.Title),  pData.Contact, pData.Company1, pData.Company2,
          pData.Division, pData.CountryCode, pData.State,   pData.ZipCode,  pData.City,
          pData.Street1,  pData.Street2,     pData.Phone,   pData.Fax,      pData.EMail};
}

// A personal contact's ID: a text that reads as a number.
bool NumericID(const QString& pID, double& pValue) {
  bool ok = false;
  pValue = pID.trimmed().toDouble(&ok);
  return ok && !pID.trimmed().isEmpty();
}

}  // namespace

TKorvaneContactPartnerController::TKorvaneContactPartnerController(tDBBackend* pDBBackend)
    : vOrgIDController(std::make_unique<TLMROrgIDController>()), vDBBackend(pDBBackend) {}

TKorvaneContactPartnerController::~TKorvaneContactPartnerController() = default;

// Resolved anew for each operation, so no handle is kept between calls.
tCustomerTable TKorvaneContactPartnerController::Table() const {
  return tCustomerTable::Resolve(vDBBackend, kSupplierContacts);
}

// The objects sit behind unique_ptr, so the pointers handed out and indexed stay good when the
// vector grows.
TKorvaneContactPartner* TKorvaneContactPartnerController::AddContact(const QString& pID) {
  if (TKorvaneContactPartner* existing = vContactIndex.Find(pID)) return existing;
  vContacts.push_back(std::make_unique<TKorvaneContactPartner>(pID));
  vContactIndex.Add(pID, vContacts.back().get());
  return vContacts.back().get();
}

// For a known site pLKZ is ignored and the site stays in its first country. The first site of a
// country also creates that country, and later sites with the same pLKZ join it.
TContactSite* TKorvaneContactPartnerController::AddSite(const QString& pSiteID, const QString& pLKZ) {
  if (TContactSite* existing = vSiteIndex.Find(pSiteID)) return existing;
  vSites.push_back(std::make_unique<TContactSite>(pSiteID, pLKZ));
  TContactSite* site = vSites.back().get();
  vSiteIndex.Add(pSiteID, site);
  TContactCountry* country = vCountryIndex.Find(pLKZ);
  if (!country) {
    vCountries.push_back(std::make_unique<TContactCountry>(pLKZ));
    country = vCountries.back().get();
    vCountryIndex.Add(pLKZ, country);
  }
  if (!country->GetSiteByID(pSiteID)) country->AddSite(site);
  return site;
}

bool TKorvaneContactPartnerController::AddMapping(const QString& pContactID, const QString& pSiteID) {
  TKorvaneContactPartner* contact = vContactIndex.Find(pContactID);
  TContactSite* site = vSiteIndex.Find(pSiteID);
  return contact && site && site->AddContact(contact);
}

TKorvaneContactPartner* TKorvaneContactPartnerController::FindContactByOrgID(const QString& pOrgID) const {
  for (const auto& contact : vContacts)
    if (contact->OrgID == pOrgID) return contact.get();
  return nullptr;
}

TKorvaneContactPartner* TKorvaneContactPartnerController::Contact(int pIndex) const {
  return pIndex >= 0 && pIndex < ContactCount() ? vContacts[size_t(pIndex)].get() : nullptr;
}

std::unique_ptr<TKorvaneContactPartner> TKorvaneContactPartnerController::CreatePersonalSupplierContact()
    const {
  return std::make_unique<TKorvaneContactPartner>();
}

std::unique_ptr<TKorvaneContactPartner> TKorvaneContactPartnerController::CreatePersonalSupplierContact(
    const TKorvaneContactPartner& pTemplate) const {
  auto contact = std::make_unique<TKorvaneContactPartner>(pTemplate);
  // With an empty ID, SavePersonalSupplierContact inserts a new row instead of overwriting the
  // template's.
  contact->ID.clear();
  return contact;
}

// Each contact is taken out of the index and out of every site before vContacts frees it;
// otherwise those would keep dangling pointers.
void TKorvaneContactPartnerController::RemovePersonalContacts() {
  for (TKorvaneContactPartner* contact : vPersonalContacts) {
    vContactIndex.RemoveObject(contact);
    for (const auto& site : vSites) site->RemoveContact(contact);
    std::erase_if(vContacts, [contact](const auto& pOwned) { return pOwned.get() == contact; });
  }
  vPersonalContacts.clear();
}

bool TKorvaneContactPartnerController::ReloadPersonalSupplierContacts() {
  const tCustomerTable table = Table();
  // Checked before anything is removed, so without a table the contacts loaded earlier stay. A
  // failure further down leaves just the rows read up to then.
  if (!table.IsValid()) return false;
  RemovePersonalContacts();
  auto ds = table.Query(QStringLiteral("SELECT * FROM ") + table.Quoted + QStringLiteral(" ORDER BY rowid"));
  if (!ds) return false;
  for (; !ds->Eof(); ds->Next()) {
    TKorvaneContactPartner* contact = AddContact(ds->AsString(QStringLiteral("ID")).value_or(QString()));
    const bool loaded = contact->LoadFrom(ds.get());
    // Rows with the same ID share one object, which is listed once. It is listed before the load
    // result is checked, so the next reload also removes a contact that was only partly read.
    if (std::find(vPersonalContacts.begin(), vPersonalContacts.end(), contact) == vPersonalContacts.end())
      vPersonalContacts.push_back(contact);
    if (!loaded) return false;
  }
  // The loop can also end on a read error, which Failed tells apart from the real end of the rows.
  return !ds->Failed();
}

bool TKorvaneContactPartnerController::LoadPersonalSupplierContact(const QString& pID,
                                                                   TKorvaneContactPartner& pData) {
  double id = 0;
  const tCustomerTable table = Table();
  if (!table.IsValid() || !NumericID(pID, id)) return false;
  auto ds =
      table.Query(QStringLiteral("SELECT * FROM ") + table.Quoted + QStringLiteral(" WHERE ID = ?"), {id});
  // pData is left untouched when no row matches, because LoadFrom, which clears it, is then not
  // reached.
  return ds && !ds->IsEmpty() && pData.LoadFrom(ds.get());
}

bool TKorvaneContactPartnerController::SavePersonalSupplierContact(TKorvaneContactPartner& pData) {
  const tCustomerTable table = Table();
  if (!table.IsValid()) return false;
  // What is stored here is the user's own contact, whatever it was copied from.
  pData.IsPersonal = true;
  try {
    double id = 0;
    // The ID decides the statement: "100005" updates that row, while an empty or non-numeric ID
    // such as "abc" goes on to the insert below and is replaced by a number.
    if (NumericID(pData.ID, id)) {
      return table.InTransaction([&] {
        return table.Execute(QStringLiteral("UPDATE ") + table.Quoted + QStringLiteral(" SET ") +
                                 tCustomerTable::Assignments(kWrittenColumns) +
                                 QStringLiteral(" WHERE ID = ?"),
                             WrittenValues(pData) + QVariantList{id});
      });
    }
    return table.InTransaction([&] {
      auto ds = table.Query(QStringLiteral("SELECT MAX(ID) FROM ") + table.Quoted);
      if (!ds) return false;
      // MAX gives NULL on an empty table, read here as 0 and raised to 100000, so the first
      // contact gets 100001. A highest ID of 100007 gives 100008, and one of 42 still gives
      // 100001.
      const qint64 highest = std::max<qint64>(ds->AsInteger(0).value_or(0), kFirstPersonalID - 1);
      const QString newID = QString::number(highest + 1);
      if (!table.Execute(QStringLiteral("INSERT INTO ") + table.Quoted + QStringLiteral(" (ID, ") +
                             kWrittenColumns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                             tCustomerTable::Marks(kWrittenColumns.size() + 1) + QLatin1Char(')'),
                         QVariantList{highest + 1} + WrittenValues(pData)))
        return false;
      pData.ID = newID;
      return true;
    });
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Error: SavePersonalSupplierContact failed: ") +
                     QString::fromUtf8(e.what()));
    return false;
  }
}

// An ID that does not read as a number is refused before any statement runs.
bool TKorvaneContactPartnerController::DeletePersonalSupplierContact(const QString& pID) {
  double id = 0;
  const tCustomerTable table = Table();
  if (!table.IsValid() || !NumericID(pID, id)) return false;
  return table.Execute(QStringLiteral("DELETE FROM ") + table.Quoted + QStringLiteral(" WHERE ID = ?"), {id});
}
