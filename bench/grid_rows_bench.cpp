// A node page of 500 articles (a series leaf of the product tree, else a data link over a range of
// numbers) in the article grid of the
// 200,000-article demo installation: the count and grid queries, then every cell of the "Default" view
// definition asked once, each calculated one (list and customer prices, rebates, notes, footnotes) from the
// row's article loaded and priced for the demo customer (the rows priced together, inside one read
// transaction per database, as the grid frame prices the rows it paints). Cold: the article loader's cache
// is empty at the start of each run.
//
// The floor is plain SQLite on the same files: the grid's rows read by the
// same statement, and per row its rows of both price tables, every column
// taken into Qt values. Printed: the time of the page, the floor's and
// their ratio (goal: the page in under 50 ms).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>

#include <QElapsedTimer>
#include <QThread>

#include "BenchInstallation.h"
#include "BenchRatio.h"
#include "articles/LMRCountryCurrencyController.h"
#include "catalog/grid/DataViewFormatter.h"
#include "catalog/grid/LMRGridDataViewController.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/db/DBBackend.h"
#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/text/SWVarsController.h"

namespace {

using namespace bench;

constexpr int kRows = 500;

QString DB(const char* pFile) {
  return Installation().root + QStringLiteral("/Data/") + QLatin1String(kRelease) + QStringLiteral("/DB/") +
         QLatin1String(pFile);
}

struct TRun {
  std::unique_ptr<TBenchBaseDataController> vController;
  std::unique_ptr<tLMRNodeDataItem> vNode;
  tLMRNodeDataItemPtr vLeaf;
  tLMRNodeDataPageItem* vPage = nullptr;
  TLMRTreeType* vTree = nullptr;
  bool vReady = false;
};

// The started program and a page of 500 articles from the middle of the table.
TRun& Run() {
  static TRun sRun = [] {
    TRun lRun;
    if (!Installation().ok) return lRun;
    lRun.vController = TLMRBaseDataController::Create<TBenchBaseDataController>();
    // The grids need the trees as well as the data.
    if (!StartUp(*lRun.vController) || !lRun.vController->InitTree()) return lRun;
    QElapsedTimer lWait;
    lWait.start();
    while (lRun.vController->PreloadController()->PreloadActive() && lWait.elapsed() < 300000) {
      QCoreApplication::processEvents();
      QThread::msleep(20);
    }
    lRun.vTree = lRun.vController->LMRTreeData()->GetTreeType(0, 1.0f);
    // A series leaf of the product tree with 500 articles, when the installation has one.
    const tDBPhysTableInfo lReferences =
        lRun.vController->DBBackend()->GetPhysTableInfo(QStringLiteral("Tree_ArticleReference"), 1);
    if (lReferences.DBHandler) {
      auto lDS = lReferences.DBHandler->GetForwardDataset(
          QStringLiteral("SELECT NodeID FROM %1 WHERE TreeType = 0 AND Version = 1.0 AND DataPage = 'F' "
                         "GROUP BY NodeID HAVING COUNT(*) = ? ORDER BY NodeID LIMIT 1")
              .arg(lReferences.DBHandler->QuotedTableName(lReferences.TableName)),
          dsSQL, {kRows});
      const QString lLeaf = lDS && !lDS->Eof() ? lDS->AsString(0).value_or(QString()) : QString();
      if (!lLeaf.isEmpty())
        lRun.vLeaf =
            lRun.vController->LMRNodeDataController()->GetNodeData(TLMRTreeKey::Create(0, 1.0f, lLeaf));
      lRun.vPage = lRun.vLeaf ? lRun.vLeaf->GetPageByID(QStringLiteral("F")) : nullptr;
      if (lRun.vPage) {
        std::printf("grid page: leaf %s\n", qPrintable(lLeaf));
        lRun.vReady = lRun.vTree != nullptr;
        return lRun;
      }
    }
    lRun.vNode = std::make_unique<tLMRNodeDataItem>(TLMRTreeKey::Create(0, 1.0f, QStringLiteral("BENCH")));
    auto lDefinition = std::make_shared<tLMRNodeDataPageDefinitionItem>(
        QStringLiteral("F"), 20, 1, QStringLiteral("DE"), QStringLiteral("Bestelldaten"));
    // 500 neighbouring numbers from the middle of the table, by the key's index.
    const tDBPhysTableInfo lArticles =
        lRun.vController->DBBackend()->GetPhysTableInfo(QStringLiteral("Data_ArticleData"), 1);
    QStringList lBounds;
    for (const int lOffset : {100000, 100000 + kRows}) {
      auto lDS = lArticles.DBHandler->GetForwardDataset(
          QStringLiteral("SELECT PartNo FROM Data_ArticleData ORDER BY PartNo LIMIT 1 OFFSET ?"), dsSQL,
          {lOffset});
      lBounds << (lDS && !lDS->Eof() ? lDS->AsString(0).value_or(QString()) : QString());
    }
    lRun.vNode->AddData(
        lDefinition, QStringLiteral("DE"), QStringLiteral("*"),
        QStringLiteral("Data_ArticleData.PartNo >= \"%1\" And Data_ArticleData.PartNo < \"%2\"")
            .arg(lBounds[0], lBounds[1]),
        QString(), 1);
    lRun.vPage = lRun.vNode->GetPageByID(QStringLiteral("F"));
    lRun.vReady = lRun.vTree && lRun.vPage;
    return lRun;
  }();
  return sRun;
}

// The grid as the data area sets it up.
struct TGrid {
  explicit TGrid(TLMRBaseDataController& pRoot)
      : vLoader(pRoot.DBBackend(), 1000, pRoot.PartNoPMDDataLoaderLMR()->UseMetalTypes(),
                [&pRoot](tPartNoPMDRawDataLMR& pData) { pRoot.DoDataAfterLoad(pData); }),
        vSource(&vLoader, pRoot.PricingController(), locPartNoData, pRoot.MetalFactorController()),
        vView(std::make_unique<TLMRGridQueryBuilder>(pRoot.DBBackend()), pRoot.LMRGridDefinitions()),
        vFormatter(pRoot.LStringHook()) {
    const tPartNoPMDDataLoaderLMR& lConfigured = *pRoot.PartNoPMDDataLoaderLMR();
    vLoader.SetBaseCurrency(lConfigured.BaseCurrency());
    for (const QString& lType : lConfigured.AutoCreatePriceTypesOnRequest())
      vLoader.AddAutoCreatePriceTypeOnRequest(lType);
    vLoader.SetDataLanguage(pRoot.CurrentDataLanguage());
    vSource.CustomerNumber = QStringLiteral("10001");
    vSource.CustomerPriceGroup = QStringLiteral("A");
    vSource.SourcePriceType = pRoot.CurrentPriceTypeStr();
    vView.SetArticleSource(&vSource);
    vView.SetDataLanguage(pRoot.CurrentDataLanguage());
    TLMRCountryCurrencyController* lCurrencies = pRoot.LMRCountryCurrencyController();
    TLMRGridCalcEnv& lEnv = vView.CalcEnv();
    lEnv.Formatter = &vFormatter;
    lEnv.Lang = pRoot.LStringHook();
    lEnv.Parser = [&pRoot](const QString& pText) { return pRoot.Parser()->Parse(pText, sweNone); };
    lEnv.ToShown = [lCurrencies](const TAtomarCurrency& pAmount, const QString& pFrom) {
      return lCurrencies->CurrencyConvert(pAmount, pFrom, lCurrencies->ShownCurrency());
    };
    lEnv.ShownCurrencySign = lCurrencies->ShownCurrency();
    vView.GridController().OnGridTextFormatter = [this](const QString&, const QString& pValue,
                                                        const QString& pMask) {
      return vFormatter.Format(pValue, pMask);
    };
    vReady = vView.Init(QStringLiteral("Default"), true);
  }

