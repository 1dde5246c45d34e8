/*
 * Holds the tax flags, batteries, substances and metal data of an article and answers for them by
 * name. Lists own their entries and hand out plain pointers to them; a search that finds nothing
 * gives -1 or null, which the callers turn into an append, a no-op or an empty text. Value names
 * are peeled from the front, one part per level, until a field is reached. Batteries and
 * substances are merged on adding, so a second one of the same kind changes the stored entry.
 * Metal entries are fixed in number and order, so loading overwrites them in place.
 */
#include "articles/PartNoPMDComplianceData.h"

#include <QStringList>

#include "articles/PMDValueNames.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// Head and tail of a name that is compared as passed.
tPMDName SplitAsPassed(const QString& pValueName) {
  // CutToken takes the head out of the string it is given, so the tail has to hold the full name
  // first: "BATT_GEW.KG" becomes head "BATT_GEW" and tail "KG".
  tPMDName lName;
  lName.vTail = pValueName;
  lName.vHead = CutToken(lName.vTail, QStringLiteral("."));
  return lName;
}

// Exact comparison without converting units: 1 KG and 1000 G count as different, so such batteries
// stay separate entries.
bool SameWeight(const TWeight& pA, const TWeight& pB) {
  return pA.Value().vAssigned == pB.Value().vAssigned && pA.Value().vValue == pB.Value().vValue &&
         pA.WUnit().IsEqual(pB.WUnit());
}

}  // namespace

// ---- tax flags ------------------------------------------------------------------

tPartNoTaxFlag::tPartNoTaxFlag(const QString& pCountry, const QString& pTaxFlag)
    : vCountry(pCountry), vTaxFlag(pTaxFlag), vAssigned(!pCountry.isEmpty()) {}

bool tPartNoTaxFlagList::LoadFromSource(const tPartNoTaxFlagList& pSource) {
  vList.CopyFrom(pSource.vList);
  return true;
}

// Looks the country up before appending, which keeps the list at one entry per country. A known
// country gets a new object in the old place, so a pointer fetched earlier for it no longer leads
// to the stored entry.
tPartNoTaxFlag* tPartNoTaxFlagList::SetTaxFlag(const QString& pCountry, const QString& pTaxFlag) {
  auto lEntry = std::make_unique<tPartNoTaxFlag>(pCountry, pTaxFlag);
  const int lIndex = IndexFromKey(pCountry);
  if (lIndex < 0) return vList.Append(std::move(lEntry));
  vList.Replace(lIndex, std::move(lEntry));
  return vList.At(lIndex);
}

int tPartNoTaxFlagList::IndexFromKey(const QString& pCountry) const {
  return vList.IndexWhere([&](const tPartNoTaxFlag& p) { return p.Country() == pCountry; });
}

QString tPartNoTaxFlagList::GetValueFromPMDName(const QString& pValueName) const {
  const tPartNoTaxFlag* lEntry = GetTaxFlagEntry(pValueName.toUpper().trimmed());
  return lEntry ? lEntry->TaxFlag() : QString();
}

// ---- batteries ------------------------------------------------------------------

tPartNoPMDBatteryData::tPartNoPMDBatteryData(const TAtomarString& pCode, const TAtomarFloat& pWeight,
                                             const TAtomarString& pWUnit, const TAtomarInteger& pQty,
                                             const TAtomarString& pQtyUnit)
    : Code(pCode), Qty(pQty), QtyUnit(pQtyUnit) {
  vWeight.LoadFromSource(pWeight, pWUnit);
}

// Add stores just what passes this test, so it can sum Qty.vValue without asking for vAssigned
// again.
bool tPartNoPMDBatteryData::Assigned() const {
  return Code.vAssigned && vWeight.Assigned() && Qty.vAssigned && QtyUnit.vAssigned;
}

QString tPartNoPMDBatteryData::GetValueFromPMDName(const QString& pValueName) const {
  // Built once, at the first call, and shared by all batteries; the readers therefore get the
  // battery as an argument and capture nothing.
  static const tPMDReaders<tPartNoPMDBatteryData> kReaders = [] {
    tPMDReaders<tPartNoPMDBatteryData> r;
    r.Add(QStringLiteral("BATT_CODE"), [](const tPartNoPMDBatteryData& p) { return PMDText(p.Code); });
    // The tail of the name is the target unit; the quantity argument is not used.
    r.Add(QStringLiteral("BATT_GEW"), [](const tPartNoPMDBatteryData& p, const QString& pUnit, qint32) {
      return PMDWeightAs(p.vWeight, pUnit, 2);
    });
    r.Add(QStringLiteral("BATT_GEWEI"),
          [](const tPartNoPMDBatteryData& p) { return PMDText(p.vWeight.WUnit()); });
    r.Add(QStringLiteral("MENGE"), [](const tPartNoPMDBatteryData& p) { return PMDText(p.Qty); });
    r.Add(QStringLiteral("MEINS"), [](const tPartNoPMDBatteryData& p) { return PMDText(p.QtyUnit); });
    return r;
  }();
  QString lResult;
  kReaders.Read(*this, SplitAsPassed(pValueName), 0, lResult);
  return lResult;
}

