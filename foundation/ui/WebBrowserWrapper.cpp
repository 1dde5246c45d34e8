/*
 * Turns the asynchronous loading of a web view into calls that block until the page is usable.
 * Navigate and LoadContent reset the shared state (vAwaitStart, vLoadFailed, vReadyState), start
 * the load and wait in a nested event loop; LoadingChanged updates that state from the page's
 * signals and wakes the wait through ReadyStateChanged. Other events are processed during the
 * wait, so unrelated handlers can run before such a call returns. The page reports navigation
 * requests and stopped "#" clicks through two callbacks that the wrapper sets when it is built and
 * clears when it is destroyed.
 */
#include "foundation/ui/WebBrowserWrapper.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include "foundation/log/LogInfo.h"

namespace {

void logBrowser(const QString& pText) { TLogInfo::AddLog(QStringLiteral("Browser.Navigate ") + pText); }

const QString cHashGuardName = QStringLiteral("lumora-hash-link-guard");
// Console marker by which the guard script reports a link it kept from being followed.
const QString cHashGuardMarker = QStringLiteral("\u0001lumora-hash-link\u0001");

// A click on a link whose target is exactly "#" jumps within the page without
// a navigation request, so it is stopped in the page itself. The page's own
// click handlers still run.
const char* const cHashGuardScript = R"(
document.addEventListener('click', function (e) {
  var a = e.target && e.target.closest ? e.target.closest('a') : null;
  if (a && a.getAttribute('href') === '#') {
    e.preventDefault();
    console.log('\u0001lumora-hash-link\u0001' + document.location.href.split('#')[0] + '#');
  }
}, true);
)";

}  // namespace

void TWebBrowserPage::InstallHashLinkGuard() {
  // The script is looked up by name, so a page that already has it gets no second copy, which
  // would report each click twice.
  if (!scripts().find(cHashGuardName).isEmpty()) return;
  QWebEngineScript script;
  script.setName(cHashGuardName);
  script.setSourceCode(QString::fromUtf8(cHashGuardScript));
  // Injected at creation, the listener is in place before the page's content can be clicked.
  script.setInjectionPoint(QWebEngineScript::DocumentCreation);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  // A click inside a frame does not reach the listener of the outer document, so each frame needs
  // its own.
  script.setRunsOnSubFrames(true);
  scripts().insert(script);
}

void TWebBrowserPage::RemoveHashLinkGuard() {
  for (const QWebEngineScript& s : scripts().find(cHashGuardName)) scripts().remove(s);
}

void TWebBrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel pLevel, const QString& pMessage,
                                               int pLine, const QString& pSourceID) {
  // Guard messages travel over the console and end here; the text after the marker is the link's
  // URL. Every other message goes on to the base class.
  if (pMessage.startsWith(cHashGuardMarker)) {
    if (OnHashLinkCancelled) OnHashLinkCancelled(QUrl(pMessage.mid(cHashGuardMarker.size())));
    return;
  }
  QWebEnginePage::javaScriptConsoleMessage(pLevel, pMessage, pLine, pSourceID);
}

bool TWebBrowserPage::acceptNavigationRequest(const QUrl& pURL, NavigationType pType, bool pIsMainFrame) {
  // The callback answers true to cancel, while this method answers true to accept, hence the
  // inversion.
  if (OnBeforeNavigate && OnBeforeNavigate(pURL)) return false;
  return QWebEnginePage::acceptNavigationRequest(pURL, pType, pIsMainFrame);
}

TWebBrowserWrapper::TWebBrowserWrapper(QWebEngineView* pWebBrowser) : vWebBrowser(pWebBrowser) {
  if (!pWebBrowser) return;
  auto* page = qobject_cast<TWebBrowserPage*>(pWebBrowser->page());
  // A page of another class lacks the two callbacks, so it is replaced; the view is the parent of
  // the new page and thereby owns it.
  if (!page) {
    page = new TWebBrowserPage(pWebBrowser);
    pWebBrowser->setPage(page);
  }
  vPage = page;
  // The callback captures this wrapper, which the page can outlive, so the destructor has to clear
  // it.
  page->OnBeforeNavigate = [this](const QUrl& pURL) { return BeforeNavigate(pURL); };
  page->OnHashLinkCancelled = [](const QUrl& pURL) {
    logBrowser(QStringLiteral("Before Navigate: ") + pURL.toString() + QStringLiteral(" (-1)"));
  };
  page->InstallHashLinkGuard();
  connect(page, &QWebEnginePage::loadingChanged, this, &TWebBrowserWrapper::LoadingChanged);
  connect(page, &QWebEnginePage::urlChanged, this,
          [](const QUrl& pURL) { logBrowser(QStringLiteral("Navigate complete ") + pURL.toString()); });
}

TWebBrowserWrapper::~TWebBrowserWrapper() {
  // The pointer is null when the page was destroyed before the wrapper.
  if (vPage) {
    vPage->OnBeforeNavigate = nullptr;
    vPage->OnHashLinkCancelled = nullptr;
    vPage->RemoveHashLinkGuard();
    vPage->disconnect(this);
  }
}

