// The difference merge of 50,000 "A", "U" and "D" price rows (with a new
// column, a new table and time-stamped rows) into the Articles.mdb of the
// 200,000-article demo installation, compacted after the merge; beside it
// the floor: plain SQLite applying the same rows to the same file through
// ATTACH in one transaction, then VACUUM INTO a new file that replaces it.
// Each run starts from a fresh copy of the database (not timed). The last
// line gives the merge's wall-clock time as a multiple of the floor's; the
// counter sqlite_peak_mb the memory SQLite took for each.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "BenchInstallation.h"
#include "BenchRatio.h"
#include "demo/DemoDiffDatabases.h"
#include "demo/DemoLayout.h"
#include "foundation/db/SQLiteText.h"
#include "update-tools/DataUpdateController.h"

namespace {

constexpr int kDiffRows = 50000;
const char* const kMergeName = "BM_DataUpdateMerge";
const char* const kFloorName = "BM_PlainSQLiteAttachAndVacuum";

struct TFixture {
  QTemporaryDir dir;
  QString pristine;  // the generated Articles.mdb
  QString diffFolder;
  QString currentFolder;
  QString current;
  bool ok = false;
};

const TFixture& Fixture() {
  static const std::unique_ptr<TFixture> sFixture = [] {
    auto f = std::make_unique<TFixture>();
    f->ok = bench::Installation().ok;
    f->pristine = TDemoLayout(bench::Installation().root).releaseDB(QString::fromLatin1(kDemoArticlesDB));
    f->diffFolder = f->dir.path() + QStringLiteral("/diff/");
    f->currentFolder = f->dir.path() + QStringLiteral("/current/");
    f->current = f->currentFolder + QString::fromLatin1(kDemoArticlesDB);
    QString lError;
    TDemoDiffReport lReport;
    f->ok = f->ok && QDir().mkpath(f->diffFolder) && QDir().mkpath(f->currentFolder) &&
            DemoWriteArticlesDiff(f->pristine, f->diffFolder + QStringLiteral("DIFF.Articles.mdb"),
                                  TDemoDiffOptions{kDiffRows, 54}, &lError, &lReport);
    if (!lError.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(lError));
    std::printf("Articles.mdb %lld bytes; differences: %d updated, %d added, %d deleted\n",
                static_cast<long long>(QFile(f->pristine).size()), lReport.updated, lReport.added,
                lReport.deleted);
    return f;
  }();
  return *sFixture;
}

bool Restore(const TFixture& f) {
  QFile::remove(f.current);
  return QFile::copy(f.pristine, f.current);
}

// Runs pApply on a fresh copy of the database in each iteration; the copy is
// not timed. The counter sqlite_peak_mb is the most memory SQLite held at once.
template <typename TApply>
void RunOnFreshCopies(benchmark::State& pState, TApply&& pApply) {
  const TFixture& f = Fixture();
  if (!f.ok) {
    pState.SkipWithError("the demo installation or its differences could not be made");
    return;
  }
  sqlite3_memory_highwater(1);
  for (auto _ : pState) {
    pState.PauseTiming();
    const bool lRestored = Restore(f);
    pState.ResumeTiming();
    QString lError;
    if (!lRestored || !pApply(f, lError)) {
      pState.SkipWithError(qPrintable(lError));
      break;
    }
  }
  pState.SetItemsProcessed(pState.iterations() * kDiffRows);
  pState.counters["sqlite_peak_mb"] = double(sqlite3_memory_highwater(1)) / (1024 * 1024);
}

void BM_DataUpdateMerge(benchmark::State& pState) {
  RunOnFreshCopies(pState, [](const TFixture& f, QString& pError) {
    TDataUpdateController lMerge;
    if (lMerge.Init(f.diffFolder, f.currentFolder) && lMerge.Execute(true)) return true;
    pError = QStringLiteral("merge failed: ") + lMerge.LastError();
    return false;
  });
}
BENCHMARK(BM_DataUpdateMerge)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

bool Exec(sqlite3* pDB, const char* pSQL) {
  char* lMessage = nullptr;
  const bool lOK = sqlite3_exec(pDB, pSQL, nullptr, nullptr, &lMessage) == SQLITE_OK;
  if (!lOK) std::fprintf(stderr, "floor: %s\n", lMessage ? lMessage : "?");
  sqlite3_free(lMessage);
  return lOK;
}

// The same changes as set operations: the new column and table, added and
// updated rows replaced, deleted rows removed, the later time stamps kept.
bool ApplyPlain(const TFixture& f) {
  sqlite3* lDB = nullptr;
  bool lOK = sqlite3_open(QFile::encodeName(f.current).constData(), &lDB) == SQLITE_OK &&
             SQLiteText::RegisterFunctions(lDB);
  const QByteArray lAttach =
      "ATTACH DATABASE '" + QFile::encodeName(f.diffFolder) + "DIFF.Articles.mdb' AS d";
  const QByteArray lCompact = QFile::encodeName(f.currentFolder) + "compact.mdb";
  const QByteArray lVacuum = "VACUUM INTO '" + lCompact + "'";
  lOK =
      lOK && Exec(lDB, lAttach.constData()) && Exec(lDB, "BEGIN") &&
      Exec(lDB, "ALTER TABLE Data_ArticlePrices2 ADD COLUMN PriceValidFrom TEXT") &&
      Exec(lDB,
           "INSERT OR REPLACE INTO Data_ArticlePrices2 (PartNo, PriceType, PCurrency, ScaleNo, PriceScale, "
           "Price, "
           "IsNetprice, Encrypted, PriceValidFrom) SELECT PartNo, PriceType, PCurrency, ScaleNo, PriceScale, "
           "Price, IsNetprice, Encrypted, PriceValidFrom FROM d.Data_ArticlePrices2 "
           "WHERE Internal_SYS_TAG IN ('A', 'U')") &&
      Exec(lDB,
           "DELETE FROM Data_ArticlePrices2 WHERE (PartNo, PriceType, PCurrency, ScaleNo) IN (SELECT PartNo, "
           "PriceType, PCurrency, ScaleNo FROM d.Data_ArticlePrices2 WHERE Internal_SYS_TAG = 'D')") &&
      Exec(lDB,
           "UPDATE OldData_ArticleData SET DeliveryClass = s.DeliveryClass, Timestamp = s.Timestamp "
           "FROM d.OldData_ArticleData s WHERE s.PartNo = OldData_ArticleData.PartNo "
           "AND s.Timestamp >= OldData_ArticleData.Timestamp") &&
      Exec(lDB,
           "CREATE TABLE Data_ArticleCertificates (PartNo TEXT COLLATE NOCASEU, Certificate TEXT COLLATE "
           "NOCASEU, ValidUntil TEXT, Internal_SYS_TAG TEXT, PRIMARY KEY (PartNo, Certificate))") &&
      Exec(lDB, "INSERT INTO Data_ArticleCertificates SELECT * FROM d.Data_ArticleCertificates") &&
      Exec(lDB, "CREATE INDEX IX_Certificate ON Data_ArticleCertificates (Certificate)") &&
      Exec(lDB, "COMMIT") && Exec(lDB, "DETACH DATABASE d") && Exec(lDB, lVacuum.constData());
  sqlite3_close(lDB);
  return lOK && std::rename(lCompact.constData(), QFile::encodeName(f.current).constData()) == 0;
}

void BM_PlainSQLiteAttachAndVacuum(benchmark::State& pState) {
  RunOnFreshCopies(pState, [](const TFixture& f, QString& pError) {
    pError = QStringLiteral("plain SQLite failed");
    return ApplyPlain(f);
  });
}
BENCHMARK(BM_PlainSQLiteAttachAndVacuum)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  tRatioReporter lReporter(kMergeName, kFloorName, "Merge / plain SQLite", true);
  return RunWithRatio(argc, argv, "3", lReporter);
}
