/*
 * Drives the metal surcharge calculation from its lookup tables up to finished prices. A day price
 * per metal, the article's metal data and a list or customer price go into
 * CalculateMetalsurcharge, which writes a total type "MS" and per-metal types such as "MSCU" back
 * into the same price type collection; BuildCustomerPriceWithSurcharge then adds that total to the
 * customer price. The fixture's metal data, price types and controller keep what a calculation
 * changed, so loops over cases reset what the next case must not inherit. The test controller
 * replaces the clock and the reading of stored day prices, which keeps results independent of real
 * time and storage.
 */
#include "articles/MetalFactorController.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <numeric>

#include "articles/PartNoPMDComplianceData.h"
#include "articles/PartNoPMDPriceController.h"
#include "articles/PartNoRec.h"

namespace {

TEST(MetalType, KeysAndPriceBases) {
  const struct {
    TMetalType vType;
    const char* vKey;
    // The weight in grams that one day price covers. With 100000 for copper, a day price of 700 is
    // for 100 kg; with 1000 for silver, 900 is for one kilogram.
    qint32 vPriceBase;
  } lCases[] = {
      {rmtAG, "AG", 1000}, {rmtAL, "AL", 100000}, {rmtCU, "CU", 100000}, {rmtPB, "PB", 100000},
      {rmtAU, "AU", 1},    {rmtDY, "DY", 1000},   {rmtND, "ND", 1000},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vKey);
    EXPECT_EQ(GetMetalString(c.vType), QString::fromLatin1(c.vKey));
    EXPECT_EQ(GetMetalType(QString::fromLatin1(c.vKey)), c.vType);
    EXPECT_EQ(GetPriceBaseInGrams(c.vType), c.vPriceBase);
  }
  // Keys match exactly: lower case or a trailing blank gives rmtNone, not the nearest metal.
  for (const char* lOther : {"ag", "", "FE", "AG "}) {
    SCOPED_TRACE(lOther);
    EXPECT_EQ(GetMetalType(QString::fromLatin1(lOther)), rmtNone);
  }
  EXPECT_EQ(GetMetalString(rmtNone), QString());
  // The price base of rmtNone is 0, so it must be ruled out before anything is divided by the
  // base.
  EXPECT_EQ(GetPriceBaseInGrams(rmtNone), 0);
}

// Create fills in the type and the key only; the flag and the time stamp keep the defaults of an
// empty notation.
TEST(MetalNotation, ANewNotationCountsAsSetByHandIn2000) {
  const TMetalNotation lEmpty;
  EXPECT_EQ(lEmpty.MetalType, rmtNone);
  EXPECT_EQ(lEmpty.MetalString, QString());
  EXPECT_EQ(lEmpty.PriceBaseInGrams, 0);
  EXPECT_EQ(lEmpty.Price, Currency());
  EXPECT_TRUE(lEmpty.ManualSet);
  // The default stamp is a real date, whereas a notation reset by ClearNotations carries the stamp
  // 0.
  EXPECT_EQ(DateTimeToQDate(lEmpty.TimeStamp), QDate(2000, 1, 1));

  const TMetalNotation lCopper = TMetalNotation::Create(rmtCU, QStringLiteral("CU"));
  EXPECT_EQ(lCopper.MetalType, rmtCU);
  EXPECT_EQ(lCopper.MetalString, QStringLiteral("CU"));
  EXPECT_TRUE(lCopper.ManualSet);
  EXPECT_EQ(lCopper.TimeStamp, lEmpty.TimeStamp);
}

Currency Amount(double pValue) { return Currency::FromDouble(pValue); }

// Step n has the percentage n.
TMFPercentDataEntry::tPercentData StepPercentages() {
  TMFPercentDataEntry::tPercentData lData{};
  // Index 0 holds 1, index 79 holds 80. A percentage found in a test is therefore also the number
  // of the step that was picked, and an off-by-one shows directly in the result.
  std::iota(lData.begin(), lData.end(), 1.0);
  return lData;
}

