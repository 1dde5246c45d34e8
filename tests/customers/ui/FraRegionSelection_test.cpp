// The region choice: its entries and which one is selected.
#include "customers/ui/FraRegionSelection.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

TEST(FraRegionSelectionTest, NoRegionFirstThenTheCountriesWithTheCurrentOneSelected) {
  const QList<std::pair<QString, QString>> kCountries = {
      {"AT", "Österreich"}, {"DE", "Deutschland"}, {"CH", "Schweiz"}};
  struct Case {
    const char* vCurrent;
    int vSelected;
    const char* vRegion;
  };
  // Index 0 is the entry without a region, so DE, second in the list, is expected at 2. "ch" is
  // found regardless of case and comes back in the list's spelling, "CH". WW is not in the list
  // and falls back to index 0, as empty text does.
  const Case kCases[] = {
      {"DE", 2, "DE"},
      {"ch", 3, "CH"},
      {"WW", 0, ""},
      {"", 0, ""},
  };
  for (const Case& c : kCases) {
    TfraRegionSelection lFrame;
    lFrame.FillData(kCountries, QString::fromLatin1(c.vCurrent), "[keine Ausgewählt]");
    ASSERT_EQ(lFrame.coCountry->count(), 4);
    EXPECT_EQ(lFrame.coCountry->itemText(0), "[keine Ausgewählt]");
    EXPECT_EQ(lFrame.coCountry->itemText(1), "Österreich");
    EXPECT_EQ(lFrame.coCountry->currentIndex(), c.vSelected) << c.vCurrent;
    // True even for the entry without a region; an empty SelectedRegion is what tells that case
    // apart.
    EXPECT_TRUE(lFrame.HasSelection());
    EXPECT_EQ(lFrame.SelectedRegion(), QString::fromLatin1(c.vRegion)) << c.vCurrent;
  }
  // Filled again, the old entries go.
  TfraRegionSelection lFrame;
  lFrame.FillData(kCountries, "AT", "-");
  lFrame.FillData({}, "AT", "-");
  EXPECT_EQ(lFrame.coCountry->count(), 1);
  EXPECT_EQ(lFrame.SelectedRegion(), "");
}

}  // namespace
