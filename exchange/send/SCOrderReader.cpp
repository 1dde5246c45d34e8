/*
 * Copies what the senders need out of an order cart and the base data into plain values, so that
 * building the output does not depend on live cart objects. For the interchange, ReadEDIFACTOrder
 * supplies the country and currency lookups, lets ReadEDIFACTCart fill the order and then adds the
 * sender's data. The shop functions share the same walk over article positions, but name the
 * catalogue's base currency instead of the shown one. The context class at the end offers these
 * reads to the EDIFACT sender and answers with empty or default values where a controller is
 * missing.
 */
#include "exchange/send/SCOrderReader.h"

#include <pugixml.hpp>
#include <sstream>

#include "articles/LMRCountryCurrencyController.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCPositionList.h"
#include "carts/SCTemplate.h"
#include "customers/KorvaneContactPartnerController.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/values/ValueConversion.h"
#include "foundation/values/WindowsInfo.h"

namespace {

// An unassigned, zero or negative value means "no date" and gives a null QDate, so callers can
// copy the result without a test of their own.
QDate DateOf(const TAtomarDateTime& pValue) {
  if (!pValue.vAssigned || pValue.GetAsInteger() <= 0) return QDate();
  return DateTimeToQDate(pValue.vValue);
}

QString DeploymentValue(TLMRBaseDataController& pBaseData, const char* pSection, const char* pKey) {
  if (!pBaseData.PathController()) return QString();
  return TDeploymentSettings(pBaseData.PathController()->ProgramPath())
      .GetValue(QString::fromLatin1(pSection), QString::fromLatin1(pKey));
}

// Goes through the flattened list, so articles inside groups are found too, and keeps its order.
// The cast drops positions of other kinds. The pointers still belong to the cart and hold only as
// long as its positions are not changed.
QList<TSCPositionArticle*> ArticlePositions(TSCOrder& pCart) {
  QList<TSCPositionArticle*> lResult;
  if (!pCart.Positions()) return lResult;
  for (TSCPosition* lPosition : pCart.Positions()->FlatList().AsVector())
    if (auto* lArticle = dynamic_cast<TSCPositionArticle*>(lPosition)) lResult << lArticle;
  return lResult;
}

}  // namespace

QString BaseDataLString(TLMRBaseDataController* pBaseData, const QString& pKey, const QString& pDefault) {
  return pBaseData ? HookText(pBaseData->LStringHook(), pKey, pDefault) : pDefault;
}

