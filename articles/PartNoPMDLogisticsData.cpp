/*
 * Holds the supplier, country, preference, metal and package data of an article and answers
 * queries for single values by PMD name. Supplier types and countries live in owning collections,
 * while two indexes hold raw pointers to them by key, so both must change together. A supplier
 * view pairs one supplier type with the country that this type names. For a query, the logistics
 * data tries its own reader table first and then hands the name on to a metal entry, a supplier
 * view or a country, which look it up in their own way.
 */
#include "articles/PartNoPMDLogisticsData.h"

#include <iterator>

#include "articles/PMDValueNames.h"

namespace {

// "N001": a letter, "00" and a number 1 to 7.
bool IsSupplierKey(const QString& pHead) {
  // The length test comes first because at(3) needs four characters. "N003" passes, while "N008"
  // and "N0010" fail.
  return pHead.size() == 4 && pHead.mid(1, 2) == QLatin1String("00") &&
         QStringLiteral("1234567").contains(pHead.at(3));
}

// Metals in the order their heads are tested.
constexpr TMetalType kRawMatTestOrder[] = {rmtAG, rmtAL, rmtCU, rmtPB, rmtAU, rmtND, rmtDY};

// T cannot be deduced from the arguments, so callers name it. The pointer returned is not owned by
// the caller; a missing key gives null.
template <class T, class tIndex>
T* FindInIndex(const tIndex& pIndex, const QString& pKey) {
  const auto lIt = pIndex.find(pKey);
  return lIt == pIndex.end() ? nullptr : lIt->second;
}

// Counts in the iteration order of the index, which need not be the order in which entries were
// added. With three entries, 0 to 2 are valid and anything else gives null.
template <class T, class tIndex>
T* NthInIndex(const tIndex& pIndex, int pNr) {
  if (pNr < 0 || pNr >= int(pIndex.size())) return nullptr;
  return std::next(pIndex.begin(), pNr)->second;
}

}  // namespace

// ---- supplier type ------------------------------------------------------------------

bool tPartNoPMDSupplierTypeData::LoadFromSource(const tPartNoPMDSupplierTypeData& pSource) {
  *this = pSource;
  // The assignment takes over Key as well. For an entry that is already indexed, the source must
  // therefore carry the same Key, or the index would file it under the old one.
  return true;
}

QString tPartNoPMDSupplierTypeData::GetValueFromPMDName(const QString& pValueName) const {
  using T = tPartNoPMDSupplierTypeData;
  // Built once on the first call and shared by all objects. That works because the readers capture
  // nothing and get the object to read as an argument.
  static const tPMDReaders<T> kReaders = [] {
    tPMDReaders<T> r;
    r.Add(QStringLiteral("LAND1"), [](const T& p) { return PMDText(p.Country); });
    r.Add(QStringLiteral("ZDXG_LIFNR"), [](const T& p) { return PMDText(p.OrgID); });
    r.Add(QStringLiteral("ZDXG_LIFZ"), [](const T& p) { return PMDText(p.DeliveryTime); });
    r.Add(QStringLiteral("ZDXG_LIFZ_AA"), [](const T& p) { return PMDText(p.DeliveryTimeOnRequest); });
    r.Add(QStringLiteral("ZDXG_MINBM"), [](const T& p) { return PMDText(p.OrderQtyMin); });
    r.Add(QStringLiteral("ZDXG_NORBM"), [](const T& p) { return PMDText(p.OrderQtyStd); });
    r.Add(QStringLiteral("ZDXG_MAXBM"), [](const T& p) { return PMDText(p.OrderQtyMax); });
    r.Add(QStringLiteral("ZDXG_VPART"), [](const T& p) { return PMDText(p.PackagingType); });
    r.Add(QStringLiteral("ZDXG_VPMNO"), [](const T& p) { return PMDText(p.PackagingQtyNormal); });
    r.Add(QStringLiteral("ZDXG_VPMGR"), [](const T& p) { return PMDText(p.PackagingQtyLarge); });
    r.Add(QStringLiteral("ZDXG_VPMEH"), [](const T& p) { return PMDText(p.PackagingQtyUnit); });
    r.Add(QStringLiteral("ZDXG_FREMDLIEF"), [](const T& p) { return PMDText(p.ExternalSupplierPN); });
    r.Add(QStringLiteral("ZDXG_ERZLIEF"), [](const T& p) { return PMDText(p.ProductNumberPoD); });
    r.Add(QStringLiteral("ZDXG_VLIEF"), [](const T& p) { return PMDText(p.PreferedSupplier); });
    r.Add(QStringLiteral("ZDXG_LFVKZ"), [](const T& p) { return PMDText(p.PreferedType); });
    return r;
  }();
  QString lResult;
  // The name is passed whole as the head with an empty tail, since these fields have no sub-names.
  // The return value can be ignored because lResult starts out empty.
  kReaders.Read(*this, tPMDName{pValueName, QString()}, 0, lResult);
  return lResult;
}

