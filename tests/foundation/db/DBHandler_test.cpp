/*
 * Runs tDBHandler against real files on disk: opening and closing, table lists, SQL execution,
 * data sets, nested transactions, read-only mode, table copies, attached databases and logging.
 * NewDB hands a test a handle on a database filled by an SQL script; the test then drives that
 * handle and checks return values, rows read back through Column, or lines gathered by
 * TLogCapture. Steps within a test share one database and build on each other, so moving one can
 * change what later checks see. Several tests repeat the same calls for dtADOACC and dtDAO40,
 * whose behaviour matches while their log texts differ.
 */
#include "foundation/db/DBHandler.h"

#include <QFile>
#include <QFileInfo>

#include "DBTestSupport.h"

namespace {
// The names probe the system table filter: MSysObjects and msysACEs must go despite their
// different case, while MSY_Data only looks similar and must stay. AUTOINCREMENT and ANALYZE make
// SQLite add internal tables of its own, which must not be listed either. NOCASEU is not a
// built-in SQLite collation, so the connection running this script must have registered it first.
const QString kSchema = QStringLiteral(
    "CREATE TABLE Header (CatalogID TEXT COLLATE NOCASEU, CatalogVersion REAL);"
    "CREATE TABLE MSysObjects (Id INTEGER);"
    "CREATE TABLE msysACEs (Id INTEGER);"
    "CREATE TABLE MSY_Data (Id INTEGER);"
    "CREATE TABLE Counter (Id INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT COLLATE NOCASEU);"
    "CREATE VIEW HeaderView AS SELECT CatalogID FROM Header;"
    "INSERT INTO Counter (Name) VALUES ('Äpfel');"
    "ANALYZE;");
}

class DBHandlerTest : public tDBTest {};

TEST_F(DBHandlerTest, FactoryMakesClosedHandlesWithoutLookingAtTheFile) {
  // dtNone names no usable database type, so the factory gives null instead of a handle; callers
  // have to check the result.
  EXPECT_EQ(tDBHandler::CreateDBHandlerFromType(Path("x.mdb"), dtNone), nullptr);
  for (edbDatabaseType lType : {dtDAO40, dtADOACC}) {
    auto lDB = tDBHandler::CreateDBHandlerFromType(Path("missing.mdb"), lType);
    ASSERT_TRUE(lDB);
    EXPECT_EQ(lDB->DBType(), lType);
    EXPECT_EQ(lDB->DatabasePath(), Path("missing.mdb"));
    EXPECT_FALSE(lDB->DatabaseActive());
    EXPECT_FALSE(lDB->DatabaseExists());
    EXPECT_EQ(lDB->GetSpecialSQLChar(sstWildcardMulti), "%");
    EXPECT_EQ(lDB->GetSpecialSQLChar(sstWildcardSingle), "_");
    EXPECT_EQ(lDB->GetSpecialSQLChar(sstNone), "");
    EXPECT_FALSE(lDB->CreateDatabase());
  }
  // Neither making the handles nor the refused CreateDatabase calls may leave a file behind.
  EXPECT_FALSE(QFileInfo::exists(Path("missing.mdb")));
}

TEST_F(DBHandlerTest, OpeningAMissingOrForeignFileFailsWithALogLine) {
  // The capture has to exist before the calls whose lines it should hold.
  TLogCapture lLog;
  auto lDAO = tDBHandler::CreateDBHandlerFromType(Path("missing.mdb"), dtDAO40);
  EXPECT_FALSE(lDAO->OpenDatabase());
  // The text between the opening bracket and the closing one checked next is left open, so only
  // the fixed parts of the line are pinned down.
  EXPECT_TRUE(lLog.Contains("Open Database: " + Path("missing.mdb") + " ("));
  EXPECT_TRUE(lLog.Contains(") Fail!"));
  // SQLite itself does not look at a file's content until the first read, so failing here means
  // that OpenDatabase must touch the content and not just get a connection. The file still counts
  // as existing afterwards, though the handle is not active.
  ASSERT_TRUE(testsupport::writeFile(Path("text.mdb"), "this is not a database at all, just text"));
  auto lADO = tDBHandler::CreateDBHandlerFromType(Path("text.mdb"), dtADOACC);
  EXPECT_FALSE(lADO->OpenDatabase());
  EXPECT_TRUE(lLog.Contains("SYSLOG DB open: " + Path("text.mdb")));
  EXPECT_TRUE(lLog.Contains("Open ADO Connection: " + Path("text.mdb")));
  EXPECT_FALSE(lADO->DatabaseActive());
  EXPECT_TRUE(lADO->DatabaseExists());
}

