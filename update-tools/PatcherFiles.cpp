/*
 * Creates new files for an installation and reports failure as false, with a reason where the
 * caller passed a string for it. Extraction streams an archive entry through a small QIODevice
 * into the descriptor of a tNewFileBeside, and the saved copy goes block by block into another;
 * both end in Commit, which has to come last. The empty saved file and the hashed copy are opened
 * directly with O_EXCL, so an existing file makes them fail.
 */
#include "update-tools/PatcherFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <cstring>

#include "foundation/files/ZIPControllerZF.h"
#include "foundation/values/TempFileBeside.h"

namespace {

constexpr qint64 kCopyBlock = 8 * 1024 * 1024;

QByteArray Encoded(const QString& pPath) { return QFile::encodeName(pPath); }

bool Fail(QString* pError, const QString& pText) {
  if (pError) *pError = pText;
  return false;
}

QString SystemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Entry bytes into a descriptor, with the percent of the expected size.
class TDescriptorWriter : public QIODevice {
 public:
  // Keeps a reference to the progress function and the bare descriptor, so both must outlive the
  // writer; it does not close the descriptor.
  TDescriptorWriter(int pFile, qint64 pSize, const std::function<void(int)>& pProgress)
      : vFile(pFile), vSize(pSize), vProgress(pProgress) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* pData, qint64 pLength) override {
    qint64 lDone = 0;
    while (lDone < pLength) {
      // A write may take fewer bytes than asked, so the loop goes on from lDone until the whole
      // block is out.
      const ssize_t n = ::write(vFile, pData + lDone, size_t(pLength - lDone));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        setErrorString(SystemError());
        return -1;
      }
      lDone += n;
    }
    vWritten += lDone;
    // With 3000 of 8000 bytes written this gives 37; an entry of size 0 counts as 100, which
    // avoids the division. Equal percents in a row are reported once.
    const int lPercent = vSize > 0 ? int(qMin<qint64>(100, vWritten * 100 / vSize)) : 100;
    if (vProgress && lPercent != vLastPercent) vProgress(lPercent);
    vLastPercent = lPercent;
    return lDone;
  }

 private:
  int vFile;
  qint64 vSize;
  const std::function<void(int)>& vProgress;
  qint64 vWritten = 0;
  int vLastPercent = -1;
};

}  // namespace

bool ExtractEntryAsNewFile(TZIPControllerZF& pZIP, const TZipArchiveItem& pItem, const QString& pTarget,
                           quint32 pMode, const std::function<void(int)>& pProgress, QString* pError) {
  if (!QDir().mkpath(QFileInfo(pTarget).absolutePath()))
    return Fail(pError, QStringLiteral("cannot create the folder"));
  tNewFileBeside lFile(pTarget, pMode);
  if (!lFile.IsOpen()) return Fail(pError, lFile.ErrorString());
  TDescriptorWriter lWriter(lFile.Handle(), pItem.UncompressedSize, pProgress);
  if (!pZIP.ExtractToStream(pItem.Filename, lWriter)) return Fail(pError, pZIP.LastError());
  if (pItem.LastModified.isValid()) {
    // The time is set on the descriptor before Commit, so the file already carries it when it gets
    // its name; UTIME_OMIT leaves the access time alone.
    const timespec lTimes[2] = {{0, UTIME_OMIT}, {time_t(pItem.LastModified.toSecsSinceEpoch()), 0}};
    ::futimens(lFile.Handle(), lTimes);
  }
  return lFile.Commit() || Fail(pError, lFile.ErrorString());
}

bool CreateEmptySavedFile(const QString& pSaved) {
  if (!QDir().mkpath(QFileInfo(pSaved).absolutePath())) return false;
  const int lFile = ::open(Encoded(pSaved).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
  if (lFile < 0) return false;
  return ::close(lFile) == 0;
}

bool CopyToSavedFile(const QString& pSource, const QString& pSaved,
                     const std::function<void(double, double)>& pProgress) {
  QFile lSource(pSource);
  struct stat lInfo {};
  if (!lSource.open(QIODevice::ReadOnly) || ::fstat(lSource.handle(), &lInfo) != 0) return false;
  // The mode comes from fstat on the open source, so rights and content belong to the same file
  // even if the path is replaced meanwhile.
  tNewFileBeside lSaved(pSaved, lInfo.st_mode & 07777);
  if (!lSaved.IsOpen()) return false;
  const double lTotal = double(lInfo.st_size);
  QByteArray lBlock(kCopyBlock, Qt::Uninitialized);
  double lDone = 0;
  for (;;) {
    const qint64 n = lSource.read(lBlock.data(), lBlock.size());
    if (n < 0) return false;
    if (n == 0) break;
    if (!lSaved.Write(lBlock.constData(), n)) return false;
    lDone += double(n);
    if (pProgress) pProgress(lDone, lTotal);
  }
  return lSaved.Commit();
}

bool CopyAndHash(const QString& pSource, const QString& pTarget, QByteArray& pSHA256, qint64& pSize) {
  QFile lSource(pSource);
  if (!lSource.open(QIODevice::ReadOnly)) return false;
  const int lFile = ::open(Encoded(pTarget).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  if (lFile < 0) return false;
  QFile lTarget;
  // With AutoCloseHandle lTarget closes the descriptor from here on; when this open fails it is
  // still ours to close.
  if (!lTarget.open(lFile, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
    ::close(lFile);
    return false;
  }
  QCryptographicHash lHash(QCryptographicHash::Sha256);
  QByteArray lBlock(1 << 20, Qt::Uninitialized);
  pSize = 0;
  for (;;) {
    const qint64 n = lSource.read(lBlock.data(), lBlock.size());
    if (n < 0) return false;
    if (n == 0) break;
    if (lTarget.write(lBlock.constData(), n) != n) return false;
    // The hash takes the same buffer that was just written, so digest and copy agree even if the
    // source changes during the run.
    lHash.addData(QByteArrayView(lBlock.constData(), n));
    pSize += n;
  }
  pSHA256 = lHash.result().toHex();
  // QFile buffers its writes, so an error on the last bytes may show up only in this flush.
  return lTarget.flush();
}

void SyncFileSystemOf(const QString& pPath) {
  const int lFile = ::open(Encoded(pPath).constData(), O_RDONLY | O_CLOEXEC);
  if (lFile < 0) return;
  ::syncfs(lFile);
  ::close(lFile);
}
