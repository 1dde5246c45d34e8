/*
 * Shows a modal message with up to three buttons and returns the mr... code of the answer. The
 * ShowMessageBox functions build a box for one question and call a GO overload; each overload ends
 * in Prepare, which sets up buttons, text and size, and then RunModal, which blocks in exec. A
 * click, Escape or the window frame ends that loop through done, whose argument becomes the
 * result. Once visible, the box is moved if it sticks out at the right or bottom of the screen's
 * work area.
 */
#include "foundation/ui/FoMessageBox.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/ui/FormTools.h"

namespace {

constexpr int cMinWidth = 300;
constexpr int cMaxWidth = 800;
constexpr int cMinHeight = 50;
constexpr int cMaxHeight = 600;
constexpr int cLabelLeft = 4;
constexpr int cLabelTop = 8;
constexpr int cButtonWidth = 110;
constexpr int cButtonHeight = 21;

// A widget without a screen falls back to the primary one.
QScreen* screenOf(const QWidget* pWidget) {
  if (pWidget && pWidget->screen()) return pWidget->screen();
  return QGuiApplication::primaryScreen();
}

}  // namespace

TFoMessageBox::TFoMessageBox(QWidget* AOwner) : QDialog(AOwner) {
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  SetWhiteBackground(this);
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(cLabelLeft, cLabelTop, cLabelLeft, cLabelTop);
  layout->setSpacing(cLabelTop);

  LaMessage = new QLabel(this);
  LaMessage->setObjectName(QStringLiteral("LaMessage"));
  LaMessage->setTextFormat(Qt::PlainText);
  LaMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  layout->addWidget(LaMessage);

  paButtons = new QWidget(this);
  paButtons->setObjectName(QStringLiteral("paButtons"));
  auto* panel = new QVBoxLayout(paButtons);
  panel->setContentsMargins(0, 0, 0, 0);
  ckDontShowAgain = new QCheckBox(QStringLiteral("Dont show again"), paButtons);
  ckDontShowAgain->setObjectName(QStringLiteral("ckDontShowAgain"));
  // Hidden unless a GO overload with a checkbox caption shows it.
  ckDontShowAgain->hide();
  panel->addWidget(ckDontShowAgain);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  panel->addLayout(row);
  const char* const names[] = {"btButton1", "btButton2", "btButton3"};
  const char* const captions[] = {"Ja", "Nein", "Abbruch"};
  // Addresses of the members, so that the loop can fill them; Prepare relies on all three being
  // set.
  QPushButton** buttons[] = {&btButton1, &btButton2, &btButton3};
  for (int i = 0; i < 3; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(captions[i]), paButtons);
    b->setObjectName(QString::fromLatin1(names[i]));
    // Never narrower than the design size; taller only when the font needs it.
    b->setFixedSize(cButtonWidth, qMax(cButtonHeight, b->sizeHint().height()));
    row->addWidget(b);
    *buttons[i] = b;
  }
  row->addStretch(1);
  layout->addWidget(paButtons);
}

int TFoMessageBox::WrapWidthForScreen(int pScreenWidth) {
  // A share of the screen's width: 1024 gives 1024 / 2 = 512, 1280 gives 1280 / 3 = 426, 1920
  // gives 640, and 2560 gives 2560 / 4 = 640.
  const int divisor = pScreenWidth < 1280 ? 2 : pScreenWidth <= 1920 ? 3 : 4;
  return pScreenWidth / divisor;
}

void TFoMessageBox::Prepare(const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
                            const QStringList& pButtonCaptions) {
  QPushButton* buttons[] = {btButton1, btButton2, btButton3};
  for (QPushButton* b : buttons) {
    b->hide();
    b->setDefault(false);
    // Drops the click handlers of an earlier call; otherwise they would add up on a reused box and
    // the oldest result would be reported first.
    b->disconnect(this);
  }
  vEscapeButton = nullptr;

  struct Kind {
    TMsgButton button;
    int result;
    bool isDefault;
    bool isEscape;
  };
  // The order here, not the order of the caller's flags, decides which button a kind gets. Yes, No
  // and Cancel take buttons 1, 2 and 3; OK and Cancel take 1 and 2.
  static const Kind kinds[] = {{mbtYes, mrYes, true, false},
                               {mbtNo, mrNo, false, true},
                               {mbtOK, mrOk, true, false},
                               {mbtCancel, mrCancel, false, true}};
  int used = 0;
  bool defaultSet = false;
  for (const Kind& k : kinds) {
    if (!pButtons.testFlag(k.button)) continue;
    if (used >= 3) break;  // a fourth kind has no button
    QPushButton* b = buttons[used];
    // Captions go by position among the buttons used, not by kind: for OK and Cancel the first
    // caption belongs to OK. A missing caption leaves the button blank.
    b->setText(pButtonCaptions.value(used));
    b->show();
    const int result = k.result;
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    // Only the first: Qt keeps one default per dialog, so marking OK after
    // Yes made OK the default until the shown box took focus on Yes, and
    // Enter answered OK or Yes depending on when it came.
    if (k.isDefault && !defaultSet) {
      b->setDefault(true);
      defaultSet = true;
    }
    // The last one wins: with No and Cancel both present, Escape means Cancel.
    if (k.isEscape) vEscapeButton = b;
    ++used;
  }

  setWindowTitle(pTitle);
  LaMessage->setText(pMessage);
  LaMessage->setWordWrap(false);
  // Undoes the fixed width that a longer message may have left on the label.
  LaMessage->setMinimumWidth(0);
  LaMessage->setMaximumWidth(QWIDGETSIZE_MAX);
  const int limit = WrapWidthForScreen(screenOf(this)->geometry().width());
  // The rectangle is so large that lines break only where the message has line breaks, which gives
  // its unwrapped width.
  const QRect natural = LaMessage->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000),
                                                              Qt::AlignLeft | Qt::TextExpandTabs, pMessage);
  if (natural.width() > limit) {
    LaMessage->setWordWrap(true);
    LaMessage->setFixedWidth(limit);
  }
  // The box sizes itself to its content within fixed limits; the user cannot resize it.
  layout()->activate();
  // The upper limit is applied last. The layout was activated first so that the size hint reflects
  // the new text and the visible buttons.
  setFixedSize(sizeHint().expandedTo(QSize(cMinWidth, cMinHeight)).boundedTo(QSize(cMaxWidth, cMaxHeight)));
}

