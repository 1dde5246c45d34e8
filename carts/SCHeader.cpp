/*
 * Keeps the head data of a cart: state, origin, project and customer, with addresses, order dates
 * and the offer factor added by the derived headers. Clearing, copying, XML and access by field
 * name are virtual; a derived header handles its own fields and hands the rest to its parent. Init
 * creates the state object and must run before any of these, since they use State without a test.
 * A change of state travels from TSCCartState through SetModified to the owner's hook.
 */
#include "carts/SCHeader.h"

#include <array>

#include "carts/SCXmlEntries.h"
#include "customers/XMLToAtomarDataTypes.h"

namespace {

QString Key(const char* pName) { return QString::fromLatin1(pName); }

// One row ties a state to its letter in the XML, its language key and its default text. osNone has
// no row, so look-ups for it find nothing.
struct TStateText {
  TSCCartStateType vState;
  const char* vLetter;  // none for osReset
  const char* vKey;
  const char* vDefault;
};

// The letters are stored in cart files, so changing one makes existing files load with another
// state. The missing letter of osReset keeps it from being written or read as a state.
constexpr std::array<TStateText, 7> kStateTexts{{
    {osNew, "N", "IDODH_OrderStatusNew", "Neu"},
    {osComplete, "K", "IDODH_OrderStatusComplete", "Komplett"},
    {osApproved, "G", "IDODH_OrderStatusApproved", "Genehmigt"},
    {osShippingActive, "C", "IDODH_OrderStatusShippingActive", "im Versand"},
    {osSent, "A", "IDODH_OrderStatusSent", "Abgeschickt"},
    {osDone, "Z", "IDODH_OrderStatusDone", "Abgeschlossen"},
    {osReset, nullptr, "IDOH_OrderStatusReset", "Rücksetzen auf Neu"},
}};

// Null for a state without a row; callers must test the result before using it.
const TStateText* StateText(TSCCartStateType pState) {
  for (const TStateText& lText : kStateTexts)
    if (lText.vState == pState) return &lText;
  return nullptr;
}

// The name without one leading ".".
QString WithoutLeadingDot(const QString& pName) {
  return pName.startsWith(QLatin1Char('.')) ? pName.mid(1) : pName;
}

// Splits "GROUP.FIELD" at the first ".".
void SplitGroup(const QString& pName, QString& pGroup, QString& pField) {
  // "COMPANYADDRESS.CITY" gives "COMPANYADDRESS" and "CITY"; a name without a dot, such as
  // "ORDERDATE", is all group with an empty field.
  const qsizetype lDot = pName.indexOf(QLatin1Char('.'));
  pGroup = lDot < 0 ? pName : pName.left(lDot);
  pField = lDot < 0 ? QString() : pName.mid(lDot + 1);
}

QString DateTimeText(const TAtomarDateTime& pValue) { return pValue.ValueAsStrF(true); }

TAtomarDateTime DateTimeFromText(const QString& pText) {
  TDateTime lValue = 0;
  // Text that is no date gives a default value, so setting a date by name with bad text drops the
  // old date instead of keeping it.
  if (!TryStrToDateTime(pText, lValue)) return TAtomarDateTime();
  return TAtomarDateTime::Create(lValue);
}

// Fields of the address and contact records by name.
template <class T>
struct TFieldRef {
  const char* vName;
  // A pointer to member, so one table serves both reading and writing of any record of type T.
  QString T::*vField;
};

// Field names stand in upper case because callers convert the asked name before the look-up, which
// itself compares exactly.
constexpr std::array<TFieldRef<tCustomerAddress>, 8> kCompanyAddressFields{{
    {"COMPANY1", &tCustomerAddress::Company1},
    {"COMPANY2", &tCustomerAddress::Company2},
    {"POINTOFDELIVERY", &tCustomerAddress::PointOfDelivery},
    {"COUNTRYCODE", &tCustomerAddress::CountryCode},
    {"STATE", &tCustomerAddress::State},
    {"STREET", &tCustomerAddress::Street},
    {"ZIPCODE", &tCustomerAddress::ZipCode},
    {"CITY", &tCustomerAddress::City},
}};

// Same record type as the company address, but with COMPANY3 as a further name.
constexpr std::array<TFieldRef<tCustomerAddress>, 9> kDeliveryAddressFields{{
    {"COMPANY1", &tCustomerAddress::Company1},
    {"COMPANY2", &tCustomerAddress::Company2},
    {"COMPANY3", &tCustomerAddress::Company3},
    {"POINTOFDELIVERY", &tCustomerAddress::PointOfDelivery},
    {"COUNTRYCODE", &tCustomerAddress::CountryCode},
    {"STATE", &tCustomerAddress::State},
    {"STREET", &tCustomerAddress::Street},
    {"ZIPCODE", &tCustomerAddress::ZipCode},
    {"CITY", &tCustomerAddress::City},
}};

// The name a caller uses can differ from the member: NAME reads and writes Contact.
constexpr std::array<TFieldRef<TKorvaneContactPartner>, 13> kKorvaneContactFields{{
    {"ORGID", &TKorvaneContactPartner::OrgID},
    {"NAME", &TKorvaneContactPartner::Contact},
    {"COMPANY1", &TKorvaneContactPartner::Company1},
    {"COMPANY2", &TKorvaneContactPartner::Company2},
    {"DIVISION", &TKorvaneContactPartner::Division},
    {"COUNTRYCODE", &TKorvaneContactPartner::CountryCode},
    {"STREET1", &TKorvaneContactPartner::Street1},
    {"STREET2", &TKorvaneContactPartner::Street2},
    {"ZIPCODE", &TKorvaneContactPartner::ZipCode},
    {"CITY", &TKorvaneContactPartner::City},
    {"PHONE", &TKorvaneContactPartner::Phone},
    {"FAX", &TKorvaneContactPartner::Fax},
    {"EMAIL", &TKorvaneContactPartner::EMail},
}};

constexpr std::array<TFieldRef<TCustomerContact>, 4> kCustomerContactFields{{
    {"FIRSTNAME", &TCustomerContact::Firstname},
    {"LASTNAME", &TCustomerContact::Lastname},
    {"PHONE", &TCustomerContact::Phone},
    {"EMAIL", &TCustomerContact::eMail},
}};

// The result points into pRecord, so it is valid only as long as the record lives, and writing
// through it changes the record. An unknown name gives null.
template <class T, std::size_t N>
QString* FindField(const std::array<TFieldRef<T>, N>& pFields, T& pRecord, const QString& pName) {
  for (const TFieldRef<T>& lRef : pFields)
    if (pName == QLatin1String(lRef.vName)) return &(pRecord.*lRef.vField);
  return nullptr;
}

}  // namespace

