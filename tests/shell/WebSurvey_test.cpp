// The survey's rules without its window: when it is due, what each outcome
// of the offer writes, the page's commands and result text, and saving the
// form state.
#include "shell/WebSurvey.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/settings/SettingsController.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

TEST(WebSurveyTest, TheDueRule) {
  struct Case {
    const char* vWhat;
    const char* vAutoShow;
    const char* vEndDate;
    const char* vShownAt;
    const char* vDone;
    QDate vToday;
    bool vDue;
  };
  const QDate k1stMarch(2025, 3, 1);
  const Case kCases[] = {
      {"switched off (the default)", "0", "0", "", "0", k1stMarch, false},
      {"switched on, never shown", "1", "0", "", "0", k1stMarch, true},
      {"AutoShow must be exactly 1", "yes", "0", "", "0", k1stMarch, false},
      {"already sent", "1", "0", "", "1", k1stMarch, false},
      {"end date 0 counts as today", "1", "0", "", "0", QDate(2031, 7, 15), true},
      {"end date no date counts as today", "1", "bald", "", "0", k1stMarch, true},
      {"end date today", "1", "20250301", "", "0", k1stMarch, true},
      {"end date passed", "1", "20250228", "", "0", k1stMarch, false},
      {"shown on the 28th, due on the 1st", "1", "0", "20250228", "0", k1stMarch, true},
      {"six days within a month", "1", "0", "20250310", "0", QDate(2025, 3, 16), false},
      {"seven days within a month", "1", "0", "20250310", "0", QDate(2025, 3, 17), true},
      {"shown today", "1", "0", "20250301", "0", k1stMarch, false},
      {"an unreadable day counts as never shown", "1", "0", "gestern", "0", k1stMarch, true},
      {"a number that is no day counts as never shown", "1", "0", "20250230", "0", k1stMarch, true},
  };
  for (const Case& c : kCases) {
    TSurveySettings lSettings;
    lSettings.vAutoShow = QLatin1String(c.vAutoShow);
    lSettings.vEndDate = QLatin1String(c.vEndDate);
    lSettings.vShownAt = QLatin1String(c.vShownAt);
    lSettings.vDone = QLatin1String(c.vDone);
    EXPECT_EQ(SurveyIsDue(lSettings, c.vToday), c.vDue) << c.vWhat;
  }
  EXPECT_EQ(SurveyDateNumber(QDate(2025, 3, 1)), 20250301);
  EXPECT_EQ(SurveyDateFromText(QStringLiteral(" 20241231 ")), QDate(2024, 12, 31));
  EXPECT_FALSE(SurveyDateFromText(QStringLiteral("0")).isValid());
}

// A release with its data settings and a user whose settings start empty.
class SurveyOfferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vData = vDir.filePath(QStringLiteral("Data/KV2501/"));
    ASSERT_TRUE(writeFile(vData + QStringLiteral("Survey/page.htm"), "<html></html>"));
    ASSERT_TRUE(writeFile(vDir.filePath(QStringLiteral("Data/outside.htm")), "<html></html>"));
  }

  // The outcome of one offer.
  struct TOutcome {
    bool vAsked = false;
    QString vRunPage;
    QString vRunTarget;
    QString vRunMail;
    bool vThanked = false;
    QString vShownAt;
    QString vDone;
  };

  TOutcome Offer(const QByteArray& pDataSettings, bool pAutoStart, bool pYes, bool pSent,
                 const QString& pTarget = QStringLiteral("http://127.0.0.1:9/callhome"),
                 const QByteArray& pUserSettings = QByteArray()) {
    const QString lIni = vDir.filePath(QStringLiteral("DSettings%1.ini").arg(++vRun));
    const QString lUser = vDir.filePath(QStringLiteral("Userdata%1.ini").arg(vRun));
    EXPECT_TRUE(writeFile(lIni, pDataSettings));
    EXPECT_TRUE(writeFile(lUser, pUserSettings));
    TLMRSettingsController lSettings;
    EXPECT_TRUE(lSettings.AddIniFile(lIni, shcDataIni, true));
    EXPECT_TRUE(lSettings.AddIniFile(lUser, shcUserdata, false));

    TOutcome lOutcome;
    TSurveyOfferUI lUI;
    lUI.AskForSurvey = [&] {
      lOutcome.vAsked = true;
      return pYes;
    };
    lUI.RunSurvey = [&](const QString& pPage, const QString& pTargetURL, const QString& pMail, bool& pDone) {
      lOutcome.vRunPage = pPage;
      lOutcome.vRunTarget = pTargetURL;
      lOutcome.vRunMail = pMail;
      pDone = pSent;
    };
    lUI.ShowSurveyDone = [&] { lOutcome.vThanked = true; };
    TWebSurveyOffer(&lSettings, vData, pTarget).ShowSurvey(pAutoStart, QDate(2025, 3, 1), lUI);
    lOutcome.vShownAt =
        lSettings.GetValueFrom(shcUserdata, QStringLiteral("AutoSurvey/ShownAt"), QStringLiteral("-"));
    lOutcome.vDone =
        lSettings.GetValueFrom(shcUserdata, QStringLiteral("AutoSurvey/Done"), QStringLiteral("-"));
    return lOutcome;
  }

  QTemporaryDir vDir;
  QString vData;
  int vRun = 0;
};

