// One quick search of the first article grid in the largest leaf of the
// product tree of the 200,000-article demo installation: the search
// conditions built, the node's query with them run and its rows read, the
// next match found. Two keys alternate, so that every search runs its query.
//
// The floor is plain SQLite on the same connection: the same statement with
// the same values, its PartNo column read. Printed: the time of a search,
// the floor's and their ratio (goal: under 20 ms per search).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFileInfo>
#include <cstdio>

#include "BenchInstallation.h"
#include "BenchRatio.h"
#include "articles/TrimlibHook.h"
#include "catalog/grid/LMRGridDataViewController.h"
#include "catalog/search/LMRQuickSearchInterface.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/nodedata/LMRNodeDataController.h"

namespace {

using namespace bench;

// Members are destroyed in reverse order, so vTarget goes before the view it points to, and both
// go before vController. Moving a TRun leaves the heap objects where they are, so the plain
// pointers between them stay valid.
struct TRun {
  std::unique_ptr<TBenchBaseDataController> vController;
  tLMRNodeDataItemPtr vLeaf;
  std::unique_ptr<TLMRGridDataViewController> vView;
  std::unique_ptr<TLMRQuickSearchInterfaceGridView> vTarget;
  QStringList vKeys;
  int vRows = 0;
  bool vReady = false;
};

// Built once, on the first call. Each failed step returns early with vReady still false, and since
// the result is static, later calls see the same failure instead of trying again.
TRun& Run() {
  static TRun sRun = [] {
    TRun lRun;
    if (!Installation().ok) return lRun;
    lRun.vController = TLMRBaseDataController::Create<TBenchBaseDataController>();
    if (!StartUpForSearch(*lRun.vController)) return lRun;
    TLMRBaseDataController& lRoot = *lRun.vController;
    TLMRTreeType* lTree = lRoot.LMRTreeData()->GetTreeType(0, 1.0f);
    const tDBPhysTableInfo lReferences =
        lRoot.DBBackend()->GetPhysTableInfo(QStringLiteral("Tree_ArticleReference"), 1);
    if (!lTree || !lReferences.DBHandler) return lRun;
    const QString lRef = lReferences.DBHandler->QuotedTableName(lReferences.TableName);
    // Takes the node with the most references on page F. Ordering equal counts by NodeID makes the
    // choice repeatable, so that runs on the same data search the same leaf.
    auto lDS = lReferences.DBHandler->GetForwardDataset(
        QStringLiteral(
            "SELECT NodeID, COUNT(*) AS N FROM %1 WHERE TreeType = 0 AND Version = 1.0 AND DataPage = "
            "'F' GROUP BY NodeID ORDER BY N DESC, NodeID LIMIT 1")
            .arg(lRef),
        dsSQL);
    const QString lLeaf = lDS && !lDS->Eof() ? lDS->AsString(0).value_or(QString()) : QString();
    lRun.vRows = lDS && !lDS->Eof() ? int(lDS->AsInteger(1).value_or(0)) : 0;
    if (lLeaf.isEmpty()) return lRun;
    // The first and the last number of the leaf, short of their last two characters.
    for (const char* lOrder : {"ASC", "DESC"}) {
      // The node is bound as a value, but ASC or DESC has to be put into the text, because SQL
      // cannot bind a keyword.
      auto lKey = lReferences.DBHandler->GetForwardDataset(
          QStringLiteral("SELECT PartNo FROM %1 WHERE TreeType = 0 AND Version = 1.0 AND NodeID = ? ORDER BY "
                         "PartNo %2 LIMIT 1")
              .arg(lRef, QLatin1String(lOrder)),
          dsSQL, {lLeaf});
      const QString lNumber = lKey && !lKey->Eof() ? lKey->AsString(0).value_or(QString()) : QString();
      // A number of 16 characters gives a key of its first 14. With fewer than two characters the
      // length is negative, and QString::left then returns the string whole. Both passes append a
      // key, so vKeys[0] and vKeys[1] exist from here on.
      lRun.vKeys << lNumber.left(lNumber.size() - 2);
    }
    // lPage is a plain pointer obtained from vLeaf. The fixture holds vLeaf for as long as the
    // view that loads the page.
    lRun.vLeaf = lRoot.LMRNodeDataController()->GetNodeData(TLMRTreeKey::Create(0, 1.0f, lLeaf));
    tLMRNodeDataPageItem* lPage = lRun.vLeaf ? lRun.vLeaf->GetPageByID(QStringLiteral("F")) : nullptr;
    if (!lPage) return lRun;
    lRun.vView = std::make_unique<TLMRGridDataViewController>(
        std::make_unique<TLMRGridQueryBuilder>(lRoot.DBBackend()), lRoot.LMRGridDefinitions());
    lRun.vView->SetDataLanguage(lRoot.CurrentDataLanguage());
    if (!lRun.vView->Init(QStringLiteral("Default"), false) || !lRun.vView->LoadGridData(lTree, lPage))
      return lRun;
    lRun.vTarget = std::make_unique<TLMRQuickSearchInterfaceGridView>(
        QStringLiteral("OD"), lRun.vView.get(),
        TLMRSearchConditionSources{lRoot.DBBackend(), lRoot.XDSAnalyzer(), lRoot.XDSArticleLoader()});
    lRun.vTarget->Init();
    lRun.vTarget->AddArticleGridFields();
    TLMRGridDataViewController* lView = lRun.vView.get();
    // Reports a match as reached when its key has a row in the loaded grid. It captures the view's
    // own address and not lRun, which is a local of this lambda and gone after the return.
    lRun.vTarget->OnGotoData = [lView](const QString& pKey) {
      return lView->GridController().FindRow(pKey) >= 0;
    };
    std::printf("quick search: leaf %s, %d references, keys %s and %s\n", qPrintable(lLeaf), lRun.vRows,
                qPrintable(lRun.vKeys[0]), qPrintable(lRun.vKeys[1]));
    // This untimed search decides whether the fixture is usable. It also leaves a statement and
    // values behind for the floor, even when BM_QuickSearch is filtered out.
    lRun.vReady = lRun.vTarget->Search(lRun.vKeys[0], QStringLiteral("DE"));
    return lRun;
  }();
  return sRun;
}

void BM_QuickSearch(benchmark::State& state) {
  TRun& lRun = Run();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation, its start-up or the first search failed");
    return;
  }
  int lFound = 0;
  int i = 0;
  // Run() searched key 0 last, so ++i starts with key 1 and goes on 0, 1, 0. Twenty iterations end
  // on key 0, so the next repetition, starting again at key 1, still changes the key.
  for (auto _ : state) lFound += lRun.vTarget->Search(lRun.vKeys[++i % 2], QStringLiteral("DE"));
  state.counters["found"] = lFound;
  state.counters["node_rows"] = lRun.vRows;
}

