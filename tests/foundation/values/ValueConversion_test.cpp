/*
 * Compares the conversions between doubles, Currency, TDateTime, QVariant and text with tables of
 * fixed inputs and results. The text conversions get their settings as an argument, german() or a
 * locale built on the spot, so their results do not hang on the set that InitFormatSettings
 * installs for the whole program. Currency results are compared as scaled integers, 10000 to the
 * unit, which needs no floating-point tolerance. The test that switches the program-wide settings,
 * also under a reading thread, puts the German set back at its end.
 */
#include "foundation/values/ValueConversion.h"

#include <gtest/gtest.h>

#include <QThread>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>

namespace {

// Built on the first call and shared from then on. The object is separate from the one
// FormatSettings() returns, so a test that calls InitFormatSettings leaves these expectations
// alone.
const TFormatSettings& german() {
  static const TFormatSettings fs = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  return fs;
}

TEST(FormatSettingsTest, GermanAndCLocale) {
  const TFormatSettings& de = german();
  EXPECT_EQ(de.DecimalSeparator, QLatin1Char(','));
  EXPECT_EQ(de.ThousandSeparator, QLatin1Char('.'));
  EXPECT_EQ(de.DateSeparator, QLatin1Char('.'));
  EXPECT_EQ(de.TimeSeparator, QLatin1Char(':'));
  EXPECT_EQ(de.ShortDateFormat, QStringLiteral("dd.MM.yyyy"));  // four-digit year
  EXPECT_EQ(de.LongTimeFormat, QStringLiteral("HH:mm:ss"));     // no time zone

  // The same settings read the text and write it again, so the year-first pattern has to work in
  // both directions.
  const TFormatSettings c = TFormatSettings::FromLocale(QLocale::c());
  EXPECT_EQ(c.ShortDateFormat, QStringLiteral("yyyy-MM-dd"));
  TDateTime v = 0;
  ASSERT_TRUE(TryStrToDateTime(QStringLiteral("2016-01-17"), v, c));
  EXPECT_EQ(DateToStr(v, c), QStringLiteral("2016-01-17"));
}

// A reference to the settings stays as it was when another thread (or a
// test) changes them: the change is a new object for later readers.
TEST(FormatSettingsTest, AChangeLeavesReferencesInUseAsTheyWere) {
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  // This reference is held across the next InitFormatSettings. Reading the comma through it
  // afterwards shows that the old object is neither overwritten nor released, while a fresh
  // FormatSettings() call already gives the point.
  const TFormatSettings& lBefore = FormatSettings();
  InitFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(lBefore.DecimalSeparator, QLatin1Char(','));
  EXPECT_EQ(FormatSettings().DecimalSeparator, QLatin1Char('.'));

  // Readers on another thread see one whole set or the other, never a mix.
  std::atomic<bool> lStop = false;
  // The reader thread only counts mismatches; the count is judged on the main thread once wait()
  // has returned.
  std::atomic<int> lMixed = 0;
  std::unique_ptr<QThread> lReader(QThread::create([&] {
    while (!lStop) {
      // One reference serves both the formatting and the expected text. A second FormatSettings()
      // call in the same round could return a newer set, and a proper switch in between would then
      // be counted as a mix.
      const TFormatSettings& lFS = FormatSettings();
      const QString lText = FloatToStr(1.5, lFS);
      if (lText != (lFS.DecimalSeparator == QLatin1Char(',') ? "1,5" : "1.5")) ++lMixed;
    }
  }));
  lReader->start();
  for (int i = 0; i < 200; ++i)
    InitFormatSettings(i % 2 ? QLocale(QLocale::German, QLocale::Germany) : QLocale(QLocale::English));
  // Has to come before the wait, because the reader loops until it sees this flag.
  lStop = true;
  ASSERT_TRUE(lReader->wait(10000));
  EXPECT_EQ(lMixed, 0);
  // The last round, i = 199, is odd and installs German already. This call keeps that end state
  // even if the number of rounds changes.
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
}

TEST(CurrencyTest, FromDoubleRoundsAndChecksTheRange) {
  struct Case {
    double in;
    bool ok;
    qint64 scaled;
  } cases[] = {
      {12.5, true, 125000},
      {1.23456, true, 12346},
      {-1.23456, true, -12346},
      {1e15, false, 0},
      {-9.3e14, false, 0},
      {std::nan(""), false, 0},
      {std::numeric_limits<double>::infinity(), false, 0},
  };
  for (const Case& c : cases) {
    // The start value 7 is none of the expected results, so a call that reports success without
    // storing anything is noticed.
    Currency v = Currency::FromScaled(7);
    EXPECT_EQ(Currency::TryFromDouble(c.in, v), c.ok) << c.in;
    if (c.ok) {
      EXPECT_EQ(v.Scaled(), c.scaled) << c.in;
    }
  }
  // FromDouble has no way to report failure: a value that is too large ends at the upper bound,
  // and NaN becomes 0.
  EXPECT_EQ(Currency::FromDouble(1e300).Scaled(), std::numeric_limits<qint64>::max());
  EXPECT_EQ(Currency::FromDouble(std::nan("")).Scaled(), 0);
}

// A sum or difference outside qint64 stays at the bound it crossed instead of wrapping to the
// other sign.
TEST(CurrencyTest, ArithmeticSaturates) {
  const Currency max = Currency::FromScaled(std::numeric_limits<qint64>::max());
  const Currency min = Currency::FromScaled(std::numeric_limits<qint64>::min());
  EXPECT_EQ(max + Currency::FromScaled(1), max);
  EXPECT_EQ(min - Currency::FromScaled(1), min);
  EXPECT_EQ(Currency::FromScaled(15000) + Currency::FromScaled(-5000), Currency::FromScaled(10000));
  EXPECT_LT(Currency::FromScaled(1), Currency::FromScaled(2));
  EXPECT_DOUBLE_EQ(Currency::FromScaled(125000).ToDouble(), 12.5);
}

// The result is value × mul ÷ div, rounded once at the end. A tie needs a remainder of exactly
// half the divisor, so thirds do not meet the even rule and go to the nearer integer. A zero
// divisor gives 0, not an error.
TEST(CurrencyTest, MulDivIsExactAndRoundsHalvesToEven) {
  const qint64 kMax = std::numeric_limits<qint64>::max();
  const qint64 kMin = std::numeric_limits<qint64>::min();
  struct {
    qint64 value, mul, div, result;
  } cases[] = {
      {250000, 1, 100, 2500},    // 25.00 per 100 pieces: 0.25 a piece
      {3333, 3, 1, 9999},        // 0.3333 × 3
      {5, 1, 2, 2},              // 2.5 → 2
      {15, 1, 2, 8},             // 7.5 → 8
      {-5, 1, 2, -2},            // -2.5 → -2
      {-15, 1, 2, -8},           // -7.5 → -8
      {7, 1, -2, -4},            // -3.5 → -4, divisor sign moved up
      {1, 1, 3, 0},              // below a half
      {2, 1, 3, 1},              // above a half
      {kMax, kMax, kMax, kMax},  // the product needs more than 64 bits
      {kMax, 2, 1, kMax},        // saturates
      {kMin, 2, 1, kMin},
      {123, 4, 0, 0},  // no divisor
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MulDivHalfEven(c.value, c.mul, c.div), c.result) << c.value << " " << c.mul << " " << c.div;
  }
  // The factor and the divisor are plain integers here, not amounts scaled by 10000.
  EXPECT_EQ(CurrMulDiv(Currency::FromScaled(250000), 1, 100), Currency::FromScaled(2500));
}

