/*
 * Value records for text, whole numbers, floating-point numbers, money, dates and booleans, each
 * holding a value and whether it is assigned. Create builds a fresh record through one of the
 * setters, and the setter decides about vAssigned; unassigned records give empty text and an
 * invalid QVariant. Text that cannot be converted raises no error but leaves the record unassigned
 * with a neutral value. The variant setters of the number, money and boolean records take a
 * matching kind directly and otherwise go through the text setter. Number and money texts follow
 * the separators in FormatSettings().
 */
#include "foundation/values/AtomarDataTypes.h"

#include <cmath>
#include <limits>

#include "foundation/values/DisplayRounding.h"

namespace {

QString replaceSeparator(QString pText, const QString& pFrom, QChar pTo) {
  // Replacing an empty string would insert the separator between all characters.
  if (!pFrom.isEmpty()) pText.replace(pFrom, QString(pTo));
  return pText;
}

QString withoutThousands(QString pText, const TFormatSettings& pFS) {
  if (!pFS.ThousandSeparator.isNull()) pText.remove(pFS.ThousandSeparator);
  return pText;
}

// Number text rewritten for exchange: no thousands separators, the given
// decimal separator.
QString exchangeForm(QString pText, const QString& pDecimalSeparator, const TFormatSettings& pFS) {
  // The thousands separators must go first. With "." for thousands and "," for decimals,
  // "1.234,50" becomes "1234,50" and then "1234.50"; in the reverse order the new decimal point
  // would be removed as well, giving "123450".
  pText = withoutThousands(pText, pFS);
  pText.replace(pFS.DecimalSeparator, pDecimalSeparator);
  return pText;
}

// Every Create gives a fresh record put through one of its setters.
template <typename R, typename Setter, typename V>
R made(Setter pSetter, const V& pValue) {
  R r;
  (r.*pSetter)(pValue);
  return r;
}

// A Boolean reads and writes its texts, so they come first.
template <typename R, typename Setter, typename V>
R made(Setter pSetter, const V& pValue, const QString& pTrueText, const QString& pFalseText) {
  R r;
  r.vTrueText = pTrueText;
  r.vFalseText = pFalseText;
  (r.*pSetter)(pValue);
  return r;
}

}  // namespace

// Rounds halves away from zero by working on the absolute value and restoring the sign: 1.25 to
// one place is 12.5 + 0.5 = 13, thus 1.3, and -1.25 gives -1.3. Negative places count as 0. On
// false pRounded is left as it was.
bool RoundForDisplay(double pValue, int pDecimalPlaces, double& pRounded) {
  if (!std::isfinite(pValue)) return false;
  const double factor = std::pow(10.0, std::max(pDecimalPlaces, 0));
  const double scaled = std::fabs(pValue) * factor + 0.5;
  // This is 2 to the power of 63, the first value that no longer fits the qint64 cast below, whose
  // result would then be undefined.
  if (scaled >= 9223372036854775808.0) return false;
  const double r = static_cast<double>(static_cast<qint64>(scaled)) / factor;
  pRounded = pValue < 0 ? -r : r;
  return true;
}

// ---- TAtomarString ----------------------------------------------------------

TAtomarString TAtomarString::Create(const QString& pVal) {
  return made<TAtomarString>(&TAtomarString::SetValue, pVal);
}

TAtomarString TAtomarString::Create(const QVariant& pVal) {
  return made<TAtomarString>(&TAtomarString::SetAsVariant, pVal);
}

void TAtomarString::SetValue(const QString& pValue) {
  vValue = pValue;
  vAssigned = true;
}

QVariant TAtomarString::GetAsVariant() const { return vAssigned ? QVariant(vValue) : QVariant(); }

void TAtomarString::SetAsVariant(const QVariant& pValue) {
  vValue.clear();
  vAssigned = false;
  if (VarIsEmpty(pValue) || VarIsNull(pValue)) return;
  vAssigned = TryVarToStr(pValue, vValue);
}

// Two unassigned records are equal, and an assigned empty text differs from an unassigned record.
bool TAtomarString::IsEqual(const TAtomarString& pCompare) const {
  if (vAssigned != pCompare.vAssigned) return false;
  return !vAssigned || vValue == pCompare.vValue;
}

// Stricter than being assigned: an empty text put in by SetValue is assigned but is no value here.
bool TAtomarString::HasValue() const { return vAssigned && !vValue.isEmpty(); }

