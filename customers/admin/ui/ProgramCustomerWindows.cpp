/*
 * Connects the customer windows and the two imports to the program's root controllers. Builder
 * functions fill structs of hooks, the window functions run one window on such a struct, and the
 * factory at the end binds them into the catalogue's customer target. The hooks hold the root by
 * reference and several of its controllers by plain pointer, so the root must outlive the objects
 * built here. The bool results differ in meaning: the conditions and part number windows report
 * that they were shown, the master data window that something changed.
 */
#include "customers/admin/ui/ProgramCustomerWindows.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>

#include "articles/LMRCountryCurrencyController.h"
#include "articles/PartNoControllerLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/ui/LMRCountryCurrencyControllerUI.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "customers/CustomerDataController.h"
#include "customers/KorvaneContactPartnerController.h"
#include "customers/StateListLoaderLMR.h"
#include "customers/admin/ConditionWorkbookSheet.h"
#include "customers/admin/CustomerArticleImport.h"
#include "customers/admin/LMRCustomerArticleActions.h"
#include "customers/admin/ui/FoCustomerMasterDataAdministration.h"
#include "customers/admin/ui/FoCustomerPartNoAdministration.h"
#include "customers/admin/ui/FoLMRConditionsEditor.h"
#include "customers/admin/ui/LMRCatalogCustomers.h"
#include "customers/admin/ui/PersonalizationRun.h"
#include "customers/ui/FoEditCustomerArticleData.h"
#include "customers/ui/FoEditCustomerPartNo.h"
#include "customers/ui/FoSelectKorvaneContactPartnerDialog.h"
#include "exchange/ui/FoCommonImportUi.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/db/URLController.h"
#include "foundation/files/HelpController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/FoMessageBox.h"

namespace {

// Empty when the root has no database header; callers pass that on unchecked.
QString BaseCurrency(TLMRBaseDataController& pRoot) {
  return pRoot.DBHeader() ? pRoot.DBHeader()->BaseCurrency().vValue : QString();
}

// The windows' help commands: a topic, or the contents for none.
void ShowHelpTopic(int pContext) {
  // A context of 3009 opens that topic, while 0 or a negative number opens the table of contents.
  const bool lShown = pContext > 0 ? tHelpController::ShowHelp(pContext) : tHelpController::ShowTOC();
  if (!lShown) TLogInfo::AddLog(QStringLiteral("Customers: help %1 could not be shown").arg(pContext));
}

}  // namespace

// Hooks whose controller is absent stay unset, so the user of this struct must test them before
// calling. The setting, region and customer article hooks are bound in any case.
TLMRConditionsImportServices ProgramConditionsImportServices(TLMRBaseDataController& pRoot,
                                                             QWidget* pParent) {
  TLMRConditionsImportServices s;
  TLMRSettingsController* lSettings = pRoot.SettingsController();
  // The settings pointer is taken once, when the struct is built, whereas the region below is
  // asked of the root on each call.
  s.ReadSetting = [lSettings](const QString& pKey, const QString& pDefault) {
    return lSettings ? lSettings->GetValue(pKey, pDefault) : pDefault;
  };
  s.CurrentRegion = [&pRoot] { return pRoot.CurrentRegion(); };
  TLMRCustomerPartNoController* lCustPartNos =
      pRoot.CustomerDataController() ? pRoot.CustomerDataController()->CustomerPartNoController() : nullptr;
  if (lCustPartNos) {
    s.AddCustomerPartNo = [lCustPartNos](const QString& pPartNo, const QString& pCustPartNo) {
      // The third argument is left empty because the import hook brings just the two numbers.
      return lCustPartNos->AddCustomerPartNo(pPartNo, pCustPartNo, QString());
    };
    s.RemoveCustomerPartNo = [lCustPartNos](const QString& pPartNo, const QString& pCustPartNo) {
      return lCustPartNos->RemoveCustomerPartNo(pPartNo, pCustPartNo);
    };
  }
  if (tPartNoPMDDataLoaderLMR* lLoader = pRoot.PartNoPMDDataLoaderLMR()) {
    s.PartNoExists = [lLoader](const QString& pPartNo) {
      // Any location other than locNone counts as existing, wherever the loader found the number.
      return lLoader->PartNoExistsIn(pPartNo) != locNone;
    };
    s.PartNoFromEAN = [lLoader](const QString& pEAN) { return lLoader->GetPartNoFromEAN(pEAN); };
    s.PartNoFromCustPartNo = [lLoader](const QString& pCust) {
      return lLoader->GetPartNoFromCustPartNo(pCust);
    };
  }
  if (TLMRCountryCurrencyController* lCurrencies = pRoot.LMRCountryCurrencyController())
    s.CurrencyFactor = [lCurrencies](const QString& pFrom, const QString& pTo) {
      return lCurrencies->CurrencyConvertFactor(pFrom, pTo);
    };
  // Each article gets a short-lived controller, so the base currency and data language are those
  // in force at the time of the call.
  s.AddCustomerArticle = [&pRoot](const QString& pPartNo) {
    TLMRCustomerArticleController lArticles(pRoot.DBBackend(), BaseCurrency(pRoot));
    return lArticles.AddEmptyCustomerArticle(pPartNo, pRoot.CurrentDataLanguage());
  };
  s.LString = pRoot.LStringHook();
  s.ShowMessage = [pParent](const QString& pText, const QString& pTitle, const QString& pButton) {
    ShowMessageBox(pParent, pText, pTitle, mbtOK, {pButton});
  };
  s.OpenWorkbookSheet = OpenConditionWorkbookSheet;
  return s;
}

