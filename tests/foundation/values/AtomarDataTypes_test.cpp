/*
 * Pins down how the nullable value types convert between text, variants and native values under
 * German number and date formats. Most tests run a table of inputs through Create and compare the
 * assigned flag together with the stored value, because a refused input must leave both in a known
 * state. Further tests cover output texts, equality and currency addition. The format settings are
 * shared by the conversions, so the fixture sets them before each test and the locale test
 * switches them while it runs.
 */
#include "foundation/values/AtomarDataTypes.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSize>
#include <limits>

namespace {

// The scaled integer counts ten-thousandths, so 12345000 stands for 1234.5 and 1 for 0.0001.
// Building amounts this way keeps binary rounding out of the expected values.
Currency cur(qint64 pScaled) { return Currency::FromScaled(pScaled); }

// Number and date texts below are German: "1.234,5", "17.01.2016".
class AtomarTest : public ::testing::Test {
 protected:
  // Runs before each test, so a locale set by one test cannot change the results of the next.
  void SetUp() override { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }
};

// ---- TAtomarString ----------------------------------------------------------

TEST_F(AtomarTest, StringUnassignedAndEmptyAreDifferent) {
  // A null QString still counts as a given text: the value is assigned but HasValue is false. The
  // difference survives in the variant, which is a string here and invalid for an unassigned
  // value.
  const TAtomarString empty = TAtomarString::Create(QString());
  const TAtomarString unassigned;
  EXPECT_TRUE(empty.vAssigned);
  EXPECT_FALSE(empty.HasValue());
  EXPECT_FALSE(unassigned.vAssigned);
  EXPECT_FALSE(empty.IsEqual(unassigned));
  EXPECT_FALSE(unassigned.IsEqual(empty));
  EXPECT_TRUE(TAtomarString::Create("x").HasValue());
  EXPECT_FALSE(unassigned.GetAsVariant().isValid());
  EXPECT_EQ(empty.GetAsVariant().metaType().id(), QMetaType::QString);
}

TEST_F(AtomarTest, StringEquality) {
  TAtomarString a, b;
  a.vValue = QStringLiteral("left over");
  b.vValue = QStringLiteral("other");
  EXPECT_TRUE(a.IsEqual(b));  // both unassigned, stored texts do not count
  EXPECT_TRUE(TAtomarString::Create("abc").IsEqual(TAtomarString::Create("abc")));
  EXPECT_FALSE(TAtomarString::Create("abc").IsEqual(TAtomarString::Create("ABC")));
}

TEST_F(AtomarTest, StringFromVariant) {
  // Non-text variants are converted with the current format settings, so 2.5 becomes "2,5", and a
  // currency gets no thousands separator. A QSize has no text form and leaves the value unassigned
  // instead of assigned and empty.
  struct Case {
    const char* name;
    QVariant in;
    bool assigned;
    QString text;
  } cases[] = {
      {"empty", QVariant(), false, ""},
      {"null", VarNull(), false, ""},
      {"text", QVariant(QStringLiteral("Öl")), true, "Öl"},
      {"empty text", QVariant(QString()), true, ""},
      {"integer", QVariant(42), true, "42"},
      {"double", QVariant(2.5), true, "2,5"},
      {"Boolean", QVariant(true), true, "True"},
      {"currency", QVariant::fromValue(cur(12345000)), true, "1234,5"},
      {"no text form", QVariant(QSize(1, 2)), false, ""},
  };
  for (const Case& c : cases) {
    const TAtomarString s = TAtomarString::Create(c.in);
    EXPECT_EQ(s.vAssigned, c.assigned) << c.name;
    EXPECT_EQ(s.vValue, c.text) << c.name;
  }
}

// ---- TAtomarInteger ---------------------------------------------------------

TEST_F(AtomarTest, IntegerFromText) {
  // The whole text must be a decimal integer once outer blanks are removed. 2147483648 is one
  // above the 32-bit maximum and is refused rather than wrapped to a negative number; "1,5" is not
  // cut to 1, and hexadecimal is not read.
  struct Case {
    const char* in;
    bool assigned;
    qint32 value;
  } cases[] = {
      {"12", true, 12},         {"-7", true, -7},
      {" 42 ", true, 42},       {"-2147483648", true, std::numeric_limits<qint32>::min()},
      {"2147483648", false, 0}, {"", false, 0},
      {"abc", false, 0},        {"1,5", false, 0},
      {"0x10", false, 0},
  };
  for (const Case& c : cases) {
    const TAtomarInteger i = TAtomarInteger::Create(QString::fromUtf8(c.in));
    EXPECT_EQ(i.vAssigned, c.assigned) << c.in;
    EXPECT_EQ(i.vValue, c.value) << c.in;
    // Going back to text gives the trimmed input, while a refused input gives an empty text and
    // not "0".
    EXPECT_EQ(i.GetAsString(), c.assigned ? QString::fromUtf8(c.in).trimmed() : QString()) << c.in;
  }
}

TEST_F(AtomarTest, IntegerFromVariant) {
  // A conversion is accepted only when nothing is lost: 3.0 becomes 3, but 3.5 and 5000000000
  // leave the value unassigned. A Boolean is refused although it could be read as 1.
  struct Case {
    const char* name;
    QVariant in;
    bool assigned;
    qint32 value;
  } cases[] = {
      {"empty", QVariant(), false, 0},
      {"null", VarNull(), false, 0},
      {"int", QVariant(5), true, 5},
      {"64-bit in range", QVariant(qlonglong(7)), true, 7},
      {"64-bit out of range", QVariant(qlonglong(5000000000LL)), false, 0},
      {"whole double", QVariant(3.0), true, 3},
      {"fractional double", QVariant(3.5), false, 0},
      {"text", QVariant(QStringLiteral("12")), true, 12},
      {"Boolean", QVariant(true), false, 0},
  };
  for (const Case& c : cases) {
    const TAtomarInteger i = TAtomarInteger::Create(c.in);
    EXPECT_EQ(i.vAssigned, c.assigned) << c.name;
    EXPECT_EQ(i.vValue, c.value) << c.name;
  }
  EXPECT_FALSE(TAtomarInteger().GetAsVariant().isValid());
  EXPECT_EQ(TAtomarInteger::Create(9).GetAsVariant(), QVariant(9));
}

TEST_F(AtomarTest, IntegerEquality) {
  TAtomarInteger a, b;
  // Different numbers are left behind in two unassigned values to show that equality looks at the
  // flag first. An unassigned value also differs from an assigned 0.
  a.vValue = 1;
  b.vValue = 2;
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(TAtomarInteger::Create(0)));
  EXPECT_TRUE(TAtomarInteger::Create(3).IsEqual(TAtomarInteger::Create(3)));
  EXPECT_FALSE(TAtomarInteger::Create(3).IsEqual(TAtomarInteger::Create(4)));
}

