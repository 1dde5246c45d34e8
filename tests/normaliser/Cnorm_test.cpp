// The entry cnorm: mode repair and check, the work buffer, the failure
// copies, and the guarantee that no input reaches outside the two records.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "TrimlibCaller.h"

using namespace trimlibtest;

namespace {

const std::string kBlank25(25, ' ');

TEST(CnormTest, LibraryExportsOnlyCnorm) {
  ASSERT_NE(Cnorm(), nullptr) << dlerror();
  void* lib = dlopen(TRIMLIB_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr);
  for (const char* internal : {"_ZN7trimlib8ClassifyEPKcc", "_ZN7trimlib9WriteFormEPcPKci"})
    EXPECT_EQ(dlsym(lib, internal), nullptr) << internal;
  dlclose(lib);
}

TEST(CnormTest, ModeIsRepairedAcceptedOrRejected) {
  struct Row {
    const char* mode;
    const char* written;
    std::uint16_t status;
  };
  // C36274-A4086 is a letter-prefixed item number in every accepted mode.
  const Row rows[] = {
      {"AA", "AA", 0}, {"aa", "AA", 0}, {"a1", "AA", 0}, {"A1", "AA", 0}, {"A2", "A2", 0}, {"a2", "A2", 0},
      {" x", " X", 0}, {"  ", "  ", 0}, {"B1", "P ", 1}, {"A3", "P ", 1}, {"AB", "P ", 1}, {"", "P ", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string("mode \"") + row.mode + "\"");
    const tOutcome out = Normalise("C36274-A4086", row.mode);
    EXPECT_EQ(out.steubyte, row.written);
    EXPECT_EQ(out.status, row.status);
    if (row.status == 1) {
      for (const std::string& form : out.forms) EXPECT_EQ(form, kBlank25);
      EXPECT_EQ(out.normbyte, "X ");
      EXPECT_EQ(out.fehlnr, "0000000");
    } else {
      EXPECT_EQ(out.normbyte, "S ");
    }
  }
}

TEST(CnormTest, OnlyModeA2EnablesVSeries) {
  ExpectCase(InMode(NotNormalised("1234567"), "AA"));
  ExpectCase(InMode(NotNormalised("1234567"), " 2"));
  ExpectCase(InMode(Forms("1234567", "V ", "    1234567-0", "    1234567-0", "1234567", "1234567-0",
                          "1234567-0", "1234567"),
                    "A2"));
}

TEST(CnormTest, EmptyOrBlankInputGivesXX) {
  for (const char* input : {"", " ", "                               "}) {
    SCOPED_TRACE(std::string("input \"") + input + "\"");
    const tOutcome out = Normalise(input);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.normbyte, "XX");
    for (const std::string& form : out.forms) EXPECT_EQ(form, kBlank25);
  }
}

TEST(CnormTest, BlanksAreDroppedUnlessTheFourthCharacterIsAFullStop) {
  // Without blanks AB 12 is AB12, an unrecognised number, copied as typed.
  ExpectCase(NotNormalised("AB 12"));
  ExpectCase(Columns("c 36274 a4086", "S ", "C36274A4086", "C36274-A4086"));
  // A full stop in the fourth place keeps the blanks.
  ExpectCase(Same("AB2. 12 34", "IB"));
}

// Only characters of the input count: a full stop behind its end does not
// keep the blanks, so an input of blanks stays empty.
TEST(CnormTest, BytesBehindTheInputAreNotRead) {
  auto g1 = std::make_unique<tGuarded<tTrimlibRec1>>();
  auto g2 = std::make_unique<tGuarded<tTrimlibRec2>>();
  std::memset(&g1->rec, '.', sizeof g1->rec);
  std::memset(&g2->rec, 0, sizeof g2->rec);
  std::memcpy(g1->rec.sEingabe, "  ", 3);
  std::memcpy(g1->rec.sSteubyte, "AA", 3);
  const std::uint16_t status = Cnorm()(&g1->rec, &g2->rec);
  ExpectWellFormed(*g1, *g2, status);
  const tOutcome out = Collect(g1->rec, g2->rec, status);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.normbyte, "XX");
  for (const std::string& form : out.forms) EXPECT_EQ(form, kBlank25);
}

TEST(CnormTest, FailureCopiesTheInputAsTyped) {
  ExpectCase(NotNormalised("ab12"));
  ExpectCase(NotNormalised("x-1 ä"));
}

TEST(CnormTest, LeadingPunctuationIsNotClassified) {
  for (const char* input : {"-3AB1234", "*C36274", "  :12345678", "$12"}) ExpectCase(NotNormalised(input));
}

