// Loading and pricing 10,000 articles of the 200,000-article demo
// installation as a grid or a cart does it: the catalogue article loader
// with every part (article row with successor and customer part number,
// classification, technical data, picture, texts, prices from both price
// tables) and the customer price of the demo customer from the customer
// database's conditions. Cold: a new loader, nothing cached; cached: the
// records the cache holds (1,000), loaded again ten times each.
//
// The floor is plain SQLite on the same files: every statement prepared
// once, the same rows read with every column taken into Qt values. Printed:
// articles per second, the ratio of the cold run to the floor, the heap a
// cached record takes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QThread>
#include <chrono>
#include <map>
#include <vector>

#include "BenchHeap.h"
#include "BenchInstallation.h"
#include "articles/LMRConditionsController.h"
#include "articles/LMRPricingController.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "customers/CustomerDataController.h"
#include "foundation/catalog/LMRPreloadController.h"
#include "foundation/db/SQLiteText.h"
#include "foundation/log/LogInfo.h"

namespace {

using namespace bench;
using TClock = std::chrono::steady_clock;

// Hides bench::kArticles within this namespace: here the name means the 10,000 articles measured,
// not the size of the installation.
constexpr int kArticles = 10000;
// Serves both as the cache size given to each new loader and as the number of articles the cached
// benchmark repeats, so the two have to stay equal for its loads to come from the cache.
constexpr int kCached = 1000;
// Customer and group go into the program's pricing and into the floor's conditions statement
// alike, so that both sides look for the same conditions.
const QString kCustomer = QStringLiteral("10001");
const QString kCustomerGroup = QStringLiteral("A");

// The installation's root has no trailing slash, so "Catalog.mdb" becomes root +
// "/Data/KV2501/DB/Catalog.mdb". Despite the extension, the files are opened with SQLite.
QString DB(const char* pFile) {
  return Installation().root + QStringLiteral("/Data/") + QLatin1String(kRelease) + QStringLiteral("/DB/") +
         QLatin1String(pFile);
}

// Every 20th article of the catalogue, spread over all of it.
std::vector<QString> Numbers() {
  // Stays empty when the database can't be opened or the statement can't be prepared; Run then
  // sees the wrong count and reports the start-up as failed.
  std::vector<QString> lNumbers;
  sqlite3* lDB = nullptr;
  sqlite3_stmt* lStmt = nullptr;
  if (sqlite3_open_v2(DB("Catalog.mdb").toUtf8().constData(), &lDB, SQLITE_OPEN_READONLY, nullptr) ==
          SQLITE_OK &&
      sqlite3_prepare_v2(lDB, "SELECT PartNo FROM Data_ArticleData ORDER BY rowid", -1, &lStmt, nullptr) ==
          SQLITE_OK) {
    // Takes rows 0, 20, 40 and so on. The 10,000th number is row 199,980, so an installation
    // shortened through LUMORA_BENCH_ARTICLES yields too few numbers and the benchmarks are
    // skipped.
    for (int n = 0; sqlite3_step(lStmt) == SQLITE_ROW && int(lNumbers.size()) < kArticles; ++n)
      if (n % 20 == 0)
        lNumbers.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lStmt, 0))));
  }
  // The statement has to go before the connection, since sqlite3_close refuses to close one with
  // open statements. Both calls accept null, which covers the failed paths.
  sqlite3_finalize(lStmt);
  sqlite3_close(lDB);
  return lNumbers;
}

// The reader's statement in view, for the floor.
class TConditionSQL : public TLMRConditionController {
 public:
  // Returns the statement's text and puts its values into pParams in placeholder order. The record
  // must already hold its base data, because price group, the first list code and SalesFAGR are
  // taken from it.
  QString SelectSQL(const tPartNoPMDRawDataLMR& pRecord, QVariantList& pParams) const {
    const tPartNoPMDSalesDataLMR& s = pRecord.Sales();
    return BuildSelectSQL(TAtomarString::Create(pRecord.PartNo.GetCompleteNumber()), s.PriceGroup(),
                          s.ListCodes[0], s.SalesFAGR, pParams);
  }
};