// The general form has no thousand separators and stops at 15 significant digits. The number form
// groups and pads to the wanted decimals, but falls back to the general form for a value as large
// as 1.2e17. The amount -1234567.25 is exact in binary, so its last digit shows that ties go away
// from zero: ,3 and not ,2.
TEST(ValueTextTest, FloatForms) {
  struct Case {
    double in;
    const char* general;
    int decimals;
    const char* number;
  } cases[] = {
      {1234.5, "1234,5", 2, "1.234,50"},
      {-1234567.25, "-1234567,25", 1, "-1.234.567,3"},
      {0.1, "0,1", 20, "0,100000000000000000"},  // at most 18 decimals, no binary noise
      {999.995, "999,995", 2, "1.000,00"},
      {0.0004, "0,0004", 2, "0,00"},
      {123456789012345678.0, "1,23456789012346E17", 2, "1,23456789012346E17"},
      {0, "0", 3, "0,000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FloatToStr(c.in, german()), QString::fromUtf8(c.general)) << c.in;
    EXPECT_EQ(FormatFloatNumber(c.in, c.decimals, german()), QString::fromUtf8(c.number)) << c.in;
  }
  EXPECT_EQ(FloatToStr(std::nan(""), german()), QStringLiteral("NAN"));
  EXPECT_EQ(FloatToStr(-std::numeric_limits<double>::infinity(), german()), QStringLiteral("-INF"));
}

// Thousand separators are not accepted on input, so "1.000" fails instead of being read as 1 or
// 1000. Digits may be absent on one side of the comma, but an exponent sign needs digits after it.
TEST(ValueTextTest, TextToNumbers) {
  struct Case {
    const char* in;
    bool ok;
    double value;
  } cases[] = {
      {"1,5", true, 1.5},        {",5", true, 0.5},   {"5,", true, 5},    {"+2", true, 2},
      {"-1,5e-2", true, -0.015}, {"1.000", false, 0}, {"1,5e", false, 0}, {"", false, 0},
      {"-", false, 0},           {"1 5", false, 0},   {"١٢", false, 0},  // only ASCII digits
  };
  for (const Case& c : cases) {
    double v = -1;
    EXPECT_EQ(TryStrToFloat(QString::fromUtf8(c.in), v, german()), c.ok) << c.in;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.in;
    }
    // The currency parser has to accept and refuse the same texts as the float parser. For
    // "-1,5e-2" the value -0.015 becomes -150 scaled.
    Currency cv;
    EXPECT_EQ(TryStrToCurr(QString::fromUtf8(c.in), cv, german()), c.ok) << c.in;
    if (c.ok) {
      EXPECT_EQ(cv.Scaled(), std::llround(c.value * 10000)) << c.in;
    }
  }
  // A huge exponent alone is no overflow, since zero stays zero. The last text scales to 19999.5
  // and becomes 20000, which is both the even neighbour and the one away from zero.
  Currency big;
  EXPECT_FALSE(TryStrToCurr(QStringLiteral("1e30"), big, german()));
  EXPECT_TRUE(TryStrToCurr(QStringLiteral("0e99999"), big, german()));
  EXPECT_EQ(big.Scaled(), 0);
  EXPECT_TRUE(TryStrToCurr(QStringLiteral("1,99995"), big, german()));
  EXPECT_EQ(big.Scaled(), 20000);
}

