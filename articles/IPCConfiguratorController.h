#pragma once
// The Vexel configurators: the lists of the catalogue release (which
// configurators exist, in which regions, at which tree nodes), the local
// installation with its configurator server, a readiness poll on a worker
// thread, the menu items that follow readiness, and the start of one
// configurator.
//
// The server's start program ("program/startwebtq55" below the "VEXEL"
// folder of the configurators folder) runs in a process group of its own;
// destroying the controller stops that group and what it started, never a
// process found by a saved id alone. Region and language enter the
// arguments only as codes of 1 to 8 capital letters or digits, and every
// argument is passed on its own, never through a shell.
//
// The poll waits on a condition, so stopping it never waits for a sleep to
// end; its reports reach the caller's thread as queued calls.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "articles/IPCConfiguratorLoader.h"
#include "articles/IPCConfigurators.h"
#include "articles/ProcessTree.h"
#include "foundation/files/CacheController.h"

class TIPCConfiguratorCacheItem : public tDataCacheItem {
 public:
  // The cache key is the text of the list's tree key.
  explicit TIPCConfiguratorCacheItem(std::unique_ptr<TIPCConfigurators> pData);
  TIPCConfigurators* Data() const { return vData.get(); }

 private:
  std::unique_ptr<TIPCConfigurators> vData;
};

enum TIPCMenueState { imsUnknown, imsEnabled, imsDisabled };

// The configurator root menu items whose enabled state follows readiness:
// menu items of the menus (TLMRMenuItem) or any object with an "enabled"
// property. Not owned; an item that is destroyed drops out by itself.
using TIPCMenueItems = QList<QPointer<QObject>>;

class TCheckIPCReadyThread {
 public:
  using TNotify = std::function<void(TCheckIPCReadyThread* Sender)>;

  // Created on the thread that gets the reports; not started.
  TCheckIPCReadyThread(const QString& pFileName, qint64 pVEXELProcessID, int pPollIntervalMs,
                       int pSettleTimeMs);
  // Tells the thread to stop and waits for it; a report still queued is dropped.
  ~TCheckIPCReadyThread();
  TCheckIPCReadyThread(const TCheckIPCReadyThread&) = delete;
  TCheckIPCReadyThread& operator=(const TCheckIPCReadyThread&) = delete;

  void SetOnSetActive(TNotify pProc) { FOnSetActive = std::move(pProc); }
  void SetOnSetError(TNotify pProc) { FOnSetError = std::move(pProc); }

  void Start();
  // Wakes the thread from its wait; it ends without a report.
  void Terminate();
  void WaitFor();
  bool Terminated() const;

  // The server process exists and has at least one child process.
  static bool ServerProcessRunning(qint64 pPid);

 private:
  void Execute();
  // Waits up to pMs; true when the thread was told to stop.
  bool Sleep(int pMs);
  void Report(bool pActive);

  TNotify FOnSetActive;
  TNotify FOnSetError;
  const QString vFileName;
  const qint64 vVEXELProcessID;
  const int vPollIntervalMs;
  const int vSettleTimeMs;
  mutable std::mutex vLock;
  std::condition_variable vWake;
  bool vTerminated = false;
  std::thread vThread;
  // Receives the queued reports on the creating thread; goes after the join.
  std::unique_ptr<QObject> vReceiver;
};

class TIPCConfiguratorController {
 public:
  using TIPCNotify = std::function<void(TIPCConfiguratorController* Sender)>;
  using TGetUsedLanguage = std::function<QString()>;

  static constexpr int kDataCacheCapacity = 5000;
  static constexpr int kPollIntervalMs = 2000;
  static constexpr int kSettleTimeMs = 10000;
  // The library the configurators read prices through, in the DLL folder.
  static inline const QString kDataAccessLibrary = QStringLiteral("libLumlink.so");

  // Takes the loader over and makes the master list its MasterList.
  explicit TIPCConfiguratorController(std::unique_ptr<TIPCConfiguratorLoader> pDataLoader);
  // Stops the poll, then the server with everything it started.
  ~TIPCConfiguratorController();
  TIPCConfiguratorController(const TIPCConfiguratorController&) = delete;
  TIPCConfiguratorController& operator=(const TIPCConfiguratorController&) = delete;

  // Stores the default language, sets the region and loads the master list.
  bool InitVEXELBase(const QString& pDefaultLanguage, const QString& pRegion);
  // Sets ConfigBasePath, empties the folder "TQ55" of the temp path and
  // starts the server; true when it started and OfflineInitialised holds.
  bool InitOfflineVEXEL(const QString& pConfigBasePath, const QString& pProgramPath, const QString& pDLLPath,
                        const QString& pTempPath);

