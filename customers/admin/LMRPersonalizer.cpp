/*
 * Fetches a customer's profile with a login, parses it and stores its contents step by step:
 * number, company address, deliveries, contact, contact partner, conditions and part numbers.
 * DownloadPersonalizationWithDialog leads to DownloadAndApply, which calls Download and then
 * ApplyProfile; the first step that returns false ends the chain. Steps that finished before a
 * failure stay stored, as only the conditions are written in a transaction. The steps report
 * through vSummary, a pointer to the caller's sink that is set just for the duration of a run.
 */
#include "customers/admin/LMRPersonalizer.h"

#include <QLocale>
#include <QStringList>

#include "articles/CryptEngineLMR.h"
#include "articles/LMRConditionsController.h"
#include "customers/CustomerAddressData.h"
#include "customers/CustomerBaseDataController.h"
#include "customers/CustomerContactData.h"
#include "customers/CustomerNumberData.h"
#include "customers/KorvaneContactPartnerController.h"
#include "customers/KorvaneContactPartnerData.h"
#include "customers/LMRCustomerPartNoController.h"
#include "customers/PersonalizationDownloader.h"
#include "customers/admin/LMRConditionsImportController.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"
#include "shell/InternetTransfer.h"

namespace {

const QString kPrefix = QStringLiteral("Personalization\t");

// Two decimals in the default locale, for summary lines only; stored values don't pass through
// here.
QString Amount(double pValue) { return QLocale().toString(pValue, 'f', 2); }

void Log(const QString& pLine) { TLogInfo::AddLog(pLine); }

// The text with its "%s" filled in order.
QString Filled(QString pText, const QStringList& pValues) {
  // The search resumes behind the inserted value, so a "%s" inside a value is never filled itself.
  // In "Kundennummer: %s" the mark is found at 14; with a seven-character number the next search
  // starts at 21. Surplus values are dropped, and surplus marks stay in the text.
  qsizetype lFrom = 0;
  for (const QString& lValue : pValues) {
    const qsizetype lAt = pText.indexOf(QLatin1String("%s"), lFrom);
    if (lAt < 0) break;
    pText.replace(lAt, 2, lValue);
    lFrom = lAt + lValue.size();
  }
  return pText;
}

}  // namespace

TLMRPersonalizer::TLMRPersonalizer(TLMRPersonalizerServices pServices)
    : vServices(std::move(pServices)),
      vXML(std::make_unique<TPersonalizationProfile>()),
      vCrypter(std::make_unique<TCryptEngineLMR>()) {
  // Reads the hook from vServices because pServices has already been moved from. The import
  // controller gets the same CondDB on which StepConditions opens its transaction; the rollback
  // there depends on both using one handler.
  TLMRConditionsImportServices lImportServices;
  lImportServices.LString = vServices.LString;
  vCondImport = std::make_unique<TLMRConditionsImportController>(vServices.CondDB, vServices.CondTable, true,
                                                                 lImportServices);
}

TLMRPersonalizer::~TLMRPersonalizer() = default;

// Assigning a fresh profile resets every field, so optional parts of an earlier download cannot
// show up in the next one.
void TLMRPersonalizer::Clear() { *vXML = TPersonalizationProfile(); }

// Serves runs that start at DownloadAndApply directly; the dialog run clears both values and asks
// for them again.
void TLMRPersonalizer::SetLogin(const QString& pLogin, const QString& pPassword) {
  vLogin = pLogin;
  vPassword = pPassword;
}

QString TLMRPersonalizer::Text(const char* pKey, const char* pDefault) const {
  return LookupText(vServices.LString, pKey, pDefault);
}

void TLMRPersonalizer::Summary(const QString& pLine) const {
  // Checks both the pointer and the function behind it, so steps may report without knowing
  // whether anyone listens.
  if (vSummary && *vSummary) (*vSummary)(pLine);
}

