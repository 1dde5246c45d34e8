/*
 * Shows the progress of an installation and decides when its window may close. The caller reports
 * steps and percentages, which are painted at once because the event loop may not be running
 * between them; InstallationEnded then enables the buttons, and RunUntilClosed waits in a local
 * event loop. The enabled state of btEnd doubles as the permission to close: a close request
 * passes through closeEvent, which asks FormCloseQuery. ClosePatcher sets vClosing to get past
 * that check. An accepted close also stops the flash timer and ends the waiting loop.
 */
#include "update-tools/ui/FoTQ55Patcher.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FormTools.h"

namespace {

// Both the timer interval and the length of one alert, so each alert lasts until the next one is
// due.
constexpr int kFlashMs = 1000;

// Buttons start disabled, and InstallationEnded enables them. For btEnd this also blocks closing,
// since FormCloseQuery reads its state.
QPushButton* MakeButton(const QString& pName, const QString& pCaption, QWidget* pParent) {
  auto* lButton = new QPushButton(pCaption, pParent);
  lButton->setObjectName(pName);
  lButton->setFixedSize(170, 19);
  lButton->setEnabled(false);
  return lButton;
}

QProgressBar* MakeBar(const QString& pName, QWidget* pParent) {
  auto* lBar = new QProgressBar(pParent);
  lBar->setObjectName(pName);
  // 591 pixels of window width less the left margin of 3 and the right margin of 4 set for
  // paDownloadArea.
  lBar->setFixedWidth(584);
  lBar->setRange(0, 100);
  lBar->setValue(0);
  lBar->setTextVisible(false);
  return lBar;
}

}  // namespace

