// The conditions of one customer for article after article, as pricing
// reads them, from a customer database with 20,000 condition rows (200
// customers with 50 price-group conditions of two scales each); beside it
// the floor: plain SQLite preparing the same statement with the same
// values and reading every column of every row it gives. The ratio of the
// reader's time to the floor's is printed. Numbers and groups are invented.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "articles/LMRConditionsController.h"
#include "customers/CustomerTemplate.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLiteText.h"

namespace {

constexpr int kCustomers = 200;
constexpr int kGroups = 50;
constexpr int kArticles = 500;

// The reader with its query in view, for the floor.
class TReader : public TLMRConditionController {
 public:
  // Gives the floor the reader's own statement and fills pParams with its values in placeholder
  // order. "7" and "F1" must match the arguments of LoadConditions in BM_LoadConditions, or the
  // ratio would compare two different queries.
  QString SelectSQL(const TAtomarString& pPartNo, const TAtomarString& pPGR, QVariantList& pParams) const {
    return BuildSelectSQL(pPartNo, pPGR, TAtomarString::Create(QStringLiteral("7")),
                          TAtomarString::Create(QStringLiteral("F1")), pParams);
  }
};

struct TArticle {
  TAtomarString vPartNo;
  TAtomarString vPGR;
};

// Members are destroyed in reverse order, so vDB goes before vDir removes the folder that holds
// its file. vReady turns true as the last step; an early return leaves it false.
struct TFixture {
  QTemporaryDir vDir;
  QString vPath;
  std::unique_ptr<tDBHandler> vDB;
  std::vector<TArticle> vArticles;
  bool vReady = false;
};

TFixture& Fixture() {
  static TFixture f = [] {
    TFixture lF;
    lF.vPath = lF.vDir.path() + QStringLiteral("/CustomerData.mdb");
    if (!lF.vDir.isValid() || !CreateCustomerDataTemplate(lF.vPath)) return lF;
    lF.vDB = std::make_unique<tDBHandler>(lF.vPath, dtADOACC);
    // All rows go into one transaction, which saves a commit per insert.
    if (!lF.vDB->OpenDatabase() || !lF.vDB->TransactionStart()) return lF;
    // Customers run from C0000 to C0199 and groups from P00 to P49. Scale 1 starts at quantity 1
    // with a Condition1 of 5, scale 2 at quantity 50 with 10.
    for (int c = 0; c < kCustomers; ++c)
      for (int g = 0; g < kGroups; ++g)
        for (int s = 1; s <= 2; ++s)
          if (!lF.vDB->SQLExecute(
                  QStringLiteral(
                      "INSERT INTO Conditions (CustomerNumber, PGR, ScaleNo, ScaleQty, Condition1) "
                      "VALUES (?, ?, ?, ?, ?)"),
                  {QStringLiteral("C%1").arg(c, 4, 10, QLatin1Char('0')),
                   QStringLiteral("P%1").arg(g, 2, 10, QLatin1Char('0')), s, s == 1 ? 1 : 50, 5.0 * s}))
            return lF;
    // The floor reads through a second connection, which sees these rows once they are committed.
    if (!lF.vDB->TransactionCommit()) return lF;
    // Articles cycle through 60 groups while conditions exist for 50, so lookups without a
    // matching group are measured too: article 49 gets P49, article 50 gets P50, which has no
    // rows. Of the 500 articles 420 have a group with conditions.
    for (int a = 0; a < kArticles; ++a)
      lF.vArticles.push_back(
          {TAtomarString::Create(QStringLiteral("7QX2%1-4BC00").arg(a, 3, 10, QLatin1Char('0'))),
           TAtomarString::Create(QStringLiteral("P%1").arg(a % 60, 2, 10, QLatin1Char('0')))});
    lF.vReady = true;
    return lF;
  }();
  return f;
}

// Nanoseconds per article of the floor.
double FloorNanoseconds(TFixture& f, const TReader& pReader) {
  sqlite3* lDB = nullptr;
  if (sqlite3_open_v2(f.vPath.toUtf8().constData(), &lDB, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK ||
      !SQLiteText::RegisterFunctions(lDB)) {
    // A failed open can still leave a handle to release, and closing a null one does nothing. The
    // 0 returned here tells the caller that there is no floor.
    sqlite3_close(lDB);
    return 0;
  }
  const auto lStart = std::chrono::steady_clock::now();
  for (const TArticle& a : f.vArticles) {
    QVariantList lParams;
    // Building the text and preparing it are repeated per article and lie inside the measured
    // time.
    const QByteArray lSQL = pReader.SelectSQL(a.vPartNo, a.vPGR, lParams).toUtf8();
    sqlite3_stmt* lStmt = nullptr;
    sqlite3_prepare_v2(lDB, lSQL.constData(), int(lSQL.size()), &lStmt, nullptr);
    for (int n = 0; n < lParams.size(); ++n) {
      const QByteArray lValue = lParams[n].toString().toUtf8();
      // Values are bound as text whatever their variant type. SQLITE_TRANSIENT makes SQLite copy
      // the bytes, as lValue ends with this pass of the loop.
      sqlite3_bind_text(lStmt, n + 1, lValue.constData(), int(lValue.size()), SQLITE_TRANSIENT);
    }
    while (sqlite3_step(lStmt) == SQLITE_ROW)
      for (int c = 0; c < sqlite3_column_count(lStmt); ++c) {
        if (sqlite3_column_type(lStmt, c) == SQLITE_TEXT)
          benchmark::DoNotOptimize(
              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lStmt, c))));
        else
          benchmark::DoNotOptimize(sqlite3_column_double(lStmt, c));
      }
    sqlite3_finalize(lStmt);
  }
  const std::chrono::duration<double, std::nano> lTime = std::chrono::steady_clock::now() - lStart;
  sqlite3_close(lDB);
  return lTime.count() / double(f.vArticles.size());
}

