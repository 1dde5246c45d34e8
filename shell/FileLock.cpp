/*
 * Guards a file with an exclusive flock that lasts as long as its descriptor stays open. Lock and
 * HasForeignLock both go through TryOpen; Lock keeps the descriptor, HasForeignLock closes it
 * again.
 */
#include "shell/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <thread>

#include "foundation/values/FileNameResolver.h"

TFileLock::TFileLock(const QString& pFileName)
    : m_FileName(pFileName), m_FileExists(QFileInfo(NormalizePathSeparators(pFileName)).isFile()) {}

TFileLock::~TFileLock() { Unlock(); }

// A descriptor holding the lock, or -1 without waiting.
int TFileLock::TryOpen() const {
  if (!m_FileExists) return -1;
  const QByteArray tPath = QFile::encodeName(NormalizePathSeparators(m_FileName));
  // O_CLOEXEC keeps a program started later from inheriting the descriptor and with it the lock.
  const int tFd = ::open(tPath.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (tFd < 0) return -1;
  if (::flock(tFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(tFd);
    return -1;
  }
  return tFd;
}

bool TFileLock::Lock(quint8 iTimeoutSec) {
  if (!m_FileExists) return true;
  if (IsLockedByMe()) return false;
  // A timeout of 0 still gives one try; 2 gives five tries with four waits between them, 2000 ms
  // in all.
  const int tTries = 2 * int(iTimeoutSec) + 1;
  for (int i = 0; i < tTries; ++i) {
    m_FileHandle = TryOpen();
    if (IsLockedByMe()) return true;
    if (i + 1 < tTries) {
      if (vWait)
        vWait(kRetryWaitMs);
      else
        std::this_thread::sleep_for(std::chrono::milliseconds(kRetryWaitMs));
    }
  }
  return false;
}

void TFileLock::Unlock() {
  if (!IsLockedByMe()) return;
  ::close(m_FileHandle);
  m_FileHandle = -1;
}

bool TFileLock::HasForeignLock() const {
  if (IsLockedByMe()) return false;
  const int tFd = TryOpen();
  if (tFd < 0) return true;
  ::close(tFd);
  return false;
}
