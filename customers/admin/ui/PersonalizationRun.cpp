/*
 * Assembles and starts one personalisation run. The services are first filled from the composition
 * root, then the dialog hooks are added over a parent window, and the finished set moves into the
 * personaliser, which does the work. The hooks keep plain pointers to the root and the parent, so
 * both must outlive the run. Regions, settings and URLs are looked up when a hook is called, not
 * when it is built.
 */
#include "customers/admin/ui/PersonalizationRun.h"

#include <memory>

#include "articles/LMRCountryCurrencyController.h"
#include "articles/PartNoControllerLMR.h"
#include "articles/XDSDataController.h"
#include "customers/CustomerDataController.h"
#include "customers/admin/LMRPersonalizer.h"
#include "customers/ui/FoRegionSelector.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/URLController.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/FoProgressSummary.h"
#include "shell/InternetTransfer.h"
#include "shell/ui/FoLoginDialog.h"

namespace {

// The help topic of the shop login.
constexpr int kLoginHelpContext = 3014;

}  // namespace

TLMRPersonalizerServices PersonalizerServicesFromRoot(TLMRBaseDataController& pRoot) {
  TLMRPersonalizerServices lServices;
  TLMRBaseDataController* lRoot = &pRoot;
  // Without a customer controller both customer fields keep their defaults; the rest of the set is
  // still filled.
  if (TLMRCustomerDataController* lCustomers = pRoot.CustomerDataController()) {
    lServices.CustomerData = lCustomers->CustomerData();
    lServices.CustomerPartNos = lCustomers->CustomerPartNoController();
  }
  lServices.ContactPartners = pRoot.KorvaneContactPartnerController();
  if (tDBBackend* lBackend = pRoot.DBBackend()) {
    const tDBLogicalTableInfo* lTable = lBackend->GetLogicalTableInfo(QStringLiteral("Conditions"));
    // The logical table may map to several physical ones; the first is used. If there is none,
    // CondDB and CondTable stay at their defaults.
    if (lTable && !lTable->PhysTableList().empty()) {
      lServices.CondDB = lTable->PhysTableList().front().DBHandler;
      lServices.CondTable = lTable->PhysTableList().front().TableName;
    }
  }
  lServices.BaseRegion = [lRoot] { return lRoot->BaseRegion(); };
  lServices.CurrentRegion = [lRoot] { return lRoot->CurrentRegion(); };
  lServices.SetCurrentRegion = [lRoot](const QString& pRegion) { lRoot->SetCurrentRegion(pRegion); };
  lServices.CountryKey = [lRoot](const QString& pISO) {
    TLMRCountryCurrencyController* lCountries = lRoot->LMRCountryCurrencyController();
    // Without a country controller the ISO code itself is passed on as the key.
    return lCountries ? lCountries->GetLKZfromCountryISO(pISO) : pISO;
  };
  // One part-number controller for the run, made when the first number comes.
  struct TConverter {
    // Declared before vPNC, which gets a raw pointer to it: members are destroyed in reverse
    // order, so the user goes before the object it points to.
    std::unique_ptr<TXDSDataControllerLMR> vXDS;
    std::unique_ptr<TPartNoControllerLMR> vPNC;
  };
  // A std::function must be copyable and TConverter, with its unique_ptr members, is not. The
  // shared pointer lets copies of the hook use the same converter, which is freed with the last of
  // them.
  auto lConverter = std::make_shared<TConverter>();
  lServices.CompletePartNo = [lRoot, lConverter](const QString& pPartNo) {
    if (!lConverter->vPNC) {
      lConverter->vXDS = NewXDSDataControllerLMR(*lRoot);
      lConverter->vPNC = std::make_unique<TPartNoControllerLMR>(lRoot, lConverter->vXDS.get());
    }
    return lConverter->vPNC->PartNoConvert(pPartNo).GetCompleteNumber();
  };
  lServices.WriteUserSetting = [lRoot](const QString& pKey, const QString& pValue) {
    // Without a settings controller the value is dropped and nothing is logged.
    if (TLMRSettingsController* lSettings = lRoot->SettingsController())
      lSettings->SaveValue(pKey, pValue, shcUserdata);
  };
  lServices.URL = [lRoot](const QString& pKey) {
    return lRoot->URLController() ? lRoot->URLController()->GetURL(pKey) : QString();
  };
  lServices.LString = pRoot.LStringHook();
  return lServices;
}

// Call it after LString and CurrentRegion are set: both are copied here, so later changes to those
// fields do not reach the dialogs.
void BindPersonalizerDialogs(TLMRPersonalizerServices& pServices, QWidget* pParent,
                             TPersonalizerCountries pCountries) {
  TLMRPersonalizerServices& lServices = pServices;
  const TLangStringHookFunc lTexts = lServices.LString;
  const std::function<QString()> lRegion = lServices.CurrentRegion;
  lServices.SelectRegion = [lTexts, pParent, pCountries, lRegion](QString& pCountryISO) {
    TFoRegionSelector lSelector(pParent);
    lSelector.SetOnGetLString(lTexts);
    lSelector.SetLangstrings();
    lSelector.FillData(QString(), lRegion ? lRegion() : QString(),
                       pCountries ? pCountries() : QList<std::pair<QString, QString>>());
    // Cancelling leaves pCountryISO as the caller passed it.
    if (lSelector.exec() != QDialog::Accepted) return false;
    pCountryISO = lSelector.GetSelectedCountryISO();
    return true;
  };
  lServices.AskLogin = [lTexts, pParent](const QString& pTitle, const QString& pInfo, QString& pLogin,
                                         QString& pPassword) {
    TFoLoginDialog lDialog(pParent, lTexts);
    return lDialog.GetLogin(pTitle, pInfo, kLoginHelpContext, pLogin, pPassword);
  };
  lServices.ProxyReady = [lTexts, pParent] {
    TProxyData& lProxy = GetGlobalProxyData();
    // No login needed means ready without a dialog. If one is needed, an empty HTTPS server gives
    // false before the login dialog is ever opened.
    if (!lProxy.NeedLogin) return true;
    return !lProxy.HTTPSServer.isEmpty() && lProxy.LoginDialog(pParent, lTexts);
  };
  lServices.ShowSummary = [lTexts, pParent](
                              const QString& pTitle,
                              const std::function<void(const TPersonalizationSummarySink&)>& pRun) {
    TFoProgressSummary lSummary(pParent);
    lSummary.SetOnGetLString(lTexts);
    // pRun is held by reference, so the window has to run its actions before this hook returns.
    // Each line the run reports is added to that same window.
    lSummary.SetOnDoActions([&pRun](TFoProgressSummary* pWindow) {
      pRun([pWindow](const QString& pLine) { pWindow->Add(pLine); });
    });
    lSummary.Show(pTitle);
  };
}

bool RunPersonalization(TLMRBaseDataController& pRoot, QWidget* pParent) {
  TLMRPersonalizerServices lServices = PersonalizerServicesFromRoot(pRoot);
  TLMRBaseDataController* lRoot = &pRoot;
  // The country list is fetched when the region selector is filled, so it follows the data
  // language of that moment; an unset hook gives an empty list.
  BindPersonalizerDialogs(lServices, pParent, [lRoot] {
    const TLMRCountryCurrencyHooks& lHooks = lRoot->CountryCurrencyHooks();
    return lHooks.Countries ? lHooks.Countries(lRoot->CurrentDataLanguage())
                            : QList<std::pair<QString, QString>>();
  });
  TLMRPersonalizer lPersonalizer(std::move(lServices));
  return lPersonalizer.DownloadPersonalizationWithDialog();
}