// ---- TSCCartState -----------------------------------------------------------

void TSCCartState::SetValue(TSCCartStateType pValue) {
  // Setting the state it already has must not notify, or the cart would count as modified without
  // a change.
  if (pValue == vValue) return;
  vValue = pValue;
  Changed();
}

void TSCCartState::Changed() {
  if (FOnDoModified) FOnDoModified(this);
}

// Empty for osNone and osReset, which have no letter.
QString TSCCartState::asChar() const {
  const TStateText* lText = StateText(vValue);
  return lText && lText->vLetter ? QString::fromLatin1(lText->vLetter) : QString();
}

void TSCCartState::SetAsChar(const QString& pValue) {
  const TStateText* lCurrent = StateText(vValue);
  // The current letter set again ends here, without a search and without a notification.
  if (lCurrent && lCurrent->vLetter && pValue == QLatin1String(lCurrent->vLetter)) return;
  // Stays osNone when no row matches: "K" gives osComplete, while "k", an empty text or an unknown
  // letter gives osNone.
  TSCCartStateType lNew = osNone;
  for (const TStateText& lText : kStateTexts)
    if (lText.vLetter && pValue == QLatin1String(lText.vLetter)) lNew = lText.vState;
  SetValue(lNew);
}

// The text goes through the language hook with the row's default as fallback; a state without a
// row gives an empty text.
QString TSCCartState::asString(TSCCartStateType pStatus) const {
  const TStateText* lText = StateText(pStatus);
  return lText ? LookupText(FOnGetLString, lText->vKey, lText->vDefault) : QString();
}

// The inverse of asString: it compares with the texts as they are shown now, so pData must come
// from the same language. The reset entry is a choice and not a lasting state, so it comes back as
// osNew.
TSCCartStateType TSCCartState::GetValueFromString(const QString& pData) const {
  static constexpr TSCCartStateType kOrder[] = {osNew,  osReset, osComplete, osApproved, osShippingActive,
                                                osSent, osDone};
  for (TSCCartStateType lState : kOrder)
    if (asString(lState) == pData) return lState == osReset ? osNew : lState;
  return osNone;
}

