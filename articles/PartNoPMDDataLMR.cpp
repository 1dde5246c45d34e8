/*
 * Adds the catalogue level to the article record: classification numbers, mixer infos, conditions,
 * technical data, images, and metal data with notations. Loading and clearing run the base class's
 * step first and then this level's, so a catalogue record can also be filled from a plain article
 * record. Dotted names are split once and looked up in this level's reader table before the
 * base's, and the part named by the head reads the rest. The part loaders report failure as false,
 * which the record combines into one result.
 */
#include "articles/PartNoPMDDataLMR.h"

#include <QLocale>
#include <cmath>
#include <exception>

#include "articles/PMDValueNames.h"

// ---- classification numbers -------------------------------------------------------------------

bool tPartNoPMDClassificationNumbers::AddNumber(tPartNoClassificationNumberType pType, float pVersion,
                                                const QString& pNumber) {
  // An exception while creating or appending the entry becomes false. Duplicates are not checked,
  // so a second entry with the same type and version is appended too.
  try {
    vList.Append(std::make_unique<tPartNoPMDClassificationNumber>(pType, pVersion, pNumber));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

QString tPartNoPMDClassificationNumbers::GetNumber(tPartNoClassificationNumberType pType,
                                                   float pVersion) const {
  // Versions are compared as exact floats, so a caller must pass a value rounded the same way as
  // the stored one.
  const tPartNoPMDClassificationNumber* lEntry = vList.FindWhere(
      [&](const tPartNoPMDClassificationNumber& e) { return e.CType() == pType && e.Version() == pVersion; });
  return lEntry ? lEntry->Number() : QString();
}

QString tPartNoPMDClassificationNumbers::GetValueFromPMDName(const QString& pValueName, qint32) const {
  // The name is type, dot, version, split at the first dot only: "1.5.1" gives type 1 and version
  // 5.1. A missing or unreadable version, or type 0, gives the empty text.
  const tPMDName lName = tPMDName::Split(pValueName);
  bool lOk = false;
  const qint32 lType = lName.vHead.toInt(&lOk);
  if (!lOk || lType == 0) return QString();
  // The C locale keeps "." as the decimal separator whatever the user's settings are.
  const double lVersion = QLocale::c().toDouble(lName.vTail, &lOk);
  if (!lOk) return QString();
  // Versions are kept as singles; three decimals make 5.1 find 5.1.
  const float lRounded = float(std::trunc(lVersion * 1000 + 0.5) / 1000);
  return GetNumber(tPartNoClassificationNumberType(lType), lRounded);
}

bool tPartNoPMDClassificationNumbers::LoadFromSource(const tPartNoPMDClassificationNumbers& pSource) {
  // Without this check the loop would append to the very list it is walking.
  if (&pSource == this) return true;
  // Entries are added to those already present, so the list has to be emptied beforehand. The
  // first failure stops the copy and leaves the earlier entries in place.
  for (const auto& lEntry : pSource.vList)
    if (!AddNumber(lEntry->CType(), lEntry->Version(), lEntry->Number())) return false;
  return true;
}

// ---- mixer infos --------------------------------------------------------------------------------

bool tMixerInfosLMR::Add(std::unique_ptr<tMixerInfoLMR> pData) {
  // The list takes ownership of the entry; a null pointer is refused, so later readers need not
  // expect one from here.
  if (!pData) return false;
  vData.Append(std::move(pData));
  return true;
}

bool tMixerInfosLMR::LoadFromSource(const tMixerInfosLMR& pSource) {
  try {
    vData.CopyFrom(pSource.vData);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// ---- catalogue sales data -------------------------------------------------------------------------

TAtomarString tPartNoPMDSalesDataLMR::PriceGroup() const {
  // The regional price group wins whenever it has a value; the head office's is only the fallback.
  return PriceGroupRegional().HasValue() ? PriceGroupRegional() : PriceGroupHeadOffice;
}

QString tPartNoPMDSalesDataLMR::GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const {
  // This match is case-sensitive and expects the name already upper-cased. PRICEGROUP is answered
  // here so that the regional fallback applies; other names go to the base.
  if (pValueName == QLatin1String("PRICEGROUP")) return PMDText(PriceGroup());
  return tPartNoPMDSalesData::GetValueFromPMDName(pValueName, pOrderQty);
}

// ---- catalogue article record -----------------------------------------------------------------------

tPartNoPMDRawDataLMR::tPartNoPMDRawDataLMR(const tPartNoPMDRawDataLMR& pSource)
    : tPartNoPMDRawDataLMR(pSource.PType()) {
  // The delegated constructor has already built the parts. The qualified call names this class's
  // version explicitly, so no virtual dispatch takes place during construction.
  tPartNoPMDRawDataLMR::LoadFromSource(pSource);
}

void tPartNoPMDRawDataLMR::Clear() {
  tPartNoPMDRawData::Clear();
  // Assigning a default-made value struct resets all its fields at once, so a field added to the
  // struct with a proper default needs no line here. The parts lie outside it and are cleared one
  // by one.
  static_cast<tPartNoPMDRawDataLMRValues&>(*this) = tPartNoPMDRawDataLMRValues();
  vMixerInfos.Clear();
  vClassificationNumbers.Clear();
  vUsedConditions.Clear();
  vTecData.Clear();
  vImageSubtitle.Clear();
  vImageSmall.Clear();
  vUseMCLogic = false;
}

bool tPartNoPMDRawDataLMR::LoadFromSource(const tPartNoPMDRawData& pSource) {
  // Loading starts by clearing the target, which would wipe the source if both were the same
  // record.
  if (&pSource == this) return true;
  bool lResult = tPartNoPMDRawData::LoadFromSource(pSource);
  // A source of another kind has no catalogue values, so only the base level is copied and its
  // result returned.
  const auto* lSource = dynamic_cast<const tPartNoPMDRawDataLMR*>(&pSource);
  if (!lSource) return lResult;
  try {
    // The load call stands left of && on purpose: with lResult first, one failed part would keep
    // the following parts from being copied.
    lResult = vClassificationNumbers.LoadFromSource(lSource->vClassificationNumbers) && lResult;
    lResult = vMixerInfos.LoadFromSource(lSource->vMixerInfos) && lResult;
    lResult = vUsedConditions.LoadFromSource(lSource->vUsedConditions) && lResult;
    lResult = vTecData.LoadFrom(lSource->vTecData) && lResult;
    // Only the value struct is copied by this assignment; the owned parts are handled separately.
    static_cast<tPartNoPMDRawDataLMRValues&>(*this) = *lSource;
    vImageSmall = lSource->vImageSmall;
    vImageSubtitle.LoadFromSource(lSource->vImageSubtitle);
    vUseMCLogic = lSource->vUseMCLogic;
    return lResult;
  } catch (const std::exception&) {
    return false;
  }
}

namespace {

using T = tPartNoPMDRawDataLMR;

const tPMDReaders<T>& OwnReaders() {
  // Built on first use and kept until the program ends, so readers found in it can be held by
  // pointer in a resolved name.
  static const tPMDReaders<T> kReaders = [] {
    tPMDReaders<T> r;
    r.Add(QStringLiteral("CANORDER"),
          [](const T& p) { return p.CanOrder ? QStringLiteral("1") : QStringLiteral("0"); });
    // The tail goes on to the list: "CLASSIFICATION.1.5.1" arrives there as "1.5.1".
    r.Add(QStringLiteral("CLASSIFICATION"), [](const T& p, const QString& pTail, qint32 pQty) {
      return p.ClassificationNumbers().GetValueFromPMDName(pTail, pQty);
    });
    r.Add(QStringLiteral("CUSTOMERPARTNO"), [](const T& p) { return PMDText(p.CustPartNo); });
    r.Add(QStringLiteral("PRICEQTY"), [](const T& p) { return PMDText(p.PriceQty); });
    r.Add(QStringLiteral("PRICEQTYUNIT"), [](const T& p) { return PMDText(p.PriceQtyUnit); });
    r.Add(QStringLiteral("MASTERNODE"), [](const T& p) { return PMDText(p.MasterNode); });
    r.Add(QStringLiteral("CUSTOMERSPECIFICID"), [](const T& p) { return PMDText(p.CustomerSpecificID); });
    r.Add(QStringLiteral("PARTNOGROUP"), [](const T& p) { return PMDText(p.PartNoGroup); });
    // The order quantity picks the condition first, then the tail picks a value within it, so the
    // same name can give different texts for different quantities.
    r.Add(QStringLiteral("CONDITIONS"), [](const T& p, const QString& pTail, qint32 pQty) {
      return p.UsedConditions().ConditionForQty(pQty).GetValueFromPMDName(pTail, pQty);
    });
    return r;
  }();
  return kReaders;
}

}  // namespace

QString tPartNoPMDRawDataLMR::GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const {
  const tPMDName lName = tPMDName::Split(pValueName);
  QString lResult;
  // Own names take precedence over equal names in the base table. On a miss the base gets the name
  // already split, so it is not parsed again.
  if (OwnReaders().Read(*this, lName, pOrderQty, lResult)) return lResult;
  return ReadSplit(lName, pOrderQty);
}

// Does the splitting and table search once, so that GetValue can read the same name from many
// records cheaply. The base table is searched only if the own one misses; a name unknown to both
// leaves both readers null.
tPMDResolvedName tPartNoPMDRawDataLMR::ResolveValueName(const QString& pValueName) {
  const tPMDName lName = tPMDName::Split(pValueName);
  tPMDResolvedName lResolved;
  lResolved.vOwn = OwnReaders().Find(lName.vHead);
  if (!lResolved.vOwn) lResolved.vBase = FindReader(lName.vHead);
  lResolved.vTail = lName.vTail;
  return lResolved;
}

QString tPartNoPMDRawDataLMR::GetValue(const tPMDResolvedName& pName, qint32 pOrderQty) const {
  // At most one reader is set by ResolveValueName; with neither, the result is the empty text, as
  // for an unknown name.
  if (pName.vOwn) return (*pName.vOwn)(*this, pName.vTail, pOrderQty);
  if (pName.vBase) return (*pName.vBase)(*this, pName.vTail, pOrderQty);
  return QString();
}

TAtomarString tPartNoPMDRawDataLMR::Freetext() const {
  // Both the FTXT text and its language entry may be absent; either case ends in the value created
  // from an empty text below.
  if (const tPartNoSalesText* lText = Sales().Texts().GetPartNoSalesText(QStringLiteral("FTXT")))
    if (const TLangText* lEntry = lText->Text().GetAsLangText(QString())) return lEntry->Text();
  return TAtomarString::Create(QString());
}

bool tPartNoPMDRawDataLMR::HasNetprice() const {
  // A net price flagged on the CPMS price type decides at once. Otherwise only the first used
  // condition is asked, and the count is checked before it is read.
  const TPartNoPriceTypeLMR* lType = Sales().PriceTypes().GetPartNoPriceType(QStringLiteral("CPMS"));
  if (lType && lType->IsNetprice) return true;
  return vUsedConditions.Count() > 0 && vUsedConditions.Data(1).IsNetprice();
}

bool tPartNoPMDRawDataLMR::CanHaveRebate() const {
  // Numbers containing dots are excluded before prices are looked at. The rest need a CPMS price
  // type that is not on request; a missing one means no rebate.
  if (PartNo.ContainsDots()) return false;
  const TPartNoPriceTypeLMR* lType = Sales().PriceTypes().GetPartNoPriceType(QStringLiteral("CPMS"));
  return lType && !lType->OnRequest();
}

// ---- metal data with notations ----------------------------------------------------------------------

void TMetalDataLMR::Clear() {
  TMetalData::Clear();
  vCurrentNotations.fill(TMetalNotation());
}

bool TMetalDataLMR::LoadFromSource(const TMetalData& pSource) {
  if (&pSource == this) return true;
  const bool lResult = TMetalData::LoadFromSource(pSource);
  // The source may be plain metal data without notations. They are then built from the metal
  // strings of this object, which is why the base load has to come first.
  const auto* lSource = dynamic_cast<const TMetalDataLMR*>(&pSource);
  // The loop number serves as both metal type and notation index, so the TMetalType values from 1
  // to kNotationCount must match the slots. It runs even if the base load failed.
  for (int n = 1; n <= kNotationCount; ++n) {
    const TMetalType lType = TMetalType(n);
    SetMetalNotationByIndex(n, lSource ? lSource->GetMetalNotationByIndex(n)
                                       : TMetalNotation::Create(lType, GetMetalString(lType)));
  }
  return lResult;
}

TMetalNotation TMetalDataLMR::GetMetalNotationByIndex(int pIndex) const {
  // Indexes count from 1, so index 1 reads slot 0. Anything outside 1 to kNotationCount gives a
  // default notation.
  return (pIndex >= 1 && pIndex <= kNotationCount) ? vCurrentNotations[size_t(pIndex - 1)] : TMetalNotation();
}

void TMetalDataLMR::SetMetalNotationByIndex(int pIndex, const TMetalNotation& pData) {
  // An index out of range is ignored without any sign to the caller.
  if (pIndex >= 1 && pIndex <= kNotationCount) vCurrentNotations[size_t(pIndex - 1)] = pData;
}