// One article's load and price, as the program does it.
bool LoadAndPrice(tPartNoPMDDataLoaderLMR& pLoader, TLMRPricingController& pPricing, const QString& pNumber,
                  tPartNoPMDRawDataLMR& pRecord) {
  // A failed load ends here without pricing and gives false, which lowers the cold benchmark's
  // priced_share.
  if (!pLoader.Load(pNumber, pmdtPartNo, &pRecord, tPartNoLoaderParts{pnlALL})) return false;
  // The pricing controller is the program's own and keeps its settings between calls, so
  // everything the price depends on is set again for each article.
  pPricing.SetCustomerNumber(kCustomer);
  pPricing.SetCustomerPriceGroup(kCustomerGroup);
  pPricing.SetProjectNumber(QString());
  pPricing.SetCustomerPriceTypeTag(QStringLiteral("CP"));
  pPricing.ClearSourcePriceTypes();
  pPricing.SetSourcePriceType(QStringLiteral("LP2"));
  // The callers reuse one record for all articles; without this, conditions found for the previous
  // article could still be in the list.
  pRecord.UsedConditions().Clear();
  const tPartNoPMDSalesDataLMR& s = pRecord.Sales();
  return pPricing.DoPricing(pRecord.PartNo, s.PriceGroup().vValue, s.PriceGroupHeadOffice.vValue,
                            s.ListCodes[0].vValue, s.SalesFAGR.vValue, s.SalesGCK.vValue,
                            pRecord.Sales().PriceTypes(), pRecord.UsedConditions(), TLMRConditionData());
}

// ---- the floor ---------------------------------------------------------------------------

