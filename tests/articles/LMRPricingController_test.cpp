#include "articles/LMRPricingController.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "DemoCatalogFixture.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "demo/DemoArticleCases.h"

namespace {

using articlestest::DemoCatalog;
using TScales = QList<QPair<qint32, QString>>;

QString S(const char* pText) { return QString::fromUtf8(pText); }

// Amounts written with a decimal point, whatever the locale.
Currency Amount(const char* pText) {
  return Currency::FromDouble(QLocale::c().toDouble(QString::fromLatin1(pText)));
}

tPartNoPrice Scale(qint32 pQty, const char* pAmount) {
  return tPartNoPrice::Create(TAtomarInteger::Create(pQty), TAtomarCurrency::Create(Amount(pAmount)));
}

TLMRConditionData Rebate(double pC1, double pC2 = 0, qint32 pScaleQty = 1) {
  TLMRConditionData c;
  c.LOADED = true;
  c.Condition1 = TAtomarFloat::Create(pC1);
  if (pC2 != 0) c.Condition2 = TAtomarFloat::Create(pC2);
  c.ScaleQty = TAtomarInteger::Create(pScaleQty);
  return c;
}

TLMRConditionData NetPrice(const char* pAmount, const char* pPartNo) {
  TLMRConditionData c;
  c.LOADED = true;
  c.PartNo = TAtomarString::Create(QString::fromLatin1(pPartNo));
  c.NetPrice = TAtomarCurrency::Create(Amount(pAmount));
  c.ScaleQty = TAtomarInteger::Create(qint32(1));
  return c;
}

TScales Scales(const tPartNoPriceType* pType) {
  TScales lScales;
  for (int n = 1; pType && n <= pType->PriceScaleCount(); ++n) {
    const tPartNoPrice lScale = pType->GetPriceForScaleNo(n);
    lScales << qMakePair(lScale.Scale.vValue,
                         lScale.Price.vOnRequest ? QStringLiteral("on request") : lScale.Price.GetAsString());
  }
  return lScales;
}

TEST(PriceBuilder, OneScaleFromABasePriceAndACondition) {
  struct Case {
    const char* base;
    TLMRConditionData condition;
    const char* expected;  // empty: on request
  };
  TLMRConditionData lOnRequest = Rebate(10);
  lOnRequest.RebateOnRequest = true;
  const Case kCases[] = {
      {"100", Rebate(10, 5), "85.5"},
      {"0.0333", Rebate(50), "0.0167"},
      {"0.0001", Rebate(50), "0.0001"},  // halves go up
      {"100", Rebate(0), "100"},
      {"100", TLMRConditionData(), "100"},  // no condition
      {"100", NetPrice("42", "8KV1"), "42"},
      {"100", NetPrice("42", ""), "100"},  // without a part number the rebates apply (none)
      {"100", lOnRequest, ""},             // a hidden rebate not deciphered
      // Half a unit is added before cutting toward zero, so a negative
      // amount ends one unit nearer zero.
      {"-10", Rebate(10), "-8.9999"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(std::string(k.base) + " -> " + k.expected);
    const tPartNoPrice lPrice = TLMRPriceBuilder::CreatePriceFrom(Scale(7, k.base), k.condition);
    EXPECT_EQ(lPrice.Scale.vValue, 7);
    if (*k.expected == '\0') {
      EXPECT_TRUE(lPrice.Price.vOnRequest);
    } else {
      EXPECT_FALSE(lPrice.Price.vOnRequest);
      EXPECT_EQ(lPrice.Price.vValue, Amount(k.expected));
    }
  }
  // An amount on request stays on request, also under a rebate.
  tPartNoPrice lOpen;
  EXPECT_TRUE(TLMRPriceBuilder::CreatePriceFrom(lOpen, Rebate(10)).Price.vOnRequest);
}

// DoPricing on price types made in the test, with the conditions given.
class PricingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pricing.SetCustomerPriceTypeTag("CP");
    pricing.SetSourcePriceType("LP2");
  }
  TPartNoPriceTypeLMR* Source(std::initializer_list<tPartNoPrice> pScales) {
    TPartNoPriceTypeLMR* lType = types.CreatePriceType("LP2");
    int n = 0;
    for (const tPartNoPrice& s : pScales) lType->CreatePriceScale(++n, s.Scale, s.Price);
    return lType;
  }
  TScales Price(std::initializer_list<TLMRConditionData> pConditions,
                const TLMRConditionData& pOverwrite = TLMRConditionData()) {
    TLMRConditionDataScales lUsed;
    for (const TLMRConditionData& c : pConditions) lUsed.Add(c);
    EXPECT_TRUE(pricing.DoPricing(tPartNoRec::Create("8KV1 100-0AA00"), "P", "", "", "", "", types, lUsed,
                                  pOverwrite));
    return Scales(types.GetPartNoPriceType("CP"));
  }

