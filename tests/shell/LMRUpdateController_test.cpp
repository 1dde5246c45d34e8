// One installation's installed and local updates: the installed list over
// program, release and configurators, the filter built from it, the
// archives of the update storage and the pruning by prerequisites.
#include "shell/LMRUpdateController.h"

#include "UpdateTestSupport.h"

using namespace updatetest;

namespace {

// Builds the section that is appended to a description. The value reads type, release, version, as
// in "DATA,KV2501,1.1", and is inserted as it stands.
QByteArray Prerequisite(const char* pValue) {
  return QByteArray("[PREREQUISITE]\r\nNUMBER1=") + pValue + "\r\n";
}

class LMRUpdateControllerTest : public TUpdateTree {
 protected:
  void SetUp() override {
    TUpdateTree::SetUp();
    // The program has 1.0, the release data 1.1, and the sub-releases PREISE and BILDER have
    // versions of their own, so each needs its own border in the filter.
    ASSERT_TRUE(Write(vProgram + "History/TQ55_1.0.INI", Ini("SOFTWARE", "INSTALLATION", "TQ55", "", "1.0")));
    ASSERT_TRUE(Write(vRelease + "History/KV2501_1.1.INI", Ini("DATA", "", "KV2501", "", "1.1")));
    ASSERT_TRUE(
        Write(vRelease + "History/KV2501_PREISE_1.05.INI", Ini("DATA", "", "KV2501", "PREISE", "1.05")));
    ASSERT_TRUE(
        Write(vRelease + "History/KV2501_BILDER_1.02.INI", Ini("DATA", "", "KV2501", "BILDER", "1.02")));
    // Version 1.0 is known only from this file, while 1.1 also has a description in History. The
    // installed list must still show 1.1 once.
    ASSERT_TRUE(Write(vRelease + "Version.info", "\r\n1.000\r\n1.100"));
    // The configurator has no History folder; its version comes from this file alone.
    ASSERT_TRUE(Write(vConf + "Vexel/Version.info", "2.000"));
  }

  // An archive in the update storage: its description and one file.
  void Archive(const QString& pPath, const QByteArray& pIni, const TEntries& pMore = {}) {
    // completeBaseName cuts only the last suffix, so "KV2501_1.2.ZIP" gives "KV2501_1.2". Cutting
    // at the first dot would lose part of the version.
    TEntries tEntries = {{"History/" + QFileInfo(pPath).completeBaseName() + ".INI", pIni},
                         {"Checksum.dat", "sum"},
                         {"Common/Texts/" + QFileInfo(pPath).completeBaseName() + ".txt", "file"}};
    // Extra entries come last, so a second description is met after the regular one.
    tEntries.insert(tEntries.end(), pMore.begin(), pMore.end());
    ASSERT_TRUE(MakeZip(vStorage + pPath, tEntries));
  }

