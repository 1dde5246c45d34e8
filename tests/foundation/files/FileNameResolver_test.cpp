/*
 * Checks the lookup of files and folders by names whose case may differ from that on disk. A
 * temporary tree with mixed case is built for each test, and the answers must carry the spelling
 * found on disk, or be empty when nothing fits.
 */
#include "foundation/files/FileNameResolver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

class FileNameResolverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // The base ends with a slash, so expected paths can be formed by simply appending to it.
    base = dir.path() + QLatin1Char('/');
    ASSERT_TRUE(testsupport::writeFile(base + "Settings/MenueDef/Main.xml", "x"));
    ASSERT_TRUE(testsupport::writeFile(base + "common/texts/Languages.XML", "x"));
    ASSERT_TRUE(QDir().mkpath(base + "Data/R1"));
  }
  QTemporaryDir dir;
  QString base;
};

TEST_F(FileNameResolverTest, MatchesEveryPartWithoutRegardToCase) {
  struct Case {
    const char* relative;
    const char* expected;  // below base; nullptr for "not found"
  };
  // Backslashes separate parts like slashes do, and a folder is answered with a slash at its end
  // even if none was asked for. A part named .. is refused even where the path would stay below
  // the base, as in Data/../Settings.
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
  };
  for (const Case& c : cases) {
    const QString got = ResolveFileNoCase(base, QString::fromUtf8(c.relative));
    const QString want = c.expected ? base + QString::fromUtf8(c.expected) : QString();
    EXPECT_EQ(got, want) << c.relative;
  }
}

TEST_F(FileNameResolverTest, EmptyRelativePathAnswersTheBaseFolder) {
  EXPECT_EQ(ResolveFileNoCase(base, QString()), base);
  // An empty relative path still requires the base folder to exist.
  EXPECT_EQ(ResolveFileNoCase(base + "nothing", QString()), QString());
  EXPECT_EQ(ResolveFileNoCase(QString(), QStringLiteral("Data")), QString());
}

TEST_F(FileNameResolverTest, ResolvesWholeAbsolutePaths) {
  EXPECT_EQ(ResolvePathNoCase(base + "SETTINGS/menuedef/main.XML"), base + "Settings/MenueDef/Main.xml");
  EXPECT_EQ(ResolvePathNoCase(base + "data/r1/"), base + "Data/R1/");
  EXPECT_EQ(ResolvePathNoCase(base + "data/r2/"), QString());
  // Without a base to start from, a relative name cannot be resolved and gives an empty result.
  EXPECT_EQ(ResolvePathNoCase(QStringLiteral("relative/name")), QString());
}

}  // namespace
