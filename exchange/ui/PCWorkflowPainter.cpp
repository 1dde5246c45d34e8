/*
 * Draws a tab bar as a row of arrows and sizes its tabs to share the parent's width evenly. Qt
 * asks tabSizeHint for the layout, which rests on TabWidth and the number of visible tabs.
 * paintEvent then draws from the resulting tab rectangles, without the style's own tab painting.
 * Hidden tabs count neither for the width nor for the drawing.
 */
#include "exchange/ui/PCWorkflowPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

TPCWorkflowPainter::TPCWorkflowPainter(QWidget* pParent) : QTabBar(pParent) {
  setObjectName(QStringLiteral("pcStepsTabs"));
  setExpanding(false);
  setDrawBase(false);
  setUsesScrollButtons(false);
  setElideMode(Qt::ElideRight);
  setMouseTracking(true);
}

int TPCWorkflowPainter::VisibleCount() const {
  int lCount = 0;
  for (int i = 0; i < count(); ++i)
    if (isTabVisible(i)) ++lCount;
  return lCount;
}

int TPCWorkflowPainter::TabWidth() const {
  const int lVisible = VisibleCount();
  // The parent's width is used because the bar's own width depends on these hints. A parent of 606
  // with four visible tabs gives 600/4-1 = 149; one of 120 with six gives 18, raised to 20.
  const int lClient = parentWidget() ? parentWidget()->width() : width();
  return lVisible == 0 ? 0 : qMax(20, (lClient - 6) / lVisible - 1);
}

QSize TPCWorkflowPainter::tabSizeHint(int pIndex) const {
  return QSize(TabWidth(), qMax(QTabBar::tabSizeHint(pIndex).height(), fontMetrics().height() + 14));
}

// Equal to the normal hint, so the layout has no narrower size to fall back on.
QSize TPCWorkflowPainter::minimumTabSizeHint(int pIndex) const { return tabSizeHint(pIndex); }

void TPCWorkflowPainter::resizeEvent(QResizeEvent* pEvent) {
  QTabBar::resizeEvent(pEvent);
  // The hints depend on the parent's width, so the surrounding layout is told to ask for them
  // again.
  updateGeometry();
}

void TPCWorkflowPainter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const int lSelected = currentIndex();
  const QPoint lMouse = mapFromGlobal(QCursor::pos());
  // The visible tabs in order, with the colour each is filled with.
  QList<int> lTabs;
  for (int i = 0; i < count(); ++i)
    if (isTabVisible(i)) lTabs << i;
  // Compares tab indexes, not positions among the visible tabs. With no current tab the index is
  // -1 and every tab gets kLater.
  auto fill = [&](int pIndex) { return pIndex <= lSelected ? kDone : kLater; };
  for (int n = 0; n < lTabs.size(); ++n) {
    const int i = lTabs[n];
    // The half-pixel inset puts one-pixel lines on pixel centres, which keeps them sharp under
    // antialiasing.
    const QRectF r = QRectF(tabRect(i)).adjusted(0.5, 0.5, -0.5, -0.5);
    // Half the height gives the head 45-degree edges. A tab of 149 by 30 at the origin has
    // r.right() 148.5 and lHead 14.5, so the head starts at x 134 and its tip lies at y 15.
    const double lHead = r.height() / 2;
    const bool lLast = n == lTabs.size() - 1;
    p.fillRect(r, fill(i));
    p.setPen(QPen(kBorder, 1));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.bottomLeft(), r.bottomRight());
    if (n == 0) p.drawLine(r.topLeft(), r.bottomLeft());
    if (lLast) {
      p.drawLine(r.topRight(), r.bottomRight());
    } else {
      // The next tab's colour in the two corners makes the arrow head.
      const QColor lNext = fill(lTabs[n + 1]);
      QPainterPath lUpper;
      lUpper.moveTo(r.right() - lHead, r.top());
      lUpper.lineTo(r.right(), r.top());
      lUpper.lineTo(r.right(), r.center().y());
      lUpper.closeSubpath();
      QPainterPath lLower;
      lLower.moveTo(r.right() - lHead, r.bottom());
      lLower.lineTo(r.right(), r.bottom());
      lLower.lineTo(r.right(), r.center().y());
      lLower.closeSubpath();
      p.fillPath(lUpper, lNext);
      p.fillPath(lLower, lNext);
      p.drawLine(QPointF(r.right() - lHead, r.top()), QPointF(r.right(), r.center().y()));
      p.drawLine(QPointF(r.right(), r.center().y()), QPointF(r.right() - lHead, r.bottom()));
    }
    const bool lEnabled = isTabEnabled(i);
    // underMouse is needed too, as the cursor's position can lie within a tab while another window
    // covers it.
    const bool lHot = i == lSelected || (lEnabled && tabRect(i).contains(lMouse) && underMouse());
    QFont lFont = font();
    lFont.setBold(lEnabled && i != lSelected);
    p.setFont(lFont);
    p.setPen(!lEnabled ? Qt::black : lHot ? kHot : Qt::black);
    // Tabs after the first are indented further, and all but the last leave the arrow head's width
    // free on the right.
    const QRectF lText = r.adjusted(6 + (n == 0 ? 0 : lHead / 2), 1, -(lLast ? 6 : lHead), 0);
    p.drawText(lText, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(lFont).elidedText(tabText(i), Qt::ElideRight, int(lText.width())));
  }
}
