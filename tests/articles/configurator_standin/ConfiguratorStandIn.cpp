// A stand-in for the external configurator programs, chosen by the name it
// is started under. Every run records its working folder and arguments in
// "<program>.log" beside itself.
//
//   startwebtq55  the configurator server: starts a child process, writes
//                 "start.log" into TQ55/ of the --temp-path folder and waits
//                 to be killed. "<program>.mode" may say "child-exits" (the
//                 child ends at once), "no-start-file", "leader-exits" (the
//                 server ends, its child stays) or "child-leaves-group"
//                 (the child starts a session of its own). Process ids go to
//                 "<program>.pids", the server's first.
//   Vexel         a Vexel configurator: writes TQ55/TQ55.lst of --temp-path.
//   --sleep       (any name) waits to be killed.
//   any other     a generic configurator: "FILE [TEXT]" writes TEXT (or
//                 nothing) into FILE.
//
// Waits end by themselves after a minute, so that a failed test leaves
// nothing running for long.
#include <signal.h>
#include <strings.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kMaxWaitSeconds = 60;

std::string Read(const std::string& pFile) {
  std::ifstream lIn(pFile);
  std::string lText;
  std::getline(lIn, lText);
  return lText;
}

void Write(const std::string& pFile, const std::string& pText) {
  std::ofstream lOut(pFile, std::ios::binary | std::ios::trunc);
  lOut << pText;
}

void Append(const std::string& pFile, const std::string& pText) {
  std::ofstream lOut(pFile, std::ios::binary | std::ios::app);
  lOut << pText;
}

void WaitToBeKilled() {
  for (int i = 0; i < kMaxWaitSeconds * 10; ++i) {
    timespec lStep{0, 100 * 1000 * 1000};
    nanosleep(&lStep, nullptr);
  }
}

std::string OptionValue(const std::vector<std::string>& pArgs, const char* pOption) {
  for (size_t i = 0; i + 1 < pArgs.size(); ++i)
    if (pArgs[i] == pOption) return pArgs[i + 1];
  return {};
}

int Server(const std::string& pSelf, const std::vector<std::string>& pArgs) {
  const std::string lMode = Read(pSelf + ".mode");
  const std::string lTQ55 = OptionValue(pArgs, "--temp-path") + "/TQ55/";
  Append(pSelf + ".pids", std::to_string(getpid()) + "\n");
  const pid_t lChild = fork();
  if (lChild == 0) {
    if (lMode == "child-exits") _exit(0);
    if (lMode == "child-leaves-group") setsid();
    WaitToBeKilled();
    _exit(0);
  }
  if (lChild < 0) return 2;
  Append(pSelf + ".pids", std::to_string(lChild) + "\n");
  if (lMode != "no-start-file") Write(lTQ55 + "start.log", "server started\n");
  if (lMode == "leader-exits") return 0;
  WaitToBeKilled();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string lSelf = argv[0];
  const std::string lName = lSelf.substr(lSelf.find_last_of('/') + 1);
  const std::vector<std::string> lArgs(argv + 1, argv + argc);

  char lCwd[4096] = {};
  std::string lRecord = std::string(getcwd(lCwd, sizeof lCwd) ? lCwd : "?") + "\n";
  for (const std::string& lArg : lArgs) lRecord += lArg + "\n";
  Write(lSelf + ".log", lRecord);

  if (!lArgs.empty() && lArgs[0] == "--sleep") {
    WaitToBeKilled();
    return 0;
  }
  if (strcasecmp(lName.c_str(), "startwebtq55") == 0) return Server(lSelf, lArgs);
  if (strcasecmp(lName.c_str(), "Vexel") == 0) {
    Write(OptionValue(lArgs, "--temp-path") + "/TQ55/TQ55.lst", "7QX2 214-1KG40-0XB0;1\r\n");
    return 0;
  }
  if (!lArgs.empty()) Write(lArgs[0], lArgs.size() > 1 ? lArgs[1] : std::string());
  return 0;
}
