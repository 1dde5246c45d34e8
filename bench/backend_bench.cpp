// A "[*PTNT*]" query over a logical table of 200,000 rows split over two
// databases, read through the backend; beside it the floor: the same rows read
// with plain SQLite (UNION ALL over the two attached tables) into the same
// QStrings, through a connection opened as the handles open theirs (without a
// mutex). The last line of the output gives the backend's CPU time as a
// multiple of the floor's, measured in the same run.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QString>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "foundation/db/DBBackend.h"

namespace {

// Both benchmarks read the same two temporary databases, built once on the first call of Data(),
// so the floor and the backend meet identical rows. Connections and statements are prepared ahead
// of the timed loop. One pass then walks all rows, makes strings of the first two columns and adds
// the other two to a sum. A pass that does not see exactly 200,000 rows is reported as an error.
// The two name constants must stay equal to the registered function names, because main pairs the
// results by them.
constexpr int kRowsPerDB = 100000;
const char* const kFloorName = "BM_PlainSQLiteUnionAll";
const char* const kBackendName = "BM_BackendPTNTQuery";

// sqlite3_exec runs all statements of a text separated by semicolons and stops at the first error,
// so one call can create and fill a table.
bool Exec(sqlite3* pDB, const char* pSQL) {
  return sqlite3_exec(pDB, pSQL, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// One database with an article table of kRowsPerDB rows from pFirst on.
// Order numbers and texts are invented.
bool MakeArticles(const QString& pPath, const char* pTable, int pFirst, bool pWithDefinitions) {
  sqlite3* lDB = nullptr;
  if (sqlite3_open(pPath.toUtf8().constData(), &lDB) != SQLITE_OK) return false;
  // One transaction spans all inserts; without it every row would be a commit of its own, 100,000
  // times per file.
  bool lOK = Exec(lDB, "BEGIN");
  const QByteArray lCreate =
      QStringLiteral("CREATE TABLE %1 (PartNo TEXT, Description TEXT, Price REAL, Qty INTEGER)")
          .arg(QLatin1String(pTable))
          .toUtf8();
  lOK = lOK && Exec(lDB, lCreate.constData());
  if (pWithDefinitions) {
    // Both rows carry the logical name Articles, which gives the table count of 2 that
    // BM_BackendPTNTQuery checks. The physical names and Second.db must match what tBenchData
    // passes to MakeArticles.
    lOK =
        lOK &&
        Exec(lDB,
             "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
             "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);"
             "INSERT INTO TableDefinitions VALUES ('Articles', 1, 'Articles_A', NULL, NULL, 0, NULL);"
             "INSERT INTO TableDefinitions VALUES ('Articles', 2, 'Articles_B', 'Second.db', 2, 0, NULL);");
  }
  sqlite3_stmt* lInsert = nullptr;
  // A table name cannot be bound as a parameter, so it is put into the text; the values are bound.
  const QByteArray lSQL =
      QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(QLatin1String(pTable)).toUtf8();
  lOK = lOK && sqlite3_prepare_v2(lDB, lSQL.constData(), -1, &lInsert, nullptr) == SQLITE_OK;
  // The first failure ends the loop through lOK, and the COMMIT below is then left out.
  for (int i = pFirst; lOK && i < pFirst + kRowsPerDB; ++i) {
    // For i = 123456 this gives 7QX2 1234-1KG56-0XB0. The highest i, 199999, still fits the four
    // and two digits, so every number is unique.
    const QByteArray lPartNo = QStringLiteral("7QX2 %1-1KG%2-0XB0")
                                   .arg(i / 100, 4, 10, QLatin1Char('0'))
                                   .arg(i % 100, 2, 10, QLatin1Char('0'))
                                   .toUtf8();
    const QByteArray lText = QStringLiteral("Artikel Nr. %1 für Größe %2").arg(i).arg(i % 97).toUtf8();
    sqlite3_bind_text(lInsert, 1, lPartNo.constData(), int(lPartNo.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(lInsert, 2, lText.constData(), int(lText.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(lInsert, 3, i * 0.25);
    sqlite3_bind_int(lInsert, 4, i % 50);
    // The reset is needed before the next round can bind new values.
    lOK = sqlite3_step(lInsert) == SQLITE_DONE && sqlite3_reset(lInsert) == SQLITE_OK;
  }
  // Finalized before the close, since sqlite3_close refuses a connection with open statements. A
  // null statement is accepted.
  sqlite3_finalize(lInsert);
  lOK = lOK && Exec(lDB, "COMMIT");
  sqlite3_close(lDB);
  return lOK;
}

struct tBenchData {
  QTemporaryDir vDir;
  QString vFirst;
  QString vSecond;
  bool vOK = false;

  tBenchData() {
    vFirst = vDir.filePath(QStringLiteral("First.db"));
    vSecond = vDir.filePath(QStringLiteral("Second.db"));
    // The second table starts at kRowsPerDB: rows 0 to 99999 lie in the first file, 100000 to
    // 199999 in the second.
    vOK = vDir.isValid() && MakeArticles(vFirst, "Articles_A", 0, true) &&
          MakeArticles(vSecond, "Articles_B", kRowsPerDB, false);
  }
};

const tBenchData& Data() {
  static const tBenchData lData;
  return lData;
}

// The floor's rows, as the backend's fill function takes them.
[[gnu::noinline]] qint64 ReadPlain(sqlite3_stmt* pQuery, double& pSum) {
  qint64 lRows = 0;
  while (sqlite3_step(pQuery) == SQLITE_ROW) {
    benchmark::DoNotOptimize(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pQuery, 0))));
    benchmark::DoNotOptimize(
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pQuery, 1))));
    pSum += sqlite3_column_double(pQuery, 2);
    pSum += double(sqlite3_column_int64(pQuery, 3));
    ++lRows;
  }
  // Rewinds the statement so that the next iteration starts at the first row again.
  sqlite3_reset(pQuery);
  return lRows;
}

void BM_PlainSQLiteUnionAll(benchmark::State& pState) {
  const tBenchData& lData = Data();
  sqlite3* lDB = nullptr;
  sqlite3_stmt* lAttach = nullptr;
  bool lOK = lData.vOK &&
             sqlite3_open_v2(lData.vFirst.toUtf8().constData(), &lDB,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(lDB, "ATTACH DATABASE ? AS second", -1, &lAttach, nullptr) == SQLITE_OK;
  if (lOK) {
    const QByteArray lPath = lData.vSecond.toUtf8();
    sqlite3_bind_text(lAttach, 1, lPath.constData(), int(lPath.size()), SQLITE_TRANSIENT);
    // The attach must have run before the query is prepared, because the schema name second is
    // resolved at that point.
    lOK = sqlite3_step(lAttach) == SQLITE_DONE;
  }
  sqlite3_finalize(lAttach);
  sqlite3_stmt* lQuery = nullptr;
  lOK = lOK && sqlite3_prepare_v2(lDB,
                                  "SELECT PartNo, Description, Price, Qty FROM main.Articles_A UNION ALL "
                                  "SELECT PartNo, Description, Price, Qty FROM second.Articles_B",
                                  -1, &lQuery, nullptr) == SQLITE_OK;
  if (!lOK) {
    pState.SkipWithError("sqlite set-up failed");
  } else {
    for (auto _ : pState) {
      double lSum = 0;
      if (ReadPlain(lQuery, lSum) != 2 * kRowsPerDB) pState.SkipWithError("wrong row count");
      benchmark::DoNotOptimize(lSum);
    }
    pState.SetItemsProcessed(pState.iterations() * 2 * kRowsPerDB);
  }
  sqlite3_finalize(lQuery);
  sqlite3_close(lDB);
}
BENCHMARK(BM_PlainSQLiteUnionAll)->Unit(benchmark::kMillisecond);

void BM_BackendPTNTQuery(benchmark::State& pState) {
  const tBenchData& lData = Data();
  tDBBackend lBackend;
  if (!lData.vOK || !lBackend.Init(lData.vFirst, QString(), dtADOACC, QString()) ||
      lBackend.GetPhysTableCount(QStringLiteral("Articles")) != 2) {
    pState.SkipWithError("backend set-up failed");
    return;
  }
  for (auto _ : pState) {
    qint64 lRows = 0;
    double lSum = 0;
    bool lFound = false;
    // The counters live outside the callback, so they add up whether it is handed one dataset or
    // several.
    const bool lOK = lBackend.LoadDataFromPhysicalTableList(
        QStringLiteral("Articles"), QString(),
        QStringLiteral("Select PartNo, Description, Price, Qty from [*PTNT*]"), dsSQL, false,
        [&](tDBDataset* pDS) {
          // The dataset already stands on its first row on entry, so Next() comes after the
          // reading.
          for (; !pDS->Eof(); pDS->Next()) {
            benchmark::DoNotOptimize(pDS->AsString(0));
            benchmark::DoNotOptimize(pDS->AsString(1));
            lSum += pDS->AsFloat(2).value_or(0);
            lSum += double(pDS->AsInteger(3).value_or(0));
            ++lRows;
          }
          return true;
        },
        lFound);
    if (!lOK || lRows != 2 * kRowsPerDB) pState.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(lSum);
  }
  pState.SetItemsProcessed(pState.iterations() * 2 * kRowsPerDB);
}
BENCHMARK(BM_BackendPTNTQuery)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  tRatioReporter lReporter(kBackendName, kFloorName, "Backend / plain SQLite", false);
  return RunWithRatio(argc, argv, "5", lReporter);
}
