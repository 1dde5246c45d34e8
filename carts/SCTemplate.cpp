/*
 * Holds a cart document, made of a header and a tree of positions that report their changes back,
 * with its order and offer variants and its XML form. Init must run first: it creates both parts
 * through factories the variants override, and the other methods use them unchecked. Changes reach
 * SetModified, which counts them, stamps the header and triggers the autosave. While vDataMode is
 * cdmLoad such reports are ignored, so loading and recalculating set that mode and return to
 * cdmWork at the end. Texts, recalculation and outside data come through hooks that may be unset.
 */
#include "carts/SCTemplate.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include "carts/SCXmlEntries.h"
#include "customers/XMLToAtomarDataTypes.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/values/WindowsInfo.h"

namespace {

QString Key(const char* pName) { return QString::fromLatin1(pName); }

// Counted changes between two autosave attempts.
constexpr int kAutosaveEvery = 10;
// Price kind of "CPMS" per position total.
constexpr int kPriceKindCPMS = 11;
constexpr int kQtyKindTotal = 2;

}  // namespace

// ---- TSCTemplate --------------------------------------------------------------

TSCTemplate::~TSCTemplate() {
  // The root tells nothing while its children go.
  vPositions.reset();
}

void TSCTemplate::Init() {
  // Reports from the new parts while they are set up are ignored in this mode, so a fresh cart
  // starts unmodified.
  vDataMode = cdmLoad;
  vHeader = CreateHeaderObject();
  vHeader->Init();
  vPositions = CreatePositionsObject();
  // Empties the header and the positions, so both must have been created by now.
  Clear();
  vModifiedCount = 0;
  vDataMode = cdmWork;
}

std::unique_ptr<TSCHeader> TSCTemplate::CreateHeaderObject() {
  // The lambdas keep this and look at the hooks when they are called, so a hook set after Init
  // still takes effect. The header must not outlive the cart.
  return std::make_unique<TSCHeader>(
      [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
        return HookText(OnGetLString, pKey, pDefault, pLangISO);
      },
      [this](TSCHeader*) { SetModified(true); }, [this] { return Modified(); });
}

std::unique_ptr<TSCPositionGroup> TSCTemplate::CreatePositionsObject() {
  // The root asks the cart through these callbacks instead of knowing it. An unset recalculation
  // hook answers false, an unset language hook an empty string.
  return TSCPositionGroup::CreateAsRoot(
      [this] { return OnGetDataLangISO ? OnGetDataLangISO() : QString(); },
      [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
        return HookText(OnGetLString, pKey, pDefault, pLangISO);
      },
      [this](TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
        return OnRecalcData && OnRecalcData(pPosition, pFlags);
      },
      [this](TSCPosition*) { SetModified(true); }, [this] { return Modified(); },
      [this] { return IsReadonly(); }, [this] { return CurrentCatID; }, [this] { return CurrentCatVersion; });
}

// An unknown type has no extension, and MakeFilepath then returns the bare name behind the path.
QString TSCTemplate::ExtensionOfType(qint32 pOrderType) {
  switch (pOrderType) {
    case kSCTypeError:
      return QStringLiteral(".error");
    case kSCTypeOrder:
      return QStringLiteral(".order");
    case kSCTypeOffer:
      return QStringLiteral(".offer");
    case kSCTypeTemplate:
      return QStringLiteral(".template");
    default:
      return QString();
  }
}

// "carts" and "A" with kSCTypeOffer give "carts/A.offer"; a slash already at the end of the path
// is not doubled.
QString TSCTemplate::MakeFilepath(qint32 pOrderType, const QString& pPath, const QString& pName) {
  QString lPath = pPath;
  if (!lPath.endsWith(QLatin1Char('/'))) lPath += QLatin1Char('/');
  return lPath + pName + ExtensionOfType(pOrderType);
}

