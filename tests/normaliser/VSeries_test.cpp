// V-series numbers: recognised in mode "A2", and the fallback of item
// numbers, A-series and eight-digit numbers in every mode.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

// The sort forms are the machine form without its leading blanks, and the print form has no
// padding at all. Each case runs in mode "A2".
tExpect VSeries(const std::string& input, const std::string& code, const std::string& masch,
                const std::string& sort, const std::string& druck) {
  return InMode(Forms(input, code, masch, masch, druck, sort, sort, druck), "A2");
}

TEST(VSeriesTest, Examples) {
  // The digits of the number start at column 4 and the hyphen stands at column 11, both counted
  // from 0: " ABC1234   -0" has one blank, seven characters and three blanks before it. A dot
  // follows at column 18 and "_" or "/" at column 22. A missing suffix is filled in as -0, and the
  // print form drops a lone -0 but keeps it in "-0.1".
  const tExpect cases[] = {
      VSeries("ABC1234", "VU", " ABC1234   -0", "ABC1234   -0", "ABC1234"),
      VSeries("12345", "V ", "    12345  -0", "12345  -0", "12345"),
      VSeries("AB1234-0", "VU", "  AB1234   -0", "AB1234   -0", "AB1234"),
      VSeries("AB1234-0.1", "VU", "  AB1234   -0     .1", "AB1234   -0     .1", "AB1234-0.1"),
      VSeries("AB1234-1.2_3", "VU", "  AB1234   -1     .2  _3", "AB1234   -1     .2  _3", "AB1234-1.2_3"),
      VSeries("AB1234567-123456.123/X9", "VU", "  AB1234567-123456.123/X9", "AB1234567-123456.123/X9",
              "AB1234567-123456.123/X9"),
      InMode(NotNormalised("AB3312345"), "A2"),
      InMode(NotNormalised("ABC125"), "A2"),
      InMode(NotNormalised("AB1234-1234567"), "A2"),
      InMode(NotNormalised("AB1234-1.2345"), "A2"),
      InMode(NotNormalised("AB1234-1.2-ABC"), "A2"),
      InMode(NotNormalised("AB1234-1/2"), "A2"),
      InMode(Same("12345678", "M "), "A2"),
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

}  // namespace
