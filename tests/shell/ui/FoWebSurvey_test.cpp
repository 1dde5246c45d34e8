// The survey window on the demo's survey page in the offscreen browser: a
// real form submit reaches the local server, mail goes to a recording
// launcher, the links close, the form state is saved; and the offer around
// it writes the user's settings.
#include "shell/ui/FoWebSurvey.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "../../foundation/ui/WebEngineAsan.h"
#include "LogCapture.h"
#include "ModalHelper.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "TransferTestSupport.h"
#include "demo/DemoLayout.h"
#include "demo/DemoSettings.h"
#include "demo/DemoSurvey.h"
#include "foundation/db/URLController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/FoMessageBox.h"

using transfertest::Q;

namespace {

// How long a command of the page may take to show its effect: the page
// talks to the window asynchronously, and a loaded machine is slow.
constexpr int kSurveyLimitMs = 60000;

// Processes events until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& pCondition, int pMs = 20000) {
  QDeadlineTimer lDeadline(pMs);
  while (!pCondition() && !lDeadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Asked once more after the loop, so a condition met by the last events before the deadline
  // still counts.
  return pCondition();
}

// Runs pAction once the survey window runs modally. Its commands end
// asynchronously, so the window gets a minute to close before the test
// fails and closes it.
void AtSurvey(std::function<void(TFoWebSurvey*)> pAction) {
  auto* lTimer = new QTimer();
  QObject::connect(lTimer, &QTimer::timeout, [lTimer, pAction] {
    // The cast gives null while no modal widget is up or another kind of dialog is on top, and the
    // timer then looks again 10 ms later.
    auto* lWindow = qobject_cast<TFoWebSurvey*>(QApplication::activeModalWidget());
    if (!lWindow) return;
    // Stopped before the action runs: an action may process events itself through WaitFor, and a
    // timer still running would start it a second time.
    lTimer->stop();
    lTimer->deleteLater();
    // The window normally dies long before the minute is over. The guard is null by then, and the
    // late shot does nothing.
    QPointer<TFoWebSurvey> lGuard(lWindow);
    // Set before pAction, so the limit also covers the time the action itself spends waiting.
    QTimer::singleShot(kSurveyLimitMs, [lGuard] {
      if (!lGuard || !lGuard->isVisible()) return;
      ADD_FAILURE() << "the survey window was still open";
      lGuard->reject();
    });
    pAction(lWindow);
  });
  lTimer->start(10);
}

// Returns at once; the page runs the script later. A caller that needs the effect has to wait for
// it, for example with WaitFor on a log line.
void RunScript(TFoWebSurvey* pWindow, const QString& pScript) {
  pWindow->WebBrowser()->page()->runJavaScript(pScript);
}

// Fills in the form without sending it; the tests append the click that does. The remark contains
// &, / and blanks, characters that would damage a form body or a mail link if they were not
// escaped.
const QString kAnswer = QStringLiteral(
    "document.querySelector('input[value=weekly]').click();"
    "document.querySelector('input[value=no]').click();"
    "document.querySelector('textarea').value = 'Bitte weiter als Download & mit Preisen / ohne DVD';");

// Each test gets its own temporary folder with the demo's survey page and a local server as the
// target of the post. Run drives one window from opening to closing and returns the flag that
// StartSurvey sets.
class FoWebSurveyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    transfertest::ResetTransferState();
    ASSERT_TRUE(vDir.isValid());
    TDemoContext lCtx(vDir.filePath(QStringLiteral("demo")), TDemoOptions());
    ASSERT_TRUE(DemoWriteSurvey(lCtx)) << lCtx.error().toStdString();
    vPage = lCtx.layout.release(QStringLiteral("Survey/page.htm"));
    vData = lCtx.layout.releaseDir + QLatin1Char('/');
    // The handler reads vStatus when a request arrives, so a test can choose the answer before it
    // calls Run.
    vServer = std::make_unique<testsupport::TTestHttpServer>([this](const testsupport::THttpRequest&) {
      return testsupport::THttpReply::Text(vStatus, vStatus == 200 ? "OK" : "Internal Server Error", "danke");
    });
    ASSERT_TRUE(vServer->Start());
    vTarget = Q(vServer->Url("/callhome"));
  }
  void TearDown() override {
    // The handler uses members of the fixture, so the server is stopped while they still exist.
    vServer->Stop();
    transfertest::ResetTransferState();
  }

  // A survey window that records mails instead of starting a mail client.
  std::unique_ptr<TFoWebSurvey> NewWindow() {
    auto lWindow = std::make_unique<TFoWebSurvey>(nullptr);
    TMailLauncher lLauncher;
    // An empty path means that no mail program was found, which leaves OpenURL as the only way
    // out. RunProgram fails the test if it is called all the same.
    lLauncher.FindProgram = [](const QString&) { return QString(); };
    lLauncher.RunProgram = [](const QString&, const QStringList&) {
      ADD_FAILURE() << "no program may start";
      return false;
    };
    // Returning true reports the mail as handed over, so the window goes on as after a real
    // launch.
    lLauncher.OpenURL = [this](const QUrl& pURL) {
      vMails << pURL;
      return true;
    };
    lWindow->SetMailLauncher(lLauncher);
    lWindow->SetSurveyMailAddress(QString::fromLatin1(kDemoSurveyMailAddress));
    return lWindow;
  }

  // The survey on the demo page with pAction on the running window; whether it was sent.
  bool Run(std::function<void(TFoWebSurvey*)> pAction) {
    auto lWindow = NewWindow();
    bool lDone = false;
    // Queued first, because StartSurvey returns only after the window has closed.
    AtSurvey(pAction);
    lWindow->StartSurvey(QStringLiteral("TQ 55 Umfrage"), vPage, lDone, vTarget, QByteArray());
    return lDone;
  }

  // Declared first and so destroyed last: the log is captured for as long as the other members
  // live.
  TLogCapture vLog;
  QTemporaryDir vDir;
  QString vPage;
  QString vData;  // the release's data folder
  int vStatus = 200;
  std::unique_ptr<testsupport::TTestHttpServer> vServer;
  QString vTarget;
  QList<QUrl> vMails;
};

