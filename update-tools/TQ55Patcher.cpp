/*
 * Installs the due update packages one after another and takes back one that fails or was cut off.
 * Init checks the arguments, prepares paths, log and texts and takes the program locks; then
 * either InstallUpdates or DoRollback runs. A package is copied and checked, its entries are
 * examined, its history marker is written as ".RUNNING", and then files are saved under ".~~" and
 * replaced. FinishPackage ends it: renaming the marker makes the installation final, after which
 * the saved files go, while a failure restores them and then removes the marker. That order must
 * hold, because a marker left on disk is what tells a later run that saved files still have an
 * owner.
 */
#include "update-tools/TQ55Patcher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <optional>

#include "foundation/db/AccessConverter.h"
#include "foundation/files/LogFileController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/settings/CommandLineController.h"
#include "foundation/text/Codepage.h"
#include "foundation/text/LangTextController.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/TempFileBeside.h"
#include "foundation/values/ToolFunctions.h"
#include "shell/ProgramFileLock.h"
#include "shell/UpdateFolderScan.h"
#include "shell/UpdateRollbackController.h"
#include "update-tools/CheckedPackages.h"
#include "update-tools/DataUpdateController.h"
#include "update-tools/MergeFiles.h"
#include "update-tools/PatcherFiles.h"
#include "update-tools/PatcherProgress.h"

namespace {

const QString kSavedSuffix = QStringLiteral(".~~");
const QString kRunningSuffix = QStringLiteral(".RUNNING");
const QString kSavedMask = QStringLiteral("*.~~");
// Both values are in bytes: the reserve is the margin below which the drive is asked again, the
// other the estimate used when the drive gives no answer.
constexpr qint64 kSpaceReserve = 10000000;
constexpr qint64 kAssumedSpace = 2000000000;
constexpr quint8 kLockSeconds = 2;
constexpr quint8 kRelockSeconds = 1;

QString OkText(bool pOK) { return pOK ? QStringLiteral("OK") : QStringLiteral("NOK"); }

// The target folder may not exist yet, so the path is climbed to the nearest existing folder,
// which is on the drive that will take the files. A result of -1 means unknown, and
// RefreshFreeSpace then assumes enough space.
qint64 StorageFreeSpace(const QString& pPath) {
  QString lPath = pPath;
  while (!lPath.isEmpty() && !QFileInfo::exists(lPath)) lPath = QFileInfo(QDir::cleanPath(lPath)).path();
  const QStorageInfo lInfo(lPath);
  return lInfo.isValid() ? lInfo.bytesAvailable() : -1;
}

bool StartDetached(const QString& pProgram) {
  return QProcess::startDetached(pProgram, {}, QFileInfo(pProgram).absolutePath());
}

// A version with three decimals, halves away from zero: 2.5 gives "2.500".
QString VersionInfoText(TUpdateVersion pVersion) {
  // The number counts ten-thousandths, so 12345 becomes 1235 thousandths and then "1.235".
  // Negative values are rounded on their absolute amount, since adding 5 to them directly would
  // round the other way.
  const qint64 lThousandths = pVersion >= 0 ? (pVersion + 5) / 10 : -((-pVersion + 5) / 10);
  const qint64 lAbs = qAbs(lThousandths);
  // The sign is written on its own because the whole part loses it below one: -5 becomes -1
  // thousandth and has to read "-0.001".
  return (lThousandths < 0 ? QStringLiteral("-") : QString()) + QString::number(lAbs / 1000) +
         QLatin1Char('.') + QStringLiteral("%1").arg(lAbs % 1000, 3, 10, QLatin1Char('0'));
}

// The history marker of a package below its target base.
QString MarkerPath(const QString& pTargetBase, const tUpdateZIPHandle& pHandle) {
  // An existing History folder is used in the spelling found on disk; failing that, the folder
  // part of the version file's name is taken. "History/A.ini" gives "History/A.ini.RUNNING" below
  // the base. The path must match what the extraction wrote, since FinishPackage renames or
  // deletes the marker by it.
  QString lHistory = FindHistoryFolder(pTargetBase);
  if (lHistory.isEmpty())
    lHistory = WithTrailingSlash(pTargetBase) + pHandle.UpdateVersionFile().section(QLatin1Char('/'), 0, 0) +
               QLatin1Char('/');
  return lHistory + pHandle.UpdateVersionFile().section(QLatin1Char('/'), 1) + kRunningSuffix;
}

bool SamePath(const QString& pA, const QString& pB) {
  // Compares the text of the paths after tidying separators and dots; letter case counts and links
  // are not resolved.
  return QDir::cleanPath(NormalizePathSeparators(pA)) == QDir::cleanPath(NormalizePathSeparators(pB));
}

// Tells UpdateVersionInfo whether the package has already saved a file, in which case the original
// lies under the saved name and must not be overwritten.
bool IsRecorded(const tUpdateRollbackController& pController, const QString& pTarget) {
  for (const auto& lEntry : pController.FileList())
    if (SamePath(lEntry->OriginalPath(), pTarget)) return true;
  return false;
}

// What a merge cut off left beside the release's databases.
void RemoveMergeLeftovers(const QString& pTargetBase) {
  const QString lDB = ResolveFileNoCase(pTargetBase, QStringLiteral("DB/"));
  if (!lDB.isEmpty()) TMergeFiles::RemoveLeftovers(lDB);
}

bool HasMarker(const QString& pFolder) {
  const QString lHistory = FindHistoryFolder(pFolder);
  return !lHistory.isEmpty() && !FindUpdateFiles(lHistory, QStringLiteral("*") + kRunningSuffix).isEmpty();
}

// Looks through the sub folders at every depth but not at pFolder itself, which HasMarkerAbove
// covers. pFolder must end with a slash, because the names are appended to it directly.
bool HasMarkerBelow(const QString& pFolder) {
  for (const QString& lName : FindUpdateSubFolders(pFolder)) {
    const QString lSub = pFolder + lName + QLatin1Char('/');
    if (HasMarker(lSub) || HasMarkerBelow(lSub)) return true;
  }
  return false;
}

// A marker at the folder or above it owns the saved files there.
bool HasMarkerAbove(const QString& pFolder) {
  // The walk starts with the folder itself, so "/a/b" is asked first, then "/a" and then "/". At
  // the root path() returns its own argument, which ends the loop.
  for (QString lFolder = QDir::cleanPath(pFolder);; lFolder = QFileInfo(lFolder).path()) {
    if (HasMarker(WithTrailingSlash(lFolder))) return true;
    if (lFolder == QFileInfo(lFolder).path()) return false;
  }
}

// Saved files that no marker owns are what a clean-up cut off left behind.
// They go: a later rollback would take them for its own and restore them.
int RemoveUnownedSavedFiles(const QString& pFolder) {
  // A marker here or above means that every saved file below may be needed for a rollback, so
  // nothing is touched. Without one below either, the whole tree is cleaned in one go. With a
  // marker somewhere below, this folder's own files go and each sub folder is judged by the same
  // rule, so the marked folder is left alone while its neighbours are cleaned.
  const QString lFolder = WithTrailingSlash(pFolder);
  if (HasMarkerAbove(lFolder)) return 0;
  int lCount = 0;
  if (!HasMarkerBelow(lFolder)) {
    tUpdateRollbackController lLeftovers;
    if (!lLeftovers.BuildFilelistFromPath(lFolder, kSavedMask) || lLeftovers.FileList().empty()) return 0;
    lLeftovers.DeleteRollbackFiles();
    // This is the number of saved files found; whether each deletion succeeded is not part of it.
    return int(lLeftovers.FileList().size());
  }
  for (const QString& lSaved : FindUpdateFiles(lFolder, kSavedMask))
    if (!QFileInfo(lSaved).fileName().startsWith(QLatin1Char('.')) && ForceDeleteFile(lSaved)) ++lCount;
  for (const QString& lName : FindUpdateSubFolders(lFolder))
    lCount += RemoveUnownedSavedFiles(lFolder + lName);
  return lCount;
}

}  // namespace

// What one package's installation keeps.
struct TTQ55Patcher::TPackageRun {
  explicit TPackageRun(const QString& pStoragePath) : vStoragePath(pStoragePath) {}

