/*
 * Reads a stored date text into a QDateTime. The first ten characters are the date and what
 * follows the separator is the time; each half is read by position first and goes to Qt's parser
 * when its shape or a digit does not fit. If either half fails, the result is an invalid
 * QDateTime.
 */
#include "foundation/db/DBDateText.h"

namespace DBValue {

namespace {

// The number of pCount digits at pFrom; -1 when one is no digit.
int Digits(QStringView pText, qsizetype pFrom, int pCount) {
  int lValue = 0;
  for (qsizetype i = pFrom; i < pFrom + pCount; ++i) {
    const char16_t c = pText[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    lValue = lValue * 10 + (c - u'0');
  }
  return lValue;
}

// The common forms read digit by digit: Qt's format parser costs a good
// part of loading an article row. Anything else goes through the parser.
QDate ParseDate(const QString& pText) {
  if (pText.size() == 10 && pText[4] == QLatin1Char('-') && pText[7] == QLatin1Char('-')) {
    const int lYear = Digits(pText, 0, 4), lMonth = Digits(pText, 5, 2), lDay = Digits(pText, 8, 2);
    // A -1 from Digits or the year 0000 goes on to the parser; a month 13 does not, it gives an
    // invalid QDate right here.
    if (lYear > 0 && lMonth >= 0 && lDay >= 0) return QDate(lYear, lMonth, lDay);
  }
  return QDate::fromString(pText, QStringLiteral("yyyy-MM-dd"));
}

QTime ParseTime(const QString& pText) {
  const bool lSeconds = pText.size() >= 8 && pText[5] == QLatin1Char(':');
  // The sizes are compared first, since an index past the end of the text is not allowed.
  if ((pText.size() == 5 || pText.size() == 8 || (pText.size() == 12 && pText[8] == QLatin1Char('.'))) &&
      pText[2] == QLatin1Char(':') && (pText.size() == 5 || lSeconds)) {
    const int lHour = Digits(pText, 0, 2), lMinute = Digits(pText, 3, 2);
    const int lSecond = lSeconds ? Digits(pText, 6, 2) : 0;
    const int lMs = pText.size() == 12 ? Digits(pText, 9, 3) : 0;
    if (lHour >= 0 && lMinute >= 0 && lSecond >= 0 && lMs >= 0) return QTime(lHour, lMinute, lSecond, lMs);
  }
  static const QString kFormats[] = {QStringLiteral("HH:mm:ss.zzz"), QStringLiteral("HH:mm:ss"),
                                     QStringLiteral("HH:mm")};
  for (const QString& lFormat : kFormats) {
    const QTime t = QTime::fromString(pText, lFormat);
    if (t.isValid()) return t;
  }
  return {};
}

}  // namespace

QDateTime ParseDateTimeText(QString pText, Qt::TimeSpec pSpec) {
  pText = pText.trimmed();
  if (pText.size() < 10) return {};
  const QDate lDate = ParseDate(pText.left(10));
  if (!lDate.isValid()) return {};
  if (pText.size() == 10) return QDateTime(lDate, QTime(0, 0), pSpec);
  if (pText[10] != QLatin1Char(' ') && pText[10] != QLatin1Char('T')) return {};
  QString lTime = pText.mid(11);
  const qsizetype lDot = lTime.indexOf(QLatin1Char('.'));
  // Cuts or pads the fraction to three digits: "10:20:30.5" becomes "10:20:30.500" and
  // "10:20:30.123456" becomes "10:20:30.123", the twelve characters ParseTime reads by position.
  if (lDot >= 0) lTime = lTime.left(lDot + 4).leftJustified(lDot + 4, QLatin1Char('0'));  // milliseconds only
  const QTime t = ParseTime(lTime);
  return t.isValid() ? QDateTime(lDate, t, pSpec) : QDateTime();
}

}  // namespace DBValue
