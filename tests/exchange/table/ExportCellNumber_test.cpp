// The one number conversion of every export cell: amount texts as the
// program shows them in German, English and the C locale (thousands
// separators included), and typed cell values, non-finite ones refused.
#include "exchange/table/ExportCellNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// One amount in three spellings, with the outcome that both conversions must give for it. An empty
// Float means that TryTextToFloat and TryTextToCurr must both refuse the text; Scaled is not
// compared then.
struct TextCase {
  const char* German;
  const char* English;
  const char* C;
  std::optional<double> Float;  // nullopt: no number
  qint64 Scaled;                // currency amount in ten-thousandths
};

}  // namespace

TEST(ExportCellNumber, AmountTextsInEachLocale) {
  // Scaled follows from the amount times 10000: "1.234,57" loses its German group point, reads as
  // 1234.57 and gives 12345700. With more than four decimals the rounding shows: 1234.567891 is
  // 12345678.91 ten-thousandths and becomes 12345679, while 0.00005 is exactly half of one and
  // goes to the even 0.
  const TextCase kCases[] = {
      {"999,5", "999.5", "999.5", 999.5, 9995000},
      {"0,07", "0.07", "0.07", 0.07, 700},
      {"1.000", "1,000", "1,000", 1000.0, 10000000},
      {"1000,00", "1000.00", "1000.00", 1000.0, 10000000},
      {"1.234,57", "1,234.57", "1,234.57", 1234.57, 12345700},
      {"12.345.678,90", "12,345,678.90", "12,345,678.90", 12345678.9, 123456789000},
      {"-1.234,57", "-1,234.57", "-1,234.57", -1234.57, -12345700},
      {" 2.500,00 ", " 2,500.00 ", " 2,500.00 ", 2500.0, 25000000},
      // Currency keeps four decimals, rounding half to even.
      {"1.234,567891", "1,234.567891", "1,234.567891", 1234.567891, 12345679},
      {"0,00005", "0.00005", "0.00005", 0.00005, 0},
      {"auf Anfrage", "on request", "on request", std::nullopt, 0},
      {"", "", "", std::nullopt, 0},
      {"NaN", "NaN", "nan", std::nullopt, 0},
      {"inf", "Infinity", "-inf", std::nullopt, 0},
      {"∞", "∞", "∞", std::nullopt, 0},
      {"1e400", "1e400", "1e400", std::nullopt, 0},
  };
  // The order is fixed: the loop picks the spelling by index, 0 for German, 1 for English and 2
  // for C.
  const struct {
    const char* Name;
    QLocale Locale;
  } kLocales[] = {
      {"de_DE", QLocale(QLocale::German, QLocale::Germany)},
      {"en_US", QLocale(QLocale::English, QLocale::UnitedStates)},
      {"C", QLocale::c()},
  };
  for (int l = 0; l < 3; ++l) {
    const TFormatSettings lFS = TFormatSettings::FromLocale(kLocales[l].Locale);
    for (const TextCase& c : kCases) {
      const QString lText = QString::fromUtf8(l == 0 ? c.German : l == 1 ? c.English : c.C);
      const std::string lWhat = std::string(kLocales[l].Name) + " '" + lText.toStdString() + "'";
      // Both results start at -1, which no case expects, so a conversion that returns true without
      // setting its result is noticed.
      double lFloat = -1;
      Currency lCurr = Currency::FromScaled(-1);
      const bool lIsFloat = ExportCellNumber::TryTextToFloat(lText, lFloat, lFS);
      const bool lIsCurr = ExportCellNumber::TryTextToCurr(lText, lCurr, lFS);
      // An assertion, because the value checks below make no sense once acceptance itself is
      // wrong.
      ASSERT_EQ(lIsFloat, c.Float.has_value()) << lWhat;
      EXPECT_EQ(lIsCurr, c.Float.has_value()) << lWhat;
      // The cell of a text goes the same way.
      double lCell = -1;
      EXPECT_EQ(ExportCellNumber::TryCellToFloat(lText, lCell, lFS), lIsFloat) << lWhat;
      // A refused text has no value to compare, and reading the empty optional would be undefined.
      if (!c.Float) continue;
      EXPECT_DOUBLE_EQ(lFloat, *c.Float) << lWhat;
      EXPECT_DOUBLE_EQ(lCell, *c.Float) << lWhat;
      EXPECT_EQ(lCurr.Scaled(), c.Scaled) << lWhat;
    }
  }
}

