#pragma once
// The console output of a benchmark program and a last line with one
// benchmark's time as a multiple of its floor's, each taken from its fastest
// run: the runs of the two alternate, and the fastest one is the least
// disturbed by other work on the machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

class tRatioReporter : public benchmark::ConsoleReporter {
 public:
  // pRealTime: wall-clock time (work with the disk), else CPU time.
  tRatioReporter(std::string pSubject, std::string pFloor, std::string pLabel, bool pRealTime)
      : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular),
        vSubject(std::move(pSubject)),
        vFloor(std::move(pFloor)),
        vLabel(std::move(pLabel)),
        vRealTime(pRealTime) {}

  void ReportRuns(const std::vector<Run>& pRuns) override {
    for (const Run& lRun : pRuns) {
      if (lRun.run_type != Run::RT_Iteration || lRun.error_occurred) continue;
      const double lTime = vRealTime ? lRun.GetAdjustedRealTime() : lRun.GetAdjustedCPUTime();
      const std::string lName = lRun.run_name.function_name;
      const auto lFastest = vFastest.find(lName);
      if (lFastest == vFastest.end() || lTime < lFastest->second) vFastest[lName] = lTime;
    }
    ConsoleReporter::ReportRuns(pRuns);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto lSubject = vFastest.find(vSubject);
    const auto lFloor = vFastest.find(vFloor);
    if (lSubject == vFastest.end() || lFloor == vFastest.end()) return;
    GetOutputStream() << vLabel << (vRealTime ? " (wall clock" : " (CPU")
                      << ", fastest runs): " << lSubject->second << " ms / " << lFloor->second
                      << " ms = " << lSubject->second / lFloor->second << "x\n";
  }

 private:
  std::string vSubject;
  std::string vFloor;
  std::string vLabel;
  bool vRealTime;
  std::map<std::string, double> vFastest;  // time in ms per benchmark
};

// Runs the benchmarks, pRepetitions alternating runs of each unless the
// arguments say otherwise, and prints the ratio line at the end.
inline int RunWithRatio(int argc, char** argv, const char* pRepetitions, tRatioReporter& pReporter) {
  const std::string lRepetitions = std::string("--benchmark_repetitions=") + pRepetitions;
  std::vector<char*> lArgs{argv[0], const_cast<char*>(lRepetitions.c_str()),
                           const_cast<char*>("--benchmark_enable_random_interleaving=true")};
  lArgs.insert(lArgs.end(), argv + 1, argv + argc);
  int lCount = int(lArgs.size());
  benchmark::Initialize(&lCount, lArgs.data());
  if (benchmark::ReportUnrecognizedArguments(lCount, lArgs.data())) return 1;
  benchmark::RunSpecifiedBenchmarks(&pReporter);
  benchmark::Shutdown();
  return 0;
}
