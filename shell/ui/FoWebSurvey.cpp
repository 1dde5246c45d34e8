/*
 * Shows a survey page modally and turns the page's moves to command addresses into actions of the
 * window. A command arrives either from the injected script through TSurveyBridge, with its form
 * data, or from the hook on the page's navigation check, without data. Both ways end in
 * RunCommand, which handles one command at a time, notes success in vSurveySent and closes the
 * window with accept(). StartSurvey blocks in exec() meanwhile and then hands vSurveySent to its
 * caller. The free ShowSurvey functions plug this window and the message boxes into a
 * TWebSurveyOffer as callbacks.
 */
#include "shell/ui/FoWebSurvey.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "foundation/db/URLController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/FormTools.h"
#include "foundation/ui/WebBrowserWrapper.h"
#include "shell/WinInetDownload.h"
#include "shell/ui/SaveFileDialog.h"

namespace {

const QString kScriptName = QStringLiteral("lumora-survey-commands");

// Runs beside the page's own scripts, after them: a submit or click the
// page cancelled is left alone. A command before the channel is up waits
// for it.
const char* const kCommandScript = R"(
(function () {
  var commands = ['end_survey', 'mail_survey', 'print_survey', 'submit_survey', 'save_formstate'];
  function isCommand(url) {
    var path = String(url).split(/[?#]/)[0];
    try { path = decodeURIComponent(path); } catch (e) {}
    return commands.indexOf(path.split(/[\/\\]/).pop().toLowerCase()) >= 0;
  }
  var bridge = null, waiting = [];
  function send(url, data, posts) {
    if (bridge) bridge.navigate(url, data, posts);
    else waiting.push([url, data, posts]);
  }
  new QWebChannel(qt.webChannelTransport, function (channel) {
    bridge = channel.objects.survey;
    waiting.forEach(function (w) { bridge.navigate(w[0], w[1], w[2]); });
    waiting = [];
  });
  window.addEventListener('submit', function (e) {
    if (e.defaultPrevented) return;
    var form = e.target, submitter = e.submitter;
    var action = submitter && submitter.hasAttribute('formaction') ? submitter.formAction : form.action;
    if (!isCommand(action)) return;
    var method = submitter && submitter.hasAttribute('formmethod') ? submitter.formMethod : form.method;
    var posts = String(method).toLowerCase() === 'post';
    var data = new URLSearchParams(new FormData(form));
    if (submitter && submitter.name) data.append(submitter.name, submitter.value);
    e.preventDefault();
    send(action, posts ? data.toString() : '', posts);
  }, false);
  window.addEventListener('click', function (e) {
    if (e.defaultPrevented || e.button !== 0) return;
    var link = e.target && e.target.closest ? e.target.closest('a[href]') : null;
    if (!link || !isCommand(link.href)) return;
    e.preventDefault();
    send(link.href, '', false);
  }, false);
})();
)";

}  // namespace

// Passes the script's call on as a signal and does no work itself, so the web channel gets control
// back before the command runs. The form data is ASCII after URL encoding, so the UTF-8 bytes
// equal what the script sent.
void TSurveyBridge::navigate(const QString& pURL, const QString& pPostData, bool pPosts) {
  emit Command(pURL, pPostData.toUtf8(), pPosts);
}

TFoWebSurvey::TFoWebSurvey(QWidget* AOwner)
    : QDialog(AOwner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      vMailLauncher(DefaultMailLauncher()) {
  setObjectName(QStringLiteral("FoWebSurvey"));
  setWindowTitle(QStringLiteral("TQ 55 Umfrage"));
  SetWhiteBackground(this);
  resize(860, 680);

  vWB = new QWebEngineView(this);
  vWB->setObjectName(QStringLiteral("vWB"));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(vWB);

  vWrapper = std::make_unique<TWebBrowserWrapper>(vWB);
  vBridge = new TSurveyBridge(this);
  vChannel = new QWebChannel(this);
  // The name has to match channel.objects.survey in the command script, or the script finds no
  // bridge and its commands go nowhere.
  vChannel->registerObject(QStringLiteral("survey"), vBridge);
  // The channel's transport object exists just in the world named here, so this must be the same
  // world that InstallCommandScript gives the script.
  vWB->page()->setWebChannel(vChannel, QWebEngineScript::ApplicationWorld);
  // Queued: a command may open dialogs or wait for the network, which
  // must not happen inside the browser's own call.
  connect(vBridge, &TSurveyBridge::Command, this, &TFoWebSurvey::RunQueued, Qt::QueuedConnection);
  InstallCommandScript();

  // The check already set on the page is copied first and still decides about every address that
  // is no command; replacing it without the copy would lose its rules.
  if (auto* lPage = qobject_cast<TWebBrowserPage*>(vWB->page())) {
    auto lWrapperCheck = lPage->OnBeforeNavigate;
    lPage->OnBeforeNavigate = [this, lWrapperCheck](const QUrl& pURL) {
      const QString lURL = pURL.toString();
      if (SurveyCommandFromURL(lURL) != scNone) {
        // The zero timer lets the navigation callback return before the command runs. With this as
        // its context, the timer is dropped if the window is destroyed first.
        QTimer::singleShot(0, this, [this, lURL] { RunCommand(lURL, QByteArray(), false); });
        return true;
      }
      return lWrapperCheck && lWrapperCheck(pURL);
    };
  }
}

TFoWebSurvey::~TFoWebSurvey() {
  // The wrapper lets go of the page before the view goes.
  vWrapper.reset();
}

// Puts Qt's channel library and the command script into one source, library first, because the
// command script creates a QWebChannel as soon as it runs. The script must be in the page's
// collection before StartSurvey loads a page. If the library cannot be opened, commands are still
// caught by the navigation check but carry no form data.
void TFoWebSurvey::InstallCommandScript() {
  QFile lChannelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!lChannelScript.open(QIODevice::ReadOnly)) {
    TLogInfo::AddLog(QStringLiteral("Survey\tweb channel script missing"));
    return;
  }
  QWebEngineScript lScript;
  lScript.setName(kScriptName);
  lScript.setSourceCode(QString::fromUtf8(lChannelScript.readAll()) + QString::fromUtf8(kCommandScript));
  lScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
  lScript.setWorldId(QWebEngineScript::ApplicationWorld);
  lScript.setRunsOnSubFrames(false);
  vWB->page()->scripts().insert(lScript);
}

void TFoWebSurvey::StartSurvey(const QString& pTitle, const QString& pWebSurveyFile, bool& pSurveyDone,
                               const QString& pSurveyDataTargetURL, const QByteArray& pSurveyParam) {
  vSurveyDataTarget = pSurveyDataTargetURL;
  // Cleared before each run, so that a result sent earlier through the same window does not count
  // for this one.
  vSurveySent = false;
  if (!QFileInfo(pWebSurveyFile).isFile()) return;
  vSurveyFileName = pWebSurveyFile;
  QUrl lURL = QUrl::fromLocalFile(QFileInfo(pWebSurveyFile).absoluteFilePath());
  // The query is joined as text: parameter "a" and survey data "b" give "param=a&surveydata=b". An
  // "&" inside either value would begin a new parameter, so callers pass values that are already
  // encoded.
  lURL.setQuery(QStringLiteral("param=") + QString::fromLatin1(pSurveyParam) +
                QStringLiteral("&surveydata=") + vSurveyData);
  if (!vWrapper->NavigateToURL(lURL.toString(QUrl::FullyEncoded)))
    TLogInfo::AddLog(QStringLiteral("Survey\tpage not loaded\t") + pWebSurveyFile);
  setWindowTitle(pTitle);
  // Centres the window on its owner's window. With the owner's centre at (960, 540) and a size of
  // 860 x 680, rect().center() is (429, 339) and the window moves to (531, 201). Without a parent
  // the position is left to the system.
  if (const QWidget* lOwner = parentWidget() ? parentWidget()->window() : nullptr)
    move(lOwner->geometry().center() - rect().center());
  const TTopMostSuspender lSuspender(this);
  // The page's scroll bar follows the window's height once it is shown.
  QTimer::singleShot(0, this, [this] { vWrapper->BrowserResize(); });
  // Queued commands and zero timers are delivered by this event loop, and accept() in RunCommand
  // ends it. If the user closes the window instead, vSurveySent keeps what the last command left
  // there.
  exec();
  pSurveyDone = vSurveySent;
}

void TFoWebSurvey::RunQueued(const QString& pURL, const QByteArray& pPostData, bool pPosts) {
  RunCommand(pURL, pPostData, pPosts);
}

// Returns true for every recognised command, even one that is dropped or fails; success is told by
// vSurveySent alone.
bool TFoWebSurvey::RunCommand(const QString& pURL, const QByteArray& pPostData, bool pPosts) {
  const TSurveyCommand lCommand = SurveyCommandFromURL(pURL);
  if (lCommand == scNone) return false;
  // A second command while one waits for the mail client or the network is dropped.
  if (vBusy) return true;
  // No path between here and the reset after the switch may return early, or all later commands
  // would be dropped as if one were still running.
  vBusy = true;
  // Without a post both texts stay empty. Mail and submit then do nothing and leave the window
  // open, while end and print close it regardless.
  const QString lRaw = pPosts ? SurveyRawText(pPostData) : QString();
  const QString lResult = pPosts ? SurveyResultText(lRaw) : QString();
  // Logs the last part of the path without the query, so "save_formstate?x=1" appears as
  // "save_formstate".
  TLogInfo::AddLog(QStringLiteral("Survey\tcommand\t") + QUrl(pURL).fileName());
  bool lClose = false;
  switch (lCommand) {
    case scEndSurvey:
      lClose = true;
      break;
    case scPrintSurvey:
      // Printing counts as a delivered answer, whether or not form data came with it.
      vSurveySent = true;
      lClose = true;
      break;
    case scMailSurvey:
      if (!lResult.isEmpty()) {
        try {
          // Creating the sender lies inside the try as well, so a failure there is treated like a
          // failed send: it is logged, vSurveySent is false and the window stays open for another
          // attempt.
          const std::unique_ptr<TMailSender> lSender = CreateMailSender(quintptr(winId()), vMailLauncher);
          vSurveySent = lSender->Send(vSurveyMailAddress, QStringLiteral("Survey"), QString(), lResult,
                                      QString(), QString());
        } catch (const std::exception& e) {
          TLogInfo::AddLog(QStringLiteral("Survey\tmail failed\t") + QString::fromUtf8(e.what()));
          vSurveySent = false;
        }
        lClose = vSurveySent;
      }
      break;
    case scSubmitSurvey:
      if (!lResult.isEmpty()) {
        TWinInetDownload lDownload;
        QBuffer lAnswer;
        lAnswer.open(QIODevice::ReadWrite);
        // The server's reply goes into a buffer that is not read afterwards; the return value of
        // the download alone decides whether the answer counts as sent.
        vSurveySent = lDownload.DownloadToStream(vSurveyDataTarget, SurveySubmitData(lResult), lAnswer,
                                                 QString(), 0, QString(), QString(), false);
        TLogInfo::AddLog(QStringLiteral("Survey\tsubmit\t") +
                         (vSurveySent ? QStringLiteral("OK") : QStringLiteral("NOK")));
        lClose = vSurveySent;
      }
      break;
    case scSaveFormState:
      // Gets the raw form text rather than the result text. Saving changes neither vSurveySent nor
      // lClose, so the user can go on with the survey.
      SaveFormState(lRaw);
      break;
    case scNone:
      break;
  }
  vBusy = false;
  if (lClose) accept();
  return true;
}

// Returns false if the user cancels the file dialog. The source page is vSurveyFileName, so
// StartSurvey must have accepted a page file before.
bool TFoWebSurvey::SaveFormState(const QString& pRawText) {
  const QString lFile = AskSaveFileName(this, windowTitle(), QString(), QStringLiteral("HTML (*.HTM *.HTML)"),
                                        QStringLiteral("HTML"));
  if (lFile.isEmpty()) return false;
  return SaveSurveyFormState(vSurveyFileName, pRawText, lFile);
}

void ShowSurvey(QWidget* pOwner, const TWebSurveyContext& pContext, bool pAutoStart) {
  const TLangStringHookFunc& lLookup = pContext.vOnGetLString;
  const QString lTitle = LookupText(lLookup, "IDCATALOG_SurveyTitle", "TQ 55 Umfrage");
  TSurveyOfferUI lUI;
  // The callbacks capture locals by reference, so they are valid just until this function returns.
  // Any answer other than mrYes, closing the box included, counts as no.
  lUI.AskForSurvey = [&] {
    return ShowMessageBox(
               pOwner,
               LookupText(lLookup, "IDCATALOG_AskForSurvey",
                          "Sehr geehrter TQ 55 Anwender, Korvane führt aktuell eine Umfrage zum TQ 55 "
                          "durch.\r\nZiel der Umfrage ist die Ermittlung des weiteren Bedarfs an einer "
                          "Offline-Katalog Lösung auf DVD.\r\nMöchten Sie an der Umfrage jetzt "
                          "teilnehmen?"),
               lTitle, mbtYes | mbtNo,
               {LookupText(lLookup, "IDBUTTON_Yes", "Ja"),
                LookupText(lLookup, "IDBUTTON_LATER", "Später")}) == mrYes;
  };
  lUI.RunSurvey = [&](const QString& pPage, const QString& pTarget, const QString& pMailAddress,
                      bool& pSent) {
    TFoWebSurvey lWindow(pOwner);
    lWindow.vSurveyData.clear();
    // Must come before StartSurvey, which does not return until the window is closed; the mail
    // command reads the address during that time.
    lWindow.SetSurveyMailAddress(pMailAddress);
    lWindow.StartSurvey(lTitle, pPage, pSent, pTarget, QByteArray());
  };
  lUI.ShowSurveyDone = [&] {
    ShowMessageBox(pOwner,
                   LookupText(lLookup, "IDCATALOG_SurveyDone",
                              "Vielen Dank, daß Sie an der Umfrage teilgenommen haben."),
                   lTitle, mbtOK, {LookupText(lLookup, "IDBUTTON_Close", "Schließen")});
  };
  TWebSurveyOffer(pContext.vSettings, pContext.vDataPath, pContext.vTargetURL)
      .ShowSurvey(pAutoStart, QDate::currentDate(), lUI);
}

// The values follow the order of the struct's fields. The path and URL controllers are
// dereferenced unchecked, so both must exist by now.
TWebSurveyContext TWebSurveyContext::Of(TLMRBaseDataController& pBasedataController) {
  return {pBasedataController.SettingsController(), pBasedataController.PathController()->DataPath(),
          pBasedataController.URLController()->GetURL(QStringLiteral("OnlineImageDBURL2")),
          pBasedataController.LStringHook()};
}

void ShowSurvey(QWidget* pOwner, TLMRBaseDataController& pBasedataController, bool pAutoStart) {
  ShowSurvey(pOwner, TWebSurveyContext::Of(pBasedataController), pAutoStart);
}