TEST(MFPercentDataEntry, EveryLoadedStepCounts) {
  // Base 500 and width 50: step n covers amounts above 500 + 50 * (n - 1) up to and including 500
  // + 50 * n. So 550 is 50 / 50 = step 1, 550.01 already falls in step 2, and 4400 is 3900 / 50 =
  // step 78. Above 4500 the result stays at step 80.
  const TMFPercentDataEntry lEntry(7, Amount(500), Amount(50), StepPercentages());
  const struct {
    double vNotation;
    double vPercent;
  } lCases[] = {
      {400, 0},      {500, 0},               // at or below the base: nothing
      {500.01, 1},   {501, 1},    {550, 1},  // a step ends at its upper bound
      {550.01, 2},   {551, 2},    {600, 2},   {4400, 78},
      {4400.01, 79}, {4450, 79},  {4500, 80},  // the last two steps are used too
      {4500.01, 80}, {10000, 80},              // beyond the table, the last step
  };
  for (const auto& c : lCases) {
    EXPECT_DOUBLE_EQ(lEntry.GetPercentForCurrentNotationData(Amount(c.vNotation)), c.vPercent) << c.vNotation;
  }
  // Steps are numbered from 1; a number outside 1 to 80 gives 0 and does not read beyond the
  // array.
  EXPECT_EQ(lEntry.GetPercentData(0), 0);
  EXPECT_EQ(lEntry.GetPercentData(80), 80);
  EXPECT_EQ(lEntry.GetPercentData(81), 0);

  // A step of no width is never divided by.
  const TMFPercentDataEntry lNoWidth(8, Amount(500), Amount(0), StepPercentages());
  EXPECT_FALSE(lNoWidth.HasValidTreshold());
  // This 0 looks the same as "at or below the base". HasValidTreshold is what tells a table
  // without width from a surcharge of nothing.
  EXPECT_EQ(lNoWidth.GetPercentForCurrentNotationData(Amount(600)), 0);
}

// Keys of 0 and below are refused. A repeated key is accepted, but the lookup keeps returning the
// entry added first.
TEST(MFPercentKeyMapper, FirstEntryOfAPositiveKey) {
  TMFPercentKeyMapper lMapper;
  EXPECT_FALSE(lMapper.Add(0, Amount(100), Amount(10), StepPercentages()));
  EXPECT_FALSE(lMapper.Add(-2, Amount(100), Amount(10), StepPercentages()));
  EXPECT_TRUE(lMapper.Add(3, Amount(100), Amount(10), StepPercentages()));
  EXPECT_TRUE(lMapper.Add(3, Amount(200), Amount(20), StepPercentages()));
  EXPECT_TRUE(lMapper.Add(4, Amount(300), Amount(30), StepPercentages()));
  // Three entries were accepted, yet the count is 2, since it counts keys and not the entries
  // below them.
  EXPECT_EQ(lMapper.Count(), 2);
  const TMFPercentDataEntry* lThree = lMapper.GetDataForPercentMapping(3, QStringLiteral("7QX2"), "CU");
  ASSERT_NE(lThree, nullptr);
  EXPECT_EQ(lThree->BaseNotation(), Amount(100));
  EXPECT_EQ(lMapper.GetDataForPercentMapping(4, QString(), QString())->BaseNotation(), Amount(300));
  EXPECT_EQ(lMapper.GetDataForPercentMapping(5, QString(), QString()), nullptr);
  lMapper.Clear();
  EXPECT_EQ(lMapper.GetDataForPercentMapping(3, QString(), QString()), nullptr);

  // A list made from a key alone has no entry to return, even for its own key. A list made from an
  // entry takes over that entry and its key.
  const TMFPercentDataEntries lEmpty(9);
  EXPECT_EQ(lEmpty.GetDataForPercentMapping(9, QString(), QString()), nullptr);
  const TMFPercentDataEntries lOne(
      std::make_unique<TMFPercentDataEntry>(6, Amount(1), Amount(2), StepPercentages()));
  EXPECT_EQ(lOne.Key(), 6);
  EXPECT_EQ(lOne.Count(), 1);
}

