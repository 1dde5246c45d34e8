// Each result type of the complete search on the 200,000-article demo
// installation: its job prepared (conditions, query, count query), run on
// a connection of its own as the worker runs it, and written into its
// result grid, which reads its first page. The article text, an old
// article's number, a customer article and a document word come from the
// data.
//
// The floor is plain SQLite on one connection: the same statements with
// the same values (the hits into their temporary table, the count, the
// grid's first page of rows stepped, the table dropped).
// Printed: the time per type, the floor's and their ratio (goal: under
// 200 ms per type).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFileInfo>
#include <cstdio>
#include <string>

#include "BenchInstallation.h"
#include "BenchRatio.h"
#include "articles/TrimlibHook.h"
#include "articles/XDSDataController.h"
#include "catalog/search/LMRSearchController.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBDataset.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLiteText.h"

namespace {

using namespace bench;

// The worker's view of its thread, for a job run here.
class TNoThread : public TLMRSearchJobContext {
 public:
  bool Terminated() const override { return false; }
  void SetRunningConnection(sqlite3*) override {}
};

struct TRun {
  std::unique_ptr<TBenchBaseDataController> vController;
  std::unique_ptr<TLMRSearchController> vSearch;
  std::map<TSearchResultType, QString> vTexts;
  bool vReady = false;
};

QString FirstValue(TLMRBaseDataController& pRoot, const QString& pTable, const QString& pColumn,
                   int pOffset = 99) {
  const tDBPhysTableInfo lInfo = pRoot.DBBackend()->GetPhysTableInfo(pTable, 1);
  if (!lInfo.DBHandler) return {};
  auto lDS =
      lInfo.DBHandler->GetForwardDataset(QStringLiteral("SELECT %1 FROM %2 WHERE %1 <> '' LIMIT 1 OFFSET %3")
                                             .arg(pColumn, lInfo.DBHandler->QuotedTableName(lInfo.TableName))
                                             .arg(pOffset),
                                         dsSQL);
  return lDS && !lDS->Eof() ? lDS->Value(0).toString() : QString();
}

TRun& Run() {
  static TRun sRun = [] {
    TRun lRun;
    if (!Installation().ok) return lRun;
    lRun.vController = TLMRBaseDataController::Create<TBenchBaseDataController>();
    if (!StartUpForSearch(*lRun.vController)) return lRun;
    TLMRBaseDataController& lRoot = *lRun.vController;
    TLMRSearchSources s;
    s.DBBackend = lRoot.DBBackend();
    s.XDSAnalyzer = lRoot.XDSAnalyzer();
    s.ArticleLoader = lRoot.XDSArticleLoader();
    s.Definitions = lRoot.LMRGridDefinitions();
    s.TreeData = lRoot.LMRTreeData();
    s.DataLanguage = lRoot.CurrentDataLanguage();
    lRun.vSearch = std::make_unique<TLMRSearchController>(s, nullptr);
    if (!lRun.vSearch->Init()) return lRun;
    const QString lArticle = FirstValue(lRoot, QStringLiteral("Data_ArticleData"), QStringLiteral("PartNo"));
    const QString lWord =
        FirstValue(lRoot, QStringLiteral("Data_ArticleTexts"), QStringLiteral("DescriptionSearch"))
            .section(' ', 0, 0);
    const QString lOld = FirstValue(lRoot, QStringLiteral("OldData_ArticleData"), QStringLiteral("PartNo"));
    const QString lCustomer =
        FirstValue(lRoot, QStringLiteral("CustData_ArticleData"), QStringLiteral("PartNo"), 0);
    const QString lDocument =
        FirstValue(lRoot, QStringLiteral("Tree_DocumentIndex"), QStringLiteral("Text")).section(' ', 0, 0);
    // Number starts find whole families, as a typed number does.
    lRun.vTexts = {{rtArticles, lArticle.left(6)},
                   {rtArticlesDescriptions, lWord},
                   {rtArticlesOld, lOld.left(6)},
                   {rtCustomerArticles, lCustomer},
                   {rtDocuments, lDocument}};
    for (const auto& [lType, lText] : lRun.vTexts)
      std::printf("complete search: type %d searches \"%s\"\n", int(lType), qPrintable(lText));
    lRun.vReady = true;
    return lRun;
  }();
  return sRun;
}

// Prepared, run and written; the rows of the first page counted.
int SearchType(TRun& pRun, TSearchResultType pType) {
  const QString& lText = pRun.vTexts[pType];
  std::unique_ptr<TLMRSearchJob> lJob = pRun.vSearch->PrepareJob(pType, lText);
  if (!lJob) return -1;
  TNoThread lContext;
  TLMRSearchResultPtr lResult = lJob->Run(lContext);
  pRun.vSearch->WriteResult(pType, lText, lResult);
  const TLMRGridRowStore* lRows = pRun.vSearch->Grid(pType)->Rows();
  return lRows ? lRows->RowCount() : -1;
}

void BM_CompleteSearchType(benchmark::State& state, TSearchResultType lType) {
  TRun& lRun = Run();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation or its start-up failed");
    return;
  }
  int lRows = 0;
  for (auto _ : state) lRows = SearchType(lRun, lType);
  if (lRows < 0) state.SkipWithError("the type made no result");
  const TLMRGridRowStore* lStore = lRun.vSearch->Grid(lType)->Rows();
  state.counters["first_page"] = lRows;
  state.counters["total"] = lStore ? lStore->TotalCount() : 0;
}