// Brings the number to the length used in the region. DE strips leading zeros down to seven
// characters: "0001234567" becomes "1234567", while "0000001234" stops at "0001234". NL pads to
// eight: "12345" becomes "00012345". Other regions keep the number as it is. Every later step
// stores under this result, so changing the rule would file a repeated run's data under a
// different customer number.
QString TLMRPersonalizer::CustomerNumberForRegion(const QString& pNumber, const QString& pRegion) {
  QString lNumber = pNumber;
  if (pRegion.compare(QLatin1String("DE"), Qt::CaseInsensitive) == 0) {
    while (lNumber.size() > 7 && lNumber.startsWith(QLatin1Char('0'))) lNumber.remove(0, 1);
  } else if (pRegion.compare(QLatin1String("NL"), Qt::CaseInsensitive) == 0) {
    while (lNumber.size() < 8) lNumber.prepend(QLatin1Char('0'));
  }
  return lNumber;
}

// ---------------------------------------------------------------- the run

bool TLMRPersonalizer::DownloadPersonalizationWithDialog() {
  const auto lRegion = [this](const std::function<QString()>& pGet) { return pGet ? pGet() : QString(); };
  // The country is asked for only when both regions are "WW". It has to be set before the
  // download, because ApplyProfile reads the current region to shape the customer number.
  // Cancelling or an empty choice ends the run before any login is requested.
  if (lRegion(vServices.BaseRegion) == QLatin1String("WW") &&
      lRegion(vServices.CurrentRegion) == QLatin1String("WW")) {
    QString lCountry;
    if (!vServices.SelectRegion || !vServices.SelectRegion(lCountry) || lCountry.isEmpty()) return false;
    if (vServices.SetCurrentRegion) vServices.SetCurrentRegion(lCountry);
  }
  // Cleared first so that a cancelled or partly filled dialog cannot leave an earlier login in
  // use.
  vLogin.clear();
  vPassword.clear();
  if (!vServices.AskLogin || !vServices.AskLogin(Text("IDPERSONALIZATION_Title", "Personalisierung"),
                                                 Text("IDPERSONALIZATION_LoginInfo",
                                                      "Bitte geben Sie Ihr gültiges BAZAAR Login ein."),
                                                 vLogin, vPassword))
    return false;
  if (vLogin.isEmpty() || vPassword.isEmpty() || !vServices.ShowSummary) return false;
  bool lResult = false;
  // The callback holds a reference to the local lResult, so ShowSummary must run it before
  // returning and not keep it for later. If it never runs it, the result stays false.
  vServices.ShowSummary(
      Text("IDPERSONALIZATION_Title", "Personalisierung"),
      [this, &lResult](const TPersonalizationSummarySink& pSink) { lResult = DownloadAndApply(pSink); });
  return lResult;
}

bool TLMRPersonalizer::Download(QByteArray& pData) {
  const QString lLoginURL = vServices.URL ? vServices.URL(QStringLiteral("SSO_LOGINURL")) : QString();
  const QString lDLURL = vServices.URL ? vServices.URL(QStringLiteral("SSO_PERSONALIZERURL")) : QString();
  // A download service replaces the built-in downloader completely, and the proxy data is then not
  // consulted here.
  if (vServices.Download) return vServices.Download(vLogin, vPassword, lLoginURL, lDLURL, pData);
  const TProxyData& lProxy = GetGlobalProxyData();
  TPersonalizationDownloader lDownloader;
  lDownloader.SetLogEvent([](const QString& pLine) { Log(pLine); });
  return lDownloader.TryDownloadData(vLogin, vPassword, lLoginURL, lDLURL, lProxy.HTTPSServer,
                                     lProxy.HTTPSPort, lProxy.Login, lProxy.Password, pData);
}