// ---- TAtomarInteger ---------------------------------------------------------

TAtomarInteger TAtomarInteger::Create(const QString& pVal) {
  return made<TAtomarInteger>(&TAtomarInteger::SetAsString, pVal);
}

TAtomarInteger TAtomarInteger::Create(const QVariant& pVal) {
  return made<TAtomarInteger>(&TAtomarInteger::SetAsVariant, pVal);
}

TAtomarInteger TAtomarInteger::Create(qint32 pVal) {
  return made<TAtomarInteger>(&TAtomarInteger::SetValue, pVal);
}

void TAtomarInteger::SetValue(qint32 pValue) {
  vValue = pValue;
  vAssigned = true;
}

QString TAtomarInteger::GetAsString() const { return vAssigned ? QString::number(vValue) : QString(); }

// Thousands separators are not removed here, unlike in the float and money records: "1.234",
// "12.5" or a number beyond 32 bits leaves the record unassigned with 0.
void TAtomarInteger::SetAsString(const QString& pValue) {
  bool ok = false;
  const int v = pValue.toInt(&ok, 10);
  vValue = ok ? v : 0;
  vAssigned = ok;
}

QVariant TAtomarInteger::GetAsVariant() const { return vAssigned ? QVariant(vValue) : QVariant(); }

void TAtomarInteger::SetAsVariant(const QVariant& pValue) {
  vValue = 0;
  vAssigned = false;
  if (VarIsEmpty(pValue) || VarIsNull(pValue)) return;
  int v = 0;
  if (VarIsInteger(pValue, v)) {
    SetValue(v);
    return;
  }
  // Whatever VarIsInteger does not take must read as a whole decimal number in its text form.
  QString text;
  if (TryVarToStr(pValue, text)) SetAsString(text);
}

bool TAtomarInteger::IsEqual(const TAtomarInteger& pCompare) const {
  if (vAssigned != pCompare.vAssigned) return false;
  return !vAssigned || vValue == pCompare.vValue;
}

// ---- TAtomarFloat -----------------------------------------------------------

TAtomarFloat TAtomarFloat::Create(const QString& pVal) {
  return made<TAtomarFloat>(&TAtomarFloat::SetAsString, pVal);
}

TAtomarFloat TAtomarFloat::Create(const QString& pVal, const QString& pDecimalChar) {
  // The exchange has to come before SetAsString, which removes thousands separators. With "." for
  // thousands and "," for decimals, "12.5" is turned into "12,5"; left as it is, it would lose its
  // point and read as 125.
  return Create(replaceSeparator(pVal, pDecimalChar, FormatSettings().DecimalSeparator));
}

TAtomarFloat TAtomarFloat::Create(const QVariant& pVal) {
  return made<TAtomarFloat>(&TAtomarFloat::SetAsVariant, pVal);
}

TAtomarFloat TAtomarFloat::Create(double pVal) { return made<TAtomarFloat>(&TAtomarFloat::SetValue, pVal); }

void TAtomarFloat::SetValue(double pValue) {
  vValue = pValue;
  vAssigned = true;
}

QString TAtomarFloat::GetAsString() const { return vAssigned ? FloatToStr(vValue) : QString(); }

void TAtomarFloat::SetAsString(const QString& pValue) {
  // Separators are removed wherever they stand; their grouping is not checked.
  double v = 0;
  vAssigned = TryStrToFloat(withoutThousands(pValue, FormatSettings()), v);
  vValue = vAssigned ? v : 0;
}

QVariant TAtomarFloat::GetAsVariant() const { return vAssigned ? QVariant(vValue) : QVariant(); }

void TAtomarFloat::SetAsVariant(const QVariant& pValue) {
  vValue = 0;
  vAssigned = false;
  if (VarIsEmpty(pValue) || VarIsNull(pValue)) return;
  if (VarIsDouble(pValue)) {
    SetValue(pValue.toDouble());
    return;
  }
  QString text;
  if (TryVarToStr(pValue, text)) SetAsString(text);
}

// True for a fractional part: 2.5 has one, 2.0 has not.
bool TAtomarFloat::HasDigits() const { return std::trunc(vValue) != vValue; }

QString TAtomarFloat::ValueAsStrF(int pDecimalPlaces) const {
  double rounded = 0;
  // Infinite values, NaN and values too large to round give empty text, just like an unassigned
  // record.
  if (!vAssigned || !RoundForDisplay(vValue, pDecimalPlaces, rounded)) return QString();
  return FormatFloatNumber(rounded, pDecimalPlaces);
}

