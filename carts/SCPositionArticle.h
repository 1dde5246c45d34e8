#pragma once
// One article in a cart: its order number with options, quantity and
// position number, and a copy of the article data the cart needs without
// the catalogue (texts, weight, export data, price types with scales, the
// customer's conditions, metal and technical data). It computes the prices
// windows, prints and exports show, tells its special states, describes
// itself, answers values by field name and writes and reads its part of
// the cart file.
//
// It prices nothing itself: a recalculation is asked of the cart through
// the recalculation hook of the root (SCPositionGroup.h), which fills the
// price types, conditions and pricing type. Loads never ask for one.
//
// Price kinds (GetPrice and the other price questions) and their price
// types: 1 the current unit price (that of 9 under a net-price condition,
// else that of 2), 2 the list price (the pricing type, "CP" when that type
// is missing or hidden), 3 "MSAL", 4 "MSAG", 5 "MSCU", 6 "MSND", 7 "MSDY",
// 8 "MS", 9 and 10 "CP", 11 and 12 "CPMS", 13 "MS"; 10, 12 and 13 are
// skipped in sums when unpriced. Quantity kinds: 0 the unit price, 1 the
// listed price per price unit, 2 the position total. Every step is one
// exact multiply-divide at four decimals, halves to even.
//
// Special states: 101 unknown article, 102 customer article, 103 requested
// date not reachable, 104 quantity not a multiple of the minimum order
// quantity, 105 data of another catalogue release.
#include <QString>
#include <QStringList>
#include <memory>

#include "articles/LMRConditionsController.h"
#include "articles/PartNoDataToolClasses.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDPriceControllerLMR.h"
#include "articles/PartNoRec.h"
#include "articles/PartNoTecData.h"
#include "carts/SCPosition.h"

class TSCPositionArticle : public TSCPosition {
 public:
  static constexpr int kStateUnknownArticle = 101;
  static constexpr int kStateCustomerArticle = 102;
  static constexpr int kStateDeliveryDate = 103;
  static constexpr int kStateMinOrderQty = 104;
  static constexpr int kStateOtherRelease = 105;

  TSCPositionArticle();

  int GetPosType() const override { return kPosTypeArticle; }
  // Without a manual condition a new quantity asks for new customer prices.
  void SetPosQty(qint32 Value) override;
  qint32 GetPosNumber() const override { return vPosNumber; }
  QString GetPosContentName() const override { return vPartNo.GetCompleteNumber(); }
  QString GetPosContentDescription(int pTarget) const override;
  QString GetPosContentInfotext() const override { return QString(); }
  QString GetPosQtyUnit() override { return GetPriceQtyUnit(11); }
  TAtomarCurrency GetPrice(int pType, int pQtyType) override;
  qint32 GetPriceQty(int pType) override;
  QString GetPriceQtyUnit(int pType) override;
  QString GetPriceCurrencyISO() override;
  qint32 GetOwnHighestPosNum() const override { return vPosNumber; }
  // The piece weight times the quantity.
  const TWeight& GetWeight() override;
  bool HasSpecialState(int pState) const override;
  bool HasSpecialStateType(TSCPosSpecialStateType pSType) const override;
  // False, and the copy partial, when a part could not be copied.
  bool LoadFromPosition(const TSCPosition* pData) override;
  bool LoadFromXMLNode(pugi::xml_node pNode) override;
  std::unique_ptr<TSCPosition> CreateNew() const override { return std::make_unique<TSCPositionArticle>(); }
  // The copy keeps the position number too.
  std::unique_ptr<TSCPosition> Clone() const override;
  pugi::xml_node SaveToXML(pugi::xml_node pParent) override;
  bool RecalculateData() override { return RecalcData(this, kSCRecalcData); }
  QString GetValueFromName(const QString& pName) override;
  void SetValueToName(const QString& pName, const QString& pData) override {}

  // The price type of a kind, or none.
  TPartNoPriceTypeLMR* GetPriceType(int pType);
  void InitPriceResult(int pType, TAtomarCurrency& Result) const;
  // Fills the position from loaded catalogue data; pResetData also resets
  // the user's inputs (requested date, group info, pricing type, text).
  bool LoadFromRawData(const tPartNoPMDRawDataLMR& pData, bool pResetData);
  bool LoadFrom(const tPartNoPMDRawDataLMR& pData, bool pResetData);
  using TSCPosition::LoadFrom;

