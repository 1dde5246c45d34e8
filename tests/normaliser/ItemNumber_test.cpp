// Letter-prefixed item numbers: groups in fixed columns, leading zeros
// blanked, the print form with hyphens between the groups.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

TEST(ItemNumberTest, Examples) {
  const tExpect cases[] = {
      Columns("C79451-A3079-B501", "S ", "C79451A3079B501", "C79451-A3079-B501"),
      Columns("C7945-A379-B5", "S ", "C 7945A 379B  5", "C7945-A379-B5"),
      Columns("C00451-A0079-B050", "S ", "C  451A  79B 50", "C451-A79-B50"),
      Columns("C7*451-A3079", "S*", "C7*451A3079", "C7*451A3079", "C7*451-A3079", "C7.451-A3079"),
      Columns("C79.51-A3079", "S*", "C79*51A3079", "C79*51A3079", "C79*51-A3079", "C79.51-A3079"),
      Columns("C79451-A3079-B501-Z12", "S3", "C79451A3079B501Z1   2", "C79451-A3079-B501-Z1-2"),
      // A single letter of group 4 stands right in the form, left in the alternative.
      Columns("C79451-A3079-BZ", "S ", "C79451A3079B    Z", "C79451A3079B   Z", "C79451-A3079-B-Z",
              "C79451-A3079-B-Z"),
      Columns("C79451-A3079-B50100", "S ", "C79451A3079B501", "C79451-A3079-B501"),
      Columns("C79451-A3079-B501-X1-0012", "S ", "C79451A3079B501X1  12", "C79451-A3079-B501-X1-12"),
      Columns("c79451 a3079 b501", "S ", "C79451A3079B501", "C79451-A3079-B501"),
      Columns("C79451+3079", "S*", "C79451+3079", "C79451-+3079"),
      Columns("D5", "S ", "D    5", "D5"),
      Columns("W19451-Z3079", "S7", "W19451Z3079", "W19451-Z3079"),
      NotNormalised("C0005"),
      NotNormalised("C79451-3079"),
      NotNormalised("C79451-A30791"),
      NotNormalised("G794512"),
      NotNormalised("W19451-Z3079-B501"),
      NotNormalised("C79451-A3079-B501-X1-0"),
      NotNormalised("C79451-A3079-B501-X1-00"),
      NotNormalised("C79451-A3079-B501-X1-00123"),
      NotNormalised("C79451-A3079-B501-"),
      NotNormalised("C79451=A3079"),
      // Rejected as an item number (leading X), taken as a V-series number.
      Forms("X12345", "VU", "   X12345  -0", "   X12345  -0", "X12345", "X12345  -0", "X12345  -0", "X12345"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

}  // namespace