// Runs without any dialog, using the login already held. The result is true only when the
// download, the parsing and every step of ApplyProfile succeeded. The address of pSummary is kept
// in vSummary until the end, so the sink must outlive the call.
bool TLMRPersonalizer::DownloadAndApply(const TPersonalizationSummarySink& pSummary) {
  vSummary = &pSummary;
  Log(kPrefix + QStringLiteral("Start"));
  Summary(Text("IDPERSONALIZATION_DownloadStart", "Starte Download..."));
  QByteArray lData;
  // No ProxyReady service counts as ready; if it reports false, the download isn't tried and the
  // run ends as a failed download.
  const bool lProxyReady = !vServices.ProxyReady || vServices.ProxyReady();
  bool lResult = false;
  if (!lProxyReady || !Download(lData)) {
    Log(kPrefix + QStringLiteral("Download\tFail"));
    Summary(Text("IDPERSONALIZATION_DownloadFail", "Download fehlgeschlagen."));
  } else {
    Log(kPrefix + QStringLiteral("Download\tok"));
    Log(kPrefix + QStringLiteral("Download\tData XML OK"));
    Summary(Text("IDPERSONALIZATION_DownloadOK", "Download erfolgreich."));
    Summary(Text("IDPERSONALIZATION_CheckDataStart", "Prüfe Daten..."));
    // Emptied before parsing, since vXML lives as long as the object and may still hold the
    // profile of an earlier run.
    Clear();
    QString lReason;
    if (ReadPersonalizationProfile(lData, *vXML, lReason)) {
      Summary(Text("IDPERSONALIZATION_CheckDataOK", "Datenprüfung: XML enthält Personalisierungsdaten."));
      Log(kPrefix + QStringLiteral("Check XML\tpersonalization data found"));
      lResult = ApplyProfile(*vXML, pSummary);
    } else {
      // The profile itself stays out of the log: its length and the reason.
      Log(kPrefix + QStringLiteral("Read XML data\tread personalization data fail\t%1 bytes, %2")
                        .arg(lData.size())
                        .arg(lReason));
      Summary(Text("IDPERSONALIZATION_CheckDataFail", "Datenprüfung: XML-Daten einlesen fehlgeschlagen."));
    }
  }
  // The sink belongs to the caller and may be gone after the return, so the pointer must not
  // survive the run.
  vSummary = nullptr;
  return lResult;
}

bool TLMRPersonalizer::ApplyProfile(const TPersonalizationProfile& pProfile,
                                    const TPersonalizationSummarySink& pSummary) {
  // The previous sink is remembered and put back at the end. That lets this method be called on
  // its own as well as from DownloadAndApply, whose later lines still need their sink.
  const TPersonalizationSummarySink* lOuter = vSummary;
  vSummary = &pSummary;
  const QString lRegion = vServices.CurrentRegion ? vServices.CurrentRegion() : QString();
  const QString lNumber = CustomerNumberForRegion(pProfile.CompanyID, lRegion);
  bool lResult = false;
  // With an empty number nothing is stored and no closing line is reported; the result stays
  // false.
  if (!lNumber.isEmpty()) {
    Summary(Filled(Text("IDPERSONALIZATION_CustomernumberFound", "Kundennummer: %s"), {lNumber}));
    // The order matters: the number is saved and made active before anything is filed under it. &&
    // stops at the first false, so a missing company address, for instance, also keeps the
    // conditions from being touched.
    lResult = StepCustomerNumber(pProfile, lNumber) && StepCompany(pProfile, lNumber) &&
              StepDeliveries(pProfile, lNumber) && StepContact(pProfile, lNumber) &&
              StepKorvaneContact(pProfile, lNumber) && StepConditions(pProfile, lNumber);
    Summary(lResult ? Text("IDPERSONALIZATION_DONEOK",
                           "Die Personalisierung ist erfolgreich abgeschlossen worden.")
                    : Text("IDPERSONALIZATION_DONENOK",
                           "Die Personalisierung konnte nicht erfolgreich abgeschlossen werden."));
  }
  vSummary = lOuter;
  return lResult;
}

// ---------------------------------------------------------------- steps

bool TLMRPersonalizer::StepCustomerNumber(const TPersonalizationProfile& pProfile, const QString& pNumber) {
  Summary(Text("IDPERSONALIZATION_SaveCustomerNumber", "Speichere Kundennummer"));
  TLMRCustomerBaseDataController* lCustomers = vServices.CustomerData;
  // The price group travels with the number, so both are saved in one call.
  if (!lCustomers || !lCustomers->SaveCustomerNumber(pNumber, TCustomerNumber(pNumber, pProfile.KDPG))) {
    Summary(Text("IDPERSONALIZATION_SaveCustomerNumberFail",
                 "Die Kundennummer konnte nicht gespeichert werden."));
    return false;
  }
  Summary(Text("IDPERSONALIZATION_SaveCustomerNumberOK", "erfolgreich. "));
  // Made active only after the save succeeded; a failed save leaves the active customer as it was.
  lCustomers->SetActiveCustomerNumber(pNumber);
  return true;
}

