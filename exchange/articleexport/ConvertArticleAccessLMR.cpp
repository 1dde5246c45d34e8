/*
 * Gives an export job one article at a time through a part-number controller, whose current data
 * every value method reads. ReadAhead hands later chunks to a small pool of readers; Preload
 * adopts the matching one or reads the chunk itself, and Load then makes one article current.
 * Column names are resolved once into handles, which index two lists kept here, and each article
 * is asked by handle. RemoveFromCache belongs after an article's last value and before the next
 * Load, and DropPreloaded ends the read-ahead.
 */
#include "exchange/articleexport/ConvertArticleAccessLMR.h"

#include <algorithm>
#include <cmath>

#include "articles/CommonDataClasses.h"
#include "articles/LMRMetalFactorController.h"
#include "articles/MetalFactorConstants.h"
#include "articles/PartNoControllerLMR.h"
#include "articles/XDSDataController.h"
#include "exchange/articleexport/ArticleReadAhead.h"
#include "exchange/table/ExportTargetFormatConverter.h"
#include "foundation/values/DisplayRounding.h"

// The part-number controller gets a plain pointer to vXDSController, so that member must be
// constructed first and outlive it.
TConvertArticleAccessLMR::TConvertArticleAccessLMR(TPartNoControllerBaseData& pBaseData)
    : vBaseData(pBaseData),
      vXDSController(NewXDSDataControllerLMR(pBaseData)),
      vPartNoController(std::make_unique<TPartNoControllerLMR>(&pBaseData, vXDSController.get())) {}

TConvertArticleAccessLMR::~TConvertArticleAccessLMR() = default;

void TConvertArticleAccessLMR::SetExportMode(bool pOn) {
  if (tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader()) lLoader->SetExportMode(pOn);
  // Each article is dropped after its row: its preloaded record is taken, not copied.
  vPartNoController->SetTakeCached(pOn);
}

void TConvertArticleAccessLMR::Preload(const QStringList& pPartNos) {
  // Clears what the previous chunk left in the cache before vPreloaded is overwritten with the new
  // numbers.
  DropRecords();
  tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader();
  if (!lLoader) return;
  // Started compares the whole list in order, so the job must pass the same chunk here as it
  // passed to ReadAhead. A reading still under way is waited for in Adopt.
  const auto lReader = std::find_if(vAhead.begin(), vAhead.end(),
                                    [&pPartNos](const auto& pReader) { return pReader->Started(pPartNos); });
  if (lReader != vAhead.end()) {
    (*lReader)->Adopt();
  } else {
    // No reader holds this chunk, so the readings made ahead are given up. Each Drop waits for its
    // thread before this one starts to read.
    for (const auto& lAhead : vAhead) lAhead->Drop();
    // The parts the loads ask for, so that they find everything cached.
    lLoader->PreloadPartNos(pPartNos, {pnlALL});
  }
  // Every number is kept, loaded or not, so that DropRecords can remove the records no load took.
  vPreloaded = pPartNos;
}

void TConvertArticleAccessLMR::ReadAhead(const QStringList& pPartNos) {
  tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader();
  if (!lLoader) return;
  // An idle reader is reused before another is made. One whose files did not open never becomes
  // busy, so it is found here each time, its Start does nothing, and Preload reads the chunk
  // itself.
  auto lReader =
      std::find_if(vAhead.begin(), vAhead.end(), [](const auto& pReader) { return !pReader->Busy(); });
  if (lReader == vAhead.end() && vAhead.size() < size_t(kReadAheadChunks)) {
    // A reader takes the loader's settings (export mode, language) as they
    // are when it is made; they stay for the run.
    vAhead.push_back(std::make_unique<TArticleReadAhead>(*lLoader));
    // The records the loads let go of are freed by the first reader's thread.
    if (vAhead.size() == 1 && vAhead.front()->Usable())
      vPartNoController->SetDataDisposer([this](std::unique_ptr<tPartNoPMDRawData> pData) {
        // Ownership passes to the first reader. Should the list be empty, the record is freed here
        // when the lambda returns.
        if (!vAhead.empty()) vAhead.front()->Dispose(std::move(pData));
      });
    // Taken anew because push_back may have moved the list's storage and left the old iterator
    // invalid.
    lReader = vAhead.end() - 1;
  }
  // Each reader busy: the job asked further ahead than it reads; the
  // first reader's reading gives way.
  if (lReader == vAhead.end()) lReader = vAhead.begin();
  (*lReader)->Start(pPartNos);
}

