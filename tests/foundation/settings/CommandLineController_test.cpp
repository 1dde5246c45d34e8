/*
 * Checks how program arguments are split into keys and values and looked up again. Each argument
 * is trimmed for its key, matched against an optional prefix and split at the first separator;
 * keys are stored in upper case, in the order given. One table of cases covers the parsing, and
 * two short tests cover repeated keys and the default source of arguments.
 */
#include "foundation/settings/CommandLineController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

struct Case {
  const char* name;
  QStringList args;
  QString separator;
  QString prefix;
  QList<std::pair<QString, QString>> expected;  // key, value in order
};

TEST(CommandLineController, ReadsKeysAndValues) {
  const QList<Case> cases = {
      {"no arguments", {}, "=", "", {}},
      {"key alone", {"DEBUG"}, "=", "", {{"DEBUG", "1"}}},
      {"key and value", {"RELEASE=R1"}, "=", "", {{"RELEASE", "R1"}}},
      {"split at the first separator", {"path=C:\\x=y"}, "=", "", {{"PATH", "C:\\x=y"}}},
      {"empty value counts as 1", {"KEY="}, "=", "", {{"KEY", "1"}}},
      {"key trimmed, value not", {" debug ", "a= b "}, "=", "", {{"DEBUG", "1"}, {"A", " b "}}},
      {"switches with prefix",
       {"/Path:C:\\x", "Path:ignored", "/debug", "/LAISO:de:x"},
       ":",
       "/",
       {{"PATH", "C:\\x"}, {"DEBUG", "1"}, {"LAISO", "de:x"}}},
      {"prefix after trimming", {" /xml:a.xml"}, ":", "/", {{"XML", "a.xml"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With the prefix / an argument without it is dropped, so Path:ignored leaves no entry. An
    // empty prefix lets each argument through.
    const TCommandLineController cl(c.args, c.separator, c.prefix);
    ASSERT_EQ(cl.GetCount(), c.expected.size());
    for (int i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(cl.GetKey(i), c.expected[i].first);
      // Asks in lower case for a key stored in upper case.
      EXPECT_TRUE(cl.KeyExists(c.expected[i].first.toLower()));
      EXPECT_EQ(cl.GetValue(c.expected[i].first.toLower()), c.expected[i].second);
    }
    EXPECT_EQ(cl.GetKey(-1), QString());
    EXPECT_EQ(cl.GetKey(cl.GetCount()), QString());
    EXPECT_FALSE(cl.KeyExists(QStringLiteral("UPDTEST")));
    EXPECT_EQ(cl.GetValue(QStringLiteral("UPDTEST")), QString());
  }
}

TEST(CommandLineController, RepeatedKeyFindsTheFirst) {
  const TCommandLineController cl(QStringList{"A=1", "a=2"});
  // Both arguments are kept as entries; a lookup by key stops at the first.
  EXPECT_EQ(cl.GetCount(), 2);
  EXPECT_EQ(cl.GetValue(QStringLiteral("A")), QStringLiteral("1"));
}

TEST(CommandLineController, DefaultReadsTheProgramArgumentsWithoutItsName) {
  // Needs a QCoreApplication in the test program: without one the list is empty, and first() below
  // would have no element.
  const QStringList args = QCoreApplication::arguments();
  const TCommandLineController cl;
  EXPECT_EQ(cl.GetCount(), args.size() - 1);
  const QString programKey = args.first().toUpper().trimmed();
  EXPECT_FALSE(cl.KeyExists(programKey));
}

}  // namespace
