/*
 * Checks how an order number, its option codes and its norm byte are stored, classified and joined
 * into one complete number. The tests are mostly tables: each row builds a fresh record through
 * Rec() and compares the getters with the expected texts. The norm byte steers the outcome, since
 * it selects the kind, which in turn decides whether options are dropped, appended directly, set
 * after a blank or set after a "-Z" tag. The setters depend on call order: value first, then
 * options, then norm byte, because an earlier part clears the later ones.
 */
#include "articles/PartNoRec.h"

#include <gtest/gtest.h>

namespace {

// Has inner blanks and dashes but no "-Z" tag, so a tag in an expected text was added by the
// record.
const char* const kNumber = "7QX2 214-1KG40-0XB0";

QString Q(const char* pText) { return QString::fromUtf8(pText); }

tPartNoRec Rec(const char* pValue, const char* pOptions, const char* pNormByte) {
  return tPartNoRec::Create(Q(pValue), Q(pOptions), Q(pNormByte));
}

}  // namespace

TEST(PartNoRec, CompleteNumberFollowsTheNormByteKind) {
  const struct {
    const char* vValue;
    const char* vOptions;
    const char* vNormByte;
    int vKind;
    const char* vComplete;
  } lCases[] = {
      // Z options after the "-Z" tag, completion codes after a blank.
      {kNumber, "A01+B02+C03", "F3", 1, "7QX2 214-1KG40-0XB0-ZA01+B02+C03"},
      {kNumber, "A1B", "F1", 1, "7QX2 214-1KG40-0XB0 A1B"},
      {kNumber, "A1B+C02", "F2", 1, "7QX2 214-1KG40-0XB0-ZA1B+C02"},
      // A number that carries its tag gets no second one.
      {"7QX2 214-1KG40-0XB0-z", "A01", "F3", 1, "7QX2 214-1KG40-0XB0-zA01"},
      // "F9": the codes decide.
      {kNumber, "A1B+C02", "F9", 1, "7QX2 214-1KG40-0XB0-ZA1B+C02"},
      {kNumber, "A1B", "F9", 1, "7QX2 214-1KG40-0XB0 A1B"},
      {kNumber, "1AB", "F9", 1, "7QX2 214-1KG40-0XB0"},
      {kNumber, "A01", "I1", 2, "7QX2 214-1KG40-0XB0"},
      {kNumber, "A01", "S1", 3, "7QX2 214-1KG40-0XB0 A01"},
      {kNumber, "", "S1", 3, "7QX2 214-1KG40-0XB0"},
      {kNumber, "A01", "T0", 4, "7QX2 214-1KG40-0XB0"},
      {"7QX1015 ", "", "", 0, "7QX1015"},
      {"7QX1015", "A01B02", "", 0, "7QX1015A01+B02"},
      {" 7QX1015", "A01", "X4", 0, "7QX1015A01"},
      {kNumber, "A01", "f3", 0, "7QX2 214-1KG40-0XB0A01"},
  };
  for (const auto& c : lCases) {
    // Names the failing row in the output, as the rows share the same two checks.
    SCOPED_TRACE(std::string(c.vValue) + " / " + c.vOptions + " / " + c.vNormByte);
    const tPartNoRec lRec = Rec(c.vValue, c.vOptions, c.vNormByte);
    EXPECT_EQ(lRec.GetNormByteKind(), c.vKind);
    EXPECT_EQ(lRec.GetCompleteNumber(), Q(c.vComplete));
  }
}

// F1, F2 and F3 fix the classes whatever the codes look like: "A1B" under F3 counts as a Z option.
// Under F9 the shape decides, without regard to case: letter, digit, digit is a Z option, and
// letter, digit, letter is ATGA. "1AB+A0" has neither shape, so both answers are false.
TEST(PartNoRec, OptionClassesByNormByte) {
  const struct {
    const char* vOptions;
    const char* vNormByte;
    bool vZ;
    bool vATGA;
  } lCases[] = {
      {"A01", "F1", false, true},     {"A01", "F2", true, true},   {"A1B", "F3", true, false},
      {"A1B+C02", "F9", true, true},  {"A01", "F9", true, false},  {"a1b", "F9", false, true},
      {"1AB+A0", "F9", false, false}, {"A01", "S1", false, false}, {"", "F9", false, false},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(std::string(c.vOptions) + " / " + c.vNormByte);
    const tPartNoRec lRec = Rec(kNumber, c.vOptions, c.vNormByte);
    EXPECT_EQ(lRec.HasZOptions(), c.vZ);
    EXPECT_EQ(lRec.HasATGA(), c.vATGA);
  }
}

