/*
 * Checks the list that maps keys to URLs and the controller in front of it. The list is filled
 * from database tables, from another list or entry by entry. The controller looks a key up, passes
 * the stored text through an expansion callback and returns the result. Showing a page takes
 * another path: the URL is checked first and only then given to an opener function that is set
 * statically for the whole class.
 */
#include "foundation/db/URLController.h"

#include "DBTestSupport.h"
#include "foundation/text/SWVarsController.h"

namespace {

const QString kURLTable = QStringLiteral("CREATE TABLE URLList (URLID TEXT, URL TEXT);");

// Builds the script for NewDB, one INSERT per pair in the given order, which the test of duplicate
// keys relies on. The values are placed between single quotes as they are, so a key or URL here
// must not contain one.
QString URLRows(const std::vector<std::pair<QString, QString>>& pRows) {
  QString lSQL = kURLTable;
  for (const auto& [lKey, lURL] : pRows)
    lSQL += QStringLiteral("INSERT INTO URLList VALUES ('%1', '%2');").arg(lKey, lURL);
  return lSQL;
}

}  // namespace

class URLControllerTest : public tDBTest {
 protected:
  // The opener is static and outlives the test, while the one set below captures locals by
  // reference. Clearing it here keeps a later test from calling into a dead stack frame, also when
  // an assertion ended the test early.
  void TearDown() override {
    TURLController::SetOpenURLFunction({});
    tDBTest::TearDown();
  }
};

TEST_F(URLControllerTest, KeysIgnoreCaseAndALaterRowWins) {
  auto lDB = NewDB(
      "base.db", URLRows({{"abc", "http://first/"}, {"Other", "http://other/"}, {"ABC", "http://second/"}}));
  TURLData lData;
  ASSERT_TRUE(lData.LoadURLList(lDB.get(), TURLData::kURLTableName));
  // Three rows give two entries, because abc and ABC are the same key.
  EXPECT_EQ(lData.Count(), 2);
  for (const char* lKey : {"abc", "ABC", "aBc"}) EXPECT_EQ(lData.GetURL(lKey), "http://second/");
  EXPECT_EQ(lData.GetURL("missing"), "");
}

TEST_F(URLControllerTest, ReleaseTableMergesOverTheProgramTableWithExpansion) {
  auto lProgram = NewDB("program.db", URLRows({{"UPDATECHECKURLV3", "http://127.0.0.1/old/[*DATALANG*]"},
                                               {"ServiceSupportURL", "http://127.0.0.1/support"}}));
  auto lRelease = NewDB("release.db",
                        URLRows({{"updatecheckurlv3", "http://127.0.0.1/upd?lang=[*DATALANG*]&r=[*REGION*]"},
                                 {"RMAT_NOTIERUNGENURL", "http://127.0.0.1/metal"}}));
  TURLData lData;
  ASSERT_TRUE(lData.LoadURLList(lProgram.get(), "URLList"));
  // The table name is matched without case too. Two program rows and two release rows share the
  // update key, so three entries remain and the release URL wins.
  ASSERT_TRUE(lData.LoadURLList(lRelease.get(), "urllist"));
  EXPECT_EQ(lData.Count(), 3);

  const TSWVarController lVars([](TSWVarName pName, const QString&) -> QString {
    switch (pName) {
      case swvDataLanguage:
        return "DE";
      case swvRegion:
        return "A&B";
      default:
        return {};
    }
  });
  // The controller gets the list by address and the callback refers to lVars, so both must outlive
  // it.
  TURLController lController(
      &lData, [&](const QString& pText, TSWVarEncodeType pEncode) { return lVars.Parse(pText, pEncode); });
  // The region A&B arrives as A%26B; a bare & would start a new query parameter.
  EXPECT_EQ(lController.GetURL("UpdateCheckURLV3"), "http://127.0.0.1/upd?lang=DE&r=A%26B");
  EXPECT_EQ(lController.URL("SERVICESUPPORTURL"), "http://127.0.0.1/support");
  EXPECT_EQ(lController.GetURL("RMAT_NotierungenURL"), "http://127.0.0.1/metal");
  EXPECT_EQ(lController.GetURL("none"), "");

  // Without an expansion function the URL comes back as stored; without a list, nothing.
  lController.SetOnParse({});
  EXPECT_EQ(lController.GetURL("UPDATECHECKURLV3"), "http://127.0.0.1/upd?lang=[*DATALANG*]&r=[*REGION*]");
  EXPECT_EQ(TURLController(nullptr, {}).GetURL("UPDATECHECKURLV3"), "");

  // A copy replaces the list.
  TURLData lCopy;
  lCopy.AddURL("own", "http://own/");
  // Unlike loading a table, which merges, loading from another list drops what was there, so the
  // entry "own" is gone afterwards.
  EXPECT_TRUE(lCopy.LoadURLList(&lData));
  EXPECT_EQ(lCopy.Count(), 3);
  EXPECT_EQ(lCopy.GetURL("own"), "");
}

