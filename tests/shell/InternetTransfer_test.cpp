#include "shell/InternetTransfer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <atomic>

#include "LogCapture.h"
#include "TestSupport.h"
#include "TransferTestSupport.h"
#include "shell/SystemProxy.h"

namespace {

using testsupport::TBodyMode;
using testsupport::THttpReply;
using testsupport::THttpRequest;
using testsupport::TTestCertificate;
using testsupport::TTestHttpServer;
using testsupport::TTestProxy;
using transfertest::Q;
using transfertest::S;

// ---------------------------------------------------------------- proxy data

TEST(ProxyDataTest, ServerAndPortFromASettingText) {
  struct Case {
    const char* vText;
    const char* vServer;
    qint32 vPort;
  };
  const Case kCases[] = {
      {"http://proxy.example:3128", "proxy.example", 3128},
      {"proxy.example", "proxy.example", 0},
      {"proxy.example: 8080 ", "proxy.example", 8080},
      {"proxy.example:abc", "proxy.example", 0},
      {"https://10.1.2.3:443", "10.1.2.3", 443},
      {"", "", 0},
  };
  for (const Case& c : kCases) {
    QString lServer = QStringLiteral("alt");
    qint32 lPort = -1;
    SplitProxyServerAndPort(QString::fromLatin1(c.vText), lServer, lPort);
    EXPECT_EQ(lServer, QLatin1String(c.vServer)) << c.vText;
    EXPECT_EQ(lPort, c.vPort) << c.vText;
  }
  TProxyData lData;
  lData.SetData(QStringLiteral("http"), QStringLiteral("http-proxy:3128"));
  lData.SetData(QStringLiteral("HTTPS"), QStringLiteral("https-proxy:3129"));
  lData.SetData(QStringLiteral("ftp"), QStringLiteral("ftp-proxy:21"));
  EXPECT_EQ(lData.HTTPServer, QStringLiteral("http-proxy"));
  EXPECT_EQ(lData.HTTPPort, 3128);
  EXPECT_EQ(lData.HTTPSServer, QStringLiteral("https-proxy"));
  EXPECT_EQ(lData.HTTPSPort, 3129);
}

TEST(ProxyDataTest, LoadKeepsTheLoginOnlyWhileNothingChanges) {
  struct Case {
    const char* vWhat;
    const char* vHTTP;
    const char* vHTTPS;
    bool vNeedsAuth;
    bool vLoginKept;
  };
  const Case kCases[] = {
      {"the same values", "proxy.example:3128", "proxy.example:3129", true, true},
      {"the same values with a scheme", "http://proxy.example:3128", "proxy.example:3129", true, true},
      {"another HTTPS port", "proxy.example:3128", "proxy.example:3130", true, false},
      {"another HTTP server", "other.example:3128", "proxy.example:3129", true, false},
      {"no login any more", "proxy.example:3128", "proxy.example:3129", false, false},
  };
  for (const Case& c : kCases) {
    TProxyData lData;
    ASSERT_TRUE(lData.Load(QStringLiteral("proxy.example:3128"), QStringLiteral("proxy.example:3129"), true));
    lData.Login = QStringLiteral("kunde");
    lData.Password = QStringLiteral("geheim");
    lData.PWDSet = true;
    ASSERT_TRUE(lData.Load(QLatin1String(c.vHTTP), QLatin1String(c.vHTTPS), c.vNeedsAuth));
    EXPECT_EQ(lData.PWDSet, c.vLoginKept) << c.vWhat;
    EXPECT_EQ(lData.Password.isEmpty(), !c.vLoginKept) << c.vWhat;
    EXPECT_EQ(lData.NeedLogin, c.vNeedsAuth) << c.vWhat;
    EXPECT_EQ(lData.HTTPSPort, QString::fromLatin1(c.vHTTPS).section(':', -1).toInt()) << c.vWhat;
  }
}

class SystemProxyTest : public transfertest::TTransferTest {};

TEST_F(SystemProxyTest, TheEnvironmentNamesTheSystemProxy) {
  struct Case {
    const char* vVariable;
    const char* vValue;
    const char* vProtocol;
    const char* vServer;
    qint32 vPort;
  };
  const Case kCases[] = {
      {"http_proxy", "http://proxy.example:3128/", "http", "proxy.example", 3128},
      {"HTTP_PROXY", "proxy.example:8080", "HTTP", "proxy.example", 8080},
      {"https_proxy", "http://kunde:geheim@proxy.example:3129", "https", "proxy.example", 3129},
      {"HTTPS_PROXY", "proxy.example", "https", "proxy.example", 0},
      // Each scheme has its own variable.
      {"http_proxy", "proxy.example:3128", "https", "", 0},
      {"http_proxy", "", "http", "", 0},
  };
  for (const Case& c : kCases) {
    transfertest::ResetTransferState();
    setenv(c.vVariable, c.vValue, 1);
    QString lServer;
    qint32 lPort = -1;
    EXPECT_EQ(GetSystemProxy(QLatin1String(c.vProtocol), lServer, lPort), *c.vServer != 0) << c.vVariable;
    EXPECT_EQ(lServer, QLatin1String(c.vServer)) << c.vVariable << "=" << c.vValue;
    EXPECT_EQ(lPort, c.vPort) << c.vVariable << "=" << c.vValue;
  }

  transfertest::ResetTransferState();
  setenv("http_proxy", "http://proxy.example:3128", 1);
  setenv("https_proxy", "http://secure.example:3129", 1);
  TProxyData& lData = GetGlobalProxyData();
  lData.NeedLogin = true;
  lData.Password = QStringLiteral("geheim");
  EXPECT_TRUE(TInternetTransfer::Init(false));
  EXPECT_TRUE(lData.HTTPServer.isEmpty());
  EXPECT_TRUE(TInternetTransfer::Init(true));
  EXPECT_EQ(lData.HTTPServer, QStringLiteral("proxy.example"));
  EXPECT_EQ(lData.HTTPPort, 3128);
  EXPECT_EQ(lData.HTTPSServer, QStringLiteral("secure.example"));
  EXPECT_EQ(lData.HTTPSPort, 3129);
  EXPECT_FALSE(lData.NeedLogin);
  EXPECT_TRUE(lData.Password.isEmpty());
}

// ---------------------------------------------------------------- attempts

// The lines of the attempt loop and its errors.
QStringList TransferLines(const TLogCapture& pLog) {
  QStringList lLines;
  for (const QString& l : pLog.Lines())
    if (l.startsWith(QLatin1String("Internet transfer")) || l.startsWith(QLatin1String("ERROR: ")))
      lLines << l;
  return lLines;
}

class InternetTransferTest : public transfertest::TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    ASSERT_TRUE(vServer.Start());
  }

  QString Url(const char* pPath) const { return Q(vServer.Url(pPath)); }

  // Answers in turn; the last one stays.
  std::vector<THttpReply> vReplies{THttpReply::Text(200, "OK", "Liste")};
  std::atomic<int> vCalls{0};
  TTestHttpServer vServer{[this](const THttpRequest&) {
    const size_t lIndex = size_t(vCalls++);
    return vReplies[std::min(lIndex, vReplies.size() - 1)];
  }};
  TLogCapture vLog;
};

