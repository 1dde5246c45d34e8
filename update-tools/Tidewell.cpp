/*
 * Finds the updates an installed TQ 55 still needs, fetches and checks their packages, and leaves
 * installing or rolling back to Menderby, started as a separate process. Init loads the program
 * part; choosing a release in the window then raises ChangeRelease, which loads that release
 * through InitRelease, rebuilds the installed, local and online lists and shows them through
 * ShowUpdateSummary. A successful download run, an import, a proxy edit and a change of
 * connectivity lead back into a forced ChangeRelease, so the lists are rebuilt, not patched in
 * place. Packages enter the list of checked packages through RecordChecked, and Menderby installs
 * none that is missing there. The window is not owned; it calls back through handlers that are set
 * in the constructor and cleared in the destructor.
 */
#include "update-tools/Tidewell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>

#include "foundation/catalog/NetworkListManagerWrapper.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/URLController.h"
#include "foundation/files/HelpController.h"
#include "foundation/files/LogFileController.h"
#include "foundation/files/SyncFileOperation.h"
#include "foundation/log/LogInfo.h"
#include "foundation/settings/CommandLineController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/LangTextController.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"
#include "shell/CatalogReleaseSelector.h"
#include "shell/FileLock.h"
#include "shell/InternetTransfer.h"
#include "shell/LMROnlineUpdateController.h"
#include "shell/PatcherCommandLine.h"
#include "shell/UpdateRollbackController.h"
#include "update-tools/CheckedPackages.h"
#include "update-tools/PackageDigest.h"
#include "update-tools/ProxyPasswordPipe.h"

namespace {

QString OkText(bool pOK) { return pOK ? QStringLiteral("OK") : QStringLiteral("NOK"); }

// The free bytes for a path that need not exist yet: the loop climbs to the nearest existing
// folder, so "/a/b/c" with only "/a" present is answered for "/a". The result is -1 when the file
// system cannot be told, and both callers refuse to write in that case.
qint64 StorageFreeSpace(const QString& pPath) {
  // cleanPath inside the loop drops a trailing slash first; without it "/a/b/" would merely become
  // "/a/b" in one round instead of climbing to "/a".
  QString lPath = pPath;
  while (!lPath.isEmpty() && !QFileInfo::exists(lPath)) lPath = QFileInfo(QDir::cleanPath(lPath)).path();
  const QStorageInfo lInfo(lPath);
  // bytesAvailable counts what this user may still fill, which can be less than the free bytes of
  // the whole volume.
  return lInfo.isValid() ? lInfo.bytesAvailable() : -1;
}

// Starts the program with its own folder as working directory and does not wait for it, so true
// means only that the process was started. The process goes on after Tidewell has ended.
bool StartDetached(const QString& pProgram, const QStringList& pArguments) {
  return QProcess::startDetached(pProgram, pArguments, QFileInfo(pProgram).absolutePath());
}

// The mount point of the path, for the disk-space message.
QString DriveOf(const QString& pPath) {
  QString lPath = pPath;
  while (!lPath.isEmpty() && !QFileInfo::exists(lPath)) lPath = QFileInfo(QDir::cleanPath(lPath)).path();
  const QStorageInfo lInfo(lPath);
  // When no volume is found the path itself is returned, so the message still names a place.
  return lInfo.isValid() ? lInfo.rootPath() : pPath;
}

constexpr qint32 kPackageReceiveTimeout = 120000;

}  // namespace

// ---- start ------------------------------------------------------------------------

tTidewell::tTidewell(TTidewellView* pForm, const QStringList& pArguments)
    : vCmd(std::make_unique<TCommandLineController>(pArguments, QStringLiteral(":"), QStringLiteral("/"))),
      vURLData(std::make_unique<TURLData>()),
      vLangController(std::make_unique<TLangStringController>()),
      vSettingsController(std::make_unique<TLMRSettingsController>()),
      vDownloader(std::make_unique<TInternetTransfer>()),
      vForm(pForm),
      vStarter(StartDetached),
      vFreeSpace(StorageFreeSpace) {
  // The update controller is bound to the software type here, once; every list it builds later
  // belongs to that type.
  vUpdController = std::make_unique<tLMROnlineUpdateController>(GetSWType());
  // Made in the constructor and not in Init, because the set-up function of RunTidewell may
  // already reach the object before Init runs.
  CreatePathController();
  vLangController->SetOnGetCurrentLanguage([this] { return vForm->CurrentLangISO(); });
  // The language handed over by the window is dropped: GetLString asks the window for its current
  // language at each call, so the texts follow a change of language at once.
  vForm->SetOnGetLString([this](const QString& pKey, const QString&, const QString& pDefault) {
    return GetLString(pKey, pDefault);
  });
  // Not forced: choosing the release that is already loaded does nothing, while the other callers
  // of ChangeRelease force a rebuild.
  vForm->SetOnReleaseChanged([this] { ChangeRelease(false); });
  vForm->SetOnLanguageChanged([this] { ShowUpdateSummary(); });
  vForm->SetOnStart([this] { Start(); });
  vForm->SetOnImportFile([this](const QString& pFile) { ImportOfflineArchive(pFile); });
  vForm->SetOnEditProxySettings([this] { EditProxySettings(); });
  vForm->SetOnCloseSoftware([this] { CloseSoftware(); });
  // The downloader asks this with the size of the file; a refusal shows up later in DownloadUpdate
  // through LastDLSizeCheckOK.
  vDownloader->SetOnDownloadSizeCheck(
      [this](TInternetTransfer*, qint64 pSize) { return DownloadSizeCheck(pSize); });
  // Mind the order: the downloader reports done before total, DownloadProgress takes total before
  // done.
  vDownloader->SetOnDownloadProgress(
      [this](TInternetTransfer*, qint64 pDone, qint64 pTotal) { DownloadProgress(pTotal, pDone); });
  vDownloader->SetOnGetLString([this](const QString& pKey, const QString&, const QString& pDefault) {
    return GetLString(pKey, pDefault);
  });
}

// The window belongs to the caller and can outlive this object. Each handler it was given captures
// this, so all of them are cleared here; one left behind would call into a destroyed object. A
// handler added in the constructor needs its counterpart here.
tTidewell::~tTidewell() {
  // The manager exists only after Init or SetNetworkListManager, so it can still be null here.
  if (vNetworkListManager) vNetworkListManager->SetOnConnectivityChanged(nullptr);
  vForm->SetOnGetLString(nullptr);
  vForm->SetOnReleaseChanged(nullptr);
  vForm->SetOnLanguageChanged(nullptr);
  vForm->SetOnStart(nullptr);
  vForm->SetOnImportFile(nullptr);
  vForm->SetOnEditProxySettings(nullptr);
  vForm->SetOnCloseSoftware(nullptr);
  TLogInfo::StopLog();
}

void tTidewell::CreatePathController() { vPathController = std::make_unique<TLMRPathController>(); }

QString tTidewell::GetTitleShort() {
  return GetLString(QStringLiteral("IDCAT_TITLE_SHORT"), QStringLiteral("TQ 55"));
}

// pDefault is the German text that goes with the key.
QString tTidewell::GetLString(const QString& pKey, const QString& pDefault) const {
  return vLangController->LString(pKey, vForm->CurrentLangISO(), pDefault);
}

void tTidewell::Log(const QString& pText) const { TLogInfo::AddLog(pText); }

// To be called before Init. Init makes a manager of its own only when none is set, and attaches
// the connectivity handler to the one it finds then; a manager exchanged later would have no
// handler.
void tTidewell::SetNetworkListManager(std::unique_ptr<TNetworkListManagerWrapper> pManager) {
  vNetworkListManager = std::move(pManager);
}

QString tTidewell::SettingValue(const QString& pKey, const QString& pDefault) {
  return vSettingsController->GetValue(pKey, pDefault);
}

// Off unless the setting is exactly "1".
bool tTidewell::ManualOfflineMode() {
  return SettingValue(QStringLiteral("Catalog/OfflineMode"), QStringLiteral("0")) == QLatin1String("1");
}

