/*
 * Checks price types and the sets that hold them, from single price scales up to answering values
 * by name. A scale pairs a quantity with an amount. The free helpers build scales from short
 * literals and print them back as one text, so a test can compare a whole price type at once. The
 * tests begin with finding and storing scales, go on to adding price types and reading them by
 * name, and end with plain and catalogue sets. Much of what they pin down is the difference
 * between "on request", "no price" and "not assigned", three states that callers have to keep
 * apart.
 */
#include "articles/PartNoPMDPriceController.h"

#include <gtest/gtest.h>

#include <vector>

#include "articles/PMDValue.h"
#include "articles/PartNoPMDPriceControllerLMR.h"

namespace {

TAtomarInteger Qty(qint32 pQty) { return TAtomarInteger::Create(pQty); }
// The decimal point is passed explicitly, so literals such as "12.5" read the same whatever number
// format is active.
TAtomarCurrency Amount(const char* pAmount) {
  return TAtomarCurrency::Create(QString::fromLatin1(pAmount), ".");
}
// An empty text stands for "on request". That is a state of its own and neither a zero amount nor
// an unassigned one.
TAtomarCurrency OnRequest() { return TAtomarCurrency::Create(QString()); }

struct tScale {
  qint32 vQty;
  const char* vAmount;  // nullptr: on request
};

// ASSERT_TRUE needs a function that returns void, and on failure it leaves just this helper. The
// calling test goes on with the scales stored so far, so a refused scale shows up again in its
// later comparisons.
void AddScales(tPartNoPriceType& pType, const std::vector<tScale>& pScales) {
  for (const tScale& lScale : pScales)
    ASSERT_TRUE(
        pType.CreatePriceScale(Qty(lScale.vQty), lScale.vAmount ? Amount(lScale.vAmount) : OnRequest()));
}

// The scales as "qty:amount" with "?" for on request, e.g. "1:10 10:9".
QString ScalesText(const tPartNoPriceType& pType) {
  QStringList lParts;
  // Scale numbers start at 1, so the count itself is the last valid number.
  for (int n = 1; n <= pType.PriceScaleCount(); ++n) {
    const tPartNoPrice lScale = pType.GetPriceForScaleNo(n);
    // The flag is asked before the amount because a price on request may still carry a number, as
    // the test that adds a scale of a higher quantity shows. Four decimals print the full stored
    // precision: a scaled value of 87500 appears as 8.7500.
    lParts << QStringLiteral("%1:%2")
                  .arg(lScale.Scale.vValue)
                  .arg(lScale.Price.vOnRequest ? QStringLiteral("?")
                                               : lScale.Price.ValueAsStrF(QString(), 4, QStringLiteral(".")));
  }
  return lParts.join(QLatin1Char(' '));
}

// The empty scale is the answer when no scale fits. It has quantity -1 and is on request, yet
// Assigned() is true for it. A caller therefore can't detect a missing scale with Assigned() and
// has to look at the quantity or at the on-request flag.
void ExpectEmptyScale(const tPartNoPrice& pScale) {
  EXPECT_TRUE(pScale.Scale.vAssigned);
  EXPECT_EQ(pScale.Scale.vValue, -1);
  EXPECT_TRUE(pScale.Price.vAssigned);
  EXPECT_TRUE(pScale.Price.vOnRequest);
  EXPECT_TRUE(pScale.Assigned());
}

}  // namespace

// ---- scales -------------------------------------------------------------------

TEST(PartNoPriceType, ScaleForAnOrderQuantity) {
  // The scale chosen is the one with the highest quantity that does not exceed the order: 99 gets
  // scale 10 and 100 gets scale 100. With a first scale of 1, the quantities 0 and -4 also end up
  // on that scale.
  tPartNoPriceType lType(QStringLiteral("LP2"));
  AddScales(lType, {{1, "10"}, {10, "9"}, {100, "8"}});
  const struct {
    qint32 vQty;
    qint32 vScale;
  } lCases[] = {{0, 1}, {1, 1}, {9, 1}, {10, 10}, {99, 10}, {100, 100}, {5000, 100}, {-4, 1}};
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vQty);
    EXPECT_EQ(lType.GetPriceForScaleQty(c.vQty).Scale.vValue, c.vScale);
  }

  // With a first scale of 5, a quantity of 3 is below every scale and finds the empty one. Falling
  // back to the first scale here would quote a price that starts at a higher quantity.
  tPartNoPriceType lFromFive(QStringLiteral("LP2"));
  AddScales(lFromFive, {{5, "10"}, {10, "9"}});
  ExpectEmptyScale(lFromFive.GetPriceForScaleQty(3));
  ExpectEmptyScale(lFromFive.GetPriceForScaleQty(-1));
  // No quantity at all costs nothing rather than "on request".
  const tPartNoPrice lZero = lFromFive.GetPriceForScaleQty(0);
  EXPECT_EQ(lZero.Scale.vValue, 0);
  EXPECT_TRUE(lZero.Price.vAssigned);
  EXPECT_FALSE(lZero.Price.vOnRequest);
  EXPECT_EQ(lZero.Price.vValue, Currency());

  // A type without scales also answers the empty scale, so callers get a usable object and not a
  // null.
  ExpectEmptyScale(tPartNoPriceType(QStringLiteral("LP2")).GetPriceForScaleQty(1));
}

