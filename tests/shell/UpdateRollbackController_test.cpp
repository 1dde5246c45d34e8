// Rolling a half-installed update back: finding the marker, collecting the
// saved files, restoring them byte for byte, stopping at the first target
// that cannot go, and the clean-up after a good installation.
#include "shell/UpdateRollbackController.h"

#include <QDirIterator>

#include "UpdateTestSupport.h"

using namespace updatetest;

namespace {

// Every file below the folder with its content, relative paths sorted.
QMap<QString, QByteArray> Tree(const QString& pFolder) {
  QMap<QString, QByteArray> tFiles;
  // QDir::Hidden brings in names beginning with a dot, which would otherwise go unnoticed in a
  // comparison. Folders are not listed, so an empty one left behind does not show up.
  QDirIterator tIt(pFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (tIt.hasNext()) {
    const QString tPath = tIt.next();
    tFiles.insert(QDir(pFolder).relativeFilePath(tPath), testsupport::readFile(tPath));
  }
  return tFiles;
}

class RollbackTest : public TUpdateTree {
 protected:
  // A program folder as a broken installation leaves it: each changed file
  // beside its saved copy, each added file beside an empty one.
  void BreakOffAnUpdate() {
    // The contents a rollback must bring back. PathSettings.ini was written by the base fixture
    // and is read back because Tree() finds it too. The empty text file has no saved copy and must
    // come through untouched.
    vBefore = {{"Lumora", "old program"},
               {"DLL/libLumlink.so", "old library"},
               {"Common/Texts/Languages.XML", "<old/>"},
               {"Common/Texts/empty.txt", ""},
               {"Settings/PathSettings.ini", testsupport::readFile(vProgram + "Settings/PathSettings.ini")}};
    for (auto it = vBefore.cbegin(); it != vBefore.cend(); ++it)
      ASSERT_TRUE(Write(vProgram + it.key(), it.value()));
    ASSERT_TRUE(QDir().mkpath(vProgram + "History"));
    vBefore.insert("History/TQ55_1.0.INI", Ini("SOFTWARE", "", "TQ55", "", "1.0"));
    ASSERT_TRUE(Write(vProgram + "History/TQ55_1.0.INI", vBefore["History/TQ55_1.0.INI"]));
    // The update: two files replaced (old content saved), two added.
    for (const char* tChanged : {"Lumora", "DLL/libLumlink.so"}) {
      const QString tPath = vProgram + tChanged;
      // The rename has to come before the write: it turns the old file into the saved copy, and
      // writing first would destroy the content that is to be saved.
      ASSERT_TRUE(QFile::rename(tPath, tPath + ".~~"));
      ASSERT_TRUE(Write(tPath, "new content"));
    }
    for (const char* tAdded : {"Common/Texts/Languages_EN.XML", "Patcher/Menderby"}) {
      // An empty saved copy stands for "there was no original", so the rollback deletes both files
      // instead of renaming one.
      ASSERT_TRUE(Write(vProgram + tAdded + QStringLiteral(".~~"), ""));
      ASSERT_TRUE(Write(vProgram + tAdded, "added by the update"));
    }
    // The marker of the installation that broke off. Its name does not match "*.~~", so the file
    // list leaves it out.
    ASSERT_TRUE(Write(vProgram + "History/TQ55_1.1.INI.RUNNING", Ini("SOFTWARE", "", "TQ55", "", "1.1")));
  }

  // Keyed by the path relative to the program folder, as Tree() does it, so the two maps can be
  // compared directly. It is empty until BreakOffAnUpdate has run.
  QMap<QString, QByteArray> vBefore;
  tUpdateRollbackController vController;
};

TEST_F(RollbackTest, RestoresTheOldContentsByteForByte) {
  BreakOffAnUpdate();
  ASSERT_TRUE(vController.BuildFilelistFromPath(vProgram, "*.~~"));
  ASSERT_EQ(vController.FileList().size(), 4u);
  QStringList tTargets;
  // OriginalExists() is false for the two entries whose saved copy is empty.
  for (const auto& tEntry : vController.FileList())
    tTargets << QDir(vProgram).relativeFilePath(tEntry->OriginalPath()) +
                    (tEntry->OriginalExists() ? "" : " (new)");
  // The folder's own files first, then its sub-folders, each in name order.
  EXPECT_EQ(tTargets, QStringList({"Lumora", "Common/Texts/Languages_EN.XML (new)", "DLL/libLumlink.so",
                                   "Patcher/Menderby (new)"}));

  QList<QPair<qint64, qint64>> tProgress;
  // The callback refers to local variables of this test while the controller belongs to the
  // fixture, so no rollback may run after the test body has ended.
  vController.SetOnProgress([&](tUpdateRollbackController* pSender, qint64 pDone, qint64 pMax) {
    EXPECT_EQ(pSender, &vController);
    tProgress << qMakePair(pDone, pMax);
  });
  TLogCapture tLog;
  ASSERT_TRUE(vController.DoRollback());
  // The tree must equal the state before the update, with no saved copy left over. The marker is
  // the one addition, since DoRollback does not touch it.
  QMap<QString, QByteArray> tExpected = vBefore;
  tExpected.insert("History/TQ55_1.1.INI.RUNNING",
                   Ini("SOFTWARE", "", "TQ55", "", "1.1"));  // the patcher's to remove
  EXPECT_EQ(Tree(vProgram), tExpected);
  // Progress comes once per finished entry, from 1 of 4 to 4 of 4.
  EXPECT_EQ(tProgress, (QList<QPair<qint64, qint64>>({{1, 4}, {2, 4}, {3, 4}, {4, 4}})));

  const QString p = vProgram;
  // One head line and three lines per entry make 13. An entry logs its two paths, the deletion of
  // the new file, and then a RENAME if the saved copy has content or a "DELETE (0 Bytes)" if it is
  // empty.
  EXPECT_EQ(tLog.Lines(),
            QStringList({"ROLLBACK\tFILELIST OK\t4 Entries", "ROLLBACK\t" + p + "Lumora.~~\t" + p + "Lumora",
                         "ROLLBACK\tDELETE\t" + p + "Lumora\tOK",
                         "ROLLBACK\tRENAME\t" + p + "Lumora.~~\t" + p + "Lumora\tOK",
                         "ROLLBACK\t" + p + "Common/Texts/Languages_EN.XML.~~\t" + p +
                             "Common/Texts/Languages_EN.XML",
                         "ROLLBACK\tDELETE\t" + p + "Common/Texts/Languages_EN.XML\tOK",
                         "ROLLBACK\tDELETE (0 Bytes)\t" + p + "Common/Texts/Languages_EN.XML.~~\t\tOK",
                         "ROLLBACK\t" + p + "DLL/libLumlink.so.~~\t" + p + "DLL/libLumlink.so",
                         "ROLLBACK\tDELETE\t" + p + "DLL/libLumlink.so\tOK",
                         "ROLLBACK\tRENAME\t" + p + "DLL/libLumlink.so.~~\t" + p + "DLL/libLumlink.so\tOK",
                         "ROLLBACK\t" + p + "Patcher/Menderby.~~\t" + p + "Patcher/Menderby",
                         "ROLLBACK\tDELETE\t" + p + "Patcher/Menderby\tOK",
                         "ROLLBACK\tDELETE (0 Bytes)\t" + p + "Patcher/Menderby.~~\t\tOK"}));
}

TEST_F(RollbackTest, ASavedFileWhoseTargetIsGoneIsStillPutBack) {
  ASSERT_TRUE(Write(vProgram + "Lumora.~~", "old program"));
  ASSERT_TRUE(Write(vProgram + "added.txt.~~", ""));  // the update broke off before writing it
  ASSERT_TRUE(vController.BuildFilelistFromPath(vProgram.chopped(1), "*.~~"));  // a delimiter is added
  TLogCapture tLog;
  ASSERT_TRUE(vController.DoRollback());
  EXPECT_EQ(testsupport::readFile(vProgram + "Lumora"), "old program");
  EXPECT_FALSE(QFileInfo::exists(vProgram + "added.txt"));
  EXPECT_FALSE(QFileInfo::exists(vProgram + "added.txt.~~"));
  // Removing the empty added.txt.~~ is logged as "DELETE (0 Bytes)", which this search text, with
  // its tab right after the word, does not count.
  EXPECT_EQ(tLog.Count("\tDELETE\t"), 0);  // nothing stood in the way
}

TEST_F(RollbackTest, ScanSkipsDotNamesAndTakesEachTargetOnce) {
  // Two of these five files qualify. The hidden file and the one in .cache drop out because of the
  // dot, and c.txt.bak does not match the mask.
  ASSERT_TRUE(Write(vProgram + "a.txt.~~", "a"));
  ASSERT_TRUE(Write(vProgram + ".hidden.~~", "h"));
  ASSERT_TRUE(Write(vProgram + ".cache/b.txt.~~", "b"));
  ASSERT_TRUE(Write(vProgram + "sub/c.txt.~~", "c"));
  ASSERT_TRUE(Write(vProgram + "sub/c.txt.bak", "not matching"));
  ASSERT_TRUE(vController.BuildFilelistFromPath(vProgram, "*.~~"));
  ASSERT_EQ(vController.FileList().size(), 2u);
  EXPECT_EQ(vController.FileList()[0]->OriginalPath(), vProgram + "a.txt");
  EXPECT_EQ(vController.FileList()[1]->OriginalPath(), vProgram + "sub/c.txt");

  // The same target reached again (another scan, another spelling of the
  // path) is listed once; one that differs in letter case is another file.
  EXPECT_TRUE(vController.AddFile(vRoot + "other/a.txt.~~", vProgram + "sub/../a.txt", true));
  EXPECT_TRUE(vController.AddFile(vProgram + "A.TXT.~~", vProgram + "A.TXT", true));
  ASSERT_EQ(vController.FileList().size(), 3u);
  EXPECT_EQ(vController.FileList()[0]->SavedPath(), vProgram + "a.txt.~~");
  EXPECT_EQ(vController.FileList()[2]->OriginalPath(), vProgram + "A.TXT");

  // A new scan starts from an empty list.
  ASSERT_TRUE(vController.BuildFilelistFromPath(vProgram + "sub", "*.~~"));
  EXPECT_EQ(vController.FileList().size(), 1u);
  EXPECT_FALSE(vController.BuildFilelistFromPath(vRoot + "missing", "*.~~"));
  // A failed scan also empties the list, so a later DoRollback cannot work on the entries of an
  // earlier folder.
  EXPECT_TRUE(vController.FileList().empty());
}

TEST_F(RollbackTest, AnUndeletableTargetStopsTheRollbackAndLeavesTheRest) {
  ASSERT_TRUE(Write(vProgram + "a.txt.~~", "old a"));
  ASSERT_TRUE(Write(vProgram + "a.txt", "new a"));
  // A non-empty folder where the file should go back (modes stop nothing for root).
  ASSERT_TRUE(Write(vProgram + "b.txt.~~", "old b"));
  // Writing below b.txt makes b.txt itself a folder, and one with content cannot be removed like a
  // file.
  ASSERT_TRUE(Write(vProgram + "b.txt/inside", "x"));
  ASSERT_TRUE(Write(vProgram + "c.txt.~~", "old c"));
  ASSERT_TRUE(Write(vProgram + "c.txt", "new c"));
  ASSERT_TRUE(vController.BuildFilelistFromPath(vProgram, "*.~~"));
  int tProgress = 0;
  vController.SetOnProgress([&](tUpdateRollbackController*, qint64, qint64) { ++tProgress; });
  TLogCapture tLog;
  EXPECT_FALSE(vController.DoRollback());
  // What was done before the stop stays done: a.txt is restored although the run as a whole
  // returns false.
  EXPECT_EQ(testsupport::readFile(vProgram + "a.txt"), "old a");
  EXPECT_TRUE(tLog.Has("ROLLBACK\tDELETE\t" + vProgram + "b.txt\tNOK"));
  // No line follows the failed deletion, so the saved copy of b.txt was not renamed and c.txt was
  // not reached.
  EXPECT_EQ(tLog.Lines().last(), "ROLLBACK\tDELETE\t" + vProgram + "b.txt\tNOK");
  EXPECT_EQ(testsupport::readFile(vProgram + "b.txt.~~"), "old b");
  EXPECT_EQ(testsupport::readFile(vProgram + "c.txt.~~"), "old c");  // left for a later attempt
  EXPECT_EQ(testsupport::readFile(vProgram + "c.txt"), "new c");
  // The count is that of a.txt alone; the entry that failed reports no progress.
  EXPECT_EQ(tProgress, 1);
}

TEST_F(RollbackTest, CleanUpGoesOnPastAFailure) {
  ASSERT_TRUE(Write(vProgram + "a.txt.~~", "old a"));
  ASSERT_TRUE(Write(vProgram + "c.txt.~~", ""));
  ASSERT_TRUE(vController.BuildFilelistFromPath(vProgram, "*.~~"));
  // Added by hand, because a scan cannot find a file that does not exist. It goes to the end of
  // the list, hence the order a, c, b in the log.
  ASSERT_TRUE(vController.AddFile(vProgram + "b.txt.~~", vProgram + "b.txt", true));  // not there
  TLogCapture tLog;
  EXPECT_FALSE(vController.DeleteRollbackFiles());
  EXPECT_FALSE(QFileInfo::exists(vProgram + "a.txt.~~"));
  EXPECT_FALSE(QFileInfo::exists(vProgram + "c.txt.~~"));
  const QString p = "Delete Rollback info\t";
  // One head line and two lines per entry make seven. Saved copies are deleted here whether or not
  // they have content, and a single NOK is enough to make the result false.
  EXPECT_EQ(tLog.Lines(),
            QStringList({p + "FILELIST OK\t3 Entries", p + vProgram + "a.txt.~~",
                         p + "DELETE\t" + vProgram + "a.txt.~~\t\tOK", p + vProgram + "c.txt.~~",
                         p + "DELETE\t" + vProgram + "c.txt.~~\t\tOK", p + vProgram + "b.txt.~~",
                         p + "DELETE\t" + vProgram + "b.txt.~~\t\tNOK"}));
  vController.Clear();
  // With nothing to delete the clean-up counts as successful.
  EXPECT_TRUE(vController.DeleteRollbackFiles());
}

TEST_F(RollbackTest, MarkerSearchOrder) {
  // The markers are written from the last place searched to the first, so each step must change
  // the answer: configurators, then release data, then the program folder.
  const QString tConfA = vConf + "Alpha/History/A_1.0.INI.RUNNING";
  // The folder and the ending differ in letter case from the other markers and must be found all
  // the same, even on a file system that tells case apart.
  const QString tConfB = vConf + "beta/HISTORY/B_1.0.INI.running";
  const QString tData = vRelease + "History/KV2501_1.2.INI.RUNNING";
  const QString tProgram = vProgram + "History/TQ55_1.1.INI.RUNNING";
  EXPECT_EQ(vController.SearchForRunningINIPath(*vPaths), "");

  ASSERT_TRUE(Write(vConf + ".Hidden/History/H.INI.RUNNING", "x"));    // names beginning with "." are skipped
  ASSERT_TRUE(QDir().mkpath(vConf + "Alpha/History/Folder.RUNNING"));  // only plain files count
  EXPECT_EQ(vController.SearchForRunningINIPath(*vPaths), "");
  ASSERT_TRUE(Write(tConfB, "b"));
  EXPECT_EQ(vController.SearchForRunningINIPath(*vPaths), tConfB);
  ASSERT_TRUE(Write(tConfA, "a"));
  EXPECT_EQ(vController.SearchForRunningINIPath(*vPaths), tConfA);
  ASSERT_TRUE(Write(tData, "d"));
  EXPECT_EQ(vController.SearchForRunningINIPath(*vPaths), tData);
  ASSERT_TRUE(Write(tProgram, "p"));
  ASSERT_TRUE(Write(vProgram + "History/TQ55_1.2.INI.RUNNING", "p"));
  EXPECT_EQ(vController.SearchForRunningINIPath(*vPaths), tProgram);  // the first in name order

  // Without a release the release's folder is not looked at.
  QFile::remove(tProgram);
  QFile::remove(vProgram + "History/TQ55_1.2.INI.RUNNING");
  vPaths->SetVersion(QString());
  EXPECT_EQ(vController.SearchForRunningINIPath(*vPaths), tConfA);
}

TEST_F(RollbackTest, AskForRollbackShowsTheNoticeWithOneButton) {
  QStringList tShown;
  int tAnswer = 1;
  // The lambda reads tAnswer by reference, so assigning to it later changes the reply given to the
  // same controller. The captions are appended after message and title, which puts the button text
  // last in tShown.
  tUpdateRollbackController tController(
      [&](const QString& pMessage, const QString& pTitle, const QStringList& pCaptions) {
        tShown << pMessage << pTitle << pCaptions;
        return tAnswer;
      });
  // The answer counts buttons from 1, so 1 is the OK button and the sole reply that means yes
  // here.
  EXPECT_TRUE(tController.AskForRollback());
  EXPECT_EQ(tShown,
            QStringList({"Es wurde festgestellt, dass eine TQ 55 Aktualisierung\r\nfehlerhaft installiert "
                         "ist.\r\nDas Problem wird jetzt automatisch behoben.",
                         "TQ 55 Aktualisierung", "OK"}));
  tAnswer = 2;  // closed otherwise
  EXPECT_FALSE(tController.AskForRollback());

  tShown.clear();
  tAnswer = 1;
  // Returning the key with the first two letters of the default shows that both arrive: "Es" is
  // the start of the German message. The title gets a text of its own, which must replace the
  // default.
  tController.SetOnGetLString([](const QString& pKey, const QString& pLang, const QString& pDefault) {
    EXPECT_EQ(pLang, "");
    return pKey == "IDUPDATE_AskForRollbackTitle" ? QString("TQ 55 Update") : pKey + ":" + pDefault.left(2);
  });
  EXPECT_TRUE(tController.AskForRollback());
  EXPECT_EQ(tShown, QStringList({"IDUPDATE_AskForRollback:Es", "TQ 55 Update", "IDBUTTONS_OK:OK"}));

  EXPECT_FALSE(vController.AskForRollback());  // nobody to ask
}

}  // namespace