// On when the setting is missing; with a value other than "1" it is off.
bool tTidewell::InternetAutoDetectionActive() {
  return SettingValue(QStringLiteral("Catalog/InternetAutoDetection"), QStringLiteral("1")) ==
         QLatin1String("1");
}

// False in one case only: detection is on, a manager exists and it reports no connection. With
// detection switched off a connection is assumed, and a failing request has to show otherwise.
bool tTidewell::InternetConnectionDetected() {
  return !InternetAutoDetectionActive() || !vNetworkListManager ||
         vNetworkListManager->IsConnectedToInternet();
}

// The user's offline mode wins over a detected connection. ChangeRelease asks this before it reads
// any online list, a saved one included.
bool tTidewell::CatalogHasInternetAccess() { return InternetConnectionDetected() && !ManualOfflineMode(); }

// Prepares everything before the window runs; false ends the program. That covers a failed program
// part or language list, a start from DVD, and a rollback marker that was found, since Menderby
// has to work then and not Tidewell. The order matters: the texts are loaded by InitSoftware, and
// the release comes last because it builds on settings, language and proxy.
bool tTidewell::Init() {
  if (!vNetworkListManager) vNetworkListManager = std::make_unique<TNetworkListManagerWrapper>();
  // 1. The program part.
  const bool lSoftware = InitSoftware();
  // 2. The languages.
  const QStringList lLanguages = vLangController->SupportedLanguageList();
  // Filled even when the program part failed, so that the log has the result of both steps before
  // Init gives up.
  const bool lLangOK = vForm->FillLangList(lLanguages);
  QStringList lCodes;
  // A line has the code before the first "=", so "DE=Deutsch" gives "DE".
  for (const QString& lLine : lLanguages) lCodes << lLine.section(QLatin1Char('='), 0, 0);
  Log(QStringLiteral("Init language list\t") + lCodes.join(QLatin1Char(' ')) + QLatin1Char('\t') +
      OkText(lLangOK));
  if (!lSoftware || !lLangOK) return false;
  // 3.
  if (vCmd->KeyExists(QStringLiteral("LAISO"))) {
    // A language from the command line is fixed for the whole run: the selection is locked, and
    // InitRelease leaves it alone as well.
    vForm->SetCurrentLangISO(vCmd->GetValue(QStringLiteral("LAISO")).toUpper());
    vForm->SetLangSelectionLocked(true);
  } else {
    // A start value only: InitRelease replaces it with the user's GUILanguage setting as soon as
    // the release's settings are loaded.
    vForm->SetCurrentLangISO(QStringLiteral("DE"));
  }
  // 4.-5.
  CopyHelpFile();
  ReadProxySettings(true);
  // 6.
  Log(QStringLiteral("Set Release\tStart"));
  // The chosen release stays the same when the connection comes or goes, so ChangeRelease has to
  // be forced; unforced it would return at once and the online list would stay as it was.
  vNetworkListManager->SetOnConnectivityChanged(
      [this](TNetworkListManagerWrapper*, const TNLMConnectivities&) {
        vUpdController->Reset();
        ChangeRelease(true);
      });
  // 7. Selecting raises the window's release change, which initialises the release.
  const QString lParam = vCmd->GetValue(QStringLiteral("RELEASE"));
  // A single installed release is chosen without asking and takes precedence over a RELEASE
  // argument. As in the language list, the name stands before the "=".
  if (vForm->ReleaseCount() == 1) {
    const QString lRelease = vForm->ReleaseList().first().section(QLatin1Char('='), 0, 0);
    Log(QStringLiteral("Set Release\tSingle Release installed\t") + lRelease);
    vForm->SetCurrentRelease(lRelease);
    Log(QStringLiteral("Set Release\tSingle Release SET\t") + vForm->CurrentRelease());
    vForm->SetReleaseSelectionLocked(true);
    vForm->SetState(twlSelection);
  } else if (vCmd->KeyExists(QStringLiteral("RELEASE"))) {
    Log(QStringLiteral("Set Release\tRelease by Param\t") + lParam);
    vForm->SetCurrentRelease(lParam.toUpper());
    // Logs what the window has really selected, which can be compared with the argument in the
    // line before.
    Log(QStringLiteral("Set Release\tRelease by Param\t") + vForm->CurrentRelease());
    vForm->SetReleaseSelectionLocked(true);
    vForm->SetState(twlSelection);
  } else {
    // Several releases and no argument: no release is loaded until the user chooses one, which
    // then raises ChangeRelease.
    vForm->SetReleaseMsg(rmNoReleaseSelected);
    vForm->SetState(twlBeforeSelection);
  }
  // 8.-9.
  Log(QStringLiteral("Set Release\tEnd"));
  if (vPathController->IsDVDStart()) {
    vForm->ModalInfo(GetLString(
        QStringLiteral("IDUPDATE_IsDVDStart"),
        QStringLiteral(
            "Der TQ 55 kann bei Start von DVD nicht aktualisiert werden.\r\nBitte Installieren Sie "
            "den TQ 55 oder starten Sie den installierten TQ 55 direkt.")));
    return false;
  }
  // 10.
  return !CheckForRollbackNeeded();
}

// Sets up what does not depend on a release: paths, log, texts, program settings and the list of
// releases. Each block runs only when the ones before it succeeded, and vSoftwareInit keeps the
// result for ChangeRelease.
bool tTidewell::InitSoftware() {
  const QString lPath = vCmd->GetValue(QStringLiteral("Path"));
  const QString lProgram =
      WithTrailingSlash(NormalizePathSeparators(lPath.isEmpty() ? vOwnProgramFolder : lPath));
  // An empty folder and a bare "/" are both refused, so that a missing path never turns the root
  // of the file system into the program folder.
  bool lResult = !lProgram.isEmpty() && lProgram != QLatin1String("/") && vPathController->Init(lProgram);
  if (lResult) {
    // The log folder comes from the path controller, so logging cannot start before its Init has
    // succeeded.
    StartLog();
    vDebugMode = vCmd->KeyExists(QStringLiteral("Debug"));
    if (vDebugMode && !vPathController->AllUsersPathBase().isEmpty())
      vLangController->SetMissingTextsXML(GetFreeFilename(vPathController->AllUsersPathBase() +
                                                          QStringLiteral("MissingTexts_TidewellV2.XML")));
    lResult =
        vLangController->AddLSDataPath(vPathController->ProgramPath() + QStringLiteral("Common/Texts/"), 2);
  }
  if (lResult) {
    const QString lPSettings = vPathController->ProgramPath() + QStringLiteral("Settings/PSettings.ini");
    // PSettings.ini may be missing, but when it is there it has to load, or the start fails.
    if (QFileInfo::exists(lPSettings))
      lResult = vSettingsController->AddIniFile(lPSettings, shcSoftwareIni, true);
    // The result is not taken over: a user without readable settings still gets a working program
    // with the defaults.
    if (lResult && !vPathController->UserPathBase().isEmpty())
      vSettingsController->AddIniFile(vPathController->UserPathBase() + QStringLiteral("Userdata.XML"),
                                      shcUserdataSW, false);
  }
  if (lResult) {
    // A reference to the window's own list, filled in place; FillReleaseList then shows it. An
    // empty list means that there is nothing to update, and the start fails.
    QStringList& lReleases = vForm->ReleaseList();
    lReleases.clear();
    TLMRCatalogReleaseSelector().BuildUpdateReleaseList(vPathController->DataPathBase(), lReleases);
    vForm->FillReleaseList();
    lResult = !lReleases.isEmpty();
  }
  vSoftwareInit = lResult;
  // TQ55 counts as the caller only when all three arguments are present; one or two of them may
  // also come from a start by hand.
  vForm->SetStartedFromTQ55(vCmd->KeyExists(QStringLiteral("XML")) &&
                            vCmd->KeyExists(QStringLiteral("RELEASE")) &&
                            vCmd->KeyExists(QStringLiteral("LAISO")));
  return lResult;
}

