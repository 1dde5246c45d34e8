/*
 * Turns typed text into doubles, fixed-point amounts and day-number date-times, and turns these
 * and variants back into text. Number parsing runs through one scanner that keeps the digits as
 * text, so an amount is built from its decimal digits without passing through a double. In the
 * other direction values are first reduced to digits or scaled units, rounded there, and only then
 * given separators and a sign. Dates pass through one split into day and millisecond, so date and
 * time parts agree on rounding. Separators and formats come from a settings object the caller
 * passes in, by default the current one of a process-wide store.
 */
#include "foundation/values/ValueConversion.h"

#include <QByteArray>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/values/DisplayRounding.h"

namespace {

constexpr qint64 kMSecsPerDay = 86400000;
// Beyond 9999-12-31; keeps the millisecond arithmetic inside 64 bits.
constexpr double kMaxDayNumber = 3000000.0;

// Day number 0. Day 2 is therefore 1900-01-01, and earlier dates have negative numbers.
const QDate& dayZero() {
  static const QDate d(1899, 12, 30);
  return d;
}

// Restricted to 0-9 because callers narrow the character to char or subtract '0' from it; digits
// of other scripts would give wrong values there.
bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Splits a date-time into whole days and milliseconds of the day. Values
// from zero on are rounded to the millisecond as a whole, so 23:59:59.9996
// becomes the next day; a negative value keeps its day and reads its
// fraction as a positive time.
bool splitDateTime(TDateTime pValue, qint64& pDays, qint64& pMSecs) {
  // The range test must come before llround and the casts below, whose results are not defined for
  // values outside 64 bits.
  if (!std::isfinite(pValue) || std::fabs(pValue) > kMaxDayNumber) return false;
  if (pValue >= 0) {
    // Rounding the whole value first lets a carry reach the day: 1.5 gives 129600000 ms, which
    // splits into day 1 and 43200000 ms, noon.
    const qint64 total = std::llround(pValue * kMSecsPerDay);
    pDays = total / kMSecsPerDay;
    pMSecs = total % kMSecsPerDay;
  } else {
    double whole = 0;
    const double frac = std::modf(pValue, &whole);
    pDays = static_cast<qint64>(whole);
    // modf gives day and fraction the same sign, so -1.25 becomes day -1 and 06:00. The cap holds
    // a fraction that rounds up to a full day at 23:59:59.999, because the day is already fixed
    // and QTime accepts no 24:00.
    pMSecs = std::min<qint64>(std::llround(-frac * kMSecsPerDay), kMSecsPerDay - 1);
  }
  return true;
}

// ---- decimal texts -------------------------------------------------------

struct DecimalText {
  // The number as written, not yet converted: value = intDigits.fracDigits × 10^exponent. Either
  // digit string may be empty, but not both after a successful scan.
  bool negative = false;
  QByteArray intDigits;
  QByteArray fracDigits;
  int exponent = 0;
};

// Sign, digits, one decimal separator, an optional exponent; blanks around.
bool scanDecimal(const QString& pText, QChar pDecimalSeparator, DecimalText& pOut) {
  const QString s = pText.trimmed();
  qsizetype i = 0;
  const qsizetype n = s.size();
  pOut = DecimalText();
  if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
    pOut.negative = s[i++] == QLatin1Char('-');
  while (i < n && isAsciiDigit(s[i])) pOut.intDigits.append(char(s[i++].unicode()));
  if (i < n && s[i] == pDecimalSeparator) {
    ++i;
    while (i < n && isAsciiDigit(s[i])) pOut.fracDigits.append(char(s[i++].unicode()));
  }
  // "5." and ".5" both pass; a lone sign or separator does not.
  if (pOut.intDigits.isEmpty() && pOut.fracDigits.isEmpty()) return false;
  if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
    ++i;
    bool negExp = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) negExp = s[i++] == QLatin1Char('-');
    // An exponent letter needs at least one digit after it, so "1e" and "1e+" are rejected.
    if (i >= n || !isAsciiDigit(s[i])) return false;
    int e = 0;
    while (i < n && isAsciiDigit(s[i])) {
      // The cap is applied after each digit, so the intermediate stays near a million and a long
      // exponent cannot overflow the int.
      e = std::min(e * 10 + (s[i++].unicode() - '0'), 100000);  // far beyond any range
    }
    pOut.exponent = negExp ? -e : e;
  }
  // Anything left over makes the text invalid, including a thousands separator. pOut may be partly
  // filled by then, so callers use it only on true.
  return i == n;
}

