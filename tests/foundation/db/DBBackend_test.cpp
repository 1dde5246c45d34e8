/*
 * Checks how a tDBBackend gathers physical tables from several SQLite files under logical names
 * and runs queries and joins over them. The tests write small database files whose
 * TableDefinitions rows tie a logical name and a count to a physical table, perhaps in another
 * file. Init or AddAdditionalDB reads these rows and must run before any look-up, while the
 * switches for opening, suffix and linking are set before that load. Queries then go through
 * LoadDataFromPhysicalTableList, which replaces a placeholder by each matching physical table and
 * hands the rows to a fill function. Log captures tell apart failures that all return false.
 */
#include "foundation/db/DBBackend.h"

#include <QDir>
#include <stdexcept>

#include "DBTestSupport.h"

namespace {

// MakeDB inserts by position, so a column added or moved here needs the same change in tDefRow and
// in its INSERT. The closing semicolon is needed because MakeDB puts further statements directly
// behind this text.
const QString kDefinitions = QStringLiteral(
    "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
    "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);");

// One row of TableDefinitions, with the fields in column order. A null QString for vPhys or vPath
// is stored as NULL and an empty one as empty text; the backend has to accept both.
struct tDefRow {
  QString vName;
  int vCount;
  QString vPhys;
  QString vPath;
  // An empty initialiser leaves this invalid, which is stored as NULL. Rows that name another file
  // in vPath carry 2 here.
  QVariant vDBType;
  bool vLink;
  QString vKeys;
};

// Rows of the article tables: part numbers from pFrom on.
QString ArticleRows(const QString& pTable, int pFrom, int pCount) {
  // NOCASEU is not one of SQLite's own collations, so comparing or sorting by PartNo works only on
  // a connection that has registered it.
  QString lSQL = QStringLiteral("CREATE TABLE \"%1\" (PartNo TEXT COLLATE NOCASEU, Price REAL);").arg(pTable);
  // The price is 1.5 times the number: P2 costs 3.0 and P10 costs 15. A pCount of 0 gives a table
  // without rows.
  for (int i = pFrom; i < pFrom + pCount; ++i)
    lSQL += QStringLiteral("INSERT INTO \"%1\" VALUES ('P%2', %3);").arg(pTable).arg(i).arg(i * 1.5);
  return lSQL;
}

}  // namespace

// Fixture whose helpers cover both ends of a test: MakeDB leaves finished, closed files on disk,
// so the backend has to open them with handles of its own, and PartNos reads them back through
// that backend.
class DBBackendTest : public tDBTest {
 protected:
  // A closed SQLite database with the tables of pSQL and the given definition rows.
  QString MakeDB(const QString& pName, const QString& pSQL, const std::vector<tDefRow>& pRows = {},
                 bool pWithDefinitions = true) {
    // Names such as DB/Sub/Articles2.db contain folders, and SQLite creates a missing file but not
    // a missing folder.
    QDir().mkpath(QFileInfo(Path(pName)).absolutePath());
    // The definitions table comes first so that the rows below have somewhere to go. With
    // pWithDefinitions false, pRows has to stay empty.
    auto lDB = NewDB(pName, (pWithDefinitions ? kDefinitions : QString()) + pSQL);
    for (const tDefRow& r : pRows) {
      // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
      // compile in a function that returns a QString.
      EXPECT_TRUE(
          lDB->SQLExecute(QStringLiteral("INSERT INTO TableDefinitions VALUES (?, ?, ?, ?, ?, ?, ?)"),
                          {r.vName, r.vCount, r.vPhys.isNull() ? QVariant() : QVariant(r.vPhys),
                           r.vPath.isNull() ? QVariant() : QVariant(r.vPath), r.vDBType, r.vLink, r.vKeys}));
    }
    // Ends the writing connection before a test opens the same file through the backend.
    lDB->CloseDatabase();
    return Path(pName);
  }

  // Part numbers of a [*PTNT*] query over the logical table, in the order read.
  QStringList PartNos(tDBBackend& pBackend, const QString& pTable, const QString& pKeys, bool pStop,
                      bool& pFound, bool* pResult = nullptr, const QString& pWhere = QString(),
                      const QVariantList& pParams = {}) {
    QStringList lParts;
    // The placeholder is in lower case here and in upper case in other tests, so both spellings
    // must be replaced. pWhere is inserted as it stands and has to begin with a blank.
    const bool lResult = pBackend.LoadDataFromPhysicalTableList(
        pTable, pKeys,
        QStringLiteral("Select PartNo from [*ptnt*]") + pWhere + QStringLiteral(" order by PartNo"), dsSQL,
        pStop,
        [&](tDBDataset* pDS) {
          // The backend hands out forward-only data sets, so a fill function may move with Next
          // but not go back.
          EXPECT_TRUE(pDS->UniDirectional());
          // The tag holds the count of the physical table being read, so P10 from count 3 becomes
          // "3:P10". The text is dereferenced unchecked, which requires part numbers that are not
          // NULL.
          for (; !pDS->Eof(); pDS->Next())
            lParts.append(QString::number(pDS->Tag()) + QLatin1Char(':') + *pDS->AsString(0));
          // True means that this table gave data: it sets pFound and, with pStop, ends the walk.
          return true;
        },
        pFound, pParams);
    // The result and pFound answer different questions: a walk that finds nothing still returns
    // true, and false is kept for errors.
    if (pResult) *pResult = lResult;
    return lParts;
  }
};

