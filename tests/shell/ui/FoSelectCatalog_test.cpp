// The release dialog offscreen: the preset selected and OK enabled at once,
// OK and a double click choose, cancel gives -1; a screenshot of it.
#include "shell/ui/FoSelectCatalog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ModalHelper.h"
#include "TestSupport.h"

namespace {

// Each test registers a WhenModal callback, then calls the function returned by
// ChooseReleaseInDialog with these titles, a preset row and the texts. The callback works the open
// form and closes it, which lets the call return. Results are zero-based rows of this list, so
// "Getriebe-Sonderkatalog" is 2.
const QStringList kTitles{"Katalog 2025 (Demo)", "Katalog 2026 (Demo)", "Getriebe-Sonderkatalog"};

TEST(FoSelectCatalog, ThePresetIsSelectedAndOKChoosesIt) {
  bool lEnabledAtOnce = false;
  WhenModal<TFoSelectCatalog>([&](TFoSelectCatalog* pForm) {
    lEnabledAtOnce = pForm->btOK->isEnabled();
    EXPECT_EQ(pForm->windowTitle(), "Katalogauswahl");
    EXPECT_EQ(pForm->btOK->text(), "OK");
    EXPECT_EQ(pForm->btCancel->text(), "Abbrechen");
    pForm->grab().save(testsupport::artefactDir() + "/FoSelectCatalog.png");
    QTest::mouseClick(pForm->btOK, Qt::LeftButton);
  });
  EXPECT_EQ(ChooseReleaseInDialog()(kTitles, 1, "Katalogauswahl", "OK", "Abbrechen"), 1);
  EXPECT_TRUE(lEnabledAtOnce);
}

TEST(FoSelectCatalog, WithoutPresetOKWaitsForAClickOnTheList) {
  WhenModal<TFoSelectCatalog>([](TFoSelectCatalog* pForm) {
    EXPECT_FALSE(pForm->btOK->isEnabled());
    // Selecting from code is enough to enable OK, so the button follows the list's current row.
    pForm->LiReleases->setCurrentRow(2);
    EXPECT_TRUE(pForm->btOK->isEnabled());
    QTest::mouseClick(pForm->btOK, Qt::LeftButton);
  });
  EXPECT_EQ(ChooseReleaseInDialog()(kTitles, -1, "Auswahl", "OK", "Abbrechen"), 2);
}

TEST(FoSelectCatalog, ADoubleClickChooses) {
  WhenModal<TFoSelectCatalog>([](TFoSelectCatalog* pForm) {
    // As the view reports a double click on the first entry.
    QListWidgetItem* lItem = pForm->LiReleases->item(0);
    // Emitting the signal alone would not move the selection from the preset row 2, so the item is
    // made current first.
    pForm->LiReleases->setCurrentItem(lItem);
    emit pForm->LiReleases->itemDoubleClicked(lItem);
  });
  EXPECT_EQ(ChooseReleaseInDialog()(kTitles, 2, "Auswahl", "OK", "Abbrechen"), 0);
}

TEST(FoSelectCatalog, CancelChoosesNothing) {
  WhenModal<TFoSelectCatalog>(
      [](TFoSelectCatalog* pForm) { QTest::mouseClick(pForm->btCancel, Qt::LeftButton); });
  // Preset 0 is itself a valid result, so -1 can't be mistaken for it.
  EXPECT_EQ(ChooseReleaseInDialog()(kTitles, 0, "Auswahl", "OK", "Abbrechen"), -1);
}

}  // namespace