// Day prices set by the test, a clock of its own and a count of the reads
// of stored day prices.
class TTestMetalFactorController : public TMetalFactorController {
 public:
  // ClearNotations sets up the notations that SetPrice writes to; before it, a lookup yields only
  // rmtNone. Surcharges are off by default and must be switched on, and the three price type keys
  // are required as well. Percent key 1 gets the table with base 500 and width 50 that the percent
  // cases count on.
  TTestMetalFactorController() {
    ClearNotations();
    SetMetalSurchargeEnabled(true);
    SetCustomerPriceTypeTag(QStringLiteral("CP"));
    SetSourcePriceType(QStringLiteral("LP2"));
    SetMetalSurchargePriceTypeTag(QStringLiteral("MS"));
    PercentKeyMapper().Add(1, Amount(500), Amount(50), StepPercentages());
  }
  // Writes through the returned pointer without checking it, so it is meant for metals that have a
  // notation after ClearNotations.
  void SetPrice(TMetalType pType, double pPrice) { Notation(pType)->Price = Amount(pPrice); }
  // Leaves the prices alone, so amounts set by a test survive a reload in the middle of a
  // calculation. The load time has to move to Now, or the prices would still count as old at the
  // next calculation.
  bool LoadSavedDayPrices() override {
    ++vLoads;
    vNotationsLoadedAt = Now();
    return true;
  }
  TDateTime Now() const override { return vNow; }
  void SetNotationsLoadedAt(TDateTime pValue) { vNotationsLoadedAt = pValue; }

  // In days, as TDateTime counts them. The clock stands still unless a test moves it, so the age
  // of the day prices depends only on the load time that is set.
  TDateTime vNow = 45000;
  int vLoads = 0;
};

// "?" on request, "-" without the type or scale, else the amount.
QString ScaleText(const tPartNoPriceTypes& pTypes, const QString& pKey, int pScaleNo) {
  const tPartNoPriceType* lType = pTypes.GetPartNoPriceType(pKey);
  // A missing type and a missing scale both read "-". A test that has to tell them apart asks
  // PriceTypeExists or looks at the type itself.
  if (!lType || pScaleNo > lType->PriceScaleCount()) return QStringLiteral("-");
  const tPartNoPrice lScale = lType->GetPriceForScaleNo(pScaleNo);
  if (lScale.Price.vOnRequest || !lScale.Price.vAssigned) return QStringLiteral("?");
  // Always four decimals, so that amounts can be compared as text: 11 becomes "11.0000" and an
  // unrounded 0.125 becomes "0.1250".
  return QString::number(lScale.Price.vValue.ToDouble(), 'f', 4);
}

// A list price "LP2" and a customer price "CP" of one scale each.
void AddPriceType(tPartNoPriceTypes& pTypes, const char* pKey, qint32 pPriceUnit,
                  std::initializer_list<std::pair<qint32, double>> pScales) {
  tPartNoPriceType* lType = pTypes.CreatePriceType(QString::fromLatin1(pKey));
  lType->PCur = TAtomarString::Create("EUR");
  lType->QtyUnit = TAtomarString::Create("ST");
  // The quantity the price is for: 96 with a unit of 100 means 0.96 for one piece.
  lType->PriceQty = TAtomarInteger::Create(pPriceUnit);
  int n = 0;
  for (const auto& [lQty, lPrice] : pScales) {
    TAtomarCurrency lAmount = TAtomarCurrency::Create(Amount(lPrice));
    if (lPrice < 0) lAmount = TAtomarCurrency::Create(VarNull());  // on request
    lType->CreatePriceScale(++n, TAtomarInteger::Create(lQty), lAmount);
  }
}

// Puts the metal on the weight path: the surcharge comes from the kilograms and from how far the
// day price lies above this base notation. LoadFromSource receives the unit with the number, which
// the conversion to the price base in grams needs.
void SetWeight(TMetalData& pData, const char* pMetal, double pKilograms, double pBaseNotation) {
  tRawMatEntry* lEntry = pData.GetRawMatEntryFromKey(QString::fromLatin1(pMetal));
  lEntry->BaseNotation = TAtomarCurrency::Create(Amount(pBaseNotation));
  lEntry->Weight().LoadFromSource(TAtomarFloat::Create(pKilograms), TAtomarString::Create("KG"));
}

