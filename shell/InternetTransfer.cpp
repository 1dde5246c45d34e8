/*
 * Runs a download through up to three attempts with two kinds of engine until one succeeds. Both
 * kinds of download hand Transfer a function for the single attempt; Transfer picks the proxy,
 * gets the login, creates and wires the engine, and logs the outcome. Proxy data and login dialog
 * exist once per process, so every transfer object shares them. Cancel may come from another
 * thread and reaches the running engine through a pointer guarded by a mutex.
 */
#include "shell/InternetTransfer.h"

#include <exception>

#include "foundation/log/LogInfo.h"
#include "shell/SystemProxy.h"

namespace {

// A static inside the function is built on first use, so the hook can be set during start-up
// whatever the order in which other static objects are built.
TLoginDialogHook& LoginHook() {
  static TLoginDialogHook sHook;
  return sHook;
}

}  // namespace

// ---------------------------------------------------------------- proxy data

TProxyData& GetGlobalProxyData() {
  static TProxyData sProxyData;
  return sProxyData;
}

// The login goes too, and with PWDSet false the next LoginDialog asks again.
void TProxyData::Clear() {
  HTTPServer.clear();
  HTTPPort = 0;
  HTTPSServer.clear();
  HTTPSPort = 0;
  NeedLogin = false;
  Login.clear();
  Password.clear();
  PWDSet = false;
}

// The protocol's case doesn't matter; a protocol other than these two is ignored. Only server and
// port change, the login stays.
void TProxyData::SetData(const QString& pProtocol, const QString& pData) {
  const QString lProtocol = pProtocol.toUpper();
  if (lProtocol == QLatin1String("HTTP"))
    SplitProxyServerAndPort(pData, HTTPServer, HTTPPort);
  else if (lProtocol == QLatin1String("HTTPS"))
    SplitProxyServerAndPort(pData, HTTPSServer, HTTPSPort);
}

bool TProxyData::Load(const QString& pHTTPSet, const QString& pHTTPSSet, bool pNeedsAuth) {
  QString lHTTPServer;
  QString lHTTPSServer;
  qint32 lHTTPPort = 0;
  qint32 lHTTPSPort = 0;
  SplitProxyServerAndPort(pHTTPSet, lHTTPServer, lHTTPPort);
  SplitProxyServerAndPort(pHTTPSSet, lHTTPSServer, lHTTPSPort);
  // Unchanged settings must return before Clear, or each reload would throw away the login the
  // user has entered and cause a new question. If a server, a port or the need for a login
  // differs, everything is set anew and the old login is dropped.
  if (pNeedsAuth == NeedLogin && lHTTPServer == HTTPServer && lHTTPPort == HTTPPort &&
      lHTTPSServer == HTTPSServer && lHTTPSPort == HTTPSPort)
    return true;
  Clear();
  SetData(QStringLiteral("HTTP"), pHTTPSet);
  SetData(QStringLiteral("HTTPS"), pHTTPSSet);
  NeedLogin = pNeedsAuth;
  return true;
}

bool TProxyData::LoginDialog(QObject* pParentWindow, const TLangStringHookFunc& pOnGetLString) {
  if (PWDSet) return true;
  const TLoginDialogHook& lDialog = LoginHook();
  if (!lDialog) {
    TLogInfo::AddLog(QStringLiteral("Proxy login\tno login dialog"));
    return false;
  }
  const QString lInfo =
      LookupText(pOnGetLString, "IDProxyLogin_Info", "Bitte geben Sie Ihre Proxy-Anmeldedaten ein");
  const QString lTitle = LookupText(pOnGetLString, "IDProxyLogin_Title", "Proxy Anmeldung");
  // The dialog works on copies, so a cancelled one leaves the stored login as it was. PWDSet then
  // stays false and the next transfer that needs a login asks again.
  QString lLogin = Login;
  QString lPassword = Password;
  if (!lDialog(pParentWindow, pOnGetLString, lTitle, lInfo, lLogin, lPassword)) return false;
  Login = lLogin;
  Password = lPassword;
  PWDSet = true;
  return true;
}

void TProxyData::SetLoginDialogHook(TLoginDialogHook pHook) { LoginHook() = std::move(pHook); }

