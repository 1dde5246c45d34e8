#include "normaliser/FixedShapes.h"

namespace trimlib {

namespace {

// Sum of the digits at even positions times evenWeight plus those at odd
// positions times oddWeight, over the first n digits.
int WeightedSum(const char* w, int n, int evenWeight, int oddWeight) {
  int s = 0;
  for (int i = 0; i < n; ++i) s += (w[i] - '0') * (i % 2 == 0 ? evenWeight : oddWeight);
  return s;
}

bool CheckDigitHolds(const char* w, int len, int evenWeight, int oddWeight) {
  const int s = WeightedSum(w, len - 1, evenWeight, oddWeight);
  return (10 - s % 10) % 10 == w[len - 1] - '0';
}

}  // namespace

int NormaliseFixedShape(tNormContext& ctx, tPartNoKind kind) {
  const char* w = ctx.work;
  const int len = ctx.WorkLen();
  const char* code = nullptr;
  switch (kind) {
    case pkEan13:
      if (len != 13 || !CheckDigitHolds(w, len, 1, 3)) return Fail(ctx);
      code = "EA";
      break;
    case pkDotted13:
      if (len != 13) return Fail(ctx);
      code = "WV";
      break;
    case pkEightDigit:
      // Eighteen characters: the ten leading zeros are padding.
      if (len == 18) w += 10;
      code = "M ";
      break;
    case pkDashed16:
      code = "N ";
      break;
    case pkUSeries:
      code = "SS";
      break;
    case pkUpcA:
      if (len != 12 || !CheckDigitHolds(w, len, 3, 1)) return Fail(ctx);
      code = "UP";
      break;
    default:
      return Fail(ctx);
  }
  WriteAllForms(ctx.rec1, w, TextLen(w));
  SetNormbyte(ctx.rec1, code);
  return 0;
}

}  // namespace trimlib
