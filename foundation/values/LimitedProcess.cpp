/*
 * Runs a program through fork and execve, gathers what it writes from two pipes and reports how it
 * ended. RunLimitedProcess builds arguments and environment first; the child limits itself in
 * ExecChild and becomes the program, while the parent polls the pipes until both close or a limit
 * is hit. Once the fork has worked, the group is killed and then the child reaped, in that order.
 * lLimit holds the parent's verdict: peExited there means that no limit was hit so far, and only
 * then does the wait status decide the outcome.
 */
#include "foundation/values/LimitedProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using tClock = std::chrono::steady_clock;

// A match over the whole name means the entry is long enough to read the character after it; the
// '=' keeps "PATH" from matching "PATHEXT=".
bool HasName(const char* pEntry, const std::string& pName) {
  return std::strncmp(pEntry, pName.c_str(), pName.size()) == 0 && pEntry[pName.size()] == '=';
}

// The caller's environment without the dropped names; under AddressSanitizer
// with the memory cap added to the sanitizer's options.
std::vector<std::string> ChildEnvironment(const tProcessLimits& pLimits,
                                          const std::vector<std::string>& pDrop) {
  std::vector<std::string> lEnv;
  std::string lOptions = "ASAN_OPTIONS=";
  for (char** e = environ; e && *e; ++e) {
    if (std::any_of(pDrop.begin(), pDrop.end(), [e](const std::string& pName) { return HasName(*e, pName); }))
      continue;
#ifdef LUMORA_ADDRESS_SANITIZER
    if (HasName(*e, "ASAN_OPTIONS")) {
      lOptions = std::string(*e) + ':';
      continue;
    }
#endif
    lEnv.emplace_back(*e);
  }
#ifdef LUMORA_ADDRESS_SANITIZER
  // The cap goes last because a later setting of the same option wins. 2 GiB become 2048; less
  // than 1 MiB becomes 1, since 0 would mean no cap.
  lEnv.push_back(lOptions +
                 "hard_rss_limit_mb=" + std::to_string(std::max<int64_t>(pLimits.vMemoryBytes >> 20, 1)));
#else
  (void)pLimits;
  (void)lOptions;
#endif
  return lEnv;
}

// The pointers lead into pStrings, which must stay alive and unchanged until the exec; the null
// pointer ends the list for execve.
std::vector<char*> Pointers(std::vector<std::string>& pStrings) {
  std::vector<char*> lPointers;
  for (std::string& s : pStrings) lPointers.push_back(s.data());
  lPointers.push_back(nullptr);
  return lPointers;
}

bool CloseFrom3() {
#ifdef SYS_close_range
  return syscall(SYS_close_range, 3u, ~0u, 0u) == 0;
#else
  return false;
#endif
}

// In the child between fork and exec: system calls only.
[[noreturn]] void ExecChild(const char* pProgram, char* const* pArgv, char* const* pEnv, int pOutput,
                            int pErrors, pid_t pParent, const tProcessLimits& pLimits) {
  setpgid(0, 0);
  // Works only for a parent that dies from here on; the getppid test catches one that died between
  // the fork and this call.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != pParent) _exit(127);  // the parent is gone already
  // The soft CPU limit sends SIGXCPU, the hard one a second later SIGKILL.
  const rlim_t lCpu = rlim_t(std::max(pLimits.vCpuSeconds, 1));
  const rlimit lCpuLimit{lCpu, lCpu + 1};
  setrlimit(RLIMIT_CPU, &lCpuLimit);
#ifndef LUMORA_ADDRESS_SANITIZER
  const rlimit lMemory{rlim_t(pLimits.vMemoryBytes), rlim_t(pLimits.vMemoryBytes)};
  setrlimit(RLIMIT_AS, &lMemory);
#endif
  const rlimit lNoCore{0, 0};
  setrlimit(RLIMIT_CORE, &lNoCore);
  // Above 2 first: dup2 onto the same number would keep close-on-exec.
  const int lOutput = fcntl(pOutput, F_DUPFD_CLOEXEC, 3);
  const int lErrors = fcntl(pErrors, F_DUPFD_CLOEXEC, 3);
  const int lNull = open("/dev/null", O_RDONLY);
  if (lOutput < 0 || lErrors < 0 || lNull < 0 || dup2(lNull, 0) < 0 || dup2(lOutput, 1) < 0 ||
      dup2(lErrors, 2) < 0)
    _exit(127);
  // Descriptors of the caller without close-on-exec stay out of the child.
  if (!CloseFrom3())
    for (int fd = 3; fd < 4096; ++fd) close(fd);
  // Returns only on failure. The caller then sees exit code 127 as from a program that ran, not
  // peNotStarted.
  execve(pProgram, pArgv, pEnv);
  _exit(127);
}