// Up to pPrecision significant digits of a finite, non-zero magnitude and
// the decimal exponent of the first one.
void significantDigits(double pAbs, int pPrecision, QByteArray& pDigits, int& pExponent) {
  // 1234.5 at 15 digits gives "1.23450000000000e+03", which becomes the digits 123450000000000 and
  // exponent 3. Rounding is done by this conversion, so a carry such as 9.99… to 10 is already in
  // the exponent. Callers pass 15, so a point stands at index 1 to be skipped.
  const QByteArray e = QByteArray::number(pAbs, 'e', pPrecision - 1);
  const qsizetype ePos = e.indexOf('e');
  pDigits = e.left(1) + e.mid(2, ePos - 2);
  pExponent = e.mid(ePos + 1).toInt();
}

QString groupThousands(const QString& pDigits, QChar pSeparator) {
  if (pSeparator.isNull()) return pDigits;
  QString out;
  const qsizetype n = pDigits.size();
  for (qsizetype i = 0; i < n; ++i) {
    // Counts from the right end: in "1234567" separators go in before index 1 and index 4, where 6
    // and 3 digits remain. The test on i keeps one from leading the text.
    if (i > 0 && (n - i) % 3 == 0) out.append(pSeparator);
    out.append(pDigits[i]);
  }
  return out;
}

QString numberText(bool pNegative, const QString& pIntDigits, const QString& pFracDigits,
                   const TFormatSettings& pFS) {
  // The sign is dropped when all digits shown are zero, so -0.004 at two decimals reads "0.00" and
  // not "-0.00".
  const bool zero = std::all_of(pIntDigits.begin(), pIntDigits.end(), [](QChar c) { return c == u'0'; }) &&
                    std::all_of(pFracDigits.begin(), pFracDigits.end(), [](QChar c) { return c == u'0'; });
  QString out = (pNegative && !zero) ? QStringLiteral("-") : QString();
  out += groupThousands(pIntDigits, pFS.ThousandSeparator);
  if (!pFracDigits.isEmpty()) out += pFS.DecimalSeparator + pFracDigits;
  return out;
}

// ---- date and time texts -------------------------------------------------

struct Scanner {
  // A reference, so the scanned text must outlive the scanner.
  const QString& s;
  qsizetype pos = 0;

  void skipBlanks() {
    while (pos < s.size() && s[pos].isSpace()) ++pos;
  }
  bool atEnd() const { return pos >= s.size(); }
  // Advances only on a match, which lets callers try one separator after another.
  bool take(QChar c) {
    if (pos < s.size() && s[pos] == c) {
      ++pos;
      return true;
    }
    return false;
  }
  bool number(int& pValue, int& pDigits) {
    pValue = 0;
    pDigits = 0;
    // Nine digits is the most that fits an int whatever their values. Further digits stay unread
    // and make the caller fail at the next separator or end test.
    while (pos < s.size() && isAsciiDigit(s[pos]) && pDigits < 9) {
      pValue = pValue * 10 + (s[pos++].unicode() - '0');
      ++pDigits;
    }
    return pDigits > 0;
  }
  bool word(const QString& pWord) {
    // An empty word must not match: a locale without AM/PM texts would otherwise appear to have
    // its marker at any position.
    if (pWord.isEmpty() || s.mid(pos, pWord.size()).compare(pWord, Qt::CaseInsensitive) != 0) return false;
    pos += pWord.size();
    return true;
  }
};

// Order of day, month and year in the short date format, e.g. "DMY".
QString dateOrder(const QString& pFormat) {
  struct Field {
    qsizetype pos;
    char name;
  };
  Field fields[] = {{pFormat.indexOf(QLatin1Char('d')), 'D'},
                    {pFormat.indexOf(QLatin1Char('M')), 'M'},
                    {pFormat.indexOf(QLatin1Char('y')), 'Y'}};
  for (Field& f : fields) {
    // A field missing from the format sorts last, so the result still has three letters.
    if (f.pos < 0) f.pos = std::numeric_limits<qsizetype>::max();
  }
  std::sort(std::begin(fields), std::end(fields),
            [](const Field& a, const Field& b) { return a.pos < b.pos; });
  return QString(QLatin1Char(fields[0].name)) + QLatin1Char(fields[1].name) + QLatin1Char(fields[2].name);
}

