// Update archives: reading the description, the file list, extraction
// below a target (never outside it), the ".RUNNING" marker, and the list
// of the archives of one storage folder.
#include "shell/LocalUpdateBaseClasses.h"

#include <QDirIterator>

#include "UpdateTestSupport.h"

using namespace updatetest;

namespace {

// Shared by most archives below. Its size enters the byte total of the file list, so that check
// takes it from here instead of a fixed number.
const QByteArray kDataIni = Ini("DATA", "", "KV2501", "", "1.2", "[INFO]\r\nTEXTDE=Daten 1.2\r\n");

// The lines of one step, in order.
QStringList StepLines(const TLogCapture& pLog, const QString& pStep) {
  QStringList tLines;
  for (const QString& tLine : pLog.Lines())
    if (tLine.startsWith(pStep)) tLines << tLine;
  return tLines;
}

// Every file below the folder, relative, sorted.
QStringList FilesBelow(const QString& pFolder) {
  QStringList tFiles;
  // Hidden files are included so that a leftover under a dotted name would be noticed too. Folders
  // are not listed, so an empty result can still mean empty folders.
  QDirIterator tIt(pFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (tIt.hasNext()) tFiles << QDir(pFolder).relativeFilePath(tIt.next());
  // The iterator promises no order, and the callers compare whole lists.
  tFiles.sort();
  return tFiles;
}

class UpdateZIPHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }
  // Uses EXPECT because ASSERT returns without a value and so cannot stand in a function with a
  // result. After a failure the path is still handed back.
  QString Zip(const QString& pName, const TEntries& pEntries) {
    const QString tPath = vDir.filePath(pName);
    EXPECT_TRUE(MakeZip(tPath, pEntries));
    return tPath;
  }
  // One entry for each rule of the file list: the description, the checksum at the top, a bare
  // folder, a name with backslashes, and a second Checksum.dat in a sub-folder, which is an
  // ordinary file.
  QString Good() {
    return Zip("good.zip", {{"History/KV2501_1.2.INI", kDataIni},
                            {"Checksum.dat", "0123456789"},
                            {"DB/", ""},
                            {"DB/Articles.mdb", "articles"},
                            {"Settings\\Default\\Note.txt", "note text"},
                            {"Sub/Checksum.dat", "installed"}});
  }
  QTemporaryDir vDir;
};

struct TInitCase {
  const char* vName;
  TEntries vEntries;  // empty: no archive at all
  // Written as the file when not empty. With no entries either, no file is made and the case tests
  // a missing archive.
  QByteArray vRawBytes;
  tUpdateZipError vError;
  QStringList vLines;  // the handle's lines after "Start"
};