// ---- TAtomarFloat -----------------------------------------------------------

TEST_F(AtomarTest, FloatFromText) {
  // Thousands separators are dropped without checking the grouping, which is why "1.5" reads as
  // 15. A second decimal comma makes the text invalid, and "1e400" is refused because it exceeds
  // the range of a double.
  struct Case {
    const char* in;
    bool assigned;
    double value;
  } cases[] = {
      {"1.234,5", true, 1234.5}, {"1,5", true, 1.5},   {"1.5", true, 15},  // the full stop is a thousands
                                                                           // separator here
      {"-0,25", true, -0.25},    {" 2,5 ", true, 2.5}, {"1,5E3", true, 1500}, {"", false, 0},
      {"abc", false, 0},         {"1,5,5", false, 0},  {"1e400", false, 0},
  };
  for (const Case& c : cases) {
    const TAtomarFloat f = TAtomarFloat::Create(QString::fromUtf8(c.in));
    EXPECT_EQ(f.vAssigned, c.assigned) << c.in;
    EXPECT_DOUBLE_EQ(f.vValue, c.value) << c.in;
  }
}

TEST_F(AtomarTest, FloatWithOwnDecimalCharacter) {
  // With the full stop passed as decimal character, "1.5" is 1.5 and not 15 as under the German
  // settings. Two of them, as in "1.2.3", leave the value unassigned.
  EXPECT_DOUBLE_EQ(TAtomarFloat::Create("1.5", ".").vValue, 1.5);
  EXPECT_DOUBLE_EQ(TAtomarFloat::Create("1234.75", ".").vValue, 1234.75);
  EXPECT_DOUBLE_EQ(TAtomarFloat::Create("2,5", ",").vValue, 2.5);
  EXPECT_FALSE(TAtomarFloat::Create("1.2.3", ".").vAssigned);
}

