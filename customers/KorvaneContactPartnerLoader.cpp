/*
 * Fills the contact controller from the catalogue tables of a source database, and its
 * organisation ids from another table. Contacts and sites are read before the mapping, because
 * AddMapping joins only what already exists. Country names follow once the sites have created the
 * countries, and the personal contacts come last.
 */
#include "customers/KorvaneContactPartnerLoader.h"

#include "customers/KorvaneContactPartnerController.h"
#include "foundation/db/DBHandler.h"

namespace {
QString Text(const tDBDataset& pDS, const char* pField) {
  return pDS.AsString(QString::fromLatin1(pField)).value_or(QString());
}
}  // namespace

bool TKorvaneContactPartnerLoaderLMR::Load(tDBHandler* pSource) {
  if (!pSource || !vData) return false;
  auto contacts = pSource->GetForwardDataset(QStringLiteral("ContactPartnerKorvane"), dsTable);
  if (!contacts) return false;
  for (; !contacts->Eof(); contacts->Next())
    vData->AddContact(Text(*contacts, "ID"))->LoadFrom(contacts.get());
  bool result = !contacts->Failed();
  contacts.reset();

  auto sites = pSource->GetForwardDataset(QStringLiteral("ContactSites"), dsTable);
  if (!sites) return false;
  // Rows that repeat a SiteID return the same site, so each of them adds its name for another
  // language.
  for (; !sites->Eof(); sites->Next())
    vData->AddSite(Text(*sites, "SiteID"), Text(*sites, "LKZ"))
        ->AddName(Text(*sites, "LangISO"), Text(*sites, "City"));
  result = result && !sites->Failed();
  sites.reset();

  auto mapping = pSource->GetForwardDataset(QStringLiteral("ContactMapping"), dsTable);
  // A mapping table that cannot be opened makes the result false, but country names and personal
  // contacts are still loaded.
  result = result && mapping != nullptr;
  if (mapping) {
    for (; !mapping->Eof(); mapping->Next())
      vData->AddMapping(Text(*mapping, "PartnerID"), Text(*mapping, "SiteID"));
    result = result && !mapping->Failed();
  }
  mapping.reset();

  if (vCountryData) {
    for (const auto& country : vData->Countries()) {
      TMultiLangText names;
      if (vCountryData(country->LKZ(), names)) country->SetCountryNames(names);
    }
  }
  // The outcome is not part of the result, which speaks for the catalogue tables alone.
  vData->ReloadPersonalSupplierContacts();
  return result;
}

bool TKorvaneOrgIDLoaderLMR::Load(tDBHandler* pSource) {
  if (!pSource || !vData) return false;
  auto rows = pSource->GetForwardDataset(QStringLiteral("Init_OrgIDMailAddress"), dsTable);
  if (!rows) return false;
  for (; !rows->Eof(); rows->Next())
    vData->OrgIDController()->AddOrgID(Text(*rows, "OrgID"), Text(*rows, "OrgIDOld"),
                                       Text(*rows, "EDIMailAddress"));
  return !rows->Failed();
}
