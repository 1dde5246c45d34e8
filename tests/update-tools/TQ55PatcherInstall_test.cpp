// The installation of update packages: the three kinds, what each leaves
// on disk, the packages refused before they change anything, and a
// failure at every step that changes a file, after which the package is
// rolled back completely.
#include <sys/stat.h>

#include "PatcherTestSupport.h"
#include "foundation/db/AccessConverter.h"
#include "shell/UpdateRollbackController.h"

using namespace patchertest;

namespace {

// A run returns 0 even when a package failed, was refused or was cancelled, so the tests tell
// success from failure by which of these two closing lines the view has recorded.
const QString kAllDone = QStringLiteral("Alle Aktualisierungen wurden erfolgreich durchgeführt");
const QString kNotAllDone = QStringLiteral("Nicht alle Aktualisierungen wurden erfolgreich durchgeführt!");

// Adds a builder for software packages to the patcher tree. The tests share one pattern: put
// packages into the storage, take a snapshot where nothing may change, run the patcher with a
// recording view, then compare the disk, the leftovers and the shown lines.
class PatcherInstallTest : public TPatcherTree {
 protected:
  // Puts the history INI and Checksum.dat in front of the given files, so a caller lists only what
  // is to be copied. The number goes into both the INI's name and its content: "1.1" gives
  // History/TQ55_1.1.INI.
  static TEntries Software(const QString& pSubType, const TEntries& pFiles, const QString& pNumber = "1.1") {
    TEntries lEntries{{"History/TQ55_" + pNumber + ".INI", UpdateIni("SOFTWARE", pSubType, "TQ55", pNumber)},
                      {"Checksum.dat", "-"}};
    lEntries.insert(lEntries.end(), pFiles.begin(), pFiles.end());
    return lEntries;
  }
};

TEST_F(PatcherInstallTest, ACopyPackageReplacesAndAddsFiles) {
  // Mode 0444 makes the old file unwritable before the run. The new one is expected with 0644, so
  // the old rights must not be carried over.
  ASSERT_TRUE(Write(vProgram + "Common/ReadOnly.txt", "old", 0444));
  // A saved file no update owns any more, left by a clean-up cut off.
  ASSERT_TRUE(Write(vProgram + "Common/Gone.txt.~~", "stale"));
  // The package name carries 1.1000 while its INI says 1.1. The installed list is expected to show
  // the four-decimal form, the history folder the short one.
  const QString lPackage = AddPackage("Program/", "TQ55_1.1000.ZIP",
                                      Software("INSTALLATION", {{"Lumora", VersionScript("1.1"), 0755},
                                                                {"Common/ReadOnly.txt", "new"},
                                                                {"Common/Texts/Notes.txt", "neu", 0640},
                                                                {"Tools/run", "#!/bin/sh\n", 04777}}));
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments(QString(), "1")), 0);
  EXPECT_TRUE(lView.vWorkflow.contains(kAllDone)) << lView.vWorkflow.join("\n").toStdString();
  EXPECT_TRUE(lView.vWorkflow.contains("Installiere TQ55_1.1000.ZIP"));
  EXPECT_TRUE(lView.vEnded);
  EXPECT_EQ(lView.vFlashes, 1);

  EXPECT_EQ(testsupport::readFile(vProgram + "Lumora"), VersionScript("1.1"));
  EXPECT_EQ(testsupport::fileMode(vProgram + "Lumora"), 0755);
  // A read-only file is replaced; new files take the archive's rights,
  // without set-id bits or write rights for others.
  EXPECT_EQ(testsupport::readFile(vProgram + "Common/ReadOnly.txt"), "new");
  EXPECT_EQ(testsupport::fileMode(vProgram + "Common/ReadOnly.txt"), 0644);
  EXPECT_EQ(testsupport::fileMode(vProgram + "Common/Texts/Notes.txt"), 0640);
  // From 04777 the set-id bit 04000 and the write bits 0022 are taken away, which leaves 0755. The
  // 0640 of Notes.txt has none of these bits and arrives unchanged.
  EXPECT_EQ(testsupport::fileMode(vProgram + "Tools/run"), 0755);
  EXPECT_TRUE(QFileInfo::exists(vProgram + "History/TQ55_1.1.INI"));
  EXPECT_EQ(Leftovers(), QStringList());
  EXPECT_TRUE(Installed().contains("STQ55_01.1000"));
  // "1": the package file goes after its installation.
  EXPECT_FALSE(QFileInfo::exists(lPackage));
}