// Fills what the root can supply and leaves ChooseFile, AskYesNo and ShowMessage unset, which
// selects the editor's own defaults.
TLMRConditionsEditorServices ProgramConditionsEditorServices(TLMRBaseDataController& pRoot,
                                                             QWidget* pParent) {
  TLMRConditionsEditorServices s;
  s.MenuData = pRoot.MenuData();
  s.LString = pRoot.LStringHook();
  s.BaseCurrency = BaseCurrency(pRoot);
  s.DataFolder = pRoot.PathController() ? pRoot.PathController()->DataPath() : QString();
  s.InternetAccess = [&pRoot] { return pRoot.CatalogHasInternetAccess(); };
  // The result of the run is dropped, as the editor's hook returns nothing. pOver is the window
  // the editor passes in, not pParent.
  s.Personalize = [&pRoot](QWidget* pOver) { RunPersonalization(pRoot, pOver); };
  TLMRSettingsController* lSettings = pRoot.SettingsController();
  s.ReadSetting = [lSettings](const QString& pKey, const QString& pDefault) {
    return lSettings ? lSettings->GetValue(pKey, pDefault) : pDefault;
  };
  s.WriteAllUsersSetting = [lSettings](const QString& pKey, const QString& pValue) {
    // A missing settings controller and a failed save end in the same log line, since the hook has
    // no return value to report either.
    if (!lSettings || !lSettings->SaveValue(pKey, pValue, shcAllUsersData))
      TLogInfo::AddLog(QStringLiteral("Conditions: %1 could not be stored").arg(pKey));
  };
  // Built anew on each request, so every import starts with hooks taken from the root's state at
  // that time.
  s.ImportServices = [&pRoot, pParent] { return ProgramConditionsImportServices(pRoot, pParent); };
  s.OpenDocument = [](const QString& pPath) { return QDesktopServices::openUrl(QUrl::fromLocalFile(pPath)); };
  s.ShowHelp = ShowHelpTopic;
  return s;
}

// Returns true once the editor has been shown, whether or not anything was edited, so the caller
// has to treat the conditions as possibly changed. A missing table or a failed Init gives false.
bool ShowConditionsEditor(TLMRBaseDataController& pRoot, QWidget* pParent) {
  const tDBLogicalTableInfo* lTable =
      pRoot.DBBackend() ? pRoot.DBBackend()->GetLogicalTableInfo(QStringLiteral("Conditions")) : nullptr;
  if (!lTable || lTable->PhysTableList().empty()) {
    TLogInfo::AddLog(QStringLiteral("Conditions: no conditions table"));
    return false;
  }
  // Like the personalisation, the editor works on the first physical table, so both use the same
  // conditions.
  const tDBPhysTableInfo& lFirst = lTable->PhysTableList().front();
  TFoLMRConditionsEditor lEditor(pParent, ProgramConditionsEditorServices(pRoot, pParent));
  if (!lEditor.Init(lFirst.DBHandler, lFirst.TableName)) return false;
  lEditor.exec();
  lEditor.DeInit();
  return true;
}

