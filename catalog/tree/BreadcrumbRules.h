#pragma once
// The rules of the breadcrumb bar that need no window: the mouse state
// machine that opens and closes the pop-up of a button, and the order in
// which captions give way to "[...]" when the path does not fit.
#include <QString>
#include <vector>

// Where the mouse is, as far as the pop-up is concerned.
enum TMouseBCState { mbcOutside = 0, mbcButton = 1, mbcPopup = 2 };

// The mouse actions, numbered as the trace shows them.
enum TBreadcrumbMouseAction {
  bmaEnterBar = 0,
  bmaEnterButton = 1,
  bmaEnterPopup = 2,
  bmaLeaveButton = 4,
  bmaLeavePopup = 5,
};

// The state after the action.
TMouseBCState BreadcrumbNextState(TMouseBCState pOld, TBreadcrumbMouseAction pAction);
// "Mouse State o Action a New State n".
QString BreadcrumbStateTrace(TMouseBCState pOld, TBreadcrumbMouseAction pAction, TMouseBCState pNew);

// Caption of a button that gave way.
inline const QString kBreadcrumbElision = QStringLiteral("[...]");
// Positions (from the left, from 0) in the order their captions give way.
inline constexpr int kBreadcrumbElisionOrder[] = {2, 1, 3, 0, 4, 5, 6, 7};

// Which buttons show "[...]": buttons of the full widths pFullWidths, each
// with pMargin on both sides, lined up from the left of a bar pBarWidth
// wide. While the last button's right edge lies beyond the bar, the next
// position of the order (that exists) takes its elided width from
// pElidedWidths; after the eighth step it stops, fitting or not. Fewer than
// two buttons are never elided.
std::vector<bool> BreadcrumbElidedButtons(const std::vector<int>& pFullWidths,
                                          const std::vector<int>& pElidedWidths, int pMargin, int pBarWidth);
// The right edge of the last of these buttons.
int BreadcrumbRightEdge(const std::vector<int>& pWidths, int pMargin);