  TLMRPricingController pricing;
  TPartNoPriceTypesLMR types;
};

TEST_F(PricingTest, ConditionsApplyScaleByScale) {
  Source({Scale(1, "100"), Scale(10, "90")});
  EXPECT_EQ(Price({Rebate(10)}), (TScales{{1, "90"}, {10, "81"}}));
  // No condition applies to quantity 1.
  EXPECT_EQ(Price({Rebate(10, 0, 5)}), (TScales{{1, "100"}, {10, "81"}}));
  const TPartNoPriceTypeLMR* lCP = types.GetPartNoPriceType("CP");
  EXPECT_TRUE(lCP->IsCalculated);
  EXPECT_FALSE(lCP->IsHidden);
  EXPECT_FALSE(types.GetPartNoPriceType("LP2")->IsCalculated) << "the source stays as it was";

  // Several conditions: their scales replace the first ones.
  types.ClearTypes();
  Source({Scale(1, "100"), Scale(10, "90"), Scale(100, "80")});
  EXPECT_EQ(Price({Rebate(10, 0, 1), Rebate(20, 0, 50)}), (TScales{{1, "90"}, {50, "72"}, {100, "80"}}));
  // A base is always the list price, never a scale already reduced.
  types.ClearTypes();
  Source({Scale(1, "100"), Scale(10, "90")});
  EXPECT_EQ(Price({Rebate(10, 0, 1), Rebate(20, 0, 5)}), (TScales{{1, "90"}, {5, "80"}}));
}

TEST_F(PricingTest, NetPricesOverwritesAndMissingSources) {
  Source({Scale(1, "100"), Scale(10, "90")});
  EXPECT_EQ(Price({NetPrice("42", "8KV1 100-0AA00")}), (TScales{{1, "42"}, {10, "42"}}));
  // The overwrite condition wins over the conditions given.
  EXPECT_EQ(Price({Rebate(10, 0, 1), Rebate(20, 0, 5)}, Rebate(50)), (TScales{{1, "50"}, {10, "45"}}));

  // A source net price type is copied unchanged and takes no condition.
  types.ClearTypes();
  Source({Scale(1, "12.5")})->IsNetprice = true;
  TLMRConditionDataScales lUsed;
  ASSERT_TRUE(
      pricing.DoPricing(tPartNoRec::Create("8KV1"), "", "", "", "", "", types, lUsed, TLMRConditionData()));
  EXPECT_EQ(Scales(types.GetPartNoPriceType("CP")), (TScales{{1, "12,5"}}));
  EXPECT_TRUE(types.GetPartNoPriceType("CP")->IsNetprice);
  EXPECT_EQ(lUsed.Count(), 0);

  // Without a source: no scales, or the net price on the empty scale.
  types.ClearTypes();
  EXPECT_EQ(Price({}), TScales{});
  EXPECT_EQ(Price({NetPrice("42", "8KV1")}), (TScales{{-1, "42"}}));

  // Without a customer price type key nothing changes.
  pricing.SetCustomerPriceTypeTag(QString());
  types.ClearTypes();
  Source({Scale(1, "100")});
  EXPECT_FALSE(
      pricing.DoPricing(tPartNoRec::Create("8KV1"), "", "", "", "", "", types, lUsed, TLMRConditionData()));
  EXPECT_FALSE(types.PriceTypeExists("CP"));
}

