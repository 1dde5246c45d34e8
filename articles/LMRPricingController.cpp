/*
 * Builds a customer's prices for one article by copying the source price type under the customer
 * key and sending its amounts, together with a matching condition, through TLMRPriceBuilder.
 * DoPricing uses the overwrite condition first, then the conditions passed in, and only without
 * either of them asks the reader that Init installed. Conditions read are added to the caller's
 * set, so a second call with that set needs no query; those read for a hidden price are removed
 * again.
 */
#include "articles/LMRPricingController.h"

#include <cmath>
#include <exception>
#include <limits>

#include "articles/CryptEngineLMR.h"
#include "foundation/log/LogInfo.h"

namespace {

// An unassigned rebate counts as 0 percent, whatever its value holds.
long double StoredRebate(const TAtomarFloat& pValue) { return pValue.vAssigned ? pValue.vValue : 0.0L; }

}  // namespace

tPartNoPrice TLMRPriceBuilder::CreatePriceFrom(const tPartNoPrice& pBasePrice,
                                               const TLMRConditionData& pCond) {
  tPartNoPrice lResult = pBasePrice;
  if (!pCond.IsAssigned()) return lResult;
  // Tested before the base amount, so that a net price also applies where the list price is
  // missing or on request. A net price that is itself on request falls through to the rebates.
  if (!pCond.PartNo.vValue.isEmpty() && pCond.NetPrice.vAssigned && !pCond.NetPrice.vOnRequest) {
    lResult.Price.vValue = pCond.NetPrice.vValue;
    lResult.Price.vAssigned = true;
    lResult.Price.vOnRequest = false;
    return lResult;
  }
  if (!lResult.Price.vAssigned || lResult.Price.vOnRequest) return lResult;
  // Only the flag changes; the list amount stays in vValue, so a reader has to look at vOnRequest
  // first.
  if (pCond.RebateOnRequest) {
    lResult.Price.vOnRequest = true;
    return lResult;
  }
  // Units of 1/10000 in extended precision, cut toward zero after adding
  // half a unit: amount x (1 - c1/100) x (1 - c2/100) to four decimals.
  const long double lAmount = static_cast<long double>(lResult.Price.vValue.Scaled());
  // Both factors stay percentages, which makes the product 10000 times too large and 5000 half a
  // unit: 0.0333 with rebates of 50 and 0 gives (50 x 333 x 100 + 5000) / 10000 = 167, that is
  // 0.0167.
  const long double lNew = std::trunc(
      ((100.0L - StoredRebate(pCond.Condition1)) * lAmount * (100.0L - StoredRebate(pCond.Condition2)) +
       5000.0L) /
      10000.0L);
  // A qint64 ends near 9.223e18, and converting a larger or non-finite value is undefined, so such
  // a result becomes on request.
  if (!std::isfinite(lNew) || std::fabs(lNew) >= 9.2e18L) {
    lResult.Price.vOnRequest = true;
    return lResult;
  }
  lResult.Price.vValue = Currency::FromScaled(qint64(lNew));
  return lResult;
}

TLMRPricingController::~TLMRPricingController() = default;

// False for a null reader, which also drops an earlier one; DoPricing then works only with the
// conditions passed to it.
bool TLMRPricingController::Init(std::unique_ptr<TLMRConditionController> pConditionsReader,
                                 tDBHandler* pDefaultCondDB, const QString& pDefaultCondTableName) {
  vConditionsReader = std::move(pConditionsReader);
  return vConditionsReader && vConditionsReader->SetConditionTable(pDefaultCondDB, pDefaultCondTableName);
}

