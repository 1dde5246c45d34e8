/*
 * Connects article grids to the program: one price source and one formatter are made here, and
 * each attached view gets pointers to them plus callbacks that ask the root at the moment they are
 * called. Attach records the view, and SetPriceContext then writes the customer and price type
 * into the common source and the currency sign into each recorded view. A view attached afterwards
 * gets its sign only with the next SetPriceContext.
 */
#include "catalog/ui/LMRGridEnvironment.h"

#include "articles/LMRCountryCurrencyController.h"
#include "catalog/grid/DataViewFormatter.h"
#include "catalog/grid/LMRGridDataViewController.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/text/SWVarsController.h"

TLMRGridEnvironment::TLMRGridEnvironment(TLMRBaseDataController* pRoot) : vRoot(pRoot) {
  vSource = std::make_unique<TLMRGridLoaderArticleSource>(pRoot->PartNoPMDDataLoaderLMR(),
                                                          pRoot->PricingController(), locPartNoData,
                                                          pRoot->MetalFactorController());
  vFormatter = std::make_unique<TDataViewFormatter>(pRoot->LStringHook());
}

TLMRGridEnvironment::~TLMRGridEnvironment() = default;

// The callbacks hold plain pointers to the root and the formatter, and a recorded view is not
// taken off the list again, hence the rule on lifetimes.
void TLMRGridEnvironment::Attach(TLMRGridDataViewController* pView) {
  TLMRBaseDataController* lRoot = vRoot;
  TLMRCountryCurrencyController* lCurrencies = lRoot->LMRCountryCurrencyController();
  pView->SetArticleSource(vSource.get());
  pView->SetDataLanguage(lRoot->CurrentDataLanguage());
  pView->SetURLData(lRoot->URLData());
  pView->OnIsOnline = [lRoot] { return lRoot->CatalogHasInternetAccess(); };
  pView->OnProgramVar = [lRoot](TSWVarName pName, const QString& pParam) {
    return lRoot->GetVarFromName(pName, pParam);
  };
  TLMRGridCalcEnv& lEnv = pView->CalcEnv();
  lEnv.Formatter = vFormatter.get();
  lEnv.Lang = lRoot->LStringHook();
  lEnv.Parser = [lRoot](const QString& pText) { return lRoot->Parser()->Parse(pText, sweNone); };
  // The target currency is read at each call, so a switch counts from the next conversion on; the
  // sign is a copy that SetPriceContext has to renew.
  lEnv.ToShown = [lCurrencies](const TAtomarCurrency& pAmount, const QString& pFrom) {
    return lCurrencies->CurrencyConvert(pAmount, pFrom, lCurrencies->ShownCurrency());
  };
  pView->GridController().ONLangISOHook = lRoot->LStringHook();
  TDataViewFormatter* lFormatter = vFormatter.get();
  pView->GridController().OnGridTextFormatter = [lFormatter](const QString&, const QString& pValue,
                                                             const QString& pMask) {
    return lFormatter->Format(pValue, pMask);
  };
  vViews.push_back(pView);
}

void TLMRGridEnvironment::SetPriceContext(const QString& pCustomerNumber,
                                          const QString& pCustomerPriceGroup) {
  vSource->CustomerNumber = pCustomerNumber;
  vSource->CustomerPriceGroup = pCustomerPriceGroup;
  vSource->SourcePriceType = vRoot->CurrentPriceTypeStr();
  TLMRCountryCurrencyController* lCurrencies = vRoot->LMRCountryCurrencyController();
  const TLMRCurrencyEntry* lShown = lCurrencies->GetCurrencyData(lCurrencies->ShownCurrency());
  // A shown currency without an entry is marked with its own code.
  const QString lSign = lShown ? lShown->CurrencyStr() : lCurrencies->ShownCurrency();
  for (TLMRGridDataViewController* lView : vViews) lView->CalcEnv().ShownCurrencySign = lSign;
}
