#include "foundation/text/Codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, EveryByteSurvivesARoundTrip) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  bool lossless = false;
  EXPECT_EQ(Codepage::EncodeWindows1252(Codepage::DecodeWindows1252(all), &lossless), all);
  EXPECT_TRUE(lossless);
}

TEST(Codepage, MapsTheWindowsRangeAndUmlauts) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  const Case cases[] = {
      {"\x80", QStringLiteral("€")},
      {"\x84\x93", QStringLiteral("„“")},
      {"\x8A\x9A\x9F", QStringLiteral("ŠšŸ")},
      {"\x96\x97", QStringLiteral("–—")},
      {"\xC4\xD6\xDC\xE4\xF6\xFC\xDF", QStringLiteral("ÄÖÜäöüß")},
      {"\x81", QString(QChar(0x81))},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Codepage::DecodeWindows1252(c.bytes), c.text) << c.bytes.toHex().constData();
    EXPECT_EQ(Codepage::EncodeWindows1252(c.text), c.bytes) << c.bytes.toHex().constData();
  }
}

TEST(Codepage, UnrepresentableCharactersBecomeQuestionMarks) {
  bool lossless = true;
  // Polish ł and an emoji (one surrogate pair, one '?').
  EXPECT_EQ(Codepage::EncodeWindows1252(QStringLiteral("a\u0142b\U0001F600c"), &lossless),
            QByteArray("a?b?c"));
  EXPECT_FALSE(lossless);
  EXPECT_FALSE(Codepage::IsWindows1252Text(QStringLiteral("\u0142")));
  EXPECT_TRUE(Codepage::IsWindows1252Text(QStringLiteral("Größe €")));
}

}  // namespace
