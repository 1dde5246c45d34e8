// Saving a cart of 2,000 article positions whose file already keeps three
// earlier versions in its archive: the document is written to Data.XML,
// the earlier Data.XML goes into the archive, and the whole file is written
// anew and renamed over the old. Each run starts from the same file. The
// floor is the zip program writing the same entries (the new Data.XML and
// the four archive entries) into a new archive. Printed: the ratio of the
// save to the floor (wall clock; the goal is at most 1.5). Numbers are
// invented.
//
// Recalculating the prices and metal surcharges of a cart of 2,000 article
// positions on the 200,000-article demo installation (conditions read
// anew for the demo customer, metal surcharges and customer prices
// computed; goal under 100 ms), beside the floor: plain SQLite reading,
// per position, the customer's conditions for its number and price group
// and the rows of both price tables. Printed: the ratio of the two.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "BenchInstallation.h"
#include "BenchRatio.h"
#include "articles/LMRConditionsController.h"
#include "carts/SCController.h"
#include "carts/ShoppingCart.h"
#include "demo/DemoInstallation.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

namespace {

constexpr int kPositions = 2000;

std::unique_ptr<TSCPositionArticle> Position(int pIndex) {
  const QString lNumber = QStringLiteral("7QX4 %1-2BB40").arg(pIndex, 4, 10, QLatin1Char('0'));
  tPartNoPMDRawDataLMR lRecord(lNumber, pmdtPartNo);
  lRecord.PartNoType = lmrPartNoSimple;
  lRecord.PartNo = tPartNoRec::Create(lNumber, QStringLiteral("T1"));
  lRecord.PriceQty = TAtomarInteger::Create(1);
  lRecord.PriceQtyUnit = TAtomarString::Create("ST");
  lRecord.Sales().Texts().CreateText(QStringLiteral("0001"), QStringLiteral("DE"),
                                     QStringLiteral("Leistungsschalter Baugröße %1").arg(pIndex % 5), 45000);
  auto lPosition = std::make_unique<TSCPositionArticle>();
  lPosition->LoadFrom(lRecord, true);
  for (const char* lTag : {"LP2", "CP", "CPMS"}) {
    TPartNoPriceTypeLMR* lType = lPosition->Prices().CreatePriceType(QString::fromLatin1(lTag));
    lType->PCur = TAtomarString::Create("EUR");
    lType->PriceQty = TAtomarInteger::Create(1);
    lType->QtyUnit = TAtomarString::Create("ST");
    lType->CreatePriceScale(TAtomarInteger::Create(1),
                            TAtomarCurrency::Create(Currency::FromScaled(100000 + pIndex * 37)));
  }
  lPosition->SetLPriceTypeTag(QStringLiteral("LP2"));
  lPosition->SetPosQty(1 + pIndex % 9);
  return lPosition;
}

struct TBenchFiles {
  QTemporaryDir vDir;
  QString vCart;     // the cart the save works on
  QString vBase;     // its state before each save
  QString vStaging;  // the entries for zip, as files
  QString vZipOut;

