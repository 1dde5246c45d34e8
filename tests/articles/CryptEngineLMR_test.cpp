/*
 * Checks how prices and rebates are enciphered into eight bytes that can be read back only with
 * the same key, default vector and identifying texts. Key and vector come from settings shared by
 * the whole process, so they must be loaded before an engine is made and cleared again for later
 * tests. Decryption does not fail with an error: whatever cannot be a real amount comes back as on
 * request, and the log says why without showing secrets. Encryption returns false instead and
 * leaves the caller's buffer alone.
 */
#include "articles/CryptEngineLMR.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <limits>
#include <optional>

#include "CipherTestValues.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/text/Codepage.h"

namespace {

using ciphertest::Configure;
using ciphertest::ConfigureTestValues;
using ciphertest::TestKey;
using ciphertest::TestVector;

const QString kPartNo = QStringLiteral("7QX2 214-1KG40-0XB0");

// Enciphers raw bytes as a value of pVectorText, bypassing every check.
QByteArray CipherOfBytes(const QString& pVectorText, QByteArray pPlain) {
  // Two steps tie the value to its text. The text's bytes are enciphered in place under the
  // default vector, and the outcome is the vector for the value, so another part number or
  // customer gives other bytes for the same amount.
  QByteArray lVector = Codepage::EncodeWindows1252(pVectorText);
  EXPECT_TRUE(TCryptEngine::EncipherBuffer(TestKey(), TestVector(), lVector.size(), lVector.data()));
  EXPECT_TRUE(TCryptEngine::EncipherBuffer(TestKey(), lVector, pPlain.size(), pPlain.data()));
  return pPlain;
}

// The eight bytes are in the machine's own order. The overloads differ only by type, so callers
// write qint64(...) to have an integer taken as a scaled amount and not as a double.
QByteArray BytesOf(double pValue) { return QByteArray(reinterpret_cast<const char*>(&pValue), 8); }
QByteArray BytesOf(qint64 pValue) { return QByteArray(reinterpret_cast<const char*>(&pValue), 8); }

// Loads the test values before each test, as an engine takes the settings in force when it is
// made, and clears them afterwards so that no later test inherits a working key.
class CryptEngineLMR : public ::testing::Test {
 protected:
  void SetUp() override { ConfigureTestValues(); }
  void TearDown() override { Configure(std::nullopt, std::nullopt); }
};

}  // namespace

// Known answers of the chains, worked out apart from this code with the
// test key and the tests' vector; texts as Windows-1252 bytes.
TEST_F(CryptEngineLMR, KnownAnswers) {
  const TCryptEngineLMR lEngine;
  QByteArray lData;
  ASSERT_TRUE(lEngine.EncryptPartNoPrice(kPartNo, Currency::FromScaled(12345678), lData));
  EXPECT_EQ(lData.toHex(), "0707e46f1a21f5c4");
  ASSERT_TRUE(lEngine.EncryptPartNoPrice(QString(), Currency::FromScaled(10000), lData));
  EXPECT_EQ(lData.toHex(), "06cea0c2d6de9c5e");
  ASSERT_TRUE(lEngine.EncryptCustomerRebate("4711", "A1", "", "B2", 12.5, lData));
  EXPECT_EQ(lData.toHex(), "aca34c69c594a595");
  // Same texts as before, but the amount goes in as a scaled integer (33.3333) and not as the
  // bytes of a double. The reader must therefore ask for the type that was written.
  ASSERT_TRUE(lEngine.EncryptCustomerRebate("4711", "A1", "", "B2", Currency::FromScaled(333333), lData));
  EXPECT_EQ(lData.toHex(), "b9e81a3a0f83c5d6");
  // The umlauts pin down the encoding: in Windows-1252 each is one byte, in UTF-8 it would be two,
  // giving another vector and another result.
  ASSERT_TRUE(lEngine.EncryptCustomerRebate(QStringLiteral("M\u00FCller-42"), QStringLiteral("\u00C47"), "",
                                            "Z9", 7.25, lData));
  EXPECT_EQ(lData.toHex(), "93f949160ea212f4");
}

