#include "shell/SystemProxy.h"

#include <QByteArray>

void SplitProxyServerAndPort(const QString& pText, QString& pServer, qint32& pPort) {
  QString lRest = pText;
  const qsizetype lScheme = lRest.indexOf(QLatin1String("://"));
  if (lScheme >= 0) lRest.remove(0, lScheme + 3);
  const qsizetype lColon = lRest.indexOf(QLatin1Char(':'));
  if (lColon < 0) {
    pServer = lRest;
    pPort = 0;
    return;
  }
  pServer = lRest.left(lColon);
  bool lOK = false;
  pPort = lRest.mid(lColon + 1).trimmed().toInt(&lOK);
  if (!lOK) pPort = 0;
}

bool GetSystemProxy(const QString& pProtocol, QString& pServer, qint32& pPort) {
  pServer.clear();
  pPort = 0;
  const QByteArray lName = pProtocol.toLower().toLatin1() + "_proxy";
  if (lName != "http_proxy" && lName != "https_proxy") return false;
  QString lValue = QString::fromLocal8Bit(qgetenv(lName.constData())).trimmed();
  if (lValue.isEmpty()) lValue = QString::fromLocal8Bit(qgetenv(lName.toUpper().constData())).trimmed();
  if (lValue.isEmpty()) return false;
  // "http://user:secret@proxy:3128/" names the proxy "proxy:3128".
  const qsizetype lScheme = lValue.indexOf(QLatin1String("://"));
  if (lScheme >= 0) lValue.remove(0, lScheme + 3);
  const qsizetype lPath = lValue.indexOf(QLatin1Char('/'));
  if (lPath >= 0) lValue.truncate(lPath);
  const qsizetype lUser = lValue.lastIndexOf(QLatin1Char('@'));
  if (lUser >= 0) lValue.remove(0, lUser + 1);
  SplitProxyServerAndPort(lValue, pServer, pPort);
  return !pServer.isEmpty();
}
