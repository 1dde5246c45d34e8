/*
 * Checks how a list of states fills a combo box, which row a stored text preselects, and which
 * text is read back from the selection. The usage given with each state decides whether its key or
 * its text is compared and returned.
 */
#include "customers/ui/StateListCombo.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

TEST(StateListCombo, PresetSelectsByTheUsedText) {
  // With aseUseKey, "BY" selects row 0 while "Bayern" selects nothing, giving -1 and an empty
  // result. Sachsen has no text of its own, so its key is shown instead and matches at row 2 under
  // either usage.
  struct tCase {
    int vUsage;
    const char* vPreset;
    int vSelected;
    const char* vStored;
  } const cases[] = {{aseUseKey, "BY", 0, "BY"},
                     {aseUseText, "Bayern", 0, "Bayern"},
                     {aseUseKey, "Bayern", -1, ""},
                     {aseUseKey, "Sachsen", 2, "Sachsen"},
                     {aseUseText, "Sachsen", 2, "Sachsen"},
                     {aseUseKey, "", -1, ""}};
  for (const tCase& c : cases) {
    TAddressStateListLoader states;
    states.Add(QStringLiteral("BY"), QStringLiteral("Bayern"), c.vUsage);
    states.Add(QStringLiteral("HH"), QStringLiteral("Hamburg"), c.vUsage);
    states.Add(QStringLiteral("Sachsen"), QString(), c.vUsage);
    QComboBox combo;
    // A leftover entry: the count of 3 below proves that loading clears the combo first.
    combo.addItem(QStringLiteral("old"));
    ASSERT_TRUE(LoadStatesToCombo(states, &combo, QString::fromUtf8(c.vPreset)));
    SCOPED_TRACE(c.vPreset);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Bayern"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("Sachsen"));
    EXPECT_EQ(combo.currentIndex(), c.vSelected);
    EXPECT_EQ(SelectedStateText(states, &combo), QString::fromUtf8(c.vStored));
  }
}

TEST(StateListCombo, WithSeveralMatchesTheLastIsSelected) {
  TAddressStateListLoader states;
  states.Add(QStringLiteral("X"), QStringLiteral("Erstes"), aseUseKey);
  states.Add(QStringLiteral("X"), QStringLiteral("Zweites"), aseUseKey);
  QComboBox combo;
  ASSERT_TRUE(LoadStatesToCombo(states, &combo, QStringLiteral("X")));
  // Both entries match X; a search stopping at the first hit would give 0.
  EXPECT_EQ(combo.currentIndex(), 1);
  EXPECT_FALSE(LoadStatesToCombo(states, nullptr, QString()));
}

}  // namespace
