// The cart's progress window offscreen: Show sets lines and bar, Progress
// works only while the window is visible and changes only what it is asked
// to, and the bar stops at its maximum.
#include "carts/ui/FoShowProgressNM.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include "TestSupport.h"

// Drives one progress window directly, without a cart. Each test makes its own window, so no text
// or bar position carries over from one to the next. Here Show has not been called, so Progress
// must leave the first line, the second line and the bar alone even with its three flags set.
TEST(FoShowProgressNM, ProgressOnAHiddenWindowChangesNothing) {
  TFoShowProgressNM lWindow;
  lWindow.SetText1(QStringLiteral("vorher"));
  const int lBefore = lWindow.Position();
  lWindow.Progress(QStringLiteral("eins"), QStringLiteral("zwei"), true, true, true);
  EXPECT_EQ(lWindow.Text1(), "vorher");
  EXPECT_TRUE(lWindow.Text2().isEmpty());
  EXPECT_EQ(lWindow.Position(), lBefore);
  EXPECT_FALSE(lWindow.isVisible());
}

TEST(FoShowProgressNM, ProgressSetsWhatItIsAskedFor) {
  struct Case {
    bool vUse1;
    bool vUse2;
    bool vStep;
    const char* vText1;
    const char* vText2;
    int vPosition;
  };
  // New texts are passed in each row, so the flags alone decide what changes. In the first row
  // only the first line is asked for: it becomes "neu 1", while "Zeile 2" and position 0 stay as
  // Show set them.
  const Case kCases[] = {{true, false, false, "neu 1", "Zeile 2", 0},
                         {false, true, true, "Zeile 1", "neu 2", 1},
                         {false, false, true, "Zeile 1", "Zeile 2", 1},
                         {true, true, true, "neu 1", "neu 2", 1}};
  for (const Case& c : kCases) {
    TFoShowProgressNM lWindow;
    lWindow.Show(QStringLiteral("Zeile 1"), QStringLiteral("Zeile 2"), 5);
    ASSERT_TRUE(lWindow.isVisible());
    EXPECT_EQ(lWindow.Maximum(), 5);
    lWindow.Progress(QStringLiteral("neu 1"), QStringLiteral("neu 2"), c.vUse1, c.vUse2, c.vStep);
    EXPECT_EQ(lWindow.Text1(), QString::fromUtf8(c.vText1));
    EXPECT_EQ(lWindow.Text2(), QString::fromUtf8(c.vText2));
    EXPECT_EQ(lWindow.Position(), c.vPosition);
    lWindow.Close();
    EXPECT_FALSE(lWindow.isVisible());
  }
}

TEST(FoShowProgressNM, StepStopsAtTheMaximumAndShowStartsAgain) {
  TFoShowProgressNM lWindow;
  lWindow.Show(QStringLiteral("Positionen neu nummerieren"), QString(), 3);
  // Five steps against a maximum of 3: the last two must have no effect.
  for (int i = 0; i < 5; ++i) lWindow.Step();
  EXPECT_EQ(lWindow.Position(), 3);
  // A second operation starts from an empty bar.
  lWindow.Show(QStringLiteral("Preise neu laden"), QStringLiteral("7QX2 214-1KG40-0XB0"), 8);
  EXPECT_EQ(lWindow.Position(), 0);
  EXPECT_EQ(lWindow.Maximum(), 8);
  EXPECT_EQ(lWindow.Text2(), "7QX2 214-1KG40-0XB0");
  EXPECT_FALSE(lWindow.pBar->isTextVisible());
  lWindow.Close();
}