TEST_F(CryptEngineLMR, PricesComeBackOnlyForTheirNumber) {
  const TCryptEngineLMR lEngine;
  QByteArray lData;
  ASSERT_TRUE(lEngine.EncryptPartNoPrice(kPartNo, Currency::FromScaled(12345678), lData));
  const TDeciphered<Currency> lBack = lEngine.DecryptPartNoPrice(kPartNo, lData);
  EXPECT_FALSE(lBack.vOnRequest);
  EXPECT_EQ(lBack.vValue.Scaled(), 12345678);

  const TDeciphered<Currency> lOther = lEngine.DecryptPartNoPrice("7QX2 214-1KG40-0XB1", lData);
  // A wrong number gives arbitrary bytes. They may be out of range, and so on request, or happen
  // to form a possible amount; both are acceptable as long as the true price does not appear.
  EXPECT_TRUE(lOther.vOnRequest || lOther.vValue.Scaled() != 12345678);
}

TEST_F(CryptEngineLMR, RebateTextsAreJoinedWithoutSeparators) {
  const TCryptEngineLMR lEngine;
  QByteArray lData;
  ASSERT_TRUE(lEngine.EncryptCustomerRebate("4711", "A1", "", "B2", 12.5, lData));
  // The four texts only matter as one string: "4711", "A1", "", "B2" and "4711A1", "B2", "", ""
  // both make "4711A1B2" and so open the same value.
  const auto lSame = lEngine.DecryptCustomerRebate<double>("4711A1", "B2", "", "", lData);
  EXPECT_FALSE(lSame.vOnRequest);
  EXPECT_EQ(lSame.vValue, 12.5);
  const auto lOther = lEngine.DecryptCustomerRebate<double>("4711", "A2", "", "B2", lData);
  EXPECT_TRUE(lOther.vOnRequest || lOther.vValue != 12.5);

  // Negative rebates are valid, unlike negative prices; -50000 scaled is -5.
  ASSERT_TRUE(lEngine.EncryptCustomerRebate("4711", "A1", "7", "B2", Currency::FromScaled(-50000), lData));
  const auto lCurrency = lEngine.DecryptCustomerRebate<Currency>("4711", "A1", "7", "B2", lData);
  EXPECT_FALSE(lCurrency.vOnRequest);
  EXPECT_EQ(lCurrency.vValue.Scaled(), -50000);
}

TEST_F(CryptEngineLMR, AnotherKeyReplacesTheConfiguredOne) {
  TCryptEngineLMR lEngine;
  EXPECT_EQ(lEngine.Key(), TestKey());
  EXPECT_EQ(lEngine.DefaultVector(), TestVector());
  // An empty key is refused, and the engine goes on with the key it had.
  EXPECT_FALSE(lEngine.Init(QByteArray()));
  EXPECT_EQ(lEngine.Key(), TestKey());
  QByteArray lData;
  ASSERT_TRUE(lEngine.EncryptPartNoPrice(kPartNo, Currency::FromScaled(10000), lData));
  EXPECT_TRUE(lEngine.Init(QByteArray(32, 'k')));
  const TDeciphered<Currency> lBack = lEngine.DecryptPartNoPrice(kPartNo, lData);
  EXPECT_TRUE(lBack.vOnRequest || lBack.vValue.Scaled() != 10000);
}

