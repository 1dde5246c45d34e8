#include "shell/WinInetDownload.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>
#include <memory>

#include "TestSupport.h"
#include "TransferTestSupport.h"

namespace {

using testsupport::TBodyMode;
using testsupport::THttpReply;
using testsupport::THttpRequest;
using testsupport::TTestCertificate;
using testsupport::TTestHttpServer;
using transfertest::Q;
using transfertest::S;

struct TEngineKind {
  const char* vName;
  std::function<std::unique_ptr<TWinInetDownload>()> vMake;
};

const TEngineKind kEngines[] = {
    {"WinInet", [] { return std::make_unique<TWinInetDownload>(); }},
    {"Indy", [] { return std::make_unique<TWinInetDownloadIndy>(); }},
};

// What one request reported.
struct TOutcome {
  bool vResult = false;
  QByteArray vBody;
  QList<quint32> vErrorCodes;
  QStringList vErrors;
  QStringList vStatus;
  QStringList vEvents;  // "begin", "progress <n>/<max>", "complete"
};

void Watch(TWinInetDownload& pEngine, TOutcome& pOut) {
  pEngine.SetOnDownloadError([&pOut](TWinInetDownload*, quint32 pCode, const QString& pText) {
    pOut.vErrorCodes << pCode;
    pOut.vErrors << pText;
  });
  pEngine.SetOnDownloadStatusMessage(
      [&pOut](TWinInetDownload*, quint32, const QString& pText) { pOut.vStatus << pText; });
  pEngine.SetOnDownloadBegin([&pOut](TWinInetDownload*) { pOut.vEvents << QStringLiteral("begin"); });
  pEngine.SetOnDownloadProgress([&pOut](TWinInetDownload*, qint64 pDone, qint64 pMax) {
    pOut.vEvents << QStringLiteral("progress %1/%2").arg(pDone).arg(pMax);
  });
  pEngine.SetOnDownloadComplete([&pOut](TWinInetDownload*) { pOut.vEvents << QStringLiteral("complete"); });
}

TOutcome Fetch(TWinInetDownload& pEngine, const QString& pURL, const QByteArray& pPost = QByteArray()) {
  TOutcome lOut;
  Watch(pEngine, lOut);
  QBuffer lStream;
  lStream.open(QIODevice::ReadWrite);
  lOut.vResult = pEngine.DownloadToStream(pURL, pPost, lStream, QString(), 0, QString(), QString(), true);
  lOut.vBody = lStream.data();
  return lOut;
}

// A server answering by path; unknown paths get a 404 page.
class TRoutes {
 public:
  void Add(const std::string& pPath, THttpReply pReply) { vRoutes[pPath] = std::move(pReply); }
  testsupport::THttpHandler Handler() {
    return [this](const THttpRequest& pRequest) {
      const auto lFound = vRoutes.find(pRequest.vTarget);
      return lFound != vRoutes.end() ? lFound->second : THttpReply::Text(404, "Not Found", "<h1>Fehlt</h1>");
    };
  }