TEST_F(UpdateZIPHandleTest, InitReadsExactlyOneDescription) {
  // "PATCH" is not a known type. The description can be read but stays without a type, which is
  // logged as incomplete.
  const QByteArray tBadType = Ini("PATCH", "", "KV2501", "", "1.2");
  // A prerequisite under "BASE" instead of a numbered key breaks the format, so the description is
  // not loaded at all. The error code is the same as for a missing type; only the log tells them
  // apart.
  const QByteArray tBadKey =
      Ini("DATA", "", "KV2501", "", "1.2", "[PREREQUISITE]\r\nBASE=DATA,KV2501,1.1\r\n");
  // A description counts only directly in History: one at the top or in a deeper folder is not
  // found. Folder and suffix match in either letter case, and backslashes are logged as slashes. A
  // second description ends the search with an error, so neither is chosen.
  const TInitCase cases[] = {
      {"good",
       {{"History/KV2501_1.2.INI", kDataIni}, {"a.txt", "a"}},
       {},
       uzeNone,
       {"INI-File Found\tHistory/KV2501_1.2.INI", "Done"}},
      {"stored with backslash, ending in lower case",
       {{"history\\KV2501_1.2.ini", kDataIni}},
       {},
       uzeNone,
       {"INI-File Found\thistory/KV2501_1.2.ini", "Done"}},
      {"no description",
       {{"a.txt", "a"}, {"KV2501_1.2.INI", kDataIni}},
       {},
       uzeNoUpdateZipfile,
       {"INI-File not found"}},
      {"description below a sub-folder only",
       {{"History/old/KV2501_1.1.INI", kDataIni}},
       {},
       uzeNoUpdateZipfile,
       {"INI-File not found"}},
      {"two descriptions",
       {{"History/A.INI", kDataIni}, {"History/B.INI", kDataIni}},
       {},
       uzeNoUpdateZipfile,
       {"INI-File Found\tHistory/A.INI", "ERROR multiple INI-Files Found"}},
      {"description of no type",
       {{"History/A.INI", tBadType}},
       {},
       uzeNoUpdateZipfile,
       {"INI-File Found\tHistory/A.INI", "INI-File incomplete"}},
      {"description breaking a rule",
       {{"History/A.INI", tBadKey}},
       {},
       uzeNoUpdateZipfile,
       {"INI-File Found\tHistory/A.INI", "INI-File not loaded"}},
      {"corrupt bytes", {}, "PK\x03\x04 this is no archive at all", uzeArchiveDefect, {}},
      {"missing file", {}, {}, uzeArchiveNotFound, {}},
  };
  for (const TInitCase& c : cases) {
    SCOPED_TRACE(c.vName);
    // Each case has a file name of its own, so the missing file cannot be one left by an earlier
    // case.
    const QString tPath = vDir.filePath(QString::fromLatin1(c.vName) + ".zip");
    if (!c.vEntries.empty()) {
      ASSERT_TRUE(MakeZip(tPath, c.vEntries));
    }
    if (!c.vRawBytes.isEmpty()) {
      ASSERT_TRUE(testsupport::writeFile(tPath, c.vRawBytes));
    }
    TLogCapture tLog;
    tUpdateZIPHandle tHandle;
    EXPECT_EQ(tHandle.Init(tPath), c.vError == uzeNone);
    EXPECT_EQ(tHandle.LastError(), c.vError);
    QStringList tExpected;
    // An absent or defective archive fails on opening, before the description is looked for, so it
    // leaves no line of this step.
    if (c.vError != uzeArchiveNotFound && c.vError != uzeArchiveDefect)
      tExpected << "Update-ZIP-Handle\tLoad Update-Info\tStart";
    for (const QString& tLine : c.vLines) tExpected << "Update-ZIP-Handle\tLoad Update-Info\t" + tLine;
    EXPECT_EQ(StepLines(tLog, "Update-ZIP-Handle"), tExpected);
    EXPECT_FALSE(tHandle.ZIPHook().GetActive());  // closed again
    if (c.vError == uzeNone) {
      EXPECT_EQ(tHandle.UpdateInfo().GetKey(true), "DCKV2501_01.2000");
      EXPECT_EQ(tHandle.UpdateInfo().GetText("DE"), "Daten 1.2");
      EXPECT_FALSE(tHandle.UpdateVersionFile().isEmpty());
    } else {
      // After a failure the handle holds neither the description's path nor half-read values.
      EXPECT_EQ(tHandle.UpdateVersionFile(), "");
      EXPECT_EQ(tHandle.UpdateInfo().UpdateType(), utNone);
    }
  }
}