  TBenchFiles() {
    vCart = vDir.filePath(QStringLiteral("Gross.order"));
    vBase = vDir.filePath(QStringLiteral("base.zip"));
    vStaging = vDir.filePath(QStringLiteral("staging"));
    vZipOut = vDir.filePath(QStringLiteral("floor.zip"));
    TShoppingCart lCart{TSCCartServices()};
    lCart.CreateCart(kSCTypeOrder);
    lCart.SCData()->SetDataMode(cdmLoad);
    for (int i = 1; i <= kPositions; ++i) lCart.SCData()->Positions()->Append(Position(i));
    lCart.SCData()->SetDataMode(cdmWork);
    // The first save and three more: Data.XML and three archive entries.
    for (int i = 0; i < 4; ++i) {
      if (i == 0 ? !lCart.SaveCart(vCart) : !lCart.SaveCart()) std::abort();
      lCart.SCData()->Header()->ProjectInfo.SetValue(QStringLiteral("Stand %1").arg(i));
    }
    lCart.SCData()->SetModified(false);
    lCart.CloseCart();
    QFile::copy(vCart, vBase);
    // The floor's entries: the same four plus the next archive entry.
    if (std::system(QStringLiteral("mkdir -p '%1' && cd '%1' && unzip -q '%2' && cp Data.XML "
                                   "Archive/Data.XML.next.XML")
                        .arg(vStaging, vCart)
                        .toLocal8Bit()
                        .constData()) != 0)
      std::abort();
  }
};

TBenchFiles& Files() {
  static TBenchFiles sFiles;
  return sFiles;
}

void BM_CartSave(benchmark::State& state) {
  TBenchFiles& lFiles = Files();
  TShoppingCart lCart{TSCCartServices()};
  QFile::remove(lFiles.vCart);
  QFile::copy(lFiles.vBase, lFiles.vCart);
  if (!lCart.LoadCart(lFiles.vCart)) state.SkipWithError("cart not loaded");
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(lFiles.vCart);
    QFile::copy(lFiles.vBase, lFiles.vCart);
    state.ResumeTiming();
    if (!lCart.SaveCart()) state.SkipWithError("not saved");
  }
  state.counters["file_kb"] = double(QFile(lFiles.vCart).size()) / 1024;
  lCart.SCData()->SetModified(false);
}
BENCHMARK(BM_CartSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZipFloor(benchmark::State& state) {
  TBenchFiles& lFiles = Files();
  const QByteArray lCommand = QStringLiteral("cd '%1' && zip -q -r '%2' Data.XML Archive")
                                  .arg(lFiles.vStaging, lFiles.vZipOut)
                                  .toLocal8Bit();
  for (auto _ : state) {
    QFile::remove(lFiles.vZipOut);
    if (std::system(lCommand.constData()) != 0) state.SkipWithError("zip failed");
  }
  state.counters["file_kb"] = double(QFile(lFiles.vZipOut).size()) / 1024;
}
BENCHMARK(BM_ZipFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- recalculation

struct TRecalcRun {
  std::unique_ptr<bench::TBenchBaseDataController> vRoot;
  std::unique_ptr<TSCController> vController;
  TShoppingCartViewer* vCart = nullptr;
  QStringList vNumbers;
  bool vReady = false;
};

TRecalcRun& RecalcRun() {
  static TRecalcRun sRun = [] {
    TRecalcRun lRun;
    if (!bench::Installation().ok) return lRun;
    lRun.vRoot = TLMRBaseDataController::Create<bench::TBenchBaseDataController>();
    if (!bench::StartUp(*lRun.vRoot)) return lRun;
    // 2,000 neighbouring numbers from the middle of the table.
    const tDBPhysTableInfo lArticles =
        lRun.vRoot->DBBackend()->GetPhysTableInfo(QStringLiteral("Data_ArticleData"), 1);
    auto lDS = lArticles.DBHandler->GetForwardDataset(
        QStringLiteral("SELECT PartNo FROM Data_ArticleData ORDER BY PartNo LIMIT ? OFFSET 100000"), dsSQL,
        {kPositions});
    for (; lDS && !lDS->Eof(); lDS->Next()) lRun.vNumbers << lDS->AsString(0).value_or(QString());
    if (lRun.vNumbers.size() != kPositions) return lRun;
    lRun.vController = std::make_unique<TSCController>(lRun.vRoot.get());
    lRun.vController->OnSetDefaultShoppingCartData = [](TSCTemplate* pDocument) {
      pDocument->Header()->CustomerNumber = TAtomarString::Create(QString::fromLatin1(kDemoCustomerNumber));
    };
    QString lError;
    lRun.vCart =
        lRun.vController->CreateCart(kSCTypeOrder, QStringLiteral("Recalc"),
                                     bench::Installation().dir.path() + QStringLiteral("/carts"), lError);
    if (!lRun.vCart) return lRun;
    // Filled like a load: no change counting, no automatic saves.
    lRun.vCart->SCData()->SetDataMode(cdmLoad);
    for (const QString& lNumber : lRun.vNumbers) {
      TShoppingCartViewer* lTarget = lRun.vCart;
      TSCAddArticleError lAddError = aaeNone;
      if (!lRun.vController->PutArticleIntoShoppingcart(nullptr, lNumber, QString(), QString(), 1, lTarget,
                                                        lAddError))
        return lRun;
    }
    lRun.vCart->SCData()->SetDataMode(cdmWork);
    lRun.vReady = lRun.vCart->SCData()->Positions()->PosCount() == kPositions;
    return lRun;
  }();
  return sRun;
}

void BM_CartRecalc(benchmark::State& state) {
  TRecalcRun& lRun = RecalcRun();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation, its start-up or the cart failed");
    return;
  }
  for (auto _ : state)
    if (!lRun.vCart->SCData()->RecalcPositions(kSCRecalcData)) state.SkipWithError("a position failed");
}
BENCHMARK(BM_CartRecalc)->Unit(benchmark::kMillisecond)->Iterations(5);

// The conditions reader with its query in view, for the floor.
class TConditionQuery : public TLMRConditionController {
 public:
  QString SelectSQL(const TSCPositionArticle& pPosition, QVariantList& pParams) const {
    return BuildSelectSQL(TAtomarString::Create(pPosition.PartNo().GetCompleteNumber()),
                          pPosition.PriceGroup(), pPosition.ListCode(), pPosition.ProductGroup(), pParams);
  }
};

void BM_CartRecalcFloor(benchmark::State& state) {
  TRecalcRun& lRun = RecalcRun();
  if (!lRun.vReady) {
    state.SkipWithError("the demo installation, its start-up or the cart failed");
    return;
  }
  const tDBPhysTableInfo lConditions =
      lRun.vRoot->DBBackend()->GetPhysTableInfo(QStringLiteral("Conditions"), 1);
  const tDBPhysTableInfo lPricesA =
      lRun.vRoot->DBBackend()->GetPhysTableInfo(QStringLiteral("Data_ArticlePrices"), 1);
  const tDBPhysTableInfo lPricesB =
      lRun.vRoot->DBBackend()->GetPhysTableInfo(QStringLiteral("Data_ArticlePrices"), 2);
  TConditionQuery lQuery;
  const bool lQueryReady =
      lConditions.DBHandler && lQuery.SetConditionTable(lConditions.DBHandler, lConditions.TableName) &&
      lQuery.SetCustomerData(QString::fromLatin1(kDemoCustomerNumber), QString(), QString());
  sqlite3* lCondDB = lConditions.DBHandler ? lConditions.DBHandler->SQLiteHandle() : nullptr;
  sqlite3* lPriceDB1 = lPricesA.DBHandler ? lPricesA.DBHandler->SQLiteHandle() : nullptr;
  sqlite3* lPriceDB2 = lPricesB.DBHandler ? lPricesB.DBHandler->SQLiteHandle() : nullptr;
  const QByteArray lPrices1SQL = QStringLiteral("SELECT * FROM \"%1\" WHERE PartNo = ? ORDER BY ScaleNo")
                                     .arg(lPricesA.TableName)
                                     .toUtf8();
  const QByteArray lPrices2SQL = QStringLiteral("SELECT * FROM \"%1\" WHERE PartNo = ? ORDER BY ScaleNo")
                                     .arg(lPricesB.TableName)
                                     .toUtf8();
  sqlite3_stmt* lPrices1 = nullptr;
  sqlite3_stmt* lPrices2 = nullptr;
  std::string lFailure;
  if (!lQueryReady || !lCondDB)
    lFailure = "no conditions table " + lConditions.TableName.toStdString();
  else if (!lPriceDB1 ||
           sqlite3_prepare_v2(lPriceDB1, lPrices1SQL.constData(), -1, &lPrices1, nullptr) != SQLITE_OK)
    lFailure = "prices 1: " + std::string(lPriceDB1 ? sqlite3_errmsg(lPriceDB1) : "no table");
  else if (!lPriceDB2 ||
           sqlite3_prepare_v2(lPriceDB2, lPrices2SQL.constData(), -1, &lPrices2, nullptr) != SQLITE_OK)
    lFailure = "prices 2: " + std::string(lPriceDB2 ? sqlite3_errmsg(lPriceDB2) : "no table");
  if (!lFailure.empty()) {
    state.SkipWithError(lFailure.c_str());
  } else {
    const auto Read = [](sqlite3_stmt* pStmt) {
      while (sqlite3_step(pStmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(pStmt); ++c) {
          if (sqlite3_column_type(pStmt, c) == SQLITE_TEXT)
            benchmark::DoNotOptimize(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, c)),
                                  sqlite3_column_bytes(pStmt, c)));
          else
            benchmark::DoNotOptimize(sqlite3_column_double(pStmt, c));
        }
      sqlite3_reset(pStmt);
    };
    std::vector<const TSCPositionArticle*> lPositions;
    auto lList = lRun.vCart->SCData()->Positions()->GetFilteredPositionFlatList(QString(), QString());
    for (int i = 0; i < lList->Count(); ++i)
      lPositions.push_back(static_cast<TSCPositionArticle*>(lList->Items(i)));
    for (auto _ : state)
      for (const TSCPositionArticle* lPosition : lPositions) {
        // The conditions as the reader asks them: its statement, prepared per article.
        QVariantList lParams;
        const QByteArray lSQL = lQuery.SelectSQL(*lPosition, lParams).toUtf8();
        sqlite3_stmt* lCond = nullptr;
        if (sqlite3_prepare_v2(lCondDB, lSQL.constData(), int(lSQL.size()), &lCond, nullptr) != SQLITE_OK) {
          state.SkipWithError("the condition query does not prepare");
          break;
        }
        for (int n = 0; n < lParams.size(); ++n) {
          const QByteArray lValue = lParams[n].toString().toUtf8();
          sqlite3_bind_text(lCond, n + 1, lValue.constData(), int(lValue.size()), SQLITE_TRANSIENT);
        }
        Read(lCond);
        sqlite3_finalize(lCond);
        const QByteArray lNumber = lPosition->PartNo().GetCompleteNumber().toUtf8();
        sqlite3_bind_text(lPrices1, 1, lNumber.constData(), int(lNumber.size()), SQLITE_STATIC);
        sqlite3_bind_text(lPrices2, 1, lNumber.constData(), int(lNumber.size()), SQLITE_STATIC);
        Read(lPrices1);
        Read(lPrices2);
      }
  }
  sqlite3_finalize(lPrices1);
  sqlite3_finalize(lPrices2);
}
BENCHMARK(BM_CartRecalcFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // The start-up of the recalculation needs the application object.
  QStandardPaths::setTestModeEnabled(true);
  QCoreApplication lApp(argc, argv);
  tRatioReporter lReporter("BM_CartSave", "BM_ZipFloor", "cart save / zip", true);
  lReporter.AddRatio("BM_CartRecalc", "BM_CartRecalcFloor", "cart recalculation / plain SQLite");
  return RunWithRatio(argc, argv, "3", lReporter);
}
