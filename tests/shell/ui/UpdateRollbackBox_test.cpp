// The rollback notice as the system's message box over the start screen:
// its texts, its one button, and the answer for OK and for closing it.
#include "shell/ui/UpdateRollbackBox.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "ModalHelper.h"
#include "foundation/ui/FoMessageBox.h"

namespace {

TEST(UpdateRollbackBoxTest, OKConfirmsAndClosingDoesNot) {
  QWidget tStartScreen;
  tStartScreen.show();
  tUpdateRollbackController tController(RollbackMessageBoxOver(&tStartScreen));

  WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
    EXPECT_EQ(pBox->parentWidget(), &tStartScreen);
    EXPECT_EQ(pBox->windowTitle(), "TQ 55 Aktualisierung");
    EXPECT_TRUE(pBox->LaMessage->text().contains("fehlerhaft installiert"));
    EXPECT_EQ(pBox->btButton1->text(), "OK");
    EXPECT_FALSE(pBox->btButton2->isVisibleTo(pBox));
    pBox->btButton1->click();
  });
  EXPECT_TRUE(tController.AskForRollback());

  WhenModal<TFoMessageBox>([](TFoMessageBox* pBox) { pBox->close(); });
  EXPECT_FALSE(tController.AskForRollback());
}

}  // namespace