TEST_F(DBHandlerTest, TableListLeavesOutSystemTables) {
  auto lDB = NewDB("tables.db", kSchema);
  const QStringList lTables = lDB->TableList();
  // The comparison depends on order: names come in the order in which kSchema creates them, and
  // the view is listed along with the tables.
  EXPECT_EQ(lTables, QStringList({"Header", "MSY_Data", "Counter", "HeaderView"}));
  // Lookups ignore case, while GetTableName gives back the spelling stored in the database. System
  // tables count as not existing, even when asked for by their exact name.
  EXPECT_TRUE(lDB->TableExists("header"));
  EXPECT_TRUE(lDB->TableExists("HEADERVIEW"));
  EXPECT_FALSE(lDB->TableExists("MSysObjects"));
  EXPECT_FALSE(lDB->TableExists("sqlite_sequence"));
  EXPECT_EQ(lDB->GetTableName("counter"), "Counter");
  EXPECT_TRUE(lDB->FieldExistsInTable("header", "catalogid"));
  EXPECT_FALSE(lDB->FieldExistsInTable("Header", "Release"));
  // Tables made or dropped through the handle show at once.
  ASSERT_TRUE(lDB->SQLExecute("CREATE TABLE Fresh (x)"));
  EXPECT_TRUE(lDB->TableExists("fresh"));
  ASSERT_TRUE(lDB->SQLExecute("ALTER TABLE Fresh RENAME TO Renamed"));
  EXPECT_FALSE(lDB->TableExists("Fresh"));
  ASSERT_TRUE(lDB->TransactionStart());
  ASSERT_TRUE(lDB->SQLExecute("DROP TABLE Renamed"));
  EXPECT_FALSE(lDB->TableExists("Renamed"));
  // SQLite undoes DROP TABLE on rollback, so Renamed is back. A table list kept from before the
  // rollback would still lack it, so a rollback has to refresh that list just as a change of
  // structure does.
  lDB->TransactionRollback();
  EXPECT_TRUE(lDB->TableExists("Renamed"));
  // A closed handle opens for the list and closes again, keeping the answer.
  lDB->CloseDatabase();
  EXPECT_TRUE(lDB->TableExists("Counter"));
  EXPECT_FALSE(lDB->DatabaseActive());
}

TEST_F(DBHandlerTest, AMissingTableGivesNoDataSetAndTheLogSaysWhy) {
  for (edbDatabaseType lType : {dtADOACC, dtDAO40}) {
    // The type number goes into the file name, so each pass works on its own database.
    auto lDB = NewDB(QStringLiteral("missing%1.db").arg(int(lType)), kSchema, lType);
    // Starts after NewDB, so the exact counts below cover the two GetDataset calls and nothing
    // from setting up the database.
    TLogCapture lLog;
    EXPECT_EQ(lDB->GetDataset("Nowhere", dsTable), nullptr);
    EXPECT_EQ(lDB->GetDataset("SELECT * FROM Nowhere", dsSQL), nullptr);
    // The closing line with the duration is written for failed calls too, which keeps start and
    // end lines in pairs.
    EXPECT_EQ(lLog.Count("End GetDataset. Duration: "), 2);
    if (lType == dtADOACC) {
      EXPECT_EQ(lLog.Count("ADO Get dataset: "), 2);
      EXPECT_EQ(lLog.Count("Error Opening Table ESQLiteError "), 2);
    } else {
      EXPECT_EQ(lLog.Count("Start GetDataset: "), 2);
      EXPECT_EQ(lLog.Count("DAO ERROR: Number: "), 2);
    }
    EXPECT_FALSE(lDB->FieldExistsInTable("Nowhere", "Id"));
    // An unknown name gives an empty string instead of a quoted guess, so callers must test for
    // empty before building SQL. A known name comes back quoted and in its stored spelling:
    // catalogid becomes CatalogID in double quotes.
    EXPECT_TRUE(lDB->QuotedTableName("Nowhere").isEmpty());
    EXPECT_TRUE(lDB->QuotedFieldName("Header", "Nothing").isEmpty());
    EXPECT_EQ(lDB->QuotedFieldName("HEADER", "catalogid"), "\"CatalogID\"");

    // With false as the last argument the data set is handed out without being opened, and the log
    // line says so in place of a plain duration.
    auto lClosed = lDB->GetDataset("Header", dsTable, false);
    ASSERT_TRUE(lClosed);
    EXPECT_FALSE(lClosed->Active());
    EXPECT_TRUE(lLog.Lines().last().endsWith(" msec not yet opened"));
  }
}

