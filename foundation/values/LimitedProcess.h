#pragma once
// Runs a program in a child process under limits, for work on input that may
// send a library into a loop without end (a damaged file): the kernel caps
// the child's CPU time and address space, the caller its wall-clock time and
// the bytes it writes (standard output and error together, read as they
// come). On any limit the child's process group is killed; the child is
// always reaped before the call returns, and it dies with the thread that
// started it. Plain C++ and POSIX, so the fuzzer builds it without Qt.
//
// Under AddressSanitizer, which reserves terabytes of address space for its
// shadow, the address-space cap becomes the sanitizer's resident-size cap.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct tProcessLimits {
  int vCpuSeconds = 60;
  int64_t vWallMs = 120000;
  int64_t vMemoryBytes = int64_t(2) << 30;
  size_t vOutputBytes = size_t(1) << 20;
};

enum class eProcessEnd { peNotStarted, peExited, peSignalled, peCpuLimit, peWallLimit, peOutputLimit };

struct tProcessOutcome {
  eProcessEnd vEnd = eProcessEnd::peNotStarted;
  int vExitCode = -1;   // when it exited
  int vSignal = 0;      // when a signal ended it
  std::string vOutput;  // what it wrote to standard output
  std::string vErrors;  // and to standard error; both together at most the limit's bytes

  bool Succeeded() const { return vEnd == eProcessEnd::peExited && vExitCode == 0; }
  // "exit code 3", "signal 11", "CPU time limit reached", ...
  std::string Describe() const;
};

// pArgs are the arguments after the program's own name; the child gets the
// caller's environment less the names in pDropEnv, and /dev/null as its input.
tProcessOutcome RunLimitedProcess(const std::string& pProgram, const std::vector<std::string>& pArgs,
                                  const tProcessLimits& pLimits,
                                  const std::vector<std::string>& pDropEnv = {});
