// The SQLite writer: declarations by column kind, the NOCASEU collation,
// sticky errors and whole-or-nothing database files.
#include <QFileInfo>
#include <functional>

#include "DemoTestSupport.h"
#include "foundation/db/SQLiteText.h"

using namespace demotest;

namespace {

// The schema is built on the first call and shared by the declaration, write and error tests, so a
// change to a column, the key or the index also changes the SQL texts and rows they expect.
const TDemoTableSchema& sample() {
  static const TDemoTableSchema kSchema{QStringLiteral("Sample"),
                                        {{"PartNo", TDemoColumnKind::KeyText},
                                         {"Text", TDemoColumnKind::Text},
                                         {"Qty", TDemoColumnKind::Integer},
                                         {"Price", TDemoColumnKind::Currency},
                                         {"Flag", TDemoColumnKind::YesNo},
                                         {"Day", TDemoColumnKind::Date},
                                         {"Picture", TDemoColumnKind::Blob}},
                                        {QStringLiteral("PartNo")},
                                        {{QStringLiteral("Qty"), QStringLiteral("Day")}}};
  return kSchema;
}

}  // namespace

TEST(DemoSqlite, DeclarationsFollowTheColumnKinds) {
  // The whole statement is compared, so spacing, quoting and column order count too. Only the key
  // text carries the collation, which makes the primary key itself ignore case, and only the
  // Yes/No column is NOT NULL with a default.
  EXPECT_EQ(sample().createTableSql(),
            QStringLiteral(
                "CREATE TABLE \"Sample\" (\"PartNo\" TEXT COLLATE NOCASEU, \"Text\" TEXT, \"Qty\" INTEGER, "
                "\"Price\" REAL, \"Flag\" INTEGER NOT NULL DEFAULT 0, \"Day\" TEXT, \"Picture\" BLOB, "
                "PRIMARY KEY (\"PartNo\"))"));
  EXPECT_EQ(sample().createIndexSql(),
            QStringList{QStringLiteral("CREATE INDEX \"IX_Sample_1\" ON \"Sample\" (\"Qty\", \"Day\")")});
  // Column names are found without regard to case: "partno" matches the declared "PartNo".
  EXPECT_TRUE(sample().hasColumn(QStringLiteral("partno")));
  EXPECT_FALSE(sample().hasColumn(QStringLiteral("Weight")));
}

TEST(DemoSqlite, NoCaseUComparesWithoutRegardToCase) {
  struct TCase {
    const char* a;
    const char* b;
    int sign;
  };
  // The signs follow from comparing folded characters one by one. "Z" comes after "a" because z
  // follows a, although the byte 0x5A is below 0x61. "ß" is not expanded to "ss": in "Straße"
  // against "STRASSE" it meets an "s" at the fifth character and is the greater one. "ü" likewise
  // stays above "u".
  const TCase kCases[] = {
      {"abc", "ABC", 0},       {"3qc5015-1je51", "3QC5015-1JE51", 0},
      {"Äpfel", "äPFEL", 0},   {"a", "B", -1},
      {"Z", "a", 1},           {"ab", "a", 1},
      {"", "a", -1},           {"Straße", "STRASSE", 1},
      {"Müller", "Muller", 1}, {"x\xC3\xA4", "X\xC3\x84", 0},
  };
  for (const TCase& tCase : kCases) {
    // Only the sign of this result is held against the table, but the call with swapped arguments
    // must return its exact negative, magnitude included.
    const int tResult = DemoCompareNoCaseU(QByteArray(tCase.a), QByteArray(tCase.b));
    EXPECT_EQ((tResult > 0) - (tResult < 0), tCase.sign) << tCase.a << " / " << tCase.b;
    // Ordering is antisymmetric, and agrees with Qt's for whole texts.
    EXPECT_EQ(DemoCompareNoCaseU(QByteArray(tCase.b), QByteArray(tCase.a)), -tResult);
    // Running Qt over the same table checks the expected signs themselves, not just the demo's
    // function.
    const int tQt = QString::fromUtf8(tCase.a).compare(QString::fromUtf8(tCase.b), Qt::CaseInsensitive);
    EXPECT_EQ((tQt > 0) - (tQt < 0), tCase.sign) << tCase.a << " / " << tCase.b;
  }
}

// The indexes the generator builds are read by the system: both must order
// alike, also where UTF-16 order and code point order part (beyond the BMP).
TEST(DemoSqlite, NoCaseUOrdersAsTheSystemDoes) {
  // U+1F600 is stored in UTF-16 as the surrogates D83D DE00. By code units it would sort below
  // U+FF41, by code points above it. The "Straße" literal is split because the hex escape \x9F
  // would otherwise take the following "e" as another digit.
  const QByteArray kTexts[] = {QByteArray("\xF0\x9F\x98\x80"),  // U+1F600
                               QByteArray("\xEF\xBD\x81"),      // U+FF41
                               QByteArray("\xEF\xBC\xA1"),      // U+FF21, folds to U+FF41
                               QByteArray("Stra\xC3\x9F"
                                          "e"),
                               QByteArray("abc")};
  // All 25 ordered pairs are compared, so each text also meets itself and each pair is seen from
  // both sides.
  for (const QByteArray& tA : kTexts) {
    for (const QByteArray& tB : kTexts) {
      const int tDemo = DemoCompareNoCaseU(tA, tB);
      const int tSystem = SQLiteText::CompareNoCase(tA, tB);
      EXPECT_EQ((tDemo > 0) - (tDemo < 0), (tSystem > 0) - (tSystem < 0))
          << tA.toHex().constData() << " / " << tB.toHex().constData();
    }
  }
  // The loop proves only that both functions agree. This line fixes which order they agree on: by
  // code point, with U+1F600 last.
  EXPECT_GT(DemoCompareNoCaseU(kTexts[0], kTexts[1]), 0);
}

