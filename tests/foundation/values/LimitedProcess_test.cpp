/*
 * Runs short shell scripts through RunLimitedProcess and checks how they ended, what output came
 * back, and which limits and environment the child saw. Limits() fixes the limits except for the
 * wall time, by which a test decides which limit strikes first. Two helpers then look for
 * leftovers: one asks waitpid for children of this process, the other reads /proc for a process
 * that is not a direct child. The tests therefore need Linux and a test process without other
 * children.
 */
#include "foundation/values/LimitedProcess.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <cstdlib>

namespace {

std::string Shell() { return "/bin/sh"; }

// With 20000 ms of wall time a busy loop uses up its one CPU second first. With 300 ms a sleeping
// child, which uses hardly any CPU, runs into the wall limit instead.
tProcessLimits Limits(int64_t pWallMs) {
  tProcessLimits lLimits;
  lLimits.vCpuSeconds = 1;
  lLimits.vWallMs = pWallMs;
  lLimits.vMemoryBytes = int64_t(256) << 20;
  lLimits.vOutputBytes = 4096;
  return lLimits;
}

// With WNOHANG, waitpid gives 0 while a child still runs and a pid for one that has ended but was
// not waited for. Only -1 with ECHILD means that neither kind is left.
bool NoChildProcessLeft() { return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

// Gone, or a zombie waiting for its new parent. A killed process takes a
// moment to end, so this waits for it (at most a few seconds).
bool ProcessEnded(const std::string& pPid) {
  const QDeadlineTimer lDeadline(5000);
  do {
    QFile lStat(QString::fromStdString("/proc/" + pPid + "/stat"));
    if (!lStat.open(QIODevice::ReadOnly)) return true;
    const QByteArray lText = lStat.readAll();
    // The state letter follows the command name, which stands in parentheses and may itself
    // contain ")" or blanks, hence the search from the end. In "123 (sleep) S" the last ")" is at
    // 10 and the letter at 12. An empty read counts as ended too.
    if (lText.isEmpty() || lText.mid(lText.lastIndexOf(')') + 2, 1) == "Z") return true;
    QThread::yieldCurrentThread();
  } while (!lDeadline.hasExpired());
  return false;
}

TEST(LimitedProcessTest, HowTheChildEnded) {
  // vExitCode is -1 unless the child exited by itself. vSignal names the signal for a crash or the
  // CPU limit and stays 0 where the wall or output limit ended the child.
  struct tCase {
    const char* vScript;
    int64_t vWallMs;
    eProcessEnd vEnd;
    int vExitCode;
    int vSignal;
  } const kCases[] = {
      {"echo out; echo err >&2; exit 0", 20000, eProcessEnd::peExited, 0, 0},
      {"exit 3", 20000, eProcessEnd::peExited, 3, 0},
      {"kill -SEGV $$", 20000, eProcessEnd::peSignalled, -1, SIGSEGV},
      {"while :; do :; done", 20000, eProcessEnd::peCpuLimit, -1, SIGXCPU},
      {"exec sleep 30", 300, eProcessEnd::peWallLimit, -1, 0},
      {"exec >/dev/null 2>&1; exec sleep 30", 300, eProcessEnd::peWallLimit, -1,
       0},  // output closed, still running
      {"while :; do echo 'Warning: the same again'; done", 20000, eProcessEnd::peOutputLimit, -1, 0},
      {"while :; do echo 'Warning: the same again' >&2; done", 20000, eProcessEnd::peOutputLimit, -1, 0},
  };
  for (const tCase& c : kCases) {
    SCOPED_TRACE(c.vScript);
    const tProcessOutcome lOutcome = RunLimitedProcess(Shell(), {"-c", c.vScript}, Limits(c.vWallMs));
    EXPECT_EQ(lOutcome.vEnd, c.vEnd) << lOutcome.Describe();
    EXPECT_EQ(lOutcome.vExitCode, c.vExitCode);
    EXPECT_EQ(lOutcome.vSignal, c.vSignal);
    // The output limit covers both streams together, so their sum is checked, whichever stream the
    // script floods.
    EXPECT_LE(lOutcome.vOutput.size() + lOutcome.vErrors.size(), 4096u);
    EXPECT_TRUE(NoChildProcessLeft());
  }
  // The loop checks only the size of the output, so the first script runs again to compare the
  // text of each stream.
  const tProcessOutcome lBoth = RunLimitedProcess(Shell(), {"-c", kCases[0].vScript}, Limits(20000));
  EXPECT_TRUE(lBoth.Succeeded());
  EXPECT_EQ(lBoth.vOutput, "out\n");
  EXPECT_EQ(lBoth.vErrors, "err\n");
  EXPECT_EQ(lBoth.Describe(), "exit code 0");

  const tProcessOutcome lMissing = RunLimitedProcess("/nonexistent/program", {}, Limits(1000));
  EXPECT_EQ(lMissing.vEnd, eProcessEnd::peNotStarted);
  EXPECT_FALSE(lMissing.Succeeded());
}

// What the child left running in its group goes with it.
TEST(LimitedProcessTest, TheChildsGroupIsKilled) {
  // The shell prints the pid of its background sleep and then waits, so both are running when the
  // wall time is over. The sleep is a child of the shell, not of this process, so waitpid cannot
  // report it and it is looked up by pid.
  const tProcessOutcome lOutcome =
      RunLimitedProcess(Shell(), {"-c", "sleep 30 & echo $!; wait"}, Limits(300));
  EXPECT_EQ(lOutcome.vEnd, eProcessEnd::peWallLimit);
  ASSERT_FALSE(lOutcome.vOutput.empty());
  EXPECT_TRUE(ProcessEnded(lOutcome.vOutput.substr(0, lOutcome.vOutput.find('\n'))));
  EXPECT_TRUE(NoChildProcessLeft());
}

TEST(LimitedProcessTest, TheChildGetsItsLimitsAndTheEnvironmentLessTheDroppedNames) {
  qputenv("LUMORA_LIMITED_DROPPED", "1");
  qputenv("LUMORA_LIMITED_KEPT", "2");
  // ${NAME-none} gives "none" only for an unset name, so a variable that was merely emptied would
  // show up. The final read fails at once if the child's input is at its end, and "no input" is
  // printed.
  const tProcessOutcome lOutcome = RunLimitedProcess(
      Shell(),
      {"-c",
       "ulimit -t; ulimit -c; ulimit -v; echo \"${LUMORA_LIMITED_DROPPED-none} $LUMORA_LIMITED_KEPT\"; "
       "echo \"$ASAN_OPTIONS\"; read x || echo no input"},
      Limits(20000), {"LUMORA_LIMITED_DROPPED"});
  // Both names are removed before the first ASSERT, which could leave the test early and let them
  // reach later tests.
  qunsetenv("LUMORA_LIMITED_DROPPED");
  qunsetenv("LUMORA_LIMITED_KEPT");
  ASSERT_TRUE(lOutcome.Succeeded()) << lOutcome.Describe() << lOutcome.vErrors;
  const QStringList lLines = QString::fromStdString(lOutcome.vOutput).split('\n');
  ASSERT_GE(lLines.size(), 6);
  EXPECT_EQ(lLines[0], "1");  // CPU seconds
  EXPECT_EQ(lLines[1], "0");  // no core files
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer's shadow needs the address space; its own cap stands in.
  EXPECT_EQ(lLines[2], "unlimited");
  EXPECT_TRUE(lLines[4].endsWith("hard_rss_limit_mb=256")) << lLines[4].toStdString();
#else
  EXPECT_EQ(lLines[2], QString::number(256 * 1024));  // KiB
#endif
  EXPECT_EQ(lLines[3], "none 2");
  EXPECT_EQ(lLines[5], "no input");
}

}  // namespace