TEST_F(DBHandlerTest, NamesFromOutsideCannotChangeTheStatement) {
  auto lDB = NewDB("names.db", kSchema);
  // Taken as a table name, the whole text matches no table, so it yields neither a data set nor a
  // quoted name and its DROP part is not run.
  const QString lEvil = QStringLiteral("Counter; DROP TABLE Header; --");
  EXPECT_EQ(lDB->GetDataset(lEvil, dsTable), nullptr);
  EXPECT_TRUE(lDB->QuotedTableName(lEvil).isEmpty());
  EXPECT_TRUE(lDB->TableExists("Header"));
  // A data set takes one statement; a second one is refused, not run.
  EXPECT_EQ(lDB->GetDataset("SELECT 1; DROP TABLE Header", dsSQL), nullptr);
  // Here the second statement comes with a bound value and the call is refused. Without values,
  // several statements in one string do run, as AnyFailedExecutionReturnsFalse shows.
  EXPECT_FALSE(lDB->SQLExecute("DELETE FROM Counter WHERE Name = ?; DROP TABLE Header", {QStringLiteral("x")}));
  EXPECT_TRUE(lDB->TableExists("Header"));
  EXPECT_EQ(Column(*lDB, "SELECT count(*) FROM Header"), QStringList({"0"}));
}

TEST_F(DBHandlerTest, AnyFailedExecutionReturnsFalse) {
  auto lDB = NewDB("exec.db", kSchema + "CREATE TABLE Uniq (K TEXT COLLATE NOCASEU PRIMARY KEY NOT NULL);");
  TLogCapture lLog;
  // Straße and STRASSE can both be stored because the collation does not expand ß to ss; only the
  // capital ẞ folds to ß and clashes with the first key. Text without a statement, such as an
  // empty string or a lone comment, counts as a failure, whereas an UPDATE that hits no row is a
  // success.
  struct tCase {
    QString SQL;
    QVariantList Params;
    bool OK;
  } const kCases[] = {
      {"INSERT INTO Uniq VALUES (?)", {QStringLiteral("Straße")}, true},
      {"INSERT INTO Uniq VALUES (?)", {QStringLiteral("STRASSE")}, true},
      {"INSERT INTO Uniq VALUES (?)", {QStringLiteral("STRAẞE")}, false},  // the same key under the collation
      {"INSERT INTO Uniq VALUES (?)", {QVariant()}, false},                // NOT NULL
      {"INSERT INTO Uniq VALUES (?)", {}, false},                          // a value missing
      {"INSERT INTO Uniq VALUES (?)", {1, 2}, false},                      // one too many
      {"INSERT INTO Nowhere VALUES (1)", {}, false},
      {"INSERTT INTO Uniq VALUES (1)", {}, false},
      {"", {}, false},
      {"  -- nothing\n", {}, false},
      {"UPDATE Uniq SET K = K WHERE 0", {}, true},
      {"CREATE TABLE A (x); CREATE TABLE B (y)", {}, true},
      {"CREATE TABLE C (x); CREATE TABLE A (y); CREATE TABLE D (z)", {}, false},
  };
  // The cases run in order on one database and depend on it. The second insert clashes with
  // nothing, the third needs the first, and the last script fails at its second statement because
  // the case before it has already made table A: C is created, D is not reached.
  for (const tCase& c : kCases)
    EXPECT_EQ(lDB->SQLExecute(c.SQL, c.Params), c.OK) << c.SQL.toStdString();
  EXPECT_TRUE(lDB->TableExists("C"));  // statements before the failing one stay done
  EXPECT_FALSE(lDB->TableExists("D"));
  // Each call logs one start and one end line, even with empty SQL or an early failure, so both
  // counts equal the 13 cases.
  EXPECT_EQ(lLog.Count("ADO execute: "), int(std::size(kCases)));
  EXPECT_EQ(lLog.Count("End ADO execute. Duration: "), int(std::size(kCases)));
  // Nine of the cases fail; the check asks for at least seven error lines and leaves the exact
  // number open.
  EXPECT_GE(lLog.Count("Error at execution: ESQLiteError "), 7);
  // The lower-case key finds the stored Straße through the column's collation but not STRASSE, so
  // exactly one row goes.
  EXPECT_TRUE(lDB->SQLExecute("DELETE FROM Uniq WHERE K = ?", {QStringLiteral("straße")}));
  EXPECT_EQ(lDB->RowsAffected(), 1);
}

