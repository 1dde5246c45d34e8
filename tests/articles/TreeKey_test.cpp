/*
 * Checks the text form of tree keys in both directions. A key holds a type, a version and a node
 * id. Its text is "KEY_", the type with at least two digits, the version in thousandths with six
 * digits, and the node, joined by "_". The tests cover formatting, parsing, copying and the round
 * trip between them.
 */
#include "articles/TreeKey.h"

#include <gtest/gtest.h>

namespace {

struct tKeyTextCase {
  qint32 vType;
  float vVersion;
  const char* vNode;
  const char* vText;
};

struct tParseCase {
  const char* vText;
  qint32 vType;
  float vVersion;
  const char* vNode;
};

}  // namespace

// Type and version appear only together: a negative type or a version of zero or less drops both,
// while type 0 counts as set. The empty part still leaves its separator, hence "KEY__NODE1";
// without a node just "KEY_" remains. Version 2.5 is written as 2.5 * 1000 = 2500, padded to
// "002500".
TEST(TreeKey, KeyTextDropsUnsetPartsAndDashes) {
  const tKeyTextCase lCases[] = {
      {7, 1.0f, "A-12", "KEY_07_001000_A12"},
      {7, 2.5f, "", "KEY_07_002500"},
      {123, 12.0f, "n", "KEY_123_012000_n"},
      // A single 1.1 is 1.10000002…; the version part still reads 1100.
      {7, 1.1f, "X", "KEY_07_001100_X"},
      {0, 0.001f, "X", "KEY_00_000001_X"},
      {-1, 1.0f, "NODE1", "KEY__NODE1"},
      {3, 0.0f, "NODE1", "KEY__NODE1"},
      {3, -1.0f, "", "KEY_"},
      {-1, 0.0f, "", "KEY_"},
  };
  for (const tKeyTextCase& c : lCases) {
    SCOPED_TRACE(c.vText);
    EXPECT_EQ(TLMRTreeKey::Create(c.vType, c.vVersion, QString::fromUtf8(c.vNode)).GetKeyStr(),
              QString::fromUtf8(c.vText));
  }
}

// Text without the prefix, or with too few parts after it, is taken as a bare node with type -1
// and version 0. Parts that are present but no numbers, as in "KEY_xx_yy_N", give type 0 instead
// of -1.
TEST(TreeKey, KeyTextParsesBack) {
  const tParseCase lCases[] = {
      {"KEY_07_001000_A12", 7, 1.0f, "A12"},
      {"KEY_07_002500_B", 7, 2.5f, "B"},
      {"NODE1", -1, 0.0f, "NODE1"},
      {"KEY_NODE1", -1, 0.0f, "NODE1"},
      // A node id may hold "_": the whole rest is the node.
      {"KEY_07_001000_A_B", 7, 1.0f, "A_B"},
      {"KEY__A_B", -1, 0.0f, "A_B"},
      {"KEY_xx_yy_N", 0, 0.0f, "N"},
      {"KEY_07_001000", 7, 1.0f, ""},
      // A negative type parses; its key text then drops type and version.
      {"KEY_-3_001000_N", -3, 1.0f, "N"},
      {"KEY_07_001100_X", 7, 1.1f, "X"},
      // The prefix is compared with case.
      {"key_07_001000_A", -1, 0.0f, "key_07_001000_A"},
      {"", -1, 0.0f, ""},
  };
  for (const tParseCase& c : lCases) {
    SCOPED_TRACE(c.vText);
    const TLMRTreeKey lKey = TLMRTreeKey::Create(QString::fromUtf8(c.vText));
    EXPECT_EQ(lKey.TreeType, c.vType);
    // The version is compared with a small tolerance, since 1.1 has no exact float form.
    EXPECT_FLOAT_EQ(lKey.TreeVersion, c.vVersion);
    EXPECT_EQ(lKey.NodeID, QString::fromUtf8(c.vNode));
  }
}

TEST(TreeKey, CopiesKeepAllParts) {
  const TLMRTreeKey lKey = TLMRTreeKey::Create(4, 3.25f, QStringLiteral("Z9"));
  const TLMRTreeKey lCopy = TLMRTreeKey::Create(lKey);
  EXPECT_EQ(lCopy.GetKeyStr(), QStringLiteral("KEY_04_003250_Z9"));
  EXPECT_EQ(TLMRTreeKey().GetKeyStr(), QStringLiteral("KEY_"));
}

// Without an argument the decimal sign follows the number format in force; an argument replaces
// it. Rounding hides the float error of 1.1, and trailing zeros are dropped, so 1.0 reads "1".
TEST(TreeKey, VersionTextsAreRoundedToThousandths) {
  // The tests run under German number formats.
  EXPECT_EQ(TLMRTreeKey::Create(7, 2.5f, QString()).TreeVersionAsString(), QStringLiteral("2,5"));
  EXPECT_EQ(TLMRTreeKey::Create(7, 2.5f, QString()).TreeVersionAsString(QStringLiteral(".")),
            QStringLiteral("2.5"));
  EXPECT_EQ(TLMRTreeKey::Create(7, 1.1f, QString()).TreeVersionAsString(QStringLiteral(".")),
            QStringLiteral("1.1"));
  EXPECT_EQ(TLMRTreeKey::Create(7, 1.0f, QString()).TreeVersionAsString(QStringLiteral(".")),
            QStringLiteral("1"));
  EXPECT_EQ(TLMRTreeKey::Create(7, 1.23456f, QString()).TreeVersionAsString(QStringLiteral(".")),
            QStringLiteral("1.235"));
  // A negative type is still printed here, although the key text leaves it out.
  EXPECT_EQ(TLMRTreeKey::Create(-3, 0, QString()).TreeTypeAsString(), QStringLiteral("-3"));
  EXPECT_EQ(TLMRTreeKey::Create(12, 0, QString()).TreeTypeAsString(), QStringLiteral("12"));
}

TEST(TreeKey, KeyTextsOfParsedKeysAreStable) {
  const char* const lTexts[] = {"KEY_07_001000_A12", "KEY_07_001100_X", "KEY_123_012000_n",
                                "KEY_07_002500",     "NODE1",           "KEY_",
                                "KEY_07_001000_A_B", "KEY__A_B"};
  for (const char* lText : lTexts) {
    SCOPED_TRACE(lText);
    // "NODE1" becomes "KEY__NODE1" here; parsing that gives the node "NODE1" again, so the second
    // text equals the first.
    const QString lKeyText = TLMRTreeKey::Create(QString::fromUtf8(lText)).GetKeyStr();
    // A bare node gains the prefix and the separator once, then stays.
    EXPECT_EQ(TLMRTreeKey::Create(lKeyText).GetKeyStr(), lKeyText);
  }
  // Stable does not mean lossless: the negative type takes version 1.0 with it.
  EXPECT_EQ(TLMRTreeKey::Create(QStringLiteral("KEY_-3_001000_N")).GetKeyStr(), QStringLiteral("KEY__N"));
}
