// What an installation has installed: History folders, Version.info, the
// software entry made from the program's version, configurator folders.
#include "shell/InstalledUpdateController.h"

#include "UpdateTestSupport.h"
#include "foundation/values/WindowsInfo.h"

using namespace updatetest;

namespace {

class InstalledUpdatesTest : public TUpdateTree {
 protected:
  tInstalledUpdatesController vIUC;
};

TEST_F(InstalledUpdatesTest, HistoryFolderAddsGoodFilesOnceAndLogsEveryFile) {
  const QString tHistory = vRelease + "HISTORY/";  // found without regard to case
  ASSERT_TRUE(Write(tHistory + "a.INI", Ini("DATA", "", "KV2501", "", "1.1")));
  ASSERT_TRUE(Write(tHistory + "b.ini", Ini("DATA", "", "KV2501", "", "1.1")));  // same content
  ASSERT_TRUE(Write(tHistory + "c.INI", Ini("DATA", "", "KV2501", "PREISE", "1.05")));
  ASSERT_TRUE(Write(tHistory + "d.INI", Ini("DATA", "", "", "", "1.2")));  // data needs its own release
  ASSERT_TRUE(Write(tHistory + "e.INI.RUNNING", Ini("DATA", "", "KV2501", "", "1.3")));
  ASSERT_TRUE(Write(tHistory + "f.txt", Ini("DATA", "", "KV2501", "", "1.4")));
  ASSERT_TRUE(QDir().mkpath(tHistory + "g.INI"));  // a folder is no description

  TLogCapture tLog;
  ASSERT_TRUE(vIUC.Updates().LoadList(vRelease, "KV2501"));
  const QString p = "Installed Updates List\tLoad List\t";
  EXPECT_EQ(tLog.Lines(), QStringList({p + "Start\t" + vRelease, p + "Added\t" + tHistory + "a.INI",
                                       p + "duplicate INI-File Content\t" + tHistory + "b.ini",
                                       p + "Added\t" + tHistory + "c.INI",
                                       p + "Bad INI-File\t" + tHistory + "d.INI", p + "Done"}));
  EXPECT_EQ(Keys(vIUC.Updates()), QStringList({"DCKV2501_01.1000", "DCKV2501PREISE_01.0500"}));
  for (int i = 0; i < vIUC.Updates().Count(); ++i) {
    EXPECT_TRUE(vIUC.Updates()[i]->IsInstalled());
    EXPECT_EQ(vIUC.Updates()[i]->UpdateStatus(), usInstalled);
  }

  tLog.Clear();
  tInstalledUpdateList tEmpty;
  EXPECT_TRUE(tEmpty.LoadList(vProgram, "TQ55"));  // no History folder at all
  EXPECT_EQ(tLog.Lines(), QStringList({p + "Start\t" + vProgram, p + "Empty"}));
}

TEST_F(InstalledUpdatesTest, TheOverridingReleaseIsTakenAsGiven) {
  ASSERT_TRUE(Write(vProgram + "History/sw.INI", Ini("SOFTWARE", "", "", "", "1.2")));
  ASSERT_TRUE(vIUC.Updates().LoadList(vProgram, "tq55"));
  EXPECT_EQ(vIUC.Updates()[0]->UpdateRelease(), "tq55");
}

TEST_F(InstalledUpdatesTest, SoftwareEntryFromTheProgramVersionOnlyWithoutHistory) {
  TUpdateVersion tOwn = 0;
  ASSERT_TRUE(ProgramVersionToUpdateVersion(GetProgramVersion(), tOwn));
  ASSERT_TRUE(vIUC.LoadInstalledSWUpdates(vProgram, "TQ55"));
  ASSERT_EQ(vIUC.Updates().Count(), 1);
  EXPECT_EQ(vIUC.Updates()[0]->UpdateVersion(), tOwn);
  EXPECT_EQ(vIUC.Updates()[0]->UpdateDST(), udNotGiven);
  EXPECT_EQ(vIUC.Updates()[0]->UpdateStatus(), usInstalled);

  const struct {
    const char* vFileVersion;
    const char* vKey;  // empty: no entry
  } cases[] = {{"3.2.0.12", "STQ55_03.2012"}, {"0.0.0.0", "STQ55_00.0000"}, {"x.1.0.0", ""}};
  for (const auto& c : cases) {
    tInstalledUpdatesController tIUC;
    tIUC.SetProgramVersion(QString::fromLatin1(c.vFileVersion));
    ASSERT_TRUE(tIUC.LoadInstalledSWUpdates(vProgram, "TQ55"));
    EXPECT_EQ(tIUC.Updates().Count(), *c.vKey ? 1 : 0) << c.vFileVersion;
    if (*c.vKey) {
      EXPECT_EQ(tIUC.Updates()[0]->GetKey(true), QString::fromLatin1(c.vKey));
    }
  }

  // An installed software description of that release stands for the program.
  ASSERT_TRUE(Write(vProgram + "History/sw.INI", Ini("SOFTWARE", "INSTALLATION", "TQ55", "", "1.1")));
  tInstalledUpdatesController tWithHistory;
  tWithHistory.SetProgramVersion("3.2.0.12");
  ASSERT_TRUE(tWithHistory.LoadInstalledSWUpdates(vProgram, "TQ55"));
  ASSERT_EQ(tWithHistory.Updates().Count(), 1);
  EXPECT_EQ(tWithHistory.Updates()[0]->GetKey(true), "STQ55_01.1000");
}

struct TVersionFileCase {
  const char* vName;
  const char* vContent;  // nullptr: no Version.info
  QByteArray vHistory;   // one description in History, or none
  bool vOK;
  QStringList vKeys;
};

TEST_F(InstalledUpdatesTest, VersionInfoOfARelease) {
  const TVersionFileCase cases[] = {
      {"no file, nothing installed: version 1.0000", nullptr, {}, true, {"DKV2501_01.0000"}},
      {"no file, but a description",
       nullptr,
       Ini("DATA", "", "KV2501", "", "1.1"),
       true,
       {"DCKV2501_01.1000"}},
      {"no file, only a sub-release",
       nullptr,
       Ini("DATA", "", "KV2501", "PREISE", "1.1"),
       true,
       {"DKV2501_01.0000", "DCKV2501PREISE_01.1000"}},
      {"one version per line, with the patcher's empty first line",
       "\r\n1.000\r\n1.100",
       {},
       true,
       {"DCKV2501_01.0000", "DCKV2501_01.1000"}},
      {"a version already described",
       "1.1\n1.2\n",
       Ini("DATA", "", "KV2501", "", "1.1"),
       true,
       {"DCKV2501_01.1000", "DCKV2501_01.2000"}},
      {"a described version of another kind stays apart",
       "1.1",
       Ini("DATA", "DIFFDB", "KV2501", "", "1.1"),
       true,
       {"DCKV2501_01.1000", "DDKV2501_01.1000"}},
      {"empty file fails", "", {}, false, {}},
      {"no version in it fails", "\r\nrelease one\r\n", {}, false, {}},
  };
  for (const TVersionFileCase& c : cases) {
    SCOPED_TRACE(c.vName);
    QDir(vRelease).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(vRelease));
    if (c.vContent) {
      ASSERT_TRUE(Write(vRelease + "version.INFO", c.vContent));
    }
    if (!c.vHistory.isEmpty()) {
      ASSERT_TRUE(Write(vRelease + "History/h.INI", c.vHistory));
    }
    tInstalledUpdatesController tIUC;
    EXPECT_EQ(tIUC.LoadInstalledDataUpdates(vRoot + "Data/", "KV2501"), c.vOK);
    EXPECT_EQ(Keys(tIUC.Updates()), c.vKeys);
  }
}