  bool RecalculatePrices() { return RecalcData(this, kSCRecalcPrices); }
  bool Reload() { return RecalcData(this, kSCReload); }
  void SetCatalogRelease(const QString& pID, double pVersion);
  void SetCatalogRelease(const TAtomarString& pID, const TAtomarFloat& pVersion);
  // The shop upload item, appended to pParent.
  pugi::xml_node GetAsBazaarUploadXMLNode(pugi::xml_node pParent) const;

  // The manual condition when it is manual and holds data, else the
  // condition for the quantity.
  TLMRConditionData CurrentCondition() const;
  // 9 under a net-price condition, else 2.
  int CurrentUnitPriceType() const;
  // The pricing type; when it is empty the cart is asked for it first
  // (once, and never while loading).
  QString LPriceTypeTag();
  void SetLPriceTypeTag(const QString& pValue) { vPricingType = TAtomarString::Create(pValue); }
  // The stored pricing type, asking nobody.
  const TAtomarString& PricingType() const { return vPricingType; }

  void SetPosNumber(qint32 pValue);
  TLMRPartNoType PartNoType() const { return vPartNoType; }
  void SetPartNoType(TLMRPartNoType pValue) { vPartNoType = pValue; }
  const tPartNoRec& PartNo() const { return vPartNo; }
  void SetPartNo(const tPartNoRec& pValue) { vPartNo = pValue; }
  const tPartNoRec& PartNoBase() const { return vPartNoBase; }
  void SetPartNoBase(const tPartNoRec& pValue) { vPartNoBase = pValue; }
  const TAtomarDateTime& ReqDeliveryDate() const { return vReqDeliveryDate; }
  void SetReqDeliveryDate(const TAtomarDateTime& pValue) { vReqDeliveryDate = pValue; }
  const TAtomarString& CustomerText() const { return vCustomerText; }
  void SetCustomerText(const TAtomarString& pValue) { vCustomerText = pValue; }
  const TAtomarString& FreeText() const { return vFreeText; }
  void SetFreeText(const TAtomarString& pValue) { vFreeText = pValue; }
  const TAtomarString& GroupInfo() const { return vGroupInfo; }
  void SetGroupInfo(const TAtomarString& pValue) { vGroupInfo = pValue; }
  const TLMRConditionData& ManualCondition() const { return vManualCondition; }
  // A copy; the cart does not count it as a change.
  void SetManualCondition(const TLMRConditionData& pValue) { vManualCondition = pValue; }
  bool UseMCLogic() const { return vUseMCLogic; }
  void SetUseMCLogic(bool pValue) { vUseMCLogic = pValue; }

  // Setters for positions filled from outside the catalogue (imports).
  void SetEAN(const TAtomarString& pValue) { vEAN = pValue; }
  void SetCustPartNo(const TAtomarString& pValue) { vCustPartNo = pValue; }
  void SetPQty(const TAtomarInteger& pValue) { vPQty = pValue; }
  void SetPQtyUnit(const TAtomarString& pValue) { vPQtyUnit = pValue; }
  void SetDeliveryTime(const TAtomarInteger& pValue) { vDeliveryTime = pValue; }
  void SetMinOrderQty(const TAtomarInteger& pValue) { vMinOrderQty = pValue; }
  void SetPriceGroup(const TAtomarString& pValue) { vPriceGroup = pValue; }
  void SetProductGroup(const TAtomarString& pValue) { vProductGroup = pValue; }
  void SetListCode(const TAtomarString& pValue) { vListCode = pValue; }
  void SetRPProd(const TAtomarString& pValue) { vRPProd = pValue; }
  void SetRoHS(const TAtomarDateTime& pValue) { vRoHS = pValue; }
  void SetECCN(const TAtomarString& pValue) { vECCN = pValue; }
  void SetAL(const TAtomarString& pValue) { vAL = pValue; }
  void SetCommodityCode(const TAtomarString& pValue) { vCommodityCode = pValue; }
  TWeight& Weight() { return vWeight; }
  TMultiLangText& Description() { return vDescription; }

