/*
 * Checks the two fillers that carry the country and currency controller's data into widgets: a
 * menu of allowed currencies and a combo box of country names. Both replace what the widget held
 * before. A menu pick goes back to the controller, which fires its event, and the check mark
 * moves; a combo row is resolved back to its country by index.
 */
#include "articles/ui/LMRCountryCurrencyControllerUI.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QMenu>

#include "articles/LMRCountryCurrencyController.h"

namespace {

TEST(CurrencyMenu, OneItemPerAllowedCurrencyAndAPickFiresTheEvent) {
  TLMRCountryCurrencyController c;
  for (const char* lCode : {"USD", "EUR", "CHF"}) c.AddAllowedCurrency(QString::fromLatin1(lCode));
  ASSERT_TRUE(c.SetShownCurrency("EUR"));
  QStringList lEvents;
  c.SetOnShownCurrencyChanged([&](const QString& pNew) { lEvents << pNew; });
  // No menu at all: the call must simply return.
  LoadCurrencySubMenue(c, nullptr);

  QMenu lMenu;
  lMenu.addAction("old item");
  LoadCurrencySubMenue(c, &lMenu);
  const QList<QAction*> lItems = lMenu.actions();
  ASSERT_EQ(lItems.size(), 3);
  QStringList lCaptions;
  for (const QAction* lItem : lItems) lCaptions << lItem->text();
  // Sorted by code, not in the order USD, EUR, CHF in which they were added.
  EXPECT_EQ(lCaptions, (QStringList{"CHF", "EUR", "USD"}));
  EXPECT_TRUE(lItems[1]->isChecked());
  // A hot-key marker in the caption is no part of the code.
  lItems[2]->setText("&USD");
  lItems[2]->trigger();
  // A single entry shows that filling the menu fired nothing.
  EXPECT_EQ(lEvents, QStringList{"USD"});
  EXPECT_EQ(c.ShownCurrency(), "USD");
  EXPECT_TRUE(lItems[2]->isChecked());
  EXPECT_FALSE(lItems[1]->isChecked());
}

TEST(CountryCombo, NamesInOneLanguageSortedWithTheirCountries) {
  TLMRCountryCurrencyController c;
  TLMRCountryEntry* lDE = c.AddCountryData("DE", 276, "D", false, "EUR");
  TLMRCountryEntry* lAT = c.AddCountryData("AT", 40, "A", false, "EUR");
  TLMRCountryEntry* lCH = c.AddCountryData("CH", 756, "CH", false, "CHF");
  lDE->AddName("DE", "Deutschland");
  lDE->AddName("EN", "Germany");
  lAT->AddName("DE", "Österreich");
  lAT->AddName("EN", "Austria");
  lCH->AddName("DE", "Schweiz");  // no English name: the German one
  QComboBox lCombo;
  lCombo.addItem("old");
  FillCountryCombo(c, &lCombo, "EN");
  ASSERT_EQ(lCombo.count(), 3);
  EXPECT_EQ(lCombo.itemText(0), "Austria");
  EXPECT_EQ(lCombo.itemText(1), "Germany");
  EXPECT_EQ(lCombo.itemText(2), "Schweiz");
  EXPECT_EQ(CountryOfComboItem(c, &lCombo, 1), lDE);
  // Three rows end at index 2, so 3 gives no country.
  EXPECT_EQ(CountryOfComboItem(c, &lCombo, 3), nullptr);
}

}  // namespace
