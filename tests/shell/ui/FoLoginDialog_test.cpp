// The login dialog: when its login button may be pressed, what it gives
// back, its texts, and the proxy login asked through it once per process.
#include "shell/ui/FoLoginDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "TransferTestSupport.h"

namespace {

// Drives TFoLoginDialog in two ways. Where only the state of the widgets matters, a test calls
// Prepare and reads or types into the fields without running the dialog. Where the result matters,
// it first registers a WhenModal callback and then makes the modal call, GetLogin or the proxy's
// LoginDialog; the callback fills the fields and clicks a button, which ends that call. The last
// test also works on process-wide state, the hook held by TProxyData and the global proxy data.
TEST(FoLoginDialogTest, TheLoginButtonWaitsForBothFields) {
  struct Case {
    const char* vWhat;
    const char* vGivenLogin;
    const char* vTypedLogin;
    const char* vTypedPassword;
    bool vLoginEditable;
    bool vEnabled;
  };
  const Case kCases[] = {
      {"nothing typed", "", "", "", true, false},
      {"login only", "", "kunde", "", true, false},
      {"password only", "", "", "geheim", true, false},
      {"both typed", "", "kunde", "geheim", true, true},
      {"given login, no password", "kunde", "", "", false, false},
      {"given login, password typed", "kunde", "", "g", false, true},
  };
  for (const Case& c : kCases) {
    TFoLoginDialog lDialog(nullptr, nullptr);
    lDialog.Prepare(QString(), QStringLiteral("Info"), 0, QLatin1String(c.vGivenLogin), QString());
    EXPECT_EQ(lDialog.edLogin->text(), QLatin1String(c.vGivenLogin)) << c.vWhat;
    EXPECT_EQ(lDialog.edLogin->isEnabled(), c.vLoginEditable) << c.vWhat;
    // Rows with a given login type none, because that field is then disabled. In the last row
    // "kunde" is given and the single character "g" is enough to enable the button.
    QTest::keyClicks(lDialog.edLogin, QLatin1String(c.vTypedLogin));
    QTest::keyClicks(lDialog.edPassword, QLatin1String(c.vTypedPassword));
    EXPECT_EQ(lDialog.btLogin->isEnabled(), c.vEnabled) << c.vWhat;
  }
  // Emptying a field disables the button again.
  TFoLoginDialog lDialog(nullptr, nullptr);
  lDialog.Prepare(QString(), QString(), 0, QStringLiteral("kunde"), QStringLiteral("geheim"));
  EXPECT_TRUE(lDialog.btLogin->isEnabled());
  // clear() changes the text from code, not by keystroke, so the button has to follow every text
  // change and not just user edits.
  lDialog.edPassword->clear();
  EXPECT_FALSE(lDialog.btLogin->isEnabled());
  EXPECT_EQ(lDialog.edPassword->echoMode(), QLineEdit::Password);
}

TEST(FoLoginDialogTest, LoginGivesTheFieldsBackAndCancelKeepsTheValues) {
  for (const bool lLogin : {true, false}) {
    TFoLoginDialog lDialog(nullptr, nullptr);
    QString lUser = QStringLiteral("kunde");
    QString lPassword;
    // Registered before GetLogin, which blocks while the dialog is open. The password is typed in
    // both runs, so only the button clicked differs.
    WhenModal<TFoLoginDialog>([&](TFoLoginDialog* pDialog) {
      EXPECT_FALSE(pDialog->edLogin->isEnabled());
      QTest::keyClicks(pDialog->edPassword, QStringLiteral("geheim"));
      (lLogin ? pDialog->btLogin : pDialog->btCancel)->click();
    });
    EXPECT_EQ(lDialog.GetLogin(QString(), QStringLiteral("Bitte anmelden"), lUser, lPassword), lLogin);
    EXPECT_EQ(lUser, QStringLiteral("kunde"));
    // After cancel the typed "geheim" must not reach the caller: lPassword stays as empty as it
    // was passed in.
    EXPECT_EQ(lPassword, lLogin ? QStringLiteral("geheim") : QString());
  }
}

TEST(FoLoginDialogTest, TextsComeFromTheLookupAndTheTitleWins) {
  // Translates two keys and returns the dialog's own default for the others, so both a replaced
  // and an untouched text can be checked.
  const TLangStringHookFunc lEnglish = [](const QString& pKey, const QString&, const QString& pDefault) {
    if (pKey == QLatin1String("IDLOGIN_PasswordCaption")) return QStringLiteral("Password");
    if (pKey == QLatin1String("IDBUTTON_Cancel")) return QStringLiteral("Cancel");
    return pDefault;
  };
  TFoLoginDialog lDialog(nullptr, lEnglish);
  lDialog.Prepare(QString(), QStringLiteral("Bitte geben Sie Ihre Shop-Anmeldedaten ein"), 0, QString(),
                  QString());
  EXPECT_EQ(lDialog.windowTitle(), QStringLiteral("Login"));
  EXPECT_EQ(lDialog.LaPassword->text(), QStringLiteral("Password"));
  EXPECT_EQ(lDialog.btCancel->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(lDialog.LaLoginInfo->text(), QStringLiteral("Bitte geben Sie Ihre Shop-Anmeldedaten ein"));
  // The dialog has not been shown, so isVisible() would be false in any case; isVisibleTo tells
  // whether the button would appear with its parent. Help context 0 hides it, 4711 below shows it.
  EXPECT_FALSE(lDialog.btHelp->isVisibleTo(&lDialog));
  lDialog.Prepare(QStringLiteral("Shop Anmeldung"), QString(), 4711, QString(), QString());
  EXPECT_EQ(lDialog.windowTitle(), QStringLiteral("Shop Anmeldung"));
  EXPECT_TRUE(lDialog.btHelp->isVisibleTo(&lDialog));

  TFoLoginDialog lShown(nullptr, nullptr);
  lShown.Prepare(QStringLiteral("Proxy Anmeldung"),
                 QStringLiteral("Bitte geben Sie Ihre Proxy-Anmeldedaten ein"), 0, QStringLiteral("kunde"),
                 QString());
  lShown.show();
  QTest::keyClicks(lShown.edPassword, QStringLiteral("geheim"));
  ASSERT_TRUE(lShown.grab().save(testsupport::artefactDir() + QStringLiteral("/FoLoginDialog.png")));
}

// Adds nothing to TTransferTest; it gives the proxy test a suite name of its own.
class ProxyLoginDialogTest : public transfertest::TTransferTest {};

TEST_F(ProxyLoginDialogTest, TheProxyLoginIsAskedOnceThroughTheDialog) {
  UseLoginDialogForProxyLogin();
  // Taken before the hook is replaced, so that the counting hook below can forward to the real
  // dialog instead of calling itself.
  const TLoginDialogHook lDialog = TProxyData::LoginDialogHook();
  int lShown = 0;
  TProxyData::SetLoginDialogHook([&](QObject* pParent, const TLangStringHookFunc& pLookup,
                                     const QString& pTitle, const QString& pInfo, QString& pLogin,
                                     QString& pPassword) {
    ++lShown;
    return lDialog(pParent, pLookup, pTitle, pInfo, pLogin, pPassword);
  });
  TProxyData& lProxy = GetGlobalProxyData();
  WhenModal<TFoLoginDialog>([](TFoLoginDialog* pDialog) {
    EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("Proxy Anmeldung"));
    EXPECT_EQ(pDialog->LaLoginInfo->text(), QStringLiteral("Bitte geben Sie Ihre Proxy-Anmeldedaten ein"));
    QTest::keyClicks(pDialog->edLogin, QStringLiteral("kunde"));
    QTest::keyClicks(pDialog->edPassword, QStringLiteral("geheim"));
    pDialog->btLogin->click();
  });
  ASSERT_TRUE(lProxy.LoginDialog(nullptr, nullptr));
  EXPECT_TRUE(lProxy.PWDSet);
  EXPECT_EQ(lProxy.Login, QStringLiteral("kunde"));
  EXPECT_EQ(lProxy.Password, QStringLiteral("geheim"));
  // No callback is registered for this second call. It has to succeed from the login already
  // stored, and lShown staying at 1 proves that no dialog was opened.
  EXPECT_TRUE(lProxy.LoginDialog(nullptr, nullptr));
  EXPECT_EQ(lShown, 1);
}

}  // namespace
