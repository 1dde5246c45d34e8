#include "foundation/db/SQLTools.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(SQLTools::JetPatternToLike(c.In), c.Like) << c.In.toStdString();
    EXPECT_EQ(SQLTools::EscapeLikeText(c.In), c.Escaped) << c.In.toStdString();
  }
  EXPECT_EQ(SQLTools::EscapeLikeText("a!_%", QLatin1Char('!')), "a!!!_!%");
}