qint32 TSCTemplate::GetOrderTypeFromXML(const pugi::xml_document& pXML) {
  const pugi::xml_node lRoot = pXML.document_element();
  const TAtomarInteger lType =
      TADTConvert::XMLToAInteger(FindNamedChild(lRoot, "ordertype"), Key("ordertype"));
  // A document without an order type counts as kSCTypeError, so LoadFrom does not take it for an
  // order, offer or template.
  return lType.vAssigned ? lType.vValue : kSCTypeError;
}

// The autosave is first tried at the 10th change. If it succeeds, counting starts again at 0; if
// it fails, the next try comes at 20, so a failing save is not repeated with every change. While
// vAutosaveHeld is set the count goes on, and the first change after its release tries at once if
// the threshold has been reached.
void TSCTemplate::SetModified(bool pValue) {
  if (vDataMode != cdmWork) return;
  if (pValue) {
    ++vModifiedCount;
    vHeader->SetLastChangeBy(GetWindowsUserName());
    vHeader->LastChangeAt = TAtomarDateTime::Create(QDateTimeToDateTime(QDateTime::currentDateTime()));
    // Called after the stamp and before the autosave, so a listener sees the new change data and a
    // count that includes this change.
    if (OnDataChange) OnDataChange(this);
  } else {
    vModifiedCount = 0;
    vAutosaveAt = kAutosaveEvery;
  }
  if (!vAutosaveHeld && vModifiedCount >= vAutosaveAt && OnDoAutosave) {
    if (OnDoAutosave(this)) {
      vModifiedCount = 0;
      vAutosaveAt = kAutosaveEvery;
    } else {
      vAutosaveAt = vModifiedCount + kAutosaveEvery;
    }
  }
}

void TSCTemplate::Clear() {
  Name.SetValue(QString());
  LocationPath.SetValue(QString());
  vModifiedCount = 0;
  vAutosaveAt = kAutosaveEvery;
  vHeader->Clear();
  vPositions->Clear();
}

// Copies name, path, positions and header, the header only if the positions could be loaded. pData
// must be another cart, because the own positions are cleared before the source is read.
// Exceptions end as false, so work mode is restored in any case.
bool TSCTemplate::LoadFrom(const TSCTemplate* pData) {
  if (!pData) return false;
  vDataMode = cdmLoad;
  bool lResult = false;
  try {
    Name = pData->Name;
    LocationPath = pData->LocationPath;
    vPositions->Clear();
    if (vPositions->LoadFromPosition(pData->Positions())) lResult = vHeader->LoadFrom(pData->Header());
  } catch (...) {
    lResult = false;
  }
  // Counted directly and not through SetModified: the cart is now modified, even after a failure,
  // but its change stamp is left alone and neither OnDataChange nor the autosave runs.
  ++vModifiedCount;
  vDataMode = cdmWork;
  return lResult;
}

bool TSCTemplate::LoadFrom(const pugi::xml_document& pXML) {
  // Checked before anything is touched, so a document refused here leaves the cart as it was. A
  // failure further down comes after the old positions were cleared.
  if (CartXMLTooDeep(pXML)) {
    TLogInfo::AddLog(
        QStringLiteral("cart document nested deeper than %1 levels; not loaded").arg(kMaxCartXMLDepth));
    return false;
  }
  vDataMode = cdmLoad;
  bool lResult = false;
  try {
    const qint32 lStoredType = GetOrderTypeFromXML(pXML);
    const pugi::xml_node lRoot = pXML.document_element();
    vPositions->Clear();
    // The cast picks the base class's LoadFrom, which takes the XML node.
    if (static_cast<TSCPosition*>(vPositions.get())->LoadFrom(lRoot.child("position"))) {
      // From a cart of another type only the positions are taken: an order reading an offer's
      // document keeps its own name and header, and that counts as success.
      if (lStoredType == OrderType()) {
        Name = TADTConvert::XMLToAString(FindNamedChild(lRoot, "ordername"), Key("ordername"));
        lResult = vHeader->LoadFrom(lRoot.child("header"));
      } else {
        lResult = true;
      }
    }
  } catch (...) {
    lResult = false;
  }
  vDataMode = cdmWork;
  return lResult;
}

