/*
 * Checks two value types used for articles: a quantity unit set by code or number, and a delivery
 * class that holds either a letter class or a plain number of days. Tables of cases feed the
 * setters, and the getters must then agree on type, class, days, stored integer and text. A class
 * implies days and days imply a class, so many rows check both directions. Later tests turn the
 * same value into day borders and delivery dates, with the clock replaced by a function where the
 * result depends on the current time.
 */
#include "articles/PartNoDataToolClasses.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString Q(const char* pText) { return QString::fromUtf8(pText); }

// TDateTime counts days, so an hour is a fraction of one: 15 o'clock adds 15 / 24.0 = 0.625. The
// divisor must stay a floating-point number, because integer division would turn all hours below
// 24 into 0.
TDateTime At(int pYear, int pMonth, int pDay, int pHour = 0) {
  return DateToDateTime(QDate(pYear, pMonth, pDay)) + pHour / 24.0;
}

tDeliveryClass ClassOf(tDeliveryClasses pClass, bool pShowOnlyClass = false) {
  tDeliveryClass lClass(pShowOnlyClass);
  lClass.SetDCClass(pClass);
  return lClass;
}

// Builds a value of type dcDays, whose class is derived from the day count, while ClassOf stores
// the class and derives the days.
tDeliveryClass DaysOf(int pDays, bool pShowOnlyClass = false) {
  tDeliveryClass lClass(pShowOnlyClass);
  lClass.SetAsDays(pDays);
  return lClass;
}

}  // namespace

// ---- quantity units -------------------------------------------------------------

TEST(QtyUnit, CodesForEveryUnit) {
  // For an unknown code the number is 255 and the code reads back empty, yet the EDIFACT text
  // still falls back to "PCE". Datanorm 5 gives "SET" for both SZ and PK, so that text can't be
  // mapped back to a single unit.
  const struct {
    const char* vCode;
    int vNumber;
    const char* vDatanorm4;
    const char* vDatanorm5;
    const char* vEDIFACT;
    const char* vText;
  } lCases[] = {
      {"ST", 0, "ST", "PCE", "PCE", "Stück"},
      {"SZ", 1, "SA", "SET", "SET", "Satz"},
      {"M", 2, "M", "MTR", "MTR", "Meter"},
      {"P", 3, "PAA", "PR", "PR", "Paar"},
      {"PK", 4, "PG", "SET", "PK", "Packung"},
      // Codes compare with case; anything else is no unit.
      {"st", 255, "", "", "PCE", ""},
      {"", 255, "", "", "PCE", ""},
      {"KG", 255, "", "", "PCE", ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vCode);
    tQtyUnit lUnit;
    lUnit.SetQUnitCode(Q(c.vCode));
    EXPECT_EQ(lUnit.QUnitAsNumber(), c.vNumber);
    EXPECT_EQ(lUnit.QUnitCode(), c.vNumber == 255 ? QString() : Q(c.vCode));
    EXPECT_EQ(lUnit.GetQUnitDatanormText(4), Q(c.vDatanorm4));
    EXPECT_EQ(lUnit.GetQUnitDatanormText(5), Q(c.vDatanorm5));
    // Datanorm texts are expected for versions 4 and 5; version 3 gives an empty string even for a
    // known unit.
    EXPECT_EQ(lUnit.GetQUnitDatanormText(3), QString());
    EXPECT_EQ(lUnit.QUnitEDIFACTText(), Q(c.vEDIFACT));
    EXPECT_EQ(lUnit.QUnitLangText(), Q(c.vText));
  }
}

TEST(QtyUnit, NumbersAndTextsThroughTheCallback) {
  tQtyUnit lUnit;
  EXPECT_EQ(lUnit.QUnitAsNumber(), tQtyUnit::kNoUnit);
  EXPECT_EQ(tQtyUnit::QUnitCount(), 5);
  lUnit.SetQUnitAsNumber(4);
  EXPECT_EQ(lUnit.QUnitCode(), QStringLiteral("PK"));
  // Numbers outside 0 to 4 reset the unit rather than keep the previous one, here PK.
  lUnit.SetQUnitAsNumber(7);
  EXPECT_EQ(lUnit.QUnitAsNumber(), tQtyUnit::kNoUnit);
  lUnit.SetQUnitAsNumber(-1);
  EXPECT_EQ(lUnit.QUnitAsNumber(), tQtyUnit::kNoUnit);

  QStringList lAsked;
  // The callback records its arguments, so the test sees the key, language and default text as
  // well as the answer used.
  tQtyUnit lTexts([&lAsked](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    lAsked << pKey + QLatin1Char('|') + pLangISO + QLatin1Char('|') + pDefault;
    return QStringLiteral("piece");
  });
  // With no unit set the text is empty and the callback isn't asked at all.
  EXPECT_EQ(lTexts.QUnitLangText(), QString());
  EXPECT_TRUE(lAsked.isEmpty());
  lTexts.SetQUnitCode(QStringLiteral("ST"));
  EXPECT_EQ(lTexts.QUnitLangText(), QStringLiteral("piece"));
  // Comparing the whole list also proves that one call to QUnitLangText asks exactly once. The
  // language between the two bars is empty.
  EXPECT_EQ(lAsked, QStringList{QStringLiteral("IDUnitText_Piece||Stück")});
}

