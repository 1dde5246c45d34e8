/*
 * Keeps the data of one ordered article and derives prices, weight, states and texts from it on
 * demand. The data comes from catalogue data, from another position or from a cart file element,
 * each load running under vLoading so that it asks the cart for nothing. A price question goes
 * from a price kind to a tag, from the tag to an entry in vPrices, and from there to the scale for
 * the quantity. The pricing type behind the list price is fetched from the cart when first needed.
 * GetValueFromName offers the same answers as text under fixed names.
 */
#include "carts/SCPositionArticle.h"

#include "carts/PDTConvert.h"
#include "carts/SCXmlEntries.h"
#include "customers/XMLToAtomarDataTypes.h"
#include "customers/XmlNodeTools.h"
#include "foundation/values/ToolFunctions.h"

using namespace XmlNodeTools;

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// One converter, built at the first call and shared by all article positions.
const TPDTLMRConvert& Convert() {
  static const TPDTLMRConvert kConvert;
  return kConvert;
}

// A price on request is assigned too but carries no amount, so arithmetic on prices has to pass
// this test first.
bool IsAmount(const TAtomarCurrency& pValue) { return pValue.vAssigned && !pValue.vOnRequest; }

bool IsTrue(const TAtomarBoolean& pValue) { return pValue.vAssigned && pValue.vValue; }

QString Key(const char* pName) { return QString::fromLatin1(pName); }

QString PriceText(const TAtomarCurrency& pPrice) { return pPrice.ValueAsStrF(QString(), 2); }

QString IntegerText(const TAtomarInteger& pValue) { return pValue.GetAsString(); }

}  // namespace

TSCPositionArticle::TSCPositionArticle() : vDeliveryClass(false, LStringHook()) {}

// The base stores the quantity first, because the recalculation it triggers has to see the new
// one. With a manual condition assigned no recalculation is asked for. Loads write vPosQty
// directly and do not come through here.
void TSCPositionArticle::SetPosQty(qint32 Value) {
  TSCPosition::SetPosQty(Value);
  if (!vManualCondition.IsAssigned()) RecalcData(this, kSCRecalcPrices);
}

// An unchanged number returns early and keeps the cached lists. Loading from a cart file and Clone
// write vPosNumber directly, so they drop no lists.
void TSCPositionArticle::SetPosNumber(qint32 pValue) {
  if (pValue == vPosNumber) return;
  vPosNumber = pValue;
  // The flat lists above are sorted by number.
  DropFlatLists();
}

// ---- prices -------------------------------------------------------------------------

QString TSCPositionArticle::LPriceTypeTag() {
  // The cart is asked only if no type is stored, no load is running and no request is already
  // under way. If the cart sets nothing, the answer is empty, GetPriceType falls back to "CP" for
  // the list price, and the next question asks again.
  if (!vPricingType.HasValue() && !vLoading && !vPricingTypeRequested) {
    // The cart sets the pricing type; a recalculation that reads it again
    // meanwhile gets the stored value instead of a second request.
    vPricingTypeRequested = true;
    RecalcData(this, kSCPricingTypeMissing);
    vPricingTypeRequested = false;
  }
  return vPricingType.vAssigned ? vPricingType.vValue : QString();
}

// Turns a price kind into the tag under which vPrices holds it. Kinds 3, 4 and 5 serve the AL, AG
// and CU metal surcharges, 8 all surcharges together, 9 the customer price without metal and 11
// the one with metal. Kind 1 has no tag, because GetPriceType replaces it before coming here.
QString TSCPositionArticle::PriceTypeTag(int pType) {
  switch (pType) {
    case 2:
      return LPriceTypeTag();
    case 3:
      return QStringLiteral("MSAL");
    case 4:
      return QStringLiteral("MSAG");
    case 5:
      return QStringLiteral("MSCU");
    case 6:
      return QStringLiteral("MSND");
    case 7:
      return QStringLiteral("MSDY");
    case 8:
    case 13:
      return QStringLiteral("MS");
    case 9:
    case 10:
      return QStringLiteral("CP");
    case 11:
    case 12:
      return QStringLiteral("CPMS");
    default:
      return QString();
  }
}

// May return null, which callers have to check. Kind 1 is the current unit price and becomes 9 or
// 2 through CurrentUnitPriceType, so the recursion goes one level deep. Asking for kind 2 can
// reach the cart through LPriceTypeTag.
TPartNoPriceTypeLMR* TSCPositionArticle::GetPriceType(int pType) {
  if (pType == 1) return GetPriceType(CurrentUnitPriceType());
  const QString lTag = PriceTypeTag(pType);
  TPartNoPriceTypeLMR* lType = lTag.isEmpty() ? nullptr : vPrices.GetPartNoPriceType(lTag);
  // A hidden list price is never shown: the customer price stands in.
  if (pType == 2 && (!lType || lType->IsHidden)) lType = vPrices.GetPartNoPriceType(QStringLiteral("CP"));
  return lType;
}

// Sets what GetPrice answers when no price type is found. A missing list or customer price counts
// as "on request", whereas a missing metal surcharge stays unassigned, since an article need not
// have one.
void TSCPositionArticle::InitPriceResult(int pType, TAtomarCurrency& Result) const {
  Result = TAtomarCurrency();
  switch (pType) {
    case 1:
    case 2:
    case 9:
    case 10:
    case 11:
    case 12:
      Result.vAssigned = true;
      Result.vOnRequest = true;
      break;
    default:
      break;
  }
}

