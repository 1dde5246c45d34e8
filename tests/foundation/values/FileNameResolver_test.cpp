/*
 * Checks the functions that judge whether a name or path stays inside a folder and those that find
 * files without regard to case. The two name checks work on bare strings, while the path check and
 * the two resolvers run against a small real tree, because their answers depend on links and on
 * how entries are spelled on disk. The larger tests walk a table of input and expected answer and
 * print the input on failure, so the failing row can be found. The tree mixes upper and lower case
 * on purpose, and the file system has to support symbolic links.
 */
#include "foundation/values/FileNameResolver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

// Builds the tree anew for each test, so links that one test adds do not reach another. A fatal
// failure in SetUp also keeps the test body from running on a half-built tree.
class FileNameResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The closing slash lets tests append relative names directly. It also matches the resolvers'
    // answers, which end in a slash when they name a folder.
    base = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(testsupport::writeFile(base + "Settings/MenueDef/Main.xml", "x"));
    ASSERT_TRUE(testsupport::writeFile(base + "common/texts/Languages.XML", "x"));
    ASSERT_TRUE(QDir().mkpath(base + "Data/R1"));
  }
  QTemporaryDir dir;
  QString base;
};

TEST(NameInsideFolderTest, NamesFromDataStayInsideTheirFolder) {
  struct Case {
    QString name;
    bool inside;
  };
  // Slash and backslash both separate parts, so "..\\evil.txt" is refused like "../evil.txt". A
  // part is refused when it is exactly "..", not when it merely contains dots. The last row joins
  // its text by hand because a plain literal would end at the zero character.
  const Case cases[] = {
      {"Data.XML", true},
      {"Archive/Data.XML.20240131_14-05-09.XML", true},
      {"a\\b\\c.txt", true},
      {"dir/", true},
      {"./Data/R1", true},
      {"a//b", true},
      {"..dots..txt", true},
      {"...", true},
      {"ab:c", true},  // a colon further in is no drive
      {"", false},
      {".", false},  // the folder itself, nothing inside it
      {"./", false},
      {"a/..", false},
      {"../evil.txt", false},
      {"..\\evil.txt", false},
      {"a/../../evil", false},
      {"Data/../Settings", false},  // refused even where it would come back inside
      {"/etc/passwd", false},
      {"\\root.txt", false},
      {"\\\\server\\share\\x", false},
      {"C:\\evil.txt", false},
      {"c:evil.txt", false},
      {"C:", false},
      {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsNameInsideFolder(c.name), c.inside) << c.name.toStdString();
}

TEST_F(FileNameResolverTest, APlainNameIsOneEntryOfAFolder) {
  // Stricter than IsNameInsideFolder: a separator anywhere fails the name, so "dir/" is refused
  // here although it passes there.
  const std::pair<QString, bool> cases[] = {
      {"KV2501", true}, {"TQ55_1.1000.ZIP", true}, {"...", true},     {"", false},       {".", false},
      {"..", false},    {"a/b", false},            {"a\\b", false},  {"dir/", false},   {"./x", false},
      {"/x", false},    {"C:x", false},
  };
  for (const auto& [name, plain] : cases) EXPECT_EQ(IsPlainName(name), plain) << name.toStdString();
}

TEST_F(FileNameResolverTest, PathsStayInsideTheirFolderWithLinksResolved) {
  const QString folder = base + "Data";
  // The links separate the folder part of a path, which is followed, from its last part, which is
  // not. "toSettings/out.lst" really lands in Settings and is refused, while "link.xml" is itself
  // an entry of Data/R1 and is accepted.
  ASSERT_TRUE(QFile::link(base + "Settings", base + "Data/R1/toSettings"));
  ASSERT_TRUE(QFile::link(base + "Settings/MenueDef/Main.xml", base + "Data/R1/link.xml"));
  ASSERT_TRUE(QFile::link(base + "Data", base + "DataLink"));
  struct Case {
    QString path;
    bool inside;
  };
  // "Data2/out.lst" guards against a bare comparison of beginnings, as it starts with the same
  // characters as the folder. In "Data/new/../../out.lst" the two steps up must count although
  // "new" does not exist: they lead to out.lst beside Data.
  const Case cases[] = {
      {base + "Data/R1/out.lst", true},
      {base + "Data/new/deeper/out.lst", true},  // folders that do not exist yet
      {base + "Data\\R1\\out.lst", true},
      {base + "Data/R1/../out.lst", true},
      {base + "Data/R1/link.xml", true},  // a link is judged where it lies
      {base + "DataLink/R1/out.lst", true},
      {base + "Data/R1/toSettings/out.lst", false},  // a folder link leads out
      {base + "Data/../Settings/out.lst", false},
      {base + "Data/new/../../out.lst", false},
      {base + "Data", false},  // the folder itself
      {base + "Data/..", false},
      {base + "Settings/out.lst", false},
      {base + "Data2/out.lst", false},
      {"Data/R1/out.lst", false},  // not absolute
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPathInsideFolder(c.path, folder), c.inside) << c.path.toStdString();
  // The folder may itself be given through a link and with a closing slash. A folder that does not
  // exist contains nothing.
  EXPECT_TRUE(IsPathInsideFolder(base + "Data/x", base + "DataLink/"));
  EXPECT_FALSE(IsPathInsideFolder(base + "Data/x", base + "Missing"));
}

TEST_F(FileNameResolverTest, MatchesEveryPartWithoutRegardToCase) {
  struct Case {
    const char* relative;
    const char* expected;  // below base; nullptr for "not found"
  };
  // A found folder comes back with a closing slash even when asked for without one: "./Data/R1"
  // gives "Data/R1/".
  const Case cases[] = {
      {"Settings/MenueDef/Main.xml", "Settings/MenueDef/Main.xml"},
      {"SETTINGS\\menuedef\\MAIN.XML", "Settings/MenueDef/Main.xml"},
      {"Common\\Texts\\languages.xml", "common/texts/Languages.XML"},
      {"settings\\", "Settings/"},
      {"data/r1/", "Data/R1/"},
      {"./Data/R1", "Data/R1/"},
      {"Settings/MenueDef/Main.xml/", nullptr},  // a file where a folder is asked for
      {"Settings/Missing.xml", nullptr},
      {"../x", nullptr},
      {"Data/../Settings", nullptr},
      {"/etc/passwd", nullptr},
      {"/", nullptr},
      {"C:\\Data", nullptr},
      {".", ""},  // the base folder itself
  };
  for (const Case& c : cases) {
    const QString got = ResolveFileNoCase(base, QString::fromUtf8(c.relative));
    // nullptr and "" differ here: nullptr expects an empty answer, while "" expects base itself,
    // as in the row for ".".
    const QString want = c.expected ? base + QString::fromUtf8(c.expected) : QString();
    EXPECT_EQ(got, want) << c.relative;
  }
}

TEST_F(FileNameResolverTest, EmptyRelativePathAnswersTheBaseFolder) {
  // The base has to exist even when nothing is looked up below it, and an empty base gives an
  // empty answer.
  EXPECT_EQ(ResolveFileNoCase(base, QString()), base);
  EXPECT_EQ(ResolveFileNoCase(base + "nothing", QString()), QString());
  EXPECT_EQ(ResolveFileNoCase(QString(), QStringLiteral("Data")), QString());
}

TEST_F(FileNameResolverTest, ResolvesWholeAbsolutePaths) {
  // With no separate base to start from, the path has to be absolute, so "relative/name" finds
  // nothing. One missing part, such as r2, empties the whole answer.
  EXPECT_EQ(ResolvePathNoCase(base + "SETTINGS/menuedef/main.XML"), base + "Settings/MenueDef/Main.xml");
  EXPECT_EQ(ResolvePathNoCase(base + "data/r1/"), base + "Data/R1/");
  EXPECT_EQ(ResolvePathNoCase(base + "data/r2/"), QString());
  EXPECT_EQ(ResolvePathNoCase(QStringLiteral("relative/name")), QString());
}

}  // namespace
