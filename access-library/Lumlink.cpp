// The exports of libLumlink.so over one process-wide connection.
#include "access-library/Lumlink.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>
#include <optional>
#include <vector>

#include "access-library/LMRDataHandle.h"
#include "articles/TrimlibHook.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/text/Codepage.h"

// C linkage keeps the plain names a C client links to, and the visibility attribute exports them
// even when the library is built with hidden symbols.
#define LUMLINK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The codes of this layer. XDSSetBasePartNo also puts the option-key controller's code into the
// same field, so a client can see other numbers too.
constexpr qint32 kErrHandleNotOpen = 10001;
constexpr qint32 kErrNoConnection = 10101;
constexpr qint32 kErrCloseWithoutConnection = 10102;
constexpr qint32 kErrHandleInit = 10201;
constexpr qint32 kErrSetBasePartNo = 10202;
constexpr qint32 kErrOpenFailed = 10801;

// While vOpenCount is above 0, vBaseData is set. The handles refer to that root, so they have to
// be released before it.
struct TLumlinkState {
  bool vStarted = false;
  QString vModuleFolder;
  QString vLogFile;
  qint32 vOpenCount = 0;
  std::unique_ptr<TLMRBaseDataController> vBaseData;
  // The index is the handle number the client holds, so entries are not shifted. A closed handle
  // leaves an empty slot.
  std::vector<std::unique_ptr<TLMRDataHandle>> vHandles;
  qint32 vLastError = 0;
};

// Never destroyed: at unload or exit nothing is released behind the back of
// a client that did not close its handles and connection.
TLumlinkState& State() {
  static TLumlinkState* sState = new TLumlinkState;
  return *sState;
}

// Looks up the address of this very function, which gives the path of the library file and not
// that of the calling program. Empty when the lookup fails.
QString ModuleFolder() {
  Dl_info lInfo{};
  if (!dladdr(reinterpret_cast<const void*>(&ModuleFolder), &lInfo) || !lInfo.dli_fname) return QString();
  return QFileInfo(QString::fromLocal8Bit(lInfo.dli_fname)).absolutePath() + QLatin1Char('/');
}

// The library's own log file, also after the root's start-up moved the log
// into the caller's log folder and after the last close stopped it.
void StartLibraryLog() {
  const TLumlinkState& s = State();
  if (TLogInfo::IsStarted() && TLogInfo::CurrentLogFileName() == s.vLogFile) return;
  TLogInfo::StopLog();
  TLogInfo::SetLogFile(s.vLogFile);
  TLogInfo::SetLogParam(true, false);
  TLogInfo::StartLog();
}

// Runs at the first export call, not at load time: Qt and the log need a
// running process. A caller without a Qt application gets one, here on its
// calling thread; one that has its own keeps it.
void EnsureStarted() {
  TLumlinkState& s = State();
  if (s.vStarted) return;
  s.vStarted = true;
  if (!QCoreApplication::instance()) {
    // Qt keeps references to argc and argv for the life of the application object, so they must be
    // static and not locals.
    static int sArgc = 1;
    static char sName[] = "Lumlink";
    static char* sArgv[] = {sName, nullptr};
    static QCoreApplication* sApp = new QCoreApplication(sArgc, sArgv);
    (void)sApp;
  }
  s.vModuleFolder = ModuleFolder();
  SetTrimlibFolder(s.vModuleFolder);
  {
    // A path controller just for this step, since the root and its own one exist only after a
    // connection is opened.
    TLMRPathController lPaths;
    lPaths.Init(QString());
    // The log falls back to the caller's program folder when its folder is missing.
    QDir().mkpath(lPaths.UserPath());
    s.vLogFile = lPaths.UserPath() + QStringLiteral("TQ55DLL.LOG");
  }
  StartLibraryLog();
}

// Every export but GetLastError starts with this.
TLumlinkState& Enter() {
  // Clearing the code here makes GetLastError report on the latest export call alone.
  EnsureStarted();
  State().vLastError = 0;
  return State();
}