// Puts the metal on the percent path. No weight is set, and the base notation of the entry is 0
// because the base that counts is the one in the percent table. The key goes into the first
// percent slot, where the calculation also records the percentage it used.
void SetPercentKey(TMetalData& pData, const char* pMetal, qint32 pKey) {
  tRawMatEntry* lEntry = pData.GetRawMatEntryFromKey(QString::fromLatin1(pMetal));
  lEntry->BaseNotation = TAtomarCurrency::Create(Amount(0));
  lEntry->GetPercentData(1)->PercentKey = TAtomarInteger::Create(pKey);
}

class MetalSurchargeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a metal factor the article counts as having no surcharge, and the calculation would
    // clear its metal data.
    vMetal.MetalFactor = TAtomarString::Create("1");
    AddPriceType(vTypes, "LP2", 1, {{1, 100.0}});
    AddPriceType(vTypes, "CP", 1, {{1, 80.0}});
  }
  // The result tells whether the calculation could run, not whether a surcharge is due: it is true
  // also when the surcharge is zero or on request. The call changes both vMetal and vTypes.
  bool Calculate() {
    return vController.CalculateMetalsurcharge(tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40-0XB0")),
                                               tPartNoRec(), vMetal, vTypes, {}, {}, {}, {}, {});
  }
  QString MS(int pScaleNo = 1) const { return ScaleText(vTypes, QStringLiteral("MS"), pScaleNo); }
  QString MS(const char* pMetal, int pScaleNo = 1) const {
    return ScaleText(vTypes, QStringLiteral("MS") + QLatin1String(pMetal), pScaleNo);
  }

  TTestMetalFactorController vController;
  TMetalData vMetal;
  tPartNoPriceTypes vTypes;
};

// One metal per case: its weight (with a base notation) or its percent key,
// the day price, the list price and the rounding.
TEST_F(MetalSurchargeTest, SurchargeOfOneMetal) {
  struct Case {
    const char* vWhat;
    const char* vMetal;
    double vKilograms;  // 0: percent key instead
    double vBaseNotation;
    qint32 vPercentKey;
    double vDayPrice;
    double vListPrice;  // below 0: on request
    qint32 vPriceUnit;
    bool vRoundOnCent;
    const char* vMS;
    const char* vMetalType;  // the per-metal type's scale
  };
  // By weight: grams * (day price - base notation) / price base. Copper gives 2000 * (700 - 150) /
  // 100000 = 11, silver 50 * (900 - 600) / 1000 = 15. By percent: list price * percentage / 100 /
  // price unit, so 96 per 100 at 1 % gives 0.0096. The total is "0.0000" when nothing is due and
  // "?" when it cannot be worked out; in both cases the per-metal type has no scale to show.
  const Case kCases[] = {
      {"copper by weight", "CU", 2, 150, 0, 700, 100, 1, true, "11.0000", "11.0000"},
      {"base notation reached", "CU", 2, 700, 0, 700, 100, 1, true, "0.0000", "-"},
      {"base notation above the day price", "CU", 2, 750, 0, 700, 100, 1, true, "0.0000", "-"},
      {"no day price", "CU", 2, 150, 0, 0, 100, 1, true, "?", "-"},
      {"silver per kilogram", "AG", 0.05, 600, 0, 900, 100, 1, true, "15.0000", "15.0000"},
      {"rounded on whole cents", "CU", 1, 150, 0, 162.5, 100, 1, true, "0.1300", "0.1300"},
      {"not rounded", "CU", 1, 150, 0, 162.5, 100, 1, false, "0.1250", "0.1250"},
      {"list price on request", "CU", 2, 150, 0, 700, -1, 1, true, "?", "-"},
      {"percent step 1", "CU", 0, 0, 1, 501, 100, 1, true, "1.0000", "1.0000"},
      {"percent step 1 at its bound", "CU", 0, 0, 1, 550, 100, 1, true, "1.0000", "1.0000"},
      {"percent step 2", "CU", 0, 0, 1, 551, 100, 1, true, "2.0000", "2.0000"},
      {"percent at the base notation", "CU", 0, 0, 1, 500, 100, 1, true, "0.0000", "-"},
      {"percent above step 78", "CU", 0, 0, 1, 4480, 100, 1, true, "80.0000", "80.0000"},
      {"percent far above the table", "CU", 0, 0, 1, 10000, 100, 1, true, "80.0000", "80.0000"},
      {"percent of an unknown key", "CU", 0, 0, 9, 700, 100, 1, true, "?", "-"},
      {"percent, list price on request", "CU", 0, 0, 1, 700, -1, 1, true, "?", "-"},
      // The surcharge is per one unit, the list price per 100.
      {"percent of a price per 100", "CU", 0, 0, 1, 501, 96, 100, false, "0.0096", "0.0096"},
      {"percent of a price per 100, rounded", "CU", 0, 0, 1, 501, 96, 100, true, "0.0100", "0.0100"},
  };
  for (const Case& k : kCases) {
    SCOPED_TRACE(k.vWhat);
    // A weight left over from the case before would mix with the percent key of this one, and old
    // price types would hide a result that was not written.
    vMetal.Clear();
    vTypes.ClearTypes();
    AddPriceType(vTypes, "LP2", k.vPriceUnit, {{1, k.vListPrice}});
    if (k.vKilograms > 0)
      SetWeight(vMetal, k.vMetal, k.vKilograms, k.vBaseNotation);
    else
      SetPercentKey(vMetal, k.vMetal, k.vPercentKey);
    // Drops the day price of the previous case's metal. The percent tables are kept, which the
    // percent cases need, as key 1 is added only in the constructor.
    vController.ClearNotations();
    vController.SetPrice(GetMetalType(QString::fromLatin1(k.vMetal)), k.vDayPrice);
    vController.SetRoundValuesOnCent(k.vRoundOnCent);
    EXPECT_TRUE(Calculate());
    EXPECT_EQ(MS(), k.vMS);
    EXPECT_EQ(MS(k.vMetal), k.vMetalType);
    const tPartNoPriceType* lMS = vTypes.GetPartNoPriceType("MS");
    // The total type is expected in every case, also for zero and on request, and it is stated for
    // one unit even where the list price is per 100.
    ASSERT_NE(lMS, nullptr);
    EXPECT_TRUE(lMS->IsCalculated);
    EXPECT_EQ(lMS->PriceQty.vValue, 1);
    EXPECT_EQ(lMS->PCur.vValue, "EUR");
    EXPECT_EQ(lMS->QtyUnit.vValue, "ST");
  }
}