// The last search's statement by plain SQLite on the same connection.
void BM_QuickSearchFloor(benchmark::State& state) {
  // Replays whatever search ran last on vTarget, so it needs a completed search, which vReady
  // stands for.
  TRun& lRun = Run();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation, its start-up or the first search failed");
    return;
  }
  // Only the database handle of this query is used; the statement itself comes from
  // LastSearchSQL().
  const TLMRGridQuery lQuery =
      lRun.vView->GetSQLForPartNoGrid(lRun.vView->CurrentTree(), lRun.vView->CurrentNode(), {}, srtSearch);
  sqlite3* lDB = lQuery.DB ? lQuery.DB->SQLiteHandle() : nullptr;
  sqlite3_stmt* lStmt = nullptr;
  const QByteArray lSQL = lRun.vTarget->LastSearchSQL().toUtf8();
  // Prepared once outside the loop, so the timed part is binding, stepping and reading.
  if (!lDB || sqlite3_prepare_v2(lDB, lSQL.constData(), -1, &lStmt, nullptr) != SQLITE_OK) {
    state.SkipWithError("the floor's statement does not prepare");
    return;
  }
  const QVariantList lValues = lRun.vTarget->LastSearchValues();
  for (auto _ : state) {
    for (int v = 0; v < lValues.size(); ++v) {
      const QByteArray lValue = lValues[v].toString().toUtf8();
      // SQLite counts parameters from 1, so lValues[0] goes to parameter 1. SQLITE_TRANSIENT makes
      // SQLite copy the bytes, which is needed because lValue ends with each pass, before the
      // statement is stepped.
      sqlite3_bind_text(lStmt, v + 1, lValue.constData(), int(lValue.size()), SQLITE_TRANSIENT);
    }
    QStringList lNumbers;
    // The text is copied into a QString at once, because the column pointer is valid only until
    // the next step.
    while (sqlite3_step(lStmt) == SQLITE_ROW)
      lNumbers << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lStmt, 0)),
                                    sqlite3_column_bytes(lStmt, 0));
    // Without the reset, the bindings of the next iteration would be refused.
    sqlite3_reset(lStmt);
    benchmark::DoNotOptimize(lNumbers);
  }
  sqlite3_finalize(lStmt);
}

BENCHMARK(BM_QuickSearch)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_QuickSearchFloor)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  // Has to come before the first use of a standard path, so that the run works in Qt's test
  // locations and not in the user's own folders.
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication lApp(argc, argv);
  SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
  benchmark::Initialize(&argc, argv);
  tRatioReporter lReporter("BM_QuickSearch", "BM_QuickSearchFloor", "quick search in the largest leaf", true);
  benchmark::RunSpecifiedBenchmarks(&lReporter);
  benchmark::Shutdown();
  return 0;
}