class TFloor {
 public:
  // Opens the catalogue and attaches the articles database as "a" and the customer database as
  // "c", the prefixes used in the statements below. The chain stops at the first failure and
  // leaves vReady false, in which case Read must not be called; the destructor still closes the
  // handle.
  explicit TFloor(const QString& pCustomerDB) {
    const bool lOK = sqlite3_open_v2(DB("Catalog.mdb").toUtf8().constData(), &vDB,
                                     SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
                     SQLiteText::RegisterFunctions(vDB) &&
                     Exec("ATTACH DATABASE ? AS a", DB("Articles.mdb")) &&
                     Exec("ATTACH DATABASE ? AS c", pCustomerDB);
    if (!lOK) return;
    QString lTec = QStringLiteral("SELECT D.TreeType, D.Version");
    // Adds 32 column pairs with two-digit numbers; i = 3 appends ", D.Key03, H.Caption03".
    for (int i = 1; i <= 32; ++i) lTec += QString::asprintf(", D.Key%02d, H.Caption%02d", i, i);
    lTec += QStringLiteral(
        " FROM Treefilter_Data D INNER JOIN TreeFilter_Header H ON D.LangISO = H.LangISO AND D.NodeID = "
        "H.NodeID "
        "AND D.Version = H.Version AND D.TreeType = H.TreeType WHERE D.PartNo = ? ORDER BY D.TreeType DESC, "
        "D.Version DESC");
    // Each of these takes the article number as its one parameter, which lets Read bind and run
    // them in a single loop. A statement with another key needs a member of its own, like vImage.
    vStatements = {
        Prepare("SELECT PartNo FROM Data_ArticleData WHERE PartNo = ? LIMIT 1"),
        Prepare("SELECT Data_ArticleData.*, PartNoSuccessorType, PartNoSuccessor, CustPartNo FROM "
                "(Data_ArticleData "
                "LEFT JOIN a.Data_ArticleSuccessors S ON Data_ArticleData.PartNo = S.PartNo) LEFT JOIN "
                "c.CustomerPartNo C ON Data_ArticleData.PartNo = C.PartNo WHERE Data_ArticleData.PartNo = ?"),
        Prepare("SELECT * FROM Data_ArticleClassification WHERE PartNo = ?"),
        Prepare(lTec),
        Prepare("SELECT * FROM Data_ArticleTexts WHERE PartNo = ? AND LangISO = 'DE'"),
        Prepare("SELECT * FROM Data_ArticlePrices1 WHERE PartNo = ? ORDER BY ScaleNo"),
        Prepare("SELECT * FROM a.Data_ArticlePrices2 WHERE PartNo = ? ORDER BY ScaleNo"),
    };
    vImage = Prepare("SELECT * FROM Data_ArticleImageLinks WHERE PKey = ? LIMIT 2");
    vReady = true;
    for (sqlite3_stmt* lStmt : vStatements) vReady = vReady && lStmt;
  }
  ~TFloor() {
    // Every statement is finalized before the connection is closed, the cached condition
    // statements included.
    for (sqlite3_stmt* lStmt : vStatements) sqlite3_finalize(lStmt);
    sqlite3_finalize(vImage);
    for (auto& [lSQL, lStmt] : vConditions) sqlite3_finalize(lStmt);
    sqlite3_close(vDB);
  }
  bool Ready() const { return vReady; }

  // The rows of one article; the conditions' statement and values are the
  // reader's, the picture key the article's.
  void Read(const QString& pNumber, const QString& pImage, const QString& pConditionSQL,
            const QVariantList& pConditionParams) {
    const QByteArray lNumber = pNumber.toUtf8();
    for (sqlite3_stmt* lStmt : vStatements) {
      // SQLITE_STATIC makes SQLite keep the pointer instead of a copy. That holds because lNumber
      // lives through the whole loop, and the next call binds anew before it steps the statement.
      sqlite3_bind_text(lStmt, 1, lNumber.constData(), int(lNumber.size()), SQLITE_STATIC);
      ReadRows(lStmt);
    }
    const QByteArray lImage = pImage.toUtf8();
    sqlite3_bind_text(vImage, 1, lImage.constData(), int(lImage.size()), SQLITE_STATIC);
    ReadRows(vImage);
    // A reference into the map, so the assignment below also caches the statement. Articles whose
    // conditions give the same SQL text share one prepared statement and differ only in the bound
    // values.
    sqlite3_stmt*& lStmt = vConditions[pConditionSQL];
    if (!lStmt) lStmt = Prepare(pConditionSQL);
    // Keeps the bytes alive until the rows are read, since they are bound without a copy. Growing
    // the vector moves only the QByteArray objects, not the bytes they point to.
    std::vector<QByteArray> lValues;
    for (int n = 0; lStmt && n < pConditionParams.size(); ++n) {
      lValues.push_back(pConditionParams[n].toString().toUtf8());
      sqlite3_bind_text(lStmt, n + 1, lValues.back().constData(), int(lValues.back().size()), SQLITE_STATIC);
    }
    if (lStmt) ReadRows(lStmt);
  }

 private:
  // Runs a statement with one bound value that returns no rows, here ATTACH. Success is
  // SQLITE_DONE; a statement that could not be prepared gives false.
  bool Exec(const char* pSQL, const QString& pValue) {
    sqlite3_stmt* lStmt = Prepare(QString::fromLatin1(pSQL));
    const QByteArray lValue = pValue.toUtf8();
    sqlite3_bind_text(lStmt, 1, lValue.constData(), int(lValue.size()), SQLITE_TRANSIENT);
    const bool lOK = lStmt && sqlite3_step(lStmt) == SQLITE_DONE;
    sqlite3_finalize(lStmt);
    return lOK;
  }
  // Gives null when SQLite rejects the SQL. The caller owns the statement and has to finalize it.
  sqlite3_stmt* Prepare(const QString& pSQL) {
    sqlite3_stmt* lStmt = nullptr;
    const QByteArray lSQL = pSQL.toUtf8();
    sqlite3_prepare_v2(vDB, lSQL.constData(), int(lSQL.size()), &lStmt, nullptr);
    return lStmt;
  }
  // Steps through all rows and turns every column into a value, as a reader would have to.
  // DoNotOptimize keeps the compiler from dropping these unused conversions, which are part of the
  // floor's cost.
  static void ReadRows(sqlite3_stmt* pStmt) {
    while (sqlite3_step(pStmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(pStmt); ++c) {
        switch (sqlite3_column_type(pStmt, c)) {
          case SQLITE_TEXT:
            benchmark::DoNotOptimize(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, c)),
                                  sqlite3_column_bytes(pStmt, c)));
            break;
          case SQLITE_BLOB:
            benchmark::DoNotOptimize(QByteArray(static_cast<const char*>(sqlite3_column_blob(pStmt, c)),
                                                sqlite3_column_bytes(pStmt, c)));
            break;
          // Integers, floating-point numbers and NULL all end here; SQLite returns NULL as 0.0.
          default:
            benchmark::DoNotOptimize(sqlite3_column_double(pStmt, c));
        }
      }
    }
    // Makes the statement ready for the next article. A reset keeps the bound values, so the next
    // use has to replace them.
    sqlite3_reset(pStmt);
  }

  sqlite3* vDB = nullptr;
  std::vector<sqlite3_stmt*> vStatements;
  sqlite3_stmt* vImage = nullptr;
  // Keyed by SQL text and filled by Read on first use.
  std::map<QString, sqlite3_stmt*> vConditions;
  bool vReady = false;
};

