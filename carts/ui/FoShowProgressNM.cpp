/*
 * Builds a frameless progress panel and drives it synchronously from the working code. Show resets
 * the bar and displays the panel, Progress changes texts or position while it is visible, and
 * Close hides it for the next Show. Show and Progress end in Refresh, which runs the event loop
 * once, so other handlers can run inside these calls.
 */
#include "carts/ui/FoShowProgressNM.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFoShowProgressNM::TFoShowProgressNM(QWidget* pOwner) : QWidget(pOwner) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setObjectName(QStringLiteral("FoShowProgressNM"));
  setFixedSize(300, 80);
  auto* lOuter = new QVBoxLayout(this);
  lOuter->setContentsMargins(0, 0, 0, 0);
  // The raised panel stands in for the shadow of the original window.
  auto* lPanel = new QFrame(this);
  lPanel->setObjectName(QStringLiteral("paProgress"));
  lPanel->setFrameShape(QFrame::StyledPanel);
  lPanel->setFrameShadow(QFrame::Raised);
  lOuter->addWidget(lPanel);
  auto* lLayout = new QVBoxLayout(lPanel);
  LaProgress1 = new QLabel(lPanel);
  LaProgress1->setObjectName(QStringLiteral("LaProgress1"));
  LaProgress2 = new QLabel(lPanel);
  LaProgress2->setObjectName(QStringLiteral("LaProgress2"));
  pBar = new QProgressBar(lPanel);
  pBar->setObjectName(QStringLiteral("pBar"));
  pBar->setTextVisible(false);
  lLayout->addWidget(LaProgress1);
  lLayout->addWidget(LaProgress2);
  lLayout->addWidget(pBar);
}

void TFoShowProgressNM::SetText1(const QString& pValue) { LaProgress1->setText(pValue); }

void TFoShowProgressNM::SetText2(const QString& pValue) { LaProgress2->setText(pValue); }

void TFoShowProgressNM::Show(const QString& pText1, const QString& pText2, int pMax) {
  SetText1(pText1);
  SetText2(pText2);
  pBar->setMinimum(0);
  // A negative maximum becomes 0; with minimum and maximum both 0, Qt draws a busy indicator
  // instead of a percentage.
  pBar->setMaximum(qMax(0, pMax));
  pBar->setValue(0);
  if (QWidget* lOwner = parentWidget()) {
    const QRect lFrame = lOwner->frameGeometry();
    // Centre minus half the own size gives the top left corner. An owner frame at (100, 100) of
    // 1000 x 700 has its centre at (599, 449); less (149, 39) the panel goes to (450, 410).
    move(lFrame.center() - rect().center());
  }
  show();
  Refresh();
}

void TFoShowProgressNM::Progress(const QString& pText1, const QString& pText2, bool pUseText1, bool pUseText2,
                                 bool pAddStep) {
  // While hidden, the texts and the step are dropped, not kept for later.
  if (!isVisible()) return;
  if (pUseText1) SetText1(pText1);
  if (pUseText2) SetText2(pText2);
  if (pAddStep) Step();
  if (pUseText1 || pUseText2 || pAddStep) Refresh();
}

void TFoShowProgressNM::Step() {
  // With maximum 3 the fourth call leaves the bar at 3; with maximum 0 it never moves.
  if (pBar->value() + 1 <= pBar->maximum()) pBar->setValue(pBar->value() + 1);
}

void TFoShowProgressNM::Refresh() {
  // Pending events are handled here, user input included, so a caller must expect other handlers
  // to run before this returns. The repaint after it draws at once instead of waiting for the next
  // event round.
  QApplication::processEvents();
  repaint();
}

void TFoShowProgressNM::Close() { hide(); }

QString TFoShowProgressNM::Text1() const { return LaProgress1->text(); }

QString TFoShowProgressNM::Text2() const { return LaProgress2->text(); }

int TFoShowProgressNM::Position() const { return pBar->value(); }

int TFoShowProgressNM::Maximum() const { return pBar->maximum(); }