  QString vStoragePath;  // the package in the update storage
  // The folder goes with this object at the end of the package, whatever the outcome. It is
  // declared before vHandle, and members are destroyed in reverse order, so the archive handle is
  // gone before the folder with its file is removed.
  QTemporaryDir vPrivate{GetTempFolder() + QStringLiteral("Menderby-XXXXXX")};
  QString vCopyPath;  // the checked copy in vPrivate, read from here on
  tUpdateZIPHandle vHandle;
  TInstallKind vKind = TInstallKind::ikCopy;
  QString vLogPrefix;
  QString vTargetBase;
  // Set by ExtractMarker once the marker is on disk and empty until then.
  QString vMarker;
  QString vWorkFolder;
  // Lists every file saved so far with its original path; FinishPackage uses it either to delete
  // the saved files or to restore them.
  tUpdateRollbackController vRollback;
  // Starting at 0 makes the first file ask the drive.
  qint64 vFreeEstimate = 0;
};

// ---- start --------------------------------------------------------------------

TTQ55Patcher::TTQ55Patcher(TTQ55PatcherView* pMainForm, const QStringList& pArguments)
    : vForm(pMainForm),
      vCMD(std::make_unique<TCommandLineController>(pArguments, QStringLiteral(":"), QStringLiteral("/"))),
      vLangController(std::make_unique<TLangStringController>()),
      vLockList(std::make_unique<TFileLockList>()),
      vFreeSpace(StorageFreeSpace),
      vStarter(StartDetached) {
  // The view calls back into this object for its texts and for starting the program, so the
  // destructor has to take both functions away again.
  vForm->SetOnGetLString([this](const QString& pKey, const QString&, const QString& pDefault) {
    return GetLString(pKey, pDefault);
  });
  vForm->SetOnStartTQ55([this] { StartMainProgram(); });
  vUpdater = std::make_unique<tLMRUpdateController>(GetSWType());
  CreatePathController();
}

// The view belongs to the caller and lives on, so the callbacks that capture this object are
// removed before its members go. The program locks are released first, and the log ends last.
TTQ55Patcher::~TTQ55Patcher() {
  vLockList->Clear();
  vForm->SetOnStartTQ55(nullptr);
  vForm->SetOnGetLString(nullptr);
  TLogInfo::StopLog();
}

void TTQ55Patcher::CreatePathController() { vPathController = std::make_unique<TLMRPathController>(); }

QString TTQ55Patcher::Caller() const { return vCMD->GetValue(QStringLiteral("Caller")); }

bool TTQ55Patcher::IsRollbackCall() const { return vCMD->KeyExists(QStringLiteral("ROLLBACK")); }

QString TTQ55Patcher::GetLString(const QString& pKey, const QString& pDefault) const {
  return vLangController ? vLangController->LString(pKey, vLangISO, pDefault) : pDefault;
}

void TTQ55Patcher::AddWorkflowInfo(const QString& pText) { vForm->AddWorkflowInfo(pText); }

void TTQ55Patcher::Log(const QString& pText) const { TLogInfo::AddLog(pText); }

// Asked right before a step that changes the disk and joined to it with "&&", so a refusal skips
// the step and takes the same path as its failure. Without a check function every step is allowed.
bool TTQ55Patcher::StepAllowed(const QString& pStep) const { return !vStepCheck || vStepCheck(pStep); }

// The order matters: the path controller comes before whatever needs a folder, the log before the
// steps that write to it, and the texts before the view is asked to set its strings. The locks
// come last, so an earlier failure returns without holding any.
bool TTQ55Patcher::Init() {
  const QString lPath = vCMD->GetValue(QStringLiteral("Path"));
  const QString lProgram = lPath.isEmpty() ? QString() : WithTrailingSlash(NormalizePathSeparators(lPath));
  const QString lRelease = vCMD->GetValue(QStringLiteral("Release"));
  const bool lBailiff = vCMD->KeyExists(QStringLiteral("StartPatcherBailiff"));
  vLangISO = vCMD->GetValue(QStringLiteral("LAISO"));
  const QString lAlternate = vCMD->GetValue(QStringLiteral("AlternateUpdatesPath"));
  vDeleteUpdatesAfterInstall =
      vCMD->GetValue(QStringLiteral("DeleteUpdatesAfterInstall")) == QLatin1String("1");
  vDebugMode = vCMD->KeyExists(QStringLiteral("Debug"));

  // The release names a folder of the data folder, so it must be a plain name.
  if (lProgram.isEmpty() || lRelease.isEmpty() || !IsPlainName(lRelease) || vLangISO.isEmpty() || !lBailiff) {
    vForm->StartMessage(QStringLiteral("Error starting TQ 55 Patcher. Missing Parameters!"));
    return false;
  }
  if (!vPathController->Init(lProgram)) {
    vForm->StartMessage(QStringLiteral("Error starting TQ 55 Patcher. Cannot initialize program path!"));
    return false;
  }
  const QString lMain = vPathController->ProgramPath() + vPathController->CatalogApplicationFilename();
  if (!QFileInfo(lMain).isFile()) {
    vForm->StartMessage(QStringLiteral("Error: ") + vPathController->CatalogApplicationFilename() +
                        QStringLiteral(" not found at ") + vPathController->ProgramPath());
    return false;
  }
  StartLog();
  // The patcher runs as a copy in the update storage, where no conversion
  // program lies beside it: an Access difference database is read by the
  // installation's own.
  const QString lConverter = vPathController->ProgramPath() + QLatin1String(kMdbConvertProgram);
  // Set when the installation has the program and it can be run; otherwise the converter's own
  // setting stays as it is.
  if (QFileInfo(lConverter).isExecutable()) tAccessConverter::SetHelperPath(lConverter);
  if (!lAlternate.isEmpty()) vPathController->SetAlternateUpdateBasePath(lAlternate);
  if (vDebugMode && !vPathController->AllUsersPathBase().isEmpty())
    vLangController->SetMissingTextsXML(
        GetFreeFilename(vPathController->AllUsersPathBase() + QStringLiteral("MissingTexts_Menderby.XML")));
  if (!vLangController->AddLSDataPath(vPathController->ProgramPath() + QStringLiteral("Common/Texts/"), 2)) {
    vForm->StartMessage(QStringLiteral("Error initializing language data"));
    return false;
  }
  vLangController->SetOnGetCurrentLanguage([this] { return vLangISO; });
  // Release and alternate update folder are set by now, because both update lists below are built
  // from this path controller.
  vPathController->SetVersion(lRelease);
  vForm->SetLangStrings();
  if (!vUpdater->BuildInstalledUpdatesList(*vPathController) ||
      !vUpdater->BuildLocalUpdatesList(*vPathController))
    return false;
  return TakeLocks();
}

void TTQ55Patcher::StartLog() {
  const QString lFolder = vPathController->LogfilePath();
  // Without a usable log folder or a free name the patcher goes on without starting a log; a
  // missing log does not stop an installation.
  if (lFolder.isEmpty() || !QDir().mkpath(lFolder)) return;
  const QString lName = TLogFileController::ClaimNewLogfile(
      TLogFileController(lFolder).GetNewLogfileName(QStringLiteral("Menderby")));
  if (lName.isEmpty()) return;
  TLogInfo::SetLogFile(lName);
  // The claimed file is empty and ours: the log starts it anew.
  TLogInfo::SetLogParam(true, false);
  TLogInfo::StartLog();
  AddSystemLogHeader(QStringLiteral("TQ55 Patcher V2"), *vPathController);
}