struct TRun {
  std::unique_ptr<TBenchBaseDataController> vController;
  std::vector<QString> vNumbers;
  bool vReady = false;
};

// The started program, once per run; the search warm-up has ended.
TRun& Run() {
  // The static is built on the first call, from within a benchmark, when main's application object
  // already exists. A failure is kept too: later calls get the same unready run and do not try
  // again.
  static TRun sRun = [] {
    TRun lRun;
    if (!Installation().ok) return lRun;
    lRun.vController = TLMRBaseDataController::Create<TBenchBaseDataController>();
    if (!StartUp(*lRun.vController)) return lRun;
    QElapsedTimer lWait;
    lWait.start();
    while (lRun.vController->PreloadController()->PreloadActive() && lWait.elapsed() < 300000) {
      QCoreApplication::processEvents();
      QThread::msleep(20);
    }
    lRun.vNumbers = Numbers();
    // Ready only with the full sample. The benchmarks divide by kArticles, and the cached one
    // takes the last kCached numbers without checking the length.
    lRun.vReady = int(lRun.vNumbers.size()) == kArticles;
    return lRun;
  }();
  return sRun;
}

// Builds a loader that shares the program's database backend and copies its settings, but starts
// with an empty cache. Its callback refers to pController, which has to outlive the loader.
std::unique_ptr<tPartNoPMDDataLoaderLMR> NewLoader(TLMRBaseDataController& pController) {
  const tPartNoPMDDataLoaderLMR& lConfigured = *pController.PartNoPMDDataLoaderLMR();
  // With the program's metal-surcharge check after each article.
  auto lLoader = std::make_unique<tPartNoPMDDataLoaderLMR>(
      pController.DBBackend(), kCached, lConfigured.UseMetalTypes(),
      [&pController](tPartNoPMDRawDataLMR& pData) { pController.DoDataAfterLoad(pData); });
  lLoader->SetBaseCurrency(lConfigured.BaseCurrency());
  for (const QString& lType : lConfigured.AutoCreatePriceTypesOnRequest())
    lLoader->AddAutoCreatePriceTypeOnRequest(lType);
  lLoader->SetDataLanguage(pController.CurrentDataLanguage());
  lLoader->SetCatID(lConfigured.CatID());
  lLoader->SetCatVersion(lConfigured.CatVersion());
  return lLoader;
}

// Seconds of the floor for the articles, best of three.
double FloorSeconds(TRun& pRun, tPartNoPMDDataLoaderLMR& pLoader) {
  // Returns 0 when the floor can't be set up; the cold benchmark then reports 0 for the floor's
  // speed and for the ratio.
  const QString lCustomerDB = pRun.vController->CustomerDataController()->CustomerDBPath();
  TFloor lFloor(lCustomerDB);
  if (!lFloor.Ready()) return 0;
  // The values the program reads come from its records: the picture key
  // and the conditions' statement.
  TConditionSQL lConditions;
  lConditions.SetCustomerData(kCustomer, kCustomerGroup, QString());
  const tDBPhysTableInfo lTable =
      pRun.vController->DBBackend()->GetPhysTableInfo(QStringLiteral("Conditions"), 1);
  lConditions.SetConditionTable(lTable.DBHandler, lTable.TableName);
  struct TInput {
    QString vImage;
    QString vSQL;
    QVariantList vParams;
  };
  // All inputs are collected before the clock starts, so the loader's work to find picture keys
  // and condition values does not count as floor time.
  std::vector<TInput> lInputs;
  for (const QString& lNumber : pRun.vNumbers) {
    tPartNoPMDRawDataLMR lRecord(pmdtNone);
    pLoader.Load(lNumber, pmdtPartNo, &lRecord, tPartNoLoaderParts{pnlBaseData});
    TInput lInput;
    lInput.vImage = lRecord.ImageLink.vValue;
    lInput.vSQL = lConditions.SelectSQL(lRecord, lInput.vParams);
    lInputs.push_back(lInput);
  }
  double lBest = 0;
  for (int lRun = 0; lRun < 3; ++lRun) {
    const auto lStart = TClock::now();
    for (size_t i = 0; i < pRun.vNumbers.size(); ++i)
      lFloor.Read(pRun.vNumbers[i], lInputs[i].vImage, lInputs[i].vSQL, lInputs[i].vParams);
    const double lSeconds = std::chrono::duration<double>(TClock::now() - lStart).count();
    // The first round is taken in any case, as lBest starts at 0. Times of 2.0, 1.6 and 1.8
    // seconds give 1.6.
    if (lRun == 0 || lSeconds < lBest) lBest = lSeconds;
  }
  return lBest;
}

