// libFuzzer entry for the contained Access conversion, seeded with the
// Access fixtures: each input is written as a file and converted by the
// build's conversion program under small limits, as the programs run it.
// Whatever the bytes, the child ends within the limits and is gone when the
// call returns, and a conversion that reports success leaves an SQLite file.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/values/LimitedProcess.h"

namespace {

void Require(bool pCondition) {
  if (!pCondition) std::abort();
}

const std::string& Folder() {
  static const std::string kFolder = [] {
    char lTemplate[] = "/tmp/mdb_convert_fuzz-XXXXXX";
    Require(mkdtemp(lTemplate) != nullptr);
    return std::string(lTemplate);
  }();
  return kFolder;
}

bool WriteAll(const std::string& pPath, const uint8_t* pData, size_t pSize) {
  FILE* lFile = std::fopen(pPath.c_str(), "wb");
  if (!lFile) return false;
  const bool lOK = std::fwrite(pData, 1, pSize, lFile) == pSize;
  return std::fclose(lFile) == 0 && lOK;
}

// Empty (a database without tables) or an SQLite file.
bool IsSQLite(const std::string& pPath) {
  char lHead[16] = {};
  FILE* lFile = std::fopen(pPath.c_str(), "rb");
  if (!lFile) return false;
  const size_t lRead = std::fread(lHead, 1, sizeof lHead, lFile);
  std::fclose(lFile);
  return lRead == 0 || (lRead == 16 && std::memcmp(lHead, "SQLite format 3", 16) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  const std::string lSource = Folder() + "/input.mdb";
  const std::string lTarget = Folder() + "/output.sqlite";
  Require(WriteAll(lSource, pData, pSize));
  unlink(lTarget.c_str());
  tProcessLimits lLimits;
  lLimits.vCpuSeconds = 1;
  lLimits.vWallMs = 8000;  // within the fuzzer's time-out of 10 s
  lLimits.vMemoryBytes = int64_t(512) << 20;
  lLimits.vOutputBytes = 64 * 1024;
  const tProcessOutcome lOutcome =
      RunLimitedProcess(LUMORA_MDB_CONVERT, {lSource, lTarget}, lLimits, {"MDBOPTS"});
  Require(lOutcome.vEnd != eProcessEnd::peNotStarted);
  Require(lOutcome.vOutput.size() + lOutcome.vErrors.size() <= lLimits.vOutputBytes);
  Require(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
  if (lOutcome.Succeeded()) Require(IsSQLite(lTarget));
  return 0;
}
