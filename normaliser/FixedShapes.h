#pragma once
// Kinds that are already in their standard form once recognised: EAN-13,
// dotted thirteen-character, eight-digit, dashed sixteen-digit, U-series and
// UPC-A numbers. Only their length or check digit is checked.
#include "normaliser/Classifier.h"
#include "normaliser/Forms.h"

namespace trimlib {

// kind: one of pkEan13, pkDotted13, pkEightDigit, pkDashed16, pkUSeries, pkUpcA.
int NormaliseFixedShape(tNormContext& ctx, tPartNoKind kind);

}  // namespace trimlib
