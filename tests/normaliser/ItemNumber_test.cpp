// Letter-prefixed item numbers: groups in fixed columns, leading zeros
// blanked, the print form with hyphens between the groups.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

// Machine forms are the sort forms behind four blanks.
tExpect Item(const std::string& input, const std::string& code, const std::string& sort,
             const std::string& sortAlt, const std::string& druck, const std::string& barcode) {
  return Forms(input, code, "    " + sort, "    " + sortAlt, druck, sort, sortAlt, barcode);
}
tExpect Item(const std::string& input, const std::string& code, const std::string& sort,
             const std::string& druck) {
  return Item(input, code, sort, sort, druck, druck);
}

TEST(ItemNumberTest, Examples) {
  const tExpect cases[] = {
      Item("C79451-A3079-B501", "S ", "C79451A3079B501", "C79451-A3079-B501"),
      Item("C7945-A379-B5", "S ", "C 7945A 379B  5", "C7945-A379-B5"),
      Item("C00451-A0079-B050", "S ", "C  451A  79B 50", "C451-A79-B50"),
      Item("C7*451-A3079", "S*", "C7*451A3079", "C7*451A3079", "C7*451-A3079", "C7.451-A3079"),
      Item("C79.51-A3079", "S*", "C79*51A3079", "C79*51A3079", "C79*51-A3079", "C79.51-A3079"),
      Item("C79451-A3079-B501-Z12", "S3", "C79451A3079B501Z1   2", "C79451-A3079-B501-Z1-2"),
      // A single letter of group 4 stands right in the form, left in the alternative.
      Item("C79451-A3079-BZ", "S ", "C79451A3079B    Z", "C79451A3079B   Z", "C79451-A3079-B-Z",
           "C79451-A3079-B-Z"),
      Item("C79451-A3079-B50100", "S ", "C79451A3079B501", "C79451-A3079-B501"),
      Item("C79451-A3079-B501-X1-0012", "S ", "C79451A3079B501X1  12", "C79451-A3079-B501-X1-12"),
      Item("c79451 a3079 b501", "S ", "C79451A3079B501", "C79451-A3079-B501"),
      Item("C79451+3079", "S*", "C79451+3079", "C79451-+3079"),
      Item("D5", "S ", "D    5", "D5"),
      Item("W19451-Z3079", "S7", "W19451Z3079", "W19451-Z3079"),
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