// ---- preferences ----------------------------------------------------------------------

tPartNoPMDSupplierPreferenceDefiniton::tPartNoPMDSupplierPreferenceDefiniton(
    const QString& pPrefCountry, const QString& pFlagPreference, const TAtomarString& pTresholdCur,
    const TAtomarCurrency& pTreshold, const TAtomarDateTime& pTresholdDate)
    : vPrefCountry(pPrefCountry),
      vFlagPreference(pFlagPreference),
      vTreshold(pTreshold),
      vTresholdDate(pTresholdDate),
      vTresholdCur(pTresholdCur) {}

bool tPartNoPMDSupplierPreferenceList::LoadFromSource(const tPartNoPMDSupplierPreferenceList& pSource) {
  vList = pSource.vList;
  return true;
}

// Keeps one entry per country: adding "de" when "DE" is present replaces that entry at its
// position instead of appending a second one. Returns the entry now stored in the list.
tPartNoPMDSupplierPreferenceDefiniton* tPartNoPMDSupplierPreferenceList::AddEntry(
    const tPartNoPMDSupplierPreferenceDefiniton& pData) {
  // The copy is made before the list changes, so pData may refer to an entry of this same list.
  auto lEntry = std::make_unique<tPartNoPMDSupplierPreferenceDefiniton>(pData);
  const int lIndex = IndexFromKey(pData.PrefCountry());
  if (lIndex < 0) return vList.Append(std::move(lEntry));
  vList.Replace(lIndex, std::move(lEntry));
  return vList.At(lIndex);
}

// Compares without regard to case. AddEntry takes a negative result as "not in the list".
int tPartNoPMDSupplierPreferenceList::IndexFromKey(const QString& pPrefCountry) const {
  return vList.IndexWhere([&](const tPartNoPMDSupplierPreferenceDefiniton& p) {
    return p.PrefCountry().compare(pPrefCountry, Qt::CaseInsensitive) == 0;
  });
}

// The head picks the country and the tail the field, as in "DE.WAERS". An unknown country or field
// gives an empty string.
QString tPartNoPMDSupplierPreferenceList::GetValueFromPMDName(const QString& pValueName) const {
  const tPMDName lName = tPMDName::Split(pValueName);
  const tPartNoPMDSupplierPreferenceDefiniton* lEntry = GetEntry(lName.vHead);
  if (!lEntry) return QString();
  if (lName.vTail == QLatin1String("PREFE")) return lEntry->FlagPreference();
  if (lName.vTail == QLatin1String("ZDXG_SWERT")) return PMDAmount(lEntry->Treshold());
  if (lName.vTail == QLatin1String("ZDXG_SWDAT")) return PMDDay(lEntry->TresholdDate());
  if (lName.vTail == QLatin1String("WAERS")) return PMDText(lEntry->TresholdCur());
  return QString();
}

// ---- supplier country -------------------------------------------------------------------

bool tPartNoPMDSupplierCountry::LoadFromSource(const tPartNoPMDSupplierCountry& pSource) {
  *this = pSource;
  return true;
}