TEST_F(MetalSurchargeTest, PercentUsedIsShownOnTheArticle) {
  SetPercentKey(vMetal, "CU", 1);
  vController.SetPrice(rmtCU, 551);
  ASSERT_TRUE(Calculate());
  const tRawMatEntryPercentData* lFirst = vMetal.GetRawMatEntryFromKey("CU")->GetPercentData(1);
  EXPECT_TRUE(lFirst->Percent.vAssigned);
  // 551 lies 51 above the base of 500, just past the first width of 50, hence step 2 with 2 %.
  EXPECT_DOUBLE_EQ(lFirst->Percent.vValue, 2);
}

// Mixes both paths in one article: copper by weight is the same on each priced scale, while silver
// by percent follows the list price, 2 % of 100 and then of 90. That gives 11 + 2 = 13 and 11 +
// 1.8 = 12.8.
TEST_F(MetalSurchargeTest, MetalsAddUpScaleByScale) {
  vTypes.ClearTypes();
  AddPriceType(vTypes, "LP2", 1, {{1, 100.0}, {10, 90.0}, {50, -1}});
  SetWeight(vMetal, "CU", 2, 150);
  SetPercentKey(vMetal, "AG", 1);
  vController.SetPrice(rmtCU, 700);
  vController.SetPrice(rmtAG, 551);
  ASSERT_TRUE(Calculate());
  // Copper 11.00 and silver 2 % of the scale's list price; the scale on
  // request makes both, and with them the sum, on request.
  EXPECT_EQ(QStringList({MS(1), MS(2), MS(3)}), QStringList({"13.0000", "12.8000", "?"}));
  // On the third scale the metals have no entry at all, although copper by weight does not use the
  // amount of the list price. Only the total keeps that scale, marked as on request.
  EXPECT_EQ(QStringList({MS("CU", 1), MS("CU", 2), MS("CU", 3)}), QStringList({"11.0000", "11.0000", "-"}));
  EXPECT_EQ(QStringList({MS("AG", 1), MS("AG", 2), MS("AG", 3)}), QStringList({"2.0000", "1.8000", "-"}));
  // The scales keep the quantities of the list price.
  for (const char* lKey : {"MS", "MSCU", "MSAG"}) {
    const tPartNoPriceType* lType = vTypes.GetPartNoPriceType(lKey);
    ASSERT_NE(lType, nullptr) << lKey;
    EXPECT_EQ(lType->GetPriceForScaleNo(2).Scale.vValue, 10) << lKey;
  }
  EXPECT_EQ(vTypes.GetPartNoPriceType("MS")->GetPriceForScaleNo(3).Scale.vValue, 50);
  EXPECT_FALSE(vTypes.PriceTypeExists("MSPB"));

  // A second calculation with silver gone leaves no silver type behind.
  vMetal.GetRawMatEntryFromKey("AG")->Clear();
  ASSERT_TRUE(Calculate());
  EXPECT_FALSE(vTypes.PriceTypeExists("MSAG"));
  EXPECT_EQ(MS(1), "11.0000");
}

