// The rollback run: what a cut-off installation left (its marker and saved
// files) is put back, the marker goes last, and the calling program is
// started again.
#include <QProcess>
#include <QTest>

#include "PatcherTestSupport.h"

using namespace patchertest;

namespace {

// Cases lay out an interrupted installation by hand, run the patcher on its marker and then look
// at the disk. A saved file carries its target's path plus ".~~", and the marker's contents and
// place decide which folder is rolled back. Rollback puts in a starter that only records into
// vStarted, so no program is launched there; the last case runs the real executable instead. Exit
// code 0 also comes back from an unfinished or refused rollback, so the files, the marker and the
// view's texts are what tells the outcomes apart.
class PatcherRollbackTest : public TPatcherTree {
 protected:
  // Runs the rollback of the marker; the programs it starts are noted.
  int Rollback(TRecordingPatcherView& pView, const QString& pMarker) {
    // The starter has to be in place before the patcher runs, so it is handed to Run as a setup
    // step. Returning true makes the start count as successful.
    return Run(pView, Arguments(pMarker), [this](TTQ55Patcher& pPatcher) {
      pPatcher.SetProgramStarter([this](const QString& pProgram) {
        vStarted << pProgram;
        return true;
      });
    });
  }
  // Paths come back relative to vRoot, such as "Data/Conf/CFG1/B.cfg.~~". An empty list means that
  // no saved file is left anywhere in the tree.
  QStringList Saved() const { return FindFiles(vRoot, QStringLiteral("*.~~")); }

