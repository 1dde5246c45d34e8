/*
 * Carries out HTTP and HTTPS downloads with libcurl and reports them through the engine's events
 * in WinInet's status and error codes. A DownloadTo call first has PrepareRequest turn the address
 * into vParams; ExecuteRequest then picks a style, and RunRequest empties the target and runs one
 * TCurlRequest. That object reads vParams, feeds the body into the stream from libcurl's callbacks
 * and writes the outcome back into the engine's vLast fields. vCancelled and vSizeRefused are the
 * engine flags that end a transfer early. The CA file and the one-time libcurl start are shared by
 * all engines.
 */
#include "shell/WinInetDownload.h"

#include <curl/curl.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDevice>
#include <QMutex>
#include <QSaveFile>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <mutex>

#include "shell/SystemProxy.h"

namespace {

// A long because curl_easy_setopt takes variable arguments and reads this option as a long. One
// redirect more ends the transfer with CURLE_TOO_MANY_REDIRECTS, which NearestErrorCode turns into
// 12156.
constexpr long kMaxRedirects = 128;
// Large reads for large bodies, as the curl command line makes them.
constexpr long kReceiveBufferSize = 128 * 1024;
// Memory set aside at once for a body of announced length, at most.
constexpr qint64 kMaxReserve = qint64(256) << 20;
// How often a running transfer lets the user interface catch up.
constexpr qint64 kEventPumpMs = 20;
// A proxy named without a port listens where web servers do.
constexpr int kDefaultProxyPort = 80;

// WinInet's names of the status codes the engines report.
const char* StatusName(quint32 pCode) {
  // A code without a name gives nullptr, and WinInetStatusText then prints the bare number.
  switch (pCode) {
    case 10:
      return "INTERNET_STATUS_RESOLVING_NAME";
    case 11:
      return "INTERNET_STATUS_NAME_RESOLVED";
    case 20:
      return "INTERNET_STATUS_CONNECTING_TO_SERVER";
    case 21:
      return "INTERNET_STATUS_CONNECTED_TO_SERVER";
    case 30:
      return "INTERNET_STATUS_SENDING_REQUEST";
    case 31:
      return "INTERNET_STATUS_REQUEST_SENT";
    case 40:
      return "INTERNET_STATUS_RECEIVING_RESPONSE";
    case 41:
      return "INTERNET_STATUS_RESPONSE_RECEIVED";
    case 42:
      return "INTERNET_STATUS_CTL_RESPONSE_RECEIVED";
    case 43:
      return "INTERNET_STATUS_PREFETCH";
    case 50:
      return "INTERNET_STATUS_CLOSING_CONNECTION";
    case 51:
      return "INTERNET_STATUS_CONNECTION_CLOSED";
    case 60:
      return "INTERNET_STATUS_HANDLE_CREATED";
    case 70:
      return "INTERNET_STATUS_HANDLE_CLOSING";
    case 80:
      return "INTERNET_STATUS_DETECTING_PROXY";
    case 100:
      return "INTERNET_STATUS_REQUEST_COMPLETE";
    case 110:
      return "INTERNET_STATUS_REDIRECT";
    case 120:
      return "INTERNET_STATUS_INTERMEDIATE_RESPONSE";
    case 140:
      return "INTERNET_STATUS_USER_INPUT_REQUIRED";
    case 200:
      return "INTERNET_STATUS_STATE_CHANGE";
    case 320:
      return "INTERNET_STATUS_COOKIE_SENT";
    case 321:
      return "INTERNET_STATUS_COOKIE_RECEIVED";
    case 324:
      return "INTERNET_STATUS_PRIVACY_IMPACTED";
    case 325:
      return "INTERNET_STATUS_P3P_HEADER";
    case 326:
      return "INTERNET_STATUS_P3P_POLICYREF";
    case 327:
      return "INTERNET_STATUS_COOKIE_HISTORY";
    default:
      return nullptr;
  }
}

// WinInet's names of its error codes.
const char* ErrorName(quint32 pCode) {
  // Each table is indexed by the code minus its first code, so 12029 is entry 29 here. The nullptr
  // entries hold the places of codes without a name; removing one would shift every name after it.
  static const char* const kInternet[] = {
      "INTERNET_ERROR_BASE",                      // 12000
      "ERROR_INTERNET_OUT_OF_HANDLES",            // 12001
      "ERROR_INTERNET_TIMEOUT",                   // 12002
      "ERROR_INTERNET_EXTENDED_ERROR",            // 12003
      "ERROR_INTERNET_INTERNAL_ERROR",            // 12004
      "ERROR_INTERNET_INVALID_URL",               // 12005
      "ERROR_INTERNET_UNRECOGNIZED_SCHEME",       // 12006
      "ERROR_INTERNET_NAME_NOT_RESOLVED",         // 12007
      "ERROR_INTERNET_PROTOCOL_NOT_FOUND",        // 12008
      "ERROR_INTERNET_INVALID_OPTION",            // 12009
      "ERROR_INTERNET_BAD_OPTION_LENGTH",         // 12010
      "ERROR_INTERNET_OPTION_NOT_SETTABLE",       // 12011
      "ERROR_INTERNET_SHUTDOWN",                  // 12012
      "ERROR_INTERNET_INCORRECT_USER_NAME",       // 12013
      "ERROR_INTERNET_INCORRECT_PASSWORD",        // 12014
      "ERROR_INTERNET_LOGIN_FAILURE",             // 12015
      "ERROR_INTERNET_INVALID_OPERATION",         // 12016
      "ERROR_INTERNET_OPERATION_CANCELLED",       // 12017
      "ERROR_INTERNET_INCORRECT_HANDLE_TYPE",     // 12018
      "ERROR_INTERNET_INCORRECT_HANDLE_STATE",    // 12019
      "ERROR_INTERNET_NOT_PROXY_REQUEST",         // 12020
      "ERROR_INTERNET_REGISTRY_VALUE_NOT_FOUND",  // 12021
      "ERROR_INTERNET_BAD_REGISTRY_PARAMETER",    // 12022
      "ERROR_INTERNET_NO_DIRECT_ACCESS",          // 12023
      "ERROR_INTERNET_NO_CONTEXT",                // 12024
      "ERROR_INTERNET_NO_CALLBACK",               // 12025
      "ERROR_INTERNET_REQUEST_PENDING",           // 12026
      "ERROR_INTERNET_INCORRECT_FORMAT",          // 12027
      "ERROR_INTERNET_ITEM_NOT_FOUND",            // 12028
      "ERROR_INTERNET_CANNOT_CONNECT",            // 12029
      "ERROR_INTERNET_CONNECTION_ABORTED",        // 12030
      "ERROR_INTERNET_CONNECTION_RESET",          // 12031
      "ERROR_INTERNET_FORCE_RETRY",               // 12032
      "ERROR_INTERNET_INVALID_PROXY_REQUEST",     // 12033
      nullptr,                                    // 12034
      nullptr,                                    // 12035
      "ERROR_INTERNET_HANDLE_EXISTS",             // 12036
      "ERROR_INTERNET_SEC_CERT_DATE_INVALID",     // 12037
      "ERROR_INTERNET_SEC_CERT_CN_INVALID",       // 12038
      "ERROR_INTERNET_HTTP_TO_HTTPS_ON_REDIR",    // 12039
      "ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR",    // 12040
      "ERROR_INTERNET_MIXED_SECURITY",            // 12041
      "ERROR_INTERNET_CHG_POST_IS_NON_SECURE",    // 12042
      "ERROR_INTERNET_POST_IS_NON_SECURE",        // 12043
      "ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED",   // 12044
      "ERROR_INTERNET_INVALID_CA",                // 12045
      "ERROR_INTERNET_CLIENT_AUTH_NOT_SETUP",     // 12046
      "ERROR_INTERNET_ASYNC_THREAD_FAILED",       // 12047
      "ERROR_INTERNET_REDIRECT_SCHEME_CHANGE",    // 12048
      "ERROR_INTERNET_DIALOG_PENDING",            // 12049
      "ERROR_INTERNET_RETRY_DIALOG",              // 12050
      nullptr,                                    // 12051
      "ERROR_INTERNET_HTTPS_HTTP_SUBMIT_REDIR",   // 12052
      "ERROR_INTERNET_INSERT_CDROM",              // 12053
      nullptr,                                    // 12054
      nullptr,                                    // 12055
      nullptr,                                    // 12056
      "ERROR_INTERNET_SEC_CERT_REV_FAILED",       // 12057
  };
  static const char* const kFtp[] = {"ERROR_FTP_TRANSFER_IN_PROGRESS", "ERROR_FTP_DROPPED",
                                     "ERROR_FTP_NO_PASSIVE_MODE"};  // 12110..12112
  static const char* const kGopher[] = {"ERROR_GOPHER_PROTOCOL_ERROR",  "ERROR_GOPHER_NOT_FILE",
                                        "ERROR_GOPHER_DATA_ERROR",      "ERROR_GOPHER_END_OF_DATA",
                                        "ERROR_GOPHER_INVALID_LOCATOR", "ERROR_GOPHER_INCORRECT_LOCATOR_TYPE",
                                        "ERROR_GOPHER_NOT_GOPHER_PLUS", "ERROR_GOPHER_ATTRIBUTE_NOT_FOUND",
                                        "ERROR_GOPHER_UNKNOWN_LOCATOR"};  // 12130..12138
  static const char* const kHttp[] = {
      "ERROR_HTTP_HEADER_NOT_FOUND",               // 12150
      "ERROR_HTTP_DOWNLEVEL_SERVER",               // 12151
      "ERROR_HTTP_INVALID_SERVER_RESPONSE",        // 12152
      "ERROR_HTTP_INVALID_HEADER",                 // 12153
      "ERROR_HTTP_INVALID_QUERY_REQUEST",          // 12154
      "ERROR_HTTP_HEADER_ALREADY_EXISTS",          // 12155
      "ERROR_HTTP_REDIRECT_FAILED",                // 12156
      "ERROR_INTERNET_SECURITY_CHANNEL_ERROR",     // 12157
      "ERROR_INTERNET_UNABLE_TO_CACHE_FILE",       // 12158
      "ERROR_INTERNET_TCPIP_NOT_INSTALLED",        // 12159
      "ERROR_HTTP_NOT_REDIRECTED",                 // 12160
      "ERROR_HTTP_COOKIE_NEEDS_CONFIRMATION",      // 12161
      "ERROR_HTTP_COOKIE_DECLINED",                // 12162
      "ERROR_INTERNET_DISCONNECTED",               // 12163
      "ERROR_INTERNET_SERVER_UNREACHABLE",         // 12164
      "ERROR_INTERNET_PROXY_SERVER_UNREACHABLE",   // 12165
      "ERROR_INTERNET_BAD_AUTO_PROXY_SCRIPT",      // 12166
      "ERROR_INTERNET_UNABLE_TO_DOWNLOAD_SCRIPT",  // 12167
      "ERROR_HTTP_REDIRECT_NEEDS_CONFIRMATION",    // 12168
      "ERROR_INTERNET_SEC_INVALID_CERT",           // 12169
      "ERROR_INTERNET_SEC_CERT_REVOKED",           // 12170
      "ERROR_INTERNET_FAILED_DUETOSECURITYCHECK",  // 12171
  };
  // Looks a code up in one table. The test against pFirst comes before the subtraction, which is
  // unsigned and would wrap for smaller codes. Both a code outside the table and a hole in it give
  // nullptr, so the search goes on to the next range; 12120 lies between the ranges and ends
  // without a name.
  const auto lIn = [pCode](quint32 pFirst, const auto& pTable) -> const char* {
    const quint32 lCount = quint32(std::size(pTable));
    return pCode >= pFirst && pCode < pFirst + lCount ? pTable[pCode - pFirst] : nullptr;
  };
  if (const char* n = lIn(12000, kInternet)) return n;
  if (const char* n = lIn(12110, kFtp)) return n;
  if (const char* n = lIn(12130, kGopher)) return n;
  return lIn(12150, kHttp);
}

// Error codes the engines report.
constexpr quint32 kErrTimeout = 12002;
constexpr quint32 kErrInternal = 12004;
constexpr quint32 kErrInvalidURL = 12005;
constexpr quint32 kErrUnrecognizedScheme = 12006;
constexpr quint32 kErrNameNotResolved = 12007;
constexpr quint32 kErrLoginFailure = 12015;
constexpr quint32 kErrCancelled = 12017;
constexpr quint32 kErrItemNotFound = 12028;
constexpr quint32 kErrCannotConnect = 12029;
constexpr quint32 kErrConnectionAborted = 12030;
constexpr quint32 kErrConnectionReset = 12031;
constexpr quint32 kErrCertNameInvalid = 12038;
constexpr quint32 kErrInvalidCA = 12045;
constexpr quint32 kErrInvalidServerResponse = 12152;
constexpr quint32 kErrRedirectFailed = 12156;
constexpr quint32 kErrSecurityChannel = 12157;
constexpr quint32 kErrProxyUnreachable = 12165;

// The WinInet code nearest to libcurl's result.
quint32 NearestErrorCode(CURLcode pCode, const QString& pMessage) {
  // Expects failures that Run has not already explained by a refused size, a cancel, a time-out or
  // a failed write. Those reach libcurl as a plain abort or write error, so their real cause is
  // known from the flags and not from pCode.
  switch (pCode) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return kErrUnrecognizedScheme;
    case CURLE_URL_MALFORMAT:
      return kErrInvalidURL;
    case CURLE_COULDNT_RESOLVE_PROXY:
      return kErrProxyUnreachable;
    case CURLE_COULDNT_RESOLVE_HOST:
      return kErrNameNotResolved;
    case CURLE_COULDNT_CONNECT:
      return kErrCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
      return kErrTimeout;
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
      return kErrConnectionAborted;
    case CURLE_RECV_ERROR:
      return kErrConnectionReset;
    case CURLE_GOT_NOTHING:
    case CURLE_WEIRD_SERVER_REPLY:
      return kErrInvalidServerResponse;
    case CURLE_TOO_MANY_REDIRECTS:
      return kErrRedirectFailed;
    case CURLE_LOGIN_DENIED:
      return kErrLoginFailure;
    case CURLE_SSL_CONNECT_ERROR:
      return kErrSecurityChannel;
    case CURLE_PEER_FAILED_VERIFICATION:
      // libcurl has one result for a certificate that does not match the host and for one that
      // fails verification otherwise, so the message must decide. A text such as "no alternative
      // certificate subject name matches" gives 12038, any other gives 12045.
      return pMessage.contains(QLatin1String("subject name")) ? kErrCertNameInvalid : kErrInvalidCA;
    case CURLE_SSL_CACERT_BADFILE:
      return kErrInvalidCA;
    case CURLE_ABORTED_BY_CALLBACK:
      return kErrCancelled;
    default:
      return kErrInternal;
  }
}

