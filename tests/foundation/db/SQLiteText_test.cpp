#include "foundation/db/SQLiteText.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QString>

namespace {

int Compare(const QString& a, const QString& b) {
  const int r = SQLiteText::CompareNoCase(a.toUtf8(), b.toUtf8());
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool Like(const QString& pPattern, const QString& pText, std::optional<char32_t> pEscape = std::nullopt) {
  return SQLiteText::LikeMatch(pPattern.toUtf8(), pText.toUtf8(), pEscape);
}

}  // namespace

TEST(SQLiteText, CompareIgnoresCaseForAllOfUnicodeButDoesNotExpand) {
  struct tCase {
    QString A, B;
    int Result;
  } const kCases[] = {
      {"Äpfel", "äPFEL", 0},
      {"ÖL", "öl", 0},
      {"Ørsted", "øRSTED", 0},
      {"ΣΟΦΙΑ", "σοφια", 0},
      {"abc", "ABD", -1},
      {"ABD", "abc", 1},
      {"ab", "AB ", -1},
      {"", "", 0},
      {"straße", "STRASSE", 1},  // case folding only, as the Access engine did
      {"Zebra", "äpfel", -1},    // beyond ASCII the order is that of the folded characters
  };
  for (const tCase& c : kCases)
    EXPECT_EQ(Compare(c.A, c.B), c.Result) << c.A.toStdString() << " / " << c.B.toStdString();
}

TEST(SQLiteText, CompareIsATotalOrderAlsoForBrokenUtf8) {
  const QByteArray kTexts[] = {QByteArray("a"), QByteArray("\xC3", 1), QByteArray("\xC3\xA4"),
                               QByteArray("\xFF\xFE", 2), QByteArray("A\x80", 2), QByteArray("b")};
  for (const QByteArray& a : kTexts) {
    EXPECT_EQ(SQLiteText::CompareNoCase(a, a), 0);
    for (const QByteArray& b : kTexts) {
      const int ab = SQLiteText::CompareNoCase(a, b), ba = SQLiteText::CompareNoCase(b, a);
      EXPECT_EQ(ab < 0, ba > 0);
      for (const QByteArray& c : kTexts) {
        if (ab < 0 && SQLiteText::CompareNoCase(b, c) < 0) {
          EXPECT_LT(SQLiteText::CompareNoCase(a, c), 0);
        }
      }
    }
  }
}

TEST(SQLiteText, LikeKeepsWildcardsAndIgnoresCase) {
  struct tCase {
    QString Pattern, Text;
    bool Match;
  } const kCases[] = {
      {"%ÖL%", "Rapsöl extra", true},
      {"äPFEL", "Äpfel", true},
      {"_pfel", "Äpfel", true},  // "_" is one character, however many bytes it takes
      {"__pfel", "Äpfel", false},
      {"STRASSE", "straße", false},
      {"a%", "ABC", true},
      {"%c", "abc", true},
      {"a_c", "abbc", false},
      {"a%c%e", "AxxCyyE", true},
      {"%", "", true},
      {"_", "", false},
      {"", "", true},
      {"", "a", false},
      {"%a%a%a%a%b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
      {"7QX2011-%K10", "7qx2011-1gk10", true},
  };
  for (const tCase& c : kCases)
    EXPECT_EQ(Like(c.Pattern, c.Text), c.Match) << c.Pattern.toStdString() << " / " << c.Text.toStdString();
}

TEST(SQLiteText, LikeEscapeMakesWildcardsLiteral) {
  EXPECT_TRUE(Like("100\\%", "100%", U'\\'));
  EXPECT_FALSE(Like("100\\%", "1000", U'\\'));
  EXPECT_TRUE(Like("a\\_c", "A_C", U'\\'));
  EXPECT_FALSE(Like("a\\_c", "abc", U'\\'));
  EXPECT_TRUE(Like("ab!!", "ab!", U'!'));
  EXPECT_FALSE(Like("ab\\", "ab\\", U'\\'));  // a dangling escape matches nothing
  EXPECT_TRUE(Like("Ä%x", "%X", U'Ä'));
  EXPECT_FALSE(Like("ä%x", "%X", U'Ä'));  // the escape is taken as written, not without case
}

// Patterns of literals and "%" only are matched on the bytes; these cases
// hold them to the character rule above.
TEST(SQLiteText, LikeOfLiteralsAndPercentMatchesAsCharacterByCharacter) {
  struct tCase {
    QByteArray Pattern, Text;
    bool Match;
  } const kCases[] = {
      {"%pfel%", "ÄPFEL", true},  // text beyond ASCII, pattern within it
      {"%PFEL%", "äpfel", true},
      {"%ü%", "MÜLLER", true},        // pattern beyond ASCII
      {"%k%", "\xE2\x84\xAA", true},  // KELVIN SIGN folds to "k"
      {"%S%", "Ma\xC5\xBF", true},    // LONG S folds to "s"
      {"ma%", "\xC5\xBFma", false},
      {"%ab%", QByteArray("\xC3") + "ab", true},  // a broken byte is a character of its own
      {"%abc%", "xxABxABCx", true},
      {"%aab%", "aaab", true},
      {"%abc%", "ab", false},
      {"%@%", "`", false},  // "@" and "`" differ by the case bit but are no letters
      {"%[%", "{", false},
      {"abc%", "ABCdef", true},
      {"abc%", "xabc", false},
      {"%def", "abcDEF", true},
      {"%def", "defx", false},
      {"ab%ab", "ab", false},  // both ends cannot share the same bytes
      {"ab%ab", "abab", true},
      {"ab%cd%ef", "abXcdYef", true},
      {"ab%cd%ef", "abefcd", false},
      {"abc", "ABC", true},
      {"abc", "abcd", false},
      {"%%", "x", true},
      {"%", "", true},
      {"", "", true},
      {"", "x", false},
  };
  for (const tCase& c : kCases)
    EXPECT_EQ(SQLiteText::LikeMatch(c.Pattern, c.Text), c.Match)
        << c.Pattern.toStdString() << " / " << c.Text.toStdString();
  // An escaped wildcard is a literal of the run.
  EXPECT_TRUE(Like("%10\\%%", "Rabatt 10% mehr", U'\\'));
  EXPECT_FALSE(Like("%10\\%%", "Rabatt 10 mehr", U'\\'));
  EXPECT_TRUE(Like("%a\\_b%", "xA_Bx", U'\\'));
  EXPECT_FALSE(Like("%a\\_b%", "xacbx", U'\\'));
}

class SQLiteTextSQL : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &vDB), SQLITE_OK);
    ASSERT_TRUE(SQLiteText::RegisterFunctions(vDB));
  }
  void TearDown() override { sqlite3_close(vDB); }
  // The single value of a query as text; "NULL" for NULL, "ERROR" on an error.
  QString Value(const char* pSQL) {
    sqlite3_stmt* s = nullptr;
    QString r = QStringLiteral("ERROR");
    if (sqlite3_prepare_v2(vDB, pSQL, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      r = sqlite3_column_type(s, 0) == SQLITE_NULL
              ? QStringLiteral("NULL")
              : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return r;
  }
  bool Exec(const char* pSQL) { return sqlite3_exec(vDB, pSQL, nullptr, nullptr, nullptr) == SQLITE_OK; }
  sqlite3* vDB = nullptr;
};

TEST_F(SQLiteTextSQL, LikeReplacesTheBuiltInOneWithTwoAndThreeArguments) {
  EXPECT_EQ(Value("SELECT 'Äpfel' LIKE 'äPFEL'"), "1");
  EXPECT_EQ(Value("SELECT 'Rapsöl' LIKE '%ÖL%'"), "1");
  EXPECT_EQ(Value("SELECT 'straße' LIKE 'STRASSE'"), "0");
  EXPECT_EQ(Value("SELECT 'a_c' LIKE 'A!_C' ESCAPE '!'"), "1");
  EXPECT_EQ(Value("SELECT 'abc' LIKE 'A!_C' ESCAPE '!'"), "0");
  EXPECT_EQ(Value("SELECT NULL LIKE 'a'"), "NULL");
  EXPECT_EQ(Value("SELECT 'a' LIKE NULL"), "NULL");
  EXPECT_EQ(Value("SELECT 'a' LIKE 'a' ESCAPE 'xy'"), "ERROR");
  EXPECT_EQ(Value("SELECT 'a' NOT LIKE 'B'"), "1");
}

TEST_F(SQLiteTextSQL, ColumnsWithTheCollationCompareOrderAndIndexWithoutCase) {
  ASSERT_TRUE(Exec("CREATE TABLE t (n TEXT COLLATE NOCASEU); "
                   "INSERT INTO t VALUES ('Äpfel'), ('birnen'), ('Zitronen'), ('öl'), ('APFEL')"));
  EXPECT_EQ(Value("SELECT count(*) FROM t WHERE n = 'äPFEL'"), "1");
  EXPECT_EQ(Value("SELECT count(*) FROM t WHERE n = 'ÖL'"), "1");
  EXPECT_EQ(Value("SELECT group_concat(n, ',') FROM (SELECT n FROM t ORDER BY n)"), "APFEL,birnen,Zitronen,Äpfel,öl");
  // Without a column the rule is SQLite's own, unless named.
  EXPECT_EQ(Value("SELECT 'Äpfel' = 'äPFEL'"), "0");
  EXPECT_EQ(Value("SELECT 'Äpfel' = 'äPFEL' COLLATE NOCASEU"), "1");
  ASSERT_TRUE(Exec("CREATE TABLE k (n TEXT COLLATE NOCASEU PRIMARY KEY); INSERT INTO k VALUES ('Äpfel')"));
  EXPECT_FALSE(Exec("INSERT INTO k VALUES ('ÄPFEL')"));
  EXPECT_EQ(Value("SELECT count(*) FROM k WHERE n = 'äpfel'"), "1");  // found through the index
}

TEST_F(SQLiteTextSQL, LikeOverRowsMatchesEachTextWithTheSamePattern) {
  ASSERT_TRUE(Exec("CREATE TABLE t (id INTEGER, n TEXT); "
                   "INSERT INTO t VALUES (1, 'Schütz KABEL'), (2, 'kabelbaum'), (3, 'Kab'), "
                   "(4, char(0x212A) || 'ABEL'), (5, 'Kä' || 'bel'), (6, NULL)"));
  EXPECT_EQ(Value("SELECT group_concat(id, ',') FROM (SELECT id FROM t WHERE n LIKE '%kabel%' ORDER BY id)"),
            "1,2,4");
  EXPECT_EQ(Value("SELECT group_concat(id, ',') FROM (SELECT id FROM t WHERE n LIKE 'k%' ORDER BY id)"),
            "2,3,4,5");
}