// Returns what the window's Changed reports after it closes, so merely looking at the data gives
// false. A root without customer data, or a failed Init, also gives false.
bool ShowCustomerMasterData(TLMRBaseDataController& pRoot, QWidget* pParent,
                            std::function<bool(const QString& pURL)> pOpenURL) {
  if (!pRoot.CustomerDataController()) return false;
  TCustomerMasterDataWindowServices s;
  s.Customers = pRoot.CustomerDataController()->CustomerData();
  s.Contacts = pRoot.KorvaneContactPartnerController();
  s.MenuData = pRoot.MenuData();
  s.LString = pRoot.LStringHook();
  s.States = pRoot.StatesList();
  if (TLMRCountryCurrencyController* lCountries = pRoot.LMRCountryCurrencyController()) {
    s.FillCountryCombo = [lCountries, &pRoot](QComboBox* pCombo) {
      // The combo must be filled first. The loop then looks up each item's country before
      // overwriting that item's data with the LKZ value; an item without a country keeps the data
      // it had.
      FillCountryCombo(*lCountries, pCombo, pRoot.CurrentDataLanguage());
      // The addresses store the country key.
      for (int i = 0; i < pCombo->count(); ++i)
        if (TLMRCountryEntry* lEntry = CountryOfComboItem(*lCountries, pCombo, i))
          pCombo->setItemData(i, lEntry->LKZ());
    };
  }
  TLMRSettingsController* lSettings = pRoot.SettingsController();
  s.WriteSetting = [lSettings](const QString& pKey, const QString& pValue) {
    // Saved at the user level, unlike the conditions editor's settings, which go to the all-users
    // level.
    if (!lSettings || !lSettings->SaveValue(pKey, pValue, shcUserdata))
      TLogInfo::AddLog(QStringLiteral("Customers: %1 could not be stored").arg(pKey));
  };
  s.ChooseKorvaneContact = [&pRoot](QWidget* pDialogParent,
                                    const QString& pPreset) -> TKorvaneContactPartner* {
    // A null result stands for no contact, here because there is no controller to choose from.
    if (!pRoot.KorvaneContactPartnerController()) return nullptr;
    // The current region is an ISO code and the dialog is given the country key, hence the
    // conversion. Without a country controller the country is left empty.
    const QString lCountry =
        pRoot.LMRCountryCurrencyController()
            ? pRoot.LMRCountryCurrencyController()->GetLKZfromCountryISO(pRoot.CurrentRegion())
            : QString();
    return ContactDialog(*pRoot.KorvaneContactPartnerController(), pDialogParent, lCountry, pPreset,
                         pRoot.CurrentDataLanguage(), pRoot.LStringHook());
  };
  s.OpenURL = std::move(pOpenURL);
  s.ShowHelp = ShowHelpTopic;
  TFoCustomerMasterDataAdministration lWindow(pParent, std::move(s));
  if (!lWindow.Init()) return false;
  lWindow.Show(pParent);
  lWindow.DeInit();
  return lWindow.Changed();
}

// True means that the window was shown and closed again, not that a number was changed.
bool ShowCustomerPartNoAdministration(TLMRBaseDataController& pRoot, QWidget* pParent) {
  TLMRCustomerDataController* lCustomers = pRoot.CustomerDataController();
  if (!lCustomers || !lCustomers->CustomerPartNoController()) return false;
  TCustomerPartNoAdministrationServices s;
  s.Controller = lCustomers->CustomerPartNoController();
  s.MenuData = pRoot.MenuData();
  s.LString = pRoot.LStringHook();
  s.GetSettings = GetSettingsHookOf(pRoot.SettingsController());
  s.SetSettings = SaveSettingsHookOf(pRoot.SettingsController());
  if (TSWVarController* lParser = pRoot.Parser())
    s.Parse = [lParser](const QString& pText, TSWVarEncodeType pEncode) {
      return lParser->Parse(pText, pEncode);
    };
  // Its own part-number controller: the catalogue window's one holds its current article.
  auto lPartNos = std::make_shared<TPartNoControllerLMR>(&pRoot, nullptr);
  // The hook owns a share of the controller, which therefore lives as long as the window's
  // services that hold the hook.
  s.PartNoExists = [lPartNos](const QString& pPartNo) { return lPartNos->PartNoExists(pPartNo); };
  TFoCustomerPartNoAdministration lWindow(pParent, std::move(s));
  if (!lWindow.Init()) {
    lWindow.DeInit();
    return false;
  }
  // Puts the window's centre on the parent's. With the parent's centre at (500, 400) and a window
  // of 300 by 200, whose own centre is (149, 99), the top left corner goes to (351, 301). Without
  // a parent the position is left to Qt.
  if (pParent) lWindow.move(pParent->geometry().center() - lWindow.rect().center());
  lWindow.exec();
  lWindow.DeInit();
  return true;
}