// Given "+" signs do not mark the borders of codes. They are removed and the rest is cut anew
// after every third character: "A01+B2+C03" becomes "A01B2C03" and then "A01+B2C+03". The count
// covers full groups only, so these eight characters count as 2 and "Y1" as 0.
TEST(PartNoRec, OptionsAreStoredInGroupsOfThree) {
  const struct {
    const char* vGiven;
    const char* vStored;
    int vCount;
  } lCases[] = {
      {"A01B02", "A01+B02", 2},
      {"A01+B2+C03", "A01+B2C+03", 2},
      {"A01B", "A01+B", 1},
      {"+A01++", "A01", 1},
      {"", "", 0},
      {"Y1", "Y1", 0},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vGiven);
    const tPartNoRec lRec = Rec(kNumber, c.vGiven, "F3");
    EXPECT_EQ(lRec.Options(), Q(c.vStored));
    EXPECT_EQ(lRec.GetOptionsWithPlus(), Q(c.vStored));
    EXPECT_EQ(lRec.OptionCount(), c.vCount);
  }
  const tPartNoRec lRec = Rec(kNumber, "A01+B02+C03", "F3");
  EXPECT_EQ(lRec.GetOptionsWithoutPlus(), QStringLiteral("A01B02C03"));
  // The value and the codes are joined without any separator here, unlike in GetCompleteNumber.
  EXPECT_EQ(lRec.GetValueWithOptions(), QStringLiteral("7QX2 214-1KG40-0XB0A01B02C03"));
  EXPECT_EQ(lRec.GetOption(1), QStringLiteral("A01"));
  EXPECT_EQ(lRec.GetOption(2), QStringLiteral("B02"));
  EXPECT_EQ(lRec.GetOption(3), QStringLiteral("C03"));
  // Options are numbered from 1, so 0 and 4 both lie outside three codes and give an empty text.
  EXPECT_EQ(lRec.GetOption(4), QString());
  EXPECT_EQ(lRec.GetOption(0), QString());
}

// The collected codes come back without "+" signs, as in "A01Y12", and keep their case. An option
// text with no full block, such as "" or "A", still passes as valid.
TEST(PartNoRec, OptionMasksReadBlocksOfThree) {
  const struct {
    const char* vOptions;
    bool vValid;
    const char* vZ;
    const char* vATGA;
    bool vContainsZ;
    bool vContainsATGA;
  } lCases[] = {
      {"A01+B1C", true, "A01", "B1C", true, true},
      // The single character after the last block is not read.
      {"A01B", true, "A01", "", true, false},
      {"", true, "", "", false, false},
      {"A", true, "", "", false, false},
      // Two characters form a short block that matches nothing.
      {"A01+B0", false, "A01", "", true, false},
      {"1AB", false, "", "", false, false},
      {"a01+b1c", true, "a01", "b1c", true, true},
      {"A01+Y12+C3D", true, "A01Y12", "C3D", true, true},
      // Neither the blocks nor the "contains" masks, which see the "+"
      // signs, find a shape across two codes (B12).
      {"AB1+2CD", false, "", "", false, false},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vOptions);
    const tPartNoRec lRec = Rec(kNumber, c.vOptions, "F9");
    EXPECT_EQ(lRec.CheckOptionsValidFormat(), c.vValid);
    EXPECT_EQ(lRec.GetZOptionsFromOptions(), Q(c.vZ));
    EXPECT_EQ(lRec.GetATGAFromOptions(), Q(c.vATGA));
    EXPECT_EQ(lRec.OptionsContainZOptions(), c.vContainsZ);
    EXPECT_EQ(lRec.OptionsContainATGA(), c.vContainsATGA);
  }
}

