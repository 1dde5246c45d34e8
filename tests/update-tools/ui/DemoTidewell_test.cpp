// The update tool on a generated demo installation, end to end: the demo's
// packages lie on a local HTTPS server and the saved list names them there;
// Tidewell /UPDTEST downloads and checks them and hands the installation to
// a fresh copy of the built Menderby, whose run (driven here through its
// window) installs them; Tidewell then lists the new versions.
#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include "LogCapture.h"
#include "ModalHelper.h"
#include "PatcherTestSupport.h"
#include "ScratchBaseDataController.h"
#include "TestServers.h"
#include "TidewellTestSupport.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoUpdates.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/ui/FoMessageBox.h"
#include "update-tools/ui/FoTQ55Patcher.h"

using namespace patchertest;
using namespace tidewelltest;

namespace {

// Takes one demo installation through three stages that depend on each other. First the packages
// are moved from the local storage to a test server and a Tidewell object downloads them; its
// program starter only records the program and arguments. Those recorded arguments then drive a
// patcher object and its form in this same process. Last, a second Tidewell object must find
// nothing to do, and the main program's data initialisation must succeed on the result. The CA
// file and the converter's folder and helper are set through static calls, so the test resets them
// before it ends.
TEST(DemoTidewellTest, TheDemosPackagesComeFromTheServerAndMenderbyInstallsThem) {
  QTemporaryDir lDir;
  const QString lBin = lDir.path() + "/bin/";
  ASSERT_TRUE(WriteFile(lBin + "Lumora", VersionScript("1.0"), 0755));
  ASSERT_TRUE(QFile::copy(QStringLiteral(LUMORA_MENDERBY), lBin + "Menderby"));
  TDemoOptions lOptions;
  lOptions.articles = 200;
  lOptions.programsDir = lBin;
  // The customer database template the build puts beside the programs.
  lOptions.customerTemplate = QFileInfo(QStringLiteral(LUMORA_MENDERBY)).path() + "/CustomerData.mdb";
  QString lError;
  ASSERT_TRUE(DemoGenerateInstallation(lDir.path() + "/demo", lOptions, &lError)) << lError.toStdString();
  const TDemoLayout lLayout(lDir.path() + "/demo");
  const QString lStorage = lLayout.allUsersDir + "/Updates/";

  // The packages move to the server; the storage keeps the list, which
  // names them there.
  std::map<std::string, std::string> lFiles;
  // The map key is the request path, for example /updates/NAME.ZIP. Removing the local file
  // matters as much as serving it: with the package still in the storage there would be nothing to
  // download.
  for (const QString& lPackage : FindFiles(lStorage, "*.ZIP")) {
    lFiles["/updates/" + lPackage.toStdString()] = testsupport::readFile(lStorage + lPackage).toStdString();
    ASSERT_TRUE(QFile::remove(lStorage + lPackage));
  }
  ASSERT_EQ(lFiles.size(), 3u);
  for (const QString& lList : FindFiles(lLayout.usersDir, "CheckedPackages.lst"))
    ASSERT_TRUE(QFile::remove(lLayout.usersDir + "/" + lList));
  // Issued for the loopback address, under which the server is reached. The server gets a pointer
  // to the certificate and its handler refers to lFiles, so both are declared before it and
  // outlive it.
  testsupport::TTestCertificate lCertificate = testsupport::TTestCertificate::Make("IP:127.0.0.1");
  testsupport::TTestHttpServer lServer(
      [&](const testsupport::THttpRequest& pRequest) {
        // The lookup is exact, so a request for anything but one of the three packages gets a 404.
        const auto it = lFiles.find(pRequest.vTarget);
        return it == lFiles.end() ? testsupport::THttpReply::Text(404, "Not Found", "")
                                  : testsupport::THttpReply::Text(200, "OK", it->second);
      },
      &lCertificate);
  ASSERT_TRUE(lServer.Start());
  ASSERT_TRUE(lCertificate.WriteCertFile((lDir.path() + "/ca.pem").toStdString()));
  // Makes the downloader accept the test server's certificate; it applies to the class, not to one
  // object, and is undone after the server stops.
  TWinInetDownload::SetCAFile(lDir.path() + "/ca.pem");
  QByteArray lList = testsupport::readFile(lStorage + "UpdatesV3.XML");
  // Only the base address is exchanged. The rest of each package address stays and must match the
  // /updates/ keys of the map.
  lList.replace(kDemoSecureServiceBase, lServer.Url("").c_str());
  ASSERT_TRUE(WriteFile(lStorage + "UpdatesV3.XML", lList, 0644));

  TLMRSpecialFolders lSpecial = TLMRSpecialFolders::FromSystem();
  lSpecial.vLocalAppData = lDir.path() + "/home/";
  lSpecial.vCommonAppData = lSpecial.vLocalAppData;
  const QStringList lArgs{"/Path:" + lLayout.programDir, "/UPDTEST", "/LAISO:EN"};
  QString lStarted;
  QStringList lPatcherArgs;
  {
    // The block ends the life of this Tidewell before Menderby's run starts on the same
    // installation; only the recorded program and arguments outlive it.
    TRecordingTidewellView lView;
    tTidewell lTidewell(&lView, lArgs);
    lTidewell.SetSpecialFolders(lSpecial);
    lTidewell.SetNetworkListManager(std::make_unique<TNetworkListManagerWrapper>(nullptr));
    // Starts no process and reports success, so Tidewell goes on as after a real start.
    lTidewell.SetProgramStarter([&](const QString& pProgram, const QStringList& pArgs) {
      lStarted = pProgram;
      lPatcherArgs = pArgs;
      return true;
    });
    ASSERT_TRUE(lTidewell.Init());
    EXPECT_EQ(lView.UpdateStartType(), ustDownload);
    EXPECT_EQ(lView.vUpdateInfo, "3 updates must be downloaded to bring your TQ 55 up to date.");
    // Runs what the start button would run. Download and hand-over are finished when it returns,
    // as the checks directly below rely on it.
    lView.vStart();
    EXPECT_EQ(lView.vMessages, QStringList());
    EXPECT_TRUE(lView.vClosed);
  }
  // One request for each package: none was fetched twice, and the update list was not requested
  // from this server.
  EXPECT_EQ(lServer.RequestCount(), 3);
  ASSERT_FALSE(lStarted.isEmpty());
  EXPECT_EQ(lStarted, lStorage + "Menderby");
  // Compared byte for byte with the built program, so the hand-over must use a complete and
  // current copy.
  EXPECT_EQ(testsupport::readFile(lStarted), testsupport::readFile(LUMORA_MENDERBY));

  // Menderby's run with the arguments Tidewell gave it.
  {
    TFoTQ55Patcher lForm;
    TTQ55Patcher lPatcher(&lForm, lPatcherArgs);
    lPatcher.SetSpecialFolders(lSpecial);
    lPatcher.SetProgramStarter([](const QString&) { return true; });
    ASSERT_TRUE(lPatcher.Init());
    lForm.ShowPatcher();
    // Confirms the replace warning; it is registered first because InstallUpdates does not return
    // while the box is open.
    WhenModal<TFoMessageBox>([](TFoMessageBox* pBox) { pBox->btButton1->click(); });
    lPatcher.InstallUpdates();
    lForm.InstallationEnded();
    ASSERT_GT(lForm.LiWorkflow->count(), 0);
    EXPECT_EQ(lForm.LiWorkflow->item(lForm.LiWorkflow->count() - 1)->text(), "All updates were installed");
  }
  EXPECT_EQ(FindFiles(lLayout.root, "*.~~") + FindFiles(lLayout.root, "*.RUNNING"), QStringList());

  // Started again, the tool lists the new versions and nothing to do.
  TRecordingTidewellView lView;
  // A new object with the same arguments reads the installation afresh, so nothing remembered from
  // the download run can hide a failed update.
  tTidewell lTidewell(&lView, lArgs);
  lTidewell.SetSpecialFolders(lSpecial);
  lTidewell.SetNetworkListManager(std::make_unique<TNetworkListManagerWrapper>(nullptr));
  ASSERT_TRUE(lTidewell.Init());
  EXPECT_EQ(lView.UpdateStartType(), ustNone);
  EXPECT_EQ(lView.vUpdateInfo, "Your TQ 55 is up to date.");
  // The sub-release lines follow the data release.
  EXPECT_EQ(lView.Statuses(),
            (QStringList{"1|TQ 55|0|1.1000|1.1000", "2|KV2501|0|1.2000|1.2000",
                         "2|KV2501 BILDER|0|1.0200|1.0200", "2|KV2501 PREISE|0|1.0500|1.0500",
                         "3|GEARSEL|0|2.0000|2.0000", "3|KABELRECHNER|0|1.0000|1.0000"}));
  lServer.Stop();
  TWinInetDownload::SetCAFile(QString());

  // The main program starts on the updated installation.
  tAccessConverter::SetCacheFolder(lDir.path() + "/AccessCopies");
  tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  {
    // A mount table with a single local root file system keeps the result independent of the
    // mounts of the machine running the test.
    ASSERT_TRUE(WriteFile(lDir.path() + "/mounts", "/dev/sda1 / ext4 rw 0 0\n"));
    TLMRSpecialFolders lRootFolders;
    lRootFolders.vLocalAppData = lDir.path() + "/local/";
    lRootFolders.vCommonAppData = lDir.path() + "/common/";
    lRootFolders.vUserName = QStringLiteral("tester");
    auto lRoot =
        TLMRBaseDataController::Create<TScratchBaseDataController>(lRootFolders, lDir.path() + "/mounts");
    TLMRStartUpUI lUI;
    // Answers each start-up question with the same value, so no dialog waits for a user.
    lUI.AskYesNo = [](const QString&, const QString&, const QStringList&) { return 6; };
    lRoot->SetStartUpUI(lUI);
    ASSERT_TRUE(lRoot->InitSW(lLayout.programDir + "/", false));
    lRoot->SetCurrentGUILanguage(QString());
    lRoot->PathController()->SetVersion(kDemoRelease);
    EXPECT_TRUE(RunDataInitialisation(*lRoot));
  }
  // Delivers events still queued from the block above before the converter's settings are taken
  // back.
  QCoreApplication::sendPostedEvents();
  tAccessConverter::SetCacheFolder(QString());
  tAccessConverter::SetHelperPath(QString());
}

}  // namespace