TEST(ValueTextTest, DatesAndTimes) {
  const TFormatSettings us = TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  TDateTime v = 0;
  ASSERT_TRUE(TryStrToDateTime(QStringLiteral("1/17/2016 2:30 PM"), v, us));
  EXPECT_EQ(DateTimeToQDateTime(v), QDateTime(QDate(2016, 1, 17), QTime(14, 30)));
  // Twelve AM is hour 0 of the same day, and an hour above 12 together with PM is refused.
  ASSERT_TRUE(TryStrToDateTime(QStringLiteral("1/17/2016 12:00 AM"), v, us));
  EXPECT_EQ(DateTimeToQDateTime(v), QDateTime(QDate(2016, 1, 17), QTime(0, 0)));
  EXPECT_FALSE(TryStrToDateTime(QStringLiteral("1/17/2016 13:00 PM"), v, us));
  EXPECT_FALSE(TryStrToDateTime(QStringLiteral("17.01.2016 14"), v, german()));  // an hour needs minutes

  ASSERT_TRUE(TryStrToDateTime(QStringLiteral("17.01.2016 14:30:05,250"), v, german()));
  EXPECT_EQ(DateTimeToQTime(v), QTime(14, 30, 5, 250));

  // Day and month alone take the current year.
  ASSERT_TRUE(TryStrToDateTime(QStringLiteral("17.01"), v, german()));
  EXPECT_EQ(DateTimeToQDate(v), QDate(QDate::currentDate().year(), 1, 17));
}

