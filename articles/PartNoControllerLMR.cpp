/*
 * Loads catalogue articles into the one work record behind Data(), sorts numbers into article
 * types and prices the record for a customer. A number is looked up in the readable form first,
 * with the number as given as fallback, and the XDS controller is asked for numbers built from
 * options. Loading and the option dialog both end in CalculatePrices, which configures the shared
 * pricing and metal factor controllers, runs them on the record and marks it with the context it
 * was priced for. That context is also compared between calls, so that a change of customer drops
 * the loader's cached prices.
 */
#include "articles/PartNoControllerLMR.h"

#include <QElapsedTimer>
#include <exception>

#include "articles/LMRMetalFactorController.h"
#include "articles/LMRPricingController.h"
#include "articles/PartNoNormalizer.h"
#include "articles/XDSAnalyzer.h"
#include "foundation/log/LogInfo.h"

namespace {

// One dialog for the whole program, shared by all controllers. As a function-local static it
// exists from its first use on, so registration does not depend on the order in which other
// globals are set up; until then it is empty and tests as false.
TXDSDialogFunc& XDSDialog() {
  static TXDSDialogFunc sDialog;
  return sDialog;
}

// Lets the constructor's initialiser list pass a metal factor controller on without dereferencing
// a null base data controller.
TMetalFactorController* MetalOf(TPartNoControllerBaseData* pBase) {
  return pBase ? pBase->MetalFactorController() : nullptr;
}

}  // namespace

// The base class is constructed before vBaseDataController, so its arguments come from the
// parameter and not from the member. The first work record is already a tPartNoPMDRawDataLMR,
// because Data() casts to that type without a check.
TPartNoControllerLMR::TPartNoControllerLMR(TPartNoControllerBaseData* pBasedataController,
                                           tXDSDataController* pXDSController)
    : tPartNoController(pBasedataController ? pBasedataController->DBBackend() : nullptr,
                        MetalOf(pBasedataController),
                        pBasedataController ? pBasedataController->XDSArticleLoader() : nullptr,
                        pXDSController, std::make_unique<tPartNoPMDRawDataLMR>(pmdtNone)),
      vBaseDataController(pBasedataController) {}

// Replaces the dialog for controllers that already exist as well; an empty function makes
// ClassifyPartNo fail again.
void TPartNoControllerLMR::SetXDSDialog(TXDSDialogFunc pDialog) { XDSDialog() = std::move(pDialog); }

// Must return the LMR record type: Data() uses a static_cast, which would be undefined behaviour
// on a plain tPartNoPMDRawData.
std::unique_ptr<tPartNoPMDRawData> TPartNoControllerLMR::CreateDataObject(tPartNoPMDType pPType) const {
  return std::make_unique<tPartNoPMDRawDataLMR>(pPType);
}

// False can also mean that the article was loaded but could not be priced; the record then stays
// in Data().
bool TPartNoControllerLMR::LoadPartNo(const tPartNoRec& pPartNo, const QString& pFreeText) {
  if (!tPartNoController::LoadPartNo(pPartNo, pFreeText)) return false;
  return CalculatePrices();
}

// The qualified call goes past the override above, and with it past the pricing step.
bool TPartNoControllerLMR::LoadPartNoWithoutPriceCalculation(const tPartNoRec& pPartNo,
                                                             const QString& pFreeText) {
  return tPartNoController::LoadPartNo(pPartNo, pFreeText);
}

// Takes the catalogue record if there is one, then tries to classify the number. A customer or old
// article that was already loaded remains as the fallback when classification gives nothing
// usable, and the result is then still true.
bool TPartNoControllerLMR::LoadPartNoData(const tPartNoRec& pPartNo, const QString& pFreeText) {
  bool lTaken = false;
  const bool lLoaded = LoadWorkRecord(pPartNo.GetValueWithOptions(), lTaken);
  // Taken or not, from here on the work record is the one to fill.
  tPartNoPMDRawDataLMR& lData = Data();
  // A copy out of the cache never carries the done mark; the record taken
  // instead of it does not either.
  if (lTaken) lData.Sales().PriceTypes().vPriceCalculationDone = false;
  // Customer and old articles do not end the search here, since a classified article of the same
  // number has precedence over them.
  if (lLoaded && lData.PartNoType != lmrPartNoCustomerArticle && lData.PartNoType != lmrPartNoOlddata)
    return true;
  // A customer or old article gives way to the classified article of the
  // same number; one of another number is not taken.
  if (XDSBuildsClassified(pPartNo, pFreeText)) {
    // The options are compared by length and not by text. A classified article with a shorter or
    // longer option string is refused, one with options of equal length is taken.
    const tPartNoRec& lClassified = XDSController()->ClassifiedPartNoData().PartNo;
    if (lClassified.Value() == pPartNo.Value() &&
        lClassified.GetOptionsWithoutPlus().length() == pPartNo.GetOptionsWithoutPlus().length()) {
      lData.LoadFromSource(XDSController()->ClassifiedPartNoData());
      return lData.LOADED;
    }
    // An error is set just when nothing was loaded before; otherwise the customer or old article
    // is the result and the refused classification stays silent.
    if (!lLoaded)
      SetLastError(XDSController()->LastError() != 0 ? XDSController()->LastError() : kErrOtherNumber);
  } else if (!lLoaded) {
    // The XDS controller is asked for its error only if it may be used. Its kErrNoABX, or no error
    // at all, is reported as plain "not found"; other errors are passed on.
    const qint32 lError = XDSAllowed() ? XDSController()->LastError() : kErrNotFound;
    SetLastError(lError == tXDSDataController::kErrNoABX || lError == 0 ? kErrNotFound : lError);
  }
  // A failed load still leaves the requested number in the record.
  if (!lData.LOADED) lData.PartNo = pPartNo;
  return lData.LOADED;
}