void TConvertArticleAccessLMR::DropPreloaded() {
  // The disposer goes first because it reaches into vAhead. Clearing the list then waits for
  // running readings and frees the records still queued for disposal. A later ReadAhead builds the
  // readers and the disposer again.
  vPartNoController->SetDataDisposer({});
  vAhead.clear();
  DropRecords();
}

void TConvertArticleAccessLMR::DropRecords() {
  tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader();
  // The key is rebuilt from the number and the type pmdtPartNo, as no record is at hand here.
  if (lLoader)
    for (const QString& lPartNo : vPreloaded)
      lLoader->RemoveFromCache(tPartNoPMDRawData::BuildCacheKey(lPartNo, pmdtPartNo));
  vPreloaded.clear();
}

bool TConvertArticleAccessLMR::Load(const QString& pPartNo) {
  return vPartNoController->LoadPartNoWithoutPriceCalculation(tPartNoRec::Create(pPartNo), QString());
}

bool TConvertArticleAccessLMR::CalculatePrices(const QString& pCustomerNumber,
                                               const QString& pCustomerPriceGroup) {
  // Works on the article made current by the last Load, so Load has to come first.
  return vPartNoController->CalculatePrices(vPartNoController->Data(), pCustomerNumber, pCustomerPriceGroup,
                                            QString(), TPartNoControllerLMR::kCustomerPriceTag);
}

QString TConvertArticleAccessLMR::CompletePartNo() const {
  return vPartNoController->Data().PartNo.GetCompleteNumber();
}

QString TConvertArticleAccessLMR::PartNoWithOptions() const {
  return vPartNoController->Data().PartNo.GetValueWithOptions();
}

QString TConvertArticleAccessLMR::Value(const QString& pName) const {
  return vPartNoController->Data().GetValueFromPMDName(pName, 0);
}

// The handle is the position in a list that only grows, so earlier handles stay valid. The same
// name resolved twice gets two handles.
int TConvertArticleAccessLMR::ResolveValueName(const QString& pName) {
  vResolvedNames.push_back(tPartNoPMDRawDataLMR::ResolveValueName(pName));
  return int(vResolvedNames.size()) - 1;
}

QString TConvertArticleAccessLMR::ResolvedValue(int pHandle) const {
  // Also covers -1, the handle of a name that was not resolved.
  if (pHandle < 0 || size_t(pHandle) >= vResolvedNames.size()) return {};
  return vPartNoController->Data().GetValue(vResolvedNames[size_t(pHandle)], 0);
}

int TConvertArticleAccessLMR::ResolveTypedCell(const QString& pKey, TExportDataType pType) {
  std::optional<TTypedCellName> lName = TypedCellName(pKey, pType);
  // A refused key is not stored; its column stays on the text path for the whole run.
  if (!lName) return -1;
  vTypedCells.push_back(std::move(*lName));
  return int(vTypedCells.size()) - 1;
}

std::optional<QVariant> TConvertArticleAccessLMR::TypedCell(int pHandle) const {
  if (pHandle < 0 || size_t(pHandle) >= vTypedCells.size()) return {};
  return TypedCellOf(vPartNoController->Data(), vTypedCells[size_t(pHandle)]);
}