// An empty master path is no error. Both forms of Init return true and leave a backend without
// handles, tables or header values.
TEST_F(DBBackendTest, InitWithoutMasterRegistersNothing) {
  tDBBackend lBackend;
  EXPECT_TRUE(lBackend.Init(QString(), QString(), dtADOACC, QString(), QString()));
  EXPECT_TRUE(lBackend.Init(QString(), dtADOACC));
  EXPECT_EQ(lBackend.DBListCount(), 0);
  EXPECT_EQ(lBackend.LinkDB(), nullptr);
  EXPECT_TRUE(lBackend.LogicalTableNames().isEmpty());
  EXPECT_FALSE(lBackend.HeaderData().Release.vAssigned);
  EXPECT_FALSE(lBackend.HeaderData().ValidFrom.vAssigned);
  EXPECT_FALSE(lBackend.HeaderData().SWRelease.vAssigned);
}

// Articles is spread over two files, count 1 in the master and count 2 in Articles2.db. Look-ups
// ignore the case of the name, while the record keeps the spelling of the definition row.
TEST_F(DBBackendTest, TableDefinitionsRegisterLogicalTablesAcrossDatabases) {
  MakeDB("DB/Sub/Articles2.db", ArticleRows("Art2", 100, 2));
  const QString lMaster = MakeDB(
      "DB/Master.db",
      ArticleRows("Articles", 1, 2) +
          "CREATE TABLE Texts (PartNo TEXT); CREATE TABLE Head (Release TEXT, ValidFrom TEXT, DataFrom TEXT, "
          "SWRelease REAL, Description TEXT);"
          "INSERT INTO Head VALUES ('R7', '2024-02-01 00:00:00', '2024-01-15', 5.5, NULL);",
      {{"Articles", 1, "", "", {}, false, "DE EN"},
       // The file is named in another case and with "\" as data writes it.
       {"Articles", 2, "Art2", "sub\\ARTICLES2.DB", 2, false, "FR"},
       {"Texts", 0, QString(), QString(), {}, false, ""},
       {"Header", 1, "Head", "", {}, false, ""}});
  // Has to exist before Init, because the messages checked at the end are written during the load.
  TLogCapture lLog;
  tDBBackend lBackend;
  ASSERT_TRUE(lBackend.Init(lMaster, dtADOACC, QString()));

  // The names come back sorted, not in row order: Texts was inserted before Header.
  EXPECT_EQ(lBackend.LogicalTableNames(), QStringList({"Articles", "Header", "Texts"}));
  // Four rows but two files: the rows with an empty or NULL path share the handle of the master.
  EXPECT_EQ(lBackend.DBListCount(), 2);
  EXPECT_EQ(lBackend.GetPhysTableCount("ARTICLES"), 2);
  const tDBPhysTableInfo lFirst = lBackend.GetPhysTableInfo("articles", 1);
  EXPECT_EQ(lFirst.TableName, "Articles");
  EXPECT_EQ(lFirst.LogTableName, "Articles");
  EXPECT_EQ(lFirst.DataKeys, "DE EN");
  EXPECT_EQ(lFirst.DBHandler, lBackend.FindDBHandlerByPath(lMaster));
  const tDBPhysTableInfo lSecond = lBackend.GetPhysTableInfo("Articles", 2);
  EXPECT_EQ(lSecond.TableName, "Art2");
  ASSERT_NE(lSecond.DBHandler, nullptr);
  // The row says sub\ARTICLES2.DB, relative to the folder of the master. The handle has the path
  // as it is on disk, with separators and case corrected.
  EXPECT_EQ(lSecond.DBHandler->DatabasePath(), Path("DB/Sub/Articles2.db"));
  EXPECT_TRUE(lSecond.DBHandler->DatabaseActive());
  EXPECT_TRUE(lSecond.DBHandler->GetReadOnly());
  // sCount 0 is count 1; an empty physical name is the logical name.
  const tDBPhysTableInfo lTexts = lBackend.GetPhysTableInfo("Texts", 1);
  EXPECT_EQ(lTexts.sCount, 1);
  EXPECT_EQ(lTexts.TableName, "Texts");

  // The header values come from the logical table Header, whose physical table is Head. This is a
  // reference into lBackend and lives no longer than it.
  const tDBHeaderData& lHeader = lBackend.HeaderData();
  QString lValue = "unchanged";
  EXPECT_TRUE(lHeader.GetValueFromDataName("HEADER.RELEASE", lValue));
  EXPECT_EQ(lValue, "R7");
  EXPECT_TRUE(lHeader.GetValueFromDataName("HEADER.VALIDFROM", lValue));
  // Dates are given as eight digits, whether the stored text has a time, as here, or only a date,
  // as for DataFrom.
  EXPECT_EQ(lValue, "20240201");
  EXPECT_TRUE(lHeader.GetValueFromDataName("HEADER.DATAFROM", lValue));
  EXPECT_EQ(lValue, "20240115");
  EXPECT_TRUE(lHeader.GetValueFromDataName("HEADER.SWRELEASE", lValue));
  // The number comes out with a decimal comma, though it is stored as 5.5.
  EXPECT_EQ(lValue, "5,5");
  // The NULL in the Description column leaves the field unassigned instead of making it an empty
  // text.
  EXPECT_FALSE(lHeader.Description.vAssigned);

  EXPECT_TRUE(lLog.Contains("Master DB Path: " + lMaster));
  EXPECT_TRUE(lLog.Contains("DB Type: 2"));
  EXPECT_TRUE(lLog.Contains("Init Data: Articles"));
  EXPECT_TRUE(lLog.Contains("Create DB Handle: " + Path("DB/Sub/Articles2.db")));
}