// Normalises the number, lets the analyser find its base and turns that back into the readable
// form. A failure at any of these steps gives an empty record, which callers test for.
tPartNoRec TPartNoControllerLMR::AnalyzerBaseNumber(const tPartNoRec& pPartNo) {
  if (!XDSAllowed() || !XDSController()->Analyzer()) return tPartNoRec();
  if (!PartNoNormalizer().LoadNumber(pPartNo)) return tPartNoRec();
  const tPartNoRec lBase = XDSController()->Analyzer()->FindBasePartNo(PartNoNormalizer().NormalizedNumber());
  if (lBase.Value().isEmpty()) return tPartNoRec();
  tPartNoRec lReadable;
  if (!ReadableOf(lBase, lReadable)) return tPartNoRec();
  return lReadable;
}

// LoadNumber has to succeed before NormalizedNumber is read, which the order of the || terms
// ensures.
bool TPartNoControllerLMR::AnalyzerFindsBase(const tPartNoRec& pPartNo) {
  if (!XDSAllowed() || !XDSController()->Analyzer() || !PartNoNormalizer().LoadNumber(pPartNo)) return false;
  const tPartNoRec lNormalized = PartNoNormalizer().NormalizedNumber();
  return XDSController()->Analyzer()->FindSchema(lNormalized.Value()) &&
         !XDSController()->Analyzer()->FindBasePartNo(lNormalized).Value().isEmpty();
}

// Asks from cheap to costly: the inherited check, then the base data for the readable number, and
// last the analyser.
bool TPartNoControllerLMR::PartNoHasXDS(const tPartNoRec& pPartNo) {
  if (!DataLoader()) return false;
  if (tPartNoController::PartNoHasXDS(pPartNo)) return true;
  tPartNoRec lReadable;
  // An article found in the base data answers for itself: even a "no" ends the search here, and
  // the analyser is not asked.
  if (ReadableOf(pPartNo, lReadable) && ExistsInBaseData(lReadable.NumberWithoutZOptionTag()))
    return BaseDataHasXDS(lReadable.GetCompleteNumber());
  // The analyser can shape a base number out of nearly anything, so its result counts only if that
  // base is a real article in the base data.
  const tPartNoRec lBase = AnalyzerBaseNumber(pPartNo);
  return !lBase.GetCompleteNumber().isEmpty() && ExistsInBaseData(lBase.Value());
}

// The order of the branches is the precedence: base data, classified number, customer article, old
// data. A number present in several places gets the type of the first match.
TLMRPartNoType TPartNoControllerLMR::GetPartNoType(const tPartNoRec& pPartNo, bool pFullCheck) {
  QElapsedTimer lTimer;
  lTimer.start();
  TLMRPartNoType lType = lmrPartNoUnknown;
  tPartNoRec lReadable;
  if (!ReadableOf(pPartNo, lReadable)) lReadable = pPartNo;
  // The empty branch keeps the type unknown and shields the DataLoader() calls further down the
  // chain from null, while the elapsed time is still logged.
  if (!DataLoader()) {
    // Nothing to look in.
  } else if (ExistsInBaseData(lReadable.GetValueWithOptions())) {
    // A number with options in the base data is a variant. One without options is a variant too if
    // the analyser has a schema and base for it, otherwise a simple article.
    if (!lReadable.Options().isEmpty())
      lType = lmrPartNoVariant;
    else
      lType = AnalyzerFindsBase(tPartNoRec::Create(lReadable.NumberWithoutZOptionTag())) ? lmrPartNoVariant
                                                                                         : lmrPartNoSimple;
  } else if (ExistsInBaseData(pPartNo.GetCompleteNumber())) {
    lType = lmrPartNoSimple;
  } else if (pFullCheck && XDSAllowed() && XDSController()->SetPartNo(lReadable)) {
    lType = lmrPartNoClassified;
  } else if (!pFullCheck && (AnalyzerFindsBase(pPartNo) || ExistsInBaseData(lReadable.Value()))) {
    lType = lmrPartNoClassified;
  } else if (DataLoader()->PartNoExistsIn(pPartNo.GetCompleteNumber(), locCustomerPartNoData)) {
    lType = lmrPartNoCustomerArticle;
  } else if (DataLoader()->PartNoExistsIn(lReadable.GetCompleteNumber(), locOldData) ||
             DataLoader()->PartNoExistsIn(pPartNo.GetCompleteNumber(), locOldData)) {
    lType = lmrPartNoOlddata;
  }
  TLogInfo::AddLog(QStringLiteral("GetPartNoType: ") + QString::number(lTimer.elapsed()));
  return lType;
}