TEST(ExportCellNumber, OnlyTheLocalesGroupCharacterIsDropped) {
  // The other locale's group character is a second decimal separator there.
  const TFormatSettings lGerman = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  // The country does not matter for this test: point and comma have the same roles in the United
  // Kingdom and the United States.
  const TFormatSettings lEnglish =
      TFormatSettings::FromLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  double lValue = 0;
  ASSERT_TRUE(ExportCellNumber::TryTextToFloat("1,5", lValue, lGerman));
  EXPECT_DOUBLE_EQ(lValue, 1.5);
  ASSERT_TRUE(ExportCellNumber::TryTextToFloat("1.5", lValue, lEnglish));
  EXPECT_DOUBLE_EQ(lValue, 1.5);
  // The comma is the German decimal separator, so it is not dropped and the text keeps two of
  // them. If both group characters were stripped without regard to the locale, this would wrongly
  // pass as 123.
  EXPECT_FALSE(ExportCellNumber::TryTextToFloat("1,2,3", lValue, lGerman));
  EXPECT_FALSE(ExportCellNumber::TryTextToFloat("1.2.3", lValue, lEnglish));
}

TEST(ExportCellNumber, TypedCellValues) {
  const TFormatSettings lFS = TFormatSettings::FromLocale(QLocale(QLocale::German, QLocale::Germany));
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  // The two outcomes are kept apart because a cell can be a number without giving an integer: the
  // text "1.234,57" reads as 1234.57 but is refused as an integer. A Currency cell drops its
  // fraction (1234.57 gives 1234, -12345678.9 gives -12345678), whereas a double is rounded
  // (1234.57 gives 1235).
  const struct {
    QVariant Cell;
    std::optional<double> Float;
    std::optional<qint64> Integer;
  } kCases[] = {
      {QVariant::fromValue(Currency::FromScaled(12345700)), 1234.57, 1234},
      {QVariant::fromValue(Currency::FromScaled(-123456789000)), -12345678.9, -12345678},
      {1234.57, 1234.57, 1235},
      {qint64(12345678), 12345678.0, 12345678},
      {true, 1.0, 1},
      {QStringLiteral("1.234,57"), 1234.57, std::nullopt},
      {QStringLiteral("42"), 42.0, 42},
      {QStringLiteral("auf Anfrage"), std::nullopt, std::nullopt},
      {kNaN, std::nullopt, std::nullopt},
      {kInf, std::nullopt, std::nullopt},
      {-kInf, std::nullopt, std::nullopt},
      {QVariant(QDate(2026, 1, 1)), std::nullopt, std::nullopt},
  };
  for (const auto& c : kCases) {
    const std::string lWhat = c.Cell.toString().toStdString();
    double lFloat = -1;
    qint64 lInteger = -1;
    ASSERT_EQ(ExportCellNumber::TryCellToFloat(c.Cell, lFloat, lFS), c.Float.has_value()) << lWhat;
    if (c.Float) {
      EXPECT_DOUBLE_EQ(lFloat, *c.Float) << lWhat;
    }
    // This call takes no format settings, unlike the one for floats, so the German locale has no
    // part in the integer results.
    ASSERT_EQ(ExportCellNumber::TryCellToInteger(c.Cell, lInteger), c.Integer.has_value()) << lWhat;
    if (c.Integer) {
      EXPECT_EQ(lInteger, *c.Integer) << lWhat;
    }
  }
}