// New options make the norm byte stale, and a new value makes both stale. Setting the norm byte
// leaves the options alone, so it has to come last.
TEST(PartNoRec, SettersClearWhatDependsOnThem) {
  tPartNoRec lRec = Rec(kNumber, "A01", "F3");
  lRec.SetOptions(QStringLiteral("B02C03"));
  EXPECT_EQ(lRec.Options(), QStringLiteral("B02+C03"));
  EXPECT_EQ(lRec.NormByte(), QString());
  lRec.SetNormByte(QStringLiteral("F3"));
  EXPECT_EQ(lRec.NormByte(), QStringLiteral("F3"));
  EXPECT_EQ(lRec.Options(), QStringLiteral("B02+C03"));
  lRec.SetValue(QStringLiteral("7QX1015"));
  EXPECT_EQ(lRec.Value(), QStringLiteral("7QX1015"));
  EXPECT_EQ(lRec.Options(), QString());
  EXPECT_EQ(lRec.NormByte(), QString());

  // With two texts, the second one is the norm byte and not the options.
  const tPartNoRec lWithNormByte = tPartNoRec::Create(Q(kNumber), QStringLiteral("I1"));
  EXPECT_EQ(lWithNormByte.NormByte(), QStringLiteral("I1"));
  EXPECT_EQ(lWithNormByte.Options(), QString());
  const tPartNoRec lCopy = tPartNoRec::Create(lRec);
  EXPECT_EQ(lCopy.GetCompleteNumber(), QStringLiteral("7QX1015"));
  EXPECT_EQ(tPartNoRec().GetCompleteNumber(), QString());
}

// The tag is recognised in either case, but only while the norm byte allows Z options.
TEST(PartNoRec, ZOptionTagFreeTextAndDots) {
  const struct {
    const char* vValue;
    const char* vNormByte;
    bool vHasTag;
    const char* vWithoutTag;
  } lCases[] = {
      {"7QX2 214-1KG40-0XB0-Z", "F3", true, "7QX2 214-1KG40-0XB0"},
      {"7QX2 214-1KG40-0XB0-z", "F2", true, "7QX2 214-1KG40-0XB0"},
      // Without Z options the tag is part of the number.
      {"7QX2 214-1KG40-0XB0-Z", "F1", false, "7QX2 214-1KG40-0XB0-Z"},
      {"7QX2 214-1KG40-0XB0", "F3", false, "7QX2 214-1KG40-0XB0"},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(std::string(c.vValue) + " / " + c.vNormByte);
    // The options stay at "A01" in every row, so number and norm byte alone cause the differences.
    const tPartNoRec lRec = Rec(c.vValue, "A01", c.vNormByte);
    EXPECT_EQ(lRec.NumberHasZOptionTag(), c.vHasTag);
    EXPECT_EQ(lRec.NumberWithoutZOptionTag(), Q(c.vWithoutTag));
  }
  // Only a capital Y marks free text, whereas the option shapes above ignore case.
  EXPECT_TRUE(Rec(kNumber, "A01+Y02", "F3").HasFreetext());
  EXPECT_FALSE(Rec(kNumber, "A01+y02", "F3").HasFreetext());
  EXPECT_TRUE(Rec("7QX2 214-1..40-0XB0", "", "").ContainsDots());
  EXPECT_FALSE(Rec(kNumber, "", "").ContainsDots());
}

// Codes are sorted as stored and then grouped again, which can move the borders when one is short:
// "C03+A1" sorts to "A1", "C03" and is regrouped as "A1C+03".
TEST(PartNoRec, SortOptionsIgnoresCaseAndKeepsDuplicates) {
  const struct {
    const char* vOptions;
    const char* vSorted;
  } lCases[] = {
      {"C03+A01+B02", "A01+B02+C03"},
      {"A01+A01", "A01+A01"},
      {"b02+A01+a03", "A01+a03+b02"},
      {"C03+A1", "A1C+03"},
      {"", ""},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(c.vOptions);
    tPartNoRec lRec = Rec(kNumber, c.vOptions, "F3");
    lRec.SortOptions();
    EXPECT_EQ(lRec.Options(), Q(c.vSorted));
    // Sorting changes only the order, so the norm byte survives, unlike after SetOptions.
    EXPECT_EQ(lRec.NormByte(), QStringLiteral("F3"));
  }
}