QString tPartNoPMDSupplierCountry::GetValueFromPMDName(const QString& pValueName) const {
  using T = tPartNoPMDSupplierCountry;
  static const tPMDReaders<T> kReaders = [] {
    tPMDReaders<T> r;
    // The tail is itself a two-part name: "PRAEF.DE.WAERS" passes on "DE.WAERS", which the
    // preference list splits again.
    r.Add(QStringLiteral("PRAEF"), [](const T& p, const QString& pTail, qint32) {
      return p.vPreferences.GetValueFromPMDName(pTail);
    });
    r.Add(QStringLiteral("STAWN"), [](const T& p) { return PMDText(p.CommodityCode); });
    r.Add(QStringLiteral("STAWNP"), [](const T& p) { return PMDText(p.CommodityCodeAltForeignCommerce); });
    r.Add(QStringLiteral("ZDXG_BESME_FAKT"), [](const T& p) { return p.CFSpecScaleUnitCC.GetAsString(); });
    r.Add(QStringLiteral("EXPME"), [](const T& p) { return PMDText(p.QtyUnitCC); });
    r.Add(QStringLiteral("HERKL"), [](const T& p) { return PMDText(p.OriginCountryMat); });
    r.Add(QStringLiteral("HERKR"), [](const T& p) { return PMDText(p.OriginRegionMat); });
    r.Add(QStringLiteral("ZDXG_YYPUL"), [](const T& p) { return PMDText(p.OriginCountryPRAEF); });
    r.Add(QStringLiteral("ZDXG_ECCN"), [](const T& p) { return PMDText(p.ECCN); });
    r.Add(QStringLiteral("ZDXG_ALNUM"), [](const T& p) { return PMDText(p.AL); });
    r.Add(QStringLiteral("ZDXG_ECC_FREI"), [](const T& p) { return PMDText(p.ECCApproval); });
    r.Add(QStringLiteral("ZDXG_YYUSSTATUS"), [](const T& p) { return PMDText(p.EnhUSStatusECC); });
    r.Add(QStringLiteral("ZDXG_PRFAA"), [](const T& p) { return PMDText(p.PreferenceKZOnRequest); });
    r.Add(QStringLiteral("ZDXG_ECC_FRDAT"), [](const T& p) { return PMDDay(p.DateECCApproval); });
    r.Add(QStringLiteral("ZDXG_YYLKZ_DEFINITE"), [](const T& p) { return PMDText(p.FlagCountryCodeDefinite); });
    r.Add(QStringLiteral("ZDXG_ARABV"), [](const T& p) { return PMDText(p.FlagArabicEmbargo); });
    r.Add(QStringLiteral("SECGK"), [](const T& p) { return PMDText(p.FlagIranApproved); });
    return r;
  }();
  QString lResult;
  kReaders.Read(*this, tPMDName::Split(pValueName), 0, lResult);
  return lResult;
}

// ---- supplier view -----------------------------------------------------------------------

QString tPartNoPMDSupplierData::Supplier() const { return vSType ? PMDText(vSType->Key) : QString(); }

// The supplier type answers first and the country is the fallback. The test is for an empty text,
// so a field that the type knows but has no value for also goes on to the country. Either half of
// the view may be null.
QString tPartNoPMDSupplierData::GetValueFromPMDName(const QString& pValueName) const {
  QString lResult;
  if (vSType) lResult = vSType->GetValueFromPMDName(pValueName);
  if (lResult.isEmpty() && vSCountry) lResult = vSCountry->GetValueFromPMDName(pValueName);
  return lResult;
}

// ---- logistics data ---------------------------------------------------------------------

void tPartNoPMDLogisticsData::Clear() {
  LOADED = false;
  HUEBLOADED = false;
  // The view points into the collections; it goes first.
  vSupplierData.Clear();
  // The indexes hold raw pointers into the collections, so each is emptied before the collection
  // that owns its entries.
  vSupplierTypeIndex.clear();
  vSupplierTypes.Clear();
  vSupplierCountryIndex.clear();
  vSupplierCountries.Clear();
  vMetalData.Clear();
  // Reset explicitly, so that the outcome does not depend on vMetalData.Clear() covering these two
  // fields.
  vMetalData.FlagRawMatAbs = TAtomarString();
  vMetalData.MetalFactor = TAtomarString();
  Factory = TAtomarString::Create(QString());
  FlagSparePart = TAtomarString();
  FlagRepairing = TAtomarString();
  FlagRPProd = TAtomarString();
  ServiceProductGroup = TAtomarString();
  ORBELTProductNumber = TAtomarString();
  RoHS = TAtomarDateTime();
  HueB.fill(TAtomarString());
  vPackageDimensions.Clear();
}

