#pragma once
// Tidewell's controller: for one catalogue release it lists the installed
// updates, those the update server offers and those waiting in the update
// storage; it downloads packages against the digests of the update list,
// imports package files, and hands the installation to Menderby, after
// which the tool ends. The window (TTidewellView) only shows and forwards.
//
// A package in the shared update storage counts only when this user checked
// it: downloaded against its digest, imported it, or found its SHA-256 equal
// to the list's digest for its name. Accepted packages are recorded in the
// user's checked-package list, which Menderby installs by. Storage names
// are plain ("[A-Za-z0-9._-]", ".zip"); a saved list is read only when it is
// the user's own and nobody else may write it; Menderby is copied fresh
// from the program folder before every start.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/settings/LMRPathController.h"
#include "update-tools/TidewellView.h"

class TCommandLineController;
class TInternetTransfer;
class TLMRSettingsController;
class TLangStringController;
class TNetworkListManagerWrapper;
class TURLData;
class tLMROnlineUpdateController;
class tOnlineUpdateInfo;

// Starts a program with its arguments, detached; true when it runs.
using TTidewellStarter = std::function<bool(const QString& pProgram, const QStringList& pArguments)>;
// Bytes free for the user on the file system of the path; negative when unknown.
using TTidewellFreeSpace = std::function<qint64(const QString& pPath)>;

class tTidewell {
 public:
  // pArguments without the program's own name.
  tTidewell(TTidewellView* pForm, const QStringList& pArguments);
  virtual ~tTidewell();
  tTidewell(const tTidewell&) = delete;
  tTidewell& operator=(const tTidewell&) = delete;

  virtual void CreatePathController();
  virtual QString GetTitleShort();
  virtual void CopyHelpFile();
  virtual QString GetSWType() const { return QStringLiteral("TQ55"); }

  // False ends the program: no release, no texts, a DVD start, or a
  // half-installed update handed to Menderby.
  bool Init();
  // True when a half-installed update was found (whatever happened next).
  bool CheckForRollbackNeeded();

  void ChangeRelease(bool pForce);
  void ShowUpdateSummary();
  void EditProxySettings();

  // The window's start, import and end actions.
  void Start();
  void ImportOfflineArchive(const QString& pFilename);
  void CloseSoftware();

  bool DownloadAllUpdates();
  bool DownloadUpdate(const tOnlineUpdateInfo& pUpdate);
  // The package test: with a digest the file's SHA-256 must equal it;
  // without, the package must be recorded for this user or its SHA-256
  // equal the update list's digest for its name. Accepted packages are
  // recorded.
  bool CheckPackage(const QString& pPackage, const QByteArray& pDigest);
  bool CheckLocalPackages();
  void StartInstallation();

  bool ManualOfflineMode();
  bool InternetAutoDetectionActive();
  bool InternetConnectionDetected();
  bool CatalogHasInternetAccess();

  QString GetLString(const QString& pKey, const QString& pDefault) const;
  TLMRPathController& PathController() { return *vPathController; }
  TLMRSettingsController& Settings() { return *vSettingsController; }
  tLMROnlineUpdateController& Updater() { return *vUpdController; }
  TInternetTransfer& Downloader() { return *vDownloader; }
  bool DebugMode() const { return vDebugMode; }
  const QString& URLUpdatesXML() const { return vURLUpdatesXML; }
  // Where a download of the update goes; empty when its name or release is refused.
  QString StorageFolderOf(quint8 pType, const QString& pRelease) const;

  // For tests and special set-ups, before Init.
  void SetSpecialFolders(const TLMRSpecialFolders& pFolders) { vPathController->SetSpecialFolders(pFolders); }
  void SetProgramStarter(TTidewellStarter pStarter) { vStarter = std::move(pStarter); }
  void SetFreeSpaceFunc(TTidewellFreeSpace pFunc) { vFreeSpace = std::move(pFunc); }
  // The descriptor the proxy password is read from with /PL: (standard input).
  void SetPasswordFD(int pFD) { vPasswordFD = pFD; }
  void SetNetworkListManager(std::unique_ptr<TNetworkListManagerWrapper> pManager);
  // Where the program file lies when no /Path: is given.
  void SetOwnProgramFolder(const QString& pFolder) { vOwnProgramFolder = pFolder; }

 protected:
  std::unique_ptr<TLMRPathController> vPathController;

 private:
  bool InitSoftware();
  void StartLog();
  bool InitRelease();
  void ReadProxySettings(bool pWithCommandLineLogin);
  bool ReadSavedList(const QString& pFile);
  void DropEntriesWithoutDigest();
  bool ProgramInUse();
  void AddUpdateLines(quint8 pType, const QString& pRelease, const QString& pLabel,
                      const QString& pSubRelease);
  QString SettingValue(const QString& pKey, const QString& pDefault);
  bool DownloadSizeCheck(qint64 pSize);
  void DownloadProgress(qint64 pTotal, qint64 pDone);
  // The list's digest for a storage name; empty when it has none.
  QByteArray ListDigestFor(const QString& pName) const;
  bool RecordChecked(const QString& pPackage, const QByteArray& pSHA256);
  bool IsRecorded(const QString& pPackage) const;
  bool DeletePackage(const QString& pPackage);
  // A fresh working copy of Menderby in the update storage, started with
  // the arguments; false (with its message) when any step fails.
  bool StartPatcher(const QString& pRollbackMarker, const QString& pLogPrefix);
  QStringList PatcherArgumentList(const QString& pRollbackMarker);
  bool FreshPatcherCopy(QString& pWorkingCopy);
  void Log(const QString& pText) const;

  std::unique_ptr<TCommandLineController> vCmd;
  bool vDebugMode = false;
  std::unique_ptr<TURLData> vURLData;
  std::unique_ptr<TLangStringController> vLangController;
  std::unique_ptr<tLMROnlineUpdateController> vUpdController;
  std::unique_ptr<TLMRSettingsController> vSettingsController;
  bool vSoftwareInit = false;
  bool vReleaseInit = false;
  QString vURLUpdatesXML;
  std::unique_ptr<TInternetTransfer> vDownloader;
  qint32 vCompleteDownloadCount = 0;
  qint32 vCompleteDownloadMax = 1;
  TTidewellView* vForm;  // not owned
  std::unique_ptr<TNetworkListManagerWrapper> vNetworkListManager;

  TTidewellStarter vStarter;
  TTidewellFreeSpace vFreeSpace;
  int vPasswordFD = 0;
  bool vPasswordRead = false;
  bool vRollbackFound = false;
  QString vOwnProgramFolder;
};

// The program run: the controller over the window, Init, then pRun (the
// message loop) unless Init failed. pSetUp adjusts the controller before
// Init. 1 when Init failed, else pRun's result.
int RunTidewell(TTidewellView& pView, const QStringList& pArguments, const std::function<int()>& pRun,
                const std::function<void(tTidewell&)>& pSetUp = {});
