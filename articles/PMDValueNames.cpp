#include "articles/PMDValueNames.h"

#include "foundation/values/ToolFunctions.h"

tPMDName tPMDName::Split(const QString& pValueName) {
  QString lRest = pValueName.toUpper().trimmed();
  if (lRest.startsWith(QLatin1Char('.'))) lRest.remove(0, 1);
  tPMDName lName;
  lName.vHead = CutToken(lRest, QStringLiteral("."));
  lName.vTail = lRest;
  return lName;
}

QString PMDText(const TAtomarString& pValue) { return pValue.vAssigned ? pValue.vValue : QString(); }

QString PMDText(const TAtomarInteger& pValue) { return pValue.GetAsString(); }

QString PMDText(const TAtomarBoolean& pValue) { return pValue.GetAsString(); }

QString PMDDay(const TAtomarDateTime& pValue) { return QString::number(pValue.GetAsInteger()); }

QString PMDWeightAs(const TWeight& pWeight, const QString& pUnit, int pDecimals) {
  return pWeight.GetAsUnit(pUnit).ValueAsStrF(pDecimals);
}

QString PMDAmount(const TAtomarCurrency& pValue) { return pValue.ValueAsStrF(QString(), 2); }