TEST(PartNoPriceType, SortedInsertionReplacesEqualQuantities) {
  tPartNoPriceType lType(QStringLiteral("LP2"));
  // The quantities arrive out of order, and 10 comes twice. The second 10 overwrites the amount 9
  // with 8.5 and adds no scale, so three remain, sorted by quantity.
  AddScales(lType, {{10, "9"}, {1, "10"}, {100, "8"}, {10, "8.5"}});
  EXPECT_EQ(ScalesText(lType), QStringLiteral("1:10.0000 10:8.5000 100:8.0000"));

  // With several scales above it, a replaced quantity leaves them all.
  AddScales(lType, {{1000, "7"}, {10, "8.75"}});
  EXPECT_EQ(ScalesText(lType), QStringLiteral("1:10.0000 10:8.7500 100:8.0000 1000:7.0000"));
  // Four scales are in use, so number 5 is just past the end and reads as the empty scale.
  ExpectEmptyScale(lType.GetPriceForScaleNo(5));

  // The quantities 2000 to 7000 add six scales to the four present, which reaches the maximum of
  // ten.
  for (qint32 lQty = 2; lQty <= 7; ++lQty) ASSERT_TRUE(lType.CreatePriceScale(Qty(lQty * 1000), Amount("1")));
  EXPECT_EQ(lType.PriceScaleCount(), 10);
  // A full type refuses a new quantity and also one it already holds, although replacing 10 would
  // need no extra room. The stored amount stays at 8.75, which is 87500 in ten-thousandths.
  EXPECT_FALSE(lType.CreatePriceScale(Qty(5), Amount("1")));
  EXPECT_FALSE(lType.CreatePriceScale(Qty(10), Amount("1")));
  EXPECT_EQ(lType.GetPriceForScaleNo(2).Price.vValue, Currency::FromScaled(87500));
  EXPECT_EQ(lType.PriceScaleCount(), tPartNoPriceType::MaxPriceScaleCount());
}

TEST(PartNoPriceType, ScalesByNumberAreStoredWhereTold) {
  tPartNoPriceType lType(QStringLiteral("LP2"));
  // The overload with a leading number writes to that position and does not sort. Storing at 3 in
  // an empty type raises the count to 3, and the skipped positions 1 and 2 read as empty scales.
  EXPECT_TRUE(lType.CreatePriceScale(3, Qty(50), Amount("4")));
  EXPECT_EQ(lType.PriceScaleCount(), 3);
  ExpectEmptyScale(lType.GetPriceForScaleNo(1));
  ExpectEmptyScale(lType.GetPriceForScaleNo(2));
  EXPECT_EQ(lType.GetPriceForScaleNo(3).Scale.vValue, 50);
  // Positions outside 1 … 10 change nothing.
  EXPECT_TRUE(lType.CreatePriceScale(0, Qty(1), Amount("1")));
  // The call returns true even though nothing is stored, so its result doesn't tell whether the
  // position was valid.
  EXPECT_TRUE(lType.CreatePriceScale(11, Qty(1), Amount("1")));
  EXPECT_EQ(lType.PriceScaleCount(), 3);
  // Not sorted: a lower number keeps the count.
  EXPECT_TRUE(lType.CreatePriceScale(1, Qty(100), Amount("3")));
  // The order follows the positions: 100 stands before 50, and the gap at position 2 prints as
  // "-1:?", the empty scale.
  EXPECT_EQ(ScalesText(lType), QStringLiteral("100:3.0000 -1:? 50:4.0000"));
  ExpectEmptyScale(lType.GetPriceForScaleNo(0));
  ExpectEmptyScale(lType.GetPriceForScaleNo(4));

  // RemoveFrom cuts the given number and all that follow it. Starting at 4 with three scales
  // removes nothing, while starting at 2 leaves just the first.
  lType.RemoveFrom(4);
  EXPECT_EQ(lType.PriceScaleCount(), 3);
  lType.RemoveFrom(2);
  EXPECT_EQ(ScalesText(lType), QStringLiteral("100:3.0000"));
  ExpectEmptyScale(lType.GetPriceForScaleNo(2));
  lType.ClearPriceScales();
  EXPECT_EQ(lType.PriceScaleCount(), 0);
}