// The states a user may choose next. Apart from osNone and osReset, the current state is part of
// its own set, so a selection list can show it.
TSCCartStateTypeSet TSCCartState::GetAllowedStateSwitchesForCurrentState(int pPosCount) const {
  const bool lHasPositions = pPosCount > 0;
  switch (vValue) {
    case osNone:
      return {osNew};
    case osNew:
    case osReset:
      // An order without positions can be neither completed nor approved: with pPosCount 0 only
      // osNew is left, with 1 or more all three are open.
      return lHasPositions ? TSCCartStateTypeSet{osNew, osComplete, osApproved} : TSCCartStateTypeSet{osNew};
    case osComplete:
      // A cart that is already complete keeps that choice without positions, but approval still
      // needs at least one.
      return lHasPositions ? TSCCartStateTypeSet{osNew, osComplete, osApproved}
                           : TSCCartStateTypeSet{osNew, osComplete};
    case osApproved:
      return {osNew, osComplete, osApproved};
    case osShippingActive:
      // From here on there is no direct way back to osNew; the path leads over osSent and osDone
      // to osReset.
      return {osShippingActive, osSent};
    case osSent:
      return {osSent, osDone};
    case osDone:
      return {osSent, osDone, osReset};
  }
  return {};
}

// Offers do not look at the number of positions, so an empty one may be completed or approved too.
// An approved offer may also go straight to osSent, a step the base class does not list.
TSCCartStateTypeSet TSCCartOfferState::GetAllowedStateSwitchesForCurrentState(int) const {
  switch (Value()) {
    case osNone:
      return {osNew};
    case osNew:
    case osComplete:
    case osReset:
      return {osNew, osComplete, osApproved};
    case osApproved:
      return {osNew, osComplete, osApproved, osSent};
    case osShippingActive:
      return {osShippingActive, osSent};
    case osSent:
      return {osSent, osDone};
    case osDone:
      return {osSent, osDone, osReset};
  }
  return {};
}

// ---- TSCHeader --------------------------------------------------------------

TSCHeader::TSCHeader(TLangStringHookFunc pOnGetLString, TSCHeaderNotify pOnDoModified,
                     TSCGetModifiedHook pOnGetModified)
    : FOnGetLString(std::move(pOnGetLString)),
      FOnDoModified(std::move(pOnDoModified)),
      FOnGetModified(std::move(pOnGetModified)) {}

// Kept apart from the constructor because CreateStateObject is virtual: called during base
// construction it would not reach the override of an offer header. Both hooks capture this, so the
// state object must not be used after its header is gone.
void TSCHeader::Init() {
  State = CreateStateObject();
  State->SetOnGetLString([this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    // HookText takes the default before the language, the other way round from the parameters of
    // this hook.
    return HookText(FOnGetLString, pKey, pDefault, pLangISO);
  });
  State->SetOnDoModified([this](TSCCartState*) { SetModified(true); });
}

std::unique_ptr<TSCCartState> TSCHeader::CreateStateObject() const {
  return std::make_unique<TSCCartState>();
}

// Each derived header overrides this with its own class, so Clone yields the same kind. Without
// hooks the new header notifies nobody.
std::unique_ptr<TSCHeader> TSCHeader::CreateEmpty() const {
  return std::make_unique<TSCHeader>(nullptr, nullptr, nullptr);
}

// Only true is passed on; false has no effect here, so the mark cannot be taken back through this
// method.
void TSCHeader::SetModified(bool pValue) {
  if (pValue && FOnDoModified) FOnDoModified(this);
}

// Brings the header to the values of a new cart. The state goes through SetValue, so a header that
// was not osNew reports a modification; the plain assignments below report nothing themselves.
void TSCHeader::Clear() {
  State->SetValue(osNew);
  for (TAtomarString* lText : {&CreatedBy, &LastChangeBy, &UsedPLVersion, &UsedSWVersion, &CustomerNumber,
                               &CustomerPriceGroup, &ProjectID, &ProjectInfo})
    lText->SetValue(QString());
  SetListpriceTag(QString());
  CreatedWith = TAtomarString::Create("0");
  CreatedAt = TAtomarDateTime();
  LastChangeAt = TAtomarDateTime();
  // An assigned default amount rather than an unassigned one, the same as after loading a file
  // without a rebate.
  ProjectRebate = TAtomarCurrency::Create(Currency());
}

// Copies field by field from a header of any kind; the hooks stay those of this header. Returns
// false for null or when a copy throws, and in the latter case the fields copied so far keep their
// new values.
bool TSCHeader::LoadFrom(const TSCHeader* pSource) {
  if (!pSource) return false;
  try {
    State->SetValue(pSource->State->Value());
    CreatedBy = pSource->CreatedBy;
    CreatedAt = pSource->CreatedAt;
    CreatedWith = pSource->CreatedWith;
    LastChangeBy = pSource->LastChangeBy;
    LastChangeAt = pSource->LastChangeAt;
    UsedPLVersion = pSource->UsedPLVersion;
    UsedSWVersion = pSource->UsedSWVersion;
    SetListpriceTag(pSource->ListpriceTag());
    ProjectID = pSource->ProjectID;
    ProjectInfo = pSource->ProjectInfo;
    ProjectRebate = pSource->ProjectRebate;
    CustomerNumber = pSource->CustomerNumber;
    CustomerPriceGroup = pSource->CustomerPriceGroup;
    return true;
  } catch (...) {
    return false;
  }
}