// Counts may have gaps. Split has 1, 2 and 4, and the look-up goes by count and not by position: 4
// gives A4, while 3 gives an empty record.
TEST_F(DBBackendTest, MissingTablesAndCountsGiveEmptyRecords) {
  const QString lDB = MakeDB("gaps.db", "CREATE TABLE A1 (x); CREATE TABLE A2 (x); CREATE TABLE A4 (x);",
                             {{"Split", 1, "A1", "", {}, false, ""},
                              {"Split", 2, "A2", "", {}, false, ""},
                              {"Split", 4, "A4", "", {}, false, ""}});
  tDBBackend lBackend;
  ASSERT_TRUE(lBackend.AddAdditionalDB(lDB, QString(), dtADOACC, QString()));
  EXPECT_EQ(lBackend.GetLogicalTableInfo("Nowhere"), nullptr);
  EXPECT_EQ(lBackend.GetPhysTableCount("Nowhere"), 0);
  // Count 0 finds nothing here, although a definition row with sCount 0 is registered as count 1.
  for (const auto& [lName, lCount] :
       std::vector<std::pair<QString, int>>{{"Nowhere", 1}, {"Split", 3}, {"Split", 0}}) {
    const tDBPhysTableInfo lInfo = lBackend.GetPhysTableInfo(lName, lCount);
    // A failed look-up still returns a record. Its count of -1 marks it as empty, and its handler
    // is null, so callers have to check IsValid before they use the handler.
    EXPECT_EQ(lInfo.sCount, -1) << lName.toStdString() << lCount;
    EXPECT_FALSE(lInfo.IsValid());
    EXPECT_EQ(lInfo.DBHandler, nullptr);
  }
  EXPECT_EQ(lBackend.GetPhysTableInfo("Split", 4).TableName, "A4");
  // The list is indexed from 0, and an index outside it gives null. With one database only entry 0
  // exists.
  EXPECT_EQ(lBackend.GetDBListEntry(1), nullptr);
  EXPECT_EQ(lBackend.GetDBListEntry(-1), nullptr);
  EXPECT_NE(lBackend.GetDBListEntry(0), nullptr);
}

// The load works through the rows by name and ends at the first one that fails. A is registered
// before that and stays, B has no file, and C is never reached, so a false result can leave a
// partly filled backend.
TEST_F(DBBackendTest, AFailingRowStopsTheLoadAndIsReported) {
  const QString lDB = MakeDB("rows.db", "CREATE TABLE A (x); CREATE TABLE C (x);",
                             {{"A", 1, "", "", {}, false, ""},
                              {"B", 1, "", "missing.db", 2, false, ""},  // sorted between A and C
                              {"C", 1, "", "", {}, false, ""}});
  TLogCapture lLog;
  tDBBackend lBackend;
  EXPECT_FALSE(lBackend.AddAdditionalDB(lDB, QString(), dtADOACC, QString()));
  EXPECT_EQ(lBackend.GetPhysTableCount("A"), 1);
  EXPECT_EQ(lBackend.GetPhysTableCount("B"), 0);
  EXPECT_EQ(lBackend.GetLogicalTableInfo("C"), nullptr);
  // The message counts rows from 1 and names the logical table and its count, which is enough to
  // find the bad row in the data.
  EXPECT_TRUE(lLog.Contains("TableDefinitions row 2 of " + lDB + " failed: B, count 1"));
}

// The same situation as a missing file for an ordinary table, but for Init_Versions the row is
// just left out: the load goes on and returns true.
TEST_F(DBBackendTest, InitTablesOfAMissingDatabaseAreSkippedQuietly) {
  const QString lDB =
      MakeDB("init.db", "CREATE TABLE A (x);",
             {{"A", 1, "", "", {}, false, ""}, {"Init_Versions", 1, "", "gone.db", 2, false, ""}});
  tDBBackend lBackend;
  EXPECT_TRUE(lBackend.AddAdditionalDB(lDB, QString(), dtADOACC, QString()));
  EXPECT_EQ(lBackend.GetPhysTableCount("Init_Versions"), 0);
  EXPECT_EQ(lBackend.GetPhysTableCount("A"), 1);
}

