/*
 * Normalises two families of numbers, each in a function that checks the work copy, aligns the
 * parts in columns and writes the forms and a norm code. NormaliseLetterDigitLetter works from the
 * work copy alone and lets NormaliseSuffix bring the suffix into one shape before it is placed.
 * NormaliseDigitDigitLetter takes its main part from there too, but the groups behind it from the
 * typed input. Both choose the norm code from the finished column text, so the layout must come
 * first.
 */
#include "normaliser/LetterDigit.h"

namespace trimlib {

namespace {

bool AllOf(const tFixText& t, bool (*pred)(char)) {
  for (int i = 0; i < t.Len(); ++i)
    if (!pred(t.At(i))) return false;
  return true;
}
bool IsDigitChar(char c) { return IsDigit(c); }
bool IsUpperChar(char c) { return IsUpper(c); }

// Brings the suffix R into its standard shape; false when it is not allowed.
bool NormaliseSuffix(tFixText& rs) {
  const int n = rs.Len();
  if (n == 0) return true;
  const char r0 = rs.At(0), r1 = rs.At(1), r2 = rs.At(2);
  tFixText out;
  // The digit block takes digits first, so a suffix starts with one only when the block is full.
  // It then continues the block and must be digits throughout.
  if (IsDigit(r0)) return AllOf(rs, IsDigitChar);
  if (r0 == '-') {
    if ((n == 2 && r1 == '0') || (n == 3 && r1 == '0' && r2 == '0')) {
      rs.Clear();
    } else if (n == 2 && IsDigit(r1)) {
      out.Append('-');
      out.Append('0');
      out.Append(r1);
      rs = out;
    } else if (n == 3 && ((r1 == '0' && IsUpper(r2)) || (IsUpper(r1) && r2 == '0'))) {
      // "-0A" and "-A0" both become "-A".
      out.Append('-');
      out.Append(r1 == '0' ? r2 : r1);
      rs = out;
    }
    return true;
  }
  if (AllOf(rs, IsUpperChar)) return true;
  if (rs.Contains('0')) {
    // "A05" and "A50" pass here; "A00", "A0", "A0B" and "AB0" fail.
    const char a = rs.At(n - 2), b = rs.At(n - 1);
    if (n >= 2 && IsDigit(a) && IsDigit(b)) {
      if (a == '0' && b == '0') return false;
    } else if (r1 == '0' || r2 == '0') {
      return false;
    }
  }
  if (n == 2) {
    // A letter and one digit are widened, "A5" to "A05"; the zero test above has already sorted
    // out "A0".
    out.Append(r0);
    out.Append('0');
    out.Append(r1);
    rs = out;
  }
  return true;
}

}  // namespace

int NormaliseLetterDigitLetter(tNormContext& ctx, bool longVariant) {
  const char* w = ctx.work;
  const int len = ctx.WorkLen();
  // Prefix, full digit block and suffix: 3 + 12 + 3 = 18, or 3 + 8 + 3 = 14.
  if (len > (longVariant ? 18 : 14)) return Fail(ctx);
  for (int i = 0; i < len; ++i)
    if (IsUmlaut(w[i]) || w[i] == 'I' || w[i] == 'O' || !(IsAlnum(w[i]) || w[i] == '-')) return Fail(ctx);
  if (w[len - 1] == '-') return Fail(ctx);

  const int digitMax = longVariant ? 12 : 8;
  const int rCol = longVariant ? 15 : 11;  // first column of R; D ends just before
  tFixText d, rs;
  int i = 3;
  while (d.Len() < digitMax && IsDigit(w[i])) d.Append(w[i++]);
  for (; w[i]; ++i)
    if (rs.Len() == 3 || !rs.Append(w[i])) return Fail(ctx);
  if (!NormaliseSuffix(rs)) return Fail(ctx);

  tFixText m, print;
  for (int k = 0; k < 3; ++k) m.Append(w[k]);
  const bool digitsOnly = rs.Len() > 0 && IsDigit(rs.At(0));
  if (digitsOnly) {
    // Ten digits in the short variant arrive as 8 and 2; joined and ended at column 13 they fill
    // columns 4 to 13.
    tFixText merged = d;
    merged.Append(rs.Str());
    m.PutRight(rCol + 2, merged.Str(), merged.Len());
  } else {
    m.PutRight(rCol - 1, d.Str(), d.Len());
    if (rs.Len() == 2 && rs.At(0) == '-') {
      // In "-A" the letter moves to the third suffix column and the middle one stays blank.
      m.Put(rCol, '-');
      m.Put(rCol + 2, rs.At(1));
    } else {
      for (int k = 0; k < rs.Len(); ++k) m.Put(rCol + k, rs.At(k));
    }
  }
  for (int k = 0; k < 3; ++k) print.Append(w[k]);
  print.Append(d.Str());
  print.Append(rs.Str());

  tTrimlibRec1* r = ctx.rec1;
  WriteForms(r, m, m, print, m, m, print);

  const char c = m.At(rCol);
  const char* code;
  if (c == '\0' || c == ' ' || IsDigit(c)) {
    code = longVariant ? "TA" : "TE";
  } else if (c == '-') {
    code = longVariant ? "TS" : "TZ";
  } else {
    // "A5", placed as "A05", has a digit and gives TP or TM; "AB" gives TU or TD.
    const bool digit = IsDigit(m.At(rCol)) || IsDigit(m.At(rCol + 1)) || IsDigit(m.At(rCol + 2));
    code = digit ? (longVariant ? "TM" : "TP") : (longVariant ? "TD" : "TU");
  }
  SetNormbyte(r, code);
  return 0;
}

int NormaliseDigitDigitLetter(tNormContext& ctx) {
  char* w = ctx.work;
  const int len = ctx.WorkLen();
  if (!IsSeriesPair(w[0], w[1]) || !IsOneOf(w[2], "BDEJMRVY")) return Fail(ctx);
  if (!IsDigit(w[3]) || !IsDigit(w[4]) || !IsDigit(w[5])) return Fail(ctx);
  if (w[3] == '0' && w[4] == '0' && w[5] == '0') return Fail(ctx);
  for (int i = 0; i < len; ++i) {
    if (w[i] == 'I') w[i] = 'J';
    if (w[i] == 'O') w[i] = '0';
  }
  if (len == 7 && w[6] == '-') return Fail(ctx);
  for (int i = 3; i < len && w[i] != ':'; ++i)
    if (IsUpper(w[i])) return Fail(ctx);
  if (len > 25) return Fail(ctx);

  // Main part up to the second "-" or the first ":" (blanks of the input
  // skipped, so its characters are those of W), then the rest as typed.
  const char* in = ctx.Input();
  // k counts the characters without blanks and so indexes W, while i indexes the input. For an
  // input ending in "345-6-7:A" the main part stops behind the 6 and the rest is "-7:A".
  int k = 0, i = 0, hyphens = 0;
  for (; i < kTextMax && in[i]; ++i) {
    if (in[i] == ' ') continue;
    if (in[i] == ':' || (in[i] == '-' && hyphens == 1)) break;
    if (in[i] == '-') ++hyphens;
    ++k;
  }
  if (k > 13 || (k >= 7 && IsDigit(w[6]))) return Fail(ctx);
  tFixText rest;
  for (; i < kTextMax && in[i]; ++i) rest.Append(ToUpper(in[i]));
  while (rest.Last() == ' ') rest.Truncate(rest.Len() - 1);
  // Hyphen, three digits, colon and seven characters make 12.
  if (rest.Len() > 12) return Fail(ctx);

  tFixText t;
  // A "." ends the main part, and no form shows what lies between it and the rest.
  for (int j = 0; j < k && w[j] != '.'; ++j) t.Append(w[j]);
  int j = 0;
  if (rest.At(0) == '-') {
    // Third group: one to three digits, not only zeros, right-aligned after a "-".
    char g[kWorkSize];
    int n = 0;
    bool nonZero = false;
    for (j = 1; rest.At(j) != '\0' && rest.At(j) != ':'; ++j) {
      const char c = rest.At(j);
      if (n == 3 || !(IsDigit(c) || c == ' ')) return Fail(ctx);
      if (IsDigit(c) && c != '0') nonZero = true;
      g[n++] = c;
    }
    if (!nonZero) return Fail(ctx);
    t.Put(13, '-');
    t.PutRight(16, g, n);
  }
  tFixText t2;
  if (rest.At(j) == ':') {
    t.Put(17, ':');
    t2 = t;
    const char* s = rest.Str() + j + 1;
    const int n = TextLen(s);
    if (n == 1 && s[0] != '0') {
      // A single letter stands left in the alternative form.
      t.Put(19, s[0]);
      t2.Put(IsUpper(s[0]) ? 18 : 19, s[0]);
    } else if (n >= 2) {
      if (n > 7) return Fail(ctx);
      for (tFixText* x : {&t, &t2}) {
        x->Put(18, s[0]);
        x->Put(19, s[1]);
        x->PutRight(24, s + 2, n - 2);
      }
    }
  } else {
    t2 = t;
  }

  tFixText print, barcode;
  WithoutBlanks(t, print);
  barcode = print;
  barcode.Replace(':', '-');
  tTrimlibRec1* r = ctx.rec1;
  WriteForms(r, t, t2, print, t, t2, barcode);
  // A suffix of one or two characters ends at column 19 and keeps the code "Y ".
  bool further = false;
  for (int c = 20; c <= 24; ++c)
    if (t.At(c) != '\0' && t.At(c) != ' ') further = true;
  SetNormbyte(r, t.At(17) == ':' && further ? "YU" : "Y ");
  return 0;
}

}  // namespace trimlib