// Pricing for the demo customer with the conditions of the customer
// database, on articles loaded from the demo installation.
class DemoCustomerPricingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(DemoCatalog().vReady);
    loader = std::make_unique<tPartNoPMDDataLoaderLMR>(DemoCatalog().vBackend.get(), 100, QString(), nullptr);
    const tDBPhysTableInfo lTable = DemoCatalog().vBackend->GetPhysTableInfo("Conditions", 1);
    ASSERT_TRUE(lTable.IsValid());
    ASSERT_TRUE(
        pricing.Init(std::make_unique<TLMRConditionController>(), lTable.DBHandler, lTable.TableName));
  }

  // The customer price of the number, as the part-number controller asks for it.
  TScales CustomerPrice(const char* pNumber, const QString& pCustomer = S(kDemoCustomerNumber),
                        const QString& pGroup = S(kDemoCustomerPriceGroup)) {
    record = std::make_unique<tPartNoPMDRawDataLMR>(pmdtNone);
    EXPECT_TRUE(loader->Load(S(pNumber), pmdtPartNo, record.get(), tPartNoLoaderParts{pnlALL}));
    pricing.SetCustomerNumber(pCustomer);
    pricing.SetCustomerPriceGroup(pGroup);
    pricing.SetProjectNumber(QString());
    pricing.SetCustomerPriceTypeTag("CP");
    pricing.ClearSourcePriceTypes();
    pricing.SetSourcePriceType("LP2");
    const tPartNoPMDSalesDataLMR& s = record->Sales();
    EXPECT_TRUE(pricing.DoPricing(record->PartNo, s.PriceGroup().vValue, s.PriceGroupHeadOffice.vValue,
                                  s.ListCodes[0].vValue, s.SalesFAGR.vValue, s.SalesGCK.vValue,
                                  record->Sales().PriceTypes(), record->UsedConditions(),
                                  TLMRConditionData()));
    return Scales(record->Sales().PriceTypes().GetPartNoPriceType("CP"));
  }

  TLMRPricingController pricing;
  std::unique_ptr<tPartNoPMDDataLoaderLMR> loader;
  std::unique_ptr<tPartNoPMDRawDataLMR> record;
};

TEST_F(DemoCustomerPricingTest, TheConditionsOfTheDemoCustomer) {
  struct Case {
    const char* number;
    TScales expected;
    int usedConditions;
  };
  const Case kCases[] = {
      // Part number: 10 % and 5 % on every scale.
      {kDemoCasePlain, {{1, "85,5"}, {10, "82,935"}, {50, "79,515"}}, 1},
      // 50 % of an amount below a cent, to four decimals.
      {kDemoCaseVariant, {{1, "0,0167"}}, 1},
      // A net price for the part number on all scales.
      {kDemoCaseNetCondition, {{1, "42"}, {10, "42"}, {50, "42"}}, 1},
      // The base part's rebate.
      {kDemoCaseBase, {{1, "200"}}, 1},
      // The customer price group's scales.
      {kDemoCaseGroupScales, {{1, "90"}, {50, "72"}, {100, "80"}}, 2},
      // A net price type takes no condition.
      {kDemoCaseNetPrice, {{1, "12,5"}}, 0},
      // A hidden list price with a hidden rebate of 15 %: deciphered, and
      // never handed back.
      {kDemoCaseHidden, {{1, "85"}, {10, "76,5"}}, 0},
      // A hidden list price without a hidden condition.
      {kDemoCaseHiddenNoCondition, {{1, "on request"}}, 0},
      // A hidden list price that does not decipher stays on request.
      {kDemoCaseHiddenBroken, {{1, "on request"}}, 0},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.number);
    EXPECT_EQ(CustomerPrice(k.number), k.expected);
    EXPECT_EQ(record->UsedConditions().Count(), k.usedConditions);
  }
  EXPECT_EQ(record->Sales().PriceTypes().GetPartNoPriceType("CP")->GetPriceForScaleNo(1).Price.vAssigned,
            true);
  CustomerPrice(kDemoCaseVariant);
  EXPECT_EQ(
      record->Sales().PriceTypes().GetPartNoPriceType("CP")->GetPriceForScaleNo(1).Price.vValue.Scaled(),
      167);
  // The customer's rebate on its price group.
  EXPECT_EQ(CustomerPrice(kDemoCaseOld), (TScales{{1, "58,2"}}));
  // Another customer gets the list price.
  EXPECT_EQ(CustomerPrice(kDemoCasePlain, "KD99999", ""), (TScales{{1, "100"}, {10, "97"}, {50, "93"}}));
  EXPECT_EQ(CustomerPrice(kDemoCaseHidden, "KD99999", ""), (TScales{{1, "on request"}}));
}

TEST_F(DemoCustomerPricingTest, GivenConditionsAreUsedWithoutReading) {
  CustomerPrice(kDemoCasePlain);
  ASSERT_EQ(record->UsedConditions().Count(), 1);
  // The conditions of the record are used again, not read afresh.
  TLMRConditionDataScales lUsed;
  lUsed.Add(Rebate(50));
  pricing.SetCustomerNumber("KD99999");
  ASSERT_TRUE(pricing.DoPricing(record->PartNo, "P8K", "", "8", "F8K", "", record->Sales().PriceTypes(),
                                lUsed, TLMRConditionData()));
  EXPECT_EQ(Scales(record->Sales().PriceTypes().GetPartNoPriceType("CP")),
            (TScales{{1, "50"}, {10, "48,5"}, {50, "46,5"}}));
}

}  // namespace