  // Loads the page, prices its rows as the grid frame does for the rows it
  // is about to paint, and asks every cell once; the number of filled cells.
  int Page(TRun& pRun) {
    if (!vView.LoadGridData(pRun.vTree, pRun.vPage)) return -1;
    vView.PriceRows(0, vView.GridController().RecordCount() - 1);
    int lFilled = 0;
    const int lColumns = vView.GridController().GridDef().ColCount();
    for (int lRow = 0; lRow < vView.GridController().RecordCount(); ++lRow)
      for (int lTag = 0; lTag < lColumns; ++lTag)
        lFilled += !vView.GridController().GetCellText(lTag, lRow).isEmpty();
    return lFilled;
  }

  tPartNoPMDDataLoaderLMR vLoader;
  TLMRGridLoaderArticleSource vSource;
  TLMRGridDataViewController vView;
  TDataViewFormatter vFormatter;
  bool vReady = false;
};

void BM_GridPage(benchmark::State& state) {
  TRun& lRun = Run();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation or its start-up failed");
    return;
  }
  int lCells = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto lGrid = std::make_unique<TGrid>(*lRun.vController);
    state.ResumeTiming();
    lCells = lGrid->Page(lRun);
    state.PauseTiming();
    lGrid.reset();
    state.ResumeTiming();
  }
  state.counters["rows"] = kRows;
  state.counters["filled_cells"] = lCells;
}

