/*
 * Turns cell values and displayed texts into numbers. Texts lose their thousands separators before
 * parsing, and TryCellToFloat sends string cells the same way, so a typed cell and its text follow
 * one rule. TryCellToInteger takes no format settings and leaves strings to QVariant's own
 * conversion.
 */
#include "exchange/table/ExportCellNumber.h"

#include <cmath>

namespace ExportCellNumber {

namespace {

QString WithoutThousands(const QString& pText, const TFormatSettings& pFS) {
  // With equal separators removal would eat the decimal point and turn "1,5" into 15. Otherwise
  // "1.234,57" becomes "1234,57".
  if (pFS.ThousandSeparator.isNull() || pFS.ThousandSeparator == pFS.DecimalSeparator) return pText;
  QString lText = pText;
  return lText.remove(pFS.ThousandSeparator);
}

}  // namespace

bool TryTextToFloat(const QString& pText, double& pValue, const TFormatSettings& pFS) {
  return TryStrToFloat(WithoutThousands(pText, pFS), pValue, pFS);
}

bool TryTextToCurr(const QString& pText, Currency& pValue, const TFormatSettings& pFS) {
  return TryStrToCurr(WithoutThousands(pText, pFS), pValue, pFS);
}

bool TryCellToFloat(const QVariant& pValue, double& pResult, const TFormatSettings& pFS) {
  if (VarIsCurrency(pValue)) {
    pResult = pValue.value<Currency>().ToDouble();
    return true;
  }
  // QVariant's own conversion expects "." as the decimal point and would refuse "1234,57".
  if (pValue.typeId() == QMetaType::QString) return TryTextToFloat(pValue.toString(), pResult, pFS);
  bool lOK = false;
  const double lValue = pValue.toDouble(&lOK);
  if (!lOK || !std::isfinite(lValue)) return false;
  pResult = lValue;
  return true;
}

bool TryCellToInteger(const QVariant& pValue, qint64& pResult) {
  if (VarIsCurrency(pValue)) {
    // The cast drops the decimals: 2.99 gives 2 and -2.99 gives -2.
    pResult = qint64(pValue.value<Currency>().ToDouble());
    return true;
  }
  if (pValue.typeId() == QMetaType::Bool) {
    pResult = pValue.toBool() ? 1 : 0;
    return true;
  }
  // NaN and infinity have no integer value, so they are refused before the conversion.
  if (pValue.typeId() == QMetaType::Double && !std::isfinite(pValue.toDouble())) return false;
  bool lOK = false;
  const qint64 lValue = pValue.toLongLong(&lOK);
  if (!lOK) return false;
  pResult = lValue;
  return true;
}

}  // namespace ExportCellNumber