bool scanDate(Scanner& pSc, const TFormatSettings& pFS, TDateTime& pDate) {
  int values[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  pSc.skipBlanks();
  int count = 0;
  while (count < 3) {
    // A separator promises another number, so "24/12/" fails here. No separator is taken after the
    // third number, which leaves the position at a possible time.
    if (!pSc.number(values[count], digits[count])) return false;
    ++count;
    if (count == 3 || !pSc.take(pFS.DateSeparator)) break;
  }
  // A single number is no date; this is how "10:30" falls through to the time reading in
  // TryStrToDateTime.
  if (count < 2) return false;

  const QString order = dateOrder(pFS.ShortDateFormat);
  int y = 0, m = 0, d = 0, yearDigits = 0;
  if (count == 2) {
    y = QDate::currentDate().year();
    // Marks the current year as complete so that the century step below leaves it alone.
    yearDigits = 4;
    // Without the year only the relative order of day and month counts: both "DMY" and "YDM" leave
    // "DM".
    const QString dm = QString(order).remove(QLatin1Char('Y'));
    m = dm.startsWith(QLatin1Char('M')) ? values[0] : values[1];
    d = dm.startsWith(QLatin1Char('M')) ? values[1] : values[0];
  } else {
    for (int i = 0; i < 3; ++i) {
      switch (order[i].unicode()) {
        case 'Y':
          y = values[i];
          yearDigits = digits[i];
          break;
        case 'M':
          m = values[i];
          break;
        default:
          d = values[i];
          break;
      }
    }
  }
  // Decides on the digits typed, not on the value: "0050" is the year 50, "50" is completed to a
  // century.
  if (yearDigits <= 2) {
    // Two-digit years fall within 50 years either side of today.
    const int centuryBase = QDate::currentDate().year() - 50;
    // With 2030 as the current year the base is 1980: 80 gives 1980 and stays, while 79 gives
    // 1979, lies below the base and becomes 2079.
    y += centuryBase / 100 * 100;
    if (y < centuryBase) y += 100;
  }
  // Catches impossible combinations such as month 13 or 30 February; the scan above checks only
  // the shape.
  return TryEncodeDate(y, m, d, pDate);
}

bool scanTime(Scanner& pSc, const TFormatSettings& pFS, TDateTime& pTime) {
  int h = 0, mi = 0, sec = 0, ms = 0, dg = 0;
  pSc.skipBlanks();
  if (!pSc.number(h, dg)) return false;
  bool hasMinutes = false;
  if (pSc.take(pFS.TimeSeparator)) {
    if (!pSc.number(mi, dg)) return false;
    hasMinutes = true;
    if (pSc.take(pFS.TimeSeparator)) {
      if (!pSc.number(sec, dg)) return false;
      // The fraction of a second may follow the locale's decimal separator or a plain point.
      if (pSc.take(pFS.DecimalSeparator) || pSc.take(QLatin1Char('.'))) {
        if (!pSc.number(ms, dg) || dg > 3) return false;
        // Scales the fraction to milliseconds by its digit count: ".5" is 500 and ".05" is 50.
        // More than three digits are refused rather than rounded.
        for (; dg < 3; ++dg) ms *= 10;
      }
    }
  }
  pSc.skipBlanks();
  int halfDay = -1;  // -1 none, 0 AM, 1 PM
  // The locale's own markers are tried first, then the English ones, ignoring case.
  if (pSc.word(pFS.vLocale.amText()) || pSc.word(QStringLiteral("AM"))) {
    halfDay = 0;
  } else if (pSc.word(pFS.vLocale.pmText()) || pSc.word(QStringLiteral("PM"))) {
    halfDay = 1;
  }
  // An hour alone counts only with a marker: "3 PM" is a time, "3" is not.
  if (!hasMinutes && halfDay < 0) return false;
  if (halfDay >= 0) {
    if (h < 1 || h > 12) return false;
    // The remainder turns 12 into 0 first, so 12 AM is hour 0 and 12 PM is hour 12.
    h = h % 12 + (halfDay == 1 ? 12 : 0);
  }
  if (h > 23 || mi > 59 || sec > 59) return false;
  // A fraction of a day, below 1 because of the range test above; 06:00 is 21600000 ms / 86400000
  // = 0.25.
  pTime = (((h * 60.0 + mi) * 60.0 + sec) * 1000.0 + ms) / kMSecsPerDay;
  return true;
}

// Removes the time-zone letters of a Qt time format, outside quotes.
QString withoutTimeZone(const QString& pFormat) {
  QString out;
  bool quoted = false;
  for (QChar c : pFormat) {
    // The quote is still copied to the output, so literal text in the format keeps its meaning.
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (!quoted && c == QLatin1Char('t')) continue;
    out.append(c);
  }
  // Removes the blank left behind by the zone: "HH:mm:ss t" becomes "HH:mm:ss".
  return out.simplified();
}

// The first character that is neither a letter nor a quote: "dd.MM.yyyy" gives the point. The
// default serves formats made of letters only.
QChar firstSeparator(const QString& pFormat, QChar pDefault) {
  for (QChar c : pFormat) {
    if (!c.isLetter() && c != QLatin1Char('\'')) return c;
  }
  return pDefault;
}

// Unsigned kinds whose values may not fit a signed 64-bit number.
bool isWideUnsigned(const QVariant& pValue) {
  const int id = pValue.metaType().id();
  return id == QMetaType::UInt || id == QMetaType::ULong || id == QMetaType::ULongLong;
}

// Settings are never changed in place: a change publishes a new object, and
// every object handed out stays until the process ends, so a reference read
// on any thread stays valid and unchanged. Changes are rare (start-up, tests).
struct TSettingsStore {
  std::mutex vMutex;
  // Holds pointers rather than the objects, so growth of the vector does not move settings that
  // callers still refer to.
  std::vector<std::unique_ptr<const TFormatSettings>> vAll;
  // Points at the last element of vAll. It is set by the constructor's Publish, so readers do not
  // meet a null pointer, and they read it without the mutex.
  std::atomic<const TFormatSettings*> vCurrent;

  TSettingsStore() { Publish(TFormatSettings::FromLocale(QLocale::system())); }
  void Publish(TFormatSettings pSettings) {
    // Covers both steps, so that concurrent changes cannot grow the vector together or leave
    // vCurrent on an older entry.
    std::lock_guard lock(vMutex);
    vAll.push_back(std::make_unique<const TFormatSettings>(std::move(pSettings)));
    // Release pairs with the acquire in FormatSettings: a thread that sees the new pointer also
    // sees the completed object behind it.
    vCurrent.store(vAll.back().get(), std::memory_order_release);
  }
};

TSettingsStore& processSettings() {
  // Built on first use, which the language makes safe for concurrent first callers.
  static TSettingsStore store;
  return store;
}

}  // namespace