// 96 pixels per inch is zoom 1, so 144 gives 1.5; zero or a negative value also gives 1.
double TWebBrowserWrapper::ZoomForDpi(double pDpi) { return pDpi == 96.0 || pDpi <= 0 ? 1.0 : pDpi / 96.0; }

// On page.html a link resolved to "page.html#" is cancelled, while "page.html#part" (its fragment
// is not empty) and "other.html#" (another page) are followed. Without a current URL only the bare
// "#" matches.
bool TWebBrowserWrapper::IsCancelledNavigation(const QUrl& pURL, const QUrl& pCurrentURL) {
  if (pURL.toString() == QLatin1String("#")) return true;
  // A link to "#" arrives resolved against the page: the page's own URL with an empty fragment.
  return pURL.hasFragment() && pURL.fragment().isEmpty() && !pCurrentURL.isEmpty() &&
         pURL.adjusted(QUrl::RemoveFragment) == pCurrentURL.adjusted(QUrl::RemoveFragment);
}

bool TWebBrowserWrapper::BeforeNavigate(const QUrl& pURL) {
  const bool cancel = IsCancelledNavigation(pURL, vPage ? vPage->url() : QUrl());
  logBrowser(QStringLiteral("Before Navigate: ") + pURL.toString() + QStringLiteral(" (") +
             QString::number(cancel ? -1 : 0) + QStringLiteral(")"));
  return cancel;
}

// The state is stored before the signal, because WaitUntilReady reads it as soon as the signal has
// ended its loop.
void TWebBrowserWrapper::SetReadyState(int pState) {
  vReadyState = pState;
  emit ReadyStateChanged();
}

// Failed and stopped loads also end in the complete state, so a waiting call returns at once
// instead of running into its timeout; vLoadFailed tells them from a success.
void TWebBrowserWrapper::LoadingChanged(const QWebEngineLoadingInfo& pInfo) {
  switch (pInfo.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
      vAwaitStart = false;
      vLoadFailed = false;
      logBrowser(QStringLiteral("Download Begin"));
      SetReadyState(cReadyStateLoading);
      return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
      logBrowser(QStringLiteral("Download Complete"));
      // Set by Navigate and not by LoadContent: a page that was navigated to leaves no earlier
      // entry to go back to.
      if (vNoHistory && vPage) vPage->history()->clear();
      // Runs before the complete state is signalled, so the zoom is already set when the waiting
      // call returns.
      DocumentComplete(pInfo.url());
      break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
      logBrowser(QStringLiteral("Download Complete"));
      if (pInfo.url().isEmpty())
        logBrowser(QStringLiteral("ERROR no Info"));
      else
        logBrowser(QStringLiteral("ERROR: ") + pInfo.url().toString() + QStringLiteral(" / ") +
                   QString::number(pInfo.errorCode()));
      vLoadFailed = true;
      break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
      logBrowser(QStringLiteral("Download Complete"));
      vLoadFailed = true;
      break;
  }
  // The end of an earlier navigation does not finish the one asked for.
  if (!vAwaitStart) SetReadyState(cReadyStateComplete);
}

void TWebBrowserWrapper::DocumentComplete(const QUrl& pURL) {
  if (!vPage || !vWebBrowser) return;
  // The script runs asynchronously and its result is not awaited; the catch covers a document
  // without a body.
  vPage->runJavaScript(QStringLiteral("try { document.body.style.borderStyle = 'none'; } catch (e) {}"));
  BrowserResize();
  logBrowser(QStringLiteral("Document Complete (") + pURL.toString() + QStringLiteral(")"));
  vWebBrowser->setZoomFactor(ZoomForDpi(vWebBrowser->logicalDpiX()));
}

// The view's height is put into the script as h: with h at 600, a body 900 high gets a permanent
// vertical bar, while one 400 high gets a bar only on overflow.
void TWebBrowserWrapper::BrowserResize() {
  if (!vPage || !vWebBrowser) return;
  vPage->runJavaScript(
      QStringLiteral(
          "(function(h){ var b = document.body; if (!b) return;"
          " try { var tall = b.scrollHeight > h;"
          " b.style.overflowY = tall ? 'scroll' : 'auto'; b.style.overflowX = 'auto'; }"
          " catch (e) { try { b.style.overflowY = 'auto'; b.style.overflowX = 'auto'; } catch (e2) {} }"
          "})(%1)")
          .arg(vWebBrowser->height()));
}

// One deadline covers all turns of the loop. A state change that does not satisfy the condition
// starts another turn with only the remaining time, at least 1 ms, so repeated signals cannot
// extend the wait.
bool TWebBrowserWrapper::WaitUntilReady() {
  QDeadlineTimer deadline(vNavigateTimeoutMs);
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(this, &TWebBrowserWrapper::ReadyStateChanged, &loop, &QEventLoop::quit);
  while ((vAwaitStart || vReadyState < cReadyStateInteractive) && !deadline.hasExpired()) {
    timer.start(int(qMax<qint64>(1, deadline.remainingTime())));
    loop.exec();
  }
  // True means only that the load came to an end; callers must still look at vLoadFailed.
  return !vAwaitStart && vReadyState >= cReadyStateInteractive;
}