bool TLMRPricingController::DoPricing(const tPartNoRec& pPartNo, const QString& pPriceGroup, const QString&,
                                      const QString& pListCode, const QString& pFagr, const QString&,
                                      TPartNoPriceTypesLMR& pPriceTypes,
                                      TLMRConditionDataScales& pUsedConditions,
                                      const TLMRConditionData& pOverwriteCondition) {
  if (vCustomerPriceTypeTag.isEmpty()) return false;
  try {
    pPriceTypes.RemoveType(vCustomerPriceTypeTag);
    const TPartNoPriceTypeLMR* lSource = pPriceTypes.GetPartNoPriceType(vUsedSourcePriceType);
    TPartNoPriceTypeLMR* lCustomer = pPriceTypes.CreatePriceType(vCustomerPriceTypeTag);
    if (!lCustomer) return false;
    if (lSource) lCustomer->LoadFromSource(lSource);
    lCustomer->IsCalculated = true;
    lCustomer->IsHidden = false;
    // A net price type takes no conditions, not even the overwrite condition.
    if (lCustomer->IsNetprice) return true;

    bool lHidden = false;
    const bool lOverwrite = pOverwriteCondition.IsAssigned();
    // lHidden can turn true only in this block, so conditions that the caller passed in are not
    // cleared at the end.
    if (pUsedConditions.Count() == 0 && !lOverwrite && vConditionsReader) {
      // The cipher only for a hidden condition: its key set-up costs more than a query.
      std::unique_ptr<TCryptEngineLMR> lCrypt;
      vConditionsReader->SetCustomerData(vCustomerNumber, vCustomerPriceGroup, vProjectNumber);
      lHidden = lSource && lSource->IsHidden;
      if (vConditionsReader->LoadConditions(
              TAtomarString::Create(pPartNo.GetCompleteNumber()), TAtomarString::Create(pPriceGroup),
              TAtomarString::Create(pListCode), TAtomarString::Create(pFagr), lHidden)) {
        const TLMRConditionDataScales& lFound = vConditionsReader->FoundConditions();
        for (int n = 1; n <= lFound.Count(); ++n) {
          // A copy, so that the deciphered rebate does not get into the reader's own results.
          TLMRConditionData lCondition = lFound.GetData(n);
          // A rebate that does not decipher stays on request.
          if (lCondition.IsHidden) {
            if (!lCrypt) lCrypt = std::make_unique<TCryptEngineLMR>();
            lCondition.DecipherRebate(*lCrypt);
          }
          pUsedConditions.Add(lCondition);
        }
      }
    }

    // The customer type as copied: every base is read from it, so that a
    // scale already reduced is never reduced again.
    TPartNoPriceTypeLMR lBase(vCustomerPriceTypeTag);
    lBase.LoadFromSource(lCustomer);
    if (pUsedConditions.Count() == 1 || lOverwrite) {
      // At least one pass, so that a net price can still give scale 1 when the base has no scales.
      const int lCount = std::max(1, lBase.PriceScaleCount());
      for (int n = 1; n <= lCount; ++n) {
        const tPartNoPrice lScale = lBase.GetPriceForScaleNo(n);
        const TLMRConditionData lCondition =
            lOverwrite ? pOverwriteCondition : pUsedConditions.ConditionForQty(lScale.Scale.vValue);
        const tPartNoPrice lPrice = TLMRPriceBuilder::CreatePriceFrom(lScale, lCondition);
        if (lScale.Assigned() || (lPrice.Price.vAssigned && !lPrice.Price.vOnRequest))
          lCustomer->CreatePriceScale(n, lPrice.Scale, lPrice.Price);
      }
    } else if (pUsedConditions.Count() > 1) {
      // With several conditions their quantities set the scales: condition i becomes scale i,
      // priced from the base price for its own quantity.
      for (int i = 1; i <= pUsedConditions.Count(); ++i) {
        const TLMRConditionData& lCondition = pUsedConditions.Data(i);
        const tPartNoPrice lPrice = TLMRPriceBuilder::CreatePriceFrom(
            lBase.GetPriceForScaleQty(lCondition.ScaleQty.vValue), lCondition);
        lCustomer->CreatePriceScale(i, lCondition.ScaleQty, lPrice.Price);
      }
    } else if (lHidden) {
      // A hidden list price without a hidden condition is not shown.
      TAtomarCurrency lOnRequest;
      lOnRequest.vAssigned = true;
      lOnRequest.vOnRequest = true;
      // Cleared first, as the amounts copied into further scales would otherwise stay readable.
      lCustomer->ClearPriceScales();
      lCustomer->CreatePriceScale(1, TAtomarInteger::Create(qint32(1)), lOnRequest);
    }
    // Deciphered hidden conditions never leave pricing.
    if (lHidden) pUsedConditions.Clear();
    return true;
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("Pricing ERROR ") + pPartNo.GetCompleteNumber() + QStringLiteral(": ") +
                     QString::fromLocal8Bit(lError.what()));
    return false;
  }
}
