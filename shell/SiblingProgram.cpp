#include "shell/SiblingProgram.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <vector>

#include "foundation/values/TempFileBeside.h"

extern char** environ;

namespace {

// Writes the bytes whole; a reader that is gone already yields EPIPE here
// instead of a signal that would end this program.
bool WriteAll(int pFD, const QByteArray& pBytes) {
  sigset_t lPipe, lOld;
  sigemptyset(&lPipe);
  sigaddset(&lPipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &lPipe, &lOld);
  qint64 lDone = 0;
  bool lOK = true;
  while (lDone < pBytes.size()) {
    const ssize_t n = ::write(pFD, pBytes.constData() + lDone, size_t(pBytes.size() - lDone));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      lOK = false;
      break;
    }
    lDone += n;
  }
  if (!lOK) {
    // Take a SIGPIPE raised meanwhile before unblocking.
    const timespec lNoWait{0, 0};
    sigtimedwait(&lPipe, nullptr, &lNoWait);
  }
  pthread_sigmask(SIG_SETMASK, &lOld, nullptr);
  return lOK;
}

}  // namespace

bool StartSiblingProgram(const TSiblingStart& pStart, qint64* pPid) {
  const QByteArray lProgram = QFile::encodeName(pStart.vProgram);
  std::vector<QByteArray> lArgs{lProgram};
  for (const QString& lArg : pStart.vArguments) lArgs.push_back(lArg.toUtf8());
  std::vector<char*> lArgv;
  for (QByteArray& lArg : lArgs) lArgv.push_back(lArg.data());
  lArgv.push_back(nullptr);

  int lPipe[2];
  if (::pipe2(lPipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t lActions;
  posix_spawn_file_actions_init(&lActions);
  posix_spawn_file_actions_adddup2(&lActions, lPipe[0], STDIN_FILENO);
  const QByteArray lFolder = QFile::encodeName(pStart.vWorkingFolder);
  if (!lFolder.isEmpty()) posix_spawn_file_actions_addchdir_np(&lActions, lFolder.constData());
  pid_t lPid = -1;
  const int lError = posix_spawn(&lPid, lProgram.constData(), &lActions, nullptr, lArgv.data(), environ);
  posix_spawn_file_actions_destroy(&lActions);
  ::close(lPipe[0]);
  if (lError == 0 && !pStart.vInput.isEmpty()) WriteAll(lPipe[1], pStart.vInput);
  ::close(lPipe[1]);
  if (lError != 0) return false;
  if (pPid) *pPid = lPid;
  return true;
}

bool CopyProgramFresh(const QString& pSource, const QString& pTarget) {
  if (!QFileInfo(pSource).isFile() || !QDir().mkpath(QFileInfo(pTarget).absolutePath())) return false;
  tTempFileBeside lTemp(pTarget);
  QFile::remove(lTemp.Path());
  if (!QFile::copy(pSource, lTemp.Path())) return false;
  const QFileDevice::Permissions lMode =
      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
      QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
  return QFile::setPermissions(lTemp.Path(), lMode) && lTemp.Commit();
}