// Never negative, because poll would take a negative time as waiting without end.
int64_t MsUntil(tClock::time_point pDeadline) {
  const auto lLeft = std::chrono::duration_cast<std::chrono::milliseconds>(pDeadline - tClock::now()).count();
  return std::max<int64_t>(lLeft, 0);
}

}  // namespace

std::string tProcessOutcome::Describe() const {
  switch (vEnd) {
    case eProcessEnd::peNotStarted:
      return "not started";
    case eProcessEnd::peExited:
      return "exit code " + std::to_string(vExitCode);
    case eProcessEnd::peSignalled:
      return "signal " + std::to_string(vSignal);
    case eProcessEnd::peCpuLimit:
      return "CPU time limit reached";
    case eProcessEnd::peWallLimit:
      return "time limit reached";
    case eProcessEnd::peOutputLimit:
      return "too much diagnostic output";
  }
  return {};
}

tProcessOutcome RunLimitedProcess(const std::string& pProgram, const std::vector<std::string>& pArgs,
                                  const tProcessLimits& pLimits, const std::vector<std::string>& pDropEnv) {
  tProcessOutcome lOutcome;
  if (access(pProgram.c_str(), X_OK) != 0) return lOutcome;
  // Everything the child needs is made before the fork.
  std::vector<std::string> lArgStrings{pProgram};
  lArgStrings.insert(lArgStrings.end(), pArgs.begin(), pArgs.end());
  std::vector<char*> lArgv = Pointers(lArgStrings);
  std::vector<std::string> lEnvStrings = ChildEnvironment(pLimits, pDropEnv);
  std::vector<char*> lEnv = Pointers(lEnvStrings);
  int lOut[2], lErr[2];
  if (pipe2(lOut, O_CLOEXEC) != 0) return lOutcome;
  if (pipe2(lErr, O_CLOEXEC) != 0) {
    close(lOut[0]);
    close(lOut[1]);
    return lOutcome;
  }
  const tClock::time_point lDeadline =
      tClock::now() + std::chrono::milliseconds(std::max<int64_t>(pLimits.vWallMs, 0));
  const pid_t lParent = getpid();
  const pid_t lPid = fork();
  // The child has only this one thread: a heap lock held by another thread at the fork would stay
  // locked, so nothing may be allocated before the exec.
  if (lPid == 0) ExecChild(pProgram.c_str(), lArgv.data(), lEnv.data(), lOut[1], lErr[1], lParent, pLimits);
  // While the parent held a write end, its reads would never see the end of the output.
  close(lOut[1]);
  close(lErr[1]);
  if (lPid < 0) {
    close(lOut[0]);
    close(lErr[0]);
    return lOutcome;
  }
  setpgid(lPid, lPid);  // also here, so the group exists before any kill

  eProcessEnd lLimit = eProcessEnd::peExited;
  pollfd lPoll[2] = {{lOut[0], POLLIN, 0}, {lErr[0], POLLIN, 0}};
  std::string* lTexts[2] = {&lOutcome.vOutput, &lOutcome.vErrors};
  char lBuffer[65536];
  size_t lTotal = 0;
  while (lLimit == eProcessEnd::peExited && (lPoll[0].fd >= 0 || lPoll[1].fd >= 0)) {
    const int lReady = poll(lPoll, 2, int(std::min<int64_t>(MsUntil(lDeadline), 1000)));
    if (lReady < 0 && errno != EINTR) break;
    // The clock is read only when no pipe was ready; a child that keeps writing runs into the byte
    // limit instead.
    if (lReady <= 0) {
      if (tClock::now() >= lDeadline) lLimit = eProcessEnd::peWallLimit;
      continue;
    }
    for (int k = 0; k < 2 && lLimit == eProcessEnd::peExited; ++k) {
      // POLLHUP arrives unasked and counts too: the read then gives what is left in the pipe and
      // finally 0.
      if (lPoll[k].fd < 0 || !lPoll[k].revents) continue;
      const ssize_t lRead = read(lPoll[k].fd, lBuffer, sizeof lBuffer);
      if (lRead < 0 && errno == EINTR) continue;
      if (lRead <= 0) {  // the child closed it: it is ending
        close(lPoll[k].fd);
        // poll skips negative descriptors, and the loop ends when both are -1.
        lPoll[k].fd = -1;
        continue;
      }
      // With a limit of 100 and 90 bytes counted, a read of 30 keeps 10 and sets peOutputLimit; a
      // read of 10 just fits.
      const size_t lRoom = pLimits.vOutputBytes - std::min(pLimits.vOutputBytes, lTotal);
      lTexts[k]->append(lBuffer, std::min(lRoom, size_t(lRead)));
      lTotal += size_t(lRead);
      if (size_t(lRead) > lRoom) lLimit = eProcessEnd::peOutputLimit;
    }
  }
  for (const pollfd& p : lPoll)
    if (p.fd >= 0) close(p.fd);

  if (lLimit == eProcessEnd::peExited) {
    // Its output has closed; give it until the deadline to exit. It is not
    // reaped yet, so its group cannot have been taken by another process.
    for (int lNap = 100;; lNap = std::min(lNap * 2, 20000)) {
      // Zeroed because waitid with WNOHANG also returns 0 while the child still runs; si_pid then
      // stays 0.
      siginfo_t lInfo{};
      const int lRC = waitid(P_PID, id_t(lPid), &lInfo, WEXITED | WNOHANG | WNOWAIT);
      if ((lRC == 0 && lInfo.si_pid == lPid) || (lRC < 0 && errno != EINTR)) break;
      if (tClock::now() >= lDeadline) {
        lLimit = eProcessEnd::peWallLimit;
        break;
      }
      // Naps of 100, 200, 400 microseconds and so on up to 20 ms notice a quick exit early and
      // spend little on a slow one.
      std::this_thread::sleep_for(std::chrono::microseconds(lNap));
    }
  }
  // The whole group goes, also what the child may have left running.
  kill(-lPid, SIGKILL);
  int lStatus = 0;
  pid_t lDone;
  // A child that had already exited keeps its own status despite the kill.
  while ((lDone = waitpid(lPid, &lStatus, 0)) < 0 && errno == EINTR) {
  }

  // The limit comes first, as the status may only show the SIGKILL just sent.
  if (lLimit != eProcessEnd::peExited) {
    lOutcome.vEnd = lLimit;
  } else if (lDone == lPid && WIFEXITED(lStatus)) {
    lOutcome.vEnd = eProcessEnd::peExited;
    lOutcome.vExitCode = WEXITSTATUS(lStatus);
  } else {
    // A child that survives SIGXCPU until the hard limit is reported as signalled, with SIGKILL; 0
    // stands for a failed wait.
    lOutcome.vSignal = lDone == lPid && WIFSIGNALED(lStatus) ? WTERMSIG(lStatus) : 0;
    lOutcome.vEnd = lOutcome.vSignal == SIGXCPU ? eProcessEnd::peCpuLimit : eProcessEnd::peSignalled;
  }
  return lOutcome;
}
