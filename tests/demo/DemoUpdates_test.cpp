// The demo's update history and update storage, read back through the
// update classes as the update check reads them.
#include "demo/DemoUpdates.h"

#include "DemoTestSupport.h"
#include "foundation/settings/LMRPathController.h"
#include "shell/LMRUpdateController.h"
#include "update-tools/CheckedPackages.h"

using namespace demotest;

namespace {

// The keys are taken in list order, so the comparisons below fix the order of the updates as well
// as their number.
QStringList Keys(const auto& pList) {
  QStringList tKeys;
  for (int i = 0; i < pList.Count(); ++i) tKeys << pList[i]->GetKey(true);
  return tKeys;
}

// Each test gets its own home folder, paths and controller, while the generated installation is
// shared by all of them and is only read here.
class DemoUpdatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const TDemoLayout& tL = installation();
    TLMRSpecialFolders tSpecial;
    // Both application data folders point into the temporary directory, which keeps the tests away
    // from those of the account they run under. They are set before Init(), and the release
    // version after it.
    tSpecial.vLocalAppData = vHome.path() + QLatin1Char('/');
    tSpecial.vCommonAppData = vHome.path() + QLatin1Char('/');
    tSpecial.vUserName = QStringLiteral("demo");
    vPaths.SetSpecialFolders(tSpecial);
    ASSERT_TRUE(vPaths.Init(tL.programDir)) << vPaths.LastError().toStdString();
    vPaths.SetVersion(QString::fromLatin1(kDemoRelease));
  }
  QTemporaryDir vHome;
  TLMRPathController vPaths;
  tLMRUpdateController vController{QString::fromLatin1(kDemoSoftwareType)};
};

TEST_F(DemoUpdatesTest, InstalledVersionsWithTextsInEveryLanguage) {
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(vPaths));
  const tInstalledUpdateList& tInstalled = vController.InstalledUpdates();
  // The configurators of the common configurators folder count as installed.
  EXPECT_EQ(Keys(tInstalled), QStringList({"STQ55_01.0000", "DCKV2501_01.0000", "DCKV2501_01.1000",
                                           "DCKV2501BILDER_01.0200", "DCKV2501PREISE_01.0500",
                                           "CCGEARSEL_01.0000", "CKABELRECHNER_01.0000"}));
  // The add-on is found by its own name beside the base data: "PREISE" picks the entry with the
  // key DCKV2501PREISE_01.0500.
  const tUpdateInfo* tPrices = tInstalled.FindLast(utData, "KV2501", true, "PREISE");
  ASSERT_NE(tPrices, nullptr);
  EXPECT_EQ(tPrices->GetText("DE"), QString::fromUtf8("Preisänderungen zum 1. März"));
  EXPECT_EQ(tPrices->GetText("EN"), "Price changes as of 1 March");
  // Asking for FR gives neither the German nor the English text but a third one with the name and
  // version.
  EXPECT_EQ(tPrices->GetText("FR"), "Prices 1.05");
  // Four of the keys above belong to the KV2501 data, yet they count as one release.
  EXPECT_EQ(tInstalled.GetReleaseCount(utData), 1);
}