TEST_F(URLControllerTest, UnreadableTablesFailAndKeepTheList) {
  auto lDB = NewDB("bad.db", "CREATE TABLE Wrong (ID TEXT, URL TEXT); INSERT INTO Wrong VALUES ('a', 'b');");
  TURLData lData;
  lData.AddURL("kept", "http://kept/");
  EXPECT_FALSE(lData.LoadURLList(lDB.get(), "URLList"));
  // The table exists but has a column ID in place of URLID, which must fail without adding its
  // row.
  EXPECT_FALSE(lData.LoadURLList(lDB.get(), "Wrong"));
  EXPECT_FALSE(lData.LoadURLList(nullptr, "URLList"));
  lDB->CloseDatabase();
  EXPECT_FALSE(lData.LoadURLList(lDB.get(), "Wrong"));
  EXPECT_EQ(lData.Count(), 1);
  EXPECT_EQ(lData.GetURL("KEPT"), "http://kept/");
}

TEST_F(URLControllerTest, OnlyWebPagesAreHandedToTheDesktop) {
  TURLController lController(nullptr, {});
  QStringList lOpened;
  bool lOpenerResult = true;
  TURLController::SetOpenURLFunction([&](const QUrl& pURL) {
    lOpened.append(pURL.toString());
    return lOpenerResult;
  });
  struct tCase {
    QString vURL;
    bool vOpened;
  };
  for (const tCase& c : std::vector<tCase>{{"http://127.0.0.1/page?x=1", true},
                                           {" HTTPS://example.invalid/a ", true},
                                           {"file:///etc/passwd", false},
                                           {"/usr/bin/xterm", false},
                                           {"javascript:alert(1)", false},
                                           {"mailto:a@b.invalid", false},
                                           {"smb://server/share", false},
                                           {"http:///nohost", false},
                                           {"", false}}) {
    lOpened.clear();
    EXPECT_EQ(lController.ShowURLExternal(nullptr, c.vURL), c.vOpened) << c.vURL.toStdString();
    // The return value alone would not show whether a refused URL still reached the opener, so the
    // calls are counted as well.
    EXPECT_EQ(lOpened.size(), c.vOpened ? 1 : 0) << c.vURL.toStdString();
  }
  // A failing desktop open is reported, with the URL's query left out of the log.
  TLogCapture lLog;
  lOpenerResult = false;
  EXPECT_FALSE(lController.ShowURLExternal(nullptr, "https://127.0.0.1/sso?token=secret"));
  EXPECT_TRUE(lLog.Contains("ShowURLExternal failed: https://127.0.0.1/sso"));
  EXPECT_FALSE(lLog.Contains("secret"));
  // Without an opener nothing can be shown.
  TURLController::SetOpenURLFunction({});
  EXPECT_FALSE(lController.ShowURLExternal(nullptr, "http://127.0.0.1/"));
}