// Starts from a fresh TEDIOrder, so nothing of an earlier read survives. A cart without an order
// header still delivers its positions, with the header fields left at their defaults. Either
// lookup may be unset; each is tested before use because calling an empty std::function throws.
void ReadEDIFACTCart(TSCOrder& pCart, const TEDICartLookups& pLookups, TEDIOrder& pOrder) {
  pOrder = TEDIOrder();
  pOrder.Name = pCart.Name.vValue;
  TSCOrderHeader* lHeader = pCart.OrderHeader();
  if (lHeader) {
    pOrder.State = lHeader->State ? lHeader->State->Value() : osNone;
    pOrder.CustomerNumber = lHeader->CustomerNumber.vValue;
    pOrder.ProjectID = lHeader->ProjectID.vValue;
    pOrder.ProjectInfo = lHeader->ProjectInfo.vValue;
    // The order date keeps its time of day, while the delivery dates go through DateOf and are
    // reduced to the day.
    if (lHeader->OrderDate.vAssigned && lHeader->OrderDate.vValue > 0)
      pOrder.OrderDate = DateTimeToQDateTime(lHeader->OrderDate.vValue);
    pOrder.ReqDeliveryDate = DateOf(lHeader->ReqDeliveryDate);
    const TCustomerContact& lContact = lHeader->CustomerContact;
    // Filled by position, as is the address below: the values must stay in the order in which the
    // struct declares its members.
    pOrder.Contact = {lContact.Name(), lContact.Division, lContact.Phone, lContact.eMail};
    const tCustomerAddress& lAddress = lHeader->DeliveryAddress;
    QString lCountry =
        pLookups.CountryISOFromLKZ ? pLookups.CountryISOFromLKZ(lAddress.CountryCode) : QString();
    // Without a lookup or a matching entry the cart's own country key is passed on. For example
    // "D" becomes "DE" when its entry says so, and stays "D" when there is no entry.
    if (lCountry.isEmpty()) lCountry = lAddress.CountryCode;
    pOrder.DeliveryAddress = {lAddress.Company1, lAddress.Company2,       lAddress.Company3,
                              lAddress.Street,   lAddress.City,           lAddress.ZipCode,
                              lCountry,          lAddress.PointOfDelivery};
    pOrder.OrgID = lHeader->KorvaneContact.OrgID;
  }
  for (TSCPositionArticle* lArticle : ArticlePositions(pCart)) {
    TEDIPosition lPos;
    lPos.PosNumber = lArticle->GetPosNumber();
    lPos.PosQty = lArticle->PosQty();
    // The number and its options are kept apart here; the shop file below joins them for articles
    // that are not configured.
    lPos.PartNo = lArticle->PartNo().Value();
    lPos.Options = lArticle->PartNo().Options();
    lPos.CustPartNo = lArticle->CustPartNo().vValue;
    lPos.FreeText = lArticle->FreeText().vValue;
    lPos.CustomerText = lArticle->CustomerText().vValue;
    lPos.ReqDeliveryDate = DateOf(lArticle->ReqDeliveryDate());
    lPos.QtyUnit = lArticle->GetPosQtyUnit();
    tQtyUnit lUnit;
    // The unit is kept twice: as the cart's code in QtyUnit, and as the text that tQtyUnit derives
    // from that code for the interchange.
    lUnit.SetQUnitCode(lPos.QtyUnit);
    lPos.QtyUnitEDI = lUnit.QUnitEDIFACTText();
    TAtomarCurrency lPrice = lArticle->GetPrice(2, 1);
    // Without a lookup the price stays in the currency the cart delivers.
    if (pLookups.ToShownCurrency) lPrice = pLookups.ToShownCurrency(lPrice);
    // Read after the conversion, so that flag and amount come from the same value. The flag is
    // copied even when no amount is assigned; Price then keeps its default.
    lPos.PriceOnRequest = lPrice.vOnRequest;
    if (lPrice.vAssigned) lPos.Price = lPrice.vValue.ToDouble();
    // Asked with the same 2 as GetPrice above, so that quantity and price belong together; change
    // both or neither.
    lPos.PriceQty = lArticle->GetPriceQty(2);
    lPos.PriceQtyOrder = lArticle->GetPriceQty(11);
    const TLMRConditionData lCondition = lArticle->CurrentCondition();
    // A condition that is not assigned leaves its field at the default, so it must not be read as
    // a value entered in the cart.
    if (lCondition.Condition1.vAssigned) lPos.Condition1 = lCondition.Condition1.vValue;
    if (lCondition.Condition2.vAssigned) lPos.Condition2 = lCondition.Condition2.vValue;
    pOrder.Positions << lPos;
  }
}