void TPartNoPMDBatteryDataList::Clear() {
  LOADED = false;
  vList.Clear();
}

bool TPartNoPMDBatteryDataList::LoadFromSource(const TPartNoPMDBatteryDataList& pSource) {
  if (&pSource == this) return true;
  vList.CopyFrom(pSource.vList);
  LOADED = pSource.LOADED;
  return true;
}

// Two pieces stored and three added give an entry of five, and pData returns unchanged with its
// three. A null pData also returns as null, the same answer as for a stored one, so a caller that
// must tell them apart has to check beforehand.
std::unique_ptr<tPartNoPMDBatteryData> TPartNoPMDBatteryDataList::Add(
    std::unique_ptr<tPartNoPMDBatteryData> pData) {
  if (!pData || !pData->Assigned()) return pData;
  // Matched without the quantity, which is what gets summed; no match gives -1, for which At has
  // no entry.
  if (tPartNoPMDBatteryData* lEntry = vList.At(IndexOfMatching(*pData, false))) {
    lEntry->Qty = TAtomarInteger::Create(lEntry->Qty.vValue + pData->Qty.vValue);
    return pData;
  }
  vList.Append(std::move(pData));
  return nullptr;
}

int TPartNoPMDBatteryDataList::IndexOfMatching(const tPartNoPMDBatteryData& pData, bool pWithQty) const {
  return vList.IndexWhere([&](const tPartNoPMDBatteryData& p) {
    return p.Code.IsEqual(pData.Code) && SameWeight(p.Weight(), pData.Weight()) &&
           p.QtyUnit.IsEqual(pData.QtyUnit) && (!pWithQty || p.Qty.IsEqual(pData.Qty));
  });
}

QString TPartNoPMDBatteryDataList::GetValueFromPMDName(const QString& pValueName) const {
  QString lRest = pValueName;
  bool lOk = false;
  // toInt gives 0 for a text that is no number, which would pick the first battery; lOk turns that
  // into -1. "0.BATT_CODE" gives index 0 and leaves "BATT_CODE" for the entry.
  const int lIndex = CutToken(lRest, QStringLiteral(".")).toInt(&lOk);
  const tPartNoPMDBatteryData* lEntry = GetEntry(lOk ? lIndex : -1);
  return lEntry ? lEntry->GetValueFromPMDName(lRest) : QString();
}

// ---- substances of very high concern ----------------------------------------------

tPartNoPMDSVHCData::tPartNoPMDSVHCData(const QString& pKey, const TAtomarString& pEC,
                                       const TAtomarFloat& pLimit)
    : vKey(pKey), vEC(pEC), vLimit(pLimit) {}

bool tPartNoPMDSVHCData::AddShortText(const QString& pLangISO, const TAtomarString& pText) {
  vShortText.SetLangText(pLangISO, pText);
  return true;
}

bool tPartNoPMDSVHCData::AddLongText(const QString& pLangISO, const TAtomarString& pText) {
  vLongText.SetLangText(pLangISO, pText);
  return true;
}

bool tPartNoPMDSVHCData::AddReasonText(const QString& pLangISO, const TAtomarString& pText) {
  vReasonText.SetLangText(pLangISO, pText);
  return true;
}

bool tPartNoPMDSVHCData::AddSubstanceText(const QString& pLangISO, const TAtomarString& pText) {
  vSubstance.SetLangText(pLangISO, pText);
  return true;
}

bool tPartNoPMDSVHCData::AddWeight(const TWeight& pWeight) {
  // TWeight sums start from an assigned weight; a first weight is taken
  // whole, or it would be lost.
  if (vWeight.Assigned())
    vWeight.AddWeight(pWeight);
  else
    vWeight.LoadFromSource(pWeight);
  return true;
}

// Null for an unknown key; the adding methods rely on this to keep one entry per key.
tPartNoPMDSVHCData* tPartNoPMDSVHCDataList::FindByKey(const QString& pKey) const {
  return vList.FindWhere([&](const tPartNoPMDSVHCData& p) { return p.Key() == pKey; });
}

tPartNoPMDSVHCData* tPartNoPMDSVHCDataList::AddSVHCData(const QString& pKey, const TAtomarString& pEC,
                                                        const TAtomarFloat& pLimit) {
  if (tPartNoPMDSVHCData* lEntry = FindByKey(pKey)) return lEntry;
  return vList.Append(std::make_unique<tPartNoPMDSVHCData>(pKey, pEC, pLimit));
}

