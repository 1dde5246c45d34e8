#pragma once
// The rounding of numbers and amounts that their formatted texts show, as
// values: for callers that need the value a text reads back as, without
// writing and parsing the text.
#include "foundation/values/ValueConversion.h"

// Half away from zero at pDecimalPlaces, in a signed 64-bit range; false
// when the scaled value does not fit, which leaves the value without a
// text (TAtomarFloat::ValueAsStrF).
bool RoundForDisplay(double pValue, int pDecimalPlaces, double& pRounded);
// The amount FormatCurrNumber writes: pDecimals (0 to 3; more keep the
// value) places, half away from zero; false when it does not fit.
bool CurrRoundTo(Currency pValue, int pDecimals, Currency& pRounded);
