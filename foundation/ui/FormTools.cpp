#include "foundation/ui/FormTools.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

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
  pWidget->setAutoFillBackground(true);
}

void ShowTimedNote(QWidget* pOver, const QString& pText, int pMilliseconds, bool pWarning) {
  auto* lNote = new QLabel(pText, pOver, Qt::ToolTip);
  lNote->setObjectName(QStringLiteral("TimedInfo"));
  lNote->setWordWrap(true);
  lNote->setMargin(12);
  lNote->setStyleSheet(pWarning ? QStringLiteral("background:#fde8e8; border:1px solid #b00000;")
                                : QStringLiteral("background:#ffffe1; border:1px solid #808080;"));
  lNote->setAttribute(Qt::WA_DeleteOnClose);
  lNote->adjustSize();
  if (pOver) lNote->move(pOver->mapToGlobal(pOver->rect().center()) - lNote->rect().center());
  lNote->show();
  QTimer::singleShot(pMilliseconds, lNote, &QWidget::close);
}