// A null pointer becomes a null QString, which passes the same isEmpty tests as an empty text.
QString FromAnsi(const char* pText) {
  return pText ? Codepage::DecodeWindows1252(QByteArray(pText)) : QString();
}

// Copies at most pLen - 1 bytes and a NUL; the full length plus one.
qint32 TextResult(const QString& pText, char* pBuf, qint32 pLen) {
  // Encoded first, because lengths count bytes of the client's code page. "ABCDE" into a buffer of
  // 4 copies "ABC" and a NUL and returns 6; a result above pLen tells the client that the text was
  // cut. An empty text returns 1, which leaves 0 and -1 free for failures.
  const QByteArray lBytes = Codepage::EncodeWindows1252(pText);
  if (pBuf && pLen > 0) {
    const qsizetype lCount = qMin<qsizetype>(lBytes.size(), pLen - 1);
    memcpy(pBuf, lBytes.constData(), size_t(lCount));
    pBuf[lCount] = '\0';
  }
  return qint32(lBytes.size()) + 1;
}

TLMRDataHandle* LookupHandle(qint32 pHandle) {
  TLumlinkState& s = State();
  // A negative number, one past the table and the slot of a closed handle all give the same error.
  // The pointer returned is borrowed and ends with the handle.
  if (pHandle < 0 || size_t(pHandle) >= s.vHandles.size() || !s.vHandles[size_t(pHandle)]) {
    s.vLastError = kErrHandleNotOpen;
    return nullptr;
  }
  return s.vHandles[size_t(pHandle)].get();
}

// Also runs after a failed open, when there may be no root at all. No handle may be left at this
// point.
void ReleaseBaseData(TLumlinkState& s) {
  if (s.vBaseData) s.vBaseData->DeInit();
  s.vBaseData.reset();
}

// An unknown kind is passed on as pmdtNone and not refused, since header and settings values are
// found without a kind.
tPartNoPMDType RecordKind(int32_t pRecordKind) {
  switch (pRecordKind) {
    case 1:
      return pmdtPartNo;
    case 2:
      return pmdtOption;
    case 3:
      return pmdtShortData;
    default:
      return pmdtNone;
  }
}

}  // namespace

// Doesn't go through Enter, which would clear the very code it returns.
LUMLINK_EXPORT int32_t GetLastError(void) { return State().vLastError; }

LUMLINK_EXPORT int32_t OpenLMRDataConnection(const char* programPath, const char* release) {
  TLumlinkState& s = Enter();
  const QString lRelease = FromAnsi(release);
  // One connection is shared and counted: three opens of the same release need three closes. The
  // program path of a repeated open is ignored, and another release is refused until the last
  // close.
  if (s.vOpenCount > 0) {
    if (s.vBaseData->PathController()->Version().toUpper() == lRelease.toUpper()) {
      ++s.vOpenCount;
      return 1;
    }
    s.vLastError = kErrNoConnection;
    return 0;
  }
  // EnsureStarted starts the log only once, so a new open after the last close has to start it
  // here.
  StartLibraryLog();
  bool lOK = false;
  try {
    s.vBaseData = TLMRBaseDataController::Create();
    const bool lSW = s.vBaseData->InitSW(FromAnsi(programPath), false);
    StartLibraryLog();
    if (lSW) {
      // The release has to be set between the two start-up steps, before InitData runs. An empty
      // release fails the open without trying to load.
      s.vBaseData->PathController()->SetVersion(lRelease);
      lOK = !lRelease.isEmpty() && s.vBaseData->InitData();
    }
  } catch (...) {
    // No exception may cross the C interface; here it turns into a failed open.
    lOK = false;
  }
  if (!lOK) {
    s.vLastError = kErrOpenFailed;
    ReleaseBaseData(s);
    return 0;
  }
  // Set only after full success, because a repeated open uses vBaseData without a null check
  // whenever the count is above 0.
  s.vOpenCount = 1;
  s.vHandles.clear();
  return 1;
}

