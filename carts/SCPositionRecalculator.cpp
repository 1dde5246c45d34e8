/*
 * Brings one article position up to date in a fixed chain: choose the price type, reload the
 * article, price it, calculate the metal surcharge, then build the final customer price.
 * Recalculate drives the chain and the other methods do the single stages on the position itself.
 * The pricing and metal controllers come from vBaseData and keep what is set on them, so they are
 * set up from the cart's header before a stage uses them. A failed stage skips the later ones
 * through lResult, but the progress steps and the closing cleanup still run.
 */
#include "carts/SCPositionRecalculator.h"

#include "articles/LMRMetalFactorController.h"
#include "articles/LMRPricingController.h"
#include "articles/PartNoControllerLMR.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCTemplate.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"
#include "foundation/values/ValueConversion.h"

namespace {

const QString kCP = QStringLiteral("CP");
const QString kMS = QStringLiteral("MS");
const QString kCPMS = QStringLiteral("CPMS");

// The defaults hold umlauts and are therefore read as UTF-8, while the keys are plain Latin-1.
// Without a cart an empty hook is passed on.
QString Text(TSCTemplate* pCart, const char* pKey, const char* pDefault) {
  return HookText(pCart ? pCart->OnGetLString : TLangStringHookFunc(), QString::fromLatin1(pKey),
                  QString::fromUtf8(pDefault));
}

// Called once in either branch of stages 5, 7, 8 and 9, so a skipped stage moves the display as
// far as one that ran. An empty text turns the fourth argument off but still makes the call.
void Step(const TProgressInfoHookProcedure& pProgress, const QString& pText) {
  if (pProgress) pProgress(QString(), pText, false, !pText.isEmpty(), true);
}

}  // namespace

TSCPositionRecalculator::TSCPositionRecalculator(TPartNoControllerBaseData* pBaseData,
                                                 TPartNoControllerLMR* pPartNoController)
    : vBaseData(pBaseData), vPartNoController(pPartNoController) {}

QString TSCPositionRecalculator::EffectiveListpriceTag(const QString& pHeaderTag,
                                                       const QString& pCurrentPriceType) {
  // The whole tag is compared without case: with the current type "P1", both "gam" and an empty
  // tag give "P1", while "L2" stays "L2".
  const QString lTag =
      pHeaderTag.compare(QLatin1String("GAM"), Qt::CaseInsensitive) == 0 ? QString() : pHeaderTag;
  return lTag.isEmpty() ? pCurrentPriceType : lTag;
}

bool TSCPositionRecalculator::PriceArticlePosition(TSCTemplate*, TSCPositionArticle* pPosition) {
  TLMRPricingController* lPricing = vBaseData ? vBaseData->PricingController() : nullptr;
  if (!lPricing || !pPosition) return false;
  try {
    // A copy, so it stays as it was while DoPricing works on the position's Prices() and
    // Conditions().
    const TLMRConditionData lManual = pPosition->ManualCondition();
    return lPricing->DoPricing(pPosition->PartNo(), pPosition->PriceGroup().vValue,
                               pPosition->PriceGroupHQ().vValue, pPosition->ListCode().vValue,
                               pPosition->ProductGroup().vValue, pPosition->SalesGCK().vValue,
                               pPosition->Prices(), pPosition->Conditions(), lManual);
  } catch (const std::exception& e) {
    // A standard exception ends as a logged false result: the later stages of this position are
    // skipped, and a caller working through a cart can go on with the next one.
    TLogInfo::AddLog(QStringLiteral("pricing of %1 failed: %2")
                         .arg(pPosition->PartNo().GetCompleteNumber(), QString::fromLocal8Bit(e.what())));
    return false;
  }
}

// The controller first loads the part number into its own Data(), and the position is then filled
// from there; both must succeed. Otherwise the position is marked lmrPartNoUnknown, and the false
// result keeps Recalculate from pricing it.
bool TSCPositionRecalculator::ReloadArticle(TSCPositionArticle* pPosition) {
  if (vPartNoController &&
      vPartNoController->LoadPartNoWithoutPriceCalculation(pPosition->PartNo(),
                                                           pPosition->FreeText().vValue) &&
      pPosition->LoadFrom(vPartNoController->Data(), false))
    return true;
  pPosition->SetPartNoType(lmrPartNoUnknown);
  return false;
}