TEST_F(UpdateZIPHandleTest, FileListLeavesOutDescriptionAndChecksumButCountsTheirSize) {
  tUpdateZIPHandle tHandle;
  ASSERT_TRUE(tHandle.Init(Good()));
  TLogCapture tLog;
  // Init has to come first, as it names the archive and fills the update info that receives the
  // size.
  ASSERT_TRUE(tHandle.GenerateFilelist());
  QStringList tPaths;
  for (const auto& tEntry : tHandle.FileList()) {
    tPaths << tEntry->PathInZIP();
    EXPECT_FALSE(tEntry->ExistsInTarget());
    // No target folder is given for this list, so the fields about the target stay at their
    // defaults.
    EXPECT_EQ(tEntry->TargetFilePath(), "");
  }
  // The bare folder "DB/" is left out and backslashes have become slashes. Only the Checksum.dat
  // at the top is dropped; the one in "Sub" is kept.
  EXPECT_EQ(tPaths, QStringList({"DB/Articles.mdb", "Settings/Default/Note.txt", "Sub/Checksum.dat"}));
  EXPECT_EQ(tHandle.FileList()[1]->FileSize(), 9);
  // The total covers the description, 10 bytes of checksum, and the three listed files with 8, 9
  // and 9 bytes. It is larger than the sum over the list.
  EXPECT_EQ(tHandle.UpdateInfo().SizeInBytes(), kDataIni.size() + 10 + 8 + 9 + 9);
  EXPECT_EQ(StepLines(tLog, "Update-ZIP-Handle"),
            QStringList({"Update-ZIP-Handle\tCreate Filelist\tStart",
                         "Update-ZIP-Handle\tCreate Filelist\tFound\tDB/Articles.mdb",
                         "Update-ZIP-Handle\tCreate Filelist\tFound\tSettings/Default/Note.txt",
                         "Update-ZIP-Handle\tCreate Filelist\tFound\tSub/Checksum.dat",
                         "Update-ZIP-Handle\tCreate Filelist\tDone"}));
  EXPECT_FALSE(tHandle.ZIPHook().GetActive());

  // A new call replaces the list. The mask ignores letter case and its star also spans slashes, so
  // "*.MDB" finds "DB/Articles.mdb". The total is now just the 8 bytes of that file, without
  // description and checksum.
  ASSERT_TRUE(tHandle.GenerateFilelist("*.MDB"));
  ASSERT_EQ(tHandle.FileList().size(), 1u);
  EXPECT_EQ(tHandle.UpdateInfo().SizeInBytes(), 8);
  tLog.Clear();
  // A mask that finds nothing is a failure, and the earlier list is gone rather than kept.
  EXPECT_FALSE(tHandle.GenerateFilelist("*.exe"));
  EXPECT_TRUE(tHandle.FileList().empty());
  EXPECT_TRUE(tLog.Has("Update-ZIP-Handle\tCreate Filelist\tFail"));
}

TEST_F(UpdateZIPHandleTest, ExtractKeepsStoredPathsBelowTheTarget) {
  tUpdateZIPHandle tHandle;
  ASSERT_TRUE(tHandle.Init(Good()));
  QList<qint64> tProgress;
  // The lambda holds tProgress by reference, so the list has to live as long as the handle may
  // report. Progress comes on a scale of 0 to 100, not in bytes.
  tHandle.SetOnWorkingEvent([&](tUpdateZIPHandle* pSender, qint64 pValue, qint64 pMax) {
    EXPECT_EQ(pSender, &tHandle);
    EXPECT_EQ(pMax, 100);
    tProgress << pValue;
  });
  QTemporaryDir tTarget;
  ASSERT_TRUE(tHandle.ExtractFile("DB/Articles.mdb", tTarget.path()));
  EXPECT_EQ(testsupport::readFile(tTarget.filePath("DB/Articles.mdb")), "articles");
  // One small file reports just the start and the end.
  EXPECT_EQ(tProgress, QList<qint64>({0, 100}));
  // The mask may use backslashes although the names are kept with slashes, and the star reaches
  // into "Default". The file from the first call stays in the target.
  ASSERT_TRUE(tHandle.ExtractFile("Settings\\*", tTarget.path()));
  EXPECT_EQ(FilesBelow(tTarget.path()), QStringList({"DB/Articles.mdb", "Settings/Default/Note.txt"}));
  EXPECT_FALSE(tHandle.ZIPHook().GetActive());
}