TEST_F(PatcherInstallTest, TheMainProgramIsLockedAgainOnceReplaced) {
  AddPackage("Program/", "TQ55_1.1000.ZIP", Software("", {{"Lumora", VersionScript("1.1"), 0755}}));
  // Set inside the step hook and checked after the run. Without it the test would also pass if the
  // "final marker" step were never reached and nothing had been compared.
  bool lChecked = false;
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments(),
                [&](TTQ55Patcher& pPatcher) {
                  // The hook is called with the name of a step, and its result decides whether
                  // that step succeeds. Here it returns true throughout, so it only observes the
                  // run at a moment when the patcher still holds its locks.
                  pPatcher.SetStepCheck([&](const QString& pStep) {
                    if (pStep == "final marker") {
                      TFileLock* lLock = pPatcher.LockList().Find(vProgram + "Lumora");
                      EXPECT_TRUE(lLock && lLock->IsLockedByMe());
                      struct stat lHeld {
                      }, lFile{};
                      EXPECT_EQ(::fstat(lLock->FileHandle(), &lHeld), 0);
                      EXPECT_EQ(::stat(QFile::encodeName(vProgram + "Lumora").constData(), &lFile), 0);
                      // A lock belongs to the opened file, not to its path. If the program was
                      // replaced by a new file, a handle opened earlier would still show the old
                      // inode; equal inodes prove that the lock is on the file now found under the
                      // name.
                      EXPECT_EQ(lHeld.st_ino, lFile.st_ino);
                      lChecked = true;
                    }
                    return true;
                  });
                }),
            0);
  EXPECT_TRUE(lChecked);
  EXPECT_EQ(testsupport::readFile(vProgram + "Lumora"), VersionScript("1.1"));
}

TEST_F(PatcherInstallTest, APackageWithoutFilesOnlyRecordsItsVersion) {
  AddPackage("Program/", "TQ55_1.1000.ZIP", Software("", {}));
  TLogCapture lLog;
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  // The package still holds its history INI and Checksum.dat, but neither counts as a file to
  // copy, hence 0.
  EXPECT_TRUE(lLog.Has("DO copy Update\tFile count\t0"));
  EXPECT_TRUE(QFileInfo::exists(vProgram + "History/TQ55_1.1.INI"));
  EXPECT_TRUE(lView.vWorkflow.contains(kAllDone));
}

TEST_F(PatcherInstallTest, AnAccessDifferenceDatabaseIsReadByTheInstallationsConversionProgram) {
  // Menderby runs as a copy in the update storage, where no conversion
  // program lies beside it (nor beside this test): the one of the program
  // folder reads the Access file.
  ASSERT_TRUE(QFile::copy(QStringLiteral(LUMORA_MDB_CONVERT), vProgram + kMdbConvertProgram));
  // The converted copies go into the test's own folder, so the result cannot come from a copy
  // cached by an earlier run.
  tAccessConverter::SetCacheFolder(vDir.path() + "/AccessCopies");
  AddPackage("Data/KV2501/", "KV2501_1.1000.ZIP",
             {{"History/KV2501_1.1000.INI", UpdateIni("DATA", "DIFFDB", "KV2501", "1.1")},
              {"DIFF.Legacy.mdb", testsupport::readFile(mergetest::AccessFixture("V2003-test.mdb"))}});
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  // Both settings are static and outlive the patcher. They are reset here so that later tests in
  // the same process do not use this test's folder or its conversion program.
  tAccessConverter::SetCacheFolder(QString());
  tAccessConverter::SetHelperPath(QString());
  EXPECT_TRUE(lView.vWorkflow.contains(kAllDone)) << lView.vWorkflow.join('\n').toStdString();
  // The entry DIFF.Legacy.mdb ends up as DB/Legacy.mdb of the release: the part after "DIFF."
  // names the target database. It keeps its .mdb ending but is an SQLite file, which is why
  // sqlite_master can be queried.
  mergetest::TConnection lDB(vRelease + "DB/Legacy.mdb", true);
  EXPECT_EQ(lDB.Rows("SELECT count(*) FROM sqlite_master WHERE name = 'Table1'"), QStringList{"1"});
}