TEST_F(InternetTransferTest, EachAttemptIsLoggedAndTheSecondEngineTakesOver) {
  const QString lError = QStringLiteral(
      "ERROR: Error in WinInet when calling method \"HttpQueryInfo\". ErrorCode: 12152 "
      "(ERROR_HTTP_INVALID_SERVER_RESPONSE), ErrorMessage: \"HTTP/1.1 500 Internal Server Error "
      "from 127.0.0.1\"");
  for (const bool lToFile : {false, true}) {
    vReplies = {THttpReply::Text(500, "Internal Server Error", "Fehlerseite"),
                THttpReply::Text(200, "OK", "Liste")};
    vCalls = 0;
    vLog.Clear();
    TInternetTransfer lTransfer;
    const QString lFile = vDir.filePath(QStringLiteral("Liste.xml"));
    QBuffer lStream;
    lStream.open(QIODevice::ReadWrite);
    const bool lResult = lToFile ? lTransfer.DownloadToFile(Url("/liste"), QByteArray(), lFile)
                                 : lTransfer.DownloadToStream(Url("/liste"), QByteArray(), lStream);
    ASSERT_TRUE(lResult);
    EXPECT_EQ(lToFile ? testsupport::readFile(lFile) : lStream.data(), QByteArray("Liste"));
    const QString lStart =
        lToFile ? QStringLiteral("Internet transfer to file") : QStringLiteral("Internet transfer to Stream");
    const QString lEnd =
        lToFile ? QStringLiteral("Internet transfer to file") : QStringLiteral("Internet transfer to stream");
    EXPECT_EQ(TransferLines(vLog),
              (QStringList{lStart + "\tType 0", lStart + "\tTimeout preset -1", lError, lEnd + "\tNOK",
                           lStart + "\tType 1", lStart + "\tTimeout preset -1", lEnd + "\tOK"}));
    // Status lines reach the log, except receiving and received.
    EXPECT_TRUE(vLog.Has("WinInet StatusCode message: 21 (INTERNET_STATUS_CONNECTED_TO_SERVER)"));
    EXPECT_FALSE(vLog.Contains("(INTERNET_STATUS_RECEIVING_RESPONSE)"));
    EXPECT_FALSE(vLog.Contains("(INTERNET_STATUS_RESPONSE_RECEIVED)"));
    EXPECT_TRUE(vLog.Has("HTTP/1.1 200 OK\tContent-Type: text/plain; charset=utf-8\tContent-Length: 5"));
  }
}