// Works without a log when it must: a missing folder or a name that could not be claimed ends the
// method quietly, and the start goes on. The file is set before StartLog, and the header is
// written after it.
void tTidewell::StartLog() {
  const QString lFolder = vPathController->LogfilePath();
  if (lFolder.isEmpty() || !QDir().mkpath(lFolder)) return;
  const QString lName = TLogFileController::ClaimNewLogfile(
      TLogFileController(lFolder).GetNewLogfileName(QStringLiteral("Tidewell")));
  if (lName.isEmpty()) return;
  TLogInfo::SetLogFile(lName);
  TLogInfo::SetLogParam(true, false);
  TLogInfo::StartLog();
  AddSystemLogHeader(QStringLiteral("Tidewell"), *vPathController, true);
}

// The proxy as the settings have it; the login of the command line, with
// the password from the pipe, joins it only at the start.
void tTidewell::ReadProxySettings(bool pWithCommandLineLogin) {
  // Any value but "0" means that a proxy is set. The branch without a proxy leaves the global
  // proxy data untouched.
  if (SettingValue(QStringLiteral("Internet/Proxy/SET"), QStringLiteral("0")) == QLatin1String("0")) {
    TInternetTransfer::Init(true);
  } else {
    TInternetTransfer::Init(false);
    const QString lHTTP = SettingValue(QStringLiteral("Internet/Proxy/HTTP"), QString());
    const QString lHTTPS = SettingValue(QStringLiteral("Internet/Proxy/HTTPS"), QString());
    if (!lHTTP.isEmpty()) Log(QStringLiteral("Proxysettings\tHTTP\t") + lHTTP);
    if (!lHTTPS.isEmpty()) Log(QStringLiteral("Proxysettings\tHTTPS\t") + lHTTPS);
    // Loads the addresses before the login below is added to the same global object.
    GetGlobalProxyData().Load(
        lHTTP, lHTTPS,
        SettingValue(QStringLiteral("Internet/Proxy/WithLogin"), QStringLiteral("0")) == QLatin1String("1"));
  }
  // EditProxySettings passes false, so the caller's login is not laid over what the user has just
  // entered. The flag is set before the read, so a failed read is not repeated either.
  if (!pWithCommandLineLogin || !vCmd->KeyExists(QStringLiteral("PL")) || vPasswordRead) return;
  // Read once: the caller writes one line and closes the pipe.
  vPasswordRead = true;
  TProxyData& lProxy = GetGlobalProxyData();
  lProxy.Login = vCmd->GetValue(QStringLiteral("PL"));
  ReadProxyPasswordFromPipe(vPasswordFD, lProxy.Password);
  // The login counts only when name and password are both present; an empty answer from the pipe
  // leaves it unset. The log gets just OK or NOK, never the password.
  lProxy.PWDSet = !lProxy.Login.isEmpty() && !lProxy.Password.isEmpty();
  Log(QStringLiteral("Proxysettings\tLogin from caller\t") + OkText(lProxy.PWDSet));
}

// ---- release ----------------------------------------------------------------------

void tTidewell::ChangeRelease(bool pForce) {
  // The path controller's version is the release loaded last. An unforced call for the same
  // release ends here, which spares a second reading of all lists.
  if (vForm->CurrentRelease() == vPathController->Version() && !pForce) return;
  Log(QStringLiteral("Change Release\tStart"));
  // Clears the message of the previous run. The steps below overwrite it on failure, and
  // ShowUpdateSummary and AddUpdateLines read it to decide what they may claim.
  vForm->SetReleaseMsg(rmOK);
  // Has to come before InitRelease, which takes its settings files from the data, user and
  // all-users paths of this version.
  vPathController->SetVersion(vForm->CurrentRelease());
  Log(QStringLiteral("Change Release\t") + vPathController->Version());
  vForm->InfoAreaClear();
  if (!InitRelease()) {
    Log(QStringLiteral("Change Release ERROR\tRelease NOT initialized"));
    vForm->SetReleaseMsg(rmReleaseLoadError);
    return;
  }
  Log(QStringLiteral("Change Release\tRelease initialized"));
  // An update left half installed comes before anything else: no lists are built and the window
  // closes, whatever the user answered.
  if (CheckForRollbackNeeded()) {
    vForm->CloseWindow();
    return;
  }
  if (vSoftwareInit && vReleaseInit) {
    // Repeated here because InitRelease may have changed the language, and the help file depends
    // on it.
    CopyHelpFile();
    Log(QStringLiteral("Init Updatelists\tStart"));
    // The lists are emptied and then built from the disk; the local list is not tried when the
    // installed one fails.
    vUpdController->Clear();
    if (vUpdController->BuildInstalledUpdatesList(*vPathController) &&
        vUpdController->BuildLocalUpdatesList(*vPathController)) {
      if (CatalogHasInternetAccess()) {
        // UPDTEST replaces the server's list with a file in the update storage.
        if (vCmd->KeyExists(QStringLiteral("UPDTEST")))
          vURLUpdatesXML = vPathController->UpdateStorageBasePath() + QStringLiteral("UpdatesV3.XML");
        // A saved list sets the digests: read only when it is the user's own.
        const bool lFile = !vURLUpdatesXML.startsWith(QLatin1String("http"), Qt::CaseInsensitive);
        // An address beginning with "http" goes straight to BuildOnlineUpdatesList, while a file
        // has to pass ReadSavedList first. A failure of either ends in the same message as a
        // missing server.
        if ((lFile && !ReadSavedList(vURLUpdatesXML)) ||
            !vUpdController->BuildOnlineUpdatesList(vURLUpdatesXML))
          vForm->SetReleaseMsg(rmNoUpdateServerConnection);
        else
          DropEntriesWithoutDigest();
      } else {
        // Being offline is no error: local packages can still be installed, and the summary marks
        // the rest as unreachable.
        vForm->SetReleaseMsg(rmNoUpdateServerConnection);
      }
      ShowUpdateSummary();
      // Packages that lie in the storage without a record are checked now, because Menderby would
      // refuse them otherwise.
      CheckLocalPackages();
    } else {
      vForm->SetReleaseMsg(rmUnknownError);
    }
  } else {
    Log(QStringLiteral("Init Updatelists ERROR\tnot startet"));
  }
  vForm->SetProxyButtonEnabled(true);
}

// An update the list gives no SHA-256 for could not be checked: it is
// neither offered nor downloaded.
void tTidewell::DropEntriesWithoutDigest() {
  // Runs from the end because Delete moves the later entries down: with three entries, deleting
  // number 1 puts the old number 2 in its place, and that one has been looked at already. Running
  // forward would skip it.
  tOnlineUpdateList& lOnline = vUpdController->OUC().Updates();
  for (int i = lOnline.Count() - 1; i >= 0; --i) {
    if (IsSHA256Text(lOnline[i]->Checksum().toLatin1())) continue;
    Log(QStringLiteral("Online Update\tNo digest, dropped\t") + lOnline[i]->GetKey(true));
    lOnline.Delete(i);
  }
}

// Loads a list from a file only when ReadOwnFile returned its bytes. The entries are built from
// those bytes, not from a second reading of the file; pFile goes along with them.
bool tTidewell::ReadSavedList(const QString& pFile) {
  QByteArray lBytes;
  const TOwnFileResult lRead = ReadOwnFile(pFile, lBytes);
  if (lRead != TOwnFileResult::ofRead) {
    // Every result other than read and missing is logged as not trusted, so the log tells a wrong
    // path from a refused file.
    Log(QStringLiteral("Online Update\tSaved list ") +
        (lRead == TOwnFileResult::ofMissing ? QStringLiteral("missing\t") : QStringLiteral("not trusted\t")) +
        pFile);
    return false;
  }
  return vUpdController->OUC().LoadOnlineUpdateBytes(lBytes, pFile);
}

