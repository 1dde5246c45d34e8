#pragma once
// The console output of a benchmark program and a last line with one
// benchmark's time as a multiple of its floor's, each taken from its fastest
// run: the runs of the two alternate, and the fastest one is the least
// disturbed by other work on the machine.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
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
      // In ms whatever unit the benchmark reports in.
      const double lTime = (vRealTime ? lRun.GetAdjustedRealTime() : lRun.GetAdjustedCPUTime()) * 1000.0 /
                           benchmark::GetTimeUnitMultiplier(lRun.time_unit);
      const std::string lName = lRun.run_name.function_name;
      const auto lFastest = vFastest.find(lName);
      if (lFastest == vFastest.end() || lTime < lFastest->second) vFastest[lName] = lTime;
    }
    ConsoleReporter::ReportRuns(pRuns);
  }

  // One more ratio line, for a program that measures two things.
  void AddRatio(std::string pSubject, std::string pFloor, std::string pLabel) {
    vMore.push_back({std::move(pSubject), std::move(pFloor), std::move(pLabel)});
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    PrintRatio(vSubject, vFloor, vLabel);
    for (const auto& lMore : vMore) PrintRatio(lMore[0], lMore[1], lMore[2]);
  }

 private:
  std::string vSubject;
  std::string vFloor;
  std::string vLabel;
  bool vRealTime;
  std::map<std::string, double> vFastest;  // time in ms per benchmark
  std::vector<std::array<std::string, 3>> vMore;

  void PrintRatio(const std::string& pSubject, const std::string& pFloor, const std::string& pLabel) {
    const auto lSubject = vFastest.find(pSubject);
    const auto lFloor = vFastest.find(pFloor);
    if (lSubject == vFastest.end() || lFloor == vFastest.end()) return;
    GetOutputStream() << pLabel << (vRealTime ? " (wall clock" : " (CPU")
                      << ", fastest runs): " << lSubject->second << " ms / " << lFloor->second
                      << " ms = " << lSubject->second / lFloor->second << "x\n";
  }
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