// A logical name and count may be registered once across all databases, and the first one keeps
// its place. In the second file Aaa comes before the clash and is registered; Zzz comes after it
// and is not.
TEST_F(DBBackendTest, ACountTakenByAnotherDatabaseStopsTheSecondLoad) {
  const QString lOne =
      MakeDB("one.db", "CREATE TABLE Articles (x);", {{"Articles", 1, "", "", {}, false, ""}});
  const QString lTwo =
      MakeDB("two.db", "CREATE TABLE Articles (x); CREATE TABLE Aaa (x); CREATE TABLE Zzz (x);",
             {{"Aaa", 1, "", "", {}, false, ""},
              {"Articles", 1, "", "", {}, false, ""},
              {"Zzz", 1, "", "", {}, false, ""}});
  tDBBackend lBackend;
  ASSERT_TRUE(lBackend.AddAdditionalDB(lOne, QString(), dtADOACC, QString()));
  EXPECT_FALSE(lBackend.AddAdditionalDB(lTwo, QString(), dtADOACC, QString()));
  EXPECT_EQ(lBackend.GetPhysTableCount("Aaa"), 1);
  EXPECT_EQ(lBackend.GetPhysTableInfo("Articles", 1).DBHandler, lBackend.FindDBHandlerByPath(lOne));
  EXPECT_EQ(lBackend.GetPhysTableCount("Zzz"), 0);
}

// The second argument of AddAdditionalDB is the root for the file names found in definition rows.
// A name that climbs out of it or has a drive letter makes the load fail before a handle is
// created.
TEST_F(DBBackendTest, DatabasePathsFromDataNeverLeaveTheRoot) {
  // This file exists and holds the right table, so a refusal cannot be mistaken for a missing
  // file.
  MakeDB("outside.db", ArticleRows("Articles", 1, 1), {}, false);
  MakeDB("root/inside.db", ArticleRows("Articles", 1, 1), {}, false);
  struct tCase {
    QString vPath;
    bool vAccepted;
  };
  // In sub/../../outside.db the first ".." cancels sub and the second climbs above the root. The
  // path ../root/inside.db would end inside the root again but is refused as well. A leading
  // backslash counts from the root, so \inside.db is accepted.
  for (const tCase& c : std::vector<tCase>{{"..\\outside.db", false},
                                           {"sub/../../outside.db", false},
                                           {"../root/inside.db", false},
                                           {"C:\\root\\inside.db", false},
                                           {"\\inside.db", true},
                                           {"INSIDE.DB", true}}) {
    const QString lDB = MakeDB("root/defs.db", "", {{"Articles", 1, "", c.vPath, 2, false, ""}});
    TLogCapture lLog;
    tDBBackend lBackend;
    EXPECT_EQ(lBackend.AddAdditionalDB(lDB, Path("root/"), dtADOACC, QString()), c.vAccepted)
        << c.vPath.toStdString();
    EXPECT_EQ(lBackend.FindDBHandlerByPath(Path("outside.db")), nullptr);
    EXPECT_EQ(lBackend.GetPhysTableCount("Articles"), c.vAccepted ? 1 : 0);
    // The message tells a refused path from a load that failed for another reason.
    EXPECT_EQ(lLog.Contains("database path refused"), !c.vAccepted) << c.vPath.toStdString();
    if (c.vAccepted) {
      EXPECT_EQ(lBackend.GetPhysTableInfo("Articles", 1).DBHandler->DatabasePath(), Path("root/inside.db"));
    }
    // The next round writes its own definitions under the same name and has to start from a new
    // file.
    QFile::remove(lDB);
  }
}

// The wanted keys are looked up as one piece of text inside the table's keys. In "de,en,fr" the
// text "de,EN" is found, but "en,de" is not, because the order differs. An empty wish matches
// every table.
TEST_F(DBBackendTest, DataKeysMatchAnywhereWithoutRegardToCase) {
  const tDBPhysTableInfo lInfo = tDBPhysTableInfo::Create("L", "P", 1, nullptr, false, "de,en,fr");
  struct tCase {
    QString vKeys;
    bool vMatch;
  };
  for (const tCase& c :
       std::vector<tCase>{{"", true}, {"EN", true}, {"de,EN", true}, {"IT", false}, {"en,de", false}})
    EXPECT_EQ(lInfo.DataKeysMatch(c.vKeys), c.vMatch) << c.vKeys.toStdString();
  EXPECT_TRUE(tDBPhysTableInfo::Create("L", "P", 1, nullptr, false, "").DataKeysMatch(""));
  EXPECT_FALSE(tDBPhysTableInfo::Create("L", "P", 1, nullptr, false, "").DataKeysMatch("DE"));

  tDBLogicalTableInfo lTable("L");
  lTable.AddPhysTableInfo(tDBPhysTableInfo::Create("L", "P1", 1, nullptr, false, "DE"));
  lTable.AddPhysTableInfo(tDBPhysTableInfo::Create("L", "P2", 2, nullptr, false, "DE EN"));
  lTable.AddPhysTableInfo(tDBPhysTableInfo::Create("L", "P3", 3, nullptr, false, "FR"));
  EXPECT_EQ(lTable.GetPhysTableCountForDataKeys(""), 3);
  // "de" is contained in "DE" and "DE EN" but not in "FR", which gives 2.
  EXPECT_EQ(lTable.GetPhysTableCountForDataKeys("de"), 2);
  EXPECT_EQ(lTable.GetPhysTableCountForDataKeys("it"), 0);
  // Only the record made from a null pointer is invalid. Count 0 and a missing handler do not make
  // a record invalid.
  EXPECT_FALSE(tDBPhysTableInfo::Create(nullptr).IsValid());
  EXPECT_TRUE(tDBPhysTableInfo::Create("L", "P", 0, nullptr, false, "").IsValid());
}

