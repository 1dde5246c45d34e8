// The demo order sent by EDIFACT on a generated demo installation, through
// the cart controller's send command: the program's own EDIFACT sender
// writes the interchange into the user's EDIFACT folder and mails it over
// SMTP to a local sink; the order then counts as sent. The send dialog,
// the order check and the login are scripted.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "LogCapture.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "carts/SCController.h"
#include "carts/ShoppingCart.h"
#include "exchange/send/EDIFACTLogin.h"
#include "exchange/send/SCOrderReader.h"
#include "exchange/send/adapter/SCSendAdapters.h"
#include "exchange/ui/SCSendFactory.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "tests/catalog/ui/DemoRootFixture.h"

namespace {

// Stands in for the dialog with fixed answers: send as EDIFACT, set the order to sent, print no
// confirmation. The osSent expectations at the end of the test go with that second answer.
class TEDIFACTSendDialog : public ISCSendOrderDialog {
 public:
  int SelSendType(const TSCSendChoices&) override { return sscEDIFACT; }
  bool SetOrderStateToSent() const override { return true; }
  bool PrintOrderConfirmation() const override { return false; }
};

// Accepts any order unread, so a problem in the demo order cannot stop the sending under test.
// Only a null root makes Init fail.
class TPassingCheck : public ISCOrderCheck {
 public:
  bool Init(TLMRBaseDataController* pRoot) override { return pRoot != nullptr; }
  bool Check(TSCOrder*, bool, bool) override { return true; }
};

// Carries data both ways between the test and the sender's hooks: the test fills vCustomer and
// vCode before sending, and the hooks count logins and collect messages during it.
struct TLoginScript {
  QString vCustomer;
  QString vCode;
  int vLogins = 0;
  QStringList vMessages;
};

// Scripts the dialog and the order check but hands out the real TSCSenderAdapter, with only its
// user prompts replaced. The script is held by reference, so it has to outlive the factory.
class TEDIFACTFactory : public TSCSendFactory {
 public:
  TEDIFACTFactory(TLangStringHookFunc pLString, TLoginScript& pScript)
      : TSCSendFactory(pLString), vScript(pScript) {}
  std::unique_ptr<ISCSendOrderDialog> CreateSendDialog(QObject*, TLangStringHookFunc,
                                                       std::function<void()>) override {
    return std::make_unique<TEDIFACTSendDialog>();
  }
  std::unique_ptr<ISCOrderCheck> CreateOrderCheck(QObject*) override {
    return std::make_unique<TPassingCheck>();
  }
  std::unique_ptr<ISCSender> CreateSender(TSCSendChannel pChannel) override {
    TSCSenderHooks lHooks;
    // The hook captures this, so the factory must still exist whenever a sender it created asks
    // for its dialogs.
    lHooks.EDIFACTDialogs = [this](QObject*) {
      TEDIFACTDialogs lDialogs;
      lDialogs.AcceptTerms = [](auto&&...) { return true; };
      lDialogs.ShowMessage = [this](const QString& pText, const QString&) { vScript.vMessages << pText; };
      // The credentials are read when the login is asked for, not when the hook is built. That is
      // why the test can work them out after SetUp has already created the factory.
      lDialogs.Login = [this](const QString&, const QString&, QString& pLogin, QString& pPassword) {
        ++vScript.vLogins;
        pLogin = vScript.vCustomer;
        pPassword = vScript.vCode;
        return true;
      };
      return lDialogs;
    };
    return std::make_unique<TSCSenderAdapter>(pChannel, std::move(lHooks));
  }

 private:
  TLoginScript& vScript;
};

// The demo installation is started once for the suite and shared through the static pointers,
// while script, factory and controller are new for each test.
class EDIFACTDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    // The canonical path has symbolic links resolved and comes without a trailing slash, hence the
    // appended one.
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  static void TearDownTestSuite() {
    // The root is stopped first because deleting the QTemporaryDir removes the directory it runs
    // on.
    catalogtest::StopDemoRoot(root);
    delete dir;
  }
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    vFactory = std::make_unique<TEDIFACTFactory>(root->LStringHook(), vScript);
    SetSCSendFactory(vFactory.get());
    vController = std::make_unique<TSCController>(root);
  }
  void TearDown() override {
    vController.reset();
    // The registered pointer is raw and does not own the factory, so it is withdrawn before the
    // fixture frees vFactory.
    SetSCSendFactory(nullptr);
  }
  // A failed ASSERT here leaves only this helper; the calling test records the failure and carries
  // on.
  void SetUserSetting(const char* pKey, const QString& pValue) {
    ASSERT_TRUE(root->SettingsController()->SaveValue(QString::fromLatin1(pKey), pValue, shcUserdata));
  }

  static QTemporaryDir* dir;
  static TLMRBaseDataController* root;
  // Declared before vFactory, which refers to it: members are destroyed in reverse order, so the
  // script goes last.
  TLoginScript vScript;
  std::unique_ptr<TEDIFACTFactory> vFactory;
  std::unique_ptr<TSCController> vController;
};