TEST(PartNoPriceType, ClearAndLoadFromSourceKeepTheKey) {
  tPartNoPriceType lSource(QStringLiteral("LP2"));
  lSource.PCur = TAtomarString::Create("EUR");
  lSource.PriceQty = Qty(100);
  lSource.QtyUnit = TAtomarString::Create("ST");
  // The qint32 cast picks the overload that reads a day written as yyyymmdd, here 1 March 2024.
  // GetAsInteger gives the same number back.
  lSource.DateFrom = TAtomarDateTime::Create(qint32(20240301));
  lSource.OrgIDSupplier = TAtomarString::Create("S-0001");
  lSource.IsCalculated = true;
  AddScales(lSource, {{1, "12.5"}, {10, "11"}});

  tPartNoPriceType lCopy(QStringLiteral("CP"));
  // Loading takes over fields, flags and scales but not the type key, so prices of LP2 can be
  // carried into a type that remains CP.
  ASSERT_TRUE(lCopy.LoadFromSource(&lSource));
  EXPECT_EQ(lCopy.PType(), QStringLiteral("CP"));
  EXPECT_EQ(lCopy.PCur.vValue, QStringLiteral("EUR"));
  EXPECT_EQ(lCopy.PriceQty.vValue, 100);
  EXPECT_EQ(lCopy.DateFrom.GetAsInteger(), 20240301);
  // A field that is unassigned in the source stays unassigned in the copy and does not turn into a
  // zero date.
  EXPECT_FALSE(lCopy.DateTo.vAssigned);
  EXPECT_TRUE(lCopy.IsCalculated);
  EXPECT_EQ(ScalesText(lCopy), QStringLiteral("1:12.5000 10:11.0000"));
  // A null source is refused before anything is cleared, and loading from itself succeeds without
  // losing data. The two scales counted afterwards would be gone if the target were emptied first.
  EXPECT_FALSE(lCopy.LoadFromSource(nullptr));
  EXPECT_TRUE(lCopy.LoadFromSource(&lCopy));
  EXPECT_EQ(lCopy.PriceScaleCount(), 2);

  // Clear resets fields, flags and scales but leaves the key, so the object can be filled again
  // under the same type.
  lCopy.Clear();
  EXPECT_EQ(lCopy.PType(), QStringLiteral("CP"));
  EXPECT_FALSE(lCopy.PCur.vAssigned);
  EXPECT_FALSE(lCopy.PriceQty.vAssigned);
  EXPECT_FALSE(lCopy.IsCalculated);
  EXPECT_EQ(lCopy.PriceScaleCount(), 0);
}

// ---- adding price types -------------------------------------------------------

