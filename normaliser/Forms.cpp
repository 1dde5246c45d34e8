/*
 * Holds the bounded column text and the writers that the normalisers build their results with. A
 * normaliser fills a tFixText by column or by appending, may derive a print or blank-free variant
 * from it, and passes it to the form writers, which cut or pad it to 25 characters. The text
 * operations report a write that does not fit by returning false, so a caller that needs the whole
 * text must test the result.
 */
#include "normaliser/Forms.h"

#include <cstring>

namespace trimlib {

bool IsOneOf(char c, const char* set) {
  if (c == '\0') return false;
  for (; *set; ++set)
    if (*set == c) return true;
  return false;
}

bool HasUmlaut(const char* s) {
  for (int i = 0; i < kTextMax && s[i]; ++i)
    if (IsUmlaut(s[i])) return true;
  return false;
}

int TextLen(const char* s) {
  int n = 0;
  while (n < kTextMax && s[n]) ++n;
  return n;
}

bool IsSeriesPair(char a, char b) {
  static const char* const kPairs[] = {"12", "25", "42", "49", "53", "58", "59",
                                       "61", "62", "63", "65", "66", "69", "81"};
  for (const char* p : kPairs)
    if (p[0] == a && p[1] == b) return true;
  return false;
}

void tFixText::Clear() {
  std::memset(vBuf, 0, sizeof vBuf);
  vLen = 0;
}

bool tFixText::Append(char c) {
  // Refusing the terminator keeps vLen equal to the length of the C string, and the last byte of
  // the buffer always stays zero.
  if (vLen >= kTextMax || c == '\0') return false;
  vBuf[vLen++] = c;
  return true;
}

bool tFixText::Append(const char* s) {
  // A string that does not fit is not undone; the characters that did fit stay.
  for (; *s; ++s)
    if (!Append(*s)) return false;
  return true;
}

bool tFixText::Put(int col, char c) {
  if (col < 0 || col >= kTextMax || c == '\0') return false;
  // On an empty text, column 3 first gets three blanks before it. Writing inside the text replaces
  // a character and leaves the length alone.
  if (!PadTo(col)) return false;
  vBuf[col] = c;
  if (col >= vLen) vLen = col + 1;
  return true;
}

bool tFixText::PadTo(int len) {
  if (len > kTextMax) return false;
  while (vLen < len) vBuf[vLen++] = ' ';
  return true;
}

void tFixText::Truncate(int len) {
  // The dropped characters are zeroed one by one so that Str() still ends at the new length.
  if (len < 0) len = 0;
  while (vLen > len) vBuf[--vLen] = '\0';
}

void tFixText::Replace(char from, char to) {
  for (int i = 0; i < vLen; ++i)
    if (vBuf[i] == from) vBuf[i] = to;
}

bool tFixText::Contains(char c) const {
  for (int i = 0; i < vLen; ++i)
    if (vBuf[i] == c) return true;
  return false;
}

bool tFixText::PutRight(int lastCol, const char* s, int n) {
  // Three characters ending in column 10 start at column 8. With n at 0 nothing is placed, but the
  // text is still padded through lastCol.
  const int first = lastCol - n + 1;
  if (first < 0) return false;
  if (!PadTo(first)) return false;
  for (int i = 0; i < n; ++i)
    if (!Put(first + i, s[i])) return false;
  return true;
}

void WriteForm(char* form, const char* text, int len) {
  int i = 0;
  for (; i < kFormLen && i < len && text[i]; ++i) form[i] = text[i];
  for (; i < kFormLen; ++i) form[i] = ' ';
  // The form needs room for 26 bytes.
  form[kFormLen] = '\0';
}

void WriteAllForms(tTrimlibRec1* rec1, const char* text, int len) {
  for (char* form :
       {rec1->sMasch, rec1->sMaschAlt, rec1->sDruck, rec1->sSort, rec1->sSortAlt, rec1->sBarcode})
    WriteForm(form, text, len);
}

void WriteForms(tTrimlibRec1* rec1, const tFixText& masch, const tFixText& maschAlt, const tFixText& druck,
                const tFixText& sort, const tFixText& sortAlt, const tFixText& barcode) {
  WriteForm(rec1->sMasch, masch);
  WriteForm(rec1->sMaschAlt, maschAlt);
  WriteForm(rec1->sDruck, druck);
  WriteForm(rec1->sSort, sort);
  WriteForm(rec1->sSortAlt, sortAlt);
  WriteForm(rec1->sBarcode, barcode);
}

// Two characters are read without a check, so one-letter codes are passed with a blank, as in "M
// ".
void SetNormbyte(tTrimlibRec1* rec1, const char* code) {
  rec1->sNormbyte[0] = code[0];
  rec1->sNormbyte[1] = code[1];
  rec1->sNormbyte[2] = '\0';
}

int Fail(tNormContext& ctx) {
  SetNormbyte(ctx.rec1, "X ");
  return 1;
}

void WithoutBlanks(const tFixText& in, tFixText& out) {
  // Clearing comes first, so in and out must be different objects, or the text is lost.
  out.Clear();
  for (int i = 0; i < in.Len(); ++i)
    if (in.At(i) != ' ') out.Append(in.At(i));
}

void HyphenatedPrint(const tFixText& t, const int* cols, int ncols, tFixText& out) {
  out.Clear();
  for (int col = 0; col < t.Len(); ++col) {
    for (int k = 0; k < ncols; ++k)
      if (cols[k] == col && out.Len() > 0 && out.Last() != '-') out.Append('-');
    if (t.At(col) != ' ') out.Append(t.At(col));
  }
  // A text that ends in blank columns can leave a hyphen with nothing after it.
  if (out.Last() == '-') out.Truncate(out.Len() - 1);
}

bool BlankLeadingZeros(char* group, int n) {
  int i = 0;
  while (i < n && (group[i] == '0' || group[i] == ' ')) group[i++] = ' ';
  // "0120" becomes " 120" and gives true; "0000" becomes four blanks and gives false.
  return i < n;
}

}  // namespace trimlib