// ---- Currency ---------------------------------------------------------------

bool Currency::TryFromDouble(double pValue, Currency& pResult) {
  if (!std::isfinite(pValue)) return false;
  // Half to even holds under the default rounding mode: 0.03125 scales to 312.5 and gives 0.0312,
  // 0.09375 scales to 937.5 and gives 0.0938.
  const double scaled = std::nearbyint(pValue * kScale);
  // 2^63 is exactly representable; anything at or beyond it does not fit.
  if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0) return false;
  pResult = FromScaled(static_cast<qint64>(scaled));
  return true;
}

Currency Currency::FromDouble(double pValue) {
  Currency c;
  // On failure c is still its default 0, which is the result for NaN. What remains is too large or
  // infinite and goes to the limit on its side.
  if (TryFromDouble(pValue, c) || std::isnan(pValue)) return c;
  return FromScaled(pValue > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min());
}

Currency Currency::operator+(Currency pOther) const {
  qint64 r = 0;
  if (__builtin_add_overflow(vScaled, pOther.vScaled, &r)) {
    // A sum can overflow only when both operands have the same sign, so the sign of one tells
    // which limit was passed.
    r = pOther.vScaled > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
  }
  return FromScaled(r);
}

Currency Currency::operator-(Currency pOther) const {
  qint64 r = 0;
  if (__builtin_sub_overflow(vScaled, pOther.vScaled, &r)) {
    // Reversed against addition: subtracting a negative amount can only overflow upwards.
    r = pOther.vScaled < 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
  }
  return FromScaled(r);
}

qint64 MulDivHalfEven(qint64 pValue, qint64 pMul, qint64 pDiv) {
  __extension__ typedef __int128 tInt128;
  if (pDiv == 0) return 0;
  // The product of two 64-bit numbers is at most 2^126 in size, so it fits with room for the
  // doubling of the remainder.
  tInt128 num = tInt128(pValue) * pMul;
  tInt128 den = pDiv;
  // A positive divisor leaves the sign in num alone, which the rounding below relies on.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  tInt128 quot = num / den;
  const tInt128 rem = num % den;
  const tInt128 twice = (rem < 0 ? -rem : rem) * 2;
  // Division truncates toward zero, so rounding moves away from zero: 5/2 stays 2, 7/2 becomes 4,
  // -7/2 becomes -4. The direction comes from num because the quotient may be 0 and carry no sign,
  // as in -3/4, which gives -1.
  if (twice > den || (twice == den && quot % 2 != 0)) quot += num < 0 ? -1 : 1;
  if (quot > std::numeric_limits<qint64>::max()) return std::numeric_limits<qint64>::max();
  if (quot < std::numeric_limits<qint64>::min()) return std::numeric_limits<qint64>::min();
  return qint64(quot);
}

// ---- TDateTime --------------------------------------------------------------

bool TryEncodeDate(int pYear, int pMonth, int pDay, TDateTime& pResult) {
  // The year limits are tested separately because QDate also accepts years before 1 and after
  // 9999.
  if (pYear < 1 || pYear > 9999 || !QDate::isValid(pYear, pMonth, pDay)) return false;
  pResult = static_cast<TDateTime>(dayZero().daysTo(QDate(pYear, pMonth, pDay)));
  return true;
}

TDateTime DateToDateTime(const QDate& pDate) {
  // An invalid date gives 0, the same as 1899-12-30; callers that must tell them apart test the
  // date first.
  return pDate.isValid() ? static_cast<TDateTime>(dayZero().daysTo(pDate)) : 0;
}