// The text is rewritten even when the type is unknown. Passing the split record selects the other
// overload.
TLMRPartNoType TPartNoControllerLMR::GetPartNoType(QString& pPartNo, bool pFullCheck) {
  const tPartNoRec lSplit = SplitCompleteNumber(pPartNo);
  const TLMRPartNoType lType = GetPartNoType(lSplit, pFullCheck);
  pPartNo = lSplit.GetCompleteNumber();
  return lType;
}

// Looks for the readable number, then for it as a base number, then for the number as given; the
// first hit decides the location.
TPartNoLMRLocation TPartNoControllerLMR::PartNoExistsIn(const tPartNoRec& pPartNo) {
  if (!DataLoader()) return locNone;
  tPartNoRec lReadable;
  if (!ReadableOf(pPartNo, lReadable)) lReadable = pPartNo;
  TPartNoLMRLocation lLocation = DataLoader()->PartNoExistsIn(lReadable.GetCompleteNumber());
  if (lLocation == locNone && PartNoExistsAsBaseNumber(lReadable)) return locPartNoData;
  // Keys written apart from the readable form are found as given, as loads find them.
  if (lLocation == locNone) lLocation = DataLoader()->PartNoExistsIn(pPartNo.GetCompleteNumber());
  return lLocation;
}

TPartNoLMRLocation TPartNoControllerLMR::PartNoExistsIn(const QString& pPartNo) {
  return PartNoExistsIn(SplitCompleteNumber(pPartNo));
}

// The dialog works on the controller's own XDS controller, and the result is fetched from there
// afterwards. If it is cancelled, Data() is left as it was; if pricing fails after a confirmation,
// the result is false although the record has already been replaced.
bool TPartNoControllerLMR::ClassifyPartNo(QObject* pParentForm, const tPartNoRec& pPartNo,
                                          const QString& pFreetext, bool pShowPrices) {
  if (!XDSController() || !vBaseDataController) return false;
  if (!XDSDialog()) {
    TLogInfo::AddLog(QStringLiteral("ClassifyPartNo: no option selection dialog"));
    return false;
  }
  TXDSDialogRequest lRequest;
  lRequest.vParentForm = pParentForm;
  lRequest.vPartNo = pPartNo;
  lRequest.vFreetext = pFreetext;
  lRequest.vXDSController = XDSController();
  lRequest.vLangISO = vBaseDataController->CurrentDataLanguage();
  lRequest.vUsedPriceTypeStr = vBaseDataController->CurrentPriceTypeStr();
  lRequest.vShowPrices = pShowPrices;
  lRequest.vOnGetLString = vBaseDataController->LStringHook();
  if (!XDSDialog()(lRequest)) return false;
  Data().LoadFromSource(XDSController()->ClassifiedPartNoData());
  return CalculatePrices();
}

bool TPartNoControllerLMR::LoadPartNoWithDialog(const QString& pPartNo, QObject* pParentForm) {
  tPartNoRec lPartNo = PartNoConvert(pPartNo);
  // A text that cannot be converted is still checked, as a record made from the raw input.
  if (lPartNo.GetCompleteNumber().isEmpty()) lPartNo = tPartNoRec::Create(pPartNo);
  if (PartNoHasXDS(lPartNo)) return ClassifyPartNo(pParentForm, lPartNo, QString(), true);
  // Loads from the original text; the converted number served just to decide whether the dialog is
  // needed.
  return LoadPartNo(pPartNo);
}

// The price type is not handed over, because the overload called here reads it from the current
// context itself.
bool TPartNoControllerLMR::CalculatePrices(tPartNoPMDRawDataLMR& pExtData) {
  if (!vBaseDataController) return false;
  const TPartNoPricingContext lContext = vBaseDataController->CurrentPricingContext();
  return CalculatePrices(pExtData, lContext.CustomerNumber, lContext.CustomerPriceGroup,
                         lContext.ProjectNumber, kCustomerPriceTag);
}

