#pragma once
// The survey window: the release's survey page in an embedded browser. The
// page ends by going to one of the command names of shell/WebSurvey.h; the
// window keeps the browser from going there and posts the result to the
// maker's web service, mails it, counts it as printed, saves the page's
// form state, or closes.
//
// The browser reports no posted form data with a navigation, so a script
// put into every page (in a world of its own, out of the page's reach)
// catches form submits and link clicks to a command, hands the command's
// address and the form's URL-encoded data over a web channel and cancels
// them. Any other way to a command (a script setting the location) is
// caught before navigation and runs without data.
#include <QByteArray>
#include <QDialog>
#include <QString>
#include <memory>

#include "foundation/text/LangStringHook.h"
#include "shell/MailSender.h"
#include "shell/WebSurvey.h"

class QWebChannel;
class QWebEngineView;
class TLMRBaseDataController;
class TLMRSettingsController;
class TWebBrowserWrapper;

// The object the page script reaches over the web channel as "survey".
class TSurveyBridge : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  // A form submit (pPosts for method "post", with its URL-encoded data) or
  // a link to the address pURL.
  Q_INVOKABLE void navigate(const QString& pURL, const QString& pPostData, bool pPosts);

 signals:
  void Command(const QString& pURL, const QByteArray& pPostData, bool pPosts);
};

class TFoWebSurvey : public QDialog {
  Q_OBJECT

 public:
  explicit TFoWebSurvey(QWidget* AOwner);
  ~TFoWebSurvey() override;

  // Shows the page modally after it loaded, with "?param=", pSurveyParam,
  // "&surveydata=" and vSurveyData behind its address; pSurveyDone tells
  // whether the result went out. Without the page file nothing is shown
  // and pSurveyDone stays as it was.
  void StartSurvey(const QString& pTitle, const QString& pWebSurveyFile, bool& pSurveyDone,
                   const QString& pSurveyDataTargetURL, const QByteArray& pSurveyParam);

  // Runs a command of the page (what the script or the navigation check
  // found); true when it was one.
  bool RunCommand(const QString& pURL, const QByteArray& pPostData, bool pPosts);
  // Asks for a file and saves the page with the form state there.
  bool SaveFormState(const QString& pRawText);

  // Where "mail_survey" sends the result.
  void SetSurveyMailAddress(const QString& pAddress) { vSurveyMailAddress = pAddress; }
  // How mails reach the desktop (DefaultMailLauncher unless set).
  void SetMailLauncher(TMailLauncher pLauncher) { vMailLauncher = std::move(pLauncher); }

  QWebEngineView* WebBrowser() const { return vWB; }
  bool SurveySent() const { return vSurveySent; }

  QString vSurveyFileName;
  QString vSurveyDataTarget;
  QString vSurveyData;
  bool vSurveySent = false;

 private:
  void InstallCommandScript();
  void RunQueued(const QString& pURL, const QByteArray& pPostData, bool pPosts);

  QWebEngineView* vWB;
  std::unique_ptr<TWebBrowserWrapper> vWrapper;
  QWebChannel* vChannel;
  TSurveyBridge* vBridge;
  QString vSurveyMailAddress;
  TMailLauncher vMailLauncher;
  bool vBusy = false;
};

// What the survey offer needs from the program.
struct TWebSurveyContext {
  TLMRSettingsController* vSettings = nullptr;
  QString vDataPath;   // the release's data folder
  QString vTargetURL;  // the URL of "OnlineImageDBURL2"
  TLangStringHookFunc vOnGetLString;

  // The composition root's settings, data folder, URL and texts.
  static TWebSurveyContext Of(TLMRBaseDataController& pBasedataController);
};

// Offers a due survey over pOwner with pAutoStart (after asking), or runs
// it at once without; see TWebSurveyOffer for the settings it writes.
void ShowSurvey(QWidget* pOwner, const TWebSurveyContext& pContext, bool pAutoStart);
// The catalogue window's ShowSurvey, on the composition root.
void ShowSurvey(QWidget* pOwner, TLMRBaseDataController& pBasedataController, bool pAutoStart);