// A stored value that does not decipher to a possible amount is on request,
// logged once and without the value.
TEST_F(CryptEngineLMR, ImpossibleValuesAreOnRequest) {
  struct TCase {
    const char* vName;
    // Selects the price or the rebate functions, and with them the text the value is bound to and
    // the start of the expected log line.
    bool vPrice;
    // Eight bytes are enciphered first, so the failure lies in the amount. Other sizes are passed
    // on raw as the stored value and fail before there is any amount to judge.
    QByteArray vPlain;
    const char* vReason;
  };
  const TCase lCases[] = {
      {"negative price", true, BytesOf(qint64(-10000)), "impossible amount"},
      {"absurd price", true, BytesOf(qint64(std::numeric_limits<qint64>::max())), "impossible amount"},
      {"rebate above 100 %", false, BytesOf(100.5), "impossible amount"},
      {"rebate below -100 %", false, BytesOf(-150.0), "impossible amount"},
      {"NaN rebate", false, BytesOf(std::numeric_limits<double>::quiet_NaN()), "impossible amount"},
      {"infinite rebate", false, BytesOf(std::numeric_limits<double>::infinity()), "impossible amount"},
      {"seven bytes", true, QByteArray(7, '\1'), "not deciphered"},
      {"no bytes", false, QByteArray(), "not deciphered"},
  };
  const TCryptEngineLMR lEngine;
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    ConfigureTestValues();  // forgets what was logged
    TLogCapture lLog;
    const QString lText = c.vPrice ? kPartNo : QStringLiteral("4711A1B2");
    const QByteArray lData = c.vPlain.size() == 8 ? CipherOfBytes(lText, c.vPlain) : c.vPlain;
    // The second round must be on request again but add no line, which is why exactly one is
    // expected below.
    for (int i = 0; i < 2; ++i) {
      const bool lOnRequest =
          c.vPrice ? lEngine.DecryptPartNoPrice(kPartNo, lData).vOnRequest
                   : lEngine.DecryptCustomerRebate<double>("4711", "A1", "", "B2", lData).vOnRequest;
      EXPECT_TRUE(lOnRequest);
    }
    ASSERT_EQ(lLog.Lines().size(), 1) << lLog.Lines().join('\n').toStdString();
    EXPECT_TRUE(lLog.Lines().first().startsWith(c.vPrice
                                                    ? "Price cipher: hidden price of \"7QX2 214-1KG40-0XB0\""
                                                    : "Price cipher: hidden rebate of customer \"4711\""));
    EXPECT_TRUE(lLog.Lines().first().endsWith(QStringLiteral("on request (%1)").arg(c.vReason)));
  }
}

// The limits themselves are allowed: -100 % and a price of 0 pass, while 100.01 and -1000001
// scaled, which is -100.0001, do not. NaN needs its own case, since comparisons with it are false
// and a plain test for "too large" would let it through.
TEST_F(CryptEngineLMR, ImpossibleValuesAreNotEnciphered) {
  const TCryptEngineLMR lEngine;
  QByteArray lData = "unchanged";
  EXPECT_FALSE(lEngine.EncryptPartNoPrice(kPartNo, Currency::FromScaled(-1), lData));
  EXPECT_FALSE(lEngine.EncryptCustomerRebate("4711", "A1", "", "B2", 100.01, lData));
  EXPECT_FALSE(lEngine.EncryptCustomerRebate("4711", "A1", "", "B2", std::nan(""), lData));
  EXPECT_FALSE(lEngine.EncryptCustomerRebate("4711", "A1", "", "B2", Currency::FromScaled(-1000001), lData));
  EXPECT_EQ(lData, "unchanged");
  EXPECT_TRUE(lEngine.EncryptCustomerRebate("4711", "A1", "", "B2", -100.0, lData));
  EXPECT_TRUE(lEngine.EncryptPartNoPrice(kPartNo, Currency::FromScaled(0), lData));
}