const TLoginDialogHook& TProxyData::LoginDialogHook() { return LoginHook(); }

// ---------------------------------------------------------------- transfer

bool TInternetTransfer::Init(bool pLoadIESettings) {
  if (!pLoadIESettings) return true;
  TProxyData& lProxy = GetGlobalProxyData();
  // This also resets NeedLogin, so transfers after it ask for no login until Load sets the need
  // again.
  lProxy.Clear();
  GetSystemProxy(QStringLiteral("http"), lProxy.HTTPServer, lProxy.HTTPPort);
  GetSystemProxy(QStringLiteral("https"), lProxy.HTTPSServer, lProxy.HTTPSPort);
  return true;
}

void TInternetTransfer::SetProxy(const QString& pProtocol, const QString& pData) {
  GetGlobalProxyData().SetData(pProtocol, pData);
}

void TInternetTransfer::Cancel() {
  // The flag is set before the mutex is taken, and Transfer tests it after registering its engine
  // under the same mutex. Either this call finds the engine or Transfer finds the flag, so a
  // cancel between two attempts is not lost. The mutex also keeps the engine alive during the call
  // below, since Transfer must clear the pointer before it destroys the engine.
  vCancelled = true;
  std::lock_guard<std::mutex> lLock(vEngineMutex);
  if (vEngine) vEngine->Cancel();
}

// Forwards the engine's events to this object's handlers. The functions hold a bare this pointer,
// which is sound because the engine lives only for one attempt inside Transfer. Each attempt has
// its own engine, so the begin event can reach the handler more than once per transfer.
void TInternetTransfer::Attach(TWinInetDownload& pEngine) {
  pEngine.SetOnDownloadBegin([this](TWinInetDownload*) {
    if (evtDownloadBegin) evtDownloadBegin(this);
  });
  pEngine.SetOnDownloadProgress([this](TWinInetDownload*, qint64 pProgress, qint64 pMax) {
    if (evtDownloadProgress) evtDownloadProgress(this, pProgress, pMax);
  });
  pEngine.SetOnDownloadComplete([this](TWinInetDownload*) {
    if (evtDownloadComplete) evtDownloadComplete(this);
  });
  pEngine.SetOnDownloadError([](TWinInetDownload*, quint32, const QString& pMessage) {
    TLogInfo::AddLog(QStringLiteral("ERROR: ") + pMessage);
  });
  pEngine.SetOnDownloadStatusMessage([](TWinInetDownload*, quint32 pCode, const QString& pMessage) {
    if (pCode != kStatusReceivingResponse && pCode != kStatusResponseReceived) TLogInfo::AddLog(pMessage);
  });
  pEngine.SetOnDownloadSizeCheck([this](TWinInetDownload*, qint64 pSize) {
    // Without a handler any size is accepted. The answer is also remembered, because Transfer
    // otherwise couldn't tell a refused size from a failed connection, which is worth another
    // attempt.
    vLastDLSizeCheckOK = !evtDownloadSizeCheck || evtDownloadSizeCheck(this, pSize);
    return vLastDLSizeCheckOK;
  });
}