TEST_F(PatcherInstallTest, NothingDueEndsAsASuccess) {
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  // Compared as a whole list, not with contains, so a line about an installed or failed package
  // would fail the test.
  EXPECT_EQ(lView.vWorkflow, (QStringList{"Beginne Aktualisierungen", kAllDone}));
  EXPECT_EQ(lView.vFlashes, 1);
  EXPECT_TRUE(lView.vEnded);
}

// Covers the limit itself: a file needs less than the reported free space, not just as much. It
// also shows that running out of space midway undoes the file already copied.
TEST_F(PatcherInstallTest, AFileAsLargeAsTheFreeSpaceDoesNotFit) {
  const QByteArray lBig(4096, 'x');
  const QString lPackage = AddPackage("Program/", "TQ55_1.1000.ZIP",
                                      Software("", {{"Common/New.txt", "new"}, {"Common/Big.bin", lBig}}));
  // The second package is not installed after the first failed.
  AddPackage("Data/KV2501/", "KV2501_1.1000.ZIP",
             {{"History/KV2501_1.1.INI", UpdateIni("DATA", "", "KV2501", "1.1")}, {"Common/Data.txt", "d"}});
  const TSnapshot lBefore = Installation();
  QStringList lAsked;
  TRecordingPatcherView lView;
  // The same "1" that removes a package file after a successful installation is passed here, to
  // show that it leaves the file alone when the installation fails.
  ASSERT_EQ(Run(lView, Arguments(QString(), "1"),
                [&](TTQ55Patcher& pPatcher) {
                  // "new" fits; the drive is asked again for the big one, which does not.
                  pPatcher.SetFreeSpaceFunc([&](const QString& pPath) {
                    lAsked << pPath;
                    // Reports 4096 bytes at each call. The 3 bytes of New.txt are below that; the
                    // 4096 of Big.bin are not, so the second question ends the package.
                    return qint64(lBig.size());
                  });
                }),
            0);
  EXPECT_EQ(lView.vMessages.size(), 1);
  EXPECT_TRUE(lView.vMessages.value(0).startsWith("Nicht genug Festplattenplatz auf "));
  EXPECT_TRUE(lView.vWorkflow.contains("Rollback erfolgreich"));
  EXPECT_TRUE(lView.vWorkflow.contains(kNotAllDone));
  EXPECT_EQ(Differences(lBefore, Installation()), QStringList());
  EXPECT_EQ(Leftovers(), QStringList());
  // Both package files stay.
  EXPECT_TRUE(QFileInfo::exists(lPackage));
  EXPECT_TRUE(QFileInfo::exists(vStorage + "Data/KV2501/KV2501_1.1000.ZIP"));
  // One question for each of the two files, both for the program folder. The INI and Checksum.dat
  // cause none, and the data package's folder is missing from the list, so its copying never
  // began.
  EXPECT_EQ(lAsked, (QStringList{vProgram, vProgram}));
}

TEST_F(PatcherInstallTest, AnUnreadableDriveCountsAsEnoughSpace) {
  AddPackage("Program/", "TQ55_1.1000.ZIP", Software("", {{"Common/New.txt", "new"}}));
  TLogCapture lLog;
  TRecordingPatcherView lView;
  // -1 is the answer for a drive whose free space cannot be read. The patcher then goes on with an
  // assumed amount, logged as 2000 MB, instead of refusing the package.
  ASSERT_EQ(Run(lView, Arguments(),
                [](TTQ55Patcher& pPatcher) { pPatcher.SetFreeSpaceFunc([](const QString&) { return -1; }); }),
            0);
  EXPECT_TRUE(lLog.Has("DO copy Update\tcannot evaluate free space, asume enough space"));
  EXPECT_TRUE(lLog.Has("DO copy Update\tDiskspace\t2000 MB"));
  EXPECT_TRUE(QFileInfo::exists(vProgram + "Common/New.txt"));
}

