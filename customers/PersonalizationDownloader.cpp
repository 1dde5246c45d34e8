/*
 * Logs in with a POST and fetches a profile, if needed with a further GET, over one HTTP client.
 * TryDownloadData runs DownloadData once per proxy set-up; that sends through Request and lets
 * Evaluate judge the answer. The client's callbacks, set in the constructor, write the log and
 * fill vLastError and vRefusedSize. Request resets both before each try, and Evaluate reads the
 * refusal and the client's last response code, so it has to follow its own Request directly.
 */
#include "customers/PersonalizationDownloader.h"

#include <QBuffer>
#include <QUrl>

#include "shell/WinInetDownload.h"

namespace {

const QString kPrefix = QStringLiteral("Personalization\t");
const QString kClient = QStringLiteral("Personalization Indy\t");

}  // namespace

TPersonalizationDownloader::TPersonalizationDownloader() : vHTTP(std::make_unique<TWinInetDownloadIndy>()) {
  // The second request in DownloadData sends no credentials; it depends on the cookies the login
  // left in this client.
  vHTTP->SetKeepCookies(true);
  vHTTP->SetHttpsOnly(true);
  // The callbacks capture this. That holds because the object owns the client and cannot be
  // copied.
  vHTTP->SetOnDownloadStatusMessage([this](TWinInetDownload*, quint32 pCode, const QString& pText) {
    if (pCode == 0) {
      // Only the safe headers reach the engine's events: no cookie values.
      Log(kClient + QStringLiteral("HEADERS AVAILABLE\r\n") +
          QString(pText).replace(QLatin1Char('\t'), QStringLiteral("\r\n")));
    } else if (pCode == kStatusRedirect && !pText.startsWith(QLatin1String("WinInet"))) {
      Log(kClient + QStringLiteral("REDIRECT\t") + pText);
    } else {
      Log(kClient + QStringLiteral("STATUS\t") + pText);
    }
  });
  vHTTP->SetOnDownloadError([this](TWinInetDownload*, quint32, const QString& pText) {
    vLastError = pText;
    Log(kClient + QStringLiteral("ERROR\t") + pText);
  });
  // A size equal to the limit passes. A refused size is kept in vRefusedSize, where -1 stands for
  // "nothing refused", so that Request does not try again and Evaluate can name the number.
  vHTTP->SetOnDownloadSizeCheck([this](TWinInetDownload*, qint64 pSize) {
    if (pSize <= vMaxSize) return true;
    vRefusedSize = pSize;
    return false;
  });
}

TPersonalizationDownloader::~TPersonalizationDownloader() = default;

void TPersonalizationDownloader::Log(const QString& pLine) const {
  if (FLogEvent) FLogEvent(pLine);
}

QByteArray TPersonalizationDownloader::LoginBody(const QString& pLogin, const QString& pPWD,
                                                 const QString& pDLURL) {
  // Encoding keeps separators inside a value from splitting the form: the password "a&b=c" is sent
  // as "a%26b%3Dc".
  return QByteArrayLiteral("login=") + QUrl::toPercentEncoding(pLogin) + QByteArrayLiteral("&pwd=") +
         QUrl::toPercentEncoding(pPWD) + QByteArrayLiteral("&ret=") + QUrl::toPercentEncoding(pDLURL);
}

QString TPersonalizationDownloader::ErrorCodeOf(const QString& pURL) {
  static const QString kMarker = QStringLiteral("?errcode=");
  // A URL ending in "?errcode=ERRCODE_OK" gives "ERRCODE_OK". The marker includes the question
  // mark, so "&errcode=" is not found and the whole URL comes back.
  const qsizetype lAt = pURL.lastIndexOf(kMarker);
  return lAt < 0 ? pURL : pURL.mid(lAt + kMarker.size());
}