void BM_LoadConditions(benchmark::State& state) {
  TFixture& f = Fixture();
  if (!f.vReady) {
    state.SkipWithError("no condition table");
    return;
  }
  TReader lReader;
  lReader.SetConditionTable(f.vDB.get(), QStringLiteral("Conditions"));
  // One of the customers the fixture writes, with 100 rows: 50 groups of two scales. Table and
  // customer have to be set before the first load.
  lReader.SetCustomerData(QStringLiteral("C0042"), QString(), QString());
  size_t i = 0;
  int lFound = 0;
  // A clock of its own, because the ratio below needs the elapsed time inside this function.
  const auto lStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const TArticle& a = f.vArticles[i];
    lFound += lReader.LoadConditions(a.vPartNo, a.vPGR, TAtomarString::Create(QStringLiteral("7")),
                                     TAtomarString::Create(QStringLiteral("F1")), false);
    // The library picks the number of iterations, which may exceed the 500 articles, so the index
    // wraps.
    if (++i == f.vArticles.size()) i = 0;
  }
  const std::chrono::duration<double, std::nano> lTime = std::chrono::steady_clock::now() - lStart;
  state.SetItemsProcessed(state.iterations());
  // Runs after the timed loop and uses the same reader, so table and customer are the ones just
  // measured.
  const double lFloor = FloorNanoseconds(f, lReader);
  state.counters["found_share"] = double(lFound) / double(state.iterations());
  state.counters["floor_ns"] = lFloor;
  // Mean time per load over the floor's time per article: 30,000 ns against 20,000 ns gives 1.5. A
  // ratio of 0 means the floor could not be measured.
  state.counters["ratio_to_floor"] = lFloor > 0 ? lTime.count() / double(state.iterations()) / lFloor : 0;
}
BENCHMARK(BM_LoadConditions);

}  // namespace
