/*
 * Checks a table of column captions that is addressed by slot and language code. Slots run from 0
 * to 31, and the used count is the highest filled slot plus one, not the number of captions.
 * Reading an empty slot, a slot out of range or an unknown language gives an empty text.
 */
#include "articles/PartNoTecDataFilter.h"

#include <gtest/gtest.h>

TEST(PartNoTecDataFilterHeaders, SlotsOutsideTheRangeAreRefused) {
  TPartNoTecDataFilterHeaders lHeaders;
  EXPECT_FALSE(lHeaders.Add(32, QStringLiteral("DE"), QStringLiteral("x")));
  EXPECT_FALSE(lHeaders.Add(-1, QStringLiteral("DE"), QStringLiteral("x")));
  EXPECT_EQ(lHeaders.UsedHeaders(), 0);
  EXPECT_TRUE(lHeaders.Add(31, QStringLiteral("DE"), QStringLiteral("Last")));
  EXPECT_EQ(lHeaders.UsedHeaders(), 32);
  EXPECT_EQ(lHeaders.GetHeaderText(31, QStringLiteral("DE")), QStringLiteral("Last"));
  EXPECT_EQ(lHeaders.GetHeaderText(32, QStringLiteral("DE")), QString());
}

TEST(PartNoTecDataFilterHeaders, UsedHeadersFollowTheHighestSlot) {
  TPartNoTecDataFilterHeaders lHeaders;
  ASSERT_TRUE(lHeaders.Add(5, QStringLiteral("DE"), QStringLiteral("Spannung")));
  // Slot 5 gives a count of 6. Filling slot 1 afterwards lies below that and changes nothing.
  EXPECT_EQ(lHeaders.UsedHeaders(), 6);
  ASSERT_TRUE(lHeaders.Add(1, QStringLiteral("DE"), QStringLiteral("Strom")));
  EXPECT_EQ(lHeaders.UsedHeaders(), 6);
  // A gap inside the used range reads as empty, so code that walks the slots must expect blanks.
  EXPECT_EQ(lHeaders.GetHeaderText(2, QStringLiteral("DE")), QString());
  EXPECT_EQ(lHeaders.GetHeaderText(-1, QStringLiteral("DE")), QString());
  EXPECT_EQ(lHeaders.GetHeaderText(6, QStringLiteral("DE")), QString());
}

TEST(PartNoTecDataFilterHeaders, CaptionsPerLanguageIgnoreTheCaseOfTheCode) {
  TPartNoTecDataFilterHeaders lHeaders;
  lHeaders.Add(0, QStringLiteral("DE"), QStringLiteral("Spannung"));
  lHeaders.Add(0, QStringLiteral("en"), QStringLiteral("Voltage"));
  // Same slot and language as "DE", so this replaces the first caption.
  lHeaders.Add(0, QStringLiteral("de"), QStringLiteral("Nennspannung"));
  EXPECT_EQ(lHeaders.GetHeaderText(0, QStringLiteral("de")), QStringLiteral("Nennspannung"));
  EXPECT_EQ(lHeaders.GetHeaderText(0, QStringLiteral("EN")), QStringLiteral("Voltage"));
  EXPECT_EQ(lHeaders.GetHeaderText(0, QStringLiteral("FR")), QString());
}

TEST(PartNoTecDataFilterHeaders, ClearEmptiesEverySlot) {
  TPartNoTecDataFilterHeaders lHeaders;
  lHeaders.Add(3, QStringLiteral("DE"), QStringLiteral("A"));
  lHeaders.Clear();
  EXPECT_EQ(lHeaders.UsedHeaders(), 0);
  // Slot 4 raises the count to 5, which covers slot 3 again; a caption left there by Clear would
  // show up now.
  ASSERT_TRUE(lHeaders.Add(4, QStringLiteral("EN"), QStringLiteral("B")));
  EXPECT_EQ(lHeaders.GetHeaderText(3, QStringLiteral("DE")), QString());
  EXPECT_EQ(lHeaders.GetHeaderText(4, QStringLiteral("EN")), QStringLiteral("B"));
}
