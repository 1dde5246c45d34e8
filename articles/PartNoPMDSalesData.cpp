/*
 * Holds, copies and reads by name the sales values of an article for one sales organisation. The
 * sales data owns its parts (prices, texts, styles, milestones, regional infos), clears and copies
 * them together, and hands its sales organisation and key on to the price types. A value name is
 * matched by its head in a table of readers; for prices and texts the rest of the name goes on to
 * the part, which takes it apart further. The milestone table sets the order of the milestone
 * items and the names they are read by, so both depend on its positions. EAN numbers stand apart
 * as a list of their own with the same kind of access by name.
 */
#include "articles/PartNoPMDSalesData.h"

#include <exception>

#include "articles/PMDValueNames.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// Lookups compare just the last two characters of vKey, while the whole key names the milestone
// items and their value names. The two-character ends must therefore stay unique in the table.
struct tMilestoneDef {
  const char* vKey;
  const char* vName;
  int vPrio;
};

// In list order; the tag index is the position from 1.
constexpr tMilestoneDef kMilestones[tPartNoMilestones::kCount] = {
    {"M55PA", "P.M250", 5}, {"M65VF", "Q.P.M280", 6}, {"M80LF", "P.M300", 7}, {"M90AE", "P.M400", 4},
    {"M91TS", "P.M410", 3}, {"M99MH", "P.M490", 2},   {"M100AK", "P.M500", 1},
};

// Turns the tag index, which counts from 1, into a table row. "M80LF" has the tag "LF", gets index
// 3 and so row 2; an unknown tag gives -1 and no row.
const tMilestoneDef* MilestoneDef(const QString& pKey) {
  const int lIndex = tPartNoMilestone::GetTagIndex(pKey);
  return lIndex > 0 ? &kMilestones[lIndex - 1] : nullptr;
}

}  // namespace

// ---- milestones -----------------------------------------------------------------------

void tPartNoMilestone::Clear() {
  Date = TAtomarDateTime();
  Clearance = TAtomarBoolean();
  DataQuality = TAtomarString();
}

// The key is copied too, so the target afterwards answers with the source's tag, name and
// priority.
bool tPartNoMilestone::LoadFromSource(const tPartNoMilestone& pSource) {
  *this = pSource;
  return true;
}

// Both sides are cut to their tag and compared with regard to case, so every key ending in "AK"
// gets 7, not just "M100AK". An empty key has an empty tag, which matches no row.
int tPartNoMilestone::GetTagIndex(const QString& pKey) {
  const QString lTag = GetTagFromKey(pKey);
  for (int n = 0; n < tPartNoMilestones::kCount; ++n)
    if (GetTagFromKey(QLatin1String(kMilestones[n].vKey)) == lTag) return n + 1;
  return -1;
}

QString tPartNoMilestone::GetNameFromKey(const QString& pKey) {
  const tMilestoneDef* lDef = MilestoneDef(pKey);
  return lDef ? QString::fromLatin1(lDef->vName) : QString();
}

int tPartNoMilestone::GetPrio(const QString& pKey) {
  const tMilestoneDef* lDef = MilestoneDef(pKey);
  // The table's priorities run from 1 to 7, so an unknown milestone ranks behind all of them.
  return lDef ? lDef->vPrio : kUnknownPrio;
}

// The items must stand in the order of kMilestones: the value names are built from row n and read
// item n.
tPartNoMilestones::tPartNoMilestones()
    : vItems{tPartNoMilestone(QString::fromLatin1(kMilestones[0].vKey)),
             tPartNoMilestone(QString::fromLatin1(kMilestones[1].vKey)),
             tPartNoMilestone(QString::fromLatin1(kMilestones[2].vKey)),
             tPartNoMilestone(QString::fromLatin1(kMilestones[3].vKey)),
             tPartNoMilestone(QString::fromLatin1(kMilestones[4].vKey)),
             tPartNoMilestone(QString::fromLatin1(kMilestones[5].vKey)),
             tPartNoMilestone(QString::fromLatin1(kMilestones[6].vKey))} {
  // The items start with an unassigned clearance; this gives them the assigned false of a cleared
  // list.
  Clear();
}