bool TPersonalizationDownloader::TryDownloadData(const QString& pLogin, const QString& pPWD,
                                                 const QString& pLoginURL, const QString& pDLURL,
                                                 const QString& pProxyServer, qint32 pProxyPort,
                                                 const QString& pProxyUser, const QString& pProxyPwd,
                                                 QByteArray& pData) {
  struct TAttempt {
    const char* vStart;
    const char* vName;
    bool vProxy;
    bool vBasic;
  };
  // The order is the order of the attempts. The first column is logged before an attempt, the
  // second with its result.
  static const TAttempt kAttempts[] = {
      {"Try Default (Proxy, basic auth)", "Try Default", true, true},
      {"Try Alternative (Proxy, NO basic auth)", "Try Alternative", true, false},
      {"Try direct (no Proxy)", "Try direct", false, false},
  };
  for (const TAttempt& lAttempt : kAttempts) {
    Log(kPrefix + QLatin1String(lAttempt.vStart));
    // The direct way blanks server, port, user and password together, so nothing of the proxy
    // set-up reaches the client.
    const QString lServer = lAttempt.vProxy ? pProxyServer : QString();
    const bool lOk = DownloadData(pLogin, pPWD, pLoginURL, pDLURL, lServer, lAttempt.vProxy ? pProxyPort : 0,
                                  lAttempt.vProxy ? pProxyUser : QString(),
                                  lAttempt.vProxy ? pProxyPwd : QString(), lAttempt.vBasic, pData);
    Log(kPrefix + QLatin1String(lAttempt.vName) + (lOk ? QStringLiteral("\tOK") : QStringLiteral("\tFAIL")));
    if (lOk) return true;
    // Without a proxy the other ways are the same way again.
    if (pProxyServer.isEmpty()) return false;
  }
  return false;
}

bool TPersonalizationDownloader::Request(const QString& pURL, const QByteArray& pBody, QByteArray& pData,
                                         const QString& pProxyServer, qint32 pProxyPort,
                                         const QString& pProxyUser, const QString& pProxyPwd,
                                         bool pUseBasicAuth, const QString& pWhat) {
  for (int lTry = 1; lTry <= 2; ++lTry) {
    if (lTry == 2)
      Log(kPrefix + (pWhat == QLatin1String("GET") ? QStringLiteral("Get data (2nd attempt)")
                                                   : QStringLiteral("RETRY Get data (2nd attempt)")));
    // Values left by an earlier request would otherwise count for this one: an old refused size
    // would end the loop at once and make Evaluate reject a good answer.
    vLastError.clear();
    vRefusedSize = -1;
    // A new buffer per try keeps bytes of a broken first transfer from standing in front of the
    // second.
    QBuffer lBuffer;
    lBuffer.open(QIODevice::ReadWrite);
    const bool lOk = vHTTP->DownloadToStream(pURL, pBody, lBuffer, pProxyServer, pProxyPort, pProxyUser,
                                             pProxyPwd, pUseBasicAuth);
    // Copied on failure as well, because the log reports how many bytes arrived.
    pData = lBuffer.data();
    // An answer, even an error page, is the shop's word: no second try.
    if (lOk || vHTTP->LastResponseCode() != 0 || vRefusedSize >= 0) return lOk;
    Log(kPrefix + QStringLiteral("EXCEPTION AT ") + pWhat +
        (lTry == 2 ? QStringLiteral(" (2nd attempt)") : QString()) + QLatin1Char('\t') + vLastError);
  }
  return false;
}

bool TPersonalizationDownloader::Evaluate(bool pRequestOk, QByteArray& pData, QString& pReason) {
  // The refusal is tested first so that the reason names both sizes and not just the general "no
  // answer 200".
  if (vRefusedSize >= 0) {
    pReason = QStringLiteral("%1 bytes announced, more than the %2 a profile may have")
                  .arg(vRefusedSize)
                  .arg(vMaxSize);
    return false;
  }
  if (!pRequestOk || vHTTP->LastResponseCode() != 200) {
    pReason = QStringLiteral("no answer 200");
    return false;
  }
  // The limit is applied again to the bytes that actually arrived, since the callback judged only
  // the size reported to it. On success pData comes back trimmed.
  return CheckPersonalizationProfile(pData, pReason, vMaxSize);
}

