#include "normaliser/ItemNumber.h"

namespace trimlib {

namespace {

constexpr int kMainMax = 12;
constexpr int kRestMax = 14;

bool IsTailChar(char c) { return IsAlnum(c) || IsOneOf(c, "*+=?") || c == ' '; }
bool IsGroupLetter(char c) { return IsUpper(c) || c == '+'; }

// W must look like an item number before it is split.
bool CheckWork(char* w) {
  if (w[0] == 'X' || w[0] == 'O') return false;
  const bool shape = (IsUpper(w[0]) && IsDigit(w[1]) && (IsDigit(w[2]) || w[2] == '*')) ||
                     (IsOneOf(w[0], "UNBD") && IsDigit(w[1])) ||
                     (IsUpper(w[0]) && (w[1] == '*' || w[1] == '.'));
  if (!shape) return false;
  const int len = TextLen(w);
  for (int i = 0; i < len; ++i) {
    if (w[i] == 'I') w[i] = 'J';
    if (w[i] == 'O') w[i] = '0';
    if (w[i] == '=' || IsUmlaut(w[i])) return false;
  }
  if (len >= 26) return false;
  // The first group needs two characters besides leading zeros: "A0012" gives end 5 and start 3
  // and passes, "A0001" gives start 4 and fails.
  if (!IsOneOf(w[0], "DNBU")) {
    int end = 1;
    while (end <= 5 && (IsDigit(w[end]) || w[end] == '*' || w[end] == '.')) ++end;
    int start = 1;
    while (start < end && w[start] == '0') ++start;
    if (end - start < 2) return false;
  }
  return true;
}

int SkipBlanks(const char* s, int i) {
  while (i < kTextMax && s[i] == ' ') ++i;
  return i;
}

// Splits the input into the main part A (groups 1 and 2) and the rest B.
bool Split(const char* in, tFixText& a, tFixText& b) {
  int i = SkipBlanks(in, 0);
  int groupLetters = 0, groupDigits = 0;
  // The third letter or "+" ends the main part unread, so B begins with it: "A123-B45-C6" splits
  // into "A123B45" and "C6".
  while (i < kTextMax && in[i]) {
    const char c = ToUpper(in[i]);
    // The hyphen itself is dropped; it must stand before a new group, so "A12-3" fails.
    if (c == '-') {
      const int next = SkipBlanks(in, i + 1);
      if (next >= kTextMax || in[next] == '\0' || IsDigit(in[next])) return false;
      i = next;
      continue;
    }
    if (IsGroupLetter(c)) {
      if (groupLetters == 2) break;
      ++groupLetters;
      groupDigits = 0;
    } else if (IsDigit(c) || c == '.' || c == '*') {
      ++groupDigits;
      if ((groupLetters == 1 && groupDigits > 5) || (groupLetters == 2 && groupDigits > 4)) return false;
    }
    if (a.Len() == kMainMax || !a.Append(c == '.' ? '*' : c)) return false;
    i = SkipBlanks(in, i + 1);
  }
  if (i >= kTextMax || in[i] == '\0') return true;
  // W19 numbers with "Z" as second group letter end after their main part.
  if (a.At(0) == 'W' && a.At(1) == '1' && a.At(2) == '9' && a.At(6) == 'Z') return false;
  // Blanks are kept from here on, since DigitGroup and LayoutTail accept them as empty positions.
  for (; i < kTextMax && in[i]; ++i) {
    const char c = ToUpper(in[i]);
    if (!b.Append(c == '.' ? '*' : c)) return false;
  }
  while (b.Last() == ' ') b.Truncate(b.Len() - 1);
  return b.Len() <= kRestMax;
}

// A digit group of at most max digits or "*" from src[k]; right-aligned to end
// at lastCol with its leading zeros blanked. Returns the next position.
int DigitGroup(const tFixText& src, int k, int max, tFixText& t, int lastCol, bool blanksToo) {
  char g[kWorkSize];
  int n = 0;
  // blanksToo is set for group 3 alone, as Split has left no blanks in A.
  while (n < max && (IsDigit(src.At(k)) || src.At(k) == '*' || (blanksToo && src.At(k) == ' ')))
    g[n++] = src.At(k++);
  BlankLeadingZeros(g, n);
  t.PutRight(lastCol, g, n);
  return k;
}

bool EndsGroup(char c) { return c == '\0' || c == '-' || IsGroupLetter(c); }

bool BuildColumns(const tFixText& a, const tFixText& b, tFixText& t, tFixText& t2) {
  // Group 1: letter and up to five digits.
  t.Put(0, a.At(0) == 'I' ? 'J' : a.At(0));
  int k = DigitGroup(a, 1, 5, t, 5, false);
  if (!EndsGroup(a.At(k))) return false;
  // Group 2: letter or "+" and up to four digits.
  if (a.At(k) != '\0') {
    char c = a.At(k);
    if (!IsGroupLetter(c) || c == 'O') return false;
    t.Put(6, c == 'I' ? 'J' : c);
    k = DigitGroup(a, k + 1, 4, t, 10, false);
    if (a.At(k) != '\0') return false;
  }
  t.PadTo(11);
  if (b.Len() == 0) {
    t2 = t;
    return true;
  }
  // Group 3: letter or "+" and up to three digits.
  char c = b.At(0);
  if (!IsGroupLetter(c) || c == 'O') return false;
  t.Put(11, c == 'I' ? 'J' : c);
  const int j = DigitGroup(b, 1, 3, t, 14, true);
  // A group of fewer than three must end at a letter, "+", hyphen or the end of the text. After
  // three, LayoutTail judges whatever follows.
  if (j - 1 < 3 && !EndsGroup(b.At(j))) return false;
  t.PadTo(15);
  t2 = t;
  tFixText rest;
  for (int i = j; i < b.Len(); ++i) {
    const char r = b.At(i);
    rest.Append(r == 'O' ? '0' : r == 'I' ? 'J' : r);
  }
  const char* tail = rest.Str();
  if (tail[0] == '-') {
    if (tail[1] == '\0') return false;
    ++tail;
  }
  // trNone is a success as well: a tail of "0" or "00" places nothing.
  return LayoutTail(tail, t, t2, 15, 20, -1) != trFail;
}

}  // namespace

// Every trNone return comes before the first Put, so both texts are then unchanged. After trFail
// they can be half filled and must not be used.
tTailResult LayoutTail(const char* src, tFixText& t, tFixText& t2, int qCol, int lastCol, int hyphenCol) {
  const char q = src[0];
  if (q == '\0') return trNone;
  if (!IsTailChar(q)) return trFail;
  const char r = src[1];
  const char* p = src;
  if (r == '\0' || r == '-') {
    // One character: a letter or "+" left in t2, anything else right in both.
    if (q == ' ') return trFail;
    if (q == '0') return r == '\0' ? trNone : trFail;
    t.Put(qCol, ' ');
    t.Put(qCol + 1, q);
    t2.Put(qCol, IsGroupLetter(q) ? q : ' ');
    t2.Put(qCol + 1, IsGroupLetter(q) ? ' ' : q);
    p += 1;
  } else {
    if (!IsTailChar(r)) return trFail;
    if (q == '0' && r == '0') return src[2] == '\0' ? trNone : trFail;
    // "05" becomes " 5", and "A " becomes " A" in t and "A " in t2.
    char c1 = q == '0' ? ' ' : q, c2 = r;
    if (c2 == ' ') {
      c2 = c1;
      c1 = ' ';
    }
    char a1 = c1, a2 = c2;
    if (a1 == ' ' && IsGroupLetter(a2)) {
      a1 = a2;
      a2 = ' ';
    }
    // A zero behind a letter counts for nothing: "A0" gives " A" in t and "A " in t2, like a lone
    // "A".
    if (c2 == '0' && (IsGroupLetter(c1) || c1 == '=' || c1 == '?')) {
      c2 = c1;
      c1 = ' ';
      a2 = ' ';
    }
    t.Put(qCol, c1);
    t.Put(qCol + 1, c2);
    t2.Put(qCol, a1);
    t2.Put(qCol + 1, a2);
    p += 2;
  }
  if (*p == '\0') return trFirst;
  if (*p == '-') {
    if (p[1] == '\0') return trFail;
    ++p;
  }
  char g[kWorkSize];
  int n = 0;
  for (; *p; ++p) {
    // A further hyphen is no tail character, so it fails here too.
    if (n == 4 || !IsTailChar(*p)) return trFail;
    g[n++] = *p;
  }
  if (!BlankLeadingZeros(g, n)) return trFail;
  for (tFixText* x : {&t, &t2}) {
    if (hyphenCol >= 0) x->Put(hyphenCol, '-');
    x->PutRight(lastCol, g, n);
  }
  return trBoth;
}

void WriteColumnForms(tTrimlibRec1* rec1, const tFixText& t, const tFixText& t2, const int* groupCols,
                      int ncols) {
  tFixText masch, maschAlt, print, barcode;
  // Four blanks and 21 columns make 25 characters, which leaves the last byte of a 26-byte form
  // field for the NUL.
  masch.Append("    ");
  masch.Append(t.Str());
  maschAlt.Append("    ");
  maschAlt.Append(t2.Str());
  HyphenatedPrint(t, groupCols, ncols, print);
  barcode = print;
  barcode.Replace('*', '.');
  WriteForms(rec1, masch, maschAlt, print, t, t2, barcode);
}

int NormaliseItemNumber(tNormContext& ctx) {
  if (!CheckWork(ctx.work)) return Fail(ctx);
  tFixText a, b, t, t2;
  if (!Split(ctx.Input(), a, b) || !BuildColumns(a, b, t, t2)) return Fail(ctx);

  tTrimlibRec1* r = ctx.rec1;
  static const int kGroupCols[] = {6, 11, 15, 17};
  WriteColumnForms(r, t, t2, kGroupCols, 4);

  const char* code = "S ";
  // Later tests override earlier ones. A lone "Z" stands in column 16 of t, so S3 needs a second
  // character, as in "Z5".
  if (t.Contains('+') || t.Contains('*')) code = "S*";
  if (t.At(0) == 'W' && t.At(1) == '1' && t.At(2) == '9' && t.At(6) == 'Z') code = "S7";
  if (t.At(15) == 'Z') code = "S3";
  SetNormbyte(r, code);
  return 0;
}

}  // namespace trimlib
