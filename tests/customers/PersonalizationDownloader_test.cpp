// The profile download against a local https shop with a certificate the
// test trusts: the login form, the login's cookie, the one re-fetch after
// an accepted login, the validity of what arrives, the proxy attempts, and
// that no secret reaches a URL or the trace.
#include "customers/PersonalizationDownloader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>
#include <mutex>
#include <string>

#include "TestServers.h"
#include "shell/WinInetDownload.h"

using testsupport::THttpReply;
using testsupport::THttpRequest;
using testsupport::TTestCertificate;
using testsupport::TTestHttpServer;
using testsupport::TTestProxy;

// gtest finds PrintTo through the namespace of its argument, so this has to stand in the global
// namespace, where QString lives, and not in the unnamed one below.
inline void PrintTo(const QString& pText, std::ostream* pOut) { *pOut << '"' << pText.toStdString() << '"'; }

namespace {

const std::string kLogin = "feldmark-einkauf";
// The umlauts, the ampersand and the space each need percent-encoding in a form body; a raw &
// would end the pwd field early.
const std::string kPassword = "Grün&Süß 7";
const std::string kCookie = "shopsitzung=k9x2-vertraulich";
const std::string kProfile =
    "<?xml version=\"1.0\"?>\r\n<tq55profile COMPANYID=\"0001234567\"><contact FIRSTNAME=\"Janne\" "
    "SURNAME=\"Oertel-Vertraulich\"/></tq55profile>";

// 30 bytes long, the number that the "data (bad)" line of the trace has to show.
const std::string kShopPage = "<html><body>Shop</body></html>";

QString Q(const std::string& p) { return QString::fromStdString(p); }

// The shop: a login POST sets the cookie and leads to pAfterLogin; the
// profile answers only with the cookie.
struct TShop {
  std::string vAfterLogin = "/profil";
  std::string vProfileBody = kProfile;
  std::string vWelcomeCode = "ERRCODE_OK";