namespace {

// Shared by the company and delivery steps. Without a country service the profile's country code
// is taken over unchanged.
tCustomerAddress MakeAddress(const TProfileAddress& pSource, const QString& pNumber, const QString& pID,
                             tCustomerAddressType pType,
                             const std::function<QString(const QString&)>& pCountryKey) {
  tCustomerAddress lAddress(pNumber, pID, pType);
  lAddress.Company1 = pSource.Company;
  lAddress.PointOfDelivery = pSource.Street;
  lAddress.Street = pSource.Company2;
  lAddress.ZipCode = pSource.ZipCode;
  lAddress.City = pSource.City;
  lAddress.CountryCode = pCountryKey ? pCountryKey(pSource.CountryCode) : pSource.CountryCode;
  return lAddress;
}

}  // namespace

bool TLMRPersonalizer::StepCompany(const TPersonalizationProfile& pProfile, const QString& pNumber) {
  Summary(Text("IDPERSONALIZATION_SaveCustomerCompany", "Speichere Kundenadresse"));
  // A profile without a company address fails the step and thereby the whole run, with no further
  // summary line from here.
  if (!pProfile.Business || !vServices.CustomerData) return false;
  const tCustomerAddress lAddress =
      MakeAddress(*pProfile.Business, pNumber, TLMRCustomerBaseDataController::kCompanyAddressID,
                  catCompanyAddress, vServices.CountryKey);
  // The address is stored under the fixed company ID, whereas deliveries get generated ones.
  const bool lOk = vServices.CustomerData->SaveCustomerAddress(
      pNumber, TLMRCustomerBaseDataController::kCompanyAddressID, lAddress);
  Summary(lAddress.CompleteTextOneLine());
  Summary(lOk ? Text("IDPERSONALIZATION_SaveCustomerCompanyOK", "erfolgreich.")
              : Text("IDPERSONALIZATION_SaveCustomerCompanyFail",
                     "Die Kundenadresse konnte nicht gespeichert werden."));
  return lOk;
}

// Adds the deliveries that are not yet known and never removes any, so a repeated run leaves
// existing ones alone. An empty list succeeds. The first address that cannot be saved ends the
// step, with those before it already stored.
bool TLMRPersonalizer::StepDeliveries(const TPersonalizationProfile& pProfile, const QString& pNumber) {
  Summary(Text("IDPERSONALIZATION_SaveCustomerDeliveryAddresses", "Speichere Lieferadressen"));
  TLMRCustomerBaseDataController* lCustomers = vServices.CustomerData;
  if (!lCustomers) return false;
  for (const TProfileAddress& lDelivery : pProfile.Deliveries) {
    tCustomerAddress lAddress =
        MakeAddress(lDelivery, pNumber, QString(), catDeliveryAddress, vServices.CountryKey);
    // Compared while the ID is still empty, since one is generated only for an address that is
    // really new.
    if (lCustomers->CustomerAddressExists(lAddress)) continue;
    lAddress.ID = lCustomers->CreateUniqueCustomerDeliveryAddressID(pNumber, &lAddress);
    if (!lCustomers->SaveCustomerAddress(pNumber, QString(), lAddress)) return false;
    Summary(lAddress.CompleteTextOneLine());
    Summary(Text("IDPERSONALIZATION_SaveCustomerDeliveryAddressOK", "erfolgreich."));
  }
  return true;
}

bool TLMRPersonalizer::StepContact(const TPersonalizationProfile& pProfile, const QString& pNumber) {
  Summary(Text("IDPERSONALIZATION_SaveCustomerContact", "Speichere Kundenkontakt"));
  TLMRCustomerBaseDataController* lCustomers = vServices.CustomerData;
  // As with the company address, a profile without a contact ends the run here, before any
  // conditions are replaced.
  if (!pProfile.Contact || !lCustomers) return false;
  TCustomerContact lContact;
  lContact.CustomerNumber = pNumber;
  lContact.Firstname = pProfile.Contact->Firstname;
  lContact.Lastname = pProfile.Contact->Surname;
  lContact.Phone = pProfile.Contact->Phone;
  lContact.eMail = pProfile.Contact->EMail;
  // A known contact counts as success and returns before the user setting is written, so the
  // contact chosen there stays.
  if (lCustomers->CustomerContactExists(lContact)) return true;
  lContact.ID = lCustomers->CreateUniqueCustomerContactID(pNumber, &lContact);
  if (!lCustomers->SaveCustomerContact(pNumber, QString(), lContact)) return false;
  Summary(lContact.CompleteTextOneLine());
  Summary(Text("IDPERSONALIZATION_SaveCustomerContactOK", "erfolgreich. "));
  // Needs the generated ID, and runs after the save so that the setting never points to a contact
  // that failed to be stored.
  if (vServices.WriteUserSetting)
    vServices.WriteUserSetting(QStringLiteral("Customerlist/%1/Contact").arg(pNumber), lContact.ID);
  return true;
}

