/*
 * Finds the normalising library on disk, loads it once for the process and passes order numbers
 * through it. gBinding holds the handle, the address of cnorm and the number of hooks bound to it;
 * gMutex guards that record and the extra folder. A hook has to bind with Init before
 * NormalizeNumber can reach the library. It then fills its two records, calls cnorm through its
 * own copy of the address and reads the answer back from the same records; the mutex is not held
 * during that call.
 */
#include "articles/TrimlibHook.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cstring>

#include "articles/PartNoRec.h"
#include "foundation/values/FileNameResolver.h"
#include "foundation/settings/CommandLineController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/text/Codepage.h"

namespace {

// The library as the process holds it, shared by every hook.
struct TBinding {
  void* vHandle = nullptr;
  tCnormProc vCnorm = nullptr;
  int vBindCount = 0;
  QString vFile;
};

// QMutex is not recursive: code that holds it must read gTrimlibFolder directly, as Init does,
// because TrimlibFolder() would lock it again and hang.
QMutex gMutex;
TBinding gBinding;
QString gTrimlibFolder;

QString libraryIn(const QString& pFolder) {
  return WithTrailingSlash(NormalizePathSeparators(pFolder)) + QLatin1String(kTrimlibFileName);
}

QString programFolder() {
  return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

// A text field: blanks up to its last byte, which is NUL.
void blankField(char* pField, size_t pSize) {
  std::memset(pField, ' ', pSize - 1);
  pField[pSize - 1] = '\0';
}

// Text and NUL at the start of a field of pSize bytes (text cut to fit).
void putText(char* pField, size_t pSize, const QString& pText) {
  // One byte is kept back for the NUL, so a field of 8 bytes takes at most 7 bytes of text. Bytes
  // after the NUL keep what the field held before.
  const QByteArray lBytes = Codepage::EncodeWindows1252(pText).left(qsizetype(pSize) - 1);
  std::memcpy(pField, lBytes.constData(), size_t(lBytes.size()));
  pField[lBytes.size()] = '\0';
}

QString readText(const char* pField, size_t pSize) {
  // strnlen stops at the field's end, so a field filled without a NUL is still read within bounds;
  // trimmed() then drops the padding blanks.
  return Codepage::DecodeWindows1252(QByteArray(pField, qsizetype(strnlen(pField, pSize)))).trimmed();
}

char* entryLetter(tTrimlibRec2& pRec, int pIndex) {
  return reinterpret_cast<char*>(&pRec) + pIndex * kTrimlibOptionEntrySize;
}

char* entryText(tTrimlibRec2& pRec, int pIndex) { return entryLetter(pRec, pIndex) + 2; }

}  // namespace

QString TrimlibFolder() {
  QMutexLocker lLock(&gMutex);
  return gTrimlibFolder;
}

void SetTrimlibFolder(const QString& pFolder) {
  QMutexLocker lLock(&gMutex);
  gTrimlibFolder = pFolder;
}

void SetTrimlibFolderFromCommandLine(const TCommandLineController& pCommandLine) {
  if (pCommandLine.KeyExists(QStringLiteral("PATH")))
    SetTrimlibFolder(pCommandLine.GetValue(QStringLiteral("PATH")) + QStringLiteral("\\DLL"));
}

QStringList TrimlibCandidates(const QString& pSystemFolder, const QString& pTrimlibFolder,
                              const QString& pProgramFolder) {
  QStringList lCandidates;
  if (!pSystemFolder.isEmpty()) lCandidates << libraryIn(pSystemFolder);
  if (!pTrimlibFolder.isEmpty())
    lCandidates << libraryIn(QDir::current().absoluteFilePath(NormalizePathSeparators(pTrimlibFolder)));
  if (!pProgramFolder.isEmpty()) {
    lCandidates << libraryIn(WithTrailingSlash(NormalizePathSeparators(pProgramFolder)) +
                             QStringLiteral("dll"));
    lCandidates << libraryIn(pProgramFolder);
  }
  return lCandidates;
}

QString FindTrimlib(const QString& pSystemFolder, const QString& pTrimlibFolder,
                    const QString& pProgramFolder) {
  for (const QString& lCandidate : TrimlibCandidates(pSystemFolder, pTrimlibFolder, pProgramFolder)) {
    const QString lFile = ResolvePathNoCase(lCandidate);
    if (!lFile.isEmpty() && !lFile.endsWith(QLatin1Char('/'))) return lFile;
  }
  return {};
}

// ---------------------------------------------------------------------------

tTrimlibHook::tTrimlibHook() {
  std::memset(&vNormRec1, 0, sizeof vNormRec1);
  std::memset(&vNormRec2, 0, sizeof vNormRec2);
}

tTrimlibHook::~tTrimlibHook() {
  if (vCnorm == nullptr) return;
  QMutexLocker lLock(&gMutex);
  if (--gBinding.vBindCount < 1) {
    dlclose(gBinding.vHandle);
    // Resetting the whole record also empties the count and the file name, so a later Init
    // searches and loads afresh.
    gBinding = TBinding();
  }
}

// The destructor lowers the count once per hook, so a hook that is already bound returns before
// counting again. The lock is held through search and load, so two hooks starting together cannot
// both load the library.
bool tTrimlibHook::Init() {
  if (vCnorm != nullptr) return true;
  QMutexLocker lLock(&gMutex);
  if (gBinding.vBindCount > 0) {
    ++gBinding.vBindCount;
    vCnorm = gBinding.vCnorm;
    return true;
  }
  const QString lFile =
      FindTrimlib(TLMRSpecialFolders::FromSystem().vSystem, gTrimlibFolder, programFolder());
  if (lFile.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Trimlib: %1 not found").arg(QLatin1String(kTrimlibFileName)));
    return false;
  }
  // RTLD_NOW makes a library with unresolved functions fail here, where the reason is logged, and
  // not in the middle of a cnorm call.
  void* lHandle = dlopen(QFile::encodeName(lFile).constData(), RTLD_NOW | RTLD_LOCAL);
  if (lHandle == nullptr) {
    TLogInfo::AddLog(
        QStringLiteral("Trimlib: cannot load %1: %2").arg(lFile, QString::fromLocal8Bit(dlerror())));
    return false;
  }
  const auto lCnorm = reinterpret_cast<tCnormProc>(dlsym(lHandle, "cnorm"));
  if (lCnorm == nullptr) {
    // Nothing can use such a library, so it goes at once.
    dlclose(lHandle);
    TLogInfo::AddLog(QStringLiteral("Trimlib: %1 has no cnorm").arg(lFile));
    return false;
  }
  gBinding = TBinding{lHandle, lCnorm, 1, lFile};
  vCnorm = lCnorm;
  TLogInfo::AddLog(QStringLiteral("Trimlib: loaded %1").arg(lFile));
  return true;
}

int tTrimlibHook::BindCount() {
  QMutexLocker lLock(&gMutex);
  return gBinding.vBindCount;
}

QString tTrimlibHook::LibraryFile() {
  QMutexLocker lLock(&gMutex);
  return gBinding.vFile;
}

bool tTrimlibHook::NormalizeNumber(const QString& pPartNo, const QString& pOptions) {
  // Number and options are compared apart: 7QX2214 with A01 is no 7QX2214A with 01.
  if (pPartNo == vSourceNumber && pOptions == vSourceOptions) return vLastResult;
  // The input is stored before the call, so a failed number is remembered too and repeats its
  // false answer. vError is cleared here because CallNormalizer can return before it reads a new
  // one.
  vSourceNumber = pPartNo;
  vSourceOptions = pOptions;
  vError.clear();
  vLastResult = CallNormalizer(pPartNo, pOptions);
  return vLastResult;
}

void tTrimlibHook::ClearRecords() {
  tTrimlibRec1& r1 = vNormRec1;
  blankField(r1.sEingabe, sizeof r1.sEingabe);
  blankField(r1.sSteubyte, sizeof r1.sSteubyte);
  for (char* lForm : {r1.sMasch, r1.sMaschAlt, r1.sDruck, r1.sSort, r1.sSortAlt, r1.sBarcode})
    blankField(lForm, kTrimlibFormSize);
  blankField(r1.sNormbyte, sizeof r1.sNormbyte);

  tTrimlibRec2& r2 = vNormRec2;
  for (int i = 0; i < 4; ++i) {
    blankField(entryLetter(r2, i), 2);
    // The fourth text field is one byte short; its NUL is sFxx's first byte.
    blankField(entryText(r2, i), i < 3 ? kTrimlibOptionTextSize : sizeof r2.sT4);
  }
  std::memset(r2.sFxx, 0, sizeof r2.sFxx);
  blankField(r2.sFehlnrA, sizeof r2.sFehlnrA);
}

bool tTrimlibHook::CallNormalizer(const QString& pNumber, const QString& pOptions) {
  vReadableNumber.clear();
  vNormalizedNumber.clear();
  vOptions.clear();
  if (vCnorm == nullptr) return false;

  // Without "+" the text must be whole codes: "A01+B02" becomes "A01B02", 6 characters for two
  // codes, while the 5 of "A01B0" are refused. The upper bound is 32 * 3 = 96 characters.
  const QString lCodes = QString(pOptions).remove(QLatin1Char('+'));
  if (lCodes.size() % 3 != 0 || lCodes.size() > 3 * kMaxOptionCodes) return false;

  ClearRecords();
  putText(vNormRec1.sEingabe, sizeof vNormRec1.sEingabe, pNumber);
  putText(vNormRec1.sSteubyte, sizeof vNormRec1.sSteubyte, QStringLiteral("AA"));

  if (!lCodes.isEmpty()) {
    vOptions = tPartNoRec::FormatOptionsWithPlus(lCodes);
    // Eight codes with their seven "+" to an entry; the "+" between entries is dropped.
    constexpr qsizetype kPiece = kTrimlibOptionTextSize - 1;
    // Ten codes make 10 * 3 + 9 = 39 characters: entry 0 takes characters 0 to 30, the "+" at 31
    // is skipped, entry 1 takes the 7 from 32 on, and the loop ends because 64 is past the text.
    // Unused entries stay blank.
    for (int k = 0; k < 4 && k * (kPiece + 1) < vOptions.size(); ++k) {
      putText(entryLetter(vNormRec2, k), 2, QStringLiteral("B"));
      putText(entryText(vNormRec2, k), kTrimlibOptionTextSize, vOptions.mid(k * (kPiece + 1), kPiece));
    }
  }

  // Error text and norm byte are read before the status is tested, so they are there after a
  // failed call as well. vOptions was filled before the call and has to be emptied again on
  // failure.
  const std::uint16_t lStatus = vCnorm(&vNormRec1, &vNormRec2);
  vError = readText(vNormRec2.sFehlnrA, sizeof vNormRec2.sFehlnrA);
  vNormByte = readText(vNormRec1.sNormbyte, sizeof vNormRec1.sNormbyte);
  if (lStatus != 0) {
    vOptions.clear();
    return false;
  }
  vReadableNumber = readText(vNormRec1.sDruck, sizeof vNormRec1.sDruck);
  vNormalizedNumber = readText(vNormRec1.sSort, sizeof vNormRec1.sSort);
  return true;
}
