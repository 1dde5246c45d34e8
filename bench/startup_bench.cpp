// The program and data start-up (InitSW and InitData) of the composition
// root on the 200,000-article demo installation, generated once per run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchDemo.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

namespace {

constexpr int kArticles = 200000;

// The installation and the folders standing in for the user's special folders.
struct TInstallation {
  QTemporaryDir dir;
  QString program;
  TLMRSpecialFolders special;
  bool ok = false;
};

const TInstallation& Installation() {
  static const std::unique_ptr<TInstallation> sInstallation = [] {
    auto lInst = std::make_unique<TInstallation>();
    const QString lRoot = lInst->dir.path() + QStringLiteral("/demo");
    lInst->ok = GenerateDemoInstallation(lRoot, kArticles);
    lInst->program = lRoot + QStringLiteral("/Program/");
    lInst->special.vLocalAppData = lInst->dir.path() + QStringLiteral("/local/");
    lInst->special.vCommonAppData = lInst->dir.path() + QStringLiteral("/common/");
    lInst->special.vUserName = QStringLiteral("bench");
    return lInst;
  }();
  return *sInstallation;
}

class TBenchBaseDataController : public TLMRBaseDataController {
 protected:
  std::unique_ptr<TLMRPathController> CreatePathController() override {
    auto lPaths = std::make_unique<TLMRPathController>();
    lPaths->SetSpecialFolders(Installation().special);
    return lPaths;
  }
};

void BM_InitSWAndInitData(benchmark::State& state) {
  const TInstallation& lInst = Installation();
  if (!lInst.ok) {
    state.SkipWithError("the demo installation could not be generated");
    return;
  }
  TLogInfo::StartLog();
  for (auto _ : state) {
    auto lController = TLMRBaseDataController::Create<TBenchBaseDataController>();
    bool lOK = lController->InitSW(lInst.program, false);
    lController->SetCurrentGUILanguage(QString());
    lController->PathController()->SetVersion(QStringLiteral("KV2501"));
    lOK = lOK && lController->InitData();
    if (!lOK) {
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

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication lApp(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