// Loads the chosen release in dependent steps: first its settings files, then what is read from
// them (language, proxy, alternate update folder), and last the source of the online list. It
// fails when a settings file cannot be added or no source is found; a missing DSettings.ini is
// allowed.
bool tTidewell::InitRelease() {
  if (vPathController->Version().isEmpty()) return false;
  Log(QStringLiteral("Init Release\tStart"));
  bool lResult = true;
  const QString lDataIni = vPathController->DataPath() + QStringLiteral("Settings/DSettings.ini");
  if (QFileInfo::exists(lDataIni)) {
    lResult = vSettingsController->AddIniFile(lDataIni, shcDataIni, true);
    Log(QStringLiteral("Init Release\tAdd data INI ") + OkText(lResult));
  }
  if (lResult) {
    lResult = vSettingsController->AddIniFile(
        vPathController->UserPath() + QStringLiteral("Settings/Userdata.XML"), shcUserdata, false);
    Log(QStringLiteral("Init Release\tAdd User data INI ") + OkText(lResult));
  }
  if (lResult) {
    lResult = vSettingsController->AddIniFile(
        vPathController->AllUsersPath() + QStringLiteral("Settings/AllUsersData.ini"), shcAllUsersData,
        false);
    Log(QStringLiteral("Init Release\tAdd All User data INI ") + OkText(lResult));
  }
  // Possible only now, since the setting can come from the files added above.
  if (!vCmd->KeyExists(QStringLiteral("LAISO")))
    vForm->SetCurrentLangISO(SettingValue(QStringLiteral("Localization/GUILanguage"), QStringLiteral("DE")));
  // The release's own settings may name another proxy than the program's settings did, so the
  // proxy is read again. The password pipe is not read a second time.
  ReadProxySettings(true);
  // Has to be set before ChangeRelease hands the path controller to the building of the local
  // list.
  vPathController->SetAlternateUpdateBasePath(
      SettingValue(QStringLiteral("Catalog/Update/AlternateUpdatePath"), QString()));

  // A list saved by the caller comes first. When it is missing or refused, lListRead stays false
  // and the address is looked up in the database instead.
  bool lListRead = false;
  const QString lXML = vCmd->GetValue(QStringLiteral("XML"));
  if (!lXML.isEmpty() && QFileInfo::exists(lXML)) {
    lListRead = ReadSavedList(lXML);
    // Keeping the file name here makes ChangeRelease treat the list as a file later on.
    if (lListRead) vURLUpdatesXML = lXML;
    Log(QStringLiteral("Init Release\tGet local Updates XML ") + OkText(lListRead) + QLatin1Char('\t') +
        vURLUpdatesXML);
  }
  if (lResult && !lListRead) {
    // Both folders are looked through and the addresses of each database found are loaded. A
    // missing or unopened database is passed over; only an empty address at the end is a failure.
    for (TLMRPathType lType : {ptProgram, ptData}) {
      const QString lFile = vPathController->FindFullPath(lType, QStringLiteral("Common/Data/Basedata.mdb"));
      std::unique_ptr<tDBHandler> lDB =
          lFile.isEmpty() ? nullptr : tDBHandler::CreateDBHandlerFromType(lFile, dtADOACC);
      if (lDB && lDB->OpenDatabase()) {
        vURLData->LoadURLList(lDB.get(), TURLData::kURLTableName);
        lDB->CloseDatabase();
      }
    }
    vURLUpdatesXML = vURLData->GetURL(QStringLiteral("UPDATECHECKURLV3"));
    lResult = !vURLUpdatesXML.isEmpty();
    Log(QStringLiteral("Init Release\tGet online Updates XML ") + OkText(lResult) + QLatin1Char('\t') +
        vURLUpdatesXML);
  }
  vReleaseInit = lResult;
  return lResult;
}

// ---- summary ------------------------------------------------------------------------

void tTidewell::ShowUpdateSummary() {
  // A change of language calls this too, and that can happen before any release is chosen.
  if (vForm->CurrentRelease().isEmpty()) return;
  // Paired with InfoAreaEndUpdate at the end; an early return between the two would leave the area
  // in its update state.
  vForm->InfoAreaBeginUpdate();
  vForm->InfoAreaClear();
  const std::unique_ptr<tOnlineUpdateList> lDownloads = vUpdController->CreateUpdateDownloadList();
  const std::unique_ptr<tLocalUpdateList> lInstalls = vUpdController->CreateUpdateInstallList();
  tUpdateFilterList lFilter;
  vUpdController->LoadFilterFromInstalled(lFilter);

  AddUpdateLines(utSoftware, GetSWType(), GetTitleShort(), QString());
  const tInstalledUpdateList& lInstalled = vUpdController->InstalledUpdates();
  QString lLastData;
  for (int i = 0; i < lInstalled.GetReleaseCount(utData); ++i) {
    // After the loop lLastData holds the last data release of the installed list, and the
    // sub-releases below are shown under that one. Without any data release it stays empty and
    // they are left out.
    lLastData = lInstalled.GetReleaseFromIndex(utData, i);
    AddUpdateLines(utData, lLastData, lLastData, QString());
  }
  for (int i = 0; i < lFilter.Count(); ++i) {
    const tUpdateFilterEntry* lEntry = lFilter.Items(i);
    // Only data entries of the filter that name a sub-release get lines of their own.
    if (lEntry->UpdateType() == utData && !lEntry->UpdateSubRelease().isEmpty() && !lLastData.isEmpty())
      AddUpdateLines(utData, lLastData, lLastData, lEntry->UpdateSubRelease());
  }
  for (int i = 0; i < lInstalled.GetReleaseCount(utConfigurator); ++i) {
    const QString lRelease = lInstalled.GetReleaseFromIndex(utConfigurator, i);
    AddUpdateLines(utConfigurator, lRelease, lRelease, QString());
  }

  // A list that could not be made counts as zero updates.
  const int d = lDownloads ? lDownloads->Count() : 0;
  const int i = lInstalls ? lInstalls->Count() : 0;
  QString lText;
  // Without a connection the text stays empty, because "up to date" could not be claimed. This
  // case has to stand before the test for zero updates.
  if (vForm->ReleaseMsg() == rmNoUpdateServerConnection) {
  } else if (d == 0 && i == 0) {
    lText = GetLString(QStringLiteral("IDUPDATE_MessageNoUpdatesAvailable"),
                       QStringLiteral("Ihr TQ 55 ist aktuell."));
  } else if (i == 0) {
    lText = FillPlaceholders(
        GetLString(
            QStringLiteral("IDUPDATE_MessageDownloadsAvailable"),
            QStringLiteral("Es müssen %s Updates heruntergeladen werden um Ihren TQ 55 zu aktualisieren.")),
        {QString::number(d)});
  } else if (d == 0) {
    lText = FillPlaceholders(
        GetLString(
            QStringLiteral("IDUPDATE_MessageInstallationAvailable"),
            QStringLiteral("Es müssen %s Updates eingespielt werden um Ihren TQ 55 zu aktualisieren.")),
        {QString::number(i)});
  } else {
    // The second number is the sum, since downloaded updates have to be installed as well: 2
    // downloads and 3 local packages read as 2 to download and 5 to install.
    lText = FillPlaceholders(
        GetLString(QStringLiteral("IDUPDATE_MessageDLandInstAvailable"),
                   QStringLiteral("Es müssen %s Updates heruntergeladen und insgesamt %s "
                                  "Updates eingespielt werden um Ihren TQ 55 zu aktualisieren.")),
        {QString::number(d), QString::number(d + i)});
  }
  vForm->SetUpdateInfo(lText);
  vForm->InfoAreaEndUpdate();
  vForm->SetState(vForm->State());
}