bool tPartNoPMDLogisticsData::LoadFromSource(const tPartNoPMDLogisticsData& pSource) {
  // Copying onto itself must stop here, because Clear() below would wipe the source before
  // anything was read from it.
  if (&pSource == this) return true;
  Clear();
  LOADED = pSource.LOADED;
  HUEBLOADED = pSource.HUEBLOADED;
  Factory = pSource.Factory;
  FlagSparePart = pSource.FlagSparePart;
  FlagRepairing = pSource.FlagRepairing;
  FlagRPProd = pSource.FlagRPProd;
  ServiceProductGroup = pSource.ServiceProductGroup;
  ORBELTProductNumber = pSource.ORBELTProductNumber;
  RoHS = pSource.RoHS;
  // Only the metal data and the supplier entries decide the result; the outcome for the package
  // dimensions is not looked at.
  bool lResult = vMetalData.LoadFromSource(pSource.vMetalData);
  vPackageDimensions.LoadFromSource(pSource.vPackageDimensions);
  HueB = pSource.HueB;
  // The entries are rebuilt one by one instead of copying the index, whose pointers would still
  // lead into pSource's collections.
  for (const auto& [lKey, lType] : pSource.vSupplierTypeIndex) {
    tPartNoPMDSupplierTypeData* lCopy = AddSupplierType(lType->Key);
    if (lCopy)
      lCopy->LoadFromSource(*lType);
    else
      lResult = false;
  }
  for (const auto& [lKey, lCountry] : pSource.vSupplierCountryIndex) {
    // Gives null if two source entries carry the same Key. The first one is then kept and the
    // method goes on, but reports false.
    tPartNoPMDSupplierCountry* lCopy = AddSupplierCountry(lCountry->Key);
    if (lCopy)
      lCopy->LoadFromSource(*lCountry);
    else
      lResult = false;
  }
  // The view is not taken from pSource, as it would point to entries owned by that object. It
  // stays empty until the next supplier is selected.
  vSupplierData.Clear();
  return lResult;
}

// Returns the existing entry when the key is already present, so a caller can add and fill without
// checking first. AddSupplierCountry differs here.
tPartNoPMDSupplierTypeData* tPartNoPMDLogisticsData::AddSupplierType(const TAtomarString& pKEY) {
  if (tPartNoPMDSupplierTypeData* lType = GetSupplierType(pKEY.vValue)) return lType;
  auto lNew = std::make_unique<tPartNoPMDSupplierTypeData>();
  lNew->Key = pKEY;
  tPartNoPMDSupplierTypeData* lType = vSupplierTypes.Append(std::move(lNew));
  // The index gets the pointer that Append returns, because lNew has given up ownership by then.
  vSupplierTypeIndex.emplace(pKEY.vValue, lType);
  return lType;
}

// Returns null for a country that is already present, unlike AddSupplierType. Callers must test
// the result, and use GetSupplierCountry to reach the existing entry.
tPartNoPMDSupplierCountry* tPartNoPMDLogisticsData::AddSupplierCountry(const TAtomarString& pCountry) {
  if (SupplierCountryExists(pCountry.vValue)) return nullptr;
  auto lNew = std::make_unique<tPartNoPMDSupplierCountry>();
  lNew->Key = pCountry;
  tPartNoPMDSupplierCountry* lCountry = vSupplierCountries.Append(std::move(lNew));
  vSupplierCountryIndex.emplace(pCountry.vValue, lCountry);
  return lCountry;
}

tPartNoPMDSupplierTypeData* tPartNoPMDLogisticsData::GetSupplierType(const QString& pSupplierType) const {
  return FindInIndex<tPartNoPMDSupplierTypeData>(vSupplierTypeIndex, pSupplierType);
}

tPartNoPMDSupplierCountry* tPartNoPMDLogisticsData::GetSupplierCountry(const QString& pSupplierCounty) const {
  return FindInIndex<tPartNoPMDSupplierCountry>(vSupplierCountryIndex, pSupplierCounty);
}

tPartNoPMDSupplierTypeData* tPartNoPMDLogisticsData::GetSupplierTypeNr(int pIndex) const {
  return NthInIndex<tPartNoPMDSupplierTypeData>(vSupplierTypeIndex, pIndex);
}

tPartNoPMDSupplierCountry* tPartNoPMDLogisticsData::GetSupplierCountryNr(int pIndex) const {
  return NthInIndex<tPartNoPMDSupplierCountry>(vSupplierCountryIndex, pIndex);
}

