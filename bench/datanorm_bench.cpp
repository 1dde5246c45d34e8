// The 200,000-article demo installation written as a Datanorm 5 set with
// raw-material records by the article export job, with a progress handler
// and event pumping on, as the export wizard runs it: every article loaded,
// its row filled and its records written, then the rebate and group files.
//
// The floor is the sqlite3 shell writing the article rows of the same
// articles (article data, German text, first list price) as CSV, comparing
// in binary (the shell lacks the catalogue's collation). Printed:
// articles per second, the ratio to the floor, the peak resident memory of
// the process (VmHWM).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "BenchInstallation.h"
#include "BenchRatio.h"
#include "exchange/articleexport/ConvertExportDatanorm.h"
#include "exchange/articleexport/ConvertExportEnvironmentLMR.h"
#include "foundation/log/LogInfo.h"

namespace {

using namespace bench;

double VmHWMMB() {
  QFile lStatus(QStringLiteral("/proc/self/status"));
  if (!lStatus.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& lLine : lStatus.readAll().split('\n'))
    if (lLine.startsWith("VmHWM:")) return lLine.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

TBenchBaseDataController* Root() {
  static const std::unique_ptr<TBenchBaseDataController> sRoot = [] {
    auto lRoot = TLMRBaseDataController::Create<TBenchBaseDataController>();
    if (!Installation().ok || !StartUp(*lRoot)) return std::unique_ptr<TBenchBaseDataController>();
    return lRoot;
  }();
  return sRoot.get();
}

TConvertExportEnvironment Environment(TLMRBaseDataController& pRoot) {
  TConvertExportEnvironment lEnv = ConvertExportEnvironmentOf(pRoot);
  // The bench's installation, not the root's program folder.
  lEnv.SupplierName = TConvertExportDatanorm::SupplierName(Installation().program);
  // A fixed clock, so that two builds' sets can be compared byte by byte.
  lEnv.Now = [] { return QDateTime(QDate(2026, 3, 5), QTime(10, 0, 7), Qt::UTC); };
  return lEnv;
}

// LUMORA_BENCH_OUTPUT=<folder>: the written set is copied there, to compare
// the output of two builds.
void KeepSet(const QString& pFolder) {
  const QString lTarget = qEnvironmentVariable("LUMORA_BENCH_OUTPUT");
  if (lTarget.isEmpty()) return;
  QDir().mkpath(lTarget);
  for (const QString& lName : QDir(pFolder).entryList(QDir::Files)) {
    QFile::remove(lTarget + u'/' + lName);
    QFile::copy(pFolder + u'/' + lName, lTarget + u'/' + lName);
  }
}

void BM_Datanorm5WithMetalData(benchmark::State& pState) {
  if (!Installation().ok || !Root()) {
    pState.SkipWithError("no demo installation");
    return;
  }
  TLogInfo::PauseLog(true);
  const QString lFolder = Installation().dir.path() + QStringLiteral("/dn5");
  qint32 lWritten = 0;
  double lProgress = 0;
  for (auto _ : pState) {
    pState.PauseTiming();
    QDir(lFolder).removeRecursively();
    QDir().mkpath(lFolder);
    pState.ResumeTiming();
    TConvertExportDatanorm lJob(Environment(*Root()));
    lJob.OnProgress = [&](TConvertExport*, double, double pVal) { lProgress = pVal; };
    lJob.OnFinished = [&](TConvertExport*, qint32 pCount) { lWritten = pCount; };
    TConvertData d;
    d.ArticleSource = casComplete;
    d.ExportFormat = cefDatanorm5;
    d.ExportCurrency = QStringLiteral("EUR");
    d.DatanormPriceOptions = cdpoWithListPrice;
    d.DatanormRebateGroup = cdrgPriceGroup;
    d.DatanormWithMetalData = true;
    d.DatanormWithRareEarthElements = true;
    d.DatanormConformArticleField = true;
    d.ExportTargetFilename = lFolder + QStringLiteral("/DATANORM.001");
    if (!lJob.InitData(d)) {
      pState.SkipWithError("InitData failed");
      break;
    }
    lJob.StartExport();
  }
  TLogInfo::PauseLog(false);
  KeepSet(lFolder);
  pState.SetItemsProcessed(int64_t(pState.iterations()) * lWritten);
  pState.counters["articles"] = lWritten;
  pState.counters["progress"] = lProgress;
  pState.counters["peak_mb"] = VmHWMMB();
}

void BM_FloorSqliteShellCSV(benchmark::State& pState) {
  if (!Installation().ok) {
    pState.SkipWithError("no demo installation");
    return;
  }
  const QString lDB =
      Installation().root + QStringLiteral("/Data/") + QLatin1String(kRelease) + QStringLiteral("/DB/");
  const QString lOut = Installation().dir.path() + QStringLiteral("/floor.csv");
  for (auto _ : pState) {
    QProcess lShell;
    lShell.setStandardOutputFile(lOut);
    lShell.start(
        QStringLiteral("sqlite3"),
        {QStringLiteral("-readonly"), QStringLiteral("-csv"), lDB + QStringLiteral("Catalog.mdb"),
         QStringLiteral(
             "SELECT d.*, t.DescriptionLong, p.Price FROM Data_ArticleData d "
             "LEFT JOIN Data_ArticleTexts t ON t.PartNo = d.PartNo COLLATE BINARY AND t.LangISO = 'DE' "
             "COLLATE BINARY "
             "LEFT JOIN Data_ArticlePrices1 p ON p.PartNo = d.PartNo COLLATE BINARY AND p.ScaleNo = 1 "
             "ORDER BY d.PartNo COLLATE BINARY;")});
    if (!lShell.waitForFinished(-1) || lShell.exitCode() != 0) {
      pState.SkipWithError("sqlite3 failed");
      break;
    }
  }
  pState.SetItemsProcessed(int64_t(pState.iterations()) * ArticleCount());
}

BENCHMARK(BM_Datanorm5WithMetalData)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_FloorSqliteShellCSV)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication lApp(argc, argv);
  benchmark::Initialize(&argc, argv);
  tRatioReporter lReporter("BM_Datanorm5WithMetalData", "BM_FloorSqliteShellCSV", "Datanorm 5 / sqlite3 CSV",
                           true);
  benchmark::RunSpecifiedBenchmarks(&lReporter);
  benchmark::Shutdown();
  return 0;
}
