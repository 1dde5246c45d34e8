#pragma once
// Value types shared by every data record (fixed-point currency, date-times
// as day numbers), the process-wide format settings taken from the user's
// locale, and the text and variant conversions that follow those settings.
//
// Variants: a QVariant that is not valid is the empty variant; one holding
// std::nullptr_t (VarNull()) is the null variant, which is how database
// readers hand over a NULL field. Integer, double, Currency, QDateTime/QDate,
// bool and QString are the other kinds the records understand.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QVariant>
#include <compare>
#include <cstdint>

// Money as a signed 64-bit fixed-point number with four decimal places.
class Currency {
 public:
  static constexpr qint64 kScale = 10000;

  constexpr Currency() = default;
  static constexpr Currency FromScaled(qint64 pScaled) {
    Currency c;
    c.vScaled = pScaled;
    return c;
  }
  // Rounds to four decimals (half to even, as the FPU did); false when the
  // value is not finite or does not fit.
  static bool TryFromDouble(double pValue, Currency& pResult);
  // As TryFromDouble; values that do not fit saturate, NaN gives 0.
  static Currency FromDouble(double pValue);

  constexpr qint64 Scaled() const { return vScaled; }
  double ToDouble() const { return static_cast<double>(vScaled) / kScale; }

  // Sums saturate instead of wrapping.
  Currency operator+(Currency pOther) const;
  Currency operator-(Currency pOther) const;
  Currency& operator+=(Currency pOther) { return *this = *this + pOther; }
  Currency& operator-=(Currency pOther) { return *this = *this - pOther; }
  constexpr bool operator==(const Currency&) const = default;
  constexpr auto operator<=>(const Currency&) const = default;

 private:
  qint64 vScaled = 0;
};
Q_DECLARE_METATYPE(Currency)

// pValue × pMul ÷ pDiv in one exact step: a 128-bit intermediate, the
// quotient rounded to the last digit half to even, results beyond 64 bits
// saturated. Every price step (price unit, quantities, factors) goes
// through it, so amounts never pass through a double. pDiv 0 gives 0.
qint64 MulDivHalfEven(qint64 pValue, qint64 pMul, qint64 pDiv);
inline Currency CurrMulDiv(Currency pValue, qint64 pMul, qint64 pDiv) {
  return Currency::FromScaled(MulDivHalfEven(pValue.Scaled(), pMul, pDiv));
}

// A date-time as days since 1899-12-30; the fraction is the time of day.
using TDateTime = double;

bool TryEncodeDate(int pYear, int pMonth, int pDay, TDateTime& pResult);
TDateTime DateToDateTime(const QDate& pDate);
// Date and time of day as stored, without any time-zone shift.
TDateTime QDateTimeToDateTime(const QDateTime& pValue);
QDate DateTimeToQDate(TDateTime pValue);
QTime DateTimeToQTime(TDateTime pValue);
QDateTime DateTimeToQDateTime(TDateTime pValue);

// Number and date formats of one locale. The Qt format strings use a
// four-digit year and no time zone, so texts read back the same value.
struct TFormatSettings {
  QLocale vLocale;
  QChar DecimalSeparator;
  QChar ThousandSeparator;
  QChar DateSeparator;
  QChar TimeSeparator;
  QString ShortDateFormat;
  QString LongTimeFormat;

  static TFormatSettings FromLocale(const QLocale& pLocale);
};

// The process-wide format settings: the system locale's, read on first use.
// Safe on any thread; the reference stays valid and unchanged, also when
// InitFormatSettings replaces the settings meanwhile.
const TFormatSettings& FormatSettings();
// Replaces the process-wide settings (start-up, tests) for every later call
// of FormatSettings.
void InitFormatSettings(const QLocale& pLocale);

// Text to value. Leading and trailing blanks are ignored; thousands
// separators are not accepted.
bool TryStrToFloat(const QString& pText, double& pValue, const TFormatSettings& pFS = FormatSettings());
bool TryStrToCurr(const QString& pText, Currency& pValue, const TFormatSettings& pFS = FormatSettings());
// Date in the order of the short date format (day and month alone take the
// current year, two-digit years fall within 50 years of today), optionally
// followed by a time; a time alone gives a value below 1.
bool TryStrToDateTime(const QString& pText, TDateTime& pValue, const TFormatSettings& pFS = FormatSettings());

// Value to text.
// General form: up to 15 significant digits, no thousands separators,
// exponent form below 0.00001 and from 10^15 on.
QString FloatToStr(double pValue, const TFormatSettings& pFS = FormatSettings());
// Up to four decimals without trailing zeros, no thousands separators.
QString CurrToStr(Currency pValue, const TFormatSettings& pFS = FormatSettings());
// Number form: thousands separators and exactly pDecimals decimals (0 to
// 18), from the value's 15 significant digits, half away from zero.
QString FormatFloatNumber(double pValue, int pDecimals, const TFormatSettings& pFS = FormatSettings());
// Number form of an amount, rounded exactly, half away from zero.
QString FormatCurrNumber(Currency pValue, int pDecimals, const TFormatSettings& pFS = FormatSettings());
QString DateToStr(TDateTime pValue, const TFormatSettings& pFS = FormatSettings());
QString TimeToStr(TDateTime pValue, const TFormatSettings& pFS = FormatSettings());
// Date, and a blank and the time when the time of day is not zero.
QString DateTimeToStr(TDateTime pValue, const TFormatSettings& pFS = FormatSettings());

// Variants.
inline QVariant VarNull() { return QVariant::fromValue(nullptr); }
inline bool VarIsEmpty(const QVariant& pValue) { return !pValue.isValid(); }
inline bool VarIsNull(const QVariant& pValue) { return pValue.isValid() && pValue.isNull(); }
inline bool VarIsCurrency(const QVariant& pValue) {
  return pValue.metaType() == QMetaType::fromType<Currency>();
}
// Any integer kind, whatever its width.
bool VarIsIntegerKind(const QVariant& pValue);
// Integer kinds whose value fits into 32 bits.
bool VarIsInteger(const QVariant& pValue, int& pResult);
bool VarIsDouble(const QVariant& pValue);
bool VarIsDate(const QVariant& pValue);
// The variant as text: empty and null give the empty text, numbers, amounts
// and dates follow the format settings, Booleans give "True" or "False".
// False for a kind that has no text form.
bool TryVarToStr(const QVariant& pValue, QString& pText, const TFormatSettings& pFS = FormatSettings());
QString VarToStr(const QVariant& pValue, const TFormatSettings& pFS = FormatSettings());
