#pragma once
// Numbers for the cells of every export: the texts the program shows
// ("1.234,57", with the thousands separators of the given format settings)
// and the values of typed cells. Text that is no number ("auf Anfrage",
// empty) and non-finite values (NaN, infinity) give false; each export
// decides what such a cell becomes.
#include <QString>
#include <QVariant>

#include "foundation/values/ValueConversion.h"

namespace ExportCellNumber {

bool TryTextToFloat(const QString& pText, double& pValue, const TFormatSettings& pFS);
bool TryTextToCurr(const QString& pText, Currency& pValue, const TFormatSettings& pFS);

// A cell value of any kind (currency, number, Boolean, text as above).
bool TryCellToFloat(const QVariant& pValue, double& pResult, const TFormatSettings& pFS);
bool TryCellToInteger(const QVariant& pValue, qint64& pResult);

}  // namespace ExportCellNumber
