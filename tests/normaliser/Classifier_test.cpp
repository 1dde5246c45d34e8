// The classifier on work buffers as cnorm builds them (no blanks, upper case).
#include "normaliser/Classifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace trimlib;

namespace {

// strncpy writes no closing NUL when the text has 31 or more characters. The zeroed buffer of 32
// supplies it, because the last byte is never written.
tPartNoKind KindOf(const std::string& work, char mode2 = 'A') {
  char buffer[32] = {};
  std::strncpy(buffer, work.c_str(), 31);
  return Classify(buffer, mode2);
}

// Only the choice of kind is tested here, not whether the number can be normalised: AB-1 is
// pkTwoLetterPrefix and 12A3 is pkDigitDigitLetter, though cnorm rejects both.
TEST(ClassifierTest, Rules) {
  struct Row {
    const char* work;
    char mode2;
    tPartNoKind kind;
  };
  // Many rows fix which rule wins when shapes overlap. 1234567 is pkVSeries only with mode2 '2',
  // while 12345678 stays pkEightDigit in either mode. Twelve digits give pkUpcA and thirteen
  // pkEan13; a fourteenth still gives pkEan13, leaving the length to be judged later. A U number
  // outside the exclusive bounds is not lost but falls through to pkItemNumber.
  const Row rows[] = {
      {"000000000012345678", 'A', pkEightDigit},
      {"0000000000123456789", 'A', pkEan13},  // a nineteenth character: no longer kind 12
      {"U70000-J-1234", 'A', pkUSeries},
      {"U60000-J1-1234", 'A', pkUSeries},
      {"U79999-J12-1234", 'A', pkUSeries},
      {"U92000/33-J", 'A', pkUSeries},
      {"U96999/33-J-1234", 'A', pkUSeries},
      {"U92000/33-J12", 'A', pkUSeries},
      {"U92000/33-J12-1234", 'A', pkUSeries},
      {"U59999-J-1234", 'A', pkItemNumber},  // bounds are exclusive
      {"U80000-J-1234", 'A', pkItemNumber},
      {"U70000-J-123", 'A', pkItemNumber},  // another suffix
      {"U70000-J-12345", 'A', pkItemNumber},
      {"M12", 'A', pkMSeries},
      {"M.5", 'A', pkMSeries},
      {"M*5", 'A', pkMSeries},
      {"N5", 'A', pkItemNumber},
      {"A12", 'A', pkItemNumber},
      {"A1*", 'A', pkItemNumber},
      {"A*", 'A', pkItemNumber},
      {"B.", 'A', pkItemNumber},
      {"ABC:1", 'A', pkColonType},
      {"AB5-1", 'A', pkColonType},
      {"AB9.1", 'A', pkColonType},
      {"AB1-1", 'A', pkUnrecognised},  // 1 is not among 2 to 9
      {"ABC:", 'A', pkUnrecognised},   // nothing after the colon
      {"3AB4", 'A', pkTypeOrder},
      {"A:1", 'A', pkOneLetterPrefix},
      {"A-", 'A', pkOneLetterPrefix},
      {"AB-1", 'A', pkTwoLetterPrefix},
      {"PN:1", 'A', pkTwoLetterPrefix},
      {"A1B2", 'A', pkLetterDigitLetter},
      {"A1BC", 'A', pkLetterDigitLetter},
      {"1234567890123", 'A', pkEan13},
      {"12345678901234", 'A', pkEan13},
      {"123456789012", 'A', pkUpcA},
      {"12345.67.8.90", 'A', pkDotted13},
      {"1234-56-789-0123", 'A', pkDashed16},
      {"1234-56-789-0123XYZ", 'A', pkDashed16},
      {"12A3", 'A', pkDigitDigitLetter},
      {"12A", 'A', pkUnrecognised},
      {"AAB1234", 'A', pkASeries},
      {"AKB12C4-5", 'A', pkASeries},
      {"AIB1234", 'A', pkUnrecognised},
      {"ALB1234", 'A', pkUnrecognised},
      {"12345678", 'A', pkEightDigit},
      {"12345678", '2', pkEightDigit},
      {"1234567", 'A', pkUnrecognised},
      {"1234567", '2', pkVSeries},
      {"AB1234-5", '2', pkVSeries},
      {"ABC1234567", '2', pkVSeries},
      {"AB123-5", '2', pkUnrecognised},  // three digits
      {"ABCD1234", '2', pkUnrecognised},
      {"", 'A', pkUnrecognised},
      {"", '2', pkUnrecognised},
  };
  // EXPECT_EQ lets the remaining rows run after a mismatch. Mode2 is printed too, since the same
  // text occurs with both modes.
  for (const Row& row : rows)
    EXPECT_EQ(KindOf(row.work, row.mode2), row.kind) << row.work << " mode2 " << row.mode2;
}

}  // namespace
