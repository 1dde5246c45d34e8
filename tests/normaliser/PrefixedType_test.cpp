// Colon-prefixed type numbers and one- and two-letter prefixed numbers.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

// Machine, sort and print forms alike; the barcode form apart.
tExpect Kept(const std::string& input, const std::string& code, const std::string& text,
             const std::string& barcode) {
  // Serves numbers that need no column filling, where the barcode form differs by having a hyphen
  // in place of the colon.
  return Forms(input, code, text, text, text, text, text, barcode);
}

TEST(PrefixedTypeTest, ColonPrefixedTypeNumbers) {
  // The suffix colon stands in the eighteenth column, so prefix and main part have seventeen.
  // ABC:1:34567890123 fills them exactly and passes; one more digit is rejected. A second suffix
  // part is right-aligned in four columns behind a hyphen, as in ":34-   5". A single letter
  // stands right in the form and left in the alternative. A hyphen typed after the prefix is
  // written as a colon, and a suffix of 0 is dropped together with its colon.
  const tExpect cases[] = {
      Kept("ABC:1234", "IZ", "ABC:1234", "ABC-1234"),
      Kept("ABC-12-34", "IZ", "ABC:12-34", "ABC-12-34"),
      Laid("ABC:12:34", "I1", "ABC:12           :34", "ABC:12           :34", "ABC:12:34", "ABC-12-34"),
      Laid("ABC:12:34-5", "I4", "ABC:12           :34-   5", "ABC:12           :34-   5", "ABC:12:34-5",
           "ABC-12-34-5"),
      Laid("XYZ:1234:ABC", "I4", "XYZ:1234         :AB-   C", "XYZ:1234         :AB-   C", "XYZ:1234:AB-C",
           "XYZ-1234-AB-C"),
      Kept("XYZ:1234:0", "IZ", "XYZ:1234", "XYZ-1234"),
      NotNormalised("XYZ:1234:AB0"),
      NotNormalised("XYZ:1234:ABCDEFG"),
      Same("AB2.1234", "IB"),
      // A blank inside the suffix is an empty position.
      Laid("ABC:12: A B", "I4", "ABC:12           : A-   B", "ABC:12           :A -   B", "ABC:12:A-B",
           "ABC-12-A-B"),
      Laid("ABC:12:A B", "I4", "ABC:12           : A-   B", "ABC:12           :A -   B", "ABC:12:A-B",
           "ABC-12-A-B"),
      Laid("ABC:12: AB", "I4", "ABC:12           : A-   B", "ABC:12           :A -   B", "ABC:12:A-B",
           "ABC-12-A-B"),
      Laid("abc:12:i", "I1", "ABC:12           : J", "ABC:12           :J", "ABC:12:J", "ABC-12-J"),
      // "$" is written "*" but kept in the barcode form of a number with suffix.
      Laid("ABC:1$2:3$", "I1", "ABC:1*2          :3*", "ABC:1*2          :3*", "ABC:1*2:3*", "ABC-1$2-3$"),
      Laid("ABC:1:34567890123:5", "I1", "ABC:1:34567890123: 5", "ABC:1:34567890123: 5", "ABC:1:34567890123:5",
           "ABC-1-34567890123-5"),
      // The main part would run into the colon column.
      NotNormalised("ABC:1:345678901234:5"),
      NotNormalised("ABC:12345678901234:5"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

TEST(PrefixedTypeTest, OneAndTwoLetterPrefixedNumbers) {
  // The prefix letter picks the layout and the second letter of the code. C right-aligns its
  // digits in five columns and puts a sixth behind a hyphen, so C:123456 becomes C:12345-6. N
  // left-aligns in ten columns before its hyphen, and its barcode form loses the underscore. For
  // PN the separator decides the code: a hyphen gives "K ", a colon "X ". S takes only a colon
  // after the prefix, so S-A:B is rejected.
  const tExpect cases[] = {
      Laid("C:12", "CC", "C:   12", "C:   12", "C:12", "C-12"),
      Laid("C:123456", "CC", "C:12345-6", "C:12345-6", "C:12345-6", "C-12345-6"),
      Laid("C-12-ABC", "CC", "C:   12-ABC", "C:   12-ABC", "C:12-ABC", "C-12-ABC"),
      NotNormalised("C:1234567890"),
      NotNormalised("C:12-"),
      Laid("D:12-34", "CD", "D:   12-34", "D:   12-34", "D:12-34", "D-12-34"),
      Laid("D:12345", "CD", "D:12345", "D:12345", "D:12345", "D-12345"),
      NotNormalised("D:1234567"),
      Laid("N-12345-6", "CN", "N:12345     -6", "N:12345     -6", "N:12345-6", "N-12345-6"),
      Laid("N:AB/12_3", "CN", "N:AB/12_3", "N:AB/12_3", "N:AB/12_3", "N-AB/123"),
      NotNormalised("N:1+23"),
      NotNormalised("N:1234567890123"),
      Same("PN-12345678", "K "),
      // Normalised, yet its code stays "X ".
      Kept("PN:1234", "X ", "PN:1234", "PN-1234"),
      NotNormalised("PN:12*4"),
      Laid("S:A:B:C", "CS", "S:A:B:C", "S:A:B:C", "S:A:B:C", "S-A-B-C"),
      NotNormalised("S-A:B"),
      NotNormalised("E:1234"),
      NotNormalised("AB-1"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

}  // namespace