  // Each reply depends only on the request and the three fields above, so a test steers the
  // redirect chain by setting them before it downloads. A path that is not listed ends in 404.
  THttpReply Answer(const THttpRequest& r) {
    // The query is cut off so that "/start?errcode=ERRCODE_OK" is still answered as "/start".
    const std::string lPath = r.vTarget.substr(0, r.vTarget.find('?'));
    if (r.vMethod == "POST" && lPath == "/login") {
      // The login has to be the first field of the body, and the & after it rules out a longer
      // name with the same beginning.
      if (r.vBody.find("login=feldmark-einkauf&") != 0) return THttpReply::Text(403, "Forbidden", "nein");
      THttpReply lReply = THttpReply::Redirect(302, vAfterLogin);
      // Path and Secure are instructions to the client. It sends back only the name=value pair,
      // which is why /profil can compare the header with kCookie as a whole.
      lReply.vHeaders.emplace_back("Set-Cookie", kCookie + "; Path=/; Secure");
      return lReply;
    }
    if (lPath == "/profil") {
      // A client that loses the cookie lands on the HTML page of /anmelden with status 200, so the
      // status alone does not tell a profile from a failed login.
      if (r.Header("Cookie") != kCookie)
        return THttpReply::Redirect(302, "/anmelden?errcode=ERRCODE_NOLOGIN");
      return THttpReply::Text(200, "OK", vProfileBody);
    }
    // A login sent here takes two more hops, /login to /willkommen to /start, and the code is
    // found only in the last URL.
    if (lPath == "/willkommen") return THttpReply::Redirect(302, "/start?errcode=" + vWelcomeCode);
    if (lPath == "/start" || lPath == "/anmelden") return THttpReply::Text(200, "OK", kShopPage);
    if (lPath == "/unsicher") return THttpReply::Redirect(302, "http://127.0.0.1:9/profil");
    return THttpReply::Text(404, "Not Found", "");
  }
};

class PersonalizationDownloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A proxy named in the environment could redirect the requests and upset the request counts
    // below; only the proxy handed to Download may count. The variables stay unset for the rest of
    // the process.
    for (const char* lName :
         {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "no_proxy", "NO_PROXY"})
      unsetenv(lName);
    ASSERT_TRUE(vDir.isValid());
    Trust(vCertificate);
    ASSERT_TRUE(vServer.Start());
  }
  // The CA file is set through a static call and would outlast the fixture, while vDir deletes the
  // certificate files when it is destroyed.
  void TearDown() override { TWinInetDownload::SetCAFile(QString()); }

  // Makes this certificate the trusted one in place of the one before. A failed ASSERT leaves only
  // this helper, and the calling test runs on.
  void Trust(const TTestCertificate& pCertificate) {
    // The counter gives each certificate its own file, so an earlier path stays usable: the test
    // of untrusted peers goes back to one after other files have been written.
    const QString lFile = vDir.filePath(QStringLiteral("ca-%1.pem").arg(++vTrusted));
    ASSERT_TRUE(pCertificate.WriteCertFile(lFile.toStdString()));
    TWinInetDownload::SetCAFile(lFile);
  }

  // Runs one download with a fresh downloader, so no cookie or setting is carried over through
  // that object. The trace is appended to vLog, which a test with several cases must clear itself.
  // The proxy's login is passed even when no proxy is named.
  bool Download(TTestHttpServer& pServer, const QString& pProxy = QString(), qint32 pPort = 0,
                const QString& pLoginPath = QStringLiteral("/login")) {
    TPersonalizationDownloader lDownloader;
    lDownloader.SetLogEvent([this](const QString& pLine) { vLog << pLine; });
    lDownloader.SetMaxSize(vMaxSize);
    return lDownloader.TryDownloadData(Q(kLogin), Q(kPassword), Q(pServer.Url(pLoginPath.toStdString())),
                                       Q(pServer.Url("/profil")), pProxy, pPort, QStringLiteral("proxykunde"),
                                       QStringLiteral("proxygeheim"), vData);
  }
  // Counts the trace lines that contain the text anywhere, not how often it occurs, so a short
  // text also matches longer lines.
  int Count(const QString& pLine) const { return int(vLog.filter(pLine).size()); }
  // rfind with start position 0 can match only at the beginning, so this tests for a prefix:
  // "/profil" also counts "/profil?x=1".
  int Requests(TTestHttpServer& pServer, const std::string& pMethod, const std::string& pPath) const {
    int n = 0;
    for (const THttpRequest& r : pServer.Requests())
      if (r.vMethod == pMethod && r.vTarget.rfind(pPath, 0) == 0) ++n;
    return n;
  }

  // No secret in a request target or a trace line.
  void ExpectNoSecrets(TTestHttpServer& pServer) {
    // The password is listed in plain and in percent-encoded form, because in a URL it would
    // appear as "Gr%C3%BCn" and the plain text would miss it.
    const QStringList lSecrets = {Q(kLogin),
                                  Q(kPassword),
                                  QStringLiteral("k9x2-vertraulich"),
                                  QStringLiteral("Oertel-Vertraulich"),
                                  QStringLiteral("Gr%C3%BCn"),
                                  QStringLiteral("proxygeheim")};
    for (const THttpRequest& r : pServer.Requests())
      for (const QString& s : lSecrets) EXPECT_FALSE(Q(r.vTarget).contains(s)) << r.vTarget;
    for (const QString& l : vLog)
      for (const QString& s : lSecrets) EXPECT_FALSE(l.contains(s)) << l.toStdString();
  }

  QTemporaryDir vDir;
  int vTrusted = 0;
  TTestCertificate vCertificate = TTestCertificate::Make("IP:127.0.0.1");
  TShop vShop;
  std::mutex vShopMutex;
  // Has to stay below vCertificate, vShop and vShopMutex: members are destroyed in reverse order,
  // so the server goes before the things its handler and its certificate pointer refer to. The
  // lock lets one request at a time into the shop.
  TTestHttpServer vServer{[this](const THttpRequest& r) {
                            std::lock_guard<std::mutex> lLock(vShopMutex);
                            return vShop.Answer(r);
                          },
                          &vCertificate};
  QStringList vLog;
  QByteArray vData;
  qint64 vMaxSize = kMaxProfileSize;
};

