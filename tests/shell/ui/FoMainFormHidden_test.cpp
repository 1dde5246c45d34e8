// The debug log window: at most 500 lines, the newest selected, cleared when
// the log starts.
#include "shell/ui/FoMainFormHidden.h"

#include <gtest/gtest.h>

#include <QListWidget>

namespace {

TEST(FoMainFormHidden, KeepsTheNewest500LinesWithTheLastSelected) {
  TFoMainFormHidden lForm;
  EXPECT_FALSE(lForm.isVisible());
  for (int i = 1; i <= 501; ++i) lForm.AddLog(QStringLiteral("line %1").arg(i));
  ASSERT_EQ(lForm.LiDebug->count(), 500);
  EXPECT_EQ(lForm.LiDebug->item(0)->text(), "line 2");
  EXPECT_EQ(lForm.LiDebug->item(499)->text(), "line 501");
  EXPECT_EQ(lForm.LiDebug->currentRow(), 499);
  lForm.StopLog();
  EXPECT_EQ(lForm.LiDebug->count(), 500);
  lForm.StartLog();
  EXPECT_EQ(lForm.LiDebug->count(), 0);
}

}  // namespace