// Writes the lines of one product: each pending update, or a single line when there is none. A
// product without an installed version gets no line at all. Label, installed version and
// sub-release stand only in the first line, so that the lines below read as its continuation.
void tTidewell::AddUpdateLines(quint8 pType, const QString& pRelease, const QString& pLabel,
                               const QString& pSubRelease) {
  const tInstalledUpdateList& lInstalled = vUpdController->InstalledUpdates();
  const tUpdate* lLast = lInstalled.FindLast(pType, pRelease, true, pSubRelease);
  if (!lLast) return;
  // Local packages and online updates of the line, in list order.
  std::vector<const tUpdate*> lEntries;
  const tOnlineUpdateList& lOnline = vUpdController->OnlineUpdates();
  const tLocalUpdateList& lLocal = vUpdController->LocalUpdates();
  // An update waiting in the storage is shown once, as local.
  for (auto* u = lOnline.FindFirst(pType, pRelease, true, pSubRelease); u; u = lOnline.FindNext(u, true))
    if (lLocal.Exists(u->UpdateType(), u->UpdateRelease(), u->UpdateVersion(), u->UpdateSubRelease()) < 0)
      lEntries.push_back(u);
  for (auto* u = lLocal.FindFirst(pType, pRelease, true, pSubRelease); u; u = lLocal.FindNext(u, true))
    lEntries.push_back(u);
  // The two lists were appended one after the other, so they are merged by comparison here;
  // entries that compare equal keep their order, online before local.
  std::stable_sort(lEntries.begin(), lEntries.end(),
                   [](const tUpdate* a, const tUpdate* b) { return CompareUpdates(a, b) < 0; });
  const bool lNoConnection = vForm->ReleaseMsg() == rmNoUpdateServerConnection;
  bool lFirst = true;
  for (const tUpdate* lEntry : lEntries) {
    // A local package stays installable without a connection, so its status is decided first; the
    // connection matters only for online entries.
    const int lStatus = lEntry->UpdateStatus() == usLocal ? kLineLocal
                        : lNoConnection                   ? kLineNoConnection
                                                          : kLineDownload;
    // An update that cannot be fetched now is listed without its version.
    const TUpdateVersion lAvailable = lStatus == kLineNoConnection ? kNoVersion : lEntry->UpdateVersion();
    vForm->InfoAreaAddLine(pType, lFirst ? pLabel : QString(), lStatus, lAvailable,
                           lFirst ? lLast->UpdateVersion() : kNoVersion, lFirst ? pSubRelease : QString());
    lFirst = false;
  }
  if (lEntries.empty()) {
    // Nothing is pending: without a connection the available version is left open, otherwise the
    // installed version stands in both columns.
    if (lNoConnection)
      vForm->InfoAreaAddLine(pType, pLabel, kLineNoConnection, kNoVersion, lLast->UpdateVersion(),
                             pSubRelease);
    else
      vForm->InfoAreaAddLine(pType, pLabel, kLineUpToDate, lLast->UpdateVersion(), lLast->UpdateVersion(),
                             pSubRelease);
  }
}

// ---- proxy and rollback -----------------------------------------------------------

void tTidewell::EditProxySettings() {
  // False means that the dialog changed nothing, so the proxy and the lists stay as they are.
  if (!vForm->EditProxySettings(*vSettingsController)) return;
  // The edits are written out before ChangeRelease adds the settings files again.
  vSettingsController->FlushSettings();
  ReadProxySettings(false);
  ChangeRelease(true);
}

// True as soon as a rollback marker is found, also when the user declines or Menderby cannot be
// started: the callers then end the program and do not go on with a half-changed installation.
bool tTidewell::CheckForRollbackNeeded() {
  tUpdateRollbackController lRollback(
      [this](const QString& pText, const QString& pTitle, const QStringList& pButtons) {
        return vForm->MessageButtons(pText, pTitle, pButtons);
      });
  lRollback.SetOnGetLString([this](const QString& pKey, const QString&, const QString& pDefault) {
    return GetLString(pKey, pDefault);
  });
  // Found once, handed over once: the release's initialisation and the end
  // of Init both ask.
  if (vRollbackFound) return true;
  const QString lMarker = lRollback.SearchForRunningINIPath(*vPathController);
  if (lMarker.isEmpty()) return false;
  // Set before the question. During Init the release change may ask already and the end of Init
  // asks again; the flag makes the second call answer true without a second message or a second
  // Menderby.
  vRollbackFound = true;
  Log(QStringLiteral("Start Rollback\tMarker\t") + lMarker);
  if (lRollback.AskForRollback()) StartPatcher(lMarker, QStringLiteral("Start Rollback"));
  return true;
}

// ---- downloads ----------------------------------------------------------------------

void tTidewell::Start() {
  // What the start button does depends on the window's current offer, which is read again after a
  // download because the rebuilt lists may have changed it.
  switch (vForm->UpdateStartType()) {
    case ustDownload:
      if (DownloadAllUpdates()) {
        ChangeRelease(true);
        // Only an installation follows unasked: a list that still offers
        // downloads would start the same run again.
        if (vForm->UpdateStartType() == ustInstallation) vForm->PressStart();
      }
      break;
    case ustInstallation:
      StartInstallation();
      break;
    default:
      break;
  }
}

// The file has to be smaller than the free space: with 100 bytes free, 100 bytes are refused. An
// unknown free space counts as too little.
bool tTidewell::DownloadSizeCheck(qint64 pSize) {
  const qint64 lFree = vFreeSpace ? vFreeSpace(vPathController->UpdateStorageBasePath()) : -1;
  return lFree >= 0 && pSize < lFree;
}

void tTidewell::DownloadProgress(qint64 pTotal, qint64 pDone) {
  // Without a known total there is no percentage, and the division below needs one above zero.
  if (pTotal <= 0) return;
  const int lPart = int(pDone * 100 / pTotal);
  vForm->SetPartProgress(QString(), lPart);
  // Finished packages count 100 each: with two packages, one done and the second at 50, the bar
  // shows (50 + 100) / 2 = 75. qMax prevents a division by zero when no run has set the maximum.
  vForm->SetFullProgress(QString(), (lPart + vCompleteDownloadCount * 100) / qMax(1, vCompleteDownloadMax));
}

// Fetches the updates one after the other and stops at the first failure; packages already fetched
// stay in the storage. An empty list is a success, a list that could not be made is a failure.
bool tTidewell::DownloadAllUpdates() {
  vForm->StartProgress();
  vForm->SetFullProgress(QStringLiteral(" "), 0);
  vForm->SetPartProgress(QStringLiteral(" "), 0);
  Log(QStringLiteral("Download all Updates\tStart"));
  const std::unique_ptr<tOnlineUpdateList> lList = vUpdController->CreateUpdateDownloadList();
  bool lResult = lList != nullptr;
  vCompleteDownloadCount = 0;
  vCompleteDownloadMax = lList ? lList->Count() : 0;
  for (int i = 0; lResult && lList && i < lList->Count(); ++i) lResult = DownloadUpdate(*lList->Items(i));
  Log(QStringLiteral("Download all Updates\tEnd ") + OkText(lResult));
  vForm->EndProgress();
  return lResult;
}

// The storage folder for a type and release, with a trailing slash. The release comes from a list
// or a package and becomes part of a path, so it has to be a plain name. The result is empty for a
// refused name or an unknown type, and callers must test that before they append a file name.
QString tTidewell::StorageFolderOf(quint8 pType, const QString& pRelease) const {
  switch (pType) {
    case utSoftware:
      return vPathController->UpdateStorageSoftwarePath();
    case utData:
      return IsPlainName(pRelease)
                 ? vPathController->UpdateStorageDataBasePath() + pRelease + QLatin1Char('/')
                 : QString();
    case utConfigurator:
      return IsPlainName(pRelease)
                 ? vPathController->UpdateStorageConfBasePath() + pRelease + QLatin1Char('/')
                 : QString();
    default:
      return QString();
  }
}

