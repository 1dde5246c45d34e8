/*
 * Carries the program from start to end: Run works through a table of init steps, opens the first
 * catalogue window and enters the message loop, which EndProgram leaves once the last window has
 * closed. Build has to come first, because the steps use the root without testing for it. The
 * steps hand results on through members such as vProgramFolder, vRelease and vTitle. Changes of
 * currency, customer, network or conditions are passed to each handle in vHandlerList, which owns
 * the windows, and DeInit frees these before the root they work on. The update part starts the
 * updater or the patcher as separate programs and tells the steps whether this one has to end.
 */
#include "shell/app/LMRMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QWidget>

#include "articles/ConfiguratorController.h"
#include "articles/IPCConfiguratorController.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/TrimlibHook.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/catalog/CatalogValidityController.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/db/URLController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/ui/StartScreenUI.h"
#include "foundation/settings/CommandLineController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/FoShowTextfile.h"
#include "foundation/ui/FoStartScreen.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"
#include "shell/CallHomeTQ55.h"
#include "shell/ConfiguratorStart.h"
#include "shell/FileLock.h"
#include "shell/InternetTransfer.h"
#include "shell/PatcherCommandLine.h"
#include "shell/UpdateCheck.h"
#include "shell/UpdateRollbackController.h"
#include "shell/UpdaterCommandLine.h"
#include "shell/ui/FoMainFormHidden.h"
#include "shell/ui/FoSelectCatalog.h"
#include "shell/ui/FoUpdateHistory.h"

namespace {

// The hidden main form of the process, for AddDebugLog.
QPointer<TFoMainFormHidden> gMainFormHidden;

// The message box result that means yes. The close question and the update question compare with
// it, so any other result counts as no there.
constexpr int kModalYes = 6;

}  // namespace

// Text is dropped while there is no hidden form. The QPointer turns null when the form is
// destroyed, so late log lines don't reach a dead window.
void AddDebugLog(const QString& pText) {
  if (gMainFormHidden) gMainFormHidden->AddLog(pText);
}

// ---------------------------------------------------------------- steps

const TLMRMain::TLMRMainInitStep TLMRMain::kInitSteps[] = {
    {"show the start screen", &TLMRMain::StepShowStartScreen},
    {"command line", &TLMRMain::StepReadCommandLine},
    {"debug log window", &TLMRMain::StepConnectDebugLog},
    {"start the log", &TLMRMain::StepStartLog},
    {"program folder", &TLMRMain::StepProgramFolder},
    {"program installation", &TLMRMain::StepInitSW},
    {"half-installed update", &TLMRMain::StepPendingUpdateBefore},
    {"choose the release", &TLMRMain::StepChooseRelease},
    {"set the release", &TLMRMain::StepSetRelease},
    {"half-installed update of the release", &TLMRMain::StepPendingUpdateAfter},
    {"catalogue title", &TLMRMain::StepCatalogTitle},
    {"data and trees", &TLMRMain::StepInitData},
    {"metal prices", &TLMRMain::StepMetalNotations},
    {"tree language", &TLMRMain::StepTreeLanguage},
    {"update check", &TLMRMain::StepOnlineUpdates},
    {"configurators", &TLMRMain::StepConfigurators},
    {"start report", &TLMRMain::StepStartupReport},
};
// Taken from the table, so a new step needs only its row. The place of the row matters: the log
// hooks must be set before the log starts, and the release must be chosen before the data is
// loaded.
const int TLMRMain::kInitStepCount = int(std::size(TLMRMain::kInitSteps));

TLMRMain::TLMRMain(QWidget* pMainForm, const QStringList& pArguments)
    : vCommandLine(std::make_unique<TCommandLineController>(pArguments)) {
  // With any other widget, or none, vMainForm stays empty; the debug log then has no window and
  // EndProgram quits the loop directly.
  if (auto* lHidden = qobject_cast<TFoMainFormHidden*>(pMainForm)) {
    vMainForm = lHidden;
    gMainFormHidden = lHidden;
  }
}

