/*
 * Checks the rewriting of Access-style names, patterns and conditions into SQLite text. Each test
 * walks a table of inputs and expected outputs, and a failing row prints its input or its label. A
 * new rule is covered by adding a row.
 */
#include "foundation/db/SQLTools.h"

#include <gtest/gtest.h>

// An inner quote is doubled so that it cannot end the identifier. An empty name and one holding a
// NUL character both give an empty string, which stands for refusal.
TEST(SQLTools, QuoteIdentifierDoublesQuotesAndRefusesWhatCannotBeAName) {
  struct tCase {
    QString Name, Quoted;
  } const kCases[] = {
      {"Articles", "\"Articles\""},
      {"Table 1", "\"Table 1\""},
      {"a\"b", "\"a\"\"b\""},
      {"x\"; DROP TABLE t; --", "\"x\"\"; DROP TABLE t; --\""},
      {"", ""},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), ""},
  };
  for (const tCase& c : kCases) EXPECT_EQ(SQLTools::QuoteIdentifier(c.Name), c.Quoted) << c.Name.toStdString();
}

TEST(SQLTools, AccessPatternsBecomeLikePatternsWithLiteralWildcardsEscaped) {
  struct tCase {
    QString In, Like, Escaped;
  } const kCases[] = {
      {"AB*", "AB%", "AB*"},
      {"A?C", "A_C", "A?C"},
      {"*öl*", "%öl%", "*öl*"},
      {"50%*", "50\\%%", "50\\%*"},
      {"x_y?", "x\\_y_", "x\\_y?"},
      {"a\\b", "a\\\\b", "a\\\\b"},
  };
  for (const tCase& c : kCases) {
    // Both calls put a backslash before %, _ and the backslash itself, but only the first turns *
    // into % and ? into _. So 50%* gives 50\%% here and 50\%* below.
    EXPECT_EQ(SQLTools::JetPatternToLike(c.In), c.Like) << c.In.toStdString();
    EXPECT_EQ(SQLTools::EscapeLikeText(c.In), c.Escaped) << c.In.toStdString();
  }
  // The escape character has to be escaped as well: ! becomes !!, _ becomes !_ and % becomes !%.
  EXPECT_EQ(SQLTools::EscapeLikeText("a!_%", QLatin1Char('!')), "a!!!_!%");
}

// What is rewritten depends on where it stands: bracketed names stay untouched, and wildcards
// change only in the literal after Like.
TEST(SQLTools, JetConditionsAreRewrittenForSQLite) {
  struct tCase {
    const char* what;
    QString Jet, SQLite;
  } const kCases[] = {
      {"double-quoted literal", "[T].A = \"x\"", "[T].A = 'x'"},
      {"doubled quote inside", "A = \"say \"\"hi\"\"\"", "A = 'say \"hi\"'"},
      {"single quote inside a double-quoted literal", "A = \"O'Neil\"", "A = 'O''Neil'"},
      {"single-quoted literal stays", "A = 'it''s'", "A = 'it''s'"},
      {"Like pattern", "A Like \"AB*C?\"", "A Like 'AB%C_' ESCAPE '\\'"},
      {"like in any case, literal % escaped", "A LIKE '50%*'", "A LIKE '50\\%%' ESCAPE '\\'"},
      {"Not Like", "A Not Like \"*x\"", "A Not Like '%x' ESCAPE '\\'"},
      {"wildcards outside Like stay", "A = \"*\"", "A = '*'"},
      {"True and False", "([T].Flag = True) Or (B = false)", "([T].Flag = 1) Or (B = 0)"},
      {"a column named True stays", "[T].True = 1", "[T].True = 1"},
      {"words containing true stay", "TrueValue = Untrue", "TrueValue = Untrue"},
      {"concatenation", "A & \"-\" & B", "A || '-' || B"},
      {"& inside a literal stays", "A = \"R&D\"", "A = 'R&D'"},
      {"brackets keep quotes and ampersands", "[Order \"&\" Data].X = 1", "[Order \"&\" Data].X = 1"},
      {"placeholders stay", "[ReferenceTable].NodeID = \"[NodeID]\"", "[ReferenceTable].NodeID = '[NodeID]'"},
      {"unterminated literal ends the text", "A = \"open", "A = 'open'"},
      {"empty", "", ""},
  };
  for (const tCase& c : kCases) EXPECT_EQ(SQLTools::JetConditionToSQLite(c.Jet), c.SQLite) << c.what;
}
