/*
 * Checks the in-place ciphering of TCryptEngine and the typed helpers built on it. Whole 16-byte
 * blocks are chained as CBC and the bytes left over go through CFB-8, so a result is as long as
 * its input. The two helpers below cipher a copy and hand it back, which lets a test compare
 * several results of one plain text. Expected values come from stored hex strings, from a second
 * run with equivalent input or from the round trip back to the plain text.
 */
#include "articles/CryptEngine.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <cmath>
#include <cstring>

#include "CipherTestValues.h"

namespace {

using ciphertest::TestKey;
using ciphertest::TestVector;

// pData is taken by value and data() detaches it from any shared buffer, so the caller's bytes
// stay as they were. EXPECT is used because ASSERT returns without a value and does not compile
// here; after a failed call the data is still returned.
QByteArray enciphered(const QByteArray& pKey, const QByteArray& pVector, QByteArray pData) {
  EXPECT_TRUE(TCryptEngine::EncipherBuffer(pKey, pVector, pData.size(), pData.data()));
  return pData;
}

QByteArray deciphered(const QByteArray& pKey, const QByteArray& pVector, QByteArray pData) {
  EXPECT_TRUE(TCryptEngine::DecipherBuffer(pKey, pVector, pData.size(), pData.data()));
  return pData;
}

}  // namespace

// Reference values of the two modes, made with the test key and the test
// vector by the engine while it still matched the values of a stored
// catalogue.
TEST(CryptEngine, ReferenceValues) {
  // Both directions of both cases start from this same vector; the chain of one call must not
  // carry over into the next.
  const QByteArray lIV = TCryptEngine::InitVector(TestVector());
  struct TCase {
    const char* vPlain;
    const char* vCipher;
  };
  // The hex strings have two digits per byte: 16 digits for 8 characters and 40 digits for 20, so
  // nothing is padded.
  const TCase lCases[] = {
      {"7QX2 214", "83ada130e445b0c5"},                                      // pure CFB-8
      {"7QX2 214-1KG40-0XB0-", "bbb5cadfedfeb5c3af30eaace807481a12db46f7"},  // one CBC block and 4 bytes
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vPlain);
    QByteArray lData(c.vPlain);
    ASSERT_TRUE(TCryptEngine::EncipherBufferIV(TestKey(), lIV, lData.size(), lData.data()));
    EXPECT_EQ(lData.toHex(), QByteArray(c.vCipher));
    ASSERT_TRUE(TCryptEngine::DecipherBufferIV(TestKey(), lIV, lData.size(), lData.data()));
    EXPECT_EQ(lData, QByteArray(c.vPlain));
  }
}

TEST(CryptEngine, TheVectorIsHashedAsItsBytes) {
  // Latin-1 letters and signs of the vector are single bytes, never UTF-8.
  for (const QByteArray& lVector : {TestVector(), QByteArray(), QByteArray("\xA7\xE4\xFC", 3)}) {
    // SHA-512 gives 64 bytes, of which the first 16 fill one cipher block. The empty vector is
    // hashed like the others instead of being refused.
    EXPECT_EQ(TCryptEngine::InitVector(lVector),
              QCryptographicHash::hash(lVector, QCryptographicHash::Sha512).left(16));
  }
  QByteArray lData("7QX2 214");
  ASSERT_TRUE(TCryptEngine::EncipherBufferIV(TestKey(), TCryptEngine::InitVector(TestVector()), lData.size(),
                                             lData.data()));
  // EncipherBuffer given the raw vector has to match EncipherBufferIV given its hash.
  EXPECT_EQ(lData, enciphered(TestKey(), TestVector(), "7QX2 214"));
}

TEST(CryptEngine, EveryLengthRoundTripsAndKeepsItsLength) {
  QByteArray lPlain;
  for (int i = 0; i < 40; ++i) lPlain.append(char('A' + i % 26));
  // The range covers empty data, a tail alone (1 to 15), exact blocks (16 and 32) and blocks with
  // a tail, such as 40 as two blocks and 8 bytes.
  for (qsizetype n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    const QByteArray lCipher = enciphered(TestKey(), TestVector(), lPlain.left(n));
    EXPECT_EQ(lCipher.size(), n);
    // A very short cipher text can equal its plain text by chance, for one byte about once in 256
    // keys, and empty data is equal by nature. From 4 bytes on, a match is too unlikely to matter.
    if (n >= 4) {
      EXPECT_NE(lCipher, lPlain.left(n));
    }
    EXPECT_EQ(deciphered(TestKey(), TestVector(), lCipher), lPlain.left(n));
  }
}

