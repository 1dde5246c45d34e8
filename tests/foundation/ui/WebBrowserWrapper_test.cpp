/*
 * Drives a wrapper that makes navigation of a QWebEngineView synchronous: a call returns once the
 * page is loaded, has failed or the time limit is over. Outcomes are judged by the return value,
 * by the log lines the wrapper writes and by scripts run in the page. Pages come from a temporary
 * folder, and local TCP servers stand for a silent and an unreachable host. Loading page source
 * from a string, stream or file and writing the document back out are covered too.
 */
#include "foundation/ui/WebBrowserWrapper.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEngineView>

#include "LogCapture.h"
#include "TestSupport.h"
#include "WebEngineAsan.h"
#include "WebWait.h"

namespace {

class WebBrowserWrapperTest : public ::testing::Test {
 protected:
  WebBrowserWrapperTest() {
    view.resize(400, 300);
    view.show();
  }
  // Declares UTF-8 in the page because the text is written as UTF-8; without it umlauts could be
  // read in another charset.
  QString page(const QString& pName, const QString& pBody) {
    const QString path = tmp.path() + QLatin1Char('/') + pName;
    EXPECT_TRUE(
        testsupport::writeFile(path, (QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>") +
                                      pBody + QStringLiteral("</body></html>"))
                                         .toUtf8()));
    return path;
  }
  QString bodyText() { return RunScript(view.page(), QStringLiteral("document.body.innerText")).toString(); }

  // Declared first so that it is alive for the wrapper's whole lifetime. The wrapper comes after
  // the view it points to and is destroyed before it.
  TLogCapture log;
  QTemporaryDir tmp;
  QWebEngineView view;
  TWebBrowserWrapper wrapper{&view};
};

TEST_F(WebBrowserWrapperTest, NavigatesToALocalFileAndWaitsForIt) {
  QString name = page(QStringLiteral("Info.htm"), QStringLiteral("<p>Willkommen bei Lumora</p>"));
  // Taken before the separators are swapped, since the log is expected to hold the forward-slash
  // URL.
  const QString url = QUrl::fromLocalFile(name).toString();
  name.replace(QLatin1Char('/'), QLatin1Char('\\'));  // backslashes are separators
  ASSERT_TRUE(wrapper.NavigateToFile(name));
  EXPECT_EQ(wrapper.ReadyState(), TWebBrowserWrapper::cReadyStateComplete);
  EXPECT_EQ(bodyText(), QStringLiteral("Willkommen bei Lumora"));
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate Start: ") + url));
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate Flags: 10")));  // no history entry, no cache writes
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate Download Begin")));
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate Document Complete (") + url + QStringLiteral(")")));
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate OK")));
  EXPECT_FALSE(wrapper.NavigateToFile(tmp.path() + QStringLiteral("/missing.htm")));
}

TEST_F(WebBrowserWrapperTest, APageThatNeverAnswersEndsAfterTheLimit) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  std::vector<QTcpSocket*> held;  // accepted and never answered
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    while (server.hasPendingConnections()) held.push_back(server.nextPendingConnection());
  });
  // Short, so the test ends soon; it is put back to the default before the next load below.
  wrapper.SetNavigateTimeout(1500);
  const QString url = QStringLiteral("http://127.0.0.1:%1/slow.htm").arg(server.serverPort());
  EXPECT_FALSE(wrapper.NavigateToURL(url));
  EXPECT_FALSE(held.empty());  // the request did reach the server
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate Flags: 2")));
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate NOK")));
  EXPECT_FALSE(log.Has(QStringLiteral("Browser.Navigate OK")));

  // The wrapper is usable again afterwards.
  wrapper.SetNavigateTimeout(TWebBrowserWrapper::cDefaultNavigateTimeoutMs);
  ASSERT_TRUE(wrapper.NavigateToFile(page(QStringLiteral("after.htm"), QStringLiteral("danach"))));
  EXPECT_EQ(bodyText(), QStringLiteral("danach"));
}

TEST_F(WebBrowserWrapperTest, AFailedNavigationIsReportedAndLogged) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  const quint16 port = server.serverPort();
  // Gives a port that has no listener, so the load fails with an error instead of waiting for an
  // answer as in the test above.
  server.close();  // nobody listens any more
  const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(port);
  EXPECT_FALSE(wrapper.NavigateToURL(url));
  EXPECT_TRUE(log.HasStart(QStringLiteral("Browser.Navigate ERROR: ") + url + QStringLiteral(" / ")));
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate NOK")));
}