bool TInternetTransfer::Transfer(const QString& strURL, const QString& pLogPrefix,
                                 const QString& pResultPrefix, const TAttempt& pAttempt) {
  // A Cancel made before this point has no effect on the new transfer.
  vCancelled = false;
  vLastDLSizeCheckOK = true;
  // 1. The proxy of the URL's scheme.
  TProxyData& lProxy = GetGlobalProxyData();
  const bool lHTTPS = strURL.left(5).toUpper() == QLatin1String("HTTPS");
  const QString lServer = lHTTPS ? lProxy.HTTPSServer : lProxy.HTTPServer;
  const qint32 lPort = lHTTPS ? lProxy.HTTPSPort : lProxy.HTTPPort;

  // 2. The proxy login, asked once per process.
  if (lProxy.NeedLogin) {
    // With a login required but no proxy server for this scheme, the transfer ends before any
    // attempt.
    if (lServer.isEmpty()) return false;
    if (!lProxy.LoginDialog(nullptr, FOnGetLString)) return false;
  }

  // 3. Up to three attempts; the alternative engine, when chosen, goes first.
  static constexpr int kWinINetFirst[] = {0, 1, 2};
  // The numbers are attempt types: 0 is TWinInetDownload, 1 and 2 are TWinInetDownloadIndy, with
  // the lBasic flag false for 1 and true for 2. With deIndy chosen both Indy types run before type
  // 0.
  static constexpr int kIndyFirst[] = {1, 2, 0};
  const int* lOrder = vDLEngine == deIndy ? kIndyFirst : kWinINetFirst;
  bool lResult = false;
  for (int lAttempt = 0; lAttempt < 3 && !lResult && !vCancelled; ++lAttempt) {
    const int lIndex = lOrder[lAttempt];
    TLogInfo::AddLog(pLogPrefix + QStringLiteral("\tType ") + QString::number(lIndex));
    std::unique_ptr<TWinInetDownload> lEngine;
    if (lIndex == 0)
      lEngine = std::make_unique<TWinInetDownload>();
    else
      lEngine = std::make_unique<TWinInetDownloadIndy>();
    const bool lBasic = lIndex != 1;
    TLogInfo::AddLog(pLogPrefix + QStringLiteral("\tTimeout preset ") + QString::number(vReceiveTimeout));
    Attach(*lEngine);
    vLastDLSizeCheckOK = true;
    // -1 leaves the engine's own receive timeout in place.
    if (vReceiveTimeout != -1) lEngine->SetReceiveTimeout(quint32(vReceiveTimeout));
    {
      std::lock_guard<std::mutex> lLock(vEngineMutex);
      vEngine = lEngine.get();
      if (vCancelled) lEngine->Cancel();
    }
    bool lException = false;
    try {
      lResult = pAttempt(*lEngine, lServer, lPort, lProxy.Login, lProxy.Password, lBasic);
    } catch (const std::exception&) {
      // An exception counts as a failed attempt, so the loop goes on with the next type.
      lException = true;
      lResult = false;
    }
    {
      std::lock_guard<std::mutex> lLock(vEngineMutex);
      // Cleared after an exception as well, before lEngine is destroyed at the end of this round.
      vEngine = nullptr;
    }
    if (!lEngine->FileError().isEmpty()) {
      TLogInfo::AddLog(QStringLiteral("ERROR: ") + lEngine->FileError());
      lException = true;
    }
    TLogInfo::AddLog(pResultPrefix + (lException ? QStringLiteral("\tNOK (exception)")
                                      : lResult  ? QStringLiteral("\tOK")
                                                 : QStringLiteral("\tNOK")));
    // A refused size is refused by every engine alike.
    if (!vLastDLSizeCheckOK) break;
  }
  // A cancel that arrives while the last attempt is finishing still makes the transfer fail.
  return lResult && !vCancelled;
}

bool TInternetTransfer::DownloadToFile(const QString& strURL, const QByteArray& strPOSTData,
                                       const QString& strFileName) {
  const QString lPrefix = QStringLiteral("Internet transfer to file");
  // Capturing by reference is enough, as Transfer calls the function only before it returns.
  return Transfer(strURL, lPrefix, lPrefix,
                  [&](TWinInetDownload& pEngine, const QString& pServer, qint32 pPort, const QString& pUser,
                      const QString& pPassword, bool pBasic) {
                    return pEngine.DownloadToFile(strURL, strPOSTData, strFileName, pServer, pPort, pUser,
                                                  pPassword, pBasic);
                  });
}

bool TInternetTransfer::DownloadToStream(const QString& strURL, const QByteArray& strPOSTData,
                                         QIODevice& sOutputStream) {
  return Transfer(strURL, QStringLiteral("Internet transfer to Stream"),
                  QStringLiteral("Internet transfer to stream"),
                  [&](TWinInetDownload& pEngine, const QString& pServer, qint32 pPort, const QString& pUser,
                      const QString& pPassword, bool pBasic) {
                    return pEngine.DownloadToStream(strURL, strPOSTData, sOutputStream, pServer, pPort, pUser,
                                                    pPassword, pBasic);
                  });
}

bool TInternetTransfer::DownloadToStream(const QString& strURL, const QByteArray& strPOSTData,
                                         std::unique_ptr<QIODevice>& sOutputStream) {
  return DownloadToStream(strURL, strPOSTData, EnsureMemoryStream(sOutputStream));
}