TEST_F(AtomarTest, FloatAsText) {
  // The plain text form has no thousands separators and at most 15 significant digits, so 1/3 ends
  // after fifteen threes. Very large or small numbers switch to an exponent: 0.00001 is still
  // written out, 1.5e-7 is not.
  struct Case {
    double in;
    const char* text;
  } cases[] = {
      {1234.5, "1234,5"}, {0.1, "0,1"},       {100, "100"},         {-2.5, "-2,5"},
      {1e20, "1E20"},     {1.5e-7, "1,5E-7"}, {0.00001, "0,00001"}, {1.0 / 3, "0,333333333333333"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TAtomarFloat::Create(c.in).GetAsString(), QString::fromUtf8(c.text)) << c.in;
  EXPECT_EQ(TAtomarFloat().GetAsString(), QString());
}

TEST_F(AtomarTest, FloatFormatted) {
  // Exact halves go away from zero, so 2.5 gives "3" and -2.5 gives "-3". A result that rounds to
  // zero loses its minus sign, as -0.001 does at two places. A count of -1 does not round to tens:
  // 7 stays "7".
  struct Case {
    double in;
    int places;
    const char* text;
  } cases[] = {
      {1234.5, 2, "1.234,50"},
      {2.45, 0, "2"},  // rounded once, to the places asked for (not 2.5 first, then 3)
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {2.45, 1, "2,5"},
      {0.125, 2, "0,13"},
      {1234567.891, 1, "1.234.567,9"},
      {-0.001, 2, "0,00"},
      {7, -1, "7"},
      {1e300, 2, ""},  // does not fit the rounding range: no text instead of an error
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TAtomarFloat::Create(c.in).ValueAsStrF(c.places), QString::fromUtf8(c.text))
        << c.in << " " << c.places;
  }
  // Passing a decimal character also removes the thousands separators: 1234.5 becomes "1234.50",
  // not "1,234.50". Without a number of places the digits are left as they are.
  EXPECT_EQ(TAtomarFloat::Create(1234.5).ValueAsStrF(2, QStringLiteral(".")), QStringLiteral("1234.50"));
  EXPECT_EQ(TAtomarFloat::Create(1234.5).ValueAsStrF(QStringLiteral(".")), QStringLiteral("1234.5"));
  EXPECT_EQ(TAtomarFloat().ValueAsStrF(2), QString());
  EXPECT_EQ(TAtomarFloat().ValueAsStrF(QStringLiteral(".")), QString());
}

TEST_F(AtomarTest, FloatDigitsAndVariants) {
  EXPECT_FALSE(TAtomarFloat::Create(2.0).HasDigits());
  EXPECT_TRUE(TAtomarFloat::Create(2.5).HasDigits());
  TAtomarFloat unassigned;
  // HasDigits looks only at the stored number and ignores the assigned flag, so callers that care
  // must check the flag themselves.
  unassigned.vValue = 0.5;
  EXPECT_TRUE(unassigned.HasDigits());

  // Text goes through the same German parsing as above, and a currency is converted by its amount:
  // scaled 125000 arrives as 12.5, not as 125000.
  struct Case {
    const char* name;
    QVariant in;
    bool assigned;
    double value;
  } cases[] = {
      {"empty", QVariant(), false, 0},
      {"null", VarNull(), false, 0},
      {"double", QVariant(2.5), true, 2.5},
      {"int", QVariant(3), true, 3},
      {"text", QVariant(QStringLiteral("1.234,5")), true, 1234.5},
      {"currency", QVariant::fromValue(cur(125000)), true, 12.5},
      {"bad text", QVariant(QStringLiteral("x")), false, 0},
  };
  for (const Case& c : cases) {
    const TAtomarFloat f = TAtomarFloat::Create(c.in);
    EXPECT_EQ(f.vAssigned, c.assigned) << c.name;
    EXPECT_DOUBLE_EQ(f.vValue, c.value) << c.name;
  }
  EXPECT_EQ(TAtomarFloat::Create(2.5).GetAsVariant(), QVariant(2.5));
}

// ---- TAtomarCurrency --------------------------------------------------------