// Fetches one package into its storage folder and checks it. It returns true only when the package
// is there, opened, matched and recorded, or when it was passed over for want of a digest; false
// ends the whole run.
bool tTidewell::DownloadUpdate(const tOnlineUpdateInfo& pUpdate) {
  const QString lName = URLLastSegment(pUpdate.URL());
  Log(QStringLiteral("Download Update\tStart\t") + lName);
  const QByteArray lDigest = pUpdate.Checksum().toLatin1();
  // 1. Only a plain storage name, and only against a digest.
  if (!IsStorageName(lName)) {
    Log(QStringLiteral("Download Update\tERROR refused file name\t") + lName);
    vForm->ModalInfo(
        FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_PackageNameRefused"),
                                    QStringLiteral("Der Dateiname %s ist für ein Update nicht zulässig.")),
                         {lName}));
    return false;
  }
  if (!IsSHA256Text(lDigest)) {
    Log(QStringLiteral("Download Update\tSkipped, no digest\t") + lName);
    // Passing an entry over is not a failure, so the packages after it are still fetched.
    return true;
  }
  const QString lFolder = StorageFolderOf(pUpdate.UpdateType(), pUpdate.UpdateRelease());
  // 2.
  if (lFolder.isEmpty() || !QDir().mkpath(lFolder)) {
    Log(QStringLiteral("Download Update\tERROR Creating Targetpath\t") + lFolder);
    return false;
  }
  // 3.
  const QString lTarget = lFolder + lName;
  // exists() follows a link and is false for one whose target is gone, hence the second test:
  // otherwise the download could write through the link. The loop tests again after each attempt,
  // so Retry deletes once more and only Cancel gives up.
  while (QFileInfo::exists(lTarget) || QFileInfo(lTarget).isSymLink()) {
    Log(QStringLiteral("Download Update\tTarget file name exists\t") + lTarget);
    const bool lDeleted = QFile::remove(lTarget);
    Log(QStringLiteral("Download Update\tDelete Target file ") + OkText(lDeleted));
    if (!lDeleted &&
        !vForm->MessageAbortRetry(FillPlaceholders(
            GetLString(QStringLiteral("IDUPDATE_FileExistsAndDeleteError"),
                       QStringLiteral("Die Datei %s\r\nexistiert bereits und konnte nicht gelöscht "
                                      "werden.")),
            {lTarget})))
      return false;
  }
  // 4.-5.
  vForm->SetFullProgress(lName, -1);
  vForm->SetPartProgress(GetLString(QStringLiteral("IDUPDATE_LabelDownload"), QStringLiteral("Download")), 0);
  vDownloader->SetReceiveTimeout(kPackageReceiveTimeout);
  // Only "1" selects the alternative engine; a missing setting keeps the usual one.
  vDownloader->SetDownloadEngine(SettingValue(QStringLiteral("Tidewell/AltDownload"), QStringLiteral("0")) ==
                                         QLatin1String("1")
                                     ? deIndy
                                     : deWinINet);
  const bool lDownloaded = vDownloader->DownloadToFile(pUpdate.URL(), QByteArray(), lTarget);
  Log(QStringLiteral("Download Update\tDownload ") + OkText(lDownloaded));
  // 6.
  if (!lDownloaded) {
    // Tells the two failures apart: when the size check passed, the transfer itself failed;
    // otherwise DownloadSizeCheck refused the file for lack of space.
    if (vDownloader->LastDLSizeCheckOK()) {
      vForm->ModalInfo(GetLString(QStringLiteral("IDPERSONALIZATION_DOWNLOADFAIL"),
                                  QStringLiteral("Download fehlgeschlagen.")));
    } else {
      vForm->ModalInfo(FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_ImportFileDiskSpacError"),
                                                   QStringLiteral("Nicht genug Festplattenplatz auf %s")),
                                        {DriveOf(lTarget)}));
      Log(QStringLiteral("Download Update\tERROR\tnot enough Diskspace"));
    }
    return false;
  }
  // 7.
  vForm->SetPartProgress(GetLString(QStringLiteral("IDUPDATE_LabelChecksumCheck"), QStringLiteral("Prüfung")),
                         0);
  tUpdateZIPHandle lHandle;
  // The file has to open as an update package before its digest is computed, so a wrong kind of
  // file gets its own message.
  const bool lOpened = lHandle.Init(lTarget);
  Log(QStringLiteral("Download Update\tTesting ") + OkText(lOpened));
  // Counted before the result is known. From here on the full bar includes this package.
  ++vCompleteDownloadCount;
  if (!lOpened) {
    vForm->ModalInfo(GetLString(QStringLiteral("IDUPDATE_NoValidZIPFile"),
                                QStringLiteral("Das heruntergeladene Update ist kein gültiges Archiv!")));
    return false;
  }
  // Also records the package on success, so a failure to save the record is reported as a failed
  // check.
  const bool lChecked = CheckPackage(lTarget, lDigest);
  Log(QStringLiteral("Download Update\tChecksum ") + OkText(lChecked));
  if (!lChecked) {
    vForm->ModalInfo(GetLString(QStringLiteral("IDUPDATE_NoValidZIPChecksum"),
                                QStringLiteral("Die Prüfsumme des heruntergeladenen Updates ist ungültig!")));
    // A file with the wrong digest must not stay, or the next reading of the storage would offer
    // it as a local update.
    DeletePackage(lTarget);
    return false;
  }
  return true;
}

// ---- package test -------------------------------------------------------------------

QByteArray tTidewell::ListDigestFor(const QString& pName) const {
  // Searches by file name alone, since a package in the storage does not know its address; the
  // first entry with that name decides.
  const tOnlineUpdateList& lOnline = vUpdController->OnlineUpdates();
  for (int i = 0; i < lOnline.Count(); ++i)
    if (URLLastSegment(lOnline[i]->URL()) == pName) return lOnline[i]->Checksum().toLatin1();
  return {};
}

// Enters a package under its name, size and digest. False when the list has no file name or cannot
// be saved; CheckPackage then counts the package as unchecked.
bool tTidewell::RecordChecked(const QString& pPackage, const QByteArray& pSHA256) {
  const QString lListFile = TCheckedPackageList::DefaultFileName(*vPathController);
  TCheckedPackageList lList;
  // A list others may have written is not extended: it is replaced.
  if (lListFile.isEmpty()) return false;
  lList.Load(lListFile);
  const QFileInfo lInfo(pPackage);
  // An older entry of the same name goes first, so that a replaced package does not keep its
  // former size and digest beside the new ones.
  lList.Remove(lInfo.fileName());
  return lList.Add({pSHA256.toLower(), lInfo.size(), lInfo.fileName()}) && lList.Save(lListFile);
}

// A quick test on name and size only. It spares hashing every stored package at each change of
// release; the digest is not compared here.
bool tTidewell::IsRecorded(const QString& pPackage) const {
  const QString lListFile = TCheckedPackageList::DefaultFileName(*vPathController);
  TCheckedPackageList lList;
  if (lListFile.isEmpty() || !lList.Load(lListFile)) return false;
  const QFileInfo lInfo(pPackage);
  for (const TCheckedPackage& lItem : lList.Items())
    if (lItem.vName == lInfo.fileName() && lItem.vSize == lInfo.size()) return true;
  return false;
}

// Hashes the package and, when the digest is accepted, records it. A digest given by the caller
// decides alone; an empty pDigest stands for a package found in the storage. A file that cannot be
// hashed fails.
bool tTidewell::CheckPackage(const QString& pPackage, const QByteArray& pDigest) {
  const QString lName = QFileInfo(pPackage).fileName();
  if (!IsStorageName(lName)) return false;
  const QByteArray lSHA256 = PackageSHA256(pPackage, [this](qint64 pDone, qint64 pTotal) {
    if (pTotal > 0) vForm->SetPartProgress(QString(), int(pDone * 100 / pTotal));
  });
  if (lSHA256.isEmpty()) return false;
  bool lOK = false;
  if (!pDigest.isEmpty()) {
    lOK = SameDigest(lSHA256, pDigest);
  } else {
    // A package without a digest of its own: checked by this user before,
    // or named in the update list with this digest.
    const QString lListFile = TCheckedPackageList::DefaultFileName(*vPathController);
    TCheckedPackageList lList;
    // The record has to match in name, size and digest; failing that, the online list may still
    // vouch for the package. So a package from an earlier run passes again after its record was
    // lost, as long as the list names it.
    lOK = (!lListFile.isEmpty() && lList.Load(lListFile) &&
           lList.Contains(lName, QFileInfo(pPackage).size(), lSHA256)) ||
          SameDigest(lSHA256, ListDigestFor(lName));
  }
  return lOK && RecordChecked(pPackage, lSHA256);
}

// True means that the file is gone afterwards, so a missing file is a success too. Only a failed
// deletion shows a message.
bool tTidewell::DeletePackage(const QString& pPackage) {
  if (!QFileInfo::exists(pPackage) || QFile::remove(pPackage)) return true;
  vForm->ModalInfo(
      FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_FileDelError"),
                                  QStringLiteral("Die Datei %s\r\nkonnte nicht gelöscht werden!")),
                       {pPackage}));
  return false;
}