bool TSCPositionRecalculator::CalculateMetal(TSCPositionArticle* pPosition) {
  TLMRMetalFactorController* lMetal = vBaseData ? vBaseData->MetalFactorController() : nullptr;
  if (!lMetal) return false;
  const bool lResult = lMetal->CalculateMetalsurcharge(
      pPosition->PartNo(), pPosition->PartNoBase(), pPosition->MetalData(), pPosition->Prices(),
      pPosition->SalesGCK(), pPosition->PriceGroup(), pPosition->PriceGroupHQ(), pPosition->ProductGroup(),
      pPosition->ListCode());
  // The index serves both as the 1-based place of the notation and as the TMetalType value. The
  // notations are taken over even when the calculation returned false.
  for (int lIndex = 1; lIndex <= TMetalDataLMR::NotationCount(); ++lIndex)
    pPosition->MetalData().SetMetalNotationByIndex(lIndex, lMetal->GetNotationData(TMetalType(lIndex)));
  return lResult;
}

// Raises an offer's CP prices by the header's factor in percent. The CP price type must exist,
// which Recalculate checks before the call. With a factor of 3, lMul is 1030000, and a price of
// 50.00 becomes 50.00 x 1030000 / 1000000 = 51.50.
void TSCPositionRecalculator::ApplyOfferFactor(TSCTemplate* pCart, TSCPositionArticle* pPosition) const {
  if (!pCart || pCart->OrderType() != kSCTypeOffer) return;
  // The cast holds because the order type was tested just above.
  const TAtomarFloat& lFactor = static_cast<TSCOffer*>(pCart)->OfferHeader()->AdditionalCalculationFactor;
  // The negated test turns away NaN along with zero and negative factors.
  if (!lFactor.vAssigned || !(lFactor.vValue > 0)) return;
  tPartNoPriceType* lCP = pPosition->Prices().GetPartNoPriceType(kCP);
  // The factor as a whole number of 1/10000 percent, so the step is exact.
  const qint64 lMul = qRound64((lFactor.vValue + 100.0) * 10000.0);
  for (int lScale = 1; lScale <= lCP->PriceScaleCount(); ++lScale) {
    tPartNoPrice lPrice = lCP->GetPriceForScaleNo(lScale);
    // A price on request has no amount to scale and stays as it is.
    if (!lPrice.Price.vAssigned || lPrice.Price.vOnRequest) continue;
    lPrice.Price.vValue = CurrMulDiv(lPrice.Price.vValue, lMul, 1000000);
    lCP->CreatePriceScale(lScale, lPrice.Scale, lPrice.Price);
  }
}