// Each lock is put into vLockList before it is tried and stays there, so DoCopyUpdate can later
// find the lock of a file it replaces. After a failure the locks already taken are held until the
// list is cleared, which the destructor does at the latest.
bool TTQ55Patcher::TakeLocks() {
  const TLMRPathController& lPaths = *vPathController;
  const std::pair<QString, TLockedProgram> kLocks[] = {
      {lPaths.ProgramPath() + lPaths.CatalogApplicationFilename(), TLockedProgram::lpMain},
      {lPaths.ProgramPath() + lPaths.TidewellEXEFilename(), TLockedProgram::lpTidewell},
      {lPaths.ProgramPath() + QStringLiteral("DLL/") + lPaths.DataAccessDLLFilename(),
       TLockedProgram::lpDataAccessDLL}};
  for (const auto& [lFile, lProgram] : kLocks) {
    auto lNew = std::make_unique<TFileLock>(lFile);
    if (vLockWait) lNew->SetWaitFunction(vLockWait);
    TFileLock* lLock = vLockList->Add(std::move(lNew));
    // Waits up to kLockSeconds; the first file that stays locked ends the start with a message
    // naming that program's text.
    if (lLock->Lock(kLockSeconds)) continue;
    Log(QStringLiteral("TQ55Patcher\tINITIALIZE\tERROR: ") + lFile + QStringLiteral(" locked"));
    const TProgramLockText lText = ProgramLockText(lProgram);
    vForm->ModalInfo(GetLString(lText.vKey, lText.vDefault));
    return false;
  }
  return true;
}

bool TTQ55Patcher::StartProgram(const QString& pProgram) const { return vStarter && vStarter(pProgram); }

void TTQ55Patcher::StartMainProgram() {
  // The program file is itself among the locked files, so the locks have to go before it is
  // started.
  vLockList->Clear();
  StartProgram(vPathController->ProgramPath() + vPathController->CatalogApplicationFilename());
}

// ---- progress -----------------------------------------------------------------

void TTQ55Patcher::WorkProgress(qint64 pTotal, qint64 pDone) {
  // When the calculation gives nothing, because the total or the step maximum is 0, both bars keep
  // their last values.
  if (const auto lBars = WorkProgressBars(pTotal, pDone, vCompleteStepCount, vCompleteStepMax)) {
    vForm->SetPartProgress(QString(), lBars->vPart);
    vForm->SetFullProgress(QString(), lBars->vFull);
  }
}

void TTQ55Patcher::CopyProgress(double pTotal, double pDone) {
  if (const auto lBars = CopyProgressBars(pTotal, pDone, vCompleteStepCount, vCompleteStepMax)) {
    vForm->SetPartProgress(QString(), lBars->vPart);
    vForm->SetFullProgress(QString(), lBars->vFull);
  }
}

void TTQ55Patcher::MergeProgress(qint64 pCurrentFile, qint64 pTableCount, qint64 pCurrentTable,
                                 qint64 pRecordCount, qint64 pCurrentRecord, const QString& pFileName,
                                 const QString& pTableName) {
  // Each database of the merge is a step of the package.
  if (pCurrentFile != vIMergeFileIndex) {
    // InstallUpdates does not see this index; DoDiffDBUpdate sets it to -1 before a merge, so the
    // first report, for file 0, already counts as a new step. MergeProgressBars relies on the
    // raised count and takes one off again.
    vIMergeFileIndex = pCurrentFile;
    ++vCompleteStepCount;
  }
  if (const auto lBars = MergeProgressBars(pTableCount, pCurrentTable, pRecordCount, pCurrentRecord,
                                           vCompleteStepCount, vCompleteStepMax)) {
    vForm->SetPartProgress(QString(), lBars->vPart);
    vForm->SetFullProgress(pFileName + QStringLiteral(" (") + pTableName + QLatin1Char(')'), lBars->vFull);
  }
}

// ---- installation ---------------------------------------------------------------

void TTQ55Patcher::InstallUpdates() {
  Log(QStringLiteral("TQ 55 Patcher\tStart install all updates"));
  // Also when nothing is due: the folders the packages install into lose
  // the saved files of an update whose clean-up was cut off.
  int lLeftovers = 0;
  // The three folders are the roots packages install below, so one pass over each covers the
  // targets of all kinds. RemoveUnownedSavedFiles leaves whatever a marker still claims for the
  // rollback.
  for (const QString& lFolder : {vPathController->ProgramPath(), vPathController->DataPath(),
                                 vPathController->CommonConfiguratorsBasePath()})
    if (!lFolder.isEmpty()) lLeftovers += RemoveUnownedSavedFiles(lFolder);
  if (lLeftovers > 0)
    Log(QStringLiteral("TQ 55 Patcher\tSaved files of finished updates removed\t") +
        QString::number(lLeftovers));
  const std::unique_ptr<tLocalUpdateList> lList = vUpdater->CreateUpdateInstallList();
  if (!lList) {
    Log(QStringLiteral("TQ 55 Patcher\tCreation of Patchlist failed"));
  } else {
    AddWorkflowInfo(GetLString(QStringLiteral("IDUPDATE_StartAllPatchInstallation"),
                               QStringLiteral("Beginne Aktualisierungen")));
    bool lAllOK = true;
    // The run ends at the first package that fails, so the ones after it in the list are not
    // installed on top of an incomplete state.
    for (int i = 0; lAllOK && i < lList->Count(); ++i) {
      tUpdateZIPInfo* lUpdate = lList->Items(i);
      Log(QStringLiteral("TQ 55 Patcher\tStart Installation ") + lUpdate->ZIPPath());
      vForm->SetFullProgress(QStringLiteral(" "), 0);
      vForm->SetPartProgress(QStringLiteral(" "), 0);
      vCompleteStepCount = 0;
      AddWorkflowInfo(FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_TQ55Patcher_StartInstallInfo"),
                                                  QStringLiteral("Installiere %s")),
                                       {QFileInfo(lUpdate->ZIPPath()).fileName()}));
      lAllOK = InstallSingleUpdate(lUpdate);
      if (!lAllOK) {
        Log(QStringLiteral("TQ 55Patcher\tInstallation NOK"));
        break;
      }
      Log(QStringLiteral("TQ 55Patcher\tInstallation OK"));
      // The package in the storage is deleted only after its installation became final. A failed
      // deletion is logged and does not turn the result into a failure.
      if (vDeleteUpdatesAfterInstall) {
        Log(ForceDeleteFile(lUpdate->ZIPPath()) ? QStringLiteral("TQ 55Patcher\tZIP-File deleted")
                                                : QStringLiteral("TQ 55Patcher\tERROR deleting ZIP-File"));
      } else {
        Log(QStringLiteral("TQ 55Patcher\tZIP-File NOT deleted (Setting)"));
      }
    }
    AddWorkflowInfo(
        lAllOK ? GetLString(QStringLiteral("IDUPDATE_EndAllPatchInstallation"),
                            QStringLiteral("Alle Aktualisierungen wurden erfolgreich durchgeführt"))
               : GetLString(QStringLiteral("IDUPDATE_ErorAllPatchInstallation"),
                            QStringLiteral("Nicht alle Aktualisierungen wurden erfolgreich durchgeführt!")));
  }
  Log(QStringLiteral("TQ 55 Patcher\tEnd install all updates"));
  vForm->FlashUntilActive();
}

// The package as the update tool checked it: copied into a folder of this
// run alone while its digest is taken, so that what was checked is what is
// installed, whatever happens to the shared storage meanwhile.
bool TTQ55Patcher::CheckedPrivateCopy(const tUpdateZIPInfo& pUpdate, TPackageRun& pRun) {
  const QString lName = QFileInfo(pUpdate.ZIPPath()).fileName();
  const QString lListFile = TCheckedPackageList::DefaultFileName(*vPathController);
  TCheckedPackageList lChecked;
  QByteArray lDigest;
  qint64 lSize = 0;
  pRun.vCopyPath = pRun.vPrivate.path() + QLatin1Char('/') + lName;
  const bool lCopied =
      pRun.vPrivate.isValid() && CopyAndHash(pUpdate.ZIPPath(), pRun.vCopyPath, lDigest, lSize);
  // Name, size and digest must all be found in the list. The size and digest were taken from the
  // bytes that went into the private copy, not from a second reading of the storage. A missing or
  // unreadable list refuses the package just like a wrong digest.
  if (lCopied && !lListFile.isEmpty() && lChecked.Load(lListFile) && lChecked.Contains(lName, lSize, lDigest))
    return true;
  Log(QStringLiteral("TQ 55 Patcher\tPackage not checked\t") + pUpdate.ZIPPath() +
      (lCopied ? QStringLiteral("\tSHA-256 ") + QString::fromLatin1(lDigest)
               : QStringLiteral("\tnot readable")));
  AddWorkflowInfo(FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_PATCHER_PackageNotChecked"),
                                              QStringLiteral("Das Paket %s ist nicht geprüft und wird nicht "
                                                             "installiert.")),
                                   {lName}));
  return false;
}