 private:
  std::map<std::string, THttpReply> vRoutes;
};

THttpReply Body(const std::string& pBody, TBodyMode pMode) {
  THttpReply lReply = THttpReply::Text(200, "OK", pBody);
  lReply.vMode = pMode;
  return lReply;
}

// ---------------------------------------------------------------- the request's parameters

class TPreparingEngine : public TWinInetDownload {
 public:
  using TWinInetDownload::PrepareRequest;
};

TEST(WinInetDownloadTest, TheURLIsSplitIntoServerPortAndObject) {
  struct Case {
    const char* vURL;
    bool vValid;
    const char* vServer;
    int vPort;
    const char* vObject;
    const char* vUser;
  };
  const Case kCases[] = {
      {"http://updates.example/path/UpdatesV3.XML", true, "updates.example", 80, "/path/UpdatesV3.XML", ""},
      {"https://updates.example/list?release=KV2501&lang=DE", true, "updates.example", 443,
       "/list?release=KV2501&lang=DE", ""},
      {"HTTPS://updates.example:8443/", true, "updates.example", 8443, "/", ""},
      {"http://127.0.0.1:8765", true, "127.0.0.1", 8765, "/", ""},
      {"http://kunde:geheim@updates.example/a%20b/c.xml?x=1", true, "updates.example", 80, "/a%20b/c.xml?x=1",
       "kunde"},
      {"ftp://updates.example/file", false, "", 0, "", ""},
      {"file:///etc/passwd", false, "", 0, "", ""},
      {"http://", false, "", 0, "", ""},
  };
  for (const Case& c : kCases) {
    TPreparingEngine lEngine;
    QList<quint32> lErrors;
    lEngine.SetOnDownloadError([&](TWinInetDownload*, quint32 pCode, const QString&) { lErrors << pCode; });
    const bool lValid = lEngine.PrepareRequest(QString::fromLatin1(c.vURL), QByteArray(), QString(), 0,
                                               QString(), QString(), true);
    EXPECT_EQ(lValid, c.vValid) << c.vURL;
    EXPECT_EQ(lErrors.isEmpty(), c.vValid) << c.vURL;
    if (!c.vValid) continue;
    const TWinInetRequestParams& p = lEngine.RequestParams();
    EXPECT_EQ(p.m_lpszServerName, QLatin1String(c.vServer)) << c.vURL;
    EXPECT_EQ(p.m_wPort, c.vPort) << c.vURL;
    EXPECT_EQ(p.m_lpszObject, QLatin1String(c.vObject)) << c.vURL;
    EXPECT_EQ(p.m_lpszUserName, QLatin1String(c.vUser)) << c.vURL;
    EXPECT_EQ(p.m_lpszVerb, QLatin1String("GET")) << c.vURL;
  }
}

TEST(WinInetDownloadTest, ProxyArgumentsAndPostData) {
  struct Case {
    const char* vServer;
    int vPort;
    bool vBasic;
    TWinInetAccessType vAccess;
    const char* vProxy;
  };
  const Case kCases[] = {
      {"proxy.example", 3128, true, atNamedProxy, "proxy.example:3128"},
      {"proxy.example", 0, true, atNamedProxy, "proxy.example"},
      // Without basic authentication the system's proxy serves; the named
      // one is kept for the engines that take it.
      {"proxy.example", 3128, false, atPreconfigured, "proxy.example:3128"},
      {"", 0, true, atPreconfigured, ""},
  };
  for (const Case& c : kCases) {
    TPreparingEngine lEngine;
    ASSERT_TRUE(lEngine.PrepareRequest(QStringLiteral("https://shop.example/upload"), "a=1&b=2",
                                       QString::fromLatin1(c.vServer), c.vPort, QStringLiteral("kunde"),
                                       QStringLiteral("geheim"), c.vBasic));
    const TWinInetRequestParams& p = lEngine.RequestParams();
    EXPECT_EQ(p.m_dwAccessType, c.vAccess) << c.vServer << c.vPort << c.vBasic;
    EXPECT_EQ(p.m_lpszProxy, QLatin1String(c.vProxy)) << c.vServer << c.vPort << c.vBasic;
    EXPECT_EQ(p.m_lpszVerb, QLatin1String("POST"));
    EXPECT_EQ(p.m_lpPOSTData, QByteArray("a=1&b=2"));
    EXPECT_TRUE(p.m_lpszHeaders.contains(QStringLiteral("Content-type: application/x-www-form-urlencoded")));
    // The proxy login is never a request header.
    EXPECT_TRUE(p.m_lpszHeaders.filter(QStringLiteral("Proxy-Authorization"), Qt::CaseInsensitive).isEmpty());
  }
}

// ---------------------------------------------------------------- answers

class WinInetDownloadServerTest : public transfertest::TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    vRoutes.Add("/plain", Body("Grüße aus Korvane", TBodyMode::ContentLength));
    vRoutes.Add("/created", [] {
      THttpReply r = THttpReply::Text(201, "Created", "neu");
      return r;
    }());
    vRoutes.Add("/no-length", Body(std::string(70000, 'x'), TBodyMode::UntilClose));
    vRoutes.Add("/chunked", Body("erster und zweiter Teil", TBodyMode::Chunked));
    vRoutes.Add("/short", Body(std::string(5000, 's'), TBodyMode::ShortOfLength));
    vRoutes.Add("/broken-chunks", Body(std::string(5000, 'b'), TBodyMode::ChunkedBrokenOff));
    vRoutes.Add("/server-error", THttpReply::Text(500, "Internal Server Error", "Fehlerseite"));
    vRoutes.Add("/moved", THttpReply::Redirect(302, "/plain"));
    vRoutes.Add("/loop", THttpReply::Redirect(302, "/loop"));
    vRoutes.Add("/to-ftp", THttpReply::Redirect(301, "ftp://127.0.0.1/plain"));
    ASSERT_TRUE(vServer.Start());
  }

  QString Url(const char* pPath) const { return Q(vServer.Url(pPath)); }

  TRoutes vRoutes;
  TTestHttpServer vServer{vRoutes.Handler()};
};