TDateTime QDateTimeToDateTime(const QDateTime& pValue) {
  if (!pValue.isValid()) return 0;
  return DateToDateTime(pValue.date()) +
         static_cast<double>(pValue.time().msecsSinceStartOfDay()) / kMSecsPerDay;
}

QDate DateTimeToQDate(TDateTime pValue) {
  qint64 days = 0, msecs = 0;
  // A value outside the supported range gives an invalid date, which the text functions turn into
  // an empty text.
  if (!splitDateTime(pValue, days, msecs)) return {};
  return dayZero().addDays(days);
}

QTime DateTimeToQTime(TDateTime pValue) {
  qint64 days = 0, msecs = 0;
  if (!splitDateTime(pValue, days, msecs)) return {};
  return QTime::fromMSecsSinceStartOfDay(static_cast<int>(msecs));
}

QDateTime DateTimeToQDateTime(TDateTime pValue) {
  const QDate d = DateTimeToQDate(pValue);
  if (!d.isValid()) return {};
  // Both parts split the same value, so a time that rounds up to midnight comes with the next
  // day's date. The result is in local time.
  return QDateTime(d, DateTimeToQTime(pValue));
}

// ---- format settings --------------------------------------------------------

TFormatSettings TFormatSettings::FromLocale(const QLocale& pLocale) {
  TFormatSettings fs;
  fs.vLocale = pLocale;
  const QString dp = pLocale.decimalPoint();
  // Only the first character is used, since the scanner and the formatters work with single
  // characters.
  fs.DecimalSeparator = dp.isEmpty() ? QLatin1Char('.') : dp.at(0);
  const QString gs = pLocale.groupSeparator();
  // A null character means no grouping; groupThousands tests for it.
  fs.ThousandSeparator = gs.isEmpty() ? QChar() : gs.at(0);

  if (pLocale.language() == QLocale::C) {
    // Qt's C locale writes month names; keep dates numeric.
    fs.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    fs.LongTimeFormat = QStringLiteral("HH:mm:ss");
  } else {
    fs.ShortDateFormat = pLocale.dateFormat(QLocale::ShortFormat);
    // Two-digit years would not read back the century.
    if (!fs.ShortDateFormat.contains(QStringLiteral("yyyy"))) {
      fs.ShortDateFormat.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    fs.LongTimeFormat = withoutTimeZone(pLocale.timeFormat(QLocale::LongFormat));
  }
  // Taken from the finished formats, so these lines must follow the changes above; parsing then
  // expects the separators that formatting writes.
  fs.DateSeparator = firstSeparator(fs.ShortDateFormat, QLatin1Char('/'));
  fs.TimeSeparator = firstSeparator(fs.LongTimeFormat, QLatin1Char(':'));
  return fs;
}

const TFormatSettings& FormatSettings() {
  return *processSettings().vCurrent.load(std::memory_order_acquire);
}

void InitFormatSettings(const QLocale& pLocale) {
  processSettings().Publish(TFormatSettings::FromLocale(pLocale));
}

// ---- text to value ----------------------------------------------------------

bool TryStrToFloat(const QString& pText, double& pValue, const TFormatSettings& pFS) {
  DecimalText d;
  if (!scanDecimal(pText, pFS.DecimalSeparator, d)) return false;
  // Rebuilt with a point because QByteArray's conversion ignores the locale: with a comma as
  // separator, ",5" becomes "0.5e0".
  QByteArray c = (d.negative ? "-" : "") + (d.intDigits.isEmpty() ? QByteArray("0") : d.intDigits) + '.' +
                 d.fracDigits + 'e' + QByteArray::number(d.exponent);
  bool ok = false;
  const double v = c.toDouble(&ok);
  // Numbers too large for a double are refused, and pValue keeps its old content.
  if (!ok || !std::isfinite(v)) return false;
  pValue = v;
  return true;
}

bool TryStrToCurr(const QString& pText, Currency& pValue, const TFormatSettings& pFS) {
  DecimalText d;
  if (!scanDecimal(pText, pFS.DecimalSeparator, d)) return false;
  QByteArray digits = d.intDigits + d.fracDigits;
  // Takes the digits, read as one integer, to units of 0.0001. "1.5" has digits 15 and shift 3,
  // giving 15000; "12.34567" has shift -1, so one digit must go.
  int shift = d.exponent - static_cast<int>(d.fracDigits.size()) + 4;  // power of ten to apply
  qsizetype lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  // Leading zeros would distort the length tests below, which take the digit count as the size of
  // the number.
  digits = digits.mid(lead);

  // Digits beyond the fourth decimal round half to even.
  bool roundUp = false;
  if (shift < 0) {
    // A negative count means the value is below a tenth of a unit, as with "0.000004", and so
    // becomes 0.
    const qsizetype keep = digits.size() + shift;
    if (keep < 0) {
      digits.clear();
    } else {
      const QByteArray dropped = digits.mid(keep);
      digits.truncate(keep);
      if (!dropped.isEmpty() && dropped[0] >= '5') {
        const bool tail = std::any_of(dropped.begin() + 1, dropped.end(), [](char c) { return c != '0'; });
        const bool odd = !digits.isEmpty() && (digits.back() - '0') % 2 == 1;
        // A bare 5 rounds up only after an odd digit: "0.00015" gives 2 units, "0.00005" gives 0,
        // and "0.000051" gives 1 because of the tail.
        roundUp = dropped[0] > '5' || tail || odd;
      }
    }
    shift = 0;
  }
  // 2^63 has 19 digits, so longer numbers cannot fit. This also bounds the scaling loop below for
  // huge exponents; zero has no digits left and passes with any exponent.
  if (!digits.isEmpty() && digits.size() + shift > 19) return false;
  // Magnitudes up to 2^63 fit, the last only for a negative amount.
  const quint64 limit = static_cast<quint64>(std::numeric_limits<qint64>::max()) + (d.negative ? 1 : 0);
  quint64 magnitude = 0;
  bool overflow = false;
  for (char c : digits) {
    overflow = overflow || __builtin_mul_overflow(magnitude, 10u, &magnitude) ||
               __builtin_add_overflow(magnitude, static_cast<quint64>(c - '0'), &magnitude);
  }
  for (int i = 0; i < shift && !digits.isEmpty(); ++i) {
    overflow = overflow || __builtin_mul_overflow(magnitude, 10u, &magnitude);
  }
  if (roundUp) overflow = overflow || __builtin_add_overflow(magnitude, 1u, &magnitude);
  if (overflow || magnitude > limit) return false;
  // Negated while unsigned, since 2^63 has no positive signed counterpart.
  const qint64 scaled = d.negative ? static_cast<qint64>(0 - magnitude) : static_cast<qint64>(magnitude);
  pValue = Currency::FromScaled(scaled);
  return true;
}

bool TryStrToDateTime(const QString& pText, TDateTime& pValue, const TFormatSettings& pFS) {
  {
    Scanner sc{pText};
    TDateTime date = 0;
    // The date reading goes first and wins where both fit. With a point as both separators,
    // "10.12" is a date, while "10.30" fails as one for its month and is read as a time below.
    if (scanDate(sc, pFS, date)) {
      sc.skipBlanks();
      if (sc.atEnd()) {
        pValue = date;
        return true;
      }
      TDateTime time = 0;
      if (scanTime(sc, pFS, time)) {
        sc.skipBlanks();
        if (sc.atEnd()) {
          pValue = date + time;
          return true;
        }
      }
    }
  }
  // A fresh scanner, because the failed date attempt has moved its position.
  Scanner sc{pText};
  TDateTime time = 0;
  if (!scanTime(sc, pFS, time)) return false;
  sc.skipBlanks();
  if (!sc.atEnd()) return false;
  pValue = time;
  return true;
}

// ---- value to text ----------------------------------------------------------

QString FloatToStr(double pValue, const TFormatSettings& pFS) {
  if (std::isnan(pValue)) return QStringLiteral("NAN");
  if (std::isinf(pValue)) return pValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (pValue == 0) return QStringLiteral("0");
  QByteArray digits;
  int exp = 0;
  // Fifteen digits hide binary noise: 0.1 + 0.2 reads "0.3".
  significantDigits(std::fabs(pValue), 15, digits, exp);
  while (digits.size() > 1 && digits.endsWith('0')) digits.chop(1);
  const QString sign = pValue < 0 ? QStringLiteral("-") : QString();
  const QString d = QString::fromLatin1(digits);
  // An exponent of -5 is still written out, so 0.00001 keeps the plain form.
  if (exp >= 15 || exp < -5) {
    QString mant = d.left(1);
    if (d.size() > 1) mant += pFS.DecimalSeparator + d.mid(1);
    return sign + mant + QLatin1Char('E') + QString::number(exp);
  }
  if (exp < 0)
    return sign + QLatin1Char('0') + pFS.DecimalSeparator + QString(-exp - 1, QLatin1Char('0')) + d;
  // Pads back whole-number zeros chopped above: 1200 has digits "12" and exponent 3, and becomes
  // "1200".
  const QString intPart = d.left(exp + 1).leftJustified(exp + 1, QLatin1Char('0'));
  const QString frac = d.mid(exp + 1);
  return sign + intPart + (frac.isEmpty() ? QString() : pFS.DecimalSeparator + frac);
}

QString CurrToStr(Currency pValue, const TFormatSettings& pFS) {
  const qint64 s = pValue.Scaled();
  // Negating as unsigned also handles the lowest amount, whose magnitude does not fit a signed
  // 64-bit number.
  const quint64 mag = s < 0 ? 0 - static_cast<quint64>(s) : static_cast<quint64>(s);
  // The padding keeps inner zeros: 1.05 is 10500 units, the remainder 500 becomes "0500" and then
  // "05".
  QString frac = QString::number(mag % Currency::kScale).rightJustified(4, QLatin1Char('0'));
  while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
  QString out = s < 0 ? QStringLiteral("-") : QString();
  out += QString::number(mag / Currency::kScale);
  if (!frac.isEmpty()) out += pFS.DecimalSeparator + frac;
  return out;
}

QString FormatFloatNumber(double pValue, int pDecimals, const TFormatSettings& pFS) {
  const int decimals = std::clamp(pDecimals, 0, 18);
  if (!std::isfinite(pValue)) return FloatToStr(pValue, pFS);
  if (pValue == 0) return numberText(false, QStringLiteral("0"), QString(decimals, QLatin1Char('0')), pFS);
  QByteArray digits;
  int exp = 0;
  significantDigits(std::fabs(pValue), 15, digits, exp);
  if (exp >= 15) return FloatToStr(pValue, pFS);  // more whole digits than the precision

  // Round half away from zero on the digit text at the last decimal kept.
  const int keep = exp + 1 + decimals;
  if (keep < 0) {
    digits.clear();
  } else if (keep < digits.size()) {
    const bool up = digits[keep] >= '5';
    digits.truncate(keep);
    if (up) {
      qsizetype i = digits.size() - 1;
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        // All kept digits were nines, or none were kept: 9.995 at two decimals turns 999 into 1000
        // and the exponent to 1, giving 10.00; 0.5 at no decimals gives 1.
        digits.prepend('1');
        ++exp;
      }
    }
  }
  const int intCount = exp + 1;
  const QString d = QString::fromLatin1(digits);
  QString intPart, frac;
  if (intCount <= 0) {
    intPart = QStringLiteral("0");
    // Restores the zeros between the separator and the first digit: 0.05 has exponent -2, so one
    // zero goes before the 5.
    frac = QString(-intCount, QLatin1Char('0')) + d;
  } else {
    intPart = d.left(intCount).leftJustified(intCount, QLatin1Char('0'));
    frac = d.mid(intCount);
  }
  // Pads to the asked length and also cuts: 0.001 at one decimal has produced "00" here, of which
  // one zero may stay.
  frac = frac.leftJustified(decimals, QLatin1Char('0'), true);
  return numberText(pValue < 0, intPart, frac, pFS);
}

