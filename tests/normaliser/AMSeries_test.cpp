// A-series numbers, kept as they are, and M-series numbers in zero-filled columns.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

// Same expects one text in all six forms; its third argument is needed where the output differs
// from the input, as when akx12z9-abc123 is put in upper case. Rejected rows stay close to
// accepted ones: AAB123U differs from AAB123T only in its last letter.
TEST(AMSeriesTest, ASeriesNumbers) {
  const tExpect cases[] = {
      Same("AAB123T", "A "),
      Same("AAB1234-5", "A "),
      Same("akx12z9-abc123", "A ", "AKX12Z9-ABC123"),
      // Not an A-series number; the V-series normaliser takes it.
      Forms("AAB1234", "VU", " AAB1234   -0", " AAB1234   -0", "AAB1234", "AAB1234   -0", "AAB1234   -0",
            "AAB1234"),
      NotNormalised("AAB123U"),
      NotNormalised("AAB12O4-5"),
      NotNormalised("AAB1234-5-6"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

TEST(AMSeriesTest, MSeriesNumbers) {
  const tExpect cases[] = {
      Columns("M12", "SM", "M00012", "M00012"),
      Columns("M12.3", "SM", "M012*3", "M012*3", "M012*3", "M012.3"),
      Columns("M12A3", "SM", "M00012A0003", "M00012-A0003"),
      Columns("M12345A1234B5", "SM", "M12345A1234B005", "M12345-A1234-B005"),
      Columns("M12345AB1", "SM", "M12345A0000B001", "M12345-A0000-B001"),
      Columns("M12345A12345", "SM", "M12345A1234", "M12345-A1234"),
      Columns("M12345A1234Z", "SC", "M12345A1234    Z", "M12345-A1234-Z"),
      Columns("M12A3B4ZZ", "SC", "M00012A0003B004Z", "M00012-A0003-B004-Z"),
      // Flags that select "X " still give a normalised number.
      Columns("M12345A1234Z5", "X ", "M12345A1234Z005", "M12345-A1234-Z005"),
      Columns("M12345+1234", "SA", "M12345+1234", "M12345-+1234"),
      Columns("M12*45A1*34", "SA", "M12*45A1*34", "M12*45A1*34", "M12*45-A1*34", "M12.45-A1.34"),
      Columns("M12345+1234Z", "SB", "M12345+1234    Z", "M12345-+1234-Z"),
      Columns("m12o1i2", "SM", "M01201J0002", "M01201-J0002"),
      NotNormalised("M123456"),
      NotNormalised("M12345A123456"),
      NotNormalised("M12345A1234B1234"),
      NotNormalised("M12345A1234BC"),
      NotNormalised("M12-34"),
      NotNormalised("M12/3"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

}  // namespace
