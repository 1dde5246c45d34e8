// Letter-digit-letter numbers (short and long variant) and digit-digit-letter numbers.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

TEST(LetterDigitTest, LetterDigitLetterNumbers) {
  // Up to eight digits stand right-aligned in eight columns behind the three leading characters,
  // so K4T123-4 gets five blanks before 123. Longer numbers follow two fixed blanks instead, as in
  // K4T123456789. A suffix of one digit is filled to two: -4 becomes -04, while the three digits
  // of -001 are rejected.
  const tExpect cases[] = {
      Same("K4T12345678", "TE"),
      Laid("K4T1234567", "TE", "K4T 1234567", "K4T1234567"),
      Laid("K4T123456789", "TE", "K4T  123456789", "K4T123456789"),
      Same("K4T12345678-1", "TZ", "K4T12345678-01"),
      NotNormalised("K4T12345678-001"),
      Laid("A1BC", "TU", "A1B        C", "A1BC"),
      Laid("K4T1234567890A1", "TM", "K4T  1234567890A01", "K4T1234567890A01"),
      Laid("K4T1234567890123", "TA", "K4T  1234567890123", "K4T1234567890123"),
      NotNormalised("K4T12345678901234567"),
      // Suffix rules: "-0" is dropped, "-0" before a letter loses its zero.
      Same("K4T12345678-0", "TE", "K4T12345678"),
      Laid("K4T12345678-0A", "TZ", "K4T12345678- A", "K4T12345678-A"),
      Laid("K4T123-4", "TZ", "K4T     123-04", "K4T123-04"),
      Same("K4T12345678A1", "TP", "K4T12345678A01"),
      Same("K4T12345678AB", "TU"),
      Laid("k4t1234567890ab", "TD", "K4T  1234567890AB", "K4T1234567890AB"),
      Laid("K4T1234567890-1", "TS", "K4T  1234567890-01", "K4T1234567890-01"),
      NotNormalised("K4T12345678A0"),
      NotNormalised("K4T12345678A00"),
      NotNormalised("K4T1234I678"),
      NotNormalised("K4T12345678/1"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

TEST(LetterDigitTest, DigitDigitLetterNumbers) {
  // A colon is put in the eighteenth column: 12B345 takes six, so eleven blanks follow. A second
  // hyphen goes in the fourteenth, with its suffix right-aligned in three columns, which is why
  // 12B345-67-8 ends in two blanks and 8, and why the four digits of 12B345-67-1234 are rejected.
  // Print forms drop the filling, and the barcode form has a hyphen for the colon. Text after a
  // full stop is dropped, as in 12B345.9.
  const tExpect cases[] = {
      Laid("12B345-67-8", "Y ", "12B345-67    -  8", "12B345-67-8"),
      Laid("12B345-67:AB1", "YU", "12B345-67        :AB    1", "12B345-67        :AB    1", "12B345-67:AB1",
           "12B345-67-AB1"),
      Laid("12B345:AB", "Y ", "12B345           :AB", "12B345           :AB", "12B345:AB", "12B345-AB"),
      // A single letter stands right in the form and left in the alternative.
      Laid("12b345:a", "Y ", "12B345           : A", "12B345           :A", "12B345:A", "12B345-A"),
      // A single "0" leaves the colon alone.
      Laid("12B345:0", "Y ", "12B345           :", "12B345           :", "12B345:", "12B345-"),
      Laid("12B345.9", "Y ", "12B345", "12B345"),
      NotNormalised("12B000"),
      NotNormalised("12B345-ABC"),
      NotNormalised("81M999-1-A"),
      NotNormalised("12A3"),
      NotNormalised("12B345-"),
      NotNormalised("12B345-67-000"),
      NotNormalised("12B345-67-1234"),
      NotNormalised("12B3456"),
      NotNormalised("33B345"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

}  // namespace