pugi::xml_node TSCTemplate::SaveHeaderToXML(pugi::xml_node pParent) const {
  return vHeader->SaveToXML(pParent);
}

// Writes the elements that LoadFrom reads back: name, type, header and positions. The result is
// null when the header or the positions could not be written, so the caller must test it before
// replacing a stored file.
std::unique_ptr<pugi::xml_document> TSCTemplate::SaveToXML() const {
  auto lXML = std::make_unique<pugi::xml_document>();
  pugi::xml_node lDecl = lXML->append_child(pugi::node_declaration);
  lDecl.append_attribute("version").set_value("1.0");
  lDecl.append_attribute("encoding").set_value("UTF-8");
  pugi::xml_node lRoot = lXML->append_child("shoppingcart");
  lRoot.append_attribute("version").set_value("1.00.00");
  TADTConvert::AStringToXML(lRoot, Name, Key("ordername"));
  TADTConvert::AIntegerToXML(lRoot, TAtomarInteger::Create(OrderType()), Key("ordertype"));
  // A part that could not be written would make a shorter cart.
  if (!SaveHeaderToXML(lRoot)) return nullptr;
  if (!vPositions->SaveToXML(lRoot)) return nullptr;
  return lXML;
}

QString TSCTemplate::DataExchange(TSCDataExchangeCommand pCommand, const QString& pParam) const {
  return OnDataExchange ? OnDataExchange(pCommand, pParam).toString() : QString();
}

qint32 TSCTemplate::GetPositionStepWidth() const {
  bool lIsNumber = false;
  // An unset hook gives an empty string, which is no number and leads to the default of 10, as any
  // other text does.
  const qint32 lStep = DataExchange(cmdPosStepWidth, QString()).trimmed().toInt(&lIsNumber);
  return lIsNumber ? lStep : 10;
}

bool TSCTemplate::RecalcPositions() {
  return RecalcPositions(TSCRecalcFlags{rfReloadData, rfReloadConditions, rfCalculateMetalSurcharges,
                                        rfCalculateCustomerPrices});
}

bool TSCTemplate::RecalcPositions(TSCRecalcFlags pFlags) {
  return RecalcPositions(vPositions->GetPosNumberList(), pFlags);
}

// Takes one position number per line and passes over lines that hold no positive number: "10", "",
// "x", "20" recalculates 10 and 20. A number without an article position, or an unset hook, makes
// the result false, but the remaining lines are still worked through. An exception ends the loop.
bool TSCTemplate::RecalcPositions(const QString& pPosNumberList, TSCRecalcFlags pFlags) {
  vDataMode = cdmLoad;
  bool lResult = true;
  try {
    for (const QString& lLine : pPosNumberList.split(QLatin1Char('\n'))) {
      bool lIsNumber = false;
      const qint32 lNumber = lLine.trimmed().toInt(&lIsNumber);
      if (!lIsNumber || lNumber <= 0) continue;
      TSCPositionArticle* lPosition = vPositions->FindPositionFromPosNumber(lNumber);
      const bool lDone = lPosition && OnRecalcData && OnRecalcData(lPosition, pFlags);
      // lDone is worked out before this line, so an earlier failure does not keep later positions
      // from being recalculated.
      lResult = lResult && lDone;
    }
  } catch (...) {
    lResult = false;
  }
  vDataMode = cdmWork;
  // Has to follow the return to work mode, or it would be ignored. The whole run thus counts as
  // one change, however many positions it touched.
  SetModified(true);
  return lResult;
}

// Works on the given objects instead of looking numbers up. An item that is not an article, such
// as a group, makes the result false. The list is walked directly, so OnRecalcData must not add to
// it or remove from it meanwhile.
bool TSCTemplate::RecalcPositions(const TSCPositionList& pPositions, TSCRecalcFlags pFlags) {
  vDataMode = cdmLoad;
  bool lResult = true;
  try {
    for (TSCPosition* lItem : pPositions.AsVector()) {
      auto* lPosition = dynamic_cast<TSCPositionArticle*>(lItem);
      const bool lDone = lPosition && OnRecalcData && OnRecalcData(lPosition, pFlags);
      lResult = lResult && lDone;
    }
  } catch (...) {
    lResult = false;
  }
  vDataMode = cdmWork;
  SetModified(true);
  return lResult;
}

