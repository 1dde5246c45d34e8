#pragma once
// Type order numbers (digit, two letters, digit, then fixed positions with
// the placeholders "9" and "Z" and an optional "-Z" tail) and the check of
// the option codes passed with them.
#include "normaliser/Forms.h"

namespace trimlib {

// Writes the forms and the "F" norm codes; the option check only fills
// sFehlnrA and never changes the status.
int NormaliseTypeOrderNumber(tNormContext& ctx);

}  // namespace trimlib
