// InitTree (every product tree of the release read into the tree store) on
// the 200,000-article demo installation, beside the floor: the same node and
// name rows, in the same order, read with plain SQLite into Qt texts. The
// ratio to the floor and the store's heap size are printed as counters.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <vector>

#include "BenchHeap.h"
#include "BenchInstallation.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/SQLiteText.h"

namespace {

using namespace bench;
using TClock = std::chrono::steady_clock;

QString CatalogDB() {
  return Installation().root + QStringLiteral("/Data/") + QLatin1String(kRelease) + QStringLiteral("/DB/Catalog.mdb");
}

// Reads every row of the statement, texts as QString; the rows read.
qint64 ReadRows(sqlite3_stmt* pStmt, qint64& pBytes) {
  qint64 lRows = 0;
  while (sqlite3_step(pStmt) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(pStmt); ++c) {
      if (sqlite3_column_type(pStmt, c) == SQLITE_TEXT) {
        const int lSize = sqlite3_column_bytes(pStmt, c);
        benchmark::DoNotOptimize(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, c)), lSize));
        pBytes += lSize;
      } else {
        benchmark::DoNotOptimize(sqlite3_column_double(pStmt, c));
      }
    }
    ++lRows;
  }
  sqlite3_reset(pStmt);
  return lRows;
}

struct TFloor {
  double vMilliseconds = 0;
  qint64 vRows = 0;
  qint64 vTextBytes = 0;
};

// The floor, best of three runs: per tree one node and one name query.
TFloor MeasureFloor() {
  TFloor lBest;
  sqlite3* lDB = nullptr;
  if (sqlite3_open_v2(CatalogDB().toUtf8().constData(), &lDB, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      !SQLiteText::RegisterFunctions(lDB)) {
    sqlite3_close(lDB);
    return lBest;
  }
  sqlite3_stmt* lTrees = nullptr;
  sqlite3_stmt* lNodes = nullptr;
  sqlite3_stmt* lNames = nullptr;
  sqlite3_prepare_v2(lDB, "SELECT DISTINCT TreeType, Version FROM Tree_Types", -1, &lTrees, nullptr);
  sqlite3_prepare_v2(lDB, "SELECT * FROM Tree_Nodes WHERE TreeType = ? AND Version = ? ORDER BY NodeID", -1,
                     &lNodes, nullptr);
  sqlite3_prepare_v2(lDB,
                     "SELECT * FROM Tree_Names WHERE TreeType = ? AND Version = ? ORDER BY NodeID, LangISO", -1,
                     &lNames, nullptr);
  std::vector<std::pair<qint64, double>> lKeys;
  while (lTrees && sqlite3_step(lTrees) == SQLITE_ROW)
    lKeys.emplace_back(sqlite3_column_int64(lTrees, 0), sqlite3_column_double(lTrees, 1));
  for (int lRun = 0; lRun < 3 && lNodes && lNames; ++lRun) {
    TFloor lFloor;
    const auto lStart = TClock::now();
    for (const auto& [lType, lVersion] : lKeys) {
      for (sqlite3_stmt* lStmt : {lNames, lNodes}) {
        sqlite3_bind_int64(lStmt, 1, lType);
        sqlite3_bind_double(lStmt, 2, lVersion);
        lFloor.vRows += ReadRows(lStmt, lFloor.vTextBytes);
      }
    }
    lFloor.vMilliseconds = std::chrono::duration<double, std::milli>(TClock::now() - lStart).count();
    if (lRun == 0 || lFloor.vMilliseconds < lBest.vMilliseconds) lBest = lFloor;
  }
  sqlite3_finalize(lTrees);
  sqlite3_finalize(lNodes);
  sqlite3_finalize(lNames);
  sqlite3_close(lDB);
  return lBest;
}

void BM_InitTree(benchmark::State& state) {
  if (!Installation().ok) {
    state.SkipWithError("the demo installation could not be generated");
    return;
  }
  auto lController = TLMRBaseDataController::Create<TBenchBaseDataController>();
  if (!StartUp(*lController)) {
    state.SkipWithError("the data start-up failed");
    return;
  }
  double lMilliseconds = 0;
  for (auto _ : state) {
    const auto lStart = TClock::now();
    if (!lController->InitTree()) {
      state.SkipWithError("InitTree failed");
      return;
    }
    lMilliseconds += std::chrono::duration<double, std::milli>(TClock::now() - lStart).count();
  }

  // The store's heap: its size once loaded, over the emptied store.
  TLMRTreeData* lTrees = lController->LMRTreeData();
  lTrees->StartLoadData();
  const size_t lEmpty = BenchHeapInUse();
  lController->InitTree();
  const size_t lLoaded = BenchHeapInUse();
  qint64 lNodes = 0;
  for (int i = 0; i < lTrees->TreeTypeCount(); ++i) lNodes += lTrees->GetTreeTypeFromIndex(i)->NodeCount();

  const TFloor lFloor = MeasureFloor();
  const double lMean = lMilliseconds / double(state.iterations());
  state.counters["nodes"] = double(lNodes);
  state.counters["store_KiB"] = double(lLoaded - lEmpty) / 1024.0;
  state.counters["floor_rows"] = double(lFloor.vRows);
  state.counters["floor_text_KiB"] = double(lFloor.vTextBytes) / 1024.0;
  state.counters["floor_ms"] = lFloor.vMilliseconds;
  state.counters["ratio_to_floor"] = lFloor.vMilliseconds > 0 ? lMean / lFloor.vMilliseconds : 0;
  state.SetItemsProcessed(state.iterations() * lNodes);
}
BENCHMARK(BM_InitTree)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
