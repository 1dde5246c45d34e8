#include "customers/ADOXTools.h"

#include "CustomerTestSupport.h"

namespace {

class ADOXToolsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }
  // Empty SQL gives a database without tables, as the target of the table copy needs.
  std::unique_ptr<tDBHandler> NewDB(const QString& pName, const QString& pSQL) {
    return MakeSQLiteDB(Path(pName), pSQL);
  }
  QString Path(const QString& pName) const { return vDir.path() + QLatin1Char('/') + pName; }
  // The folder is deleted with the fixture, after the handlers local to the test body have been
  // destroyed, so no file in it is still held by them.
  QTemporaryDir vDir;
};

// The template name is given as "t" although the table is T, so names have to match without regard
// to case.
TEST_F(ADOXToolsTest, MissingColumnsComeWithTypeCollationDefaultAndNotNull) {
  auto source = NewDB(QStringLiteral("t.mdb"),
                      QStringLiteral("CREATE TABLE T (A TEXT COLLATE NOCASEU, B INTEGER NOT NULL DEFAULT 7, "
                                     "C TEXT COLLATE NOCASEU DEFAULT 'x,y',"
                                     " D BOOLEAN NOT NULL DEFAULT 0, E REAL NOT NULL, F BLOB)"));
  auto target =
      NewDB(QStringLiteral("c.mdb"), QStringLiteral("CREATE TABLE T (A TEXT, Keep TEXT); INSERT INTO T "
                                                    "VALUES ('Äpfel', 'old'); CREATE INDEX T_A ON T (A)"));
  ASSERT_TRUE(TADOXTools::AddMissingTableFieldsFromTemplate(source.get(), target.get(), QStringLiteral("T"),
                                                            QStringLiteral("t")));
  EXPECT_EQ(target->GetFieldNames(QStringLiteral("T")), (QStringList{"A", "Keep", "B", "C", "D", "E", "F"}));
  // The existing row receives the defaults of the new columns, and the comma inside 'x,y' must not
  // split the definition of C. E and F are left out because they are NULL here, and joining a NULL
  // with || would make the whole result NULL.
  EXPECT_EQ(QueryColumn(*target,
                        QStringLiteral("SELECT A || '|' || Keep || '|' || B || '|' || C || '|' || D FROM T")),
            QStringList{"Äpfel|old|7|x,y|0"});
  // Collation and constraints as in the template; E had no default, so it can hold NULL here.
  EXPECT_EQ(QueryColumn(*target, QStringLiteral("SELECT COUNT(*) FROM T WHERE C = 'X,Y'")), QStringList{"1"});
  // B kept its NOT NULL, so an explicit NULL is refused. The next insert leaves E out and
  // succeeds, since SQLite cannot add a NOT NULL column without a default and the constraint had
  // to be dropped.
  EXPECT_FALSE(target->SQLExecute(QStringLiteral("INSERT INTO T (A, B) VALUES ('n', NULL)")));
  EXPECT_TRUE(target->SQLExecute(QStringLiteral("INSERT INTO T (A) VALUES ('n')")));
  // The existing column keeps its definition, no index was added.
  EXPECT_EQ(QueryColumn(*target, QStringLiteral("SELECT COUNT(*) FROM T WHERE A = 'äpfel'")),
            QStringList{"0"});
  EXPECT_EQ(QueryColumn(*target, QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('T')")),
            QStringList{"1"});

  // Nothing missing: nothing changes, true.
  ASSERT_TRUE(TADOXTools::AddMissingTableFieldsFromTemplate(source.get(), target.get(), QStringLiteral("T"),
                                                            QStringLiteral("T")));
  EXPECT_EQ(target->GetFieldNames(QStringLiteral("T")).size(), 7);
  EXPECT_FALSE(TADOXTools::AddMissingTableFieldsFromTemplate(source.get(), target.get(), QStringLiteral("T"),
                                                             QStringLiteral("Nope")));
}

// The key is (Nr, Name) while the columns stand as Name, Nr. A copy that took the key from the
// column order would turn it round.
TEST_F(ADOXToolsTest, TableFromTemplateKeepsItsTwoColumnKeyInOrder) {
  auto source =
      NewDB(QStringLiteral("t.mdb"),
            QStringLiteral(
                "CREATE TABLE P (Name TEXT COLLATE NOCASEU, Nr INTEGER, Info TEXT, PRIMARY KEY (Nr, Name));"
                "CREATE INDEX P_Info ON P (Info)"));
  auto target = NewDB(QStringLiteral("c.mdb"), QString());
  ASSERT_TRUE(TADOXTools::CreateTableFromTemplate(source.get(), target.get(), QStringLiteral("P"),
                                                  QStringLiteral("P")));
  // Origin 'pk' picks the index SQLite made for the primary key, and seqno gives the position of
  // each column within it.
  EXPECT_EQ(QueryColumn(*target,
                        QStringLiteral(
                            "SELECT name FROM pragma_index_info("
                            "(SELECT name FROM pragma_index_list('P') WHERE origin = 'pk')) ORDER BY seqno")),
            (QStringList{"Nr", "Name"}));
  // One index for the key and one for P_Info: a newly created table takes the template's indexes
  // along, unlike the added columns above.
  EXPECT_EQ(QueryColumn(*target, QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('P')")),
            QStringList{"2"});
  // The table exists by now, so a second call is refused.
  EXPECT_FALSE(TADOXTools::CreateTableFromTemplate(source.get(), target.get(), QStringLiteral("P"),
                                                   QStringLiteral("P")));
}

TEST_F(ADOXToolsTest, LinksAreKeptReplacedOrRefused) {
  auto source =
      NewDB(QStringLiteral("s.mdb"), QStringLiteral("CREATE TABLE S (A TEXT); CREATE TABLE S2 (B TEXT)"));
  auto other = NewDB(QStringLiteral("o.mdb"), QStringLiteral("CREATE TABLE S (A TEXT)"));
  // Both sources are closed before they are linked; from here on they are reached only through
  // their paths.
  source->CloseDatabase();
  other->CloseDatabase();
  auto dest = NewDB(QStringLiteral("d.mdb"), QStringLiteral("CREATE TABLE Local (X TEXT)"));

  ASSERT_TRUE(TADOXTools::CreateLink(Path("s.mdb"), QStringLiteral("S"), dest.get(), QStringLiteral("L")));
  EXPECT_TRUE(TADOXTools::IsLinkedTable(dest.get(), QStringLiteral("L")));
  EXPECT_FALSE(TADOXTools::IsNormalTable(dest.get(), QStringLiteral("L")));
  // The same link, spelled in another case: kept, and false.
  EXPECT_FALSE(TADOXTools::CreateLink(Path("S.MDB"), QStringLiteral("s"), dest.get(), QStringLiteral("L")));
  // Another source: replaced.
  ASSERT_TRUE(TADOXTools::CreateLink(Path("o.mdb"), QStringLiteral("S"), dest.get(), QStringLiteral("L")));
  QString path, table;
  ASSERT_TRUE(TADOXTools::GetLinkSourceFromTable(dest.get(), QStringLiteral("L"), path, table));
  EXPECT_EQ(path, Path("o.mdb"));
  // A normal table of that name stays.
  EXPECT_FALSE(
      TADOXTools::CreateLink(Path("s.mdb"), QStringLiteral("S"), dest.get(), QStringLiteral("Local")));
  EXPECT_TRUE(TADOXTools::IsNormalTable(dest.get(), QStringLiteral("Local")));
  // path and table still hold the values of the previous call, so this also proves that a failed
  // lookup clears both.
  EXPECT_FALSE(TADOXTools::GetLinkSourceFromTable(dest.get(), QStringLiteral("Local"), path, table));
  EXPECT_TRUE(path.isEmpty() && table.isEmpty());

  // Tables of every kind count; the link definitions are a system table.
  EXPECT_TRUE(TADOXTools::IsSystemTable(dest.get(), tDBHandler::kLinkTableName));
  EXPECT_FALSE(TADOXTools::IsSystemTable(dest.get(), QStringLiteral("Local")));
  // Indexes run from 0 to count - 1; the index equal to count gives an empty name instead of an
  // error.
  const int count = TADOXTools::GetTableCount(dest.get());
  QStringList names;
  for (int i = 0; i < count; ++i) names << TADOXTools::GetTableName(dest.get(), i);
  EXPECT_TRUE(names.contains(QStringLiteral("Local")));
  EXPECT_TRUE(names.contains(QStringLiteral("L")));
  EXPECT_TRUE(names.contains(tDBHandler::kLinkTableName));
  EXPECT_EQ(TADOXTools::GetTableName(dest.get(), count), QString());

  // Only links can be removed this way. A normal table is refused, which protects its data from
  // being dropped by mistake.
  EXPECT_FALSE(TADOXTools::RemoveLink(dest.get(), QStringLiteral("Local")));
  EXPECT_TRUE(TADOXTools::RemoveLink(dest.get(), QStringLiteral("L")));
  EXPECT_FALSE(TADOXTools::TableExists(dest.get(), QStringLiteral("L")));
}

TEST_F(ADOXToolsTest, DatabasesAreCreatedAndCompactedButNeverWrittenAsAccess) {
  const QString path = Path("new.mdb");
  // Success returns the path. The second call finds the file already there and returns an empty
  // string instead of overwriting it.
  EXPECT_EQ(TADOXTools::CreateDatabase(path), path);
  EXPECT_EQ(TADOXTools::CreateDatabase(path), QString());
  EXPECT_TRUE(TADOXTools::CompressDatabase(path, Path("small.mdb")));
  EXPECT_TRUE(QFileInfo::exists(Path("small.mdb")));
  // The conversion is refused, and no half-written file may be left at the destination.
  EXPECT_FALSE(TADOXTools::ConvertToAccess2003(path, Path("access.mdb")));
  EXPECT_FALSE(QFileInfo::exists(Path("access.mdb")));
  // This handler is never opened. Such a handler counts as having no tables, and a null handler as
  // not having the table, so callers get an answer in both cases.
  tDBHandler closed(path, dtADOACC);
  EXPECT_EQ(TADOXTools::GetTableCount(&closed), 0);
  EXPECT_FALSE(TADOXTools::TableExists(nullptr, QStringLiteral("T")));
}

}  // namespace