bool TTQ55Patcher::InstallSingleUpdate(tUpdateZIPInfo* pUpdate) {
  if (!pUpdate) return false;
  // Holds everything the installation needs and ends with this function, which also removes the
  // private copy.
  TPackageRun lRun(pUpdate->ZIPPath());
  if (!CheckedPrivateCopy(*pUpdate, lRun)) return false;
  // The copy is opened, not the file in the storage, since the check holds for the copy's bytes;
  // the storage path serves from here on for messages and for the work folder's name.
  if (!lRun.vHandle.Init(lRun.vCopyPath)) {
    Log(QStringLiteral("TQ 55 Patcher\tPackage not opened\t") + pUpdate->ZIPPath());
    return false;
  }
  const tUpdateInfo& lInfo = lRun.vHandle.UpdateInfo();
  QString lError;
  // An empty base is a refusal. It is settled before the kinds part ways, so the three update
  // methods can rely on a base that ends with a slash.
  lRun.vTargetBase = PatcherTargetBase(*vPathController, lInfo.UpdateType(), lInfo.UpdateDST(),
                                       lInfo.UpdateRelease(), &lError);
  if (lRun.vTargetBase.isEmpty()) {
    Log(QStringLiteral("TQ 55 Patcher\tPackage refused\t") + pUpdate->ZIPPath() + QLatin1Char('\t') + lError);
    AddWorkflowInfo(FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_PATCHER_PackageRefused"),
                                                QStringLiteral("Das Paket %s ist fehlerhaft: %s")),
                                     {QFileInfo(pUpdate->ZIPPath()).fileName(), lError}));
    return false;
  }
  lRun.vKind = InstallKindOf(lInfo.UpdateDST());
  switch (lRun.vKind) {
    case TInstallKind::ikDiffDB:
      lRun.vLogPrefix = QStringLiteral("DO DiffDB Update");
      return DoDiffDBUpdate(lRun);
    case TInstallKind::ikReplace:
      lRun.vLogPrefix = QStringLiteral("DO Replace Update");
      return DoReplaceUpdate(lRun);
    case TInstallKind::ikCopy:
      break;
  }
  lRun.vLogPrefix = QStringLiteral("DO Copy Update");
  return DoCopyUpdate(lRun);
}

// The opening every kind shares: file list, the check of every entry and
// of the target base. Nothing has changed on disk when it fails.
bool TTQ55Patcher::OpenPackage(TPackageRun& pRun, const QString& pFilter) {
  const QString& lPrefix = pRun.vLogPrefix;
  Log(lPrefix + QStringLiteral("\tStart"));
  AddWorkflowInfo(pRun.vStoragePath);
  Log(lPrefix + QLatin1Char('\t') + pRun.vStoragePath);
  AddWorkflowInfo(pRun.vHandle.UpdateInfo().GetText(vLangISO));
  AddWorkflowInfo(
      GetLString(QStringLiteral("IDUPDATE_PATCHER_CreateFileList"), QStringLiteral("Erzeuge Dateiliste")));
  Log(lPrefix + QStringLiteral("\tCreate Filelist"));
  // The filter is "*" for copy and replace and "DIFF.*" for difference databases, which leaves
  // other entries of such a package out of the list.
  if (!pRun.vHandle.GenerateFilelist(pFilter)) {
    AddWorkflowInfo(GetLString(QStringLiteral("IDUPDATE_PATCHER_CreateFileListError"),
                               QStringLiteral("Fehler beim Erzeugen der Dateiliste")));
    Log(lPrefix + QStringLiteral("\tError creating Filelist"));
    return false;
  }
  QString lError;
  if (!CheckPackageEntries(pRun.vHandle.FileList(), pRun.vTargetBase, pRun.vKind, &lError)) {
    Log(lPrefix + QStringLiteral("\tEntry refused\t") + lError);
    AddWorkflowInfo(FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_PATCHER_PackageRefused"),
                                                QStringLiteral("Das Paket %s ist fehlerhaft: %s")),
                                     {QFileInfo(pRun.vStoragePath).fileName(), lError}));
    return false;
  }
  // Comes last because it is the first step that may delete something, and a package refused for
  // one of its entries should not get that far.
  return PrepareTargetBase(pRun);
}

// Saved files below the target base belong to a half-installed update
// while a marker owns them; then this package waits for that rollback.
// Otherwise they go before this package's marker appears.
bool TTQ55Patcher::PrepareTargetBase(TPackageRun& pRun) {
  // Target bases can lie inside each other, so both directions are asked. A replace package cut
  // off below the program folder leaves its marker in the release folder; a copy package for the
  // program folder finds it below, and a package for the release folder finds it at its own base.
  if (HasMarkerAbove(pRun.vTargetBase) || HasMarkerBelow(pRun.vTargetBase)) {
    Log(pRun.vLogPrefix + QStringLiteral("\tUnfinished update found below\t") + pRun.vTargetBase);
    AddWorkflowInfo(GetLString(QStringLiteral("IDUPDATE_PATCHER_RollbackPending"),
                               QStringLiteral("Eine unvollständige Aktualisierung muss zuerst zurückgesetzt "
                                              "werden.")));
    return false;
  }
  RemoveUnownedSavedFiles(pRun.vTargetBase);
  return true;
}

// From here on the disk shows an unfinished installation, so this must come before the first file
// is moved. When it fails, the callers return without FinishPackage, since nothing has been saved
// that would need a rollback.
bool TTQ55Patcher::ExtractMarker(TPackageRun& pRun, const QString& pLogPrefix) {
  const bool lOK =
      StepAllowed(QStringLiteral("marker")) && pRun.vHandle.ExtractHistroyInfoAsRunning(pRun.vTargetBase);
  // Worked out after the extraction, so that a History folder the extraction has just created is
  // found.
  pRun.vMarker = lOK ? MarkerPath(pRun.vTargetBase, pRun.vHandle) : QString();
  AddWorkflowInfo(
      GetLString(QStringLiteral("IDUPDATE_PATCHER_StartCopyUpdate"), QStringLiteral("Kopiere Dateien")));
  Log(pLogPrefix + QStringLiteral("\tSet INI File as RUNNING\t") + OkText(lOK));
  if (!lOK)
    AddWorkflowInfo(GetLString(QStringLiteral("IDUPDATE_PATCHER_IniFileExtractError"),
                               QStringLiteral("Fehler beim Erstellen der History-Datei")));
  return lOK;
}

// The bars, the steps and the rollback controller of a package's files.
void TTQ55Patcher::BeginPackageFiles(TPackageRun& pRun, const QString& pLogPrefix, int pStepMax,
                                     qsizetype pFiles) {
  Log(pLogPrefix + QStringLiteral("\tTargetpath\t") + pRun.vTargetBase);
  vForm->SetFullProgress(QStringLiteral(" "), 0);
  vForm->SetPartProgress(QStringLiteral(" "), 0);
  vCompleteStepCount = 0;
  // The divisor of the full bar. Each finished step must raise vCompleteStepCount by one, or the
  // bar ends short of 100 or beyond it; pFiles is used for the log alone.
  vCompleteStepMax = pStepMax;
  Log(pLogPrefix + QStringLiteral("\tFile count\t") + QString::number(pFiles));
  pRun.vRollback.SetOnGetLString([this](const QString& pKey, const QString&, const QString& pDefault) {
    return GetLString(pKey, pDefault);
  });
  pRun.vFreeEstimate = 0;
}

// The free-space rule: before each file the estimate is asked of the
// drive again when it is below the file's size and a reserve.
void TTQ55Patcher::RefreshFreeSpace(TPackageRun& pRun, qint64 pSize) {
  // With an estimate of 15000000 bytes left and a file of 6000000, the sum of 16000000 is above it
  // and the drive is asked again. Many small files on a large drive therefore need a single query.
  if (pRun.vFreeEstimate >= pSize + kSpaceReserve) return;
  const qint64 lFree = vFreeSpace ? vFreeSpace(pRun.vTargetBase) : -1;
  if (lFree < 0) {
    Log(QStringLiteral("DO copy Update\tcannot evaluate free space, asume enough space"));
    pRun.vFreeEstimate = kAssumedSpace;
  } else {
    pRun.vFreeEstimate = lFree;
  }
}

