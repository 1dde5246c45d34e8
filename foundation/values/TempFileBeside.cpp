/*
 * Brings a file into being under its final name in one step. Either a caller's writer fills a
 * named temporary path that is then renamed, or bytes go through a descriptor opened here and the
 * finished file is linked or renamed into place. In both, the members record what is still left to
 * clean up and the destructors act on them, so a caller that returns early without Commit leaves
 * the target as it was.
 */
#include "foundation/values/TempFileBeside.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

tTempFileBeside::tTempFileBeside(const QString& pTarget)
    : vTarget(pTarget),
      vPath(pTarget + QStringLiteral(".tmp") +
            QString::number(QRandomGenerator::global()->generate64(), 16)) {}

tTempFileBeside::~tTempFileBeside() { Discard(); }

void tTempFileBeside::Discard() {
  if (vDone) return;
  vDone = true;
  QFile::remove(vPath);
}

bool tTempFileBeside::Commit() {
  if (vDone) return false;
  // Both names lie in one folder, so the rename stays within one file system, as rename requires.
  const bool lOK =
      std::rename(QFile::encodeName(vPath).constData(), QFile::encodeName(vTarget).constData()) == 0;
  // Set before Discard, which then returns at once; after a failed rename it removes the temporary
  // file. Either way a second call gives false.
  if (lOK) vDone = true;
  Discard();
  return lOK;
}

bool tTempFileBeside::CommitNew() {
  if (vDone) return false;
  const bool lOK = RenameNoReplace(vPath, vTarget);
  if (lOK) vDone = true;
  Discard();
  return lOK;
}

bool RenameNoReplace(const QString& pFrom, const QString& pTo) {
  const QByteArray lFrom = QFile::encodeName(pFrom);
  const QByteArray lTo = QFile::encodeName(pTo);
  int lRC = renameat2(AT_FDCWD, lFrom.constData(), AT_FDCWD, lTo.constData(), RENAME_NOREPLACE);
  // File systems without the flag: a hard link fails on an existing name too.
  if (lRC != 0 && (errno == EINVAL || errno == ENOSYS)) {
    lRC = link(lFrom.constData(), lTo.constData());
    if (lRC == 0) ::unlink(lFrom.constData());
  }
  return lRC == 0;
}

tNewFileBeside::tNewFileBeside(const QString& pTarget, quint32 pMode) : vTarget(pTarget) {
  const QFileInfo lTarget(pTarget);
  const QByteArray lFolder = QFile::encodeName(lTarget.absolutePath());
  vHandle = ::open(lFolder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode_t(pMode));
  // These errors mean unnamed files are not supported here. Others, such as a missing folder,
  // would stop a named file too and are reported as they are.
  if (vHandle < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    vNamed = lTarget.absolutePath() + QStringLiteral("/.") + lTarget.fileName() + QStringLiteral(".new-") +
             QString::number(QRandomGenerator::global()->generate64(), 16);
    vHandle =
        ::open(QFile::encodeName(vNamed).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode_t(pMode));
    if (vHandle < 0) vNamed.clear();
  }
  // open reduces pMode by the umask (0666 under 022 becomes 0644), so the bits are set again
  // exactly.
  if (vHandle < 0 || ::fchmod(vHandle, mode_t(pMode)) != 0) Fail();
}

tNewFileBeside::~tNewFileBeside() {
  if (vHandle >= 0) ::close(vHandle);
  if (!vNamed.isEmpty()) ::unlink(QFile::encodeName(vNamed).constData());
}

// Reads errno, so it must run directly after the call that failed.
bool tNewFileBeside::Fail() {
  vError = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}

bool tNewFileBeside::Write(const char* pData, qint64 pLength) {
  if (vHandle < 0) return false;
  for (qint64 lDone = 0; lDone < pLength;) {
    // write may take only part of the bytes; the loop goes on from lDone.
    const ssize_t n = ::write(vHandle, pData + lDone, size_t(pLength - lDone));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return n < 0 ? Fail() : false;
    lDone += n;
  }
  return true;
}

bool tNewFileBeside::Sync() { return vHandle >= 0 && (::fsync(vHandle) == 0 || Fail()); }

bool tNewFileBeside::Commit() {
  if (vHandle < 0) return false;
  bool lOK;
  if (vNamed.isEmpty()) {
    const QByteArray lSelf = "/proc/self/fd/" + QByteArray::number(vHandle);
    // The /proc entry is a link to the open file; without AT_SYMLINK_FOLLOW the entry itself would
    // be linked.
    lOK = ::linkat(AT_FDCWD, lSelf.constData(), AT_FDCWD, QFile::encodeName(vTarget).constData(),
                   AT_SYMLINK_FOLLOW) == 0;
  } else {
    lOK = RenameNoReplace(vNamed, vTarget);
    // The name is gone now, so the destructor must not unlink it.
    if (lOK) vNamed.clear();
  }
  if (!lOK) return Fail();
  ::close(vHandle);
  vHandle = -1;
  return true;
}