  // Not cleared between runs: a second Rollback in the same case appends to it.
  QStringList vStarted;
};

TEST_F(PatcherRollbackTest, ADataPackageGetsItsDatabaseBack) {
  const QString lMarker = vRelease + "History/KV2501_1.1.INI.RUNNING";
  ASSERT_TRUE(Write(lMarker, UpdateIni("DATA", "", "KV2501", "1.1")));
  ASSERT_TRUE(Write(vRelease + "DB/Basedata.mdb", "new database"));
  // The mode is set on the saved file, so finding 0640 on the target later shows that permissions
  // return together with the contents.
  ASSERT_TRUE(Write(vRelease + "DB/Basedata.mdb.~~", "old database", 0640));
  // A file the package added, and its empty saved file.
  ASSERT_TRUE(Write(vRelease + "Common/Added.txt", "added"));
  // An empty saved file stands for "there was nothing here before". Both files must be gone
  // afterwards; an empty Added.txt would be the wrong result.
  ASSERT_TRUE(Write(vRelease + "Common/Added.txt.~~", ""));
  ASSERT_TRUE(Write(vRoot + "caller", "#!/bin/sh\n", 0755));
  TRecordingPatcherView lView;
  ASSERT_EQ(Rollback(lView, lMarker), 0);
  EXPECT_EQ(testsupport::readFile(vRelease + "DB/Basedata.mdb"), "old database");
  EXPECT_EQ(testsupport::fileMode(vRelease + "DB/Basedata.mdb"), 0640);
  EXPECT_FALSE(QFileInfo::exists(vRelease + "Common/Added.txt"));
  EXPECT_EQ(Saved(), QStringList());
  EXPECT_FALSE(QFileInfo::exists(lMarker));
  // value() gives an empty string for a missing index, so a workflow list that is too short fails
  // the comparison instead of reading past its end.
  EXPECT_EQ(lView.vWorkflow.value(0), "Starte Rollback einer nicht vollständigen aktualisierung");
  EXPECT_EQ(lView.vWorkflow.value(1), lMarker);
  EXPECT_TRUE(lView.vClosed);
  EXPECT_EQ(vStarted, QStringList{vRoot + "caller"});
}

TEST_F(PatcherRollbackTest, ASoftwarePackageWithoutReleaseRollsBackTheProgramFolder) {
  // With no release in the INI, the marker belongs in the program folder's own History, and that
  // folder is the one rolled back.
  const QString lMarker = vProgram + "History/TQ55_1.1.INI.RUNNING";
  ASSERT_TRUE(Write(lMarker, UpdateIni("SOFTWARE", "", "", "1.1")));
  // The rename must come before the new script is written: it keeps the 1.0 contents and the mode
  // 0755 in the saved file, which the write would otherwise replace.
  ASSERT_TRUE(QFile::rename(vProgram + "Lumora", vProgram + "Lumora.~~"));
  ASSERT_TRUE(Write(vProgram + "Lumora", VersionScript("1.1"), 0755));
  ASSERT_TRUE(Write(vProgram + "Common/Texts/Notes.txt.~~", "old notes"));
  TLogCapture lLog;
  TRecordingPatcherView lView;
  ASSERT_EQ(Rollback(lView, lMarker), 0);
  EXPECT_EQ(testsupport::readFile(vProgram + "Lumora"), VersionScript("1.0"));
  EXPECT_EQ(testsupport::fileMode(vProgram + "Lumora"), 0755);
  // A saved file without its target comes back as well.
  EXPECT_EQ(testsupport::readFile(vProgram + "Common/Texts/Notes.txt"), "old notes");
  EXPECT_EQ(Saved(), QStringList());
  EXPECT_TRUE(lLog.Has("ROLLBACK\tPATH\t" + vProgram));
  EXPECT_TRUE(lLog.Has("ROLLBACK\tDELETE HISTORY INI\t" + lMarker + "\tOK"));
}

TEST_F(PatcherRollbackTest, TheMarkerGoesOnlyAfterEverySavedFileIsBack) {
  // A configuration package has its History inside its own folder, here CFG1, so that folder is
  // the one searched for saved files.
  const QString lMarker = vConf + "CFG1/History/CFG1_2.0.INI.RUNNING";
  ASSERT_TRUE(Write(lMarker, UpdateIni("CONF", "", "CFG1", "2.0")));
  ASSERT_TRUE(Write(vConf + "CFG1/A.cfg.~~", "old a"));
  // B.cfg cannot be put back while a folder of that name is in the way.
  ASSERT_TRUE(Write(vConf + "CFG1/B.cfg/inside.txt", "blocking"));
  ASSERT_TRUE(Write(vConf + "CFG1/B.cfg.~~", "old b"));
  ASSERT_TRUE(Write(vConf + "CFG1/C.cfg.~~", "old c"));
  TRecordingPatcherView lView;
  ASSERT_EQ(Rollback(lView, lMarker), 0);
  // The remaining marker is what lets a later run take up the rollback again.
  EXPECT_TRUE(QFileInfo::exists(lMarker));
  EXPECT_EQ(testsupport::readFile(vConf + "CFG1/A.cfg"), "old a");
  // C.cfg has nothing in its way and is still left. The run therefore ends at the first file it
  // cannot put back: A is done, B fails, C is not reached.
  EXPECT_EQ(Saved(), (QStringList{"Data/Conf/CFG1/B.cfg.~~", "Data/Conf/CFG1/C.cfg.~~"}));
  // The caller is started whatever the rollback's result.
  EXPECT_EQ(vStarted.size(), 0);  // no caller file exists

  // Once the way is clear, the next run finishes it.
  ASSERT_TRUE(QDir(vConf + "CFG1/B.cfg").removeRecursively());
  TRecordingPatcherView lAgain;
  // The second run has just the disk to go by. A.cfg no longer has a saved file and is left as it
  // is, while B and C are now put back.
  ASSERT_EQ(Rollback(lAgain, lMarker), 0);
  EXPECT_FALSE(QFileInfo::exists(lMarker));
  EXPECT_EQ(testsupport::readFile(vConf + "CFG1/B.cfg"), "old b");
  EXPECT_EQ(testsupport::readFile(vConf + "CFG1/C.cfg"), "old c");
  EXPECT_EQ(Saved(), QStringList());
}

TEST_F(PatcherRollbackTest, AMissingMarkerEndsSilentlyAndStartsTheCaller) {
  ASSERT_TRUE(Write(vRoot + "caller", "#!/bin/sh\n", 0755));
  TLogCapture lLog;
  TRecordingPatcherView lView;
  // The marker was not written beforehand, and its absence still gives exit code 0.
  ASSERT_EQ(Rollback(lView, vRelease + "History/Gone.INI.RUNNING"), 0);
  EXPECT_EQ(lView.vWorkflow, QStringList());
  EXPECT_EQ(lView.vMessages, QStringList());
  EXPECT_FALSE(lLog.HasStart("ROLLBACK"));
  EXPECT_EQ(vStarted, QStringList{vRoot + "caller"});
}

TEST_F(PatcherRollbackTest, AMarkerOutsideItsUpdatesHistoryIsNotActedOn) {
  // A data package's marker must lie in its release's History folder.
  const QString lMarker = vProgram + "History/KV2501_1.1.INI.RUNNING";
  // The INI itself is complete and names KV2501, whose History is under vRelease. It is the place
  // under vProgram that rules the marker out.
  ASSERT_TRUE(Write(lMarker, UpdateIni("DATA", "", "KV2501", "1.1")));
  ASSERT_TRUE(Write(vRelease + "Keep.txt", "current"));
  // This pair would betray a rollback: had either marker been followed, Keep.txt would read
  // "saved".
  ASSERT_TRUE(Write(vRelease + "Keep.txt.~~", "saved"));
  const QString lStray = vRoot + "Users/stray.RUNNING";
  ASSERT_TRUE(Write(lStray, UpdateIni("DATA", "", "KV2501", "1.1")));
  for (const QString& lPath : {lMarker, lStray}) {
    SCOPED_TRACE(lPath.toStdString());
    TRecordingPatcherView lView;
    ASSERT_EQ(Rollback(lView, lPath), 0);
    EXPECT_TRUE(QFileInfo::exists(lPath));
    EXPECT_EQ(testsupport::readFile(vRelease + "Keep.txt"), "current");
    EXPECT_EQ(lView.vMessages, QStringList{"Die Dateiliste für den Rollback konnte nicht erstellt werden!"});
  }
}

TEST_F(PatcherRollbackTest, ADifferencePackageLosesWhatItsMergeLeftBehind) {
  const QString lMarker = vRelease + "History/KV2501_1.1.INI.RUNNING";
  // DIFFDB in the INI's second value marks the difference package.
  ASSERT_TRUE(Write(lMarker, UpdateIni("DATA", "DIFFDB", "KV2501", "1.1")));
  ASSERT_TRUE(Write(vRelease + "DB/Articles.mdb", "merged"));
  ASSERT_TRUE(Write(vRelease + "DB/Articles.mdb.~~", "before"));
  // The working database and its journal have no ".~~" partner, so putting saved files back would
  // not remove them. They need a deletion of their own.
  ASSERT_TRUE(Write(vRelease + "DB/_tmp_20250101120000000.mdb", "half a merge"));
  ASSERT_TRUE(Write(vRelease + "DB/_tmp_20250101120000000.mdb-journal", "journal"));
  TRecordingPatcherView lView;
  ASSERT_EQ(Rollback(lView, lMarker), 0);
  // The pattern "*" also covers the saved file, so a single name proves that it, the working
  // database and the journal are gone.
  EXPECT_EQ(FindFiles(vRelease + "DB", "*"), QStringList{"Articles.mdb"});
  EXPECT_EQ(testsupport::readFile(vRelease + "DB/Articles.mdb"), "before");
}

TEST_F(PatcherRollbackTest, TheBuiltProgramRunsARollbackAndStartsItsCaller) {
  const QString lMarker = vRelease + "History/KV2501_1.1.INI.RUNNING";
  ASSERT_TRUE(Write(lMarker, UpdateIni("DATA", "", "KV2501", "1.1")));
  ASSERT_TRUE(Write(vRelease + "Notes.txt", "new"));
  ASSERT_TRUE(Write(vRelease + "Notes.txt.~~", "old"));
  const QString lStarted = vRoot + "started";
  // The caller leaves a file as proof that it ran. The quotes keep the path in one piece for the
  // shell, even if it contains spaces.
  ASSERT_TRUE(Write(vRoot + "caller", ("#!/bin/sh\necho started > '" + lStarted + "'\n").toUtf8(), 0755));
  QProcess lMenderby;
  lMenderby.setProcessChannelMode(QProcess::ForwardedChannels);
  // A separate process cannot be given the recording starter, so this run really launches the
  // script.
  lMenderby.start(QStringLiteral(LUMORA_MENDERBY), Arguments(lMarker));
  ASSERT_TRUE(lMenderby.waitForFinished(120000));
  EXPECT_EQ(lMenderby.exitCode(), 0);
  EXPECT_FALSE(QFileInfo::exists(lMarker));
  EXPECT_EQ(testsupport::readFile(vRelease + "Notes.txt"), "old");
  // The caller runs on its own; it is given a moment to write its file.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(lStarted); }, 10000));
}

}  // namespace
