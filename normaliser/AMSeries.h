#pragma once
// A-series numbers ("A", a second letter A-K, a third letter and four letters
// or digits), kept as they are, and M-series numbers ("M" and digit groups),
// laid out in zero-filled columns.
#include "normaliser/Forms.h"

namespace trimlib {

int NormaliseASeries(tNormContext& ctx);
int NormaliseMSeries(tNormContext& ctx);

}  // namespace trimlib