TEST_F(AtomarTest, CurrencyFromText) {
  // Text that is no usable amount, including an empty one, marks the price as on request and
  // leaves it unassigned; a single NUL character sets neither flag. Rounding to four decimals goes
  // to the even neighbour: 0,00005 is half a unit and becomes 0, 0,00015 is one and a half and
  // becomes 2. The range is that of the 64-bit scaled value, so 922337203685477,5808 is one unit
  // too large, while its negative just fits.
  struct Case {
    QString in;
    bool assigned;
    bool onRequest;
    qint64 scaled;
  } cases[] = {
      {QStringLiteral("12,50"), true, false, 125000},
      {QStringLiteral("1.234,5"), true, false, 12345000},
      {QStringLiteral("-3"), true, false, -30000},
      {QStringLiteral("0,00005"), true, false, 0},  // beyond four decimals: half to even
      {QStringLiteral("0,00015"), true, false, 2},
      {QStringLiteral("922.337.203.685.477,5807"), true, false, std::numeric_limits<qint64>::max()},
      {QStringLiteral("-922337203685477,5808"), true, false, std::numeric_limits<qint64>::min()},
      {QStringLiteral("922337203685477,5808"), false, true, 0},
      {QString(), false, true, 0},
      {QStringLiteral("auf Anfrage"), false, true, 0},
      {QString(QChar(0)), false, false, 0},
  };
  for (const Case& c : cases) {
    const TAtomarCurrency a = TAtomarCurrency::Create(c.in);
    EXPECT_EQ(a.vAssigned, c.assigned) << c.in.toStdString();
    EXPECT_EQ(a.vOnRequest, c.onRequest) << c.in.toStdString();
    EXPECT_EQ(a.vValue.Scaled(), c.scaled) << c.in.toStdString();
  }
  EXPECT_EQ(TAtomarCurrency::Create("1234.5", ".").vValue, cur(12345000));
}

TEST_F(AtomarTest, CurrencyFromEmptyTextHasNoTextAndNoVariant) {
  const TAtomarCurrency a = TAtomarCurrency::Create(QString());
  EXPECT_EQ(a.GetAsString(), QString());
  EXPECT_EQ(a.ValueAsStrF(QStringLiteral("EUR"), 2), QString());
  EXPECT_FALSE(a.GetAsVariant().isValid());
}

TEST_F(AtomarTest, CurrencyFromVariant) {
  // Three kinds of missing input have to stay apart. An invalid variant sets neither flag, a null
  // is assigned and on request, and an empty text is on request but not assigned. The double 12.5
  // must arrive as exactly 125000 units.
  struct Case {
    const char* name;
    QVariant in;
    bool assigned;
    bool onRequest;
    qint64 scaled;
  } cases[] = {
      {"empty", QVariant(), false, false, 0},
      {"null", VarNull(), true, true, 0},
      {"currency", QVariant::fromValue(cur(125000)), true, false, 125000},
      {"double", QVariant(12.5), true, false, 125000},
      {"int", QVariant(3), true, false, 30000},
      {"text", QVariant(QStringLiteral("1.234,5")), true, false, 12345000},
      {"empty text", QVariant(QString()), false, true, 0},
      {"no text form", QVariant(QSize(1, 2)), false, false, 0},
  };
  for (const Case& c : cases) {
    const TAtomarCurrency a = TAtomarCurrency::Create(c.in);
    EXPECT_EQ(a.vAssigned, c.assigned) << c.name;
    EXPECT_EQ(a.vOnRequest, c.onRequest) << c.name;
    EXPECT_EQ(a.vValue.Scaled(), c.scaled) << c.name;
  }
}

TEST_F(AtomarTest, CurrencyOnRequestHidesTheNumberButKeepsItInTheVariant) {
  TAtomarCurrency a = TAtomarCurrency::Create(cur(125000));
  // Setting the flag directly leaves the amount in place. The text forms turn empty, but the
  // variant still carries 12.5, so code that reads the variant sees the number. SetValue stores a
  // new amount and clears the flag.
  a.vOnRequest = true;
  EXPECT_EQ(a.GetAsString(), QString());
  EXPECT_EQ(a.ValueAsStrF(QStringLiteral("EUR"), 2), QString());
  EXPECT_EQ(a.GetAsVariant().value<Currency>(), cur(125000));
  a.SetValue(cur(10000));
  EXPECT_FALSE(a.vOnRequest);
  EXPECT_EQ(a.GetAsString(), QStringLiteral("1"));
}

TEST_F(AtomarTest, CurrencyAsText) {
  // Trailing zeros are dropped and no thousands separator is used. One negative unit shows that
  // the smallest amount keeps its four decimals and its sign.
  struct Case {
    qint64 scaled;
    const char* text;
  } cases[] = {{125000, "12,5"}, {12345000, "1234,5"}, {-1, "-0,0001"}, {30000, "3"}, {0, "0"}};
  for (const Case& c : cases) {
    EXPECT_EQ(TAtomarCurrency::Create(cur(c.scaled)).GetAsString(), QString::fromUtf8(c.text)) << c.scaled;
  }
}