// Writes into the caller's view, so const methods can select a supplier without touching
// vSupplierData. An unknown supplier sets both halves to null; a known one whose country is not
// indexed still gets its type half.
void tPartNoPMDLogisticsData::SelectSupplier(const QString& pSupplier, tPartNoPMDSupplierData& pView) const {
  tPartNoPMDSupplierTypeData* lType = GetSupplierType(pSupplier);
  pView.SetData(lType, lType ? GetSupplierCountry(lType->Country.vValue) : nullptr);
}

// Looks through the keys 001 to 007 of a type letter and selects the supplier at position
// pSupplierIndex among those whose limits fit the quantity. Take type "N", index 0 and quantity
// 50, where N001 has a minimum of 100 and N002 has no limits: N001 is set as the default, fails
// the limits, and N002 then replaces it. If no supplier fitted, N001 would remain. With a higher
// index and too few matches the view stays empty.
void tPartNoPMDLogisticsData::SelectSupplierForOrderQty(const QString& pSupplierType, int pSupplierIndex,
                                                        qint32 pOrderQty, tPartNoPMDSupplierData& pView) const {
  pView.Clear();
  // Starts at -1 so that the first fitting supplier gets position 0.
  int lCounter = -1;
  for (int j = 1; j <= 7; ++j) {
    // Pads the number to three digits, so "N" and 3 give "N003".
    const QString lKey = pSupplierType + QStringLiteral("%1").arg(j, 3, 10, QLatin1Char('0'));
    const tPartNoPMDSupplierTypeData* lType = GetSupplierType(lKey);
    // A gap in the numbering is skipped and does not end the search.
    if (!lType) continue;
    // The first supplier is the default.
    if (j == 1 && pSupplierIndex == 0) SelectSupplier(lKey, pView);
    // Unassigned limits count as 0; a maximum of 0 is no limit.
    const qint32 lMax = lType->OrderQtyMax.vValue;
    // The increment must stay behind the limit tests: short-circuit evaluation then counts only
    // suppliers that fit.
    if (lType->OrderQtyMin.vValue <= pOrderQty && (lMax >= pOrderQty || lMax == 0) &&
        ++lCounter == pSupplierIndex) {
      SelectSupplier(lKey, pView);
      return;
    }
  }
}

// Returns a reference to the one view held by this object. The next call here or to
// GetSupplierForOrderQty may point it at another supplier, and Clear() empties it, so a caller who
// needs two suppliers at once should use SelectSupplier with views of its own.
const tPartNoPMDSupplierData& tPartNoPMDLogisticsData::GetSupplier(const QString& pSupplier) {
  const tPartNoPMDSupplierTypeData* lShown = vSupplierData.SType();
  // Skips the lookup when the view already shows this supplier. A supplier that is not found
  // leaves no type in the view, so it is looked up again each time.
  if (!lShown || lShown->Key.vValue != pSupplier) SelectSupplier(pSupplier, vSupplierData);
  return vSupplierData;
}

const tPartNoPMDSupplierData& tPartNoPMDLogisticsData::GetSupplierForOrderQty(const QString& pSupplierType,
                                                                              int pSupplierIndex,
                                                                              qint32 pOrderQty) {
  // Overwrites the same view that GetSupplier returns.
  SelectSupplierForOrderQty(pSupplierType, pSupplierIndex, pOrderQty, vSupplierData);
  return vSupplierData;
}

QString tPartNoPMDLogisticsData::GetDefaultSupplierOrgID() const {
  // The same key that the quantity selection treats as the default for type "N".
  const tPartNoPMDSupplierTypeData* lType = GetSupplierType(QStringLiteral("N001"));
  return lType ? PMDText(lType->OrgID) : QString();
}