TEST_F(DBHandlerTest, NestedTransactions) {
  auto lDB = NewDB("tx.db", "CREATE TABLE T (V INTEGER)");
  // Reads through the same connection, so it also sees rows that are not committed yet.
  auto Count = [&] { return Column(*lDB, "SELECT count(*) FROM T").value(0).toInt(); };
  auto Insert = [&] { return lDB->SQLExecute("INSERT INTO T VALUES (1)"); };

  EXPECT_FALSE(lDB->TransactionCommit());  // without a start
  EXPECT_EQ(lDB->TransactionCounter(), 0);
  EXPECT_TRUE(lDB->TransactionsEnabled());

  // Commit inner, roll back outer: nothing stays.
  ASSERT_TRUE(lDB->TransactionStart());
  ASSERT_TRUE(lDB->TransactionStart());
  EXPECT_EQ(lDB->TransactionCounter(), 2);
  ASSERT_TRUE(Insert());
  // An inner commit only lowers the counter, here from 2 to 1, and reports success although
  // nothing is final yet. That is why the outer rollback below still removes the row.
  EXPECT_TRUE(lDB->TransactionCommit());
  EXPECT_TRUE(lDB->TransactionActive());
  EXPECT_EQ(lDB->TransactionCounter(), 1);
  lDB->TransactionRollback();
  EXPECT_FALSE(lDB->TransactionActive());
  EXPECT_EQ(Count(), 0);

  // Only the last commit commits.
  ASSERT_TRUE(lDB->TransactionStart());
  ASSERT_TRUE(lDB->TransactionStart());
  ASSERT_TRUE(Insert());
  EXPECT_TRUE(lDB->TransactionCommit());
  EXPECT_TRUE(lDB->TransactionActive());
  {
    // Count would see the pending row on its own connection, so only a second one can show that
    // the inner commit wrote nothing. The block ends lOther before the last commit, because in
    // SQLite a connection that is still reading can hold up another one's commit.
    tDBHandler lOther(lDB->DatabasePath(), dtADOACC);  // another connection sees nothing yet
    ASSERT_TRUE(lOther.OpenDatabase());
    EXPECT_EQ(Column(lOther, "SELECT count(*) FROM T"), QStringList({"0"}));
  }
  EXPECT_TRUE(lDB->TransactionCommit());
  EXPECT_FALSE(lDB->TransactionActive());
  EXPECT_EQ(Count(), 1);

  // A rollback at any depth ends all of it; a later commit fails.
  ASSERT_TRUE(lDB->TransactionStart());
  ASSERT_TRUE(Insert());
  ASSERT_TRUE(lDB->TransactionStart());
  ASSERT_TRUE(Insert());
  // One rollback takes the counter from 2 straight to 0 and drops both inserts, so the count stays
  // at the 1 left by the part above. Callers further out must expect their own commit to return
  // false after that.
  lDB->TransactionRollback();
  EXPECT_FALSE(lDB->TransactionActive());
  EXPECT_EQ(lDB->TransactionCounter(), 0);
  EXPECT_FALSE(lDB->TransactionCommit());
  EXPECT_EQ(Count(), 1);

  // Closing rolls an open transaction back.
  ASSERT_TRUE(lDB->TransactionStart());
  ASSERT_TRUE(Insert());
  lDB->CloseDatabase();
  // The counter must start again at 0 after reopening; a leftover 1 would make the next
  // TransactionStart look nested.
  ASSERT_TRUE(lDB->OpenDatabase());
  EXPECT_EQ(lDB->TransactionCounter(), 0);
  EXPECT_EQ(Count(), 1);
}

