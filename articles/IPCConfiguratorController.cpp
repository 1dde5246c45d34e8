/*
 * Brings up the local VEXEL server, waits until it is ready and starts configurators for the
 * catalogue. InitVEXELBase loads the lists and sets region and language, which InitOfflineVEXEL
 * needs before it prepares the TQ55 folder and starts the server. StartPollForIPCReady then
 * watches for the start file on a thread of its own, whose result is queued back to DoIPCReady or
 * DoIPCError. Apart from that, HasConfigurators answers from the region's sorted node list, and
 * GetConfiguratorsForTreeNode loads lists on demand through a cache.
 */
#include "articles/IPCConfiguratorController.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <chrono>

#include "foundation/log/LogInfo.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kVexelFolder = QStringLiteral("VEXEL/");
const QString kVexelProgram = QStringLiteral("Vexel");
const QString kStartServer = QStringLiteral("program/startwebtq55");
const QString kStopServer = QStringLiteral("program/stopwebtq55");
const QString kTQ55Folder = QStringLiteral("TQ55/");
const QString kStartFile = QStringLiteral("start.log");
const QString kTransferFile = QStringLiteral("TQ55.lst");

// Region and language codes as they may enter the server's arguments.
bool IsLocaleCode(const QString& pCode) {
  static const QRegularExpression kCode(QStringLiteral("^[A-Z0-9]{1,8}$"));
  // Upper case and digits only: "DE" passes, while "de", an empty text or one with a space or
  // hyphen does not. The codes are joined with underscores into one argument.
  return kCode.match(pCode).hasMatch();
}

// A folder without its trailing delimiter ("/" stays "/").
QString WithoutTrailingSlash(const QString& pFolder) {
  // "/opt/vexel//" becomes "/opt/vexel"; the size test keeps a lone "/" from becoming empty.
  QString lFolder = NormalizePathSeparators(pFolder);
  while (lFolder.size() > 1 && lFolder.endsWith(QLatin1Char('/'))) lFolder.chop(1);
  return lFolder;
}

// The existing file below the folder (letter case aside); empty when there is none.
QString FileBelow(const QString& pFolder, const QString& pName) {
  if (pFolder.isEmpty()) return {};
  const QString lFound = ResolveFileNoCase(pFolder, pName);
  // A folder that happens to have the name does not count as the file.
  return !lFound.isEmpty() && QFileInfo(lFound).isFile() ? lFound : QString();
}

// The one order of the node list. Sorting in SetRegion and searching in HasConfigurators must both
// use it, or the binary search misses entries.
bool NameLess(const QString& pA, const QString& pB) { return pA.compare(pB, Qt::CaseInsensitive) < 0; }

}  // namespace

// ---------------------------------------------------------------- cache item

TIPCConfiguratorCacheItem::TIPCConfiguratorCacheItem(std::unique_ptr<TIPCConfigurators> pData)
    : tDataCacheItem(pData->Key().GetKeyStr()), vData(std::move(pData)) {}

// ---------------------------------------------------------------- readiness poll

TCheckIPCReadyThread::TCheckIPCReadyThread(const QString& pFileName, qint64 pVEXELProcessID,
                                           int pPollIntervalMs, int pSettleTimeMs)
    : vFileName(pFileName),
      vVEXELProcessID(pVEXELProcessID),
      vPollIntervalMs(pPollIntervalMs),
      vSettleTimeMs(pSettleTimeMs),
      vReceiver(std::make_unique<QObject>()) {}

// Destroying a std::thread that is still joinable ends the program, so the thread is stopped and
// joined first. This must not happen on the polling thread itself, which cannot join itself.
// Reports still queued are discarded with vReceiver.
TCheckIPCReadyThread::~TCheckIPCReadyThread() {
  Terminate();
  WaitFor();
}

