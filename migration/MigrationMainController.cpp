/*
 * Takes the program from its command line to an open migration dialog. Init works in a fixed
 * order: log, composition root, program folder, release, data start, dialog; a failure of the
 * root, the program folder, the data or the dialog ends it with false. Environment gathers what
 * the migration needs from the started root into one struct of raw pointers and callbacks. Those
 * reach into objects owned here, so the destructor frees the migration controller before them.
 */
#include "migration/MigrationMainController.h"

#include <QCoreApplication>

#include "articles/LMRMetalFactorController.h"
#include "customers/CustomerBaseDataController.h"
#include "customers/CustomerDataController.h"
#include "customers/LMRCustomerArticleController.h"
#include "exchange/olddata/MigrationCustomerArticleAdapter.h"
#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/CommandLineController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/values/FileNameResolver.h"

namespace {

// Set by the constructor and cleared by the destructor of the same object; the log callback reads
// it for each line instead of capturing this.
TMigrationMainController* gInstance = nullptr;

}  // namespace

TMigrationMainController::TMigrationMainController(const QStringList& pArguments, TMigrationMainHooks pHooks)
    : vCommandLine(std::make_unique<TCommandLineController>(pArguments)), vHooks(std::move(pHooks)) {
  gInstance = this;
}

TMigrationMainController::~TMigrationMainController() {
  // The log is unhooked first, so that lines written while the rest is torn down no longer reach
  // the hooks. The migration controller goes next because its environment points to the adapter,
  // the writer and the root; the adapter goes before the article controller it refers to, and the
  // root last.
  if (vLogHooked) {
    TLogInfo::StopLog();
    TLogInfo::SetOnAddLog(nullptr);
  }
  vMigrationController.reset();
  vArticleTarget.reset();
  vArticles.reset();
  vBaseDataController.reset();
  if (gInstance == this) gInstance = nullptr;
}

TMigrationMainController* TMigrationMainController::Instance() { return gInstance; }

bool TMigrationMainController::Init() {
  if (vHooks.OnLogLine) {
    TLogInfo::SetOnAddLog([](const QString& pText) {
      if (gInstance && gInstance->vHooks.OnLogLine) gInstance->vHooks.OnLogLine(pText);
    });
    vLogHooked = true;
  }
  TLogInfo::StartLog();
  vBaseDataController = vHooks.CreateRoot ? vHooks.CreateRoot() : TLMRBaseDataController::Create();
  if (!vBaseDataController) return false;
  TLMRBaseDataController& lRoot = *vBaseDataController;
  // Given before InitSW and InitData, so that a question from the data start can already be asked.
  if (vHooks.StartUpUI) lRoot.SetStartUpUI(*vHooks.StartUpUI);
  const QString lLang = vCommandLine->GetValue(QStringLiteral("LANGISO"));
  if (!lLang.isEmpty()) {
    lRoot.SetCurrentDataLanguage(lLang);
    lRoot.SetCurrentGUILanguage(lLang);
  }
  vDebugMode = vCommandLine->KeyExists(QStringLiteral("DEBUG"));
  if (vDebugMode && vHooks.ShowLog) vHooks.ShowLog();
  QString lProgram = vCommandLine->GetValue(QStringLiteral("PATH"));
  if (lProgram.isEmpty()) lProgram = QCoreApplication::applicationDirPath();
  lProgram = WithTrailingSlash(NormalizePathSeparators(lProgram));
  if (!lRoot.InitSW(lProgram, vDebugMode)) return false;

  vRelease = vCommandLine->GetValue(QStringLiteral("RELEASE"));
  QString lTitle;
  // A release given on the command line has no display name.
  if (vRelease.isEmpty()) SelectRelease(vRelease, lTitle);
  // Still empty when nothing was chosen; version and title are then left as the root has them.
  if (!vRelease.isEmpty()) {
    lRoot.PathController()->SetVersion(vRelease);
    lRoot.SetCatalogTitle(lTitle);
  }
  // Also without a release: the data start decides.
  if (!lRoot.InitData()) return false;

  std::unique_ptr<TMigrationDialogView> lDialog = vHooks.CreateDialog ? vHooks.CreateDialog() : nullptr;
  if (!lDialog) return false;
  vMigrationController = std::make_unique<TMigrationController>(std::move(lDialog));
  if (!vMigrationController->Init(Environment())) return false;
  // Both hooks are in place before the dialog is shown, since it can be closed from then on.
  vMigrationController->OnMigrationDialogClose = [this] {
    if (vHooks.Quit) vHooks.Quit();
  };
  vMigrationController->OnMigrationDialogCloseQuery = [this] {
    // The search warm-up works on the root's data until it is done.
    TLMRPreloadController* lPreload = vBaseDataController->PreloadController();
    return !lPreload || !lPreload->PreloadActive();
  };
  vMigrationController->ShowMigrationDialog();
  return true;
}