// An unassigned or on-request total is returned as it is, and a rebate of zero or below changes
// nothing.
TAtomarCurrency TSCTemplate::CalculatedPrice() {
  TAtomarCurrency lTotal = vPositions->GetPrice(kPriceKindCPMS, kQtyKindTotal);
  const TAtomarCurrency& lRebate = vHeader->ProjectRebate;
  if (lTotal.vAssigned && !lTotal.vOnRequest && lRebate.vAssigned && lRebate.vValue > Currency()) {
    // Raw values in 1/10000: (100 - rebate) x 100 rounded, then applied.
    const qint64 lFactor = MulDivHalfEven(100 * Currency::kScale - lRebate.vValue.Scaled(), 1, 100);
    // With a rebate of 2.5 the raw value is 25000, so lFactor is (1000000 - 25000) / 100 = 9750,
    // and a total of 200.00 becomes 200.00 x 9750 / 10000 = 195.00.
    lTotal.vValue = CurrMulDiv(lTotal.vValue, lFactor, 10000);
  }
  return lTotal;
}

// Splits the name at its first dot after dropping one leading dot: ".header.projectid" becomes
// HEADER with the rest PROJECTID. Case and outer blanks do not matter.
QString TSCTemplate::GetValueFromName(const QString& pName) {
  QString lName = pName.trimmed().toUpper();
  if (lName.startsWith(QLatin1Char('.'))) lName.remove(0, 1);
  const qsizetype lDot = lName.indexOf(QLatin1Char('.'));
  const QString lFirst = lDot < 0 ? lName : lName.left(lDot);
  const QString lRest = lDot < 0 ? QString() : lName.mid(lDot + 1);
  if (lFirst == QLatin1String("HEADER")) return vHeader->GetValueFromName(lRest);
  if (lFirst == QLatin1String("POSITION")) return vPositions->GetValueFromName(lRest);
  if (lFirst == QLatin1String("CARTNAME")) return Name.vValue;
  if (lFirst == QLatin1String("CARTTYPE")) return QString::number(OrderType());
  if (lFirst == QLatin1String("USEDCURRENCY")) return vPositions->GetPriceCurrencyISO();
  if (lFirst == QLatin1String("COMPLETEPRICE")) return CalculatedPrice().ValueAsStrF(QString(), 2);
  // A name with no known first part goes to the header whole, so header values can be asked for
  // without the prefix.
  return vHeader->GetValueFromName(lName);
}

// Splits as GetValueFromName does but has no fallback: without the HEADER or POSITION prefix
// nothing is set, and the cart's own values such as CARTNAME cannot be written this way.
void TSCTemplate::SetValueToName(const QString& pName, const QString& pData) {
  QString lName = pName.trimmed().toUpper();
  if (lName.startsWith(QLatin1Char('.'))) lName.remove(0, 1);
  const qsizetype lDot = lName.indexOf(QLatin1Char('.'));
  const QString lFirst = lDot < 0 ? lName : lName.left(lDot);
  const QString lRest = lDot < 0 ? QString() : lName.mid(lDot + 1);
  if (lFirst == QLatin1String("HEADER"))
    vHeader->SetValueToName(lRest, pData);
  else if (lFirst == QLatin1String("POSITION"))
    vPositions->SetValueToName(lRest, pData);
}

// ---- TSCOrderMode -------------------------------------------------------------

int TSCOrderMode::Value() const {
  if (!OnGetCartState) return 1;
  // Several states share a mode: osSent and osDone are both 4, and osNone and osNew are both 1.
  switch (OnGetCartState()) {
    case osApproved:
      return 2;
    case osShippingActive:
      return 3;
    case osSent:
    case osDone:
      return 4;
    default:
      return 1;
  }
}

