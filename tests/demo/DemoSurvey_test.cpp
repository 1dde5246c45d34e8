// The demo's survey: the page the release settings name, its commands and
// the state input, and the offer left off.
#include "demo/DemoSurvey.h"

#include "DemoTestSupport.h"
#include "foundation/text/Codepage.h"

using namespace demotest;

TEST(DemoSurvey, TheReleaseNamesThePageAndLeavesTheOfferOff) {
  const TDemoLayout& tL = installation();
  const TIni tData = readIni(tL.release(QStringLiteral("Settings/DSettings.ini")));
  // value() gives an empty text for a missing section or key, so a lost setting shows as a failed
  // comparison.
  EXPECT_EQ(tData.value("Survey").value("File"), QString::fromLatin1(kDemoSurveyFile));
  EXPECT_EQ(tData.value("Survey").value("AutoShow"), QStringLiteral("0"));
  EXPECT_EQ(tData.value("Survey").value("MailAddress"), QString::fromLatin1(kDemoSurveyMailAddress));

  // The setting is a path of the data, relative to the release folder, so localPath() turns any
  // backslashes into slashes.
  const QString tPage = localPath(tL.releaseDir, QString::fromLatin1(kDemoSurveyFile));
  const QString tText = Codepage::DecodeWindows1252(testsupport::readFile(tPage));
  ASSERT_FALSE(tText.isEmpty()) << tPage.toStdString();
  EXPECT_TRUE(tText.contains(QStringLiteral("charset=\"windows-1252\"")));
  EXPECT_TRUE(tText.contains(QStringLiteral("wöchentlich")));
  // The attributes are searched for as literal text. A page with the same meaning but other
  // quotes, or a hidden input with reordered attributes, would fail.
  for (const char* tCommand :
       {"action=\"submit_survey\"", "formaction=\"mail_survey\"", "action=\"save_formstate\"",
        "href=\"print_survey\"", "href=\"end_survey\"", "name=\"survey_result\"",
        "<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\" value=\"\">",
        "href=\"style.css\""})
    EXPECT_TRUE(tText.contains(QLatin1String(tCommand))) << tCommand;
  // The style sheet is looked for beside the page, where the browser resolves the relative link.
  EXPECT_TRUE(QFileInfo(QFileInfo(tPage).absoluteDir().filePath(QStringLiteral("style.css"))).isFile());
}