void tPartNoMilestones::Clear() {
  for (tPartNoMilestone& lItem : vItems) {
    lItem.Clear();
    // Has to come after the item's own Clear, which leaves the clearance unassigned.
    lItem.Clearance = TAtomarBoolean::Create(false);
  }
}

tPartNoMilestone* tPartNoMilestones::Items(int pIndex) {
  return (pIndex >= 0 && pIndex < kCount) ? &vItems[size_t(pIndex)] : nullptr;
}

const tPartNoMilestone* tPartNoMilestones::Items(int pIndex) const {
  // The cast only reuses the range check; the called method changes nothing.
  return const_cast<tPartNoMilestones*>(this)->Items(pIndex);
}

// Compares whole keys and counts from 0, unlike GetTagIndex, which compares tags and counts from
// 1. "M80LF" is 2 here and 3 there.
int tPartNoMilestones::IndexFromKey(const QString& pKey) const {
  for (int n = 0; n < kCount; ++n)
    if (vItems[size_t(n)].Key() == pKey) return n;
  return -1;
}

// ---- regional information --------------------------------------------------------------

bool tPartNoInfoWithDate::LoadFromSource(const tPartNoInfoWithDate& pSource) {
  *this = pSource;
  return true;
}

void tPartNoInfosWithDates::Clear() {
  for (tPartNoInfoWithDate& lItem : vItems) lItem.Clear();
}

tPartNoInfoWithDate* tPartNoInfosWithDates::Items(int pIndex) {
  return (pIndex >= 0 && pIndex < kCount) ? &vItems[size_t(pIndex)] : nullptr;
}

const tPartNoInfoWithDate* tPartNoInfosWithDates::Items(int pIndex) const {
  return const_cast<tPartNoInfosWithDates*>(this)->Items(pIndex);
}

// ---- texts -----------------------------------------------------------------------------

bool tPartNoSalesText::LoadFromsource(const tPartNoSalesText& pSource) {
  *this = pSource;
  return true;
}

void tPartNoSalesTexts::Clear() {
  Loaded = false;
  vList.Clear();
}

bool tPartNoSalesTexts::LoadFromSource(const tPartNoSalesTexts& pSource) {
  // Without this a copy from itself would lose its entries in the Clear below.
  if (&pSource == this) return true;
  Clear();
  vList = pSource.vList;
  // Set after Clear, which resets it, and after the entries are in place.
  Loaded = pSource.Loaded;
  return true;
}

tPartNoSalesText* tPartNoSalesTexts::CreateText(const QString& pKey, const TAtomarString& pLangISO,
                                                const TAtomarString& pText, const TAtomarDateTime& pChangedDate) {
  tPartNoSalesText* lEntry = GetPartNoSalesText(pKey);
  // The list owns the new entry; the pointer handed back is for use only, not for deleting.
  if (!lEntry) lEntry = vList.Append(std::make_unique<tPartNoSalesText>(pKey));
  lEntry->Text().SetLangText(pLangISO.vValue, pText, pChangedDate);
  return lEntry;
}

tPartNoSalesText* tPartNoSalesTexts::CreateText(const QString& pKey, const QString& pLangISO,
                                                const QString& pText, TDateTime pChangedDate) {
  return CreateText(pKey, TAtomarString::Create(pLangISO), TAtomarString::Create(pText),
                    TAtomarDateTime::Create(pChangedDate));
}

tPartNoSalesText* tPartNoSalesTexts::CreateText(const QString& pKey, const tPartNoSalesText& pText) {
  // Copied before the list changes, since pText may itself be the entry that Replace drops. pKey
  // only selects the position: if pText has the key "ZD01" and pKey is "FTXT", the entry is found
  // under "ZD01" afterwards.
  auto lCopy = std::make_unique<tPartNoSalesText>(pText);
  const int lIndex = IndexFromKey(pKey);
  if (lIndex < 0) return vList.Append(std::move(lCopy));
  vList.Replace(lIndex, std::move(lCopy));
  return vList.At(lIndex);
}

