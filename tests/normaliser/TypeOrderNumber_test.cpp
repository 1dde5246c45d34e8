// Type order numbers: compact and print forms, the "F" codes, and the option
// check with its two-slot error number.
#include <gtest/gtest.h>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

// Four of the six forms of a type order number are the compact text without hyphens and two are
// the print text, so a case needs just these two strings. The default for fehlnr is the error
// number that reports nothing.
tExpect TypeOrder(const std::string& input, const std::string& code, const std::string& compact,
                  const std::string& print, const std::string& fehlnr = "0000000") {
  return WithError(Forms(input, code, compact, compact, print, compact, compact, print), fehlnr);
}

TEST(TypeOrderNumberTest, Examples) {
  const tExpect cases[] = {
      TypeOrder("3AB1234-5CD67-8EF1", "F ", "3AB12345CD678EF1", "3AB1234-5CD67-8EF1"),
      // An unchosen placeholder without options is reported as "04".
      TypeOrder("3AB1234-5CD67-8EF9", "F1", "3AB12345CD678EF9", "3AB1234-5CD67-8EF9", "0000004"),
      TypeOrder("3AB1234-5CD67-8EF9-Z", "F2", "3AB12345CD678EF9-Z", "3AB1234-5CD67-8EF9-Z", "0000405"),
      TypeOrder("3AB1234-Z", "F3", "3AB1234-Z", "3AB1234-Z", "0000005"),
      TypeOrder("3AB12.4", "F9", "3AB12.4", "3AB12.4"), TypeOrder("3AB1", "FX", "3AB1", "3AB1"),
      TypeOrder("3AB1O34-5CI67", "F ", "3AB10345CJ67", "3AB1034-5CJ67"),
      TypeOrder("3ab1234-5zd67", "F1", "3AB12345ZD67", "3AB1234-5ZD67", "0000004"),
      TypeOrder("3AB1234-5CD-Z", "F3", "3AB12345CD-Z", "3AB1234-5CD-Z", "0000005"), NotNormalised("0AB1234"),
      NotNormalised("3AB1234-5C1"), NotNormalised("3AB1234-5CD67-8EF9X"), NotNormalised("3AB1234-ZA"),
      NotNormalised("3AB1."), NotNormalised("3AB1-234"),
      NotNormalised("3AB1234-5CD67-8EF1234"),  // more than 20 characters
  };
  for (const tExpect& e : cases) ExpectCase(e);
}

// The last four digits of the error number are two slots of two digits each. "0001204" reads as 12
// followed by 04, while "0000014" has 14 alone in the last slot. The status stays 0 in each row,
// so a caller who looks at the status alone does not learn of an option error.
TEST(TypeOrderNumberTest, OptionErrorsKeepTheStatus) {
  struct Row {
    const char* number;
    std::vector<tOption> options;
    const char* fehlnr;
  };
  const Row rows[] = {
      {"3AB1234-5CD67-8EF9", {{'B', "A12"}}, "0001204"},
      {"3AB1234-5CD67-8EF1", {{'B', "R1A"}}, "0000014"},
      {"3AB1234-5CD67-8EF9-Z", {{'B', "R1A+A12+"}}, "0000017"},
      {"3AB1234-5CD67-8EF9-Z", {{'B', "R1A+R2B"}}, "0001005"},
      {"3AB1234-5CD67-8EF9-Z", {{'B', "X1A"}}, "0001504"},
      {"3AB1234-5CD67-8EF9-Z", {{'Q', ""}}, "0000405"},
      {"3AB1234-5CD67-8EF9-Z", {{'B', "R1A+A12"}}, "0000000"},
      // Lower case and blanks in option texts do not matter.
      {"3AB1234-5CD67-8EF9-Z", {{'b', "r1a + a12"}}, "0000000"},
      {"3AB1234-5CD67-8EF9-Z", {{'B', "R1A"}, {'B', "A12"}}, "0000000"},
      {"3AB1234-5CD67-8EF1", {{'B', "1AB"}}, "0000009"},
      {"3AB1234-5CD67-8EF1", {{'B', "A1+"}}, "0000011"},
      {"3AB1234-5CD67-8EF9", {{'B', "R1A+1"}}, "0000911"},
      {"3AB1234-5CD67-8EF1", {{'Q', ""}}, "0000019"},
      {"3AB1234-5CD67-8EF9-Z", {{'B', "R1Y+A12"}}, "0000021"},
      {"3AB1234-5CD67-8EF9-Z", {{'B', "Z12+R1A"}}, "0000905"},
      // An "E" or "C" entry switches off the checks for missing options.
      {"3AB1234-5CD67-8EF9-Z", {{'B', "R1Y+A12"}, {'E', ""}}, "0000000"},
      {"3AB1234-5CD67-8EF9-Z", {{'C', ""}}, "0000000"},
      // The "-Z" tail is the only placeholder: every group must be numeric.
      {"3AB1234-Z", {{'B', "A12"}}, "0000000"},
      {"3AB1234-Z", {{'B', "J1A"}}, "0001405"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.number) + " with options");
    const tOutcome out = Normalise(row.number, "AA", row.options);
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.fehlnr, row.fehlnr);
    // Just the first letter is compared, because the second one depends on the number's tail.
    EXPECT_EQ(out.normbyte.at(0), 'F');
  }
}

// Calls cnorm directly, since the test has to look at the option record itself after the call.
TEST(TypeOrderNumberTest, OptionTextsAreCompactedInPlace) {
  auto g1 = std::make_unique<tGuarded<tTrimlibRec1>>();
  auto g2 = std::make_unique<tGuarded<tTrimlibRec2>>();
  SetField(g1->rec.sEingabe, 32, "3AB1234-5CD67-8EF9-Z");
  SetField(g1->rec.sSteubyte, 3, "AA");
  // Clears the whole record first, so the entries after entry 0 stay empty and add nothing to the
  // check.
  std::memset(&g2->rec, 0, sizeof g2->rec);
  EntryLetter(g2->rec, 0)[0] = 'b';
  SetField(EntryText(g2->rec, 0), kTrimlibOptionTextSize, " r1a +a12 ");
  const std::uint16_t status = Cnorm()(&g1->rec, &g2->rec);
  ExpectWellFormed(*g1, *g2, status);
  EXPECT_EQ(EntryLetter(g2->rec, 0)[0], 'B');
  EXPECT_STREQ(EntryText(g2->rec, 0), "R1A+A12");
  // "R1A+A12" has 7 characters, so index 7 is the first byte behind it. The input had 10
  // characters, and EXPECT_STREQ stops at the first NUL, so leftovers of the longer text would
  // show up only here.
  for (int i = 7; i < kTrimlibOptionTextSize; ++i) EXPECT_EQ(EntryText(g2->rec, 0)[i], '\0') << i;
  EXPECT_STREQ(g2->rec.sFehlnrA, "0000000");
}

}  // namespace
