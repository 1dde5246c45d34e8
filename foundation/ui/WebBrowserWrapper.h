#pragma once
// A thin layer over one embedded web view: navigates to a URL or a local file
// and waits until the page is usable, loads page source from a string, a file
// or a stream, keeps the page's scroll bars and zoom fitting the view, and
// writes every browser event to the log.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>

class QIODevice;
class QWebEngineLoadingInfo;

// The page the wrapper puts into its view, so that it sees navigation requests.
class TWebBrowserPage : public QWebEnginePage {
  Q_OBJECT

 public:
  using QWebEnginePage::QWebEnginePage;
  // Answers true to cancel a navigation.
  std::function<bool(const QUrl& pURL)> OnBeforeNavigate;
  // A link to "#" was clicked and not followed (within the page, no navigation request is made).
  std::function<void(const QUrl& pURL)> OnHashLinkCancelled;

  // Installs the script that keeps links to "#" from being followed.
  void InstallHashLinkGuard();
  void RemoveHashLinkGuard();

 protected:
  bool acceptNavigationRequest(const QUrl& pURL, NavigationType pType, bool pIsMainFrame) override;
  void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel pLevel, const QString& pMessage, int pLine,
                                const QString& pSourceID) override;
};

class TWebBrowserWrapper : public QObject {
  Q_OBJECT

 public:
  // Navigation flags as the log reports them.
  static constexpr int navNoHistory = 0x02;
  static constexpr int navNoWriteToCache = 0x08;
  // Ready states: nothing loaded, loading, interactive, complete.
  static constexpr int cReadyStateUninitialized = 0;
  static constexpr int cReadyStateLoading = 1;
  static constexpr int cReadyStateInteractive = 3;
  static constexpr int cReadyStateComplete = 4;
  static constexpr int cDefaultNavigateTimeoutMs = 30000;

  explicit TWebBrowserWrapper(QWebEngineView* pWebBrowser);
  // Removes the wrapper's handlers; the view stays.
  ~TWebBrowserWrapper() override;

  QWebEngineView* WebBrowser() const { return vWebBrowser.data(); }

  // Navigates and waits until the page is usable; false when it fails or the
  // wait runs out (NavigateTimeout).
  bool NavigateToURL(const QString& pURL);
  // False when the file does not exist; else navigates to its file:// URL.
  bool NavigateToFile(const QString& pFileName);
  bool LoadFromString(const QString& pHTMLString);
  bool LoadFromFile(const QString& pFileName);
  bool LoadFromStream(QIODevice* pStream);
  // Navigates and writes the loaded document's source into pStream (UTF-8).
  bool Get(const QString& pURL, QIODevice* pStream);
  // Gives the page a vertical scroll bar only when it is taller than the view.
  void BrowserResize();

  // Upper limit of every wait for the page, in milliseconds.
  int NavigateTimeout() const { return vNavigateTimeoutMs; }
  void SetNavigateTimeout(int pMs) { vNavigateTimeoutMs = pMs; }
  int ReadyState() const { return vReadyState; }

  // Page zoom for a screen resolution in pixels per inch.
  static double ZoomForDpi(double pDpi);
  // A link to "#" alone (also as an empty fragment of the current page) is not followed.
  static bool IsCancelledNavigation(const QUrl& pURL, const QUrl& pCurrentURL);

 signals:
  void ReadyStateChanged();

 private:
  bool Navigate(const QUrl& pURL, const QString& pURLText);
  bool LoadContent(const QByteArray& pData, const QString& pMimeType);
  // Processes events until the page is interactive or complete, or the time runs out.
  bool WaitUntilReady();
  void SetReadyState(int pState);
  bool BeforeNavigate(const QUrl& pURL);
  void LoadingChanged(const QWebEngineLoadingInfo& pInfo);
  void DocumentComplete(const QUrl& pURL);

  QPointer<QWebEngineView> vWebBrowser;
  QPointer<TWebBrowserPage> vPage;
  int vNavigateTimeoutMs = cDefaultNavigateTimeoutMs;
  int vReadyState = cReadyStateUninitialized;
  bool vAwaitStart = false;  // the navigation asked for has not started yet
  bool vLoadFailed = false;
  bool vNoHistory = false;
};
