// The releases offered at start-up: folders of the data folder named by
// their Version.ini, and the choice among them; the update tool's list of
// folders with databases.
#include "shell/CatalogReleaseSelector.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "LogCapture.h"
#include "TestSupport.h"

namespace {

class CatalogReleaseSelectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vData = vDir.path() + "/Data/";
    ASSERT_TRUE(QDir().mkpath(vData));
  }
  void Release(const QString& pFolder, const QByteArray& pIni, const QString& pFile = "Version.ini") {
    ASSERT_TRUE(testsupport::writeFile(vData + pFolder + "/" + pFile, pIni));
  }
  // The chooser records what it was shown and answers vAnswer.
  TLMRCatalogReleaseSelector Selector() {
    return TLMRCatalogReleaseSelector(
        nullptr, [this](const QStringList& pTitles, int pPreset, const QString& pCaption, const QString& pOK,
                        const QString& pCancel) {
          ++vShown;
          vTitles = pTitles;
          vPreset = pPreset;
          vCaptions = {pCaption, pOK, pCancel};
          return vAnswer;
        });
  }
  QTemporaryDir vDir;
  QString vData;
  int vShown = 0;
  QStringList vTitles;
  int vPreset = -2;
  QStringList vCaptions;
  int vAnswer = -1;
};

TEST_F(CatalogReleaseSelectorTest, ListsFoldersWithAVersionAndLogsEveryFolderFound) {
  Release("KV2501", "[Global]\r\nVersion=KV2501\r\nName=Katalog 2025\r\n");
  Release("KV2601", "[Global]\r\nVersion=KV2601\r\n", "VERSION.INI");
  Release("NoVersion", "[Global]\r\nName=Ohne Version\r\n");
  Release(".hidden", "[Global]\r\nVersion=HIDDEN\r\n");
  ASSERT_TRUE(QDir().mkpath(vData + "Empty"));
  TLogCapture lLog;
  QStringList lList{"kept=as it was"};
  EXPECT_TRUE(Selector().BuildReleaseList(vData, lList));
  EXPECT_EQ(lList, (QStringList{"kept=as it was", "KV2501=Katalog 2025", "KV2601="}));
  EXPECT_EQ(
      lLog.With("Build Release List"),
      (QStringList{"Build Release List\tStart", "Build Release List\tSubPath found\tEmpty",
                   "Build Release List\tSubPath found\tKV2501", "Build Release List\tSubPath OK\tKV2501",
                   "Build Release List\tSubPath found\tKV2601", "Build Release List\tSubPath OK\tKV2601",
                   "Build Release List\tSubPath found\tNoVersion", "Build Release List\tEnd"}));
}

TEST_F(CatalogReleaseSelectorTest, AnEmptyOrMissingDataFolderFindsNothing) {
  QStringList lList;
  EXPECT_FALSE(Selector().BuildReleaseList(vData, lList));
  EXPECT_FALSE(Selector().BuildReleaseList(vDir.path() + "/Missing/", lList));
  QString lVersion = "PRESET", lTitle = "title";
  EXPECT_FALSE(Selector().Select(vData, lVersion, lTitle));
  EXPECT_EQ(lVersion, "PRESET");
  EXPECT_EQ(lTitle, "title");
}

TEST_F(CatalogReleaseSelectorTest, OneReleaseIsTakenWithoutAskingWhateverThePreset) {
  Release("KV2501", "[Global]\r\nVersion=KV2501\r\nName=Katalog 2025\r\n");
  QString lVersion = "KV2601", lTitle;
  EXPECT_TRUE(Selector().Select(vData, lVersion, lTitle));
  EXPECT_EQ(vShown, 0);
  EXPECT_EQ(lVersion, "KV2501");
  EXPECT_EQ(lTitle, "Katalog 2025");
}

TEST_F(CatalogReleaseSelectorTest, FoldersWithoutAReleaseLeaveVersionAndTitle) {
  Release("NoVersion", "[Global]\r\nName=Ohne Version\r\n");
  QString lVersion = "PRESET", lTitle = "title";
  EXPECT_TRUE(Selector().Select(vData, lVersion, lTitle));
  EXPECT_EQ(vShown, 0);
  EXPECT_EQ(lVersion, "PRESET");
  EXPECT_EQ(lTitle, "title");
}

TEST_F(CatalogReleaseSelectorTest, OfSeveralTheUserChoosesWithThePresetSelected) {
  Release("KV2501", "[Global]\r\nVersion=KV2501\r\nName=Katalog 2025\r\n");
  Release("KV2601", "[Global]\r\nVersion=KV2601\r\nName=Katalog 2026\r\n");
  struct {
    const char* vPreset;
    int vAnswer;
    int vShownPreset;
    bool vResult;
    const char* vVersion;
    const char* vTitle;
  } const kCases[] = {
      {"KV2601", 1, 1, true, "KV2601", "Katalog 2026"},
      {"KV2601", 0, 1, true, "KV2501", "Katalog 2025"},
      {"OTHER", 0, -1, true, "KV2501", "Katalog 2025"},
      {"KV2501", -1, 0, false, "", "before"},  // cancelled
  };
  for (const auto& c : kCases) {
    vAnswer = c.vAnswer;
    QString lVersion = c.vPreset, lTitle = "before";
    EXPECT_EQ(Selector().Select(vData, lVersion, lTitle), c.vResult) << c.vPreset << c.vAnswer;
    EXPECT_EQ(vTitles, (QStringList{"Katalog 2025", "Katalog 2026"}));
    EXPECT_EQ(vPreset, c.vShownPreset) << c.vPreset;
    EXPECT_EQ(lVersion, c.vVersion);
    EXPECT_EQ(lTitle, c.vTitle);
  }
  EXPECT_EQ(vCaptions, (QStringList{"Katalogauswahl", "OK", "Abbrechen"}));
}

TEST_F(CatalogReleaseSelectorTest, TheUpdateToolListsFoldersWithDatabases) {
  ASSERT_TRUE(QDir().mkpath(vData + "kv2501/DB"));
  ASSERT_TRUE(QDir().mkpath(vData + "Conf/DB"));
  ASSERT_TRUE(QDir().mkpath(vData + "NoDB"));
  QStringList lList;
  EXPECT_TRUE(TLMRCatalogReleaseSelector().BuildUpdateReleaseList(vData, lList));
  EXPECT_EQ(lList, QStringList{"KV2501=kv2501"});
}

}  // namespace