tPartNoSalesText* tPartNoSalesTexts::AddText(const QString& pKey, const tPartNoSalesText& pText) {
  tPartNoSalesText* lEntry = GetPartNoSalesText(pKey);
  if (!lEntry) return CreateText(pKey, pText);
  // An entry already present keeps its own key and takes over only the texts of pText.
  lEntry->Text().AddMultiLangText(pText.Text(), true);
  return lEntry;
}

int tPartNoSalesTexts::IndexFromKey(const QString& pKey) const {
  return vList.IndexWhere([&](const tPartNoSalesText& p) { return p.Key() == pKey; });
}

QString tPartNoSalesTexts::GetValueFromPMDName(const QString& pValueName) const {
  // Key, language and field are cut off from the front. "ftxt.de.tdline" becomes key "FTXT",
  // language "DE" and the remaining "TDLINE". A missing entry, a missing language and an unknown
  // field all give the empty text.
  QString lRest = pValueName.toUpper().trimmed();
  const QString lKey = CutToken(lRest, QStringLiteral("."));
  const QString lLang = CutToken(lRest, QStringLiteral("."));
  const tPartNoSalesText* lEntry = GetPartNoSalesText(lKey);
  const TLangText* lText = lEntry ? lEntry->Text().GetAsLangText(lLang) : nullptr;
  if (!lText) return QString();
  if (lRest == QLatin1String("TDLINE")) return PMDText(lText->Text());
  if (lRest == QLatin1String("TDLDATE")) return PMDDay(lText->Changed());
  return QString();
}

// ---- customer styles ---------------------------------------------------------------------

bool tPartNoCustomerStyles::LoadFromSource(const tPartNoCustomerStyles& pSource) {
  vList = pSource.vList;
  Loaded = pSource.Loaded;
  return true;
}

tPartNoCustomerStyle* tPartNoCustomerStyles::SetStyle(const QString& pCustNr, const QString& pText) {
  const int lIndex = IndexFromKey(pCustNr);
  if (lIndex < 0) return vList.Append(std::make_unique<tPartNoCustomerStyle>(pCustNr, pText));
  // The number stays as first written.
  vList.Replace(lIndex, std::make_unique<tPartNoCustomerStyle>(vList.At(lIndex)->CustNr(), pText));
  return vList.At(lIndex);
}

int tPartNoCustomerStyles::IndexFromKey(const QString& pCustNr) const {
  return vList.IndexWhere(
      [&](const tPartNoCustomerStyle& p) { return p.CustNr().compare(pCustNr, Qt::CaseInsensitive) == 0; });
}

QString tPartNoCustomerStyles::GetAsString() const {
  QStringList lNumbers;
  for (const auto& lEntry : vList) lNumbers << lEntry->CustNr();
  // The separator stands only between numbers: one customer gives no line break, and an empty list
  // gives the empty text.
  return lNumbers.join(QStringLiteral("\r\n"));
}

// ---- EAN numbers ---------------------------------------------------------------------------

tPartNoEAN::tPartNoEAN() : vNumber(TAtomarString::Create(QString())), vQtyUnit(TAtomarString::Create(QString())) {}

tPartNoEAN::tPartNoEAN(const QString& pEANType, const TAtomarString& pNumber, const TAtomarString& pQtyUnit,
                       bool pIsPrimary)
    : vEANType(pEANType), vNumber(pNumber), vQtyUnit(pQtyUnit), vIsPrimary(pIsPrimary) {}

bool tPartNoEANList::LoadFromSource(const tPartNoEANList& pSource) {
  if (&pSource == this) return true;
  Clear();
  // The source holds a type once, so AddEAN finds nothing to remove and the order is kept.
  for (const auto& lEntry : pSource.vList) AddEAN(std::make_unique<tPartNoEAN>(*lEntry));
  return true;
}

tPartNoEAN* tPartNoEANList::AddEAN(std::unique_ptr<tPartNoEAN> pEAN) {
  if (!pEAN) return nullptr;
  // For a new type the index is -1, and this relies on RemoveAt ignoring it. With "HE" and "UC" in
  // the list, adding another "HE" leaves "UC", "HE"; this order also decides which entry
  // PrimaryEAN meets first.
  vList.RemoveAt(IndexFromKey(pEAN->EANType()));
  return vList.Append(std::move(pEAN));
}