// A file fits when it is smaller than the estimate, which it then uses up.
bool TTQ55Patcher::TakeFreeSpace(TPackageRun& pRun, qint64 pSize) {
  // A file as large as the estimate does not fit. The full size is taken off even when a target is
  // replaced, because the old file stays on the disk under its saved name until the package ends.
  if (pSize >= pRun.vFreeEstimate) return false;
  pRun.vFreeEstimate -= pSize;
  return true;
}

void TTQ55Patcher::ShowDiskSpaceError(const TPackageRun& pRun) {
  QString lPath = pRun.vTargetBase;
  // The base may not exist yet, so the nearest existing folder stands in for it when the drive's
  // root is shown. The last condition ends the climb where path() returns its own argument.
  while (!lPath.isEmpty() && !QFileInfo::exists(lPath) && lPath != QFileInfo(QDir::cleanPath(lPath)).path())
    lPath = QFileInfo(QDir::cleanPath(lPath)).path();
  vForm->ModalInfo(FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_ImportFileDiskSpacError"),
                                               QStringLiteral("Nicht genug Festplattenplatz auf %s")),
                                    {QStorageInfo(lPath).rootPath()}));
}

// The free-space rule and the lines of a file about to be installed.
void TTQ55Patcher::BeginFile(TPackageRun& pRun, const tUpdateFileEntry& pEntry, const QString& pLogPrefix) {
  // Comes before the log line so that the space written there, in units of 1000000 bytes, is the
  // one the file is measured against.
  RefreshFreeSpace(pRun, pEntry.FileSize());
  Log(pLogPrefix + QStringLiteral("\tDiskspace\t") + QString::number(pRun.vFreeEstimate / 1000000) +
      QStringLiteral(" MB"));
  vForm->SetFullProgress(QFileInfo(pEntry.PathInZIP()).fileName(), -1);
  Log(pLogPrefix + QStringLiteral("\tFile\t") + pEntry.PathInZIP());
}

// The entry's new file in its place, when the disk has room for it.
bool TTQ55Patcher::PutFile(TPackageRun& pRun, const tUpdateFileEntry& pEntry, const QString& pLogPrefix) {
  // The caller must have put the old file aside and recorded it, since the extraction does not
  // write over an existing target. The size is not given back when the extraction fails, because
  // the package then ends.
  if (!TakeFreeSpace(pRun, pEntry.FileSize())) {
    ShowDiskSpaceError(pRun);
    return false;
  }
  if (ExtractEntry(pRun, pEntry, pEntry.TargetFilePath(), EntryFileMode(pEntry.ZFInfo()))) return true;
  Log(pLogPrefix + QLatin1Char('\t') + pEntry.PathInZIP() + QStringLiteral("\tfail"));
  return false;
}

bool TTQ55Patcher::ExtractEntry(TPackageRun& pRun, const tUpdateFileEntry& pEntry, const QString& pTarget,
                                quint32 pMode) {
  if (!StepAllowed(QStringLiteral("extract"))) return false;
  TZIPControllerZF& lZIP = pRun.vHandle.ZIPHook();
  // The archive is opened for the first entry and stays open for the following ones; FinishPackage
  // closes it.
  if (!lZIP.GetActive() && !lZIP.OpenArchive(TZIPController::fmOpenRead)) return false;
  QString lError;
  const bool lOK = ExtractEntryAsNewFile(
      lZIP, pEntry.ZFInfo(), pTarget, pMode, [this](int pPercent) { WorkProgress(100, pPercent); }, &lError);
  if (!lOK) Log(pRun.vLogPrefix + QStringLiteral("\textract\t") + pTarget + QLatin1Char('\t') + lError);
  return lOK;
}

// Deletes a saved file the target already has, asking while that fails.
bool TTQ55Patcher::DeleteOldSavedFile(const QString& pSaved, const QString& pLogPrefix) {
  // The saved name must be free, because neither the rename nor the creation of the empty saved
  // file replaces an existing file.
  if (!QFileInfo::exists(pSaved)) return true;
  bool lOK = ForceDeleteFile(pSaved);
  // Repeats as long as the user chooses to retry; giving up makes the file, and with it the
  // package, fail.
  while (
      !lOK &&
      vForm->MessageAbortRetry(FillPlaceholders(
          GetLString(QStringLiteral("IDUPDATE_FileExistsAndDeleteError"),
                     QStringLiteral("Die Datei %s\r\nexistiert bereits und konnte nicht gelöscht werden.")),
          {pSaved})))
    lOK = ForceDeleteFile(pSaved);
  Log(pLogPrefix +
      (lOK ? QStringLiteral("\tDelete existing File\t")
           : QStringLiteral("\tERROR deleting existing File\t")) +
      pSaved);
  return lOK;
}

bool TTQ55Patcher::RenameUnlocked(const QString& pSource, const QString& pTarget) {
  // On Linux a rename succeeds even while another process has the file open, so the lock has to be
  // asked for explicitly. A lock held by this patcher does not count as foreign.
  if (TFileLock(pSource).HasForeignLock()) return false;
  return RenameNoReplace(pSource, pTarget);
}

bool TTQ55Patcher::DoCopyUpdate(TPackageRun& pRun) {
  // The entries are checked before the marker is written, so a refused package leaves no marker
  // behind.
  if (!OpenPackage(pRun, QStringLiteral("*")) || !ExtractMarker(pRun, QStringLiteral("DO copy Update")))
    return false;
  const tUpdateFileList& lFiles = pRun.vHandle.FileList();
  BeginPackageFiles(pRun, QStringLiteral("DO copy Update"), int(lFiles.size()), lFiles.size());

  bool lOK = true;
  for (const auto& lEntry : lFiles) {
    BeginFile(pRun, *lEntry, QStringLiteral("DO copy Update"));
    const QString lTarget = lEntry->TargetFilePath();
    const QString lSaved = lEntry->TargetSavedFilePath();
    // Asked of the disk again here, since the answer decides between moving a file aside and
    // creating the empty saved file, and the rollback depends on the right choice.
    const bool lExisted = QFileInfo::exists(lTarget);
    lOK = DeleteOldSavedFile(lSaved, QStringLiteral("DO copy Update"));
    TFileLock* lLock = vLockList->Find(lTarget);
    // One of the program files locked by TakeLocks may itself be replaced. Its lock is let go for
    // the exchange and taken again afterwards, and remembering that it was ours avoids locking a
    // file that was not locked before.
    const bool lReleased = lLock && lLock->IsLockedByMe();
    if (lReleased) lLock->Unlock();
    if (lOK && lExisted) {
      // An existing "a.txt" becomes "a.txt.~~", which costs no space and keeps its content whole;
      // the new file then takes the free name.
      lOK = StepAllowed(QStringLiteral("move aside")) && RenameUnlocked(lTarget, lSaved);
      if (!lOK)
        Log(QStringLiteral("DO copy Update\t") + lTarget + QStringLiteral("\tfail copy original file"));
    } else if (lOK) {
      // For a target that did not exist, the empty saved file tells a rollback to remove the new
      // file instead of restoring one.
      lOK = StepAllowed(QStringLiteral("saved marker")) && CreateEmptySavedFile(lSaved);
      if (!lOK) Log(QStringLiteral("DO copy Update\t") + lTarget + QStringLiteral("\tfail create temp file"));
    }
    if (lOK) {
      // Undone by the rollback whether or not the new file arrives.
      pRun.vRollback.AddFile(lSaved, lTarget, lExisted);
      lOK = PutFile(pRun, *lEntry, QStringLiteral("DO copy Update"));
    }
    // Done on failure too, and for the file now standing at the path; the result is not looked at,
    // so the installation goes on without this lock if it cannot be had.
    if (lReleased) lLock->Lock(kRelockSeconds);
    ++vCompleteStepCount;
    if (!lOK) break;
  }
  // Reached after success and failure alike, because from the marker on FinishPackage alone
  // decides between making the package final and rolling it back.
  return FinishPackage(pRun, lOK);
}

