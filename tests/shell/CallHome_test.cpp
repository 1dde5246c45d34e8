// The start report: the resource text, the id's wire form, the id kept in
// the user's settings across starts, and the request the endpoint gets.
#include "shell/CallHome.h"

#include <gtest/gtest.h>

#include <QDir>

#include "LogCapture.h"
#include "TransferTestSupport.h"
#include "foundation/settings/SettingsController.h"
#include "shell/CallHomeTQ55.h"

namespace {

using testsupport::THttpReply;
using testsupport::THttpRequest;
using testsupport::TTestHttpServer;
using transfertest::Q;

// An id store in memory.
class TMemoryUIDSaver : public TUIDSaver {
 public:
  explicit TMemoryUIDSaver(QString pUID = QString()) : vUID(std::move(pUID)) {}
  void LoadUID(QString& pUID) override { pUID = vUID; }
  void SaveUID(const QString& pUID) override { vUID = pUID; }
  QString vUID;
};

TEST(CallHomeTest, TheResourceNamesReleaseDateVersionAndId) {
  struct Case {
    const char* vCountry;
    const char* vLanguage;
    const char* vResource;
  };
  const Case kCases[] = {
      {"", "", "KV2501_20150301_3.2.0.12_QQBCAA=="},
      {"DE", "", "KV2501_DE_20150301_3.2.0.12_QQBCAA=="},
      {"", "EN", "KV2501_EN_20150301_3.2.0.12_QQBCAA=="},
      {"AT", "DE", "KV2501_AT_DE_20150301_3.2.0.12_QQBCAA=="},
  };
  for (const Case& c : kCases) {
    TCallHome lReport(std::make_unique<TMemoryUIDSaver>(), QStringLiteral("KV2501"),
                      QLatin1String(c.vCountry), QLatin1String(c.vLanguage), 20150301);
    lReport.SetFileVersion(QStringLiteral("3.2.0.12"));
    EXPECT_EQ(lReport.BuildResource(TCallHome::EncodeUID(QStringLiteral("AB"))), QLatin1String(c.vResource));
  }
}

TEST(CallHomeTest, TheIdTravelsAsUtf16InUrlSafeBase64) {
  const std::pair<QString, const char*> kCases[] = {
      {QStringLiteral("AB"), "QQBCAA=="}, {QStringLiteral("ûÿ"), "-wD_AA=="},  // "+" and "/" replaced
      {QStringLiteral("€A"), "rCBBAA=="}, {QStringLiteral("Ä€"), "xACsIA=="}, {QString(), ""},
  };
  for (const auto& [lUID, lWire] : kCases) EXPECT_EQ(TCallHome::EncodeUID(lUID), QLatin1String(lWire));
}

TEST(CallHomeTest, StoredIdsOfEveryForm) {
  const std::pair<const char*, QString> kCases[] = {
      {"41C4FF80", QStringLiteral("AÄÿ€")},  // hex of the Windows-1252 bytes
      {"41c4", QStringLiteral("AÄ")},
      {"<![CDATA[x#7]]>", QStringLiteral("x#7")},  // as older installations wrote it
      {"<![CDATA[x#7", QStringLiteral("x#7")},
      {"Zq!", QStringLiteral("Zq!")},
      {"ABC", QStringLiteral("ABC")},  // odd length: no hex
      {"", QString()},
  };
  for (const auto& [lStored, lUID] : kCases)
    EXPECT_EQ(TUIDSaverTQ55::DecodeStoredUID(QString::fromUtf8(lStored)), lUID) << lStored;
}

class CallHomeRequestTest : public transfertest::TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    ASSERT_TRUE(vServer.Start());
    ASSERT_TRUE(vSettings.AddIniFile(vDir.filePath(QStringLiteral("Userdata.XML")), shcUserdata, false));
  }

  // One start: a report over the settings with the random bytes given.
  bool Start(const std::optional<QByteArray>& pRandom, const QString& pURL) {
    TCallHome lReport(std::make_unique<TUIDSaverTQ55>(&vSettings), QStringLiteral("KV2501"), QString(),
                      QString(), 20150301);
    lReport.SetFileVersion(QStringLiteral("1.0.0.0"));
    lReport.SetRandomSource([this, pRandom](qsizetype pLength) {
      EXPECT_EQ(pLength, 16);
      ++vRandomCalls;
      return pRandom;
    });
    return lReport.Call(pURL);
  }
  QString Stored() {
    return vSettings.GetValueFrom(shcUserdata, TUIDSaverTQ55::kUIDKey, QStringLiteral("-"));
  }
  QString Url() const { return Q(vServer.Url("/callhome")); }

  int vStatus = 200;
  TTestHttpServer vServer{
      [this](const THttpRequest&) { return THttpReply::Text(vStatus, "Antwort", "danke"); }};
  TLMRSettingsController vSettings;
  int vRandomCalls = 0;
  TLogCapture vLog;
};