// The WinInet code nearest to an HTTP status that is no success.
quint32 StatusErrorCode(long pStatus) {
  // 401 comes from the server and 407 from the proxy; both mean a login was missing or refused. A
  // 503, or a redirect status that names no new address, falls through to 12152.
  if (pStatus == 401 || pStatus == 407) return kErrLoginFailure;
  if (pStatus == 404 || pStatus == 410) return kErrItemNotFound;
  return kErrInvalidServerResponse;
}

// libcurl's global start must come before any other use of it. TCurlRequest::Run and
// SetKeepCookies may each be the first user, so both go through this one flag.
std::once_flag gCurlInit;
// Guards gCAFile, which requests on several threads may read while another sets it. CAFile returns
// a copy, so the lock is not held during a transfer.
QMutex gCAFileMutex;
QString gCAFile;

// The response headers that may reach the log.
bool IsLoggedHeader(const QByteArray& pName) {
  // An allow list: a header not named here, such as Set-Cookie, stays out of the log text.
  // HeaderLine also leaves such headers unread, so "content-length" and "location" must stay in
  // the list for the size check and the redirect report to work.
  const QByteArray lName = pName.trimmed().toLower();
  return lName == "content-type" || lName == "content-length" || lName == "location";
}

// Makes the target ready for a new body and opens it if the caller has not. For a buffer the
// position goes back to 0 before the bytes are cleared; a position left behind would put a gap in
// front of the new body. Files are cut to length 0, and a sequential device is taken as it is
// because it has no position to reset.
bool EmptyStream(QIODevice& pStream) {
  if (!pStream.isOpen() && !pStream.open(QIODevice::ReadWrite)) return false;
  if (auto* lBuffer = qobject_cast<QBuffer*>(&pStream)) {
    lBuffer->seek(0);
    lBuffer->buffer().clear();
    return true;
  }
  if (auto* lFile = qobject_cast<QFileDevice*>(&pStream)) return lFile->resize(0) && lFile->seek(0);
  return pStream.isSequential() || pStream.seek(0);
}

}  // namespace

