/*
 * Checks the TDAOTools functions that create, compact, copy and link databases, with SQLite files
 * in the place of Access ones. A link makes a table of another database readable under a name of
 * its own; its record is a row in the MSysLinks table of the link database, from which it comes
 * back after reopening. The fixture supplies two sources and one link database, and the tests
 * follow a link through creation, replacement, reopening and removal. The refusals matter as much:
 * existing files and local tables must survive them.
 */
#include "foundation/db/DAOTools.h"

#include <QFile>
#include <QFileInfo>

#include "DBTestSupport.h"

// Holds three open databases for each test: vSource with a key, an index and two rows, vOther with
// a table of the same name but other content, and vLink, which receives the links and has one
// local table with one row.
class DAOToolsTest : public tDBTest {
 protected:
  void SetUp() override {
    tDBTest::SetUp();
    // NOCASEU is not one of SQLite's built-in collations. The built-in NOCASE folds ASCII letters
    // alone, whereas the tests need Ä and ä to be equal.
    vSource = NewDB("Source.db",
                    "CREATE TABLE Articles (PartNo TEXT COLLATE NOCASEU PRIMARY KEY, Price CURRENCY REAL);"
                    "INSERT INTO Articles VALUES ('7QX2011', 12.5), ('Äpfel', 1);"
                    "CREATE INDEX ArticlesPrice ON Articles (Price DESC);");
    vOther = NewDB("Other.db", "CREATE TABLE Articles (PartNo TEXT); INSERT INTO Articles VALUES ('from other');");
    vLink = NewDB("Ardenwick LinkDB.mdb", "CREATE TABLE Local (x); INSERT INTO Local VALUES (1);");
  }
  std::unique_ptr<tDBHandler> vSource, vOther, vLink;
};

TEST_F(DAOToolsTest, CreateDatabaseMakesAnEmptySQLiteFileOnce) {
  const QString lPath = Path("New.mdb");
  EXPECT_EQ(TDAOTools::CreateDatabase(lPath), lPath);
  EXPECT_EQ(DetectDatabaseFileFormat(lPath), edbFileFormat::dffSQLite);
  // The second call finds the file already there and returns an empty string, so an existing
  // database is not overwritten.
  EXPECT_EQ(TDAOTools::CreateDatabase(lPath), QString());
  EXPECT_EQ(TDAOTools::CreateDatabase(Path("no/such/folder/x.mdb")), QString());
  tDBHandler lDB(lPath, dtDAO40);
  ASSERT_TRUE(lDB.OpenDatabase());
  EXPECT_TRUE(lDB.TableList().isEmpty());
}

TEST_F(DAOToolsTest, TableDefinitionsIncludeSystemTables) {
  ASSERT_TRUE(vLink->SQLExecute("CREATE TABLE MSysThing (x)"));
  EXPECT_TRUE(TDAOTools::TableExists(vLink.get(), "msysthing"));
  // The handle's own TableExists hides names of this kind, while TDAOTools shows them. Both
  // answers are intended and callers have to choose.
  EXPECT_FALSE(vLink->TableExists("MSysThing"));
  EXPECT_EQ(TDAOTools::GetTableCount(vLink.get()), 2);
  // Indexes start at 0: Local is 0, MSysThing is 1, and 2 lies past the end and gives an empty
  // name.
  EXPECT_EQ(TDAOTools::GetTableName(vLink.get(), 1), "MSysThing");
  EXPECT_EQ(TDAOTools::GetTableName(vLink.get(), 2), "");
  EXPECT_FALSE(TDAOTools::TableExists(nullptr, "Local"));
}