// Day 0 is 30 December 1899, the whole part counts days from there, and the fraction is the time
// of day.
TEST(ValueTextTest, DayNumbers) {
  TDateTime v = 0;
  ASSERT_TRUE(TryEncodeDate(2016, 1, 17, v));
  EXPECT_EQ(v, 42386);
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, v));
  EXPECT_FALSE(TryEncodeDate(2016, 2, 30, v));
  EXPECT_EQ(DateTimeToQDate(0), QDate(1899, 12, 30));
  // Milliseconds round as a whole: a hair before midnight is the next day.
  EXPECT_EQ(DateTimeToQDate(42386.9999999999), QDate(2016, 1, 18));
  // A negative value keeps its day; the fraction is still a time of day.
  EXPECT_EQ(DateTimeToQDate(-1.25), QDate(1899, 12, 29));
  // The fraction counts forward from midnight by its absolute value: -1.25 is day -1 at 6:00.
  // Rounding down to -2 would give 18:00 on the day before.
  EXPECT_EQ(DateTimeToQTime(-1.25), QTime(6, 0));
  EXPECT_FALSE(DateTimeToQDate(1e12).isValid());
  EXPECT_EQ(QDateTimeToDateTime(QDateTime(QDate(2016, 1, 17), QTime(18, 0))), 42386.75);
  // A whole day number is written without a time; .75 of a day adds 18:00:00.
  EXPECT_EQ(DateTimeToStr(42386, german()), QStringLiteral("17.01.2016"));
  EXPECT_EQ(DateTimeToStr(42386.75, german()), QStringLiteral("17.01.2016 18:00:00"));
}

TEST(VariantTest, KindsAndTexts) {
  EXPECT_TRUE(VarIsEmpty(QVariant()));
  EXPECT_FALSE(VarIsNull(QVariant()));
  EXPECT_TRUE(VarIsNull(VarNull()));
  EXPECT_FALSE(VarIsNull(QVariant(QString())));  // an empty text is not null

  // The stored type and the range both count: 1 << 40 does not fit an int, and 1.0 is refused
  // although its value is whole.
  int n = 0;
  EXPECT_TRUE(VarIsInteger(QVariant(quint16(7)), n));
  EXPECT_EQ(n, 7);
  EXPECT_FALSE(VarIsInteger(QVariant(qulonglong(1) << 40), n));
  EXPECT_FALSE(VarIsInteger(QVariant(1.0), n));

  // Empty and null convert successfully to an empty text. The largest unsigned 64-bit value would
  // come out as -1 if it went through a signed type, and the two bytes are read as UTF-8.
  struct Case {
    const char* name;
    QVariant in;
    const char* text;
  } cases[] = {
      {"empty", QVariant(), ""},
      {"null", VarNull(), ""},
      {"int", QVariant(-12), "-12"},
      {"unsigned 64", QVariant(qulonglong(18446744073709551615ULL)), "18446744073709551615"},
      {"double", QVariant(0.5), "0,5"},
      {"currency", QVariant::fromValue(Currency::FromScaled(-15)), "-0,0015"},
      {"Boolean", QVariant(false), "False"},
      {"date-time", QVariant(QDateTime(QDate(2016, 1, 17), QTime(9, 5))), "17.01.2016 09:05:00"},
      {"date", QVariant(QDate(2016, 1, 17)), "17.01.2016"},
      {"bytes", QVariant(QByteArray("\xc3\xa4")), "ä"},
  };
  for (const Case& c : cases) {
    QString text;
    EXPECT_TRUE(TryVarToStr(c.in, text, german())) << c.name;
    EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.name;
  }
  // A list has no single text form, so the conversion reports failure.
  QString text;
  EXPECT_FALSE(TryVarToStr(QVariant(QVariantList{1, 2}), text, german()));
}

}  // namespace
