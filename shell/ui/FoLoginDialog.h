#pragma once
// The login and password dialog: for the proxy login (through the hook of
// TProxyData, which UseLoginDialogForProxyLogin sets) and for the logins of
// the shop and the EDIFACT sending. The login button is enabled only while
// both fields hold text; a login given in advance is shown and cannot be
// changed, so only the password is typed. The password field shows "*".
#include <QDialog>
#include <QString>

#include "foundation/text/LangStringHook.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFoLoginDialog : public QDialog {
  Q_OBJECT

 public:
  // Centred on the owner's window, or on the screen without one.
  TFoLoginDialog(QWidget* AOwner, TLangStringHookFunc pOnGetLString);

  // True when the user pressed the login button; the fields' texts are then
  // in pLogin and pPassword, which stay unchanged on cancel. A non-empty
  // title replaces the window caption. A help context shows the help button.
  bool GetLogin(const QString& pTitle, const QString& pInfoText, QString& pLogin, QString& pPassword);
  bool GetLogin(const QString& pTitle, const QString& pInfoText, int pHelpContext, QString& pLogin,
                QString& pPassword);
  // The same at a screen position.
  bool GetLogin(int pX, int pY, const QString& pTitle, const QString& pInfoText, QString& pLogin,
                QString& pPassword);
  bool GetLogin(int pX, int pY, const QString& pTitle, const QString& pInfoText, int pHelpContext,
                QString& pLogin, QString& pPassword);

  // Captions, texts and fields as GetLogin sets them, without showing.
  void Prepare(const QString& pTitle, const QString& pInfoText, int pHelpContext, const QString& pLogin,
               const QString& pPassword);

  QLabel* LaLoginInfo;
  QLabel* LaLogin;
  QLineEdit* edLogin;
  QLabel* LaPassword;
  QLineEdit* edPassword;
  QPushButton* btLogin;
  QPushButton* btCancel;
  QPushButton* btHelp;

 private:
  void btHelpClick();
  void UpdateLoginButton();
  QString GetLString(const char* pKey, const char* pDefault) const;
  bool RunModal(QString& pLogin, QString& pPassword);

  TLangStringHookFunc FOnGetLString;
  int vHelpContext = 0;
};

// Lets the proxy login of every transfer ask through this dialog.
void UseLoginDialogForProxyLogin();