TEST_F(PersonalizationDownloaderTest, LoginFormAndCookieBringTheProfile) {
  ASSERT_TRUE(Download(vServer));
  EXPECT_EQ(vData.toStdString(), kProfile);
  const std::vector<THttpRequest> lRequests = vServer.Requests();
  // The POST to /login and the GET of /profil that its redirect leads to; no further fetch is made
  // when the profile arrives at once.
  ASSERT_EQ(lRequests.size(), 2u);
  // The umlaut password as UTF-8, percent-encoded, in the body only.
  EXPECT_EQ(lRequests[0].vMethod, "POST");
  EXPECT_EQ(lRequests[0].vTarget, "/login");
  // ü becomes %C3%BC, ß %C3%9F, & %26, and the space %20 rather than +. The profile's address
  // travels along as ret, encoded as well.
  EXPECT_EQ(lRequests[0].vBody, "login=feldmark-einkauf&pwd=Gr%C3%BCn%26S%C3%BC%C3%9F%207&ret=" +
                                    QUrl::toPercentEncoding(Q(vServer.Url("/profil"))).toStdString());
  EXPECT_EQ(lRequests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(lRequests[1].Header("Cookie"), kCookie);
  EXPECT_EQ(Count(QStringLiteral("Personalization\tTry Default\tOK")), 1);
  EXPECT_TRUE(vLog.contains(QStringLiteral("Personalization\tresponse code\t200")));
  EXPECT_TRUE(vLog.contains(QStringLiteral("Personalization\treturn url\t") + Q(vServer.Url("/profil"))));
  ExpectNoSecrets(vServer);
}

// The login ends on an HTML page instead of the profile. With ERRCODE_OK in the final URL the
// downloader asks for /profil once more, now holding the cookie; with another code it gives up
// without that request.
TEST_F(PersonalizationDownloaderTest, AnAcceptedLoginWithoutProfileFetchesItOnce) {
  struct Case {
    const char* vCode;
    bool vResult;
    int vProfileGets;
  };
  const Case kCases[] = {{"ERRCODE_OK", true, 1}, {"ERRCODE_LOCKED", false, 0}};
  for (const Case& c : kCases) {
    vShop.vAfterLogin = "/willkommen";
    vShop.vWelcomeCode = c.vCode;
    vLog.clear();
    // A new server for each case starts with an empty request list, so the GETs of the first case
    // are not counted in the second.
    TTestHttpServer lServer([this](const THttpRequest& r) { return vShop.Answer(r); }, &vCertificate);
    ASSERT_TRUE(lServer.Start());
    EXPECT_EQ(Download(lServer), c.vResult) << c.vCode;
    EXPECT_EQ(Requests(lServer, "GET", "/profil"), c.vProfileGets) << c.vCode;
    EXPECT_TRUE(vLog.contains(QStringLiteral("Personalization\tErrorcode\t") + QLatin1String(c.vCode)))
        << c.vCode;
    EXPECT_EQ(Count(QStringLiteral("Personalization\tRETRY GET")), c.vProfileGets) << c.vCode;
    // The HTML page is told by its length, never shown.
    if (c.vProfileGets) {
      EXPECT_EQ(Count(QStringLiteral("Personalization\tdata (bad)\t%1 bytes").arg(kShopPage.size())), 1);
    }
    EXPECT_EQ(Count(QStringLiteral("<html>")), 0);
    ExpectNoSecrets(lServer);
  }
}

// The cap of 200 leaves room for the valid text, 21 bytes of declaration and 37 of root element,
// while 300 spaces bring the last case to 358.
TEST_F(PersonalizationDownloaderTest, OnlyAProfileTextIsValid) {
  struct Case {
    const char* vWhat;
    std::string vBody;
    bool vValid;
    const char* vReason;
  };
  const std::string lBody = "<tq55profile COMPANYID=\"0001234567\"/>";
  const Case kCases[] = {
      {"line breaks around", "\r\n\r\n<?xml version=\"1.0\"?>" + lBody + "\r\n", true, ""},
      {"byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>" + lBody, false, "declaration"},
      {"encoding attribute", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + lBody, false, "declaration"},
      {"other root", "<?xml version=\"1.0\"?><profile/>", false, "root element"},
      {"broken XML", "<?xml version=\"1.0\"?><tq55profile>", false, "no XML"},
      {"too large", "<?xml version=\"1.0\"?>" + lBody + std::string(300, ' '), false,
       "announced, more than the 200"},
  };
  vMaxSize = 200;
  for (const Case& c : kCases) {
    vShop.vProfileBody = c.vBody;
    // Cleared at the start of a round and not at its end, because the check after the loop still
    // reads the trace of the last case.
    vLog.clear();
    EXPECT_EQ(Download(vServer), c.vValid) << c.vWhat;
    if (c.vValid) {
      // The line breaks around the text are gone from the result: 64 bytes were sent and 58 are
      // kept and logged.
      EXPECT_EQ(vData.toStdString(), "<?xml version=\"1.0\"?>" + lBody) << c.vWhat;
      EXPECT_EQ(Count(QStringLiteral("Personalization\tdata (good)\t%1 bytes").arg(vData.size())), 1);
    } else {
      const QStringList lFail = vLog.filter(QStringLiteral("Personalization\tdata reading FAIL\t"));
      // An ASSERT, since the next line reads element 0 and the list may be empty.
      ASSERT_EQ(lFail.size(), 1) << c.vWhat;
      EXPECT_TRUE(lFail[0].contains(QLatin1String(c.vReason))) << lFail[0].toStdString();
    }
    // The text itself stays out of the log.
    EXPECT_EQ(Count(QStringLiteral("0001234567")), 0) << c.vWhat;
    EXPECT_EQ(Count(QStringLiteral("<tq55profile")) + Count(QStringLiteral("<profile")), 0) << c.vWhat;
  }
  // The size is logged as announced.
  EXPECT_EQ(Count(QStringLiteral("%1 bytes announced").arg(kCases[5].vBody.size())), 1);
}

// A proxy adds two fallbacks: first the proxy again without basic auth, then a direct connection.
// They are tried only after a failure, so a download that works at once stays at one attempt.
TEST_F(PersonalizationDownloaderTest, WithoutProxyOneAttemptWithProxyThree) {
  TTestProxy lProxy("proxykunde", "proxygeheim");
  ASSERT_TRUE(lProxy.Start());
  struct Case {
    const char* vWhat;
    bool vProxy;
    bool vShopAccepts;
    bool vResult;
    int vAttempts;
  };
  const Case kCases[] = {
      {"no proxy, refused", false, false, false, 1},
      {"proxy, accepted at once", true, true, true, 1},
      {"proxy, refused", true, false, false, 3},
  };
  // The labels in the order of the attempts. The first is logged even when no proxy is given, so
  // the case without proxy expects it too.
  const QStringList kStarts = {QStringLiteral("Personalization\tTry Default (Proxy, basic auth)"),
                               QStringLiteral("Personalization\tTry Alternative (Proxy, NO basic auth)"),
                               QStringLiteral("Personalization\tTry direct (no Proxy)")};
  for (const Case& c : kCases) {
    vLog.clear();
    // The proxy and the shop keep counting through all cases, so each case compares with the state
    // before it.
    const size_t lEntries = lProxy.Entries().size();
    const int lBefore = vServer.RequestCount();
    // "/falsch" is unknown to the shop and gets a 404: the attempt fails on the reply, not on the
    // connection.
    EXPECT_EQ(
        Download(vServer, c.vProxy ? QStringLiteral("127.0.0.1") : QString(), c.vProxy ? lProxy.Port() : 0,
                 c.vShopAccepts ? QStringLiteral("/login") : QStringLiteral("/falsch")),
        c.vResult)
        << c.vWhat;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Count(kStarts[i]), i < c.vAttempts ? 1 : 0) << c.vWhat << i;
    EXPECT_EQ(Count(QStringLiteral("Personalization\tDownload start")), c.vAttempts) << c.vWhat;
    // The anchors and the single word after "Try" pick the result lines; the start lines go on
    // with a space and a bracket and do not match.
    EXPECT_EQ(vLog.filter(QRegularExpression(QStringLiteral("^Personalization\tTry \\w+\tFAIL$"))).size(),
              c.vResult ? 0 : c.vAttempts)
        << c.vWhat;
    // A success takes two requests, the POST and the GET of the profile. A refused attempt ends
    // with its POST, so three attempts make three requests.
    EXPECT_EQ(vServer.RequestCount() - lBefore, c.vResult ? 2 : c.vAttempts) << c.vWhat;
    // Two of the three attempts go through the proxy.
    const size_t lThroughProxy = lProxy.Entries().size() - lEntries;
    if (!c.vProxy) {
      EXPECT_EQ(lThroughProxy, 0u) << c.vWhat;
    }
    if (c.vProxy) {
      EXPECT_GE(lThroughProxy, 1u) << c.vWhat;
    }
    if (c.vProxy) {
      EXPECT_TRUE(vLog.contains(QStringLiteral("Personalization\tProxyport\t%1").arg(lProxy.Port())));
    }
    ExpectNoSecrets(vServer);
  }
}

