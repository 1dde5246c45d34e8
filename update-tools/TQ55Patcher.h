#pragma once
// Menderby's controller. One run either installs every local update package
// that is due (InstallUpdates) or rolls back one half-installed update
// (DoRollback). While it works it holds exclusive locks on the main
// program, Tidewell and Lumlink's library, so that nobody starts them in
// the middle of an installation.
//
// A package is installed only when the update tool recorded it as checked
// (CheckedPackages.h); it is read from a private copy, and refused before
// anything changes when one of its entries would leave its folder or its
// TYPE or RELEASE name no folder (PatcherTargets.h). From the moment its
// history marker "History/<name>.INI.RUNNING" exists, every file it
// changes is first saved as "<file>.~~" (empty for a new file): a failure
// rolls the package back, and a patcher killed at any moment leaves the
// marker, so the next start of Lumora or Tidewell starts the rollback run.
// The marker is deleted only after a complete rollback.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/settings/LMRPathController.h"
#include "shell/FileLock.h"
#include "shell/LMRUpdateController.h"
#include "update-tools/FileLockList.h"
#include "update-tools/PatcherTargets.h"
#include "update-tools/TQ55PatcherView.h"

class TCommandLineController;
class TLangStringController;
class tUpdateRollbackController;

// Bytes free for the user on the file system of the path; negative when
// that cannot be told.
using TPatcherFreeSpaceFunc = std::function<qint64(const QString& pPath)>;
// Starts a program without arguments in its own folder, without waiting.
using TPatcherProgramStarter = std::function<bool(const QString& pProgram)>;
// Asked before every step that changes a file of the installation (its
// name, e.g. "extract"); false makes that step fail as a refused write
// would. For the tests of the failure paths.
using TPatcherStepCheck = std::function<bool(const QString& pStep)>;

class TTQ55Patcher {
 public:
  // pArguments without the program's own name.
  TTQ55Patcher(TTQ55PatcherView* pMainForm, const QStringList& pArguments);
  virtual ~TTQ55Patcher();
  TTQ55Patcher(const TTQ55Patcher&) = delete;
  TTQ55Patcher& operator=(const TTQ55Patcher&) = delete;

  virtual void CreatePathController();
  virtual QString GetSWType() const { return QStringLiteral("TQ55"); }

  // Command line, folders, log, texts, update lists and locks; false ends
  // the program before anything is installed.
  bool Init();

  void InstallUpdates();
  bool InstallSingleUpdate(tUpdateZIPInfo* pUpdate);

  bool IsRollbackCall() const;
  bool DoRollback();

  QString GetLString(const QString& pKey, const QString& pDefault) const;
  // Releases every lock and starts the main program.
  void StartMainProgram();
  bool StartProgram(const QString& pProgram) const;

  // False while another process holds pSource or when it does not exist;
  // otherwise the move, which never replaces pTarget. A move needs no
  // write right on the file, and the file keeps its access rights.
  bool RenameUnlocked(const QString& pSource, const QString& pTarget);
  // Plain files of the folder tree, names beginning with "." left out.
  int CountFiles(const QString& pFolder) const;
  // Moves every file of the folder tree aside as "<file>.~~" (the history
  // marker excepted) and records it for rollback; stops at the first failure.
  bool BuildDeleteFileList(tUpdateRollbackController& pController, const QString& pFolder);

  // The progress reports of extraction and rollback, of the block-wise
  // copy, and of the merge (PatcherProgress.h).
  void WorkProgress(qint64 pTotal, qint64 pDone);
  void CopyProgress(double pTotal, double pDone);
  void MergeProgress(qint64 pCurrentFile, qint64 pTableCount, qint64 pCurrentTable, qint64 pRecordCount,
                     qint64 pCurrentRecord, const QString& pFileName, const QString& pTableName);

  QString Caller() const;
  TFileLockList& LockList() { return *vLockList; }
  TLMRPathController& PathController() { return *vPathController; }
  tLMRUpdateController& Updater() { return *vUpdater; }
  int CompleteStepCount() const { return vCompleteStepCount; }
  int CompleteStepMax() const { return vCompleteStepMax; }
  void SetCompleteSteps(int pCount, int pMax) {
    vCompleteStepCount = pCount;
    vCompleteStepMax = pMax;
  }
  bool DebugMode() const { return vDebugMode; }
  bool DeleteUpdatesAfterInstall() const { return vDeleteUpdatesAfterInstall; }
  const QString& LangISO() const { return vLangISO; }

