// The message box behind the carts' questions: which button index each
// answer gives, for one, two and three buttons; and the save dialog's
// filter.
#include "carts/ui/SCDialogsUI.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "ModalHelper.h"
#include "foundation/ui/FoMessageBox.h"

namespace {

// Opens the real message box for each row of a table and answers it from a callback that WhenModal
// runs while the box is up. The callback has to be set before SCShowMessage, which does not return
// until the box is answered. Button n gives index n - 1; closing the box gives -1 with a single
// button and the last index, 2, with three. The visible buttons are collected too, so a button
// beyond the given texts would fail the test.
TEST(SCDialogsUITest, EachButtonGivesItsIndexAndClosingTheBoxItsCancel) {
  struct TCase {
    QStringList Buttons;
    int Press;  // 1 to 3; 0 closes the box
    int Expected;
  } kCases[] = {
      {{"OK"}, 1, 0},
      {{"OK"}, 0, -1},
      {{"Ja", "Nein"}, 1, 0},
      {{"Ja", "Nein"}, 2, 1},
      {{"Kopieren", "Verschieben", "Abbrechen"}, 1, 0},
      {{"Kopieren", "Verschieben", "Abbrechen"}, 2, 1},
      {{"Kopieren", "Verschieben", "Abbrechen"}, 3, 2},
      {{"Kopieren", "Verschieben", "Abbrechen"}, 0, 2},
  };
  for (const TCase& c : kCases) {
    QStringList lShown;
    WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
      QPushButton* lButtons[] = {pBox->btButton1, pBox->btButton2, pBox->btButton3};
      for (QPushButton* lButton : lButtons)
        if (lButton->isVisible()) lShown << lButton->text();
      if (c.Press == 0)
        pBox->close();
      else
        lButtons[c.Press - 1]->click();
    });
    EXPECT_EQ(SCShowMessage(nullptr, "Frage", "Titel", c.Buttons), c.Expected)
        << c.Buttons.join('/').toStdString() << " " << c.Press;
    EXPECT_EQ(lShown, c.Buttons);
  }
}

TEST(SCDialogsUITest, TheFilterTakesBothLetterCasesOfItsMask) {
  // The mask after the bar is added when it differs in letter case from the one in the
  // description, and left out when it is the same. A text without a bar comes back unchanged.
  EXPECT_EQ(SCSaveDialogFilter("Bazaar files (*.bzr)|*.BZR"), "Bazaar files (*.bzr *.BZR)");
  EXPECT_EQ(SCSaveDialogFilter("Bazaar files (*.bzr)|*.bzr"), "Bazaar files (*.bzr)");
  EXPECT_EQ(SCSaveDialogFilter("All files"), "All files");
}

}  // namespace