QString TAtomarFloat::ValueAsStrF(int pDecimalPlaces, const QString& pDecimalSeparator) const {
  // An empty result passes through unchanged, so the cases without a value need no test here.
  return exchangeForm(ValueAsStrF(pDecimalPlaces), pDecimalSeparator, FormatSettings());
}

QString TAtomarFloat::ValueAsStrF(const QString& pDecimalSeparator) const {
  if (!vAssigned) return QString();
  // The full value, without rounding to a number of places.
  return GetAsString().replace(FormatSettings().DecimalSeparator, pDecimalSeparator);
}

// ---- TAtomarCurrency --------------------------------------------------------

TAtomarCurrency TAtomarCurrency::Create(Currency pVal) {
  return made<TAtomarCurrency>(&TAtomarCurrency::SetValue, pVal);
}

TAtomarCurrency TAtomarCurrency::Create(const QString& pVal) {
  return made<TAtomarCurrency>(&TAtomarCurrency::SetAsString, pVal);
}

TAtomarCurrency TAtomarCurrency::Create(const QString& pVal, const QString& pDecimalSeparator) {
  return Create(replaceSeparator(pVal, pDecimalSeparator, FormatSettings().DecimalSeparator));
}

TAtomarCurrency TAtomarCurrency::Create(const QVariant& pVal) {
  return made<TAtomarCurrency>(&TAtomarCurrency::SetAsVariant, pVal);
}

void TAtomarCurrency::SetValue(Currency pValue) {
  vValue = pValue;
  vAssigned = true;
  // An amount and the on-request mark exclude each other, so setting an amount lifts the mark.
  vOnRequest = false;
}

QString TAtomarCurrency::GetAsString() const {
  return (vAssigned && !vOnRequest) ? CurrToStr(vValue) : QString();
}

void TAtomarCurrency::SetAsString(const QString& pValue) {
  Currency v;
  if (TryStrToCurr(withoutThousands(pValue, FormatSettings()), v)) {
    SetValue(v);
    return;
  }
  // Text that is no amount leaves the record unassigned but marked on request, except for a text
  // of one null character, which leaves the mark off. IsEqual treats both as unassigned, while ADD
  // takes over the mark.
  vValue = Currency();
  vAssigned = false;
  vOnRequest = pValue != QString(QChar(0));
}

QVariant TAtomarCurrency::GetAsVariant() const {
  // The on-request mark is not looked at: a record set from a null variant gives a default
  // Currency here, though its text is empty.
  return vAssigned ? QVariant::fromValue(vValue) : QVariant();
}

void TAtomarCurrency::SetAsVariant(const QVariant& pValue) {
  vValue = Currency();
  vAssigned = false;
  vOnRequest = false;
  if (VarIsEmpty(pValue)) return;
  // Null and empty differ for money: null is an assigned price on request, empty is no value at
  // all. The other records leave both unassigned or have no such case.
  if (VarIsNull(pValue)) {
    vAssigned = true;
    vOnRequest = true;
    return;
  }
  if (VarIsCurrency(pValue)) {
    SetValue(pValue.value<Currency>());
    return;
  }
  QString text;
  if (TryVarToStr(pValue, text)) SetAsString(text);
}

bool TAtomarCurrency::IsEqual(const TAtomarCurrency& pCompare) const {
  if (vAssigned != pCompare.vAssigned) return false;
  if (!vAssigned) return true;
  if (vOnRequest != pCompare.vOnRequest) return false;
  // Two records on request are equal whatever amounts they hold.
  return vOnRequest || vValue == pCompare.vValue;
}

// On request is sticky: 5 plus a record on request is on request, and adding 3 afterwards does not
// change that. Otherwise the sum counts as assigned, even if neither side was.
void TAtomarCurrency::ADD(const TAtomarCurrency& pAdder) {
  if (vOnRequest) return;
  if (pAdder.vOnRequest) {
    vOnRequest = true;
    return;
  }
  SetValue(vValue + pAdder.vValue);
}

QString TAtomarCurrency::ValueAsStrF(const QString& pCurSign, int pDecimalPlaces) const {
  if (!vAssigned || vOnRequest) return QString();
  // Trimming removes the blank that an empty currency sign would leave behind the number.
  return (FormatCurrNumber(vValue, pDecimalPlaces) + QLatin1Char(' ') + pCurSign).trimmed();
}