// The order matters: Init creates State, which Clear already uses, and Clear gives defined values
// before the virtual LoadFrom copies the fields of the actual class. The clone has no hooks and
// can be changed without marking the source's cart as modified.
std::unique_ptr<TSCHeader> TSCHeader::Clone() const {
  std::unique_ptr<TSCHeader> lClone = CreateEmpty();
  lClone->Init();
  lClone->Clear();
  lClone->LoadFrom(this);
  return lClone;
}

// SaveEntriesToXML is virtual, so one call writes the fields of the actual class. On failure the
// half-filled element is taken out again, and the caller gets a null node and an unchanged parent.
pugi::xml_node TSCHeader::SaveToXML(pugi::xml_node pParent) const {
  pugi::xml_node lNode = pParent.append_child("header");
  if (!SaveEntriesToXML(lNode)) {
    pParent.remove_child(lNode);
    return pugi::xml_node();
  }
  return lNode;
}

// Entries are written in the order of the chain, which stops at the first failure; whatever was
// written by then is removed by SaveToXML.
bool TSCHeader::SaveEntriesToXML(pugi::xml_node pNode) const {
  const auto lString = [&](const char* pName, const TAtomarString& pValue) {
    return bool(TADTConvert::AStringToXML(pNode, pValue, Key(pName)));
  };
  const auto lDate = [&](const char* pName, const TAtomarDateTime& pValue) {
    return bool(TADTConvert::ADateTimeToXML(pNode, pValue, Key(pName)));
  };
  bool lOK = lString("status", TAtomarString::Create(State->asChar())) && lString("createdby", CreatedBy) &&
             lDate("createdat", CreatedAt) && lString("createdwith", CreatedWith) &&
             lString("lastchangeby", LastChangeBy) && lDate("lastchangeat", LastChangeAt) &&
             lString("usedplversion", UsedPLVersion) && lString("usedswversion", UsedSWVersion) &&
             lString("listpricetag", TAtomarString::Create(ListpriceTag())) &&
             lString("customernumber", CustomerNumber);
  // Written only when filled; an empty price group leaves no element at all.
  if (lOK && !CustomerPriceGroup.vValue.isEmpty()) lOK = lString("customerpricegroup", CustomerPriceGroup);
  // The project is written as "projectname" only; "projectnumber" is understood when loading but
  // not written.
  return lOK && lString("projectname", ProjectID) && lString("projectinfo", ProjectInfo) &&
         TADTConvert::ACurrencyToXML(pNode, ProjectRebate, Key("projectrebate"));
}

// A null node or one not named "header" is refused before any field is touched. An exception later
// on gives false too, but leaves the fields read so far.
bool TSCHeader::LoadFrom(pugi::xml_node pNode) {
  if (!pNode || qstrcmp(pNode.name(), "header") != 0) return false;
  try {
    const TSCNamedChildren lChildren(pNode);
    const auto lString = [&](const char* pName) {
      return TADTConvert::XMLToAString(lChildren.Find(pName), Key(pName));
    };
    const auto lDate = [&](const char* pName) {
      return TADTConvert::XMLToADateTime(lChildren.Find(pName), Key(pName));
    };
    // Goes by the letter, so an unknown status loads as osNone and not as osNew.
    State->SetAsChar(lString("status").vValue);
    CreatedBy = lString("createdby");
    CreatedAt = lDate("createdat");
    CreatedWith = lString("createdwith");
    LastChangeBy = lString("lastchangeby");
    LastChangeAt = lDate("lastchangeat");
    UsedPLVersion = lString("usedplversion");
    UsedSWVersion = lString("usedswversion");
    SetListpriceTag(lString("listpricetag").vValue);
    CustomerNumber = lString("customernumber");
    CustomerPriceGroup = lString("customerpricegroup");
    // Older files name it "customergroup".
    if (CustomerPriceGroup.vValue.isEmpty()) CustomerPriceGroup = lString("customergroup");
    ProjectID = lString("projectname");
    // The other element name is tried only when "projectname" is unassigned, whereas the price
    // group above falls back on an empty value.
    if (!ProjectID.vAssigned) ProjectID = lString("projectnumber");
    ProjectInfo = lString("projectinfo");
    ProjectRebate = TADTConvert::XMLToACurrency(lChildren.Find("projectrebate"), Key("projectrebate"));
    // Gives files without a rebate an assigned default amount, as Clear does.
    if (!ProjectRebate.vAssigned) ProjectRebate = TAtomarCurrency::Create(Currency());
    return true;
  } catch (...) {
    return false;
  }
}

