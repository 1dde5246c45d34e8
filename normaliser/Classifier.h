#pragma once
// Decides which of the 17 shapes a part number has, from fixed positions of
// the work buffer; the first rule that matches wins.

namespace trimlib {

enum tPartNoKind {
  pkUnrecognised = 1,
  pkItemNumber = 2,       // letter-prefixed item number
  pkColonType = 3,        // colon-prefixed type number
  pkTypeOrder = 4,        // type order number
  pkOneLetterPrefix = 5,  // one-letter prefixed number
  pkTwoLetterPrefix = 6,  // two-letter prefixed number
  pkLetterDigitLetter = 7,
  pkEan13 = 8,
  pkDotted13 = 9,
  pkDigitDigitLetter = 10,
  pkASeries = 11,
  pkEightDigit = 12,
  pkDashed16 = 13,
  pkMSeries = 14,
  pkVSeries = 15,
  pkUSeries = 16,
  pkUpcA = 17,
};

// work: NUL-terminated, upper-cased, in a buffer of at least 32 bytes.
tPartNoKind Classify(const char* work, char mode2);

}  // namespace trimlib
