#include "catalog/tree/BreadcrumbRules.h"

#include <gtest/gtest.h>

namespace {

TEST(BreadcrumbRules, MouseStateTable) {
  const TBreadcrumbMouseAction lActions[] = {bmaEnterBar, bmaEnterButton, bmaEnterPopup, bmaLeaveButton,
                                             bmaLeavePopup};
  struct Row {
    TMouseBCState old;
    TMouseBCState next[5];  // in the order of lActions
  };
  const Row lTable[] = {
      {mbcOutside, {mbcOutside, mbcButton, mbcPopup, mbcOutside, mbcOutside}},
      {mbcButton, {mbcOutside, mbcButton, mbcPopup, mbcOutside, mbcButton}},
      {mbcPopup, {mbcOutside, mbcButton, mbcPopup, mbcPopup, mbcOutside}},
  };
  for (const Row& r : lTable)
    for (int a = 0; a < 5; ++a)
      EXPECT_EQ(BreadcrumbNextState(r.old, lActions[a]), r.next[a])
          << "state " << r.old << " action " << lActions[a];
  EXPECT_EQ(BreadcrumbStateTrace(mbcButton, bmaLeavePopup, mbcButton), "Mouse State 1 Action 5 New State 1");
}

TEST(BreadcrumbRules, CaptionsGiveWayInTheirOrder) {
  // Buttons of 100 pixels that shrink to 30, 2 pixels on each side: a
  // button takes 104, the right edge of n buttons lies at 104 n - 2.
  const std::vector<int> lFull5(5, 100);
  const std::vector<int> lElided5(5, 30);
  struct Case {
    const char* what;
    int width;
    std::vector<bool> elided;
  };
  const Case lCases[] = {
      {"fits", 518, {false, false, false, false, false}},
      {"one pixel short: the third", 517, {false, false, true, false, false}},
      {"then the second", 447, {false, true, true, false, false}},
      {"then the fourth", 377, {false, true, true, true, false}},
      {"then the first", 307, {true, true, true, true, false}},
      {"the last follows as fifth", 237, {true, true, true, true, true}},
      {"stops when nothing is left", 10, {true, true, true, true, true}},
  };
  for (const Case& c : lCases)
    EXPECT_EQ(BreadcrumbElidedButtons(lFull5, lElided5, 2, c.width), c.elided) << c.what;

  // Positions beyond the last button are skipped; a lone button never gives way.
  EXPECT_EQ(BreadcrumbElidedButtons({100, 100, 100}, {30, 30, 30}, 2, 100),
            (std::vector<bool>{true, true, true}));
  EXPECT_EQ(BreadcrumbElidedButtons({100, 100}, {30, 30}, 2, 150), (std::vector<bool>{false, true}));
  EXPECT_EQ(BreadcrumbElidedButtons({500}, {30}, 2, 10), std::vector<bool>{false});
  // Eight steps at most: the ninth and tenth keep their captions.
  const std::vector<bool> lTen =
      BreadcrumbElidedButtons(std::vector<int>(10, 100), std::vector<int>(10, 30), 2, 50);
  EXPECT_EQ(lTen, (std::vector<bool>{true, true, true, true, true, true, true, true, false, false}));
  EXPECT_EQ(BreadcrumbRightEdge({100, 100}, 2), 206);
}

}  // namespace