QTemporaryDir* EDIFACTDemoTest::dir = nullptr;
TLMRBaseDataController* EDIFACTDemoTest::root = nullptr;

TEST_F(EDIFACTDemoTest, TheDemoOrderGoesOutByMailAndCountsAsSent) {
  testsupport::TTestSmtpServer lSink;
  ASSERT_TRUE(lSink.Start());
  SetUserSetting("EDIFACT/SendWith", QStringLiteral("SMTP"));
  SetUserSetting("EDIFACT/SMTPServer", QStringLiteral("127.0.0.1"));
  // The port is known only once the sink has started, so Start has to come before the settings.
  SetUserSetting("EDIFACT/SMTPPort", QString::number(lSink.Port()));
  SetUserSetting("EDIFACT/SMTPSenderMailAdress", QStringLiteral("einkauf@muster-anlagenbau.example"));

  QString lError;
  TShoppingCartViewer* lCart = vController->LoadCart(
      QStringLiteral("Halle Süd.order"), vController->GetShoppingcartBasePath(kSCTypeOrder), lError);
  ASSERT_NE(lCart, nullptr) << lError.toStdString();
  // Starting from osApproved makes the later osSent a real change of state.
  ASSERT_EQ(lCart->SCData()->Header()->State->Value(), osApproved);
  auto* lOrder = static_cast<TSCOrder*>(lCart->SCData());

  // The login the maker hands this customer for the organisation of its contact.
  TEDIOrder lRead;
  TEDIBaseData lBase;
  std::unique_ptr<TEDIFACTContext> lContext = CreateEDIFACTContext(*lOrder, *root);
  ASSERT_TRUE(lContext->ReadOrder(lRead, lBase));
  const std::optional<TEDIOrgIDRecord> lOrgID = lContext->FindOrgID(lRead.OrgID);
  ASSERT_TRUE(lOrgID.has_value()) << lRead.OrgID.toStdString();
  vScript.vCustomer = lRead.CustomerNumber;
  // The code depends on the login key, the region, the customer number and the organisation's
  // vOrgIDfPWD, so it is computed from the order just read instead of being written down here.
  vScript.vCode =
      EDIFACTLoginCode(lContext->LoginKey(), root->CurrentRegion(), lRead.CustomerNumber, lOrgID->vOrgIDfPWD);
  ASSERT_FALSE(vScript.vCode.isEmpty());

  const QString lEDIFolder = QDir(root->PathController()->UserPath()).filePath(QStringLiteral("EDIFACT"));
  TLogCapture lLog;
  EXPECT_TRUE(vController->SendOrder(lCart)) << lLog.Lines().join('\n').toStdString();
  // Whether a login is asked for depends on region and organisation, so the expected count is 1 or
  // 0 accordingly.
  EXPECT_EQ(vScript.vLogins, EDIFACTLoginNeeded(root->CurrentRegion(), lRead.OrgID) ? 1 : 0);
  EXPECT_TRUE(vScript.vMessages.isEmpty()) << vScript.vMessages.join('\n').toStdString();

  const QStringList lFiles = QDir(lEDIFolder).entryList(QDir::Files);
  ASSERT_EQ(lFiles.size(), 1);
  const QByteArray lInterchange = testsupport::readFile(QDir(lEDIFolder).filePath(lFiles[0]));
  // The UNA segment is optional in EDIFACT, so an interchange may also begin directly with UNB.
  EXPECT_TRUE(lInterchange.startsWith("UNA") || lInterchange.startsWith("UNB"))
      << lInterchange.left(40).data();
  EXPECT_TRUE(lInterchange.contains("ORDERS"));

  const std::vector<testsupport::TTestSmtpServer::TMail> lMails = lSink.Mails();
  ASSERT_EQ(lMails.size(), 1u);
  ASSERT_EQ(lMails[0].vRecipients.size(), 1u);
  EXPECT_EQ(QString::fromStdString(lMails[0].vRecipients[0]), lOrgID->vEDIMailAddr);
  EXPECT_EQ(lMails[0].vFrom, "einkauf@muster-anlagenbau.example");
  // The interchange travels as the mail's attachment.
  EXPECT_NE(lMails[0].vData.find(lFiles[0].toStdString()), std::string::npos);

  EXPECT_EQ(lCart->SCData()->Header()->State->Value(), osSent);
  // The state is in the file as well.
  const QString lFile = lCart->Filepath();
  ASSERT_TRUE(lCart->Close());
  std::unique_ptr<TShoppingCartViewer> lReread = vController->CreateSCViewer(lFile);
  ASSERT_NE(lReread, nullptr);
  EXPECT_EQ(lReread->SCData()->Header()->State->Value(), osSent);
}

}  // namespace
