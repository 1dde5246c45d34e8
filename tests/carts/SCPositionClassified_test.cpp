// A cart position of a classified demo article: the option-key controller
// completes the number, the mixer builds its record from the demo's base
// article, its priced options and short data, and the position takes it.
#include <gtest/gtest.h>

#include <QFileInfo>

#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/TrimlibHook.h"
#include "articles/XDSAnalyzer.h"
#include "articles/XDSDataController.h"
#include "carts/SCPositionArticle.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoOptionKeys.h"
#include "tests/articles/DemoCatalogFixture.h"

namespace {

using articlestest::DemoCatalog;

// Hands the controller its article loader and analyzer together with fixed answers on language and
// catalogue. Both pointers are borrowed, so the two objects must outlive this one.
class TDemoBaseData : public TXDSBaseData {
 public:
  TDemoBaseData(tPartNoPMDDataLoaderLMR* pLoader, tXDSAnalyzer* pAnalyzer)
      : vLoader(pLoader), vAnalyzer(pAnalyzer) {}
  tPartNoPMDDataLoaderLMR* XDSArticleLoader() const override { return vLoader; }
  tXDSAnalyzer* XDSAnalyzer() const override { return vAnalyzer; }
  QString CurrentDataLanguage() override { return QStringLiteral("EN"); }
  bool ZOptRepeatedSelectionOK() override { return true; }
  QString XDSCatalogID() override { return QStringLiteral("KV_DE_DE"); }

 private:
  tPartNoPMDDataLoaderLMR* vLoader;
  tXDSAnalyzer* vAnalyzer;
};

QString Shown(const TAtomarCurrency& pValue) {
  if (!pValue.vAssigned) return QStringLiteral("-");
  if (pValue.vOnRequest) return QStringLiteral("R");
  return pValue.ValueAsStrF(QString(), 2, QStringLiteral(".")).trimmed();
}

TEST(SCPositionClassifiedTest, APositionLoadsADemoClassifiedArticleWithItsOptionSurcharges) {
  // TRIMLIB_LIBRARY names the library file while the call wants its folder. The setting outlasts
  // the test, which is why the last line clears it.
  SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
  ASSERT_TRUE(DemoCatalog().vReady);
  tPartNoPMDDataLoaderLMR lArticles(DemoCatalog().vBackend.get(), 100, QStringLiteral("CU"), nullptr);
  tXDSAnalyzer lAnalyzer(DemoCatalog().vBackend.get());
  // The order of declaration matters: the controller uses the base data, which uses the loader and
  // the analyzer, and locals are destroyed in reverse.
  TDemoBaseData lBaseData(&lArticles, &lAnalyzer);
  const auto lController = NewXDSDataControllerLMR(lBaseData);
  ASSERT_TRUE(lController->Init());
  // Roller lever, reinforced contacts and the metal enclosure.
  ASSERT_TRUE(lController->SetPartNo(tPartNoRec::Create(QStringLiteral("8KV5212-0AB00-0BA0"))));
  // The record is built for the number set just before, so SetPartNo has to come first.
  ASSERT_TRUE(lController->LoadClassifiedPartNoData());
  // An unchecked cast to a reference that still belongs to the controller, which must stay alive
  // while lRecord is read further down.
  const auto& lRecord = static_cast<const tPartNoPMDRawDataLMR&>(lController->ClassifiedPartNoData());

  TSCPositionArticle lPosition;
  // Set before loading, as the option lines take their surcharges from this type; false in
  // LoadFrom keeps it.
  lPosition.SetLPriceTypeTag(QStringLiteral("LP2"));
  ASSERT_TRUE(lPosition.LoadFrom(lRecord, false));
  lPosition.SetPosQty(2);
  EXPECT_EQ(lPosition.PartNo().GetCompleteNumber(), "8KV5212-0AB00-0BA0");
  EXPECT_EQ(lPosition.PartNoBase().GetCompleteNumber(), QString::fromLatin1(kDemoCaseOptionBase));
  EXPECT_EQ(lPosition.PartNoType(), lmrPartNoClassified);
  // 120.00 + 4.50 + 2.00 + 6.00, and two pieces.
  EXPECT_EQ(Shown(lPosition.GetPrice(2, 0)), "132.50");
  EXPECT_EQ(Shown(lPosition.GetPrice(2, 2)), "265.00");
  // The short data's own price type came along.
  ASSERT_NE(lPosition.GetPriceType(2), nullptr);
  // Read from the record and not from the position; 80000 in scaled form is 8.00.
  EXPECT_EQ(lRecord.Sales()
                .PriceTypes()
                .GetPartNoPriceType(kDemoShortDataPriceType)
                ->GetPriceForScaleNo(1)
                .Price.vValue,
            Currency::FromScaled(80000));
  // 0.125 kg net + 0.02 + 0.01 + 0.25; the enclosure's class D (30 days).
  EXPECT_NEAR(lPosition.Weight().GetAsUnit("KG").vValue, 0.405, 1e-9);
  EXPECT_EQ(lPosition.DeliveryTime().vValue, 30);
  // One line per option with its surcharge of the pricing type.
  const QStringList lInfo = lPosition.TextInfo();
  ASSERT_EQ(lInfo.size(), 3);
  // The third field is where the option starts in the number, counted from 1 without separators:
  // in 8KV52120AB000BA0 the "2" is at 7, "AB" at 9 and "B" at 14.
  const char* kOptions[] = {"KVG8KV5212\t1\t7\t2\t", "KVJ8KV52120AB\t1\t9\tAB\t",
                            "KVP8KV521.0..000B\t1\t14\tB\t"};
  // Together these make 12.50, the difference between the base price of 120.00 and the unit price
  // of 132.50.
  const char* kSurcharges[] = {"4.5", "2", "6"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(lInfo[i].startsWith(QStringLiteral("Classification=") + QString::fromLatin1(kOptions[i])))
        << lInfo[i].toStdString();
    const double lAmount =
        lInfo[i].section(QLatin1Char('\t'), 4).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
    EXPECT_DOUBLE_EQ(lAmount, QString::fromLatin1(kSurcharges[i]).toDouble()) << lInfo[i].toStdString();
  }
  SetTrimlibFolder(QString());
}

}  // namespace
