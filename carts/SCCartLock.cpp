/*
 * Guards cart files against a second loader with non-blocking flock locks on a hidden file beside
 * each cart, and reads type and comparable path from a cart's file name. Acquire opens or creates
 * the lock file, locks it and confirms that the name still leads to it; Release unlinks the file
 * and then closes it. IsCartInUse probes the same file and keeps nothing locked.
 */
#include "carts/SCCartLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A few tries: each failed one means another holder removed the file in
// between, which cannot repeat without end.
constexpr int kAcquireTries = 8;

// Device and inode together identify a file. A name that is already gone makes stat fail and
// counts as a different file.
bool SameFile(int pHandle, const QByteArray& pPath) {
  struct stat lOpen {};
  struct stat lNamed {};
  return fstat(pHandle, &lOpen) == 0 && stat(pPath.constData(), &lNamed) == 0 &&
         lOpen.st_dev == lNamed.st_dev && lOpen.st_ino == lNamed.st_ino;
}

}  // namespace

QString TSCCartLock::LockFileName(const QString& pCartFile) {
  const QFileInfo lInfo(pCartFile);
  return lInfo.dir().filePath(QLatin1Char('.') + lInfo.fileName() + QStringLiteral(".lock"));
}

bool TSCCartLock::IsLockFileName(const QString& pFileName) {
  const QString lName = QFileInfo(pFileName).fileName();
  return lName.startsWith(QLatin1Char('.')) && lName.endsWith(QLatin1String(".lock"));
}

bool TSCCartLock::Acquire(const QString& pCartFile) {
  Release();
  const QString lLockFile = LockFileName(pCartFile);
  const QByteArray lPath = QFile::encodeName(lLockFile);
  for (int lTry = 0; lTry < kAcquireTries; ++lTry) {
    const int lHandle = open(lPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lHandle < 0) return false;
    if (flock(lHandle, LOCK_EX | LOCK_NB) != 0) {
      close(lHandle);
      return false;
    }
    if (SameFile(lHandle, lPath)) {
      vHandle = lHandle;
      vLockFile = lLockFile;
      return true;
    }
    // The file was removed or replaced between open and flock, so this lock guards nothing; the
    // next try opens or creates the current one.
    close(lHandle);
  }
  return false;
}

void TSCCartLock::Release() {
  if (vHandle < 0) return;
  // Removed while still locked: a taker that opened it meanwhile sees that
  // the name is gone and starts over.
  unlink(QFile::encodeName(vLockFile).constData());
  close(vHandle);
  vHandle = -1;
  vLockFile.clear();
}

bool IsCartInUse(const QString& pFilename) {
  const QByteArray lPath = QFile::encodeName(TSCCartLock::LockFileName(pFilename));
  const int lHandle = open(lPath.constData(), O_RDONLY | O_CLOEXEC);
  if (lHandle < 0) return false;
  // A shared lock clashes with the holder's exclusive one, but two probes at once do not take each
  // other for holders.
  const bool lInUse = flock(lHandle, LOCK_SH | LOCK_NB) != 0;
  close(lHandle);
  return lInUse;
}

qint32 GetCartTypeFromFilename(const QString& pFilename) {
  const QString lName = QFileInfo(pFilename).fileName();
  const qsizetype lDot = lName.lastIndexOf(QLatin1Char('.'));
  // No dot, or only a leading one, means no extension: ".order" gives 0, "A.ORDER" gives 1.
  if (lDot <= 0 || TSCCartLock::IsLockFileName(lName)) return 0;
  const QString lExtension = lName.mid(lDot).toLower();
  if (lExtension == QLatin1String(".order")) return 1;
  if (lExtension == QLatin1String(".offer")) return 2;
  if (lExtension == QLatin1String(".template")) return 3;
  return 0;
}

QString CanonicalCartPath(const QString& pFilename) {
  if (pFilename.isEmpty()) return QString();
  const QFileInfo lInfo(pFilename);
  const QString lFolder = QFileInfo(lInfo.absolutePath()).canonicalFilePath();
  // canonicalFilePath is empty for a folder that does not exist; the cleaned absolute path is used
  // then.
  return (lFolder.isEmpty() ? QDir::cleanPath(lInfo.absolutePath()) : lFolder) + QLatin1Char('/') +
         lInfo.fileName();
}