bool EditArticleCustomerPartNo(TLMRBaseDataController& pRoot, QWidget* pParent, const QString& pPartNo) {
  TLMRCustomerDataController* lCustomers = pRoot.CustomerDataController();
  TLMRCustomerPartNoController* lController = lCustomers ? lCustomers->CustomerPartNoController() : nullptr;
  // Checked before the dialog opens, so a missing controller and a customer without permission are
  // refused alike, with the same log line.
  if (!lController || !lController->CustomerPartNoAllowed()) {
    TLogInfo::AddLog(QStringLiteral("Customers: customer part numbers are not allowed here"));
    return false;
  }
  // The article is the grid's, so the catalogue need not be asked for it.
  return EditCustomerPartNo(*lController, pParent, pPartNo, QString(), nullptr);
}

bool ImportCustomerArticles(TLMRBaseDataController& pRoot, QWidget* pParent) {
  // Declared before lImport, which keeps a pointer to it, so it is destroyed after the import
  // object.
  TLMRCustomerArticleController lArticles(pRoot.DBBackend(), BaseCurrency(pRoot));
  lArticles.SetOnGetLString(pRoot.LStringHook());
  TCustomerArticleImport lImport(&lArticles, pRoot.CurrentDataLanguage(), pRoot.PartNoPMDDataLoaderLMR());
  lImport.OnGetLString = pRoot.LStringHook();
  lImport.OnGetSettings = GetSettingsHookOf(pRoot.SettingsController());
  TFoCommonImportUi lUi(pParent);
  // The result of the import goes straight back; the catalogue refreshes its grid on true alone.
  return lImport.GO(lUi);
}

namespace {

// Supplies the article commands with data access, the grid's current row and dialogs over the
// catalogue form. The window's form and navigation target are read here once, so both must be in
// place before this is called.
TLMRCustomerArticleActionServices ArticleActionServices(TLMRBaseDataController& pRoot,
                                                        TLMRCatalogWindow& pWindow) {
  TLMRCustomerArticleActionServices s;
  s.CreateController = [&pRoot] {
    // The caller owns the controller it gets, and each request makes a new one with the base
    // currency of that moment.
    return std::make_unique<TLMRCustomerArticleController>(pRoot.DBBackend(), BaseCurrency(pRoot));
  };
  s.DataLangISO = [&pRoot] { return pRoot.CurrentDataLanguage(); };
  ILMRCatalogNavigation* lNavigation = pWindow.Handle()->Targets().Navigation;
  // Without a navigation target the answer is false and pKey stays untouched.
  s.CurrentRowKey = [lNavigation](QString& pKey) { return lNavigation && lNavigation->CurrentRowKey(pKey); };
  // A part-number controller of its own: the window's one holds its current article.
  auto lPartNos = std::make_shared<TPartNoControllerLMR>(&pRoot, nullptr);
  s.PartNoTypeKnown = [lPartNos](const QString& pPartNo) {
    // The check works on a local copy, so the caller's number cannot change. PartNoTypeKnown and
    // LoadArticle share one controller, kept alive by whichever hook lives longest.
    QString lNumber = pPartNo;
    return lPartNos->GetPartNoType(lNumber, false) != lmrPartNoUnknown;
  };
  s.LoadArticle = [lPartNos](const QString& pKey) -> std::unique_ptr<tPartNoPMDRawDataLMR> {
    // The loader is tested first because the lines below call it directly; a failed load gives
    // null as well. No prices are calculated here.
    if (!lPartNos->DataLoader() ||
        !lPartNos->LoadPartNoWithoutPriceCalculation(tPartNoRec::Create(pKey), QString()))
      return nullptr;
    // The caller receives an object it owns, separate from the one the shared controller holds,
    // which the next LoadArticle call may replace.
    std::unique_ptr<tPartNoPMDRawData> lCopy = lPartNos->DataLoader()->GetNewDataObj(lPartNos->Data());
    // The type is tested before ownership moves: on a mismatch lCopy still owns the object and
    // frees it. After this test the static_cast on the released pointer is certain to fit.
    if (!dynamic_cast<tPartNoPMDRawDataLMR*>(lCopy.get())) return nullptr;
    return std::unique_ptr<tPartNoPMDRawDataLMR>(static_cast<tPartNoPMDRawDataLMR*>(lCopy.release()));
  };
  s.RemoveFromCache = [&pRoot](const QString& pPartNo) {
    // The loader's cache keys carry the record kind.
    if (pRoot.PartNoPMDDataLoaderLMR())
      pRoot.PartNoPMDDataLoaderLMR()->RemoveFromCache(tPartNoPMDRawData::BuildCacheKey(pPartNo, pmdtPartNo));
  };
  QWidget* lForm = static_cast<QWidget*>(pWindow.Form());
  s.AskYesNo = [lForm](const QString& pText, const QString& pYes, const QString& pNo) {
    // Just the Yes button gives true; any other way of closing the box counts as no.
    return ShowMessageBox(lForm, pText, QString(), mbtYes | mbtNo, {pYes, pNo}) == mrYes;
  };
  s.Dialog = CustomerArticleDialog(lForm);
  s.LString = pRoot.LStringHook();
  return s;
}

}  // namespace

