/*
 * Shows a small notice window that closes and deletes itself, so whoever opened it has nothing to
 * clean up. CreateEX hands the new object to GO, which sets text, colours and tick limit, places
 * and shows the window and starts the timer. From then on Tick, called through the event loop,
 * counts up to the limit and closes it.
 */
#include "foundation/ui/FoShowAsyncTimedInfo.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

TFoShowAsyncTimedInfo* TFoShowAsyncTimedInfo::CreateEX(QWidget* pParent, int pTimer, const QString& pInfotext,
                                                       bool pIsWarning) {
  auto* lInfo = new TFoShowAsyncTimedInfo(pParent);
  lInfo->GO(pTimer, pInfotext, pIsWarning);
  return lInfo;
}

TFoShowAsyncTimedInfo::TFoShowAsyncTimedInfo(QWidget* pParent)
    : QWidget(pParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName(QStringLiteral("FoShowAsyncTimedInfo"));
  // Closing deletes the object, so the pointer from CreateEX must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Black behind a white panel, showing as a two-pixel shadow right and below.
  setAutoFillBackground(true);
  QPalette lShadow = palette();
  lShadow.setColor(QPalette::Window, Qt::black);
  setPalette(lShadow);
  auto* lLayout = new QHBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 2, 2);
  paBorder = new QFrame(this);
  paBorder->setObjectName(QStringLiteral("paBorder"));
  paBorder->setFrameShape(QFrame::Box);
  paBorder->setAutoFillBackground(true);
  lLayout->addWidget(paBorder);
  auto* lInner = new QHBoxLayout(paBorder);
  lInner->setContentsMargins(8, 8, 8, 8);
  LaInfo = new QLabel(paBorder);
  LaInfo->setObjectName(QStringLiteral("LaInfo"));
  LaInfo->setWordWrap(true);
  LaInfo->setMinimumWidth(150);
  lInner->addWidget(LaInfo);
  vTimer.setInterval(kTickMs);
  connect(&vTimer, &QTimer::timeout, this, &TFoShowAsyncTimedInfo::Tick);
}

void TFoShowAsyncTimedInfo::GO(int, const QString& pInfotext, bool pIsWarning) {
  LaInfo->setText(pInfotext);
  vTicks = 0;
  vMaxTicks = pIsWarning ? kWarningTicks : kInfoTicks;
  QPalette lPanel = paBorder->palette();
  lPanel.setColor(QPalette::Window, pIsWarning ? QColor(187, 0, 0) : QColor(Qt::white));
  lPanel.setColor(QPalette::WindowText, pIsWarning ? QColor(Qt::white) : QColor(Qt::black));
  paBorder->setPalette(lPanel);
  LaInfo->setPalette(lPanel);
  // The size comes first because CentreOnOwner computes the place from it.
  adjustSize();
  CentreOnOwner();
  show();
  // Paints now, so the text is visible even if the caller works on before returning to the event
  // loop.
  repaint();
  vTimer.start();
}

void TFoShowAsyncTimedInfo::CentreOnOwner() {
  QRect lArea;
  if (QWidget* lOwner = parentWidget())
    lArea = QRect(lOwner->mapToGlobal(QPoint(0, 0)), lOwner->size());
  else if (const QScreen* lScreen = QGuiApplication::primaryScreen())
    lArea = lScreen->availableGeometry();
  // An owner at (100,100) of 400x300 has its centre at (299,249); a notice of 200x60 has (99,29),
  // so it moves to (200,220).
  move(lArea.center() - rect().center());
}

void TFoShowAsyncTimedInfo::Tick() {
  if (++vTicks < vMaxTicks) return;
  // Stopped first, so no further tick arrives between closing and the deferred deletion.
  vTimer.stop();
  close();
}