TEST_F(DemoUpdatesTest, StorageHoldsOnePackageOfEachKindAboveTheInstalledVersions) {
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(vPaths));
  ASSERT_TRUE(vController.BuildLocalUpdatesList(vPaths));
  const tLocalUpdateList& tLocal = vController.LocalUpdates();
  // Each package is one step above what is installed: 1.1000 over 1.0000 for the software, 1.2000
  // over 1.1000 for the data, 2.0000 over 1.0000 for the configurator.
  ASSERT_EQ(Keys(tLocal), QStringList({"SCTQ55_01.1000", "DDKV2501_01.2000", "CRGEARSEL_02.0000"}));
  ASSERT_EQ(tLocal[1]->PreRequisiteCount(), 1);
  // The data package asks for version 1.1000, which is among the installed keys, so it is due
  // together with the other two.
  EXPECT_EQ(tLocal[1]->Prerequisite(0)->GetKey(true), "DKV2501_01.1000");
  const auto tDue = vController.CreateUpdateInstallList();
  ASSERT_TRUE(tDue);
  EXPECT_EQ(tDue->Count(), 3);

  // The names stand in the order of the keys checked above, as the loop pairs them by index.
  const QStringList tFirstFiles{"Common/Texts/ReleaseNotes_1.1.txt", "DIFF.Articles.mdb", "GearSel.ini"};
  for (int i = 0; i < tLocal.Count(); ++i) {
    tUpdateZIPHandle tHandle;
    ASSERT_TRUE(tHandle.Init(tLocal[i]->ZIPPath()));
    EXPECT_FALSE(tHandle.UpdateInfo().GetText("DE").isEmpty());
    // A language that no package knows must still give some text.
    EXPECT_FALSE(tHandle.UpdateInfo().GetText("XX").isEmpty());
    ASSERT_TRUE(tHandle.GenerateFilelist());
    // This has to stop the test on an empty list, because the next line reads the first element.
    ASSERT_FALSE(tHandle.FileList().empty());
    EXPECT_EQ(tHandle.FileList()[0]->PathInZIP(), tFirstFiles[i]);
    // Every installed file is listed with its checksum.
    const QMap<QString, QByteArray> tEntries = readZip(tLocal[i]->ZIPPath());
    for (const auto& tFile : tHandle.FileList())
      EXPECT_TRUE(tEntries.value("Checksum.dat").contains(tFile->PathInZIP().toUtf8()));
  }
}

TEST_F(DemoUpdatesTest, TheUpdateListAndTheCheckedRecordCarryEachPackagesDigest) {
  const QString tStorage = installation().allUsersDir + "/Updates/";
  pugi::xml_document tList;
  ASSERT_TRUE(tList.load_file(QFile::encodeName(tStorage + "UpdatesV3.XML").constData()));
  TCheckedPackageList tChecked;
  // The record lies in the folder of the account that really runs the test, not of the "demo" user
  // the fixture sets.
  const QString tRecord =
      installation().usersDir + "/" + TLMRSpecialFolders::FromSystem().vUserName + "/CheckedPackages.lst";
  ASSERT_TRUE(tChecked.Load(tRecord));
  EXPECT_EQ(testsupport::fileMode(tRecord), 0600);
  const std::pair<const char*, QString> tPackages[] = {{"software", "Program/TQ55_1.1000.ZIP"},
                                                       {"data", "Data/KV2501/KV2501_1.2000.ZIP"},
                                                       {"configurator", "Conf/GEARSEL/GEARSEL_2.0000.ZIP"}};
  for (const auto& [tSection, tPath] : tPackages) {
    SCOPED_TRACE(tPath.toStdString());
    // The digest is computed anew from the package itself, then compared with both the list and
    // the record. An empty one stops the test, since a missing attribute also reads as empty and
    // would match it.
    const QByteArray tDigest = FileSHA256(tStorage + tPath);
    ASSERT_FALSE(tDigest.isEmpty());
    // pugixml returns empty nodes for missing children, so this chain needs no checks in between.
    // It takes the first entry of the section.
    const pugi::xml_node tEntry = tList.child("updates").child(tSection).child("entry");
    EXPECT_EQ(QByteArray(tEntry.attribute("digest").value()), tDigest);
    EXPECT_TRUE(QString::fromUtf8(tEntry.child("path").text().get()).endsWith("/updates/" + tPath));
    // The record knows a package by its bare file name, such as TQ55_1.1000.ZIP, together with its
    // size and digest.
    EXPECT_TRUE(tChecked.Contains(QFileInfo(tPath).fileName(), QFileInfo(tStorage + tPath).size(), tDigest));
  }
}

TEST_F(DemoUpdatesTest, ReleaseVersionFileAsThePatcherWritesIt) {
  QFile tFile(installation().release("Version.info"));
  ASSERT_TRUE(tFile.open(QIODevice::ReadOnly));
  // The bytes are compared exactly: the file starts with an empty line, uses CR LF and has no line
  // end after the last version. It is opened without text mode, so the line ends are not
  // converted.
  EXPECT_EQ(tFile.readAll(), "\r\n1.000\r\n1.100");
}

}  // namespace