void TSCOrderMode::SetValue(int pValue) {
  // Because modes are compared and not states, setting 4 leaves an order at osDone, and setting 1
  // leaves one at osNone.
  if (pValue == Value() || !OnSetCartState) return;
  static constexpr TSCCartStateType kStates[] = {osNone, osNew, osApproved, osShippingActive, osSent};
  // The mode is the index into kStates. A value outside 1 to 4 gives osNone, which reads back as
  // mode 1.
  OnSetCartState(pValue >= 1 && pValue <= 4 ? kStates[pValue] : osNone);
}

// Tells which mode may follow the present one: 1 leads to 2 once there is a position, 2 goes back
// to 1 or on to 3, 3 accepts itself or 4, and 4 accepts nothing. SetValue does not ask this, so
// callers have to.
bool TSCOrderMode::IsModeAllowed(int pData) const {
  switch (Value()) {
    case 1:
      return pData == 2 && OnGetPosCount && OnGetPosCount() > 0;
    case 2:
      return pData == 1 || pData == 3;
    case 3:
      return pData == 3 || pData == 4;
    default:
      return false;
  }
}

// ---- TSCOrder -----------------------------------------------------------------

void TSCOrder::Init() {
  // These can be set before the header exists, since they fetch it when called. They must be in
  // place before the base Init, whose clearing may already use the order mode.
  vOrderMode.OnGetCartState = [this] { return Header()->State->Value(); };
  vOrderMode.OnSetCartState = [this](TSCCartStateType pState) { Header()->State->SetValue(pState); };
  vOrderMode.OnGetPosCount = [this] { return Positions()->GetPosCountSpecial(pctAll); };
  TSCTemplate::Init();
}

std::unique_ptr<TSCHeader> TSCOrder::CreateHeaderObject() {
  return std::make_unique<TSCOrderHeader>(
      [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
        return HookText(OnGetLString, pKey, pDefault, pLangISO);
      },
      [this](TSCHeader*) { SetModified(true); }, [this] { return Modified(); });
}

void TSCOrder::Clear() {
  TSCTemplate::Clear();
  // Follows the base Clear, so a state the header still holds beyond mode 1 is set back to osNew.
  vOrderMode.SetValue(1);
}

bool TSCOrder::LoadFrom(const TSCTemplate* pData) {
  const bool lResult = TSCTemplate::LoadFrom(pData);
  if (const auto* lSource = dynamic_cast<const TSCOrder*>(pData)) {
    SetDataMode(cdmLoad);
    // Carries the mode over, not the state: a source at osDone is written as osSent, unless this
    // order already has mode 4. Load mode keeps it from counting as a change.
    vOrderMode.SetValue(lSource->OrderMode().Value());
    SetDataMode(cdmWork);
  }
  return lResult;
}

pugi::xml_node TSCOrder::SaveHeaderToXML(pugi::xml_node pParent) const {
  // Loading turns the stored ISO codes into country keys; the file keeps
  // ISO codes, so the next load reads the same country.
  std::unique_ptr<TSCHeader> lCopy = Header()->Clone();
  // Works on the clone, so the cart in memory keeps its country keys while the file gets ISO
  // codes.
  auto* lHeader = static_cast<TSCOrderHeader*>(lCopy.get());
  for (tCustomerAddress* lAddress : {&lHeader->CompanyAddress, &lHeader->DeliveryAddress}) {
    if (lAddress->CountryCode.isEmpty()) continue;
    const QString lISO = DataExchange(cmdLKZtoISO, lAddress->CountryCode);
    // A key the lookup does not know is written unchanged rather than lost.
    if (!lISO.isEmpty()) lAddress->CountryCode = lISO;
  }
  return lHeader->SaveToXML(pParent);
}

