#pragma once
// Logs in to the maker's shop with the user's shop account and downloads
// the customer's profile, over one libcurl client that keeps the login's
// cookies in memory for its later requests. Up to three attempts with
// different proxy set-ups; every step is traced through LogEvent.
//
// Credentials go only into the body of an https POST; http URLs are
// refused, also when a redirect leads to one, and certificate and host are
// always checked. The trace never holds the login, the password, a cookie
// or the profile's content: of a received text it tells the length and
// why it is no profile.
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

#include "customers/PersonalizationProfile.h"

class TWinInetDownload;

using TPersonalizationLogEvent = std::function<void(const QString& pLine)>;

class TPersonalizationDownloader {
 public:
  TPersonalizationDownloader();
  ~TPersonalizationDownloader();
  TPersonalizationDownloader(const TPersonalizationDownloader&) = delete;
  TPersonalizationDownloader& operator=(const TPersonalizationDownloader&) = delete;

  // The default attempt (proxy with basic authentication towards it), then,
  // with a proxy server only, the proxy without basic authentication and
  // the direct way. True when a valid profile arrived into pData; otherwise
  // pData holds what the last attempt received.
  bool TryDownloadData(const QString& pLogin, const QString& pPWD, const QString& pLoginURL,
                       const QString& pDLURL, const QString& pProxyServer, qint32 pProxyPort,
                       const QString& pProxyUser, const QString& pProxyPwd, QByteArray& pData);
  // One attempt: the login POST (which answers with the profile or leads to
  // it), and one GET of the profile when the shop accepted the login but
  // sent something else.
  bool DownloadData(const QString& pLogin, const QString& pPWD, const QString& pLoginURL,
                    const QString& pDLURL, const QString& pProxyServer, qint32 pProxyPort,
                    const QString& pProxyUser, const QString& pProxyPwd, bool pUseBasicAuth,
                    QByteArray& pData);

  void SetLogEvent(TPersonalizationLogEvent pEvent) { FLogEvent = std::move(pEvent); }
  // Largest profile taken (kMaxProfileSize unless set).
  void SetMaxSize(qint64 pValue) { vMaxSize = pValue; }

  // The login form: login, pwd and ret, UTF-8 and percent-encoded.
  static QByteArray LoginBody(const QString& pLogin, const QString& pPWD, const QString& pDLURL);
  // The text after the last "?errcode=" of the URL, or the whole URL.
  static QString ErrorCodeOf(const QString& pURL);

 private:
  // One request with one more try after a failure without an answer.
  bool Request(const QString& pURL, const QByteArray& pBody, QByteArray& pData, const QString& pProxyServer,
               qint32 pProxyPort, const QString& pProxyUser, const QString& pProxyPwd, bool pUseBasicAuth,
               const QString& pWhat);
  // Whether the last answer was 200 with a valid profile (then pData holds
  // it trimmed); pReason says why not.
  bool Evaluate(bool pRequestOk, QByteArray& pData, QString& pReason);
  void Log(const QString& pLine) const;

  std::unique_ptr<TWinInetDownload> vHTTP;
  TPersonalizationLogEvent FLogEvent;
  qint64 vMaxSize = kMaxProfileSize;
  // Of the running request.
  QString vLastError;
  qint64 vRefusedSize = -1;
};