TEST_F(WinInetDownloadServerTest, OnlyAWholeSuccessfulAnswerSucceeds) {
  struct Case {
    const char* vPath;
    bool vResult;
    QByteArray vBody;
    quint32 vError;  // 0: none
  };
  const Case kCases[] = {
      {"/plain", true, QByteArray("Grüße aus Korvane"), 0},
      {"/created", true, "neu", 0},
      {"/no-length", true, QByteArray(70000, 'x'), 0},
      {"/chunked", true, "erster und zweiter Teil", 0},
      {"/moved", true, QByteArray("Grüße aus Korvane"), 0},
      {"/short", false, {}, 12030},
      {"/broken-chunks", false, {}, 0},
      // Error pages are no download; their text is not kept.
      {"/missing", false, "", 12028},
      {"/server-error", false, "", 12152},
      {"/loop", false, {}, 12156},
      {"/to-ftp", false, {}, 12006},
  };
  for (const TEngineKind& lKind : kEngines) {
    for (const Case& c : kCases) {
      const auto lEngine = lKind.vMake();
      const TOutcome lOut = Fetch(*lEngine, Url(c.vPath));
      const std::string lWhat = std::string(lKind.vName) + " " + c.vPath;
      EXPECT_EQ(lOut.vResult, c.vResult) << lWhat << " " << S(lOut.vErrors.join('|'));
      if (c.vResult || !c.vBody.isNull()) {
        EXPECT_EQ(lOut.vBody, c.vBody) << lWhat;
      }
      EXPECT_EQ(lOut.vErrors.isEmpty(), c.vResult) << lWhat;
      if (c.vError) {
        EXPECT_EQ(lOut.vErrorCodes.value(0), c.vError) << lWhat << " " << S(lOut.vErrors.join('|'));
      }
      for (const QString& lError : lOut.vErrors) {
        EXPECT_TRUE(lError.startsWith(QLatin1String("Error in WinInet when calling method \""))) << S(lError);
        EXPECT_TRUE(lError.contains(QLatin1String("127.0.0.1"))) << S(lError);
      }
    }
  }
}

TEST_F(WinInetDownloadServerTest, ProgressRunsFromBeginToCompleteOnTheFinalAnswer) {
  const auto lEngine = std::make_unique<TWinInetDownload>();
  const TOutcome lOut = Fetch(*lEngine, Url("/moved"));
  ASSERT_TRUE(lOut.vResult);
  const qint64 lSize = QByteArray("Grüße aus Korvane").size();
  ASSERT_GE(lOut.vEvents.size(), 4) << S(lOut.vEvents.join('|'));
  EXPECT_EQ(lOut.vEvents.first(), QStringLiteral("begin"));
  EXPECT_EQ(lOut.vEvents.at(1), QStringLiteral("progress 0/%1").arg(lSize));
  EXPECT_EQ(lOut.vEvents.at(lOut.vEvents.size() - 2), QStringLiteral("progress %1/%1").arg(lSize));
  EXPECT_EQ(lOut.vEvents.last(), QStringLiteral("complete"));
  // The redirect was told, with WinInet's name for it.
  EXPECT_TRUE(
      lOut.vStatus.contains(QStringLiteral("WinInet StatusCode message: 110 (INTERNET_STATUS_REDIRECT)")));
}