QString tPartNoEANList::GetEAN(const QString& pKey) const { return GetEANFromIndex(IndexFromKey(pKey)); }

QString tPartNoEANList::GetEANFromIndex(int vIdx) const {
  // An absent type arrives from GetEAN as -1 and is treated like any other index outside the list.
  const tPartNoEAN* lEntry = vList.At(vIdx);
  return lEntry ? PMDText(lEntry->Number()) : QString();
}

int tPartNoEANList::IndexFromKey(const QString& pKey) const {
  return vList.IndexWhere([&](const tPartNoEAN& p) { return p.EANType() == pKey; });
}

tPartNoEAN* tPartNoEANList::PrimaryEAN() const {
  // Adding an entry does not reset the flag of others, so several may be primary and the list
  // order decides.
  return vList.FindWhere([](const tPartNoEAN& p) { return p.IsPrimary(); });
}

QString tPartNoEANList::GetValueFromPMDName(const QString& pValueName) const {
  QString lRest = pValueName.toUpper();
  // The name is in upper case by now while types are compared exactly, so only types stored in
  // upper case are found.
  const tPartNoEAN* lEntry = vList.At(IndexFromKey(CutToken(lRest, QStringLiteral("."))));
  if (!lEntry) return QString();
  if (lRest == QLatin1String("EANTP")) return lEntry->EANType();
  if (lRest == QLatin1String("EAN11")) return PMDText(lEntry->Number());
  if (lRest == QLatin1String("MEINH")) return PMDText(lEntry->QtyUnit());
  // The empty text stands for not primary, and a type that is absent gives the same answer.
  if (lRest == QLatin1String("HPEAN")) return lEntry->IsPrimary() ? QStringLiteral("X") : QString();
  return QString();
}

// ---- sales data ---------------------------------------------------------------------------

tPartNoPMDSalesData::tPartNoPMDSalesData(std::unique_ptr<tPartNoPriceTypes> pPriceTypes)
    : vPriceTypes(pPriceTypes ? std::move(pPriceTypes) : std::make_unique<tPartNoPriceTypes>()),
      vActualMilestone(QStringLiteral("M80LF")) {
  Clear();
}

void tPartNoPMDSalesData::SetKey(const TAtomarString& pKey) {
  vKey = pKey;
  vPriceTypes->vKEY = pKey;
}

void tPartNoPMDSalesData::SetSalesOrg(const TAtomarString& pSalesOrg) {
  vSalesOrg = pSalesOrg;
  // The price types keep their own copy, so a change has to go through this setter to reach both.
  vPriceTypes->vSalesOrg = pSalesOrg;
}

void tPartNoPMDSalesData::SetPriceGroupRegional(const TAtomarString& pValue) {
  // An empty text is stored even when the old one is empty too: unassigned and assigned empty have
  // equal text, and the difference would otherwise be lost.
  if (pValue.vValue == vPriceGroupRegional.vValue && !pValue.vValue.isEmpty()) return;
  vPriceGroupRegional = pValue;
}

void tPartNoPMDSalesData::Clear() {
  LOADED = false;
  CMSLOADED = false;
  SetSalesOrg(TAtomarString());
  vPriceGroupRegional = TAtomarString();
  // Assigns only the base part with its defaults. A code added to that struct is thereby cleared
  // here, and copied in LoadFromSource, without a line of its own.
  static_cast<tPartNoPMDSalesValues&>(*this) = tPartNoPMDSalesValues();
  vRegGrossWeight.Clear();
  vActualMilestone.Clear();
  vMiscRegionalInfos.Clear();
  vMilestones.Clear();
  vTexts.Clear();
  vCustomerStyles.Clear();
  vPriceTypes->Clear();
}