TEST_F(InstalledUpdatesTest, WithoutAReleaseNoDataIsLoaded) {
  EXPECT_TRUE(vIUC.LoadInstalledDataUpdates(vRoot + "Data/", ""));
  EXPECT_EQ(vIUC.Updates().Count(), 0);
}

TEST_F(InstalledUpdatesTest, ConfiguratorFoldersInNameOrder) {
  EXPECT_TRUE(vIUC.LoadInstalledConfUpdates(vRoot + "NoConf/"));  // a missing folder is no error
  EXPECT_EQ(vIUC.Updates().Count(), 0);

  ASSERT_TRUE(Write(vConf + "beta/History/b.INI", Ini("CONF", "REPLACE", "BETA", "", "2.0")));
  ASSERT_TRUE(Write(vConf + "Alpha/Version.info", "1.5\r\n"));
  ASSERT_TRUE(QDir().mkpath(vConf + ".cache"));
  ASSERT_TRUE(Write(vConf + "notes.txt", "a file is no configurator"));
  TLogCapture tLog;
  ASSERT_TRUE(vIUC.LoadInstalledConfUpdates(vConf));
  EXPECT_EQ(Keys(vIUC.Updates()), QStringList({"CCALPHA_01.5000", "CRBETA_02.0000"}));
  EXPECT_EQ(tLog.With("\tStart\t"),
            QStringList({"Installed Updates List\tLoad List\tStart\t" + vConf + "Alpha/",
                         "Installed Updates List\tLoad List\tStart\t" + vConf + "beta/"}));

  // The first folder that fails ends the walk.
  ASSERT_TRUE(Write(vConf + "Alpha/Version.info", ""));
  tInstalledUpdatesController tIUC;
  tLog.Clear();
  EXPECT_FALSE(tIUC.LoadInstalledConfUpdates(vConf));
  EXPECT_EQ(tLog.Count("\tStart\t"), 1);
}

}  // namespace
