/*
 * Keeps a progress window responsive while synchronous work occupies the thread. A modal show
 * starts a short timer, whose tick runs the work callback, and the callback drives the window
 * through the setters. These hand their values to the child widgets, partly through UpdateBar and
 * ApplyVisibility, and the throttled Repaint processes events from inside the work. vWorking marks
 * that span; closeEvent and reject check it.
 */
#include "exchange/ui/FoProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
// The bar counts in int while position and maximum are doubles, so UpdateBar scales their ratio to
// 0..10000.
constexpr int kBarSteps = 10000;
constexpr int kRepaintMs = 50;
}  // namespace

TFoProgressDialog::TFoProgressDialog(QWidget* pParent) : QDialog(pParent) {
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setAutoFillBackground(true);
  QPalette lPalette = palette();
  lPalette.setColor(QPalette::Window, Qt::white);
  setPalette(lPalette);

  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(10, 10, 10, 10);
  // The window follows the layout's size hint, so it grows and shrinks with the rows that
  // ApplyVisibility shows or hides.
  lLayout->setSizeConstraint(QLayout::SetFixedSize);
  lblDescriptionText = new QLabel(this);
  lblDescriptionText->setWordWrap(true);
  lblDescriptionText->setFixedWidth(300);
  pbProgress = new QProgressBar(this);
  pbProgress->setFixedSize(300, 15);
  pbProgress->setTextVisible(false);
  lblProgressText = new QLabel(this);
  lblProgressText->setWordWrap(true);
  lblProgressText->setFixedWidth(300);
  pnlButtons = new QWidget(this);
  auto* lButtons = new QHBoxLayout(pnlButtons);
  lButtons->setContentsMargins(0, 0, 0, 0);
  btnHelp = new QPushButton(pnlButtons);
  btnHelp->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
  btnCancel = new QPushButton(QStringLiteral("Abbrechen"), pnlButtons);
  lButtons->addWidget(btnHelp);
  lButtons->addStretch();
  lButtons->addWidget(btnCancel);
  lLayout->addWidget(lblDescriptionText);
  lLayout->addWidget(pbProgress);
  lLayout->addWidget(lblProgressText);
  lLayout->addWidget(pnlButtons);
  btnCancel->hide();
  btnHelp->hide();

  tmrStartDelay = new QTimer(this);
  tmrStartDelay->setInterval(100);
  tmrStartDelay->setSingleShot(true);
  connect(tmrStartDelay, &QTimer::timeout, this, &TFoProgressDialog::StartDelayTick);
  // The callback runs before the dialog closes. done() does not pass through the reject()
  // override, so vWorking is not consulted here.
  connect(btnCancel, &QPushButton::clicked, this, [this] {
    if (OnCancelButtonClick) OnCancelButtonClick();
    done(QDialog::Rejected);
  });
  connect(btnHelp, &QPushButton::clicked, this, [this] {
    if (OnHelpButtonClick) OnHelpButtonClick();
  });

  lblDescriptionText->clear();
  lblProgressText->clear();
  pbProgress->setRange(0, kBarSteps);
  ApplyVisibility();
}

QString TFoProgressDialog::DescriptionText() const { return lblDescriptionText->text(); }

void TFoProgressDialog::SetDescriptionText(const QString& pValue) {
  lblDescriptionText->setText(pValue);
  Repaint();
}

QString TFoProgressDialog::ProgressText() const { return lblProgressText->text(); }

void TFoProgressDialog::SetProgressText(const QString& pValue) {
  lblProgressText->setText(pValue);
  ApplyVisibility();
}

void TFoProgressDialog::SetCancelButtonVisible(bool pValue) {
  vCancelVisible = pValue;
  ApplyVisibility();
}

QString TFoProgressDialog::CancelButtonCaption() const { return btnCancel->text(); }

void TFoProgressDialog::SetCancelButtonCaption(const QString& pValue) {
  btnCancel->setText(pValue);
  Repaint();
}

