#pragma once
// The transfer most callers use, and the process's one set of proxy
// settings.
//
// TInternetTransfer takes the proxy of the URL's scheme from the global
// TProxyData, asks once per process for the proxy login when the proxy
// needs one, and makes up to three attempts (the WinInet engine with basic
// authentication, then the Indy engine without and with it), logging each.
// A refused size check or Cancel ends the attempts at once.
//
// TProxyData comes from the settings keys Internet/Proxy/... or from the
// system's proxy (the environment). Its login lives in memory only: it is
// never written to a setting, a log line or a command line.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "foundation/text/LangStringHook.h"
#include "shell/WinInetDownload.h"

class QObject;
class TInternetTransfer;

// Shows the login dialog: the title and info text as given, the login and
// password as starting values; true (with both updated) when the user
// logged in. The program sets it to TFoLoginDialog (shell/ui).
using TLoginDialogHook =
    std::function<bool(QObject* pParentWindow, const TLangStringHookFunc& pOnGetLString,
                       const QString& pTitle, const QString& pInfoText, QString& pLogin, QString& pPassword)>;

class TProxyData {
 public:
  QString HTTPServer;
  qint32 HTTPPort = 0;
  QString HTTPSServer;
  qint32 HTTPSPort = 0;
  bool NeedLogin = false;
  QString Login;
  QString Password;
  // The login dialog was answered with OK in this process.
  bool PWDSet = false;

  // Empty texts, ports 0, both flags false.
  void Clear();
  // Server and port from pData (SplitProxyServerAndPort) as the proxy of
  // "HTTP" or "HTTPS" (any case); other protocols are ignored.
  void SetData(const QString& pProtocol, const QString& pData);
  // The values of the settings keys. Only when the login flag, a server or
  // a port differs is everything cleared (the login too) and set anew; the
  // same values keep the login entered. False only on an internal error.
  bool Load(const QString& pHTTPSet, const QString& pHTTPSSet, bool pNeedsAuth);
  // Asks for the proxy login unless it was given in this process already;
  // true when there is one.
  bool LoginDialog(QObject* pParentWindow, const TLangStringHookFunc& pOnGetLString);

  static void SetLoginDialogHook(TLoginDialogHook pHook);
  static const TLoginDialogHook& LoginDialogHook();
};

// The one proxy setting of the process.
TProxyData& GetGlobalProxyData();

using TINetTransferProgressEvent =
    std::function<void(TInternetTransfer* Sender, qint64 Progress, qint64 ProgressMax)>;
using TINetTransferNotifyEvent = std::function<void(TInternetTransfer* Sender)>;
using TInetDownloadSizeCheckEvent = std::function<bool(TInternetTransfer* Sender, qint64 Size)>;

enum TINetDownloadEngine { deWinINet, deIndy };

class TInternetTransfer {
 public:
  TInternetTransfer() = default;
  TInternetTransfer(const TInternetTransfer&) = delete;
  TInternetTransfer& operator=(const TInternetTransfer&) = delete;

  // With false nothing changes; with true the global proxy data are cleared
  // and filled from the system's proxy. True.
  static bool Init(bool pLoadIESettings);
  // SetData on the global proxy data.
  static void SetProxy(const QString& pProtocol, const QString& pData);

  // True when one attempt succeeded. A file target appears only then; a
  // stream is emptied before each attempt and holds the last one's body.
  bool DownloadToFile(const QString& strURL, const QByteArray& strPOSTData, const QString& strFileName);
  bool DownloadToStream(const QString& strURL, const QByteArray& strPOSTData, QIODevice& sOutputStream);
  // Without a stream a new in-memory one is made and handed back.
  bool DownloadToStream(const QString& strURL, const QByteArray& strPOSTData,
                        std::unique_ptr<QIODevice>& sOutputStream);

  // Ends the running attempt; no further one follows and the call answers
  // false. From an event handler or another thread.
  void Cancel();

  bool ProxyAuthNeeded() const { return GetGlobalProxyData().NeedLogin; }
  void SetProxyAuthNeeded(bool pValue) { GetGlobalProxyData().NeedLogin = pValue; }
  TProxyData& ProxyData() const { return GetGlobalProxyData(); }
  // Milliseconds; -1 leaves each engine its own.
  qint32 ReceiveTimeout() const { return vReceiveTimeout; }
  void SetReceiveTimeout(qint32 pValue) { vReceiveTimeout = pValue; }
  // The engine of the first attempt: deIndy starts with the alternative
  // engine and tries WinInet last.
  TINetDownloadEngine DownloadEngine() const { return vDLEngine; }
  void SetDownloadEngine(TINetDownloadEngine pValue) { vDLEngine = pValue; }
  bool LastDLSizeCheckOK() const { return vLastDLSizeCheckOK; }

  void SetOnDownloadBegin(TINetTransferNotifyEvent p) { evtDownloadBegin = std::move(p); }
  void SetOnDownloadProgress(TINetTransferProgressEvent p) { evtDownloadProgress = std::move(p); }
  void SetOnDownloadComplete(TINetTransferNotifyEvent p) { evtDownloadComplete = std::move(p); }
  void SetOnDownloadSizeCheck(TInetDownloadSizeCheckEvent p) { evtDownloadSizeCheck = std::move(p); }
  void SetOnGetLString(TLangStringHookFunc p) { FOnGetLString = std::move(p); }

 private:
  // The attempt loop; pAttempt runs one engine with the proxy arguments.
  using TAttempt =
      std::function<bool(TWinInetDownload& pEngine, const QString& pProxyServer, qint32 pProxyPort,
                         const QString& pUser, const QString& pPassword, bool pBasic)>;
  bool Transfer(const QString& strURL, const QString& pLogPrefix, const QString& pResultPrefix,
                const TAttempt& pAttempt);
  void Attach(TWinInetDownload& pEngine);

  TINetTransferNotifyEvent evtDownloadBegin;
  TINetTransferProgressEvent evtDownloadProgress;
  TINetTransferNotifyEvent evtDownloadComplete;
  TInetDownloadSizeCheckEvent evtDownloadSizeCheck;
  TLangStringHookFunc FOnGetLString;
  qint32 vReceiveTimeout = -1;
  TINetDownloadEngine vDLEngine = deWinINet;
  bool vLastDLSizeCheckOK = true;
  std::atomic<bool> vCancelled{false};
  // The running attempt's engine, for Cancel from another thread.
  std::mutex vEngineMutex;
  TWinInetDownload* vEngine = nullptr;
};
