/*
 * Checks the splash screen, a single window for the whole process that is reached through free
 * functions. Showing and hiding are counted: the first show creates the screen, further ones only
 * raise the count, and the hide that matches the first show removes it. Text and progress calls
 * act on the current screen and do nothing when there is none. As this state outlives a test, the
 * fixture clears it after each one.
 */
#include "foundation/ui/FoStartScreen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "LogCapture.h"
#include "TestSupport.h"

namespace {

class StartScreenTest : public ::testing::Test {
 protected:
  // A failed ASSERT leaves a test before its own hides. The loop takes back every show still
  // counted, so the next test starts without a screen.
  void TearDown() override {
    while (GetSplashScreen()) HideSplashScreen();
  }
};

TEST_F(StartScreenTest, NestedShowAndHide) {
  ShowSplashScreen();
  TFoStartScreen* first = GetSplashScreen();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  ShowSplashScreen();
  EXPECT_EQ(GetSplashScreen(), first);  // no second screen
  HideSplashScreen();
  EXPECT_EQ(GetSplashScreen(), first);
  HideSplashScreen();
  EXPECT_EQ(GetSplashScreen(), nullptr);
  HideSplashScreen();  // nothing left to hide
  EXPECT_EQ(GetSplashScreen(), nullptr);
  // The count does not go below zero: one show needs one hide again.
  ShowSplashScreen();
  EXPECT_NE(GetSplashScreen(), nullptr);
  HideSplashScreen();
  EXPECT_EQ(GetSplashScreen(), nullptr);
}

TEST_F(StartScreenTest, TheGivenClassIsCreated) {
  struct MyScreen : TFoStartScreen {};
  bool created = false;
  // The factory's class takes the place of the default one. The test never deletes the object;
  // hiding the screen is all it does to end it.
  ShowSplashScreen([&created] {
    created = true;
    return new MyScreen();
  });
  EXPECT_TRUE(created);
  EXPECT_NE(dynamic_cast<MyScreen*>(GetSplashScreen()), nullptr);
  HideSplashScreen();
}

TEST_F(StartScreenTest, TextAndProgressGoToTheScreenAndTheLog) {
  // Created before the first call, so that it would catch a line logged without a screen.
  TLogCapture log;
  SetSplashText(QStringLiteral("ohne Bildschirm"));
  SetSplashProgress(50);  // without a screen these do nothing
  EXPECT_TRUE(log.Lines().isEmpty());

  ShowSplashScreen();
  TFoStartScreen* screen = GetSplashScreen();
  SetSplashText(QStringLiteral("Datenbanken werden geöffnet..."));
  EXPECT_EQ(screen->InfoText(), QStringLiteral("Datenbanken werden geöffnet..."));
  EXPECT_TRUE(log.Has(QStringLiteral("SPLASH: Datenbanken werden geöffnet...")));
  EXPECT_FALSE(screen->pBar->isVisible());
  ShowSplashProgress();
  EXPECT_TRUE(screen->pBar->isVisible());
  // The bar starts at its minimum when it is shown, so no value from an earlier use appears.
  EXPECT_EQ(screen->pBar->value(), screen->pBar->minimum());
  SetSplashProgress(40);
  EXPECT_EQ(screen->pBar->value(), 40);
  HideSplashProgress();
  EXPECT_FALSE(screen->pBar->isVisible());
  EXPECT_EQ(screen->acProgress->Position(), 1);
  HideSplashScreen();
}

TEST_F(StartScreenTest, Screenshot) {
  ShowSplashScreen();
  TFoStartScreen* screen = GetSplashScreen();
  SetSplashText(QStringLiteral("Preise und Währungen werden geladen..."));
  ShowSplashProgress();
  SetSplashProgress(60);
  EXPECT_EQ(screen->size(), QSize(732, 186));
  ASSERT_TRUE(screen->grab().save(testsupport::artefactDir() + QStringLiteral("/FoStartScreen.png")));
  // The label must be at least as wide as the text on one line, or the end of the message would be
  // cut off.
  EXPECT_GE(screen->LaInfo->width(), screen->LaInfo->fontMetrics().horizontalAdvance(screen->InfoText()));
  HideSplashScreen();
}

}  // namespace