TEST_F(InternetTransferTest, ARetriedStreamHoldsTheLastBodyOnly) {
  THttpReply lShort = THttpReply::Text(200, "OK", std::string(5000, 'a'));
  lShort.vMode = TBodyMode::ShortOfLength;
  vReplies = {lShort, THttpReply::Text(200, "OK", "B-Liste")};
  QBuffer lStream;
  lStream.open(QIODevice::ReadWrite);
  lStream.write("alter Inhalt, der länger ist");
  TInternetTransfer lTransfer;
  ASSERT_TRUE(lTransfer.DownloadToStream(Url("/liste"), QByteArray(), lStream));
  EXPECT_EQ(lStream.data(), QByteArray("B-Liste"));
  EXPECT_EQ(vCalls, 2);

  // Without a stream one is made.
  vCalls = 1;
  std::unique_ptr<QIODevice> lMade;
  ASSERT_TRUE(lTransfer.DownloadToStream(Url("/liste"), QByteArray(), lMade));
  ASSERT_NE(lMade, nullptr);
  lMade->seek(0);
  EXPECT_EQ(lMade->readAll(), QByteArray("B-Liste"));
}

TEST_F(InternetTransferTest, ARefusedSizeOrACancelEndsTheAttempts) {
  vReplies = {THttpReply::Text(200, "OK", std::string(4 << 20, 'm'))};
  for (const bool lCancel : {false, true}) {
    vCalls = 0;
    vLog.Clear();
    TInternetTransfer lTransfer;
    QList<qint64> lSizes;
    if (lCancel) {
      lTransfer.SetOnDownloadProgress([](TInternetTransfer* pSender, qint64 pDone, qint64) {
        if (pDone > 0) pSender->Cancel();
      });
    } else {
      lTransfer.SetOnDownloadSizeCheck([&](TInternetTransfer*, qint64 pSize) {
        lSizes << pSize;
        return false;
      });
    }
    const QString lFile = vDir.filePath(QStringLiteral("gross.bin"));
    EXPECT_FALSE(lTransfer.DownloadToFile(Url("/gross"), QByteArray(), lFile));
    EXPECT_FALSE(QFileInfo::exists(lFile));
    EXPECT_EQ(vCalls, 1) << lCancel;
    EXPECT_EQ(vLog.Count("\tType "), 1) << lCancel;
    EXPECT_TRUE(vLog.Has("Internet transfer to file\tNOK"));
    EXPECT_EQ(lTransfer.LastDLSizeCheckOK(), lCancel);
    if (!lCancel) {
      EXPECT_EQ(lSizes, QList<qint64>{4 << 20});
    }
  }
}

TEST_F(InternetTransferTest, RefusedAndSilentServersFailWithoutHanging) {
  vReplies = {THttpReply::Silent()};
  struct Case {
    QString vURL;
    const char* vCode;
  };
  const Case kCases[] = {
      {QStringLiteral("http://127.0.0.1:%1/liste").arg(testsupport::UnusedLocalPort()), "ErrorCode: 12029"},
      {Url("/liste"), "ErrorCode: 12002"},
  };
  for (const Case& c : kCases) {
    vLog.Clear();
    TInternetTransfer lTransfer;
    lTransfer.SetReceiveTimeout(300);
    QBuffer lStream;
    lStream.open(QIODevice::ReadWrite);
    EXPECT_FALSE(lTransfer.DownloadToStream(c.vURL, QByteArray(), lStream));
    EXPECT_EQ(vLog.Count("Internet transfer to stream\tNOK"), 3) << S(c.vURL);
    EXPECT_TRUE(vLog.Has("Internet transfer to Stream\tTimeout preset 300"));
    const QStringList lErrors = vLog.With("ERROR: ");
    ASSERT_EQ(lErrors.size(), 3) << S(vLog.Lines().join('\n'));
    for (const QString& lError : lErrors) EXPECT_TRUE(lError.contains(QLatin1String(c.vCode))) << S(lError);
  }
}

