// Letter-prefixed item numbers: groups in fixed columns, leading zeros
// blanked, the print form with hyphens between the groups.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

TEST(ItemNumberTest, Examples) {
  const tExpect cases[] = {
      Columns("C36274-A4086-B501", "S ", "C36274A4086B501", "C36274-A4086-B501"),
      Columns("C3627-A486-B5", "S ", "C 3627A 486B  5", "C3627-A486-B5"),
      Columns("C00274-A0086-B050", "S ", "C  274A  86B 50", "C274-A86-B50"),
      Columns("C3*274-A4086", "S*", "C3*274A4086", "C3*274A4086", "C3*274-A4086", "C3.274-A4086"),
      Columns("C36.74-A4086", "S*", "C36*74A4086", "C36*74A4086", "C36*74-A4086", "C36.74-A4086"),
      Columns("C36274-A4086-B501-Z12", "S3", "C36274A4086B501Z1   2", "C36274-A4086-B501-Z1-2"),
      // A single letter of group 4 stands right in the form, left in the alternative.
      Columns("C36274-A4086-BZ", "S ", "C36274A4086B    Z", "C36274A4086B   Z", "C36274-A4086-B-Z",
              "C36274-A4086-B-Z"),
      Columns("C36274-A4086-B50100", "S ", "C36274A4086B501", "C36274-A4086-B501"),
      Columns("C36274-A4086-B501-X1-0012", "S ", "C36274A4086B501X1  12", "C36274-A4086-B501-X1-12"),
      Columns("c36274 a4086 b501", "S ", "C36274A4086B501", "C36274-A4086-B501"),
      Columns("C36274+4086", "S*", "C36274+4086", "C36274-+4086"),
      Columns("D5", "S ", "D    5", "D5"),
      Columns("W19274-Z4086", "S7", "W19274Z4086", "W19274-Z4086"),
      NotNormalised("C0005"),
      NotNormalised("C36274-4086"),
      NotNormalised("C36274-A40861"),
      NotNormalised("G362742"),
      NotNormalised("W19274-Z4086-B501"),
      NotNormalised("C36274-A4086-B501-X1-0"),
      NotNormalised("C36274-A4086-B501-X1-00"),
      NotNormalised("C36274-A4086-B501-X1-00123"),
      NotNormalised("C36274-A4086-B501-"),
      NotNormalised("C36274=A4086"),
      // Rejected as an item number (leading X), taken as a V-series number.
      Forms("X12345", "VU", "   X12345  -0", "   X12345  -0", "X12345", "X12345  -0", "X12345  -0", "X12345"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

}  // namespace