TEST_F(PatcherInstallTest, AFailedCopyRemovesTheFilesItAdded) {
  AddPackage("Program/", "TQ55_1.1000.ZIP",
             Software("", {{"Common/Added.txt", "added"}, {"Lumora", VersionScript("1.1"), 0755}}));
  const TSnapshot lBefore = Installation();
  int lExtracts = 0;
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments(),
                [&](TTQ55Patcher& pPatcher) {
                  // Only "extract" steps are counted, because the left side ends the expression
                  // for the others. The first gives 1 < 2 and passes, the second 2 < 2 and fails,
                  // so one file has been extracted when the rollback starts.
                  pPatcher.SetStepCheck(
                      [&](const QString& pStep) { return pStep != "extract" || ++lExtracts < 2; });
                }),
            0);
  // Exactly 2 means that no further file was extracted after the failure, neither by the package
  // nor by its rollback.
  EXPECT_EQ(lExtracts, 2);
  // An added file has no saved predecessor to put back, so the rollback has to delete it to reach
  // the earlier state.
  EXPECT_EQ(Differences(lBefore, Installation()), QStringList());
  EXPECT_EQ(Leftovers(), QStringList());
  EXPECT_TRUE(lView.vWorkflow.contains("nicht erfolgreich!"));
}

TEST_F(PatcherInstallTest, AConfiguratorPackageExtendsItsVersionList) {
  // CFG2 has no version list yet; CFG1 has one.
  ASSERT_TRUE(Write(vConf + "CFG2/Parts.cfg", "parts"));
  AddPackage("Conf/CFG2/", "CFG2_2.5.ZIP",
             {{"History/CFG2_2.5.INI", UpdateIni("CONF", "", "CFG2", "2.5")}, {"Parts.cfg", "parts 2.5"}});
  AddPackage("Conf/CFG1/", "CFG1_1.2346.ZIP",
             {{"History/CFG1_1.2346.INI", UpdateIni("CONF", "", "CFG1", "1.23456")}, {"Extra.cfg", "x"}});
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  // An entry is written with its line break in front, even the first one of a new list, so the
  // file begins with an empty line. The number gets three decimals: 2.5 becomes 2.500.
  EXPECT_EQ(testsupport::readFile(vConf + "CFG2/Version.info"), "\r\n2.500");
  // 1.23456 is rounded to three decimals for the list, 1.235, but to four for the installed key
  // below, 01.2346. The existing 1.000 stays in front of the new entry.
  EXPECT_EQ(testsupport::readFile(vConf + "CFG1/Version.info"), "\r\n1.000\r\n1.235");
  EXPECT_EQ(Leftovers(), QStringList());
  const QStringList lInstalled = Installed();
  EXPECT_TRUE(lInstalled.contains("CCCFG2_02.5000"));
  EXPECT_TRUE(lInstalled.contains("CCCFG1_01.2346"));
}

TEST_F(PatcherInstallTest, AFailedVersionListLeavesThePackageInstalled) {
  AddPackage("Conf/CFG1/", "CFG1_1.5.ZIP",
             {{"History/CFG1_1.5.INI", UpdateIni("CONF", "", "CFG1", "1.5")}, {"Extra.cfg", "x"}});
  TLogCapture lLog;
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments(),
                [](TTQ55Patcher& pPatcher) {
                  // Fails only the writing of the version list. By then the files and the history
                  // INI are in place, and this one step does not trigger a rollback.
                  pPatcher.SetStepCheck([](const QString& pStep) { return pStep != "version info"; });
                }),
            0);
  EXPECT_TRUE(lLog.Has("Do Update\tVersion.INFO NOT saved"));
  // The list must still hold its old content exactly, so a failed save may not leave it shortened
  // or half written.
  EXPECT_EQ(testsupport::readFile(vConf + "CFG1/Version.info"), "\r\n1.000");
  EXPECT_TRUE(QFileInfo::exists(vConf + "CFG1/Extra.cfg"));
  EXPECT_TRUE(QFileInfo::exists(vConf + "CFG1/History/CFG1_1.5.INI"));
  EXPECT_EQ(Leftovers(), QStringList());
}