// ---------------------------------------------------------------- proxy and login

class ProxyTransferTest : public InternetTransferTest {
 protected:
  void SetUp() override {
    InternetTransferTest::SetUp();
    Trust(vCertificate);
    ASSERT_TRUE(vSecureServer.Start());
    ASSERT_TRUE(vProxy.Start());
    const QString lProxy = QStringLiteral("http://127.0.0.1:%1").arg(vProxy.Port());
    ASSERT_TRUE(GetGlobalProxyData().Load(lProxy, lProxy, true));
    TProxyData::SetLoginDialogHook([this](QObject* pParent, const TLangStringHookFunc&, const QString& pTitle,
                                          const QString& pInfo, QString& pLogin, QString& pPassword) {
      ++vAsked;
      EXPECT_EQ(pParent, nullptr);
      EXPECT_EQ(pTitle, QStringLiteral("Proxy Anmeldung"));
      EXPECT_EQ(pInfo, QStringLiteral("Bitte geben Sie Ihre Proxy-Anmeldedaten ein"));
      if (vLogin.isEmpty()) return false;
      pLogin = vLogin;
      pPassword = vPassword;
      return true;
    });
  }

  // Every request the origins got, as received.
  std::string OriginHeads() const {
    std::string lHeads;
    for (const TTestHttpServer* lServer : {&vServer, &vSecureServer})
      for (const THttpRequest& r : lServer->Requests()) lHeads += r.vHead;
    return lHeads;
  }

  TTestCertificate vCertificate = TTestCertificate::Make("IP:127.0.0.1");
  TTestHttpServer vSecureServer{[](const THttpRequest&) { return THttpReply::Text(200, "OK", "sicher"); },
                                &vCertificate};
  TTestProxy vProxy{"kunde", "geheim"};
  QString vLogin = QStringLiteral("kunde");
  QString vPassword = QStringLiteral("geheim");
  int vAsked = 0;
};

TEST_F(ProxyTransferTest, TheLoginGoesToTheProxyAlone) {
  struct Case {
    const char* vWhat;
    bool vSecure;
    const char* vPassword;
    bool vResult;
  };
  const Case kCases[] = {
      {"plain, right login", false, "geheim", true},
      {"tunnel, right login", true, "geheim", true},
      {"plain, wrong login", false, "falsch", false},
      {"tunnel, wrong login", true, "falsch", false},
  };
  for (const Case& c : kCases) {
    GetGlobalProxyData().PWDSet = false;
    vPassword = QLatin1String(c.vPassword);
    vLog.Clear();
    const int lForwarded = vProxy.ForwardedCount();
    TInternetTransfer lTransfer;
    QBuffer lStream;
    lStream.open(QIODevice::ReadWrite);
    const QString lURL = c.vSecure ? Q(vSecureServer.Url("/liste")) : Url("/liste");
    EXPECT_EQ(lTransfer.DownloadToStream(lURL, QByteArray(), lStream), c.vResult) << c.vWhat;
    EXPECT_EQ(lStream.data(), c.vResult ? QByteArray(c.vSecure ? "sicher" : "Liste") : QByteArray())
        << c.vWhat;
    EXPECT_EQ(vProxy.ForwardedCount() > lForwarded, c.vResult) << c.vWhat;
    if (!c.vResult) {
      EXPECT_EQ(vLog.Count("stream\tNOK"), 3) << c.vWhat;
      EXPECT_TRUE(vLog.Contains("ErrorCode: 12015 (ERROR_INTERNET_LOGIN_FAILURE)")) << c.vWhat;
    }
    // The password appears in no log line, plain or in Base64.
    for (const std::string& lSecret :
         {std::string(c.vPassword), testsupport::Base64(std::string("kunde:") + c.vPassword),
          testsupport::Base64(c.vPassword)})
      EXPECT_FALSE(vLog.Contains(Q(lSecret))) << c.vWhat << " " << lSecret;
  }
  // The origins never saw a proxy login.
  const std::string lHeads = OriginHeads();
  EXPECT_FALSE(lHeads.empty());
  EXPECT_EQ(lHeads.find("Proxy-Authorization"), std::string::npos);
  EXPECT_EQ(lHeads.find(testsupport::Base64("kunde:geheim")), std::string::npos);
}