TEST_F(AtomarTest, CurrencyFormatted) {
  // Scaled 10050 is 1.005, which a double can only hold slightly too low and might round to 1,00;
  // working on the integer gives 1,01. More than four places only append zeros, which must also
  // hold for the largest amount without overflow. An empty sign leaves no trailing blank, and -49
  // units round to "0,00" without a minus.
  struct Case {
    qint64 scaled;
    const char* sign;
    int places;
    const char* text;
  } cases[] = {
      {12345000, "EUR", 2, "1.234,50 EUR"},
      {12345000, "", 2, "1.234,50"},
      {-12345678, "EUR", 2, "-1.234,57 EUR"},
      {24500, "", 0, "2"},  // rounded once
      {25000, "", 0, "3"},
      {10050, "", 2, "1,01"},  // exact half away from zero, no binary error
      {12345000, "", 6, "1.234,500000"},
      {std::numeric_limits<qint64>::max(), "", 8, "922.337.203.685.477,58070000"},
      {-49, "", 2, "0,00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TAtomarCurrency::Create(cur(c.scaled)).ValueAsStrF(QString::fromUtf8(c.sign), c.places),
              QString::fromUtf8(c.text))
        << c.scaled << " " << c.places;
  }
  const TAtomarCurrency a = TAtomarCurrency::Create(cur(12345000));
  EXPECT_EQ(a.ValueAsStrF(QStringLiteral("EUR"), 2, QStringLiteral(".")), QStringLiteral("1234.50 EUR"));
  // The sign is not rewritten with the number.
  EXPECT_EQ(a.ValueAsStrF(QStringLiteral("Fr."), 2, QStringLiteral(",")), QStringLiteral("1234,50 Fr."));
  EXPECT_EQ(TAtomarCurrency().ValueAsStrF(QStringLiteral("EUR"), 2, QStringLiteral(".")), QString());
}

TEST_F(AtomarTest, CurrencyAdd) {
  // The operand holds a real amount of 5, so the test can tell whether it leaks into the sum. The
  // target must take over the on-request flag and keep its own 1.5 rather than become 6.5.
  TAtomarCurrency onRequest = TAtomarCurrency::Create(cur(50000));
  onRequest.vOnRequest = true;

  TAtomarCurrency a = TAtomarCurrency::Create(cur(15000));
  a.ADD(onRequest);
  EXPECT_TRUE(a.vOnRequest);
  EXPECT_EQ(a.vValue, cur(15000));
  // Once on request, a total ignores further amounts: 1.5 plus 1 stays 1.5, so the stored number
  // is then no complete sum.
  a.ADD(TAtomarCurrency::Create(cur(10000)));  // stays on request
  EXPECT_TRUE(a.vOnRequest);
  EXPECT_EQ(a.vValue, cur(15000));

  TAtomarCurrency sum;
  // Adding an unassigned value to an unassigned one gives an assigned zero. A total that starts
  // from a default object is therefore assigned after its first addition.
  sum.ADD(TAtomarCurrency());
  EXPECT_TRUE(sum.vAssigned);
  EXPECT_FALSE(sum.vOnRequest);
  EXPECT_EQ(sum.vValue, cur(0));

  TAtomarCurrency b = TAtomarCurrency::Create(cur(15000));
  b.ADD(TAtomarCurrency::Create(cur(22500)));
  EXPECT_EQ(b.vValue, cur(37500));
}

TEST_F(AtomarTest, CurrencyEquality) {
  const TAtomarCurrency one = TAtomarCurrency::Create(cur(10000));
  TAtomarCurrency req1 = one, req2 = TAtomarCurrency::Create(cur(20000));
  req1.vOnRequest = req2.vOnRequest = true;
  TAtomarCurrency unassigned1, unassigned2;
  // The second unassigned value gets both an amount and the on-request flag, which must not
  // matter. Assignment is compared first, then the on-request flag, and the amount counts only
  // when neither value is on request.
  unassigned2.vValue = cur(5);
  unassigned2.vOnRequest = true;

  EXPECT_TRUE(unassigned1.IsEqual(unassigned2));
  EXPECT_FALSE(one.IsEqual(unassigned1));
  EXPECT_TRUE(one.IsEqual(TAtomarCurrency::Create(cur(10000))));
  EXPECT_FALSE(one.IsEqual(TAtomarCurrency::Create(cur(10001))));
  EXPECT_FALSE(one.IsEqual(req1));
  EXPECT_TRUE(req1.IsEqual(req2));  // both on request, amounts do not count
}

// ---- TAtomarDateTime --------------------------------------------------------

TDateTime date(int y, int m, int d) {
  // A TDateTime counts days, with the time of day as the fraction. Day 1 is 31 December 1899, and
  // 17 January 2016 is day 42386.
  TDateTime v = 0;
  EXPECT_TRUE(TryEncodeDate(y, m, d, v));
  return v;
}

