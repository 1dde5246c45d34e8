/*
 * Merges small difference databases into current ones through TDataUpdateController and checks the
 * rows, indexes, files, events and messages that result. One fixture drives a table of SQL scripts
 * through a single database named Base; the other sets up A, B and C and watches whole runs, with
 * their scan, progress, errors, cancelling, failed file steps, leftovers and Access files. The
 * merging tests write their files first, call Init with both folders, set any handlers and then
 * call Execute, after which LastError and the folder's content tell the outcome. The merge works
 * on a copy that takes the place of the current database at the end, so the checks after a failure
 * compare the file's bytes with those read before.
 */
#include "update-tools/DataUpdateController.h"

#include <QRegularExpression>
#include <functional>

#include "MergeTestSupport.h"

using namespace mergetest;

namespace {

// The current table with a key, its index and a time stamp.
const char kKeyed[] =
    "CREATE TABLE T (K TEXT COLLATE NOCASEU PRIMARY KEY, V TEXT, TimeStamp TEXT);"
    "CREATE INDEX IX_T_V ON T (V COLLATE NOCASEU DESC);"
    "INSERT INTO T VALUES ('a', 'old a', '2025-03-01 10:00:00'), ('b', 'old b', '2025-03-01 10:00:00'),"
    " ('c', 'old c', NULL)";
// Its difference table.
#define KEYED_DIFF \
  "CREATE TABLE T (K TEXT COLLATE NOCASEU PRIMARY KEY, V TEXT, TimeStamp TEXT, Internal_SYS_TAG TEXT);"
const char kKeyedRows[] = "SELECT * FROM T ORDER BY K";

// One merge, given as SQL scripts for both databases. The query and its rows are only looked at
// when the merge succeeds; after an error the bytes of the current database are compared instead,
// so failing cases leave the rows empty. A row is written with its fields joined by "|" and NULL
// as "<null>".
struct TMergeCase {
  const char* name;
  const char* current;  // nullptr: no current database
  const char* diff;
  const char* error;  // "" when the merge succeeds
  const char* query;  // on the current database after the merge
  QStringList rows;
};

// Time stamps decide who wins. In the first case 'B' of 2025-05-01 is later than 'b' of 2025-03-01
// 10:00:00, so that row goes; 'A' matches 'a' because the key collates without case, and the row
// takes over the new spelling. '2025-03-01T10:00:00' counts as equal to '2025-03-01 10:00:00', and
// an equal time replaces. A difference without a time loses to a row that has one, but replaces a
// row without, as with key c. An update that matches no row is inserted, as "Meier|Bonn|6" shows
// in the keyless case.
const TMergeCase kCases[] = {
    {"an added, an updated and a deleted row",
     kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('A', 'new a', '2025-04-01 00:00:00', 'U'), ('d', 'new d', NULL, 'A'),"
                " ('B', NULL, '2025-05-01', 'D')",
     "",
     kKeyedRows,
     {"A|new a|2025-04-01 00:00:00", "c|old c|<null>", "d|new d|<null>"}},
    {"an update older than the current row is ignored, an equal one replaces it",
     kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('a', 'new a', '2025-02-28 23:59:59', 'U'), ('b', 'new b', "
                "'2025-03-01T10:00:00', 'U')",
     "",
     kKeyedRows,
     {"a|old a|2025-03-01 10:00:00", "b|new b|2025-03-01T10:00:00", "c|old c|<null>"}},
    {"a row without a time stamp does not replace one that has it",
     kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('a', 'new a', NULL, 'U'), ('c', 'new c', NULL, 'U')",
     "",
     kKeyedRows,
     {"a|old a|2025-03-01 10:00:00", "b|old b|2025-03-01 10:00:00", "c|new c|<null>"}},
    {"a deletion of a missing key and an older deletion do nothing",
     kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('zz', NULL, NULL, 'D'), ('a', NULL, '2024-01-01', 'D')",
     "",
     kKeyedRows,
     {"a|old a|2025-03-01 10:00:00", "b|old b|2025-03-01 10:00:00", "c|old c|<null>"}},
    {"an unknown tag fails the table",
     kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('d', 'x', NULL, 'A'), ('e', 'x', NULL, 'X')",
     "Error updating table \"T\". Update aborted.",
     kKeyedRows,
     {}},
    {"a row without a tag fails the table",
     kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('d', 'x', NULL, NULL)",
     "Error updating table \"T\". Update aborted.",
     kKeyedRows,
     {}},
    {"a keyless table is matched on all fields without case, NULLs equal",
     "CREATE TABLE L (Name TEXT, City TEXT, Qty INTEGER, TimeStamp TEXT);"
     "INSERT INTO L VALUES ('MÜLLER', 'Köln', NULL, '2025-01-01'), ('Meier', 'Bonn', 5, NULL)",
     "CREATE TABLE L (Name TEXT, City TEXT, Qty INTEGER, TimeStamp TEXT, Internal_SYS_TAG TEXT);"
     "INSERT INTO L VALUES ('müller', 'KÖLN', NULL, '2025-02-01', 'D'), ('meier', 'bonn', 5, NULL, 'U'),"
     " ('Meier', 'Bonn', 6, NULL, 'U')",
     "",
     "SELECT * FROM L ORDER BY Qty",
     {"meier|bonn|5|<null>", "Meier|Bonn|6|<null>"}},
    {"a new table gets its indexes and every row, the tag included",
     "CREATE TABLE T (K TEXT PRIMARY KEY)",
     "CREATE TABLE \"New Table\" (Id INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASEU, Internal_SYS_TAG TEXT);"
     "CREATE INDEX IX_New ON \"New Table\" (Name);"
     "INSERT INTO \"New Table\" VALUES (1, 'eins', 'A'), (2, 'zwei', 'D'), (3, 'drei', 'U')",
     "",
     "SELECT n.*, (SELECT group_concat(name) FROM pragma_index_list('New Table')) FROM \"New Table\" n "
     "WHERE Name = 'ZWEI' OR Id = 1 ORDER BY Id",
     {"1|eins|A|IX_New", "2|zwei|D|IX_New"}},
    {"an empty difference table leaves the table's schema",
     kKeyed,
     "CREATE TABLE T2 (X TEXT); CREATE TABLE T (K TEXT PRIMARY KEY, V TEXT, Extra TEXT,"
     " Internal_SYS_TAG TEXT)",
     "",
     "SELECT group_concat(name) FROM pragma_table_info('T')",
     {"K,V,TimeStamp"}},
    {"a field the current table lacks is appended",
     kKeyed,
     "CREATE TABLE T (K TEXT PRIMARY KEY, V TEXT, Extra INTEGER NOT NULL DEFAULT 7, TimeStamp TEXT,"
     " Internal_SYS_TAG TEXT); INSERT INTO T VALUES ('c', 'new c', 42, NULL, 'U'), ('e', 'new e', 9, NULL, "
     "'A')",
     "",
     "SELECT * FROM T ORDER BY K",
     {"a|old a|2025-03-01 10:00:00|7", "b|old b|2025-03-01 10:00:00|7", "c|new c|<null>|42",
      "e|new e|<null>|9"}},
    {"a key over other fields stops before any row",
     kKeyed,
     "CREATE TABLE T (K TEXT, V TEXT, TimeStamp TEXT, Internal_SYS_TAG TEXT, PRIMARY KEY (K, V));"
     "INSERT INTO T VALUES ('z', 'z', NULL, 'A')",
     "Primary key of table \"T\" is different. Update aborted.",
     kKeyedRows,
     {}},
    {"a key that is not unique against one that is stops before any row",
     "CREATE TABLE T (K TEXT, V TEXT); CREATE INDEX PrimaryKey ON T (K); INSERT INTO T VALUES ('a', 'old')",
     "CREATE TABLE Z (A); INSERT INTO Z VALUES (1);"
     "CREATE TABLE T (K TEXT PRIMARY KEY, V TEXT, Internal_SYS_TAG TEXT); INSERT INTO T VALUES ('a', 'new', "
     "'U')",
     "Primary key of table \"T\" is different. Update aborted.",
     "SELECT * FROM T",
     {}},
    {"a keyless difference table that lacks a field of the current one fails",
     "CREATE TABLE L (A TEXT, B TEXT, TimeStamp TEXT); INSERT INTO L VALUES ('a', 'b', NULL)",
     "CREATE TABLE L (A TEXT, Internal_SYS_TAG TEXT); INSERT INTO L VALUES ('a', 'D')",
     "Error updating table \"L\". Update aborted.",
     "SELECT * FROM L",
     {}},
    {"names with quotes, brackets and blanks",
     "CREATE TABLE \"we\"\"ird] name\" (\"k]\" TEXT PRIMARY KEY, \"v \"\"x\"\"\" TEXT);"
     "CREATE INDEX \"ix ]\"\"\" ON \"we\"\"ird] name\" (\"v \"\"x\"\"\");"
     "INSERT INTO \"we\"\"ird] name\" VALUES ('a', 'old')",
     "CREATE TABLE \"we\"\"ird] name\" (\"k]\" TEXT PRIMARY KEY, \"v \"\"x\"\"\" TEXT, \"new]\"\"col\" TEXT,"
     " Internal_SYS_TAG TEXT); INSERT INTO \"we\"\"ird] name\" VALUES ('a', 'new', 'n', 'U'), ('b', 'b', "
     "'m', 'A')",
     "",
     "SELECT * FROM \"we\"\"ird] name\" ORDER BY 1",
     {"a|new|n", "b|b|m"}},
    {"a missing current database is created",
     nullptr,
     "CREATE TABLE T (K TEXT PRIMARY KEY, Internal_SYS_TAG TEXT); INSERT INTO T VALUES ('x', 'A'), ('y', "
     "'D')",
     "",
     "SELECT * FROM T ORDER BY K",
     {"x|A", "y|D"}},
};

class DataUpdateControllerTest : public TMergeFolders {
 protected:
  // The tables of a database that the merge keeps, with their indexes.
  static QMap<QString, QStringList> Indexes(const QString& pPath) {
    QMap<QString, QStringList> lIndexes;
    TConnection lDB(pPath, true);
    for (const QString& lTable : lDB.Rows("SELECT name FROM sqlite_master WHERE type = 'table'"))
      lIndexes.insert(lTable, IndexDump(lDB, lTable));
    return lIndexes;
  }
};

// Each case starts from empty folders and new databases, so no file of one case can influence the
// next or its list of remaining files.
TEST_F(DataUpdateControllerTest, MergeCases) {
  for (const TMergeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    QDir(DiffFolder()).removeRecursively();
    QDir(CurrentFolder()).removeRecursively();
    QDir().mkpath(CurrentFolder());
    ASSERT_TRUE(MakeDB(Diff("Base"), QString::fromUtf8(c.diff)));
    if (c.current) {
      ASSERT_TRUE(MakeDB(Current("Base"), QString::fromUtf8(c.current)));
    }
    // Read before the merge, since the file may have been replaced by the time the checks run.
    const QByteArray lBefore = c.current ? Bytes(Current("Base")) : QByteArray();
    const auto lIndexesBefore = c.current ? Indexes(Current("Base")) : QMap<QString, QStringList>();

    TDataUpdateController lMerge;
    ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
    // The argument asks for compaction, so the successful cases also show that rows and indexes
    // survive it.
    const bool lOK = lMerge.Execute(true);
    EXPECT_EQ(lMerge.LastError(), QString::fromUtf8(c.error));
    // An empty error text in the case stands for success, so the result of Execute and LastError
    // have to agree.
    EXPECT_EQ(lOK, *c.error == 0);
    if (lOK) {
      EXPECT_EQ(TConnection(Current("Base"), true).Rows(QString::fromUtf8(c.query)), c.rows);
      EXPECT_EQ(IntegrityCheck(Current("Base")), "ok");
      const auto lIndexesAfter = Indexes(Current("Base"));
      // Goes through the tables that existed before, so a table the merge adds is not compared
      // here. The case with an appended field thereby also shows that the old indexes stay as they
      // were.
      for (auto it = lIndexesBefore.begin(); it != lIndexesBefore.end(); ++it)
        EXPECT_EQ(lIndexesAfter.value(it.key()), it.value()) << it.key().toStdString();
    } else if (c.current) {
      // Holds even where good rows come before the bad one: in the case with the unknown tag, 'd'
      // is a valid addition ahead of 'e', and 'd' must not be left in the current database either.
      EXPECT_EQ(Bytes(Current("Base")), lBefore);
    } else {
      EXPECT_FALSE(QFileInfo::exists(Current("Base")));
    }
    // Nothing but the database is left: no copy, no compacted file, no journal.
    EXPECT_EQ(Files(CurrentFolder()), (c.current || lOK ? QStringList{"Base.mdb"} : QStringList{}));
  }
}

}  // namespace

namespace {

// Three databases: A and C have differences, B only exists in the current folder.
class DataUpdateRunTest : public TMergeFolders {
 protected:
  void SetUp() override {
    TMergeFolders::SetUp();
    for (const char* lName : {"A", "C"}) {
      ASSERT_TRUE(MakeDB(Current(lName), kKeyed));
      // Two additions for each of A and C, so a merged table has the keys a to e. The progress
      // handlers below rely on these two records to pick a moment in the middle of a table.
      ASSERT_TRUE(MakeDB(Diff(lName), KEYED_DIFF
                         "INSERT INTO T VALUES ('d', 'new d', NULL, 'A'), ('e', 'new e', NULL, 'A')"));
    }
    ASSERT_TRUE(MakeDB(Current("B"), kKeyed));
    for (const char* lName : {"A", "B", "C"}) vBefore.insert(lName, Bytes(Current(lName)));
  }
  // Joins the keys into one string, so a table with the rows a, b and c gives the single row
  // "abc", and "abcde" once d and e have been merged. The inner query sorts, so that the keys are
  // joined in order.
  static QStringList Keys(const QString& pPath) {
    return TConnection(pPath, true).Rows("SELECT group_concat(K, '') FROM (SELECT K FROM T ORDER BY K)");
  }
  // The bytes of each current database as SetUp made it, by name without extension. A test that
  // builds a database anew has to compare with bytes it reads itself.
  QMap<QString, QByteArray> vBefore;
};

TEST_F(DataUpdateRunTest, InitScansBothFoldersWithoutRegardToCase) {
  TDataUpdateController lMerge;
  EXPECT_FALSE(lMerge.Init(DiffFolder(), vDir.path() + "/missing"));
  EXPECT_FALSE(lMerge.Init(vDir.path() + "/missing", CurrentFolder()));
  // The same folder in another spelling is still recognised, so a database folder cannot be merged
  // into itself.
  EXPECT_FALSE(lMerge.Init(CurrentFolder(), CurrentFolder() + "/."));
  // Init goes by file names and does not look inside: this text file counts as the difference for
  // B, although its prefix, name and extension differ in case. The other files written here must
  // not be listed, because they lack the prefix, have another extension or carry the name of a
  // temporary copy.
  ASSERT_TRUE(testsupport::writeFile(DiffFolder() + "diff.b.MDB", "not a database"));
  ASSERT_TRUE(testsupport::writeFile(DiffFolder() + "Other.mdb", "not a difference"));
  ASSERT_TRUE(testsupport::writeFile(CurrentFolder() + "Notes.txt", "not a database"));
  ASSERT_TRUE(testsupport::writeFile(CurrentFolder() + "_tmp_20250101120000000.mdb", "a leftover"));
  // The folders are given without a trailing slash, and the getters return them with one.
  ASSERT_TRUE(lMerge.Init(vDir.path() + "/diff", vDir.path() + "/current"));
  EXPECT_EQ(lMerge.DiffDataFolder(), DiffFolder());
  EXPECT_EQ(lMerge.CurrentDataFolder(), CurrentFolder());
  std::vector<TDBActionFileItem> lItems;
  lMerge.GetAvailableFiles(lItems);
  QStringList lSeen;
  for (const TDBActionFileItem& lItem : lItems)
    lSeen << QStringLiteral("%1 %2 %3")
                 .arg(lItem.FileName)
                 .arg(lItem.ExistsInSourceData)
                 .arg(lItem.ExistsInTargetData);
  // The name is listed as the difference file spells it, "b" and not "B", and the order regards
  // case, which puts it after "C". The two flags say whether a difference and a current database
  // exist.
  EXPECT_EQ(lSeen, (QStringList{"A 1 1", "C 1 1", "b 1 1"}));

  // Extensions: empty ones are ignored, a leading dot is dropped.
  lMerge.SetDiffDataFilesExtension(".db");
  lMerge.SetCurrentDataFilesExtension("");
  EXPECT_EQ(lMerge.DiffDataFilesExtension(), "db");
  EXPECT_EQ(lMerge.CurrentDataFilesExtension(), "mdb");
  EXPECT_TRUE(lMerge.ScanFolders());
  lMerge.GetAvailableFiles(lItems);
  // The vector already held three items, so a count of three shows that GetAvailableFiles replaces
  // the content and does not append to it.
  EXPECT_EQ(lItems.size(), 3u);
  for (const TDBActionFileItem& lItem : lItems) EXPECT_FALSE(lItem.ExistsInSourceData);

  TDataUpdateController lEmpty;
  QDir(CurrentFolder()).removeRecursively();
  QDir(DiffFolder()).removeRecursively();
  QDir().mkpath(CurrentFolder());
  QDir().mkpath(DiffFolder());
  // Both folders exist but hold no database, and that alone makes Init fail.
  EXPECT_FALSE(lEmpty.Init(DiffFolder(), CurrentFolder()));
}

TEST_F(DataUpdateRunTest, ARunReportsItsStepsAndMergesEveryDatabase) {
  TDataUpdateController lMerge;
  ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
  QStringList lEvents;
  int lReports = 0;
  lMerge.SetOnStart([&](TDBActionController*) { lEvents << "start"; });
  lMerge.SetOnCompacting([&](TDBActionController* s) { lEvents << "compact " + s->CurrentFileName(); });
  lMerge.SetOnFinish([&](TDBActionController* s) { lEvents << "finish " + s->CurrentFileName(); });
  lMerge.SetOnError([&](TDBActionController*, const QString& m) { lEvents << "error " + m; });
  lMerge.SetOnProgress([&](TDBActionController* s, quint32 pFiles, qint32 pFile, quint32 pTables,
                           qint32 pTable, qint32 pRecords, qint32 pRecord) {
    ++lReports;
    // B counts as a file of the run although it has no difference, hence three files and not two.
    EXPECT_EQ(pFiles, 3u);
    EXPECT_LE(pFile, 3);
    EXPECT_LE(pTable, qint32(pTables));
    EXPECT_LE(pRecord, pRecords);
    // The file index starts at 0 and may reach the number of files, 3, when no database is in work
    // any more; there is no name to compare then.
    if (pFile < 3) {
      EXPECT_EQ(s->CurrentFileName(), QStringList({"A", "B", "C"})[pFile] + ".mdb");
    }
    // Thrown in the middle of a table. An exception from the progress handler must not end the
    // run, and Execute still returns true below.
    if (pRecords == 2 && pRecord == 1) throw std::runtime_error("a window's trouble");
  });
  EXPECT_TRUE(lMerge.Execute(true));
  // Compaction is reported for A and C only, as nothing is merged into B. The name after "finish"
  // is empty because the current file name has been cleared before the handler is called.
  EXPECT_EQ(lEvents, (QStringList{"start", "compact A.mdb", "compact C.mdb", "finish "}));
  EXPECT_GT(lReports, 6);
  EXPECT_EQ(lMerge.CurrentFileName(), "");
  EXPECT_EQ(lMerge.LastError(), "");
  EXPECT_EQ(Keys(Current("A")), QStringList{"abcde"});
  EXPECT_EQ(Bytes(Current("B")), vBefore["B"]);
  EXPECT_EQ(Keys(Current("C")), QStringList{"abcde"});
  EXPECT_EQ(Files(CurrentFolder()), (QStringList{"A.mdb", "B.mdb", "C.mdb"}));
}

TEST_F(DataUpdateRunTest, AnErrorStopsTheRunAndGoesToTheHandlerOrTheLog) {
  // C gets a fault of its own with a different message. A run that went on after the error in B
  // would end with that message in LastError.
  ASSERT_TRUE(MakeDB(Diff("C"), KEYED_DIFF "INSERT INTO T VALUES ('d', 'x', NULL, '?')"));
  for (const bool lHandler : {true, false}) {
    SCOPED_TRACE(lHandler ? "with a handler" : "without a handler");
    // The first pass merges A, so it is built anew for the second.
    ASSERT_TRUE(MakeDB(Current("A"), kKeyed));
    // The difference table has no rows, yet the run must fail: the keys are compared for an empty
    // table too. The files are taken in the order A, B, C, so A is finished by then.
    ASSERT_TRUE(MakeDB(Diff("B"), "CREATE TABLE T (K TEXT, Internal_SYS_TAG TEXT)"));  // B's key differs
    TDataUpdateController lMerge;
    ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
    QStringList lErrors;
    bool lFinished = false;
    if (lHandler)
      lMerge.SetOnError(
          [&](TDBActionController* s, const QString& m) { lErrors << s->CurrentFileName() + ": " + m; });
    lMerge.SetOnFinish([&](TDBActionController*) { lFinished = true; });
    TLogCapture lLog;
    EXPECT_FALSE(lMerge.Execute(false));
    const QString lError = "Primary key of table \"T\" is different. Update aborted.";
    EXPECT_EQ(lMerge.LastError(), lError);
    // The handler is called once, while the current file name still tells which database failed.
    EXPECT_EQ(lErrors, lHandler ? QStringList{"B.mdb: " + lError} : QStringList{});
    // The log is the fallback for a run without an error handler; with one, the message does not
    // appear there as well.
    EXPECT_EQ(lLog.Has("Error: " + lError), !lHandler);
    // An error ends the run without the finish event, so a caller that waits for the end has to
    // handle the error or look at the result of Execute.
    EXPECT_FALSE(lFinished);
    EXPECT_FALSE(lMerge.Active());
    // A merged before stays merged; B and C are as they were.
    EXPECT_EQ(Keys(Current("A")), QStringList{"abcde"});
    EXPECT_EQ(Bytes(Current("B")), vBefore["B"]);
    EXPECT_EQ(Bytes(Current("C")), vBefore["C"]);
    EXPECT_EQ(Files(CurrentFolder()), (QStringList{"A.mdb", "B.mdb", "C.mdb"}));
  }
}

// The request comes from inside the progress handler, as it would from a window. "cancelling" is
// reported for the request and "cancel" for the end of the run, and the finish event does not
// follow.
TEST_F(DataUpdateRunTest, ACancelEndsTheRunAndLeavesTheDatabaseInWorkAsItWas) {
  TDataUpdateController lMerge;
  ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
  QStringList lEvents;
  lMerge.SetOnCancelling([&](TDBActionController*) { lEvents << "cancelling"; });
  lMerge.SetOnCancel([&](TDBActionController*) { lEvents << "cancel"; });
  lMerge.SetOnFinish([&](TDBActionController*) { lEvents << "finish"; });
  lMerge.SetOnProgress(
      [&](TDBActionController* s, quint32, qint32 pFile, quint32, qint32, qint32 pRecords, qint32 pRecord) {
        // A second run or a change of folders is refused while one runs.
        EXPECT_FALSE(static_cast<TDataUpdateController*>(s)->Init(DiffFolder(), CurrentFolder()));
        EXPECT_FALSE(s->Execute(false));
        // The setter returns nothing, so its refusal shows only after the run, where the extension
        // is still "mdb".
        static_cast<TDataUpdateController*>(s)->SetDiffDataFilesExtension("db");
        // Strikes in the first database with one of its two records reported, so a merge of A is
        // under way and has to be dropped.
        if (pFile == 0 && pRecords == 2 && pRecord == 1) s->CancelGeneration();
      });
  // Must leave neither an event nor a pending request behind; the list of events below has a
  // single "cancelling".
  lMerge.CancelGeneration();  // not running: nothing
  EXPECT_FALSE(lMerge.Execute(true));
  EXPECT_EQ(lEvents, (QStringList{"cancelling", "cancel"}));
  EXPECT_EQ(lMerge.DiffDataFilesExtension(), "mdb");
  // A cancelled run returns false like a failed one, so an empty LastError is what tells the two
  // apart.
  EXPECT_EQ(lMerge.LastError(), "");
  for (const char* lName : {"A", "B", "C"}) EXPECT_EQ(Bytes(Current(lName)), vBefore[lName]) << lName;
  EXPECT_EQ(Files(CurrentFolder()), (QStringList{"A.mdb", "B.mdb", "C.mdb"}));
}

TEST_F(DataUpdateRunTest, TheMergedDatabaseKeepsTheAccessRightsOfTheOldOne) {
  // Nothing is masked, so the mode 0660 at the end must have been carried over from the old file
  // and not be the result of a umask.
  const testsupport::ScopedUmask lUmask(0);
  // Read and write for the owner give 0600 and for the group 0060, together 0660, with nothing for
  // others.
  ASSERT_TRUE(QFile::setPermissions(Current("A"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup));
  TDataUpdateController lMerge;
  ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
  // With a list of names only those databases are merged; C is left out although it has a
  // difference.
  ASSERT_TRUE(lMerge.Execute(QStringList{"A"}, true));
  EXPECT_EQ(Keys(Current("A")), QStringList{"abcde"});
  EXPECT_EQ(testsupport::fileMode(Current("A")), 0660);
}

TEST_F(DataUpdateRunTest, LeftoversOfAKilledRunGoAtTheNextMerge) {
  // These names share "_tmp_", a run of digits and ".mdb", with a counter before it in one and a
  // suffix after it in others. A name that merely starts with "_tmp_", like the notes below,
  // belongs to the user and has to stay.
  const QStringList lLeftovers{"_tmp_20250301101500123.mdb", "_tmp_20250301101500123.mdb-journal",
                               "_tmp_20250301101500124_1.mdb", "_tmp_20250301101500125.mdb.tmp1f2e"};
  for (const QString& lName : lLeftovers) ASSERT_TRUE(testsupport::writeFile(CurrentFolder() + lName, "x"));
  ASSERT_TRUE(testsupport::writeFile(CurrentFolder() + "_tmp_notes.txt", "mine"));
  TDataUpdateController lMerge;
  ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
  // The names carry times from before this run, so the clean-up cannot be limited to files that
  // the controller made itself.
  EXPECT_TRUE(lMerge.Execute(false));
  EXPECT_EQ(Files(CurrentFolder()), (QStringList{"A.mdb", "B.mdb", "C.mdb", "_tmp_notes.txt"}));
}

// Each file step of the merge fails on request.
class TFailingMerge : public TDataUpdateController {
 public:
  enum TStep { fsNone, fsCopy, fsCompact, fsReplace };
  explicit TFailingMerge(TStep pStep) : vStep(pStep) {}

 protected:
  // Reports the failure without calling the base class, so no copy has been made when the merge
  // has to give up.
  bool CopyDatabase(tADOXACCESSDBHandler& pCurrent, tADOXACCESSDBHandler& pWork) override {
    return vStep != fsCopy && TDataUpdateController::CopyDatabase(pCurrent, pWork);
  }
  bool CompactDatabase(const QString& pWork, const QString& pCompact) override {
    if (vStep != fsCompact) return TDataUpdateController::CompactDatabase(pWork, pCompact);
    // Leaves a partial file behind on purpose: the merge must neither take it for the compacted
    // database nor leave it in the folder.
    testsupport::writeFile(pCompact, "half a file");
    return false;
  }
  // Fails after all rows are merged, the last moment at which the current database can still stay
  // as it was.
  bool ReplaceDatabase(const QString& pFinished, const QString& pCurrent) override {
    return vStep != fsReplace && TDataUpdateController::ReplaceDatabase(pFinished, pCurrent);
  }

 private:
  // Set once by the constructor, so the same step fails for every database that the object merges.
  TStep vStep;
};

// The step to fail and the use of compaction vary separately, because the file that takes the
// place of the current database is the compacted one in one case and the merged copy in the other.
TEST_F(DataUpdateRunTest, AFailedFileStepLeavesTheCurrentDatabaseAsItWas) {
  struct TCase {
    const char* name;
    TFailingMerge::TStep step;
    bool compact;
    const char* error;
  } lCases[] = {
      {"copy", TFailingMerge::fsCopy, true, "Error copying database \"%1\". Update aborted."},
      {"rename of the compacted file", TFailingMerge::fsReplace, true,
       "Error replacing database \"%1\". Update aborted."},
      {"rename of the merged copy", TFailingMerge::fsReplace, false,
       "Error replacing database \"%1\". Update aborted."},
      // Compaction failures are ignored: the merged copy takes the place.
      {"compaction", TFailingMerge::fsCompact, true, ""},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MakeDB(Current("A"), kKeyed));
    const QByteArray lBefore = Bytes(Current("A"));
    TFailingMerge lMerge(c.step);
    ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
    const bool lOK = lMerge.Execute(QStringList{"A"}, c.compact);
    // The messages name the current database with its full path, which is only known at run time
    // and therefore filled in for %1.
    EXPECT_EQ(lMerge.LastError(), *c.error ? QString::fromUtf8(c.error).arg(Current("A")) : QString());
    EXPECT_EQ(lOK, *c.error == 0);
    if (lOK) {
      EXPECT_EQ(Keys(Current("A")), QStringList{"abcde"});
      EXPECT_EQ(IntegrityCheck(Current("A")), "ok");
    } else {
      EXPECT_EQ(Bytes(Current("A")), lBefore);
    }
    EXPECT_EQ(Files(CurrentFolder()), (QStringList{"A.mdb", "B.mdb", "C.mdb"}));
  }
}

TEST_F(DataUpdateRunTest, TheCurrentDatabaseMustBeAnSQLiteFile) {
  // QFile::copy does not overwrite an existing file, so the database from SetUp has to go first.
  ASSERT_TRUE(QFile::remove(Current("A")));
  ASSERT_TRUE(QFile::copy(AccessFixture("V2003-test.mdb"), Current("A")));
  ASSERT_TRUE(testsupport::writeFile(Current("C"), "neither Access nor SQLite"));
  const QByteArray lAccess = Bytes(Current("A"));
  // An Access file is recognised and gets a message of its own; a file that is neither kind fails
  // at opening. Both messages name the current database.
  struct TCase {
    const char* name;
    const char* error;
  } lCases[] = {{"A", "Database \"%1\" is an Access database and cannot be changed. Update aborted."},
                {"C", "Error opening database \"%1\" in exclusive mode. Update aborted."}};
  for (const TCase& c : lCases) {
    TDataUpdateController lMerge;
    ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
    EXPECT_FALSE(lMerge.Execute(QStringList{c.name}, true));
    EXPECT_EQ(lMerge.LastError(), QString::fromUtf8(c.error).arg(Current(c.name)));
  }
  EXPECT_EQ(Bytes(Current("A")), lAccess);
  EXPECT_EQ(Bytes(Current("C")), "neither Access nor SQLite");
  EXPECT_EQ(Files(CurrentFolder()), (QStringList{"A.mdb", "B.mdb", "C.mdb"}));
}

TEST_F(DataUpdateRunTest, AnAccessDifferenceDatabaseMakesAnSQLiteDatabase) {
  // There is no current database of this name, so the merge has to create one, and it does so as
  // SQLite whatever the format of the difference.
  ASSERT_TRUE(QFile::copy(AccessFixture("V2003-test.mdb"), Diff("Legacy")));
  // Only the start looks like an Access file, so the failure comes when it is opened. The length
  // is given because the text contains zero bytes, at which it would otherwise end: 4 bytes, 15
  // for the name and 1 zero make 20.
  ASSERT_TRUE(testsupport::writeFile(Diff("Broken"),
                                     QByteArray("\0\1\0\0Standard Jet DB\0", 20) + QByteArray(2000, 'x')));
  TDataUpdateController lMerge;
  ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
  ASSERT_TRUE(lMerge.Execute(QStringList{"Legacy"}, true)) << lMerge.LastError().toStdString();
  EXPECT_TRUE(Bytes(Current("Legacy")).startsWith("SQLite format 3"));
  TConnection lDB(Current("Legacy"), true);
  EXPECT_EQ(lDB.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
            (QStringList{"Table1", "Table2", "Table3", "Table4"}));
  // Compares the values of nine fields of different types after the conversion. Only the first ten
  // characters of G are taken, which leaves the date.
  EXPECT_EQ(lDB.Rows("SELECT A, B, C, D, E, F, substr(G, 1, 10), H, I FROM Table1 LIMIT 1"),
            QStringList{"abcdefg|hijklmnop|2|222|333333333|444.555|1974-09-21|3.5|1"});
  // The primary key and the index arrive with the collation NOCASEU, so that later merges match
  // the keys without case.
  EXPECT_EQ(IndexDump(lDB, "Table1"), (QStringList{"Table1_B|0|c|0 (B NOCASEU 0)", "1|pk|0 (A NOCASEU 0)"}));

  EXPECT_FALSE(lMerge.Execute(QStringList{"Broken"}, true));
  // Here the message names the difference database, since that is the file which cannot be opened.
  EXPECT_EQ(lMerge.LastError(),
            "Error opening database \"" + Diff("Broken") + "\" in exclusive mode. Update aborted.");
  // A failed merge into a new database must not leave an empty or partial one behind.
  EXPECT_FALSE(QFileInfo::exists(Current("Broken")));
}

}  // namespace