TEST_F(ProxyTransferTest, EachEngineTakesTheProxyItsWay) {
  struct Case {
    const char* vWhat;
    bool vIndy;
    bool vBasic;
    bool vThroughProxy;
  };
  const Case kCases[] = {
      {"WinInet, basic: the named proxy", false, true, true},
      // Without basic authentication the system's proxy, and there is none.
      {"WinInet, no basic: the system's proxy", false, false, false},
      {"Indy, no basic: the proxy asks for the login first", true, false, true},
      {"Indy, basic", true, true, true},
  };
  for (const Case& c : kCases) {
    for (const bool lSecure : {false, true}) {
      std::unique_ptr<TWinInetDownload> lEngine;
      if (c.vIndy)
        lEngine = std::make_unique<TWinInetDownloadIndy>();
      else
        lEngine = std::make_unique<TWinInetDownload>();
      const size_t lEntries = vProxy.Entries().size();
      const int lForwarded = vProxy.ForwardedCount();
      QBuffer lStream;
      lStream.open(QIODevice::ReadWrite);
      const QString lURL = lSecure ? Q(vSecureServer.Url("/liste")) : Url("/liste");
      EXPECT_TRUE(lEngine->DownloadToStream(lURL, QByteArray(), lStream, QStringLiteral("127.0.0.1"),
                                            vProxy.Port(), QStringLiteral("kunde"), QStringLiteral("geheim"),
                                            c.vBasic))
          << c.vWhat << lSecure;
      EXPECT_EQ(vProxy.ForwardedCount() - lForwarded, c.vThroughProxy ? 1 : 0) << c.vWhat << lSecure;
      // Only basic authentication sends the login with the first request.
      const size_t lAsked = c.vThroughProxy && !c.vBasic ? 2 : c.vThroughProxy ? 1 : 0;
      EXPECT_EQ(vProxy.Entries().size() - lEntries, lAsked) << c.vWhat << lSecure;
    }
  }
}

TEST_F(ProxyTransferTest, TheLoginIsAskedOncePerProcess) {
  for (int i = 0; i < 2; ++i) {
    TInternetTransfer lTransfer;
    QBuffer lStream;
    lStream.open(QIODevice::ReadWrite);
    EXPECT_TRUE(lTransfer.DownloadToStream(Url("/liste"), QByteArray(), lStream));
  }
  EXPECT_EQ(vAsked, 1);
  EXPECT_TRUE(GetGlobalProxyData().PWDSet);
  EXPECT_EQ(GetGlobalProxyData().Login, QStringLiteral("kunde"));
}

TEST_F(ProxyTransferTest, WithoutALoginOrAProxyNothingIsSent) {
  struct Case {
    const char* vWhat;
    bool vProxyForScheme;
    bool vHook;
    bool vUserAnswers;
    int vAsked;
  };
  const Case kCases[] = {
      {"login cancelled", true, true, false, 1},
      {"login needed, no proxy for the scheme", false, true, true, 0},
      {"no login dialog", true, false, false, 0},
  };
  for (const Case& c : kCases) {
    vAsked = 0;
    vLog.Clear();
    const QString lProxy = QStringLiteral("127.0.0.1:%1").arg(vProxy.Port());
    GetGlobalProxyData().Load(lProxy, c.vProxyForScheme ? lProxy : QString(), true);
    if (!c.vHook) TProxyData::SetLoginDialogHook(nullptr);
    vLogin = c.vUserAnswers ? QStringLiteral("kunde") : QString();
    TInternetTransfer lTransfer;
    QBuffer lStream;
    lStream.open(QIODevice::ReadWrite);
    EXPECT_FALSE(lTransfer.DownloadToStream(Q(vSecureServer.Url("/liste")), QByteArray(), lStream))
        << c.vWhat;
    EXPECT_EQ(vAsked, c.vAsked) << c.vWhat;
    EXPECT_TRUE(TransferLines(vLog).isEmpty()) << c.vWhat;
  }
  EXPECT_TRUE(vProxy.Entries().empty());
  EXPECT_EQ(vSecureServer.RequestCount(), 0);
}

}  // namespace