const QByteArray kSwitchedOn =
    "[Survey]\r\nAutoShow=1\r\nFile=Survey\\page.htm\r\nMailAddress=umfrage@korvane.example\r\n";

TEST_F(SurveyOfferTest, SettingsWrittenPerOutcome) {
  struct Case {
    const char* vWhat;
    QByteArray vData;
    bool vAutoStart;
    bool vYes;
    bool vSent;
    const char* vTarget;
    QByteArray vUser;
    bool vAsked;
    bool vRun;
    const char* vShownAt;
    const char* vDone;
  };
  const char* kTarget = "http://127.0.0.1:9/callhome";
  const Case kCases[] = {
      {"AutoShow missing", "[Survey]\r\nFile=Survey\\page.htm\r\n", true, true, true, kTarget, "", false,
       false, "-", "-"},
      {"declined", kSwitchedOn, true, false, true, kTarget, "", true, false, "20250301", "-"},
      {"sent", kSwitchedOn, true, true, true, kTarget, "", true, true, "-", "1"},
      {"closed without sending", kSwitchedOn, true, true, false, kTarget, "", true, true, "20250301", "-"},
      {"page file missing", "[Survey]\r\nAutoShow=1\r\nFile=Survey\\missing.htm\r\n", true, true, true,
       kTarget, "", true, false, "-", "-"},
      {"Survey/File missing", "[Survey]\r\nAutoShow=1\r\n", true, true, true, kTarget, "", true, false, "-",
       "-"},
      {"target missing", kSwitchedOn, true, true, true, "", "", true, false, "-", "-"},
      {"a page outside the data folder", "[Survey]\r\nAutoShow=1\r\nFile=..\\outside.htm\r\n", true, true,
       true, kTarget, "", true, false, "-", "-"},
      {"sent before", kSwitchedOn, true, true, true, kTarget, "[AutoSurvey]\r\nDone=1\r\n", false, false, "-",
       "1"},
      {"shown before the month's end", kSwitchedOn, true, true, true, kTarget,
       "[AutoSurvey]\r\nShownAt=20250225\r\n", true, true, "20250225", "1"},
      {"started by hand runs without asking, also switched off", "[Survey]\r\nFile=Survey\\page.htm\r\n",
       false, false, true, kTarget, "[AutoSurvey]\r\nDone=1\r\n", false, true, "-", "1"},
  };
  for (const Case& c : kCases) {
    const TOutcome lOutcome =
        Offer(c.vData, c.vAutoStart, c.vYes, c.vSent, QString::fromLatin1(c.vTarget), c.vUser);
    EXPECT_EQ(lOutcome.vAsked, c.vAsked) << c.vWhat;
    EXPECT_EQ(!lOutcome.vRunPage.isEmpty(), c.vRun) << c.vWhat;
    EXPECT_EQ(lOutcome.vShownAt, QLatin1String(c.vShownAt)) << c.vWhat;
    EXPECT_EQ(lOutcome.vDone, QLatin1String(c.vDone)) << c.vWhat;
    EXPECT_EQ(lOutcome.vThanked, c.vRun && c.vSent) << c.vWhat;
  }
}

