#include "articles/ProcessTree.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <set>

#include "foundation/log/LogInfo.h"

extern char** environ;

namespace {

// How long Stop waits for the killed first process before leaving it to the system.
constexpr int kReapWaitMs = 5000;
constexpr int kReapStepMs = 5;

// The parent id and the state letter from /proc/<pid>/stat; false when unreadable.
bool ReadStat(qint64 pPid, qint64& pPPid, char& pState) {
  QFile lStat(QStringLiteral("/proc/%1/stat").arg(pPid));
  if (!lStat.open(QIODevice::ReadOnly)) return false;
  const QByteArray lLine = lStat.readAll();
  // The command name in parentheses may hold blanks and ")".
  const qsizetype lClose = lLine.lastIndexOf(')');
  if (lClose < 0) return false;
  const QList<QByteArray> lFields = lLine.mid(lClose + 2).split(' ');
  if (lFields.size() < 2 || lFields[0].isEmpty()) return false;
  bool lOK = false;
  pPPid = lFields[1].toLongLong(&lOK);
  pState = lFields[0].at(0);
  return lOK;
}

bool IsZombie(char pState) { return pState == 'Z' || pState == 'X'; }

int PidfdOpen(qint64 pPid) {
#ifdef SYS_pidfd_open
  return int(::syscall(SYS_pidfd_open, pid_t(pPid), 0));
#else
  Q_UNUSED(pPid);
  errno = ENOSYS;
  return -1;
#endif
}

void PidfdKill(int pFd) {
#ifdef SYS_pidfd_send_signal
  ::syscall(SYS_pidfd_send_signal, pFd, SIGKILL, nullptr, 0);
#else
  Q_UNUSED(pFd);
#endif
}

// A pidfd turns readable when its process has ended.
bool HasEnded(int pFd) {
  pollfd lPoll{pFd, POLLIN, 0};
  return ::poll(&lPoll, 1, 0) != 0;
}

// Kills the processes below pParent, deepest first. A child found in the
// snapshot is taken by a pidfd and counts only when, after that, its parent
// is still pParent and pParent (held by pParentFd) still runs: then the
// pidfd names that very child, whatever has happened to its id since.
void KillChildren(const tProcessTree& pTree, qint64 pParent, int pParentFd, std::set<qint64>& pVisited) {
  const auto lEntry = pTree.find(pParent);
  if (lEntry == pTree.end()) return;
  for (const tProcessInfo* lChild : lEntry->second->children) {
    if (!pVisited.insert(lChild->pid).second) continue;
    const int lFd = PidfdOpen(lChild->pid);
    if (lFd < 0) continue;
    qint64 lPPid = 0;
    char lState = 0;
    if (ReadStat(lChild->pid, lPPid, lState) && lPPid == pParent && !HasEnded(pParentFd)) {
      KillChildren(pTree, lChild->pid, lFd, pVisited);
      PidfdKill(lFd);
    }
    ::close(lFd);
  }
}

}  // namespace

tProcessTree GetProcessTree() {
  tProcessTree lTree;
  const QStringList lEntries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& lName : lEntries) {
    bool lNumber = false;
    const qint64 lPid = lName.toLongLong(&lNumber);
    qint64 lPPid = 0;
    char lState = 0;
    if (!lNumber || !ReadStat(lPid, lPPid, lState) || IsZombie(lState)) continue;
    lTree.emplace(lPid, std::make_unique<tProcessInfo>(lPid, lPPid, ProcessImageName(lPid)));
  }
  for (auto& [lPid, lInfo] : lTree) {
    if (lInfo->ppid == lPid) continue;
    const auto lParent = lTree.find(lInfo->ppid);
    if (lParent != lTree.end()) lParent->second->add_child(lInfo.get());
  }
  return lTree;
}

QString ProcessImageName(qint64 pid) {
  return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
}

bool ProcessHasChildren(const tProcessTree& pTree, qint64 pPid) {
  const auto lEntry = pTree.find(pPid);
  return lEntry != pTree.end() && !lEntry->second->children.empty();
}

TProcessGroup::~TProcessGroup() { Stop(); }

bool TProcessGroup::Start(const QString& pProgram, const QStringList& pArguments) {
  if (vPid > 0 || pProgram.isEmpty()) return false;
  std::vector<QByteArray> lArgs;
  lArgs.push_back(QFile::encodeName(pProgram));
  for (const QString& lArg : pArguments) lArgs.push_back(QFile::encodeName(lArg));
  std::vector<char*> lArgv;
  for (QByteArray& lArg : lArgs) lArgv.push_back(lArg.data());
  lArgv.push_back(nullptr);

  posix_spawn_file_actions_t lActions;
  posix_spawn_file_actions_init(&lActions);
  posix_spawn_file_actions_addopen(&lActions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&lActions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&lActions, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&lActions, 3);
  posix_spawnattr_t lAttr;
  posix_spawnattr_init(&lAttr);
  posix_spawnattr_setpgroup(&lAttr, 0);
  sigset_t lSignals;
  sigemptyset(&lSignals);
  posix_spawnattr_setsigmask(&lAttr, &lSignals);
  sigfillset(&lSignals);
  posix_spawnattr_setsigdefault(&lAttr, &lSignals);
  posix_spawnattr_setflags(&lAttr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t lPid = 0;
  const int lError = posix_spawn(&lPid, lArgv[0], &lActions, &lAttr, lArgv.data(), environ);
  posix_spawnattr_destroy(&lAttr);
  posix_spawn_file_actions_destroy(&lActions);
  if (lError != 0) {
    TLogInfo::AddLog(QStringLiteral("Process start failed: ") + pProgram + QStringLiteral(": ") +
                     QString::fromLocal8Bit(strerror(lError)));
    return false;
  }
  vPid = lPid;
  // Not reaped yet, so the id still names our child.
  vPidFd = PidfdOpen(lPid);
  return true;
}

void TProcessGroup::Stop() {
  if (vPid <= 0) return;
  const pid_t lPid = pid_t(vPid);
  // Without a pidfd only the group is reached.
  if (vPidFd >= 0 && !HasEnded(vPidFd)) {
    std::set<qint64> lVisited{vPid};
    KillChildren(GetProcessTree(), vPid, vPidFd, lVisited);
  }
  // The unreaped first process keeps the group's id ours.
  ::kill(-lPid, SIGKILL);
  ::kill(lPid, SIGKILL);
  bool lReaped = false;
  for (int lWaited = 0; lWaited <= kReapWaitMs; lWaited += kReapStepMs) {
    const pid_t lDone = ::waitpid(lPid, nullptr, WNOHANG);
    if (lDone == lPid || (lDone < 0 && errno != EINTR)) {
      lReaped = true;
      break;
    }
    QThread::msleep(kReapStepMs);
  }
  if (!lReaped) TLogInfo::AddLog(QStringLiteral("Process %1 did not end after being killed").arg(vPid));
  if (vPidFd >= 0) ::close(vPidFd);
  vPidFd = -1;
  vPid = 0;
}