TEST_F(DBHandlerTest, ReadOnlyRefusesChangesAndCanBeLifted) {
  auto lDB = NewDB("ro.db", "CREATE TABLE T (V INTEGER)");
  // Switching the mode on an open handle leaves it open, so the caller need not reopen it.
  lDB->SetReadOnly(true);
  EXPECT_TRUE(lDB->DatabaseActive());
  EXPECT_TRUE(lDB->GetReadOnly());
  EXPECT_FALSE(lDB->SQLExecute("INSERT INTO T VALUES (1)"));
  lDB->SetReadOnly(false);
  EXPECT_FALSE(lDB->GetReadOnly());
  EXPECT_TRUE(lDB->SQLExecute("INSERT INTO T VALUES (1)"));
  // A file without write permission opens read-only instead of failing.
  lDB->CloseDatabase();
  // File permissions are checked when a file is opened, so the handle had to be closed before; an
  // open one would keep its write access.
  QFile::setPermissions(lDB->DatabasePath(), QFile::ReadOwner);
  if (!QFileInfo(lDB->DatabasePath()).isWritable()) {  // root may write anyway
    ASSERT_TRUE(lDB->OpenDatabase());
    EXPECT_TRUE(lDB->GetReadOnly());
    EXPECT_FALSE(lDB->SQLExecute("INSERT INTO T VALUES (2)"));
  }
}

TEST_F(DBHandlerTest, CreateTableFromSourceCopiesTheStructureAndRegistersIt) {
  // Each column carries something the copy could lose: the integer key, the collation and NOT
  // NULL, a default, and a double quote inside a name. The one row is there to show that data is
  // not copied.
  auto lSource = NewDB("source.db",
                       "CREATE TABLE Articles (Id INTEGER PRIMARY KEY, PartNo TEXT COLLATE NOCASEU NOT NULL, "
                       "Price CURRENCY REAL DEFAULT 0, \"Odd \"\"Name\" TEXT);"
                       "INSERT INTO Articles (PartNo) VALUES ('7QX2011');");
  auto lTarget = NewDB("target.db",
                       "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
                       "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB BOOLEAN NOT NULL DEFAULT 0, DataKeys TEXT);"
                       "CREATE TABLE Existing (x);");
  // Three refusals in turn: the target name is taken, with case ignored, the source table is
  // missing, and the source file is missing.
  EXPECT_FALSE(lTarget->CreateTableFromSource("existing", "Articles", lSource->DatabasePath()));
  EXPECT_FALSE(lTarget->CreateTableFromSource("New", "Nowhere", lSource->DatabasePath()));
  EXPECT_FALSE(lTarget->CreateTableFromSource("New", "Articles", Path("nofile.db")));
  // The source table is found whatever its case, and the space in the new name works only if the
  // name is quoted in the generated SQL.
  ASSERT_TRUE(lTarget->CreateTableFromSource("Articles 2", "articles", lSource->DatabasePath()));
  EXPECT_EQ(lTarget->TransactionCounter(), 0);
  EXPECT_EQ(lTarget->GetFieldNames("Articles 2"), QStringList({"Id", "PartNo", "Price", "Odd \"Name"}));
  EXPECT_EQ(Column(*lTarget, "SELECT count(*) FROM \"Articles 2\""), QStringList({"0"}));  // no data
  // Leaves out Id and Price on purpose. The result 1/0.0 shows that Id still numbers itself and
  // that Price kept its default and its REAL type, and finding Äpfel by äPFEL shows that the
  // collation came along.
  ASSERT_TRUE(lTarget->SQLExecute("INSERT INTO \"Articles 2\" (PartNo) VALUES ('Äpfel')"));
  EXPECT_EQ(Column(*lTarget, "SELECT Id || '/' || Price FROM \"Articles 2\" WHERE PartNo = 'äPFEL'"),
            QStringList({"1/0.0"}));
  EXPECT_FALSE(lTarget->SQLExecute("INSERT INTO \"Articles 2\" (PartNo) VALUES (NULL)"));
  // In SQL, joining NULL to a text gives NULL, so this result also proves that PhysTableDBPath and
  // DataKeys hold empty strings and not NULL. A single row means that the three refused calls
  // registered nothing.
  EXPECT_EQ(Column(*lTarget, "SELECT OrigTableName || '|' || sCount || '|' || PhysTableName || '|' || "
                             "PhysTableDBPath || '|' || DBType || '|' || LinkToMainDB || '|' || DataKeys "
                             "FROM TableDefinitions"),
            QStringList({"Articles 2|1|Articles 2||2|0|"}));
  // Without a TableDefinitions table nothing is left behind.
  auto lBare = NewDB("bare.db");
  // The new table and its TableDefinitions row belong together: if the row cannot be written, the
  // table must be gone as well.
  EXPECT_FALSE(lBare->CreateTableFromSource("Articles", "Articles", lSource->DatabasePath()));
  EXPECT_FALSE(lBare->TableExists("Articles"));
}