bool tPartNoPMDSalesData::LoadFromSource(const tPartNoPMDSalesData& pSource) {
  if (&pSource == this) return true;
  LOADED = pSource.LOADED;
  CMSLOADED = pSource.CMSLOADED;
  SetSalesOrg(pSource.vSalesOrg);
  vPriceGroupRegional = pSource.vPriceGroupRegional;
  // Takes only the base part of pSource; the private parts follow one by one.
  static_cast<tPartNoPMDSalesValues&>(*this) = pSource;
  vRegGrossWeight.LoadFromSource(pSource.vRegGrossWeight);
  // The index stays below Count, so Items gives an entry on both sides and needs no test.
  for (int n = 0; n < tPartNoInfosWithDates::Count(); ++n)
    vMiscRegionalInfos.Items(n)->LoadFromSource(*pSource.vMiscRegionalInfos.Items(n));
  for (int n = 0; n < tPartNoMilestones::Count(); ++n)
    vMilestones.Items(n)->LoadFromSource(*pSource.vMilestones.Items(n));
  vActualMilestone.LoadFromSource(pSource.vActualMilestone);
  bool lPricesCopied = false;
  try {
    // Virtual, so the class of this object's set decides which price types are made, whatever
    // class the source has. A catalogue set also drops the mark that prices were calculated.
    lPricesCopied = vPriceTypes->LoadFromSource(*pSource.vPriceTypes);
  } catch (const std::exception&) {
    lPricesCopied = false;
  }
  // A copy that broke off may have left some of the types, and an incomplete set of prices must
  // not stay. The other parts are still copied and the result is true, so a caller recognises the
  // failure only by the empty price types.
  if (!lPricesCopied) vPriceTypes->Clear();
  vTexts.LoadFromSource(pSource.vTexts);
  vCustomerStyles.LoadFromSource(pSource.vCustomerStyles);
  return true;
}

