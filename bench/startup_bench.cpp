// The program and data start-up (InitSW and InitData) of the composition
// root on the 200,000-article demo installation, generated once per run.
#include <benchmark/benchmark.h>

#include "BenchInstallation.h"
#include "foundation/log/LogInfo.h"

namespace {

using namespace bench;

void BM_InitSWAndInitData(benchmark::State& state) {
  const TInstallation& lInst = Installation();
  if (!lInst.ok) {
    state.SkipWithError("the demo installation could not be generated");
    return;
  }
  TLogInfo::StartLog();
  for (auto _ : state) {
    auto lController = TLMRBaseDataController::Create<TBenchBaseDataController>();
    if (!StartUp(*lController)) {
      state.SkipWithError("the start-up failed");
      break;
    }
    benchmark::DoNotOptimize(lController.get());
    // Ending the run (and the search warm-up it started) is not start-up time.
    state.PauseTiming();
    lController.reset();
    state.ResumeTiming();
  }
  TLogInfo::StopLog();
}
BENCHMARK(BM_InitSWAndInitData)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