TEST_F(WebBrowserWrapperTest, LinksToHashAreNotFollowed) {
  const QString name =
      page(QStringLiteral("links.htm"),
           QStringLiteral("<a id=\"hash\" href=\"#\">oben</a> <a id=\"next\" href=\"next.htm\">weiter</a>"));
  // The target has to exist, as the second link is really followed.
  page(QStringLiteral("next.htm"), QStringLiteral("zweite Seite"));
  ASSERT_TRUE(wrapper.NavigateToFile(name));
  const QUrl start = view.url();
  // Drops the lines of loading links.htm, so the ones checked below stem from the clicks.
  log.Clear();
  RunScript(view.page(), QStringLiteral("document.getElementById('hash').click(); 1"));
  // A further round trip through the page gives the click's navigation request time to arrive
  // before the URL is compared.
  RunScript(view.page(), QStringLiteral("1"));
  EXPECT_EQ(view.url(), start);
  // The logged URL is the page's with a bare "#" appended; -1 marks a cancelled navigation and 0 a
  // followed one.
  EXPECT_TRUE(log.Has(QStringLiteral("Browser.Navigate Before Navigate: ") + start.toString() +
                      QStringLiteral("# (-1)")))
      << log.Lines().join(QLatin1Char('\n')).toStdString();

  // An ordinary link is followed.
  RunScript(view.page(), QStringLiteral("document.getElementById('next').click(); 1"));
  // Following a link runs on after the script returns, so events are processed until the URL
  // changes or 20 seconds pass.
  QDeadlineTimer deadline(20000);
  while (!view.url().toString().endsWith(QLatin1String("next.htm")) && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(log.HasStart(QStringLiteral("Browser.Navigate Before Navigate: ") +
                           QUrl::fromLocalFile(tmp.path() + QStringLiteral("/next.htm")).toString() +
                           QStringLiteral(" (0)")));
}

// An empty fragment on the current page is cancelled. A named one such as #top, the same address
// without "#", and another page are let through.
TEST(WebBrowserWrapperRules, CancelledNavigationsAndZoom) {
  const QUrl page(QStringLiteral("file:///data/Info.htm"));
  EXPECT_TRUE(TWebBrowserWrapper::IsCancelledNavigation(QUrl(QStringLiteral("#")), page));
  EXPECT_TRUE(
      TWebBrowserWrapper::IsCancelledNavigation(QUrl(QStringLiteral("file:///data/Info.htm#")), page));
  EXPECT_FALSE(
      TWebBrowserWrapper::IsCancelledNavigation(QUrl(QStringLiteral("file:///data/Info.htm#top")), page));
  EXPECT_FALSE(
      TWebBrowserWrapper::IsCancelledNavigation(QUrl(QStringLiteral("file:///data/Other.htm#")), page));
  EXPECT_FALSE(
      TWebBrowserWrapper::IsCancelledNavigation(QUrl(QStringLiteral("file:///data/Info.htm")), page));
  // The factor is the DPI divided by 96: 120 / 96 = 1.25.
  EXPECT_DOUBLE_EQ(TWebBrowserWrapper::ZoomForDpi(96), 1.0);
  EXPECT_DOUBLE_EQ(TWebBrowserWrapper::ZoomForDpi(120), 1.25);
  EXPECT_DOUBLE_EQ(TWebBrowserWrapper::ZoomForDpi(144), 1.5);
}

TEST_F(WebBrowserWrapperTest, OnlyPagesTallerThanTheViewGetAVerticalScrollBar) {
  // The view is 300 pixels high, so 3000 overflow it and the short page does not.
  ASSERT_TRUE(wrapper.NavigateToFile(
      page(QStringLiteral("tall.htm"), QStringLiteral("<div style=\"height:3000px\">lang</div>"))));
  EXPECT_EQ(RunScript(view.page(), QStringLiteral("document.body.style.overflowY")).toString(),
            QStringLiteral("scroll"));
  ASSERT_TRUE(wrapper.NavigateToFile(page(QStringLiteral("short.htm"), QStringLiteral("kurz"))));
  EXPECT_EQ(RunScript(view.page(), QStringLiteral("document.body.style.overflowY")).toString(),
            QStringLiteral("auto"));
  EXPECT_EQ(RunScript(view.page(), QStringLiteral("document.body.style.overflowX")).toString(),
            QStringLiteral("auto"));
  EXPECT_EQ(RunScript(view.page(), QStringLiteral("document.body.style.borderStyle")).toString(),
            QStringLiteral("none"));
}

TEST_F(WebBrowserWrapperTest, PageSourceFromStringStreamAndFile) {
  ASSERT_TRUE(wrapper.LoadFromString(QStringLiteral("<html><body>Grüße aus dem Text</body></html>")));
  EXPECT_EQ(bodyText(), QStringLiteral("Grüße aus dem Text"));

  // The page's own charset declaration decides how its bytes are read.
  QByteArray ansi =
      "<html><head><meta charset=\"windows-1252\"></head><body>Gr\xFC\xDF"
      "e \x80</body></html>";
  QBuffer buffer(&ansi);
  ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
  ASSERT_TRUE(wrapper.LoadFromStream(&buffer));
  EXPECT_EQ(bodyText(), QStringLiteral("Grüße €"));

  ASSERT_TRUE(wrapper.LoadFromFile(page(QStringLiteral("src.htm"), QStringLiteral("aus der Datei"))));
  EXPECT_EQ(bodyText(), QStringLiteral("aus der Datei"));
  EXPECT_FALSE(wrapper.LoadFromFile(tmp.path() + QStringLiteral("/missing.htm")));
  EXPECT_FALSE(wrapper.LoadFromStream(nullptr));
}

TEST_F(WebBrowserWrapperTest, GetWritesTheLoadedDocument) {
  const QString url =
      QUrl::fromLocalFile(page(QStringLiteral("get.htm"), QStringLiteral("<p id=\"x\">Inhalt</p>")))
          .toString();
  QBuffer out;
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The caller opens the buffer for writing; Get loads the URL and then writes the page's markup
  // into it.
  ASSERT_TRUE(wrapper.Get(url, &out));
  EXPECT_TRUE(out.data().contains("<p id=\"x\">Inhalt</p>"));
  QBuffer closed;
  EXPECT_FALSE(wrapper.Get(url, nullptr));
}

}  // namespace