// The same rows and their prices by plain SQLite.
void BM_GridPageFloor(benchmark::State& state) {
  TRun& lRun = Run();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation or its start-up failed");
    return;
  }
  TGrid lGrid(*lRun.vController);
  const TLMRGridQuery lQuery = lGrid.vView.GetSQLForPartNoGrid(lRun.vTree, lRun.vPage, {}, srtGRID);
  // The handle's own connection, with the databases the backend attached to it.
  sqlite3* lDB = lQuery.DB ? lQuery.DB->SQLiteHandle() : nullptr;
  const QString lArticles = lQuery.DB ? lQuery.DB->AttachDatabase(DB("Articles.mdb")) : QString();
  sqlite3_stmt* lRows = nullptr;
  const QByteArray lSQL = lQuery.SQL.Text.toUtf8();
  const bool lPlain = lDB && sqlite3_prepare_v2(lDB, lSQL.constData(), -1, &lRows, nullptr) == SQLITE_OK;
  sqlite3_stmt* lPrices1 = nullptr;
  sqlite3_stmt* lPrices2 = nullptr;
  sqlite3_prepare_v2(lDB, "SELECT * FROM Data_ArticlePrices1 WHERE PartNo = ? ORDER BY ScaleNo", -1,
                     &lPrices1, nullptr);
  const QByteArray lPrices2SQL = (QStringLiteral("SELECT * FROM ") + lArticles +
                                  QStringLiteral(".Data_ArticlePrices2 WHERE PartNo = ? ORDER BY ScaleNo"))
                                     .toUtf8();
  sqlite3_prepare_v2(lDB, lPrices2SQL.constData(), -1, &lPrices2, nullptr);
  const auto Read = [](sqlite3_stmt* pStmt) {
    int lCount = 0;
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
      ++lCount;
      for (int c = 0; c < sqlite3_column_count(pStmt); ++c) {
        if (sqlite3_column_type(pStmt, c) == SQLITE_TEXT)
          benchmark::DoNotOptimize(QString::fromUtf8(
              reinterpret_cast<const char*>(sqlite3_column_text(pStmt, c)), sqlite3_column_bytes(pStmt, c)));
        else
          benchmark::DoNotOptimize(sqlite3_column_double(pStmt, c));
      }
    }
    sqlite3_reset(pStmt);
    return lCount;
  };
  if (!lPlain || !lPrices1 || !lPrices2) {
    state.SkipWithError("the floor's statements do not prepare");
  } else {
    for (auto _ : state) {
      for (int i = 0; i < lQuery.SQL.Values.size(); ++i) {
        const QByteArray lValue = lQuery.SQL.Values[i].toString().toUtf8();
        sqlite3_bind_text(lRows, i + 1, lValue.constData(), int(lValue.size()), SQLITE_TRANSIENT);
      }
      std::vector<QByteArray> lNumbers;
      while (sqlite3_step(lRows) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(lRows); ++c)
          benchmark::DoNotOptimize(QString::fromUtf8(
              reinterpret_cast<const char*>(sqlite3_column_text(lRows, c)), sqlite3_column_bytes(lRows, c)));
        lNumbers.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(lRows, 0)));
      }
      sqlite3_reset(lRows);
      for (const QByteArray& lNumber : lNumbers) {
        sqlite3_bind_text(lPrices1, 1, lNumber.constData(), int(lNumber.size()), SQLITE_STATIC);
        sqlite3_bind_text(lPrices2, 1, lNumber.constData(), int(lNumber.size()), SQLITE_STATIC);
        Read(lPrices1);
        Read(lPrices2);
      }
    }
  }
  sqlite3_finalize(lRows);
  sqlite3_finalize(lPrices1);
  sqlite3_finalize(lPrices2);
}

void StartLog(const benchmark::State&) { TLogInfo::StartLog(); }
void StopLog(const benchmark::State&) { TLogInfo::StopLog(); }

BENCHMARK(BM_GridPage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3)
    ->Setup(StartLog)
    ->Teardown(StopLog);
BENCHMARK(BM_GridPageFloor)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication lApp(argc, argv);
  benchmark::Initialize(&argc, argv);
  tRatioReporter lReporter("BM_GridPage", "BM_GridPageFloor", "500-row grid page with prices", true);
  benchmark::RunSpecifiedBenchmarks(&lReporter);
  benchmark::Shutdown();
  return 0;
}