// Kind 0 is the price of one unit at the scale for the ordered quantity, kind 1 the price as
// listed, kind 2 the total of the position. With a price of 250 per 100 and 40 ordered on the same
// scale, they give 2.50, 250 and 100.
TAtomarCurrency TSCPositionArticle::GetPrice(int pType, int pQtyType) {
  TAtomarCurrency lResult;
  InitPriceResult(pType, lResult);
  const TPartNoPriceTypeLMR* lType = GetPriceType(pType);
  if (!lType) return lResult;
  switch (pQtyType) {
    case 0: {
      TAtomarCurrency lPrice = lType->GetPriceForScaleQty(vPosQty).Price;
      if (IsAmount(lPrice)) {
        // The price type's own price quantity goes before the article's. Values below 1 are passed
        // over, so the division below never meets a zero.
        qint64 lUnit = 1;
        if (lType->PriceQty.vAssigned && lType->PriceQty.vValue >= 1)
          lUnit = lType->PriceQty.vValue;
        else if (vPQty.vAssigned && vPQty.vValue >= 1)
          lUnit = vPQty.vValue;
        lPrice.vValue = CurrMulDiv(lPrice.vValue, 1, lUnit);
      }
      return lPrice;
    }
    case 1:
      // The scale for quantity 1 is read and the price is not divided, so it still stands for the
      // whole price quantity.
      return lType->GetPriceForScaleQty(1).Price;
    case 2: {
      // The total is built on the unit price, so it includes the scale for the ordered quantity. A
      // price on request passes through without being multiplied.
      TAtomarCurrency lPrice = GetPrice(pType, 0);
      if (IsAmount(lPrice)) lPrice.vValue = CurrMulDiv(lPrice.vValue, vPosQty, 1);
      return lPrice;
    }
    default:
      return lResult;
  }
}

// The price type's own quantity wins if it is at least 1. Otherwise list and customer prices take
// the article's price quantity and the surcharges 3 to 8 take 1. Other kinds give what the type
// stores, or 0 without a type, so a caller that divides has to check for 0.
qint32 TSCPositionArticle::GetPriceQty(int pType) {
  const TPartNoPriceTypeLMR* lType = GetPriceType(pType);
  if (lType && lType->PriceQty.vAssigned && lType->PriceQty.vValue >= 1) return lType->PriceQty.vValue;
  if (pType == 2 || (pType >= 9 && pType <= 12)) return vPQty.vValue;
  if (pType >= 3 && pType <= 8) return 1;
  return lType ? lType->PriceQty.vValue : 0;
}

QString TSCPositionArticle::GetPriceQtyUnit(int pType) {
  const TPartNoPriceTypeLMR* lType = GetPriceType(pType);
  if (lType && !lType->QtyUnit.vValue.isEmpty()) return lType->QtyUnit.vValue;
  return vPQtyUnit.vValue;
}

// The list price decides the currency, and the customer price with metal steps in when there is
// none. The result is empty if neither exists. Outside a load this may ask the cart for the
// pricing type.
QString TSCPositionArticle::GetPriceCurrencyISO() {
  if (const TPartNoPriceTypeLMR* lType = GetPriceType(2)) return lType->PCur.vValue;
  if (const TPartNoPriceTypeLMR* lType = GetPriceType(11)) return lType->PCur.vValue;
  return QString();
}

// A manual condition counts only when it is both flagged MANUAL and assigned; otherwise the scale
// for the current quantity applies. The condition can therefore change with the quantity.
TLMRConditionData TSCPositionArticle::CurrentCondition() const {
  if (vManualCondition.MANUAL && vManualCondition.IsAssigned()) return vManualCondition;
  return vConditions.ConditionForQty(vPosQty);
}

// A net price condition makes the customer price (9) the unit price, any other condition the list
// price (2).
int TSCPositionArticle::CurrentUnitPriceType() const { return CurrentCondition().IsNetprice() ? 9 : 2; }

// ---- weight and states -------------------------------------------------------------

const TWeight& TSCPositionArticle::GetWeight() {
  // Copies the unit weight with its unit and marks, then replaces the value by the weight of the
  // whole position: 0.5 with quantity 4 gives 2. An unassigned weight or one on request stays as
  // copied. The reference returned points to vPosWeight, which the next call overwrites.
  vPosWeight.LoadFromSource(vWeight);
  if (vWeight.Assigned() && !IsTrue(vWeight.OnRequest()))
    vPosWeight.SetValue(TAtomarFloat::Create(vWeight.Value().vValue * vPosQty));
  return vPosWeight;
}

// Each state is worked out from the current fields at every call, so no stored flag can go stale
// when the quantity, a date or the cart's release changes.
bool TSCPositionArticle::HasSpecialState(int pState) const {
  switch (pState) {
    case kStateUnknownArticle:
      return vPartNoType == lmrPartNoUnknown;
    case kStateCustomerArticle:
      return vPartNoType == lmrPartNoCustomerArticle;
    case kStateDeliveryDate:
      // Without a requested date there is nothing to compare. Otherwise the delivery class is set
      // from the current delivery time before each check, and the state holds when the requested
      // date fails it.
      if (!vReqDeliveryDate.HasDate()) return false;
      vDeliveryClass.SetAsInteger(vDeliveryTime);
      return !vDeliveryClass.CheckDeliveryDate(vReqDeliveryDate.vValue, true);
    case kStateMinOrderQty:
      // The quantity has to be a multiple of the minimum: with a minimum of 10, 25 leaves 5 and
      // raises the state, 30 does not. The test for a value above 0 also keeps the remainder from
      // dividing by zero.
      return vMinOrderQty.vAssigned && vMinOrderQty.vValue > 0 && vPosQty % vMinOrderQty.vValue != 0;
    case kStateOtherRelease:
      // An empty catalogue ID or a version of 0 means unknown and raises nothing. The current
      // release is asked from the parent, so the answer depends on the cart the position stands
      // in.
      return (!vCatID.vValue.isEmpty() && vCatID.vValue != GetCurrentCatID()) ||
             (vCatVersion.vValue != 0 && vCatVersion.vValue != GetCurrentCatVersion());
    default:
      return TSCPosition::HasSpecialState(pState);
  }
}

