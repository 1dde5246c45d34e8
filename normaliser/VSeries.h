#pragma once
// V-series numbers: up to three letters and four to seven digits, then an
// optional index, full-stop sub-index and short suffix. Also the fallback of
// item numbers, A-series and eight-digit numbers whose own normaliser failed.
#include "normaliser/Forms.h"

namespace trimlib {

int NormaliseVSeries(tNormContext& ctx);

}  // namespace trimlib
