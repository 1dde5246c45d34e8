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
#define KEYED_DIFF "CREATE TABLE T (K TEXT COLLATE NOCASEU PRIMARY KEY, V TEXT, TimeStamp TEXT, Internal_SYS_TAG TEXT);"
const char kKeyedRows[] = "SELECT * FROM T ORDER BY K";

struct TMergeCase {
  const char* name;
  const char* current;  // nullptr: no current database
  const char* diff;
  const char* error;  // "" when the merge succeeds
  const char* query;  // on the current database after the merge
  QStringList rows;
};

const TMergeCase kCases[] = {
    {"an added, an updated and a deleted row", kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('A', 'new a', '2025-04-01 00:00:00', 'U'), ('d', 'new d', NULL, 'A'),"
     " ('B', NULL, '2025-05-01', 'D')",
     "", kKeyedRows, {"A|new a|2025-04-01 00:00:00", "c|old c|<null>", "d|new d|<null>"}},
    {"an update older than the current row is ignored, an equal one replaces it", kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('a', 'new a', '2025-02-28 23:59:59', 'U'), ('b', 'new b', '2025-03-01T10:00:00', 'U')",
     "", kKeyedRows, {"a|old a|2025-03-01 10:00:00", "b|new b|2025-03-01T10:00:00", "c|old c|<null>"}},
    {"a row without a time stamp does not replace one that has it", kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('a', 'new a', NULL, 'U'), ('c', 'new c', NULL, 'U')", "", kKeyedRows,
     {"a|old a|2025-03-01 10:00:00", "b|old b|2025-03-01 10:00:00", "c|new c|<null>"}},
    {"a deletion of a missing key and an older deletion do nothing", kKeyed,
     KEYED_DIFF "INSERT INTO T VALUES ('zz', NULL, NULL, 'D'), ('a', NULL, '2024-01-01', 'D')", "", kKeyedRows,
     {"a|old a|2025-03-01 10:00:00", "b|old b|2025-03-01 10:00:00", "c|old c|<null>"}},
    {"an unknown tag fails the table", kKeyed, KEYED_DIFF "INSERT INTO T VALUES ('d', 'x', NULL, 'A'), ('e', 'x', NULL, 'X')",
     "Error updating table \"T\". Update aborted.", kKeyedRows, {}},
    {"a row without a tag fails the table", kKeyed, KEYED_DIFF "INSERT INTO T VALUES ('d', 'x', NULL, NULL)",
     "Error updating table \"T\". Update aborted.", kKeyedRows, {}},
    {"a keyless table is matched on all fields without case, NULLs equal",
     "CREATE TABLE L (Name TEXT, City TEXT, Qty INTEGER, TimeStamp TEXT);"
     "INSERT INTO L VALUES ('MÜLLER', 'Köln', NULL, '2025-01-01'), ('Meier', 'Bonn', 5, NULL)",
     "CREATE TABLE L (Name TEXT, City TEXT, Qty INTEGER, TimeStamp TEXT, Internal_SYS_TAG TEXT);"
     "INSERT INTO L VALUES ('müller', 'KÖLN', NULL, '2025-02-01', 'D'), ('meier', 'bonn', 5, NULL, 'U'),"
     " ('Meier', 'Bonn', 6, NULL, 'U')",
     "", "SELECT * FROM L ORDER BY Qty", {"meier|bonn|5|<null>", "Meier|Bonn|6|<null>"}},
    {"a new table gets its indexes and every row, the tag included", "CREATE TABLE T (K TEXT PRIMARY KEY)",
     "CREATE TABLE \"New Table\" (Id INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASEU, Internal_SYS_TAG TEXT);"
     "CREATE INDEX IX_New ON \"New Table\" (Name);"
     "INSERT INTO \"New Table\" VALUES (1, 'eins', 'A'), (2, 'zwei', 'D'), (3, 'drei', 'U')",
     "",
     "SELECT n.*, (SELECT group_concat(name) FROM pragma_index_list('New Table')) FROM \"New Table\" n "
     "WHERE Name = 'ZWEI' OR Id = 1 ORDER BY Id",
     {"1|eins|A|IX_New", "2|zwei|D|IX_New"}},
    {"an empty difference table leaves the table's schema", kKeyed,
     "CREATE TABLE T2 (X TEXT); CREATE TABLE T (K TEXT PRIMARY KEY, V TEXT, Extra TEXT,"
     " Internal_SYS_TAG TEXT)",
     "", "SELECT group_concat(name) FROM pragma_table_info('T')", {"K,V,TimeStamp"}},
    {"a field the current table lacks is appended", kKeyed,
     "CREATE TABLE T (K TEXT PRIMARY KEY, V TEXT, Extra INTEGER NOT NULL DEFAULT 7, TimeStamp TEXT,"
     " Internal_SYS_TAG TEXT); INSERT INTO T VALUES ('c', 'new c', 42, NULL, 'U'), ('e', 'new e', 9, NULL, 'A')",
     "", "SELECT * FROM T ORDER BY K",
     {"a|old a|2025-03-01 10:00:00|7", "b|old b|2025-03-01 10:00:00|7", "c|new c|<null>|42", "e|new e|<null>|9"}},
    {"a key over other fields stops before any row", kKeyed,
     "CREATE TABLE T (K TEXT, V TEXT, TimeStamp TEXT, Internal_SYS_TAG TEXT, PRIMARY KEY (K, V));"
     "INSERT INTO T VALUES ('z', 'z', NULL, 'A')",
     "Primary key of table \"T\" is different. Update aborted.", kKeyedRows, {}},
    {"a key that is not unique against one that is stops before any row",
     "CREATE TABLE T (K TEXT, V TEXT); CREATE INDEX PrimaryKey ON T (K); INSERT INTO T VALUES ('a', 'old')",
     "CREATE TABLE Z (A); INSERT INTO Z VALUES (1);"
     "CREATE TABLE T (K TEXT PRIMARY KEY, V TEXT, Internal_SYS_TAG TEXT); INSERT INTO T VALUES ('a', 'new', 'U')",
     "Primary key of table \"T\" is different. Update aborted.", "SELECT * FROM T", {}},
    {"a keyless difference table that lacks a field of the current one fails",
     "CREATE TABLE L (A TEXT, B TEXT, TimeStamp TEXT); INSERT INTO L VALUES ('a', 'b', NULL)",
     "CREATE TABLE L (A TEXT, Internal_SYS_TAG TEXT); INSERT INTO L VALUES ('a', 'D')",
     "Error updating table \"L\". Update aborted.", "SELECT * FROM L", {}},
    {"names with quotes, brackets and blanks",
     "CREATE TABLE \"we\"\"ird] name\" (\"k]\" TEXT PRIMARY KEY, \"v \"\"x\"\"\" TEXT);"
     "CREATE INDEX \"ix ]\"\"\" ON \"we\"\"ird] name\" (\"v \"\"x\"\"\");"
     "INSERT INTO \"we\"\"ird] name\" VALUES ('a', 'old')",
     "CREATE TABLE \"we\"\"ird] name\" (\"k]\" TEXT PRIMARY KEY, \"v \"\"x\"\"\" TEXT, \"new]\"\"col\" TEXT,"
     " Internal_SYS_TAG TEXT); INSERT INTO \"we\"\"ird] name\" VALUES ('a', 'new', 'n', 'U'), ('b', 'b', 'm', 'A')",
     "", "SELECT * FROM \"we\"\"ird] name\" ORDER BY 1", {"a|new|n", "b|b|m"}},
    {"a missing current database is created", nullptr,
     "CREATE TABLE T (K TEXT PRIMARY KEY, Internal_SYS_TAG TEXT); INSERT INTO T VALUES ('x', 'A'), ('y', 'D')", "",
     "SELECT * FROM T ORDER BY K", {"x|A", "y|D"}},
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
    const QByteArray lBefore = c.current ? Bytes(Current("Base")) : QByteArray();
    const auto lIndexesBefore = c.current ? Indexes(Current("Base")) : QMap<QString, QStringList>();

    TDataUpdateController lMerge;
    ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
    const bool lOK = lMerge.Execute(true);
    EXPECT_EQ(lMerge.LastError(), QString::fromUtf8(c.error));
    EXPECT_EQ(lOK, *c.error == 0);
    if (lOK) {
      EXPECT_EQ(TConnection(Current("Base"), true).Rows(QString::fromUtf8(c.query)), c.rows);
      EXPECT_EQ(IntegrityCheck(Current("Base")), "ok");
      const auto lIndexesAfter = Indexes(Current("Base"));
      for (auto it = lIndexesBefore.begin(); it != lIndexesBefore.end(); ++it)
        EXPECT_EQ(lIndexesAfter.value(it.key()), it.value()) << it.key().toStdString();
    } else if (c.current) {
      EXPECT_EQ(Bytes(Current("Base")), lBefore);
    } else {
      EXPECT_FALSE(QFileInfo::exists(Current("Base")));
    }
    // Nothing but the database is left: no copy, no compacted file, no journal.
    EXPECT_EQ(Files(CurrentFolder()), (c.current || lOK ? QStringList{"Base.mdb"} : QStringList{}));
  }
}

}  // namespace
