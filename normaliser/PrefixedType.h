#pragma once
// Numbers behind a short letter prefix and a separator: colon-prefixed type
// numbers (three characters, then ":", "-" or ".") and one- and two-letter
// prefixed numbers ("C:", "D:", "N:", "S:", "PN-" and their "-" forms).
#include "normaliser/Forms.h"

namespace trimlib {

int NormaliseColonType(tNormContext& ctx);
int NormalisePrefixed(tNormContext& ctx);

}  // namespace trimlib