TEST(CryptEngine, WholeBlocksChainAndTheTailFollowsByteByByte) {
  // These 33 characters make two whole blocks and a tail of one byte.
  const QByteArray lPlain("7QX2 214-1KG40-0XB0-Z A01+B02+C03");
  const QByteArray lFull = enciphered(TestKey(), TestVector(), lPlain);
  // Leading whole blocks do not depend on what follows them, nor do the
  // leading bytes of a tail shorter than a block.
  EXPECT_EQ(enciphered(TestKey(), TestVector(), lPlain.left(16)), lFull.left(16));
  EXPECT_EQ(enciphered(TestKey(), TestVector(), lPlain.left(32)), lFull.left(32));
  // Bytes 16 to 19 are the tail here but part of the second CBC block in lFull. The tail is
  // therefore compared with the 24-byte run below, where they are tail bytes too.
  const QByteArray l20 = enciphered(TestKey(), TestVector(), lPlain.left(20));
  EXPECT_EQ(l20.left(16), lFull.left(16));
  EXPECT_EQ(l20, enciphered(TestKey(), TestVector(), lPlain.left(24)).left(20));
  EXPECT_EQ(enciphered(TestKey(), TestVector(), lPlain.left(4)),
            enciphered(TestKey(), TestVector(), lPlain.left(8)).left(4));
  // The tail goes on from the last cipher block, not from the vector.
  EXPECT_NE(enciphered(TestKey(), TestVector(), lPlain.mid(16, 4)), l20.mid(16));
}

TEST(CryptEngine, OneChangedCharacterChangesTheResult) {
  const QByteArray lBase = enciphered(TestKey(), TestVector(), "7QX2 214-1KG40-0XB0");
  // The text has 19 characters, so the changed last one lies in the 3-byte tail after the first
  // block.
  EXPECT_NE(enciphered(TestKey(), TestVector(), "7QX2 214-1KG40-0XB1"), lBase);
  EXPECT_NE(enciphered(TestKey(), TestVector() + "x", "7QX2 214-1KG40-0XB0"), lBase);
  QByteArray lOtherKey = TestKey();
  // Index 31 is the last key byte that still counts.
  lOtherKey[31] = 'x';
  EXPECT_NE(enciphered(lOtherKey, TestVector(), "7QX2 214-1KG40-0XB0"), lBase);
  // Key bytes after the 32nd take no part.
  lOtherKey = TestKey();
  lOtherKey[40] = 'x';
  EXPECT_EQ(enciphered(lOtherKey, TestVector(), "7QX2 214-1KG40-0XB0"), lBase);
}

TEST(CryptEngine, ShortKeysAreZeroFilledAndOthersRefused) {
  const QByteArray lPlain("7QX2 214");
  for (int lLength = 0; lLength <= 45; ++lLength) {
    SCOPED_TRACE(lLength);
    const QByteArray lKey = TestKey().left(lLength);
    QByteArray lData = lPlain;
    // Lengths 1 to 16 give a 16-byte key and 25 or more a 32-byte key. Length 0 and the lengths 17
    // to 24 are refused.
    const bool lUsable = lLength > 0 && (lLength <= 16 || lLength > 24);
    EXPECT_EQ(TCryptEngine::KeyUsable(lKey), lUsable);
    EXPECT_EQ(TCryptEngine::EncipherBuffer(lKey, TestVector(), lData.size(), lData.data()), lUsable);
    if (!lUsable) {
      // A refused key must leave the buffer as plain text.
      EXPECT_EQ(lData, lPlain);
      continue;
    }
    // Builds by hand the key the engine should arrive at: length 5 gets 11 zero bytes, length 28
    // gets 4, and length 40 is cut to 32 and gets none. The refused lengths never come here, so
    // the count cannot be negative.
    QByteArray lPadded = lKey.left(32);
    lPadded.append(QByteArray((lLength <= 16 ? 16 : 32) - lPadded.size(), '\0'));
    EXPECT_EQ(lData, enciphered(lPadded, TestVector(), lPlain));
  }
}

