/*
 * Turns A-series and M-series numbers into the output forms and the code in sNormbyte. The A
 * branch tests the work buffer but writes the caller's input, upper-cased and without blanks. The
 * M branch walks the work buffer with one index that moves on from group to group, lays the groups
 * out in fixed columns and then derives the code from those columns. Both return 0 on success and
 * otherwise leave through Fail.
 */
#include "normaliser/AMSeries.h"

#include "normaliser/ItemNumber.h"

namespace trimlib {

namespace {

bool IsGroupChar(char c) { return IsDigit(c) || c == '*' || c == '.'; }

// Reads a digit group at w[i] ("." written "*"), right-aligned and zero-filled
// to end at lastCol; keep digits count, up to drop more are read and left out.
bool ZeroFilledGroup(const char* w, int& i, int keep, int drop, tFixText& t, int lastCol) {
  char g[kWorkSize];
  int n = 0, read = 0;
  for (; IsGroupChar(w[i]); ++i, ++read) {
    // With keep 4 and drop 1, "12345" gives "1234" and a sixth digit is refused.
    if (read == keep + drop) return false;
    if (n < keep) g[n++] = w[i] == '.' ? '*' : w[i];
  }
  // The zeros go in first because PutRight leaves the columns before its text untouched: "12"
  // ending at column 5 becomes "00012". An empty group stays all zeros.
  for (int col = lastCol - keep + 1; col <= lastCol; ++col) t.Put(col, '0');
  return t.PutRight(lastCol, g, n);
}

// A "Z" (or "ZZ") that ends the number.
bool IsFinalZ(const char* w, int i) {
  return w[i] == 'Z' && (w[i + 1] == '\0' || (w[i + 1] == 'Z' && w[i + 2] == '\0'));
}

bool AllBlankOrZero(const tFixText& t, int from, int to) {
  for (int c = from; c <= to; ++c)
    if (t.At(c) != '\0' && t.At(c) != ' ' && t.At(c) != '0') return false;
  return true;
}

bool HasStar(const tFixText& t, int from, int to) {
  for (int c = from; c <= to; ++c)
    if (t.At(c) == '*') return true;
  return false;
}

}  // namespace

int NormaliseASeries(tNormContext& ctx) {
  const char* w = ctx.work;
  const int len = ctx.WorkLen();
  const bool closed =
      IsAlnum(w[3]) && IsAlnum(w[4]) && IsAlnum(w[5]) && w[6] >= 'A' && w[6] <= 'T' && w[7] == '\0';
  const bool dashed = IsAlnum(w[3]) && IsAlnum(w[4]) && IsAlnum(w[5]) && (IsDigit(w[6]) || w[6] == 'Z') &&
                      w[7] == '-' && IsAlnum(w[8]);
  if (!(closed || dashed) || len > 25) return Fail(ctx);
  for (int i = 0; i < len; ++i)
    if (w[i] == 'I' || w[i] == 'O') return Fail(ctx);

  tFixText t;
  const char* in = ctx.Input();
  for (int i = 0; i < kTextMax && in[i]; ++i)
    if (in[i] != ' ') t.Append(ToUpper(in[i]));
  // The closed layout has seven characters, so this only tests what follows the dash.
  for (int i = 8; i < t.Len(); ++i)
    if (!IsAlnum(t.At(i))) return Fail(ctx);
  if (t.At(7) == '-' && t.At(8) == '\0') return Fail(ctx);

  WriteAllForms(ctx.rec1, t);
  SetNormbyte(ctx.rec1, "A ");
  return 0;
}

int NormaliseMSeries(tNormContext& ctx) {
  char* w = ctx.work;
  const int len = ctx.WorkLen();
  if (!(w[0] == 'M' && ((IsDigit(w[1]) && IsDigit(w[2])) || w[1] == '*' || w[1] == '.'))) return Fail(ctx);
  // The work buffer is changed in place, but a later failure does not show it, since cnorm then
  // fills the forms from sEingabe.
  for (int i = 0; i < len; ++i) {
    if (w[i] == 'I') w[i] = 'J';
    if (w[i] == 'O') w[i] = '0';
  }
  if (len > 25) return Fail(ctx);

  // Columns of the item number: M and five digits, letter and four digits,
  // letter and three digits, a closing "Z" in column 15.
  tFixText t;
  t.Put(0, 'M');
  int i = 1;
  if (!ZeroFilledGroup(w, i, 5, 0, t, 5)) return Fail(ctx);
  static const struct { int letterCol, keep, drop; } kGroups[] = {{6, 4, 1}, {11, 3, 0}};
  for (const auto& g : kGroups) {
    // A closing Z must be caught before the letter test, or "M12345Z" would open a group at column
    // 6 instead of filling column 15. A Z followed by digits is still a group letter.
    if (w[i] == '\0' || IsFinalZ(w, i)) break;
    if (!(IsUpper(w[i]) || w[i] == '+')) return Fail(ctx);
    t.Put(g.letterCol, w[i++]);
    if (!ZeroFilledGroup(w, i, g.keep, g.drop, t, g.letterCol + g.keep)) return Fail(ctx);
  }
  if (IsFinalZ(w, i)) {
    t.Put(15, 'Z');
  } else if (w[i] != '\0') {
    return Fail(ctx);
  }

  tTrimlibRec1* r = ctx.rec1;
  static const int kGroupCols[] = {6, 11, 15};
  WriteColumnForms(r, t, t, kGroupCols, 3);

  const bool wildcard = t.At(6) == '+' || t.At(11) == '+' || HasStar(t, 7, 10) || HasStar(t, 12, 14);
  const bool zGroup = t.At(11) == 'Z';
  const bool noThird = AllBlankOrZero(t, 12, 14);
  const bool finalZ = t.At(15) == 'Z';
  // The four findings form an index into kCodes. "M12345A1234" has no third group, so it gets 2
  // and "SM"; with a closing Z it gets 3 and "SC".
  const int flags = (wildcard ? 8 : 0) | (zGroup ? 4 : 0) | (noThird ? 2 : 0) | (finalZ ? 1 : 0);
  static const char* const kCodes[16] = {"SM", "SC", "SM", "SC", "X ", "X ", "SC", "X ",
                                         "SA", "SB", "SA", "SB", "X ", "X ", "SB", "X "};
  SetNormbyte(r, kCodes[flags]);
  return 0;
}

}  // namespace trimlib
