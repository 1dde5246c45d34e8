#include "exchange/articleexport/ConvertArticleAccessLMR.h"

#include <cmath>

#include "articles/CommonDataClasses.h"
#include "articles/LMRMetalFactorController.h"
#include "articles/PartNoControllerLMR.h"
#include "articles/XDSDataController.h"
#include "exchange/articleexport/ArticleReadAhead.h"
#include "foundation/values/DisplayRounding.h"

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
  DropRecords();
  tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader();
  if (!lLoader) return;
  if (vAhead && vAhead->Started(pPartNos)) {
    vAhead->Adopt();
  } else if (vAheadSecond && vAheadSecond->Started(pPartNos)) {
    vAheadSecond->Adopt();
  } else {
    if (vAhead) vAhead->Drop();
    if (vAheadSecond) vAheadSecond->Drop();
    // The parts the loads ask for, so that they find everything cached.
    lLoader->PreloadPartNos(pPartNos, {pnlALL});
  }
  vPreloaded = pPartNos;
}

void TConvertArticleAccessLMR::ReadAhead(const QStringList& pPartNos) {
  tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader();
  if (!lLoader) return;
  // The reader takes the loader's settings (export mode, language) as they
  // are at the first chunk; they stay for the run.
  if (!vAhead) {
    vAhead = std::make_unique<TArticleReadAhead>(*lLoader);
    // The records the loads let go of are freed by the reader's thread.
    if (vAhead->Usable())
      vPartNoController->SetDataDisposer([this](std::unique_ptr<tPartNoPMDRawData> pData) {
        if (vAhead) vAhead->Dispose(std::move(pData));
      });
  }
  if (!vAhead->Busy()) {
    vAhead->Start(pPartNos);
    return;
  }
  if (!vAheadSecond) vAheadSecond = std::make_unique<TArticleReadAhead>(*lLoader);
  vAheadSecond->Start(pPartNos);
}

void TConvertArticleAccessLMR::DropPreloaded() {
  vPartNoController->SetDataDisposer({});
  vAhead.reset();
  vAheadSecond.reset();
  DropRecords();
}

void TConvertArticleAccessLMR::DropRecords() {
  tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader();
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

int TConvertArticleAccessLMR::ResolveValueName(const QString& pName) {
  vResolvedNames.push_back(tPartNoPMDRawDataLMR::ResolveValueName(pName));
  return int(vResolvedNames.size()) - 1;
}

QString TConvertArticleAccessLMR::ResolvedValue(int pHandle) const {
  if (pHandle < 0 || size_t(pHandle) >= vResolvedNames.size()) return {};
  return vPartNoController->Data().GetValue(vResolvedNames[size_t(pHandle)], 0);
}

std::optional<QVariant> TConvertArticleAccessLMR::MetalCell(TMetalCell pCell, const QString& pMetal) const {
  return MetalCellOf(vPartNoController->Data().Logistics().MetalData().GetRawMatEntryFromKey(pMetal), pCell);
}

std::optional<QVariant> TConvertArticleAccessLMR::MetalCellOf(const tRawMatEntry* pEntry, TMetalCell pCell) {
  if (!pEntry) return {};
  switch (pCell) {
    case TMetalCell::Base: {
      // Written with two decimals, so the text path reads back hundredths.
      const TAtomarCurrency& lBase = pEntry->BaseNotation;
      if (!lBase.vAssigned || lBase.vOnRequest) return VarNull();
      Currency lRounded;
      if (!CurrRoundTo(lBase.vValue, 2, lRounded)) return {};
      return QVariant::fromValue(lRounded);
    }
    case TMetalCell::Weight: {
      // Three decimals: up to 14 digits read back as the same double.
      const TAtomarFloat lWeight = pEntry->Weight().GetAsUnit(QString());
      if (!lWeight.vAssigned) return VarNull();
      double lRounded = 0;
      if (!RoundForDisplay(lWeight.vValue, 3, lRounded) || std::fabs(lRounded) >= 1e11) return {};
      // The text of a negative value rounded to nothing has no sign.
      return QVariant(lRounded == 0 ? 0.0 : lRounded);
    }
    case TMetalCell::PercentKey: {
      // The key 0 is no key.
      const tRawMatEntryPercentData* lData = pEntry->GetPercentData(1);
      if (!lData || !lData->PercentKey.vAssigned || lData->PercentKey.vValue == 0) return VarNull();
      return QVariant(qlonglong(lData->PercentKey.vValue));
    }
  }
  return {};
}

bool TConvertArticleAccessLMR::UseMCLogic() const { return vPartNoController->Data().UseMCLogic(); }

QString TConvertArticleAccessLMR::ImageLinkLarge() const {
  return vPartNoController->Data().ImageLinkLarge.vValue;
}

QString TConvertArticleAccessLMR::ImageSubtitle(const QString& pLangISO) const {
  const TLangText* lText = vPartNoController->Data().ImageSubtitle().GetAsLangText(pLangISO);
  return lText ? lText->Text().vValue : QString();
}

bool TConvertArticleAccessLMR::HasMetalSurcharge() {
  TLMRMetalFactorController* lMetals = vBaseData.MetalFactorController();
  return lMetals && lMetals->PartNoHasMetalSurcharge(vPartNoController->Data());
}

void TConvertArticleAccessLMR::ClearMetalData() { vPartNoController->Data().Logistics().MetalData().Clear(); }

void TConvertArticleAccessLMR::RemoveFromCache() {
  if (tPartNoPMDDataLoaderLMR* lLoader = vPartNoController->DataLoader())
    lLoader->RemoveFromCache(vPartNoController->Data().CacheKey());
}