// Creates the root and connects its events before any step runs. The callbacks hold this object,
// so the root must not outlive it; DeInit, called from the destructor, sees to that.
void TLMRMain::Build() {
  vBaseDataController = CreateBaseDataController();
  TLMRBaseDataController* lRoot = vBaseDataController.get();
  lRoot->SetOnShownCurrencyChanged(
      [this](TLMRBaseDataController*, const QString&) { DoShownCurrencyChanged(); });
  lRoot->SetOnActiveCustomerChanged([this](TLMRBaseDataController*) { DoActiveCustomerChanged(); });
  // The root reports milliseconds before the flag, while ShowTrayHint takes the flag first.
  // Passing them on in the order received would still compile, since int and bool convert
  // silently.
  lRoot->SetOnShowTrayHint([this](const QString& pTitle, const QString& pText, int pMilliseconds,
                                  bool pFlag) { ShowTrayHint(pTitle, pText, pFlag, pMilliseconds); });
  lRoot->SetOnNetworkModeChanged([this](TLMRBaseDataController*) { DoNetworkModeChanged(); });
  // Without a system tray vTrayIcon stays empty, and ShowTrayHint writes its hints to the log
  // instead.
  if (QSystemTrayIcon::isSystemTrayAvailable()) {
    QIcon lIcon = QApplication::windowIcon();
    // A plain 16 by 16 square stands in when the application has no icon, because a tray entry
    // needs one to be visible.
    if (lIcon.isNull()) {
      QPixmap lPixmap(16, 16);
      lPixmap.fill(QColor(0, 90, 150));
      lIcon = QIcon(lPixmap);
    }
    vTrayIcon = std::make_unique<QSystemTrayIcon>(lIcon);
    vTrayIcon->setVisible(true);
  }
}

TLMRMain::~TLMRMain() {
  DeInit();
  vTrayIcon.reset();
  // Cleared only while it still points to this object's form, so another instance that has
  // registered its own form since keeps it.
  if (gMainFormHidden == vMainForm) gMainFormHidden = nullptr;
}

std::unique_ptr<TLMRBaseDataController> TLMRMain::CreateBaseDataController() {
  auto lRoot = TLMRBaseDataController::Create();
  lRoot->SetStartUpUI(StartScreenUI());
  return lRoot;
}

// With this answer StartCatalogWindow has nothing to open, and Run ends with 1.
std::unique_ptr<TLMRCatalogWindowHandle> TLMRMain::CreateCatalogFormHandle() { return nullptr; }

void TLMRMain::ShowStartScreen() { ShowSplashScreen(); }

QWidget* TLMRMain::StartScreen() const { return GetSplashScreen(); }

void TLMRMain::ReleaseStartScreen() { HideSplashScreen(); }

// Before Build and after DeInit there is no root to translate, so the default is what the user
// sees and has to be a complete text.
QString TLMRMain::GetLangString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const {
  return vBaseDataController ? vBaseDataController->LString(pKey, pLangISO, pDefault) : pDefault;
}

QString TLMRMain::Text(const char* pKey, const char* pDefault) const {
  // The defaults are read as UTF-8 because they contain umlauts, as in "benötigen"; read as
  // Latin-1 they would be garbled. The keys are plain ASCII, where both readings agree.
  return GetLangString(QString::fromLatin1(pKey), QString(), QString::fromUtf8(pDefault));
}

int TLMRMain::MessageBox(QWidget* pOwner, const QString& pMessage, const QString& pTitle,
                         TMsgButtons pButtons, const QStringList& pCaptions) {
  return ShowMessageBox(pOwner, pMessage, pTitle, pButtons, pCaptions);
}

int TLMRMain::MessageBoxDSA(QWidget* pOwner, const QString& pMessage, const QString& pTitle,
                            const QString& pDSACaption, TMsgButtons pButtons, const QStringList& pCaptions,
                            bool& pDontShowAgain) {
  return ShowMessageBoxDSA(pOwner, pMessage, pTitle, pDSACaption, pButtons, pCaptions, pDontShowAgain);
}

TReleaseChooser TLMRMain::ReleaseChooser() { return ChooseReleaseInDialog(); }

bool TLMRMain::StartProgram(const TSiblingStart& pStart) { return StartSiblingProgram(pStart); }

int TLMRMain::RunMessageLoop() { return QApplication::exec(); }