  tLMRUpdateController vController{"TQ55"};
};

TEST_F(LMRUpdateControllerTest, InstalledListOfProgramReleaseAndConfigurators) {
  // Lies beside the current release folder and must not show up in the list.
  ASSERT_TRUE(Write(vRoot + "Data/KV2502/History/KV2502_9.0.INI", Ini("DATA", "", "KV2502", "", "9.0")));
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  // Program first, then data, then configurators. Within the data the empty sub-release leads,
  // followed by BILDER and PREISE, and the versions rise.
  EXPECT_EQ(Keys(vController.InstalledUpdates()),
            QStringList({"STQ55_01.0000", "DCKV2501_01.0000", "DCKV2501_01.1000", "DCKV2501BILDER_01.0200",
                         "DCKV2501PREISE_01.0500", "CCVEXEL_02.0000"}));

  // A second build starts afresh.
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  // Still six entries: the old ones are dropped, not added to.
  EXPECT_EQ(vController.InstalledUpdates().Count(), 6);

  // An empty Version.info fails the data load and with it the build.
  ASSERT_TRUE(Write(vRelease + "Version.info", ""));
  EXPECT_FALSE(vController.BuildInstalledUpdatesList(*vPaths));
}

TEST_F(LMRUpdateControllerTest, FilterFromInstalledHasLowBordersAtTheHighestVersions) {
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  TLogCapture tLog;
  tUpdateFilterList tFilter;
  tFilter.Add(utData, "OLD", vbtNone, 0, "");  // emptied first
  // Keeps anything logged by the setup above out of the exact comparison below.
  tLog.Clear();
  ASSERT_TRUE(vController.LoadFilterFromInstalled(tFilter));
  // Six installed entries give five filters, because 1.0 and 1.1 of the same data share one: it is
  // added at 1.0 and then raised to 1.1. The kind letter is missing from these keys, so a filter
  // holds for copies and deltas alike.
  EXPECT_EQ(tLog.Lines(), QStringList({"Add Filter\tSTQ55_01.0000", "Add Filter\tDKV2501_01.0000",
                                       "Change Filter\tDKV2501_01.1000", "Add Filter\tDKV2501BILDER_01.0200",
                                       "Add Filter\tDKV2501PREISE_01.0500", "Add Filter\tCVEXEL_02.0000"}));
  ASSERT_EQ(tFilter.Count(), 5);
  for (int i = 0; i < tFilter.Count(); ++i) EXPECT_EQ(tFilter.Items(i)->BorderType(), vbtLowBorder);
  // Versions are integers in ten-thousandths, so 1.1 is 11000. The border itself is refused and
  // 11001 is the first to pass.
  EXPECT_FALSE(tFilter.FilterOK(tUpdate(utData, 11000, "", "KV2501", udCopy)));
  EXPECT_TRUE(tFilter.FilterOK(tUpdate(utData, 11001, "", "KV2501", udCopy)));
  // A release or sub-release without a filter of its own is refused, however high its version.
  EXPECT_FALSE(tFilter.FilterOK(tUpdate(utData, 20000, "NEU", "KV2501", udCopy)));  // an unknown sub-release
  EXPECT_FALSE(tFilter.FilterOK(tUpdate(utData, 20000, "", "KV2502", udCopy)));

  // Nothing of the software type installed: a border at 0.
  tLMRUpdateController tOther("TQ56");
  // The five filters from before are gone as well, since loading replaces the contents.
  ASSERT_TRUE(tOther.LoadFilterFromInstalled(tFilter));
  ASSERT_EQ(tFilter.Count(), 1);
  EXPECT_EQ(tFilter.Items(0)->GetKey(true), "STQ56_00.0000");
}

TEST_F(LMRUpdateControllerTest, LocalListKeepsNewerArchivesWhosePrerequisitesExist) {
  // Above the installed 1.0, so it passes. The next archive equals the border and is refused.
  Archive("Program/TQ55_1.1.ZIP", Ini("SOFTWARE", "", "TQ55", "", "1.1"));
  Archive("Program/TQ55_1.0.ZIP", Ini("SOFTWARE", "", "TQ55", "", "1.0"));
  // A delta on the installed 1.1 (a data prerequisite, kind 98 against an
  // installed copy), one on a base that is missing, one on a waiting delta,
  // one on the missing one's result.
  Archive("Data/KV2501/KV2501_1.2.ZIP",
          Ini("DATA", "DIFFDB", "KV2501", "", "1.2", Prerequisite("DATA,KV2501,1.1")));
  Archive("Data/KV2501/KV2501_1.3.ZIP",
          Ini("DATA", "DIFFDB", "KV2501", "", "1.3", Prerequisite("DATA,KV2501,1.25")));
  Archive("Data/KV2501/KV2501_1.4.ZIP",
          Ini("DATA", "DIFFDB", "KV2501", "", "1.4", Prerequisite("DATA,KV2501,1.2")));
  Archive("Data/KV2501/KV2501_1.5.ZIP",
          Ini("DATA", "DIFFDB", "KV2501", "", "1.5", Prerequisite("DATA,KV2501,1.3")));
  // Program 1.1 is not installed but waits in the storage. That is enough to meet the
  // prerequisite.
  Archive("Data/KV2501/KV2501_PREISE_1.06.zip",
          Ini("DATA", "", "KV2501", "PREISE", "1.06", Prerequisite("SOFTWARE,TQ55,1.1")));
  // The description is sound and 1.03 is above the installed 1.02. Only the additional entry
  // points out of the target.
  Archive("Data/KV2501/evil.ZIP", Ini("DATA", "", "KV2501", "BILDER", "1.03"), {{"../evil.txt", "outside"}});
  // Two descriptions directly in History make the archive unusable, although each entry can be
  // read.
  Archive("Data/KV2501/two.ZIP", Ini("DATA", "", "KV2501", "", "1.7"), {{"History/second.INI", "x"}});
  ASSERT_TRUE(MakeZip(vStorage + "Data/KV2501/noini.ZIP", {{"a.txt", "a"}}));
  // The blank after \x04 ends the escape; a "b" directly behind it would be read as another hex
  // digit.
  ASSERT_TRUE(Write(vStorage + "Data/KV2501/corrupt.ZIP", "PK\x03\x04 broken"));
  Archive("Data/KV2502/KV2502_9.0.ZIP", Ini("DATA", "", "KV2502", "", "9.0"));  // not the current release
  Archive("Conf/VEXEL/VEXEL_2.1.ZIP", Ini("CONF", "REPLACE", "VEXEL", "", "2.1"));

  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  TLogCapture tLog;
  ASSERT_TRUE(vController.BuildLocalUpdatesList(*vPaths));
  // Of the four deltas only 1.2 and 1.4 remain. The order also fixes the positions used further
  // down: 2 is delta 1.4 and 3 is the BILDER archive.
  EXPECT_EQ(Keys(vController.LocalUpdates()),
            QStringList({"SCTQ55_01.1000", "DDKV2501_01.2000", "DDKV2501_01.4000", "DCKV2501BILDER_01.0300",
                         "DCKV2501PREISE_01.0600", "CRVEXEL_02.1000"}));

  const QString l = "Local ZIP Updates List\tLoad List\t";
  const QString d = vStorage + "Data/KV2501/";
  QStringList tExpected = {"Build Filter for local Updates\tStart"};
  // The filter lines are taken from the log itself, so this comparison checks their place; their
  // number is checked separately below.
  tExpected << tLog.With("Filter\t") << "Build Filter for local Updates\tEnd";
  tExpected << l + "Start\t" + vStorage + "Program/"
            << l + "no Filter match\t" + vStorage + "Program/TQ55_1.0.ZIP"
            << l + "Added\t" + vStorage + "Program/TQ55_1.1.ZIP" << l + "Done";
  // Archives are taken in name order with capitals before small letters, which puts "KV2501_..."
  // ahead of "corrupt". The deltas 1.3 and 1.5 are still added here, because prerequisites are
  // checked only after all folders are read.
  tExpected << l + "Start\t" + d << l + "Added\t" + d + "KV2501_1.2.ZIP"
            << l + "Added\t" + d + "KV2501_1.3.ZIP" << l + "Added\t" + d + "KV2501_1.4.ZIP"
            << l + "Added\t" + d + "KV2501_1.5.ZIP" << l + "Added\t" + d + "KV2501_PREISE_1.06.zip"
            << l + "Bad ZIP-File\t" + d + "corrupt.ZIP" << l + "Added\t" + d + "evil.ZIP"
            << l + "Bad ZIP-File\t" + d + "noini.ZIP" << l + "Bad ZIP-File\t" + d + "two.ZIP" << l + "Done";
  tExpected << l + "Start\t" + vStorage + "Conf/VEXEL/"
            << l + "Added\t" + vStorage + "Conf/VEXEL/VEXEL_2.1.ZIP" << l + "Done";
  // The removal carries on down the chain: 1.3 goes because 1.25 exists nowhere, and 1.5 then goes
  // because 1.3 is no longer there. 1.4 stays on the waiting 1.2.
  tExpected << "Check Prerequisites\tDDKV2501_01.3000\tmissing\tDKV2501_01.2500"
            << "Check Prerequisites\tDDKV2501_01.5000\tmissing\tDKV2501_01.3000";
  QStringList tSteps;
  // The lines of reading single archives are left out, so that only the steps of the list building
  // are compared.
  for (const QString& tLine : tLog.Lines())
    if (!tLine.startsWith("Update-ZIP-Handle") && !tLine.startsWith("ZIP ERROR")) tSteps << tLine;
  EXPECT_EQ(tSteps, tExpected);
  // One line for each of the six installed entries.
  EXPECT_EQ(tLog.With("Filter\t").size(), 6);

  // The archive with an entry leaving its folder is listed, but never extracts.
  const tUpdateZIPInfo* tEvil = vController.LocalUpdates()[3];
  tUpdateZIPHandle tHandle;
  // Init needs only the description and therefore succeeds; the entry names matter when
  // extracting.
  ASSERT_TRUE(tHandle.Init(tEvil->ZIPPath()));
  EXPECT_FALSE(tHandle.ExtractFile("*", vRelease));
  EXPECT_FALSE(QFileInfo::exists(vRoot + "Data/evil.txt"));

  // Archives are found again by key.
  EXPECT_EQ(vController.LUC().FindZIPInfo(tUpdate(utData, 14000, "", "KV2501", udDiffDB)),
            vController.LocalUpdates()[2]);
  // The kind is part of the key, so a full copy of 1.4 does not find the delta of 1.4.
  EXPECT_EQ(vController.LUC().FindZIPInfo(tUpdate(utData, 14000, "", "KV2501", udCopy)), nullptr);

  // The filter is emptied along with both lists, so borders of one installation cannot carry over
  // to the next build.
  vController.Clear();
  EXPECT_EQ(vController.InstalledUpdates().Count(), 0);
  EXPECT_EQ(vController.LocalUpdates().Count(), 0);
  EXPECT_EQ(vController.LocalUpdates().Filter().Count(), 0);
}

TEST_F(LMRUpdateControllerTest, EmptyStorageGivesAnEmptyList) {
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  TLogCapture tLog;
  // An empty or absent storage is a success with no entries, not an error.
  ASSERT_TRUE(vController.BuildLocalUpdatesList(*vPaths));
  EXPECT_EQ(vController.LocalUpdates().Count(), 0);
  EXPECT_EQ(tLog.Count("\tEmpty"), 2);  // program and release folders; no configurator folders
}

TEST_F(LMRUpdateControllerTest, InstallListTakesWhatIsNewAndFitsItsBaseVersion) {
  ASSERT_TRUE(vController.BuildInstalledUpdatesList(*vPaths));
  // Entries as the local list would hold them, the filter left aside.
  struct TCase {
    quint8 type;
    const char* release;
    const char* version;
    // Zero stands for an update that needs no base.
    const char* baseVersion;
    const char* decision;
  };
  // Installed are 1.0 and 1.1. So 1.1 is present already, 1.05 is absent but below the highest,
  // 1.3 lacks its base 1.2, and 1.4 finds its base 1.1. Program 1.1 is above the installed 1.0.
  const TCase kCases[] = {
      {utData, "KV2501", "1.1", "0", "already installed"},
      {utData, "KV2501", "1.05", "0", "Version too low"},
      {utData, "KV2501", "1.3", "1.2", "Baseversion dont match"},
      {utData, "KV2501", "1.4", "1.1", "Add to List"},
      {utSoftware, "TQ55", "1.1", "0", "Add to List"},
  };
  tLocalUpdateList& tLocal = vController.LUC().Updates();
  for (const TCase& tCase : kCases) {
    // The kind is a full copy in each case, yet 1.3 is refused for its base: the base version set
    // below decides, not the kind.
    tUpdateInfo tInfo(tCase.type, UpdateVersionFromText(tCase.version), QString(), tCase.release, udCopy);
    tInfo.SetUpdateBaseVersion(UpdateVersionFromText(tCase.baseVersion));
    // Adding keeps the order of the cases, which the checks by index below depend on. The paths
    // name no existing archives, as the decisions need only the descriptions.
    tLocal.Add(std::make_unique<tUpdateZIPInfo>(vStorage + tCase.version + ".ZIP", tInfo));
  }
  TLogCapture tLog;
  const std::unique_ptr<tLocalUpdateList> tDue = vController.CreateUpdateInstallList();
  ASSERT_TRUE(tDue);
  // The entries still belong to the local list. The comparisons below are of pointers, so the
  // install list must not be used after that list is cleared.
  EXPECT_FALSE(tDue->OwnsObjects());
  ASSERT_EQ(tDue->Count(), 2);
  EXPECT_EQ(tDue->Items(0), tLocal[3]);
  EXPECT_EQ(tDue->Items(1), tLocal[4]);
  for (int i = 0; i < tLocal.Count(); ++i)
    EXPECT_TRUE(
        tLog.Has("Create Update Installation List\t" + tLocal[i]->GetKey(true) + "\t" + kCases[i].decision))
        << i;
  EXPECT_EQ(tLog.Lines().first(), "Create Update Installation List\tStart");
  EXPECT_EQ(tLog.Lines().last(), "Create Update Installation List\tEnd");
}

}  // namespace
