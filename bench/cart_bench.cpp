// Saving a cart of 2,000 article positions whose file already keeps three
// earlier versions in its archive: the document is written to Data.XML,
// the earlier Data.XML goes into the archive, and the whole file is written
// anew and renamed over the old. Each run starts from the same file. The
// floor is the zip program writing the same entries (the new Data.XML and
// the four archive entries) into a new archive. Printed: the ratio of the
// save to the floor (wall clock; the goal is at most 1.5). Numbers are
// invented.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "BenchRatio.h"
#include "carts/ShoppingCart.h"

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

}  // namespace

int main(int argc, char** argv) {
  tRatioReporter lReporter("BM_CartSave", "BM_ZipFloor", "cart save / zip", true);
  return RunWithRatio(argc, argv, "3", lReporter);
}