// Does nothing while a thread is there, even one that has finished but is not joined. After
// Terminate a new run would end at its first Sleep, as the flag is never reset.
void TCheckIPCReadyThread::Start() {
  if (!vThread.joinable()) vThread = std::thread([this] { Execute(); });
}

void TCheckIPCReadyThread::Terminate() {
  {
    // Setting the flag under the lock keeps it from falling between the waiting thread's test and
    // its sleep, where the wake-up would be lost.
    std::lock_guard<std::mutex> lGuard(vLock);
    vTerminated = true;
  }
  vWake.notify_all();
}

void TCheckIPCReadyThread::WaitFor() {
  if (vThread.joinable()) vThread.join();
}

bool TCheckIPCReadyThread::Terminated() const {
  std::lock_guard<std::mutex> lGuard(vLock);
  return vTerminated;
}

// True when the thread is to end, false when the full time has passed. The predicate ignores
// spurious wake-ups and returns at once if Terminate came before the call.
bool TCheckIPCReadyThread::Sleep(int pMs) {
  std::unique_lock<std::mutex> lGuard(vLock);
  return vWake.wait_for(lGuard, std::chrono::milliseconds(pMs), [this] { return vTerminated; });
}

// The process counts as running only while it has a child process; its own presence is not enough.
// An id of zero or less is no process.
bool TCheckIPCReadyThread::ServerProcessRunning(qint64 pPid) {
  return pPid > 0 && ProcessHasChildren(GetProcessTree(), pPid);
}

// Waits without a time limit for the start file, then gives the server the settling time and
// judges it once. So there is at most one report, and none after an early Terminate.
void TCheckIPCReadyThread::Execute() {
  bool lStartFile = false;
  while (!lStartFile) {
    if (Sleep(vPollIntervalMs)) return;
    lStartFile = !ResolvePathNoCase(vFileName).isEmpty();
  }
  // The server may still fail while it starts up.
  if (Sleep(vSettleTimeMs)) return;
  const bool lRunning = ServerProcessRunning(vVEXELProcessID);
  Report(lRunning);
  // Called from the polling thread this only sets the flag, so Terminated turns true after a
  // success but not after an error.
  if (lRunning) Terminate();
}

void TCheckIPCReadyThread::Report(bool pActive) {
  // The handlers run in the thread that created this object, which needs a running event loop for
  // them to be called at all. This lets them touch menus and controller state without locks.
  QMetaObject::invokeMethod(
      vReceiver.get(),
      [this, pActive] {
        const TNotify& lProc = pActive ? FOnSetActive : FOnSetError;
        if (lProc) lProc(this);
      },
      Qt::QueuedConnection);
}

// ---------------------------------------------------------------- controller

TIPCConfiguratorController::TIPCConfiguratorController(std::unique_ptr<TIPCConfiguratorLoader> pDataLoader)
    : vConfiguratorMasterList(TLMRTreeKey(), true),
      vDataLoader(std::move(pDataLoader)),
      vDataCache(kDataCacheCapacity) {
  // The loader is optional; without one the lists stay empty, and the methods that use it test for
  // null.
  if (vDataLoader) vDataLoader->SetMasterList(&vConfiguratorMasterList);
}

TIPCConfiguratorController::~TIPCConfiguratorController() {
  // The poll goes first, because its handlers hold a pointer to this controller. The loader was
  // given the address of the master list and is released while that list still exists.
  vIPCReadyCheckPollThread.reset();
  vTomcatServer.Stop();
  vMnuRootEntryList.clear();
  vDataCache.Clear();
  vDataLoader.reset();
}

// The result speaks only for the master list. The region's node list may be empty without making
// this fail.
bool TIPCConfiguratorController::InitVEXELBase(const QString& pDefaultLanguage, const QString& pRegion) {
  vDefaultLanguage = pDefaultLanguage;
  SetRegion(pRegion);
  return vDataLoader && vDataLoader->LoadMasterlist();
}