namespace {

// 10^(4 - pDecimals): the scaled units of the last place kept, 0 to 3 places.
quint64 placeDivisor(int pDecimals) {
  quint64 divisor = 1;
  // Two decimals give 100, none gives 10000.
  for (int i = pDecimals; i < 4; ++i) divisor *= 10;
  return divisor;
}

// A magnitude in scaled units rounded half away from zero to whole units of
// pDivisor; the one rounding of amounts for display.
quint64 roundedUnits(quint64 pMagnitude, quint64 pDivisor) {
  quint64 q = pMagnitude / pDivisor;
  // Compares the doubled remainder instead of adding half first, so a magnitude near the limit
  // cannot overflow. 12.345 is 123450 units; with divisor 100 it gives 1234 remainder 50, hence
  // 1235.
  if ((pMagnitude % pDivisor) * 2 >= pDivisor) ++q;
  return q;
}

}  // namespace

bool CurrRoundTo(Currency pValue, int pDecimals, Currency& pRounded) {
  if (pDecimals >= 4) {
    pRounded = pValue;
    return true;
  }
  // Negative place counts are treated as 0, rounding to whole units of currency.
  const quint64 divisor = placeDivisor(std::max(pDecimals, 0));
  const qint64 s = pValue.Scaled();
  const quint64 mag = s < 0 ? 0 - static_cast<quint64>(s) : static_cast<quint64>(s);
  const quint64 units = roundedUnits(mag, divisor);
  // Tested before multiplying back. The largest amount, 922337203685477.5807, rounded to three
  // places would end in .581 and no longer fit, so the call returns false and leaves pRounded
  // alone.
  if (units > quint64(std::numeric_limits<qint64>::max()) / divisor) return false;
  const qint64 r = static_cast<qint64>(units * divisor);
  pRounded = Currency::FromScaled(s < 0 ? -r : r);
  return true;
}