// Returns true on every path: a missing OrgID or an unknown partner is reported in the summary but
// must not keep the conditions from being stored. Only the partner's ID is written, as a user
// setting of this customer.
bool TLMRPersonalizer::StepKorvaneContact(const TPersonalizationProfile& pProfile, const QString& pNumber) {
  if (pProfile.OrgID.isEmpty()) {
    Summary(Text("IDPERSONALISATION_NoOrgID",
                 "Keine OrgID vorhanden, der Korvane-Kontakt kann nicht gesetzt werden."));
    return true;
  }
  Summary(Text("IDPERSONALISATION_KorvaneContact", "Speichere Korvane-Kontakt..."));
  const TKorvaneContactPartner* lPartner =
      vServices.ContactPartners ? vServices.ContactPartners->FindContactByOrgID(pProfile.OrgID) : nullptr;
  if (!lPartner) {
    Summary(Text("IDPERSONALISATION_KorvaneContactNotFound", "nicht gefunden."));
    return true;
  }
  if (vServices.WriteUserSetting)
    vServices.WriteUserSetting(QStringLiteral("Customerlist/%1/KorvaneContact").arg(pNumber), lPartner->ID);
  Summary(lPartner->CompleteText(false));
  Summary(Text("IDPERSONALISATION_KorvaneContactSet", "erfolgreich."));
  return true;
}

// Replaces the customer's conditions in one transaction: remove by number, remove by price group
// if the profile names one, then insert. Any failure, including that of the commit, rolls back to
// the earlier conditions. If the transaction cannot be started, nothing is removed and there is
// nothing to roll back.
bool TLMRPersonalizer::StepConditions(const TPersonalizationProfile& pProfile, const QString& pNumber) {
  Summary(Text("IDPERSONALISATION_CustomerConditions", "Speichere Kundenkonditionen..."));
  tDBHandler* lDB = vServices.CondDB;
  // The old conditions leave together with the arrival of the new ones.
  bool lOk = lDB && lDB->TransactionStart();
  if (lOk) {
    // Removal must come before ConditionItems, or it would delete the rows just inserted. Removing
    // by price group affects the conditions stored for that group, not just those under this
    // customer's number.
    lOk = vCondImport->RemoveConditionsFromCustomer(pNumber) &&
          (pProfile.KDPG.isEmpty() || vCondImport->RemoveConditionsFromCustPriceGroup(pProfile.KDPG)) &&
          ConditionItems(pProfile, pNumber);
    if (lOk) lOk = lDB->TransactionCommit();
    if (!lOk) lDB->TransactionRollback();
  }
  if (!lOk) Log(kPrefix + QStringLiteral("Conditions\tnot stored, the customer's earlier conditions stay"));
  if (lOk)
    Summary(Text("IDPERSONALISATION_CustomerConditionsDone", "Die Kundenkonditionen wurden gespeichert."));
  // Runs after the transaction is closed and even when the conditions failed; its outcome doesn't
  // enter the result.
  CustomerPartNumbers(pProfile);
  return lOk;
}

bool TLMRPersonalizer::ConditionItems(const TPersonalizationProfile& pProfile, const QString& pNumber) {
  // Still a success: the removal made before this call is then committed, so a profile without
  // conditions leaves the customer with none.
  if (!pProfile.HasConditions) {
    Summary(Text("IDPERSONALISATION_CustomerConditionsNone", "Keine Konditionen gefunden."));
    return true;
  }
  bool lOk = true;
  for (const TProfileConditionItem& lItem : pProfile.Conditions) {
    // A fresh record per item, so no field of a net price can carry over into a following rebate.
    // Exactly one owner is set: "KDPG" items belong to the price group, others to the customer
    // number.
    TLMRConditionData lData;
    lData.ProjectNumber = TAtomarString::Create(lItem.ProjectID);
    if (lItem.CustGroup == QLatin1String("KDPG"))
      lData.CustomerPriceGroup = TAtomarString::Create(pProfile.KDPG);
    else
      lData.CustomerNumber = TAtomarString::Create(pNumber);
    // Once lOk is false it stays false, and StepConditions rolls everything back. Going on after a
    // failed net price therefore only lets the summary show further failures; a failed rebate
    // stops the loop at once.
    if (lItem.IsNetPrice) {
      // A failed scale skips the item's other scales; the next item follows.
      if (!NetPriceItem(lItem, lData)) lOk = false;
    } else if (!RebateItem(lItem, pProfile.HiddenRebates(), lData)) {
      lOk = false;
      break;
    }
  }
  return lOk;
}