// Fixture with one logical table in three parts: count 1 holds P1 and P2, count 2 has no rows, and
// count 3 holds P10 to P12 in a second file. Gone names a physical table that does not exist, and
// Init succeeds all the same.
class DBBackendSplitTest : public DBBackendTest {
 protected:
  void SetUp() override {
    DBBackendTest::SetUp();
    // Has no definitions of its own; it is reached only through the row for count 3 in First.db,
    // which names it relative to that file's folder.
    MakeDB("DB/Second.db", ArticleRows("Articles_B", 10, 3), {}, false);
    vMaster = MakeDB("DB/First.db", ArticleRows("Articles_A", 1, 2) + ArticleRows("Empty", 1, 0),
                     {{"Articles", 1, "Articles_A", "", {}, false, "DE"},
                      {"Articles", 2, "Empty", "", {}, false, "DE"},
                      {"Articles", 3, "Articles_B", "Second.db", 2, false, "EN"},
                      {"Gone", 1, "NoSuchTable", "", {}, false, ""}});
    // If this fails, GoogleTest skips the test body, so the tests can use vBackend without
    // checking it again.
    ASSERT_TRUE(vBackend.Init(vMaster, dtADOACC, QString()));
  }
  QString vMaster;
  tDBBackend vBackend;
};

// The query runs once per matching table, in order of the counts, and "order by" sorts only within
// one table. That is why P2 comes before P10 here, though as text P10 would sort first.
TEST_F(DBBackendSplitTest, QueriesRunOnEveryMatchingPhysicalTable) {
  struct tCase {
    QString vKeys;
    bool vStop;
    QStringList vParts;
  };
  // With the stop set, the walk ends after count 1 because that table gave data. The keys "en"
  // pass over counts 1 and 2, and "IT" matches nothing, which is still a success.
  for (const tCase& c : std::vector<tCase>{
           {"", false, {"1:P1", "1:P2", "3:P10", "3:P11", "3:P12"}},
           {"", true, {"1:P1", "1:P2"}},
           {"en", false, {"3:P10", "3:P11", "3:P12"}},
           {"IT", false, {}},
       }) {
    bool lFound = false;
    bool lResult = false;
    EXPECT_EQ(PartNos(vBackend, "articles", c.vKeys, c.vStop, lFound, &lResult), c.vParts)
        << c.vKeys.toStdString();
    EXPECT_TRUE(lResult);
    EXPECT_EQ(lFound, !c.vParts.isEmpty());
  }
  // Values are bound; the empty table in between does not reach the fill function.
  bool lFound = false;
  // P2 costs exactly 3.0 and fails the strict comparison, so count 1 gives no row and only the
  // tables from count 3 are left to answer.
  EXPECT_EQ(PartNos(vBackend, "Articles", "", false, lFound, nullptr, " where Price > ?", {3.0}),
            QStringList({"3:P10", "3:P11", "3:P12"}));
  // The stop takes effect at the first table with data, not at the first table: counts 1 and 2
  // have no such row and the walk goes on to count 3. The collation of PartNo lets "p11" find P11.
  EXPECT_EQ(PartNos(vBackend, "Articles", "", true, lFound, nullptr, " where PartNo = ?", {"p11"}),
            QStringList({"3:P11"}));
  // A table unknown to its database is skipped; an unknown logical table has no data.
  bool lResult = false;
  EXPECT_TRUE(PartNos(vBackend, "Gone", "", false, lFound, &lResult).isEmpty());
  EXPECT_TRUE(lResult);
  EXPECT_FALSE(lFound);
  EXPECT_TRUE(PartNos(vBackend, "Nowhere", "", false, lFound, &lResult).isEmpty());
  EXPECT_TRUE(lResult);
  EXPECT_FALSE(lFound);
}