LUMLINK_EXPORT void CloseLMRDataConnection(void) {
  TLumlinkState& s = Enter();
  if (s.vOpenCount < 1) {
    s.vLastError = kErrCloseWithoutConnection;
    return;
  }
  if (s.vOpenCount > 1) {
    --s.vOpenCount;
    return;
  }
  // The handles refer to the root, so they go first. Handles the client left open end here as
  // well, and numbering starts at 0 again with the next connection.
  s.vHandles.clear();
  s.vOpenCount = 0;
  ReleaseBaseData(s);
  TLogInfo::StopLog();
}

LUMLINK_EXPORT int32_t OpenLMRDataHandle(void) {
  TLumlinkState& s = Enter();
  if (!s.vBaseData) {
    s.vLastError = kErrNoConnection;
    return -1;
  }
  std::unique_ptr<TLMRDataHandle> lHandle;
  try {
    lHandle = std::make_unique<TLMRDataHandle>(*s.vBaseData);
    // A handle that fails to initialize is dropped before it gets a slot.
    if (!lHandle->Init()) lHandle.reset();
  } catch (...) {
    lHandle.reset();
  }
  if (!lHandle) {
    s.vLastError = kErrHandleInit;
    return -1;
  }
  // The lowest free slot is used first. With 0, 1 and 2 open, closing 1 makes the next handle 1
  // again and the one after it 3, so a client must forget a number once it is closed.
  for (size_t i = 0; i < s.vHandles.size(); ++i)
    if (!s.vHandles[i]) {
      s.vHandles[i] = std::move(lHandle);
      return int32_t(i);
    }
  s.vHandles.push_back(std::move(lHandle));
  return int32_t(s.vHandles.size() - 1);
}

LUMLINK_EXPORT int32_t CloseLMRDataHandle(int32_t handle) {
  TLumlinkState& s = Enter();
  if (!LookupHandle(handle)) return 0;
  s.vHandles[size_t(handle)].reset();
  return 1;
}

LUMLINK_EXPORT int32_t GetDataForOrderQty(int32_t handle, const char* partNo, int32_t recordKind,
                                          const char* fieldName, int32_t orderQty, char* buf, int32_t len) {
  Enter();
  // Answered before the handle is looked up, so no error code is set.
  if (orderQty < 0) return -1;
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  try {
    const std::optional<QString> lValue = lHandle->GetValueAsStrFromNameForQty(
        FromAnsi(partNo), RecordKind(recordKind), FromAnsi(fieldName), orderQty);
    return lValue ? TextResult(*lValue, buf, len) : -1;
  } catch (...) {
    // The error code stays 0 here, which tells this 0 apart from that of a handle that is not
    // open.
    return 0;
  }
}

LUMLINK_EXPORT int32_t GetData(int32_t handle, const char* partNo, int32_t recordKind, const char* fieldName,
                               char* buf, int32_t len) {
  return GetDataForOrderQty(handle, partNo, recordKind, fieldName, 0, buf, len);
}

LUMLINK_EXPORT int32_t PartNoExists(int32_t handle, const char* partNo, int32_t recordKind) {
  // The field name doesn't matter to the answer: once the article loads, even an empty text gives
  // 1, while one not found gives -1. No buffer is needed, as only the length counts.
  return GetData(handle, partNo, recordKind, "AAA", nullptr, 0) > 0 ? 1 : 0;
}

LUMLINK_EXPORT int32_t XDSSetBasePartNo(int32_t handle, const char* basePartNo) {
  TLumlinkState& s = Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  try {
    const bool lResult = lHandle->XDSSetBasePartNo(FromAnsi(basePartNo));
    // Copied after success too, so the handle's code replaces the 0 set by Enter.
    s.vLastError = lHandle->LastError();
    return lResult ? 1 : 0;
  } catch (...) {
    s.vLastError = kErrSetBasePartNo;
    return 0;
  }
}