// Writes one condition per scale, so an item without scales stores nothing and succeeds. Currency
// and part number are set once and shared by all scales.
bool TLMRPersonalizer::NetPriceItem(const TProfileConditionItem& pItem, TLMRConditionData& pData) {
  pData.CurrencyISO = TAtomarString::Create(pItem.Currency);
  const QString lComplete = vServices.CompletePartNo ? vServices.CompletePartNo(pItem.MLFB) : QString();
  // Falls back to the number from the profile when the service is missing or finds no complete
  // form.
  pData.PartNo = TAtomarString::Create(lComplete.isEmpty() ? pItem.MLFB : lComplete);
  Summary(Text("IDPERSONALISATION_CustomerConditionsNetprice", "Nettopreis: ") + pData.PartNo.vValue);
  for (const TProfileScale& lScale : pItem.Scales) {
    pData.LOADED = true;
    // pData is reused for each scale, so number, price and quantity are all assigned anew; a
    // missing one becomes an unassigned value instead of keeping that of the scale before.
    pData.ScaleNo = lScale.ID ? TAtomarInteger::Create(*lScale.ID) : TAtomarInteger();
    // The stored price is built from the profile's text, while the summary below shows the parsed
    // NetPrice, which may be absent.
    pData.NetPrice = TAtomarCurrency::Create(lScale.NetPriceText, QStringLiteral(","));
    pData.ScaleQty = lScale.Quantity ? TAtomarInteger::Create(*lScale.Quantity) : TAtomarInteger();
    Summary(
        Filled(Text("IDPERSONALISATION_CustomerConditionsNetpriceScale", "Staffel: %s; Menge: %s; Preis: %s"),
               {lScale.ID ? QString::number(*lScale.ID) : QString(),
                lScale.Quantity ? QString::number(*lScale.Quantity) : QString(),
                lScale.NetPrice ? Amount(*lScale.NetPrice) + QLatin1Char(' ') + pItem.Currency : QString()}));
    if (!vCondImport->AddCondition(pData)) {
      Summary(Text("IDPERSONALISATION_CustomerConditionsNetpriceScaleError", "Fehler!"));
      return false;
    }
  }
  return true;
}