// ---------------------------------------------------------------- one libcurl request

// Runs the engine's prepared request once: owns the easy handle, turns
// libcurl's callbacks into the engine's events and decides the result.
class TCurlRequest {
 public:
  // Keeps references to the engine, its vParams, the stream and the style. The style is a
  // temporary made in ExecuteRequest, so the object must not outlive the RunRequest call that
  // creates it. A receive time-out of 0 stands for the default.
  TCurlRequest(TWinInetDownload& pEngine, QIODevice& pStream, const TWinInetDownload::TEngineStyle& pStyle)
      : vEngine(pEngine),
        vStream(pStream),
        vStyle(pStyle),
        vParams(pEngine.vParams),
        vTimeout(pEngine.ReceiveTimeout() ? pEngine.ReceiveTimeout()
                                          : TWinInetDownload::kDefaultReceiveTimeout) {}

  bool Run();

 private:
  // libcurl calls plain C functions, so the callbacks are static and get the object back through
  // pSelf, the "this" that Setup registers with each of them.
  static size_t OnHeader(char* pData, size_t pSize, size_t pCount, void* pSelf);
  static size_t OnWrite(char* pData, size_t pSize, size_t pCount, void* pSelf);
  static int OnProgress(void* pSelf, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
  static int OnConnected(void* pSelf, char*, char*, int, int);

  void Status(quint32 pCode, const char* pClientText = nullptr);
  void Setup(CURL* pCurl, curl_slist*& pHeaders);
  void SetupProxy(CURL* pCurl);
  bool HeaderLine(const QByteArray& pLine);
  bool HeadersComplete();
  void SendBegin();
  void PumpEvents();
  QString WithHost(const QString& pMessage) const;

  TWinInetDownload& vEngine;
  QIODevice& vStream;
  const TWinInetDownload::TEngineStyle& vStyle;
  const TWinInetRequestParams& vParams;
  // Milliseconds without data, also for connecting.
  const quint32 vTimeout;
  // libcurl writes its detailed message here during the transfer, so the buffer has to live as
  // long as the handle. It starts empty, and Run falls back to curl_easy_strerror when it still
  // is.
  char vErrorBuffer[CURL_ERROR_SIZE] = {};

  // The answer whose headers are being read.
  long vStatus = 0;
  // The status line and the fields down to vLocation describe one answer and start afresh with the
  // next status line, because a single transfer can bring several answers.
  QByteArray vStatusLine;
  QStringList vLoggedHeaders;
  // -1 means that no length was announced or that it could not be read.
  qint64 vContentLength = -1;
  QString vLocation;
  // Set by the first status line and kept across redirects. Run uses it to tell a request that got
  // no answer from one that failed while reading.
  bool vAnyAnswer = false;
  // The final answer (2xx) whose body goes into the stream.
  bool vFinal = false;
  // The announced length of the final answer, copied from vContentLength once its headers are
  // complete; -1 if unknown.
  qint64 vLength = -1;
  qint64 vReceived = 0;
  // Set once the begin event is due, so that it is sent once and the complete event only follows a
  // begin.
  bool vBegun = false;
  // The byte count last given to the progress event; a new event goes out only when vReceived
  // differs from it.
  qint64 vReported = -1;
  bool vWriteFailed = false;
  // Time-out and user interface.
  qint64 vActivity = 0;
  // Starts at -1, a value no byte count has, so the first progress call counts as activity and
  // starts the idle time anew.
  qint64 vActivitySeen = -1;
  QElapsedTimer vIdle;
  QElapsedTimer vPump;
  bool vTimedOut = false;
};

// Sends one event with the WinInet text and, for a style with client texts, a second event with
// the same code and the plain text. Handlers of such a style may therefore see a code twice.
void TCurlRequest::Status(quint32 pCode, const char* pClientText) {
  vEngine.DoStatus(pCode, WinInetStatusText(pCode));
  if (vStyle.vClientStatusTexts && pClientText) vEngine.DoStatus(pCode, QString::fromUtf8(pClientText));
}

// Adds the server unless the message names it already: for the host "server", "Request cancelled"
// becomes "Request cancelled (server)", while "Could not resolve host: server" stays as it is.
QString TCurlRequest::WithHost(const QString& pMessage) const {
  return pMessage.contains(vParams.m_lpszServerName)
             ? pMessage
             : pMessage + QStringLiteral(" (") + vParams.m_lpszServerName + QLatin1Char(')');
}

// Picks the proxy in a fixed order: a named one from vParams, else the system's if the style asks
// for it, else the one PrepareRequest kept without naming it as access type. If none of them
// yields a server, the request goes out directly.
void TCurlRequest::SetupProxy(CURL* pCurl) {
  QString lServer;
  qint32 lPort = 0;
  bool lSystem = false;
  if (vParams.m_dwAccessType == atNamedProxy) {
    SplitProxyServerAndPort(vParams.m_lpszProxy, lServer, lPort);
  } else if (vStyle.vSystemProxyUnlessNamed) {
    lSystem = GetSystemProxy(vParams.vScheme, lServer, lPort);
  } else if (!vParams.m_lpszProxy.isEmpty()) {
    SplitProxyServerAndPort(vParams.m_lpszProxy, lServer, lPort);
  }
  if (lServer.isEmpty()) {
    // Direct: libcurl must not take a proxy from the environment itself.
    curl_easy_setopt(pCurl, CURLOPT_PROXY, "");
    return;
  }
  const QByteArray lProxy = (QStringLiteral("http://") + lServer + QLatin1Char(':') +
                             QString::number(lPort > 0 ? lPort : kDefaultProxyPort))
                                .toUtf8();
  curl_easy_setopt(pCurl, CURLOPT_PROXY, lProxy.constData());
  // A named proxy serves every host; the system's skips those it lists.
  if (lSystem) {
    // The lower-case variable wins over the upper-case one. The list is handed over only for the
    // system's proxy, so the exceptions it names do not weaken a proxy the caller chose.
    QByteArray lNoProxy = qgetenv("no_proxy");
    if (lNoProxy.isEmpty()) lNoProxy = qgetenv("NO_PROXY");
    curl_easy_setopt(pCurl, CURLOPT_NOPROXY, lNoProxy.constData());
  } else {
    curl_easy_setopt(pCurl, CURLOPT_NOPROXY, "");
  }
  // The login goes to the proxy alone, by libcurl's proxy options; one
  // outside ASCII goes as UTF-8.
  if (!vParams.vProxyUser.isEmpty())
    curl_easy_setopt(pCurl, CURLOPT_PROXYUSERNAME, vParams.vProxyUser.toUtf8().constData());
  if (!vParams.vProxyPassword.isEmpty())
    curl_easy_setopt(pCurl, CURLOPT_PROXYPASSWORD, vParams.vProxyPassword.toUtf8().constData());
  // With CURLAUTH_ANY libcurl first learns from the proxy which methods it offers, which costs an
  // extra round trip. The 407 answer in between may pass through HeaderLine like any other and is
  // not taken for the final one.
  curl_easy_setopt(pCurl, CURLOPT_PROXYAUTH, vParams.vUseBasicAuthentication ? CURLAUTH_BASIC : CURLAUTH_ANY);
}

void TCurlRequest::Setup(CURL* pCurl, curl_slist*& pHeaders) {
  const QString lHost = vParams.m_lpszServerName.contains(QLatin1Char(':'))
                            ? QLatin1Char('[') + vParams.m_lpszServerName + QLatin1Char(']')
                            : vParams.m_lpszServerName;
  const QByteArray lURL = (vParams.vScheme + QStringLiteral("://") + lHost + QLatin1Char(':') +
                           QString::number(vParams.m_wPort) + vParams.m_lpszObject)
                              .toUtf8();
  // libcurl copies string options, so the temporary byte arrays used here and below may go out of
  // scope. Data pointers, the error buffer and the header list are not copied and must stay valid
  // until the handle is cleaned up.
  curl_easy_setopt(pCurl, CURLOPT_URL, lURL.constData());
  curl_easy_setopt(pCurl, CURLOPT_ERRORBUFFER, vErrorBuffer);
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(pCurl, CURLOPT_NOSIGNAL, 1L);
  // An HTTP/1.1 status line can carry a text after the code, which Run puts into
  // vLastResponseText; HTTP/2 has no such text.
  curl_easy_setopt(pCurl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(pCurl, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
  // Applies to the first address and to every redirect. With vHttpsOnly a redirect to http
  // therefore fails with CURLE_UNSUPPORTED_PROTOCOL and is reported as 12006.
  const char* lProtocols = vEngine.vHttpsOnly ? "https" : "http,https";
  curl_easy_setopt(pCurl, CURLOPT_PROTOCOLS_STR, lProtocols);
  curl_easy_setopt(pCurl, CURLOPT_REDIR_PROTOCOLS_STR, lProtocols);
  curl_easy_setopt(pCurl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(pCurl, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Checks the certificate chain and, with the value 2 below, that the certificate belongs to the
  // host. The two proxy options do the same for a proxy reached by TLS.
  curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(pCurl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(pCurl, CURLOPT_PROXY_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(pCurl, CURLOPT_PROXY_SSL_VERIFYHOST, 2L);
  const QByteArray lCAFile = TWinInetDownload::CAFile().toLocal8Bit();
  if (!lCAFile.isEmpty()) curl_easy_setopt(pCurl, CURLOPT_CAINFO, lCAFile.constData());
  // Limits the connecting phase in libcurl itself, beside the idle test in OnProgress. Whichever
  // strikes first, the error code is 12002.
  curl_easy_setopt(pCurl, CURLOPT_CONNECTTIMEOUT_MS, long(vTimeout));
  // A share only stores cookies; the handle's own cookie handling must be on as well before any
  // are read or sent. Without a share they last for this one transfer, redirects included.
  if (vStyle.vCookies || vEngine.vCookieShare) curl_easy_setopt(pCurl, CURLOPT_COOKIEFILE, "");
  if (vEngine.vCookieShare)
    curl_easy_setopt(pCurl, CURLOPT_SHARE, static_cast<CURLSH*>(vEngine.vCookieShare.get()));
  // Keeps the proxy's answer to CONNECT away from OnHeader. Its "200 Connection established" would
  // otherwise pass for the final answer, and the size check would be asked about the wrong one.
  curl_easy_setopt(pCurl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
  curl_easy_setopt(pCurl, CURLOPT_USERAGENT, vParams.m_lpszAgent.toUtf8().constData());
  if (!vParams.m_lpszUserName.isEmpty()) {
    curl_easy_setopt(pCurl, CURLOPT_USERNAME, vParams.m_lpszUserName.toUtf8().constData());
    curl_easy_setopt(pCurl, CURLOPT_PASSWORD, vParams.m_lpszPassword.toUtf8().constData());
  }
  for (const QString& lHeader : vParams.m_lpszHeaders)
    pHeaders = curl_slist_append(pHeaders, lHeader.toUtf8().constData());
  // A form goes out at once, without waiting for "100 Continue".
  pHeaders = curl_slist_append(pHeaders, "Expect:");
  curl_easy_setopt(pCurl, CURLOPT_HTTPHEADER, pHeaders);
  // Without these options libcurl sends a GET. The size must be set before the data:
  // COPYPOSTFIELDS copies at once, and without a known size it would stop at the first zero byte.
  if (vParams.m_lpszVerb == QLatin1String("POST")) {
    curl_easy_setopt(pCurl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(vParams.m_lpPOSTData.size()));
    curl_easy_setopt(pCurl, CURLOPT_COPYPOSTFIELDS, vParams.m_lpPOSTData.constData());
  }
  SetupProxy(pCurl);

  curl_easy_setopt(pCurl, CURLOPT_HEADERFUNCTION, &TCurlRequest::OnHeader);
  curl_easy_setopt(pCurl, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(pCurl, CURLOPT_WRITEFUNCTION, &TCurlRequest::OnWrite);
  curl_easy_setopt(pCurl, CURLOPT_WRITEDATA, this);
  // The progress function is off by default in libcurl. Cancelling, the idle time-out, the
  // progress events and the event pump all depend on this line.
  curl_easy_setopt(pCurl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(pCurl, CURLOPT_XFERINFOFUNCTION, &TCurlRequest::OnProgress);
  curl_easy_setopt(pCurl, CURLOPT_XFERINFODATA, this);
  curl_easy_setopt(pCurl, CURLOPT_PREREQFUNCTION, &TCurlRequest::OnConnected);
  curl_easy_setopt(pCurl, CURLOPT_PREREQDATA, this);
}

// Runs the whole transfer in the calling thread and returns when it is over. True means a 2xx
// answer whose body is complete in the stream. On false the stream may hold part of a body, and an
// error event has been sent except after a refused size.
bool TCurlRequest::Run() {
  std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURL* lCurl = curl_easy_init();
  if (!lCurl) {
    vEngine.DoError(QStringLiteral("InternetOpen"), kErrInternal, QStringLiteral("libcurl could not start"));
    return false;
  }
  curl_slist* lHeaders = nullptr;
  Setup(lCurl, lHeaders);
  // Both timers must run before the transfer starts, because OnProgress and PumpEvents read them
  // from their first call on.
  vIdle.start();
  vPump.start();

  // Both go out before libcurl begins; the next status comes from OnConnected, once a connection
  // stands.
  Status(kStatusResolvingName, "Resolving host name.");
  Status(kStatusConnectingToServer, "Connecting.");
  const CURLcode lCode = curl_easy_perform(lCurl);
  long lStatus = 0;
  long lConnectStatus = 0;
  // These values belong to the handle, so they are fetched before the cleanup, and the effective
  // URL is copied into a QString. After redirects it is the last address requested.
  curl_easy_getinfo(lCurl, CURLINFO_RESPONSE_CODE, &lStatus);
  curl_easy_getinfo(lCurl, CURLINFO_HTTP_CONNECTCODE, &lConnectStatus);
  char* lEffectiveURL = nullptr;
  if (curl_easy_getinfo(lCurl, CURLINFO_EFFECTIVE_URL, &lEffectiveURL) == CURLE_OK && lEffectiveURL)
    vEngine.vLastURL = QString::fromUtf8(lEffectiveURL);
  // Stays 0 when no server answered, so callers can tell that from an answer with an error status.
  vEngine.vLastResponseCode = vAnyAnswer ? lStatus : 0;
  // "HTTP/1.1 200 OK": the text after the code.
  vEngine.vLastResponseText =
      vAnyAnswer ? QString::fromLatin1(vStatusLine.split(' ').mid(2).join(' ')) : QString();
  // The last bytes may have come after libcurl's last progress call.
  if (vFinal && !vEngine.vSizeRefused && !vEngine.vCancelled) OnProgress(this, 0, 0, 0, 0);
  // Pairs with the begin event, not with success: it also comes after a body that broke off. The
  // extra OnProgress call above makes sure that an empty 2xx body gets both events too.
  if (vBegun && vEngine.evtDownloadComplete) vEngine.evtDownloadComplete(&vEngine);
  Status(kStatusClosingConnection, "Disconnecting.");
  // The handle goes first, since it still refers to the header list. vErrorBuffer belongs to this
  // object and can be read afterwards.
  curl_easy_cleanup(lCurl);
  curl_slist_free_all(lHeaders);
  Status(kStatusConnectionClosed, "Disconnected.");

  // Names the step that failed for the error text: sending while no status line has come, reading
  // after that.
  const QString lMethod = vAnyAnswer ? QStringLiteral("InternetReadFile") : QStringLiteral("HttpSendRequest");
  // The flags are tested before libcurl's code because each of these cases ends as a general abort
  // or write error. A refused size is the caller's own decision and stays without an error event;
  // vSizeRefused tells of it.
  if (lCode != CURLE_OK) {
    if (vEngine.vSizeRefused) return false;
    if (vEngine.vCancelled) {
      vEngine.DoError(lMethod, kErrCancelled, WithHost(QStringLiteral("Request cancelled")));
    } else if (vTimedOut) {
      vEngine.DoError(
          lMethod, kErrTimeout,
          QStringLiteral("No data from %1 for %2 ms").arg(vParams.m_lpszServerName).arg(vTimeout));
    } else if (vWriteFailed) {
      vEngine.DoError(lMethod, kErrInternal,
                      WithHost(QStringLiteral("Cannot write the answer: ") + vStream.errorString()));
    } else {
      const QString lMessage = QString::fromUtf8(vErrorBuffer[0] ? vErrorBuffer : curl_easy_strerror(lCode));
      // For https through a proxy a refused login shows up as a failed CONNECT, and only the
      // connect code reveals the 407. For plain http the 407 is an ordinary answer and is handled
      // by the status test below.
      const quint32 lError = lConnectStatus == 407 ? kErrLoginFailure : NearestErrorCode(lCode, lMessage);
      vEngine.DoError(lMethod, lError, WithHost(lMessage.trimmed()));
    }
    return false;
  }
  // libcurl counts a 404 or 500 as a finished transfer, so success has to be judged here by the
  // status. A redirect status without a Location ends here too.
  if (!vFinal || lStatus < 200 || lStatus > 299) {
    vEngine.DoError(QStringLiteral("HttpQueryInfo"), StatusErrorCode(lStatus),
                    QString::fromLatin1(vStatusLine) + QStringLiteral(" from ") + vParams.m_lpszServerName);
    return false;
  }
  // libcurl itself refuses a body shorter than its length.
  return vLength < 0 || vReceived == vLength;
}

// Gets one header line per call, not zero-terminated, hence the explicit length. A return value
// other than the number of bytes received makes libcurl stop the transfer, which is how a refused
// size ends it.
size_t TCurlRequest::OnHeader(char* pData, size_t pSize, size_t pCount, void* pSelf) {
  auto* lSelf = static_cast<TCurlRequest*>(pSelf);
  const size_t lBytes = pSize * pCount;
  lSelf->vActivity += qint64(lBytes);
  return lSelf->HeaderLine(QByteArray(pData, qsizetype(lBytes))) ? lBytes : 0;
}

bool TCurlRequest::HeaderLine(const QByteArray& pLine) {
  const QByteArray lLine = pLine.trimmed();
  // A status line starts a new answer and drops what the previous one left. With a 302 followed by
  // a 200, the length and Location of the 302 are gone before the headers of the 200 are read.
  if (lLine.startsWith("HTTP/")) {
    // Sent for the first answer only; the receiving status below repeats for each one.
    if (!vAnyAnswer) Status(kStatusRequestSent);
    vAnyAnswer = true;
    Status(kStatusReceivingResponse);
    vStatusLine = lLine;
    // "HTTP/1.1 404 Not Found" gives 404. value() returns an empty array if the line has no second
    // part, and the status is then 0, which no later test takes for a success.
    vStatus = lLine.split(' ').value(1).toLong();
    vLoggedHeaders = QStringList{QString::fromLatin1(lLine)};
    vContentLength = -1;
    vLocation.clear();
    vFinal = false;
    return true;
  }
  // The empty line closes the header block; only then are length and location known together.
  if (lLine.isEmpty()) return HeadersComplete();
  const qsizetype lColon = lLine.indexOf(':');
  if (lColon <= 0) return true;
  const QByteArray lName = lLine.left(lColon);
  // Must come after the colon test, which passes over lines without a name, and before the parsing
  // below, which reads just the listed headers.
  if (!IsLoggedHeader(lName)) return true;
  vLoggedHeaders << QString::fromLatin1(lLine);
  const QByteArray lValue = lLine.mid(lColon + 1).trimmed();
  if (lName.compare("Content-Length", Qt::CaseInsensitive) == 0) {
    bool lOK = false;
    vContentLength = lValue.toLongLong(&lOK);
    // A length such as "12x" or "-5" counts as not announced, so the size check gets -1 and no
    // memory is reserved.
    if (!lOK || vContentLength < 0) vContentLength = -1;
  } else if (lName.compare("Location", Qt::CaseInsensitive) == 0) {
    vLocation = QString::fromUtf8(lValue);
  }
  return true;
}

// Decides what becomes of the answer once its headers are in: a redirect is reported, other
// non-2xx answers are passed over, and a 2xx is put to the size check. False stops the transfer.
bool TCurlRequest::HeadersComplete() {
  Status(kStatusResponseReceived);
  // The status line and the logged headers go out as one text parted by tabs, under code 0, which
  // is none of the named status codes.
  vEngine.DoStatus(0, vLoggedHeaders.join(QLatin1Char('\t')));
  // libcurl follows the redirect by itself; here it is only reported. vFinal stays false, so the
  // body of the redirect is not stored.
  if (vStatus >= 300 && vStatus < 400 && !vLocation.isEmpty()) {
    Status(kStatusRedirect);
    if (vStyle.vClientStatusTexts) vEngine.DoStatus(kStatusRedirect, vLocation);
    return true;
  }
  // Interim answers, login requests and error pages go on without an abort. Another answer may
  // follow; if none does, Run reports the status.
  if (vStatus < 200 || vStatus > 299) return true;
  // The answer to keep: every engine asks whether its size is welcome.
  vFinal = true;
  vLength = vContentLength;
  vReceived = 0;
  // Asked before any byte of the body is stored, with -1 if the length is unknown. Taking vFinal
  // back keeps the begin, progress and complete events from being sent for a refused body.
  if (vEngine.evtDownloadSizeCheck && !vEngine.evtDownloadSizeCheck(&vEngine, vLength)) {
    vEngine.vSizeRefused = true;
    vFinal = false;
    return false;
  }
  // A body in memory grows without copying when its length is known.
  if (auto* lBuffer = qobject_cast<QBuffer*>(&vStream); lBuffer && vLength > 0)
    lBuffer->buffer().reserve(qsizetype(std::min(vLength, kMaxReserve)));
  return true;
}

// Takes the body piece by piece. Returning fewer bytes than given ends the transfer, and
// vWriteFailed lets Run report the stream's own error instead of libcurl's general one. Skipped
// bodies still count as activity, so a long error page does not time out.
size_t TCurlRequest::OnWrite(char* pData, size_t pSize, size_t pCount, void* pSelf) {
  auto* lSelf = static_cast<TCurlRequest*>(pSelf);
  const size_t lBytes = pSize * pCount;
  lSelf->vActivity += qint64(lBytes);
  // Bodies of error pages, redirects and login requests are not kept.
  if (!lSelf->vFinal) return lBytes;
  if (lSelf->vStream.write(pData, qint64(lBytes)) != qint64(lBytes)) {
    lSelf->vWriteFailed = true;
    return 0;
  }
  lSelf->vReceived += qint64(lBytes);
  return lBytes;
}

// Sends the begin event and a first progress of 0, so handlers know the length (-1 if unknown)
// before any data is reported. vReported becomes 0 so that this count is not sent again.
void TCurlRequest::SendBegin() {
  vBegun = true;
  if (vEngine.evtDownloadBegin) vEngine.evtDownloadBegin(&vEngine);
  if (vEngine.evtDownloadProgress) vEngine.evtDownloadProgress(&vEngine, 0, vLength);
  vReported = 0;
}

// Keeps the windows alive while Run blocks the user interface thread, at most once every
// kEventPumpMs. In a worker thread it does nothing, as the application's events belong to the main
// thread. Event handlers run inside the transfer here, so OnProgress reads vCancelled again
// afterwards.
void TCurlRequest::PumpEvents() {
  if (vPump.elapsed() < kEventPumpMs) return;
  vPump.restart();
  QCoreApplication* lApp = QCoreApplication::instance();
  if (lApp && lApp->thread() == QThread::currentThread()) QCoreApplication::processEvents();
}

// libcurl calls it often while data flows and about once a second while nothing does, which lets a
// silent connection time out. Any result but 0 aborts the transfer. Run calls it once more at the
// end to report the last bytes; the result does not matter there.
int TCurlRequest::OnProgress(void* pSelf, curl_off_t, curl_off_t, curl_off_t, curl_off_t pSent) {
  auto* lSelf = static_cast<TCurlRequest*>(pSelf);
  if (lSelf->vEngine.vCancelled) return 1;
  // Bytes sent count as much as bytes received.
  const qint64 lActivity = lSelf->vActivity + qint64(pSent);
  // Tests for a difference, not for growth, because the count of sent bytes can start again with a
  // further request. With a vTimeout of 5000 and the last byte seen at 1000 ms, the first call
  // after 6000 ms aborts.
  if (lActivity != lSelf->vActivitySeen) {
    lSelf->vActivitySeen = lActivity;
    lSelf->vIdle.restart();
  } else if (lSelf->vIdle.elapsed() > qint64(lSelf->vTimeout)) {
    lSelf->vTimedOut = true;
    return 1;
  }
  if (lSelf->vFinal) {
    // Begin is sent from here and not from HeadersComplete, so it comes with the first progress
    // call after the final headers.
    if (!lSelf->vBegun) lSelf->SendBegin();
    if (lSelf->vReceived != lSelf->vReported) {
      lSelf->vReported = lSelf->vReceived;
      if (lSelf->vEngine.evtDownloadProgress)
        lSelf->vEngine.evtDownloadProgress(&lSelf->vEngine, lSelf->vReceived, lSelf->vLength);
    }
  }
  lSelf->PumpEvents();
  // A handler may have cancelled.
  return lSelf->vEngine.vCancelled ? 1 : 0;
}

// Called when a connection is ready and before the request goes out, so both statuses can repeat
// after a redirect or a login round.
int TCurlRequest::OnConnected(void* pSelf, char*, char*, int, int) {
  auto* lSelf = static_cast<TCurlRequest*>(pSelf);
  lSelf->Status(kStatusConnectedToServer, "Connected.");
  lSelf->Status(kStatusSendingRequest);
  return CURL_PREREQFUNC_OK;
}

// ---------------------------------------------------------------- texts

QString WinInetStatusText(quint32 pStatusCode) {
  // 110 gives "WinInet StatusCode message: 110 (INTERNET_STATUS_REDIRECT)"; a code without a name
  // ends after the number.
  const char* lName = StatusName(pStatusCode);
  return lName ? QStringLiteral("WinInet StatusCode message: %1 (%2)")
                     .arg(pStatusCode)
                     .arg(QLatin1String(lName))
               : QStringLiteral("WinInet StatusCode message: %1").arg(pStatusCode);
}

QString WinInetErrorText(const QString& pMethod, quint32 pErrorCode, const QString& pMessage) {
  // 12002 becomes "12002 (ERROR_INTERNET_TIMEOUT)", an unnamed code just its number.
  const char* lName = ErrorName(pErrorCode);
  const QString lCode = lName ? QStringLiteral("%1 (%2)").arg(pErrorCode).arg(QLatin1String(lName))
                              : QString::number(pErrorCode);
  // The three texts go in with one arg call, which replaces all markers in a single pass. Chained
  // calls would also replace a "%1" or "%20" that the message itself contains, for example from an
  // address.
  return QStringLiteral("Error in WinInet when calling method \"%1\". ErrorCode: %2, ErrorMessage: \"%3\"")
      .arg(pMethod, lCode, pMessage);
}

// ---------------------------------------------------------------- engine

QIODevice& EnsureMemoryStream(std::unique_ptr<QIODevice>& pStream) {
  // Creates an open memory buffer only if the caller brought no stream; one that exists is used as
  // it is. The caller's pointer owns it, so the returned reference is good as long as that pointer
  // keeps it.
  if (!pStream) {
    auto lBuffer = std::make_unique<QBuffer>();
    lBuffer->open(QIODevice::ReadWrite);
    pStream = std::move(lBuffer);
  }
  return *pStream;
}

TWinInetDownload::TWinInetDownload() = default;
TWinInetDownload::~TWinInetDownload() = default;

void TWinInetDownload::SetCAFile(const QString& pFile) {
  // Read again by each request in Setup, so a change applies from the next request on. With an
  // empty name Setup leaves libcurl's own CA setting in place.
  QMutexLocker lLock(&gCAFileMutex);
  gCAFile = pFile;
}

QString TWinInetDownload::CAFile() {
  QMutexLocker lLock(&gCAFileMutex);
  return gCAFile;
}

void TWinInetDownload::DoStatus(quint32 pCode, const QString& pText) {
  if (evtDownloadStatus) evtDownloadStatus(this, pCode, pText);
}

void TWinInetDownload::DoError(const QString& pMethod, quint32 pCode, const QString& pMessage) {
  // The handler is optional, and a code of 0 is not reported since it would mean no error.
  if (evtDownloadError && pCode != 0)
    evtDownloadError(this, pCode, WinInetErrorText(pMethod, pCode, pMessage));
}

// With true, cookies outlive the single request in a libcurl share owned by the engine; with
// false, they are dropped. Calling it with true again keeps those already collected. The share has
// no lock functions set, so it must be used by one thread at a time, and it has to exist until the
// handles using it are cleaned up.
void TWinInetDownload::SetKeepCookies(bool pValue) {
  if (!pValue) {
    vCookieShare.reset();
    return;
  }
  if (vCookieShare) return;
  std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CURLSH* lShare = curl_share_init();
  if (!lShare) return;
  curl_share_setopt(lShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  // The shared pointer holds the share as void, so it needs its own deleter to call
  // curl_share_cleanup.
  vCookieShare = std::shared_ptr<void>(lShare, [](void* p) { curl_share_cleanup(static_cast<CURLSH*>(p)); });
}

// Splits the address and the proxy settings into vParams without touching the network. On false an
// error event has been sent and vParams is only partly filled, so the request must not be run.
bool TWinInetDownload::PrepareRequest(const QString& strURL, const QByteArray& strPOSTData,
                                      const QString& ProxyServer, qint32 ProxyPort, const QString& ProxyUser,
                                      const QString& ProxyPwd, bool UseBasicAuthentication) {
  // Starts from fresh parameters and clears the last result, so that nothing of an earlier request
  // shows if this one fails early.
  vParams = TWinInetRequestParams();
  vLastURL.clear();
  vLastResponseCode = 0;
  vLastResponseText.clear();
  const QUrl lURL(strURL.trimmed(), QUrl::TolerantMode);
  vParams.vScheme = lURL.scheme().toLower();
  // Comes before the general scheme test, so with vHttpsOnly an ftp address also gets the message
  // about https.
  if (vHttpsOnly && vParams.vScheme != QLatin1String("https")) {
    DoError(QStringLiteral("InternetConnect"), kErrUnrecognizedScheme,
            QStringLiteral("Only https is served here: ") + lURL.scheme());
    return false;
  }
  // An address without a scheme, such as "server/page", has an empty one and is turned away here,
  // before the host is looked at.
  if (vParams.vScheme != QLatin1String("http") && vParams.vScheme != QLatin1String("https")) {
    DoError(QStringLiteral("InternetConnect"), kErrUnrecognizedScheme,
            QStringLiteral("Only http and https are served: ") + lURL.scheme());
    return false;
  }
  if (!lURL.isValid() || lURL.host().isEmpty()) {
    DoError(QStringLiteral("InternetConnect"), kErrInvalidURL, QStringLiteral("The address names no host"));
    return false;
  }

  // 1. Root handle: a named proxy only with basic authentication.
  vParams.m_lpszAgent = QStringLiteral("Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)");
  // Both branches keep the proxy as "proxy:8080", or just "proxy" for port 0, but only the first
  // sets the access type that SetupProxy obeys before anything else. In the second, a style that
  // asks for the system's proxy passes over the name.
  if (!ProxyServer.isEmpty() && UseBasicAuthentication) {
    vParams.m_dwAccessType = atNamedProxy;
    vParams.m_lpszProxy =
        ProxyPort != 0 ? ProxyServer + QLatin1Char(':') + QString::number(ProxyPort) : ProxyServer;
  } else if (!ProxyServer.isEmpty()) {
    // Kept for the engines that name it themselves.
    vParams.m_lpszProxy =
        ProxyPort != 0 ? ProxyServer + QLatin1Char(':') + QString::number(ProxyPort) : ProxyServer;
  }
  vParams.vProxyUser = ProxyUser;
  vParams.vProxyPassword = ProxyPwd;
  vParams.vUseBasicAuthentication = UseBasicAuthentication;

  // 2. Connection.
  vParams.m_lpszServerName = lURL.host(QUrl::FullyEncoded);
  // A port in the address wins; otherwise https gets 443 and http 80.
  vParams.m_wPort = quint16(lURL.port(vParams.vScheme == QLatin1String("https") ? 443 : 80));
  // Decoded, because libcurl's login options take plain text and not URL encoding: "a%40b" in the
  // address has to arrive as "a@b".
  vParams.m_lpszUserName = lURL.userName(QUrl::FullyDecoded);
  vParams.m_lpszPassword = lURL.password(QUrl::FullyDecoded);

  // 3. Request.
  const bool lPost = !strPOSTData.isEmpty();
  // The data alone decides the verb: an empty form is sent as a GET.
  vParams.m_lpszVerb = lPost ? QStringLiteral("POST") : QStringLiteral("GET");
  vParams.m_lpPOSTData = strPOSTData;
  vParams.m_lpszObject = lURL.path(QUrl::FullyEncoded);
  if (vParams.m_lpszObject.isEmpty()) vParams.m_lpszObject = QStringLiteral("/");
  if (lURL.hasQuery()) vParams.m_lpszObject += QLatin1Char('?') + lURL.query(QUrl::FullyEncoded);

  // 4. Extra headers; the host and the proxy login are libcurl's to send.
  vParams.m_lpszHeaders = {QStringLiteral("Accept-Language: de,en;q=0.7,en-us;q=0.3"),
                           QStringLiteral("Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7"),
                           QStringLiteral("Cache-Control: no-cache"), QStringLiteral("Keep-Alive: 300"),
                           QStringLiteral("Connection: keep-alive")};
  if (vParams.vScheme == QLatin1String("https")) vParams.m_lpszHeaders << QStringLiteral("Pragma: no-cache");
  if (lPost) vParams.m_lpszHeaders << QStringLiteral("Content-type: application/x-www-form-urlencoded");
  return true;
}

bool TWinInetDownload::ExecuteRequest(QIODevice& pStream) {
  return RunRequest(pStream, TEngineStyle{true, false, false});
}

// Differs from the base engine only in its style, whose three flags are all the opposite. The
// preparation and the transfer are shared.
bool TWinInetDownloadIndy::ExecuteRequest(QIODevice& pStream) {
  return RunRequest(pStream, TEngineStyle{false, true, true});
}

bool TWinInetDownload::RunRequest(QIODevice& pStream, const TEngineStyle& pStyle) {
  // Done before anything is sent, so old content cannot end up mixed with the new body. A target
  // that cannot be emptied fails without a request.
  if (!EmptyStream(pStream)) {
    DoError(QStringLiteral("InternetReadFile"), kErrInternal, QStringLiteral("The target cannot be emptied"));
    return false;
  }
  // A new object for each run, so counters, flags and timers never carry over from an earlier
  // request.
  TCurlRequest lRequest(*this, pStream, pStyle);
  return lRequest.Run();
}

bool TWinInetDownload::DownloadToStream(const QString& strURL, const QByteArray& strPOSTData,
                                        QIODevice& sOutputStream, const QString& ProxyServer,
                                        qint32 ProxyPort, const QString& ProxyUser, const QString& ProxyPwd,
                                        bool UseBasicAuthentication) {
  // The results of the previous download are reset, but vCancelled is not: once set, it makes the
  // call return false at once, with no event and with the vLast fields unchanged.
  vSizeRefused = false;
  vFileError.clear();
  if (vCancelled) return false;
  return PrepareRequest(strURL, strPOSTData, ProxyServer, ProxyPort, ProxyUser, ProxyPwd,
                        UseBasicAuthentication) &&
         ExecuteRequest(sOutputStream);
}

bool TWinInetDownload::DownloadToStream(const QString& strURL, const QByteArray& strPOSTData,
                                        std::unique_ptr<QIODevice>& sOutputStream, const QString& ProxyServer,
                                        qint32 ProxyPort, const QString& ProxyUser, const QString& ProxyPwd,
                                        bool UseBasicAuthentication) {
  return DownloadToStream(strURL, strPOSTData, EnsureMemoryStream(sOutputStream), ProxyServer, ProxyPort,
                          ProxyUser, ProxyPwd, UseBasicAuthentication);
}

// Downloads into a temporary file and puts it in the target's place only after a complete success,
// so a failed or cancelled download leaves an existing target as it was. The address is checked
// first, so a bad one creates no file.
bool TWinInetDownload::DownloadToFile(const QString& strURL, const QByteArray& strPOSTData,
                                      const QString& strFileName, const QString& ProxyServer,
                                      qint32 ProxyPort, const QString& ProxyUser, const QString& ProxyPwd,
                                      bool UseBasicAuthentication) {
  vSizeRefused = false;
  vFileError.clear();
  if (vCancelled) return false;
  if (!PrepareRequest(strURL, strPOSTData, ProxyServer, ProxyPort, ProxyUser, ProxyPwd,
                      UseBasicAuthentication))
    return false;
  // Written beside the target; dropped unless the request succeeds.
  QSaveFile lFile(strFileName);
  // Trouble with the file itself is told through vFileError and not by an error event, so callers
  // have to look at both.
  if (!lFile.open(QIODevice::WriteOnly)) {
    vFileError = QStringLiteral("Cannot create \"%1\": %2").arg(strFileName, lFile.errorString());
    return false;
  }
  // Returning without commit lets QSaveFile's destructor discard the temporary file.
  if (!ExecuteRequest(lFile)) return false;
  // Late write errors, such as a full disk, can still show up here, and only this step replaces
  // the target. Its result therefore belongs to the success of the download.
  if (!lFile.commit()) {
    vFileError = QStringLiteral("Cannot write \"%1\": %2").arg(strFileName, lFile.errorString());
    return false;
  }
  return true;
}
