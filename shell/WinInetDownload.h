#pragma once
// One HTTP or HTTPS request: a GET, or a form POST when POST data are given,
// whose body goes into a stream or a file. Two engines with one interface,
// both over libcurl: TWinInetDownload takes the system's proxy unless a
// proxy is named with basic authentication; TWinInetDownloadIndy takes the
// proxy it is given (or none), keeps cookies and tells its own status texts
// beside the status codes. TInternetTransfer tries them in turn.
//
// Every request follows at most 128 redirects over http and https only,
// always checks the server's certificate and host name against the system's
// trust store (and a CA file added with SetCAFile), ends after a connect
// time-out or ReceiveTimeout milliseconds without data, and succeeds only
// with a 2xx answer whose body arrived whole. A proxy login goes to the
// proxy alone, never to the server behind it. Status events carry only the
// status line, Content-Type, Content-Length and Location of an answer, and
// libcurl's own trace is never switched on: cookies and logins stay out of
// the log. Nothing throws; failures are reported through OnDownloadError
// with a WinInet error code and name and libcurl's message naming the host.
// An engine may keep its cookies from one request to the next (in memory
// only, for as long as it lives) and may be held to https, redirects
// included; after each request it tells the final URL and the answer's
// status code and text.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class TWinInetDownload;

using TWinInetStatusEvent =
    std::function<void(TWinInetDownload* Sender, quint32 StatusCode, const QString& StatusMessage)>;
using TWinInetErrorEvent =
    std::function<void(TWinInetDownload* Sender, quint32 ErrorCode, const QString& ErrorMessage)>;
using TWinInetProgressEvent =
    std::function<void(TWinInetDownload* Sender, qint64 Progress, qint64 ProgressMax)>;
using TWinInetNotifyEvent = std::function<void(TWinInetDownload* Sender)>;
// False refuses the body of Size bytes (-1 when the answer does not say).
using TWinInetDownloadSizeCheckEvent = std::function<bool(TWinInetDownload* Sender, qint64 Size)>;

// The status codes the engines report (WinInet's numbering).
inline constexpr quint32 kStatusResolvingName = 10;
inline constexpr quint32 kStatusConnectingToServer = 20;
inline constexpr quint32 kStatusConnectedToServer = 21;
inline constexpr quint32 kStatusSendingRequest = 30;
inline constexpr quint32 kStatusRequestSent = 31;
inline constexpr quint32 kStatusReceivingResponse = 40;
inline constexpr quint32 kStatusResponseReceived = 41;
inline constexpr quint32 kStatusClosingConnection = 50;
inline constexpr quint32 kStatusConnectionClosed = 51;
inline constexpr quint32 kStatusRequestComplete = 100;
inline constexpr quint32 kStatusRedirect = 110;

// "WinInet StatusCode message: 10 (INTERNET_STATUS_RESOLVING_NAME)", or
// without the name for a code that has none.
QString WinInetStatusText(quint32 pStatusCode);
// "Error in WinInet when calling method "HttpSendRequest". ErrorCode: 12029
// (ERROR_INTERNET_CANNOT_CONNECT), ErrorMessage: "..."".
QString WinInetErrorText(const QString& pMethod, quint32 pErrorCode, const QString& pMessage);

// The stream, or a new in-memory one when there is none.
QIODevice& EnsureMemoryStream(std::unique_ptr<QIODevice>& pStream);

enum TWinInetAccessType { atPreconfigured, atNamedProxy };

// The parameters of one request, made from the URL and the proxy arguments.
struct TWinInetRequestParams {
  QString m_lpszAgent;
  TWinInetAccessType m_dwAccessType = atPreconfigured;
  QString m_lpszProxy;  // "server" or "server:port"; empty unless named
  QString vScheme;      // "http" or "https"
  QString m_lpszServerName;
  quint16 m_wPort = 0;
  QString m_lpszUserName;  // from the URL
  QString m_lpszPassword;
  QString m_lpszVerb;         // "GET" or "POST"
  QString m_lpszObject;       // path and document, "?" and the query
  QStringList m_lpszHeaders;  // extra request headers, each "Name: value"
  QByteArray m_lpPOSTData;
  // The proxy login, for the proxy alone.
  QString vProxyUser;
  QString vProxyPassword;
  bool vUseBasicAuthentication = false;
};

class TWinInetDownload {
 public:
  TWinInetDownload();
  virtual ~TWinInetDownload();
  TWinInetDownload(const TWinInetDownload&) = delete;
  TWinInetDownload& operator=(const TWinInetDownload&) = delete;

