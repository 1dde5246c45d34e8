/*
 * Copies a file in blocks into a QSaveFile, which takes the target's name only at commit. CopyFile
 * checks source, old target and free space first, then reports start, progress and finish. Errors
 * go through Fail, which logs them and calls the error handler. Pending events run between blocks,
 * so other code of the application can run during a copy.
 */
#include "foundation/files/SyncFileOperation.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QThread>
#include <algorithm>

#include "foundation/log/LogInfo.h"

namespace {

// Keeps a start screen or progress window painting during the copy.
void PumpEvents() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
}

qint64 StorageFreeSpace(const QString& pPath) {
  // Asks for the folder, since the file itself need not exist yet.
  const QStorageInfo info(QFileInfo(pPath).absolutePath());
  return info.isValid() ? info.bytesAvailable() : -1;
}

}  // namespace

TSyncFileOperation::TSyncFileOperation() : TSyncFileOperation(8192) {}

// A block of 0 bytes would read nothing, and the copy would end as a source that is too short.
TSyncFileOperation::TSyncFileOperation(quint32 uBlockSizeKB)
    : m_BlockSizeKB(uBlockSizeKB == 0 ? 1 : uBlockSizeKB), vFreeSpace(StorageFreeSpace) {}

bool TSyncFileOperation::Fail(const QString& pMessage) {
  TLogInfo::AddLog(QStringLiteral("COPY FILE ERROR: ") + pMessage);
  if (FOnError) FOnError(this, pMessage);
  return false;
}

bool TSyncFileOperation::CopyFile(const QString& strSourceFile, const QString& strTargetFile,
                                  bool bOverwriteExisting) {
  QFile source(strSourceFile);
  if (!source.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
    return Fail(strSourceFile + QStringLiteral(": ") + source.errorString());

  if (QFileInfo::exists(strTargetFile)) {
    // Returns without Fail: neither the log nor the error handler hears of it.
    if (!bOverwriteExisting) return false;  // the existing file stays as it is
    QFile::setPermissions(strTargetFile, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(strTargetFile);
    if (QFileInfo::exists(strTargetFile)) return Fail(strTargetFile + QStringLiteral(": cannot be replaced"));
  }

  const qint64 size = source.size();
  const qint64 free = vFreeSpace ? vFreeSpace(strTargetFile) : -1;
  // The size must be below the free space: 1000 bytes need at least 1001 free. A negative value
  // skips the check.
  if (free >= 0 && size >= free) return Fail(strTargetFile + QStringLiteral(": not enough free space"));

  // Written to a temporary file beside the target and renamed at the end,
  // so a failed copy leaves no partial target.
  QSaveFile target(strTargetFile);
  if (!target.open(QIODevice::WriteOnly))
    return Fail(strTargetFile + QStringLiteral(": ") + target.errorString());

  if (FOnStart) FOnStart(this);
  PumpEvents();

  QString error;
  // Widened first: 4194304 KB times 1024 would wrap to 0 in 32 bits.
  QByteArray block(qint64(m_BlockSizeKB) * 1024, Qt::Uninitialized);
  qint64 copied = 0;
  while (copied < size) {
    const qint64 n = source.read(block.data(), std::min<qint64>(block.size(), size - copied));
    if (n <= 0) {
      error = strSourceFile + QStringLiteral(": ") +
              (n < 0 ? source.errorString() : QStringLiteral("ended before its size"));
      break;
    }
    if (target.write(block.constData(), n) != n) {
      error = strTargetFile + QStringLiteral(": ") + target.errorString();
      break;
    }
    copied += n;
    if (FOnProgress) FOnProgress(this, double(copied), double(size));
    PumpEvents();
  }
  block = QByteArray();
  source.close();

  bool ok = error.isEmpty();
  if (ok && !target.commit()) {
    ok = false;
    error = strTargetFile + QStringLiteral(": ") + target.errorString();
  }
  if (!ok) target.cancelWriting();
  // Also called after a failed copy, before Fail reports the error, so it is no sign of success.
  if (FOnFinish) FOnFinish(this);
  PumpEvents();
  return ok ? true : Fail(error);
}