TEST_F(MetalSurchargeTest, TheFlagJTakesTheCustomerPrice) {
  SetPercentKey(vMetal, "CU", 1);
  vController.SetPrice(rmtCU, 551);
  for (const char* lFlag : {"J", "N", "j", ""}) {
    vMetal.FlagRawMatAbs = TAtomarString::Create(lFlag);
    ASSERT_TRUE(Calculate()) << lFlag;
    // The step is 2 %, so the basis shows in the result: 80 * 0.02 = 1.6 from the customer price,
    // 100 * 0.02 = 2 from the list price. Only the capital letter switches the basis.
    EXPECT_EQ(MS(), QByteArray(lFlag) == "J" ? "1.6000" : "2.0000") << lFlag;
  }
  // Without the basis type nothing is made.
  vMetal.FlagRawMatAbs = TAtomarString::Create("J");
  vTypes.ClearTypes();
  AddPriceType(vTypes, "LP2", 1, {{1, 100.0}});
  // A missing basis is not a failure: the call succeeds and simply writes no total.
  EXPECT_TRUE(Calculate());
  EXPECT_FALSE(vTypes.PriceTypeExists("MS"));
}

// Each case takes away one precondition and leaves the others in place, so that each is shown to
// be enough by itself to stop the surcharge.
TEST_F(MetalSurchargeTest, ArticlesWithoutSurchargeLoseTheirMetalData) {
  struct Case {
    const char* vWhat;
    std::function<void(TTestMetalFactorController&, TMetalData&)> vSetUp;
  };
  const Case kCases[] = {
      {"surcharges switched off", [](auto& c, auto&) { c.SetMetalSurchargeEnabled(false); }},
      {"no metal factor", [](auto&, auto& m) { m.MetalFactor = TAtomarString(); }},
      {"no source key", [](auto& c, auto&) { c.SetSourcePriceType(QString()); }},
      {"no customer key", [](auto& c, auto&) { c.SetCustomerPriceTypeTag(QString()); }},
      {"no surcharge key", [](auto& c, auto&) { c.SetMetalSurchargePriceTypeTag(QString()); }},
  };
  for (const Case& k : kCases) {
    // A new controller per case, because the set-up changes its switch or its keys. The metal data
    // is shared and is emptied by the calculation, so factor and weight are filled in again before
    // each set-up runs.
    TTestMetalFactorController lController;
    lController.SetPrice(rmtCU, 700);
    vMetal.MetalFactor = TAtomarString::Create("1");
    SetWeight(vMetal, "CU", 2, 150);
    k.vSetUp(lController, vMetal);
    EXPECT_TRUE(lController.CalculateMetalsurcharge(tPartNoRec::Create("7QX2"), tPartNoRec(), vMetal, vTypes,
                                                    {}, {}, {}, {}, {}))
        << k.vWhat;
    EXPECT_FALSE(vMetal.GetRawMatEntryFromKey("CU")->Weight().Value().vAssigned) << k.vWhat;
    EXPECT_FALSE(vTypes.PriceTypeExists("MS")) << k.vWhat;
    // The decision falls before the stored day prices are looked at, so such articles cost no
    // read.
    EXPECT_EQ(lController.vLoads, 0) << k.vWhat;
  }
}