TEST_F(AtomarTest, DateFromInteger) {
  // The integer is read as yyyymmdd and must name a real calendar day, so 30 February, month 13,
  // zero and negative numbers are refused.
  struct Case {
    qint32 in;
    bool assigned;
  } cases[] = {{20160117, true},   {0, false},       {20160230, false}, {20161301, false},
               {-20160117, false}, {99991231, true}, {18991231, true}};
  for (const Case& c : cases) {
    const TAtomarDateTime d = TAtomarDateTime::Create(c.in);
    EXPECT_EQ(d.vAssigned, c.assigned) << c.in;
    // 18991231 is accepted as input but converts back to 0, because dates before 1900 have no
    // integer form; comparing it here would fail.
    if (c.assigned && c.in >= 19000101) {
      EXPECT_EQ(d.GetAsInteger(), c.in);
    }
  }
  EXPECT_EQ(TAtomarDateTime::Create(20160117).vValue, date(2016, 1, 17));
}

TEST_F(AtomarTest, DayZeroIsAssignedButHasNoDate) {
  // Day 0 passes as an assigned value, yet HasDate is false and its texts are empty. Code that
  // needs a real date must ask HasDate and not only the assigned flag.
  const TAtomarDateTime zero = TAtomarDateTime::Create(TDateTime(0));
  EXPECT_TRUE(zero.vAssigned);
  EXPECT_FALSE(zero.HasDate());
  EXPECT_EQ(zero.GetAsString(), QString());
  EXPECT_EQ(zero.ValueAsStrF(true), QString());
  EXPECT_EQ(zero.ValueAsUSDateStr(), QString());

  const TAtomarDateTime negative = TAtomarDateTime::Create(TDateTime(-1));
  EXPECT_FALSE(negative.vAssigned);
  // A negative day number is refused but stays in the field, unlike a refused text or integer, so
  // the number must not be read without the flag.
  EXPECT_EQ(negative.vValue, -1);

  // Before 1900 there is a date, but no integer and no text.
  const TAtomarDateTime early = TAtomarDateTime::Create(TDateTime(1));
  EXPECT_TRUE(early.HasDate());
  EXPECT_EQ(early.GetAsInteger(), 0);
  EXPECT_EQ(early.GetAsString(), QString());
  EXPECT_EQ(early.ValueAsUSDateStr(), QStringLiteral("12/31/1899"));
}