QString FormatCurrNumber(Currency pValue, int pDecimals, const TFormatSettings& pFS) {
  const int decimals = std::clamp(pDecimals, 0, 18);
  const qint64 s = pValue.Scaled();
  quint64 mag = s < 0 ? 0 - static_cast<quint64>(s) : static_cast<quint64>(s);
  quint64 whole = 0;
  QString frac;
  if (decimals < 4) {
    // Stays in rounded units and does not multiply back, so amounts that CurrRoundTo has to refuse
    // can still be shown.
    const quint64 q = roundedUnits(mag, placeDivisor(decimals));
    quint64 unit = 1;
    for (int i = 0; i < decimals; ++i) unit *= 10;
    // With two decimals, 1235 units split into 12 and "35"; the padding below keeps 1205 from
    // reading as 12.5.
    whole = q / unit;
    if (decimals > 0) frac = QString::number(q % unit).rightJustified(decimals, QLatin1Char('0'));
  } else {
    whole = mag / Currency::kScale;
    frac = QString::number(mag % Currency::kScale).rightJustified(4, QLatin1Char('0'));
    frac = frac.leftJustified(decimals, QLatin1Char('0'));
  }
  return numberText(s < 0, QString::number(whole), frac, pFS);
}

QString DateToStr(TDateTime pValue, const TFormatSettings& pFS) {
  const QDate d = DateTimeToQDate(pValue);
  return d.isValid() ? pFS.vLocale.toString(d, pFS.ShortDateFormat) : QString();
}