void BM_LoadAndPriceCold(benchmark::State& state) {
  TRun& lRun = Run();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation or its start-up failed");
    return;
  }
  TLMRPricingController* lPricing = lRun.vController->PricingController();
  double lSeconds = 0;
  int lPriced = 0;
  for (auto _ : state) {
    // A new loader per iteration is what makes the run cold. It is created before the clock
    // starts, so lSeconds leaves its construction out, unlike the time the benchmark library
    // prints.
    auto lLoader = NewLoader(*lRun.vController);
    tPartNoPMDRawDataLMR lRecord(pmdtNone);
    const auto lStart = TClock::now();
    for (const QString& lNumber : lRun.vNumbers)
      lPriced += LoadAndPrice(*lLoader, *lPricing, lNumber, lRecord);
    lSeconds += std::chrono::duration<double>(TClock::now() - lStart).count();
  }
  auto lLoader = NewLoader(*lRun.vController);
  const double lFloor = FloorSeconds(lRun, *lLoader);
  // Seconds for one pass over the 10,000 articles. A mean of 5 s gives 2,000 articles per second,
  // and against a floor of 2 s a ratio of 2.5.
  const double lMean = lSeconds / double(state.iterations());
  state.counters["articles_per_s"] = double(kArticles) / lMean;
  // Priced articles over all attempts: three iterations make 30,000, so 1.0 means that every load
  // and price succeeded.
  state.counters["priced_share"] = double(lPriced) / double(kArticles * state.iterations());
  state.counters["floor_articles_per_s"] = lFloor > 0 ? double(kArticles) / lFloor : 0;
  state.counters["ratio_to_floor"] = lFloor > 0 ? lMean / lFloor : 0;
  state.SetItemsProcessed(state.iterations() * kArticles);
}

void BM_LoadAndPriceCached(benchmark::State& state) {
  TRun& lRun = Run();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation or its start-up failed");
    return;
  }
  TLMRPricingController* lPricing = lRun.vController->PricingController();
  auto lLoader = NewLoader(*lRun.vController);
  tPartNoPMDRawDataLMR lRecord(pmdtNone);
  // The readiness check above guarantees that there are at least kCached numbers to take from the
  // end.
  const std::vector<QString> lHeld(lRun.vNumbers.end() - kCached, lRun.vNumbers.end());
  const size_t lEmpty = BenchHeapInUse();
  // Fills the cache outside the timed loop. The heap is read just before and after, so the growth
  // divided by kCached gives the size per record, including anything else that loading and pricing
  // leave allocated.
  for (const QString& lNumber : lHeld) LoadAndPrice(*lLoader, *lPricing, lNumber, lRecord);
  const size_t lFull = BenchHeapInUse();
  double lSeconds = 0;
  for (auto _ : state) {
    const auto lStart = TClock::now();
    // Ten rounds over the 1,000 held articles make 10,000 loads per iteration, the same amount of
    // work as a cold pass.
    for (int lRound = 0; lRound < kArticles / kCached; ++lRound)
      for (const QString& lNumber : lHeld) LoadAndPrice(*lLoader, *lPricing, lNumber, lRecord);
    lSeconds += std::chrono::duration<double>(TClock::now() - lStart).count();
  }
  state.counters["articles_per_s"] = double(kArticles) * double(state.iterations()) / lSeconds;
  state.counters["cached_records"] = double(lLoader->DataCache().Count());
  state.counters["KiB_per_cached_record"] = double(lFull - lEmpty) / 1024.0 / double(kCached);
  state.SetItemsProcessed(state.iterations() * kArticles);
}

// The program writes its log as it runs.
void StartLog(const benchmark::State&) { TLogInfo::StartLog(); }
void StopLog(const benchmark::State&) { TLogInfo::StopLog(); }

// The fixed count keeps the library from choosing its own number of iterations; each one is
// already a full pass over 10,000 articles. Setup and Teardown run outside the timed loop.
BENCHMARK(BM_LoadAndPriceCold)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Setup(StartLog)
    ->Teardown(StopLog);
BENCHMARK(BM_LoadAndPriceCached)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Setup(StartLog)
    ->Teardown(StopLog);

}  // namespace

int main(int argc, char** argv) { return bench::RunBenchmarks(argc, argv); }