// Sorts the states into notes and errors: a late delivery date, a customer article or another
// release is a note, while an unknown article or a wrong order quantity is an error. One position
// can be in both groups.
bool TSCPositionArticle::HasSpecialStateType(TSCPosSpecialStateType pSType) const {
  switch (pSType) {
    case pctAll:
      return true;
    case pctWithInfo:
      return HasSpecialState(kStateDeliveryDate) || HasSpecialState(kStateCustomerArticle) ||
             HasSpecialState(kStateOtherRelease);
    case pctWithError:
      return HasSpecialState(kStateUnknownArticle) || HasSpecialState(kStateMinOrderQty);
    default:
      return false;
  }
}

// ---- texts -----------------------------------------------------------------------------

QString TSCPositionArticle::GetPosContentDescription(int pTarget) const {
  const auto lText = [this](const char* pKey, const char* pDefault) {
    return GetLString(Key(pKey), QString(), QString::fromUtf8(pDefault));
  };
  QString lDescription;
  // With no text for the data language the description stays empty, and the rest of the text is
  // still built.
  if (const TLangText* lLang = vDescription.GetAsLangText(GetDataLangISO()))
    lDescription = TrimTextBoth(lLang->Text().vValue, kCRLF);
  QString lResult;
  // The targets differ in order as well as in content. The screen text puts customer numbers and
  // texts before the description and ends with weight and export marks; both printed forms start
  // with the description, and only the order adds the price group.
  switch (pTarget) {
    case 0:
      if (vCustPartNo.HasValue()) lResult += vCustPartNo.vValue + kCRLF;
      if (vPartNoSynonym.HasValue()) lResult += vPartNoSynonym.vValue + kCRLF + kCRLF;
      if (vCustomerText.HasValue()) lResult += vCustomerText.vValue + kCRLF + kCRLF;
      if (vFreeText.HasValue()) lResult += vFreeText.vValue + kCRLF + kCRLF;
      lResult += lDescription + kCRLF;
      if (vWeight.Assigned())
        lResult += lText("IDGRID_DATA_WEIGHT_DP", "Gewicht: ") + vWeight.GetAsText() + kCRLF;
      lResult += lText("IDGRID_DATA_ECCN_DP", "ECCN: ") + vECCN.vValue + kCRLF;
      lResult += lText("IDGRID_DATA_AL_DP", "AL: ") + vAL.vValue;
      break;
    case 1:
      lResult += lDescription + kCRLF + kCRLF;
      if (vFreeText.HasValue()) lResult += vFreeText.vValue + kCRLF + kCRLF;
      if (vCustomerText.HasValue()) lResult += vCustomerText.vValue + kCRLF + kCRLF;
      lResult += FillPlaceholders(lText("IDORDERPRINT_PGR", "Preisgruppe: %s"), {vPriceGroup.vValue});
      break;
    case 2:
      lResult += lDescription + kCRLF + kCRLF;
      if (vFreeText.HasValue()) lResult += vFreeText.vValue + kCRLF;
      if (vCustomerText.HasValue()) lResult += vCustomerText.vValue;
      break;
    default:
      return QString();
  }
  // Each part brings its own line breaks, so an empty part at either end would leave blank lines;
  // they are cut off here.
  return TrimTextBoth(lResult, kCRLF);
}

// ---- loading from catalogue data and from another position ------------------------------

bool TSCPositionArticle::LoadFrom(const tPartNoPMDRawDataLMR& pData, bool pResetData) {
  // LoadFromRawData opens a scope of its own. Nesting works because each scope restores the value
  // it found, so the inner one leaves vLoading set.
  TLoadingScope lLoading(*this);
  return LoadFromRawData(pData, pResetData);
}