bool TTQ55Patcher::DoReplaceUpdate(TPackageRun& pRun) {
  if (!OpenPackage(pRun, QStringLiteral("*"))) return false;
  const QString lWarning = FillPlaceholders(
      GetLString(QStringLiteral("IDUPDATE_PATCHER_ReplaceWarning"),
                 QStringLiteral(
                     "Achtung: Das Update löscht den Inhalt des Verzeichnisses %s \r\nund eventuell darin "
                     "abgespeicherte Projektdateien!")),
      {pRun.vTargetBase});
  // The question comes before the marker and before the first move, so a refusal can simply return
  // with no rollback.
  if (!vForm->MessageYesCancel(lWarning, GetLString(QStringLiteral("IDBUTTON_YES"), QStringLiteral("Ja")),
                               GetLString(QStringLiteral("IDBUTTON_Cancel"), QStringLiteral("Abbrechen")))) {
    AddWorkflowInfo(GetLString(QStringLiteral("IDUPDATE_PATCHER_UpdateCanceledByUser"),
                               QStringLiteral("Das Update wird abgebrochen, Sie können es später erneut "
                                              "durchführen.")));
    Log(QStringLiteral("DO Replace Update\tUpdate Canceled By User at Warning"));
    return false;
  }
  AddWorkflowInfo(lWarning);
  Log(QStringLiteral("DO Replace Update\tWarning accepted By User"));

  const tUpdateFileList& lFiles = pRun.vHandle.FileList();
  // Each file moved aside and each file extracted is one step: 40 old files and 10 new ones make
  // 50. The count is taken before this package's marker exists, which matches the move, as that
  // leaves the marker out.
  const int lStepMax = CountFiles(pRun.vTargetBase) + int(lFiles.size());
  BeginPackageFiles(pRun, QStringLiteral("DO replace Update"), lStepMax, lStepMax);
  AddWorkflowInfo(
      GetLString(QStringLiteral("IDUPDATE_PATCHER_CreateFileList"), QStringLiteral("Erzeuge Dateiliste")));

  // The marker comes first, so that every file moved aside is found by a
  // rollback; the move leaves it where it is.
  if (!ExtractMarker(pRun, QStringLiteral("DO Replace Update"))) return false;
  // BuildDeleteFileList reads this member to leave the marker in place at every depth of its
  // recursion; it is cleared right after, so it holds during the move alone.
  vCurrentMarker = pRun.vMarker;
  bool lOK = BuildDeleteFileList(pRun.vRollback, pRun.vTargetBase);
  vCurrentMarker.clear();
  for (const auto& lEntry : lFiles) {
    if (!lOK) break;
    BeginFile(pRun, *lEntry, QStringLiteral("DO Replace Update"));
    const QString lTarget = lEntry->TargetFilePath();
    const QString lSaved = lEntry->TargetSavedFilePath();
    const bool lExisted = QFileInfo::exists(lTarget);
    // After the move a target is normally gone. If its saved file exists, that holds the old
    // content and must stay; the empty one is created for a target the folder did not have before.
    if (!lExisted && !QFileInfo::exists(lSaved)) {
      lOK = StepAllowed(QStringLiteral("saved marker")) && CreateEmptySavedFile(lSaved);
      if (!lOK)
        Log(QStringLiteral("DO Replace Update\t") + lTarget + QStringLiteral("\tfail create temp file"));
    }
    if (lOK && lExisted) {
      // Only a file the move left (none should be) is saved here.
      lOK = StepAllowed(QStringLiteral("move aside")) && RenameUnlocked(lTarget, lSaved);
    }
    if (lOK) {
      pRun.vRollback.AddFile(lSaved, lTarget, lExisted);
      lOK = PutFile(pRun, *lEntry, QStringLiteral("DO Replace Update"));
    }
    ++vCompleteStepCount;
  }
  return FinishPackage(pRun, lOK);
}

// Has to skip the same names as BuildDeleteFileList, those beginning with a dot, or the full bar
// would not match the steps taken.
int TTQ55Patcher::CountFiles(const QString& pFolder) const {
  const QString lFolder = WithTrailingSlash(pFolder);
  int lCount = 0;
  for (const QString& lFile : FindUpdateFiles(lFolder, QStringLiteral("*")))
    if (!QFileInfo(lFile).fileName().startsWith(QLatin1Char('.'))) ++lCount;
  for (const QString& lName : FindUpdateSubFolders(lFolder)) lCount += CountFiles(lFolder + lName);
  return lCount;
}

bool TTQ55Patcher::BuildDeleteFileList(tUpdateRollbackController& pController, const QString& pFolder) {
  const QString lFolder = WithTrailingSlash(pFolder);
  bool lOK = true;
  // The list is complete before the first rename, so the saved names created in the loop do not
  // turn up in it. An unreadable folder sets lOK to false and ends the move.
  const QStringList lFiles = FindUpdateFiles(lFolder, QStringLiteral("*"), &lOK);
  for (const QString& lFile : lFiles) {
    if (!lOK) break;
    if (QFileInfo(lFile).fileName().startsWith(QLatin1Char('.')) || SamePath(lFile, vCurrentMarker)) continue;
    ++vCompleteStepCount;
    const QString lSaved = lFile + kSavedSuffix;
    vForm->SetPartProgress(QString(), 0);
    lOK = DeleteOldSavedFile(lSaved, QStringLiteral("Build delete file list"));
    if (lOK) {
      // The file's own lock is given up for the rename and not taken again here.
      if (TFileLock* lLock = vLockList->Find(lFile)) lLock->Unlock();
      lOK = StepAllowed(QStringLiteral("move aside")) && RenameUnlocked(lFile, lSaved);
      if (lOK) {
        Log(QStringLiteral("Build delete file list\trename + add to rollback/delete list\t") + lSaved);
        // Recorded only after the rename succeeded. Files moved before a later failure stay aside,
        // and FinishPackage restores them from this list.
        pController.AddFile(lSaved, lFile, true);
      } else {
        Log(QStringLiteral("Build delete file list\t") + lFile + QStringLiteral("\tfail copy original file"));
      }
    }
    vForm->SetPartProgress(QStringLiteral(" "), 100);
    vForm->SetFullProgress(lSaved, vCompleteStepMax > 0 ? vCompleteStepCount * 100 / vCompleteStepMax : -1);
  }
  if (!lOK) return false;
  // Only files are moved, the folders stay. Sub folders follow once all files of this folder are
  // aside, and a failure at any depth ends the whole move.
  for (const QString& lName : FindUpdateSubFolders(lFolder, &lOK)) {
    if (!lOK || !BuildDeleteFileList(pController, lFolder + lName)) return false;
  }
  return lOK;
}