TEST_F(PatcherInstallTest, AReplaceWarningAnsweredWithCancelChangesNothing) {
  ASSERT_TRUE(Write(vConf + "CFG2/Parts.cfg", "parts"));
  AddPackage("Conf/CFG1/", "CFG1_2.0.ZIP",
             {{"History/CFG1_2.0.INI", UpdateIni("CONF", "REPLACE", "CFG1", "2.0")}, {"New.cfg", "new"}});
  AddPackage("Conf/CFG2/", "CFG2_2.0.ZIP",
             {{"History/CFG2_2.0.INI", UpdateIni("CONF", "", "CFG2", "2.0")}, {"New.cfg", "new"}});
  const TSnapshot lBefore = Installation();
  TRecordingPatcherView lView;
  // Makes the view answer the replace warning with Cancel; by default it says Yes.
  lView.vAnswerYes = false;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  // One message, for CFG1 only. The CFG2 package is no replacement and would need no answer, yet
  // the unchanged installation below shows that the cancel ended the run for it too.
  EXPECT_EQ(lView.vMessages.size(), 1);
  EXPECT_TRUE(lView.vMessages.value(0).startsWith(
      "Achtung: Das Update löscht den Inhalt des Verzeichnisses " + vConf + "CFG1/"));
  EXPECT_TRUE(
      lView.vWorkflow.contains("Das Update wird abgebrochen, Sie können es später erneut durchführen."));
  EXPECT_TRUE(lView.vWorkflow.contains(kNotAllDone));
  EXPECT_EQ(Differences(lBefore, Installation()), QStringList());
}

TEST_F(PatcherInstallTest, AReplacePackageEmptiesItsFolderFirst) {
  ASSERT_TRUE(Write(vConf + "CFG1/Old/Obsolete.cfg", "obsolete"));
  AddPackage("Conf/CFG1/", "CFG1_2.0.ZIP",
             {{"History/CFG1_2.0.INI", UpdateIni("CONF", "REPLACE", "CFG1", "2.0")},
              {"Project/Plan.cfg", "plan 2"},
              {"New.cfg", "new"}});
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  EXPECT_TRUE(lView.vWorkflow.contains(kAllDone)) << lView.vWorkflow.join("\n").toStdString();
  // The full listing matters here: the obsolete file and its folder must be gone, and nothing but
  // the package's files, its history INI and the new version list may remain.
  EXPECT_EQ(FindFiles(vConf + "CFG1", "*"),
            (QStringList{"History/CFG1_2.0.INI", "New.cfg", "Project/Plan.cfg", "Version.info"}));
  EXPECT_EQ(testsupport::readFile(vConf + "CFG1/Project/Plan.cfg"), "plan 2");
  // The list starts afresh with 2.000. A package that does not replace the folder would have kept
  // the earlier 1.000 in front of it.
  EXPECT_EQ(testsupport::readFile(vConf + "CFG1/Version.info"), "\r\n2.000");
}

TEST_F(PatcherInstallTest, APendingRollbackBlocksThePackagesBelowIt) {
  // Together with the saved file below, this imitates an update that was cut off: its history INI
  // still has the .RUNNING ending and the file it replaced still has the .~~ ending. The new
  // package in the same folder has to wait for that rollback.
  ASSERT_TRUE(Write(vProgram + "History/Other.INI.RUNNING", UpdateIni("SOFTWARE", "", "TQ55", "1.05")));
  ASSERT_TRUE(Write(vProgram + "Common/Kept.txt.~~", "saved by the cut-off update"));
  AddPackage("Program/", "TQ55_1.1000.ZIP", Software("", {{"Common/New.txt", "new"}}));
  const TSnapshot lBefore = Installation();
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  EXPECT_TRUE(
      lView.vWorkflow.contains("Eine unvollständige Aktualisierung muss zuerst zurückgesetzt werden."));
  EXPECT_EQ(Differences(lBefore, Installation()), QStringList());
}

// ---- refused packages ---------------------------------------------------------

struct TRefusal {
  const char* name;
  QString subFolder;
  TEntries entries;
  // Runs after the package has been entered in the list of checked packages, so a change made here
  // no longer matches the entry unless the function records the package again.
  std::function<void(const QString& pPackage)> afterRecording = nullptr;
  // False leaves the package out of the list of checked packages, as if it had never passed the
  // update tool.
  bool record = true;
};