// Checks the stored packages that have no record yet and stops at the first one that fails, so at
// most one is deleted and reported per call. Files that do not open as an update are passed over
// without a message.
bool tTidewell::CheckLocalPackages() {
  const tLocalUpdateList& lLocal = vUpdController->LocalUpdates();
  bool lAllOK = true;
  QStringList lFailed;
  for (int i = 0; lAllOK && i < lLocal.Count(); ++i) {
    const QString lPackage = lLocal[i]->ZIPPath();
    if (IsRecorded(lPackage)) continue;
    tUpdateZIPHandle lHandle;
    if (!lHandle.Init(lPackage)) continue;
    // The state is kept and put back because hashing can take long and borrows the progress
    // display of a download. It is put back after a failed check as well.
    const tTidewellState lState = vForm->State();
    vForm->SetState(twlDownloading);
    vForm->SetFullProgress(lPackage, -1);
    vForm->SetPartProgress(
        GetLString(QStringLiteral("IDUPDATE_LabelChecksumCheck"), QStringLiteral("Prüfung")), 0);
    lAllOK = CheckPackage(lPackage, QByteArray());
    Log(QStringLiteral("Download Update\tChecksum ") + OkText(lAllOK));
    if (!lAllOK) {
      vForm->ModalInfo(
          GetLString(QStringLiteral("IDUPDATE_NoValidZIPChecksum"),
                     QStringLiteral("Die Prüfsumme des heruntergeladenen Updates ist ungültig!")));
      DeletePackage(lPackage);
    }
    vForm->SetState(lState);
  }
  return lAllOK;
}

// ---- import -------------------------------------------------------------------------

void tTidewell::ImportOfflineArchive(const QString& pFilename) {
  // Brings a package chosen by the user into the storage. The tests run from the cheapest to the
  // copy itself, each failure has its own message, and nothing is written before name, folder and
  // free space have passed. Whatever the outcome, the lists are rebuilt at the end.
  tUpdateZIPHandle lHandle;
  const QString lName = QFileInfo(pFilename).fileName();
  if (!lHandle.Init(pFilename)) {
    switch (lHandle.LastError()) {
      case uzeArchiveNotFound:
        vForm->ModalInfo(
            GetLString(QStringLiteral("IDUPDATE_ImportfileNotFound"),
                       QStringLiteral("Das zu importierende Archiv konnte nicht gefunden werden.")));
        break;
      case uzeArchiveDefect:
        vForm->ModalInfo(GetLString(QStringLiteral("IDUPDATE_ImportfileKorrupt"),
                                    QStringLiteral("Das zu importierende Archiv ist defekt.")));
        break;
      case uzeNoUpdateZipfile:
        vForm->ModalInfo(
            GetLString(QStringLiteral("IDUPDATE_ImportfileWrong"),
                       QStringLiteral("Das zu importierende Archiv ist keine TQ 55 Aktualisierung.")));
        break;
      default:
        vForm->ModalInfo(GetLString(QStringLiteral("IDUPDATE_ImportfileInvalid"),
                                    QStringLiteral("Das zu importierende Archiv ist unvollständig.")));
        break;
    }
  } else if (!IsStorageName(lName)) {
    vForm->ModalInfo(
        FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_PackageNameRefused"),
                                    QStringLiteral("Der Dateiname %s ist für ein Update nicht zulässig.")),
                         {lName}));
  } else {
    vForm->SetFullProgress(pFilename, 0);
    vForm->SetPartProgress(
        GetLString(QStringLiteral("IDUPDATE_LabelChecksumCheck"), QStringLiteral("Prüfung")), 0);
    const tUpdateInfo& lInfo = lHandle.UpdateInfo();
    // The folder follows from the type and release inside the package, not from where the user had
    // the file.
    const QString lFolder = StorageFolderOf(lInfo.UpdateType(), lInfo.UpdateRelease());
    const QString lTarget = lFolder + lName;
    if (lFolder.isEmpty()) {
      vForm->ModalInfo(
          GetLString(QStringLiteral("IDUPDATE_ImportfileWrong"),
                     QStringLiteral("Das zu importierende Archiv ist keine TQ 55 Aktualisierung.")));
    } else if (QFileInfo::exists(lTarget)) {
      // Unlike a download, an import does not replace a package of the same name.
      vForm->ModalInfo(
          FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_ImportFileAlreadyExists"),
                                      QStringLiteral("Die Updatedatei %s existiert schon in\r\n%s")),
                           {lName, lFolder}));
    } else if (!QDir().mkpath(lFolder)) {
      vForm->ModalInfo(
          FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_ImportFileDirCreateError"),
                                      QStringLiteral("Das Verzeichnis %s\r\nkonnte nicht erstellt werden.")),
                           {lFolder}));
    } else if (const qint64 lFree = vFreeSpace ? vFreeSpace(lFolder) : -1;
               lFree < 0 || QFileInfo(pFilename).size() >= lFree) {
      // Reached with an unknown free space too, and when the file would fill the volume exactly.
      vForm->ModalInfo(FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_ImportFileDiskSpacError"),
                                                   QStringLiteral("Nicht genug Festplattenplatz auf %s")),
                                        {DriveOf(lFolder)}));
    } else {
      vForm->SetPartProgress(
          GetLString(QStringLiteral("IDUPDATE_PATCHER_STARTCOPYUPDATE"), QStringLiteral("Kopiere Dateien")),
          0);
      TSyncFileOperation lCopy;
      lCopy.SetOnProgress([this](TSyncFileOperation*, double pDone, double pTotal) {
        if (pTotal > 0) vForm->SetPartProgress(QString(), int(pDone / pTotal * 100));
      });
      // What the user imported counts as checked: the copy's digest is recorded.
      const bool lCopied = lCopy.CopyFile(pFilename, lTarget, true);
      // Hashes the copy, not the source, so the record describes the file that Menderby will read.
      // A failed copy gives an empty digest and is not recorded.
      const QByteArray lSHA256 = lCopied ? PackageSHA256(lTarget) : QByteArray();
      // The recording happens inside this log call: without the line an imported package would
      // have no record.
      Log(QStringLiteral("Import\t") + lTarget + QLatin1Char('\t') +
          OkText(!lSHA256.isEmpty() && RecordChecked(lTarget, lSHA256)));
    }
  }
  ChangeRelease(true);
}

// ---- end and patcher start ------------------------------------------------------------

void tTidewell::CloseSoftware() {
  // While work is running the window closes without the question about local updates.
  if (vForm->State() == twlDownloading || vForm->State() == twlInstallation) {
    vForm->CloseWindow();
    return;
  }
  const std::unique_ptr<tLocalUpdateList> lList = vUpdController->CreateUpdateInstallList();
  if (!lList || lList->Count() == 0) {
    vForm->CloseWindow();
  } else if (vForm->MessageYesNo(
                 GetLString(QStringLiteral("IDUPDATE_AskForInstallation"),
                            QStringLiteral("Möchten Sie jetzt lokal vorhandene Updates installieren?")),
                 GetLString(QStringLiteral("IDBUTTON_YES"), QStringLiteral("Ja")),
                 GetLString(QStringLiteral("IDBUTTON_NO"), QStringLiteral("Nein")))) {
    // The window is not closed here: StartInstallation does so when Menderby has started, and
    // otherwise leaves it open.
    StartInstallation();
  } else {
    vForm->CloseWindow();
  }
}

// Sets the help file for the current language. In a network start it is first copied to a local
// cache and opened from there; when no file is found, the empty name is passed on.
void tTidewell::CopyHelpFile() {
  const QString lHelpFile = vPathController->FindFullPath(
      ptProgram,
      vPathController->GetCurrentHelpSubPath(vForm->CurrentLangISO()) + QStringLiteral("/TQ55.html"));
  QString lResult = lHelpFile;
  if (!lHelpFile.isEmpty() && vPathController->IsNetworkStart())
    lResult = tHelpController::CopyToLocalCache(lHelpFile, vForm->CurrentLangISO());
  tHelpController::SetHelpFile(lResult);
}

