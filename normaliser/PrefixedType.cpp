/*
 * Normalises numbers with a short prefix: the separator stands at index 3 for NormaliseColonType
 * and at index 1 or 2 for NormalisePrefixed. The first takes the main part from the work copy and
 * the suffix from the typed input, and lets LayoutTail place the suffix behind a colon in column
 * 17. Because "$" is treated as "*" on the way, it keeps the raw characters beside the text for
 * the barcode. The second builds one column text, switched by the first letter, and derives the
 * forms from it. Both write forms only after their last check.
 */
#include "normaliser/PrefixedType.h"

#include "normaliser/ItemNumber.h"

namespace trimlib {

namespace {

// Two characters, a hyphen and four more are the most LayoutTail accepts.
constexpr int kSuffixMax = 7;

// The forms of a number that is kept as it is: every ":" becomes "-" in the barcode.
void WriteUnchanged(tTrimlibRec1* r, const tFixText& t) {
  tFixText barcode = t;
  barcode.Replace(':', '-');
  WriteForms(r, t, t, t, t, t, barcode);
}

// The suffix behind the last ":" of the input as typed: a blank inside it is
// an empty position. raw keeps "$" where text has "*".
bool ReadSuffix(const char* in, tFixText& text, tFixText& raw) {
  int last = -1;
  for (int i = 0; i < kTextMax && in[i]; ++i)
    if (in[i] == ':') last = i;
  if (last < 0) return false;
  for (int i = last + 1; i < kTextMax && in[i]; ++i) {
    char c = ToUpper(in[i]);
    if (c == 'I') c = 'J';
    raw.Append(c);
    // LayoutTail does not accept "$". Both texts grow and are trimmed together, so their indexes
    // agree.
    text.Append(c == '$' ? '*' : c);
  }
  while (text.Last() == ' ') {
    text.Truncate(text.Len() - 1);
    raw.Truncate(raw.Len() - 1);
  }
  return text.Len() <= kSuffixMax;
}

// Barcode of a number with suffix: the print form with "-" for ":" and each
// "*" that was typed as "$" given back its "$".
void RestoreDollars(tFixText& barcode, const tFixText& rawChars) {
  // Stars are matched in order: the first "*" in the barcode belongs to the first "*" or "$" in
  // rawChars. With "A$B*" typed, "A*B*" becomes "A$B*". The layout must therefore not reorder or
  // drop stars.
  int next = 0;
  for (int i = 0; i < barcode.Len(); ++i) {
    if (barcode.At(i) != '*') continue;
    while (next < rawChars.Len() && rawChars.At(next) != '*' && rawChars.At(next) != '$') ++next;
    if (next < rawChars.Len() && rawChars.At(next++) == '$') barcode.Put(i, '$');
  }
}

}  // namespace

int NormaliseColonType(tNormContext& ctx) {
  char* w = ctx.work;
  const int len = ctx.WorkLen();
  const bool dotted = w[3] == '.';
  if (dotted) {
    for (int i = 25; i < len; ++i)
      if (w[i] != ' ') return Fail(ctx);
  } else if (len > 25) {
    return Fail(ctx);
  }
  // Must be taken before "$" is replaced. One character replaces one, so indexes into rawWork and
  // W agree.
  tFixText rawWork;
  rawWork.Append(w);
  for (int i = 4; i < len; ++i)
    if (w[i] == '$') w[i] = '*';
  int firstColon = -1, lastColon = -1;
  for (int i = 4; i < len; ++i)
    if (w[i] == ':') {
      if (firstColon < 0) firstColon = i;
      lastColon = i;
    }
  if (!dotted && firstColon > 17) return Fail(ctx);
  if (w[3] == '-') w[3] = ':';

  tTrimlibRec1* r = ctx.rec1;
  tFixText t;
  if (dotted) {
    t.Append(w);
    t.Truncate(kFormLen);
    WriteUnchanged(r, t);
    SetNormbyte(r, "IB");
    return 0;
  }
  const int mainEnd = lastColon < 0 ? len : lastColon;
  for (int i = 4; i < mainEnd; ++i)
    if (IsUmlaut(w[i])) return Fail(ctx);
  for (int i = 0; i < mainEnd; ++i) t.Append(w[i]);
  if (lastColon < 0) {
    WriteUnchanged(r, t);
    SetNormbyte(r, "IZ");
    return 0;
  }

  tFixText suffix, rawSuffix;
  if (!ReadSuffix(ctx.Input(), suffix, rawSuffix)) return Fail(ctx);
  // Prefix and main part must leave column 17 to the colon.
  if (t.Len() > 17) return Fail(ctx);
  // The text before the colon is added, needed again when LayoutTail returns trNone.
  tFixText head = t;
  t.Put(17, ':');
  tFixText t2 = t;
  // Suffix "5-12" puts the 5 in column 19, the hyphen in 20 and 12 in 23 and 24.
  const tTailResult placed = LayoutTail(suffix.Str(), t, t2, 18, 24, 20);
  if (placed == trFail) return Fail(ctx);
  if (placed == trNone) {
    // A suffix of "0" or "00" says nothing: the number stands without one.
    WriteUnchanged(r, head);
    SetNormbyte(r, "IZ");
    return 0;
  }
  tFixText print, barcode, rawChars;
  WithoutBlanks(t, print);
  if (print.Last() == '-') print.Truncate(print.Len() - 1);
  barcode = print;
  barcode.Replace(':', '-');
  for (int i = 4; i < mainEnd; ++i) rawChars.Append(rawWork.At(i));
  rawChars.Append(rawSuffix.Str());
  RestoreDollars(barcode, rawChars);

  WriteForms(r, t, t2, print, t, t2, barcode);
  // Column 20 is set only when the suffix has a second group.
  SetNormbyte(r, t.At(20) == '-' ? "I4" : "I1");
  return 0;
}

int NormalisePrefixed(tNormContext& ctx) {
  const char* w = ctx.work;
  const int len = ctx.WorkLen();
  const char first = w[0];
  const bool pn = first == 'P';
  int bodyStart = 2;
  if (pn) {
    if (w[1] != 'N' || (w[2] != ':' && w[2] != '-')) return Fail(ctx);
    bodyStart = 3;
  } else if (!IsOneOf(first, "CDNS") || (w[1] != ':' && w[1] != '-')) {
    return Fail(ctx);
  }
  const char separator = w[bodyStart - 1];
  const char* body = w + bodyStart;
  if (separator == '-' || pn)
    for (const char* p = body; *p; ++p)
      if (IsUmlaut(*p) || *p == ':' || *p == '*') return Fail(ctx);

  tFixText t;
  t.Append(first);
  // Stored as ":" whichever separator was typed, so "C-12" and "C:12" give the same text.
  t.Append(pn ? 'N' : ':');
  switch (first) {
    case 'C':
    case 'D': {
      if (len < 4 || len > 12) return Fail(ctx);
      if (first == 'D') {
        int inWindow = 0, total = 0;
        for (int i = 2; i < len; ++i)
          if (w[i] == '-') {
            ++total;
            if (i <= 7) ++inWindow;
          }
        // One hyphen at index 7 at the latest, or none and at most five characters behind the
        // separator.
        if (!((inWindow == 1 && total == 1) || (total == 0 && len <= 7))) return Fail(ctx);
      }
      int i = 0;
      while (i < 5 && body[i] && body[i] != '-') {
        if (!IsAlnum(body[i])) return Fail(ctx);
        ++i;
      }
      // "C:12-34" puts 12 in columns 5 and 6 and 34 in 8 and 9.
      t.PutRight(6, body, i);
      if (body[i] == '\0') break;
      // Without a typed hyphen the first group is cut after five characters: "C:12345678" becomes
      // "C:12345-678".
      if (body[i] == '-') ++i;
      t.Put(7, '-');
      for (int col = 8; body[i]; ++i, ++col)
        if (col > 11 || !IsAlnum(body[i]) || !t.Put(col, body[i])) return Fail(ctx);
      if (t.Len() < 9) return Fail(ctx);
      break;
    }
    case 'N': {
      if (len < 4 || len > 22) return Fail(ctx);
      for (int i = 2; i <= 5 && i < len; ++i)
        if (w[i] == '+') return Fail(ctx);
      int dash = -1;
      for (int i = 2; i <= 12 && i < len; ++i)
        if (w[i] == '-') {
          dash = i;
          break;
        }
      if (dash < 0) {
        if (len >= 13) return Fail(ctx);
        t.Append(body);
        break;
      }
      for (int i = 2; i < dash; ++i) t.Append(w[i]);
      // The hyphen has a fixed column: "N:123-45" leaves 5 to 11 blank and puts 45 in 13 and 14.
      t.Put(12, '-');
      const int restLen = len - dash - 1;
      if (restLen < 1 || restLen > 10) return Fail(ctx);
      for (int i = dash + 1; i < len; ++i)
        if (w[i] == ' ' || !t.Append(w[i])) return Fail(ctx);
      break;
    }
    case 'P':
      if (len < 4 || len > 11) return Fail(ctx);
      t.Append(w + 2);
      break;
    case 'S':
      if (len < 4 || len > 25) return Fail(ctx);
      t.Append(body);
      break;
  }

  tFixText print, barcode;
  WithoutBlanks(t, print);
  barcode.Append(t.At(0));
  barcode.Append(t.At(1) == ':' ? '-' : t.At(1));
  // Characters outside the listed set, such as blanks, are left out of the barcode and do not make
  // the number fail.
  for (int i = 2; i < t.Len(); ++i) {
    const char c = t.At(i);
    if (c == ':')
      barcode.Append('-');
    else if (IsAlnum(c) || IsOneOf(c, "-.$/+%"))
      barcode.Append(c);
  }
  tTrimlibRec1* r = ctx.rec1;
  WriteForms(r, t, t, print, t, t, barcode);

  const char* code = "X ";
  switch (first) {
    case 'C':
      code = "CC";
      break;
    case 'D':
      code = "CD";
      break;
    case 'N':
      code = "CN";
      break;
    case 'S':
      code = "CS";
      break;
    case 'P':
      code = separator == '-' ? "K " : "X ";
      break;
  }
  SetNormbyte(r, code);
  return 0;
}

}  // namespace trimlib