// One call that returns true is enough for pFound, and a later call that returns false does not
// take it back.
TEST_F(DBBackendSplitTest, DataFoundInAnyTableCountsAndStopsWhenAsked) {
  for (bool lStop : {false, true}) {
    int lCalls = 0;
    bool lFound = false;
    // Takes data only from the first table it sees.
    EXPECT_TRUE(vBackend.LoadDataFromPhysicalTableList(
        "Articles", "", "Select * from [*PTNT*]", dsSQL, lStop, [&](tDBDataset*) { return ++lCalls == 1; },
        lFound));
    EXPECT_TRUE(lFound);
    // Three tables match, but the one without rows causes no call. That leaves two calls, or one
    // when the walk stops after the first success.
    EXPECT_EQ(lCalls, lStop ? 1 : 2);
  }
  // Whole tables as data sets.
  QStringList lTables;
  bool lFound = false;
  EXPECT_TRUE(vBackend.LoadDataFromPhysicalTableList(
      "Articles", "", "[*PTNT*]", dsTable, false,
      [&](tDBDataset* pDS) {
        // With dsTable the command is a bare table name, so the placeholder is the whole text and
        // the data set reports the physical name.
        lTables.append(pDS->CommandText());
        return false;
      },
      lFound));
  EXPECT_EQ(lTables, QStringList({"Articles_A", "Articles_B"}));
  // The function saw both tables but took nothing from them, and its return value decides, not the
  // presence of rows.
  EXPECT_FALSE(lFound);
  // A fill function that throws ends the walk with false.
  EXPECT_FALSE(vBackend.LoadDataFromPhysicalTableList(
      "Articles", "", "Select * from [*PTNT*]", dsSQL, false,
      [](tDBDataset*) -> bool { throw std::runtime_error("broken"); }, lFound));
}

// An error in the middle of a table must not pass for its end, or the caller would take part of
// the data for all of it.
TEST_F(DBBackendSplitTest, AReadErrorEndsTheWalkWithFalse) {
  TLogCapture lLog;
  QStringList lParts;
  bool lFound = false;
  // abs() of the smallest integer fails on the row of P2, the second one of the first table.
  EXPECT_FALSE(vBackend.LoadDataFromPhysicalTableList(
      "Articles", "",
      "Select PartNo, abs(CASE WHEN PartNo = 'P2' THEN -9223372036854775807 - 1 ELSE 0 END) from [*PTNT*] "
      "order by rowid",
      dsSQL, false,
      [&](tDBDataset* pDS) {
        // The failing row ends this loop through Eof just as the last row would, so the function
        // returns true without noticing. The backend has to detect the error afterwards.
        for (; !pDS->Eof(); pDS->Next()) lParts.append(*pDS->AsString(0));
        return true;
      },
      lFound));
  EXPECT_EQ(lParts, QStringList({"P1"}));
  // Data was taken before the error, so pFound is true although the walk failed. Callers have to
  // look at the result first. P10 to P12 are missing above because the second file is no longer
  // read.
  EXPECT_TRUE(lFound);
  EXPECT_TRUE(lLog.Contains("Error Opening Table ESQLiteError integer overflow"));
  EXPECT_TRUE(lLog.Contains("LoadDataFromPhysicalTableList ERROR: Articles: reading stopped on an error: "));
}

// Counts 1 and 2 lie in the same file and are joined by plain names. Count 3 lies in another file,
// which has to be attached to the handle of the first table before the statement can run.
TEST_F(DBBackendSplitTest, JoinsAddressOtherDatabasesByAnAttachedAlias) {
  const tDBPhysTableInfo lA = vBackend.GetPhysTableInfo("Articles", 1);
  const tDBPhysTableInfo lEmpty = vBackend.GetPhysTableInfo("Articles", 2);
  const tDBPhysTableInfo lB = vBackend.GetPhysTableInfo("Articles", 3);

  QString lJoin = "ignored";
  // With the fourth argument true the string is written anew, starting with the first table, so
  // "ignored" disappears. The field is given as "partno" and comes out in the spelling of the
  // table.
  ASSERT_TRUE(vBackend.GetJoinTableString(lA, lEmpty, lJoin, true, mjtInner, "PartNo", "partno"));
  EXPECT_EQ(lJoin, R"("Articles_A" INNER JOIN "Empty" ON "Articles_A"."PartNo" = "Empty"."PartNo")");

  lJoin.clear();
  ASSERT_TRUE(vBackend.GetJoinTableString(lA, lB, lJoin, true, mjtLeft, "PartNo", "PartNo"));
  EXPECT_EQ(
      lJoin,
      R"("Articles_A" LEFT JOIN "db1"."Articles_B" ON "Articles_A"."PartNo" = "db1"."Articles_B"."PartNo")");
  // The statement runs on the first table's handle.
  tDBHandler* lDB = lA.DBHandler;
  // No part number occurs in both tables, so the left join keeps the two rows of Articles_A once
  // each.
  EXPECT_EQ(Column(*lDB, "Select count(*) from " + lJoin), QStringList({"2"}));

  // The full form appends to what is there; a right join in the other direction.
  QString lChain = "\"Articles_A\"";
  // With false only the join part is added, so the string must already name the left table. A
  // single condition without a second field is used as it stands.
  ASSERT_TRUE(vBackend.GetJoinTableString(lA, lB, lChain, false, mjtRight, "1 = 1"));
  EXPECT_EQ(lChain, R"("Articles_A" RIGHT JOIN "db1"."Articles_B" ON 1 = 1)");
  // The condition holds for every pair of rows: 2 times 3 makes 6.
  EXPECT_EQ(Column(*lDB, "Select count(*) from " + lChain), QStringList({"6"}));

  // Nothing is appended for a missing table or field.
  QString lNone = "keep";
  EXPECT_FALSE(
      vBackend.GetJoinTableString(lA, tDBPhysTableInfo::Create(nullptr), lNone, true, mjtLeft, "1 = 1"));
  // Each field has to exist in its table, so text with further SQL in it is no field name and does
  // not get into the string.
  EXPECT_FALSE(vBackend.GetJoinTableString(lA, lB, lNone, true, mjtLeft, "PartNo", "PartNo; DROP TABLE x"));
  EXPECT_EQ(lNone, "keep");

  // After the handle closed, a new join string attaches the database again.
  lDB->CloseDatabase();
  // Attachments belong to the connection and end with it. The new one gets the alias db1 again, so
  // the string equals the earlier one.
  QString lAgain;
  ASSERT_TRUE(vBackend.GetJoinTableString(lA, lB, lAgain, true, mjtLeft, "PartNo", "PartNo"));
  EXPECT_EQ(lAgain, lJoin);
  EXPECT_EQ(Column(*lDB, "Select count(*) from " + lAgain), QStringList({"2"}));
}