// The table returns 0 % for a width of 0, but the calculation must not pass that off as "no
// surcharge": it reports failure and leaves the total on request.
TEST_F(MetalSurchargeTest, APercentTableWithoutStepWidthFailsTheCalculation) {
  vController.PercentKeyMapper().Add(2, Amount(500), Amount(0), StepPercentages());
  SetPercentKey(vMetal, "CU", 2);
  vController.SetPrice(rmtCU, 700);
  EXPECT_FALSE(Calculate());
  EXPECT_EQ(MS(), "?");
}

TEST_F(MetalSurchargeTest, AWeightWithoutUnitIsOnRequest) {
  // Sets the bare number, without the unit and the base notation that SetWeight supplies. The
  // surcharge is then on request while the call still succeeds, unlike with a percent table of no
  // width.
  vMetal.GetRawMatEntryFromKey("CU")->Weight().SetValue(TAtomarFloat::Create(2.0));
  vController.SetPrice(rmtCU, 700);
  ASSERT_TRUE(Calculate());
  EXPECT_EQ(MS(), "?");
}

TEST_F(MetalSurchargeTest, StoredDayPricesAreReadAgainAfterTenSeconds) {
  SetWeight(vMetal, "CU", 2, 150);
  // One second as a fraction of a day, the unit of TDateTime.
  const double kSecond = 1.0 / 86400;
  const struct {
    double vSecondsSinceLoad;
    // Fractions of a second do not count: 10.9 seconds still pass as ten and cause no read, 11
    // seconds do.
    int vLoads;
  } kCases[] = {{0, 0}, {10, 0}, {10.9, 0}, {11, 1}, {3600, 1}};
  for (const auto& k : kCases) {
    // Both values are set anew for each case, because a reload raises the counter and moves the
    // load time to the present.
    vController.vLoads = 0;
    vController.SetNotationsLoadedAt(vController.vNow - k.vSecondsSinceLoad * kSecond);
    ASSERT_TRUE(Calculate());
    EXPECT_EQ(vController.vLoads, k.vLoads) << k.vSecondsSinceLoad;
  }
}

// Uses the plain controller to pin down its defaults: surcharges off, rounding on, and no day
// prices to load. The order matters, as the lookup of copper has to come before ClearNotations to
// show the state without notations.
TEST(MetalFactorController, NotationsByTypeAndKey) {
  TMetalFactorController lController;
  EXPECT_FALSE(lController.MetalSurchargeEnabled());
  EXPECT_TRUE(lController.RoundValuesOnCent());
  EXPECT_FALSE(lController.LoadSavedDayPrices());
  EXPECT_EQ(lController.GetNotationData(rmtCU).MetalType, rmtNone);
  lController.ClearNotations();
  const TMetalNotation lGold = lController.GetNotationDataByString("AU");
  EXPECT_EQ(lGold.MetalType, rmtAU);
  EXPECT_EQ(lGold.MetalString, "AU");
  EXPECT_EQ(lGold.PriceBaseInGrams, 1);
  EXPECT_EQ(lGold.Price, Currency());
  EXPECT_TRUE(lGold.ManualSet);
  EXPECT_EQ(lGold.TimeStamp, 0);
  EXPECT_EQ(lController.MetalNotation(rmtND).PriceBaseInGrams, 1000);
  // An unknown key yields a notation of type rmtNone, so callers check MetalType to see whether
  // anything was found.
  EXPECT_EQ(lController.GetNotationDataByString("FE").MetalType, rmtNone);
  EXPECT_EQ(lController.GetNotationData(rmtNone).MetalType, rmtNone);
  EXPECT_TRUE(lController.PartNoHasMetalSurcharge("", "", "", "", "", "", "") == false);
  lController.SetMetalSurchargeEnabled(true);
  // The arguments are the same as before; only the switch has changed the answer.
  EXPECT_TRUE(lController.PartNoHasMetalSurcharge("", "", "", "", "", "", ""));
}

