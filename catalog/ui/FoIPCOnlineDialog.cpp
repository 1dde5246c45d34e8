/*
 * Runs a web configurator in a modal browser dialog and returns what the page posts back.
 * StartVEXELOnline stores the parameters, starts the listener, expands the URL through VarValue
 * and blocks in exec. Two paths end the run: Posted accepts with the body, BeforeNavigate rejects
 * on the return address. vAccepted, not the result of exec, decides what the caller gets.
 */
#include "catalog/ui/FoIPCOnlineDialog.h"

#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "catalog/ConfiguratorHookListener.h"
#include "catalog/ConfiguratorResult.h"
#include "foundation/log/LogInfo.h"
#include "foundation/text/SWVarsController.h"

class TFoIPCOnlineDialog::TPage : public QWebEnginePage {
 public:
  TPage(TFoIPCOnlineDialog* pDialog) : QWebEnginePage(pDialog), vDialog(pDialog) {}

 protected:
  bool acceptNavigationRequest(const QUrl& pUrl, NavigationType, bool pIsMainFrame) override {
    // Only the main frame is checked; navigation inside embedded frames goes ahead without a look
    // at the hook or return address.
    return !pIsMainFrame || vDialog->BeforeNavigate(pUrl);
  }

 private:
  TFoIPCOnlineDialog* vDialog;
};

TFoIPCOnlineDialog::TFoIPCOnlineDialog(QWidget* pParent)
    : QDialog(pParent), vListener(new TConfiguratorHookListener(this)) {
  setObjectName(QStringLiteral("FoIPCOnlineDialog"));
  setWindowTitle(QStringLiteral("VEXEL Online"));
  resize(1095, 661);
  setStyleSheet(QStringLiteral("background: white;"));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  webBrowser = new QWebEngineView(this);
  webBrowser->setObjectName(QStringLiteral("webBrowser"));
  webBrowser->setPage(new TPage(this));
  lLayout->addWidget(webBrowser);
  vListener->OnPosted = [this](const QByteArray& pBody) { Posted(pBody); };
}

// Closed while the dialog's members still exist, since OnPosted writes to them.
TFoIPCOnlineDialog::~TFoIPCOnlineDialog() { vListener->Close(); }

// Supplies the values for the URL's variables. Both language variables give the same ISO code, and
// an unknown variable becomes empty.
QString TFoIPCOnlineDialog::VarValue(int pVarName) const {
  switch (pVarName) {
    case swvDataLanguage:
    case swvGUILanguage:
      return vLangISO;
    case swvRegion:
      return vRegion;
    case swvConfigReturnURL:
      return vReturnURL;
    case swvConfigHookURL:
      return vHookURL;
    case swvConfigKMAT:
      return vKMAT;
    case swvConfigID:
      return vConfigIDStr;
    default:
      return QString();
  }
}

bool TFoIPCOnlineDialog::StartVEXELOnline(QWidget* pParentForm, const QString& pURL, QString& pResultXML,
                                          const QString& pRegion, const QString& pLangISO,
                                          const QString& pConfigID, const QString& pKMAT,
                                          const QString& pReturnURL, const QString& pHookURL) {
  TLogInfo::AddLog(QStringLiteral("Start VEXEL Online"));
  // Cleared at the start, so the caller gets an empty result on each path that returns False.
  pResultXML.clear();
  vRegion = pRegion;
  vLangISO = pLangISO;
  vConfigIDStr = pConfigID;
  vKMAT = pKMAT;
  vReturnURL = pReturnURL;
  vPostData.clear();
  vAccepted = false;
  // The page posts to our listener; the table's hook address only says that one is wanted.
  if (pHookURL.isEmpty() || !vListener->Start()) {
    TLogInfo::AddLog(QStringLiteral("End VEXEL Online: 0"));
    return false;
  }
  // Read after Start and before Parse, because VarValue puts this address into the expanded URL.
  vHookURL = vListener->HookURL();
  const TSWVarController lParser([this](TSWVarName pName, const QString&) { return VarValue(pName); });
  vExpandedURL = lParser.Parse(pURL, sweURL);
  TLogInfo::AddLog(QStringLiteral("Navigate VEXEL Online: ") + vExpandedURL);
  webBrowser->load(QUrl(vExpandedURL));
  if (pParentForm) setGeometry(pParentForm->geometry());
  // Blocks in its own event loop, in which the page loads and the listener delivers the body.
  exec();
  vListener->Close();
  webBrowser->stop();
  TLogInfo::AddLog(QStringLiteral("End VEXEL Online: ") + (vAccepted ? QLatin1Char('1') : QLatin1Char('0')));
  if (vAccepted) pResultXML = DecodeConfiguratorPostData(vPostData);
  // Logged after refused runs too, where the text is empty; longer bodies are cut to the first
  // 4096 characters.
  TLogInfo::AddLog(QStringLiteral("VEXEL Online: PostData\r\n") + vPostData.left(kLoggedPostData));
  return vAccepted;
}

bool TFoIPCOnlineDialog::BeforeNavigate(const QUrl& pUrl) {
  const QString lTarget = pUrl.toString();
  TLogInfo::AddLog(QStringLiteral("Navigate VEXEL Online: ") + lTarget);
  // The hook request must go through, as it carries the body to the listener; cancelling it would
  // lose the result. The whole address has to match, ignoring case.
  if (lTarget.compare(vHookURL, Qt::CaseInsensitive) == 0) {
    // The body comes through the listener, which ends the dialog.
    TLogInfo::AddLog(QStringLiteral("Navigate VEXEL Online: HOOK Found"));
    return true;
  }
  // An empty return address is skipped, leaving only the post or closing by hand to end the
  // dialog. An added query string makes it a different address, which then loads as a normal page.
  if (!vReturnURL.isEmpty() && lTarget.compare(vReturnURL, Qt::CaseInsensitive) == 0) {
    TLogInfo::AddLog(QStringLiteral("Navigate VEXEL Online: RETURN Found"));
    reject();
    return false;
  }
  return true;
}

void TFoIPCOnlineDialog::Posted(const QByteArray& pBody) {
  // accept hides the dialog, so a second body, or one arriving after the user closed it, cannot
  // replace the result.
  if (!isVisible()) return;
  vAccepted = true;
  vPostData = QString::fromUtf8(pBody);
  accept();
}
