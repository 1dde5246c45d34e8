/*
 * Checks a list of technical data entries, each made of type, title and value. The list takes its
 * entries as unique pointers, finds them by type and title, and copies them deeply, so that source
 * and copy can change apart from each other. The LOADED flag travels with a copy and is reset by
 * Clear.
 */
#include "articles/PartNoTecData.h"

#include <gtest/gtest.h>

namespace {

tPartNoTecDataList List(std::initializer_list<std::array<const char*, 3>> pEntries) {
  tPartNoTecDataList lList;
  for (const auto& lEntry : pEntries)
    lList.Add(std::make_unique<tPartNoTecData>(QString::fromUtf8(lEntry[0]), QString::fromUtf8(lEntry[1]),
                                               QString::fromUtf8(lEntry[2])));
  return lList;
}

}  // namespace

// Both texts must match to the letter: another case or a trailing blank finds nothing. The same
// title may occur under several types, so the type is part of the search.
TEST(PartNoTecDataList, TitlesAreFoundExactly) {
  const tPartNoTecDataList lList =
      List({{"7 1.0", "Spannung", "24 V"}, {"7 1.0", "Strom", "2 A"}, {"8 1.0", "Spannung", "230 V"}});
  const struct {
    const char* vType;
    const char* vTitle;
    const char* vValue;  // nullptr: not found
  } lCases[] = {
      {"7 1.0", "Spannung", "24 V"}, {"8 1.0", "Spannung", "230 V"}, {"7 1.0", "spannung", nullptr},
      {"7 1.0 ", "Strom", nullptr},  {"9 1.0", "Strom", nullptr},
  };
  for (const auto& c : lCases) {
    SCOPED_TRACE(std::string(c.vType) + " / " + c.vTitle);
    const tPartNoTecData* lFound =
        lList.TecDataTitleExists(QString::fromUtf8(c.vType), QString::fromUtf8(c.vTitle));
    if (!c.vValue) {
      EXPECT_EQ(lFound, nullptr);
    } else {
      ASSERT_NE(lFound, nullptr);
      EXPECT_EQ(lFound->Value(), QString::fromUtf8(c.vValue));
    }
  }
}

TEST(PartNoTecDataList, CopiesAreDeepAndCarryLoaded) {
  tPartNoTecDataList lSource = List({{"7 1.0", "Spannung", "24 V"}, {"7 1.0", "Strom", "2 A"}});
  lSource.LOADED = true;
  // Starts with an entry of its own, to show that LoadFrom replaces the content: the count
  // afterwards is 2, not 3.
  tPartNoTecDataList lCopy = List({{"1 1.0", "Alt", "x"}});
  ASSERT_TRUE(lCopy.LoadFrom(lSource));
  EXPECT_TRUE(lCopy.LOADED);
  ASSERT_EQ(lCopy.Count(), 2);
  EXPECT_NE(lCopy.Items(0), lSource.Items(0));
  EXPECT_EQ(lCopy.Items(1)->Title(), QStringLiteral("Strom"));
  EXPECT_EQ(lCopy.Items(2), nullptr);
  EXPECT_EQ(lCopy.Items(-1), nullptr);
  // Loading a list from itself must not empty it before reading.
  ASSERT_TRUE(lCopy.LoadFrom(lCopy));
  EXPECT_EQ(lCopy.Count(), 2);

  const tPartNoTecDataList lAssigned(lSource);
  // Changes the source after the copy; a shared entry would now read "48 V" in lAssigned too.
  lSource.Items(0)->LoadFrom(QStringLiteral("7 1.0"), QStringLiteral("Spannung"), QStringLiteral("48 V"));
  EXPECT_EQ(lAssigned.Items(0)->Value(), QStringLiteral("24 V"));
  EXPECT_TRUE(lAssigned.LOADED);

  lCopy.Clear();
  EXPECT_EQ(lCopy.Count(), 0);
  EXPECT_FALSE(lCopy.LOADED);
  // A null entry is refused and leaves the count at 0.
  EXPECT_EQ(lCopy.Add(nullptr), nullptr);
  EXPECT_EQ(lCopy.Count(), 0);

  tPartNoTecData lData;
  ASSERT_TRUE(lData.LoadFrom(*lAssigned.Items(1)));
  EXPECT_EQ(lData.TDType(), QStringLiteral("7 1.0"));
  EXPECT_EQ(lData.Value(), QStringLiteral("2 A"));
}