TEST_F(UpdateZIPHandleTest, AnEntryLeavingTheTargetFailsTheExtractionBeforeAnythingIsWritten) {
  // Four ways out of the target: straight to the parent, down one folder and up two, an absolute
  // path, and the parent written with a backslash, which becomes a separator once names are
  // normalised.
  for (const char* tEvil : {"../evil.txt", "DB/../../evil.txt", "/tmp/evil.txt", "..\\evil.txt"}) {
    SCOPED_TRACE(tEvil);
    // A harmless entry stands before the bad one. Checking names one by one while writing would
    // already have left "a.txt" behind when the refusal came.
    const QString tZip = Zip("evil.zip", {{"History/KV2501_1.2.INI", kDataIni},
                                          {"a.txt", "first"},
                                          {QString::fromLatin1(tEvil), "outside"},
                                          {"z.txt", "last"}});
    tUpdateZIPHandle tHandle;
    ASSERT_TRUE(tHandle.Init(tZip));  // the description alone is fine
    QTemporaryDir tOuter;
    // The target is one level inside the temporary folder, so a file that went to its parent would
    // still be seen by FilesBelow.
    const QString tTarget = tOuter.filePath("base");
    ASSERT_TRUE(QDir().mkpath(tTarget));
    TLogCapture tLog;
    EXPECT_FALSE(tHandle.ExtractFile("*", tTarget));
    EXPECT_TRUE(tLog.Contains("Update-ZIP-Handle\tExtract\tunsafe name refused\t"));
    EXPECT_EQ(FilesBelow(tOuter.path()), QStringList());
    // The absolute name would land outside the temporary folder, where the check above cannot see
    // it.
    EXPECT_FALSE(QFileInfo::exists("/tmp/evil.txt"));
    // A safe entry of the same archive still extracts on its own.
    EXPECT_TRUE(tHandle.ExtractFile("a.txt", tTarget));
    EXPECT_EQ(FilesBelow(tOuter.path()), QStringList({"base/a.txt"}));
  }
}

TEST_F(UpdateZIPHandleTest, TheMarkerIsWrittenWholeAndNeverOverAnother) {
  tUpdateZIPHandle tHandle;
  ASSERT_TRUE(tHandle.Init(Good()));
  QTemporaryDir tTarget;
  ASSERT_TRUE(QDir().mkpath(tTarget.filePath("history")));  // an existing folder in other letter case
  ASSERT_TRUE(testsupport::writeFile(tTarget.filePath("history/KV2501_1.2.INI"), "installed before"));
  // The marker goes into the existing "history" folder under its present spelling, with no second
  // "History" beside it, and the installed description is not touched.
  ASSERT_TRUE(tHandle.ExtractHistroyInfoAsRunning(tTarget.path()));
  EXPECT_EQ(FilesBelow(tTarget.path()),
            QStringList({"history/KV2501_1.2.INI", "history/KV2501_1.2.INI.RUNNING"}));
  EXPECT_EQ(testsupport::readFile(tTarget.filePath("history/KV2501_1.2.INI.RUNNING")), kDataIni);
  EXPECT_EQ(testsupport::readFile(tTarget.filePath("history/KV2501_1.2.INI")), "installed before");

  // An existing marker makes the call fail and keeps its bytes, so the trace of an interrupted run
  // survives. It has to be removed before a new marker can be written.
  ASSERT_TRUE(
      testsupport::writeFile(tTarget.filePath("history/KV2501_1.2.INI.RUNNING"), "left by a broken run"));
  EXPECT_FALSE(tHandle.ExtractHistroyInfoAsRunning(tTarget.path()));
  EXPECT_EQ(testsupport::readFile(tTarget.filePath("history/KV2501_1.2.INI.RUNNING")),
            "left by a broken run");

  QTemporaryDir tFresh;
  // With no such folder in the target, it is created in the spelling the archive uses.
  ASSERT_TRUE(tHandle.ExtractHistroyInfoAsRunning(tFresh.path()));
  EXPECT_EQ(FilesBelow(tFresh.path()), QStringList({"History/KV2501_1.2.INI.RUNNING"}));

  tUpdateZIPHandle tUnused;  // without a description there is nothing to write
  EXPECT_FALSE(tUnused.ExtractHistroyInfoAsRunning(tFresh.path()));
}

// ---- the list of a storage folder -------------------------------------------------