// ---- delivery classes ---------------------------------------------------------

TEST(DeliveryClass, TextsWrittenAsString) {
  // A number becomes a day count and its class follows from it: "12" is type dcDays, yet asClass
  // gives dcc_C. Text that is neither a known letter nor a non-negative number ends as class X
  // with 99999 days. 100000 days lie beyond X, so the type stays dcDays but no class fits.
  const struct {
    const char* vText;
    tDeliveryClassType vType;
    tDeliveryClasses vClass;
    int vDays;
  } lCases[] = {
      {"B", dcClass, dcc_B, 5},
      {"5", dcDays, dcc_B, 5},
      {"12", dcDays, dcc_C, 12},
      {"0", dcDays, dcc_P, 0},
      {"D", dcClass, dcc_D, 30},
      {"X", dcClass, dcc_X, 99999},
      {"Y", dcClass, dcc_X, 99999},
      {"-1", dcClass, dcc_X, 99999},
      {"", dcClass, dcc_X, 99999},
      {"b", dcClass, dcc_X, 99999},
      {"BB", dcClass, dcc_X, 99999},
      // What asString wrote reads back as the same class.
      {"P ", dcClass, dcc_P, 1},
      {" A ", dcClass, dcc_A, 2},
      {" 7", dcDays, dcc_C, 7},
      {"100000", dcDays, dcc_None, 100000},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vText);
    tDeliveryClass lClass(false);
    lClass.SetAsString(Q(c.vText));
    EXPECT_EQ(lClass.DCType(), c.vType);
    EXPECT_EQ(lClass.asClass(), c.vClass);
    EXPECT_EQ(lClass.asDays(), c.vDays);
  }
}

TEST(DeliveryClass, EveryClassSurvivesItsStoredFormAndItsText) {
  // dcc_None is left out because it can't survive the trip: it writes an empty string, and an
  // empty string reads back as X.
  for (tDeliveryClasses lEach : {dcc_P, dcc_A, dcc_B, dcc_C, dcc_D, dcc_X}) {
    SCOPED_TRACE(int(lEach));
    const tDeliveryClass lClass = ClassOf(lEach);
    // Stored as days: the class comes back from them.
    tDeliveryClass lFromDays(false);
    // For X the integer is unassigned, and loading an unassigned integer gives X again. The other
    // classes come back from their day count, for example D from 30.
    lFromDays.SetAsInteger(lClass.asInteger());
    EXPECT_EQ(lFromDays.asClass(), lEach);
    EXPECT_EQ(lFromDays.asDays(), lClass.asDays());
    // Written and read as text it stays a class.
    tDeliveryClass lFromText(false);
    lFromText.SetAsString(lClass.asString());
    EXPECT_EQ(lFromText.DCType(), dcClass);
    EXPECT_EQ(lFromText.asClass(), lEach);
  }
}

TEST(DeliveryClass, StringAndIntegerForms) {
  // The stored integer is assigned up to 1000 days; 1001 and class X leave it unassigned, although
  // asString still writes "1001" and "X". Letters from P to D are padded to two characters, X is
  // not.
  const struct {
    tDeliveryClass vClass;
    const char* vString;
    bool vIntegerAssigned;
    int vInteger;
  } lCases[] = {
      {ClassOf(dcc_P), "P ", true, 1},  {ClassOf(dcc_D), "D ", true, 30},
      {ClassOf(dcc_X), "X", false, 0},  {ClassOf(dcc_None), "", true, 0},
      {DaysOf(12), "12", true, 12},     {DaysOf(1000), "1000", true, 1000},
      {DaysOf(1001), "1001", false, 0}, {tDeliveryClass(false), "0", true, 0},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vString);
    EXPECT_EQ(c.vClass.asString(), Q(c.vString));
    const TAtomarInteger lInteger = c.vClass.asInteger();
    EXPECT_EQ(lInteger.vAssigned, c.vIntegerAssigned);
    // In rows with an unassigned integer the expected number is just a filler, so it isn't
    // compared.
    if (c.vIntegerAssigned) {
      EXPECT_EQ(lInteger.vValue, c.vInteger);
    }
  }
  tDeliveryClass lOnRequest(false);
  lOnRequest.SetAsInteger(TAtomarInteger());
  EXPECT_EQ(lOnRequest.asDays(), 99999);
  EXPECT_EQ(lOnRequest.asClass(), dcc_X);
  EXPECT_FALSE(lOnRequest.asInteger().vAssigned);
  lOnRequest.SetAsInteger(TAtomarInteger::Create(qint32(3)));
  EXPECT_EQ(lOnRequest.DCType(), dcDays);
  // Three days are more than class A's two, so the next class, B with its five, is the match.
  EXPECT_EQ(lOnRequest.asClass(), dcc_B);
}