bool TWebBrowserWrapper::Navigate(const QUrl& pURL, const QString& pURLText) {
  if (!vPage) {
    logBrowser(QStringLiteral("NOK"));
    return false;
  }
  int flags = navNoHistory;
  if (pURLText.left(7).compare(QLatin1String("file://"), Qt::CaseInsensitive) == 0)
    flags |= navNoWriteToCache;
  logBrowser(QStringLiteral("Start: ") + pURLText);
  logBrowser(QStringLiteral("Flags: ") + QString::number(flags));
  // The stopped load may still report its end later. vAwaitStart, set below, keeps that report
  // from being taken for the end of the new load.
  if (vPage->isLoading()) {
    vPage->triggerAction(QWebEnginePage::Stop);
    logBrowser(QStringLiteral("Stop Current OP"));
  }
  // Reset after the stop and before load(), so that events of the old load cannot overwrite these
  // values and those of the new one are not lost.
  vNoHistory = true;
  vAwaitStart = true;
  vLoadFailed = false;
  vReadyState = cReadyStateLoading;
  vPage->load(pURL);
  logBrowser(QStringLiteral("ReadyState") + QString::number(vReadyState));
  const bool ready = WaitUntilReady();
  logBrowser(QStringLiteral("ReadyState") + QString::number(vReadyState));
  if (!ready) {
    vPage->triggerAction(QWebEnginePage::Stop);
    // No start is awaited any more, so later loading events may set the complete state again.
    vAwaitStart = false;
    logBrowser(QStringLiteral("Timeout after ") + QString::number(vNavigateTimeoutMs) +
               QStringLiteral(" ms"));
    logBrowser(QStringLiteral("NOK"));
    return false;
  }
  if (vLoadFailed) {
    logBrowser(QStringLiteral("NOK"));
    return false;
  }
  logBrowser(QStringLiteral("OK"));
  return true;
}

bool TWebBrowserWrapper::NavigateToURL(const QString& pURL) { return Navigate(QUrl(pURL), pURL); }

bool TWebBrowserWrapper::NavigateToFile(const QString& pFileName) {
  QString name = pFileName;
  name.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // A folder is refused too, before any load in progress is disturbed.
  if (!QFileInfo(name).isFile()) return false;
  const QUrl url = QUrl::fromLocalFile(name);
  return Navigate(url, url.toString());
}

// Follows the same order as Navigate (stop, reset, load, wait), but keeps the history and writes
// no result to the log.
bool TWebBrowserWrapper::LoadContent(const QByteArray& pData, const QString& pMimeType) {
  if (!vPage) return false;
  if (vPage->isLoading()) vPage->triggerAction(QWebEnginePage::Stop);
  vNoHistory = false;
  vAwaitStart = true;
  vLoadFailed = false;
  vReadyState = cReadyStateLoading;
  vPage->setContent(pData, pMimeType);
  const bool ready = WaitUntilReady();
  if (!ready) {
    vPage->triggerAction(QWebEnginePage::Stop);
    vAwaitStart = false;
  }
  return ready && !vLoadFailed;
}

bool TWebBrowserWrapper::LoadFromString(const QString& pHTMLString) {
  // The charset names the encoding of these bytes, so a different one declared within the HTML
  // does not garble them.
  return LoadContent(pHTMLString.toUtf8(), QStringLiteral("text/html;charset=UTF-8"));
}

bool TWebBrowserWrapper::LoadFromFile(const QString& pFileName) {
  QFile f(pFileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  return LoadFromStream(&f);
}

bool TWebBrowserWrapper::LoadFromStream(QIODevice* pStream) {
  if (!pStream || !pStream->isReadable()) return false;
  // The page's own charset declaration decides how its bytes are read.
  return LoadContent(pStream->readAll(), QStringLiteral("text/html"));
}

bool TWebBrowserWrapper::Get(const QString& pURL, QIODevice* pStream) {
  // The page is tested again after the navigation, because events processed during its wait may
  // have destroyed it.
  if (!pStream || !NavigateToURL(pURL) || !vPage) return false;
  QString html;
  bool received = false;
  QEventLoop loop;
  // The callback may arrive after the timeout, when the local variables it refers to are gone. The
  // guard is null by then, and the callback returns without touching them.
  QPointer<QEventLoop> guard(&loop);
  vPage->toHtml([&html, &received, guard](const QString& pHTML) {
    if (!guard) return;
    html = pHTML;
    received = true;
    guard->quit();
  });
  QTimer::singleShot(vNavigateTimeoutMs, &loop, &QEventLoop::quit);
  // If the callback has already run, its quit() came before exec() and would not end the loop, so
  // the loop is not entered.
  if (!received) loop.exec();
  if (!received) return false;
  const QByteArray bytes = html.toUtf8();
  // A partly written document counts as a failure.
  return pStream->write(bytes) == bytes.size();
}