TEST_F(PatcherInstallTest, PackagesThatAreNotTrustedOrLeaveTheirFolderAreRefusedUntouched) {
  // Gives the "linked folder leading out" case its way out: Plugins/victim.txt looks like a path
  // below the program folder but would be written into vOutside.
  ASSERT_TRUE(QFile::link(vOutside, vProgram + "Plugins"));
  ASSERT_TRUE(QDir().mkpath(vProgram + "Inside"));
  ASSERT_TRUE(QFile::link(vProgram + "Inside", vProgram + "Shortcut"));
  const TEntries lGood = Software("", {{"Common/New.txt", "new"}});
  const auto lWith = [&](const TEntries& pFiles) { return Software("", pFiles); };
  // Writes a valid archive with the same entry names but other content and does not record it
  // again, so only the comparison with the recorded package can reveal the change.
  const auto lTamper = [](const QString& pPackage) {
    TEntries lOther{{"History/TQ55_1.1.INI", UpdateIni("SOFTWARE", "", "TQ55", "1.1")},
                    {"Common/New.txt", "replaced after the check"}};
    ASSERT_TRUE(MakePackage(pPackage, lOther));
  };
  const auto lCorrupt = [this](const QString& pPackage) {
    // The stored bytes of the entry change, its checksum does not: the
    // update tool checked what the server sent, and it is broken.
    QByteArray lBytes = testsupport::readFile(pPackage);
    // The text can be found only because the entry is stored uncompressed. If it were packed,
    // indexOf would return -1 and the assertion would stop the case before it tested nothing.
    const qsizetype lAt = lBytes.indexOf("payload payload");
    ASSERT_GE(lAt, 0);
    // One byte is exchanged for another, so the length and the offsets in the archive stay valid
    // and only the entry's checksum is wrong.
    lBytes[lAt] = 'X';
    ASSERT_TRUE(testsupport::writeFile(pPackage, lBytes));
    Record(pPackage);
  };
  // Many cases pair the harmless Common/New.txt with one bad entry, to show that the whole package
  // is refused and not just that entry. Names are compared without regard to case: Common/New.txt
  // and common/new.TXT count as one target. The folder cases rely on the tree: Lumora is a file
  // there, so Lumora/x cannot be created, and Inside is a folder made above. The release cases put
  // "../" into the INI instead of an entry name.
  const TRefusal kCases[] = {
      {"tampered after the check", "Program/", lGood, lTamper},
      {"never checked", "Program/", lGood, nullptr, false},
      {"corrupt entry", "Program/",
       lWith({{"Common/New.txt", "new"}, {"Common/Stored.txt", QByteArray("payload payload ").repeated(8)}}),
       lCorrupt},
      {"two history files", "Program/",
       lWith({{"History/Second.INI", UpdateIni("SOFTWARE", "", "TQ55", "1.2")}, {"Common/New.txt", "new"}})},
      {"parent folder", "Program/", lWith({{"Common/New.txt", "new"}, {"../x", "x"}})},
      {"parent folder inside", "Program/", lWith({{"Common/../../x", "x"}})},
      {"absolute name", "Program/", lWith({{"Common/New.txt", "new"}, {"/tmp/x", "x"}})},
      {"stored link", "Program/",
       lWith({{"Common/New.txt", "new"}, {"Common/passwd", "/etc/passwd", 0, true}})},
      {"linked folder leading out", "Program/",
       lWith({{"Common/New.txt", "new"}, {"Plugins/victim.txt", "x"}})},
      {"hidden name", "Program/", lWith({{"Common/New.txt", "new"}, {".config/x", "x"}})},
      {"a saved file's name", "Program/", lWith({{"Common/New.txt.~~", "x"}})},
      {"a marker's name", "Program/", lWith({{"History/Other.INI.RUNNING", "x"}})},
      {"one target twice", "Program/", lWith({{"Common/New.txt", "a"}, {"common/new.TXT", "b"}})},
      {"a file where a folder is", "Program/", lWith({{"Lumora/x", "x"}})},
      {"a folder where a file is", "Program/", lWith({{"Common/New.txt", "new"}, {"Inside", "x"}})},
      {"release no folder name",
       "Data/KV2501/",
       {{"History/KV2501_1.1.INI", UpdateIni("DATA", "", "../KV2501", "1.1")}, {"x.txt", "x"}}},
      {"software release no folder name",
       "Program/",
       {{"History/TQ55_1.1.INI", UpdateIni("SOFTWARE", "", "../x", "1.1")}, {"x.txt", "x"}}},
      {"unknown type",
       "Program/",
       {{"History/TQ55_1.1.INI", UpdateIni("7", "", "TQ55", "1.1")}, {"x.txt", "x"}}},
      {"difference database below a folder",
       "Data/KV2501/",
       {{"History/KV2501_1.1.INI", UpdateIni("DATA", "DIFFDB", "KV2501", "1.1")},
        {"sub/DIFF.Articles.mdb", "x"}}},
      {"difference database without a name",
       "Data/KV2501/",
       {{"History/KV2501_1.1.INI", UpdateIni("DATA", "DIFFDB", "KV2501", "1.1")}, {"DIFF.", "x"}}},
  };
  // Taken once for the whole loop: since a refused package may change nothing, each case must end
  // in the state the next one starts from.
  const TSnapshot lBefore = Installation();
  const TSnapshot lOutside = Snapshot(vOutside);
  for (const TRefusal& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    // Clears the packages and the record of the case before, so that a case is judged by its own
    // package and its own entry alone.
    ASSERT_TRUE(QDir(vStorage).removeRecursively());
    QFile::remove(vUser + "CheckedPackages.lst");
    const QString lPackage = AddPackage(lCase.subFolder, "Package.ZIP", lCase.entries, lCase.record);
    if (lCase.afterRecording) lCase.afterRecording(lPackage);
    TRecordingPatcherView lView;
    TTQ55Patcher lPatcher(&lView, Arguments());
    SetUpPatcher(lPatcher);
    // InstallSingleUpdate is called directly below, without the normal run, so the patcher has to
    // be initialised by hand first.
    ASSERT_TRUE(lPatcher.Init());
    // Called as the install list would, also for packages the list leaves out.
    tUpdateZIPHandle lHandle;
    // A package that cannot be opened is not skipped. It is passed on with an empty update info,
    // and the installation itself has to refuse it.
    const bool lOpened = lHandle.Init(lPackage);
    const tUpdateZIPInfo lInfo(lPackage, lOpened ? lHandle.UpdateInfo() : tUpdateInfo());
    EXPECT_FALSE(lPatcher.InstallSingleUpdate(const_cast<tUpdateZIPInfo*>(&lInfo)));
    EXPECT_EQ(Differences(lBefore, Installation()), QStringList());
    // The outside folder is compared separately, because a write through the Plugins link would
    // land there.
    EXPECT_EQ(Snapshot(vOutside), lOutside);
    EXPECT_EQ(Leftovers(), QStringList());
  }
}