TEST(DeliveryClass, TypeAndClassSettersResetTheOtherPart) {
  tDeliveryClass lClass = DaysOf(12);
  // Setting the type it already has keeps the 12 days; a change of type is what resets the value.
  lClass.SetDCType(dcDays);
  EXPECT_EQ(lClass.asDays(), 12);
  lClass.SetDCClass(dcc_A);
  EXPECT_EQ(lClass.DCType(), dcClass);
  EXPECT_EQ(lClass.asDays(), 2);
  lClass.SetDCType(dcNone);
  EXPECT_EQ(lClass.DCClass(), dcc_None);
  EXPECT_EQ(lClass.asDays(), 0);
  EXPECT_EQ(lClass.asClass(), dcc_None);
  lClass.SetAsDays(4);
  // DCClass returns the stored class, which stays empty for a day count, while asClass works it
  // out from the days: 4 is above A's 2 and within B's 5.
  EXPECT_EQ(lClass.DCClass(), dcc_None);
  EXPECT_EQ(lClass.asClass(), dcc_B);
  EXPECT_EQ(tDeliveryClass::DCClassCount(), 6);
}

TEST(DeliveryClass, ShownTexts) {
  // Zero days and anything above 1000 are shown as on request, while an explicit dcc_None shows
  // nothing. With the class-only flag the letter keeps its padding blank, and day counts and X
  // show an empty text.
  const struct {
    tDeliveryClass vClass;
    const char* vText;
  } lCases[] = {
      {DaysOf(0), "Auf Anfrage"},
      {DaysOf(1001), "Auf Anfrage"},
      {DaysOf(1), "1 Tag"},
      {DaysOf(12), "12 Tage"},
      {DaysOf(1000), "1000 Tage"},
      {ClassOf(dcc_P), "P (1 Tag)"},
      {ClassOf(dcc_B), "B (5 Tage)"},
      {ClassOf(dcc_X), "(Auf Anfrage)"},
      {ClassOf(dcc_None), ""},
      {ClassOf(dcc_B, true), "B "},
      {ClassOf(dcc_X, true), ""},
      {DaysOf(12, true), ""},
      {tDeliveryClass(false), "Auf Anfrage"},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vText);
    EXPECT_EQ(c.vClass.asShownText(), Q(c.vText));
  }
  tDeliveryClass lEnglish = ClassOf(dcc_B);
  lEnglish.SetOnGetLangString([](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    // A language other than the empty one would put "?" into the text and fail the comparison
    // below.
    if (!pLangISO.isEmpty()) return QStringLiteral("?");
    return pKey == QLatin1String("IDDeliveryClass_Days") ? QStringLiteral("days") : pDefault;
  });
  EXPECT_EQ(lEnglish.asShownText(), QStringLiteral("B (5 days)"));
}

TEST(DeliveryClass, DayBorders) {
  // Working days are the base: B's 5 become 7 calendar days and 12 become 16. The low border of a
  // class starts one day after the class before it: X begins at 43 because D's 30 working days
  // make six weeks, or 42 days. A plain day count has no range, so low and high are both 16.
  const struct {
    const char* vName;
    tDeliveryClass vClass;
    tDeliveryClassWeekTypes vWeekType;
    bool vLow;
    int vDays;
  } lCases[] = {
      {"B", ClassOf(dcc_B), dcdWeekday, false, 7},
      {"B working days", ClassOf(dcc_B), dcdWorkday, false, 5},
      {"B low", ClassOf(dcc_B), dcdWeekday, true, 4},
      {"A low", ClassOf(dcc_A), dcdWeekday, true, 1},
      {"P low", ClassOf(dcc_P), dcdWeekday, true, 0},
      {"C low working days", ClassOf(dcc_C), dcdWorkday, true, 6},
      {"X", ClassOf(dcc_X), dcdWeekday, false, 99999},
      {"X low", ClassOf(dcc_X), dcdWeekday, true, 43},
      {"no class counts as X", tDeliveryClass(false), dcdWorkday, false, 99999},
      {"12 days as calendar days", DaysOf(12), dcdWeekday, false, 16},
      {"12 days low", DaysOf(12), dcdWeekday, true, 16},
      {"12 working days", DaysOf(12), dcdWorkday, false, 12},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    EXPECT_EQ(c.vClass.GetDaysBorder(c.vWeekType, c.vLow), c.vDays);
  }
}