TEST_F(CallHomeRequestTest, TheIdIsMadeOnceAndTheEndpointGetsTheForm) {
  const QByteArray lBytes(
      "\x80"
      "A\xE4\xFF\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C",
      16);
  ASSERT_TRUE(Start(lBytes, Url()));
  EXPECT_EQ(Stored(), QStringLiteral("8041E4FF0102030405060708090A0B0C"));
  ASSERT_TRUE(Start(QByteArray(16, 'z'), Url()));
  EXPECT_EQ(vRandomCalls, 1);

  const std::vector<THttpRequest> lRequests = vServer.Requests();
  ASSERT_EQ(lRequests.size(), 2u);
  const std::string lWire =
      TCallHome::EncodeUID(QString::fromUtf8("€Aäÿ\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A"
                                             "\x0B\x0C"))
          .toStdString();
  for (const THttpRequest& r : lRequests) {
    EXPECT_EQ(r.vMethod, "POST");
    EXPECT_EQ(r.vBody, "resource=KV2501_20150301_1.0.0.0_" + lWire + "&interfaceuserid=KV2501");
    EXPECT_EQ(r.Header("Content-type"), "application/x-www-form-urlencoded");
  }
  EXPECT_EQ(vLog.Count("Check Online Connection\tOK"), 2);
}

TEST_F(CallHomeRequestTest, AnIdOfNoBytesIsMadeAgainAtTheNextStart) {
  ASSERT_TRUE(Start(QByteArray("\0abc", 4), Url()));
  EXPECT_EQ(Stored(), QString());
  EXPECT_EQ(vServer.Requests().at(0).vBody, "resource=KV2501_20150301_1.0.0.0_&interfaceuserid=KV2501");
  ASSERT_TRUE(Start(QByteArray("ab\0c", 4), Url()));
  EXPECT_EQ(vRandomCalls, 2);
  EXPECT_EQ(Stored(), QStringLiteral("6162"));
}

TEST_F(CallHomeRequestTest, OnlyAFailureToSendIsFalse) {
  struct Case {
    const char* vWhat;
    std::optional<QByteArray> vRandom;
    QString vURL;
    int vStatus;
    bool vResult;
    const char* vLogLine;  // null: no line
    int vRequests;
  };
  const Case kCases[] = {
      {"the endpoint fails", QByteArray("id"), Url(), 500, true, "Check Online Connection\tNOK", 1},
      {"nobody listens", QByteArray("id"),
       QStringLiteral("http://127.0.0.1:%1/callhome").arg(testsupport::UnusedLocalPort()), 200, true,
       "Check Online Connection\tNOK", 0},
      {"no URL", QByteArray("id"), QString(), 200, false, nullptr, 0},
      {"no random bytes", std::nullopt, Url(), 200, false, nullptr, 0},
  };
  for (const Case& c : kCases) {
    vSettings.SetValue(TUIDSaverTQ55::kUIDKey, QString(), shcUserdata);
    vStatus = c.vStatus;
    vLog.Clear();
    const int lBefore = vServer.RequestCount();
    EXPECT_EQ(Start(c.vRandom, c.vURL), c.vResult) << c.vWhat;
    EXPECT_EQ(vServer.RequestCount() - lBefore, c.vRequests) << c.vWhat;
    EXPECT_EQ(vLog.Contains("Check Online Connection"), c.vLogLine != nullptr) << c.vWhat;
    if (c.vLogLine) {
      EXPECT_TRUE(vLog.Has(c.vLogLine)) << c.vWhat;
    }
  }
}

}  // namespace