int TFoMessageBox::GO(const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
                      const QStringList& pButtonCaptions) {
  Prepare(pMessage, pTitle, pButtons, pButtonCaptions);
  return RunModal();
}

int TFoMessageBox::GO(int pX, int pY, const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
                      const QStringList& pButtonCaptions) {
  move(pX, pY);
  return GO(pMessage, pTitle, pButtons, pButtonCaptions);
}

int TFoMessageBox::GO(const QString& pMessage, const QString& pTitle, const QString& pDSACaption,
                      TMsgButtons pButtons, const QStringList& pButtonCaptions,
                      bool& pDontShowAgainCheckbox) {
  ckDontShowAgain->setText(pDSACaption);
  // The caller's value is the starting state and is overwritten after the box closes, whichever
  // button was pressed.
  ckDontShowAgain->setChecked(pDontShowAgainCheckbox);
  ckDontShowAgain->show();
  const int result = GO(pMessage, pTitle, pButtons, pButtonCaptions);
  pDontShowAgainCheckbox = ckDontShowAgain->isChecked();
  return result;
}

int TFoMessageBox::GO(int pX, int pY, const QString& pMessage, const QString& pTitle,
                      const QString& pDSACaption, TMsgButtons pButtons, const QStringList& pButtonCaptions,
                      bool& pDontShowAgainCheckbox) {
  move(pX, pY);
  return GO(pMessage, pTitle, pDSACaption, pButtons, pButtonCaptions, pDontShowAgainCheckbox);
}

int TFoMessageBox::RunModal() {
  // Lives until exec has returned, so its effect covers the whole time the box is open.
  TTopMostSuspender lowered(this);
  return exec();
}

void TFoMessageBox::keyPressEvent(QKeyEvent* pEvent) {
  if (pEvent->key() == Qt::Key_Escape && pEvent->modifiers() == Qt::NoModifier) {
    // Only a No or Cancel button answers Escape; without one the key does nothing.
    if (vEscapeButton) vEscapeButton->click();
    pEvent->accept();
    return;
  }
  QDialog::keyPressEvent(pEvent);
}

// The result is mrCancel even when the box has no Cancel button, so callers offering only Yes and
// No must expect it too.
void TFoMessageBox::reject() {
  // Closing by the window frame.
  done(mrCancel);
}

void TFoMessageBox::showEvent(QShowEvent* pEvent) {
  QDialog::showEvent(pEvent);
  // The overloads with a position move the box before Prepare fixes its size, so whether it fits
  // can only be checked here.
  FormActivate();
}

void TFoMessageBox::FormActivate() {
  const QRect work = screenOf(this)->availableGeometry();
  QPoint pos = frameGeometry().topLeft();
  if (frameGeometry().bottom() > work.bottom()) pos.setY(work.height() - frameGeometry().height());
  if (frameGeometry().right() > work.right()) pos.setX(work.width() - frameGeometry().width());
  if (pos != frameGeometry().topLeft()) move(pos);
}

int ShowMessageBox(QWidget* pOwner, const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
                   const QStringList& pButtonCaptions) {
  TFoMessageBox box(pOwner);
  return box.GO(pMessage, pTitle, pButtons, pButtonCaptions);
}

int ShowMessageBoxAt(QWidget* pOwner, int pX, int pY, const QString& pMessage, const QString& pTitle,
                     TMsgButtons pButtons, const QStringList& pButtonCaptions) {
  TFoMessageBox box(pOwner);
  return box.GO(pX, pY, pMessage, pTitle, pButtons, pButtonCaptions);
}

int ShowMessageBoxDSA(QWidget* pOwner, const QString& pMessage, const QString& pTitle,
                      const QString& pDSACaption, TMsgButtons pButtons, const QStringList& pButtonCaptions,
                      bool& pDontShowAgainCheckbox) {
  TFoMessageBox box(pOwner);
  return box.GO(pMessage, pTitle, pDSACaption, pButtons, pButtonCaptions, pDontShowAgainCheckbox);
}
