// A 100,000-row INT condition file (order numbers of the 200,000-article demo
// catalogue, one to three net-price scales per row) imported by the
// condition import controller into a customer database made from the
// installation's template; beside it the floor: plain SQLite inserting the
// same condition rows (one prepared INSERT, one transaction, the same table
// and indexes) from rows parsed beforehand. Printed: the ratio to the floor.
// Order numbers are the normaliser's own (the benchmark measures the import,
// not Trimlib).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstdio>

#include "BenchRatio.h"
#include "articles/PartNoNormalizer.h"
#include "customers/CustomerTemplate.h"
#include "customers/admin/LMRConditionsImportController.h"
#include "demo/DemoConditions.h"
#include "demo/DemoContent.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/SQLiteText.h"

namespace {

// LUMORA_BENCH_ROWS makes a short check run.
const int kRows = qEnvironmentVariableIsSet("LUMORA_BENCH_ROWS")
                      ? qEnvironmentVariableIntValue("LUMORA_BENCH_ROWS")
                      : 100000;
constexpr int kArticles = 200000;

// Stands in for the real normaliser: LoadNumber takes any number and reports success, and both
// getters hand back that same number. No row can therefore be turned down for its order number.
// Load a number first, as the getters return whatever was stored last.
class TSameNormalizer : public tPartNoNormalizerTemplate {
 public:
  tPartNoRec NormalizedNumber() const override { return vNumber; }
  tPartNoRec ReadableNumber() const override { return vNumber; }
  bool LoadNumber(const tPartNoRec& pPartNo) override {
    vNumber = pPartNo;
    return true;
  }