TFoTQ55Patcher::TFoTQ55Patcher(QWidget* AOwner)
    : QWidget(AOwner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      vFlashTimer(new QTimer(this)) {
  setObjectName(QStringLiteral("FoTQ55Patcher"));
  setWindowTitle(QStringLiteral("TQ55 Patcher"));
  SetWhiteBackground(this);
  setFixedSize(591, 268);

  LiWorkflow = new QListWidget(this);
  LiWorkflow->setObjectName(QStringLiteral("LiWorkflow"));
  LiWorkflow->setFixedHeight(137);

  paDownloadArea = new QWidget(this);
  paDownloadArea->setObjectName(QStringLiteral("paDownloadArea"));
  paDownloadArea->setFixedHeight(90);
  LaProgressComplete = new QLabel(QStringLiteral("Gesamtfortschritt"), paDownloadArea);
  LaProgressComplete->setObjectName(QStringLiteral("LaProgressComplete"));
  pbComplete = MakeBar(QStringLiteral("pbComplete"), paDownloadArea);
  LaProgressPart = new QLabel(QStringLiteral("Einzelfortschritt"), paDownloadArea);
  LaProgressPart->setObjectName(QStringLiteral("LaProgressPart"));
  pbPart = MakeBar(QStringLiteral("pbPart"), paDownloadArea);
  auto* lArea = new QVBoxLayout(paDownloadArea);
  lArea->setContentsMargins(3, 4, 4, 4);
  lArea->setSpacing(2);
  for (QWidget* lWidget : {static_cast<QWidget*>(LaProgressComplete), static_cast<QWidget*>(pbComplete),
                           static_cast<QWidget*>(LaProgressPart), static_cast<QWidget*>(pbPart)})
    lArea->addWidget(lWidget);

  paFooter = new QWidget(this);
  paFooter->setObjectName(QStringLiteral("paFooter"));
  btStart = MakeButton(QStringLiteral("btStart"), QStringLiteral("Starte TQ 55"), paFooter);
  btEnd = MakeButton(QStringLiteral("btEnd"), QStringLiteral("Beenden"), paFooter);
  auto* lFooter = new QHBoxLayout(paFooter);
  lFooter->setContentsMargins(4, 0, 4, 4);
  lFooter->addWidget(btStart);
  lFooter->addStretch(1);
  lFooter->addWidget(btEnd);

  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  auto* lList = new QHBoxLayout();
  lList->setContentsMargins(4, 4, 4, 0);
  lList->addWidget(LiWorkflow);
  lLayout->addLayout(lList);
  lLayout->addWidget(paDownloadArea);
  lLayout->addStretch(1);
  lLayout->addWidget(paFooter);

  connect(btStart, &QPushButton::clicked, this, [this] { btStartClick(); });
  connect(btEnd, &QPushButton::clicked, this, [this] { btEndClick(); });
  vFlashTimer->setInterval(kFlashMs);
  connect(vFlashTimer, &QTimer::timeout, this, [this] { FlashStep(); });

  // The size is fixed by now, so rect().center() is (295, 133); on an available area of 1920 x
  // 1040 at the origin, with its centre at (959, 519), the window goes to (664, 386).
  if (const QScreen* lScreen = QGuiApplication::primaryScreen())
    move(lScreen->availableGeometry().center() - rect().center());
}

TFoTQ55Patcher::~TFoTQ55Patcher() = default;

QString TFoTQ55Patcher::GetLString(const QString& pKey, const QString& pDefault) const {
  return FOnGetLString ? FOnGetLString(pKey, QString(), pDefault) : pDefault;
}

void TFoTQ55Patcher::SetLangStrings() {
  setWindowTitle(
      GetLString(QStringLiteral("IDUPDATE_TQ55Patcher_Caption"), QStringLiteral("TQ 55 Aktualisierung")));
  btStart->setText(
      GetLString(QStringLiteral("IDBUTTON_TQ55Patcher_StartTQ55"), QStringLiteral("TQ 55 starten")));
  btEnd->setText(GetLString(QStringLiteral("IDBUTTON_End"), QStringLiteral("Beenden")));
}

void TFoTQ55Patcher::AddWorkflowInfo(const QString& pText) {
  LiWorkflow->addItem(pText);
  LiWorkflow->setCurrentRow(LiWorkflow->count() - 1);
  // Paints at once instead of waiting for the event loop, which may not run before the next step.
  if (isVisible()) repaint();
}

// An empty text or a percentage of -1 leaves that part as it is, so a caller can update one
// without the other.
void TFoTQ55Patcher::SetFullProgress(const QString& pText, int pPercent) {
  bool lChanged = false;
  if (!pText.isEmpty() && pText != LaProgressComplete->text()) {
    LaProgressComplete->setText(pText);
    lChanged = true;
  }
  if (pPercent != -1 && pPercent != pbComplete->value()) {
    pbComplete->setValue(pPercent);
    lChanged = true;
  }
  if (lChanged && isVisible()) repaint();
  // Runs even when nothing changed, which keeps the window responsive during long steps. A user's
  // attempt to close that is handled here is refused while btEnd is disabled.
  QCoreApplication::processEvents();
}

void TFoTQ55Patcher::SetPartProgress(const QString& pText, int pPercent) {
  if (!pText.isEmpty()) LaProgressPart->setText(pText);
  if (pPercent != -1 && pPercent != pbPart->value()) {
    pbPart->setValue(pPercent);
    if (isVisible()) repaint();
  }
}

// The OK button carries the retry caption, so true means try again.
bool TFoTQ55Patcher::MessageAbortRetry(const QString& pText) {
  return ShowMessageBox(this, pText, windowTitle(), mbtOK | mbtCancel,
                        {GetLString(QStringLiteral("IDBUTTON_Retry"), QStringLiteral("Wiederholen")),
                         GetLString(QStringLiteral("IDBUTTON_Cancel"), QStringLiteral("Abbrechen"))}) == mrOk;
}

void TFoTQ55Patcher::ModalInfo(const QString& pText) {
  const TTopMostSuspender lSuspend(this);
  ShowMessageBox(this, pText, windowTitle(), mbtOK,
                 {GetLString(QStringLiteral("IDBUTTON_OK"), QStringLiteral("OK"))});
}

bool TFoTQ55Patcher::MessageYesCancel(const QString& pText, const QString& pYes, const QString& pCancel) {
  return ShowMessageBox(this, pText, windowTitle(), mbtYes | mbtCancel, {pYes, pCancel}) == mrYes;
}

void TFoTQ55Patcher::StartMessage(const QString& pText) {
  // Has no owner and no title, so it does not depend on the window being shown.
  ShowMessageBox(nullptr, pText, QString(), mbtOK, {QStringLiteral("OK")});
}

void TFoTQ55Patcher::ShowPatcher() {
  show();
  raise();
  QCoreApplication::processEvents();
}

void TFoTQ55Patcher::InstallationEnded() {
  setEnabled(true);
  btStart->setEnabled(true);
  btEnd->setEnabled(true);
}

void TFoTQ55Patcher::FlashUntilActive() {
  // The first alert comes at once rather than after one interval; an active window gets neither
  // alert nor timer.
  FlashStep();
  if (!isActiveWindow()) vFlashTimer->start();
}

bool TFoTQ55Patcher::Flashing() const { return vFlashTimer->isActive(); }

void TFoTQ55Patcher::FlashStep() {
  if (isActiveWindow()) {
    vFlashTimer->stop();
    return;
  }
  QApplication::alert(this, kFlashMs);
}

void TFoTQ55Patcher::RunUntilClosed() {
  // With the window already closed, no close event would come to end the loop.
  if (!isVisible()) return;
  QEventLoop lLoop;
  vCloseLoop = &lLoop;
  lLoop.exec();
  // The loop is a local object, so closeEvent must not find the pointer after this method returns.
  vCloseLoop = nullptr;
}

void TFoTQ55Patcher::ClosePatcher() {
  vClosing = true;
  close();
}

bool TFoTQ55Patcher::FormCloseQuery() const { return vClosing || btEnd->isEnabled(); }

void TFoTQ55Patcher::closeEvent(QCloseEvent* pEvent) {
  if (!FormCloseQuery()) {
    pEvent->ignore();
    return;
  }
  vFlashTimer->stop();
  pEvent->accept();
  if (vCloseLoop) vCloseLoop->quit();
}

void TFoTQ55Patcher::btStartClick() {
  // The handler runs before close, because closing ends RunUntilClosed and with it the caller's
  // wait.
  if (FOnStartTQ55) FOnStartTQ55();
  close();
}

void TFoTQ55Patcher::btEndClick() { close(); }