// Steps a statement with its values; up to pLimit rows (-1: the first
// column's value; 0: a statement without rows, run to its end).
qint64 Step(sqlite3* pDB, const TSQLCondition& pSQL, int pLimit) {
  sqlite3_stmt* lStmt = nullptr;
  const QByteArray lText = pSQL.Text.toUtf8();
  if (sqlite3_prepare_v2(pDB, lText.constData(), -1, &lStmt, nullptr) != SQLITE_OK) return -1;
  for (int v = 0; v < pSQL.Values.size(); ++v) {
    const QByteArray lValue = pSQL.Values[v].toString().toUtf8();
    sqlite3_bind_text(lStmt, v + 1, lValue.constData(), int(lValue.size()), SQLITE_TRANSIENT);
  }
  qint64 lResult = 0;
  if (pLimit == 0) {
    lResult = sqlite3_step(lStmt) == SQLITE_DONE ? 0 : -1;
  } else if (pLimit < 0) {
    lResult = sqlite3_step(lStmt) == SQLITE_ROW ? sqlite3_column_int64(lStmt, 0) : -1;
  } else {
    const int lColumns = sqlite3_column_count(lStmt);
    while (lResult < pLimit && sqlite3_step(lStmt) == SQLITE_ROW) {
      for (int c = 0; c < lColumns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(lStmt, c));
      ++lResult;
    }
  }
  sqlite3_finalize(lStmt);
  return lResult;
}

