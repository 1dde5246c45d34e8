// Menderby's window installing the waiting packages of a generated demo
// installation: a software copy, a difference database for Articles.mdb
// and a configurator that replaces its folder.
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "ModalHelper.h"
#include "PatcherTestSupport.h"
#include "demo/DemoInstallation.h"
#include "demo/DemoUpdates.h"
#include "foundation/ui/FoMessageBox.h"
#include "update-tools/ui/FoTQ55Patcher.h"

using namespace patchertest;

namespace {

// Generates a demo installation in a temporary folder, runs the patcher on it through the real
// form and reads the results back from disk. The patcher reports to the form it is given, and the
// calls keep a fixed order: special folders and program starter first, then Init, ShowPatcher,
// InstallUpdates and InstallationEnded. A handler registered beforehand answers the replace
// warning, since nobody sits at the window. The checks then cover the form's last line, the
// installed versions, the article database, the configurator folder and leftover files.
TEST(DemoPatcherTest, TheDemosPackagesInstallThroughTheWindow) {
  QTemporaryDir lDir;
  const QString lBin = lDir.path() + "/bin/";
  ASSERT_TRUE(WriteFile(lBin + "Lumora", VersionScript("1.0"), 0755));
  ASSERT_TRUE(QFile::copy(QStringLiteral(LUMORA_MENDERBY), lBin + "Menderby"));
  TDemoOptions lOptions;
  lOptions.articles = 200;
  lOptions.programsDir = lBin;
  QString lError;
  ASSERT_TRUE(DemoGenerateInstallation(lDir.path() + "/demo", lOptions, &lError)) << lError.toStdString();
  const TDemoLayout lLayout(lDir.path() + "/demo");
  EXPECT_EQ(testsupport::fileMode(lLayout.program("Patcher/Menderby")),
            testsupport::fileMode(LUMORA_MENDERBY));
  const QString lArticles = lLayout.releaseDB(kDemoArticlesDB);
  // Counted before the merge, so the check at the end has a value to differ from. The connection
  // is a temporary and is destroyed with this statement, before the patcher opens anything.
  const QStringList lPricesBefore =
      mergetest::TConnection(lArticles, true).Rows("SELECT count(*) FROM Data_ArticlePrices2");

  TFoTQ55Patcher lForm;
  TPatcherStart lStart;
  lStart.vCaller = lLayout.program("Lumora");
  lStart.vProgramPath = lLayout.programDir;
  lStart.vRelease = kDemoRelease;
  lStart.vLangISO = "EN";
  TTQ55Patcher lPatcher(&lForm, PatcherArguments(lStart));
  TLMRSpecialFolders lSpecial = TLMRSpecialFolders::FromSystem();
  // Overrides the system's folders, so the run keeps its per-user and common data below the
  // temporary folder.
  lSpecial.vLocalAppData = lDir.path() + "/home/";
  lSpecial.vCommonAppData = lSpecial.vLocalAppData;
  lPatcher.SetSpecialFolders(lSpecial);
  lPatcher.SetProgramStarter([](const QString&) { return true; });
  ASSERT_TRUE(lPatcher.Init());
  lForm.ShowPatcher();
  QString lWarning;
  // Has to be registered before InstallUpdates: the modal box blocks that call until its button is
  // clicked. The text is copied out and checked afterwards.
  WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
    lWarning = pBox->LaMessage->text();
    pBox->btButton1->click();
  });
  lPatcher.InstallUpdates();
  lForm.InstallationEnded();
  ASSERT_TRUE(lForm.grab().save(testsupport::artefactDir() + QStringLiteral("/FoTQ55Patcher.png")));

  EXPECT_TRUE(lWarning.startsWith("Caution: the update deletes the content of the folder "))
      << lWarning.toStdString();
  ASSERT_GT(lForm.LiWorkflow->count(), 0);
  EXPECT_EQ(lForm.LiWorkflow->item(lForm.LiWorkflow->count() - 1)->text(), "All updates were installed");
  EXPECT_EQ(lForm.windowTitle(), "TQ 55 update");
  EXPECT_EQ(lForm.btStart->text(), "Start TQ 55");

  tLMRUpdateController lUpdates(kDemoSoftwareType);
  ASSERT_TRUE(lUpdates.BuildInstalledUpdatesList(lPatcher.PathController()));
  QStringList lInstalled;
  for (int i = 0; i < lUpdates.InstalledUpdates().Count(); ++i)
    lInstalled << lUpdates.InstalledUpdates()[i]->GetKey(true);
  // Tests for membership, not equality, because the demo installation may list further installed
  // updates.
  for (const char* lKey : {"SCTQ55_01.1000", "DDKV2501_01.2000", "CRGEARSEL_02.0000"})
    EXPECT_TRUE(lInstalled.contains(lKey)) << lKey << " in " << lInstalled.join(' ').toStdString();

  mergetest::TConnection lDB(lArticles, true);
  EXPECT_EQ(mergetest::IntegrityCheck(lArticles), "ok");
  EXPECT_NE(lDB.Rows("SELECT count(*) FROM Data_ArticlePrices2"), lPricesBefore);
  EXPECT_EQ(lDB.Rows("SELECT count(*) FROM sqlite_master WHERE name = 'Data_ArticleCertificates'"),
            QStringList{"1"});
  // The version list holds both versions, the older first, each preceded by a line break and with
  // none at the end.
  EXPECT_EQ(testsupport::readFile(lLayout.dataDir + "/Conf/GEARSEL/Version.info"), "\r\n1.000\r\n2.000");
  EXPECT_TRUE(testsupport::readFile(lLayout.dataDir + "/Conf/GEARSEL/GearSel.ini").contains("Version=2.0"));
  EXPECT_TRUE(QFileInfo::exists(lLayout.program("Common/Texts/ReleaseNotes_1.1.txt")));
  // Both searches are joined, so one leftover file of either kind fails the check and is named in
  // its message.
  EXPECT_EQ(FindFiles(lLayout.root, "*.~~") + FindFiles(lLayout.root, "*.RUNNING"), QStringList());
}

}  // namespace
