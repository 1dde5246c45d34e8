/*
 * Tests for and strips the one-character U+0000 text; the variant form checks for the marker
 * first, because stripping alone would bind an empty text instead of NULL.
 */
#include "articles/PMDValue.h"

#include "foundation/values/ValueConversion.h"

QString PMDNoValueMarker() { return QString(QChar(0)); }

bool IsPMDNoValue(const QString& pValue) { return pValue.size() == 1 && pValue.front().isNull(); }

QString PMDValueToText(const QString& pValue) {
  if (!pValue.contains(QChar(0))) return pValue;
  return QString(pValue).remove(QChar(0));
}

QVariant PMDValueToVariant(const QString& pValue) {
  if (IsPMDNoValue(pValue)) return VarNull();
  return QVariant(PMDValueToText(pValue));
}
