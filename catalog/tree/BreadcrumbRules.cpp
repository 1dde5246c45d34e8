/*
 * Pure functions for a breadcrumb bar: one pair steps and traces the mouse state behind the
 * pop-up, the other measures buttons laid out from the left and picks the captions to shorten.
 * None keeps state, so the caller stores the mouse state and applies the returned flags.
 */
#include "catalog/tree/BreadcrumbRules.h"

#include <algorithm>

TMouseBCState BreadcrumbNextState(TMouseBCState pOld, TBreadcrumbMouseAction pAction) {
  switch (pAction) {
    case bmaEnterBar:
      return mbcOutside;
    case bmaEnterButton:
      return mbcButton;
    case bmaEnterPopup:
      return mbcPopup;
    case bmaLeaveButton:
      // Leaving a button for its pop-up keeps the pop-up.
      return pOld == mbcPopup ? mbcPopup : mbcOutside;
    case bmaLeavePopup:
      // The pop-up's entries lie on the pop-up: leaving one while over a
      // button keeps the button.
      return pOld == mbcButton ? mbcButton : mbcOutside;
  }
  return pOld;
}

QString BreadcrumbStateTrace(TMouseBCState pOld, TBreadcrumbMouseAction pAction, TMouseBCState pNew) {
  return QStringLiteral("Mouse State %1 Action %2 New State %3")
      .arg(int(pOld))
      .arg(int(pAction))
      .arg(int(pNew));
}

// The last button's right margin does not count: widths 50 and 30 with margin 4 give 58 + 38 - 4 =
// 92.
int BreadcrumbRightEdge(const std::vector<int>& pWidths, int pMargin) {
  int lRight = 0;
  for (int lWidth : pWidths) lRight += pMargin + lWidth + pMargin;
  return pWidths.empty() ? 0 : lRight - pMargin;
}

std::vector<bool> BreadcrumbElidedButtons(const std::vector<int>& pFullWidths,
                                          const std::vector<int>& pElidedWidths, int pMargin, int pBarWidth) {
  std::vector<bool> lElided(pFullWidths.size(), false);
  if (pFullWidths.size() < 2 || pElidedWidths.size() != pFullWidths.size()) return lElided;
  std::vector<int> lWidths = pFullWidths;
  for (int lPosition : kBreadcrumbElisionOrder) {
    // Three buttons of 100, elided width 30, no margin, bar 240: 300 is too wide, position 2
    // shrinks, and 230 fits.
    if (BreadcrumbRightEdge(lWidths, pMargin) <= pBarWidth) break;
    if (size_t(lPosition) >= lWidths.size()) continue;
    lWidths[size_t(lPosition)] = pElidedWidths[size_t(lPosition)];
    lElided[size_t(lPosition)] = true;
  }
  return lElided;
}