// Collects what Menderby needs to find the same installation: paths, release, language and the
// alternate update folder. An empty marker means an installation, any other a rollback.
QStringList tTidewell::PatcherArgumentList(const QString& pRollbackMarker) {
  TPatcherStart lStart;
  // The program to start again after a rollback is Tidewell itself.
  lStart.vCaller = vPathController->ProgramPath() + vPathController->TidewellEXEFilename();
  lStart.vProgramPath = vPathController->ProgramPath();
  lStart.vRelease = vPathController->Version();
  lStart.vLangISO = vForm->CurrentLangISO();
  lStart.vRollbackMarker = pRollbackMarker;
  lStart.vAlternateUpdatesPath = vPathController->AlternateUpdateBasePath();
  lStart.vDeleteUpdatesAfterInstall =
      SettingValue(QStringLiteral("Catalog/Update/DeleteAfterInstallation"), QStringLiteral("1"));
  lStart.vDebug = vDebugMode;
  return PatcherArguments(lStart);
}

// Menderby as the program folder has it, copied anew: a working copy left
// in the shared storage may have been changed by anyone who can write there.
bool tTidewell::FreshPatcherCopy(QString& pWorkingCopy) {
  const QString lSource =
      vPathController->ProgramPath() + QStringLiteral("Patcher/") + vPathController->CatalogPatcherFilename();
  pWorkingCopy = vPathController->UpdateStorageBasePath() + vPathController->CatalogPatcherFilename();
  Log(QStringLiteral("Start Installation\tTQ55Patcher working file\t") + pWorkingCopy);
  Log(QStringLiteral("Start Installation\tTQ55Patcher source file\t") + lSource);
  // isFile also refuses a folder of that name.
  if (!QFileInfo(lSource).isFile()) {
    Log(QStringLiteral("Start Installation\t") + vPathController->CatalogPatcherFilename() +
        QStringLiteral(" do not exist in ") + QFileInfo(lSource).path());
    vForm->ModalInfo(
        FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_MenderbyNotFound"),
                                    QStringLiteral("Die Datei %s konnte nicht gefunden werden.")),
                         {lSource}));
    return false;
  }
  // QFile::copy does not overwrite, so the old copy has to go first. The link test catches a link
  // without a target, which exists() does not report; remove deletes the link and not what it
  // points to.
  if (QFileInfo::exists(pWorkingCopy) || QFileInfo(pWorkingCopy).isSymLink()) {
    Log(QStringLiteral("Start Installation\t") + vPathController->CatalogPatcherFilename() +
        QStringLiteral(" exists in ") + vPathController->UpdateStorageBasePath());
    if (!QFile::remove(pWorkingCopy)) {
      Log(QStringLiteral("Start Installation\tError deleting file"));
      vForm->ModalInfo(FillPlaceholders(
          GetLString(
              QStringLiteral("IDUPDATE_DeleteTQ5PatcherError"),
              QStringLiteral("Die Datei %s kann nicht gelöscht werden.\r\nBitte stellen Sie sicher, daß Sie "
                             "volle Zugriffsrechte auf das Verzeichnis haben und niemand anderes gerade den "
                             "TQ 55 aktualisiert.")),
          {pWorkingCopy}));
      return false;
    }
  }
  // The three steps depend on each other in this order. QFile::copy takes over the access rights
  // of the source, so they are narrowed afterwards to the owner, who has to be able to run the
  // copy.
  const bool lCopied = QDir().mkpath(vPathController->UpdateStorageBasePath()) &&
                       QFile::copy(lSource, pWorkingCopy) &&
                       QFile::setPermissions(pWorkingCopy, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                               QFileDevice::ExeOwner);
  if (!lCopied) {
    Log(QStringLiteral("Start Installation\tError copying new Menderby.exe to target destination."));
    vForm->ModalInfo(
        FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_CopyMenderbyError"),
                                    QStringLiteral("Die Datei %s konnte nicht nach %s kopiert werden.")),
                         {lSource, pWorkingCopy}));
    return false;
  }
  return true;
}

// Copies Menderby afresh and starts it, for an installation or, with a marker, for a rollback.
// True only when the process was started; each failure on the way has already shown its message,
// so callers need none of their own.
bool tTidewell::StartPatcher(const QString& pRollbackMarker, const QString& pLogPrefix) {
  QString lWorkingCopy;
  if (!FreshPatcherCopy(lWorkingCopy)) return false;
  // Only an installation is held back by a running program. A rollback goes on, and Menderby takes
  // its own locks when it runs.
  if (pRollbackMarker.isEmpty() && ProgramInUse()) return false;
  // A missing starter is handled like a failed start.
  if (vStarter && vStarter(lWorkingCopy, PatcherArgumentList(pRollbackMarker))) return true;
  Log(pLogPrefix + QStringLiteral("\tcant start Menderby.EXE"));
  vForm->ModalInfo(GetLString(QStringLiteral("IDUPDATE_StartTQ55PatcherError"),
                              QStringLiteral("Fehler beim Starten des TQ 55 Patchers.")));
  return false;
}

// Another process holds the main program or Lumlink's library: the message, true.
bool tTidewell::ProgramInUse() {
  // The main program is tested first, and only the first file in use is reported. The answer holds
  // for this moment only; Menderby keeps the files locked during its work. A network start changes
  // just the wording, since other users may hold the file there.
  const TLMRPathController& lPaths = *vPathController;
  const bool lNetwork = lPaths.IsNetworkStart();
  const QString lMain = lPaths.ProgramPath() + lPaths.CatalogApplicationFilename();
  const QString lDLL = lPaths.ProgramPath() + QStringLiteral("DLL/") + lPaths.DataAccessDLLFilename();
  const auto lHeld = [](const QString& pFile) {
    const TFileLock lLock(pFile);
    // A file that does not exist cannot be in use, so an installation without the library is not
    // held up.
    return lLock.FileExists() && lLock.HasForeignLock();
  };
  if (lHeld(lMain)) {
    Log(QStringLiteral("Start Installation\t") + lPaths.CatalogApplicationFilename() +
        QStringLiteral(" in use."));
    vForm->ModalInfo(
        lNetwork ? GetLString(QStringLiteral("IDUPDATE_TQ55EXEinUseNetwork"),
                              QStringLiteral("Der TQ 55 wird noch von mindestens einem Benutzer verwendet."))
                 : GetLString(QStringLiteral("IDUPDATE_TQ55EXEinUseLocal"),
                              QStringLiteral("Bitte beenden Sie den TQ 55 bevor Sie fortfahren.")));
    return true;
  }
  if (lHeld(lDLL)) {
    Log(QStringLiteral("Start Installation\t") + lPaths.DataAccessDLLFilename() + QStringLiteral(" in use."));
    vForm->ModalInfo(lNetwork
                         ? GetLString(QStringLiteral("IDUPDATE_LumlinkDLLinUseNetwork"),
                                      QStringLiteral("Die TQ 55 Zugriffs-DLL wird noch von mindestens einem "
                                                     "Benutzer verwendet."))
                         : GetLString(QStringLiteral("IDUPDATE_LumlinkDLLinUseLocal"),
                                      QStringLiteral("Die TQ 55 Zugriffs-DLL wird noch verwendet.")));
    return true;
  }
  return false;
}

void tTidewell::StartInstallation() {
  // Tidewell gives way only when Menderby is really running; after a failed start the window
  // stays, so the user can try again.
  if (StartPatcher(QString(), QStringLiteral("Start Installation"))) vForm->CloseWindow();
}

// ---- program run ----------------------------------------------------------------------

int RunTidewell(TTidewellView& pView, const QStringList& pArguments, const std::function<int()>& pRun,
                const std::function<void(tTidewell&)>& pSetUp) {
  tTidewell lTidewell(&pView, pArguments);
  // Before Init, because Init already uses the network manager and may start Menderby for a
  // rollback.
  if (pSetUp) pSetUp(lTidewell);
  // 1 stands for every early end, including a rollback that was handed over correctly.
  if (!lTidewell.Init()) return 1;
  // The object lives until pRun returns, as the window's handlers point to it during the run; its
  // destructor then clears them and stops the log.
  return pRun ? pRun() : 0;
}
