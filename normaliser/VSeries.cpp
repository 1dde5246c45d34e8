#include "normaliser/VSeries.h"

namespace trimlib {

namespace {

// Copies the run of digits at w[i] into t; false when it is longer than max.
bool CopyDigits(const char* w, int& i, int max, tFixText& t) {
  int n = 0;
  for (; IsDigit(w[i]); ++i, ++n)
    if (n == max || !t.Append(w[i])) return false;
  return true;
}

// The compact text: main part, "-", index, "." sub-index, separator, suffix.
bool BuildCompact(const char* w, int mainLen, tFixText& t) {
  for (int i = 0; i < mainLen; ++i) t.Append(w[i]);
  if (w[mainLen] == '\0') return mainLen <= 10 && t.Append("-0");
  t.Append('-');
  int i = mainLen + 1;
  if (!CopyDigits(w, i, 6, t)) return false;
  if (w[i] == '\0') return true;
  if (w[i] != '.') return false;
  t.Append(w[i++]);
  if (!IsDigit(w[i]) || !CopyDigits(w, i, 3, t)) return false;
  if (w[i] == '\0') return true;
  if (!IsOneOf(w[i], ".-/_")) return false;
  t.Append(w[i++]);
  for (int n = 0; w[i]; ++i, ++n)
    if (n == 2 || !IsAlnum(w[i]) || !t.Append(w[i])) return false;
  return true;
}

}  // namespace

int NormaliseVSeries(tNormContext& ctx) {
  const char* w = ctx.work;
  int letters = 0;
  while (letters < 3 && IsUpper(w[letters])) ++letters;
  int digits = 0;
  while (IsDigit(w[letters + digits])) ++digits;
  const int mainLen = letters + digits;
  if (digits < 4 || digits > 7 || (w[mainLen] != '-' && w[mainLen] != '\0')) return Fail(ctx);
  if (!IsSeriesPair(w[letters], w[letters + 1]) || ctx.WorkLen() > 25) return Fail(ctx);

  tFixText t;
  if (!BuildCompact(w, mainLen, t)) return Fail(ctx);

  // Letters right-aligned in four columns, index behind column 11, the
  // sub-index separator in column 18, the suffix separator in column 22.
  tFixText masch;
  masch.PadTo(4 - letters);
  bool dashPlaced = false;
  int separators = 0;
  for (int i = 0; i < t.Len(); ++i) {
    const char c = t.At(i);
    int col = masch.Len();
    if (!dashPlaced && c == '-') {
      col = 11;
      dashPlaced = true;
    } else if (dashPlaced && IsOneOf(c, ".-_/") && separators < 2) {
      col = separators++ == 0 ? 18 : 22;
    }
    if (col < masch.Len() || !masch.Put(col, c)) return Fail(ctx);
  }
  tFixText sort;
  sort.Append(masch.Str() + (4 - letters));

  tFixText print;
  WithoutBlanks(t, print);
  const int n = print.Len();
  if (n >= 2 && print.At(n - 2) == '-' && print.At(n - 1) == '0') print.Truncate(n - 2);

  WriteForms(ctx.rec1, masch, masch, print, sort, sort, print);
  SetNormbyte(ctx.rec1, IsDigit(w[0]) ? "V " : "VU");
  return 0;
}

}  // namespace trimlib