// Names are taken in any letter case, and an unknown one gives an empty text, which callers cannot
// tell from an empty field.
QString TSCHeader::GetValueFromName(const QString& pName) const {
  const QString lName = pName.toUpper();
  if (lName == QLatin1String("PROJECTNAME") || lName == QLatin1String("PROJECTNUMBER"))
    return ProjectID.vValue;
  if (lName == QLatin1String("PROJECTINFO")) return ProjectInfo.vValue;
  if (lName == QLatin1String("PROJECTREBATE")) return ProjectRebate.ValueAsStrF(QString(), 2);
  if (lName == QLatin1String("CUSTOMERNUMBER")) return CustomerNumber.vValue;
  if (lName == QLatin1String("CUSTOMERPRICEGROUP")) return CustomerPriceGroup.vValue;
  if (lName == QLatin1String("CREATEDWITH")) return CreatedWith.vValue;
  if (lName == QLatin1String("CREATEDBY")) return CreatedBy.vValue;
  if (lName == QLatin1String("LASTCHANGEBY")) return LastChangeBy.vValue;
  if (lName == QLatin1String("USEDPLVERSION")) return UsedPLVersion.vValue;
  if (lName == QLatin1String("USEDSWVERSION")) return UsedSWVersion.vValue;
  if (lName == QLatin1String("CREATEDAT")) return DateTimeText(CreatedAt);
  if (lName == QLatin1String("LASTCHANGEAT")) return DateTimeText(LastChangeAt);
  // The number of the enum value, which SetValueToName takes back under the same name.
  if (lName == QLatin1String("STATUS")) return QString::number(int(State->Value()));
  // A coarser numbering than STATUS: osShippingActive and osSent both give "4", osNew and osReset
  // both "1", and osNone falls to "0".
  if (lName == QLatin1String("STATUS_OLDTQ55")) {
    switch (State->Value()) {
      case osNew:
      case osReset:
        return QStringLiteral("1");
      case osComplete:
        return QStringLiteral("2");
      case osApproved:
        return QStringLiteral("3");
      case osShippingActive:
      case osSent:
        return QStringLiteral("4");
      case osDone:
        return QStringLiteral("5");
      default:
        return QStringLiteral("0");
    }
  }
  if (lName == QLatin1String("PARTIALDELIVERY")) return QStringLiteral("1");
  return QString();
}

// The counterpart of GetValueFromName for texts from outside; a name that matches nothing is
// ignored without a sign to the caller.
void TSCHeader::SetValueToName(const QString& pName, const QString& pData) {
  const QString lName = pName.toUpper();
  // Both project names point to the same field, so whichever is set last wins.
  const std::pair<const char*, TAtomarString*> kStrings[] = {
      {"PROJECTNAME", &ProjectID},
      {"PROJECTNUMBER", &ProjectID},
      {"PROJECTINFO", &ProjectInfo},
      {"CUSTOMERNUMBER", &CustomerNumber},
      {"CUSTOMERPRICEGROUP", &CustomerPriceGroup},
      {"CREATEDWITH", &CreatedWith},
      {"CREATEDBY", &CreatedBy},
      {"USEDPLVERSION", &UsedPLVersion},
      {"USEDSWVERSION", &UsedSWVersion},
  };
  for (const auto& [lKey, lField] : kStrings)
    if (lName == QLatin1String(lKey)) {
      lField->SetValue(pData);
      return;
    }
  if (lName == QLatin1String("PROJECTREBATE")) {
    Currency lValue;
    // Text that is no amount leaves the old rebate in place, unlike the dates below, which are
    // replaced by an empty value.
    if (TryStrToCurr(pData, lValue)) ProjectRebate = TAtomarCurrency::Create(lValue);
  } else if (lName == QLatin1String("CREATEDAT")) {
    CreatedAt = DateTimeFromText(pData);
  } else if (lName == QLatin1String("LASTCHANGEAT")) {
    LastChangeAt = DateTimeFromText(pData);
  } else if (lName == QLatin1String("LASTCHANGEBY")) {
    SetLastChangeBy(pData);
  } else if (lName == QLatin1String("LISTPRICETAG")) {
    SetListpriceTag(pData);
  } else if (lName == QLatin1String("STATUS")) {
    // Text that is no number, the empty one included, sets osNew, just like the number of osReset.
    bool lIsNumber = false;
    // Blanks around the number do not matter. The range test below relies on osNone being the
    // lowest and osReset the highest value of the enum, so a new state must be placed between
    // them.
    const int lValue = pData.trimmed().toInt(&lIsNumber);
    // The reset choice is no state a cart keeps; numbers beyond the states
    // leave the state as it is.
    if (!lIsNumber || lValue == osReset)
      State->SetValue(osNew);
    else if (lValue >= osNone && lValue < osReset)
      State->SetValue(TSCCartStateType(lValue));
  }
}

