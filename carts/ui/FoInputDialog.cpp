/*
 * Asks for one line of text in a modal window and returns it. Both Input overloads store a given
 * check and pass on to Show, which fills the widgets, places the window and runs it. Each change
 * of the text goes through edTextPropertiesChange, which sets the confirm button and the error
 * line; vAutoSize tells it whether it may also resize the window.
 */
#include "carts/ui/FoInputDialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/log/LogInfo.h"

TFoInputDialog::TFoInputDialog(QWidget* pParent) : QDialog(pParent) {
  setObjectName(QStringLiteral("FoInputDialog"));
  setWindowTitle(QStringLiteral("FoInputDialog"));
  setAutoFillBackground(true);
  QPalette lPalette = palette();
  lPalette.setColor(QPalette::Window, Qt::white);
  setPalette(lPalette);

  LaInputInfo = new QLabel(QStringLiteral("Eingabeinfo"), this);
  LaInputInfo->setWordWrap(true);
  edText = new QLineEdit(QStringLiteral("Eingabetext"), this);
  LaErrortext = new QLabel(QStringLiteral("Fehlertext"), this);
  LaErrortext->setWordWrap(true);
  LaErrortext->setStyleSheet(QStringLiteral("color: red"));
  btHelp = new QPushButton(QStringLiteral("?"), this);
  btHelp->setVisible(false);
  btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  btOK = new QPushButton(QStringLiteral("Speichern"), this);
  btOK->setDefault(true);
  // Confirming stays blocked until a text change has passed through edTextPropertiesChange.
  btOK->setEnabled(false);

  auto* lButtons = new QHBoxLayout();
  lButtons->addStretch();
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  lButtons->addWidget(btHelp);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(LaInputInfo);
  lLayout->addWidget(edText);
  lLayout->addWidget(LaErrortext);
  lLayout->addLayout(lButtons);
  lLayout->setSizeConstraint(QLayout::SetMinimumSize);

  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [this] {
    if (ISCViewerDesktop* lDesktop = SCViewerDesktop()) lDesktop->ShowHelp(vHelpID);
  });
  // Connected after the edit got its placeholder text, so that text does not start a check.
  connect(edText, &QLineEdit::textChanged, this, [this] { edTextPropertiesChange(); });
}

QString TFoInputDialog::Input(const QString& pTitle, const QString& pInfo, const QString& pOK,
                              const QString& pCancel, const QString& pPreset, int pHelpID,
                              TOnCheckInput pOnCheckInput) {
  // An empty check leaves the one from an earlier call or from SetOnCheckInput in force; it does
  // not remove it.
  if (pOnCheckInput) FOnCheckInput = std::move(pOnCheckInput);
  return Show(std::nullopt, pTitle, pInfo, pOK, pCancel, pPreset, pHelpID);
}

QString TFoInputDialog::Input(int pX, int pY, const QString& pTitle, const QString& pInfo, const QString& pOK,
                              const QString& pCancel, const QString& pPreset, int pHelpID,
                              TOnCheckInput pOnCheckInput) {
  if (pOnCheckInput) FOnCheckInput = std::move(pOnCheckInput);
  return Show(QPoint(pX, pY), pTitle, pInfo, pOK, pCancel, pPreset, pHelpID);
}

QString TFoInputDialog::Show(std::optional<QPoint> pAt, const QString& pTitle, const QString& pInfo,
                             const QString& pOK, const QString& pCancel, const QString& pPreset,
                             int pHelpID) {
  QString lResult;
  try {
    // Filling the widgets triggers the change handler; with the flag off the window is not resized
    // for half-set contents but once at the end.
    vAutoSize = false;
    setWindowTitle(pTitle);
    // Setting the preset is a change: the check runs on it, but its error
    // line shows only once the user typed.
    edText->setText(pPreset);
    LaInputInfo->setText(pInfo);
    // Must follow setting the preset, since the handler writes the error text of the check into
    // this label.
    LaErrortext->setText(QString());
    btOK->setText(pOK);
    btCancel->setText(pCancel);
    vHelpID = pHelpID;
    btHelp->setVisible(pHelpID > 0);
    vAutoSize = true;
    // Comes before placing, because the centring below uses the final width and height. On a work
    // area 1920 wide starting at 0, a window 400 wide goes to (1920 - 400) / 2 = 760.
    adjustSize();
    if (pAt) {
      move(*pAt);
    } else if (const QScreen* lScreen = QGuiApplication::primaryScreen()) {
      const QRect lArea = lScreen->availableGeometry();
      move(lArea.left() + (lArea.width() - width()) / 2, lArea.top() + (lArea.height() - height()) / 2);
    }
    // An accepted empty text and a cancelled dialog both give an empty result, so a caller cannot
    // tell them apart.
    if (exec() == QDialog::Accepted) lResult = edText->text();
  } catch (...) {
    TLogInfo::AddLog(QStringLiteral("the input dialog failed"));
    lResult.clear();
  }
  return lResult;
}

void TFoInputDialog::edTextPropertiesChange() {
  // Without a check every text can be confirmed, an empty one included.
  if (!FOnCheckInput) {
    btOK->setEnabled(true);
    return;
  }
  // The previous state is restored afterwards, so during the filling in Show the flag stays off
  // and no resize happens here.
  const bool lAutoSize = vAutoSize;
  vAutoSize = false;
  QString lError;
  btOK->setEnabled(FOnCheckInput(edText->text(), lError));
  LaErrortext->setText(lError);
  vAutoSize = lAutoSize;
  if (vAutoSize) adjustSize();
}