  const QString& Region() const { return vRegion; }
  // Another region (exact comparison) reloads the node list.
  void SetRegion(const QString& pValue);
  const QString& ConfigBasePath() const { return vConfigBasePath; }
  // Taken only when the folder has a sub-folder "VEXEL" holding "Vexel";
  // that sub-folder (with a trailing "/") becomes the value.
  void SetConfigBasePath(const QString& pValue);
  const QString& DefaultLanguage() const { return vDefaultLanguage; }

  // The master list holds a configurator.
  bool BaseInitialised() const;
  bool OfflineInitialised() const;
  bool VEXELInstalled() const;
  // OfflineInitialised, and the server has written its start file.
  bool CheckIPCReady() const;
  // "TQ55.lst" in the folder "TQ55" of the temp path.
  QString IPCTransferFilename() const;

  // The node list has a line of the key (letter case aside).
  bool HasConfigurators(const TLMRTreeKey& pTreeNodeKey) const;
  // The configurators of the node, from the cache or loaded into it; they
  // belong to the master list and live as long as this controller.
  std::shared_ptr<TIPCConfigurators> GetConfiguratorsForTreeNode(const TLMRTreeKey& pTreeNodeKey);
  TIPCConfigurator* GetConfigurator(const QString& pConfigID) const;
  // Runs "Vexel" with the locale arguments and the configurator's key and
  // waits for it; false when not OfflineInitialised, the configurator is not
  // in the master list, or the program did not start. The caller deletes
  // IPCTransferFilename before and reads it after.
  bool StartConfigurator(const QString& pIPC_ConfigID);

  // The arguments the server and "Vexel" get: "--price-program-path",
  // the program folder, "--price-dll-path", the DLL folder, "--temp-path",
  // the temp path (folders without their trailing "/"), and
  // "TQ55_<region>_<language>". False when region or language is not a code.
  bool GetLocaleArguments(QStringList& pArguments) const;
  // The same as one text, folders in double quotes, for the log; empty when invalid.
  QString LocaleArgumentString() const;

  // Enables the root menu items when CheckIPCReady holds, else disables them.
  void SetMenuEntriesState();
  // Starts the readiness poll (once per run).
  void StartPollForIPCReady();

  bool VEXELOfflineActive() const { return vTomcatReady; }
  const QStringList& ConfiguratorNodes() const { return vConfiguratorNodes; }
  TIPCConfigurators& Masterlist() { return vConfiguratorMasterList; }
  qint64 VEXELProcessID() const { return vTomcatServer.ProcessID(); }
  TIPCMenueState MenuState() const { return vIPCMenuesState; }
  TIPCMenueItems& MnuRootEntryList() { return vMnuRootEntryList; }

  void SetOnGetUsedLanguage(TGetUsedLanguage pProc) { FOnGetUsedLanguage = std::move(pProc); }
  void SetOnIPCReady(TIPCNotify pProc) { FOnIPCReady = std::move(pProc); }
  void SetOnIPCError(TIPCNotify pProc) { FOnIPCError = std::move(pProc); }
  // The poll's waits; tests shorten them.
  void SetPollTimes(int pPollIntervalMs, int pSettleTimeMs) {
    vPollIntervalMs = pPollIntervalMs;
    vSettleTimeMs = pSettleTimeMs;
  }

 private:
  bool StartOfflineServer();
  void DoIPCReady();
  void DoIPCError();
  QString GetUsedLanguage() const;
  // The folder "TQ55/" of the temp path; empty without an absolute temp path.
  QString TQ55Folder() const;
  QString StartFileName() const;
  // The program "Vexel" of ConfigBasePath; empty when it is missing.
  QString VexelProgram() const;

  bool vTomcatRunning = false;
  bool vTomcatReady = false;
  QStringList vConfiguratorNodes;  // sorted without regard to case, no duplicates
  TIPCConfigurators vConfiguratorMasterList;
  std::unique_ptr<TIPCConfiguratorLoader> vDataLoader;
  tDataCacheController vDataCache;
  QString vRegion;
  QString vConfigBasePath;
  QString vDefaultLanguage;
  QString vProgramPath;
  QString vDLLPath;
  QString vTempPath;
  TProcessGroup vTomcatServer;
  TIPCMenueState vIPCMenuesState = imsUnknown;
  TIPCMenueItems vMnuRootEntryList;
  TGetUsedLanguage FOnGetUsedLanguage;
  TIPCNotify FOnIPCReady;
  TIPCNotify FOnIPCError;
  int vPollIntervalMs = kPollIntervalMs;
  int vSettleTimeMs = kSettleTimeMs;
  std::unique_ptr<TCheckIPCReadyThread> vIPCReadyCheckPollThread;
};
