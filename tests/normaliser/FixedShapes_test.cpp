// Kinds written unchanged once their length or check digit holds.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

TEST(FixedShapesTest, Examples) {
  const tExpect cases[] = {
      Same("2018743059627", "EA"),
      NotNormalised("2018743059628"),   // check digit changed
      NotNormalised("20187430596270"),  // fourteen digits: EAN-13 by shape, too long
      Same("218374605923", "UP"),
      NotNormalised("218374605924"),
      Same("0218374605923", "EA"),  // UPC-A with a leading 0 is an EAN-13
      Same("12345.67.8.90", "WV"),
      NotNormalised("12345.67.8.901"),
      Same("000000000001234567", "M ", "01234567"),
      Same("000000000012345678", "M ", "12345678"),
      Same("12345678", "M "),
      Same("1234-56-789-0123", "N "),
      Same("1234-56-789-0123ABCDEFGHIJ", "N ", "1234-56-789-0123ABCDEFGHI"),
      Same("U70000-J-1234", "SS"),
      Same("U92000/33-J", "SS"),
      Same("u65000/33-j12-3456", "SS", "U65000/33-J12-3456"),
      Same("U96999-J1-0001", "SS"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

}  // namespace