TEST(DeliveryClass, ClassFromAPeriod) {
  const struct {
    int vDays;
    int vWeeks;
    int vMonth;
    tDeliveryClassWeekTypes vWeekType;
    tDeliveryClasses vClass;
  } lCases[] = {
      {0, 2, 0, dcdWeekday, dcc_C}, {0, 2, 0, dcdWorkday, dcc_C}, {1, 0, 0, dcdWeekday, dcc_P},
      {3, 0, 0, dcdWeekday, dcc_A}, {3, 0, 0, dcdWorkday, dcc_B}, {0, 0, 1, dcdWeekday, dcc_D},
      {0, 0, 2, dcdWeekday, dcc_X},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(testing::Message() << c.vDays << "/" << c.vWeeks << "/" << c.vMonth << "/" << c.vWeekType);
    tDeliveryClass lClass(false);
    lClass.SetClassBy(c.vDays, c.vWeeks, c.vMonth, c.vWeekType);
    EXPECT_EQ(lClass.DCType(), dcClass);
    EXPECT_EQ(lClass.asClass(), c.vClass);
  }
  // Beyond every border nothing changes.
  tDeliveryClass lKept = DaysOf(4);
  lKept.SetClassBy(100000, 0, 0, dcdWorkday);
  EXPECT_EQ(lKept.DCType(), dcDays);
  EXPECT_EQ(lKept.asDays(), 4);
}

TEST(DeliveryClass, DeliveryDatesFromAStartDate) {
  // 2024-03-04 is a Monday.
  const tDeliveryClass lClass = ClassOf(dcc_B);
  // The minimum date adds B's low border of 4 days and drops the time of day, giving midnight on 8
  // March. The secure date adds the full 7 days and keeps 15:00.
  EXPECT_DOUBLE_EQ(lClass.GetMinimumDeliveryDate(At(2024, 3, 4, 15)), At(2024, 3, 8));
  EXPECT_DOUBLE_EQ(lClass.GetSecureDeliveryDate(At(2024, 3, 4, 15)), At(2024, 3, 11, 15));
  // P's low border is 0, so the result is midnight of the start day itself, which is earlier than
  // the start time.
  EXPECT_DOUBLE_EQ(ClassOf(dcc_P).GetMinimumDeliveryDate(At(2024, 3, 4, 15)), At(2024, 3, 4));
}

TEST(DeliveryClass, CheckDeliveryDateAgainstTheClock) {
  const TDateTime lNow = At(2024, 3, 4, 15);
  // The border is checked in whole days: 11 March at midnight counts as a week after 4 March
  // 15:00. For P the time matters too, so 10:00 on the same day is already past. X needs 43 days,
  // which 1 May meets with 58, but a secure date would need 99999.
  const struct {
    const char* vName;
    tDeliveryClasses vClass;
    TDateTime vDate;
    bool vSecure;
    bool vResult;
  } lCases[] = {
      // Class B: at least 4 days ahead, 7 for a secure date.
      {"B on its low border", dcc_B, At(2024, 3, 8), false, true},
      {"B a day short", dcc_B, At(2024, 3, 7, 23), false, false},
      {"B secure on its low border", dcc_B, At(2024, 3, 8), true, false},
      {"B secure after a week", dcc_B, At(2024, 3, 11), true, true},
      // Class P may deliver today, but not in the past.
      {"P later today", dcc_P, At(2024, 3, 4, 18), false, true},
      {"P earlier today", dcc_P, At(2024, 3, 4, 10), false, false},
      {"P yesterday", dcc_P, At(2024, 3, 3, 18), false, false},
      {"X far ahead", dcc_X, At(2024, 5, 1), false, true},
      {"X secure", dcc_X, At(2024, 5, 1), true, false},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vName);
    tDeliveryClass lClass = ClassOf(c.vClass);
    // The fixed clock must be set before the check, otherwise the outcome would depend on the day
    // the test runs.
    lClass.SetNowFunc([lNow] { return lNow; });
    EXPECT_EQ(lClass.CheckDeliveryDate(c.vDate, c.vSecure), c.vResult);
  }
}