TEST_F(SurveyOfferTest, TheSurveyRunsOnThePageWithTheTargetAndTheMailAddress) {
  // The page's name is found without regard to case.
  const TOutcome lOutcome =
      Offer("[Survey]\r\nAutoShow=1\r\nFile=SURVEY\\Page.HTM\r\nMailAddress=u@korvane.example\r\n", true,
            true, false);
  EXPECT_EQ(lOutcome.vRunPage, vData + QStringLiteral("Survey/page.htm"));
  EXPECT_EQ(lOutcome.vRunTarget, QStringLiteral("http://127.0.0.1:9/callhome"));
  EXPECT_EQ(lOutcome.vRunMail, QStringLiteral("u@korvane.example"));
}

TEST(WebSurveyTest, CommandsAreTheLastSegmentOfTheAddress) {
  struct Case {
    const char* vURL;
    TSurveyCommand vCommand;
  };
  const Case kCases[] = {
      {"file:///home/kunde/Survey/submit_survey", scSubmitSurvey},
      {"file:///home/kunde/Survey/mail_survey?x=1", scMailSurvey},
      {"file:///home/kunde/Survey/Print_Survey#oben", scPrintSurvey},
      {"C:\\Katalog\\Survey\\END_SURVEY", scEndSurvey},
      {"file:///C:/Katalog/Survey%5Csave_formstate", scSaveFormState},
      {"save_formstate", scSaveFormState},
      {"http://127.0.0.1/a/end_survey", scEndSurvey},
      {"file:///home/kunde/Survey/page.htm?param=&surveydata=", scNone},
      {"file:///home/kunde/Survey/submit_survey.htm", scNone},
      {"file:///home/kunde/end_survey/page.htm", scNone},
      {"about:blank", scNone},
      {"", scNone},
  };
  for (const Case& c : kCases) EXPECT_EQ(SurveyCommandFromURL(QLatin1String(c.vURL)), c.vCommand) << c.vURL;
}

TEST(WebSurveyTest, TheResultTextOfThePostedForm) {
  struct Case {
    QByteArray vPosted;
    const char* vRaw;
    const char* vResult;
  };
  const Case kCases[] = {
      {"survey_result=eyJh%2FIjoiYiJ9+x", "eyJh%2FIjoiYiJ9+x", "TQ55_Survey_eyJh%2FIjoiYiJ9-x"},
      {"survey_result=a/b+c/d", "a/b+c/d", "TQ55_Survey_a_b-c_d"},
      {"q1=weekly&survey_result=x", "q1=weekly&survey_result=x", "TQ55_Survey_q1=weekly&survey_result=x"},
      {"survey_result=", "", "TQ55_Survey_"},
  };
  for (const Case& c : kCases) {
    const QString lRaw = SurveyRawText(c.vPosted);
    EXPECT_EQ(lRaw, QLatin1String(c.vRaw)) << c.vPosted.constData();
    EXPECT_EQ(SurveyResultText(lRaw), QLatin1String(c.vResult)) << c.vPosted.constData();
  }
  // Posted bytes are read in the 8-bit code page.
  EXPECT_EQ(SurveyRawText("survey_result=\xE4"), QStringLiteral("ä"));
  EXPECT_EQ(SurveySubmitData(QStringLiteral("TQ55_Survey_a_b-c")),
            QByteArray("resource=TQ55_Survey_a_b-c&interfaceuserid=TQ55"));
}

TEST(WebSurveyTest, TheFormStateGoesEscapedIntoEveryEmptyStateInput) {
  const QByteArray lPage =
      "<html><body>Gr\xFC\xDF"
      "e\n"
      "<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\" value=\"\">\n"
      "<INPUT NAME='savedformstate' value='' ID='savedformstate' TYPE='HIDDEN'/>\n"
      "<input type=hidden id=savedformstate name=savedformstate value>\n"
      "<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\" value=\"alt\">\n"
      "<input type=\"text\" id=\"savedformstate\" name=\"savedformstate\" value=\"\">\n"
      "<input type=\"hidden\" id=\"other\" name=\"savedformstate\" value=\"\">\n"
      "<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\">\n"
      "</body></html>";
  const QByteArray lFilled =
      FillSavedFormState(lPage, QStringLiteral("savedformstate=a\"b<c>&d'e ü savedformstate=f"));
  const QByteArray lValue = "value=\"a&quot;b&lt;c&gt;&amp;d&#39;e &#252; savedformstate=f\"";
  EXPECT_EQ(lFilled,
            QByteArray("<html><body>Gr\xFC\xDF"
                       "e\n"
                       "<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\" " +
                       lValue +
                       ">\n"
                       "<INPUT NAME='savedformstate' " +
                       lValue +
                       " ID='savedformstate' TYPE='HIDDEN'/>\n"
                       "<input type=hidden id=savedformstate name=savedformstate " +
                       lValue +
                       ">\n"
                       "<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\" value=\"alt\">\n"
                       "<input type=\"text\" id=\"savedformstate\" name=\"savedformstate\" value=\"\">\n"
                       "<input type=\"hidden\" id=\"other\" name=\"savedformstate\" value=\"\">\n"
                       "<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\">\n"
                       "</body></html>"));
}