// The flag tells "nothing priced yet" from a known context, so the first call drops nothing. Going
// from customer A to B and back to A clears the cache twice.
void TPartNoControllerLMR::NotePricingContext(const QString& pContext) {
  if (vPricingContextKnown && pContext != vLastPricingContext && DataLoader())
    DataLoader()->ClearCalculatedDataFromCache();
  vLastPricingContext = pContext;
  vPricingContextKnown = true;
}

// Reuses prices already computed for the same context, otherwise sets up both controllers, prices
// the article, adds the metal surcharge and builds "CPMS". Returns false on missing controllers, a
// failed step or an exception.
bool TPartNoControllerLMR::CalculatePrices(tPartNoPMDRawDataLMR& pExtData, const QString& pCustomerNumber,
                                           const QString& pCustomerPriceGroup, const QString& pProjectNumber,
                                           const QString& pCustomerPriceTag) {
  if (!vBaseDataController) return false;
  TLMRPricingController* lPricing = vBaseDataController->PricingController();
  TLMRMetalFactorController* lMetal = vBaseDataController->MetalFactorController();
  const QString lSourceType = vBaseDataController->CurrentPricingContext().PricingType;
  // The separator keeps neighbouring fields apart: customer "12" with group "3" and customer "1"
  // with group "23" would otherwise both read "123" and share prices.
  const QString lContext =
      QStringList{pCustomerNumber, pCustomerPriceGroup, pProjectNumber, pCustomerPriceTag, lSourceType}.join(
          QChar(0x1f));
  // Has to come before the early return below, so that a change of context reaches the loader's
  // cache even if this record needs no new prices.
  NotePricingContext(lContext);
  TPartNoPriceTypesLMR& lTypes = pExtData.Sales().PriceTypes();
  if (lTypes.vPriceCalculationDone) {
    if (lTypes.vPriceCalculationContext == lContext) return true;
    // Computed for someone else: their conditions go as well.
    lTypes.ClearCalculated();
    pExtData.UsedConditions().Clear();
  }
  if (!lPricing || !lMetal) return false;
  try {
    lPricing->SetCustomerNumber(pCustomerNumber);
    lPricing->SetCustomerPriceGroup(pCustomerPriceGroup);
    lPricing->SetProjectNumber(pProjectNumber);
    lPricing->SetCustomerPriceTypeTag(pCustomerPriceTag);
    // The pricing controller is reused from call to call, so source price types of an earlier
    // article must go before the current one is set.
    lPricing->ClearSourcePriceTypes();
    lPricing->SetSourcePriceType(lSourceType);
    lMetal->SetSourcePriceType(lSourceType);
    lMetal->SetCustomerPriceTypeTag(kCustomerPriceTag);
    lMetal->SetMetalSurchargePriceTypeTag(kMetalSurchargeTag);

    const tPartNoPMDSalesDataLMR& lSales = pExtData.Sales();
    // The surcharge step works on the record that DoPricing has just filled, and && skips it when
    // pricing fails.
    const bool lResult =
        lPricing->DoPricing(pExtData.PartNo, lSales.PriceGroup().vValue, lSales.PriceGroupHeadOffice.vValue,
                            lSales.ListCodes[0].vValue, lSales.SalesFAGR.vValue, lSales.SalesGCK.vValue,
                            lTypes, pExtData.UsedConditions(), TLMRConditionData()) &&
        lMetal->CalculateMetalsurcharge(pExtData);
    if (!lResult) return false;
    // "CPMS" starts as a copy of "CP" and gets "MS" added: 100 and a surcharge of 12 give 112.
    // Without a "CP" price the call still succeeds, but no done mark is set, so the next call
    // computes again.
    if (const tPartNoPriceType* lCP = lTypes.GetPartNoPriceType(kCustomerPriceTag)) {
      tPartNoPriceType* lCPMS = lTypes.CreatePriceType(kCustomerMetalTag);
      if (!lCPMS || !lCPMS->LoadFromSource(lCP)) return false;
      lCPMS->IsCalculated = true;
      lCPMS->ADD(lTypes.GetPartNoPriceType(kMetalSurchargeTag));
      // Set last, so that a failure or exception on the way leaves the record unmarked and the
      // next call tries again.
      lTypes.vPriceCalculationDone = true;
      lTypes.vPriceCalculationContext = lContext;
    }
    return true;
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("CalculatePrices ") + pExtData.PartNo.GetCompleteNumber() +
                     QStringLiteral(": ") + QString::fromLocal8Bit(lError.what()));
    return false;
  }
}
