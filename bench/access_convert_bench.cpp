// The conversion of the Access fixtures into SQLite copies, in this process
// (the floor: libmdb and SQLite alone) and contained in the conversion
// program under limits, as the programs convert. The ratio of the two is
// printed at the end (times are wall-clock: the child's CPU is not this
// process's); the contained run also reports the children's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "foundation/db/AccessConverter.h"

namespace {

const char* const kFixtures[] = {"V1997-test.mdb",          "V2000-numeric.mdb", "V2003-test.mdb",
                                 "V2003_with-password.mdb", "V2010-test.accdb",  "V2016-bigint.accdb",
                                 "V2016-currency.accdb"};
constexpr int kFixtureCount = int(sizeof kFixtures / sizeof kFixtures[0]);

QString Fixture(int pIndex) {
  return QStringLiteral(LUMORA_ACCESS_FIXTURES "/") + QLatin1String(kFixtures[pIndex]);
}

template <bool kContained>
void BM_Convert(benchmark::State& pState) {
  const QString lSource = Fixture(int(pState.range(0)));
  QTemporaryDir lDir;
  const QString lTarget = lDir.path() + QStringLiteral("/copy.sqlite");
  tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  QString lError;
  for (auto _ : pState) {
    const bool lOK = kContained ? tAccessConverter::ConvertContained(lSource, lTarget, &lError)
                                : tAccessConverter::ConvertAccessToSQLite(lSource, lTarget, &lError);
    if (!lOK) {
      pState.SkipWithError(lError.toStdString().c_str());
      break;
    }
    pState.PauseTiming();
    QFile::remove(lTarget);
    pState.ResumeTiming();
  }
  pState.SetLabel(kFixtures[pState.range(0)]);
  pState.SetBytesProcessed(pState.iterations() * QFile(lSource).size());
  if (kContained) {
    rusage lUsage{};
    getrusage(RUSAGE_CHILDREN, &lUsage);
    pState.counters["child_peak_KiB"] = double(lUsage.ru_maxrss);
  }
}
BENCHMARK(BM_Convert<false>)
    ->Name("InProcess")
    ->DenseRange(0, kFixtureCount - 1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert<true>)
    ->Name("Contained")
    ->DenseRange(0, kFixtureCount - 1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Prints, after the table, the contained time against the in-process time.
class tRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& pRuns) override {
    ConsoleReporter::ReportRuns(pRuns);
    for (const Run& lRun : pRuns) {
      const bool lContained = lRun.benchmark_name().rfind("Contained", 0) == 0;
      (lContained ? vContained : vInProcess)[lRun.report_label] += lRun.GetAdjustedRealTime();
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    double lIn = 0, lOut = 0;
    for (const auto& [lFixture, lTime] : vInProcess) {
      if (!vContained.count(lFixture)) continue;
      std::printf("fixture %s: contained / in process = %.2f\n", lFixture.c_str(),
                  vContained[lFixture] / lTime);
      lIn += lTime;
      lOut += vContained[lFixture];
    }
    if (lIn > 0)
      std::printf("all fixtures: contained / in process = %.2f (%.1f ms against %.1f ms)\n", lOut / lIn, lOut,
                  lIn);
  }

 private:
  std::map<std::string, double> vInProcess, vContained;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  tRatioReporter lReporter;
  benchmark::RunSpecifiedBenchmarks(&lReporter);
  benchmark::Shutdown();
  return 0;
}
