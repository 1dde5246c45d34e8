#pragma once
// Letter-digit-letter numbers (prefix such as "K4T", a digit block and a
// short suffix, in a short and a long variant) and digit-digit-letter numbers
// (two digits and a letter, three digits and optional groups).
#include "normaliser/Forms.h"

namespace trimlib {

int NormaliseLetterDigitLetter(tNormContext& ctx, bool longVariant);
int NormaliseDigitDigitLetter(tNormContext& ctx);

}  // namespace trimlib