// Without usable deployment values every hidden value is on request; one
// line says why, and neither key nor vector nor value reaches the log.
TEST(CryptEngineLMRSettings, MissingValuesMakeHiddenValuesOnRequest) {
  // Both values are enciphered under good settings first, so that what fails later can only be due
  // to the settings.
  ConfigureTestValues();
  QByteArray lPriceData;
  QByteArray lRebateData;
  ASSERT_TRUE(TCryptEngineLMR().EncryptPartNoPrice(kPartNo, Currency::FromScaled(10000), lPriceData));
  ASSERT_TRUE(TCryptEngineLMR().EncryptCustomerRebate("4711", "A1", "", "B2", 10.0, lRebateData));

  const QByteArray lKeyHex = TestKey().toHex();
  const QByteArray lVectorHex = TestVector().toHex();
  struct TCase {
    // No value leaves the line out of the file, while an empty array writes "Key=" with nothing
    // behind it. Both must end in the same message.
    std::optional<QByteArray> vKey;
    std::optional<QByteArray> vVector;
    const char* vWhy;
  };
  // Each case breaks one thing. 89 digits are one short of the key's 90 and leave half a byte,
  // "0G" has a digit that is not hexadecimal, and 40 digits are sound but give only 20 bytes. With
  // neither line there is no file at all, which has a message of its own.
  const TCase lCases[] = {
      {std::nullopt, std::nullopt, "no deployment settings"},
      {std::nullopt, lVectorHex, "no key in the deployment settings"},
      {QByteArray(), lVectorHex, "no key in the deployment settings"},
      {lKeyHex.left(89), lVectorHex, "the key in the deployment settings is not hexadecimal"},
      {"00112233445566778899AABBCCDDEEFF0G", lVectorHex,
       "the key in the deployment settings is not hexadecimal"},
      {lKeyHex.left(40), lVectorHex,
       "the key in the deployment settings has a length the cipher cannot take"},
      {lKeyHex, std::nullopt, "no default vector in the deployment settings"},
      {lKeyHex, "\xA7\xE4", "the default vector in the deployment settings is not hexadecimal"},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vWhy);
    Configure(c.vKey, c.vVector);
    TLogCapture lLog;
    // A new engine in each round shows that the reason is logged once per loaded settings, not
    // once per engine or per value.
    for (int i = 0; i < 2; ++i) {
      const TCryptEngineLMR lEngine;
      EXPECT_TRUE(lEngine.DecryptPartNoPrice(kPartNo, lPriceData).vOnRequest);
      EXPECT_TRUE(lEngine.DecryptCustomerRebate<double>("4711", "A1", "", "B2", lRebateData).vOnRequest);
      QByteArray lData = "unchanged";
      EXPECT_FALSE(lEngine.EncryptPartNoPrice(kPartNo, Currency::FromScaled(10000), lData));
      EXPECT_EQ(lData, "unchanged");
    }
    EXPECT_EQ(lLog.Lines(),
              QStringList{QStringLiteral("Price cipher: %1; hidden prices and rebates are on request")
                              .arg(QLatin1String(c.vWhy))});
  }

  // Nothing secret in any line of the whole story.
  TLogCapture lLog;
  // Provokes both kinds of message, one for an unusable key and, after good values are loaded, one
  // for a stored value of three bytes, so that the search below has lines of each to look through.
  Configure(lKeyHex.left(40), lVectorHex);
  TCryptEngineLMR().DecryptPartNoPrice(kPartNo, lPriceData);
  ConfigureTestValues();
  TCryptEngineLMR().DecryptPartNoPrice(kPartNo, lPriceData);
  TCryptEngineLMR().DecryptPartNoPrice(kPartNo, QByteArray(3, 'x'));
  for (const QString& lLine : lLog.Lines()) {
    // The first eight hex digits, four bytes, are enough to betray a leak. Case is ignored because
    // the key is written to the settings in capitals and the vector in small letters.
    EXPECT_FALSE(lLine.contains(QString::fromLatin1(lKeyHex.left(8)), Qt::CaseInsensitive))
        << lLine.toStdString();
    EXPECT_FALSE(lLine.contains(QString::fromLatin1(lVectorHex.left(8)), Qt::CaseInsensitive))
        << lLine.toStdString();
    // The price used is 10000 scaled, which is 1 with four decimals; both decimal marks are tried,
    // as the log's number format is not fixed here.
    EXPECT_FALSE(lLine.contains("1,0000") || lLine.contains("1.0000")) << lLine.toStdString();
  }
  // This test has no fixture to clear the shared settings, so it does that itself.
  Configure(std::nullopt, std::nullopt);
}