// Takes the catalogue's view of the article. Quantity, position number and manual condition are
// not touched, and without pResetData the requested date, group info, pricing type and customer
// text survive as well, so a position can be refreshed in place.
bool TSCPositionArticle::LoadFromRawData(const tPartNoPMDRawDataLMR& pData, bool pResetData) {
  TLoadingScope lLoading(*this);
  vPartNoType = pData.PartNoType;
  vPartNo = pData.PartNo;
  vPartNoBase = pData.BasePartNo;
  if (const tPartNoEAN* lEAN = pData.EANList().PrimaryEAN()) vEAN = lEAN->Number();
  vCustPartNo = pData.CustPartNo;
  vPartNoSynonym = pData.CustomerSpecificID;
  vPQty = pData.PriceQty;
  vPQtyUnit = pData.PriceQtyUnit;

  // These are emptied first because the supplier or its country may be missing below; otherwise
  // values of the article loaded before would remain.
  vDeliveryTime = TAtomarInteger();
  vMinOrderQty = TAtomarInteger();
  vECCN = TAtomarString();
  vAL = TAtomarString();
  vCommodityCode = TAtomarString();
  const tPartNoPMDLogisticsData& lLogistics = pData.Logistics();
  if (const tPartNoPMDSupplierTypeData* lSupplier = lLogistics.GetSupplierType(QStringLiteral("N001"))) {
    // A delivery time on request is left unassigned, so that no number is taken for a real time.
    if (!IsTrue(lSupplier->DeliveryTimeOnRequest)) vDeliveryTime = lSupplier->DeliveryTime;
    vMinOrderQty = lSupplier->OrderQtyMin;
    // The export marks and commodity code belong to a country, so they are read from the entry for
    // the supplier's country.
    if (const tPartNoPMDSupplierCountry* lCountry =
            lLogistics.GetSupplierCountry(lSupplier->Country.vValue)) {
      vECCN = lCountry->ECCN;
      vAL = lCountry->AL;
      vCommodityCode = lCountry->CommodityCode;
    }
  }

  const tPartNoPMDSalesDataLMR& lSales = pData.Sales();
  vPriceGroupHQ = lSales.PriceGroupHeadOffice;
  vPriceGroup = lSales.PriceGroup();
  vSalesGCK = lSales.SalesGCK;
  vProductGroup = lSales.SalesFAGR;
  vListCode = lSales.ListCodes[0];
  vRPProd = lLogistics.FlagRPProd;
  vRoHS = lLogistics.RoHS;

  // Each further load call stands to the left of && lOk, so it runs even after an earlier one
  // failed. The position gets all it can, and the result still reports the failure.
  bool lOk = vWeight.LoadFromSource(pData.NetWeight());
  vDescription.Clear();
  if (const tPartNoSalesText* lText = lSales.Texts().GetPartNoSalesText(QStringLiteral("0001")))
    lOk = vDescription.LoadFromSource(lText->Text()) && lOk;
  vFreeText = pData.Freetext();

  lOk = vMetalData.LoadFromSource(lLogistics.MetalData()) && lOk;
  lOk = vPrices.LoadFromSource(lSales.PriceTypes()) && lOk;
  vCatID = pData.CatID;
  vCatVersion = pData.CatVersion;
  lOk = vConditions.LoadFromSource(pData.UsedConditions()) && lOk;

  // One line per option mixed into a classified article. The stored
  // pricing type is read: a load asks the cart for nothing.
  vTextInfo.clear();
  // Read before the reset further down, so the option prices follow the pricing type the position
  // had when the load began.
  const QString lListType = vPricingType.vValue;
  for (int i = 0; i < pData.MixerInfos().DataCount(); ++i) {
    const tMixerInfoLMR* lInfo = pData.MixerInfos().GetMixerInfoLMR(i);
    if (!lInfo || lInfo->PType != pmdtOption) continue;
    // Five fields parted by tabs: key, type, option position, option value and price. The tab
    // after the value is written even without a price, so the number of fields stays the same.
    QString lLine = QStringLiteral("Classification=") + lInfo->KEY + QLatin1Char('\t') +
                    QString::number(int(lInfo->PType)) + QLatin1Char('\t') +
                    QString::number(lInfo->OptionPosition) + QLatin1Char('\t') + lInfo->OptionValue +
                    QLatin1Char('\t');
    if (!lListType.isEmpty()) {
      if (const tPartNoPriceType* lType = lInfo->Prices().GetPartNoPriceType(lListType))
        lLine += lType->GetPriceForScaleQty(1).Price.GetAsString();
    }
    vTextInfo << lLine;
  }

  lOk = vTecData.LoadFrom(pData.TecData()) && lOk;
  vCatMasterNode = pData.MasterNode;
  vUseMCLogic = pData.UseMCLogic();

  // Drops what belongs to the order line and not to the article. With the pricing type gone, the
  // next list price question after the load asks the cart again.
  if (pResetData) {
    vReqDeliveryDate = TAtomarDateTime();
    vGroupInfo = TAtomarString();
    vPricingType = TAtomarString();
    vCustomerText = TAtomarString::Create(QString());
  }
  return lOk;
}

// The base checks the type and copies the quantity. The position number is left alone, so loading
// from another position keeps this one's place in the cart; Clone is what carries the number over.
// Unlike a catalogue load, this also takes the manual condition. A new field has to be added here,
// or clones lose it.
bool TSCPositionArticle::LoadFromPosition(const TSCPosition* pData) {
  if (!TSCPosition::LoadFromPosition(pData)) return false;
  // The type check compares numbers from a virtual method; the cast makes sure that the fields
  // read below really exist.
  const auto* lSource = dynamic_cast<const TSCPositionArticle*>(pData);
  if (!lSource) return false;
  TLoadingScope lLoading(*this);
  vPartNoType = lSource->vPartNoType;
  vPartNo = lSource->vPartNo;
  vPartNoBase = lSource->vPartNoBase;
  vEAN = lSource->vEAN;
  vCustPartNo = lSource->vCustPartNo;
  vPartNoSynonym = lSource->vPartNoSynonym;
  vPQty = lSource->vPQty;
  vPQtyUnit = lSource->vPQtyUnit;
  vReqDeliveryDate = lSource->vReqDeliveryDate;
  vDeliveryTime = lSource->vDeliveryTime;
  vMinOrderQty = lSource->vMinOrderQty;
  vSalesGCK = lSource->vSalesGCK;
  vPriceGroupHQ = lSource->vPriceGroupHQ;
  vPriceGroup = lSource->vPriceGroup;
  vProductGroup = lSource->vProductGroup;
  vListCode = lSource->vListCode;
  vRPProd = lSource->vRPProd;
  vRoHS = lSource->vRoHS;
  bool lOk = vWeight.LoadFromSource(lSource->vWeight);
  vECCN = lSource->vECCN;
  vAL = lSource->vAL;
  vCommodityCode = lSource->vCommodityCode;
  vDescription = lSource->vDescription;
  vCustomerText = lSource->vCustomerText;
  vFreeText = lSource->vFreeText;
  vGroupInfo = lSource->vGroupInfo;
  vCatID = lSource->vCatID;
  vCatVersion = lSource->vCatVersion;
  // The stored pricing type: copying asks the source's cart for nothing.
  vPricingType = lSource->vPricingType;
  lOk = vMetalData.LoadFromSource(lSource->vMetalData) && lOk;
  lOk = vPrices.LoadFromSource(lSource->vPrices) && lOk;
  vUseMCLogic = lSource->vUseMCLogic;
  lOk = vConditions.LoadFromSource(lSource->vConditions) && lOk;
  vManualCondition = lSource->vManualCondition;
  vTextInfo = lSource->vTextInfo;
  lOk = vTecData.LoadFrom(lSource->vTecData) && lOk;
  vCatMasterNode = lSource->vCatMasterNode;
  return lOk;
}