TEST_F(DBHandlerTest, ThePasswordIsNeverLogged) {
  const QString kPassword = QStringLiteral("Tw0-Owls;Lumora");
  TLogCapture lLog;
  // Covers an Access file that has a password and a plain new file created without one, which must
  // open even so.
  for (const QString& lFile : {Fixture("V2003_with-password.mdb"), Path("pw.db")}) {
    if (!lFile.endsWith(".mdb")) {
      ASSERT_EQ(TDAOTools::CreateDatabase(lFile), lFile);
    }
    for (edbDatabaseType lType : {dtADOACC, dtDAO40}) {
      tDBHandler lDB(lFile, lType);
      lDB.SetDBPassword(kPassword);
      ASSERT_TRUE(lDB.OpenDatabase());
      // This call and the next fail on purpose, so that error lines are searched for the password
      // too.
      lDB.GetDataset("SELECT * FROM Nowhere", dsSQL);
      lDB.SQLExecute("DELETE FROM Nowhere");
      lDB.CloseDatabase();
    }
  }
  // Guards the loop below, which would pass on an empty log without checking anything.
  EXPECT_GT(lLog.Lines().size(), 10);
  for (const QString& lLine : lLog.Lines()) EXPECT_FALSE(lLine.contains(kPassword)) << lLine.toStdString();
}