 private:
  tPartNoRec vNumber;
};

// One price scale, not one file line: a line with three scales becomes three of these. PartNo owns
// its bytes, which the floor binds without copying.
struct TFloorRow {
  QByteArray PartNo;
  int ScaleNo;
  int ScaleQty;
  double Price;
};

// Dir has to stay the first member, because the initialisers of Template and IntFile call it and
// members are built in the order they are declared.
struct TFiles {
  QTemporaryDir Dir;
  QString Template = Dir.filePath(QStringLiteral("Template.mdb"));
  QString IntFile = Dir.filePath(QStringLiteral("Conditions.csv"));
  std::vector<TFloorRow> Rows;
  int Scales = 0;
  TFiles() {
    InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
    CreateCustomerDataTemplate(Template);
    const QByteArray lFile = DemoIntConditionFile(TDemoCatalog(kArticles), kRows);
    QFile lOut(IntFile);
    if (lOut.open(QIODevice::WriteOnly)) lOut.write(lFile);
    // The floor's rows: the same scales, parsed before the timing.
    const QList<QByteArray> lLines = lFile.split('\n');
    // Starts at 1 to leave out the first line. The empty piece that split gives after a final line
    // break falls to the field count check.
    for (qsizetype i = 1; i < lLines.size(); ++i) {
      const QList<QByteArray> lFields = lLines[i].trimmed().split(';');
      // The third scale reads fields 8 and 9, so ten fields are the least a line may have.
      if (lFields.size() < 10) continue;
      for (int s = 0; s < 3; ++s) {
        const QByteArray lQty = lFields[4 + 2 * s];
        if (lQty.isEmpty()) break;
        Rows.push_back(
            {lFields[0], s + 1, lQty.toInt(), QByteArray(lFields[5 + 2 * s]).replace(',', '.').toDouble()});
      }
    }
    // Also the row count that the Conditions table must show after an import.
    Scales = int(Rows.size());
  }
  // The old file goes first because QFile::copy does not overwrite, and run numbers start over
  // whenever the library calls a benchmark again. The copy takes on the template's permissions, so
  // write access is set explicitly.
  QString FreshDatabase(int pRun) const {
    const QString lPath = Dir.filePath(QStringLiteral("CustomerData%1.mdb").arg(pRun));
    QFile::remove(lPath);
    QFile::copy(Template, lPath);
    QFile::setPermissions(lPath, QFile::ReadOwner | QFile::WriteOwner);
    return lPath;
  }
};

TFiles& Files() {
  static TFiles s;
  return s;
}

void BM_ConditionImport(benchmark::State& state) {
  int lRun = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString lPath = Files().FreshDatabase(lRun++);
    tDBHandler lDB(lPath, dtADOACC);
    lDB.OpenDatabase();
    TLMRConditionsImportServices lServices;
    // Answers yes for any number, which keeps a catalogue lookup out of the measured time.
    lServices.PartNoExists = [](const QString&) { return true; };
    lServices.CreateNormalizer = [] { return std::make_unique<TSameNormalizer>(); };
    TLMRConditionsImportController lController(&lDB, QStringLiteral("Conditions"), false, lServices);
    state.ResumeTiming();
    const bool lImported = lController.Import(Files().IntFile) && lController.LastImportCommitted();
    state.PauseTiming();
    auto lCount = lDB.GetDataset(QStringLiteral("SELECT count(*) FROM Conditions"), dsSQL);
    // A missing dataset gives -1, which no scale count can equal, so it ends as a failed import.
    const qint64 lRows = lCount ? lCount->AsInteger(0).value_or(0) : -1;
    // The dataset is let go before its database closes.
    lCount.reset();
    lDB.CloseDatabase();
    if (!lImported || lRows != Files().Scales) {
      fprintf(stderr, "%s\n%lld rows of %d\n", qPrintable(lController.LastResult()), lRows, Files().Scales);
      state.SkipWithError("import failed");
      break;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
// Wall-clock time, so that waiting for the disk counts as well as processor time.
BENCHMARK(BM_ConditionImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FloorSQLite(benchmark::State& state) {
  // Starts at 1000 to keep the floor's file names apart from those of the import, which count from
  // 0.
  int lRun = 1000;
  for (auto _ : state) {
    state.PauseTiming();
    const QByteArray lPath = QFile::encodeName(Files().FreshDatabase(lRun++));
    sqlite3* lDB = nullptr;
    sqlite3_open_v2(lPath.constData(), &lDB, SQLITE_OPEN_READWRITE, nullptr);
    // The collation the customer database's text columns and indexes use.
    SQLiteText::RegisterFunctions(lDB);
    state.ResumeTiming();
    // One transaction around the whole load; without it SQLite would commit after each insert. The
    // delete, the prepare and the commit are part of the measured time.
    sqlite3_exec(lDB, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_exec(lDB, "DELETE FROM Conditions", nullptr, nullptr, nullptr);
    sqlite3_stmt* lStmt = nullptr;
    sqlite3_prepare_v2(
        lDB,
        "INSERT INTO Conditions (ProjectNumber, CustomerPriceGroup, CustomerNumber, PartNo, "
        "PartNoBasePart, PGR, LKZ, FAGR, ScaleNo, ScaleQty, Netprice, CurrencyISO, Condition1, "
        "Condition2, Condition3, IsHidden) VALUES (NULL, NULL, '4711', ?, NULL, NULL, NULL, NULL, ?, "
        "?, ?, 'EUR', 0, 0, NULL, 0)",
        -1, &lStmt, nullptr);
    bool lOk = lStmt != nullptr;
    for (const TFloorRow& lRow : Files().Rows) {
      // SQLITE_STATIC spares a copy. It holds because the bytes belong to Files().Rows, which
      // stays unchanged while the statement runs.
      sqlite3_bind_text(lStmt, 1, lRow.PartNo.constData(), int(lRow.PartNo.size()), SQLITE_STATIC);
      sqlite3_bind_int(lStmt, 2, lRow.ScaleNo);
      sqlite3_bind_int(lStmt, 3, lRow.ScaleQty);
      sqlite3_bind_double(lStmt, 4, lRow.Price);
      // After the first failure lOk stays false and no further insert is stepped.
      lOk = lOk && sqlite3_step(lStmt) == SQLITE_DONE;
      // A stepped statement must be reset before new values can be bound to it.
      sqlite3_reset(lStmt);
    }
    sqlite3_finalize(lStmt);
    sqlite3_exec(lDB, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    sqlite3_close(lDB);
    if (!lOk) {
      state.SkipWithError("floor insert failed");
      break;
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FloorSQLite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  Files();  // written before any run is timed
  tRatioReporter lReporter("BM_ConditionImport", "BM_FloorSQLite",
                           "condition import / plain SQLite inserts of the same rows", true);
  return RunWithRatio(argc, argv, "3", lReporter);
}