// Adds the number, which loading from a position leaves out. If the base copy failed, the cast
// gives null and the empty pointer is passed on.
std::unique_ptr<TSCPosition> TSCPositionArticle::Clone() const {
  std::unique_ptr<TSCPosition> lCopy = TSCPosition::Clone();
  if (auto* lArticle = dynamic_cast<TSCPositionArticle*>(lCopy.get())) lArticle->vPosNumber = vPosNumber;
  return lCopy;
}

void TSCPositionArticle::SetCatalogRelease(const QString& pID, double pVersion) {
  SetCatalogRelease(TAtomarString::Create(pID), TAtomarFloat::Create(pVersion));
}

// Marks which catalogue release the data comes from; HasSpecialState compares both values with the
// cart's current release.
void TSCPositionArticle::SetCatalogRelease(const TAtomarString& pID, const TAtomarFloat& pVersion) {
  vCatID = pID;
  vCatVersion = pVersion;
}

// ---- cart file -------------------------------------------------------------------------

pugi::xml_node TSCPositionArticle::SaveToXML(pugi::xml_node pParent) {
  // The base writes the element with number and quantity. Each name used below has to match the
  // one LoadFromXMLNode looks up, so a renamed element makes carts already saved lose that value.
  pugi::xml_node lNode = TSCPosition::SaveToXML(pParent);
  if (!lNode) return lNode;
  // LoadFromXMLNode refuses an element without exactly this type.
  lNode.append_attribute("type").set_value("article");
  const TPDTLMRConvert& lConvert = Convert();
  // The enum goes into the file as its number, so changing the order of TLMRPartNoType would
  // change the meaning of saved carts.
  TADTConvert::AIntegerToXML(lNode, TAtomarInteger::Create(qint32(vPartNoType)), Key("partnotype"));
  lConvert.PartNoRecToXML(lNode, vPartNo, Key("partno"));
  if (vFreeText.HasValue()) TADTConvert::AStringToXML(lNode, vFreeText, Key("freetext"));
  const QString lBase = vPartNoBase.GetCompleteNumber();
  if (!lBase.isEmpty() && lBase != vPartNo.GetCompleteNumber())
    lConvert.PartNoRecToXML(lNode, vPartNoBase, Key("partnobase"));
  if (vEAN.HasValue()) TADTConvert::AStringToXML(lNode, vEAN, Key("ean"));
  if (vCustPartNo.HasValue()) TADTConvert::AStringToXML(lNode, vCustPartNo, Key("custpartno"));
  if (vPartNoSynonym.HasValue()) TADTConvert::AStringToXML(lNode, vPartNoSynonym, Key("partnosynonym"));
  TADTConvert::AIntegerToXML(lNode, vPQty, Key("priceqty"));
  TADTConvert::AStringToXML(lNode, vPQtyUnit, Key("priceqtyunit"));
  if (vReqDeliveryDate.HasDate())
    TADTConvert::ADateTimeToXML(lNode, vReqDeliveryDate, Key("reqdeliverydate"));
  // The test is for assigned, not for a value above 0: a delivery time of 0 is written, an unknown
  // one is left out.
  if (vDeliveryTime.vAssigned) TADTConvert::AIntegerToXML(lNode, vDeliveryTime, Key("deliverytime"));
  TADTConvert::AIntegerToXML(lNode, vMinOrderQty, Key("minorderqty"));
  TADTConvert::AStringToXML(lNode, vSalesGCK, Key("salesgck"));
  TADTConvert::AStringToXML(lNode, vPriceGroupHQ, Key("pricegrouphq"));
  TADTConvert::AStringToXML(lNode, vPriceGroup, Key("pricegroup"));
  TADTConvert::AStringToXML(lNode, vProductGroup, Key("productgroup"));
  TADTConvert::AStringToXML(lNode, vListCode, Key("listcode"));
  TADTConvert::AStringToXML(lNode, vRPProd, Key("takebackobligation"));
  TADTConvert::ADateTimeToXML(lNode, vRoHS, Key("rohs"));
  lConvert.PartNoWeightToXML(lNode, vWeight, Key("weight"));
  TADTConvert::AStringToXML(lNode, vECCN, Key("eccn"));
  TADTConvert::AStringToXML(lNode, vAL, Key("al"));
  TADTConvert::AStringToXML(lNode, vCommodityCode, Key("commoditycode"));
  TADTConvert::AMultiLangTextToXML(lNode, vDescription, Key("description"));
  TADTConvert::AStringToXML(lNode, vCustomerText, Key("customertext"));
  TADTConvert::StringListToXML(lNode, vTextInfo, Key("additionalinfo"));
  lConvert.MetalDataToXML(lNode, vMetalData, Key("metaldata"));
  TADTConvert::ABooleanToXML(lNode, TAtomarBoolean::Create(vUseMCLogic), Key("mcarticle"));
  lConvert.PartNoPriceTypesToXML(lNode, vPrices, Key("prices"));
  TADTConvert::AStringToXML(lNode, vCatID, Key("catid"));
  TADTConvert::AFloatToXML(lNode, vCatVersion, Key("catversion"));
  lConvert.LMRConditionDataScalesToXML(lNode, vConditions, Key("conditionlist"));
  if (vManualCondition.IsAssigned())
    lConvert.LMRConditionDataToXML(lNode, vManualCondition, Key("manualcondition"));
  if (vGroupInfo.HasValue()) TADTConvert::AStringToXML(lNode, vGroupInfo, Key("groupinfo"));
  // Reads the stored field instead of LPriceTypeTag, so saving does not make the cart determine a
  // pricing type.
  if (vPricingType.HasValue()) TADTConvert::AStringToXML(lNode, vPricingType, Key("pricingtype"));
  lConvert.TecDataListToXML(lNode, vTecData, Key("tecdatalist"));
  TADTConvert::AStringToXML(lNode, vCatMasterNode, Key("catmasternode"));
  return lNode;
}