// Binds the window functions above to the catalogue's form. The hooks capture the root by
// reference and the form, URL controller and navigation as plain pointers, so the target must not
// be used after any of these is gone.
std::unique_ptr<TLMRCatalogCustomers> CreateProgramCatalogCustomers(TLMRBaseDataController& pRoot,
                                                                    TLMRCatalogWindow& pWindow) {
  TLMRCatalogCustomerServices s;
  s.CustomerData = pRoot.CustomerDataController();
  // Read from the pricing context on each call, so a changed pricing type is seen without binding
  // again.
  s.PricingType = [&pRoot] { return pRoot.CurrentPricingContext().PricingType; };
  QWidget* lForm = static_cast<QWidget*>(pWindow.Form());
  const TURLController* lURLs = pWindow.URLController();
  s.ShowMasterData = [&pRoot, lForm, lURLs] {
    return ShowCustomerMasterData(pRoot, lForm, [lURLs](const QString& pURL) {
      // Without a URL controller the link is refused with false, and the master data window learns
      // of it through that result.
      return lURLs && lURLs->ShowURLExternal(nullptr, pURL);
    });
  };
  s.EditConditions = [&pRoot, lForm] { return ShowConditionsEditor(pRoot, lForm); };
  s.Personalize = [&pRoot, lForm] { return RunPersonalization(pRoot, lForm); };
  s.CustomerPartNumbers = [&pRoot, lForm] { return ShowCustomerPartNoAdministration(pRoot, lForm); };
  s.EditCustomerPartNo = [&pRoot, lForm](const QString& pPartNo) {
    return EditArticleCustomerPartNo(pRoot, lForm, pPartNo);
  };
  ILMRCatalogNavigation* lNavigation = pWindow.Handle()->Targets().Navigation;
  s.ImportCustomerArticles = [&pRoot, lForm, lNavigation] {
    // The grid is refreshed after a successful import only; the result is kept first so that it
    // can be returned unchanged.
    const bool lResult = ImportCustomerArticles(pRoot, lForm);
    // The grid shows the imported prices.
    if (lResult && lNavigation) lNavigation->RefreshGrid();
    return lResult;
  };
  // Always set here, so in this program the article commands reach their actions and the
  // dispatcher's log line for a missing object does not apply.
  s.ArticleActions = std::make_unique<TLMRCustomerArticleActions>(ArticleActionServices(pRoot, pWindow));
  return std::make_unique<TLMRCatalogCustomers>(std::move(s));
}
