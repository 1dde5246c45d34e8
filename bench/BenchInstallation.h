#pragma once
// The 200,000-article demo installation the start-up benchmarks run on,
// generated once per run, and a composition root that sees the folders
// standing in for the user's special folders.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

namespace bench {

inline constexpr int kArticles = 200000;

// The demo's size: kArticles, or LUMORA_BENCH_ARTICLES for a short run.
inline int ArticleCount() {
  static const int sCount = qEnvironmentVariableIntValue("LUMORA_BENCH_ARTICLES") > 0
                                ? qEnvironmentVariableIntValue("LUMORA_BENCH_ARTICLES")
                                : kArticles;
  return sCount;
}
inline constexpr char kRelease[] = "KV2501";

struct TInstallation {
  QTemporaryDir dir;
  QString root;  // without a trailing "/"
  QString program;
  TLMRSpecialFolders special;
  bool ok = false;
};

inline const TInstallation& Installation() {
  static const std::unique_ptr<TInstallation> sInstallation = [] {
    auto lInst = std::make_unique<TInstallation>();
    lInst->root = lInst->dir.path() + QStringLiteral("/demo");
    QProcess lGen;
    lGen.setProcessChannelMode(QProcess::ForwardedChannels);
    lGen.start(QStringLiteral(LUMORA_DEMO_GEN),
               {lInst->root, QStringLiteral("--articles"), QString::number(ArticleCount())});
    lInst->ok = lGen.waitForFinished(-1) && lGen.exitStatus() == QProcess::NormalExit && lGen.exitCode() == 0;
    lInst->program = lInst->root + QStringLiteral("/Program/");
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

// InitSW and InitData on the installation's release; false when one fails.
inline bool StartUp(TBenchBaseDataController& pController) {
  bool lOK = pController.InitSW(Installation().program, false);
  pController.SetCurrentGUILanguage(QString());
  pController.PathController()->SetVersion(QString::fromLatin1(kRelease));
  return lOK && pController.InitData();
}

// StartUp with the product trees, then the search warm-up awaited (at most
// five minutes), so that the searches measured do not compete with it.
inline bool StartUpForSearch(TBenchBaseDataController& pController) {
  if (!StartUp(pController) || !pController.InitTree()) return false;
  QElapsedTimer lWait;
  lWait.start();
  while (pController.PreloadController()->PreloadActive() && lWait.elapsed() < 300000) {
    QCoreApplication::processEvents();
    QThread::msleep(20);
  }
  return !pController.PreloadController()->PreloadActive();
}

// The main of these benchmarks: the application object the start-up needs.
inline int RunBenchmarks(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication lApp(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