bool TSCPositionArticle::LoadFromXMLNode(pugi::xml_node pNode) {
  TLoadingScope lLoading(*this);
  // A missing type attribute reads as an empty text in pugixml and is refused like a wrong one.
  if (!TSCPosition::LoadFromXMLNode(pNode) || qstrcmp(pNode.attribute("type").value(), "article") != 0)
    return false;
  const TPDTLMRConvert& lConvert = Convert();
  const TSCNamedChildren lChildren(pNode);
  // The helpers pass one name both to the child lookup and to the converter, so the two cannot
  // drift apart.
  const auto lString = [&](const char* pName) {
    return TADTConvert::XMLToAString(lChildren.Find(pName), Key(pName));
  };
  const auto lInteger = [&](const char* pName) {
    return TADTConvert::XMLToAInteger(lChildren.Find(pName), Key(pName));
  };
  const auto lDate = [&](const char* pName) {
    return TADTConvert::XMLToADateTime(lChildren.Find(pName), Key(pName));
  };

  // Set to unknown first, so that a missing or out-of-range number never becomes an enum value
  // that does not exist. The range check relies on lmrPartNoUnknown and lmrPartNoOlddata being the
  // first and last values.
  vPartNoType = lmrPartNoUnknown;
  const TAtomarInteger lType = lInteger("partnotype");
  if (lType.vAssigned && lType.vValue >= lmrPartNoUnknown && lType.vValue <= lmrPartNoOlddata)
    vPartNoType = TLMRPartNoType(lType.vValue);
  // The base leaves out numbers below 1 when saving, so a position saved without a number comes
  // back as -1.
  vPosNumber = pNode.attribute("number").as_int(-1);

  vPartNo = lConvert.XMLToPartNoRec(lChildren.Find("partno"), Key("partno"));
  vFreeText = lString("freetext");
  vPartNoBase = lConvert.XMLToPartNoRec(lChildren.Find("partnobase"), Key("partnobase"));
  vEAN = lString("ean");
  vCustPartNo = lString("custpartno");
  vPartNoSynonym = lString("partnosynonym");
  vPQty = lInteger("priceqty");
  vPQtyUnit = lString("priceqtyunit");
  vReqDeliveryDate = lDate("reqdeliverydate");
  vDeliveryTime = lInteger("deliverytime");
  vMinOrderQty = lInteger("minorderqty");
  vSalesGCK = lString("salesgck");
  vPriceGroupHQ = lString("pricegrouphq");
  vPriceGroup = lString("pricegroup");
  vProductGroup = lString("productgroup");
  vListCode = lString("listcode");
  vRPProd = lString("takebackobligation");
  vRoHS = lDate("rohs");
  bool lOk = vWeight.LoadFromSource(*lConvert.XMLToPartNoWeight(lChildren.Find("weight"), Key("weight")));
  vECCN = lString("eccn");
  vAL = lString("al");
  vCommodityCode = lString("commoditycode");
  // Without the element the texts are cleared, or a position that is loaded again would keep its
  // former description.
  if (const pugi::xml_node lDescription = lChildren.Find("description"))
    lOk = TADTConvert::XMLToAMultiLangText(lDescription, Key("description"), vDescription) && lOk;
  else
    vDescription.Clear();
  vCustomerText = lString("customertext");
  vTextInfo = TADTConvert::XMLToStringList(lChildren.Find("additionalinfo"), Key("additionalinfo"));
  lOk = vMetalData.LoadFromSource(*lConvert.XMLToMetalData(lChildren.Find("metaldata"), Key("metaldata"))) &&
        lOk;
  vUseMCLogic = IsTrue(TADTConvert::XMLToABoolean(lChildren.Find("mcarticle"), Key("mcarticle")));
  lOk =
      vPrices.LoadFromSource(*lConvert.XMLToPartNoPriceTypes(lChildren.Find("prices"), Key("prices"))) && lOk;
  vCatID = lString("catid");
  vCatVersion = TADTConvert::XMLToAFloat(lChildren.Find("catversion"), Key("catversion"));
  vConditions = lConvert.XMLToLMRConditionDataScales(lChildren.Find("conditionlist"), Key("conditionlist"));
  vManualCondition =
      lConvert.XMLToLMRConditionData(lChildren.Find("manualcondition"), Key("manualcondition"));
  vGroupInfo = lString("groupinfo");
  vPricingType = lString("pricingtype");
  lOk =
      vTecData.LoadFrom(*lConvert.XMLToTecDataList(lChildren.Find("tecdatalist"), Key("tecdatalist"))) && lOk;
  vCatMasterNode = lString("catmasternode");
  // Has to come last, as it needs the prices, the price quantity and unit, and the pricing type.
  // It still runs under vLoading, so finding the currency asks the cart for nothing.
  CompleteLegacyPriceTypes();
  return lOk;
}

// Fills in price types from carts that stored neither a price quantity nor a unit with the type. A
// type that has either of them is left as it is.
void TSCPositionArticle::CompleteLegacyPriceTypes() {
  for (int i = 0; i < vPrices.PriceTypeCount(); ++i) {
    tPartNoPriceType* lType = vPrices.GetPartNoPriceTypeNr(i);
    if (!lType || lType->PriceQty.vValue != 0 || !lType->QtyUnit.vValue.isEmpty()) continue;
    // Surcharges, whose tags start with "MS", are priced per single unit, the others per the
    // article's price quantity. With a price quantity of 100, "MSCU" gets 1, while "CP" and "CPMS"
    // get 100. Without the 1, GetPrice would fall back to the article's quantity and divide the
    // surcharge by 100.
    lType->PriceQty = lType->PType().startsWith(QLatin1String("MS")) ? TAtomarInteger::Create(1)
                                                                     : TAtomarInteger::Create(vPQty.vValue);
    lType->QtyUnit = vPQtyUnit;
    // A currency the type has is kept.
    if (lType->PCur.vValue.isEmpty()) lType->PCur = TAtomarString::Create(GetPriceCurrencyISO());
  }
}