TEST_F(DAOToolsTest, LinksShowTheSourceTableAndSurviveReopening) {
  const QString kPassword = QStringLiteral("Tw0-Owls;Lumora");
  ASSERT_TRUE(TDAOTools::CreateLink(vSource->DatabasePath(), "Articles", vLink.get(), "Articles_01", kPassword));
  EXPECT_TRUE(vLink->TableExists("articles_01"));
  // 'ÄPFEL' finds the row 'Äpfel', so the collation of the source column also works through the
  // link.
  EXPECT_EQ(Column(*vLink, "SELECT Price FROM Articles_01 WHERE PartNo = ?", {QStringLiteral("ÄPFEL")}),
            QStringList({"1"}));
  QString lPath, lTable;
  ASSERT_TRUE(TDAOTools::GetLinkSourceFromTable(vLink.get(), "ARTICLES_01", lPath, lTable));
  EXPECT_EQ(lPath, vSource->DatabasePath());
  EXPECT_EQ(lTable, "Articles");
  EXPECT_FALSE(vLink->SQLExecute("DELETE FROM Articles_01"));  // a link is read-only
  // Closed first so that the bytes read from the file are the finished state of the database.
  vLink->CloseDatabase();
  // The password is nowhere in the link database.
  EXPECT_FALSE(testsupport::readFile(vLink->DatabasePath()).contains(kPassword.toUtf8()));

  tDBHandler lReopened(vLink->DatabasePath(), dtADOACC);
  lReopened.SetReadOnly(true);
  ASSERT_TRUE(lReopened.OpenDatabase());
  // The link is back without anyone calling CreateLink or giving the password, even on a read-only
  // handle. MSysLinks itself is not listed.
  EXPECT_EQ(lReopened.TableList(), QStringList({"Local", "Articles_01"}));
  EXPECT_EQ(Column(lReopened, "SELECT PartNo FROM Articles_01 ORDER BY PartNo"), QStringList({"7QX2011", "Äpfel"}));
}

TEST_F(DAOToolsTest, CreateLinkKeepsAnEqualLinkAndReplacesOthers) {
  // Runs its query anew at each call, so the row can be compared before and after the second
  // CreateLink.
  auto LinkRowId = [&] { return Column(*vLink, "SELECT rowid FROM MSysLinks WHERE LinkName = 'Articles_01'"); };
  ASSERT_TRUE(TDAOTools::CreateLink(vSource->DatabasePath(), "Articles", vLink.get(), "Articles_01"));
  const QStringList lFirst = LinkRowId();
  ASSERT_TRUE(TDAOTools::CreateLink(vSource->DatabasePath(), "Articles", vLink.get(), "Articles_01"));
  EXPECT_EQ(LinkRowId(), lFirst);  // kept

  ASSERT_TRUE(TDAOTools::CreateLink(vOther->DatabasePath(), "Articles", vLink.get(), "Articles_01"));
  EXPECT_EQ(Column(*vLink, "SELECT PartNo FROM Articles_01"), QStringList({"from other"}));

  // A local table of that name gives way to the link.
  ASSERT_TRUE(TDAOTools::CreateLink(vSource->DatabasePath(), "Articles", vLink.get(), "local"));
  EXPECT_EQ(Column(*vLink, "SELECT count(*) FROM Local"), QStringList({"2"}));

  // A source that does not exist makes no link and leaves no row.
  EXPECT_FALSE(TDAOTools::CreateLink(Path("nowhere.mdb"), "Articles", vLink.get(), "Ghost"));
  EXPECT_FALSE(TDAOTools::CreateLink(vSource->DatabasePath(), "NoTable", vLink.get(), "Ghost"));
  EXPECT_FALSE(vLink->TableExists("Ghost"));
  // The two rows are Articles_01 and local; the failed attempts for Ghost added none.
  EXPECT_EQ(Column(*vLink, "SELECT count(*) FROM MSysLinks"), QStringList({"2"}));
  EXPECT_FALSE(TDAOTools::CreateLink(vSource->DatabasePath(), "Articles", nullptr, "X"));
}

TEST_F(DAOToolsTest, LinksToAnAccessTableReadItsCopy) {
  ASSERT_TRUE(TDAOTools::CreateLink(Fixture("V2003-test.mdb"), "Table1", vLink.get(), "Table1_01"));
  // The source is an Access file, so the link leads to the table in its SQLite copy.
  EXPECT_EQ(Column(*vLink, "SELECT E FROM Table1_01 WHERE A = 'abcdefg'"), QStringList({"333333333"}));
}