void TLMRMain::QuitMessageLoop() {
  // Queued, so that an end asked for before the loop runs is not lost.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

// ---------------------------------------------------------------- run

int TLMRMain::Run() {
  if (!Init()) {
    EndProgram();
    return 1;
  }
  TLMRCatalogWindowHandle* lFirst = StartCatalogWindow();
  if (!DoAfterFirstCatalogFormShown(lFirst)) {
    DeInit();
    EndProgram();
    return 1;
  }
  // From here on EndProgram only asks the loop to end. Before this point it has to run the loop
  // itself.
  vRunning = true;
  return RunMessageLoop();
}

// Stops at the first step that returns false, which need not be an error: a pending rollback or a
// started updater ends the start in the same way. The start screen is released on both paths.
bool TLMRMain::Init() {
  bool lResult = true;
  for (const TLMRMainInitStep& lStep : kInitSteps) {
    if (!(this->*lStep.vRun)()) {
      lResult = false;
      break;
    }
  }
  ReleaseStartScreen();
  return lResult;
}

bool TLMRMain::StepShowStartScreen() {
  ShowStartScreen();
  SetSplashText(QString());
  return true;
}

// Without LANGISO the root keeps its languages. PATH may be missing here, since StepProgramFolder
// fills the gap. This runs before InitSW, which needs the debug flag and the folder.
bool TLMRMain::StepReadCommandLine() {
  const QString lLang = vCommandLine->GetValue(QStringLiteral("LANGISO"));
  if (!lLang.isEmpty()) {
    vBaseDataController->SetCurrentDataLanguage(lLang);
    vBaseDataController->SetCurrentGUILanguage(lLang);
  }
  vDebugMode = vCommandLine->KeyExists(QStringLiteral("DEBUG"));
  vProgramFolder = vCommandLine->GetValue(QStringLiteral("PATH"));
  // The order numbers' normaliser is looked for in the installation too.
  SetTrimlibFolderFromCommandLine(*vCommandLine);
  return true;
}

// Must run before StepStartLog, or the form would miss the start of the log. Without the debug key
// or the hidden form it still returns true, because the program can run without a log window.
bool TLMRMain::StepConnectDebugLog() {
  if (!vDebugMode || !vMainForm) return true;
  // The hook stays in TLogInfo for the whole process, so it holds a guarded pointer that turns
  // null if the form is destroyed first.
  QPointer<TFoMainFormHidden> lForm = vMainForm;
  TLogInfo::SetOnStartLog([lForm] {
    if (lForm) lForm->StartLog();
  });
  TLogInfo::SetOnStopLog([] {});
  TLogInfo::SetOnAddLog([](const QString& pText) { AddDebugLog(pText); });
  // Tells DeInit that the hooks were set here and are to be removed again.
  vLogHooked = true;
  vMainForm->show();
  return true;
}

bool TLMRMain::StepStartLog() {
  TLogInfo::StartLog();
  return true;
}

bool TLMRMain::StepProgramFolder() {
  // Without PATH on the command line, the folder of the executable serves as the program folder.
  if (vProgramFolder.isEmpty()) vProgramFolder = QCoreApplication::applicationDirPath();
  vProgramFolder = WithTrailingSlash(NormalizePathSeparators(vProgramFolder));
  return true;
}

bool TLMRMain::StepInitSW() { return vBaseDataController->InitSW(vProgramFolder, vDebugMode); }

// CheckPendingUpdate returns true when the program has to end, a step returns true to go on, hence
// the negation. The same check runs again in StepPendingUpdateAfter, once the path controller
// knows the release.
bool TLMRMain::StepPendingUpdateBefore() { return !CheckPendingUpdate(); }

// RELEASE on the command line skips the selection and leaves the title empty. Otherwise
// SelectCatalogRelease fills both, and a release that is still empty ends the start.
bool TLMRMain::StepChooseRelease() {
  vRelease = vCommandLine->GetValue(QStringLiteral("RELEASE"));
  vTitle.clear();
  if (vRelease.isEmpty()) SelectCatalogRelease(vRelease, vTitle);
  return !vRelease.isEmpty();
}

bool TLMRMain::StepSetRelease() {
  vBaseDataController->SetCurrentGUILanguage(QString());
  // Has to come before the second check for a half-installed update. The updater, the patcher and
  // the start report also read the release back from the path controller.
  vBaseDataController->PathController()->SetVersion(vRelease);
  return true;
}

bool TLMRMain::StepPendingUpdateAfter() { return !CheckPendingUpdate(); }

bool TLMRMain::StepCatalogTitle() {
  vBaseDataController->SetCatalogTitle(vTitle);
  return true;
}

// The trees are tried only once the data has loaded. The write rights are checked in between and
// their result is not used: missing rights bring a warning but don't stop the start. The outcome
// is logged either way.
bool TLMRMain::StepInitData() {
  bool lResult = vBaseDataController->InitData();
  if (lResult) {
    CheckWriteRights();
    lResult = vBaseDataController->InitTree();
  }
  TLogInfo::AddLog(lResult ? QStringLiteral("Data Initialisation OK")
                           : QStringLiteral("Data Initialisation FAIL"));
  return lResult;
}

bool TLMRMain::StepMetalNotations() {
  vBaseDataController->DownloadMetalNotations(StartScreen(), true);
  return true;
}

// Switches the data language when the trees don't offer the current one. With trees in "de" and
// "en" and "fr" as the current language, the first one, "de", is taken. The counts are tested
// first because without any tree language there is no entry 0 to fall back on.
bool TLMRMain::StepTreeLanguage() {
  TLMRTreeData* lTrees = vBaseDataController->LMRTreeData();
  if (lTrees && lTrees->TreeTypeCount() > 0 && lTrees->TreeLanguageCount() > 0 &&
      !lTrees->TreeLanguageExists(vBaseDataController->CurrentDataLanguage()))
    vBaseDataController->SetCurrentDataLanguage(lTrees->GetTreeLanguage(0));
  return true;
}

// Negated like the other update checks: true from CheckForOnlineUpdates means the program ends. It
// stands before the configurators, so a program that is about to end doesn't start them.
bool TLMRMain::StepOnlineUpdates() { return !CheckForOnlineUpdates(StartScreen(), true); }

// Returns true whatever the outcome, so the catalogue also starts without configurators.
bool TLMRMain::StepConfigurators() {
  TLMRBaseDataController& lRoot = *vBaseDataController;
  TIPCConfiguratorController* lVexel = lRoot.IPCController();
  TLMRSettingsController* lSettings = lRoot.SettingsController();
  lVexel->SetConfigBasePath(lRoot.PathController()->CommonConfiguratorsBasePath());
  TConfiguratorStartHooks lHooks;
  lHooks.Read = [lSettings](const QString& pKey, const QString& pDefault) {
    return lSettings->GetValue(pKey, pDefault);
  };
  lHooks.Write = [lSettings](const QString& pKey, const QString& pValue) {
    lSettings->SaveValue(pKey, pValue, shcUserdata);
  };
  // Shows the question and returns the button number, with the tick for not asking again handed
  // back by reference. DecideConfiguratorStart gets this along with the settings hooks and decides
  // whether to start.
  lHooks.Ask = [this](bool& pDontAskAgain) {
    return MessageBoxDSA(
        StartScreen(),
        Text("IDCAT_VEXEL_STARTVEXELQUESTION",
             "Sie haben die VEXEL-Konfiguratoren installiert.\r\nDiese benötigen mehrere Minuten zur "
             "Initialisierung und\r\nausreichende Systemressourcen.\r\nSollen die "
             "VEXEL-Konfiguratoren jetzt gestartet werden?"),
        Text("IDCAT_VEXEL_STARTVEXELQUESTION_TITLE", "Konfiguratorstart"),
        Text("IDCATALOG_DONTSHOWAGAIN", "Diesen Dialog nicht mehr anzeigen"), TMsgButtons(mbtYes | mbtNo),
        {Text("IDBUTTON_YES", "Ja"), Text("IDBUTTON_NO", "Nein")}, pDontAskAgain);
  };
  const bool lStart =
      DecideConfiguratorStart(lVexel->VEXELInstalled(), lRoot.PathController()->IsNetworkStart(), lHooks);
  // Takes the opposite sense: a decision to start passes false. The call is made in both cases.
  lRoot.InitVEXEL(!lStart);
  // The callback is set only after a successful start of the configurators. It then enables or
  // disables all open catalogue windows together.
  if (lRoot.InitConfigurators())
    lRoot.Configurators()->SetOnSetEnabled([this](bool pValue) { SetCatalogWindowsEnabled(pValue); });
  return true;
}

bool TLMRMain::StepStartupReport() {
  SendStartupReport();
  return true;
}

// ---------------------------------------------------------------- windows

TLMRCatalogWindowHandle* TLMRMain::StartCatalogWindow() {
  std::unique_ptr<TLMRCatalogWindowHandle> lHandle = CreateCatalogFormHandle();
  if (!lHandle) return nullptr;
  lHandle->OnClose = [this](TLMRCatalogWindowHandle* pSender) { CatalogFormHandleClose(pSender); };
  lHandle->OnConditionsChange = [this] { DoConditionsChanged(); };
  lHandle->OnCheckForOnlineUpdates = [this](QWidget* pForm) { DoCheckForOnlineUpdates(pForm); };
  lHandle->OnShowVersionHistory = [this](QWidget* pForm) { DoShowVersionHistory(pForm); };
  lHandle->OnShowTrayHint = [this](const QString& pTitle, const QString& pText, int pMilliseconds,
                                   bool pFlag) { ShowTrayHint(pTitle, pText, pFlag, pMilliseconds); };
  lHandle->OnCloseQueryForm = [this](QWidget* pForm, bool& pCanClose) {
    CatalogFormCloseQuery(pForm, pCanClose);
  };
  if (!lHandle->Init(vDebugMode)) return nullptr;
  // Taken before the move, since lHandle is empty afterwards.
  TLMRCatalogWindowHandle* lResult = lHandle.get();
  vHandlerList.push_back(std::move(lHandle));
  return lResult->Start() ? lResult : nullptr;
}

// False makes Run end the program. That happens without a window, on a standard exception, or at
// validity stage 3. Stage 0 shows nothing, stage 2 shows its message and goes on, stage 3 shows
// its message and then ends.
bool TLMRMain::DoAfterFirstCatalogFormShown(TLMRCatalogWindowHandle* pHandle) {
  if (!pHandle) return false;
  try {
    pHandle->ShowExternalInfoFile(false);
    tCatalogValidityController* lValidity = vBaseDataController->ValidityStageController();
    const int lStage = lValidity ? lValidity->CurrentStageID() : 0;
    if (lStage > 0) {
      QWidget* lOwner = pHandle->Form();
      lValidity->ShowCurrentStageMessage([lOwner](const QString& pFilename, const QString& pCloseCaption) {
        TFoShowTextfile lForm(lOwner);
        lForm.GO(lOwner ? lOwner->windowTitle() : QString(), pCloseCaption, pFilename);
      });
      if (lStage == 3) return false;
    }
    TIPCConfiguratorController* lVexel = vBaseDataController->IPCController();
    // Polling begins only when the configurators were initialised offline and the window's menu
    // lists any, which is why it waits for the first window.
    if (lVexel && lVexel->OfflineInitialised() && pHandle->HasConfiguratorMenu())
      lVexel->StartPollForIPCReady();
    pHandle->ShowSurvey(true);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The closing window is still in the list at this point. With two windows open the size is 2 and
// one closes without a question; with one left the size is 1 and the user is asked, because
// closing it ends the program.
void TLMRMain::CatalogFormCloseQuery(QWidget* pForm, bool& pCanClose) {
  if (vHandlerList.size() > 1) {
    pCanClose = true;
    return;
  }
  pCanClose = MessageBox(pForm, Text("IDCATALOG_EndQuestion", "Möchten Sie den Katalog wirklich beenden?"),
                         pForm ? pForm->windowTitle() : QString(), TMsgButtons(mbtYes | mbtNo),
                         {Text("IDBUTTON_Yes", "Ja"), Text("IDBUTTON_No", "Nein")}) == kModalYes;
}

// The handle leaves the list before its DeInit, so an event raised meanwhile is not passed to a
// window that is half taken apart. A handle that is not in the list frees nothing. Once the list
// is empty, the program ends.
void TLMRMain::CatalogFormHandleClose(TLMRCatalogWindowHandle* pHandle) {
  std::unique_ptr<TLMRCatalogWindowHandle> lHandle;
  for (auto lAt = vHandlerList.begin(); lAt != vHandlerList.end(); ++lAt) {
    if (lAt->get() != pHandle) continue;
    lHandle = std::move(*lAt);
    vHandlerList.erase(lAt);
    // Erasing makes the iterator invalid, so the loop must not go on after it.
    break;
  }
  if (lHandle) {
    try {
      lHandle->DeInit();
    } catch (const std::exception&) {
      // The window goes all the same.
    }
    lHandle.reset();
  }
  if (vHandlerList.empty()) EndProgram();
}

void TLMRMain::DoNetworkModeChanged() {
  for (auto& lHandle : vHandlerList) lHandle->NetworkConnectivityChanged();
}

void TLMRMain::DoShownCurrencyChanged() {
  for (auto& lHandle : vHandlerList) lHandle->ShownCurrencyChanged();
}

// Another customer can mean other conditions, so the windows first show the customer and then go
// through the full update of conditions.
void TLMRMain::DoActiveCustomerChanged() {
  for (auto& lHandle : vHandlerList) lHandle->ShowActiveCustomerData();
  DoConditionsChanged();
}

// The calculated values are thrown out of the cache before the windows are told. In the other
// order they could fill their prices from the old values again.
void TLMRMain::DoConditionsChanged() {
  if (vBaseDataController && vBaseDataController->PartNoPMDDataLoaderLMR())
    vBaseDataController->PartNoPMDDataLoaderLMR()->ClearCalculatedDataFromCache();
  for (auto& lHandle : vHandlerList) lHandle->ConditionsChanged();
}

void TLMRMain::SetCatalogWindowsEnabled(bool pValue) {
  for (auto& lHandle : vHandlerList) lHandle->SetEnabled(pValue);
}

// Passes no update list, unlike CheckForOnlineUpdates, which hands over the one it found. The
// result is not used, so the program stays open even after the updater has started.
void TLMRMain::DoCheckForOnlineUpdates(QWidget* pForm) { StartUpdater(pForm, QString()); }

void TLMRMain::DoShowVersionHistory(QWidget* pForm) { ShowUpdateHistory(pForm); }

// The flag chooses between the information icon and none. The log line is the fallback without a
// tray icon and leaves out flag and duration.
void TLMRMain::ShowTrayHint(const QString& pTitle, const QString& pText, bool pFlag, int pMilliseconds) {
  if (!vTrayIcon) {
    TLogInfo::AddLog(QStringLiteral("Tray hint\t") + pTitle + QLatin1Char('\t') + pText);
    return;
  }
  vTrayIcon->showMessage(pTitle, pText, pFlag ? QSystemTrayIcon::Information : QSystemTrayIcon::NoIcon,
                         pMilliseconds);
}

void TLMRMain::ShowUpdateHistory(QWidget* pOwner) {
  ::ShowUpdateHistory(pOwner, *vBaseDataController, GetSWType());
}

// ---------------------------------------------------------------- shut-down

void TLMRMain::DeInit() {
  // Takes the first handle out of the list before ending it and looks at the list afresh each
  // time, so the loop stays correct even if a DeInit changes the list. Exceptions are caught for
  // each window, so one failure doesn't keep the others or the root from being freed.
  while (!vHandlerList.empty()) {
    std::unique_ptr<TLMRCatalogWindowHandle> lHandle = std::move(vHandlerList.front());
    vHandlerList.erase(vHandlerList.begin());
    try {
      lHandle->DeInit();
    } catch (const std::exception&) {
      // The window goes all the same.
    }
  }
  // Ends a repeated call here, for instance when the destructor follows Run's failure path, and
  // also a call made before Build.
  if (!vBaseDataController) return;
  try {
    vBaseDataController->DeInit();
  } catch (const std::exception&) {
    // The root goes all the same.
  }
  // The root goes before the log is stopped, so its last messages can still be written.
  vBaseDataController.reset();
  TLogInfo::StopLog();
  // The hooks belong to the whole process and are removed only if this object set them.
  if (vLogHooked) {
    TLogInfo::SetOnStartLog(nullptr);
    TLogInfo::SetOnStopLog(nullptr);
    TLogInfo::SetOnAddLog(nullptr);
    vLogHooked = false;
  }
}

// While the loop runs, this only asks for its end. After a failed start no loop is running yet:
// the quit is queued, vRunning is false, and RunMessageLoop runs just long enough to handle it.
void TLMRMain::EndProgram() {
  if (vDebugMode && vMainForm)
    vMainForm->close();
  else
    QuitMessageLoop();
  if (!vRunning) RunMessageLoop();
}

// ---------------------------------------------------------------- update tool and patcher

QString TLMRMain::PatcherPath(const QString& pFolder) const {
  // The file name is the same under every folder, so the source and target in CheckPendingUpdate
  // differ only in their folder.
  return WithTrailingSlash(pFolder) + vBaseDataController->PathController()->CatalogPatcherFilename();
}

// Returns false when the updater is missing, locked by someone else or fails to start. The first
// two show a message first, the last is only noted in the debug log.
bool TLMRMain::StartUpdater(QWidget* pOwner, const QString& pListPath) {
  TLMRPathController* lPaths = vBaseDataController->PathController();
  const QString lProgram = WithTrailingSlash(lPaths->ProgramPath()) + lPaths->TidewellEXEFilename();
  AddDebugLog(QStringLiteral("Call Updater: ") + lProgram);
  if (!QFileInfo(lProgram).isFile()) {
    MessageBox(
        pOwner,
        Text("IDONLINEUPD_UpdaterNotFound", "Der TQ 55 Updater (Tidewell.EXE) konnte nicht gefunden werden!"),
        QString(), mbtOK, {Text("IDBUTTON_OK", "OK")});
    AddDebugLog(QStringLiteral("Call Updater FAIL"));
    return false;
  }
  const TProxyData& lProxy = GetGlobalProxyData();
  TUpdaterStart lStart;
  lStart.vLangISO = vBaseDataController->CurrentGUILanguage();
  lStart.vRelease = lPaths->Version();
  // Login data goes along only when the proxy asks for it; otherwise both fields stay empty.
  if (lProxy.NeedLogin) {
    lStart.vProxyLogin = lProxy.Login;
    lStart.vProxyPassword = lProxy.Password;
  }
  lStart.vDebug = vDebugMode;
  lStart.vListPath = pListPath;
  const QStringList lArguments = UpdaterArguments(lStart);
  AddDebugLog(QStringLiteral("Call Updater Params: ") + lArguments.join(QLatin1Char(' ')));
  bool lResult = false;
  {
    // The inner block destroys the lock object before StartProgram, so this program doesn't hold
    // on to the very file it is about to start.
    const TFileLock lLock(lProgram);
    if (lLock.HasForeignLock()) {
      TLogInfo::AddLog(QStringLiteral("Call Updater ERROR : Tidewell.EXE locked"));
      MessageBox(pOwner,
                 Text("IDUPDATE_LOCKERROR_TWLInUse",
                      "Das Tidewell ist noch in Verwendung.\r\nEine Aktualisierung kann erst durchgeführt "
                      "werden,\r\nwenn kein Benutzer mehr das Tidewell verwendet."),
                 QString(), mbtOK, {Text("IDBUTTON_OK", "OK")});
      return false;
    }
  }
  // The updater runs in its own folder. The fourth value is built by UpdaterInput apart from the
  // arguments; the patcher's start leaves it empty.
  lResult = StartProgram({lProgram, lArguments, QFileInfo(lProgram).absolutePath(), UpdaterInput(lStart)});
  AddDebugLog(lResult ? QStringLiteral("Call Updater OK") : QStringLiteral("Call Updater FAIL"));
  return lResult;
}

// True means the program has to end, and that is the answer whenever a marker is found, whether
// the rollback goes ahead, is not agreed to or fails on the way. Only without a marker does the
// start continue.
bool TLMRMain::CheckPendingUpdate() {
  TLMRPathController* lPaths = vBaseDataController->PathController();
  QWidget* lScreen = StartScreen();
  tUpdateRollbackController lRollback(
      [this, lScreen](const QString& pMessage, const QString& pTitle, const QStringList& pCaptions) {
        return MessageBox(lScreen, pMessage, pTitle, mbtOK, pCaptions);
      });
  lRollback.SetOnGetLString(vBaseDataController->LStringHook());
  const QString lMarker = lRollback.SearchForRunningINIPath(*lPaths);
  if (lMarker.isEmpty()) return false;
  if (!lRollback.AskForRollback()) return true;
  // The update storage is shared and writable by every user: the patcher
  // there is replaced by the program's own copy before every start.
  const QString lSource = PatcherPath(lPaths->ProgramPath() + QStringLiteral("Patcher/"));
  const QString lTarget = PatcherPath(lPaths->UpdateStorageBasePath());
  // After a failed copy nothing is started, so an older patcher left at the target is not run by
  // mistake.
  if (!CopyProgramFresh(lSource, lTarget)) {
    TLogInfo::AddLog(
        QStringLiteral("Start Installation\tError copying new Menderby.exe to target destination."));
    MessageBox(lScreen,
               FillPlaceholders(
                   Text("IDUPDATE_CopyMenderbyError", "Die Datei %s\r\nkonnte nicht nach %s kopiert werden."),
                   {lSource, lTarget}),
               QString(), mbtOK, {Text("IDBUTTON_OK", "OK")});
    return true;
  }
  TPatcherStart lStart;
  lStart.vCaller = QCoreApplication::applicationFilePath();
  lStart.vProgramPath = lPaths->ProgramPath();
  lStart.vRelease = lPaths->Version();
  lStart.vLangISO = vBaseDataController->CurrentGUILanguage();
  // Hands the marker found above to the patcher, so that it works on the same interrupted update.
  lStart.vRollbackMarker = lMarker;
  lStart.vDebug = vDebugMode;
  if (!StartProgram({lTarget, PatcherArguments(lStart), QFileInfo(lTarget).absolutePath(), {}})) {
    TLogInfo::AddLog(QStringLiteral("Start Rollback\tcant start Menderby.EXE"));
    MessageBox(lScreen, Text("IDUPDATE_StartTQ55PatcherError", "Fehler beim Starten des TQ 55 Patchers."),
               QString(), mbtOK, {Text("IDBUTTON_OK", "OK")});
  }
  return true;
}

bool TLMRMain::CheckWriteRights() {
  // Tests each folder named by the path controller with FFolderWritable. The failed ones are put
  // into the text in place of %s, and the finished text goes both to the log and to the user.
  TWriteRightsCheck lCheck(FFolderWritable);
  if (lCheck.Run(TWriteRightsCheck::Folders(*vBaseDataController->PathController()))) return true;
  QString lText =
      Text("IDMAIN_PathRightsMissing",
           "Sie benötigen vollständige Zugriffsrechte für folgende Verzeichnisse\r\num den Katalog "
           "TQ 55 korrekt auszuführen:\r\n\r\n%s\r\nIm Moment sind nicht alle Zugriffsrechte "
           "vorhanden!");
  lText = FillPlaceholders(lText, {lCheck.Failures()});
  TLogInfo::AddLog(lText);
  MessageBox(StartScreen(), lText, Text("IDMAIN_PathRightsMissingTitle", "Warnung"), mbtOK,
             {Text("IDBUTTON_OK", "OK")});
  return false;
}

bool TLMRMain::SelectCatalogRelease(QString& pRelease, QString& pTitle) {
  TLMRSettingsController* lSettings = vBaseDataController->SettingsController();
  const QString lPresetKey = QStringLiteral("CatalogSelection/Preset");
  // Goes into the selector as the last choice and comes back as the new one. It is stored again
  // only after a successful selection, so a failed one leaves the saved preset alone.
  QString lVersion = lSettings->GetValue(lPresetKey, QString());
  const TLMRCatalogReleaseSelector lSelector(vBaseDataController->LStringHook(), ReleaseChooser());
  const bool lResult =
      lSelector.Select(vBaseDataController->PathController()->DataPathBase(), lVersion, pTitle);
  if (lResult) lSettings->SaveValue(lPresetKey, lVersion, shcUserdataSW);
  pRelease = lVersion;
  return lResult;
}

void TLMRMain::SendStartupReport() {
  TLMRBaseDataController& lRoot = *vBaseDataController;
  // Without a database header the report carries 0 in place of the valid-from date.
  const qint32 lRelease = lRoot.DBHeader() ? lRoot.DBHeader()->ValidFrom().GetAsInteger() : 0;
  TCallHome lReport(std::make_unique<TUIDSaverTQ55>(lRoot.SettingsController()),
                    lRoot.PathController()->Version(), QString(), QString(), lRelease);
  lReport.Call(lRoot.URLController()->GetURL(QStringLiteral("OnlineImageDBURL2")));
}

// True means the program has to end. Without Internet access it returns false at once and leaves
// the root's release information as it was.
bool TLMRMain::CheckForOnlineUpdates(QWidget* pStartScreen, bool pSilent) {
  TLMRBaseDataController& lRoot = *vBaseDataController;
  if (!lRoot.CatalogHasInternetAccess()) return false;
  TUpdateCheckInput lInput;
  lInput.vSWType = GetSWType();
  lInput.vListURL = lRoot.URLController()->GetURL(QStringLiteral("UPDATECHECKURLV3"));
  lInput.vUpdTest = vCommandLine->KeyExists(QStringLiteral("UPDTEST"));
  lInput.vSilent = pSilent;
  const TUpdateCheckOutcome lOutcome = RunUpdateCheck(lInput, *lRoot.PathController());
  // Stored before the decision is looked at, so the root knows the latest state even when there is
  // nothing to ask or the user says no.
  lRoot.SetLatestSWRelease(lOutcome.vLatestSWRelease);
  lRoot.SetCatalogReleaseIsCurrent(lOutcome.vCatalogReleaseIsCurrent);
  const TUpdateCheckDecision& lDecision = lOutcome.vDecision;
  const QString lTitle = Text("IDONLUPD_Title", "Katalogaktualisierung");
  const QString lText = GetLangString(lDecision.vTextKey, QString(), lDecision.vDefault);
  // The first two cases let the start go on. Both ask cases leave the switch and share the
  // question below, where the text from the decision makes the difference.
  switch (lDecision.vStep) {
    case TUpdateCheckStep::ucNothing:
      return false;
    case TUpdateCheckStep::ucInform:
      MessageBox(pStartScreen, lText, lTitle, mbtOK, {Text("IDBUTTON_OK", "OK")});
      return false;
    case TUpdateCheckStep::ucAskInstall:
    case TUpdateCheckStep::ucAskDownload:
      break;
  }
  const bool lYes = MessageBox(pStartScreen, lText, lTitle, TMsgButtons(mbtYes | mbtNo),
                               {Text("IDBUTTON_Yes", "Ja"), Text("IDBUTTON_No", "Nein")}) == kModalYes;
  // The updater is started only after a yes. A no gives false and false; a yes with a missing
  // updater gives true and false, so UpdateCheckEndsProgram can tell a refusal from a failed
  // start.
  const bool lStarted = lYes && StartUpdater(pStartScreen, lOutcome.vListPath);
  return UpdateCheckEndsProgram(lYes, lStarted, lOutcome.vDownloads, UpdateEndsProgram());
}