void TFoProgressDialog::SetHelpButtonVisible(bool pValue) {
  vHelpVisible = pValue;
  ApplyVisibility();
}

void TFoProgressDialog::SetProgressMax(double pValue) {
  if (pValue == vMax) return;
  vMax = pValue;
  UpdateBar();
  Repaint();
}

void TFoProgressDialog::SetProgressPosition(double pValue) {
  if (pValue == vPosition) return;
  vPosition = pValue;
  UpdateBar();
  Repaint();
}

void TFoProgressDialog::SetProgressIndeterminate(bool pValue) {
  vIndeterminate = pValue;
  UpdateBar();
}

// Position 25 of 200 is a share of 0.125 and gives step 1250; a position above the maximum fills
// the bar, and a maximum of 0 or less shows it empty instead of dividing. The range 0 to 0 is Qt's
// busy display. vPosition survives that mode and shows again when it ends.
void TFoProgressDialog::UpdateBar() {
  if (vIndeterminate) {
    pbProgress->setRange(0, 0);
    return;
  }
  pbProgress->setRange(0, kBarSteps);
  const double lShare = vMax > 0 ? std::clamp(vPosition / vMax, 0.0, 1.0) : 0.0;
  pbProgress->setValue(int(std::lround(lShare * kBarSteps)));
}

void TFoProgressDialog::ApplyVisibility() {
  btnCancel->setVisible(vCancelVisible);
  btnHelp->setVisible(vHelpVisible);
  pnlButtons->setVisible(vCancelVisible || vHelpVisible);
  lblProgressText->setVisible(!lblProgressText->text().isEmpty());
}

void TFoProgressDialog::Repaint() {
  if (!isVisible()) return;
  // The first call passes because the timer is not valid yet. A skipped call loses no value: the
  // widget already holds it and paints it when events are next processed.
  if (vLastRepaint.isValid() && vLastRepaint.elapsed() < kRepaintMs) return;
  vLastRepaint.start();
  // User input stays queued, so no click or key is handled while the work is on the call stack.
  // Timers and other events can still run here.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFoProgressDialog::showEvent(QShowEvent* pEvent) {
  ApplyVisibility();
  // A position set before the show is dropped; the maximum and the busy mode are kept.
  vPosition = 0;
  UpdateBar();
  QDialog::showEvent(pEvent);
  if (vPopupParent) {
    // The centring below needs the final width and height, so the layout's size is applied first.
    adjustSize();
    const QRect lParent = vPopupParent->frameGeometry();
    QPoint lPos(lParent.left() + (lParent.width() - width()) / 2,
                lParent.top() + (lParent.height() - height()) / 2);
    if (const QScreen* lScreen = vPopupParent->screen()) {
      const QRect lArea = lScreen->availableGeometry();
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires. On a screen narrower than the dialog both bounds are the left edge.
      lPos.setX(std::clamp(lPos.x(), lArea.left(), std::max(lArea.left(), lArea.right() - width())));
      lPos.setY(std::clamp(lPos.y(), lArea.top(), std::max(lArea.top(), lArea.bottom() - height())));
    }
    move(lPos);
  }
  // Shown without modality, the dialog never raises OnShowModal.
  if (isModal()) tmrStartDelay->start();
}

void TFoProgressDialog::StartDelayTick() {
  tmrStartDelay->stop();
  vWorking = true;
  if (OnShowModal) OnShowModal();
  vWorking = false;
  // Input that Repaint held back is delivered here. The dialog is not closed by this method; the
  // callback or a button has to end the modal loop.
  QApplication::processEvents();
}

void TFoProgressDialog::closeEvent(QCloseEvent* pEvent) {
  if (vWorking) {
    pEvent->ignore();
    return;
  }
  QDialog::closeEvent(pEvent);
}

void TFoProgressDialog::reject() {
  if (vWorking) return;  // Escape during the work
  QDialog::reject();
}