bool TPersonalizationDownloader::DownloadData(const QString& pLogin, const QString& pPWD,
                                              const QString& pLoginURL, const QString& pDLURL,
                                              const QString& pProxyServer, qint32 pProxyPort,
                                              const QString& pProxyUser, const QString& pProxyPwd,
                                              bool pUseBasicAuth, QByteArray& pData) {
  pData.clear();
  Log(kPrefix + QStringLiteral("Download start"));
  if (!pProxyServer.isEmpty()) {
    Log(kPrefix + QStringLiteral("Proxyserver\t") + pProxyServer);
    Log(kPrefix + QStringLiteral("Proxyport\t") + QString::number(pProxyPort));
  }
  bool lValid = false;
  QString lReason;
  // Both addresses are checked before anything is sent, because the second one may be requested
  // later in its own right. QUrl lowercases the scheme, so "HTTPS" passes too.
  if (QUrl(pLoginURL).scheme() != QLatin1String("https") || QUrl(pDLURL).scheme() != QLatin1String("https")) {
    // The credentials and the profile travel over https alone.
    Log(kPrefix + QStringLiteral("refused: the login and profile addresses must be https"));
    lReason = QStringLiteral("not https");
  } else {
    Log(kPrefix + QStringLiteral("Get data"));
    // The last argument only selects log texts; the request carries the login form as its body.
    bool lOk = Request(pLoginURL, LoginBody(pLogin, pPWD, pDLURL), pData, pProxyServer, pProxyPort,
                       pProxyUser, pProxyPwd, pUseBasicAuth, QStringLiteral("GET"));
    // The login's outcome is read from the client's last URL, and this has to happen before the
    // second request below replaces it.
    const QString lURL = vHTTP->LastURL();
    const QString lErrorCode = ErrorCodeOf(lURL);
    Log(kPrefix + QStringLiteral("return url\t") + lURL);
    Log(kPrefix + QStringLiteral("Errorcode\t") + lErrorCode);
    Log(kPrefix + QStringLiteral("response code\t") + QString::number(vHTTP->LastResponseCode()));
    Log(kPrefix + QStringLiteral("response text\t") + vHTTP->LastResponseText());
    lValid = Evaluate(lOk, pData, lReason);
    // A valid profile is taken whatever the error code says. The second request is made only after
    // an accepted login; with another code the attempt ends with the reason Evaluate gave.
    if (!lValid && lErrorCode == QLatin1String("ERRCODE_OK")) {
      Log(kPrefix + QStringLiteral("data (bad)\t%1 bytes, %2").arg(pData.size()).arg(lReason));
      Log(kPrefix + QStringLiteral("RETRY GET"));
      pData.clear();
      // The empty body makes this a plain GET. Its result and reason replace those of the login.
      lOk = Request(pDLURL, QByteArray(), pData, pProxyServer, pProxyPort, pProxyUser, pProxyPwd,
                    pUseBasicAuth, QStringLiteral("RETRY GET"));
      Log(kPrefix + QStringLiteral("retry response code\t") + QString::number(vHTTP->LastResponseCode()));
      Log(kPrefix + QStringLiteral("retry response text\t") + vHTTP->LastResponseText());
      lValid = Evaluate(lOk, pData, lReason);
    }
  }
  if (lValid)
    Log(kPrefix + QStringLiteral("data (good)\t%1 bytes").arg(pData.size()));
  else
    Log(kPrefix + QStringLiteral("data reading FAIL\t%1 bytes, %2").arg(pData.size()).arg(lReason));
  Log(QStringLiteral("Personalization Download end"));
  return lValid;
}