// The refusal as seen in a normal run: the data package behind it is recorded and has nothing
// wrong with it, but it must not be installed either.
TEST_F(PatcherInstallTest, ARefusedPackageStopsTheRun) {
  AddPackage("Program/", "TQ55_1.1000.ZIP", Software("", {{"Common/New.txt", "new"}}), false);
  AddPackage("Data/KV2501/", "KV2501_1.1000.ZIP",
             {{"History/KV2501_1.1.INI", UpdateIni("DATA", "", "KV2501", "1.1")}, {"Common/Data.txt", "d"}});
  const TSnapshot lBefore = Installation();
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  EXPECT_TRUE(
      lView.vWorkflow.contains("Das Paket TQ55_1.1000.ZIP ist nicht geprüft und wird nicht installiert."));
  EXPECT_TRUE(lView.vWorkflow.contains(kNotAllDone));
  EXPECT_EQ(Differences(lBefore, Installation()), QStringList());
}

// ---- the three kinds together, and a failure at each step -------------------------

class PatcherThreeKindsTest : public PatcherInstallTest {
 protected:
  // Installs the three packages one after another to collect the expected states, then puts the
  // tree back to the first, so each test starts with the packages still due. vStates[i] is the
  // installation with the first i packages, in the order software, data, conf.
  void SetUp() override {
    PatcherInstallTest::SetUp();
    vSet = AddThreePackages(8, 1000);
    vStates = StatesOfPackages({vSet.software, vSet.data, vSet.conf}, [this] {
      TRecordingPatcherView lView;
      return Run(lView, Arguments());
    });
    // A fatal assertion inside a helper returns only from that helper. Asking here stops the
    // setup, and with it the test, before it works with incomplete states.
    ASSERT_FALSE(HasFailure());
    Restore(vStates[0]);
  }

  TPackageSet vSet;
  QList<TSnapshot> vStates;  // before, after one, two and three packages
};