QString TAtomarCurrency::ValueAsStrF(const QString& pCurSign, int pDecimalPlaces,
                                     const QString& pDecimalSeparator) const {
  if (!vAssigned || vOnRequest) return QString();
  // Only the number is rewritten; the sign may hold a full stop ("Fr.").
  const QString number =
      exchangeForm(FormatCurrNumber(vValue, pDecimalPlaces), pDecimalSeparator, FormatSettings());
  return (number + QLatin1Char(' ') + pCurSign).trimmed();
}

// ---- TAtomarDateTime --------------------------------------------------------

TAtomarDateTime TAtomarDateTime::Create(const QString& pVal) {
  return made<TAtomarDateTime>(&TAtomarDateTime::SetAsString, pVal);
}

TAtomarDateTime TAtomarDateTime::Create(const QVariant& pVal) {
  return made<TAtomarDateTime>(&TAtomarDateTime::SetAsVariant, pVal);
}

TAtomarDateTime TAtomarDateTime::Create(TDateTime pVal) {
  return made<TAtomarDateTime>(&TAtomarDateTime::SetValue, pVal);
}

TAtomarDateTime TAtomarDateTime::Create(qint32 pVal) {
  return made<TAtomarDateTime>(&TAtomarDateTime::SetAsInteger, pVal);
}

void TAtomarDateTime::SetValue(TDateTime pValue) {
  vValue = pValue;
  // Zero is assigned although HasDate() denies it; a negative value is stored but stays
  // unassigned.
  vAssigned = pValue >= 0;
}

QString TAtomarDateTime::GetAsString() const {
  // GetAsInteger() is 0 for dates before 1900 as well, so these give no text.
  if (!vAssigned || GetAsInteger() == 0) return QString();
  return DateTimeToStr(vValue);
}

void TAtomarDateTime::SetAsString(const QString& pValue) {
  TDateTime v = 0;
  vAssigned = TryStrToDateTime(pValue, v);
  vValue = vAssigned ? v : 0;
}

QVariant TAtomarDateTime::GetAsVariant() const {
  return vAssigned ? QVariant(DateTimeToQDateTime(vValue)) : QVariant();
}

void TAtomarDateTime::SetAsVariant(const QVariant& pValue) {
  vValue = 0;
  vAssigned = false;
  int n = 0;
  // The branches are tried in this order, so a string goes to the text parser and never to the
  // number branches. A kind that none of them takes leaves the record unassigned.
  if (pValue.metaType().id() == QMetaType::QString) {
    SetAsString(pValue.toString());
  } else if (VarIsInteger(pValue, n)) {
    SetAsInteger(n);
  } else if (VarIsDouble(pValue)) {
    // A number is a yyyymmdd date, never a day number.
    const double d = std::trunc(pValue.toDouble());
    // A cast from outside the qint32 range would be undefined. NaN fails both comparisons and is
    // left out too.
    if (d >= std::numeric_limits<qint32>::min() && d <= std::numeric_limits<qint32>::max()) {
      SetAsInteger(static_cast<qint32>(d));
    }
  } else if (pValue.metaType().id() == QMetaType::QDateTime) {
    const QDateTime dt = pValue.toDateTime();
    if (dt.isValid()) SetValue(QDateTimeToDateTime(dt));
  } else if (pValue.metaType().id() == QMetaType::QDate) {
    const QDate d = pValue.toDate();
    if (d.isValid()) SetValue(DateToDateTime(d));
  }
}

bool TAtomarDateTime::HasDate() const { return vAssigned && vValue > 0; }

// Packs the date as yyyymmdd, the inverse of SetAsInteger, and drops the time. Zero stands for no
// date, and the text methods use it as their test.
qint32 TAtomarDateTime::GetAsInteger() const {
  if (!HasDate()) return 0;
  const QDate d = DateTimeToQDate(vValue);
  if (!d.isValid() || d < QDate(1900, 1, 1)) return 0;
  return d.year() * 10000 + d.month() * 100 + d.day();
}

// Splits yyyymmdd by division: 20240315 gives year 2024, then 315 / 100 = 3 for the month and 15
// for the day. TryEncodeDate decides whether such a day exists; if not, the previous value is
// cleared as well.
void TAtomarDateTime::SetAsInteger(qint32 pValue) {
  const int year = pValue / 10000;
  const int month = (pValue - year * 10000) / 100;
  const int day = pValue - year * 10000 - month * 100;
  TDateTime v = 0;
  if (TryEncodeDate(year, month, day, v)) {
    SetValue(v);
  } else {
    vValue = 0;
    vAssigned = false;
  }
}