  // Replace the waits between lock tries, the free-space query, the start
  // of programs and the step check (tests, special set-ups).
  void SetLockWait(TFileLockWait pWait) { vLockWait = std::move(pWait); }
  void SetFreeSpaceFunc(TPatcherFreeSpaceFunc pFunc) { vFreeSpace = std::move(pFunc); }
  void SetProgramStarter(TPatcherProgramStarter pStarter) { vStarter = std::move(pStarter); }
  void SetStepCheck(TPatcherStepCheck pCheck) { vStepCheck = std::move(pCheck); }
  // Where the special folders come from (tests); before Init.
  void SetSpecialFolders(const TLMRSpecialFolders& pFolders) { vPathController->SetSpecialFolders(pFolders); }

 protected:
  // vPathController is made by CreatePathController.
  std::unique_ptr<TLMRPathController> vPathController;

 private:
  struct TPackageRun;

  void StartLog();
  bool TakeLocks();
  void AddWorkflowInfo(const QString& pText);
  void Log(const QString& pText) const;
  bool StepAllowed(const QString& pStep) const;

  bool CheckedPrivateCopy(const tUpdateZIPInfo& pUpdate, TPackageRun& pRun);
  bool OpenPackage(TPackageRun& pRun, const QString& pFilter);
  bool PrepareTargetBase(TPackageRun& pRun);
  bool DoCopyUpdate(TPackageRun& pRun);
  bool DoReplaceUpdate(TPackageRun& pRun);
  bool DoDiffDBUpdate(TPackageRun& pRun);
  bool FinishPackage(TPackageRun& pRun, bool pOK);
  bool ExtractMarker(TPackageRun& pRun, const QString& pLogPrefix);
  void BeginPackageFiles(TPackageRun& pRun, const QString& pLogPrefix, int pStepMax, qsizetype pFiles);
  void RefreshFreeSpace(TPackageRun& pRun, qint64 pSize);
  bool TakeFreeSpace(TPackageRun& pRun, qint64 pSize);
  void ShowDiskSpaceError(const TPackageRun& pRun);
  void BeginFile(TPackageRun& pRun, const tUpdateFileEntry& pEntry, const QString& pLogPrefix);
  bool PutFile(TPackageRun& pRun, const tUpdateFileEntry& pEntry, const QString& pLogPrefix);
  bool ExtractEntry(TPackageRun& pRun, const tUpdateFileEntry& pEntry, const QString& pTarget, quint32 pMode);
  bool DeleteOldSavedFile(const QString& pSaved, const QString& pLogPrefix);
  void UpdateVersionInfo(TPackageRun& pRun);

  TTQ55PatcherView* vForm;  // not owned
  std::unique_ptr<TCommandLineController> vCMD;
  std::unique_ptr<tLMRUpdateController> vUpdater;
  std::unique_ptr<TLangStringController> vLangController;
  bool vDebugMode = false;
  int vCompleteStepCount = 0;
  int vCompleteStepMax = 0;
  QString vLangISO;
  std::unique_ptr<TFileLockList> vLockList;
  qint64 vIMergeFileIndex = -1;
  bool vDeleteUpdatesAfterInstall = false;
  QString vCurrentMarker;  // the marker BuildDeleteFileList leaves in place

  TFileLockWait vLockWait;
  TPatcherFreeSpaceFunc vFreeSpace;
  TPatcherProgramStarter vStarter;
  TPatcherStepCheck vStepCheck;
};

// The program run: Init, then the rollback run (the caller started again
// afterwards) or the installation with the window open until the user
// closes it. pSetUp, when given, adjusts the patcher before Init. The
// locks go and the log stops when it returns; 1 when Init failed.
int RunTQ55Patcher(TTQ55PatcherView& pView, const QStringList& pArguments,
                   const std::function<void(TTQ55Patcher&)>& pSetUp = {});