TEST_F(PatcherThreeKindsTest, AllThreeInstallInOneRun) {
  // Checks the restoring itself. If it left a difference, the comparisons with the later states
  // would say nothing about the patcher.
  ASSERT_EQ(Differences(vStates[0], Installation()), QStringList());
  TRecordingPatcherView lView;
  ASSERT_EQ(Run(lView, Arguments()), 0);
  // One run over three packages must end in the same state as installing them one at a time.
  EXPECT_EQ(Differences(vStates[3], Installation()), QStringList());
  EXPECT_EQ(Leftovers(), QStringList());
  EXPECT_EQ(mergetest::IntegrityCheck(vRelease + "DB/Articles.mdb"), "ok");
  mergetest::TConnection lDB(vRelease + "DB/Articles.mdb", true);
  EXPECT_EQ(lDB.Rows("SELECT count(*) FROM Prices"), QStringList{"750"});
  EXPECT_EQ(lDB.Rows("SELECT Label FROM Labels"), QStringList{"Getriebemotor"});
  const QStringList lInstalled = Installed();
  for (const char* lKey : {"SCTQ55_01.1000", "DDKV2501_01.1000", "CRCFG1_02.0000"})
    EXPECT_TRUE(lInstalled.contains(lKey)) << lKey << " in " << lInstalled.join(' ').toStdString();
  // The read-only files of the tree were replaced, and the replaced
  // database kept its rights.
  EXPECT_EQ(testsupport::fileMode(vProgram + "Common/Data/File0000.txt"), 0644);
  EXPECT_EQ(vStates[0].value("Data/KV2501/DB/Articles.mdb").mode,
            testsupport::fileMode(vRelease + "DB/Articles.mdb"));
}

TEST_F(PatcherThreeKindsTest, AFailureAtAnyStepRollsItsPackageBack) {
  QStringList lSteps;
  {
    TRecordingPatcherView lView;
    ASSERT_EQ(Run(lView, Arguments(),
                  [&](TTQ55Patcher& pPatcher) {
                    // The first run lets each step pass and only notes the names in order. This
                    // list then tells the loop below which calls there are to fail, so new steps
                    // are covered without changing the test.
                    pPatcher.SetStepCheck([&](const QString& pStep) {
                      lSteps << pStep;
                      return true;
                    });
                  }),
              0);
    Restore(vStates[0]);
  }
  // Guards against a hook that is hardly ever called, which would leave the loop below with little
  // or nothing to test.
  ASSERT_GT(lSteps.size(), 30);
  // Where each package's steps begin: with its marker. A run failing in a
  // package starts from the state before it, as the installation would be.
  QList<int> lStarts;
  for (int i = 0; i < lSteps.size(); ++i)
    if (lSteps[i] == "marker") lStarts << i;
  ASSERT_EQ(lStarts.size(), 3);
  // Raised at each "marker", so it is the index of the package that step lFail belongs to. The
  // recorded steps have to begin with a marker, since -1 is no valid index.
  int lPackage = -1;
  for (int lFail = 0; lFail < lSteps.size(); ++lFail) {
    if (lSteps[lFail] == "marker") ++lPackage;
    // The version list alone does not fail its package (tested above).
    if (lSteps[lFail] == "version info") continue;
    SCOPED_TRACE("step " + std::to_string(lFail) + " " + lSteps[lFail].toStdString());
    Restore(vStates[lPackage]);
    // The packages before this one are already installed in the restored state, so their steps do
    // not occur again and counting starts at this package's marker. With a marker at 12 and lFail
    // at 15, calls 12 to 14 pass and 15 fails.
    int lCall = lStarts[lPackage];
    TRecordingPatcherView lView;
    ASSERT_EQ(Run(lView, Arguments(),
                  [&](TTQ55Patcher& pPatcher) {
                    // Counts on with each call, so exactly one call fails and steps after it,
                    // including those of a rollback, succeed again.
                    pPatcher.SetStepCheck([&](const QString&) { return lCall++ != lFail; });
                  }),
              0);
    // Proves that the chosen step was reached. Otherwise the run would have ended early or taken
    // another path, and the checks below would not concern this failure.
    EXPECT_GT(lCall, lFail);
    // Compared with the state before this package, not with the very beginning: packages installed
    // earlier must survive the rollback of a later one.
    const QStringList lDiff = Differences(vStates[lPackage], Installation());
    EXPECT_EQ(lDiff, QStringList());
    EXPECT_EQ(Leftovers(), QStringList());
    EXPECT_TRUE(lView.vWorkflow.contains(kNotAllDone));
    // Stops at the first step that leaves traces, so the output shows that one instead of many
    // similar failures.
    if (!lDiff.isEmpty() || !Leftovers().isEmpty()) break;
  }
  std::cout << "[ steps    ] " << lSteps.size() << " steps failed one at a time\n";
}

}  // namespace