// Builds the upload document from the order: cart attributes first, then one delivery element,
// then the positions. Region, currency and catalogue name come from the caller and are not checked
// against the cart.
std::unique_ptr<pugi::xml_document> TSCOrder::GetAsBazaarUploadXML(const QString& pRegion,
                                                                   const QString& pCurrencyISO,
                                                                   const QString& pUsedCatalog) const {
  auto lXML = std::make_unique<pugi::xml_document>();
  pugi::xml_node lCart = lXML->append_child("cart");
  const auto lAttr = [](pugi::xml_node pNode, const char* pName, const QString& pValue) {
    // pugixml takes UTF-8 bytes here; the temporary array lives until the call has copied them.
    pNode.append_attribute(pName).set_value(pValue.toUtf8().constData());
  };
  lAttr(lCart, "IF_VERSION", QStringLiteral("2.0"));
  lAttr(lCart, "STORE", pRegion);
  lAttr(lCart, "CURRENCY", pCurrencyISO);
  lAttr(lCart, "LANGUAGE", OnGetDataLangISO ? OnGetDataLangISO() : QString());
  lAttr(lCart, "LOGIN", QString());
  lAttr(lCart, "APPLICATION_NAME", pUsedCatalog);
  lAttr(lCart, "ORDER_NO", Name.vValue);
  lAttr(lCart, "PROJECT_NO", Header()->ProjectID.vValue);
  lAttr(lCart, "CREATION_DATE", URLEncodeText(QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))));

  const TSCOrderHeader* lHeader = OrderHeader();
  const tCustomerAddress& lAddress = lHeader->DeliveryAddress;
  pugi::xml_node lDelivery = lCart.append_child("delivery");
  // Without a requested date the attribute is left out altogether, not written empty.
  if (lHeader->ReqDeliveryDate.HasDate())
    lAttr(lDelivery, "DATE", lHeader->ReqDeliveryDate.ValueAsUSDateStr());
  lAttr(lDelivery, "PARTIAL_SHIPMENT_POSSIBLE", QStringLiteral("yes"));
  // Address texts travel as pure ASCII character references.
  const auto lEncoded = [&](const char* pName, const QString& pValue) {
    // An empty field likewise produces no attribute.
    if (!pValue.isEmpty()) lAttr(lDelivery, pName, HTMLEncodeText(pValue));
  };
  lEncoded("COMPANY", lAddress.Company1);
  lEncoded("NAME", lAddress.Company3);
  if (!lAddress.Street.isEmpty()) {
    lEncoded("STREET1", lAddress.Street);
    // Written empty, and only together with STREET1.
    lAttr(lDelivery, "STREET2", QString());
  }
  lEncoded("CITY", lAddress.City);
  lEncoded("ZIP_CODE", lAddress.ZipCode);
  if (!lAddress.CountryCode.isEmpty()) {
    const QString lISO = DataExchange(cmdLKZtoISO, lAddress.CountryCode);
    // Falls back to the stored code when the lookup returns nothing, as SaveHeaderToXML does.
    lEncoded("COUNTRY_CODE", lISO.isEmpty() ? lAddress.CountryCode : lISO);
  }
  lEncoded("PLACE", lAddress.PointOfDelivery);
  Positions()->AddPositionsAsUploadXMLNodes(lCart);
  return lXML;
}

// ---- TSCOffer -----------------------------------------------------------------

std::unique_ptr<TSCHeader> TSCOffer::CreateHeaderObject() {
  // Init calls this in place of the base version, so an offer carries a TSCOfferHeader from the
  // start, with the same callbacks as the other carts.
  return std::make_unique<TSCOfferHeader>(
      [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
        return HookText(OnGetLString, pKey, pDefault, pLangISO);
      },
      [this](TSCHeader*) { SetModified(true); }, [this] { return Modified(); });
}

// Returns null for kSCTypeError and unknown types, although the former does have a file extension;
// callers must test the result.
std::unique_ptr<TSCTemplate> CreateSCDocument(qint32 pOrderType) {
  switch (pOrderType) {
    case kSCTypeOrder:
      return MakeSCDocument<TSCOrder>();
    case kSCTypeOffer:
      return MakeSCDocument<TSCOffer>();
    case kSCTypeTemplate:
      return MakeSCDocument<TSCTemplate>();
    default:
      return nullptr;
  }
}