// ---- TSCHeaderWithAdresses --------------------------------------------------

std::unique_ptr<TSCHeader> TSCHeaderWithAdresses::CreateEmpty() const {
  // Without this override Clone would create a plain TSCHeader and lose the addresses.
  return std::make_unique<TSCHeaderWithAdresses>(nullptr, nullptr, nullptr);
}

void TSCHeaderWithAdresses::Clear() {
  TSCHeader::Clear();
  CompanyAddress.Clear();
  // Set after Clear, so the record carries its kind whatever Clear leaves in that field; the
  // delivery address is treated the same way.
  CompanyAddress.AddressType = catCompanyAddress;
  CustomerContact.Clear();
  DeliveryAddress.Clear();
  DeliveryAddress.AddressType = catDeliveryAddress;
  KorvaneContact.Clear();
}

bool TSCHeaderWithAdresses::LoadFrom(const TSCHeader* pSource) {
  if (!TSCHeader::LoadFrom(pSource)) return false;
  // A source without addresses is no failure: the common fields are copied, the four records here
  // stay as they are and the result is true.
  if (const auto* lSource = dynamic_cast<const TSCHeaderWithAdresses*>(pSource)) {
    CompanyAddress.LoadFrom(&lSource->CompanyAddress);
    CustomerContact.LoadFrom(&lSource->CustomerContact);
    DeliveryAddress.LoadFrom(&lSource->DeliveryAddress);
    KorvaneContact.LoadFrom(&lSource->KorvaneContact);
  }
  return true;
}

// The records are written before the parent's entries, so they stand first in the element. Only
// the parent's entries decide the result.
bool TSCHeaderWithAdresses::SaveEntriesToXML(pugi::xml_node pNode) const {
  CompanyAddress.SaveToXML(pNode, Key("companyaddress"));
  CustomerContact.SaveToXML(pNode, Key("customercontact"));
  DeliveryAddress.SaveToXML(pNode, Key("deliveryaddress"));
  KorvaneContact.SaveToXML(pNode, Key("korvanecontact"));
  return TSCHeader::SaveEntriesToXML(pNode);
}

bool TSCHeaderWithAdresses::LoadFrom(pugi::xml_node pNode) {
  // The parent also checks the node's name, so nothing is read from a wrong element.
  if (!TSCHeader::LoadFrom(pNode)) return false;
  try {
    // A missing element leaves its record empty; older files lack some.
    CompanyAddress.LoadFrom(pNode.child("companyaddress"), Key("companyaddress"));
    // Set after loading, so the kind of the address does not depend on what the file says.
    CompanyAddress.AddressType = catCompanyAddress;
    // Cleared first, so a contact from an earlier load cannot survive in a header whose new file
    // has none.
    CustomerContact.Clear();
    CustomerContact.LoadFrom(pNode.child("customercontact"), Key("customercontact"));
    DeliveryAddress.LoadFrom(pNode.child("deliveryaddress"), Key("deliveryaddress"));
    DeliveryAddress.AddressType = catDeliveryAddress;
    KorvaneContact.LoadFrom(pNode.child("korvanecontact"), Key("korvanecontact"));
    return true;
  } catch (...) {
    return false;
  }
}

// Takes names such as ".DeliveryAddress.City" in any letter case, with or without the leading dot.
// The parent's answer is used only when the part before the first dot is none of the four groups.
QString TSCHeaderWithAdresses::GetValueFromName(const QString& pName) const {
  const QString lName = WithoutLeadingDot(pName).toUpper();
  QString lResult = TSCHeader::GetValueFromName(lName);
  QString lGroup;
  QString lField;
  SplitGroup(lName, lGroup, lField);
  // FindField wants a changeable record because the setter uses it too; the cast is only for that,
  // as the pointer found is just read.
  auto& lSelf = const_cast<TSCHeaderWithAdresses&>(*this);
  const QString* lValue = nullptr;
  if (lGroup == QLatin1String("KORVANECONTACT")) {
    lValue = FindField(kKorvaneContactFields, lSelf.KorvaneContact, lField);
  } else if (lGroup == QLatin1String("COMPANYADDRESS")) {
    lValue = FindField(kCompanyAddressFields, lSelf.CompanyAddress, lField);
  } else if (lGroup == QLatin1String("DELIVERYADDRESS")) {
    lValue = FindField(kDeliveryAddressFields, lSelf.DeliveryAddress, lField);
  } else if (lGroup == QLatin1String("CUSTOMERCONTACT")) {
    // NAME is no field of its own but is put together as "Lastname, Firstname"; the comma is there
    // even when a part is empty.
    if (lField == QLatin1String("NAME"))
      return CustomerContact.Lastname + QStringLiteral(", ") + CustomerContact.Firstname;
    lValue = FindField(kCustomerContactFields, lSelf.CustomerContact, lField);
  } else {
    return lResult;
  }
  // A known group with an unknown field gives an empty text.
  return lValue ? *lValue : QString();
}

