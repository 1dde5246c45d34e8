#pragma once
// The online configurator in an embedded browser. The page gets a hook
// address (our loopback listener) to post the configured articles to, and
// a return address to leave by; the dialog ends accepted when the body
// arrives, not accepted on the return address or when closed by hand.
#include <QDialog>
#include <QString>
#include <QUrl>

class QWebEngineView;
class TConfiguratorHookListener;

class TFoIPCOnlineDialog : public QDialog {
  Q_OBJECT

 public:
  // How much of the posted data the log keeps.
  static constexpr int kLoggedPostData = 4096;

  explicit TFoIPCOnlineDialog(QWidget* pParent);
  ~TFoIPCOnlineDialog() override;

  // Runs the configurator modally over pParentForm's geometry; True when the
  // page posted to the hook address, pResultXML then holds the result.
  // pHookURL is the URL-table entry, replaced by the listener's address.
  bool StartVEXELOnline(QWidget* pParentForm, const QString& pURL, QString& pResultXML,
                        const QString& pRegion, const QString& pLangISO, const QString& pConfigID,
                        const QString& pKMAT, const QString& pReturnURL, const QString& pHookURL);

  // The address after variable expansion; set while running.
  QString ExpandedURL() const { return vExpandedURL; }
  QString HookURL() const { return vHookURL; }
  QWebEngineView* Browser() const { return webBrowser; }

 private:
  class TPage;
  QString VarValue(int pVarName) const;
  // The page asked for pUrl; false cancels.
  bool BeforeNavigate(const QUrl& pUrl);
  void Posted(const QByteArray& pBody);

  QWebEngineView* webBrowser;
  TConfiguratorHookListener* vListener;
  QString vHookURL;
  QString vReturnURL;
  QString vKMAT;
  QString vConfigIDStr;
  QString vLangISO;
  QString vRegion;
  QString vPostData;
  QString vExpandedURL;
  bool vAccepted = false;
};
