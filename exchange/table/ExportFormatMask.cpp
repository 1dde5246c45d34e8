/*
 * Renders one value by a format mask. For numbers, formatNumber splits the mask into sections,
 * picks one by sign, lets scanLayout count its placeholders, prepares the whole and decimal
 * digits, and then walks the section again to place them among the literals. The counts must come
 * first because rounding depends on the number of decimals. Dates take a single pass that reads
 * runs of equal letters. On failure both public functions return false and leave pResult
 * untouched.
 */
#include "exchange/table/ExportFormatMask.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace ExportFormatMask {

namespace {

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }

// The mask's sections split at ";" outside quotes.
QStringList splitSections(const QString& pMask) {
  // Quotes stay in the sections, since the later passes need them to tell literals from
  // placeholders. There is at least one section, even for an empty mask, so reading the first is
  // valid.
  QStringList lSections;
  QString lCurrent;
  QChar lQuote;
  for (const QChar c : pMask) {
    if (!lQuote.isNull()) {
      if (c == lQuote) lQuote = QChar();
    } else if (isQuote(c)) {
      lQuote = c;
    } else if (c == u';') {
      lSections << lCurrent;
      lCurrent.clear();
      continue;
    }
    lCurrent += c;
  }
  lSections << lCurrent;
  return lSections;
}

struct NumberLayout {
  int IntZeros = 0;       // '0' before the decimal point
  int FracZeros = 0;      // decimals always shown (up to the last '0')
  int FracDigits = 0;     // decimals at most
  bool Grouping = false;  // ',' among the whole-part placeholders
  bool HasPlaceholder = false;
  bool HasExponent = false;
};

// For "#,##0.0#" this gives IntZeros 1, FracDigits 2, FracZeros 1 and Grouping. An E counts as an
// exponent only with a sign after it; otherwise it is a literal.
NumberLayout scanLayout(const QString& pSection) {
  NumberLayout l;
  bool lAfterPoint = false;
  QChar lQuote;
  for (qsizetype i = 0; i < pSection.size(); ++i) {
    const QChar c = pSection[i];
    if (!lQuote.isNull()) {
      if (c == lQuote) lQuote = QChar();
      continue;
    }
    if (isQuote(c)) {
      lQuote = c;
    } else if (c == u'0' || c == u'#') {
      l.HasPlaceholder = true;
      if (lAfterPoint) {
        ++l.FracDigits;
        // Takes the position, not a count of zeros: in ".#0" the last 0 forces both decimals to
        // show.
        if (c == u'0') l.FracZeros = l.FracDigits;
      } else if (c == u'0') {
        ++l.IntZeros;
      }
    } else if (c == u'.') {
      lAfterPoint = true;
    } else if (c == u',' && !lAfterPoint) {
      l.Grouping = true;
    } else if ((c == u'E' || c == u'e') && i + 1 < pSection.size() &&
               (pSection[i + 1] == u'+' || pSection[i + 1] == u'-')) {
      l.HasExponent = true;
    }
  }
  return l;
}

}  // namespace

namespace {
// The zero section may be a text alone.
bool formatNumber(const QString& pMask, double pValue, const TFormatSettings& pFS, QString& pResult,
                  bool pLiteralFits);
}  // namespace

// A mask chosen for a number must have a digit placeholder; only the zero section, reached by
// recursion, may do without.
bool TryFormatNumber(const QString& pMask, double pValue, const TFormatSettings& pFS, QString& pResult) {
  return formatNumber(pMask, pValue, pFS, pResult, false);
}