// Writes up to two rows for one item: a hidden one holding an enciphered rebate and a visible one.
// Discount 3 yields the hidden row alone, a hidden profile without it yields both, and an ordinary
// item yields just the visible row. False makes the caller give up the whole import.
bool TLMRPersonalizer::RebateItem(const TProfileConditionItem& pItem, bool pHiddenProfile,
                                  TLMRConditionData& pData) {
  // Nothing to store is not an error; otherwise one empty item would roll back all conditions.
  if (pItem.DiscountsEmpty()) return true;
  // Takes the discount number counted from 1, so lRebate(3) reads Discount[2]. A missing discount
  // gives an unassigned value, which differs from a rebate of 0.
  const auto lRebate = [&pItem](int pNo) {
    const std::optional<double>& lValue = pItem.Discount[size_t(pNo - 1)];
    return lValue ? TAtomarFloat::Create(*lValue) : TAtomarFloat();
  };
  const QString lError = Text("IDPERSONALISATION_CustomerConditionsDiscountError", "Fehler!");
  // Everything up to the product group is common to both rows and has to be set before lHidden is
  // copied from pData.
  pData.LOADED = true;
  pData.ScaleNo = TAtomarInteger::Create(1);
  pData.ScaleQty = TAtomarInteger::Create(1);
  pData.PartNoBasePart = TAtomarString::Create(pItem.Rumpf);
  pData.PriceGroup = TAtomarString::Create(pItem.PGroup);
  pData.ListCode = TAtomarString::Create(pItem.LKZ);
  pData.ProductGroup = TAtomarString::Create(pItem.FAGR);
  // Decided by the text, not the parsed number. If the text is there but no number was read,
  // Condition1 below stays unassigned, the enciphering is skipped and the item fails.
  const bool lDiscount3 = !pItem.DiscountText[2].isEmpty();
  if (lDiscount3 || pHiddenProfile) {
    // A copy, so that the hidden flag and the cipher never reach the visible row written later
    // from pData.
    TLMRConditionData lHidden = pData;
    if (lDiscount3) {
      lHidden.Condition1 = lRebate(3);
    } else {
      // Both discounts are set first because GetTotalRebate works on the record itself; the total
      // then takes the place of discount 1.
      lHidden.Condition1 = lRebate(1);
      lHidden.Condition2 = lRebate(2);
      lHidden.Condition1 = TAtomarFloat::Create(lHidden.GetTotalRebate());
    }
    // The whole rebate now sits in Condition1, and only that value is enciphered, so the second
    // must not hold a share of its own.
    lHidden.Condition2 = TAtomarFloat::Create(0.0);
    lHidden.IsHidden = true;
    // Without its cipher a hidden rebate is not stored at all: never in clear.
    const bool lCiphered =
        lHidden.Condition1.vAssigned &&
        vCrypter->EncryptCustomerRebate(lHidden.CustomerNumber.vValue, lHidden.PriceGroup.vValue,
                                        lHidden.ListCode.vValue, lHidden.ProductGroup.vValue,
                                        lHidden.Condition1.vValue, lHidden.HiddenRebate);
    if (!lCiphered) Log(kPrefix + QStringLiteral("Conditions\ta hidden rebate could not be enciphered"));
    // Cleared before AddCondition, so the row carries the rebate only as HiddenRebate. The order
    // has to stay: enciphering needs the value, storing must not see it.
    lHidden.Condition1 = TAtomarFloat();
    if (!lCiphered || !vCondImport->AddCondition(lHidden)) {
      Summary(lError);
      return false;
    }
  }
  // The item ends here so that no visible row reveals that it has a rebate.
  if (lDiscount3) return true;
  const bool lProject = !pItem.ProjectID.isEmpty();
  // An item with a project takes discounts 4 and 6, any other 1 and 2. Either may be unassigned;
  // the summary then shows an empty text in its place.
  pData.Condition1 = lRebate(lProject ? 4 : 1);
  pData.Condition2 = lRebate(lProject ? 6 : 2);
  pData.IsHidden = false;
  const auto lShown = [](const TAtomarFloat& pValue) {
    return pValue.vAssigned ? Amount(pValue.vValue) : QString();
  };
  Summary(Filled(Text("IDPERSONALISATION_CustomerConditionsDiscount",
                      "Rumpf: %s; LKZ: %s; PGR: %s; FAGR: %s; Rabatt1: %s; Rabatt2: %s"),
                 {pItem.Rumpf, pItem.LKZ, pItem.PGroup, pItem.FAGR, lShown(pData.Condition1),
                  lShown(pData.Condition2)}));
  if (!vCondImport->AddCondition(pData)) {
    Summary(lError);
    return false;
  }
  return true;
}

// Adds the customer's own part numbers one by one. An entry that isn't added is passed over
// without a message and doesn't stop the rest; those added stay even if the conditions were rolled
// back.
void TLMRPersonalizer::CustomerPartNumbers(const TPersonalizationProfile& pProfile) {
  if (!pProfile.HasCan || !vServices.CustomerPartNos) return;
  Summary(Text("IDPERSONALISATION_CustomerPartNo", "Speichere Kundenerzeugnisnummern..."));
  for (const TProfileCanItem& lItem : pProfile.CanItems) {
    if (!vServices.CustomerPartNos->AddCustomerPartNo(TLMRCustomerPartNo(lItem.CAN, lItem.MLFB, lItem.Desc)))
      continue;
    Summary(Filled(Text("IDPERSONALISATION_CustomerPartNoOK", "Kundenerzeugnis: %s (%s: %s)"),
                   {lItem.CAN, lItem.MLFB, lItem.Desc}));
  }
}
