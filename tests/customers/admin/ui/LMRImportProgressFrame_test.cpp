// An import's progress on the window's progress frame: the window takes no
// input from start to stop, the ring moves one step per row, and the frame
// goes away at the end.
#include "customers/admin/ui/LMRImportProgressFrame.h"

#include <gtest/gtest.h>

#include <QWidget>

#include "foundation/ui/FraProgress.h"

TEST(LMRImportProgressFrame, TheWindowWaitsWhileTheRingMovesByTheRows) {
  QWidget lWindow;
  lWindow.resize(400, 300);
  auto* lFrame = new TfraProgress(&lWindow);
  lFrame->hide();
  lWindow.show();
  TLMRImportProgressFrame lProgress(&lWindow, lFrame);

  lProgress.Start();
  EXPECT_FALSE(lWindow.isEnabled());
  EXPECT_TRUE(lFrame->isVisible());
  EXPECT_FALSE(lFrame->Timer->isActive());
  const int lFirst = lFrame->acpProgress->Position();
  lProgress.Step();
  lProgress.Repaint();
  lProgress.Step();
  EXPECT_EQ(lFrame->acpProgress->Position(), lFirst + 2);

  lProgress.Stop();
  EXPECT_TRUE(lWindow.isEnabled());
  EXPECT_FALSE(lFrame->isVisible());
}
