/*
 * Gathers from the composition root what an export job needs, as plain values and as callbacks.
 * Language, currency, price type and supplier are read once, here, so a later change in the root
 * does not reach an environment already made. The callbacks hold the root by reference and ask it
 * at each call, so the root must outlive the environment and its copies.
 */
#include "exchange/articleexport/ConvertExportEnvironmentLMR.h"

#include <QCoreApplication>

#include "articles/LMRCountryCurrencyController.h"
#include "articles/LMRMetalFactorController.h"
#include "exchange/articleexport/ConvertArticleAccessLMR.h"
#include "exchange/articleexport/ConvertExportDatanorm.h"
#include "foundation/files/LMRDataController.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsHookFunc.h"

TConvertExportEnvironment ConvertExportEnvironmentOf(TLMRBaseDataController& pRoot) {
  TConvertExportEnvironment lEnv;
  lEnv.Backend = pRoot.DBBackend();
  // Each call makes a new article access, owned by the caller.
  lEnv.CreateArticleAccess = [&pRoot] { return std::make_unique<TConvertArticleAccessLMR>(pRoot); };
  lEnv.DataLanguage = pRoot.CurrentDataLanguage();
  // Without a currency controller the database currency keeps its initial value.
  if (pRoot.LMRCountryCurrencyController())
    lEnv.DatabaseCurrency = pRoot.LMRCountryCurrencyController()->DatabaseCurrency();
  lEnv.ListPriceType = pRoot.DefaultListpriceTypeStr();
  lEnv.SupplierName = TConvertExportDatanorm::SupplierName(pRoot.PathController()->ProgramPath());
  lEnv.OnParse = [&pRoot](const QString& pText, TSWVarEncodeType pEncode) {
    return pRoot.Parser()->Parse(pText, pEncode);
  };
  lEnv.OnGetLString = pRoot.LStringHook();
  lEnv.OnGetSettings = GetSettingsHookOf(pRoot.SettingsController());
  lEnv.HeaderValue = [&pRoot](const QString& pName) { return pRoot.GetValueFromDataName(pName); };
  lEnv.CurrencyConvert = [&pRoot](Currency pAmount, const QString& pTo) {
    return pRoot.LMRCountryCurrencyController()
        ->CurrencyConvert(TAtomarCurrency::Create(pAmount), pTo)
        .vValue;
  };
  lEnv.ImagePath = [&pRoot](const QString& pLink) { return pRoot.LMRDataController()->GetFilepath(pLink); };
  lEnv.MetalFactors = pRoot.MetalFactorController();
  // Lets waiting window events through during a long run; handlers may therefore run in the middle
  // of the export.
  lEnv.ProcessEvents = [] { QCoreApplication::processEvents(); };
  return lEnv;
}
