// Crossfold as its main runs it, on a generated demo installation: the
// dialog's help opens its topic in the browser and closing the dialog ends
// the message loop; on a network start the data start's question about a
// local copy comes in the message box.
#include "migration/app/CrossfoldProgram.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "CrossfoldDemoSupport.h"
#include "ModalHelper.h"
#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"
#include "migration/ui/FoLog.h"
#include "migration/ui/FoMigrationDialog.h"

namespace {

// Receives the pages the help opens in the browser.
class TOpenedPages : public QObject {
  Q_OBJECT

 public:
  QStringList vFiles;

 public slots:
  void open(const QUrl& pURL) { vFiles << pURL.toLocalFile(); }
};

class CrossfoldProgramTest : public crossfoldtest::TCrossfoldDemo {
 protected:
  void TearDown() override {
    QDesktopServices::unsetUrlHandler("file");
    tHelpController::SetOpenURL(nullptr);
    tHelpController::SetHelpFile(QString());
    TCrossfoldDemo::TearDown();
  }

  // The program's run on the scratch folders; pRun while the dialog is open.
  int Run(const std::function<int(TMigrationMainController&, TFoMigrationDialog&)>& pRun) {
    return RunCrossfold(
        vLog, {QStringLiteral("PATH=") + vLayout->programDir},
        [&](TMigrationMainController& pMain) {
          auto* lDialog = dynamic_cast<TFoMigrationDialog*>(&pMain.MigrationController()->Dialog());
          EXPECT_TRUE(lDialog && lDialog->isVisible());
          return lDialog ? pRun(pMain, *lDialog) : 2;
        },
        [this](TMigrationMainHooks& pHooks) { OnScratchFolders(pHooks); });
  }

  TFoLog vLog;
  TOpenedPages vOpened;
};

TEST_F(CrossfoldProgramTest, HelpOpensTheDialogsTopicAndClosingEndsTheProgram) {
  for (const char* lLanguage : {"DE", "EN"}) {
    const QString lFolder = vLayout->program(QStringLiteral("Common/Help/%1/").arg(lLanguage));
    ASSERT_TRUE(testsupport::writeFile(lFolder + "TQ55.html", "<html>Inhalt</html>"));
    ASSERT_TRUE(testsupport::writeFile(lFolder + "3061.html", "<html>Datenübernahme</html>"));
  }
  QDesktopServices::setUrlHandler("file", &vOpened, "open");
  bool lTimedOut = false;
  const int lResult = Run([&](TMigrationMainController& pMain, TFoMigrationDialog& pDialog) {
    pDialog.btnHelp->click();
    // Closing is refused while the search warm-up runs.
    WaitForWarmUp(*pMain.BaseDataController());
    QTimer::singleShot(0, pDialog.btnClose, &QPushButton::click);
    QTimer lGuard;
    lGuard.setSingleShot(true);
    QObject::connect(&lGuard, &QTimer::timeout, [&] {
      lTimedOut = true;
      QCoreApplication::exit(3);
    });
    lGuard.start(20000);
    return QApplication::exec();
  });
  EXPECT_FALSE(lTimedOut);
  EXPECT_EQ(lResult, 0);
  ASSERT_EQ(vOpened.vFiles.size(), 1);
  EXPECT_TRUE(vOpened.vFiles[0].startsWith(vLayout->program(QStringLiteral("Common/Help/"))))
      << vOpened.vFiles[0].toStdString();
  EXPECT_TRUE(vOpened.vFiles[0].endsWith(QStringLiteral("/3061.html"))) << vOpened.vFiles[0].toStdString();
}

TEST_F(CrossfoldProgramTest, ANetworkStartAsksForALocalCopyInTheMessageBox) {
  ASSERT_TRUE(
      testsupport::writeFile(vScratch + QStringLiteral("/mounts"),
                             "/dev/sda1 / ext4 rw 0 0\nsrv:/export " + vScratch.toUtf8() + " nfs rw 0 0\n"));
  QString lQuestion;
  WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
    lQuestion = pBox->LaMessage->text();
    // No: the data is read where it lies.
    pBox->btButton2->click();
  });
  EXPECT_EQ(Run([](TMigrationMainController& pMain, TFoMigrationDialog&) {
              WaitForWarmUp(*pMain.BaseDataController());
              return 0;
            }),
            0);
  EXPECT_TRUE(lQuestion.endsWith(QStringLiteral("Möchten Sie dies jetzt durchführen?")))
      << lQuestion.toStdString();
}

}  // namespace

#include "CrossfoldProgram_test.moc"