// Resolves a name in a fixed order: own fields, metals, a full supplier key such as "N001.LAND1",
// a two-character country such as "DE.STAWN", and last a supplier type such as "N.LAND1", which
// needs an order quantity. What no step can resolve gives an empty string.
QString tPartNoPMDLogisticsData::GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const {
  using T = tPartNoPMDLogisticsData;
  static const tPMDReaders<T> kReaders = [] {
    tPMDReaders<T> r;
    r.Add(QStringLiteral("ZDXG_ROHABS"), [](const T& p) { return PMDText(p.vMetalData.FlagRawMatAbs); });
    r.Add(QStringLiteral("ZDXG_MEFAKT"), [](const T& p) { return PMDText(p.vMetalData.MetalFactor); });
    // For the three dimensions the tail of the name is the unit in which the value is wanted.
    r.Add(QStringLiteral("ZDXG_VPLAENG"), [](const T& p, const QString& pUnit, qint32) {
      return p.vPackageDimensions.GetLengthAs(pUnit).ValueAsStrF(3);
    });
    r.Add(QStringLiteral("ZDXG_VPBREIT"), [](const T& p, const QString& pUnit, qint32) {
      return p.vPackageDimensions.GetWidthAs(pUnit).ValueAsStrF(3);
    });
    r.Add(QStringLiteral("ZDXG_VPHOEHE"), [](const T& p, const QString& pUnit, qint32) {
      return p.vPackageDimensions.GetHeightAs(pUnit).ValueAsStrF(3);
    });
    r.Add(QStringLiteral("ZDXG_VPMEABM"), [](const T& p) { return PMDText(p.vPackageDimensions.MUnit()); });
    r.Add(QStringLiteral("PACKAGEDIMENSIONSTR"), [](const T& p) { return p.vPackageDimensions.GetAsText(); });
    r.Add(QStringLiteral("WERKS"), [](const T& p) { return PMDText(p.Factory); });
    r.Add(QStringLiteral("ZDXG_ERSKZ"), [](const T& p) { return PMDText(p.FlagSparePart); });
    r.Add(QStringLiteral("ZDXG_REPKZ"), [](const T& p) { return PMDText(p.FlagRepairing); });
    r.Add(QStringLiteral("ZDXG_RPPROD"), [](const T& p) { return PMDText(p.FlagRPProd); });
    r.Add(QStringLiteral("ZDXG_SPRODGR"), [](const T& p) { return PMDText(p.ServiceProductGroup); });
    r.Add(QStringLiteral("ZDXG_SPRODNR"), [](const T& p) { return PMDText(p.ORBELTProductNumber); });
    r.Add(QStringLiteral("ZDXG_STOFFVB"), [](const T& p) { return PMDDay(p.RoHS); });
    return r;
  }();
  const tPMDName lName = tPMDName::Split(pValueName);
  QString lResult;
  // The table must come before the metal test, since ZDXG_ROHABS, ZDXG_REPKZ and ZDXG_RPPROD also
  // begin with "ZDXG_R".
  if (kReaders.Read(*this, lName, pOrderQty, lResult)) return lResult;

  if (lName.vHead.startsWith(QLatin1String("ZDXG_R"))) {
    for (const TMetalType lMetal : kRawMatTestOrder) {
      const QString lKey = GetMetalString(lMetal);
      // The metal may stand anywhere after an underscore, so for a head that contains two of them
      // the order of kRawMatTestOrder decides.
      if (lName.vHead.contains(QLatin1Char('_') + lKey)) {
        const tRawMatEntry* lEntry = vMetalData.GetRawMatEntryFromKey(lKey);
        // The metal entry expects the full name, so head and tail are joined again. Once a metal
        // matches, a missing entry ends the query with an empty string.
        return lEntry ? lEntry->GetValueFromPMDName(lName.vHead + QLatin1Char('.') + lName.vTail) : QString();
      }
    }
  }

  // A supplier key or a country answers whatever the order quantity: the
  // quantity selection builds keys from a type letter ("N" + "001"), so a
  // whole key there would never be found.
  tPartNoPMDSupplierData lView;
  if (IsSupplierKey(lName.vHead)) {
    // Uses the local view, so a query never changes what an earlier GetSupplier call returned.
    SelectSupplier(lName.vHead, lView);
    return lView.GetValueFromPMDName(lName.vTail);
  }
  // Each head of two characters is taken as a country. If that country is unknown, the query ends
  // here and does not reach the quantity selection.
  if (lName.vHead.size() == 2) {
    const tPartNoPMDSupplierCountry* lCountry = GetSupplierCountry(lName.vHead);
    return lCountry ? lCountry->GetValueFromPMDName(lName.vTail) : QString();
  }
  // A quantity of 0 means that none was given, so a bare type letter is not resolved. Otherwise
  // index 0 asks for the first fitting supplier, with number 001 as the fallback.
  if (pOrderQty != 0) {
    SelectSupplierForOrderQty(lName.vHead, 0, pOrderQty, lView);
    return lView.GetValueFromPMDName(lName.vTail);
  }
  return QString();
}
