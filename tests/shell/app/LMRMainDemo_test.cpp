// Lumora's application object on a generated demo installation: a plain
// start reaches the catalogue window without asking anything, and Yes to
// the end question ends the message loop; a start with UPDTEST finds the
// stored updates, asks, and starts a recording stand-in of the update tool.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include "LogCapture.h"
#include "MainTestSupport.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/settings/SettingsController.h"
#include "shell/app/CatalogWindow.h"

using namespace maintest;

namespace {

// A root on the demo installation; with internet detection off, so that
// the update check runs whatever the machine's network.
class TDemoRoot : public TScratchBaseDataController {
 public:
  using TScratchBaseDataController::TScratchBaseDataController;
  // The base result is stored before the setting is written and returned unchanged, so the extra
  // write cannot turn a failed data start into a good one.
  bool InitData() override {
    const bool lResult = TScratchBaseDataController::InitData();
    if (vDetectionOff) SettingsController()->SetValue("Catalog/InternetAutoDetection", "0", shcUserdata);
    return lResult;
  }
  // InitData reads this flag, so it has to be set between creating the root and starting the
  // application; the factory in Main does that.
  bool vDetectionOff = false;
};

// The demo installation is generated once and shared by the tests of the suite, while each test
// has its own scratch folder for settings, copies and the mount table. A file that a test writes
// into the shared program folder stays there for the tests after it.
class LMRMainDemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sDir = new QTemporaryDir();
    QProcess lGen;
    lGen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lGen.start(LUMORA_DEMO_GEN, {sDir->path() + "/demo/"});
    // The generator gets up to 600000 ms, which is ten minutes, and must also exit with 0. Its
    // error output is forwarded, so the reason for a failure appears in the test's own output.
    ASSERT_TRUE(lGen.waitForFinished(600000) && lGen.exitCode() == 0) << "the demo generator failed";
  }
  static void TearDownTestSuite() {
    // Deleting the QTemporaryDir also removes the generated installation from the disk.
    delete sDir;
    sDir = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(vScratch.isValid());
    vRoot = vScratch.path() + "/";
    vProgram = sDir->path() + "/demo/Program/";
    // This one-line mount table is what the root is given in Main, so the drives it sees do not
    // depend on the machine.
    ASSERT_TRUE(testsupport::writeFile(vRoot + "mounts", "/dev/sda1 / ext4 rw 0 0\n"));
    // Both converter settings are static and outlive the test. TearDown therefore empties them
    // again, otherwise the next user would be pointed at a scratch folder that no longer exists.
    tAccessConverter::SetCacheFolder(vRoot + "AccessCopies");
    tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  }
  void TearDown() override {
    tAccessConverter::SetCacheFolder(QString());
    tAccessConverter::SetHelperPath(QString());
  }
  // Builds the application object with PATH set to the demo's program folder, followed by the
  // test's own arguments. The root factory copies pDetectionOff but reads vRoot through the
  // fixture, so the fixture must outlive the call.
  std::unique_ptr<TTestMain> Main(const QStringList& pArguments, bool pDetectionOff) {
    auto lMain =
        TLMRMain::Create<TTestMain>(nullptr, QStringList{"PATH=" + vProgram} + pArguments, [=, this] {
          TLMRSpecialFolders lSpecial;
          lSpecial.vLocalAppData = vRoot + "local/";
          lSpecial.vCommonAppData = vRoot + "common/";
          lSpecial.vUserName = "tester";
          auto lRoot = TLMRBaseDataController::Create<TDemoRoot>(lSpecial, vRoot + "mounts");
          lRoot->vDetectionOff = pDetectionOff;
          return std::unique_ptr<TLMRBaseDataController>(std::move(lRoot));
        });
    // The real catalogue window is used here instead of a fake one. It takes the root by
    // reference, so the root must exist before a window is built and must outlive it.
    lMain->FWindow = [](TLMRMain& pMain) {
      return std::make_unique<TLMRProgramCatalogWindow>(*pMain.BaseDataController());
    };
    return lMain;
  }

  static QTemporaryDir* sDir;
  QTemporaryDir vScratch;
  QString vRoot;
  QString vProgram;
};