TEST_F(DAOToolsTest, RemoveLinkLeavesLocalTablesAlone) {
  ASSERT_TRUE(TDAOTools::CreateLink(vSource->DatabasePath(), "Articles", vLink.get(), "Articles_01"));
  // Filled beforehand so that the check below can see both being emptied when the table is no
  // link.
  QString lPath = "x", lTable = "y";
  EXPECT_FALSE(TDAOTools::GetLinkSourceFromTable(vLink.get(), "Local", lPath, lTable));
  EXPECT_TRUE(lPath.isEmpty() && lTable.isEmpty());
  // A local table holds the data itself, so removing it as a link is refused.
  EXPECT_FALSE(TDAOTools::RemoveLink(vLink.get(), "Local"));
  EXPECT_TRUE(vLink->TableExists("Local"));
  EXPECT_FALSE(TDAOTools::RemoveLink(vLink.get(), "Nothing"));
  EXPECT_TRUE(TDAOTools::RemoveLink(vLink.get(), "articles_01"));
  EXPECT_FALSE(vLink->TableExists("Articles_01"));
  // Removing the link must not touch the table it pointed to.
  EXPECT_TRUE(vSource->TableExists("Articles"));
}

TEST_F(DAOToolsTest, CompressWritesANewFileAndConvertingToAccessIsRefused) {
  // SQLite keeps the pages of deleted rows in the file for later use. The 100000 bytes therefore
  // still count in the size of the source, and a compacted copy must be smaller.
  ASSERT_TRUE(vSource->SQLExecute("CREATE TABLE Big (x); INSERT INTO Big SELECT zeroblob(100000); DELETE FROM Big;"));
  const QString lDest = Path("Compact.mdb");
  ASSERT_TRUE(TDAOTools::CompressDatabase(vSource->DatabasePath(), lDest));
  EXPECT_LT(QFileInfo(lDest).size(), QFileInfo(vSource->DatabasePath()).size());
  tDBHandler lCompact(lDest, dtDAO40);
  ASSERT_TRUE(lCompact.OpenDatabase());
  EXPECT_EQ(Column(lCompact, "SELECT PartNo FROM Articles ORDER BY PartNo"), QStringList({"7QX2011", "Äpfel"}));
  EXPECT_FALSE(TDAOTools::CompressDatabase(vSource->DatabasePath(), lDest));  // exists already
  EXPECT_FALSE(TDAOTools::CompressDatabase(Path("nothing.mdb"), Path("c2.mdb")));
  // A source that does not exist must not leave an empty target behind.
  EXPECT_FALSE(QFileInfo::exists(Path("c2.mdb")));

  TLogCapture lLog;
  EXPECT_FALSE(TDAOTools::ConvertToAccess2000(vSource->DatabasePath(), Path("Access.mdb")));
  EXPECT_TRUE(lLog.Contains("ConvertToAccess2000: an Access database cannot be written here"));
  EXPECT_FALSE(QFileInfo::exists(Path("Access.mdb")));
}

TEST_F(DAOToolsTest, CreateTableFromTemplateCopiesColumnsKeysAndIndexes) {
  ASSERT_TRUE(TDAOTools::CreateTableFromTemplate(vSource.get(), vLink.get(), "articles", "Articles Copy"));
  EXPECT_EQ(vLink->GetFieldNames("Articles Copy"), QStringList({"PartNo", "Price"}));
  EXPECT_EQ(Column(*vLink, "SELECT count(*) FROM \"Articles Copy\""), QStringList({"0"}));
  EXPECT_TRUE(vLink->SQLExecute("INSERT INTO \"Articles Copy\" VALUES ('Äpfel', 1)"));
  // 'äPFEL' equals 'Äpfel' under NOCASEU, so the insert breaks the primary key, which shows that
  // key and collation were both copied.
  EXPECT_FALSE(vLink->SQLExecute("INSERT INTO \"Articles Copy\" VALUES ('äPFEL', 2)"));  // the key ignores case
  // The index SQLite makes by itself for a primary key has no SQL text, so the condition leaves
  // the one created by a statement. Its name is prefixed with the new table's name, as index names
  // must be unique within a database.
  EXPECT_EQ(Column(*vLink, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
            QStringList({"Articles Copy_ArticlesPrice"}));
  // The target exists already, again apart from case; the call is refused and Local keeps its
  // single column x.
  EXPECT_FALSE(TDAOTools::CreateTableFromTemplate(vSource.get(), vLink.get(), "Articles", "local"));
  EXPECT_EQ(vLink->GetFieldNames("Local"), QStringList({"x"}));
  EXPECT_FALSE(TDAOTools::CreateTableFromTemplate(vSource.get(), vLink.get(), "Nothing", "N"));
}