LUMLINK_EXPORT int32_t XDSGetBasePartNo(int32_t handle, char* buf, int32_t len) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  return lHandle ? TextResult(lHandle->XDSGetBasePartNo(), buf, len) : 0;
}

LUMLINK_EXPORT int32_t XDSSetCurrentPattern(int32_t handle, const char* pattern) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  // The pattern is only stored; it takes effect with the next count or value query.
  lHandle->XDSSetCurrentPattern(FromAnsi(pattern));
  return 1;
}

LUMLINK_EXPORT int32_t XDSGetBasePartNoSchema(int32_t handle, const char* partNo, char* buf, int32_t len) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  try {
    return TextResult(lHandle->XDSGetBasePartNoSchema(FromAnsi(partNo)), buf, len);
  } catch (...) {
    return 0;
  }
}

LUMLINK_EXPORT int32_t XDSGetValueCountForPosition(int32_t handle, int32_t position, int32_t* count) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  // On every failure *count keeps the value the client had in it.
  if (!lHandle || !count) return 0;
  try {
    *count = lHandle->XDSGetValueCountForPosition(position);
    return 1;
  } catch (...) {
    return 0;
  }
}

LUMLINK_EXPORT int32_t XDSGetValueForPosition(int32_t handle, int32_t position, int32_t index,
                                              const char* langISO, char* buf, int32_t len) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  try {
    // A position or entry that doesn't exist is no failure: the text is then three CR LF pairs and
    // the result 7.
    return TextResult(lHandle->XDSGetValueForPosition(position, index, FromAnsi(langISO)), buf, len);
  } catch (...) {
    return 0;
  }
}

LUMLINK_EXPORT int32_t PartNoGetMasterNode(int32_t handle, const char* partNo, char* buf, int32_t len) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  const QString lPartNo = FromAnsi(partNo);
  try {
    // An empty number is still passed on, because it clears the handle's node cache. An article
    // without a master node gives an empty text, so the result is 1 and not -1.
    const QString lNode = lHandle->PartNoGetMasterNode(lPartNo);
    return lPartNo.isEmpty() ? -1 : TextResult(lNode, buf, len);
  } catch (...) {
    return 0;
  }
}

LUMLINK_EXPORT int32_t PartNoGetTreeNodeCount(int32_t handle, const char* partNo) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  try {
    // A 0 can mean no other nodes or a failed query; a handle that is not open also sets the error
    // code.
    return lHandle->PartNoGetTreeNodeCount(FromAnsi(partNo));
  } catch (...) {
    return 0;
  }
}

LUMLINK_EXPORT int32_t PartNoGetTreeNodeByIndex(int32_t handle, const char* partNo, int32_t index, char* buf,
                                                int32_t len) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  try {
    // A loop over the indexes should pass the same number each time, as a different one in between
    // makes the handle load and query again.
    const std::optional<QString> lNode = lHandle->PartNoGetTreeNodeByIndex(FromAnsi(partNo), index);
    return lNode ? TextResult(*lNode, buf, len) : -1;
  } catch (...) {
    return 0;
  }
}

LUMLINK_EXPORT int32_t NodeDataExportSetBaseFolder(int32_t handle, const char* folder) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  try {
    return lHandle->NodeDataExportSetBaseFolder(FromAnsi(folder)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

LUMLINK_EXPORT int32_t NodeDataExportWriteData(int32_t handle, const char* treeKey, int32_t withImage) {
  Enter();
  TLMRDataHandle* lHandle = LookupHandle(handle);
  if (!lHandle) return 0;
  try {
    // Gives 0 until a base folder was set on this same handle, as each handle has its own export
    // controller.
    return lHandle->NodeDataExportWriteData(FromAnsi(treeKey), withImage != 0) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