bool TTQ55Patcher::DoDiffDBUpdate(TPackageRun& pRun) {
  if (!OpenPackage(pRun, QStringLiteral("DIFF.*"))) return false;
  // The differences are unpacked where only this run can reach them.
  pRun.vWorkFolder = pRun.vPrivate.path() + QStringLiteral("/work/") +
                     QFileInfo(pRun.vStoragePath).fileName() + QLatin1Char('/');
  // Created before the marker, so a failure here can return without leaving an unfinished
  // installation on record.
  if (!QDir().mkpath(pRun.vWorkFolder)) return false;
  if (!ExtractMarker(pRun, QStringLiteral("DO DiffDB Update"))) return false;
  const tUpdateFileList& lFiles = pRun.vHandle.FileList();
  // Three steps for each database: unpacking, saving the current one and merging. Two databases
  // give 6; after this loop the count is 4, and the first merged database raises it to 5.
  BeginPackageFiles(pRun, QStringLiteral("DO DiffDB Update"), 3 * int(lFiles.size()), lFiles.size());

  bool lOK = true;
  for (const auto& lEntry : lFiles) {
    RefreshFreeSpace(pRun, lEntry->FileSize());
    vForm->SetFullProgress(QFileInfo(lEntry->PathInZIP()).fileName(), -1);
    Log(QStringLiteral("DO DiffDB Update\tFile\t") + lEntry->PathInZIP());
    const QString lWork = pRun.vWorkFolder + lEntry->PathInZIP();
    // The extraction does not write over an existing file, so one with this name in the work
    // folder has to go first.
    if (QFileInfo::exists(lWork) && !ForceDeleteFile(lWork)) {
      Log(QStringLiteral("DO DiffDB Update\tERROR Delete file\t") + lWork);
      AddWorkflowInfo(
          FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_FileDelError"),
                                      QStringLiteral("Die Datei %s\r\nkonnte nicht gelöscht werden!")),
                           {lWork}));
      lOK = false;
    } else if (!TakeFreeSpace(pRun, lEntry->FileSize())) {
      lOK = false;
    } else if (!ExtractEntry(pRun, *lEntry, lWork, 0600)) {
      Log(QStringLiteral("DO copy Update\t") + lEntry->PathInZIP() + QStringLiteral("\tfail"));
      lOK = false;
    }
    ++vCompleteStepCount;
    if (!lOK) break;

    // The current database is saved by a copy: the merge replaces it with
    // one rename when done.
    const QString lCurrent = lEntry->TargetFilePath();
    const QString lSaved = lEntry->TargetSavedFilePath();
    const bool lExisted = QFileInfo::exists(lCurrent);
    if (lExisted) {
      vForm->SetFullProgress(lCurrent, -1);
      const qint64 lSize = QFileInfo(lCurrent).size();
      // The saved copy needs the database's full size a second time, unlike a rename, so it is
      // counted against the free space as well.
      RefreshFreeSpace(pRun, lSize);
      lOK = TakeFreeSpace(pRun, lSize) && StepAllowed(QStringLiteral("save copy")) &&
            CopyToSavedFile(lCurrent, lSaved,
                            [this](double pDone, double pTotal) { CopyProgress(pTotal, pDone); });
      if (!lOK) {
        Log(QStringLiteral("DO copy Update\t") + lCurrent + QStringLiteral("\tSave fail"));
        Log(QStringLiteral("DO DiffDB Update\tERROR Copying\t") + lCurrent + QLatin1Char('\t') + lSaved);
        AddWorkflowInfo(
            FillPlaceholders(GetLString(QStringLiteral("IDUPDATE_FileCopyError"),
                                        QStringLiteral("Die Datei %s konnte nicht nach\r\n%s kopiert "
                                                       "werden.")),
                             {lCurrent, lSaved}));
      }
    } else {
      // A database the merge creates goes again with a rollback.
      lOK = StepAllowed(QStringLiteral("saved marker")) && CreateEmptySavedFile(lSaved);
    }
    // Recorded after the saved file is complete. Should the copy fail, the current database is
    // still unchanged, because the merge has not begun, and there is nothing to restore for it.
    if (lOK) pRun.vRollback.AddFile(lSaved, lCurrent, lExisted);
    ++vCompleteStepCount;
    if (!lOK) break;
  }

  // The merge starts once every difference is unpacked and every current database saved, so a
  // failure in the middle of it can be rolled back for all of them.
  if (lOK) {
    vIMergeFileIndex = -1;
    TDataUpdateController lMerge;
    QString lDB = ResolveFileNoCase(pRun.vTargetBase, QStringLiteral("DB/"));
    // The folder may be missing when the release has no databases yet; the default spelling then
    // matches the one CheckPackageEntries used.
    if (lDB.isEmpty()) lDB = pRun.vTargetBase + QStringLiteral("DB/");
    lOK = StepAllowed(QStringLiteral("merge")) && lMerge.Init(pRun.vWorkFolder, lDB);
    if (lOK) {
      Log(QStringLiteral("DO DiffDB Update\tMerge data"));
      AddWorkflowInfo(
          GetLString(QStringLiteral("IDUPDATE_MergeDatabases"), QStringLiteral("Aktualisiere Datenbanken")));
      // The function refers to lMerge itself, which is valid because the reports come during
      // Execute, while lMerge is still in scope.
      lMerge.SetOnProgress([this, &lMerge](TDBActionController*, quint32, qint32 pCurrentFile,
                                           quint32 pTableCount, qint32 pCurrentTable, qint32 pRecordCount,
                                           qint32 pCurrentRecord) {
        MergeProgress(pCurrentFile, pTableCount, pCurrentTable, pRecordCount, pCurrentRecord,
                      lMerge.CurrentFileName(), lMerge.CurrentTableName());
      });
      lOK = lMerge.Execute(true);
    }
    if (!lOK) {
      Log(QStringLiteral("DO DiffDB Update\tERROR merging data"));
      AddWorkflowInfo(GetLString(QStringLiteral("IDUPDATE_ErrorMergeDatabases"),
                                 QStringLiteral("Fehler beim aktualisieren der Datenbanken")));
    }
  }
  return FinishPackage(pRun, lOK);
}

// Adds the package's version as a new last line: "1.000" and version 15000 give "1.000", a line
// break and "1.500". The outcome is logged but not returned, so a failure here does not make the
// package fail.
void TTQ55Patcher::UpdateVersionInfo(TPackageRun& pRun) {
  const QString lRelease = pRun.vHandle.UpdateInfo().UpdateRelease();
  const QString lBase = WithTrailingSlash(vPathController->CommonConfiguratorsBasePath());
  QString lFolder = ResolveFileNoCase(lBase, lRelease + QLatin1Char('/'));
  if (lFolder.isEmpty()) lFolder = lBase + lRelease + QLatin1Char('/');
  QString lPath = ResolveFileNoCase(lFolder, QStringLiteral("Version.info"));
  if (lPath.isEmpty() || lPath.endsWith(QLatin1Char('/'))) lPath = lFolder + QStringLiteral("Version.info");
  Log(QStringLiteral("Do Update\tUpdate Version.INFO"));
  QString lOld;
  QFile lFile(lPath);
  if (lFile.exists() && lFile.open(QIODevice::ReadOnly)) lOld = Codepage::DecodeWindows1252(lFile.readAll());
  lFile.close();
  Log(QStringLiteral("Do Update\tVersion.INFO old content\t") + lOld);
  const QString lContent =
      lOld + QStringLiteral("\r\n") + VersionInfoText(pRun.vHandle.UpdateInfo().UpdateVersion());
  Log(QStringLiteral("Do Update\tVersion.INFO new content\t") + lContent);

  // Written whole beside the file first; the old file is saved like any
  // file the package replaces, so that a rollback brings it back.
  QDir().mkpath(lFolder);
  // The new content is written under another name first, so the old file keeps its place until the
  // content is complete.
  tNewFileBeside lNewFile(lPath);
  bool lOK =
      StepAllowed(QStringLiteral("version info")) && lNewFile.Write(Codepage::EncodeWindows1252(lContent));
  const QString lSaved = lPath + kSavedSuffix;
  bool lMovedAside = false;
  // If the package itself brought a Version.info, the original is already saved and recorded.
  // Moving the present file aside would then collide with that saved file, so it is just deleted
  // to free the name.
  if (lOK && !IsRecorded(pRun.vRollback, lPath)) {
    const bool lExisted = QFileInfo::exists(lPath);
    lOK = lExisted ? RenameUnlocked(lPath, lSaved) : CreateEmptySavedFile(lSaved);
    lMovedAside = lOK && lExisted;
    if (lOK) pRun.vRollback.AddFile(lSaved, lPath, lExisted);
  } else if (lOK && QFileInfo::exists(lPath)) {
    lOK = ForceDeleteFile(lPath);  // the package's own copy, saved already
  }
  // Commit does not replace an existing file, so the name must have been freed by the steps above.
  if (lOK) lOK = lNewFile.Commit();
  // Without this the configurator would be left with no version list at all, since the package
  // goes on and its saved files are deleted at the end.
  if (!lOK && lMovedAside) RenameNoReplace(lSaved, lPath);
  Log(lOK ? QStringLiteral("Do Update\tVersion.INFO saved")
          : QStringLiteral("Do Update\tVersion.INFO NOT saved"));
}