// The weight is added at each merge, while a text is filled once. A text counts as present as soon
// as it has one language: an entry with German alone does not get the English of pData. EC number
// and limit of pEntry stay.
void tPartNoPMDSVHCDataList::Merge(tPartNoPMDSVHCData& pEntry, const tPartNoPMDSVHCData& pData) {
  pEntry.AddWeight(pData.Weight());
  const auto lAddText = [](TMultiLangText& pTo, const TMultiLangText& pFrom) {
    if (pTo.Count() == 0) pTo.AddMultiLangText(pFrom, true);
  };
  lAddText(pEntry.vShortText, pData.vShortText);
  lAddText(pEntry.vLongText, pData.vLongText);
  lAddText(pEntry.vReasonText, pData.vReasonText);
  lAddText(pEntry.vSubstance, pData.vSubstance);
}

std::unique_ptr<tPartNoPMDSVHCData> tPartNoPMDSVHCDataList::AddSVHCData(
    std::unique_ptr<tPartNoPMDSVHCData> pData) {
  if (!pData) return pData;
  tPartNoPMDSVHCData* lEntry = FindByKey(pData->Key());
  if (!lEntry) {
    vList.Append(std::move(pData));
    return nullptr;
  }
  // An entry merged with itself would double its weight.
  if (lEntry != pData.get()) Merge(*lEntry, *pData);
  return pData;
}

bool tPartNoPMDSVHCDataList::AddSVHCData(const tPartNoPMDSVHCDataList& pData) {
  // By index over a count taken first, so a list merged into itself ends.
  const int lCount = pData.Count();
  for (int n = 0; n < lCount; ++n) {
    const tPartNoPMDSVHCData* lSource = pData.At(n);
    if (!lSource) return false;
    // The source is const and the call takes ownership, so a copy goes in; for a known key the
    // copy comes back and is destroyed here.
    AddSVHCData(std::make_unique<tPartNoPMDSVHCData>(*lSource));
  }
  return true;
}

// ---- raw materials ----------------------------------------------------------------

void tRawMatEntryPercentData::Clear() {
  // The created zeros count as assigned, so a cleared rule that has a key passes Assigned() by its
  // PercentKey. vKey itself stays.
  PercentKey = TAtomarInteger::Create(qint32(0));
  BaseNotation = TAtomarCurrency();
  BaseTreshold = TAtomarCurrency::Create(Currency());
  Percent = TAtomarFloat::Create(0.0);
}

bool tRawMatEntryPercentData::LoadFromSource(const tRawMatEntryPercentData& pSource) {
  *this = pSource;
  return true;
}

bool tRawMatEntryPercentData::Assigned() const {
  return !vKey.isEmpty() &&
         (PercentKey.vAssigned || (BaseNotation.vAssigned && BaseTreshold.vAssigned && Percent.vAssigned));
}

// The answer fits GetPercentData: "LN" gives 3, which is vPercentData[2].
int tRawMatEntryPercentData::IndexFromKey() const {
  if (vKey == QLatin1String("E")) return 2;
  if (vKey == QLatin1String("LN")) return 3;
  return 1;
}

tRawMatEntry::tRawMatEntry(const QString& pRMType)
    : vRMType(pRMType),
      vPercentData{tRawMatEntryPercentData(QStringLiteral("L")), tRawMatEntryPercentData(QStringLiteral("E")),
                   tRawMatEntryPercentData(QStringLiteral("LN"))} {}

// vRMType stays, because TMetalData finds the entry by it.
void tRawMatEntry::Clear() {
  BaseNotation = TAtomarCurrency();
  BasePrice_LN = TAtomarCurrency();
  vIWeight.Clear();
  for (tRawMatEntryPercentData& lData : vPercentData) lData.Clear();
}

bool tRawMatEntry::LoadFromSource(const tRawMatEntry& pSource) {
  *this = pSource;
  return true;
}

// Clear leaves the first percent key assigned at 0, so for a cleared metal it is the unassigned
// BaseNotation that makes this false.
bool tRawMatEntry::Assigned() const {
  return !vRMType.isEmpty() && BaseNotation.vAssigned &&
         (vIWeight.Assigned() || vPercentData[0].PercentKey.vAssigned);
}

// Seven parts in fixed positions; an empty one keeps its slash.
QString tRawMatEntry::GetAsText() const {
  QStringList lParts{vRMType, vIWeight.GetAsText(), BaseNotation.GetAsString(), BasePrice_LN.GetAsString()};
  for (const tRawMatEntryPercentData& lData : vPercentData) lParts << lData.PercentKey.GetAsString();
  return lParts.join(QLatin1Char('/'));
}

