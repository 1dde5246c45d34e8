#include "foundation/root/ui/StartScreenUI.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FoStartScreen.h"
#include "LogCapture.h"
#include "ModalHelper.h"

namespace {

TEST(StartScreenUI, StartUpTextsProgressAndQuestionsReachTheStartScreen) {
  TLogCapture log;
  ShowSplashScreen();
  TFoStartScreen* screen = GetSplashScreen();
  ASSERT_NE(screen, nullptr);
  const TLMRStartUpUI ui = StartScreenUI();

  ui.SetText("Lade Basisdaten");
  EXPECT_EQ(screen->InfoText(), "Lade Basisdaten");
  EXPECT_TRUE(log.Has("SPLASH: Lade Basisdaten"));
  ui.ShowProgress();
  ui.SetProgress(40);
  EXPECT_TRUE(screen->pBar->isVisibleTo(screen));
  EXPECT_EQ(screen->pBar->value(), 40);
  ui.HideProgress();
  EXPECT_FALSE(screen->pBar->isVisibleTo(screen));

  // The question is asked over the start screen; Yes answers 6, No 7.
  for (const auto& [button, result] : {std::pair{1, mrYes}, std::pair{2, mrNo}}) {
    QWidget* owner = nullptr;
    QStringList shown;
    WhenModal<TFoMessageBox>([&, button = button](TFoMessageBox* box) {
      owner = box->parentWidget();
      shown = {box->btButton1->text(), box->btButton2->text()};
      (button == 1 ? box->btButton1 : box->btButton2)->click();
    });
    EXPECT_EQ(ui.AskYesNo("Lokale Kopie?", "", {"Ja", "Nein"}), result);
    EXPECT_EQ(owner, screen);
    EXPECT_EQ(shown, QStringList({"Ja", "Nein"}));
  }
  HideSplashScreen();
  EXPECT_EQ(GetSplashScreen(), nullptr);
}

}  // namespace