TEST(CryptEngine, ValuesRoundTripThroughTheirBytes) {
  const QByteArray& k = TestKey();
  const QByteArray& v = TestVector();
  QByteArray lData;

  // Each Encrypt call replaces the content of lData, as the sizes 8, 8, 4 and then the text length
  // show.
  ASSERT_TRUE(TCryptEngine::EncryptCurrency(k, v, Currency::FromScaled(-12345678), lData));
  EXPECT_EQ(lData.size(), 8);
  Currency lCurrency;
  ASSERT_TRUE(TCryptEngine::DecryptCurrency(k, v, lData, lCurrency));
  EXPECT_EQ(lCurrency.Scaled(), -12345678);

  ASSERT_TRUE(TCryptEngine::EncryptDouble(k, v, 14.5, lData));
  EXPECT_EQ(lData.size(), 8);
  double lDouble = 0;
  ASSERT_TRUE(TCryptEngine::DecryptDouble(k, v, lData, lDouble));
  EXPECT_EQ(lDouble, 14.5);

  ASSERT_TRUE(TCryptEngine::EncryptSingle(k, v, -0.25f, lData));
  EXPECT_EQ(lData.size(), 4);
  float lSingle = 0;
  ASSERT_TRUE(TCryptEngine::DecryptSingle(k, v, lData, lSingle));
  EXPECT_EQ(lSingle, -0.25f);

  // The last character lies outside the 16-bit range and takes two QChars. The text thus has 17
  // UTF-16 units and enciphers to 34 bytes.
  const QString lText = QStringLiteral("Motorschutz \u00C4\u00DF \U0001F527");
  ASSERT_TRUE(TCryptEngine::EncryptString(k, v, lText, lData));
  EXPECT_EQ(lData.size(), lText.size() * 2);
  QString lBack;
  ASSERT_TRUE(TCryptEngine::DecryptString(k, v, lData, lBack));
  EXPECT_EQ(lBack, lText);
}

TEST(CryptEngine, FailuresLeaveTheOutputAlone) {
  QByteArray lData = "unchanged";
  EXPECT_FALSE(TCryptEngine::EncryptCurrency(QByteArray(), TestVector(), Currency::FromScaled(1), lData));
  EXPECT_FALSE(TCryptEngine::EncryptDouble(TestKey().left(20), TestVector(), 1.0, lData));
  EXPECT_EQ(lData, "unchanged");

  Currency lCurrency = Currency::FromScaled(7);
  double lDouble = 7;
  float lSingle = 7;
  QString lText = QStringLiteral("unchanged");
  // The data must have exactly the size of the value, 8 bytes for Currency and double and 4 for
  // float, and text needs an even number of bytes. The last call has the right size but an empty
  // key.
  EXPECT_FALSE(TCryptEngine::DecryptCurrency(TestKey(), TestVector(), QByteArray(7, 'x'), lCurrency));
  EXPECT_FALSE(TCryptEngine::DecryptDouble(TestKey(), TestVector(), QByteArray(9, 'x'), lDouble));
  EXPECT_FALSE(TCryptEngine::DecryptSingle(TestKey(), TestVector(), QByteArray(8, 'x'), lSingle));
  EXPECT_FALSE(TCryptEngine::DecryptString(TestKey(), TestVector(), QByteArray(3, 'x'), lText));
  EXPECT_FALSE(TCryptEngine::DecryptDouble(QByteArray(), TestVector(), QByteArray(8, 'x'), lDouble));
  EXPECT_EQ(lCurrency.Scaled(), 7);
  EXPECT_EQ(lDouble, 7);
  EXPECT_EQ(lSingle, 7);
  EXPECT_EQ(lText, "unchanged");
}

TEST(CryptEngine, ANaNPatternCiphertextStillDeciphers) {
  // Some rebate enciphers to the bit pattern of a NaN; held as bytes it
  // comes back exactly.
  QByteArray lData;
  double lRebate = 0;
  bool lFound = false;
  // A double is a NaN when its 11 exponent bits are all set and its fraction is not zero, about
  // one random pattern in 1024, so 50000 rebates from 0.001 to 50 should contain a hit. The loop
  // ends on the first one, leaving lRebate and lData as a matching pair.
  for (int i = 1; i <= 50000 && !lFound; ++i) {
    lRebate = i / 1000.0;
    ASSERT_TRUE(TCryptEngine::EncryptDouble(TestKey(), TestVector(), lRebate, lData));
    double lAsDouble;
    std::memcpy(&lAsDouble, lData.constData(), sizeof lAsDouble);
    lFound = std::isnan(lAsDouble);
  }
  ASSERT_TRUE(lFound);
  double lBack = 0;
  ASSERT_TRUE(TCryptEngine::DecryptDouble(TestKey(), TestVector(), lData, lBack));
  EXPECT_EQ(lBack, lRebate);
}