// Writes the position as an "item" for the upload. Options and free text do not fit into
// attributes of the item here but follow as "edi_text" children, told apart by EDITYPE "B" and
// "E".
pugi::xml_node TSCPositionArticle::GetAsBazaarUploadXMLNode(pugi::xml_node pParent) const {
  pugi::xml_node lNode = pParent.append_child("item");
  lNode.append_attribute("LINE_ITEMNUMBER").set_value(vPosNumber);
  SetAttr(lNode, "PRODUCT_ID", vPartNo.Value());
  SetAttr(lNode, "CUSTOMER_PRODUCT_ID", vCustPartNo.vValue);
  lNode.append_attribute("QUANTITY").set_value(vPosQty);
  if (vReqDeliveryDate.HasDate()) SetAttr(lNode, "DELIVERY_DATE", vReqDeliveryDate.ValueAsUSDateStr());
  if (!vPartNo.Options().isEmpty()) {
    pugi::xml_node lOptions = AppendTextChild(lNode, "edi_text", vPartNo.Options());
    lOptions.append_attribute("EDITYPE").set_value("B");
  }
  // The article number decides whether a free text is sent; the text itself comes from vFreeText
  // and is HTML-encoded first.
  if (vPartNo.HasFreetext()) {
    pugi::xml_node lText = AppendTextChild(lNode, "edi_text", HTMLEncodeText(vFreeText.vValue));
    lText.append_attribute("EDITYPE").set_value("E");
  }
  return lNode;
}

// ---- values by name -----------------------------------------------------------------------

QString TSCPositionArticle::GetValueFromName(const QString& pName) {
  // Splits the name at its first dot: "metalsurcharge.cu" gives the key "METALSURCHARGE" and
  // leaves "CU" in lQualifier. Names are upper case by now, so a new one has to be compared in
  // upper case. Price names may ask the cart for its pricing type, and an unknown name gives an
  // empty text.
  QString lQualifier = NormalizedValueName(pName);
  const QString lKey = CutToken(lQualifier, QStringLiteral("."));

  if (lKey == QLatin1String("POSNO")) return QString::number(vPosNumber);
  if (lKey == QLatin1String("PARTNO")) return vPartNo.GetCompleteNumber();
  if (lKey == QLatin1String("PARTNOBASE")) return vPartNoBase.GetCompleteNumber();
  if (lKey == QLatin1String("ORDERQTY")) return QString::number(vPosQty);
  if (lKey == QLatin1String("PRICINGTYPE")) return LPriceTypeTag();
  if (lKey == QLatin1String("PRICINGTYPENUM")) {
    bool lNumber = false;
    // Skips the two leading characters and reads the rest as a number, which drops leading zeros:
    // a type ending in "07" after them gives "7". If the rest is no number, the text is empty.
    const int lValue = LPriceTypeTag().mid(2).toInt(&lNumber);
    return lNumber ? QString::number(lValue) : QString();
  }
  if (lKey == QLatin1String("GROUPINFO")) return vGroupInfo.vValue;
  // The arguments are price kind and quantity kind. LISTPRICE is the listed price for the whole
  // price quantity, whereas the UNITPRICE names give the price of one unit and the POSPRICE names
  // the total. Kind 11 includes metal, kind 9 does not.
  if (lKey == QLatin1String("LISTPRICE")) return PriceText(GetPrice(2, 1));
  if (lKey == QLatin1String("UNITPRICE")) return PriceText(GetPrice(1, 0));
  if (lKey == QLatin1String("POSPRICE")) return PriceText(GetPrice(11, 2));
  if (lKey == QLatin1String("POSPRICENOMETAL")) return PriceText(GetPrice(9, 2));
  if (lKey == QLatin1String("CUSTOMERUNITPRICE")) return PriceText(GetPrice(11, 0));
  if (lKey == QLatin1String("CUSTOMERUNITPRICENOMETAL")) return PriceText(GetPrice(9, 0));
  // The qualifier picks the metal. All of them give the surcharge for the whole position except
  // UNITALL, which gives it for one unit; without a known qualifier the text is empty.
  if (lKey == QLatin1String("METALSURCHARGE")) {
    if (lQualifier == QLatin1String("AG")) return PriceText(GetPrice(4, 2));
    if (lQualifier == QLatin1String("AL")) return PriceText(GetPrice(3, 2));
    if (lQualifier == QLatin1String("CU")) return PriceText(GetPrice(5, 2));
    if (lQualifier == QLatin1String("ALL")) return PriceText(GetPrice(8, 2));
    if (lQualifier == QLatin1String("UNITALL")) return PriceText(GetPrice(8, 0));
    return QString();
  }
  if (lKey == QLatin1String("CURRENCY")) return GetPriceCurrencyISO();
  if (lKey == QLatin1String("HASPRICESCALES")) {
    const TPartNoPriceTypeLMR* lType = GetPriceType(2);
    // A single scale is just the plain price, so scales are reported from two on.
    return (lType && lType->PriceScaleCount() > 1) ? QStringLiteral("1") : QStringLiteral("0");
  }
  if (lKey == QLatin1String("ISNETPRICE")) {
    const TPartNoPriceTypeLMR* lType = GetPriceType(11);
    return (lType && lType->IsNetprice) ? QStringLiteral("1") : QStringLiteral("0");
  }
  if (lKey == QLatin1String("REBATE1") || lKey == QLatin1String("REBATE2")) {
    const TLMRConditionData lCondition = CurrentCondition();
    // A rebate on request gives an empty text, so that it is not read as a rebate of 0.
    if (lCondition.RebateOnRequest) return QString();
    return (lKey == QLatin1String("REBATE1") ? lCondition.Condition1 : lCondition.Condition2).ValueAsStrF(3);
  }
  if (lKey == QLatin1String("CUSTPARTNO")) return vCustPartNo.vValue;
  if (lKey == QLatin1String("EAN")) return vEAN.vValue;
  if (lKey == QLatin1String("PARTNOSYNONYM")) return vPartNoSynonym.vValue;
  if (lKey == QLatin1String("PRICEQTY")) return IntegerText(vPQty);
  if (lKey == QLatin1String("PRICEQTYUNIT")) return vPQtyUnit.vValue;
  if (lKey == QLatin1String("MINORDERQTY")) return IntegerText(vMinOrderQty);
  if (lKey == QLatin1String("DELIVERYTIME")) return IntegerText(vDeliveryTime);
  if (lKey == QLatin1String("REQDELIVERYDATE")) return vReqDeliveryDate.ValueAsStrF(false);
  if (lKey == QLatin1String("WEIGHT"))
    return IsTrue(vWeight.OnRequest()) ? QString() : vWeight.Value().ValueAsStrF(2);
  if (lKey == QLatin1String("WEIGHTUNIT")) return vWeight.WUnit().vValue;
  if (lKey == QLatin1String("ECCN")) return vECCN.vValue;
  if (lKey == QLatin1String("AL")) return vAL.vValue;
  if (lKey == QLatin1String("COMMODITYCODE")) return vCommodityCode.vValue;
  if (lKey == QLatin1String("SALESGCK")) return vSalesGCK.vValue;
  if (lKey == QLatin1String("PRICEGROUP")) return vPriceGroup.vValue;
  if (lKey == QLatin1String("PRICEGROUPHQ")) return vPriceGroupHQ.vValue;
  if (lKey == QLatin1String("LISTCODE")) return vListCode.vValue;
  if (lKey == QLatin1String("PRODUCTGROUP")) return vProductGroup.vValue;
  if (lKey == QLatin1String("DESCRIPTION")) {
    // The qualifier is the language, as in "description.de", and arrives here in upper case.
    const TLangText* lText = vDescription.GetAsLangText(lQualifier);
    return lText ? lText->Text().vValue : QString();
  }
  if (lKey == QLatin1String("FREETEXT")) return vFreeText.vValue;
  if (lKey == QLatin1String("INFO")) return vCustomerText.vValue;
  if (lKey == QLatin1String("CLASSIFICATIONTEXT")) {
    QString lText;
    for (const QString& lLine : vTextInfo) lText += lLine + kCRLF;
    return lText;
  }
  if (lKey == QLatin1String("ROHHS")) return vRoHS.ValueAsStrF(false);
  if (lKey == QLatin1String("RPPROD")) return vRPProd.vValue;
  if (lKey == QLatin1String("METALFACTOR")) return vMetalData.MetalFactor.vValue;
  if (lKey == QLatin1String("ROHABS")) return vMetalData.FlagRawMatAbs.vValue;
  if (lKey == QLatin1String("METALDATA")) return MetalDataValue(lQualifier);
  return QString();
}

