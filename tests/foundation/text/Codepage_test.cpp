/*
 * Checks the conversion between bytes and text in Windows-1252 and UTF-8, and two ways to choose
 * the character set when reading: by what a data file declares, or by testing whether an import
 * file is valid UTF-8. Both fall back to Windows-1252, so undeclared or malformed input still
 * yields text. The detector takes its input in blocks through Add and is asked for Result and
 * HasBOM after the last one.
 */
#include "foundation/text/Codepage.h"

#include <gtest/gtest.h>

namespace {

// Windows-1252 leaves 81, 8D, 8F, 90 and 9D undefined. Each still needs a character of its own,
// such as U+0081 for 81, or text that is read and saved again would lose those bytes.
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
  // Bytes 80 to 9F are where Windows-1252 departs from ISO 8859-1. The umlauts from C4 upwards are
  // the same in both.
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

// Data files are read in the character set they declare.
TEST(Codepage, DecodesByTheDeclaredCharacterSet) {
  struct Case {
    QByteArray bytes;
    QString text;
  };
  // A charset or encoding declaration decides, in either letter case and with either kind of
  // quote. Without one, or with an unknown name, Windows-1252 applies, and iso-8859-1 is read as
  // Windows-1252 too, so 80 gives the euro sign. A byte order mark also decides and is dropped
  // from the text. FF FE FC 00 is ü in UTF-16 and needs the explicit length 4, as a plain literal
  // would end at the zero byte.
  const Case cases[] = {
      {"Gr\xF6\xDF" "e", QStringLiteral("Größe")},
      {"<meta charset=\"utf-8\">Gr\xC3\xB6\xC3\x9F""e", QStringLiteral("<meta charset=\"utf-8\">Größe")},
      {"<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=UTF-8\">\xC3\xA4",
       QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; CHARSET=UTF-8\">ä")},
      {"<?xml version=\"1.0\" encoding='UTF-8'?><a>\xE2\x82\xAC</a>",
       QStringLiteral("<?xml version=\"1.0\" encoding='UTF-8'?><a>€</a>")},
      {"<meta charset=\"iso-8859-1\">\x80", QStringLiteral("<meta charset=\"iso-8859-1\">€")},
      {"<meta charset=\"x-unknown\">\xE4", QStringLiteral("<meta charset=\"x-unknown\">ä")},
      {"\xEF\xBB\xBF\xC3\xBC", QStringLiteral("ü")},
      {QByteArray("\xFF\xFE\xFC\x00", 4), QStringLiteral("ü")},
  };
  for (const Case& c : cases) EXPECT_EQ(Codepage::DecodeDeclared(c.bytes), c.text) << c.bytes.toHex().constData();
  EXPECT_EQ(Codepage::Encode(QStringLiteral("Maß €"), Codepage::TTextEncoding::UTF8), QByteArray("Ma\xC3\x9F \xE2\x82\xAC"));
  EXPECT_EQ(Codepage::Encode(QStringLiteral("Maß €"), Codepage::TTextEncoding::Windows1252), QByteArray("Ma\xDF \x80"));
}

TEST(Codepage, ImportFilesAreUtf8OnlyWhenValid) {
  using Codepage::TTextEncoding;
  // UTF-8 needs a leading mark, or at least one multi-byte sequence and no invalid one. Plain
  // ASCII reads the same either way and counts as Windows-1252. Among the invalid forms, C0 AF is
  // a slash in two bytes instead of one, ED A0 80 would be the surrogate U+D800, and F4 90 80 80
  // would be U+110000, one past the limit.
  struct TCase {
    const char* vName;
    QByteArray vBytes;
    TTextEncoding vEncoding;
    bool vBOM;
  } const lCases[] = {
      {"plain ASCII", "MLFB;EAN", TTextEncoding::Windows1252, false},
      {"valid UTF-8", "Gr\xC3\xBC\xC3\x9F \xE2\x82\xAC \xF0\x9F\x98\x80", TTextEncoding::UTF8, false},
      {"a mark before ASCII", "\xEF\xBB\xBF" "A", TTextEncoding::UTF8, true},
      {"a mark alone", "\xEF\xBB\xBF", TTextEncoding::UTF8, true},
      {"a mark cut short is no mark", "\xEF\xBB", TTextEncoding::Windows1252, false},
      {"Windows-1252 umlauts", "Gr\xFC\xDF", TTextEncoding::Windows1252, false},
      {"a sequence cut off at the end", "a\xC3", TTextEncoding::Windows1252, false},
      {"overlong form", "\xC0\xAF", TTextEncoding::Windows1252, false},
      {"overlong three bytes", "\xE0\x80\xAF", TTextEncoding::Windows1252, false},
      {"surrogate", "\xED\xA0\x80", TTextEncoding::Windows1252, false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", TTextEncoding::Windows1252, false},
      {"valid start, invalid later", "\xC3\xA4 ... \xE4", TTextEncoding::Windows1252, false},
      // Long ASCII runs are skipped in words: the byte after one still counts.
      {"UTF-8 after a long ASCII line", "MLFB;KDNR;CURRENCY;RABATT1\r\nGr\xC3\xBC\xC3\x9F", TTextEncoding::UTF8,
       false},
      {"one Windows-1252 byte amid long ASCII runs", "MLFB;KDNR;CURRENCY;\xE4;RABATT1;STAFFEL1;LPREIS1",
       TTextEncoding::Windows1252, false},
      {"a sequence cut off by a long ASCII run", "\xC3" "MLFB;KDNR;CURRENCY;RABATT1", TTextEncoding::Windows1252,
       false},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.vName);
    // Any split into blocks gives the same answer.
    for (qsizetype lBlock : {qsizetype(1), qsizetype(2), c.vBytes.size() + 1}) {
      // Blocks of one byte cut through the mark and the multi-byte sequences, so the detector has
      // to carry its state from one Add to the next. Size plus one hands over the whole text in a
      // single call.
      Codepage::TTextEncodingDetector lDetector;
      for (qsizetype i = 0; i < c.vBytes.size(); i += lBlock) lDetector.Add(c.vBytes.mid(i, lBlock));
      EXPECT_EQ(lDetector.Result(), c.vEncoding) << "blocks of " << lBlock;
      EXPECT_EQ(lDetector.HasBOM(), c.vBOM) << "blocks of " << lBlock;
    }
  }
  // The first two calls differ only in the mark, which does not reach the text. The last two
  // inputs are invalid as UTF-8 and are read as Windows-1252.
  EXPECT_EQ(Codepage::DecodeImportText("\xEF\xBB\xBF\xC3\xA4"), QStringLiteral("ä"));
  EXPECT_EQ(Codepage::DecodeImportText("\xC3\xA4"), QStringLiteral("ä"));
  EXPECT_EQ(Codepage::DecodeImportText("\xE4"), QStringLiteral("ä"));
  EXPECT_EQ(Codepage::DecodeImportText("\x80"), QStringLiteral("€"));
}

}  // namespace