TEST_F(DBHandlerTest, AnAccessDatabaseOpensAsItsReadOnlyCopy) {
  TLogCapture lLog;
  tDBHandler lDB(Fixture("V2003-test.mdb"), dtADOACC);
  ASSERT_TRUE(lDB.OpenDatabase());
  EXPECT_TRUE(lDB.IsAccessOrigin());
  // The handle works on a copy in the cache folder, so OpenedFilePath differs from the path passed
  // in; the log line checked at the end names the original first.
  EXPECT_TRUE(lDB.OpenedFilePath().startsWith(CacheFolder()));
  EXPECT_TRUE(lDB.GetReadOnly());
  EXPECT_EQ(lDB.TableList(), QStringList({"Table1", "Table2", "Table3", "Table4"}));
  for (const QString& lSQL : {QStringLiteral("DELETE FROM Table1"), QStringLiteral("CREATE TABLE X (a)"),
                              QStringLiteral("UPDATE Table1 SET A = 'x'")}) {
    EXPECT_FALSE(lDB.SQLExecute(lSQL)) << lSQL.toStdString();
    EXPECT_TRUE(lDB.LastErrorText().contains("read-only copy of the Access file"));
  }
  // Data sets are a second way to send SQL, so a write has to be refused there as well.
  EXPECT_EQ(lDB.GetDataset("DELETE FROM Table1", dsSQL), nullptr);
  // Unlike in ReadOnlyRefusesChangesAndCanBeLifted, the mode cannot be lifted here: the call has
  // no effect and writes still fail.
  lDB.SetReadOnly(false);
  EXPECT_TRUE(lDB.GetReadOnly());
  EXPECT_FALSE(lDB.SQLExecute("DELETE FROM Table1"));
  // Both rows are still there, so none of the refused deletes got through.
  EXPECT_EQ(Column(lDB, "SELECT count(*) FROM Table1"), QStringList({"2"}));
  // Reading and transactions work as on any database.
  EXPECT_TRUE(lDB.TransactionStart());
  EXPECT_EQ(Column(lDB, "SELECT B FROM Table1 WHERE A = ?", {QStringLiteral("ABCDEFG")}), QStringList({"hijklmnop"}));
  EXPECT_TRUE(lDB.TransactionCommit());
  EXPECT_TRUE(lLog.Contains("Open ADO Connection: " + Fixture("V2003-test.mdb") + " -> "));
}

TEST_F(DBHandlerTest, OtherDatabasesAttachReadOnlyForJoins) {
  auto lMain = NewDB("main.db",
                     "CREATE TABLE Articles (PartNo TEXT COLLATE NOCASEU, TextId INTEGER);"
                     "INSERT INTO Articles VALUES ('7QX2011', 7);");
  // In an SQLite URI file name, ? starts the parameters, # the fragment and % an escape, so a path
  // put into one unencoded would point to a different file.
  auto lTexts = NewDB("Texts ?#%ä.db", "CREATE TABLE Texts (TextId INTEGER, Text TEXT);"
                                        "INSERT INTO Texts VALUES (7, 'Leistungsschalter');");
  const QString lSchema = lMain->AttachDatabase(lTexts->DatabasePath());
  ASSERT_FALSE(lSchema.isEmpty());
  // Attaching the same file again returns the schema name it already has instead of adding a
  // second one.
  EXPECT_EQ(lMain->AttachDatabase(lTexts->DatabasePath()), lSchema);
  // The part number matches in lower case through the collation of PartNo, and TextId 7 then leads
  // to the text in the attached file.
  EXPECT_EQ(Column(*lMain,
                   "SELECT T.Text FROM Articles A INNER JOIN " + lSchema +
                       ".Texts T ON A.TextId = T.TextId WHERE A.PartNo = ?",
                   {QStringLiteral("7qx2011")}),
            QStringList({"Leistungsschalter"}));
  EXPECT_FALSE(lMain->SQLExecute("DELETE FROM " + lSchema + ".Texts"));
  // Attached tables are reached only with the schema name in front; TableList keeps to the main
  // database.
  EXPECT_EQ(lMain->TableList(), QStringList({"Articles"}));

  // An Access file can be attached like any other database and gets a schema name of its own.
  const QString lAccess = lMain->AttachDatabase(Fixture("V2003-test.mdb"));
  ASSERT_FALSE(lAccess.isEmpty());
  EXPECT_NE(lAccess, lSchema);
  EXPECT_EQ(Column(*lMain, "SELECT E FROM " + lAccess + ".Table1 WHERE A = 'ABCDEFG'"), QStringList({"333333333"}));
  // SQLite's own ATTACH can create a missing file; here a path without a file gives an empty name,
  // which callers must check before using it in SQL.
  EXPECT_TRUE(lMain->AttachDatabase(Path("nothing.db")).isEmpty());

  ASSERT_TRUE(lMain->TransactionStart());
  EXPECT_EQ(lMain->AttachDatabase(lTexts->DatabasePath()), lSchema);  // known already
  // A database that is not attached yet is refused while a transaction is open, so attach what a
  // join needs before TransactionStart.
  EXPECT_TRUE(lMain->AttachDatabase(Fixture("V2016-currency.accdb")).isEmpty());
  lMain->TransactionRollback();
}