QString TimeToStr(TDateTime pValue, const TFormatSettings& pFS) {
  const QTime t = DateTimeToQTime(pValue);
  return t.isValid() ? pFS.vLocale.toString(t, pFS.LongTimeFormat) : QString();
}

QString DateTimeToStr(TDateTime pValue, const TFormatSettings& pFS) {
  QString out = DateToStr(pValue, pFS);
  const QTime t = DateTimeToQTime(pValue);
  // Midnight is left out, so a pure date prints without a time. An empty date text means the value
  // was out of range, and the result stays empty.
  if (!out.isEmpty() && t.isValid() && t.msecsSinceStartOfDay() != 0)
    out += QLatin1Char(' ') + TimeToStr(pValue, pFS);
  return out;
}

// ---- variants ---------------------------------------------------------------

bool VarIsIntegerKind(const QVariant& pValue) {
  switch (pValue.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return true;
    default:
      return false;
  }
}

bool VarIsInteger(const QVariant& pValue, int& pResult) {
  if (!VarIsIntegerKind(pValue)) return false;
  // Read as unsigned first: a value above the signed 64-bit range would turn negative in
  // toLongLong and could pass the int test.
  if (isWideUnsigned(pValue)) {
    const qulonglong v = pValue.toULongLong();
    if (v > static_cast<qulonglong>(std::numeric_limits<int>::max())) return false;
    pResult = static_cast<int>(v);
    return true;
  }
  const qlonglong v = pValue.toLongLong();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  pResult = static_cast<int>(v);
  return true;
}

bool VarIsDouble(const QVariant& pValue) {
  const int id = pValue.metaType().id();
  return id == QMetaType::Double || id == QMetaType::Float;
}

bool VarIsDate(const QVariant& pValue) {
  const int id = pValue.metaType().id();
  return id == QMetaType::QDateTime || id == QMetaType::QDate;
}

bool TryVarToStr(const QVariant& pValue, QString& pText, const TFormatSettings& pFS) {
  if (VarIsEmpty(pValue) || VarIsNull(pValue)) {
    pText.clear();
    return true;
  }
  // Compared by meta type before the switch, because a declared type gets its id at run time and
  // cannot be a case label.
  if (VarIsCurrency(pValue)) {
    pText = CurrToStr(pValue.value<Currency>(), pFS);
    return true;
  }
  if (VarIsIntegerKind(pValue)) {
    pText =
        isWideUnsigned(pValue) ? QString::number(pValue.toULongLong()) : QString::number(pValue.toLongLong());
    return true;
  }
  switch (pValue.metaType().id()) {
    case QMetaType::Bool:
      pText = pValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
      return true;
    case QMetaType::Double:
    case QMetaType::Float:
      pText = FloatToStr(pValue.toDouble(), pFS);
      return true;
    case QMetaType::QDateTime:
      // Goes through the day number so that variants and plain TDateTime values share one text
      // form.
      pText = DateTimeToStr(QDateTimeToDateTime(pValue.toDateTime()), pFS);
      return true;
    case QMetaType::QDate:
      pText = DateTimeToStr(DateToDateTime(pValue.toDate()), pFS);
      return true;
    case QMetaType::QString:
      pText = pValue.toString();
      return true;
    default:
      break;
  }
  // Other kinds use Qt's own conversion, which does not follow pFS.
  if (!pValue.canConvert<QString>()) return false;
  pText = pValue.toString();
  return true;
}

QString VarToStr(const QVariant& pValue, const TFormatSettings& pFS) {
  QString text;
  // A kind without a text form gives the same empty text as a null variant; TryVarToStr tells the
  // two apart.
  return TryVarToStr(pValue, text, pFS) ? text : QString();
}