void TIPCConfiguratorController::SetRegion(const QString& pValue) {
  // An unchanged region keeps its list, so calling again with the same value does not reload it.
  if (pValue == vRegion) return;
  vConfiguratorNodes.clear();
  vRegion = pValue;
  if (!vDataLoader) return;
  vDataLoader->LoadConfiguratorNodelist(vRegion, &vConfiguratorNodes);
  // std::unique removes only neighbours, so sorting has to come first. Of "A1=7" and "a1=7" one is
  // left, and which of them is not determined.
  std::sort(vConfiguratorNodes.begin(), vConfiguratorNodes.end(), NameLess);
  const auto lEnd = std::unique(
      vConfiguratorNodes.begin(), vConfiguratorNodes.end(),
      [](const QString& pA, const QString& pB) { return pA.compare(pB, Qt::CaseInsensitive) == 0; });
  vConfiguratorNodes.erase(lEnd, vConfiguratorNodes.end());
}

// A path that does not lead to the program leaves the earlier setting in place. What is stored is
// the VEXEL folder found below pValue, not pValue itself.
void TIPCConfiguratorController::SetConfigBasePath(const QString& pValue) {
  const QString lBase = NormalizePathSeparators(pValue);
  if (lBase.isEmpty() || !QFileInfo(lBase).isDir()) return;
  const QString lVexel = ResolveFileNoCase(lBase, kVexelFolder);
  if (!lVexel.isEmpty() && !FileBelow(lVexel, kVexelProgram).isEmpty()) vConfigBasePath = lVexel;
}

bool TIPCConfiguratorController::InitOfflineVEXEL(const QString& pConfigBasePath, const QString& pProgramPath,
                                                  const QString& pDLLPath, const QString& pTempPath) {
  SetConfigBasePath(pConfigBasePath);
  vDLLPath = NormalizePathSeparators(pDLLPath);
  vTempPath = NormalizePathSeparators(pTempPath);
  vProgramPath = NormalizePathSeparators(pProgramPath);
  const QString lTQ55 = TQ55Folder();
  // Also protects the deletion below: with a relative or empty temp path, no folder is touched.
  if (lTQ55.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("VEXEL temp path is not an absolute folder: ") + pTempPath);
    return false;
  }
  // A start file left by an earlier run would make the poll and CheckIPCReady take the new server
  // for ready at once.
  if (QFileInfo(lTQ55).isDir()) DeleteFolder(lTQ55);
  if (!QDir().mkpath(lTQ55)) TLogInfo::AddLog(QStringLiteral("VEXEL cannot create ") + lTQ55);
  // True means started and configured, not ready to serve; StartPollForIPCReady finds that out.
  return StartOfflineServer() && OfflineInitialised();
}

bool TIPCConfiguratorController::StartOfflineServer() {
  // A second call neither starts another server nor passes on a changed region or language.
  if (vTomcatRunning) return true;
  const QString lStart = FileBelow(vConfigBasePath, kStartServer);
  // The stop program is never run, but a complete installation has it.
  if (lStart.isEmpty() || FileBelow(vConfigBasePath, kStopServer).isEmpty()) return false;
  QStringList lArguments;
  if (!GetLocaleArguments(lArguments)) {
    TLogInfo::AddLog(QStringLiteral("VEXEL region or language is no code: ") + vRegion +
                     QStringLiteral(", ") + GetUsedLanguage());
    return false;
  }
  vTomcatRunning = vTomcatServer.Start(lStart, lArguments);
  if (vTomcatRunning)
    TLogInfo::AddLog(QStringLiteral("VEXEL server started: ") + lStart + QLatin1Char(' ') +
                     LocaleArgumentString());
  return vTomcatRunning;
}

bool TIPCConfiguratorController::BaseInitialised() const { return vConfiguratorMasterList.Count() > 0; }

