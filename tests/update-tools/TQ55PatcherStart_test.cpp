// Menderby's start: the command line, the checks before anything is
// touched, the log file and the locks on the program files.
#include <QDateTime>
#include <QProcess>

#include "PatcherTestSupport.h"
#include "foundation/files/LogFileController.h"
#include "shell/FileLock.h"
#include "shell/ProgramFileLock.h"

using namespace patchertest;

namespace {

// Each case gives a patcher a command line and a recording view, then either calls Init to look at
// the resulting state or goes through Run for the exit code. Missing switches and a missing
// program folder end the start before log or locks exist. The log is opened before the main
// program's lock is tried, so a failed lock can be read there. Locks taken by Init belong to the
// patcher's LockList and stay until that is cleared, which is why cases hold the patcher in a
// variable while they inspect it.
class PatcherStartTest : public TPatcherTree {
 protected:
  // Sorted by name, so that LogText can take the last entry; a folder that does not exist gives an
  // empty list.
  QStringList LogFiles() const {
    return QDir(vUser + QStringLiteral("Logs"))
        .entryList({QStringLiteral("Menderby_*")}, QDir::Files, QDir::Name);
  }
  QString LogText() const {
    const QStringList lFiles = LogFiles();
    return lFiles.isEmpty()
               ? QString()
               : QString::fromUtf8(testsupport::readFile(vUser + QStringLiteral("Logs/") + lFiles.last()));
  }
};

struct TSwitchCase {
  const char* name;
  // Appended after the required switches, so an empty list checks the defaults.
  QStringList extra;  // beside the required switches
  bool debug;
  bool deleteAfter;
  bool rollback;
};

TEST_F(PatcherStartTest, SwitchesAreReadWithoutRegardToCase) {
  // Deleting is switched on by the value 1 alone: both "0" and "yes" leave it off. The rollback
  // row names a path that does not exist, which Init accepts, as the marker is not looked at until
  // the patcher runs.
  const TSwitchCase kCases[] = {
      {"nothing else", {}, false, false, false},
      {"/debug", {"/debug"}, true, false, false},
      {"/DEBUG", {"/DEBUG"}, true, false, false},
      {"delete 1", {"/DeleteUpdatesAfterInstall:1"}, false, true, false},
      {"delete 0", {"/DeleteUpdatesAfterInstall:0"}, false, false, false},
      {"delete yes", {"/deleteupdatesafterinstall:yes"}, false, false, false},
      {"rollback", {"/rollback", "/RBPath:/nowhere"}, false, false, true},
  };
  for (const TSwitchCase& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    // Switch names and the release are in mixed case on purpose. The release is expected back as
    // KV2501 although kv2501 is passed.
    QStringList lArgs{"/StartPatcherBailiff", "/Path:" + vProgram, "/Release:kv2501", "/laiso:EN"};
    lArgs << lCase.extra;
    TRecordingPatcherView lView;
    TTQ55Patcher lPatcher(&lView, lArgs);
    SetUpPatcher(lPatcher);
    ASSERT_TRUE(lPatcher.Init()) << lView.vStartMessages.join(" | ").toStdString();
    EXPECT_EQ(lPatcher.DebugMode(), lCase.debug);
    EXPECT_EQ(lPatcher.DeleteUpdatesAfterInstall(), lCase.deleteAfter);
    EXPECT_EQ(lPatcher.IsRollbackCall(), lCase.rollback);
    EXPECT_EQ(lPatcher.LangISO(), "EN");
    EXPECT_EQ(lPatcher.PathController().Version(), "KV2501");
    // This counts entries, not locks held: a program file that is missing keeps its entry without
    // being locked.
    EXPECT_EQ(lPatcher.LockList().Count(), 3);
  }
}

TEST_F(PatcherStartTest, TheProgramFolderWithOrWithoutItsSeparator) {
  // vProgram ends with a separator; cutting off one character gives the bare folder.
  const QString lBare = vProgram.chopped(1);
  // The three spellings end in "/", in nothing and in a backslash. They must lead to the same
  // ProgramPath.
  for (const QString& lPath : {vProgram, lBare, lBare + QStringLiteral("\\")}) {
    SCOPED_TRACE(lPath.toStdString());
    TRecordingPatcherView lView;
    TTQ55Patcher lPatcher(&lView, {"/StartPatcherBailiff", "/Path:" + lPath, "/Release:KV2501", "/LAISO:DE"});
    SetUpPatcher(lPatcher);
    ASSERT_TRUE(lPatcher.Init());
    EXPECT_EQ(lPatcher.PathController().ProgramPath(), vProgram);
    // Entries are found by full path, so a doubled or missing separator in front of "Lumora" would
    // give nullptr here.
    EXPECT_NE(lPatcher.LockList().Find(vProgram + QStringLiteral("Lumora")), nullptr);
  }
}

TEST_F(PatcherStartTest, TheCallersCommandLineIsReadBack) {
  // TPatcherStart is what a calling program fills in. Sending it through PatcherArguments and back
  // into a patcher keeps writer and reader of the command line in step: a switch renamed on one
  // side alone fails here.
  TPatcherStart lStart;
  lStart.vCaller = vProgram + QStringLiteral("Lumora");
  lStart.vProgramPath = vProgram;
  lStart.vRelease = QStringLiteral("KV2501");
  lStart.vLangISO = QStringLiteral("EN");
  // A marker path is enough to make this a rollback call; the file itself is not created.
  lStart.vRollbackMarker = vRelease + QStringLiteral("History/Any.INI.RUNNING");
  // The space in the folder name checks that the path stays one argument.
  lStart.vAlternateUpdatesPath = vRoot + QStringLiteral("Other Updates/");
  lStart.vDeleteUpdatesAfterInstall = QStringLiteral("1");
  lStart.vDebug = true;
  TRecordingPatcherView lView;
  TTQ55Patcher lPatcher(&lView, PatcherArguments(lStart));
  SetUpPatcher(lPatcher);
  ASSERT_TRUE(lPatcher.Init());
  EXPECT_EQ(lPatcher.Caller(), lStart.vCaller);
  EXPECT_TRUE(lPatcher.IsRollbackCall());
  EXPECT_TRUE(lPatcher.DebugMode());
  EXPECT_TRUE(lPatcher.DeleteUpdatesAfterInstall());
  EXPECT_EQ(lPatcher.PathController().UpdateStorageBasePath(), lStart.vAlternateUpdatesPath);
}

TEST_F(PatcherStartTest, AStartWithoutWhatItNeedsEndsWithAMessageAndTouchesNothing) {
  const QString kMissing = QStringLiteral("Error starting TQ 55 Patcher. Missing Parameters!");
  // A release containing "../" gets the same message as an absent one, since it is used as a
  // folder name. The last row has all its switches, so it gets past that check and fails at the
  // folder with a different text.
  const struct {
    const char* name;
    QStringList args;
    QString message;
  } kCases[] = {
      {"no bailiff", {"/Path:" + vProgram, "/Release:KV2501", "/LAISO:DE"}, kMissing},
      {"no path", {"/StartPatcherBailiff", "/Release:KV2501", "/LAISO:DE"}, kMissing},
      {"no release", {"/StartPatcherBailiff", "/Path:" + vProgram, "/LAISO:DE"}, kMissing},
      {"no language", {"/StartPatcherBailiff", "/Path:" + vProgram, "/Release:KV2501"}, kMissing},
      {"release no folder name",
       {"/StartPatcherBailiff", "/Path:" + vProgram, "/Release:../KV2501", "/LAISO:DE"},
       kMissing},
      {"no program folder",
       {"/StartPatcherBailiff", "/Path:" + vRoot + "Nowhere/", "/Release:KV2501", "/LAISO:DE"},
       QStringLiteral("Error starting TQ 55 Patcher. Cannot initialize program path!")},
  };
  for (const auto& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    TRecordingPatcherView lView;
    EXPECT_EQ(Run(lView, lCase.args), 1);
    EXPECT_EQ(lView.vStartMessages, QStringList{lCase.message});
    EXPECT_FALSE(lView.vShown);
    // No lock was taken or is left, and nothing was logged.
    TFileLock lLock(vProgram + QStringLiteral("Lumora"));
    EXPECT_TRUE(lLock.Lock(0));
    // The rows share one tree, so a log folder made by an early row would fail the later ones as
    // well.
    EXPECT_FALSE(QFileInfo::exists(vUser + QStringLiteral("Logs")));
  }
}

TEST_F(PatcherStartTest, AMissingMainProgramIsNamed) {
  ASSERT_TRUE(QFile::remove(vProgram + QStringLiteral("Lumora")));
  TRecordingPatcherView lView;
  EXPECT_EQ(Run(lView, Arguments()), 1);
  EXPECT_EQ(lView.vStartMessages, QStringList{"Error: Lumora not found at " + vProgram});
}

TEST_F(PatcherStartTest, ARunningMainProgramKeepsThePatcherOut) {
  QProcess lChild;
  // The lock is held by a second process, as it would be by a running Lumora.
  lChild.start(QStringLiteral(LUMORA_MENDERBY_CHILD), {"--hold-lock", vProgram + "Lumora"});
  ASSERT_TRUE(lChild.waitForReadyRead(20000));
  // The patcher may start only once the child has reported its lock; otherwise it could win the
  // race and succeed.
  ASSERT_EQ(lChild.readLine().trimmed(), "held");

  TRecordingPatcherView lView;
  // The wait function is replaced, so the pauses are noted and not slept through. Five tries have
  // four gaps between them, hence four entries of 500, 2000 ms in total; after the last try there
  // is no further wait.
  QList<int> lWaits;
  EXPECT_EQ(Run(lView, Arguments(),
                [&](TTQ55Patcher& pPatcher) { pPatcher.SetLockWait([&](int pMs) { lWaits << pMs; }); }),
            1);
  // Five tries half a second apart.
  EXPECT_EQ(lWaits, QList<int>({500, 500, 500, 500}));
  EXPECT_EQ(lView.vMessages, QStringList{ProgramLockText(TLockedProgram::lpMain).vDefault});
  EXPECT_TRUE(LogText().contains("TQ55Patcher\tINITIALIZE\tERROR: " + vProgram + "Lumora locked\n"));
  // Closing its input lets the child end and give up the lock, which the second half needs for
  // Init to succeed.
  lChild.closeWriteChannel();
  ASSERT_TRUE(lChild.waitForFinished(20000));

  // And the other way round: Lumora cannot start while the patcher holds it.
  TRecordingPatcherView lHolding;
  TTQ55Patcher lPatcher(&lHolding, Arguments());
  SetUpPatcher(lPatcher);
  ASSERT_TRUE(lPatcher.Init());
  TProgramFileLock lLumora;
  EXPECT_FALSE(lLumora.Acquire(vProgram + "Lumora"));
  // Clearing the list releases the lock while the patcher still exists, so the next Acquire
  // depends on the list and not on the destructor.
  lPatcher.LockList().Clear();
  EXPECT_TRUE(lLumora.Acquire(vProgram + "Lumora"));
}

TEST_F(PatcherStartTest, MissingSiblingProgramsAreNoObstacle) {
  ASSERT_TRUE(QFile::remove(vProgram + QStringLiteral("Tidewell")));
  ASSERT_TRUE(QFile::remove(vProgram + QStringLiteral("DLL/libLumlink.so")));
  TRecordingPatcherView lView;
  TTQ55Patcher lPatcher(&lView, Arguments());
  SetUpPatcher(lPatcher);
  EXPECT_TRUE(lPatcher.Init());
  EXPECT_TRUE(lPatcher.LockList().Items(0)->IsLockedByMe());
  // Entry 1 is a missing sibling: it stays in the list, unlocked, and Init still succeeds. Entry
  // 0, the main program, must be locked.
  EXPECT_FALSE(lPatcher.LockList().Items(1)->IsLockedByMe());
}

TEST_F(PatcherStartTest, TheLogBeginsWithTheSystemBlockAndNeverSharesAFile) {
  // Whatever second the start falls in, its name is taken already.
  const TLogFileController lLogs(vUser + QStringLiteral("Logs"));
  QStringList lTaken;
  const QDateTime lNow = QDateTime::currentDateTime();
  // The names cover this second and the 29 after it, so a start delayed by up to 29 seconds still
  // meets a taken name.
  for (int i = 0; i < 30; ++i) {
    lTaken << lLogs.GetNewLogfileName(QStringLiteral("Menderby"), lNow.addSecs(i));
    ASSERT_TRUE(testsupport::writeFile(lTaken.last(), "taken"));
  }
  {
    TRecordingPatcherView lView;
    TTQ55Patcher lPatcher(&lView, Arguments());
    SetUpPatcher(lPatcher);
    ASSERT_TRUE(lPatcher.Init());
  }
  QStringList lNew = LogFiles();
  // Entries in lTaken are full paths while LogFiles gives bare names, so the folder is cut off
  // before comparing.
  for (const QString& lName : lTaken) lNew.removeAll(QFileInfo(lName).fileName());
  ASSERT_EQ(lNew.size(), 1);
  EXPECT_TRUE(lNew[0].endsWith(".1.LOG")) << lNew[0].toStdString();
  // ".1.LOG" has six characters. Dropping them and adding ".LOG" turns Menderby_X.1.LOG back into
  // Menderby_X.LOG, which must be one of the taken names.
  EXPECT_TRUE(lTaken.contains(vUser + "Logs/" + lNew[0].chopped(6) + ".LOG"));
  for (const QString& lName : lTaken) EXPECT_EQ(testsupport::readFile(lName), "taken");

  const QStringList lLines = QString::fromUtf8(testsupport::readFile(vUser + "Logs/" + lNew[0])).split('\n');
  // Guards the fixed indexes below, the highest of which is 15.
  ASSERT_GT(lLines.size(), 18);
  // Just the ends of the lines are compared here, as their beginnings are not fixed.
  EXPECT_TRUE(lLines[0].endsWith(": TQ55 Patcher V2"));
  EXPECT_TRUE(lLines[1].endsWith(": " + QString(76, '-')));
  EXPECT_TRUE(lLines[2].contains(": SYSLOG System: "));
  EXPECT_TRUE(lLines[4].endsWith(": SYSLOG Programpath: " + vProgram));
  EXPECT_TRUE(lLines[5].endsWith(": SYSLOG Start Local"));
  EXPECT_TRUE(lLines[7].endsWith(": " + QString(35, '-')));
  EXPECT_TRUE(lLines[15].endsWith(": " + QString(76, '-')));
}

TEST_F(PatcherStartTest, DebugModeCollectsMissingTextsBesideAnEarlierFile) {
  const QString lFirst = vRoot + QStringLiteral("Users/AllUsers/MissingTexts_Menderby.XML");
  ASSERT_TRUE(testsupport::writeFile(lFirst, "<catalog/>"));
  {
    // The block destroys the patcher before the collected texts are read.
    TRecordingPatcherView lView;
    TTQ55Patcher lPatcher(&lView, Arguments() << QStringLiteral("/Debug"));
    SetUpPatcher(lPatcher);
    ASSERT_TRUE(lPatcher.Init());
    EXPECT_EQ(lView.Caption(), "TQ 55 Aktualisierung");
  }
  EXPECT_EQ(testsupport::readFile(lFirst), "<catalog/>");
  // The number goes in front of the extension, and the earlier file keeps its contents.
  const QByteArray lSecond =
      testsupport::readFile(vRoot + QStringLiteral("Users/AllUsers/MissingTexts_Menderby.1.XML"));
  // The id may be collected as written or in capitals; both spellings pass.
  EXPECT_TRUE(lSecond.contains("IDUPDATE_TQ55PATCHER_CAPTION") ||
              lSecond.contains("IDUPDATE_TQ55Patcher_Caption"))
      << lSecond.toStdString();
}

TEST_F(PatcherStartTest, TextsComeInTheLanguageOfTheCommandLine) {
  ASSERT_TRUE(
      Write(vProgram + "Common/Texts/Languages.XML",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><catalog>"
            "<entry id=\"IDUPDATE_TQ55Patcher_Caption\"><language iso=\"DE\">TQ 55 Aktualisierung</language>"
            "<language iso=\"EN\">TQ 55 update</language></entry></catalog>"));
  TRecordingPatcherView lView;
  TTQ55Patcher lPatcher(&lView,
                        {"/StartPatcherBailiff", "/Path:" + vProgram, "/Release:KV2501", "/LAISO:EN"});
  SetUpPatcher(lPatcher);
  ASSERT_TRUE(lPatcher.Init());
  EXPECT_EQ(lView.Caption(), "TQ 55 update");
  // An id that the catalog lacks gives back the default passed by the caller.
  EXPECT_EQ(lPatcher.GetLString("IDUPDATE_Unknown", "Vorgabe"), "Vorgabe");
}

}  // namespace