// "CPMS" is "CP" plus "MS" scale by scale; without "MS" a copy of "CP";
// without "CP" none at all, also when an earlier one was there.
TEST(CustomerPriceWithSurcharge, CustomerPricePlusTotalSurcharge) {
  struct TScale {
    qint32 vQty;
    const char* vPrice;  // "R": on request
  };
  // The result takes its scales from the customer price. A surcharge with fewer scales is carried
  // on to the higher quantities: with 1 for quantity 1 only, quantity 10 becomes 36 + 1 = 37. A
  // surcharge on request makes the sum on request, so that the bare customer price is not taken
  // for the full one.
  const struct {
    const char* vName;
    std::vector<TScale> vCP;
    std::vector<TScale> vMS;
    bool vExpected;
    std::vector<TScale> vCPMS;
  } lCases[] = {
      {"both with two scales",
       {{1, "40"}, {10, "36"}},
       {{1, "2.5"}, {10, "2.5"}},
       true,
       {{1, "42.5"}, {10, "38.5"}}},
      {"no surcharge", {{1, "40"}}, {}, true, {{1, "40"}}},
      {"surcharge on request", {{1, "40"}}, {{1, "R"}}, true, {{1, "R"}}},
      {"surcharge of one scale for two", {{1, "40"}, {10, "36"}}, {{1, "1"}}, true, {{1, "41"}, {10, "37"}}},
      {"no customer price", {}, {{1, "2"}}, false, {}},
  };
  const auto lFill = [](tPartNoPriceTypes& pTypes, const char* pTag, const std::vector<TScale>& pScales) {
    // An empty list means that the type does not exist at all, which is different from a type
    // without scales.
    if (pScales.empty()) return;
    tPartNoPriceType* lType = pTypes.CreatePriceType(QString::fromLatin1(pTag));
    lType->PCur = TAtomarString::Create(QStringLiteral("EUR"));
    lType->PriceQty = TAtomarInteger::Create(1);
    for (const TScale& lScale : pScales) {
      // Starts as an assigned zero, so a price marked "R" carries both an amount and the flag, and
      // the flag has to win over the amount in the sum.
      TAtomarCurrency lPrice = TAtomarCurrency::Create(Currency());
      if (QLatin1String(lScale.vPrice) == QLatin1String("R"))
        lPrice.vOnRequest = true;
      else
        lPrice = TAtomarCurrency::Create(Currency::FromDouble(QString::fromLatin1(lScale.vPrice).toDouble()));
      lType->CreatePriceScale(TAtomarInteger::Create(lScale.vQty), lPrice);
    }
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    tPartNoPriceTypes lTypes;
    lFill(lTypes, "CP", c.vCP);
    lFill(lTypes, "MS", c.vMS);
    lFill(lTypes, "CPMS", {{1, "999"}});  // an earlier result goes in any case
    EXPECT_EQ(TMetalFactorController::BuildCustomerPriceWithSurcharge(lTypes, "CP", "MS"), c.vExpected);
    const tPartNoPriceType* lResult = lTypes.GetPartNoPriceType(QStringLiteral("CPMS"));
    if (!c.vExpected) {
      EXPECT_EQ(lResult, nullptr);
      continue;
    }
    ASSERT_NE(lResult, nullptr);
    EXPECT_TRUE(lResult->IsCalculated);
    EXPECT_EQ(lResult->PCur.vValue, QStringLiteral("EUR"));
    // Must stop the test on a mismatch: the loop below indexes the expected scales by the count of
    // the result and would read past their end.
    ASSERT_EQ(lResult->PriceScaleCount(), int(c.vCPMS.size()));
    for (int n = 1; n <= lResult->PriceScaleCount(); ++n) {
      const TScale& lWant = c.vCPMS[size_t(n - 1)];
      const tPartNoPrice lGot = lResult->GetPriceForScaleNo(n);
      EXPECT_EQ(lGot.Scale.vValue, lWant.vQty);
      if (QLatin1String(lWant.vPrice) == QLatin1String("R")) {
        EXPECT_TRUE(lGot.Price.vOnRequest) << n;
      } else {
        EXPECT_FALSE(lGot.Price.vOnRequest) << n;
        EXPECT_EQ(lGot.Price.vValue, Currency::FromDouble(QString::fromLatin1(lWant.vPrice).toDouble())) << n;
      }
    }
    // The customer price itself is left as it was.
    EXPECT_EQ(lTypes.GetPartNoPriceType(QStringLiteral("CP"))->PriceScaleCount(), int(c.vCP.size()));
  }
}

}  // namespace