bool TTQ55Patcher::FinishPackage(TPackageRun& pRun, bool pOK) {
  // The archive is closed on both ways out, before anything is renamed, restored or cleaned up.
  pRun.vHandle.ZIPHook().CloseArchive();
  const bool lDiff = pRun.vKind == TInstallKind::ikDiffDB;
  const QString lSuccessKey = lDiff ? QStringLiteral("IDUPDATE_PATCHER_EndDiffDBUpdate")
                                    : QStringLiteral("IDUPDATE_PATCHER_EndCopyUpdate");
  const QString lFailureKey = lDiff ? QStringLiteral("IDUPDATE_PATCHER_ErrorDiffDBUpdate")
                                    : QStringLiteral("IDUPDATE_PATCHER_ErrorCopyUpdate");
  bool lOK = pOK;
  if (lOK) {
    // A configurator's version list changes inside the package: a rollback
    // until the marker's rename takes it back with the rest.
    if (pRun.vHandle.UpdateInfo().UpdateType() == utConfigurator) UpdateVersionInfo(pRun);
    AddWorkflowInfo(GetLString(lSuccessKey, QStringLiteral("erfolgreich!")));
    // The data has to reach the disk before the marker loses its suffix; otherwise a power failure
    // could leave a marker that calls the package finished beside files that were never written.
    SyncFileSystemOf(pRun.vTargetBase);
    lOK = StepAllowed(QStringLiteral("final marker")) &&
          RenameUnlocked(pRun.vMarker, pRun.vMarker.chopped(kRunningSuffix.size()));
    if (!lOK) Log(pRun.vLogPrefix + QStringLiteral("\tERROR renaming\t") + pRun.vMarker);
  }
  if (lDiff) DeleteFilesByMask(pRun.vWorkFolder, QStringLiteral("*"));
  if (lOK) {
    // Must follow the rename of the marker. If the run is cut off here, saved files without a
    // marker remain, and RemoveUnownedSavedFiles clears them at the next start.
    pRun.vRollback.DeleteRollbackFiles();
  } else {
    AddWorkflowInfo(GetLString(lFailureKey, QStringLiteral("nicht erfolgreich!")));
    AddWorkflowInfo(GetLString(QStringLiteral("IDUPDATE_PATCHER_StartRollback"),
                               QStringLiteral("Beginne Rollback auf vorherige Version")));
    // The rollback moves program files back into place, so the patcher's own locks on them are
    // released first. A difference package works on databases, so the locks stay.
    if (!lDiff) vLockList->Clear();
    pRun.vRollback.SetOnProgress(
        [this](tUpdateRollbackController*, qint64 pDone, qint64 pTotal) { WorkProgress(pTotal, pDone); });
    // The marker goes only after a complete rollback; until then the next
    // start offers the rollback again.
    bool lRolledBack = pRun.vRollback.DoRollback();
    // The leftovers of the merge are cleared before the marker goes, so that a run cut off in
    // between is still recognised as unfinished.
    if (lRolledBack && lDiff) RemoveMergeLeftovers(pRun.vTargetBase);
    if (lRolledBack && !pRun.vMarker.isEmpty()) lRolledBack = ForceDeleteFile(pRun.vMarker);
    AddWorkflowInfo(lRolledBack ? GetLString(QStringLiteral("IDUPDATE_PATCHER_EndRollback"),
                                             QStringLiteral("Rollback erfolgreich"))
                                : GetLString(QStringLiteral("IDUPDATE_PATCHER_ErrorRollback"),
                                             QStringLiteral("Rollback nicht erfolgreich!")));
  }
  pRun.vRollback.SetOnProgress(nullptr);
  pRun.vHandle.SetOnWorkingEvent(nullptr);
  // Stays false after a successful rollback too, since the package is not installed;
  // InstallUpdates then stops.
  return lOK;
}

// ---- rollback run ----------------------------------------------------------------

bool TTQ55Patcher::DoRollback() {
  // The files to restore may include the programs locked by Init, so the locks go first.
  vLockList->Clear();
  const QString lMarker = NormalizePathSeparators(vCMD->GetValue(QStringLiteral("RBPath")));
  // RBPath must name an existing marker file; without one the call ends with no message and no
  // change.
  if (lMarker.isEmpty() || !QFileInfo(lMarker).isFile()) return false;
  AddWorkflowInfo(GetLString(QStringLiteral("IDUPDATE_StartRollback"),
                             QStringLiteral("Starte Rollback einer nicht vollständigen aktualisierung")));
  tUpdateRollbackController lController;
  lController.SetOnProgress(
      [this](tUpdateRollbackController*, qint64 pDone, qint64 pTotal) { WorkProgress(pTotal, pDone); });
  lController.SetOnGetLString([this](const QString& pKey, const QString&, const QString& pDefault) {
    return GetLString(pKey, pDefault);
  });
  // The marker carries the package's type, sub type and release, which is all that is needed to
  // find the folder again without the package.
  const tUpdateInfo lInfo(lMarker);
  AddWorkflowInfo(lMarker);
  Log(QStringLiteral("ROLLBACK\tStart"));
  // The folder the installation worked in, worked out as it did; the marker
  // must lie in its History folder.
  QString lError;
  const QString lRoot = PatcherTargetBase(*vPathController, lInfo.UpdateType(), lInfo.UpdateDST(),
                                          lInfo.UpdateRelease(), &lError);
  Log(QStringLiteral("ROLLBACK\tPATH\t") + lRoot);
  const QString lHistory = lRoot.isEmpty() ? QString() : FindHistoryFolder(lRoot);
  // The command line could name a marker that belongs to another folder, and the rollback would
  // then restore the wrong tree. Canonical paths are compared, so links and different spellings of
  // one folder still match.
  const bool lMarkerFits = !lHistory.isEmpty() && lMarker.endsWith(kRunningSuffix, Qt::CaseInsensitive) &&
                           QFileInfo(lMarker).canonicalPath() == QDir(lHistory).canonicalPath();
  if (lMarkerFits && lController.BuildFilelistFromPath(lRoot, kSavedMask)) {
    // One step and none finished make the full bar equal to the part bar: (part + 0) / 1.
    vCompleteStepMax = 1;
    vCompleteStepCount = 0;
    // Returning here keeps the marker, so the rollback can be started again for the files still
    // saved.
    if (!lController.DoRollback()) return false;
    if (InstallKindOf(lInfo.UpdateDST()) == TInstallKind::ikDiffDB) RemoveMergeLeftovers(lRoot);
    // The marker goes last of all. When it cannot be deleted the result is false, because the
    // folder still counts as unfinished and PrepareTargetBase would refuse the next package.
    const bool lDeleted = ForceDeleteFile(lMarker);
    Log(QStringLiteral("ROLLBACK\tDELETE HISTORY INI\t") + lMarker + QLatin1Char('\t') + OkText(lDeleted));
    return lDeleted;
  }
  if (!lMarkerFits)
    Log(QStringLiteral("ROLLBACK\tMARKER NOT IN HISTORY OF\t") + lRoot + QLatin1Char('\t') + lError);
  Log(QStringLiteral("ROLLBACK\tFILELIST NOK"));
  vForm->ModalInfo(
      GetLString(QStringLiteral("IDUPDATE_ROLLBACK_FilelistCreateError"),
                 QStringLiteral("Die Dateiliste für den Rollback konnte nicht erstellt werden!")));
  return false;
}

// ---- program run ------------------------------------------------------------------

int RunTQ55Patcher(TTQ55PatcherView& pView, const QStringList& pArguments,
                   const std::function<void(TTQ55Patcher&)>& pSetUp) {
  TTQ55Patcher lPatcher(&pView, pArguments);
  // Runs before Init so that replaced functions, such as the one for waiting on a lock, already
  // apply there.
  if (pSetUp) pSetUp(lPatcher);
  // The exit code 1 stands for a failed start alone; once Init has succeeded the result is 0,
  // however installation or rollback end.
  if (!lPatcher.Init()) return 1;
  pView.ShowPatcher();
  if (lPatcher.IsRollbackCall()) {
    lPatcher.DoRollback();
    const QString lCaller = lPatcher.Caller();
    lPatcher.LockList().Clear();
    // The caller is started again whether or not the rollback succeeded, and after the locks are
    // gone, so that it does not meet its own files locked.
    if (!lCaller.isEmpty() && QFileInfo(lCaller).isFile()) lPatcher.StartProgram(lCaller);
    pView.ClosePatcher();
    return 0;
  }
  lPatcher.InstallUpdates();
  pView.InstallationEnded();
  // The patcher must stay alive while the window is open, because the view's button for starting
  // the main program calls back into it.
  pView.RunUntilClosed();
  return 0;
}