// The answers the page encoded into its result.
QString DecodedAnswers(const QString& pResult) {
  // Drops the 12 characters of the prefix without checking them, so callers test for it first. The
  // percent escapes go before the Base64 step: in "%3D" Qt's decoder would skip the % and take 3
  // and D as data instead of seeing "=".
  const QString lRaw =
      QUrl::fromPercentEncoding(pResult.mid(QStringLiteral("TQ55_Survey_").size()).toLatin1());
  return QString::fromUtf8(QByteArray::fromBase64(lRaw.toLatin1()));
}

TEST_F(FoWebSurveyTest, AFormSubmitReachesTheServerAndClosesTheWindow) {
  EXPECT_TRUE(Run([](TFoWebSurvey* pWindow) {
    EXPECT_EQ(pWindow->windowTitle(), QStringLiteral("TQ 55 Umfrage"));
    EXPECT_TRUE(
        pWindow->WebBrowser()->url().toString().endsWith(QStringLiteral("page.htm?param=&surveydata=")));
    // Answers and click go in one script, so the form is filled before it is submitted.
    RunScript(pWindow, kAnswer + QStringLiteral("document.getElementById('btSubmit').click();"));
  }));
  const auto lRequests = vServer->Requests();
  // Stops the test here if the count is wrong, since the lines below access element 0.
  ASSERT_EQ(lRequests.size(), 1u);
  EXPECT_EQ(lRequests[0].vMethod, "POST");
  EXPECT_EQ(lRequests[0].vTarget, "/callhome");
  EXPECT_EQ(lRequests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  const QString lBody = Q(lRequests[0].vBody);
  ASSERT_TRUE(lBody.startsWith(QStringLiteral("resource=TQ55_Survey_"))) << lBody.toStdString();
  ASSERT_TRUE(lBody.endsWith(QStringLiteral("&interfaceuserid=TQ55"))) << lBody.toStdString();
  // Cuts out what lies between "resource=" (9 characters) and "&interfaceuserid=TQ55" (21), so a
  // body of 100 characters would leave 70.
  const QString lResult = lBody.mid(9, lBody.size() - 9 - QStringLiteral("&interfaceuserid=TQ55").size());
  EXPECT_EQ(DecodedAnswers(lResult),
            QStringLiteral("{\"frequency\":\"weekly\",\"dvd\":\"no\","
                           "\"remarks\":\"Bitte weiter als Download & mit Preisen / ohne DVD\"}"));
  EXPECT_TRUE(vMails.isEmpty());
  EXPECT_TRUE(vLog.Has(QStringLiteral("Survey\tsubmit\tOK")));
}

TEST_F(FoWebSurveyTest, AFailedPostLeavesTheWindowOpen) {
  vStatus = 500;
  EXPECT_FALSE(Run([this](TFoWebSurvey* pWindow) {
    RunScript(pWindow, kAnswer + QStringLiteral("document.getElementById('btSubmit').click();"));
    // The server's answer comes asynchronously, so the log line is the sign that the post has
    // failed. A failing ASSERT leaves only this lambda; the window then stays open until the limit
    // in AtSurvey closes it.
    ASSERT_TRUE(WaitFor([this] { return vLog.Has(QStringLiteral("Survey\tsubmit\tNOK")); }));
    EXPECT_TRUE(pWindow->isVisible());
    // After a failed post the window stays, so the test closes it through the end link, which does
    // not count as sent.
    RunScript(pWindow, QStringLiteral("document.getElementById('lnEnd').click();"));
  }));
  EXPECT_EQ(vServer->RequestCount(), 1);
}

TEST_F(FoWebSurveyTest, MailSendsTheResultToTheSurveyAddress) {
  EXPECT_TRUE(Run([](TFoWebSurvey* pWindow) {
    RunScript(pWindow, kAnswer + QStringLiteral("document.getElementById('btMail').click();"));
  }));
  ASSERT_EQ(vMails.size(), 1);
  EXPECT_EQ(vMails[0].scheme(), QStringLiteral("mailto"));
  EXPECT_EQ(vMails[0].path(), QString::fromLatin1(kDemoSurveyMailAddress));
  const QUrlQuery lQuery(vMails[0]);
  EXPECT_EQ(lQuery.queryItemValue(QStringLiteral("Subject")), QStringLiteral("Survey"));
  // FullyDecoded removes the escaping of the mailto link; DecodedAnswers then deals with the
  // encoding of the result itself.
  const QString lBody = lQuery.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded);
  EXPECT_TRUE(lBody.startsWith(QStringLiteral("TQ55_Survey_")));
  EXPECT_TRUE(DecodedAnswers(lBody).contains(QStringLiteral("\"frequency\":\"weekly\"")));
  EXPECT_EQ(vServer->RequestCount(), 0);
}