// Uses the same tables as GetValueFromName, so a field added to a table can be read and written at
// once.
void TSCHeaderWithAdresses::SetValueToName(const QString& pName, const QString& pData) {
  const QString lName = WithoutLeadingDot(pName).toUpper();
  QString lGroup;
  QString lField;
  SplitGroup(lName, lGroup, lField);
  QString* lValue = nullptr;
  if (lGroup == QLatin1String("KORVANECONTACT")) {
    lValue = FindField(kKorvaneContactFields, KorvaneContact, lField);
  } else if (lGroup == QLatin1String("COMPANYADDRESS")) {
    lValue = FindField(kCompanyAddressFields, CompanyAddress, lField);
  } else if (lGroup == QLatin1String("DELIVERYADDRESS")) {
    lValue = FindField(kDeliveryAddressFields, DeliveryAddress, lField);
  } else if (lGroup == QLatin1String("CUSTOMERCONTACT")) {
    if (lField == QLatin1String("NAME")) {
      // Splits at the first comma and trims both parts: "Doe, Jane" gives Lastname "Doe" and
      // Firstname "Jane". Without a comma the whole text becomes the last name and the first name
      // is emptied.
      const qsizetype lComma = pData.indexOf(QLatin1Char(','));
      CustomerContact.Lastname = (lComma < 0 ? pData : pData.left(lComma)).trimmed();
      CustomerContact.Firstname = lComma < 0 ? QString() : pData.mid(lComma + 1).trimmed();
      return;
    }
    lValue = FindField(kCustomerContactFields, CustomerContact, lField);
  } else {
    // Passed on without the leading dot, which the parent does not strip itself.
    TSCHeader::SetValueToName(lName, pData);
    return;
  }
  // An unknown field in a known group is ignored.
  if (lValue) *lValue = pData;
}

// ---- TSCOrderHeader ---------------------------------------------------------

std::unique_ptr<TSCHeader> TSCOrderHeader::CreateEmpty() const {
  return std::make_unique<TSCOrderHeader>(nullptr, nullptr, nullptr);
}

void TSCOrderHeader::Clear() {
  TSCHeaderWithAdresses::Clear();
  OrderDate = TAtomarDateTime();
  ReqDeliveryDate = TAtomarDateTime();
  OrderInfo.SetValue(QString());
}

// Accepts an offer or another header with addresses as source: the common fields and addresses are
// taken over, while the order's dates and text stay as they are, and the result is still true.
bool TSCOrderHeader::LoadFrom(const TSCHeader* pSource) {
  if (!TSCHeaderWithAdresses::LoadFrom(pSource)) return false;
  if (const auto* lSource = dynamic_cast<const TSCOrderHeader*>(pSource)) {
    OrderDate = lSource->OrderDate;
    OrderInfo = lSource->OrderInfo;
    ReqDeliveryDate = lSource->ReqDeliveryDate;
  }
  return true;
}

// Puts the order's own entries first, then the addresses, then the common fields. The result is
// that of the parent.
bool TSCOrderHeader::SaveEntriesToXML(pugi::xml_node pNode) const {
  TADTConvert::ADateTimeToXML(pNode, OrderDate, Key("orderdate"));
  TADTConvert::AStringToXML(pNode, OrderInfo, Key("orderinfo"));
  TADTConvert::ADateTimeToXML(pNode, ReqDeliveryDate, Key("reqdeliverydate"));
  return TSCHeaderWithAdresses::SaveEntriesToXML(pNode);
}

bool TSCOrderHeader::LoadFrom(pugi::xml_node pNode) {
  if (!TSCHeaderWithAdresses::LoadFrom(pNode)) return false;
  // Built only after the parent has accepted the node, so the children looked up here belong to a
  // "header" element.
  const TSCNamedChildren lChildren(pNode);
  OrderDate = TADTConvert::XMLToADateTime(lChildren.Find("orderdate"), Key("orderdate"));
  OrderInfo = TADTConvert::XMLToAString(lChildren.Find("orderinfo"), Key("orderinfo"));
  ReqDeliveryDate = TADTConvert::XMLToADateTime(lChildren.Find("reqdeliverydate"), Key("reqdeliverydate"));
  return true;
}