tRawMatEntryPercentData* tRawMatEntry::GetPercentData(int pIndex) {
  // Counts from 1 outside and from 0 inside: 3 reads vPercentData[2], while 0 and 4 give null.
  return (pIndex >= 1 && pIndex <= kPercentDataCount) ? &vPercentData[size_t(pIndex - 1)] : nullptr;
}

const tRawMatEntryPercentData* tRawMatEntry::GetPercentData(int pIndex) const {
  return const_cast<tRawMatEntry*>(this)->GetPercentData(pIndex);
}

QString tRawMatEntry::GetValueFromPMDName(const QString& pValueName) const {
  // The names contain the metal, so they are built from vRMType at each call: for "CU",
  // "ZDXG_RPROZ_CU_LN" reads the rule at position 2. The positions 0, 1 and 2 follow the
  // constructor's order "L", "E", "LN". The tail is used for the weight's unit and ignored
  // elsewhere.
  const tPMDName lName = SplitAsPassed(pValueName);
  const QString& m = vRMType;
  const QString& h = lName.vHead;
  if (h == QLatin1String("ZDXG_ROHBAS_") + m) return PMDAmount(BaseNotation);
  if (h == QLatin1String("ZDXG_RBS_") + m + QLatin1String("_LN")) return PMDAmount(BasePrice_LN);
  if (h == QLatin1String("ZDXG_ROHGEW_") + m) return PMDWeightAs(vIWeight, lName.vTail, 3);
  if (h == QLatin1String("ZDXG_ROHGEWEI_") + m) return PMDText(vIWeight.WUnit());
  if (h == QLatin1String("ZDXG_ROHPROZ_") + m) return PMDText(vPercentData[0].PercentKey);
  if (h == QLatin1String("ZDXG_RPROZ_") + m + QLatin1String("_E")) return PMDText(vPercentData[1].PercentKey);
  if (h == QLatin1String("ZDXG_RPROZ_") + m + QLatin1String("_LN"))
    return PMDText(vPercentData[2].PercentKey);
  return QString();
}

// The array needs an initialiser for each of its kMetalTypeCount entries, as tRawMatEntry has no
// default constructor; a new metal therefore needs its line here.
TMetalData::TMetalData()
    : vEntries{tRawMatEntry(GetMetalString(rmtAG)), tRawMatEntry(GetMetalString(rmtAL)),
               tRawMatEntry(GetMetalString(rmtCU)), tRawMatEntry(GetMetalString(rmtPB)),
               tRawMatEntry(GetMetalString(rmtAU)), tRawMatEntry(GetMetalString(rmtDY)),
               tRawMatEntry(GetMetalString(rmtND))} {}

void TMetalData::Clear() {
  for (tRawMatEntry& lEntry : vEntries) lEntry.Clear();
  LOADED = false;
}

bool TMetalData::LoadFromSource(const TMetalData& pSource) {
  if (&pSource == this) return true;
  // Clear resets the target, so it comes before the copying; without the test above, loading from
  // itself would wipe the data. Being virtual, it runs a derived class's version too, so the flags
  // and LOADED are set after it.
  Clear();
  FlagRawMatAbs = pSource.FlagRawMatAbs;
  MetalFactor = pSource.MetalFactor;
  for (const tRawMatEntry& lEntry : pSource.vEntries) SetDataImplicit(lEntry);
  LOADED = pSource.LOADED;
  return true;
}

tRawMatEntry* TMetalData::Items(int pIndex) {
  return (pIndex >= 0 && pIndex < Count()) ? &vEntries[size_t(pIndex)] : nullptr;
}

const tRawMatEntry* TMetalData::Items(int pIndex) const {
  return const_cast<TMetalData*>(this)->Items(pIndex);
}

// An unknown metal gives -1, for which Items has no entry, and pEntry is ignored.
void TMetalData::SetDataImplicit(const tRawMatEntry& pEntry) {
  if (tRawMatEntry* lEntry = Items(IndexFromKey(pEntry.RMType()))) lEntry->LoadFromSource(pEntry);
}

tRawMatEntry* TMetalData::GetRawMatEntryFromKey(const QString& pKey) { return Items(IndexFromKey(pKey)); }

const tRawMatEntry* TMetalData::GetRawMatEntryFromKey(const QString& pKey) const {
  return Items(IndexFromKey(pKey));
}

int TMetalData::IndexFromKey(const QString& pKey) const {
  for (int n = 0; n < Count(); ++n)
    if (CompareTextNoCase(vEntries[size_t(n)].RMType(), pKey) == 0) return n;
  return -1;
}
