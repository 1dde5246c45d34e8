#pragma once
// What the normalisers share: character classes of the "C" locale
// (without the locale, so the caller's setting never matters), a bounded
// text for column layouts, and the writers of the six output forms.
#include <initializer_list>

#include "normaliser/TrimlibRecords.h"

namespace trimlib {

constexpr int kFormLen = 25;   // characters of every output form
constexpr int kWorkSize = 32;  // work buffer and every intermediate text
constexpr int kTextMax = kWorkSize - 1;

inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsAlnum(char c) { return IsLetter(c) || IsDigit(c); }
inline bool IsPunct(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u < 0x7f && !IsAlnum(c);
}
inline char ToUpper(char c) { return IsLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }
// ä ö ü Ä Ö Ü in the Windows code page.
inline bool IsUmlaut(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u == 228 || u == 246 || u == 252 || u == 196 || u == 214 || u == 220;
}
bool IsOneOf(char c, const char* set);
bool HasUmlaut(const char* s);
int TextLen(const char* s);  // NUL-terminated, at most kTextMax looked at
// One of the two-digit pairs that open V-series and digit-digit-letter numbers.
bool IsSeriesPair(char a, char b);

// At most kTextMax characters in a zero-filled buffer; any write beyond is
// refused, so a layout can never run past its buffer.
class tFixText {
 public:
  tFixText() { Clear(); }
  void Clear();
  int Len() const { return vLen; }
  const char* Str() const { return vBuf; }
  char At(int i) const { return (i >= 0 && i < vLen) ? vBuf[i] : '\0'; }
  char Last() const { return vLen > 0 ? vBuf[vLen - 1] : '\0'; }
  bool Append(char c);
  bool Append(const char* s);
  // Writes c at column col; blanks fill any gap before it.
  bool Put(int col, char c);
  bool PadTo(int len);  // blanks up to len characters
  void Truncate(int len);
  void Replace(char from, char to);
  bool Contains(char c) const;
  // Places n characters right-aligned so that the last one stands in column lastCol.
  bool PutRight(int lastCol, const char* s, int n);

 private:
  char vBuf[kWorkSize];
  int vLen;
};

// State of one cnorm call; lives on the caller's stack, so calls never share buffers.
struct tNormContext {
  tTrimlibRec1* rec1 = nullptr;
  tTrimlibRec2* rec2 = nullptr;
  char work[kWorkSize] = {};  // the input without blanks, upper-cased
  char mode2 = '\0';          // second mode character
  int WorkLen() const { return TextLen(work); }
  const char* Input() const { return rec1->sEingabe; }
};

// First 25 characters of text, blank-padded, NUL-terminated.
void WriteForm(char* form, const char* text, int len);
inline void WriteForm(char* form, const tFixText& t) { WriteForm(form, t.Str(), t.Len()); }
void WriteAllForms(tTrimlibRec1* rec1, const char* text, int len);
inline void WriteAllForms(tTrimlibRec1* rec1, const tFixText& t) { WriteAllForms(rec1, t.Str(), t.Len()); }
// The six forms in the order of the record.
void WriteForms(tTrimlibRec1* rec1, const tFixText& masch, const tFixText& maschAlt, const tFixText& druck,
                const tFixText& sort, const tFixText& sortAlt, const tFixText& barcode);
void SetNormbyte(tTrimlibRec1* rec1, const char* code);
// Sets "X " and returns status 1: the common failure of every normaliser.
int Fail(tNormContext& ctx);

// The text without blanks.
void WithoutBlanks(const tFixText& in, tFixText& out);
// Print form of a column text: blanks left out, a '-' before each of the
// given columns that the text reaches, never two in a row nor one at the end.
void HyphenatedPrint(const tFixText& t, const int* cols, int ncols, tFixText& out);
// Blanks the leading zeros (and blanks) of a digit group; false when only
// zeros and blanks remain.
bool BlankLeadingZeros(char* group, int n);

}  // namespace trimlib