TEST_F(WinInetDownloadServerTest, StatusEventsCarryNoCookiesAndIndyKeepsThem) {
  THttpReply lLogin = THttpReply::Redirect(302, "/echo");
  lLogin.vHeaders.emplace_back("Set-Cookie", "sitzung=streng-geheim-4711; Path=/");
  vRoutes.Add("/login", lLogin);
  vRoutes.Add("/echo", Body("ok", TBodyMode::ContentLength));
  for (const TEngineKind& lKind : kEngines) {
    const int lBefore = vServer.RequestCount();
    const auto lEngine = lKind.vMake();
    const TOutcome lOut = Fetch(*lEngine, Url("/login"));
    ASSERT_TRUE(lOut.vResult) << lKind.vName;
    for (const QString& lStatus : lOut.vStatus)
      EXPECT_FALSE(lStatus.contains(QLatin1String("streng-geheim"))) << S(lStatus);
    EXPECT_TRUE(
        lOut.vStatus.contains(QStringLiteral("HTTP/1.1 302 Moved\tContent-Type: text/plain; charset=utf-8\t"
                                             "Location: /echo\tContent-Length: 5")))
        << lKind.vName << " " << S(lOut.vStatus.join('|'));
    const std::vector<THttpRequest> lRequests = vServer.Requests();
    ASSERT_EQ(int(lRequests.size()), lBefore + 2);
    const bool lIndy = std::string(lKind.vName) == "Indy";
    EXPECT_EQ(lRequests.back().Header("Cookie") == "sitzung=streng-geheim-4711", lIndy) << lKind.vName;
  }
}

TEST_F(WinInetDownloadServerTest, KeptCookiesGoAlongAndTheLastAnswerIsTold) {
  THttpReply lLogin = THttpReply::Redirect(302, "/echo?errcode=ERRCODE_OK");
  lLogin.vHeaders.emplace_back("Set-Cookie", "sitzung=k9x2; Path=/");
  vRoutes.Add("/login", lLogin);
  vRoutes.Add("/echo?errcode=ERRCODE_OK", Body("ok", TBodyMode::ContentLength));
  vRoutes.Add("/echo", Body("ok", TBodyMode::ContentLength));
  struct Case {
    const char* vWhat;
    bool vKeep;
  };
  for (const Case& c : {Case{"kept", true}, Case{"not kept", false}}) {
    TWinInetDownload lEngine;
    lEngine.SetKeepCookies(c.vKeep);
    ASSERT_TRUE(Fetch(lEngine, Url("/login")).vResult) << c.vWhat;
    EXPECT_EQ(lEngine.LastURL(), Url("/echo?errcode=ERRCODE_OK")) << c.vWhat;
    EXPECT_EQ(lEngine.LastResponseCode(), 200) << c.vWhat;
    EXPECT_EQ(lEngine.LastResponseText(), QStringLiteral("OK")) << c.vWhat;
    // A later request of the same engine.
    ASSERT_TRUE(Fetch(lEngine, Url("/echo")).vResult) << c.vWhat;
    EXPECT_EQ(vServer.Requests().back().Header("Cookie") == "sitzung=k9x2", c.vKeep) << c.vWhat;
    // A new engine starts without cookies.
    TWinInetDownload lOther;
    lOther.SetKeepCookies(true);
    ASSERT_TRUE(Fetch(lOther, Url("/echo")).vResult) << c.vWhat;
    EXPECT_FALSE(vServer.Requests().back().HasHeader("Cookie")) << c.vWhat;
  }
  // No answer: code 0, no text.
  TWinInetDownload lEngine;
  EXPECT_FALSE(
      Fetch(lEngine, QStringLiteral("http://127.0.0.1:%1/").arg(testsupport::UnusedLocalPort())).vResult);
  EXPECT_EQ(lEngine.LastResponseCode(), 0);
  EXPECT_TRUE(lEngine.LastResponseText().isEmpty());
}

TEST_F(WinInetDownloadServerTest, HttpsOnlyRefusesPlainHttp) {
  vRoutes.Add("/plain-ok", Body("ok", TBodyMode::ContentLength));
  TWinInetDownloadIndy lEngine;
  lEngine.SetHttpsOnly(true);
  const int lBefore = vServer.RequestCount();
  const TOutcome lOut = Fetch(lEngine, Url("/plain-ok"));
  EXPECT_FALSE(lOut.vResult);
  EXPECT_EQ(lOut.vErrorCodes.value(0), 12006u) << S(lOut.vErrors.join('|'));
  EXPECT_EQ(vServer.RequestCount(), lBefore);
}