  // The answer's body into the stream, which is emptied first (a QBuffer or
  // a file; another device is only rewound). strPOSTData empty: GET.
  virtual bool DownloadToStream(const QString& strURL, const QByteArray& strPOSTData,
                                QIODevice& sOutputStream, const QString& ProxyServer, qint32 ProxyPort,
                                const QString& ProxyUser, const QString& ProxyPwd,
                                bool UseBasicAuthentication);
  // As above; without a stream a new in-memory one is made and handed back.
  bool DownloadToStream(const QString& strURL, const QByteArray& strPOSTData,
                        std::unique_ptr<QIODevice>& sOutputStream, const QString& ProxyServer,
                        qint32 ProxyPort, const QString& ProxyUser, const QString& ProxyPwd,
                        bool UseBasicAuthentication);
  // The body is written beside the file and takes its name only on
  // success: a failed or cancelled request leaves no file and an older one
  // as it was. A file that cannot be written gives false and FileError.
  virtual bool DownloadToFile(const QString& strURL, const QByteArray& strPOSTData,
                              const QString& strFileName, const QString& ProxyServer, qint32 ProxyPort,
                              const QString& ProxyUser, const QString& ProxyPwd, bool UseBasicAuthentication);

  // Ends the running request (from an event handler or another thread);
  // it then answers false.
  void Cancel() { vCancelled = true; }
  bool Cancelled() const { return vCancelled; }
  // Why the last DownloadToFile could not write its file; empty otherwise.
  const QString& FileError() const { return vFileError; }
  // Whether the last request ended because the size check refused the body.
  bool SizeRefused() const { return vSizeRefused; }
  const TWinInetRequestParams& RequestParams() const { return vParams; }

  // The cookies of every answer go along with this engine's later requests;
  // they live in memory only and end with the engine.
  void SetKeepCookies(bool pValue);
  // Only https, also for every redirect; an http URL is refused.
  void SetHttpsOnly(bool pValue) { vHttpsOnly = pValue; }
  bool HttpsOnly() const { return vHttpsOnly; }
  // Of the last request: the URL after redirects, and the last answer's
  // status code and text (0 and empty without an answer).
  const QString& LastURL() const { return vLastURL; }
  long LastResponseCode() const { return vLastResponseCode; }
  const QString& LastResponseText() const { return vLastResponseText; }

  // Milliseconds without data after which a request ends (also the connect
  // time-out); 30000 unless set, 0 counts as 30000.
  quint32 ReceiveTimeout() const { return m_ReceiveTimeout; }
  void SetReceiveTimeout(quint32 pValue) { m_ReceiveTimeout = pValue; }

  void SetOnDownloadStatusMessage(TWinInetStatusEvent p) { evtDownloadStatus = std::move(p); }
  void SetOnDownloadError(TWinInetErrorEvent p) { evtDownloadError = std::move(p); }
  void SetOnDownloadBegin(TWinInetNotifyEvent p) { evtDownloadBegin = std::move(p); }
  void SetOnDownloadProgress(TWinInetProgressEvent p) { evtDownloadProgress = std::move(p); }
  void SetOnDownloadComplete(TWinInetNotifyEvent p) { evtDownloadComplete = std::move(p); }
  void SetOnDownloadSizeCheck(TWinInetDownloadSizeCheckEvent p) { evtDownloadSizeCheck = std::move(p); }

  // A PEM file of certificates trusted beside the system's (tests make
  // their own authority); empty: the system's alone. Process-wide.
  static void SetCAFile(const QString& pFile);
  static QString CAFile();

  static constexpr quint32 kDefaultReceiveTimeout = 30000;

 protected:
  // How an engine runs its request over libcurl.
  struct TEngineStyle {
    // Without a named proxy: the system's (else none).
    bool vSystemProxyUnlessNamed;
    // Cookies of the answers go back to the server on redirects.
    bool vCookies;
    // Status events also in the client's own words.
    bool vClientStatusTexts;
  };

  // Splits the URL and sets the request's parameters; false (with an error
  // event) for a URL that is not http or https or names no host.
  virtual bool PrepareRequest(const QString& strURL, const QByteArray& strPOSTData,
                              const QString& ProxyServer, qint32 ProxyPort, const QString& ProxyUser,
                              const QString& ProxyPwd, bool UseBasicAuthentication);
  // Runs the prepared request into the stream.
  virtual bool ExecuteRequest(QIODevice& pStream);
  // The request over libcurl, in the engine's style.
  bool RunRequest(QIODevice& pStream, const TEngineStyle& pStyle);

  void DoStatus(quint32 pCode, const QString& pText);
  void DoError(const QString& pMethod, quint32 pCode, const QString& pMessage);

  TWinInetStatusEvent evtDownloadStatus;
  TWinInetErrorEvent evtDownloadError;
  TWinInetNotifyEvent evtDownloadBegin;
  TWinInetProgressEvent evtDownloadProgress;
  TWinInetNotifyEvent evtDownloadComplete;
  TWinInetDownloadSizeCheckEvent evtDownloadSizeCheck;
  quint32 m_ReceiveTimeout = kDefaultReceiveTimeout;
  TWinInetRequestParams vParams;

 private:
  friend class TCurlRequest;
  std::atomic<bool> vCancelled{false};
  bool vSizeRefused = false;
  QString vFileError;
  bool vHttpsOnly = false;
  // libcurl's shared cookie store (CURLSH), when cookies are kept.
  std::shared_ptr<void> vCookieShare;
  QString vLastURL;
  long vLastResponseCode = 0;
  QString vLastResponseText;
};

class TWinInetDownloadIndy : public TWinInetDownload {
 protected:
  bool ExecuteRequest(QIODevice& pStream) override;
};
