// Tidewell as its main runs it: the window over the controller with the
// program's hooks. The start button downloads and hands the installation to
// Menderby; an imported package is offered at the end; a proxy that needs a
// login asks in the login dialog; help, also from the proxy dialog, opens
// the window's topic in the browser.
#include "update-tools/app/TidewellProgram.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "ModalHelper.h"
#include "TidewellTestSupport.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"
#include "shell/ui/FoLoginDialog.h"
#include "update-tools/ui/FoProxySettings.h"
#include "update-tools/ui/FoTidewell.h"

using namespace tidewelltest;

namespace {

// Receives the pages the help opens in the browser.
class TOpenedPages : public QObject {
  Q_OBJECT

 public:
  QStringList vFiles;

 public slots:
  void open(const QUrl& pURL) { vFiles << pURL.toLocalFile(); }
};

class TidewellProgramTest : public TTidewellTree {
 protected:
  void TearDown() override {
    QDesktopServices::unsetUrlHandler("file");
    tHelpController::SetOpenURL(nullptr);
    tHelpController::SetHelpFile(QString());
    TProxyData::SetLoginDialogHook(nullptr);
    TTidewellTree::TearDown();
  }

  // The program's run on the test's installation; pActions on the shown window.
  int Run(const std::function<void(TFoTidewell&)>& pActions) {
    return RunTidewellProgram(
        Args(),
        [&](TFoTidewell& pForm) {
          EXPECT_TRUE(pForm.isVisible());
          pActions(pForm);
          return 0;
        },
        [this](tTidewell& pTidewell) { SetUpTidewell(pTidewell); });
  }

  bool MenderbyStarted() { return WaitForLines(vArgsFile).contains(QStringLiteral("/StartPatcherBailiff")); }

  TOpenedPages vOpened;
};

TEST_F(TidewellProgramTest, TheStartButtonDownloadsAndHandsTheInstallationToMenderby) {
  OfferSoftware();
  EXPECT_EQ(Run([](TFoTidewell& pForm) {
              ASSERT_EQ(pForm.UpdateStartType(), ustDownload);
              ASSERT_TRUE(pForm.btStart->isVisible());
              pForm.btStart->click();
              // The installation followed unasked and the tool ended.
              EXPECT_FALSE(pForm.isVisible());
            }),
            0);
  EXPECT_EQ(testsupport::readFile(vStorage + "Program/TQ55_1.1000.ZIP"), SoftwarePackage());
  EXPECT_TRUE(MenderbyStarted());
}

TEST_F(TidewellProgramTest, AnImportedPackageIsOfferedAtTheEnd) {
  const QString lFile = vRoot + "medium/TQ55_1.1000.ZIP";
  ASSERT_TRUE(Write(lFile, SoftwarePackage()));
  QString lQuestion;
  EXPECT_EQ(Run([&](TFoTidewell& pForm) {
              EXPECT_EQ(pForm.UpdateStartType(), ustNone);
              pForm.SetOpenDialog([&] { return lFile; });
              pForm.pcOnlineOffline->setCurrentWidget(pForm.tsOffline);
              ASSERT_TRUE(pForm.btImport->isVisible());
              pForm.btImport->click();
              EXPECT_EQ(pForm.UpdateStartType(), ustInstallation);
              WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
                lQuestion = pBox->LaMessage->text();
                pBox->btButton1->click();
              });
              pForm.btEnd->click();
              EXPECT_FALSE(pForm.isVisible());
            }),
            0);
  EXPECT_EQ(lQuestion, "Möchten Sie jetzt lokal vorhandene Updates installieren?");
  EXPECT_EQ(testsupport::readFile(vStorage + "Program/TQ55_1.1000.ZIP"), SoftwarePackage());
  EXPECT_TRUE(MenderbyStarted());
}

TEST_F(TidewellProgramTest, AProxyThatNeedsALoginAsksInTheLoginDialog) {
  testsupport::TTestProxy lProxy{"proxyuser", "Geheim-7QX2"};
  ASSERT_TRUE(lProxy.Start());
  const QString lAddress = QStringLiteral("127.0.0.1:%1").arg(lProxy.Port());
  SetUserSetting("Internet/Proxy/SET", "1");
  SetUserSetting("Internet/Proxy/HTTP", lAddress);
  SetUserSetting("Internet/Proxy/HTTPS", lAddress);
  SetUserSetting("Internet/Proxy/WithLogin", "1");
  OfferSoftware();
  int lAsked = 0;
  // Started without /PL: the login of the first transfer is asked for, once.
  WhenModal<TFoLoginDialog>([&](TFoLoginDialog* pDialog) {
    ++lAsked;
    pDialog->edLogin->setText("proxyuser");
    pDialog->edPassword->setText("Geheim-7QX2");
    pDialog->btLogin->click();
  });
  EXPECT_EQ(Run([](TFoTidewell& pForm) {
              EXPECT_EQ(pForm.ReleaseMsg(), rmOK);
              EXPECT_EQ(pForm.UpdateStartType(), ustDownload);
            }),
            0);
  EXPECT_EQ(lAsked, 1);
  EXPECT_GT(lProxy.ForwardedCount(), 0);
  lProxy.Stop();
}

TEST_F(TidewellProgramTest, HelpOpensTheWindowsTopicAlsoFromTheProxyDialog) {
  const QString lHelp = vProgram + "Common/Help/DE/";
  ASSERT_TRUE(Write(lHelp + "TQ55.html", "<html>Inhalt</html>"));
  ASSERT_TRUE(Write(lHelp + "3200.html", "<html>Updatecenter</html>"));
  QDesktopServices::setUrlHandler("file", &vOpened, "open");
  EXPECT_EQ(Run([](TFoTidewell& pForm) {
              pForm.btHelp->click();
              ASSERT_TRUE(pForm.btProxySettings->isEnabled());
              WhenModal<TFoProxySettings>([](TFoProxySettings* pDialog) {
                pDialog->btHelp->click();
                pDialog->btCancel->click();
              });
              pForm.btProxySettings->click();
            }),
            0);
  EXPECT_EQ(vOpened.vFiles, QStringList({lHelp + "3200.html", lHelp + "3200.html"}));
}

}  // namespace

#include "TidewellProgram_test.moc"