TEST_F(WinInetDownloadServerTest, PostSendsTheFormBody) {
  vRoutes.Add("/form", Body("angenommen", TBodyMode::ContentLength));
  for (const TEngineKind& lKind : kEngines) {
    const auto lEngine = lKind.vMake();
    const TOutcome lOut = Fetch(*lEngine, Url("/form"), "resource=KV2501_20150301&interfaceuserid=KV2501");
    ASSERT_TRUE(lOut.vResult) << lKind.vName;
    const THttpRequest lRequest = vServer.Requests().back();
    EXPECT_EQ(lRequest.vMethod, "POST");
    EXPECT_EQ(lRequest.vBody, "resource=KV2501_20150301&interfaceuserid=KV2501");
    EXPECT_EQ(lRequest.Header("Content-type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(lRequest.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1)");
  }
}

TEST_F(WinInetDownloadServerTest, SizeCheckSeesTheLengthAndMayRefuse) {
  struct Case {
    const char* vPath;
    bool vAccept;
    qint64 vSeen;
  };
  const Case kCases[] = {{"/plain", true, QByteArray("Grüße aus Korvane").size()},
                         {"/plain", false, QByteArray("Grüße aus Korvane").size()},
                         {"/no-length", true, -1},
                         {"/no-length", false, -1}};
  for (const TEngineKind& lKind : kEngines) {
    for (const Case& c : kCases) {
      const auto lEngine = lKind.vMake();
      QList<qint64> lSeen;
      lEngine->SetOnDownloadSizeCheck([&](TWinInetDownload*, qint64 pSize) {
        lSeen << pSize;
        return c.vAccept;
      });
      const TOutcome lOut = Fetch(*lEngine, Url(c.vPath));
      EXPECT_EQ(lOut.vResult, c.vAccept) << lKind.vName << c.vPath;
      EXPECT_EQ(lSeen, QList<qint64>{c.vSeen}) << lKind.vName << c.vPath;
      EXPECT_EQ(lEngine->SizeRefused(), !c.vAccept);
      if (!c.vAccept) {
        EXPECT_TRUE(lOut.vBody.isEmpty());
        EXPECT_FALSE(lOut.vEvents.contains(QStringLiteral("begin")));
      }
    }
  }
}

TEST_F(WinInetDownloadServerTest, CancelFromTheProgressHandlerEndsTheRequest) {
  vRoutes.Add("/large", Body(std::string(8 << 20, 'g'), TBodyMode::UntilClose));
  for (const TEngineKind& lKind : kEngines) {
    const auto lEngine = lKind.vMake();
    TOutcome lOut;
    Watch(*lEngine, lOut);
    lEngine->SetOnDownloadProgress([&](TWinInetDownload* pSender, qint64 pDone, qint64) {
      if (pDone > 0) pSender->Cancel();
    });
    QBuffer lStream;
    lStream.open(QIODevice::ReadWrite);
    EXPECT_FALSE(lEngine->DownloadToStream(Url("/large"), QByteArray(), lStream, QString(), 0, QString(),
                                           QString(), true));
    EXPECT_TRUE(lEngine->Cancelled());
    EXPECT_EQ(lOut.vErrorCodes, QList<quint32>{12017}) << lKind.vName << S(lOut.vErrors.join('|'));
    // A cancelled engine starts nothing more.
    EXPECT_FALSE(lEngine->DownloadToStream(Url("/plain"), QByteArray(), lStream, QString(), 0, QString(),
                                           QString(), true));
  }
}

TEST_F(WinInetDownloadServerTest, AFileAppearsOnlyOnSuccessAndWhole) {
  const QString lTarget = vDir.filePath(QStringLiteral("list/UpdatesV3.XML"));
  ASSERT_TRUE(QDir().mkpath(QFileInfo(lTarget).absolutePath()));
  for (const TEngineKind& lKind : kEngines) {
    ASSERT_TRUE(testsupport::writeFile(lTarget, "<updates>alt</updates>"));
    for (const char* lFailing : {"/missing", "/short", "/broken-chunks"}) {
      const auto lEngine = lKind.vMake();
      EXPECT_FALSE(lEngine->DownloadToFile(Url(lFailing), QByteArray(), lTarget, QString(), 0, QString(),
                                           QString(), true));
      EXPECT_TRUE(lEngine->FileError().isEmpty());
      EXPECT_EQ(testsupport::readFile(lTarget), QByteArray("<updates>alt</updates>"))
          << lKind.vName << lFailing;
    }
    const auto lEngine = lKind.vMake();
    EXPECT_TRUE(lEngine->DownloadToFile(Url("/chunked"), QByteArray(), lTarget, QString(), 0, QString(),
                                        QString(), true));
    EXPECT_EQ(testsupport::readFile(lTarget), QByteArray("erster und zweiter Teil"));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(QFileInfo(lTarget).absolutePath()).entryList(QDir::Files), QStringList{"UpdatesV3.XML"});
  }
  // A missing folder: no file, the reason told.
  TWinInetDownload lEngine;
  EXPECT_FALSE(lEngine.DownloadToFile(Url("/plain"), QByteArray(), vDir.filePath("fehlt/x.xml"), QString(), 0,
                                      QString(), QString(), true));
  EXPECT_FALSE(lEngine.FileError().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(vDir.filePath("fehlt/x.xml")));
}