TEST_F(AtomarTest, DateFromText) {
  const TDateTime d = date(2016, 1, 17);
  // 14:30:05 is 52205 seconds, about 0.604225 of a day.
  const TDateTime t = (14 * 3600 + 30 * 60 + 5) / 86400.0;
  // Day and month may have one digit, and the year 16 is read as 2016. A time alone is accepted
  // and gives only a fraction, 870/1440 for 14:30. If the date or the time part is invalid, the
  // whole text is refused; a good date with 25:00 does not fall back to the date alone.
  struct Case {
    const char* in;
    bool assigned;
    TDateTime value;
  } cases[] = {
      {"17.01.2016", true, d},
      {"17.1.2016", true, d},
      {"17.01.16", true, d},
      {" 17.01.2016 14:30:05 ", true, d + t},
      {"17.01.2016 14:30", true, d + (14 * 60 + 30) / 1440.0},
      {"14:30", true, (14 * 60 + 30) / 1440.0},
      {"2016-01-17", false, 0},
      {"31.02.2016", false, 0},
      {"17.01.2016 25:00", false, 0},
      {"17.01.2016 x", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    const TAtomarDateTime dt = TAtomarDateTime::Create(c.in);
    EXPECT_EQ(dt.vAssigned, c.assigned) << c.in;
    // Fractions of a day are rarely exact in binary. The tolerance is under a tenth of a
    // millisecond, far below the one second the texts can express.
    EXPECT_NEAR(dt.vValue, c.value, 1e-9) << c.in;
  }
  // The value is assigned, but without a date part there is no date text to show.
  EXPECT_EQ(TAtomarDateTime::Create("14:30").GetAsString(), QString());
}

TEST_F(AtomarTest, DateAsText) {
  // Midnight is treated as having no time, so the text leaves it out even when the time is
  // requested with true. Only GetTimeAsString writes it as "00:00:00".
  const TAtomarDateTime plain = TAtomarDateTime::Create(20160117);
  EXPECT_EQ(plain.GetAsString(), QStringLiteral("17.01.2016"));
  EXPECT_EQ(plain.ValueAsStrF(true), QStringLiteral("17.01.2016"));
  EXPECT_EQ(plain.ValueAsUSDateStr(), QStringLiteral("01/17/2016"));
  EXPECT_EQ(plain.GetTimeAsString(), QStringLiteral("00:00:00"));

  const TAtomarDateTime timed = TAtomarDateTime::Create("17.01.2016 14:30:05");
  EXPECT_EQ(timed.GetAsString(), QStringLiteral("17.01.2016 14:30:05"));
  EXPECT_EQ(timed.ValueAsStrF(true), QStringLiteral("17.01.2016 14:30:05"));
  EXPECT_EQ(timed.ValueAsStrF(false), QStringLiteral("17.01.2016"));
  EXPECT_EQ(timed.GetTimeAsString(), QStringLiteral("14:30:05"));
  // Compared exactly and not within a tolerance: writing and reading back must give the very same
  // number.
  EXPECT_EQ(TAtomarDateTime::Create(timed.GetAsString()).vValue, timed.vValue);

  EXPECT_EQ(TAtomarDateTime().GetAsString(), QString());
  EXPECT_EQ(TAtomarDateTime().GetTimeAsString(), QString());
}

TEST_F(AtomarTest, DateFromVariant) {
  // Numbers in a variant are taken as yyyymmdd and never as day numbers. 20160117.7 loses its
  // fraction and gives the date, while 42386.0, the day number of that same date, would be year 4,
  // month 23, day 86 and is refused. A currency holding 20160117 is refused because of its type.
  // Only a date-time variant or a text can bring a time of day.
  const TDateTime d = date(2016, 1, 17);
  struct Case {
    const char* name;
    QVariant in;
    bool assigned;
    TDateTime value;
  } cases[] = {
      {"double is yyyymmdd", QVariant(20160117.7), true, d},
      {"int is yyyymmdd", QVariant(20160117), true, d},
      {"64-bit int", QVariant(qlonglong(20160117)), true, d},
      {"text", QVariant(QStringLiteral("17.01.2016")), true, d},
      {"date-time", QVariant(QDateTime(QDate(2016, 1, 17), QTime(12, 0))), true, d + 0.5},
      {"date", QVariant(QDate(2016, 1, 17)), true, d},
      {"day number as double", QVariant(42386.0), false, 0},
      {"Boolean", QVariant(true), false, 0},
      {"currency", QVariant::fromValue(cur(201601170000LL)), false, 0},
      {"empty", QVariant(), false, 0},
      {"null", VarNull(), false, 0},
  };
  for (const Case& c : cases) {
    const TAtomarDateTime dt = TAtomarDateTime::Create(c.in);
    EXPECT_EQ(dt.vAssigned, c.assigned) << c.name;
    EXPECT_NEAR(dt.vValue, c.value, 1e-9) << c.name;
  }
  const QDateTime noon(QDate(2016, 1, 17), QTime(12, 0));
  EXPECT_EQ(TAtomarDateTime::Create(QVariant(noon)).GetAsVariant().toDateTime(), noon);
  EXPECT_FALSE(TAtomarDateTime().GetAsVariant().isValid());
}

// ---- TAtomarBoolean ---------------------------------------------------------

TEST_F(AtomarTest, BooleanFromText) {
  // The input is trimmed and compared without regard to case, first with the true text and then
  // with the false text; no match leaves the value unassigned. With "X" and an empty false text,
  // an empty input therefore means false, and "Y" means nothing. "1" and "0" are still understood
  // when the true text is empty, but "TRUE" is not a synonym for "1".
  struct Case {
    const char* in;
    const char* trueText;
    const char* falseText;
    bool assigned;
    bool value;
  } cases[] = {
      {"x", "X", "", true, true},          {" X ", "X", "", true, true},
      {"", "X", "", true, false},          {"Y", "X", "", false, false},
      {" 1 ", "1", "0", true, true},       {"0", "1", "0", true, false},
      {"", "1", "0", false, false},        {"TRUE", "1", "0", false, false},
      {"", "", "N", true, true},  // an empty true text takes the empty input
      {"1", "", "N", true, true},          {"0", "", "N", true, false},
      {"n", "", "N", true, false},         {"ja", "JA", "NEIN", true, true},
      {"Nein", "JA", "NEIN", true, false},
  };
  for (const Case& c : cases) {
    const TAtomarBoolean b = TAtomarBoolean::Create(QString::fromUtf8(c.in), QString::fromUtf8(c.trueText),
                                                    QString::fromUtf8(c.falseText));
    EXPECT_EQ(b.vAssigned, c.assigned) << '"' << c.in << "\" with " << c.trueText << "/" << c.falseText;
    EXPECT_EQ(b.vValue, c.value) << '"' << c.in << "\" with " << c.trueText << "/" << c.falseText;
  }
  // Without texts: "1" and "0".
  EXPECT_TRUE(TAtomarBoolean::Create(" 1 ").vValue);
  EXPECT_FALSE(TAtomarBoolean::Create("").vAssigned);
}

TEST_F(AtomarTest, BooleanAsText) {
  // If both texts are empty, "1" and "0" are written instead. If only one is empty it is used as
  // it is, so false with "X" and "" gives an empty text, the same as an unassigned value gives.
  struct Case {
    bool value;
    const char* trueText;
    const char* falseText;
    const char* text;
  } cases[] = {
      {true, "1", "0", "1"}, {false, "1", "0", "0"}, {true, "X", "", "X"},  {false, "X", "", ""},
      {true, "", "", "1"},   {false, "", "", "0"},   {false, "", "N", "N"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TAtomarBoolean::Create(c.value, QString::fromUtf8(c.trueText), QString::fromUtf8(c.falseText))
                  .GetAsString(),
              QString::fromUtf8(c.text));
  }
  EXPECT_EQ(TAtomarBoolean().GetAsString(), QString());
  // Creating from another Boolean must carry its texts along with the value; otherwise the copy
  // would print "1" instead of "J".
  const TAtomarBoolean copy =
      TAtomarBoolean::Create(TAtomarBoolean::Create(true, QStringLiteral("J"), QString()));
  EXPECT_EQ(copy.vTrueText, QStringLiteral("J"));
  EXPECT_EQ(copy.GetAsString(), QStringLiteral("J"));
}

TEST_F(AtomarTest, BooleanFromVariant) {
  // Numbers are true when they are not 0, whatever the texts are. A null with "X" and an empty
  // false text comes out as an assigned false, just as an empty text does, whereas an invalid
  // variant with "1" and "0" stays unassigned.
  struct Case {
    const char* name;
    QVariant in;
    QString trueText;
    bool assigned;
    bool value;
  } cases[] = {
      {"int not 0", QVariant(5), "1", true, true},
      {"int 0", QVariant(0), "1", true, false},
      {"Boolean", QVariant(true), "X", true, true},
      {"text", QVariant(QStringLiteral("x")), "X", true, true},
      {"double", QVariant(1.0), "1", true, true},
      {"empty", QVariant(), "1", false, false},
      {"null with flag texts", VarNull(), "X", true, false},
  };
  for (const Case& c : cases) {
    // Pairs "1" with "0" and leaves the false text empty for "X", the two combinations the rows
    // are written for.
    const QString falseText = c.trueText == QLatin1String("1") ? QStringLiteral("0") : QString();
    const TAtomarBoolean b = TAtomarBoolean::Create(c.in, c.trueText, falseText);
    EXPECT_EQ(b.vAssigned, c.assigned) << c.name;
    EXPECT_EQ(b.vValue, c.value) << c.name;
  }
  EXPECT_EQ(TAtomarBoolean::Create(true).GetAsVariant(), QVariant(true));
  EXPECT_FALSE(TAtomarBoolean().GetAsVariant().isValid());
}

// ---- format settings --------------------------------------------------------

TEST_F(AtomarTest, FormatSettingsFollowTheLocaleGiven) {
  // The switch must reach parsing and formatting alike: comma and full stop swap roles, and the
  // month comes first. The short US date has no leading zero, unlike the fixed form of
  // ValueAsUSDateStr.
  InitFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_DOUBLE_EQ(TAtomarFloat::Create("1,234.5").vValue, 1234.5);
  EXPECT_EQ(TAtomarCurrency::Create(cur(12345000)).ValueAsStrF(QStringLiteral("USD"), 2),
            QStringLiteral("1,234.50 USD"));
  EXPECT_EQ(TAtomarDateTime::Create("1/17/2016").GetAsInteger(), 20160117);
  EXPECT_EQ(TAtomarDateTime::Create(20160117).GetAsString(), QStringLiteral("1/17/2016"));
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  // The same text now has a decimal comma and a thousands point, so it reads as 1.2345. This shows
  // that switching back replaces the US separators completely.
  EXPECT_DOUBLE_EQ(TAtomarFloat::Create("1,234.5").vValue, 1.2345);
}

}  // namespace