TEST(WebSurveyTest, SavingTheFormStateCopiesThePagesOtherFilesOnce) {
  TLogCapture lLog;
  QTemporaryDir lDir;
  const QString lSurvey = lDir.filePath(QStringLiteral("Data/Survey/"));
  const QString lPage = lSurvey + QStringLiteral("page.htm");
  ASSERT_TRUE(
      writeFile(lPage, "<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\" value=\"\">"));
  ASSERT_TRUE(writeFile(lSurvey + QStringLiteral("style.css"), "body {}"));
  ASSERT_TRUE(writeFile(lSurvey + QStringLiteral("logo.png"), "PNG"));
  ASSERT_TRUE(writeFile(lSurvey + QStringLiteral(".hidden"), "no"));
  ASSERT_TRUE(writeFile(lSurvey + QStringLiteral("Bilder/pic.png"), "in a folder"));
  const QString lTarget = lDir.filePath(QStringLiteral("Home/Meine Umfrage.html"));
  // A style sheet of the user's own is kept.
  ASSERT_TRUE(writeFile(lDir.filePath(QStringLiteral("Home/style.css")), "mine"));

  ASSERT_TRUE(SaveSurveyFormState(lPage, QStringLiteral("savedformstate=%7B%22a%22%3A1%7D"), lTarget));
  EXPECT_EQ(readFile(lTarget),
            QByteArray("<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\" "
                       "value=\"%7B%22a%22%3A1%7D\">"));
  EXPECT_EQ(QDir(lDir.filePath(QStringLiteral("Home"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
            QStringList({"Meine Umfrage.html", "logo.png", "style.css"}));
  EXPECT_EQ(readFile(lDir.filePath(QStringLiteral("Home/style.css"))), QByteArray("mine"));
  EXPECT_EQ(readFile(lDir.filePath(QStringLiteral("Home/logo.png"))), QByteArray("PNG"));

  // Saving again into the same folder copies nothing anew.
  ASSERT_TRUE(writeFile(lDir.filePath(QStringLiteral("Home/logo.png")), "changed by the user"));
  ASSERT_TRUE(SaveSurveyFormState(lPage, QStringLiteral("savedformstate=2"),
                                  lDir.filePath(QStringLiteral("Home/zweiter Stand.html"))));
  EXPECT_EQ(readFile(lDir.filePath(QStringLiteral("Home/logo.png"))), QByteArray("changed by the user"));
  EXPECT_EQ(readFile(lDir.filePath(QStringLiteral("Home/style.css"))), QByteArray("mine"));

  // Saved beside the page itself: only the new file appears.
  ASSERT_TRUE(SaveSurveyFormState(lPage, QStringLiteral("3"), lSurvey + QStringLiteral("stand.htm")));
  EXPECT_EQ(readFile(lPage),
            QByteArray("<input type=\"hidden\" id=\"savedformstate\" name=\"savedformstate\" value=\"\">"));

  // A target that cannot be written, or a missing page, gives false.
  EXPECT_FALSE(
      SaveSurveyFormState(lPage, QStringLiteral("x"), lDir.filePath(QStringLiteral("no/such/x.html"))));
  EXPECT_FALSE(SaveSurveyFormState(lSurvey + QStringLiteral("missing.htm"), QStringLiteral("x"),
                                   lDir.filePath(QStringLiteral("Home/y.html"))));
  EXPECT_FALSE(QFile::exists(lDir.filePath(QStringLiteral("Home/y.html"))));
  EXPECT_TRUE(lLog.HasStart(QStringLiteral("Survey\tform state\tnot written\t")));
}

}  // namespace