// Every condition for launching a configurator except the server's readiness, which CheckIPCReady
// adds. It looks for the data access library on disk at each call.
bool TIPCConfiguratorController::OfflineInitialised() const {
  return BaseInitialised() && vTomcatRunning && !vConfigBasePath.isEmpty() && !vRegion.isEmpty() &&
         !vDefaultLanguage.isEmpty() && FOnGetUsedLanguage &&
         !FileBelow(vDLLPath, kDataAccessLibrary).isEmpty();
}

bool TIPCConfiguratorController::VEXELInstalled() const { return !VexelProgram().isEmpty(); }

bool TIPCConfiguratorController::CheckIPCReady() const {
  return OfflineInitialised() && !FileBelow(TQ55Folder(), kStartFile).isEmpty();
}

QString TIPCConfiguratorController::IPCTransferFilename() const {
  const QString lFolder = TQ55Folder();
  return lFolder.isEmpty() ? QString() : lFolder + kTransferFile;
}

// The temp folder "/tmp" gives "/tmp/TQ55/". Empty for a path that is not absolute, and the
// methods building file names on it pass that on.
QString TIPCConfiguratorController::TQ55Folder() const {
  if (!QDir::isAbsolutePath(vTempPath)) return {};
  return WithTrailingSlash(vTempPath) + kTQ55Folder;
}

// Composed rather than looked up, because the poll needs the name before the file exists.
QString TIPCConfiguratorController::StartFileName() const {
  const QString lFolder = TQ55Folder();
  return lFolder.isEmpty() ? QString() : lFolder + kStartFile;
}

QString TIPCConfiguratorController::VexelProgram() const { return FileBelow(vConfigBasePath, kVexelProgram); }

// Asked anew at each call, so a configurator started later gets the current language, while the
// server keeps the one it was started with.
QString TIPCConfiguratorController::GetUsedLanguage() const {
  return FOnGetUsedLanguage ? FOnGetUsedLanguage() : QString();
}

bool TIPCConfiguratorController::GetLocaleArguments(QStringList& pArguments) const {
  const QString lLanguage = GetUsedLanguage();
  if (!IsLocaleCode(vRegion) || !IsLocaleCode(lLanguage)) return false;
  // Three pairs of option and value, then one single argument, such as "TQ55_DE_EN" for region DE
  // and language EN. LocaleArgumentString relies on this layout, and StartConfigurator appends the
  // configurator's key after it.
  pArguments = {QStringLiteral("--price-program-path"),
                WithoutTrailingSlash(vProgramPath),
                QStringLiteral("--price-dll-path"),
                WithoutTrailingSlash(vDLLPath),
                QStringLiteral("--temp-path"),
                WithoutTrailingSlash(vTempPath),
                QStringLiteral("TQ55_") + vRegion + QLatin1Char('_') + lLanguage};
  return true;
}

QString TIPCConfiguratorController::LocaleArgumentString() const {
  QStringList lArguments;
  if (!GetLocaleArguments(lArguments)) return {};
  QString lText;
  // With seven arguments i takes 0, 2 and 4; the seventh has no partner and is added after the
  // loop. The quotes are for reading only, as the server receives the list itself.
  for (int i = 0; i + 1 < lArguments.size(); i += 2)
    lText += lArguments[i] + QStringLiteral(" \"") + lArguments[i + 1] + QStringLiteral("\" ");
  return lText + lArguments.last();
}

bool TIPCConfiguratorController::HasConfigurators(const TLMRTreeKey& pTreeNodeKey) const {
  // Lines of one name lie together: they all have "=" where a longer name goes on.
  const QString lPrefix = pTreeNodeKey.GetKeyStr().toUpper() + QLatin1Char('=');
  // Finds the first entry not below the prefix. For "A1=", the entry "A10=5" sorts before it,
  // since "0" comes before "=", and "A1=77" is the hit.
  const auto lAt = std::lower_bound(vConfiguratorNodes.begin(), vConfiguratorNodes.end(), lPrefix, NameLess);
  return lAt != vConfiguratorNodes.end() && lAt->startsWith(lPrefix, Qt::CaseInsensitive);
}