QString TAtomarDateTime::ValueAsStrF(bool pWithTime) const {
  if (!HasDate() || GetAsInteger() == 0) return QString();
  return pWithTime ? GetAsString() : DateToStr(vValue);
}

// Month first with slashes, whatever FormatSettings() says, and without the 1900 limit that
// ValueAsStrF applies.
QString TAtomarDateTime::ValueAsUSDateStr() const {
  if (!HasDate()) return QString();
  const QDate d = DateTimeToQDate(vValue);
  return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString TAtomarDateTime::GetTimeAsString() const {
  // A time is given only together with a date from 1900 on.
  return GetAsInteger() == 0 ? QString() : TimeToStr(vValue);
}

// ---- TAtomarBoolean ---------------------------------------------------------

TAtomarBoolean TAtomarBoolean::Create(const QString& pVal) {
  return Create(pVal, QStringLiteral("1"), QStringLiteral("0"));
}

TAtomarBoolean TAtomarBoolean::Create(const QVariant& pVal) {
  return Create(pVal, QStringLiteral("1"), QStringLiteral("0"));
}

TAtomarBoolean TAtomarBoolean::Create(bool pVal) {
  return Create(pVal, QStringLiteral("1"), QStringLiteral("0"));
}

TAtomarBoolean TAtomarBoolean::Create(const QString& pVal, const QString& pTrueText,
                                      const QString& pFalseText) {
  return made<TAtomarBoolean>(&TAtomarBoolean::SetAsString, pVal, pTrueText, pFalseText);
}

TAtomarBoolean TAtomarBoolean::Create(const QVariant& pVal, const QString& pTrueText,
                                      const QString& pFalseText) {
  return made<TAtomarBoolean>(&TAtomarBoolean::SetAsVariant, pVal, pTrueText, pFalseText);
}

TAtomarBoolean TAtomarBoolean::Create(bool pVal, const QString& pTrueText, const QString& pFalseText) {
  return made<TAtomarBoolean>(&TAtomarBoolean::SetValue, pVal, pTrueText, pFalseText);
}

void TAtomarBoolean::SetValue(bool pValue) {
  vValue = pValue;
  vAssigned = true;
}

// An empty true text is written as "1", and false as "0" only when both texts are empty. With true
// text "X" and no false text, false gives empty text, just as an unassigned record does.
QString TAtomarBoolean::GetAsString() const {
  if (!vAssigned) return QString();
  if (vValue) return vTrueText.isEmpty() ? QStringLiteral("1") : vTrueText;
  if (vFalseText.isEmpty() && vTrueText.isEmpty()) return QStringLiteral("0");
  return vFalseText;
}

void TAtomarBoolean::SetAsString(const QString& pValue) {
  vAssigned = true;
  // Only the input is trimmed and put in upper case: " x " matches the true text "X". The texts
  // themselves are compared as they stand, so they are expected without lower-case letters.
  const QString input = pValue.trimmed().toUpper();
  // "1" and "0" have a fixed meaning only while no true text is set; otherwise they count only if
  // they are one of the two texts.
  if (vTrueText.isEmpty() && input == QLatin1String("1")) {
    vValue = true;
  } else if (vTrueText.isEmpty() && input == QLatin1String("0")) {
    vValue = false;
  } else if (input == vTrueText) {
    vValue = true;
  } else if (input == vFalseText) {
    vValue = false;
  } else {
    // Input that matches neither text is not taken for false but leaves the record unassigned.
    vValue = false;
    vAssigned = false;
  }
}

QVariant TAtomarBoolean::GetAsVariant() const { return vAssigned ? QVariant(vValue) : QVariant(); }

void TAtomarBoolean::SetAsVariant(const QVariant& pValue) {
  if (VarIsIntegerKind(pValue)) {
    // Any number except 0 is true, negative ones included, and the two texts play no part.
    SetValue(pValue.toULongLong() != 0);
  } else if (pValue.metaType().id() == QMetaType::Bool) {
    SetValue(pValue.toBool());
  } else {
    QString text;
    // A variant without a text form is read as empty text: unassigned with the texts "1" and "0",
    // but false with true text "X" and an empty false text.
    if (!TryVarToStr(pValue, text)) text.clear();
    SetAsString(text);
  }
}