TEST(PartNoPriceType, AddScalesTheAdderToThisPriceUnit) {
  // The adder's amount is multiplied by own unit / other unit before it is added. Per 100 plus per
  // 1 gives 100 + 100 × 2.5 = 350, and per 1 plus per 100 gives 100 + 0.01 × 2.5 = 100.025. If
  // either unit is 0 the factor is 1, which avoids a division by zero and gives 102.5.
  const struct {
    const char* vName;
    qint32 vOwnUnit;
    qint32 vOtherUnit;
    std::vector<tScale> vOwn;
    std::vector<tScale> vOther;
    // The result keeps the own quantities. The adder's scale 50 creates no new scale; it just
    // supplies 0.5 to the own scale 100, giving 8.5, while own scale 10 still takes the adder's
    // amount for 1.
    const char* vResult;
  } lCases[] = {
      {"per 100 plus per 1", 100, 1, {{1, "100"}}, {{1, "2.5"}}, "1:350.0000"},
      {"per 1 plus per 100", 1, 100, {{1, "100"}}, {{1, "2.5"}}, "1:100.0250"},
      {"own unit 0", 0, 100, {{1, "100"}}, {{1, "2.5"}}, "1:102.5000"},
      {"other unit 0", 100, 0, {{1, "100"}}, {{1, "2.5"}}, "1:102.5000"},
      // The factor is an amount of four decimals: 1/3 is 0.3333.
      {"per 1 plus per 3", 1, 3, {{1, "1"}}, {{1, "3"}}, "1:1.9999"},
      {"each own scale takes the other's for its quantity",
       1,
       1,
       {{1, "10"}, {10, "9"}, {100, "8"}},
       {{1, "1"}, {50, "0.5"}},
       "1:11.0000 10:10.0000 100:8.5000"},
      // No scale of the other applies to quantity 1: its empty scale.
      {"the other starts higher", 1, 1, {{1, "10"}, {10, "9"}}, {{5, "1"}}, "1:? 10:10.0000"},
      // Quantity 0 reads the other's first scale, whose quantity is higher.
      {"own scale 0", 1, 1, {{0, "10"}}, {{1, "1"}}, "0:?"},
      {"an amount on request", 1, 1, {{1, "10"}, {10, "9"}}, {{1, "1"}, {10, nullptr}}, "1:11.0000 10:?"},
      {"no own scales", 1, 1, {}, {{1, "1"}}, ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    tPartNoPriceType lOwn(QStringLiteral("LP2"));
    lOwn.PriceQty = Qty(c.vOwnUnit);
    for (const tScale& lScale : c.vOwn)
      lOwn.CreatePriceScale(Qty(lScale.vQty), lScale.vAmount ? Amount(lScale.vAmount) : OnRequest());
    tPartNoPriceType lOther(QStringLiteral("LP2"));
    lOther.PriceQty = Qty(c.vOtherUnit);
    // The currencies differ, yet the expected sums contain no conversion: ADD adds the numbers and
    // leaves the own currency and price unit as they were. Callers have to bring both sides to one
    // currency beforehand.
    lOther.PCur = TAtomarString::Create("USD");
    AddScales(lOther, c.vOther);
    lOwn.PCur = TAtomarString::Create("EUR");
    lOwn.ADD(&lOther);
    EXPECT_EQ(ScalesText(lOwn), QString::fromLatin1(c.vResult));
    EXPECT_EQ(lOwn.PCur.vValue, QStringLiteral("EUR"));
    EXPECT_EQ(lOwn.PriceQty.vValue, c.vOwnUnit);
  }

  // Adding a type to itself doubles each scale exactly once: 10 becomes 20 and 9 becomes 18. This
  // holds although the scales being read are the ones being changed.
  tPartNoPriceType lSelf(QStringLiteral("LP2"));
  AddScales(lSelf, {{1, "10"}, {10, "9"}});
  lSelf.ADD(&lSelf);
  EXPECT_EQ(ScalesText(lSelf), QStringLiteral("1:20.0000 10:18.0000"));
  // A null adder is ignored and leaves the scales as they are.
  lSelf.ADD(nullptr);
  EXPECT_EQ(ScalesText(lSelf), QStringLiteral("1:20.0000 10:18.0000"));
}

TEST(PartNoPrice, AddingAScaleOfAHigherQuantityPutsThePriceOnRequest) {
  // The price holds for a quantity of 5. An adder for the same quantity applies, so 10 + 2 = 12,
  // stored as 120000.
  tPartNoPrice lPrice = tPartNoPrice::Create(Qty(5), Amount("10"));
  lPrice.ADD(tPartNoPrice::Create(Qty(5), Amount("2")));
  EXPECT_EQ(lPrice.Price.vValue, Currency::FromScaled(120000));
  // A surcharge that starts at 6 isn't valid for a quantity of 5, so no total can be given. The
  // amount stays at 12 behind the on-request flag, which is why vOnRequest has to be checked
  // before vValue is used.
  lPrice.ADD(tPartNoPrice::Create(Qty(6), Amount("2")));
  EXPECT_TRUE(lPrice.Price.vOnRequest);
  EXPECT_EQ(lPrice.Price.vValue, Currency::FromScaled(120000));
  tPartNoPrice lAmount = tPartNoPrice::Create(Qty(1), Amount("1"));
  // A bare amount has no quantity to compare, so it is simply added: 1 + 0.25 = 1.25.
  lAmount.ADD(Amount("0.25"));
  EXPECT_EQ(lAmount.Price.vValue, Currency::FromScaled(12500));
  // An unassigned quantity makes the whole price unassigned, even with a valid amount. A
  // default-constructed price, by contrast, is the empty scale and counts as assigned.
  EXPECT_FALSE(tPartNoPrice::Create(TAtomarInteger(), Amount("1")).Assigned());
  ExpectEmptyScale(tPartNoPrice());
}

// ---- value names ----------------------------------------------------------------

namespace {

// Supplies a price type with two priced scales and a third that is on request. The framework
// builds a new fixture for each test, so a test may change vType without affecting the next.
// DateTo is left unassigned, which the header test relies on.
class PriceTypeNames : public ::testing::Test {
 protected:
  PriceTypeNames() : vType(QStringLiteral("LP2")) {
    vType.PCur = TAtomarString::Create("EUR");
    vType.PriceQty = Qty(1);
    vType.QtyUnit = TAtomarString::Create("ST");
    vType.DateFrom = TAtomarDateTime::Create(qint32(20240301));
    vType.OrgIDSupplier = TAtomarString::Create("S-0001");
    AddScales(vType, {{1, "12.5"}, {100, "1234.5"}, {1000, nullptr}});
  }

  tPartNoPriceType vType;
};

}  // namespace

TEST_F(PriceTypeNames, HeaderFields) {
  // Names are found whatever their case, and an unknown one gives an empty text. An unassigned
  // date reads as "0", so DATBI is not empty here.
  const struct {
    const char* vName;
    const char* vValue;
  } lCases[] = {
      {"KSCHL", "LP2"},      {"KONWA", "EUR"}, {"KPEIN", "1"},      {"KMEIN", "ST"},
      {"DATAB", "20240301"}, {"DATBI", "0"},   {"LIFNR", "S-0001"}, {"COUNT", "3"},
      {"CALCULATED", ""},    {"konwa", "EUR"}, {"NOSUCHFIELD", ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    EXPECT_EQ(vType.GetValueFromPMDName(QString::fromLatin1(c.vName), 0), QString::fromLatin1(c.vValue));
    // The order quantity does not change a header field.
    EXPECT_EQ(vType.GetValueFromPMDName(QString::fromLatin1(c.vName), 7), QString::fromLatin1(c.vValue));
  }
  // Unlike a date, an unassigned quantity reads as an empty text.
  vType.PriceQty = TAtomarInteger();
  vType.IsCalculated = true;
  EXPECT_EQ(vType.GetValueFromPMDName(QStringLiteral("KPEIN"), 0), QString());
  EXPECT_EQ(vType.GetValueFromPMDName(QStringLiteral("CALCULATED"), 0), QStringLiteral("X"));
}

TEST_F(PriceTypeNames, ScaleFieldsByNumberOrForAnOrderQuantity) {
  // The tests run under German number formats.
  const struct {
    const char* vName;
    // 0 means no order quantity, and the name then starts with a scale number. With a quantity the
    // name has no number: 200 selects scale 100 and the amount is the total, 1234.5 × 200 =
    // 246900. KSTBM still gives the scale's own quantity, 100, and not the 200 ordered.
    qint32 vOrderQty;
    // The exact suffix DIGIT gives a decimal point without grouping, for readers that parse the
    // number. Without it, or with a misspelt suffix, the amount follows the active format, as in
    // 1.234,50. A price on request has an empty amount and is marked by "X" in KZNEP.
    const char* vValue;
  } lCases[] = {
      {"1.KBETR.DIGIT", 0, "12.50"},
      {"1.KBETR", 0, "12,50"},
      {"2.KBETR", 0, "1.234,50"},
      {"2.KBETR.DIGIT", 0, "1234.50"},
      {"2.kbetr.digit", 0, "1234.50"},
      {"2.KSTBM", 0, "100"},
      {"2.KZNEP", 0, ""},
      {"3.KBETR", 0, ""},
      {"3.KZNEP", 0, "X"},
      // Outside the scales in use, or not a number: the empty scale.
      {"4.KSTBM", 0, "-1"},
      {"4.KZNEP", 0, "X"},
      {"X.KSTBM", 0, "-1"},
      {"1.KBETR.DIGITS", 0, "12,50"},
      {"1.NOSUCHFIELD", 0, ""},
      // With an order quantity: the scale for it, the amount times it.
      {"KBETR.DIGIT", 4, "50.00"},
      {"KBETR", 4, "50,00"},
      {"KBETR.DIGIT", 200, "246900.00"},
      {"KBETR", 200, "246.900,00"},
      {"KSTBM", 200, "100"},
      {"KBETR", 1000, ""},
      {"KZNEP", 1000, "X"},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(std::string(c.vName) + " for " + std::to_string(c.vOrderQty));
    EXPECT_EQ(vType.GetValueFromPMDName(QString::fromLatin1(c.vName), c.vOrderQty),
              QString::fromLatin1(c.vValue));
  }
}

TEST(PartNoPriceTypes, SetLevelNamesAnswerTheMarkerForAMissingType) {
  TPartNoPriceTypesLMR lSet;
  lSet.CreatePriceData(QStringLiteral("LP2"), TAtomarString::Create("EUR"), Qty(1),
                       TAtomarString::Create("ST"), false, Qty(1), Qty(1), Amount("12.5"), false, false);
  // The set takes the part before the first dot as the type key, ignoring case, and leaves the
  // rest of the name to that type.
  EXPECT_EQ(lSet.GetValueFromPMDName(QStringLiteral("LP2.1.KBETR.DIGIT"), 0), QStringLiteral("12.50"));
  EXPECT_EQ(lSet.GetValueFromPMDName(QStringLiteral("lp2.KSCHL"), 0), QStringLiteral("LP2"));
  EXPECT_EQ(lSet.GetValueFromPMDName(QStringLiteral("LP2.KBETR.DIGIT"), 4), QStringLiteral("50.00"));

  // The marker keeps a missing type apart from a price on request, whose amount is an empty text.
  const QString lMissing = lSet.GetValueFromPMDName(QStringLiteral("CP.1.KBETR"), 0);
  EXPECT_TRUE(IsPMDNoValue(lMissing));
  EXPECT_EQ(lMissing, PMDNoValueMarker());
  // Inside the system the marker reads as "no price", not "on request".
  const TAtomarCurrency lParsed = TAtomarCurrency::Create(lMissing);
  // Both flags are false here, whereas an empty text would parse as on request. A value has to be
  // parsed while it still is the marker; once PMDValueToText has turned it into an empty text, the
  // difference is lost.
  EXPECT_FALSE(lParsed.vAssigned);
  EXPECT_FALSE(lParsed.vOnRequest);

  // A hidden catalogue type gives nothing out by name.
  lSet.CreatePriceData(QStringLiteral("LP1"), TAtomarString::Create("EUR"), Qty(1),
                       TAtomarString::Create("ST"), false, Qty(1), Qty(1), Amount("9"), false, true);
  // A hidden type answers an empty text even for its key and its count. This differs from a
  // missing type, which answers the marker.
  for (const char* lName : {"LP1.KSCHL", "LP1.1.KBETR", "LP1.COUNT", "LP1.1.KZNEP"}) {
    SCOPED_TRACE(lName);
    EXPECT_EQ(lSet.GetValueFromPMDName(QString::fromLatin1(lName), 0), QString());
  }
}

TEST(PMDValue, WritersGetNoU0000) {
  // The marker becomes an empty text or a null variant, depending on the writer. Other values lose
  // their U+0000 characters and stay non-null, so a text of two U+0000 ends as an empty text and
  // not as null.
  const struct {
    QString vValue;
    QString vText;
    QVariant vVariant;
  } lCases[] = {
      {PMDNoValueMarker(), QString(), VarNull()},
      {QStringLiteral("12.50"), QStringLiteral("12.50"), QStringLiteral("12.50")},
      {QString(), QString(), QString()},
      {QStringLiteral("A") + QChar(0) + QStringLiteral("B"), QStringLiteral("AB"), QStringLiteral("AB")},
      {QString(2, QChar(0)), QString(), QString()},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vValue.toStdString());
    EXPECT_EQ(PMDValueToText(c.vValue), c.vText);
    EXPECT_FALSE(PMDValueToText(c.vValue).contains(QChar(0)));
    const QVariant lVariant = PMDValueToVariant(c.vValue);
    // Nullness is compared separately, since comparing texts alone could let an empty value pass
    // for a null one.
    EXPECT_EQ(VarIsNull(lVariant), VarIsNull(c.vVariant));
    if (!VarIsNull(c.vVariant)) {
      EXPECT_EQ(lVariant.toString(), c.vVariant.toString());
    }
  }
}

// ---- sets -----------------------------------------------------------------------

TEST(PartNoPriceTypes, KeysIgnoreCaseAndNumberInKeyOrder) {
  tPartNoPriceTypes lSet;
  for (const char* lKey : {"LP2", "cp", "MS", "CPMS", "LP1"}) lSet.CreatePriceType(QString::fromLatin1(lKey));
  EXPECT_EQ(lSet.PriceTypeCount(), 5);
  // The order ignores case and puts a prefix before the longer key, so "cp" comes before "CPMS".
  // Types are numbered from 0, unlike scales, which start at 1.
  const char* const lOrder[] = {"cp", "CPMS", "LP1", "LP2", "MS"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ASSERT_NE(lSet.GetPartNoPriceTypeNr(i), nullptr);
    EXPECT_EQ(lSet.GetPartNoPriceTypeNr(i)->PType(), QString::fromLatin1(lOrder[i]));
  }
  EXPECT_EQ(lSet.GetPartNoPriceTypeNr(5), nullptr);
  EXPECT_EQ(lSet.GetPartNoPriceTypeNr(-1), nullptr);
  // The key keeps the spelling it was created with, even when it is looked up in another case.
  EXPECT_EQ(lSet.GetPartNoPriceType(QStringLiteral("lp2"))->PType(), QStringLiteral("LP2"));
  EXPECT_TRUE(lSet.PriceTypeExists(QStringLiteral("CP")));
  EXPECT_FALSE(lSet.PriceTypeExists(QStringLiteral("LP")));
  // An existing key is found, not made again.
  tPartNoPriceType* lCP = lSet.GetPartNoPriceType(QStringLiteral("CP"));
  // Pointers handed out earlier stay usable, because creating an existing key returns the same
  // object.
  EXPECT_EQ(lSet.CreatePriceType(QStringLiteral("Cp")), lCP);
  EXPECT_EQ(lSet.PriceTypeCount(), 5);

  // Removing an unknown key does nothing. After LP1 is gone the later types move up and LP2 is
  // found at 2, so a number must not be kept across a removal.
  lSet.RemoveType(QStringLiteral("Lp1"));
  lSet.RemoveType(QStringLiteral("XX"));
  EXPECT_EQ(lSet.PriceTypeCount(), 4);
  EXPECT_EQ(lSet.GetPartNoPriceTypeNr(2)->PType(), QStringLiteral("LP2"));
}

TEST(PartNoPriceTypes, InsertReplacesAKeyAndARefusedTypeStaysWithTheCaller) {
  tPartNoPriceTypes lSet;
  lSet.CreatePriceType(QStringLiteral("LP2"))->PCur = TAtomarString::Create("EUR");
  auto lNew = std::make_unique<tPartNoPriceType>(QStringLiteral("lp2"));
  lNew->PCur = TAtomarString::Create("USD");
  // Ownership passes to the set, which replaces the EUR type because "lp2" and "LP2" are the same
  // key. The returned pointer is the stored object.
  tPartNoPriceType* lInserted = lSet.InsertPriceData(std::move(lNew));
  ASSERT_NE(lInserted, nullptr);
  EXPECT_EQ(lSet.PriceTypeCount(), 1);
  EXPECT_EQ(lSet.GetPartNoPriceType(QStringLiteral("LP2")), lInserted);
  EXPECT_EQ(lInserted->PCur.vValue, QStringLiteral("USD"));
  EXPECT_EQ(lSet.InsertPriceData(nullptr), nullptr);

  // The catalogue set takes only its own types.
  TPartNoPriceTypesLMR lCatalogue;
  auto lPlain = std::make_unique<tPartNoPriceType>(QStringLiteral("LP2"));
  // A refused type must survive the call. std::move is just a cast, so lPlain keeps its object as
  // long as the function doesn't take it over. With a parameter by value the object would be
  // destroyed on return and lPlain would be null.
  EXPECT_EQ(lCatalogue.InsertPriceData(std::move(lPlain)), nullptr);
  ASSERT_NE(lPlain, nullptr);
  EXPECT_EQ(lPlain->PType(), QStringLiteral("LP2"));
  EXPECT_EQ(lCatalogue.PriceTypeCount(), 0);
  EXPECT_NE(lCatalogue.InsertPriceData(std::make_unique<TPartNoPriceTypeLMR>(QStringLiteral("LP2"))),
            nullptr);
}

TEST(PartNoPriceTypes, AddDropsTypesTheAdderLacks) {
  tPartNoPriceTypes lBase;
  tPartNoPriceTypes lOption;
  // CP exists just in the base and LP1 just in the option. Neither is in the result, since a total
  // needs an amount from both sides.
  for (const char* lKey : {"LP2", "CP", "MS"}) {
    tPartNoPriceType* lType = lBase.CreatePriceType(QString::fromLatin1(lKey));
    AddScales(*lType, {{1, "10"}});
  }
  for (const char* lKey : {"MS", "LP2", "LP1"}) {
    tPartNoPriceType* lType = lOption.CreatePriceType(QString::fromLatin1(lKey));
    AddScales(*lType, {{1, "1"}});
  }
  lBase.ADD(lOption);
  EXPECT_EQ(lBase.PriceTypeCount(), 2);
  EXPECT_FALSE(lBase.PriceTypeExists(QStringLiteral("CP")));
  EXPECT_FALSE(lBase.PriceTypeExists(QStringLiteral("LP1")));
  EXPECT_EQ(ScalesText(*lBase.GetPartNoPriceType(QStringLiteral("LP2"))), QStringLiteral("1:11.0000"));
  EXPECT_EQ(ScalesText(*lBase.GetPartNoPriceType(QStringLiteral("MS"))), QStringLiteral("1:11.0000"));
  EXPECT_EQ(lOption.PriceTypeCount(), 3);

  // An adder without types empties the base by the same rule. A caller with nothing to add should
  // skip the call.
  lBase.ADD(tPartNoPriceTypes());
  EXPECT_EQ(lBase.PriceTypeCount(), 0);
}

TEST(PartNoPriceTypes, CreatePriceDataAndClearCalculated) {
  tPartNoPriceTypes lSet;
  lSet.vKEY = TAtomarString::Create("7QX2 214-1KG40-0XB0");
  lSet.vSalesOrg = TAtomarString::Create("0100");
  lSet.vLoaded = true;
  const TAtomarDateTime lFrom = TAtomarDateTime::Create(qint32(20240101));
  tPartNoPriceType* lLP2 = lSet.CreatePriceData(QStringLiteral("LP2"), TAtomarString::Create("EUR"), Qty(1),
                                                TAtomarString::Create("ST"), lFrom, TAtomarDateTime(),
                                                TAtomarString::Create("S-0001"), false, Qty(10), Amount("9"));
  ASSERT_NE(lLP2, nullptr);
  // The second call finds the type under "lp2" and returns the same object. Its scale for quantity
  // 1 is sorted in before the existing 10, so the order of the calls doesn't matter.
  EXPECT_EQ(lSet.CreatePriceData(QStringLiteral("lp2"), TAtomarString::Create("EUR"), Qty(1),
                                 TAtomarString::Create("ST"), lFrom, TAtomarDateTime(),
                                 TAtomarString::Create("S-0001"), false, Qty(1), Amount("10")),
            lLP2);
  EXPECT_EQ(ScalesText(*lLP2), QStringLiteral("1:10.0000 10:9.0000"));
  EXPECT_EQ(lLP2->OrgIDSupplier.vValue, QStringLiteral("S-0001"));

  // The last argument puts the price on request although an amount of 8 is given, while false
  // leaves the amount valid, as the MS type shows.
  tPartNoPriceType* lCP = lSet.CreatePriceData(
      QStringLiteral("CP"), TAtomarString::Create("EUR"), Qty(1), TAtomarString::Create("ST"), lFrom,
      TAtomarDateTime(), TAtomarString(), true, Qty(1), Amount("8"), TAtomarBoolean::Create(true));
  ASSERT_NE(lCP, nullptr);
  EXPECT_TRUE(lCP->IsCalculated);
  EXPECT_TRUE(lCP->GetPriceForScaleNo(1).Price.vOnRequest);
  lSet.CreatePriceData(QStringLiteral("MS"), TAtomarString::Create("EUR"), Qty(1),
                       TAtomarString::Create("ST"), lFrom, TAtomarDateTime(), TAtomarString(), true, Qty(1),
                       Amount("0.5"), TAtomarBoolean::Create(false));
  EXPECT_FALSE(lSet.GetPartNoPriceType(QStringLiteral("MS"))->GetPriceForScaleNo(1).Price.vOnRequest);
  lSet.vPriceCalculationDone = true;

  tPartNoPriceTypes lCopy;
  // Key, sales organisation and both state flags are taken over along with the types. The types
  // are copies, so the pointer differs from lLP2 while the scales read the same.
  ASSERT_TRUE(lCopy.LoadFromSource(lSet));
  EXPECT_EQ(lCopy.vKEY.vValue, QStringLiteral("7QX2 214-1KG40-0XB0"));
  EXPECT_EQ(lCopy.vSalesOrg.vValue, QStringLiteral("0100"));
  EXPECT_TRUE(lCopy.vLoaded);
  EXPECT_TRUE(lCopy.vPriceCalculationDone);
  EXPECT_EQ(lCopy.PriceTypeCount(), 3);
  EXPECT_NE(lCopy.GetPartNoPriceType(QStringLiteral("LP2")), lLP2);
  EXPECT_EQ(ScalesText(*lCopy.GetPartNoPriceType(QStringLiteral("LP2"))),
            QStringLiteral("1:10.0000 10:9.0000"));
  EXPECT_TRUE(lCopy.LoadFromSource(lCopy));
  EXPECT_EQ(lCopy.PriceTypeCount(), 3);

  // The types flagged as calculated, CP and MS, are dropped and LP2 stays. The done flag is reset
  // with them so that the set doesn't claim a calculation whose results are gone; vLoaded stays
  // because the loaded price is still there.
  lSet.ClearCalculated();
  EXPECT_EQ(lSet.PriceTypeCount(), 1);
  EXPECT_TRUE(lSet.PriceTypeExists(QStringLiteral("LP2")));
  EXPECT_FALSE(lSet.vPriceCalculationDone);
  EXPECT_TRUE(lSet.vLoaded);

  lSet.Clear();
  EXPECT_EQ(lSet.PriceTypeCount(), 0);
  // After Clear the key is an assigned empty text and not an unassigned one, so testing vAssigned
  // doesn't reveal a cleared set.
  EXPECT_TRUE(lSet.vKEY.vAssigned);
  EXPECT_EQ(lSet.vKEY.vValue, QString());
  EXPECT_FALSE(lSet.vLoaded);
}

// ---- catalogue price types ----------------------------------------------------

TEST(PartNoPriceTypesLMR, PriceRowsFillScalesByNumber) {
  TPartNoPriceTypesLMR lSet;
  const TAtomarString lEUR = TAtomarString::Create("EUR");
  const TAtomarString lST = TAtomarString::Create("ST");
  // The row carries its scale number, 2, followed by the scale quantity, 10. Number 2 arrives
  // before number 1 and still ends up in second place, so rows may come in any order.
  lSet.CreatePriceData(QStringLiteral("LP2"), lEUR, Qty(1), lST, false, Qty(2), Qty(10), Amount("9"), true,
                       false);
  TPartNoPriceTypeLMR* lType = lSet.CreatePriceData(QStringLiteral("LP2"), lEUR, Qty(1), lST, false, Qty(1),
                                                    Qty(1), Amount("10"), true, false);
  ASSERT_NE(lType, nullptr);
  EXPECT_EQ(lSet.GetPartNoPriceType(QStringLiteral("LP2")), lType);
  EXPECT_EQ(lSet.GetPartNoPriceTypeNr(0), lType);
  EXPECT_EQ(ScalesText(*lType), QStringLiteral("1:10.0000 10:9.0000"));
  EXPECT_TRUE(lType->IsNetprice);
  EXPECT_FALSE(lType->IsHidden);
  // This form of CreatePriceData takes no dates and no supplier, so those fields stay unassigned.
  EXPECT_FALSE(lType->DateFrom.vAssigned);
  EXPECT_FALSE(lType->OrgIDSupplier.vAssigned);
  EXPECT_FALSE(lType->OnRequest());
  // Without scales, scale 1 is the empty scale: on request.
  EXPECT_TRUE(lSet.CreatePriceType(QStringLiteral("LP1"))->OnRequest());
}

TEST(PartNoPriceTypesLMR, CopiesKeepTheFlagsButNotTheCalculation) {
  TPartNoPriceTypesLMR lSet;
  lSet.CreatePriceData(QStringLiteral("LP2"), TAtomarString::Create("EUR"), Qty(1),
                       TAtomarString::Create("ST"), false, Qty(1), Qty(1), Amount("10"), true, true);
  lSet.vLoaded = true;
  lSet.vPriceCalculationDone = true;

  // The copy constructor leaves vPriceCalculationDone false, while LoadFromSource on a plain set
  // carries it over. A set copied this way counts as not yet calculated.
  const TPartNoPriceTypesLMR lCopy(lSet);
  EXPECT_TRUE(lCopy.vLoaded);
  EXPECT_FALSE(lCopy.vPriceCalculationDone);
  const TPartNoPriceTypeLMR* lType = lCopy.GetPartNoPriceType(QStringLiteral("LP2"));
  ASSERT_NE(lType, nullptr);
  EXPECT_TRUE(lType->IsNetprice);
  EXPECT_TRUE(lType->IsHidden);

  // From a plain set the types become catalogue types without flags.
  tPartNoPriceTypes lPlain;
  AddScales(*lPlain.CreatePriceType(QStringLiteral("CP")), {{1, "5"}});
  // The source types lack the catalogue flags, so new catalogue types are built with both flags
  // false and the scales are taken over.
  TPartNoPriceTypesLMR lFromPlain(lPlain);
  ASSERT_NE(lFromPlain.GetPartNoPriceType(QStringLiteral("CP")), nullptr);
  EXPECT_FALSE(lFromPlain.GetPartNoPriceType(QStringLiteral("CP"))->IsHidden);
  EXPECT_EQ(ScalesText(*lFromPlain.GetPartNoPriceType(QStringLiteral("CP"))), QStringLiteral("1:5.0000"));

  TPartNoPriceTypeLMR lCleared(QStringLiteral("LP2"));
  ASSERT_TRUE(lCleared.LoadFromSource(lType));
  // The catalogue type's Clear has to reset its own two flags as well; otherwise a reused object
  // would stay hidden.
  lCleared.Clear();
  EXPECT_FALSE(lCleared.IsNetprice);
  EXPECT_FALSE(lCleared.IsHidden);
}