// Registering a database and opening it are separate steps: the load only creates the handle, and
// the first query on one of its tables opens it.
TEST_F(DBBackendTest, ClosedHandlesOpenWhenTheirTablesAreRead) {
  MakeDB("late/Data.db", ArticleRows("Art", 1, 2), {}, false);
  const QString lDefs = MakeDB("late/Defs.db", "", {{"Articles", 1, "Art", "Data.db", 2, false, ""}});
  tDBBackend lBackend;
  // Has to come before AddAdditionalDB, which otherwise opens the databases while it registers
  // them.
  lBackend.SetWithDBOpen(false);
  ASSERT_TRUE(lBackend.AddAdditionalDB(lDefs, QString(), dtADOACC, QString()));
  // The file is named Data.db; the look-up by path ignores case.
  tDBHandler* lData = lBackend.FindDBHandlerByPath(Path("late/data.db"));
  ASSERT_NE(lData, nullptr);
  EXPECT_FALSE(lData->DatabaseActive());
  bool lFound = false;
  EXPECT_EQ(PartNos(lBackend, "Articles", "", false, lFound), QStringList({"1:P1", "1:P2"}));
}

// The suffix changes the logical name only, so Articles_X still reads the physical table Articles.
// Linking makes the tables reachable from a separate link database as well.
TEST_F(DBBackendTest, SuffixAndLinksFollowTheSwitches) {
  const QString lMaster =
      MakeDB("master/Master.db", ArticleRows("Articles", 1, 3) + "CREATE TABLE T (x);",
             {{"Articles", 1, "Articles", "", {}, false, ""}, {"T", 1, "T", "", {}, true, ""}});
  // Init does not create the link database, so it has to lie beside the master beforehand under
  // this name.
  ASSERT_FALSE(TDAOTools::CreateDatabase(Path("master/" + tDBBackend::kLinkDBFileName)).isEmpty());
  {
    // The block ends the first backend and its handles before another one loads the same master.
    tDBBackend lBackend;
    lBackend.SetTableNameSuffix("_X");
    lBackend.SetLinkAllTables(true);
    ASSERT_TRUE(lBackend.Init(lMaster, dtDAO40));
    ASSERT_NE(lBackend.LinkDB(), nullptr);
    EXPECT_EQ(lBackend.LinkDB()->DatabasePath(), Path("master/" + tDBBackend::kLinkDBFileName));
    EXPECT_EQ(lBackend.LogicalTableNames(), QStringList({"Articles_X", "T_X"}));
    EXPECT_EQ(lBackend.GetPhysTableInfo("Articles_X", 1).TableName, "Articles");
    // The row itself is not marked for linking; SetLinkAllTables makes it count as linked.
    EXPECT_TRUE(lBackend.GetPhysTableInfo("Articles_X", 1).LinkedToMainDB);
    // The linked name is made of the logical name with its suffix and the count in two digits.
    // Reading three rows shows that the link leads to the real table.
    EXPECT_EQ(Column(*lBackend.LinkDB(), "Select count(*) from \"Articles_X_01\""), QStringList({"3"}));
    EXPECT_TRUE(lBackend.LinkDB()->TableExists("T_X_01"));
  }
  // Without a link database nothing is linked, also for marked rows.
  tDBBackend lBackend;
  ASSERT_TRUE(lBackend.Init(lMaster, QString(), dtDAO40, QString()));
  EXPECT_EQ(lBackend.LinkDB(), nullptr);
  // This flag repeats the mark from the definition row and does not tell that a link exists.
  EXPECT_TRUE(lBackend.GetPhysTableInfo("T", 1).LinkedToMainDB);
  // A missing link database fails the initialisation.
  tDBBackend lMissing;
  EXPECT_FALSE(lMissing.Init(lMaster, dtDAO40, Path("master/nolink.db")));
}

