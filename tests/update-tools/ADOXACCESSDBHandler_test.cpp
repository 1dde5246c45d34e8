/*
 * Runs tADOXACCESSDBHandler against real database files and checks tables, columns, indexes,
 * copied definitions, locking and Access input. Most tests build a file from SQL through the
 * fixture's Open, act through the handler, then compare what it reports with literal lists. Where
 * the handler changes a schema, it is closed first and a separate TConnection reads the result, so
 * the check does not rest on the handler's own view. TLogCapture is set up before the calls whose
 * log messages are tested.
 */
#include "update-tools/ADOXACCESSDBHandler.h"

#include "MergeTestSupport.h"

using namespace mergetest;

namespace {

// Each object stands for one case: Prices has a two-column key, a descending index and a
// collation, Order Lines has a rowid key and names that need quoting, Plain has an expression
// index and a partial one, Uniq has an index made by a constraint. The view and MSysLinks are
// there to be left out of the table list. Several tests name these columns and indexes literally,
// so a change here has to be followed there.
const QString kSchema = QStringLiteral(
    "CREATE TABLE Prices (PartNo TEXT COLLATE NOCASEU NOT NULL, Scale INTEGER NOT NULL DEFAULT 1, "
    "Price REAL, Note TEXT DEFAULT 'n/a', PRIMARY KEY (PartNo, Scale));"
    "CREATE INDEX IX_Price ON Prices (Price DESC);"
    "CREATE UNIQUE INDEX IX_Note ON Prices (Note COLLATE NOCASEU, PartNo);"
    "CREATE TABLE \"Order Lines\" (Id INTEGER PRIMARY KEY, \"Qty]\" INTEGER, \"Say \"\"hi\"\"\" TEXT);"
    "CREATE TABLE Plain (A TEXT, B TEXT);"
    "CREATE INDEX IX_Expr ON Plain (lower(A));"
    "CREATE INDEX IX_Part ON Plain (B) WHERE B IS NOT NULL;"
    "CREATE TABLE Uniq (A TEXT UNIQUE, B TEXT);"
    "CREATE VIEW PriceView AS SELECT * FROM Prices;"
    "CREATE TABLE MSysLinks (LinkName TEXT, SourceDBPath TEXT, SourceTableName TEXT);"
    "INSERT INTO Prices VALUES ('7QX2 214-1KG40-0XB0', 1, 12.5, NULL)");

class ADOXACCESSDBHandlerTest : public TMergeFolders {
 protected:
  // The schema above in a new database, opened exclusively.
  std::unique_ptr<tADOXACCESSDBHandler> Open(const QString& pName, const QString& pSQL = kSchema) {
    const QString lPath = Current(pName);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value; after a failure the caller still gets a handle.
    EXPECT_TRUE(MakeDB(lPath, pSQL));
    auto lDB = std::make_unique<tADOXACCESSDBHandler>(lPath);
    EXPECT_TRUE(lDB->OpenDatabaseExclusive());
    return lDB;
  }
  // Turns each index into one string, flags before fields, so that a whole list compares at once:
  // the key of Prices becomes "PrimaryKey key unique fixed (PartNo, Scale)".
  static QStringList Names(const TADOXTableIndexList& pIndexes) {
    QStringList lNames;
    for (const auto& lIndex : pIndexes) {
      QString lName = lIndex->Name();
      if (lIndex->IsPrimaryKey()) lName += QStringLiteral(" key");
      if (lIndex->IsUnique()) lName += QStringLiteral(" unique");
      if (lIndex->IsFixed()) lName += QStringLiteral(" fixed");
      QStringList lFields;
      for (const TADOXTableColumn& lField : lIndex->Fields()) lFields << lField.Name();
      lNames << lName + QStringLiteral(" (") + lFields.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return lNames;
  }
};

TEST_F(ADOXACCESSDBHandlerTest, CreateDatabaseOnlyMakesAFileThatIsNotThere) {
  // The content is deliberately no database, so any attempt to create one over it would show in
  // the bytes.
  ASSERT_TRUE(testsupport::writeFile(Current("Exists"), "keep me"));
  tADOXACCESSDBHandler lExisting(Current("Exists"));
  EXPECT_FALSE(lExisting.CreateDatabase());
  EXPECT_EQ(Bytes(Current("Exists")), "keep me");

  tADOXACCESSDBHandler lNew(Current("New"));
  EXPECT_TRUE(lNew.CreateDatabase());
  // SQLite leaves a new file at zero bytes until something is written, so the header shows that
  // CreateDatabase really wrote a database and did not merely open a path.
  EXPECT_TRUE(Bytes(Current("New")).startsWith("SQLite format 3"));
  EXPECT_TRUE(lNew.OpenDatabaseExclusive());
  QStringList lTables;
  lNew.GetTables(lTables);
  EXPECT_TRUE(lTables.isEmpty());
}

TEST_F(ADOXACCESSDBHandlerTest, TablesAreTheUserTablesAndAClosedHandleLeavesTheListAlone) {
  ASSERT_TRUE(MakeDB(Current("Closed"), kSchema));
  tADOXACCESSDBHandler lClosed(Current("Closed"));
  // The entry is a marker: a GetTables that cleared its list before noticing the closed database
  // would lose it.
  QStringList lList{"untouched"};
  lClosed.GetTables(lList);
  EXPECT_EQ(lList, QStringList{"untouched"});

  auto lDB = Open("Tables");
  // The same list is passed again, so the result also shows that an open database replaces the old
  // content instead of adding to it.
  lDB->GetTables(lList);
  EXPECT_EQ(lList, (QStringList{"Prices", "Order Lines", "Plain", "Uniq"}));
}

TEST_F(ADOXACCESSDBHandlerTest, ColumnsCarryTypeNullabilityCollationAndDefault) {
  auto lDB = Open("Columns");
  std::vector<TADOXTableColumn> lColumns;
  // The lower-case name finds Prices: table names match in any case.
  ASSERT_TRUE(lDB->GetTableFields("prices", lColumns));
  ASSERT_EQ(lColumns.size(), 4u);
  EXPECT_EQ(lColumns[0].Name(), "PartNo");
  EXPECT_EQ(lColumns[0].DataType(), "TEXT");
  EXPECT_EQ(lColumns[0].Collation(), "NOCASEU");
  // Zero means NOT NULL here; Price, declared without it, carries adColNullable.
  EXPECT_EQ(lColumns[0].Attributes(), 0);
  EXPECT_EQ(lColumns[2].Attributes(), adColNullable);
  // The default is kept as SQL text, quotes included, so it can go back into a statement
  // unchanged. A missing default becomes an empty string and fails the comparison instead of
  // throwing.
  EXPECT_EQ(lColumns[3].Definition().vDefault.value_or(QString()), "'n/a'");

  // A name with a blank and names with quote characters, given back quoted.
  QStringList lQuoted;
  ASSERT_TRUE(lDB->GetTableFields("order lines", lQuoted));
  EXPECT_EQ(lQuoted, (QStringList{"\"Id\"", "\"Qty]\"", "\"Say \"\"hi\"\"\""}));
  std::vector<std::pair<QString, TADOXTableColumn>> lByName;
  // Unlike the string list above, the collection gives bare names, which suit comparing but not
  // pasting into SQL.
  ASSERT_TRUE(lDB->GetTableFieldCollection("Order Lines", lByName));
  ASSERT_EQ(lByName.size(), 3u);
  EXPECT_EQ(lByName[1].first, "Qty]");
  EXPECT_EQ(lByName[1].second.DataType(), "INTEGER");
  // A view has columns as well, but it is refused just like a name that does not exist.
  EXPECT_FALSE(lDB->GetTableFields("PriceView", lColumns));
  EXPECT_FALSE(lDB->GetTableFields("Nowhere", lColumns));
}

TEST_F(ADOXACCESSDBHandlerTest, IndexesShowTheKeyAsPrimaryKeyAndWhatTheDatabaseKeeps) {
  auto lDB = Open("Indexes");
  TADOXTableIndexList lIndexes;
  ASSERT_TRUE(lDB->GetTableIndexes("Prices", lIndexes));
  // SQLite itself calls the index behind this key sqlite_autoindex_Prices_1; the handler reports
  // it as PrimaryKey. The fields stand in index order, so IX_Note begins with Note.
  EXPECT_EQ(Names(lIndexes), (QStringList{"PrimaryKey key unique fixed (PartNo, Scale)", "IX_Price (Price)",
                                          "IX_Note unique (Note, PartNo)"}));
  EXPECT_TRUE(lIndexes[1]->Fields()[0].Descending());
  EXPECT_EQ(lIndexes[2]->Fields()[0].Collation(), "NOCASEU");
  // A rowid key is a key too.
  ASSERT_TRUE(lDB->GetTableIndexes("Order Lines", lIndexes));
  // SQLite keeps no index for an INTEGER PRIMARY KEY, so this entry cannot come from the index
  // list and has to be derived from the table's columns.
  EXPECT_EQ(Names(lIndexes), QStringList{"PrimaryKey key unique fixed (Id)"});
  // Expressions, rows and UNIQUE constraints stay as the database has them.
  ASSERT_TRUE(lDB->GetTableIndexes("Plain", lIndexes));
  // An expression has no column name, which leaves the field list of IX_Expr empty.
  EXPECT_EQ(Names(lIndexes), (QStringList{"IX_Expr fixed ()", "IX_Part fixed (B)"}));
  ASSERT_TRUE(lDB->GetTableIndexes("Uniq", lIndexes));
  EXPECT_EQ(Names(lIndexes), QStringList{"sqlite_autoindex_Uniq_1 unique fixed (A)"});

  QStringList lFields;
  ASSERT_TRUE(lDB->GetTableIndexFields("Prices", "IX_Note", lFields));
  EXPECT_EQ(lFields, (QStringList{"PartNo", "Note"}));  // in the table's column order
  EXPECT_TRUE(lDB->TableIndexExists("PRICES", "primarykey"));
  EXPECT_FALSE(lDB->TableIndexExists("Prices", "IX_Nothing"));
}

TEST_F(ADOXACCESSDBHandlerTest, IndexesAreDroppedAndMadeAgainAsTheyWere) {
  auto lDB = Open("Recreate");
  // The lambda confines the reading connection to this one dump, so it is gone before the indexes
  // are changed.
  const QStringList lBefore = [&] {
    TConnection lRead(Current("Recreate"), true);
    return IndexDump(lRead, "Prices");
  }();
  TADOXTableIndexList lIndexes;
  // These definitions outlive the dropped indexes and are what they are rebuilt from: entry 0 is
  // the key, 1 is IX_Price, 2 is IX_Note.
  ASSERT_TRUE(lDB->GetTableIndexes("Prices", lIndexes));
  TLogCapture lLog;
  EXPECT_FALSE(lDB->DeleteTableIndex("Prices", "PrimaryKey"));
  EXPECT_FALSE(lDB->DeleteTableIndex("Prices", "IX_Missing"));
  EXPECT_FALSE(lDB->DeleteTableIndex("Uniq", "sqlite_autoindex_Uniq_1"));
  // Index names are unique across a whole SQLite database, so a bare DROP INDEX would find
  // IX_Price and remove it from Prices; the table name must be checked as well.
  EXPECT_FALSE(lDB->DeleteTableIndex("Plain", "IX_Price"));  // an index of another table
  EXPECT_TRUE(lDB->DeleteTableIndex("Prices", "IX_Price"));
  EXPECT_TRUE(lDB->DeleteTableIndex("Prices", "ix_note"));
  EXPECT_FALSE(lDB->TableIndexExists("Prices", "IX_Price"));
  // A key cannot be added to a table that exists.
  EXPECT_FALSE(lDB->AddTableIndex("Prices", *lIndexes[0]));
  EXPECT_TRUE(lLog.Contains("A key cannot be added to the existing table: Prices.PrimaryKey"));
  EXPECT_FALSE(lDB->AppendFieldIndexToTable("Prices", "Price", "IX_Key", true, true, false));
  EXPECT_TRUE(lDB->AddTableIndex("Prices", *lIndexes[1]));
  EXPECT_TRUE(lDB->AddTableIndex("Prices", *lIndexes[2]));
  EXPECT_FALSE(lDB->AddTableIndex("Prices", *lIndexes[2]));  // there already
  lDB->CloseDatabase();
  TConnection lRead(Current("Recreate"), true);
  // Equality covers the descending order of IX_Price and the collation of IX_Note, which a rebuild
  // from names alone would lose.
  EXPECT_EQ(IndexDump(lRead, "Prices"), lBefore);
}

TEST_F(ADOXACCESSDBHandlerTest, IndexEqualityComparesFlagsAndTheSetOfColumns) {
  // The fixed side of every comparison: T has the key (A, B) and a unique IX_C, while NoKey and
  // Lonely have no key.
  auto lHere = Open("Here", QStringLiteral("CREATE TABLE T (A TEXT, B TEXT, C TEXT, PRIMARY KEY (A, B));"
                                           "CREATE UNIQUE INDEX IX_C ON T (C); CREATE TABLE NoKey (A TEXT);"
                                           "CREATE TABLE Lonely (A TEXT)"));
  // Each case gives the SQL of the other database and the index to compare. Column order does not
  // count, so (B, A) equals (A, B), but (A, B, C) and (A, C) differ from it. An index missing on
  // both sides is equal as long as both tables exist. A unique index named PrimaryKey or
  // T_PrimaryKey passes for the key of T; one that is not unique does not.
  struct TCase {
    const char* name;
    const char* there;
    const char* table;
    const char* index;
    bool equal;
  } lCases[] = {
      {"the same key columns in another order", "CREATE TABLE T (B TEXT, A TEXT, C TEXT, PRIMARY KEY (B, A))",
       "T", "PrimaryKey", true},
      {"one key column more", "CREATE TABLE T (A TEXT, B TEXT, C TEXT, PRIMARY KEY (A, B, C))", "T",
       "PrimaryKey", false},
      {"another key column", "CREATE TABLE T (A TEXT, B TEXT, C TEXT, PRIMARY KEY (A, C))", "T", "PrimaryKey",
       false},
      {"unique against not unique",
       "CREATE TABLE T (A, B, C, PRIMARY KEY (A, B)); CREATE INDEX IX_C ON T (C)", "T", "IX_C", false},
      {"a key against none", "CREATE TABLE T (A TEXT, B TEXT, C TEXT)", "T", "PrimaryKey", false},
      {"both without a key", "CREATE TABLE NoKey (A TEXT)", "NoKey", "PrimaryKey", true},
      {"a table the other lacks", "CREATE TABLE Other (A TEXT)", "Lonely", "PrimaryKey", false},
      {"a key index of an Access file",
       "CREATE TABLE T (A, B, C); CREATE UNIQUE INDEX T_PrimaryKey ON T (B, A)", "T", "PrimaryKey", true},
      {"an Access key that is not unique", "CREATE TABLE T (A, B, C); CREATE INDEX PrimaryKey ON T (A, B)",
       "T", "PrimaryKey", false},
  };
  int lNo = 0;
  for (const TCase& c : lCases) {
    // The running number gives each case a file of its own, There1, There2 and so on.
    auto lThere = Open(QStringLiteral("There%1").arg(++lNo), QString::fromUtf8(c.there));
    EXPECT_EQ(lHere->IsIndexEqual(lThere.get(), c.table, c.index), c.equal) << c.name;
    // Equality has to be symmetric, so each case also runs with the sides swapped.
    EXPECT_EQ(lThere->IsIndexEqual(lHere.get(), c.table, c.index), c.equal) << c.name << " (the other way)";
  }
}

TEST_F(ADOXACCESSDBHandlerTest, TableDefinitionsAreCopiedWithTheChosenIndexes) {
  auto lSource = Open("Source");
  struct TCase {
    bool key;
    bool others;
    // Expected dump lines read name, unique, origin, partial, then each column with collation and
    // descending flag. "IX_Price|0|c|0 (Price BINARY 1)" is thus a non-unique index from CREATE
    // INDEX, descending on Price; the key's line has no name and the origin pk.
    QStringList indexes;
  } lCases[] = {
      {false, false, {}},
      {true, false, {"1|pk|0 (PartNo NOCASEU 0, Scale BINARY 0)"}},
      {false, true, {"IX_Note|1|c|0 (Note NOCASEU 0, PartNo NOCASEU 0)", "IX_Price|0|c|0 (Price BINARY 1)"}},
      {true,
       true,
       {"IX_Note|1|c|0 (Note NOCASEU 0, PartNo NOCASEU 0)", "IX_Price|0|c|0 (Price BINARY 1)",
        "1|pk|0 (PartNo NOCASEU 0, Scale BINARY 0)"}},
  };
  int lNo = 0;
  for (const TCase& c : lCases) {
    const QString lName = QStringLiteral("Target%1").arg(++lNo);
    auto lTarget = Open(lName, QString());
    ASSERT_TRUE(lTarget->CopyTableDefFrom(lSource.get(), "prices", c.key, c.others)) << lNo;
    lTarget->CloseDatabase();
    TConnection lRead(Current(lName), true);
    EXPECT_EQ(IndexDump(lRead, "Prices"), c.indexes) << lNo;
    // The columns are the same in all four cases: PartNo and Scale stay NOT NULL even when the key
    // is not copied, and the defaults come along.
    EXPECT_EQ(lRead.Rows("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info('Prices')"),
              (QStringList{"PartNo|TEXT|1|<null>", "Scale|INTEGER|1|1", "Price|REAL|0|<null>",
                           "Note|TEXT|0|'n/a'"}))
        << lNo;
    // The source table holds one row, so a count of 0 shows that the definition was copied without
    // the data.
    EXPECT_EQ(lRead.Rows("SELECT count(*) FROM Prices"), QStringList{"0"});
  }
  // Names with blanks and quote characters; a rowid key stays one.
  auto lTarget = Open("Odd", QString());
  ASSERT_TRUE(lTarget->CopyTableDefFrom(lSource.get(), "Order Lines", true, true));
  // Id is left out on purpose: as a rowid key it is filled in by SQLite. Were it an ordinary key
  // column it would stay NULL, and the comparison below would not give 1.
  ASSERT_TRUE(lTarget->SQLExecute("INSERT INTO \"Order Lines\" (\"Qty]\") VALUES (3)"));
  EXPECT_EQ(lTarget->GetFieldNames("Order Lines"), (QStringList{"Id", "Qty]", "Say \"hi\""}));
  auto lRows = lTarget->GetDataset("SELECT rowid = Id FROM \"Order Lines\"", dsSQL);
  ASSERT_TRUE(lRows);
  EXPECT_EQ(lRows->AsInteger(0), 1);
  // A table that exists already, or a source that lacks it, fails.
  EXPECT_FALSE(lTarget->CopyTableDefFrom(lSource.get(), "Order Lines", true, true));
  EXPECT_FALSE(lTarget->CopyTableDefFrom(lSource.get(), "Nowhere", true, true));
}

TEST_F(ADOXACCESSDBHandlerTest, FieldsAreAppendedFromADefinitionOrByType) {
  auto lSource = Open("FieldSource");
  // The existing row matters: SQLite refuses to add a NOT NULL column without a default to a table
  // that has rows, so Scale can be added only if its default comes along.
  auto lTarget = Open("FieldTarget",
                      QStringLiteral("CREATE TABLE Prices (PartNo TEXT); INSERT INTO Prices VALUES ('a')"));
  std::vector<TADOXTableColumn> lColumns;
  ASSERT_TRUE(lSource->GetTableFields("Prices", lColumns));
  EXPECT_TRUE(lTarget->AppendFieldToTable("Prices", lColumns[1]));  // NOT NULL with its default
  EXPECT_TRUE(lTarget->AppendFieldToTable("Prices", lColumns[3]));
  // A two-word type is still a plain type, and the quotes in the name must be doubled on the way
  // into the statement.
  EXPECT_TRUE(lTarget->AppendFieldToTable("prices", "Weight \"kg\"", "DOUBLE PRECISION"));
  EXPECT_FALSE(lTarget->AppendFieldToTable("Prices", "PartNo", "TEXT"));  // there already
  EXPECT_FALSE(lTarget->AppendFieldToTable("Nowhere", "X", "TEXT"));
  TLogCapture lLog;
  // A type that is no plain type does not reach the statement.
  EXPECT_TRUE(lTarget->AppendFieldToTable("Prices", "Odd", "TEXT CHECK (0)"));
  EXPECT_TRUE(lLog.Contains("Column type left out: Odd TEXT CHECK (0)"));
  EXPECT_TRUE(lTarget->AppendFieldIndexToTable("Prices", "scale", "IX_Scale", false, false, false));
  lTarget->CloseDatabase();
  TConnection lRead(Current("FieldTarget"), true);
  EXPECT_EQ(lRead.Rows("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info('Prices')"),
            (QStringList{"PartNo|TEXT|0|<null>", "Scale|INTEGER|1|1", "Note|TEXT|0|'n/a'",
                         "Weight \"kg\"|DOUBLE PRECISION|0|<null>", "Odd||0|<null>"}));
  // The old row takes the defaults of Scale and Note and reads NULL in the columns that have none.
  EXPECT_EQ(lRead.Rows("SELECT * FROM Prices"), QStringList{"a|1|n/a|<null>|<null>"});
  EXPECT_EQ(IndexDump(lRead, "Prices"), QStringList{"IX_Scale|0|c|0 (Scale BINARY 0)"});
}

TEST_F(ADOXACCESSDBHandlerTest, AnExclusiveOpenKeepsOthersFromWriting) {
  auto lDB = Open("Locked");
  TConnection lOther(Current("Locked"));
  char* lMessage = nullptr;
  // Any error code will do, since the point is that the write is refused while the handler holds
  // the file. The message is allocated by SQLite, so it has to be released with sqlite3_free.
  EXPECT_NE(sqlite3_exec(lOther.Handle(), "INSERT INTO Plain VALUES ('x', 'y')", nullptr, nullptr, &lMessage),
            SQLITE_OK);
  sqlite3_free(lMessage);
  lDB->CloseDatabase();
  // The refused insert left nothing behind, and the same statement succeeds once the handler has
  // closed.
  EXPECT_EQ(lOther.Rows("SELECT count(*) FROM Plain"), QStringList{"0"});
  EXPECT_TRUE(lOther.Exec("INSERT INTO Plain VALUES ('x', 'y')"));
}

TEST_F(ADOXACCESSDBHandlerTest, AnAccessFileIsReadButNeverOpenedForChanges) {
  const QString lPath = AccessFixture("V2003-test.mdb");
  // Taken before the first open and compared at the end, so it covers both the refused open and
  // the reading one.
  const QByteArray lBytes = Bytes(lPath);
  tADOXACCESSDBHandler lWrite(lPath);
  TLogCapture lLog;
  EXPECT_FALSE(lWrite.OpenDatabaseExclusive());
  EXPECT_TRUE(lLog.Contains("an Access database cannot be changed: " + lPath));

  tADOXACCESSDBHandler lRead(lPath);
  // Read-only has to be chosen before opening; without it the same file was refused above.
  lRead.SetReadOnly(true);
  ASSERT_TRUE(lRead.OpenDatabase());
  QStringList lTables;
  lRead.GetTables(lTables);
  EXPECT_EQ(lTables, (QStringList{"Table1", "Table2", "Table3", "Table4"}));
  // The conversion names the Access key "<table>_PrimaryKey"; it is the key here.
  TADOXTableIndexList lIndexes;
  ASSERT_TRUE(lRead.GetTableIndexes("Table1", lIndexes));
  // Only the key loses its table prefix: Table1_B keeps the name the conversion gave it.
  EXPECT_EQ(Names(lIndexes), (QStringList{"PrimaryKey key unique fixed (A)", "Table1_B (B)"}));
  ASSERT_TRUE(lRead.GetTableIndexes("Table4", lIndexes));
  EXPECT_EQ(Names(lIndexes), QStringList{"PrimaryKey key unique fixed (data)"});
  EXPECT_EQ(Bytes(lPath), lBytes);
}

}  // namespace
