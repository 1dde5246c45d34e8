/*
 * Checks the progress display laid over a parent widget: starting centres, resets and shows it,
 * stopping hides it and ends its timer. The percentage and the ring are separate: ProgressPercent
 * writes the label, while ticks, called directly or by the timer in automatic mode, move the ring.
 */
#include "foundation/ui/FraProgress.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace {

TEST(FraProgressTest, StartCentresAndShowsStopHides) {
  QWidget lParent;
  lParent.resize(400, 300);
  lParent.show();
  TfraProgress lProgress(&lParent);
  EXPECT_FALSE(lProgress.isVisible());
  // Sets a percentage before the start, so that the checks below prove the reset: 40 becomes -1
  // and the label is empty.
  lProgress.ProgressPercent(40);
  lProgress.StartProgress();
  EXPECT_TRUE(lProgress.isVisible());
  EXPECT_EQ(lProgress.LastPercent(), -1);
  EXPECT_EQ(lProgress.elLaPercent->text(), QString());
  EXPECT_EQ(lProgress.acpProgress->Position(), 1);
  EXPECT_EQ(lProgress.geometry().center(), lParent.rect().center());
  lProgress.SetAutomatic(true);
  EXPECT_TRUE(lProgress.Timer->isActive());
  EXPECT_EQ(lProgress.Timer->interval(), 100);
  lProgress.StopProgress();
  EXPECT_FALSE(lProgress.isVisible());
  EXPECT_FALSE(lProgress.Timer->isActive());
}

TEST(FraProgressTest, PercentagesShowOnceEach) {
  struct Step {
    int percent;
    QString label;  // what the label shows after the step
  };
  // The second 16 leaves the label at "changed", as an unchanged value is not written again. Going
  // down from 32 to 0 is accepted.
  const Step kSteps[] = {{16, "16 %"}, {16, "changed"}, {32, "32 %"}, {0, "0 %"}, {100, "100 %"}};
  TfraProgress lProgress;
  lProgress.StartProgress();
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.percent);
    // Marks the label, so that a second write of the same value shows.
    lProgress.elLaPercent->setText("changed");
    lProgress.ProgressPercent(s.percent);
    EXPECT_EQ(lProgress.elLaPercent->text(), s.label);
    EXPECT_EQ(lProgress.LastPercent(), s.percent);
  }
}

TEST(FraProgressTest, TicksAdvanceTheRingAndWrapAround) {
  TfraProgress lProgress;
  lProgress.StartProgress();
  // The ring starts at 1, so 99 ticks bring it to 100; the next step wraps it to 0, not to 1.
  for (int i = 0; i < 99; ++i) lProgress.TimerTimer();
  EXPECT_EQ(lProgress.Counter(), 99);
  EXPECT_EQ(lProgress.acpProgress->Position(), 100);
  lProgress.ProgressStep();
  EXPECT_EQ(lProgress.acpProgress->Position(), 0);
  // The timer drives the ticks while the automatic mode runs.
  lProgress.SetAutomatic(true);
  EXPECT_TRUE(QTest::qWaitFor([&] { return lProgress.Counter() > 99; }, 5000));
  lProgress.SetAutomatic(false);
  const int lTicks = lProgress.Counter();
  // Longer than two timer intervals of 100 ms, so a timer still running would have raised the
  // counter.
  QTest::qWait(250);
  EXPECT_EQ(lProgress.Counter(), lTicks);
}

}  // namespace