// The order's own names are tried first; the rest goes to the parent already stripped and in upper
// case, which does no harm when it is done there again.
QString TSCOrderHeader::GetValueFromName(const QString& pName) const {
  const QString lName = WithoutLeadingDot(pName).toUpper();
  if (lName == QLatin1String("ORDERDATE")) return DateTimeText(OrderDate);
  if (lName == QLatin1String("REQDELIVERYDATE")) return DateTimeText(ReqDeliveryDate);
  if (lName == QLatin1String("ORDERINFO")) return OrderInfo.vValue;
  return TSCHeaderWithAdresses::GetValueFromName(lName);
}

// A date text that cannot be read empties the date, so this is also how a requested delivery date
// is removed.
void TSCOrderHeader::SetValueToName(const QString& pName, const QString& pData) {
  const QString lName = WithoutLeadingDot(pName).toUpper();
  if (lName == QLatin1String("ORDERDATE"))
    OrderDate = DateTimeFromText(pData);
  else if (lName == QLatin1String("REQDELIVERYDATE"))
    ReqDeliveryDate = DateTimeFromText(pData);
  else if (lName == QLatin1String("ORDERINFO"))
    OrderInfo.SetValue(pData);
  else
    TSCHeaderWithAdresses::SetValueToName(lName, pData);
}

// ---- TSCOfferHeader ---------------------------------------------------------

std::unique_ptr<TSCHeader> TSCOfferHeader::CreateEmpty() const {
  return std::make_unique<TSCOfferHeader>(nullptr, nullptr, nullptr);
}

// Called by Init, this gives offers their own rules for changing the state.
std::unique_ptr<TSCCartState> TSCOfferHeader::CreateStateObject() const {
  return std::make_unique<TSCCartOfferState>();
}

void TSCOfferHeader::Clear() {
  TSCHeaderWithAdresses::Clear();
  // An assigned zero, so a new offer has a value to write and show.
  AdditionalCalculationFactor = TAtomarFloat::Create(0.0);
}

// Stricter than the order header: a source that is no offer gives false, although its common
// fields and addresses have been copied by then. The factor keeps its old value in that case.
bool TSCOfferHeader::LoadFrom(const TSCHeader* pSource) {
  if (!TSCHeaderWithAdresses::LoadFrom(pSource)) return false;
  const auto* lSource = dynamic_cast<const TSCOfferHeader*>(pSource);
  if (!lSource) return false;
  AdditionalCalculationFactor = lSource->AdditionalCalculationFactor;
  return true;
}

// The factor comes last and is written only when everything before it succeeded.
bool TSCOfferHeader::SaveEntriesToXML(pugi::xml_node pNode) const {
  return TSCHeaderWithAdresses::SaveEntriesToXML(pNode) &&
         TADTConvert::AFloatToXML(pNode, AdditionalCalculationFactor, Key("additionalcalculationfactor"));
}

bool TSCOfferHeader::LoadFrom(pugi::xml_node pNode) {
  if (!TSCHeaderWithAdresses::LoadFrom(pNode)) return false;
  const TSCNamedChildren lChildren(pNode);
  AdditionalCalculationFactor = TADTConvert::XMLToAFloat(lChildren.Find("additionalcalculationfactor"),
                                                         Key("additionalcalculationfactor"));
  // An offer file without the element gets the same zero as a cleared header.
  if (!AdditionalCalculationFactor.vAssigned) AdditionalCalculationFactor = TAtomarFloat::Create(0.0);
  return true;
}

QString TSCOfferHeader::GetValueFromName(const QString& pName) const {
  // Trimmed before the dot is removed, since a leading blank would hide the dot: " .acfaktor"
  // becomes "ACFAKTOR".
  const QString lName = WithoutLeadingDot(pName.trimmed()).toUpper();
  if (lName == QLatin1String("ACFAKTOR")) return AdditionalCalculationFactor.ValueAsStrF(2);
  return TSCHeaderWithAdresses::GetValueFromName(lName);
}

void TSCOfferHeader::SetValueToName(const QString& pName, const QString& pData) {
  const QString lName = WithoutLeadingDot(pName.trimmed()).toUpper();
  if (lName == QLatin1String("ACFAKTOR")) {
    double lValue = 0;
    // Text that is no number leaves the factor unchanged.
    if (TryStrToFloat(pData, lValue)) AdditionalCalculationFactor = TAtomarFloat::Create(lValue);
    // Returns even then, because the name has been recognised and must not go on to the parent.
    return;
  }
  TSCHeaderWithAdresses::SetValueToName(lName, pData);
}