// ---------------------------------------------------------------- certificates

TEST_F(WinInetDownloadServerTest, CertificateAndHostAreAlwaysChecked) {
  const TTestCertificate lLoopback = TTestCertificate::Make("IP:127.0.0.1");
  const TTestCertificate lOtherHost = TTestCertificate::Make("DNS:other.invalid");
  const TTestCertificate lStranger = TTestCertificate::Make("IP:127.0.0.1");
  struct Case {
    const char* vWhat;
    const TTestCertificate* vServed;
    const TTestCertificate* vTrusted;  // null: the system's store alone
    bool vResult;
    quint32 vError;
  };
  const Case kCases[] = {
      {"trusted", &lLoopback, &lLoopback, true, 0},
      {"only the system store", &lLoopback, nullptr, false, 12045},
      {"another authority", &lLoopback, &lStranger, false, 12045},
      {"another host", &lOtherHost, &lOtherHost, false, 12038},
  };
  for (const Case& c : kCases) {
    TTestHttpServer lServer(vRoutes.Handler(), c.vServed);
    ASSERT_TRUE(lServer.Start());
    TWinInetDownload::SetCAFile(QString());
    if (c.vTrusted) Trust(*c.vTrusted);
    for (const TEngineKind& lKind : kEngines) {
      const auto lEngine = lKind.vMake();
      const TOutcome lOut = Fetch(*lEngine, Q(lServer.Url("/plain")));
      EXPECT_EQ(lOut.vResult, c.vResult) << c.vWhat << " " << lKind.vName << " " << S(lOut.vErrors.join('|'));
      if (!c.vResult) {
        EXPECT_EQ(lOut.vErrorCodes.value(0), c.vError) << c.vWhat << " " << S(lOut.vErrors.join('|'));
        EXPECT_TRUE(lOut.vBody.isEmpty());
      }
    }
    // A refused certificate never gets a request.
    EXPECT_EQ(lServer.RequestCount(), c.vResult ? 2 : 0) << c.vWhat;
  }
}

TEST(WinInetTextsTest, StatusAndErrorTextsNameTheCodes) {
  EXPECT_EQ(WinInetStatusText(10),
            QStringLiteral("WinInet StatusCode message: 10 (INTERNET_STATUS_RESOLVING_NAME)"));
  EXPECT_EQ(WinInetStatusText(327),
            QStringLiteral("WinInet StatusCode message: 327 (INTERNET_STATUS_COOKIE_HISTORY)"));
  EXPECT_EQ(WinInetStatusText(0), QStringLiteral("WinInet StatusCode message: 0"));
  EXPECT_EQ(WinInetStatusText(150), QStringLiteral("WinInet StatusCode message: 150"));
  struct Case {
    quint32 vCode;
    const char* vCodeText;
  };
  const Case kCases[] = {{12000, "12000 (INTERNET_ERROR_BASE)"},
                         {12029, "12029 (ERROR_INTERNET_CANNOT_CONNECT)"},
                         {12034, "12034"},
                         {12057, "12057 (ERROR_INTERNET_SEC_CERT_REV_FAILED)"},
                         {12111, "12111 (ERROR_FTP_DROPPED)"},
                         {12138, "12138 (ERROR_GOPHER_UNKNOWN_LOCATOR)"},
                         {12157, "12157 (ERROR_INTERNET_SECURITY_CHANNEL_ERROR)"},
                         {12171, "12171 (ERROR_INTERNET_FAILED_DUETOSECURITYCHECK)"},
                         {12172, "12172"}};
  for (const Case& c : kCases) {
    EXPECT_EQ(
        WinInetErrorText(QStringLiteral("HttpSendRequest"), c.vCode, QStringLiteral("keine Verbindung")),
        QStringLiteral("Error in WinInet when calling method \"HttpSendRequest\". ErrorCode: %1, "
                       "ErrorMessage: \"keine Verbindung\"")
            .arg(QLatin1String(c.vCodeText)));
  }
}

}  // namespace