// Returns false before either output is touched when the cart has no order header or the country
// controller is missing. Other gaps, such as a missing recipient ID or catalogue header, do not
// fail here but leave their fields empty; the sender has CanSendEDIFACT judge the result before
// anything is written.
bool ReadEDIFACTOrder(TSCOrder& pCart, TLMRBaseDataController& pBaseData, TEDIOrder& pOrder,
                      TEDIBaseData& pBase) {
  TLMRCountryCurrencyController* lCountries = pBaseData.LMRCountryCurrencyController();
  if (!pCart.OrderHeader() || !lCountries) return false;
  // Read once and used both to convert each price and as CurrencyISO below, so the amounts cannot
  // differ from the currency named with them.
  const QString lShown = lCountries->ShownCurrency();
  TEDICartLookups lLookups;
  // Both lambdas capture the controller as a plain pointer. That holds because they are used only
  // during the ReadEDIFACTCart call below.
  lLookups.CountryISOFromLKZ = [lCountries](const QString& pLKZ) {
    const TLMRCountryEntry* lEntry = lCountries->GetCountryDataFromLKZ(pLKZ);
    return lEntry ? lEntry->CountryISO() : QString();
  };
  lLookups.ToShownCurrency = [lCountries, lShown](const TAtomarCurrency& pAmount) {
    return lCountries->CurrencyConvert(pAmount, lShown);
  };
  ReadEDIFACTCart(pCart, lLookups, pOrder);
  pBase = TEDIBaseData();
  // The sender's ID hangs on the current region; a region without an entry or without EDI data
  // leaves it at its default.
  if (const TLMRCountryEntry* lRegion = lCountries->GetCountryData(pBaseData.CurrentRegion()))
    if (lRegion->EDIData()) pBase.EDISender = lRegion->EDIData()->EDISender();
  pBase.RecipientID = DeploymentValue(pBaseData, kDeploySectionEDIFACT, kDeployKeyRecipientID);
  pBase.EDIVerStr = pBaseData.VersionInfo().EDIVerStr;
  pBase.ProgramVersion = GetProgramVersion();
  if (pBaseData.DBHeader()) pBase.CatalogVersion = pBaseData.DBHeader()->CatalogVersion().vValue;
  pBase.CurrencyISO = lShown;
  return true;
}

// Without a catalogue header the document is still requested, with an empty currency and catalogue
// ID. No document gives empty bytes, which the upload sender treats as a failure.
QByteArray ReadBazaarUploadXML(const TSCOrder& pCart, TLMRBaseDataController& pBaseData) {
  const TLMRDBHeader* lHeader = pBaseData.DBHeader();
  const std::unique_ptr<pugi::xml_document> lDocument = pCart.GetAsBazaarUploadXML(
      pBaseData.CurrentRegion(), lHeader ? lHeader->BaseCurrency().vValue : QString(),
      lHeader ? lHeader->CatalogID() : QString());
  if (!lDocument) return QByteArray();
  std::ostringstream lOut;
  lDocument->save(lOut, "", pugi::format_raw, pugi::encoding_utf8);
  return QByteArray::fromStdString(lOut.str());
}

QList<TBazaarFilePosition> ReadBazaarFilePositions(TSCOrder& pCart, const QString& pLanguage) {
  QList<TBazaarFilePosition> lResult;
  for (TSCPositionArticle* lArticle : ArticlePositions(pCart)) {
    TBazaarFilePosition lPos;
    const QString lComplete = lArticle->PartNo().GetCompleteNumber();
    const QString lBase = lArticle->PartNoBase().GetCompleteNumber();
    // An article counts as configured when it has a base number that differs from its complete
    // number. With base "100" and complete "100 A" the plain part number becomes the product ID;
    // with base "100" and complete "100", or with no base, the complete number does.
    lPos.vConfigured = !lBase.isEmpty() && lBase != lComplete;
    lPos.vProdId = lPos.vConfigured ? lArticle->PartNo().Value() : lComplete;
    const TAtomarCurrency lTotal = lArticle->GetPrice(11, 2);
    // A missing price or one on request leaves vLPrice at its default, so that no amount is passed
    // off as a price.
    if (lTotal.vAssigned && !lTotal.vOnRequest) lPos.vLPrice = lTotal.vValue.ToDouble();
    lPos.vQty = lArticle->PosQty();
    lPos.vOptions = lArticle->PartNo().Options();
    // No other language is tried: without a text in pLanguage the description stays at its
    // default.
    if (const TLangText* lText = lArticle->Description().GetAsLangText(pLanguage))
      lPos.vDescription = lText->Text().vValue;
    lResult << lPos;
  }
  return lResult;
}