TEST_F(UpdateZIPHandleTest, LocalListTakesGoodArchivesOnceThatPassTheFilter) {
  // The ending slash is needed because file names are appended directly. The leading letters of
  // the names fix the order in which the archives are read.
  const QString tStore = vDir.filePath("store/");
  ASSERT_TRUE(MakeZip(tStore + "a-good.ZIP", {{"History/A.INI", Ini("DATA", "", "KV2501", "", "1.2")}}));
  // Another archive and description name, but the same update as the first. The first one read is
  // kept.
  ASSERT_TRUE(MakeZip(tStore + "b-same.zip", {{"History/B.INI", Ini("DATA", "", "KV2501", "", "1.2")}}));
  ASSERT_TRUE(MakeZip(tStore + "c-old.zip", {{"History/C.INI", Ini("DATA", "", "KV2501", "", "1.1")}}));
  ASSERT_TRUE(MakeZip(tStore + "d-noini.zip", {{"a.txt", "a"}}));
  ASSERT_TRUE(MakeZip(tStore + "e-sub.zip", {{"History/E.INI", Ini("DATA", "", "KV2501", "PREISE", "1.3")}}));
  ASSERT_TRUE(testsupport::writeFile(tStore + "f-corrupt.zip", "not an archive"));
  ASSERT_TRUE(
      MakeZip(tStore + "g-delta.zip", {{"History/G.INI", Ini("DATA", "DIFFDB", "KV2501", "", "1.3")}}));
  // A valid archive with a fitting version, but the suffix is wrong. It is passed over without a
  // log line, whereas ".ZIP" and ".zip" both count.
  ASSERT_TRUE(MakeZip(tStore + "h-other.txt", {{"History/H.INI", Ini("DATA", "", "KV2501", "", "1.4")}}));

  tLocalUpdateList tList;
  // The border of 11000 refuses 1.1 itself, so "c-old" drops out while 1.2 and the delta 1.3 pass.
  tList.Filter().Add(utData, "KV2501", vbtLowBorder, 11000, "");
  // Without this border for the sub-release, "e-sub" would match no filter and be refused.
  tList.Filter().Add(utData, "KV2501", vbtLowBorder, 10000, "PREISE");
  TLogCapture tLog;
  ASSERT_TRUE(tList.LoadList(tStore));
  const QString p = "Local ZIP Updates List\tLoad List\t";
  // A bad, old or duplicate archive is logged and skipped; loading goes on and still succeeds.
  EXPECT_EQ(StepLines(tLog, "Local ZIP Updates List"),
            QStringList({p + "Start\t" + tStore, p + "Added\t" + tStore + "a-good.ZIP",
                         p + "duplicate INI-File Content\t" + tStore + "b-same.zip",
                         p + "no Filter match\t" + tStore + "c-old.zip",
                         p + "Bad ZIP-File\t" + tStore + "d-noini.zip", p + "Added\t" + tStore + "e-sub.zip",
                         p + "Bad ZIP-File\t" + tStore + "f-corrupt.zip",
                         p + "Added\t" + tStore + "g-delta.zip", p + "Done"}));
  // The list is sorted after reading: the delta 1.3 was read after the PREISE archive but stands
  // before it.
  ASSERT_EQ(tList.Count(), 3);
  EXPECT_EQ(tList[0]->GetKey(true), "DCKV2501_01.2000");
  EXPECT_EQ(tList[1]->GetKey(true), "DDKV2501_01.3000");  // the empty sub-release first
  EXPECT_EQ(tList[2]->GetKey(true), "DCKV2501PREISE_01.3000");
  EXPECT_EQ(tList[0]->ZIPPath(), tStore + "a-good.ZIP");
  EXPECT_EQ(tList[0]->UpdateStatus(), usLocal);

  tLog.Clear();
  tLocalUpdateList tEmpty;
  // The folder does not exist, which counts as an empty one: the call succeeds and the log ends
  // with "Empty" instead of "Done".
  EXPECT_TRUE(tEmpty.LoadList(vDir.filePath("nothing/")));
  EXPECT_EQ(tLog.Lines(), QStringList({p + "Start\t" + vDir.filePath("nothing/"), p + "Empty"}));
}

}  // namespace