namespace {

// Keys are upper-cased; a blank or an empty part is left to the text path,
// which reads such names its own way.
bool PlainKeyPart(QStringView pPart) {
  // "BRGEW." splits into "BRGEW" and an empty part and is refused here.
  return !pPart.isEmpty() && !pPart.front().isSpace() && !pPart.back().isSpace();
}

// At most five digits, so the later toInt cannot overflow: 99999 is the largest. Signs and digits
// of other scripts are refused.
bool Digits(QStringView pText) {
  return !pText.isEmpty() && pText.size() < 6 &&
         std::all_of(pText.begin(), pText.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// An amount as its text with two decimals reads back.
std::optional<QVariant> AmountOf(const TAtomarCurrency& pAmount) {
  // The two empty results differ: VarNull is a finished, empty cell, while {} sends the caller to
  // the text path. An amount on request is an empty cell; 12.344 becomes 12.34.
  if (!pAmount.vAssigned || pAmount.vOnRequest) return VarNull();
  Currency lRounded;
  if (!CurrRoundTo(pAmount.vValue, 2, lRounded)) return {};
  return QVariant::fromValue(lRounded);
}

// A weight as its text with three decimals reads back: up to 14 digits
// read back as the same double.
std::optional<QVariant> WeightOf(const TAtomarFloat& pWeight) {
  if (!pWeight.vAssigned) return VarNull();
  double lRounded = 0;
  // Below 1e11 there are at most 11 digits before the point and 3 after it, 14 in all. Larger
  // weights are left to the text path.
  if (!RoundForDisplay(pWeight.vValue, 3, lRounded) || std::fabs(lRounded) >= 1e11) return {};
  // The text of a negative value rounded to nothing has no sign.
  return QVariant(lRounded == 0 ? 0.0 : lRounded);
}

std::optional<QVariant> MetalCellOf(const tRawMatEntry* pEntry, TMetalCell pCell) {
  // A missing entry is left to the text path, not answered with an empty cell.
  if (!pEntry) return {};
  switch (pCell) {
    case TMetalCell::Base:
      return AmountOf(pEntry->BaseNotation);
    case TMetalCell::Weight:
      return WeightOf(pEntry->Weight().GetAsUnit(QString()));
    case TMetalCell::PercentKey: {
      // The key 0 is no key.
      const tRawMatEntryPercentData* lData = pEntry->GetPercentData(1);
      if (!lData || !lData->PercentKey.vAssigned || lData->PercentKey.vValue == 0) return VarNull();
      return QVariant(qlonglong(lData->PercentKey.vValue));
    }
  }
  return {};
}

}  // namespace

// Decides from key and column type alone, without an article, so the result holds for the run. A
// known key with an unexpected type is refused, because its text would be converted differently.
std::optional<TConvertArticleAccessLMR::TTypedCellName> TConvertArticleAccessLMR::TypedCellName(
    const QString& pKey, TExportDataType pType) {
  using DT = TExportDataType;
  static const struct {
    QLatin1String Prefix;
    DT Type;
    TMetalCell Cell;
  } kMetalCells[] = {{QLatin1String("LOGISTICS.ZDXG_ROHBAS_"), DT::dtCurrency, TMetalCell::Base},
                     {QLatin1String("LOGISTICS.ZDXG_ROHGEW_"), DT::dtFloat, TMetalCell::Weight},
                     {QLatin1String("LOGISTICS.ZDXG_ROHPROZ_"), DT::dtInteger, TMetalCell::PercentKey}};
  for (const auto& lKind : kMetalCells) {
    // On a type mismatch the search goes on, and the checks below refuse the key, since its first
    // part is neither "SALES" nor a weight name.
    if (pType != lKind.Type || !pKey.startsWith(lKind.Prefix)) continue;
    const QString lMetal = pKey.mid(lKind.Prefix.size());
    // The rest of the key must name a known metal; otherwise the text path decides.
    if (GetMetalType(lMetal) == rmtNone) return {};
    return TTypedCellName{TTypedCellName::Metal, lKind.Cell, lMetal, 0};
  }
  const QList<QStringView> lParts = QStringView(pKey).split(u'.');
  if (!std::all_of(lParts.begin(), lParts.end(), PlainKeyPart)) return {};
  // "SALES.KOND.<price type>.<scale>.KBETR|KZNEP"
  if (lParts.size() == 5 && lParts[0] == u"SALES" && lParts[1] == u"KOND" && Digits(lParts[3])) {
    // "SALES.KOND.A.2.KBETR" as a currency column gives price type "A" and scale 2. A price type
    // containing a dot makes six parts and does not get here.
    const int lScaleNo = lParts[3].toInt();
    if (lParts[4] == u"KBETR" && pType == DT::dtCurrency)
      return TTypedCellName{TTypedCellName::PriceAmount, TMetalCell::Base, lParts[2].toString(), lScaleNo};
    if (lParts[4] == u"KZNEP" && (pType == DT::dtText || pType == DT::dtMemo))
      return TTypedCellName{TTypedCellName::PriceOnRequest, TMetalCell::Base, lParts[2].toString(), lScaleNo};
    return {};
  }
  // "BRGEW" or "NTGEW", with a unit or in the weight's own
  if (pType != DT::dtFloat) return {};
  // Net weight is only assumed here; the next check refuses any name that is neither of the two.
  const TTypedCellName::TKind lKind =
      lParts[0] == u"BRGEW" ? TTypedCellName::GrossWeight : TTypedCellName::NetWeight;
  if (lKind == TTypedCellName::NetWeight && lParts[0] != u"NTGEW") return {};
  // Cut from the whole key, so further dots stay in the unit: "BRGEW.A.B" gives "A.B".
  const QString lUnit = lParts.size() > 1 ? pKey.mid(lParts[0].size() + 1) : QString();
  return TTypedCellName{lKind, TMetalCell::Base, lUnit, 0};
}

std::optional<QVariant> TConvertArticleAccessLMR::TypedCellOf(const tPartNoPMDRawDataLMR& pData,
                                                              const TTypedCellName& pName) {
  switch (pName.Kind) {
    case TTypedCellName::Metal:
      return MetalCellOf(pData.Logistics().MetalData().GetRawMatEntryFromKey(pName.Name), pName.MetalCell);
    case TTypedCellName::PriceAmount:
    case TTypedCellName::PriceOnRequest: {
      const bool lAmount = pName.Kind == TTypedCellName::PriceAmount;
      const TPartNoPriceTypeLMR* lType = pData.Sales().PriceTypes().GetPartNoPriceType(pName.Name);
      // An article without this price type gets an empty cell for both the amount and the
      // on-request mark.
      if (!lType) return VarNull();
      // A hidden type reads as the empty text.
      if (lType->IsHidden) return lAmount ? VarNull() : QVariant(QString());
      const TAtomarCurrency lPrice = lType->GetPriceForScaleNo(pName.ScaleNo).Price;
      if (lAmount) return AmountOf(lPrice);
      // Complements the amount: a price on request has an empty KBETR cell and "X" here, any other
      // price an empty text.
      return QVariant(lPrice.vOnRequest ? QStringLiteral("X") : QString());
    }
    case TTypedCellName::GrossWeight:
      return WeightOf(pData.GrossWeight().GetAsUnit(pName.Name));
    case TTypedCellName::NetWeight:
      return WeightOf(pData.NetWeight().GetAsUnit(pName.Name));
  }
  return {};
}

bool TConvertArticleAccessLMR::UseMCLogic() const { return vPartNoController->Data().UseMCLogic(); }

QString TConvertArticleAccessLMR::ImageLinkLarge() const {
  return vPartNoController->Data().ImageLinkLarge.vValue;
}

QString TConvertArticleAccessLMR::ImageSubtitle(const QString& pLangISO) const {
  // The pointer is null when the lookup finds no text, which becomes an empty string.
  const TLangText* lText = vPartNoController->Data().ImageSubtitle().GetAsLangText(pLangISO);
  return lText ? lText->Text().vValue : QString();
}

bool TConvertArticleAccessLMR::HasMetalSurcharge() {
  TLMRMetalFactorController* lMetals = vBaseData.MetalFactorController();
  // Without a metal factor controller the article counts as having no surcharge.
  return lMetals && lMetals->PartNoHasMetalSurcharge(vPartNoController->Data());
}

// Changes the current article's own data, which the metal cells of TypedCell read too, so a metal
// cell asked for afterwards sees the cleared state.
void TConvertArticleAccessLMR::ClearMetalData() { vPartNoController->Data().Logistics().MetalData().Clear(); }

// The key comes from the current article, so after another Load this would remove the wrong
// record.
void TConvertArticleAccessLMR::RemoveFromCache() {
  if (tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader())
    lLoader->RemoveFromCache(vPartNoController->Data().CacheKey());
}
