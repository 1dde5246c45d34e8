/*
 * Lowers other stay-on-top windows for the lifetime of an object, and gives widgets a white
 * background.
 */
#include "foundation/ui/FormTools.h"

#include <QApplication>

namespace {

void setStaysOnTop(QWidget* pWidget, bool pOn) {
  const bool wasVisible = pWidget->isVisible();
  pWidget->setWindowFlag(Qt::WindowStaysOnTopHint, pOn);
  // Changing window flags hides a window; show it again as it was.
  if (wasVisible) pWidget->show();
}

}  // namespace

TTopMostSuspender::TTopMostSuspender(const QWidget* pExcept) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == pExcept || !w->isVisible()) continue;
    if (!w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) continue;
    setStaysOnTop(w, false);
    // Only windows changed here are remembered, so the destructor raises no others.
    vLowered.append(w);
  }
}

TTopMostSuspender::~TTopMostSuspender() {
  for (const QPointer<QWidget>& w : vLowered)
    if (w) setStaysOnTop(w, true);
}

void SetWhiteBackground(QWidget* pWidget) {
  QPalette pal = pWidget->palette();
  pal.setColor(QPalette::Window, Qt::white);
  pWidget->setPalette(pal);
  // Without this a child widget would not paint its palette's background.
  pWidget->setAutoFillBackground(true);
}
