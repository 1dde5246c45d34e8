/*
 * Runs a one-shot HTTP endpoint on the loopback interface. Start opens a port and draws the path,
 * HookURL joins both into the address to hand out, and Accept takes in connections and lets Read
 * collect their bytes until a request is complete. Read settles requests through Answer, and the
 * first accepted one closes the server and fires OnPosted. vDone is the shared gate: Start clears
 * it, while Close and an accepted request set it, so a socket still open at that moment brings no
 * second result.
 */
#include "catalog/ConfiguratorHookListener.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "foundation/log/LogInfo.h"
#include "foundation/values/RandomBytes.h"

namespace {

// Counted from acceptance, not from the last byte received: a sender still busy after 30 seconds
// is cut off.
constexpr int kConnectionTimeoutMs = 30000;
// Keeps an unfinished request on its own socket, so that parallel connections do not mix their
// bytes.
const char* const kBufferProperty = "LMRHookBuffer";

const QByteArray kAnswerPage =
    "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>OK</title></head>"
    "<body></body></html>";

}  // namespace

TConfiguratorHookListener::TConfiguratorHookListener(QObject* pParent)
    : QObject(pParent), vServer(new QTcpServer(this)) {
  connect(vServer, &QTcpServer::newConnection, this, &TConfiguratorHookListener::Accept);
}

TConfiguratorHookListener::~TConfiguratorHookListener() { Close(); }

bool TConfiguratorHookListener::Start() {
  // Drops the sockets of an earlier run. It also sets vDone, so the flag can be cleared only after
  // this call.
  Close();
  const std::optional<QByteArray> lRandom = GetRandomByteString(16);
  if (!lRandom) {
    TLogInfo::AddLog(QStringLiteral("Configurator hook: no random path could be drawn"));
    return false;
  }
  vPath = QLatin1Char('/') + QString::fromLatin1(lRandom->toHex());
  vDone = false;
  if (!vServer->listen(QHostAddress::LocalHost, 0)) {
    TLogInfo::AddLog(QStringLiteral("Configurator hook: cannot listen: ") + vServer->errorString());
    return false;
  }
  return true;
}

void TConfiguratorHookListener::Close() {
  vServer->close();
  // Aborting leads to deleteLater, not to an immediate delete, so the pointers in the list stay
  // valid during the loop.
  for (QTcpSocket* lSocket : findChildren<QTcpSocket*>()) lSocket->abort();
  vDone = true;
}

bool TConfiguratorHookListener::Listening() const { return vServer->isListening(); }

QString TConfiguratorHookListener::HookURL() const {
  if (!Listening()) return QString();
  return QStringLiteral("http://127.0.0.1:%1%2").arg(vServer->serverPort()).arg(vPath);
}

void TConfiguratorHookListener::Accept() {
  // One newConnection signal may stand for several waiting connections.
  while (QTcpSocket* lSocket = vServer->nextPendingConnection()) {
    if (vDone || lSocket->peerAddress() != QHostAddress(QHostAddress::LocalHost)) {
      lSocket->abort();
      lSocket->deleteLater();
      continue;
    }
    lSocket->setParent(this);
    connect(lSocket, &QTcpSocket::readyRead, this, [this, lSocket] { Read(lSocket); });
    connect(lSocket, &QTcpSocket::disconnected, lSocket, &QObject::deleteLater);
    QTimer::singleShot(kConnectionTimeoutMs, lSocket, [lSocket] { lSocket->abort(); });
  }
}

void TConfiguratorHookListener::Answer(QTcpSocket* pSocket, int pStatus, const QByteArray& pReason,
                                       const QByteArray& pBody) {
  QByteArray lAnswer = "HTTP/1.1 " + QByteArray::number(pStatus) + ' ' + pReason + "\r\n";
  lAnswer += "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
             QByteArray::number(pBody.size()) + "\r\n\r\n" + pBody;
  pSocket->write(lAnswer);
  pSocket->disconnectFromHost();
  // Bytes that arrive after the answer no longer reach Read, while the answer itself is still sent
  // before the socket closes.
  disconnect(pSocket, &QTcpSocket::readyRead, this, nullptr);
}

void TConfiguratorHookListener::Read(QTcpSocket* pSocket) {
  // A request may arrive in pieces, so parsing starts again from the first byte with all that has
  // come so far.
  QByteArray lBuffer = pSocket->property(kBufferProperty).toByteArray() + pSocket->readAll();
  const qsizetype lHeaderEnd = lBuffer.indexOf("\r\n\r\n");
  if (lHeaderEnd < 0) {
    if (lBuffer.size() > kMaxHeaderSize) return Answer(pSocket, 431, "Request Header Fields Too Large");
    pSocket->setProperty(kBufferProperty, lBuffer);
    return;
  }
  const QList<QByteArray> lLines = lBuffer.left(lHeaderEnd).split('\n');
  const QList<QByteArray> lRequest = lLines.value(0).trimmed().split(' ');
  const bool lGet = lRequest.value(0) == "GET";
  if (lRequest.size() != 3 || (!lGet && lRequest[0] != "POST"))
    return Answer(pSocket, 405, "Method Not Allowed");
  if (vDone || lRequest[1] != vPath.toLatin1()) {
    TLogInfo::AddLog(QStringLiteral("Configurator hook: request to another address refused"));
    return Answer(pSocket, 404, "Not Found");
  }
  if (lGet) {
    // Reached without a form: the run ends with nothing posted.
    vDone = true;
    Answer(pSocket, 200, "OK", kAnswerPage);
    vServer->close();
    if (OnPosted) OnPosted(QByteArray());
    return;
  }
  qsizetype lLength = -1;
  for (const QByteArray& lLine : lLines.mid(1)) {
    const qsizetype lColon = lLine.indexOf(':');
    if (lColon < 0) continue;
    const QByteArray lName = lLine.left(lColon).trimmed().toLower();
    // The end of the body is recognised by Content-Length alone, so a transfer encoding cannot be
    // followed.
    if (lName == "transfer-encoding") return Answer(pSocket, 411, "Length Required");
    if (lName == "content-length") {
      bool lOK = false;
      lLength = lLine.mid(lColon + 1).trimmed().toLongLong(&lOK);
      if (!lOK || lLength < 0) return Answer(pSocket, 400, "Bad Request");
    }
  }
  if (lLength < 0) return Answer(pSocket, 411, "Length Required");
  if (lLength > kMaxBodySize) {
    TLogInfo::AddLog(QStringLiteral("Configurator hook: a body of %1 bytes refused").arg(lLength));
    return Answer(pSocket, 413, "Payload Too Large");
  }
  const QByteArray lBody = lBuffer.mid(lHeaderEnd + 4);
  // With the header end at 120 the body starts at 124; if 500 bytes are announced and 200 are
  // there, the whole buffer waits for the next readyRead.
  if (lBody.size() < lLength) {
    pSocket->setProperty(kBufferProperty, lBuffer);
    return;
  }
  // Set before OnPosted runs, so that a Start called from the callback is not undone afterwards.
  vDone = true;
  Answer(pSocket, 200, "OK", kAnswerPage);
  vServer->close();
  if (OnPosted) OnPosted(lBody.left(lLength));
}
