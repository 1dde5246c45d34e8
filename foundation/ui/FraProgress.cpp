/*
 * Shows a ring and a percentage while long work runs in the same thread. StartProgress resets and
 * shows the frame, then the work reports through ProgressPercent and ProgressStep, or SetAutomatic
 * lets the timer turn the ring; StopProgress ends both. Timer ticks need event processing too, so
 * during blocking work the ring turns only when something pumps events.
 */
#include "foundation/ui/FraProgress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

TLMRCircularProgress::TLMRCircularProgress(QWidget* pParent) : QWidget(pParent) { setFixedSize(36, 36); }

void TLMRCircularProgress::SetRange(int pMin, int pMax) {
  vMin = pMin;
  vMax = std::max(pMin, pMax);
  vPosition = std::clamp(vPosition, vMin, vMax);
}

void TLMRCircularProgress::StepIt() {
  vPosition += vStep;
  // Overshoot is dropped, not carried over: from 99 with step 5 the position becomes the minimum.
  if (vPosition > vMax) vPosition = vMin;
  update();
}

void TLMRCircularProgress::paintEvent(QPaintEvent*) {
  constexpr int kSegments = 12;
  QPainter lPainter(this);
  lPainter.setRenderHint(QPainter::Antialiasing);
  lPainter.translate(width() / 2.0, height() / 2.0);
  const double lRadius = std::min(width(), height()) / 2.0 - 2;
  // Position 14 leads with segment 2, which is opaque; segment 1 gets alpha 11/12 and segment 3,
  // the oldest, 1/12.
  const int lLead = vPosition % kSegments;
  for (int i = 0; i < kSegments; ++i) {
    // The leading segment darkest, those behind it fading.
    const int lAge = (lLead - i + kSegments) % kSegments;
    QColor lColor = palette().color(QPalette::Highlight);
    lColor.setAlphaF(1.0 - lAge / double(kSegments));
    lPainter.setPen(QPen(lColor, 3, Qt::SolidLine, Qt::RoundCap));
    // Saving and restoring keeps each rotation measured from the top, 30 degrees per segment,
    // instead of adding to the one before.
    lPainter.save();
    lPainter.rotate(i * 360.0 / kSegments);
    lPainter.drawLine(QPointF(0, -lRadius * 0.55), QPointF(0, -lRadius));
    lPainter.restore();
  }
}

TfraProgress::TfraProgress(QWidget* pParent) : QWidget(pParent) {
  setFixedSize(60, 60);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(2, 2, 2, 2);
  lLayout->setSpacing(0);
  acpProgress = new TLMRCircularProgress(this);
  elLaPercent = new QLabel(this);
  elLaPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lLayout->addWidget(acpProgress, 0, Qt::AlignHCenter);
  lLayout->addWidget(elLaPercent);
  Timer = new QTimer(this);
  Timer->setInterval(kTimerInterval);
  connect(Timer, &QTimer::timeout, this, &TfraProgress::TimerTimer);
  hide();
}

void TfraProgress::PumpMessages() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void TfraProgress::StartProgress() {
  vCounter = 0;
  // No percentage from 0 up equals -1, so a first report of 0 is shown as well.
  vLastPercent = -1;
  acpProgress->SetRange(0, 100);
  acpProgress->SetPosition(1);
  acpProgress->SetStep(1);
  elLaPercent->clear();
  raise();
  // The position is relative to the parent and worked out only here, so the frame does not follow
  // a later resize.
  if (QWidget* lParent = parentWidget())
    move((lParent->width() - width()) / 2, (lParent->height() - height()) / 2);
  show();
}

void TfraProgress::StopProgress() {
  SetAutomatic(false);
  hide();
}

void TfraProgress::ProgressPercent(int pPercent) {
  // A repeated value returns before the events are processed, so it gives the window no chance to
  // paint.
  if (pPercent == vLastPercent) return;
  elLaPercent->setText(QString::number(pPercent) + QStringLiteral(" %"));
  vLastPercent = pPercent;
  PumpMessages();
}

void TfraProgress::ProgressStep() {
  acpProgress->StepIt();
  PumpMessages();
}

void TfraProgress::SetAutomatic(bool pOnOff) {
  if (pOnOff)
    Timer->start();
  else
    Timer->stop();
}

void TfraProgress::TimerTimer() {
  // Counts timer ticks only; steps made through ProgressStep are not included.
  ++vCounter;
  acpProgress->StepIt();
  PumpMessages();
}