QTemporaryDir* LMRMainDemoTest::sDir = nullptr;

TEST_F(LMRMainDemoTest, APlainStartReachesTheWindowAndYesToTheEndQuestionEndsTheLoop) {
  auto lMain = Main({}, false);
  bool lShown = false;
  // The zero timer fires once exec is running, so the window is examined and closed from inside
  // the message loop. Closing it brings up the end question, and the Yes to it is what lets exec
  // return.
  lMain->FLoop = [&] {
    QTimer::singleShot(0, [&] {
      ASSERT_EQ(lMain->HandlerList().size(), 1u);
      QWidget* lForm = lMain->HandlerList().front()->Form();
      ASSERT_TRUE(lForm);
      lShown = lForm->isVisible();
      lForm->grab().save(testsupport::artefactDir() + "/LumoraCatalogWindow.png");
      lForm->close();
    });
    return QApplication::exec();
  };
  TLogCapture lLog;
  EXPECT_EQ(lMain->Run(), 0);
  EXPECT_TRUE(lShown);
  EXPECT_TRUE(lLog.Has("Data Initialisation OK"));
  // Detection was left on in this test, so the connection check must have left its line in the
  // log.
  EXPECT_FALSE(lLog.With("Check Online Connection\t").isEmpty());
  // Nothing was asked but the end question.
  ASSERT_EQ(lMain->vBoxes.size(), 1u);
  EXPECT_EQ(lMain->vBoxes[0].vCaptions.size(), 2);
  EXPECT_TRUE(lMain->HandlerList().empty());
  // The root is still there after Run has returned, which is why the title can be read here.
  EXPECT_EQ(lMain->BaseDataController()->CatalogTitle(), "Korvane Katalog 2025/1 (Demo)");
}

TEST_F(LMRMainDemoTest, UPDTESTAsksAndStartsTheUpdateTool) {
  // A stand-in of the update tool in the program folder.
  ASSERT_TRUE(testsupport::writeFile(vProgram + "Tidewell", "#!/bin/sh\nexit 0\n"));
  ASSERT_TRUE(
      QFile::setPermissions(vProgram + "Tidewell", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  auto lMain = Main({"UPDTEST"}, true);
  // With this off a start is recorded in vStarted and no process is launched.
  lMain->vStartForReal = false;
  TLogCapture lLog;
  const bool lStarted = lMain->Init();
  ASSERT_FALSE(lMain->vBoxes.empty());
  // The question about the updates is the last box shown, so boxes before it do not disturb the
  // checks.
  const TShownBox& lQuestion = lMain->vBoxes.back();
  EXPECT_EQ(lQuestion.vTitle, "Katalogaktualisierung");
  EXPECT_TRUE(lQuestion.vText.startsWith("Es sind neue Updates vorhanden."));
  ASSERT_EQ(lMain->vStarted.size(), 1u);
  const TSiblingStart& lStart = lMain->vStarted[0];
  EXPECT_TRUE(lStart.vProgram.endsWith("/Tidewell"));
  EXPECT_TRUE(lStart.vArguments.contains("/RELEASE:KV2501"));
  // Takes the first argument containing /XML: and cuts off those five characters, which leaves the
  // path of the update list. Without such an argument value(0) gives an empty string and the next
  // check fails.
  const QString lList = lStart.vArguments.filter("/XML:").value(0).mid(5);
  EXPECT_TRUE(lList.endsWith("Updates/UpdatesV3.XML"));
  EXPECT_TRUE(QFileInfo::exists(lList));
  // Only installations due: the program ends for the tool.
  EXPECT_EQ(lQuestion.vText.contains("installieren"), !lStarted);
  EXPECT_FALSE(lMain->BaseDataController() == nullptr);
  EXPECT_FALSE(lMain->BaseDataController()->CatalogReleaseIsCurrent());
}

}  // namespace