  const TAtomarString& EAN() const { return vEAN; }
  const TAtomarString& CustPartNo() const { return vCustPartNo; }
  const TAtomarString& PartNoSynonym() const { return vPartNoSynonym; }
  const TAtomarInteger& PQty() const { return vPQty; }
  const TAtomarString& PQtyUnit() const { return vPQtyUnit; }
  const TAtomarInteger& DeliveryTime() const { return vDeliveryTime; }
  const TAtomarInteger& MinOrderQty() const { return vMinOrderQty; }
  const TAtomarString& PriceGroupHQ() const { return vPriceGroupHQ; }
  const TAtomarString& PriceGroup() const { return vPriceGroup; }
  const TAtomarString& SalesGCK() const { return vSalesGCK; }
  const TAtomarString& ProductGroup() const { return vProductGroup; }
  const TAtomarString& ListCode() const { return vListCode; }
  const TAtomarString& RPProd() const { return vRPProd; }
  const TAtomarDateTime& RoHS() const { return vRoHS; }
  // The weight of one piece.
  const TWeight& Weight() const { return vWeight; }
  const TAtomarString& ECCN() const { return vECCN; }
  const TAtomarString& AL() const { return vAL; }
  const TAtomarString& CommodityCode() const { return vCommodityCode; }
  const TMultiLangText& Description() const { return vDescription; }
  TMetalDataLMR& MetalData() { return vMetalData; }
  const TMetalDataLMR& MetalData() const { return vMetalData; }
  TPartNoPriceTypesLMR& Prices() { return vPrices; }
  const TPartNoPriceTypesLMR& Prices() const { return vPrices; }
  const QStringList& TextInfo() const { return vTextInfo; }
  TLMRConditionDataScales& Conditions() { return vConditions; }
  const TLMRConditionDataScales& Conditions() const { return vConditions; }
  const TAtomarString& CatID() const { return vCatID; }
  const TAtomarFloat& CatVersion() const { return vCatVersion; }
  const TAtomarString& CatMasterNode() const { return vCatMasterNode; }
  const tPartNoTecDataList& TecData() const { return vTecData; }
  // Its clock can be replaced for the date check (state 103).
  tDeliveryClass& DeliveryClass() const { return vDeliveryClass; }

 private:
  QString PriceTypeTag(int pType);
  // Completes price types of older files that lack price unit and unit.
  void CompleteLegacyPriceTypes();
  QString MetalDataValue(const QString& pQualifier) const;

  qint32 vPosNumber = 0;
  TLMRPartNoType vPartNoType = lmrPartNoUnknown;
  tPartNoRec vPartNo;
  tPartNoRec vPartNoBase;
  TAtomarString vEAN;
  TAtomarString vPartNoSynonym;
  TAtomarInteger vPQty;
  TAtomarString vPQtyUnit;
  TAtomarDateTime vReqDeliveryDate;
  TAtomarInteger vDeliveryTime;
  TAtomarInteger vMinOrderQty;
  TAtomarString vPriceGroupHQ;
  TAtomarString vPriceGroup;
  TAtomarString vSalesGCK;
  TAtomarString vProductGroup;
  TAtomarString vListCode;
  TAtomarString vRPProd;
  TAtomarDateTime vRoHS;
  TWeight vWeight;
  TAtomarString vECCN;
  TAtomarString vAL;
  TAtomarString vCommodityCode;
  TMultiLangText vDescription;
  TAtomarString vCustomerText;
  TAtomarString vFreeText;
  TMetalDataLMR vMetalData;
  TPartNoPriceTypesLMR vPrices;
  QStringList vTextInfo;
  TLMRConditionDataScales vConditions;
  TLMRConditionData vManualCondition;
  // Set from DeliveryTime for each check.
  mutable tDeliveryClass vDeliveryClass;
  TAtomarString vGroupInfo;
  TAtomarString vPricingType;
  TAtomarString vCatID;
  TAtomarFloat vCatVersion;
  TAtomarString vCatMasterNode;
  tPartNoTecDataList vTecData;
  bool vUseMCLogic = false;
  TAtomarString vCustPartNo;
  // A request for the pricing type is under way.
  bool vPricingTypeRequested = false;
};