namespace {

bool formatNumber(const QString& pMask, double pValue, const TFormatSettings& pFS, QString& pResult,
                  bool pLiteralFits) {
  if (pMask.isEmpty() || !std::isfinite(pValue)) return false;
  const QStringList lSections = splitSections(pMask);
  if (lSections.size() > 3) return false;
  QString lSection = lSections[0];
  bool lShowMinus = pValue < 0;
  // A negative section brings its own sign, so -5 with "0;(0)" gives "(5)". If that section is
  // empty, the first one is used with a minus.
  if (pValue < 0 && lSections.size() >= 2 && !lSections[1].isEmpty()) {
    lSection = lSections[1];
    lShowMinus = false;
  }
  const NumberLayout lLayout = scanLayout(lSection);
  if ((!lLayout.HasPlaceholder && !pLiteralFits) || lLayout.HasExponent) return false;

  // Digits rounded half away from zero at the mask's last decimal.
  TFormatSettings lPlain = pFS;
  // A fixed point and no grouping let the digits be split the same way under every locale; the
  // caller's separators return when the output is built.
  lPlain.DecimalSeparator = QLatin1Char('.');
  lPlain.ThousandSeparator = QChar();
  const QString lDigits = FormatFloatNumber(std::fabs(pValue), lLayout.FracDigits, lPlain);
  const qsizetype lPoint = lDigits.indexOf(u'.');
  QString lInt = lPoint < 0 ? lDigits : lDigits.left(lPoint);
  QString lFrac = lPoint < 0 ? QString() : lDigits.mid(lPoint + 1);
  for (const QChar c : lInt + lFrac)
    if (!c.isDigit()) return false;  // beyond 15 whole digits the value has an exponent form

  // Judged on the rounded digits, not on the value, so 0.4 with the mask "0" counts as zero.
  const bool lRoundsToZero = !lInt.contains(QRegularExpression(QStringLiteral("[1-9]"))) &&
                             !lFrac.contains(QRegularExpression(QStringLiteral("[1-9]")));
  // With "0;(0);free" the value 0.4 gives "free", but -0.4 keeps its negative section and gives
  // "(0)". The section holds no further unquoted ";", so the recursion goes one level deep.
  if (lRoundsToZero && lSections.size() == 3 && !lSections[2].isEmpty() && pValue >= 0) {
    return formatNumber(lSections[2], 0.0, pFS, pResult, true);
  }
  // Keeps -0.4 with the mask "0" from showing as "-0".
  if (lRoundsToZero) lShowMinus = false;
  while (lFrac.size() > lLayout.FracZeros && lFrac.endsWith(u'0')) lFrac.chop(1);
  // A lone zero shows only if the mask asks for it: 0.5 gives ".5" with "#.0" and "0.5" with
  // "0.0". The padding after this restores the zeros, so 5 with "000" gives "005".
  if (lInt == QLatin1String("0")) lInt.clear();
  while (lInt.size() < lLayout.IntZeros) lInt.prepend(u'0');
  if (lLayout.Grouping && !pFS.ThousandSeparator.isNull()) {
    QString lGrouped;
    const qsizetype n = lInt.size();
    for (qsizetype i = 0; i < n; ++i) {
      // Counts from the right: 1234567 gets separators before its second and fifth digits. Padding
      // came earlier, so filled zeros are grouped too, as in "0,005" for 5 with "0,000".
      if (i > 0 && (n - i) % 3 == 0) lGrouped += pFS.ThousandSeparator;
      lGrouped += lInt[i];
    }
    lInt = lGrouped;
  }

  QString lOut;
  bool lIntDone = false;
  bool lAfterPoint = false;
  qsizetype lFracPos = 0;
  QChar lQuote;
  for (const QChar c : lSection) {
    if (!lQuote.isNull()) {
      if (c == lQuote)
        lQuote = QChar();
      else
        lOut += c;
      continue;
    }
    if (isQuote(c)) {
      lQuote = c;
    } else if ((c == u'0' || c == u'#') && !lAfterPoint) {
      // The first whole-part placeholder writes the entire whole part and later ones add nothing,
      // so 12 with "0-0" gives "12-".
      if (!lIntDone) {
        if (lShowMinus) lOut += u'-';
        lOut += lInt;
        lIntDone = true;
      }
    } else if (c == u'.' && !lAfterPoint) {
      lAfterPoint = true;
      if (!lIntDone) {
        if (lShowMinus) lOut += u'-';
        lIntDone = true;
      }
      // No decimals left means no separator: 5 with "0.##" gives "5".
      if (!lFrac.isEmpty()) lOut += pFS.DecimalSeparator;
    } else if (c == u'0' || c == u'#') {
      // Optional trailing zeros were cut from lFrac, so surplus "#" placeholders find nothing to
      // write.
      if (lFracPos < lFrac.size()) lOut += lFrac[lFracPos++];
    } else if (c == u',') {
      // grouping only
    } else {
      lOut += c;
    }
  }
  pResult = lOut;
  return true;
}

// The run of one letter at pPos (case-insensitive), at most pMax long.
int runLength(const QString& pMask, qsizetype pPos, int pMax) {
  const QChar c = pMask[pPos].toLower();
  int n = 0;
  while (pPos + n < pMask.size() && pMask[pPos + n].toLower() == c && n < pMax) ++n;
  return n;
}

QString twoDigits(int pValue) { return QStringLiteral("%1").arg(pValue, 2, 10, QLatin1Char('0')); }

}  // namespace