// A database without TableDefinitions is registered as a handle with no logical tables, and that
// counts as success.
TEST_F(DBBackendTest, DatabasesWithoutDefinitionsAndAccessFilesWithAPassword) {
  const QString lPlain = MakeDB("plain.db", "CREATE TABLE T (x);", {}, false);
  TLogCapture lLog;
  tDBBackend lBackend;
  // A password given for a file that needs none does not keep it from opening.
  EXPECT_TRUE(lBackend.AddAdditionalDB(lPlain, QString(), dtADOACC, "sesame"));
  EXPECT_TRUE(lBackend.AddAdditionalDB(Fixture("V2003_with-password.mdb"), QString(), dtADOACC, "sesame"));
  ASSERT_EQ(lBackend.DBListCount(), 2);
  EXPECT_TRUE(lBackend.GetDBListEntry(1)->IsAccessOrigin());
  EXPECT_TRUE(lBackend.GetDBListEntry(1)->TableExists("Table1"));
  EXPECT_FALSE(lBackend.AddAdditionalDB(Path("none.db"), QString(), dtADOACC, "sesame"));
  // Covers the plain file, the Access file and the failed call, since errors are where a password
  // would most easily end up in a message.
  EXPECT_EQ(lLog.Count("sesame"), 0);
  // Registering the same file again keeps one handle.
  EXPECT_TRUE(lBackend.AddAdditionalDB(lPlain, QString(), dtADOACC, QString()));
  EXPECT_EQ(lBackend.DBListCount(), 2);
}

TEST_F(DBBackendTest, FieldValuesByName) {
  auto lDB = NewDB("fields.db", "CREATE TABLE T (A TEXT, B INTEGER); INSERT INTO T VALUES ('x', NULL);");
  auto lDS = lDB->GetDataset("T", dsTable);
  ASSERT_TRUE(lDS);
  // The column is named A; the look-up ignores case.
  EXPECT_EQ(tDBBackend::GetDataFromFieldname(lDS.get(), "a").toString(), "x");
  // A NULL value, an unknown field and a null data set all give an invalid QVariant, so the caller
  // cannot tell them apart.
  EXPECT_FALSE(tDBBackend::GetDataFromFieldname(lDS.get(), "B").isValid());
  EXPECT_FALSE(tDBBackend::GetDataFromFieldname(lDS.get(), "C").isValid());
  EXPECT_FALSE(tDBBackend::GetDataFromFieldname(nullptr, "A").isValid());
}

// Needs no database: without a data set every field starts unassigned. ValidFrom is then given as
// "0" and SWRelease as an empty text, and both calls still return true.
TEST(DBHeaderDataTest, DataNamesAreComparedWithCase) {
  tDBHeaderData lData = tDBHeaderData::Create(nullptr);
  QString lValue = "unchanged";
  EXPECT_TRUE(lData.GetValueFromDataName("HEADER.VALIDFROM", lValue));
  EXPECT_EQ(lValue, "0");
  EXPECT_TRUE(lData.GetValueFromDataName("HEADER.SWRELEASE", lValue));
  EXPECT_EQ(lValue, "");
  // Release has a value now, so the refusal of the lower-case name can only come from its
  // spelling.
  lData.Release = TAtomarString::Create("R1");
  lValue = "unchanged";
  EXPECT_FALSE(lData.GetValueFromDataName("header.release", lValue));
  EXPECT_FALSE(lData.GetValueFromDataName("HEADER.OTHER", lValue));
  // An unknown name leaves the output as it was, so a caller may put a default there first.
  EXPECT_EQ(lValue, "unchanged");
  EXPECT_TRUE(tDBHeaderData::IsHeaderDataName("HEADER.X"));
  EXPECT_FALSE(tDBHeaderData::IsHeaderDataName("Header.X"));
  // The dot belongs to the prefix; the word alone is not a data name.
  EXPECT_FALSE(tDBHeaderData::IsHeaderDataName("HEADER"));
}

// Two files are named in several ways, by case, by separator, relative to the current folder or
// through "..", and each must end up with a single handle. A second one would count as another
// database.
TEST_F(DBBackendTest, OneFileGetsOneHandleHoweverItIsNamed) {
  MakeDB("same/Data.db", ArticleRows("Art", 1, 1), {}, false);
  const QString lDefs = MakeDB("same/Defs.db", "CREATE TABLE Local (x);",
                               {{"Articles", 1, "Art", "data.DB", 2, false, ""},
                                {"Local", 1, "", "", {}, false, ""},
                                {"Self", 1, "Local", ".\\defs.db", 2, false, ""}});
  const QString lOld = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(Path("same")));
  tDBBackend lBackend;
  // The results are kept and checked only after the old folder is set again, so a failure cannot
  // leave later tests in the wrong one.
  const bool lAdded = lBackend.AddAdditionalDB("Defs.db", QString(), dtADOACC, QString());
  // The folder sub does not exist, so the name has to be shortened as text and not by following it
  // on disk.
  const bool lAgain = lBackend.AddAdditionalDB("./sub/../Data.db", QString(), dtADOACC, QString());
  QDir::setCurrent(lOld);
  EXPECT_TRUE(lAdded);
  EXPECT_TRUE(lAgain);
  EXPECT_EQ(lBackend.DBListCount(), 2);
  // The row Self points back to the file it is stored in, which must lead to the handle already
  // there.
  EXPECT_EQ(lBackend.GetPhysTableInfo("Self", 1).DBHandler, lBackend.FindDBHandlerByPath(lDefs));
  EXPECT_EQ(lBackend.GetPhysTableInfo("Articles", 1).DBHandler,
            lBackend.FindDBHandlerByPath(Path("SAME/DATA.DB")));
}
