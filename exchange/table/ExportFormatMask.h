#pragma once
// The format texts of the catalogue's export columns applied to one value:
// number masks (0 a digit always shown, # a digit shown when needed, the
// first "." the decimal separator, "," in the whole part groups thousands,
// quoted texts and other characters literal; up to three sections for
// positive;negative;zero) and date-time masks (d dd ddd dddd, m mm mmm mmmm,
// yy yyyy, h hh, n nn, s ss, z zzz, "/" and ":" as the locale's separators,
// quoted texts and non-letters literal; m right after h means minutes).
// A mask that does not fit the value (a number mask without a digit
// placeholder, a date mask with an unknown letter, an exponent form) gives
// false, and the caller renders the value without it.
#include <QString>

#include "foundation/values/ValueConversion.h"

namespace ExportFormatMask {

bool TryFormatNumber(const QString& pMask, double pValue, const TFormatSettings& pFS, QString& pResult);
bool TryFormatDateTime(const QString& pMask, TDateTime pValue, const TFormatSettings& pFS, QString& pResult);

}  // namespace ExportFormatMask
