/*
 * Asks for a login name and a password in a modal window and hands both back to the caller. The
 * GetLogin overloads end in one path: Prepare sets captions and fields, the window is moved, and
 * RunModal waits for the user and copies the fields out on acceptance. The two overloads without a
 * help context pass 0 for it. Signal connections made in the constructor keep the login button in
 * step with the fields while the user types. UseLoginDialogForProxyLogin registers a hook that
 * builds one such dialog per proxy login.
 */
#include "shell/ui/FoLoginDialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"
#include "foundation/ui/FormTools.h"
#include "shell/InternetTransfer.h"

TFoLoginDialog::TFoLoginDialog(QWidget* AOwner, TLangStringHookFunc pOnGetLString)
    : QDialog(AOwner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FOnGetLString(std::move(pOnGetLString)) {
  setObjectName(QStringLiteral("FoLoginDialog"));
  SetWhiteBackground(this);
  setFont(QFont(QStringLiteral("Tahoma"), 8));

  LaLoginInfo = new QLabel(this);
  LaLoginInfo->setObjectName(QStringLiteral("LaLoginInfo"));
  LaLoginInfo->setWordWrap(true);
  // Plain text keeps QLabel from reading markup characters in the caller's text as rich text.
  LaLoginInfo->setTextFormat(Qt::PlainText);
  LaLoginInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The width fits the fixed window: 313 plus the left and right margins of 4 gives 321.
  LaLoginInfo->setFixedSize(313, 41);
  LaLogin = new QLabel(QStringLiteral("Login"), this);
  edLogin = new QLineEdit(this);
  edLogin->setObjectName(QStringLiteral("edLogin"));
  LaLogin->setBuddy(edLogin);
  LaPassword = new QLabel(QStringLiteral("Passwort"), this);
  edPassword = new QLineEdit(this);
  edPassword->setObjectName(QStringLiteral("edPassword"));
  edPassword->setEchoMode(QLineEdit::Password);
  LaPassword->setBuddy(edPassword);
  btLogin = new QPushButton(QStringLiteral("Login"), this);
  btLogin->setObjectName(QStringLiteral("btLogin"));
  // Enter in a field presses the default button; while that is disabled, Enter does nothing, so
  // empty fields cannot be submitted this way.
  btLogin->setDefault(true);
  btLogin->setEnabled(false);
  btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp = new QPushButton(QStringLiteral("?"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  btHelp->hide();

  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(4, 4, 4, 8);
  lLayout->addWidget(LaLoginInfo);
  auto* lFields = new QGridLayout();
  lFields->addWidget(LaLogin, 0, 0);
  lFields->addWidget(edLogin, 0, 1);
  lFields->addWidget(LaPassword, 1, 0);
  lFields->addWidget(edPassword, 1, 1);
  lLayout->addLayout(lFields);
  lLayout->addStretch(1);
  auto* lButtons = new QHBoxLayout();
  lButtons->addStretch(1);
  lButtons->addWidget(btLogin);
  lButtons->addWidget(btCancel);
  lButtons->addWidget(btHelp);
  lLayout->addLayout(lButtons);
  setFixedSize(321, 180);

  connect(edLogin, &QLineEdit::textChanged, this, [this] { UpdateLoginButton(); });
  connect(edPassword, &QLineEdit::textChanged, this, [this] { UpdateLoginButton(); });
  connect(btLogin, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [this] { btHelpClick(); });
}

QString TFoLoginDialog::GetLString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

// Blanks count as text: a login of one space and a password of one space enable the button.
void TFoLoginDialog::UpdateLoginButton() {
  btLogin->setEnabled(!edLogin->text().isEmpty() && !edPassword->text().isEmpty());
}

void TFoLoginDialog::btHelpClick() { tHelpController::ShowHelp(vHelpContext); }

// Sets every caption and field anew, so nothing of an earlier call remains when the same dialog is
// used again.
void TFoLoginDialog::Prepare(const QString& pTitle, const QString& pInfoText, int pHelpContext,
                             const QString& pLogin, const QString& pPassword) {
  setWindowTitle(GetLString("IDLOGIN_Title", "Login"));
  btLogin->setText(GetLString("IDLOGIN_LoginButton", "Login"));
  btCancel->setText(GetLString("IDBUTTON_Cancel", "Abbrechen"));
  LaLogin->setText(GetLString("IDLOGIN_LoginCaption", "Login"));
  LaPassword->setText(GetLString("IDLOGIN_PasswordCaption", "Passwort"));
  // Must follow the looked-up caption, which stays in place when pTitle is empty.
  if (!pTitle.isEmpty()) setWindowTitle(pTitle);
  LaLoginInfo->setText(pInfoText);
  vHelpContext = pHelpContext;
  btHelp->setVisible(pHelpContext != 0);
  edLogin->setText(pLogin);
  edLogin->setEnabled(pLogin.isEmpty());
  edPassword->setText(pPassword);
  // setText emits textChanged only when the text differs, so the button is set here in any case.
  // The focus then goes to the field to be typed in: the password when a login was given, because
  // the disabled login field cannot take it.
  UpdateLoginButton();
  (pLogin.isEmpty() ? edLogin : edPassword)->setFocus();
}

bool TFoLoginDialog::RunModal(QString& pLogin, QString& pPassword) {
  // A named object, so that it lives until the function returns and covers the whole of exec.
  const TTopMostSuspender lSuspender(this);
  if (exec() != QDialog::Accepted) return false;
  pLogin = edLogin->text();
  pPassword = edPassword->text();
  return true;
}

bool TFoLoginDialog::GetLogin(const QString& pTitle, const QString& pInfoText, int pHelpContext,
                              QString& pLogin, QString& pPassword) {
  Prepare(pTitle, pInfoText, pHelpContext, pLogin, pPassword);
  // window() yields the top-level window; the geometry of a child widget would be relative to its
  // parent, not to the screen.
  const QWidget* lOwner = parentWidget() ? parentWidget()->window() : nullptr;
  if (lOwner) {
    // rect().center() is half the dialog's size, here (160, 89) for 321 x 180: an owner centred at
    // (500, 400) puts the top left corner at (340, 311).
    move(lOwner->geometry().center() - rect().center());
  } else if (QScreen* lScreen = QGuiApplication::primaryScreen()) {
    move(lScreen->availableGeometry().center() - rect().center());
  }
  return RunModal(pLogin, pPassword);
}

bool TFoLoginDialog::GetLogin(const QString& pTitle, const QString& pInfoText, QString& pLogin,
                              QString& pPassword) {
  return GetLogin(pTitle, pInfoText, 0, pLogin, pPassword);
}

bool TFoLoginDialog::GetLogin(int pX, int pY, const QString& pTitle, const QString& pInfoText,
                              int pHelpContext, QString& pLogin, QString& pPassword) {
  Prepare(pTitle, pInfoText, pHelpContext, pLogin, pPassword);
  move(pX, pY);
  return RunModal(pLogin, pPassword);
}

bool TFoLoginDialog::GetLogin(int pX, int pY, const QString& pTitle, const QString& pInfoText,
                              QString& pLogin, QString& pPassword) {
  return GetLogin(pX, pY, pTitle, pInfoText, 0, pLogin, pPassword);
}

void UseLoginDialogForProxyLogin() {
  TProxyData::SetLoginDialogHook([](QObject* pParentWindow, const TLangStringHookFunc& pOnGetLString,
                                    const QString& pTitle, const QString& pInfoText, QString& pLogin,
                                    QString& pPassword) {
    // The cast gives null when the object is no widget, and the dialog is then centred on the
    // primary screen.
    TFoLoginDialog lDialog(qobject_cast<QWidget*>(pParentWindow), pOnGetLString);
    return lDialog.GetLogin(pTitle, pInfoText, pLogin, pPassword);
  });
}