std::shared_ptr<TIPCConfigurators> TIPCConfiguratorController::GetConfiguratorsForTreeNode(
    const TLMRTreeKey& pTreeNodeKey) {
  tDataCacheItemPtr lItem = vDataCache.Item(pTreeNodeKey.GetKeyStr());
  if (!lItem) {
    std::unique_ptr<TIPCConfigurators> lList = vDataLoader ? vDataLoader->Load(pTreeNodeKey) : nullptr;
    // A node without a result gets an empty list, which is cached too, so asking again does not
    // call the loader while the entry remains.
    if (!lList) lList = std::make_unique<TIPCConfigurators>(pTreeNodeKey, false);
    lItem = std::make_shared<TIPCConfiguratorCacheItem>(std::move(lList));
    vDataCache.Add(lItem);
  }
  // The returned pointer leads to the list but shares ownership of the cache item, so the list
  // stays valid for the caller even after the cache drops the item. The cast holds because only
  // this type is added above.
  return {lItem, static_cast<TIPCConfiguratorCacheItem*>(lItem.get())->Data()};
}

TIPCConfigurator* TIPCConfiguratorController::GetConfigurator(const QString& pConfigID) const {
  return vConfiguratorMasterList.GetConfiguratorFromIPCConfigID(pConfigID);
}

// Does not ask for the start file, so a caller that needs a ready server checks CheckIPCReady
// itself.
bool TIPCConfiguratorController::StartConfigurator(const QString& pIPC_ConfigID) {
  if (!OfflineInitialised()) return false;
  const TIPCConfigurator* lConfigurator = GetConfigurator(pIPC_ConfigID);
  const QString lProgram = VexelProgram();
  QStringList lArguments;
  // A key that reads as an option is no configurator's.
  if (!lConfigurator || lConfigurator->Key().startsWith(QLatin1Char('-')) || lProgram.isEmpty() ||
      !GetLocaleArguments(lArguments))
    return false;
  lArguments << lConfigurator->Key();
  return ExecuteFile(lProgram, lArguments, true);
}

void TIPCConfiguratorController::SetMenuEntriesState() {
  const TIPCMenueState lState = CheckIPCReady() ? imsEnabled : imsDisabled;
  // Items are written only on a change of state; imsUnknown equals neither result and so forces
  // the next call to write.
  if (lState == vIPCMenuesState) return;
  for (const QPointer<QObject>& lItem : vMnuRootEntryList)
    if (lItem) lItem->setProperty("enabled", lState == imsEnabled);
  vIPCMenuesState = lState;
}

void TIPCConfiguratorController::StartPollForIPCReady() {
  vIPCMenuesState = imsUnknown;
  // An existing poll is kept even when it has finished, so a further call only resets the menu
  // state.
  if (vIPCReadyCheckPollThread) return;
  // The process id is taken at this moment, so the server has to be started before the poll.
  vIPCReadyCheckPollThread = std::make_unique<TCheckIPCReadyThread>(StartFileName(), VEXELProcessID(),
                                                                    vPollIntervalMs, vSettleTimeMs);
  vIPCReadyCheckPollThread->SetOnSetActive([this](TCheckIPCReadyThread*) { DoIPCReady(); });
  vIPCReadyCheckPollThread->SetOnSetError([this](TCheckIPCReadyThread*) { DoIPCError(); });
  vIPCReadyCheckPollThread->Start();
}

void TIPCConfiguratorController::DoIPCReady() {
  // Checks the start file again instead of relying on the report. Menus and vTomcatReady are set
  // before the event, so its handler finds both up to date.
  SetMenuEntriesState();
  vTomcatReady = true;
  if (FOnIPCReady) FOnIPCReady(this);
}

// Leaves the menus and vTomcatReady as they are; reacting to the error is up to the handler.
void TIPCConfiguratorController::DoIPCError() {
  if (FOnIPCError) FOnIPCError(this);
}