void BM_CompleteSearchTypeFloor(benchmark::State& state, TSearchResultType lType) {
  TRun& lRun = Run();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation or its start-up failed");
    return;
  }
  // The statements the job runs.
  TLMRGridDataViewController* lGrid = lRun.vSearch->Grid(lType);
  if (SearchType(lRun, lType) < 0 || !lGrid->Rows()) {
    state.SkipWithError("the type made no result");
    return;
  }
  const int lFirstPage = lGrid->Rows()->RowCount();
  const TLMRSearchController::TQueries lQueries = lRun.vSearch->PrepareQueries(lType, lRun.vTexts[lType]);
  const TLMRGridQuery& lQuery = lQueries.Grid;
  const TLMRGridQuery& lCount = lQueries.Count;
  // The job's table of hits, filled and dropped as the job's connection does.
  TSQLCondition lHits = lQueries.Hits.SQL;
  if (!lHits.IsEmpty())
    lHits.Text = QStringLiteral("CREATE TEMP TABLE %1 AS %2")
                     .arg(QLatin1String(TLMRSearchSQLJob::kHitsTable), lHits.Text);
  const TSQLCondition lDropHits = TSQLCondition::Create(
      QStringLiteral("DROP TABLE temp.%1").arg(QLatin1String(TLMRSearchSQLJob::kHitsTable)));
  sqlite3* lDB = nullptr;
  // The key columns' collation and LIKE are the system's; without them the
  // statements do not compile. The hits stay in memory, as on the job's
  // connection.
  if (!lQuery.DB ||
      sqlite3_open_v2(qPrintable(lQuery.DB->OpenedFilePath()), &lDB, SQLITE_OPEN_READONLY, nullptr) !=
          SQLITE_OK ||
      !SQLiteText::RegisterFunctions(lDB) ||
      sqlite3_exec(lDB, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(lDB);
    state.SkipWithError("the floor's database does not open");
    return;
  }
  // The files the statements join, under the names the query uses.
  {
    sqlite3* lMain = lQuery.DB->SQLiteHandle();
    sqlite3_stmt* lList = nullptr;
    sqlite3_prepare_v2(lMain, "PRAGMA database_list", -1, &lList, nullptr);
    while (lList && sqlite3_step(lList) == SQLITE_ROW) {
      const std::string lName = reinterpret_cast<const char*>(sqlite3_column_text(lList, 1));
      const std::string lFile = reinterpret_cast<const char*>(sqlite3_column_text(lList, 2));
      if (lName == "main" || lName == "temp" || lFile.empty()) continue;
      sqlite3_stmt* lAttach = nullptr;
      sqlite3_prepare_v2(lDB, ("ATTACH DATABASE ? AS " + lName).c_str(), -1, &lAttach, nullptr);
      sqlite3_bind_text(lAttach, 1, lFile.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(lAttach);
      sqlite3_finalize(lAttach);
    }
    sqlite3_finalize(lList);
  }
  const auto lFloor = [&] {
    if (!lHits.IsEmpty() && Step(lDB, lHits, 0) < 0) return false;
    const bool lOK = Step(lDB, lCount.SQL, -1) >= 0 && Step(lDB, lQuery.SQL, lFirstPage) >= 0;
    return (lHits.IsEmpty() || Step(lDB, lDropHits, 0) >= 0) && lOK;
  };
  if (!lFloor()) {
    sqlite3_close(lDB);
    state.SkipWithError("the floor's statements do not run");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(lFloor());
  sqlite3_close(lDB);
}

const std::pair<TSearchResultType, const char*> kTypes[] = {{rtArticles, "articles"},
                                                            {rtArticlesDescriptions, "descriptions"},
                                                            {rtDocuments, "documents"},
                                                            {rtArticlesOld, "old_articles"},
                                                            {rtCustomerArticles, "customer_articles"}};

std::string Name(const char* pWhat, const char* pType) { return std::string(pWhat) + "_" + pType; }

}  // namespace

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication lApp(argc, argv);
  SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
  benchmark::Initialize(&argc, argv);
  // Each type followed by its floor, with a ratio line of its own.
  for (const auto& [lType, lName] : kTypes) {
    const TSearchResultType t = lType;
    benchmark::RegisterBenchmark(Name("BM_CompleteSearch", lName).c_str(),
                                 [t](benchmark::State& s) { BM_CompleteSearchType(s, t); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(3);
    benchmark::RegisterBenchmark(Name("BM_CompleteSearchFloor", lName).c_str(),
                                 [t](benchmark::State& s) { BM_CompleteSearchTypeFloor(s, t); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5)
        ->Repetitions(3);
  }
  tRatioReporter lReporter(Name("BM_CompleteSearch", kTypes[0].second),
                           Name("BM_CompleteSearchFloor", kTypes[0].second),
                           std::string("complete search, ") + kTypes[0].second, true);
  for (size_t i = 1; i < std::size(kTypes); ++i)
    lReporter.AddRatio(Name("BM_CompleteSearch", kTypes[i].second),
                       Name("BM_CompleteSearchFloor", kTypes[i].second),
                       std::string("complete search, ") + kTypes[i].second);
  benchmark::RunSpecifiedBenchmarks(&lReporter);
  benchmark::Shutdown();
  return 0;
}
