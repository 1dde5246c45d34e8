// Letter-digit-letter numbers (short and long variant) and digit-digit-letter numbers.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

TEST(LetterDigitTest, LetterDigitLetterNumbers) {
  const tExpect cases[] = {
      Same("A5E12345678", "TE"),
      Laid("A5E1234567", "TE", "A5E 1234567", "A5E1234567"),
      Laid("A5E123456789", "TE", "A5E  123456789", "A5E123456789"),
      Same("A5E12345678-1", "TZ", "A5E12345678-01"),
      NotNormalised("A5E12345678-001"),
      Laid("A1BC", "TU", "A1B        C", "A1BC"),
      Laid("A5E1234567890A1", "TM", "A5E  1234567890A01", "A5E1234567890A01"),
      Laid("A5E1234567890123", "TA", "A5E  1234567890123", "A5E1234567890123"),
      NotNormalised("A5E12345678901234567"),
      // Suffix rules: "-0" is dropped, "-0" before a letter loses its zero.
      Same("A5E12345678-0", "TE", "A5E12345678"),
      Laid("A5E12345678-0A", "TZ", "A5E12345678- A", "A5E12345678-A"),
      Laid("A5E123-4", "TZ", "A5E     123-04", "A5E123-04"),
      Same("A5E12345678A1", "TP", "A5E12345678A01"),
      Same("A5E12345678AB", "TU"),
      Laid("a5e1234567890ab", "TD", "A5E  1234567890AB", "A5E1234567890AB"),
      Laid("A5E1234567890-1", "TS", "A5E  1234567890-01", "A5E1234567890-01"),
      NotNormalised("A5E12345678A0"),
      NotNormalised("A5E12345678A00"),
      NotNormalised("A5E1234I678"),
      NotNormalised("A5E12345678/1"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

TEST(LetterDigitTest, DigitDigitLetterNumbers) {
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
