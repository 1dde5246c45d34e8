/*
 * Drives a local HTTP listener over real sockets and checks which requests reach its OnPosted
 * callback. The fixture starts a listener for each test, collects the bodies it reports and keeps
 * its URL; the tests then send raw requests and compare the status line, the collected bodies and
 * whether it still listens. Listener and client share one thread, so the event loop has to be
 * pumped while waiting, or no request would be handled.
 */
#include "catalog/ConfiguratorHookListener.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QUrl>

namespace {

// Sends a raw request and waits for the whole answer (empty: none came).
QByteArray Send(const QUrl& pUrl, const QByteArray& pRequest) {
  QTcpSocket lSocket;
  lSocket.connectToHost(QStringLiteral("127.0.0.1"), quint16(pUrl.port()));
  QElapsedTimer lClock;
  lClock.start();
  while (lSocket.state() != QAbstractSocket::ConnectedState && lClock.elapsed() < 5000) {
    // Falling back to unconnected means the connection failed, so the caller gets an empty answer
    // without waiting out the five seconds.
    if (lSocket.state() == QAbstractSocket::UnconnectedState) return {};
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  lSocket.write(pRequest);
  QByteArray lAnswer;
  // The end of the answer is recognised by the peer closing the connection, not by a length. The
  // time limit also covers the connecting above.
  while (lSocket.state() != QAbstractSocket::UnconnectedState && lClock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    lAnswer += lSocket.readAll();
  }
  return lAnswer + lSocket.readAll();
}

QByteArray Post(const QString& pPath, const QByteArray& pBody) {
  return "POST " + pPath.toLatin1() +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
         QByteArray::number(pBody.size()) + "\r\n\r\n" + pBody;
}

class HookListenerTest : public ::testing::Test {
 protected:
  // The callback is set before Start, and the URL is read after it, once the port is known.
  void SetUp() override {
    listener.OnPosted = [this](const QByteArray& pBody) { bodies << pBody; };
    ASSERT_TRUE(listener.Start());
    url = QUrl(listener.HookURL());
  }
  TConfiguratorHookListener listener;
  QList<QByteArray> bodies;
  QUrl url;
};

}  // namespace

TEST_F(HookListenerTest, LoopbackOnlyWithARandomPath) {
  EXPECT_EQ(url.host(), QStringLiteral("127.0.0.1"));
  EXPECT_GT(url.port(), 0);
  // A slash and 32 further characters.
  EXPECT_EQ(url.path().size(), 33);
  TConfiguratorHookListener lOther;
  ASSERT_TRUE(lOther.Start());
  EXPECT_NE(QUrl(lOther.HookURL()).path(), url.path());
}

TEST_F(HookListenerTest, OnePostIsTakenThenNoMore) {
  EXPECT_TRUE(Send(url, Post(url.path(), "xml=%3Clist%2F%3E")).startsWith("HTTP/1.1 200"));
  ASSERT_EQ(bodies.size(), 1);
  // The body arrives as sent, with its percent escapes still in place.
  EXPECT_EQ(bodies[0], QByteArray("xml=%3Clist%2F%3E"));
  EXPECT_FALSE(listener.Listening());
  EXPECT_FALSE(Send(url, Post(url.path(), "again")).startsWith("HTTP/1.1 200"));
  EXPECT_EQ(bodies.size(), 1);
}

TEST_F(HookListenerTest, RequestsThatAreRefused) {
  // Only the announced length is over the limit; no body follows, so the refusal has to come from
  // the headers alone.
  const QByteArray lHuge = "POST " + url.path().toLatin1() + " HTTP/1.1\r\nContent-Length: " +
                           QByteArray::number(TConfiguratorHookListener::kMaxBodySize + 1) + "\r\n\r\n";
  struct TCase {
    const char* Name;
    QByteArray Request;
    const char* Status;
  } kCases[] = {
      {"another path", Post(QStringLiteral("/hook"), "x"), "404"},
      {"the path with more behind", Post(url.path() + QStringLiteral("x"), "x"), "404"},
      {"another method", "PUT " + url.path().toLatin1() + " HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "405"},
      {"no length", "POST " + url.path().toLatin1() + " HTTP/1.1\r\n\r\n", "411"},
      {"chunked", "POST " + url.path().toLatin1() + " HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "411"},
      {"too large", lHuge, "413"},
      {"headers without end",
       "POST " + url.path().toLatin1() +
           " HTTP/1.1\r\nX: " + QByteArray(TConfiguratorHookListener::kMaxHeaderSize, 'a'),
       "431"},
  };
  // One listener takes all the cases in turn, which shows that a refusal does not use up the
  // single accepted request.
  for (const TCase& c : kCases) {
    SCOPED_TRACE(c.Name);
    EXPECT_TRUE(Send(url, c.Request).startsWith(QByteArray("HTTP/1.1 ") + c.Status));
  }
  EXPECT_TRUE(bodies.isEmpty());
  EXPECT_TRUE(listener.Listening());
}

TEST_F(HookListenerTest, AGetEndsTheRunWithNothingPosted) {
  EXPECT_TRUE(Send(url, "GET " + url.path().toLatin1() + " HTTP/1.1\r\n\r\n").startsWith("HTTP/1.1 200"));
  // The callback does run, with an empty body, so the end of the run can be told from no request
  // at all.
  ASSERT_EQ(bodies.size(), 1);
  EXPECT_TRUE(bodies[0].isEmpty());
}

TEST_F(HookListenerTest, ABodyInPiecesArrivesWhole) {
  QTcpSocket lSocket;
  lSocket.connectToHost(QStringLiteral("127.0.0.1"), quint16(url.port()));
  ASSERT_TRUE(lSocket.waitForConnected(5000));
  const QByteArray lRequest = Post(url.path(), "first-half|second-half");
  // The last 11 bytes are "second-half", so the first piece holds the full headers and a body that
  // is 11 bytes short of its Content-Length.
  lSocket.write(lRequest.left(lRequest.size() - 11));
  lSocket.flush();
  QElapsedTimer lClock;
  lClock.start();
  while (lClock.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(bodies.isEmpty());
  lSocket.write(lRequest.right(11));
  while (bodies.isEmpty() && lClock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_EQ(bodies.size(), 1);
  EXPECT_EQ(bodies[0], QByteArray("first-half|second-half"));
}

TEST_F(HookListenerTest, AfterCloseNobodyAnswers) {
  listener.Close();
  EXPECT_TRUE(Send(url, Post(url.path(), "late")).isEmpty());
  EXPECT_TRUE(bodies.isEmpty());
}
