/*
 * Cuts dotted value names into head and tail and gives nullable values their text forms, mostly by
 * handing the formatting to the value's own class.
 */
#include "articles/PMDValueNames.h"

tPMDName tPMDName::Split(const QString& pValueName) {
  // Names mostly come upper-cased and trimmed; then the text is shared, and
  // head and tail are its only copies.
  const QString lName = pValueName.toUpper().trimmed();
  // ".brgew.kg" gives lStart 1 and lDot 6, so the head is "BRGEW" and the tail "KG"; searching
  // from lStart keeps the leading dot from being taken as the cut.
  const qsizetype lStart = lName.startsWith(QLatin1Char('.')) ? 1 : 0;
  const qsizetype lDot = lName.indexOf(QLatin1Char('.'), lStart);
  tPMDName lResult;
  if (lDot < 0) {
    lResult.vHead = lStart == 0 ? lName : lName.mid(lStart);
  } else {
    lResult.vHead = lName.mid(lStart, lDot - lStart);
    lResult.vTail = lName.mid(lDot + 1);
  }
  return lResult;
}

QString PMDText(const TAtomarString& pValue) { return pValue.vAssigned ? pValue.vValue : QString(); }

QString PMDText(const TAtomarInteger& pValue) { return pValue.GetAsString(); }

QString PMDText(const TAtomarBoolean& pValue) { return pValue.GetAsString(); }

QString PMDDay(const TAtomarDateTime& pValue) { return QString::number(pValue.GetAsInteger()); }

QString PMDWeightAs(const TWeight& pWeight, const QString& pUnit, int pDecimals) {
  return pWeight.GetAsUnit(pUnit).ValueAsStrF(pDecimals);
}

QString PMDAmount(const TAtomarCurrency& pValue) { return pValue.ValueAsStrF(QString(), 2); }