TEST(DemoSqlite, WritesATableWholeWithBoundValues) {
  QTemporaryDir tDir;
  // The "db" folder does not exist in the fresh temporary directory, so create() has to make it.
  const QString tFile = tDir.path() + QStringLiteral("/db/Sample.mdb");
  {
    // The inner block ends the writer's life before the file is opened for reading below.
    TDemoDatabase tDB;
    ASSERT_TRUE(tDB.create(tFile));
    EXPECT_FALSE(QFileInfo::exists(tFile));  // written under another name until finished
    // The quote and the SQL inside the text must come back unchanged, which they do only if values
    // are bound and not pasted into the statement.
    EXPECT_TRUE(DemoWriteTable(tDB, sample(), [](TDemoInserter& pIns) {
      pIns.set("PartNo", "6QP3 414-2KQ60-0YC0")
          .set("Text", "Grüße'; DROP TABLE Sample; --")
          .set("Qty", 3)
          .set("Price", 12.5);
      // This still fills the first row, as a row ends only at insert(). The explicit length 4
      // keeps the zero byte and the "x" after it; without it the array would stop after two bytes.
      pIns.set("Picture", QByteArray("\xFF\xD8\0x", 4)).set("Day", "2025-01-15").insert();
      // The second row sets just two columns. Its Qty is later expected to be NULL, so the 3 of
      // the first row must not carry over.
      pIns.set("PartNo", "5QL3126-7").setText("Text", QString()).insert();
      EXPECT_EQ(pIns.rowsInserted(), 2);
    }));
    ASSERT_TRUE(tDB.finish()) << tDB.lastError().toStdString();
  }
  ASSERT_TRUE(QFileInfo::exists(tFile));
  EXPECT_FALSE(QFileInfo::exists(tFile + QStringLiteral(".part")));
  TSqlite tRead(tFile);
  // The key is asked for in lower case but was written in upper case. The match rests on the
  // column's NOCASEU collation, which the reading connection has to register for itself.
  EXPECT_EQ(tRead.rows(QStringLiteral("SELECT Text, Qty, Price, Flag, Day, length(Picture) FROM Sample WHERE "
                                      "PartNo = '6qp3 414-2kq60-0yc0'")),
            (QList<QStringList>{{QStringLiteral("Grüße'; DROP TABLE Sample; --"), QStringLiteral("3"),
                                 QStringLiteral("12.5"), QStringLiteral("0"), QStringLiteral("2025-01-15"),
                                 QStringLiteral("4")}}));
  // Unset columns are NULL, Yes/No columns 0; an empty text is NULL.
  EXPECT_EQ(tRead.rows(QStringLiteral(
                "SELECT Text IS NULL, Qty IS NULL, Flag FROM Sample WHERE PartNo = '5QL3126-7'")),
            (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")}}));
}

TEST(DemoSqlite, FirstErrorSticksAndNoFileIsLeft) {
  QTemporaryDir tDir;
  const QString tFile = tDir.path() + QStringLiteral("/Broken.mdb");
  struct TCase {
    const char* what;
    std::function<void(TDemoInserter&)> fill;
    const char* message;
  };
  // The first case fails in the inserter's own column check, the second in SQLite. Both use the
  // same file name, so the first must leave nothing behind that stops the second create().
  const TCase kCases[] = {
      {"unknown column", [](TDemoInserter& pIns) { pIns.set("Weight", 1.0).insert(); }, "no column Weight"},
      {"duplicate key",
       [](TDemoInserter& pIns) {
         pIns.set("PartNo", "A-1").insert();
         pIns.set("PartNo", "a-1").insert();  // equal under NOCASEU
       },
       "UNIQUE constraint failed"},
  };
  for (const TCase& tCase : kCases) {
    TDemoDatabase tDB;
    ASSERT_TRUE(tDB.create(tFile));
    EXPECT_FALSE(DemoWriteTable(tDB, sample(), tCase.fill)) << tCase.what;
    // The message is searched for as a part, since SQLite adds the table and column to its
    // constraint text.
    EXPECT_TRUE(tDB.lastError().contains(QLatin1String(tCase.message))) << tDB.lastError().toStdString();
    // Later steps do nothing and keep the first error.
    const QString tFirst = tDB.lastError();
    // This statement is valid by itself, so its failure can only come from the earlier error.
    EXPECT_FALSE(tDB.exec(QStringLiteral("CREATE TABLE Other (x)")));
    EXPECT_FALSE(tDB.finish());
    EXPECT_EQ(tDB.lastError(), tFirst);
  }
  // The check stands after the loop, when each database object has been destroyed as well as
  // refused by finish().
  EXPECT_FALSE(QFileInfo::exists(tFile));
  EXPECT_FALSE(QFileInfo::exists(tFile + QStringLiteral(".part")));
}
