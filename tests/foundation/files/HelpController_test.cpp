/*
 * Runs the static help controller against a small help tree in a temporary folder and records the
 * URLs it asks to have opened, so no browser starts. The help file and the opener are static state
 * shared between tests, so the fixture sets both before a test and clears both after it. Topic
 * lookup is judged by the recorded URLs, and the local copy by the contents of the files it leaves
 * in the cache.
 */
#include "foundation/files/HelpController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestSupport.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

class HelpControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every file holds its own relative path as content, so a copy can be traced back to its
    // source by reading it.
    for (const char* name :
         {"DE/index.html", "DE/3022.html", "DE/Rohstoffnotierungen.HTM", "DE/img/logo.png"})
      ASSERT_TRUE(writeFile(dir.filePath(QString::fromLatin1(name)), name));
    // Lies one level above the help folder DE, exactly where the topic "../secret" would lead.
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("secret.html")), "outside"));
    tHelpController::SetHelpFile(dir.filePath(QStringLiteral("DE/index.html")));
    tHelpController::SetOpenURL([this](const QUrl& url) {
      opened << url;
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it must be gone from the static controller before the
    // fixture is destroyed.
    tHelpController::SetHelpFile(QString());
    tHelpController::SetOpenURL(nullptr);
  }
  QUrl Page(const char* name) const { return QUrl::fromLocalFile(dir.filePath(QString::fromLatin1(name))); }

  QTemporaryDir dir;
  QList<QUrl> opened;
};

TEST_F(HelpControllerTest, TopicsResolveToTheirPagesElseTheContents) {
  ASSERT_TRUE(tHelpController::ShowHelp(0));
  ASSERT_TRUE(tHelpController::ShowHelp(QString()));
  ASSERT_TRUE(tHelpController::ShowHelp(3022));
  ASSERT_TRUE(tHelpController::ShowHelp(QStringLiteral("rohstoffnotierungen")));
  // Neither request fails: 9999 has no page, and "../secret" names a file that exists outside the
  // help folder, yet both end at the contents page.
  ASSERT_TRUE(tHelpController::ShowHelp(9999));
  ASSERT_TRUE(tHelpController::ShowHelp(QStringLiteral("../secret")));
  ASSERT_TRUE(tHelpController::ShowTOC());
  ASSERT_TRUE(tHelpController::ShowSearch());
  EXPECT_EQ(opened, (QList<QUrl>{Page("DE/index.html"), Page("DE/index.html"), Page("DE/3022.html"),
                                 Page("DE/Rohstoffnotierungen.HTM"), Page("DE/index.html"),
                                 Page("DE/index.html"), Page("DE/index.html"), Page("DE/index.html")}));
}

TEST_F(HelpControllerTest, NothingShownWithoutHelpFileOrOpener) {
  tHelpController::SetOpenURL(nullptr);
  EXPECT_FALSE(tHelpController::ShowHelp(3022));
  tHelpController::SetOpenURL([this](const QUrl& url) {
    opened << url;
    return true;
  });
  tHelpController::SetHelpFile(QString());
  EXPECT_FALSE(tHelpController::ShowTOC());
  EXPECT_TRUE(tHelpController::GetTopicURL(3022).isEmpty());
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HelpControllerTest, LocalCopyKeepsFilesAlreadyThere) {
  QTemporaryDir cache;
  // Its content differs from the source page's "DE/3022.html", so an overwrite by the copy would
  // show below.
  ASSERT_TRUE(writeFile(cache.filePath(QStringLiteral("Help/DE/3022.html")), "cached"));
  const QString copy = tHelpController::CopyToLocalCache(dir.filePath(QStringLiteral("DE/index.html")),
                                                         QStringLiteral("DE"), cache.path());
  EXPECT_EQ(copy, cache.filePath(QStringLiteral("Help/DE/index.html")));
  EXPECT_EQ(readFile(copy), "DE/index.html");
  EXPECT_EQ(readFile(cache.filePath(QStringLiteral("Help/DE/img/logo.png"))), "DE/img/logo.png");
  EXPECT_EQ(readFile(cache.filePath(QStringLiteral("Help/DE/3022.html"))), "cached");
  EXPECT_FALSE(QFile::exists(cache.filePath(QStringLiteral("Help/secret.html"))));

  // If the source does not exist, the given path comes back unchanged.
  const QString missing = dir.filePath(QStringLiteral("EN/index.html"));
  EXPECT_EQ(tHelpController::CopyToLocalCache(missing, QStringLiteral("EN"), cache.path()), missing);

  // A language from the settings never leads the copy out of the help cache.
  const QString helpFile = dir.filePath(QStringLiteral("DE/index.html"));
  // "DE/../.." begins with a valid folder but resolves to the parent of Help, so checking only the
  // start of the name would let it through.
  for (const char* sub : {"../Escaped", "/tmp", "DE/../.."})
    EXPECT_EQ(tHelpController::CopyToLocalCache(helpFile, QString::fromLatin1(sub), cache.path()), helpFile)
        << sub;
  EXPECT_EQ(QDir(cache.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Help"});
}

}  // namespace