TEST_F(FoWebSurveyTest, TheLinksAndAScriptedLocationClose) {
  struct Case {
    const char* vWhat;
    const char* vScript;
    bool vSent;
  };
  // Printing counts as sent although neither the server nor the mail launcher hears of it; the two
  // ways to end do not. The last target is written in capitals and must close the window as well.
  const Case kCases[] = {
      {"print link", "document.getElementById('lnPrint').click();", true},
      {"end link", "document.getElementById('lnEnd').click();", false},
      {"a script going to end_survey", "window.location.href = 'END_SURVEY';", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(Run([&c](TFoWebSurvey* pWindow) { RunScript(pWindow, QString::fromLatin1(c.vScript)); }),
              c.vSent)
        << c.vWhat;
  }
  EXPECT_EQ(vServer->RequestCount(), 0);
  EXPECT_TRUE(vMails.isEmpty());
}

TEST_F(FoWebSurveyTest, SaveFormStateWritesThePageWithTheAnswersBesideItsFiles) {
  const QString lTarget = vDir.filePath(QStringLiteral("Eigene/Umfrage Zwischenstand.html"));
  ASSERT_TRUE(QDir().mkpath(vDir.filePath(QStringLiteral("Eigene"))));
  EXPECT_FALSE(Run([&](TFoWebSurvey* pWindow) {
    // The longer limit replaces the usual five seconds, because the dialog opens only after the
    // page's click has reached the window.
    WhenModal<QFileDialog>(
        [&](QFileDialog* pDialog) {
          pDialog->selectFile(lTarget);
          static_cast<QDialog*>(pDialog)->accept();  // QFileDialog::accept is protected
        },
        kSurveyLimitMs);
    RunScript(pWindow, kAnswer + QStringLiteral("document.getElementById('btSave').click();"));
    ASSERT_TRUE(WaitFor([&] { return vLog.Has(QStringLiteral("Survey\tform state saved\t") + lTarget); }));
    EXPECT_TRUE(pWindow->isVisible());
    RunScript(pWindow, QStringLiteral("document.getElementById('lnEnd').click();"));
  }));
  const QString lSaved = QString::fromLatin1(testsupport::readFile(lTarget));
  // The answers are stored as percent-encoded JSON in a field of the page: %7B%22 stands for {"
  // and %3A for the colon.
  EXPECT_TRUE(lSaved.contains(QStringLiteral(
      "id=\"savedformstate\" name=\"savedformstate\" value=\"%7B%22frequency%22%3A%22weekly%22")))
      << lSaved.toStdString();
  // The style sheet has to be copied along, or the saved page would lose its look in the new
  // folder.
  EXPECT_EQ(testsupport::readFile(vDir.filePath(QStringLiteral("Eigene/style.css"))),
            testsupport::readFile(QFileInfo(vPage).absoluteDir().filePath(QStringLiteral("style.css"))));
}

TEST_F(FoWebSurveyTest, WithoutThePageNothingIsShown) {
  auto lWindow = NewWindow();
  // Starts as true to show that StartSurvey leaves the flag alone when the page does not exist. No
  // watch is needed, since the call returns without opening the window.
  bool lDone = true;
  lWindow->StartSurvey(QStringLiteral("TQ 55 Umfrage"), vDir.filePath(QStringLiteral("missing.htm")), lDone,
                       vTarget, QByteArray());
  EXPECT_TRUE(lDone);
  EXPECT_FALSE(lWindow->isVisible());
  // The target is stored even though the survey does not start.
  EXPECT_EQ(lWindow->vSurveyDataTarget, vTarget);
}

TEST_F(FoWebSurveyTest, Screenshot) {
  Run([](TFoWebSurvey* pWindow) {
    // Taken once the browser has drawn the page's header.
    QImage lShot;
    // The page is drawn some time after the window appears, so the picture is taken again until
    // the header's colour shows at (20, 20). EXPECT lets the test go on after a timeout, so the
    // last picture is still saved and the window closed.
    EXPECT_TRUE(WaitFor([&] {
      lShot = pWindow->grab().toImage();
      return lShot.pixelColor(20, 20) == QColor(0x1F, 0x3A, 0x5F);
    }));
    EXPECT_TRUE(lShot.save(testsupport::artefactDir() + QStringLiteral("/FoWebSurvey.png")));
    RunScript(pWindow, QStringLiteral("document.getElementById('lnEnd').click();"));
  });
}

// The catalogue window's offer on a composition root over the demo's
// program and survey, whose release settings switch the offer on.
TEST_F(FoWebSurveyTest, TheOfferWritesTheOutcome) {
  // The same folder as in SetUp, so the program settings join the survey page already written
  // there.
  TDemoContext lCtx(vDir.filePath(QStringLiteral("demo")), TDemoOptions());
  ASSERT_TRUE(DemoWriteProgramSettings(lCtx)) << lCtx.error().toStdString();
  auto lBasedata = TScratchBaseDataController::InFolder(vDir.path(), lCtx.layout.programDir,
                                                        QString::fromLatin1(kDemoRelease));
  ASSERT_NE(lBasedata, nullptr);
  lBasedata->URLData()->AddURL(QStringLiteral("OnlineImageDBURL2"), vTarget);
  const QString lIni = vDir.filePath(QStringLiteral("DSettings.ini"));
  const QString lUser = vDir.filePath(QStringLiteral("Userdata.ini"));
  ASSERT_TRUE(testsupport::writeFile(lIni, "[Survey]\r\nAutoShow=1\r\nFile=Survey\\page.htm\r\n"));
  ASSERT_TRUE(testsupport::writeFile(lUser, ""));
  TLMRSettingsController& lSettings = *lBasedata->SettingsController();
  ASSERT_TRUE(lSettings.AddIniFile(lIni, shcDataIni, true));
  ASSERT_TRUE(lSettings.AddIniFile(lUser, shcUserdata, false));
  const TWebSurveyContext lContext = TWebSurveyContext::Of(*lBasedata);
  EXPECT_EQ(lContext.vDataPath, vData);
  EXPECT_EQ(lContext.vTargetURL, vTarget);
  // The default "-" tells a key that was never written from one with an empty value.
  const auto lUserValue = [&](const char* pKey) {
    return lSettings.GetValueFrom(shcUserdata, QLatin1String(pKey), QStringLiteral("-"));
  };

  // Offered and put off: no survey, today's day written.
  QString lQuestion;
  WhenModal<TFoMessageBox>([&](TFoMessageBox* pBox) {
    lQuestion = pBox->windowTitle() + QLatin1Char('|') + pBox->btButton1->text() + QLatin1Char('|') +
                pBox->btButton2->text();
    // The second button is "Später": the day of the offer is noted, but the survey does not count
    // as done.
    pBox->btButton2->click();
  });
  ShowSurvey(nullptr, *lBasedata, true);
  EXPECT_EQ(lQuestion, QStringLiteral("TQ 55 Umfrage|Ja|Später"));
  EXPECT_EQ(lUserValue("AutoSurvey/ShownAt"), QString::number(SurveyDateNumber(QDate::currentDate())));
  EXPECT_EQ(lUserValue("AutoSurvey/Done"), QStringLiteral("-"));

  // Started by hand and printed: counted as sent, with thanks.
  QString lThanks;
  AtSurvey([&](TFoWebSurvey* pWindow) {
    // Set before the print click, because the thanks appear only once the survey window has
    // closed. Until then the survey window is the active modal widget, the cast gives null and the
    // watch keeps looking.
    WhenModal<TFoMessageBox>(
        [&](TFoMessageBox* pBox) {
          lThanks = pBox->LaMessage->text() + QLatin1Char('|') + pBox->btButton1->text();
          pBox->btButton1->click();
        },
        kSurveyLimitMs);
    RunScript(pWindow, QStringLiteral("document.getElementById('lnPrint').click();"));
  });
  ShowSurvey(nullptr, *lBasedata, false);
  EXPECT_EQ(lThanks, QStringLiteral("Vielen Dank, daß Sie an der Umfrage teilgenommen haben.|Schließen"));
  EXPECT_EQ(lUserValue("AutoSurvey/Done"), QStringLiteral("1"));
}

}  // namespace