bool TryFormatDateTime(const QString& pMask, TDateTime pValue, const TFormatSettings& pFS, QString& pResult) {
  if (pMask.isEmpty() || !std::isfinite(pValue)) return false;
  const QDate lDate = DateTimeToQDate(pValue);
  const QTime lTime = DateTimeToQTime(pValue);
  if (!lDate.isValid() || !lTime.isValid()) return false;
  QString lOut;
  bool lAfterHour = false;
  for (qsizetype i = 0; i < pMask.size();) {
    const QChar c = pMask[i];
    if (isQuote(c)) {
      const qsizetype lEnd = pMask.indexOf(c, i + 1);
      // An unclosed quote fails here, whereas in a number mask it makes the rest literal.
      if (lEnd < 0) return false;
      lOut += pMask.mid(i + 1, lEnd - i - 1);
      i = lEnd + 1;
      continue;
    }
    const QChar lower = c.toLower();
    int n = 1;
    if (lower == u'd') {
      lAfterHour = false;
      // Runs are capped, and the surplus starts a new field: "ddddd" is read as dddd followed by
      // d.
      n = runLength(pMask, i, 4);
      if (n == 1) lOut += QString::number(lDate.day());
      if (n == 2) lOut += twoDigits(lDate.day());
      if (n == 3) lOut += pFS.vLocale.dayName(lDate.dayOfWeek(), QLocale::ShortFormat);
      if (n == 4) lOut += pFS.vLocale.dayName(lDate.dayOfWeek(), QLocale::LongFormat);
    } else if (lower == u'm' && lAfterHour) {
      n = runLength(pMask, i, 2);
      lOut += n == 1 ? QString::number(lTime.minute()) : twoDigits(lTime.minute());
      // Cleared once used, so a further m means the month again.
      lAfterHour = false;
    } else if (lower == u'm') {
      n = runLength(pMask, i, 4);
      if (n == 1) lOut += QString::number(lDate.month());
      if (n == 2) lOut += twoDigits(lDate.month());
      if (n == 3) lOut += pFS.vLocale.monthName(lDate.month(), QLocale::ShortFormat);
      if (n == 4) lOut += pFS.vLocale.monthName(lDate.month(), QLocale::LongFormat);
    } else if (lower == u'y') {
      lAfterHour = false;
      n = runLength(pMask, i, 4);
      // One or two letters give the year's last two digits, 2024 as "24"; three or four give at
      // least four digits.
      if (n <= 2)
        lOut += twoDigits(lDate.year() % 100);
      else
        lOut += QStringLiteral("%1").arg(lDate.year(), 4, 10, QLatin1Char('0'));
    } else if (lower == u'h') {
      n = runLength(pMask, i, 2);
      lOut += n == 1 ? QString::number(lTime.hour()) : twoDigits(lTime.hour());
      lAfterHour = true;
    } else if (lower == u'n') {
      n = runLength(pMask, i, 2);
      lOut += n == 1 ? QString::number(lTime.minute()) : twoDigits(lTime.minute());
    } else if (lower == u's') {
      n = runLength(pMask, i, 2);
      lOut += n == 1 ? QString::number(lTime.second()) : twoDigits(lTime.second());
    } else if (lower == u'z') {
      n = runLength(pMask, i, 3);
      // 7 milliseconds give "7" for z and "007" for zz or zzz.
      lOut += n == 1 ? QString::number(lTime.msec())
                     : QStringLiteral("%1").arg(lTime.msec(), 3, 10, QLatin1Char('0'));
    } else if (c == u'/') {
      lOut += pFS.DateSeparator;
    } else if (c == u':') {
      lOut += pFS.TimeSeparator;
    } else if (c.isLetter()) {
      // Unknown letters make the whole mask unfit rather than being copied, so "hh am" fails at
      // the a.
      return false;
    } else {
      lOut += c;
    }
    // n is the length of the run just read, or 1 for a single character, so the loop moves on in
    // each case.
    i += n;
  }
  pResult = lOut;
  return true;
}

}  // namespace ExportFormatMask