QString tPartNoPMDSalesData::GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const {
  using T = tPartNoPMDSalesData;
  // Built once, at the first call, and shared by all objects. A reader must therefore take its
  // data from the p it is given and never hold on to one object.
  static const tPMDReaders<T> kReaders = [] {
    tPMDReaders<T> r;
    // Passes on what follows "KOND": "KOND.LP2.1.KBETR" with quantity 0 asks the price types for
    // "LP2.1.KBETR", the amount of scale 1 of "LP2".
    r.Add(QStringLiteral("KOND"), [](const T& p, const QString& pTail, qint32 pQty) {
      return p.vPriceTypes->GetValueFromPMDName(pTail, pQty);
    });
    r.Add(QStringLiteral("TEXT"),
          [](const T& p, const QString& pTail, qint32) { return p.vTexts.GetValueFromPMDName(pTail); });
    r.Add(QStringLiteral("VKORG"), [](const T& p) { return PMDText(p.vSalesOrg); });
    r.Add(QStringLiteral("ZDXG_PRGRP_RG"), [](const T& p) { return PMDText(p.vPriceGroupRegional); });
    // Here the rest of the name is the unit in which the weight is wanted.
    r.Add(QStringLiteral("ZDXG_RGGEW"), [](const T& p, const QString& pUnit, qint32) {
      return PMDWeightAs(p.vRegGrossWeight, pUnit, 3);
    });
    r.Add(QStringLiteral("ZDXG_RGGEWEI"), [](const T& p) { return PMDText(p.vRegGrossWeight.WUnit()); });
    r.Add(QStringLiteral("ZDXG_GEWICHT_AA"), [](const T& p) { return PMDText(p.vRegGrossWeight.OnRequest()); });
    r.Add(QStringLiteral("ZDXG_KSTY"), [](const T& p) { return p.vCustomerStyles.GetAsString(); });
    // Gives the two-character tag, not the whole key: "LF" for "M80LF".
    r.Add(QStringLiteral("VMSTA"), [](const T& p) { return p.vActualMilestone.GetTagFromKey(); });
    r.Add(QStringLiteral("VMSTD"), [](const T& p) { return PMDDay(p.vActualMilestone.Date); });
    // Two digits with a leading zero, counted from 1: item 0 is read as "ZDXG_DIV01", item 4 as
    // "ZDXG_DIV05". The index is captured by value because the readers run long after the loop has
    // ended.
    for (int n = 0; n < tPartNoInfosWithDates::kCount; ++n)
      r.Add(QStringLiteral("ZDXG_DIV%1").arg(n + 1, 2, 10, QLatin1Char('0')),
            [n](const T& p) { return PMDText(p.vMiscRegionalInfos.Items(n)->Info); });
    for (int n = 0; n < tPartNoMilestones::kCount; ++n) {
      // Each row yields three names, for row 0 "ZDXG_M55PA" with the day, "ZDXG_M55PA_FREI" with
      // the clearance and "ZDXG_M55PA_DQ" with the data quality.
      const QString lHead = QStringLiteral("ZDXG_") + QString::fromLatin1(kMilestones[n].vKey);
      r.Add(lHead, [n](const T& p) { return PMDDay(p.vMilestones.Items(n)->Date); });
      r.Add(lHead + QStringLiteral("_FREI"), [n](const T& p) { return PMDText(p.vMilestones.Items(n)->Clearance); });
      r.Add(lHead + QStringLiteral("_DQ"), [n](const T& p) { return PMDText(p.vMilestones.Items(n)->DataQuality); });
    }
    r.Add(QStringLiteral("VTWEG"), [](const T& p) { return PMDText(p.DistributionChannel); });
    r.Add(QStringLiteral("ZDXG_VGBK"), [](const T& p) { return PMDText(p.SalesGCK); });
    r.Add(QStringLiteral("ZDXG_VFGRP"), [](const T& p) { return PMDText(p.SalesFAGR); });
    r.Add(QStringLiteral("ZDXG_LKZ01"), [](const T& p) { return PMDText(p.ListCodes[0]); });
    r.Add(QStringLiteral("ZDXG_PRKLA"), [](const T& p) { return PMDText(p.ProductClass); });
    r.Add(QStringLiteral("ZDXG_PRGRP_GG"), [](const T& p) { return PMDText(p.PriceGroupHeadOffice); });
    r.Add(QStringLiteral("ZDXG_SWKLA"), [](const T& p) { return PMDText(p.SoftwareClass); });
    r.Add(QStringLiteral("ZDXG_BCODE"), [](const T& p) { return PMDText(p.DivisionCode); });
    r.Add(QStringLiteral("ZDXG_TIEFG"), [](const T& p) { return PMDText(p.DeepGrouping); });
    r.Add(QStringLiteral("MVGR1"), [](const T& p) { return PMDText(p.MaterialGroup); });
    r.Add(QStringLiteral("ZDXG_EGHDQ"), [](const T& p) { return PMDText(p.EGH_DataQuality); });
    r.Add(QStringLiteral("ZDXG_BAZAARDQ"), [](const T& p) { return PMDText(p.BAZAAR_DataQuality); });
    r.Add(QStringLiteral("KTGRM"), [](const T& p) { return PMDText(p.AccountAssignmentMat); });
    r.Add(QStringLiteral("ZDXG_BSPER"), [](const T& p) { return PMDDay(p.DateOrderBlocking); });
    r.Add(QStringLiteral("ZDXG_BWARN"), [](const T& p) { return PMDDay(p.DateOrderWarning); });
    r.Add(QStringLiteral("SKTOF"), [](const T& p) { return PMDText(p.FlagCashDiscountPossible); });
    r.Add(QStringLiteral("ZDXG_EGHID"), [](const T& p) { return PMDText(p.FlagEGH); });
    r.Add(QStringLiteral("ZDXG_BAZAAR"), [](const T& p) { return PMDText(p.FlagBAZAARExclusion); });
    r.Add(QStringLiteral("ZDXG_RGVERM"), [](const T& p) { return PMDText(p.FlagRegMarketing); });
    r.Add(QStringLiteral("ZDXG_L2_PREISFIX"), [](const T& p) { return PMDText(p.FlagL2PriceFix); });
    r.Add(QStringLiteral("ZDXG_PRAUSG"), [](const T& p) { return PMDText(p.FlagPriceDisplay); });
    r.Add(QStringLiteral("ZDXG_SERIALNRP"), [](const T& p) { return PMDText(p.FlagSNObligation); });
    r.Add(QStringLiteral("ZDXG_REVCHAR"), [](const T& p) { return PMDText(p.ReverseCharge); });
    return r;
  }();
  QString lResult;
  // What Read itself returns is not passed on; the caller gets just the text.
  kReaders.Read(*this, tPMDName::Split(pValueName), pOrderQty, lResult);
  return lResult;
}