TEST(CnormTest, OverlongInputIsCutTo31Characters) {
  // Thirty-four characters written from the start of record 1 run into the
  // mode; cnorm cuts the input to 31 and the mode to two characters.
  auto g1 = std::make_unique<tGuarded<tTrimlibRec1>>();
  auto g2 = std::make_unique<tGuarded<tTrimlibRec2>>();
  std::memset(&g1->rec, ' ', sizeof g1->rec);
  std::memset(&g2->rec, 0, sizeof g2->rec);
  std::memcpy(&g1->rec, "1234567890123456789012345678901XAAZ", 35);
  const std::uint16_t status = Cnorm()(&g1->rec, &g2->rec);
  ExpectWellFormed(*g1, *g2, status);
  const tOutcome out = Collect(g1->rec, g2->rec, status);
  EXPECT_EQ(std::string(g1->rec.sEingabe), "1234567890123456789012345678901");
  EXPECT_EQ(out.steubyte, "AA");
  // Thirteen leading digits make it an EAN-13 candidate, too long to pass.
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.normbyte, "X ");
  for (const std::string& form : out.forms) EXPECT_EQ(form, "1234567890123456789012345");
}

TEST(CnormTest, OptionEntriesAreClosedAtOffsets1And33) {
  auto g1 = std::make_unique<tGuarded<tTrimlibRec1>>();
  auto g2 = std::make_unique<tGuarded<tTrimlibRec2>>();
  SetField(g1->rec.sEingabe, 32, "C36274-A4086");
  SetField(g1->rec.sSteubyte, 3, "AA");
  std::memset(&g2->rec, 'Q', sizeof g2->rec);
  const std::uint16_t status = Cnorm()(&g1->rec, &g2->rec);
  ExpectWellFormed(*g1, *g2, status);
  EXPECT_EQ(status, 0);
  for (int n = 0; n < kTrimlibOptionEntries; ++n) {
    const char* entry = EntryLetter(g2->rec, n);
    EXPECT_EQ(entry[1], '\0') << n;
    EXPECT_EQ(entry[33], '\0') << n;
    EXPECT_EQ(entry[0], 'Q') << n;
    EXPECT_EQ(entry[2], 'Q') << n;
  }
  EXPECT_STREQ(g2->rec.sFehlnrA, "0000000");
}

TEST(CnormTest, NullRecordsAreRefused) {
  tTrimlibRec1 rec1{};
  tTrimlibRec2 rec2{};
  EXPECT_EQ(Cnorm()(nullptr, &rec2), 1);
  EXPECT_EQ(Cnorm()(&rec1, nullptr), 1);
  EXPECT_EQ(Cnorm()(nullptr, nullptr), 1);
}

TEST(CnormTest, NoStateSurvivesACall) {
  const tOutcome first = Normalise("3AB1234-5CD67-8EF9", "AA", {{'B', "A12"}});
  Normalise("M12345A1234B5");
  Normalise("C36274-A4086-B501-Z12");
  const tOutcome again = Normalise("3AB1234-5CD67-8EF9", "AA", {{'B', "A12"}});
  EXPECT_EQ(again.forms, first.forms);
  EXPECT_EQ(again.normbyte, first.normbyte);
  EXPECT_EQ(again.fehlnr, "0001204");
}

// Unterminated fields, bytes of the upper half and garbage in every entry:
// whatever the records hold, cnorm stays inside them and leaves them well formed.
TEST(CnormTest, ArbitraryRecordsStayInsideTheirBounds) {
  std::mt19937 rng(20240611);
  const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcz:-.*+$/_ =?%";
  const std::string modes[] = {"AA", "A2", " A", "a1"};
  for (int round = 0; round < 20000; ++round) {
    auto g1 = std::make_unique<tGuarded<tTrimlibRec1>>();
    auto g2 = std::make_unique<tGuarded<tTrimlibRec2>>();
    auto* b1 = reinterpret_cast<unsigned char*>(&g1->rec);
    auto* b2 = reinterpret_cast<unsigned char*>(&g2->rec);
    for (size_t i = 0; i < sizeof g1->rec; ++i) b1[i] = static_cast<unsigned char>(rng() % 256);
    for (size_t i = 0; i < sizeof g2->rec; ++i) b2[i] = static_cast<unsigned char>(rng() % 256);
    // Mostly number-like characters, sometimes any byte, sometimes no NUL at all.
    const int len = static_cast<int>(rng() % 34);
    for (int i = 0; i < len && i < 32; ++i)
      b1[i] = rng() % 8 == 0 ? static_cast<unsigned char>(128 + rng() % 128)
                             : static_cast<unsigned char>(alphabet[rng() % alphabet.size()]);
    if (len < 32) b1[len] = 0;
    if (round % 3 != 0) std::memcpy(g1->rec.sSteubyte, modes[round % 4].c_str(), 3);
    for (int n = 0; n < 4; ++n)
      if (rng() % 2) EntryLetter(g2->rec, n)[0] = "BbCEQ"[rng() % 5];
    const std::uint16_t status = Cnorm()(&g1->rec, &g2->rec);
    ExpectWellFormed(*g1, *g2, status);
    if (HasFailure()) {
      ADD_FAILURE() << "round " << round;
      return;
    }
  }
}

}  // namespace