QString TSCPositionArticle::MetalDataValue(const QString& pQualifier) const {
  // A copy, because CutToken shortens the text it is given. For "METALDATA.NOTATION_CU.PRICE" the
  // caller has cut off the first part; here lSubKey becomes "NOTATION_CU" and lRest keeps "PRICE".
  QString lRest = pQualifier;
  const QString lSubKey = CutToken(lRest, QStringLiteral("."));
  if (lSubKey.startsWith(QLatin1String("ZDXG_R"))) {
    // The first metal whose "_" and symbol occur in the name picks the raw material entry; the
    // entry then gets the full name to find the value. With none of the five metals in it, the
    // text is empty.
    for (const char* lMetal : {"AG", "AL", "CU", "PB", "AU"}) {
      if (!lSubKey.contains(QLatin1Char('_') + QLatin1String(lMetal))) continue;
      const tRawMatEntry* lEntry = vMetalData.GetRawMatEntryFromKey(QLatin1String(lMetal));
      return lEntry ? lEntry->GetValueFromPMDName(lSubKey) : QString();
    }
    return QString();
  }
  if (lSubKey.startsWith(QLatin1String("PERCENT_"))) {
    // "PERCENT_" has 8 characters, so the two after it are the metal: "PERCENT_CU" reads the entry
    // for CU.
    const tRawMatEntry* lEntry = vMetalData.GetRawMatEntryFromKey(lSubKey.mid(8, 2));
    if (!lEntry || !lEntry->Assigned()) return QString();
    const tRawMatEntryPercentData* lPercent = lEntry->GetPercentData(1);
    if (!lPercent || !lPercent->Percent.vAssigned) return QString();
    // The share is stored in percent but given as a fraction: 85 becomes 0.85.
    return TAtomarFloat::Create(lPercent->Percent.vValue / 100).ValueAsStrF(3);
  }
  if (lSubKey.startsWith(QLatin1String("NOTATION_"))) {
    // "NOTATION_" has 9 characters, and the metal follows it. The part after the next dot chooses
    // the date or the price of the notation; anything else falls through to the empty text.
    const TMetalNotation lNotation = vMetalData.GetMetalNotationByString(lSubKey.mid(9, 2));
    if (lNotation.MetalType == rmtNone) return QString();
    if (lRest == QLatin1String("DATE"))
      return TAtomarDateTime::Create(lNotation.TimeStamp).ValueAsStrF(false);
    if (lRest == QLatin1String("PRICE"))
      return TAtomarCurrency::Create(lNotation.Price).ValueAsStrF(QString(), 2);
  }
  return QString();
}
