/*
 * Assigns a kind by running through an ordered list of position tests on the work buffer. Many
 * tests look only at the first few characters, so several can fit one number and their order is
 * part of the rule. A kind is therefore a first guess: the normaliser chosen from it in cnorm may
 * still refuse the number for its length, check digit or later characters.
 */
#include "normaliser/Classifier.h"

#include "normaliser/Forms.h"

namespace trimlib {

namespace {

// Pattern letters: '#' a digit, '@' a letter, anything else itself.
// The pattern is matched at position from; with atEnd the text must end there.
bool Matches(const char* w, int from, const char* pattern, bool atEnd) {
  int i = from;
  for (const char* p = pattern; *p; ++p, ++i) {
    const char c = w[i];
    // Stopping at the terminator keeps a short text from being read past its end.
    if (c == '\0') return false;
    if (*p == '#' ? !IsDigit(c) : *p == '@' ? !IsUpper(c) : c != *p) return false;
  }
  return !atEnd || w[i] == '\0';
}

bool AllDigits(const char* w, int from, int to) {
  for (int i = from; i <= to; ++i)
    if (!IsDigit(w[i])) return false;
  return true;
}

// Positions 1 to 5 read as a decimal number the way the C library reads one:
// leading blanks and a sign accepted, stopping at the first other character.
long ReadUNumber(const char* w) {
  int i = 1;
  const int end = 6;
  while (i < end && w[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (w[i] == '+' || w[i] == '-')) negative = w[i++] == '-';
  long n = 0;
  while (i < end && IsDigit(w[i])) n = n * 10 + (w[i++] - '0');
  return negative ? -n : n;
}

bool IsUSeries(const char* w) {
  if (w[0] != 'U') return false;
  for (int i = 1; i < 6; ++i)
    if (w[i] == '\0') return false;
  const long n = ReadUNumber(w);
  // Only five digits can reach these ranges, 60000 to 79999 and 92000 to 96999. A blank or sign
  // uses up one of the five positions, so "U+6000" reads as 6000 and is refused.
  if (!((n > 59999 && n < 80000) || (n > 91999 && n < 97000))) return false;
  static const char* const kSuffixes[] = {"-J-####",    "-J#-####", "-J##-####",   "/33-J",
                                          "/33-J-####", "/33-J##",  "/33-J##-####"};
  for (const char* s : kSuffixes)
    if (Matches(w, 6, s, true)) return true;
  return false;
}

bool IsVSeries(const char* w) {
  int p = 0;
  while (p < 3 && IsUpper(w[p])) ++p;
  int digits = 0;
  // The digits may run no further than position 10. "ABC1234-5" has four digits before the dash
  // and passes, while "AB123" has three and does not.
  while (p <= 10 && IsDigit(w[p])) {
    ++p;
    ++digits;
  }
  return (w[p] == '-' || w[p] == '\0') && digits > 3;
}

}  // namespace

tPartNoKind Classify(const char* w, char mode2) {
  const bool l0 = IsUpper(w[0]);
  // This must come before the EAN test, which would accept the first 13 of these 18 digits.
  if (Matches(w, 0, "0000000000########", true)) return pkEightDigit;
  // U-series and M-series numbers also fit the item number rules below, so they are taken out
  // first.
  if (IsUSeries(w)) return pkUSeries;
  if (w[0] == 'M' && IsDigit(w[1]) && IsDigit(w[2])) return pkMSeries;
  if (w[0] == 'M' && (w[1] == '*' || w[1] == '.')) return pkMSeries;
  if (l0 && IsDigit(w[1]) && (IsDigit(w[2]) || w[2] == '*')) return pkItemNumber;
  if (l0 && (w[1] == '*' || w[1] == '.')) return pkItemNumber;
  // These four letters need no digit or star in third place: "D1A2" is an item number, while
  // "C1A2" falls through to pkLetterDigitLetter.
  if (IsOneOf(w[0], "DNBU") && IsDigit(w[1])) return pkItemNumber;
  if (l0 && IsUpper(w[1]) && (IsUpper(w[2]) || (w[2] >= '2' && w[2] <= '9')) && IsOneOf(w[3], ":.-") &&
      w[4] != '\0')
    return pkColonType;
  if (Matches(w, 0, "#@@#", false)) return pkTypeOrder;
  if (l0 && (w[1] == ':' || w[1] == '-')) return pkOneLetterPrefix;
  if (l0 && IsUpper(w[1]) && (w[2] == '-' || w[2] == ':')) return pkTwoLetterPrefix;
  if (l0 && IsDigit(w[1]) && IsUpper(w[2]) && IsAlnum(w[3])) return pkLetterDigitLetter;
  // The end is not tested, so 14 digits also land here and fail later on their length. The
  // 12-digit test has to follow, as 13 digits would satisfy it too.
  if (AllDigits(w, 0, 12)) return pkEan13;
  if (AllDigits(w, 0, 11)) return pkUpcA;
  if (Matches(w, 0, "#####.##.#.##", false)) return pkDotted13;
  if (Matches(w, 0, "####-##-###-####", false)) return pkDashed16;
  if (IsDigit(w[0]) && IsDigit(w[1]) && IsUpper(w[2]) && w[3] != '\0') return pkDigitDigitLetter;
  // NormaliseASeries tests from position 3 on, so the first three letters are settled only here.
  if (Matches(w, 0, "@@@", false) && IsAlnum(w[3]) && IsAlnum(w[4]) && IsAlnum(w[5]) && IsAlnum(w[6]) &&
      (w[7] == '-' || w[7] == '\0') && w[0] == 'A' && IsOneOf(w[1], "ABCDEFGHJK"))
    return pkASeries;
  if (Matches(w, 0, "########", true)) return pkEightDigit;
  if (mode2 == '2' && IsVSeries(w)) return pkVSeries;
  return pkUnrecognised;
}

}  // namespace trimlib