// Each peer has one flaw, and the request count shows how far the login got: 0 means that no
// request reached the server, so neither name nor password was sent.
TEST_F(PersonalizationDownloaderTest, UntrustedPeersAndPlainHttpGetNothing) {
  // This one is made the trusted file in its case, so only the host name can fail; lStranger names
  // the right address but is not trusted.
  const TTestCertificate lOtherHost = TTestCertificate::Make("DNS:other.invalid");
  const TTestCertificate lStranger = TTestCertificate::Make("IP:127.0.0.1");
  TTestHttpServer lOther([this](const THttpRequest& r) { return vShop.Answer(r); }, &lOtherHost);
  TTestHttpServer lUntrusted([this](const THttpRequest& r) { return vShop.Answer(r); }, &lStranger);
  TTestHttpServer lPlain([this](const THttpRequest& r) { return vShop.Answer(r); });
  for (TTestHttpServer* s : {&lOther, &lUntrusted, &lPlain}) ASSERT_TRUE(s->Start());
  Trust(lOtherHost);
  // Keeps the path, because Trust(vCertificate) in later rounds switches to another file.
  const QString lTrustOther = TWinInetDownload::CAFile();
  struct Case {
    const char* vWhat;
    TTestHttpServer* vServer;
    const char* vLoginPath;
    bool vTrustOther;
    int vRequests;
  };
  const Case kCases[] = {
      {"certificate of another host", &lOther, "/login", true, 0},
      {"certificate of an unknown authority", &lUntrusted, "/login", false, 0},
      {"plain http", &lPlain, "/login", false, 0},
      // The login went out over https; the redirect to http is not followed.
      {"redirect to http", &vServer, "/unsicher", false, 1},
  };
  for (const Case& c : kCases) {
    vLog.clear();
    TWinInetDownload::SetCAFile(QString());
    if (c.vTrustOther)
      TWinInetDownload::SetCAFile(lTrustOther);
    else
      Trust(vCertificate);
    // vServer belongs to the fixture and is used in the last case, so the difference is taken here
    // as well.
    const int lBefore = c.vServer->RequestCount();
    EXPECT_FALSE(Download(*c.vServer, QString(), 0, QLatin1String(c.vLoginPath))) << c.vWhat;
    // A failed download must not leave anything in the output.
    EXPECT_TRUE(vData.isEmpty()) << c.vWhat;
    EXPECT_EQ(c.vServer->RequestCount() - lBefore, c.vRequests) << c.vWhat;
    EXPECT_EQ(Count(QStringLiteral("Personalization\tTry Default\tFAIL")), 1) << c.vWhat;
    ExpectNoSecrets(*c.vServer);
  }
}

// In the second address the text after the first marker would be "X/b?errcode=ERRCODE_NOLOGIN".
// Without a marker the whole URL comes back, which cannot be taken for ERRCODE_OK.
TEST(PersonalizationDownloaderTexts, ErrorCodeIsTheTextAfterTheLastMarker) {
  struct Case {
    const char* vURL;
    const char* vCode;
  };
  const Case kCases[] = {
      {"https://shop.invalid/start?errcode=ERRCODE_OK", "ERRCODE_OK"},
      {"https://shop.invalid/a?errcode=X/b?errcode=ERRCODE_NOLOGIN", "ERRCODE_NOLOGIN"},
      {"https://shop.invalid/profil", "https://shop.invalid/profil"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(TPersonalizationDownloader::ErrorCodeOf(QLatin1String(c.vURL)), QLatin1String(c.vCode));
}

}  // namespace