bool ReadBazaarFileData(TSCOrder& pCart, TLMRBaseDataController& pBaseData, TBazaarFileData& pData) {
  const TLMRDBHeader* lHeader = pBaseData.DBHeader();
  pData = TBazaarFileData();
  pData.vProgramVersion = GetProgramVersion();
  pData.vServiceName = DeploymentValue(pBaseData, kDeploySectionBazaar, kDeployKeyServiceName);
  pData.vLanguage = pBaseData.CurrentDataLanguage();
  pData.vCurrency = lHeader ? lHeader->BaseCurrency().vValue : QString();
  pData.vToday = QDate::currentDate();
  // Needs vLanguage set above, so that the descriptions are in the language the file data names.
  pData.vPositions = ReadBazaarFilePositions(pCart, pData.vLanguage);
  return true;
}

namespace {

// Keeps references, so the cart and the root must outlive this context and the sender that owns
// it. Controllers are looked up at each call, not stored.
class TEDIFACTRootContext : public TEDIFACTContext {
 public:
  TEDIFACTRootContext(TSCOrder& pCart, TLMRBaseDataController& pBaseData)
      : vCart(pCart), vBaseData(pBaseData) {}

  bool ReadOrder(TEDIOrder& pOrder, TEDIBaseData& pBase) override {
    return ReadEDIFACTOrder(vCart, vBaseData, pOrder, pBase);
  }
  QString CurrentRegion() override { return vBaseData.CurrentRegion(); }
  // A missing controller and an unknown ID both come back as nullopt; the sender stops the send in
  // either case.
  std::optional<TEDIOrgIDRecord> FindOrgID(const QString& pOrgID) override {
    TKorvaneContactPartnerController* lContacts = vBaseData.KorvaneContactPartnerController();
    if (!lContacts || !lContacts->OrgIDController()) return std::nullopt;
    const TLMROrgID* lOrgID = lContacts->OrgIDController()->GetData(pOrgID);
    if (!lOrgID) return std::nullopt;
    return TEDIOrgIDRecord{lOrgID->OrgIDfPWD(), lOrgID->EDIMailAddr()};
  }
  // An invalid result means that the prices have no end date, and the sender then skips its
  // warning about expired prices.
  QDateTime CatalogValidTo() override {
    const TLMRDBHeader* lHeader = vBaseData.DBHeader();
    if (!lHeader || !lHeader->ValidTo().vAssigned || lHeader->ValidTo().vValue <= 0) return QDateTime();
    return DateTimeToQDateTime(lHeader->ValidTo().vValue);
  }
  QString Setting(const QString& pKey, const QString& pDefault) override {
    return vBaseData.SettingsController() ? vBaseData.SettingsController()->GetValue(pKey, pDefault)
                                          : pDefault;
  }
  // Without a settings controller the value is dropped silently, and Setting goes on returning the
  // caller's default.
  void SetUserSetting(const QString& pKey, const QString& pValue) override {
    if (vBaseData.SettingsController()) vBaseData.SettingsController()->SaveValue(pKey, pValue, shcUserdata);
  }
  QString UserPath() override {
    return vBaseData.PathController() ? vBaseData.PathController()->UserPath() : QString();
  }
  QString DataPath() override {
    return vBaseData.PathController() ? vBaseData.PathController()->DataPath() : QString();
  }
  QByteArray LoginKey() override {
    return DeploymentValue(vBaseData, kDeploySectionEDIFACT, kDeployKeyLoginKey).toUtf8();
  }
  QString LString(const QString& pKey, const QString& pDefault) override {
    return BaseDataLString(&vBaseData, pKey, pDefault);
  }

 private:
  TSCOrder& vCart;
  TLMRBaseDataController& vBaseData;
};

}  // namespace

std::unique_ptr<TEDIFACTContext> CreateEDIFACTContext(TSCOrder& pCart, TLMRBaseDataController& pBaseData) {
  return std::make_unique<TEDIFACTRootContext>(pCart, pBaseData);
}