bool TSCPositionRecalculator::Recalculate(TSCTemplate* pCart, TSCPositionArticle* pPosition,
                                          const TProgressInfoHookProcedure& pProgress,
                                          TSCRecalcFlags pFlags) {
  if (!pPosition || !pCart) return false;
  TSCHeader* lHeader = pCart->Header();
  quint8 lBits = pFlags.AsByte();
  const QString lCurrentType = vBaseData ? vBaseData->CurrentPriceTypeStr() : QString();
  const QString lHeaderTag = EffectiveListpriceTag(lHeader->ListpriceTag(), lCurrentType);
  // 1. pricing type
  if (pFlags.Contains(rfReloadPricingType) || pPosition->PricingType().vValue.isEmpty())
    pPosition->SetLPriceTypeTag(lHeaderTag);
  // Read after step 1, which may just have set it; the steps below go by this tag and not by the
  // header's.
  const QString lTag = pPosition->PricingType().vValue;
  // 2. prices of another pricing type must be read again
  if (!pPosition->Prices().GetPartNoPriceType(lTag) && pPosition->UseMCLogic()) lBits |= 1u << rfReloadData;
  const TSCRecalcFlags lFlags = TSCRecalcFlags::FromByte(lBits);
  // 3. whose prices
  if (TLMRPricingController* lPricing = vBaseData ? vBaseData->PricingController() : nullptr) {
    // The controller may still hold the values of the position priced before. Customer, group and
    // project are blanked while the source price type changes, and this header's values are set
    // last.
    lPricing->SetCustomerNumber(QString());
    lPricing->SetCustomerPriceGroup(QString());
    lPricing->SetProjectNumber(QString());
    lPricing->SetCustomerPriceTypeTag(kCP);
    lPricing->ClearSourcePriceTypes();
    lPricing->SetSourcePriceType(lTag);
    lPricing->SetCustomerNumber(lHeader->CustomerNumber.vValue);
    lPricing->SetCustomerPriceGroup(lHeader->CustomerPriceGroup.vValue);
    lPricing->SetProjectNumber(lHeader->ProjectID.vValue);
  }
  if (TLMRMetalFactorController* lMetal = vBaseData ? vBaseData->MetalFactorController() : nullptr) {
    lMetal->SetCustomerPriceTypeTag(kCP);
    lMetal->SetMetalSurchargePriceTypeTag(kMS);
    // The header's tag with the same fallback as the positions' (an empty
    // source type would give no surcharge at all).
    lMetal->SetSourcePriceType(lHeaderTag);
  }
  // 4.
  const QString lPosText = FillPlaceholders(Text(pCart, "IDSCART_PosSummaryStart", "Position %s"),
                                            {QString::number(pPosition->PosNumber())});
  if (pProgress) pProgress(lPosText, QString(), true, false, false);
  bool lResult = true;
  // 5.
  if (lFlags.Contains(rfReloadData)) {
    lResult = ReloadArticle(pPosition);
    Step(pProgress, lPosText);
  } else {
    Step(pProgress, QString());
  }
  // 6.
  if (lResult && lFlags.Contains(rfReloadConditions)) {
    // The manual condition goes as well; step 7 reads it, so it has to be cleared before pricing.
    pPosition->SetManualCondition(TLMRConditionData());
    pPosition->Conditions().Clear();
  }
  // 7.
  bool lCPComputed = false;
  // Reloaded data or conditions leave the old customer prices stale, so either flag brings pricing
  // with it even when rfCalculateCustomerPrices is not set.
  if (lResult && (lFlags.Contains(rfReloadData) || lFlags.Contains(rfReloadConditions) ||
                  lFlags.Contains(rfCalculateCustomerPrices))) {
    lResult = OnPriceArticlePosition ? OnPriceArticlePosition(pCart, pPosition)
                                     : PriceArticlePosition(pCart, pPosition);
    lCPComputed = lResult;
    Step(pProgress,
         Text(pCart, "IDSCART_PosSummaryReloadConditions", "    Artikelkonditionen wurden neu geladen."));
  } else {
    Step(pProgress, QString());
  }
  // 8.
  if (lResult && (lFlags.Contains(rfReloadData) || lFlags.Contains(rfCalculateMetalSurcharges))) {
    lResult = CalculateMetal(pPosition);
    Step(pProgress,
         Text(pCart, "IDSCART_PosSummaryRecalcMetalData", "    Metallzuschläge wurden neu berechnet."));
  } else {
    Step(pProgress, QString());
  }
  // 9.
  if (lResult) {
    if (pPosition->Prices().GetPartNoPriceType(kCP)) {
      // Runs before the surcharge is built in, so the factor raises the CP price alone. Applied
      // twice at 10 percent, it would turn 100 into 110 and then 121.
      if (lCPComputed) ApplyOfferFactor(pCart, pPosition);
      TMetalFactorController::BuildCustomerPriceWithSurcharge(pPosition->Prices(), kCP, kMS);
      pPosition->Prices().vPriceCalculationDone = true;
    }
    Step(pProgress, Text(pCart, "IDSCART_PosSummaryRecalcPrices", "    Artikelpreise wurden neu berechnet."));
  } else {
    Step(pProgress, QString());
  }
  // 10.
  if (pPosition->UseMCLogic()) {
    // Done after a failed stage too. If the price type named by the position's tag is among the
    // hidden ones removed here, step 2 forces a reload in the next run.
    pPosition->Conditions().Clear();
    // Runs backwards, because removing a type shifts the indexes behind it.
    for (int lIndex = pPosition->Prices().PriceTypeCount() - 1; lIndex >= 0; --lIndex) {
      const TPartNoPriceTypeLMR* lType = pPosition->Prices().GetPartNoPriceTypeNr(lIndex);
      if (lType && lType->IsHidden) pPosition->Prices().RemoveType(lType->PType());
    }
  }
  return lResult;
}