bool TMigrationMainController::SelectRelease(QString& pVersion, QString& pTitle) {
  const TLMRCatalogReleaseSelector lSelector(vBaseDataController->LStringHook(), vHooks.ChooseRelease);
  // Works on local strings, so a cancelled choice or an empty version leaves the caller's values
  // untouched.
  QString lVersion;
  QString lTitle;
  if (!lSelector.Select(vBaseDataController->PathController()->DataPath(), lVersion, lTitle) ||
      lVersion.isEmpty())
    return false;
  pVersion = lVersion;
  pTitle = lTitle;
  return true;
}

// Called once, after InitData, because it reads the started root. It also creates the article
// controller and its adapter as members; a second call would replace them while the first
// environment still points to the old ones.
TMigrationEnvironment TMigrationMainController::Environment() {
  TLMRBaseDataController* lRoot = vBaseDataController.get();
  TMigrationEnvironment lEnv;
  TLMRCustomerDataController* lCustomers = lRoot->CustomerDataController();
  lEnv.KDB.CustomerDBBackend = lCustomers ? lCustomers->DBBackend() : nullptr;
  if (lRoot->MetalFactorController())
    lEnv.KDB.PercentKeyMapper = &lRoot->MetalFactorController()->PercentKeyMapper();
  lEnv.KDB.OnGetDataLangISO = [lRoot] { return lRoot->CurrentDataLanguage(); };
  lEnv.KDB.OnGetLString = lRoot->LStringHook();
  // Uses the language and text hooks assigned just above, so it must follow them.
  lEnv.KDB.OnCreateCart = MigrationSCDocumentFactory(lEnv.KDB.OnGetDataLangISO, lEnv.KDB.OnGetLString);
  lEnv.KDB.CartWriter = &vWriter;
  const QString lCurrency = lRoot->DBHeader() ? lRoot->DBHeader()->BaseCurrency().vValue : QString();
  vArticles = std::make_unique<TLMRCustomerArticleController>(lRoot->DBBackend(), lCurrency);
  vArticles->SetOnGetLString(lEnv.KDB.OnGetLString);
  vArticleTarget = std::make_unique<TMigrationCustomerArticleAdapter>(
      *vArticles, lEnv.KDB.OnGetDataLangISO, [lRoot](const QString& pPartNo, TPartNoLMRLocation pLocation) {
        tPartNoPMDDataLoaderLMR* lLoader = lRoot->PartNoPMDDataLoaderLMR();
        return lLoader && lLoader->PartNoExistsIn(pPartNo, pLocation);
      });
  lEnv.KDB.CustomerArticles = vArticleTarget.get();
  lEnv.CartsFolder = lRoot->PathController() ? lRoot->PathController()->ShoppingCartsBasePath() : QString();
  // Filled anew at each call, so the numbers are those held at that moment; without customer data
  // the list is empty.
  lEnv.CustomerNumbers = [lCustomers] {
    QStringList lList;
    if (lCustomers && lCustomers->CustomerData())
      lCustomers->CustomerData()->FillCustomerNumberStringList(lList);
    return lList;
  };
  lEnv.CurrentCustomerNumber = [lCustomers] {
    return lCustomers && lCustomers->CustomerData()
               ? lCustomers->CustomerData()->CurrentCustomer().Number().Number()
               : QString();
  };
  lEnv.OnGetRegion = [lRoot] { return lRoot->CurrentRegion(); };
  lEnv.OnGetLogFile = [] { return TLogInfo::CurrentLogFileName(); };
  lEnv.RegistryFile = vHooks.RegistryFile;
  return lEnv;
}
