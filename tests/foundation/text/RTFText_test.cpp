/*
 * Checks how RTF and plain text bytes become a QString, by exact comparison for hand-written
 * inputs and by a length bound for the fuzzer's corpus. RTFToPlainText gets RTF as well as input
 * without an RTF header, while DecodeTextFileBytes is checked directly for its choice of encoding.
 * The corpus test finds its files through the environment variable LUMORA_SOURCE_DIR; the other
 * tests carry their input in the code.
 */
#include "foundation/text/RTFText.h"

#include <gtest/gtest.h>

#include <QDir>

#include "TestSupport.h"

namespace {

struct RTFCase {
  const char* name;
  QByteArray rtf;
  QString text;
};

TEST(RTFTextTest, KeepsTextAndDropsControlWordsAndTables) {
  const RTFCase cases[] = {
      {"paragraphs", "{\\rtf1\\ansi Erste Zeile\\par Zweite\\line Dritte}",
       QStringLiteral("Erste Zeile\nZweite\nDritte")},
      {"font and colour tables",
       "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20 Hallo}",
       QStringLiteral("Hallo")},
      {"ignorable destination", "{\\rtf1{\\*\\generator Riched20;}{\\*\\bkmkstart x}Text}",
       QStringLiteral("Text")},
      {"hex escapes are Windows-1252", "{\\rtf1\\ansi Gr\\'fc\\'dfe \\'80 \\'84x\\'93}",
       QStringLiteral("Grüße € „x“")},
      {"unicode with fallback", "{\\rtf1\\uc1 Ma\\u223?e \\u8364?}", QStringLiteral("Maße €")},
      {"negative unicode", "{\\rtf1\\u-3913?}", QString(QChar(char16_t(61623)))},
      {"two fallback characters", "{\\rtf1\\uc2\\u8364\\'80\\'80!}", QStringLiteral("€!")},
      {"escaped characters", "{\\rtf1 a\\\\b\\{c\\}d\\~e\\-f}", QStringLiteral("a\\b{c}d\u00A0ef")},
      {"tabs and line breaks in the source", "{\\rtf1 a\\tab b\r\nc}", QStringLiteral("a\tbc")},
      {"pictures are left out", "{\\rtf1 vor{\\pict\\pngblip 89504e47}nach}", QStringLiteral("vornach")},
      {"binary data is skipped", "{\\rtf1 a{\\*\\blob\\bin3 }}}}b}", QStringLiteral("ab")},
      // Counts from a damaged file: below 0 no binary run, beyond the end
      // the run ends with the input.
      {"negative binary count", "{\\rtf1 \\bin-9 x}", QStringLiteral("x")},
      {"binary count beyond the end", "{\\rtf1 a\\bin2147483647 x}", QStringLiteral("a")},
  };
  for (const RTFCase& c : cases) EXPECT_EQ(RTFToPlainText(c.rtf), c.text) << c.name;
}

// The fuzzer's seeds, also where clang is missing: each ends, with text no
// longer than its input.
TEST(RTFTextTest, EverySeedOfTheFuzzerEndsWithinItsLength) {
  const QDir lCorpus(QString::fromLocal8Bit(qgetenv("LUMORA_SOURCE_DIR")) +
                     QStringLiteral("/tests/foundation/text/corpus"));
  const QStringList lSeeds = lCorpus.entryList(QDir::Files);
  // If the variable is unset or the folder is missing, the list is empty; without this check the
  // loop would then pass having tested nothing.
  ASSERT_GE(lSeeds.size(), 10);
  for (const QString& lSeed : lSeeds) {
    const QByteArray lBytes = testsupport::readFile(lCorpus.filePath(lSeed));
    ASSERT_FALSE(lBytes.isEmpty()) << lSeed.toStdString();
    EXPECT_LE(RTFToPlainText(lBytes).size(), lBytes.size()) << lSeed.toStdString();
  }
  EXPECT_EQ(RTFToPlainText(testsupport::readFile(lCorpus.filePath("rtf-negative-binary.rtf"))), "x");
}

TEST(RTFTextTest, NonRTFInputIsReadAsText) {
  EXPECT_EQ(RTFToPlainText("kein RTF"), QStringLiteral("kein RTF"));
}

TEST(RTFTextTest, TextFilesByMarkUTF8OrWindows1252) {
  EXPECT_EQ(DecodeTextFileBytes("\xEF\xBB\xBF\xC3\xA4"), QStringLiteral("ä"));
  // The explicit length keeps the final zero byte, the high half of the UTF-16 unit E4 00, which
  // would otherwise end the string early.
  EXPECT_EQ(DecodeTextFileBytes(QByteArray("\xFF\xFE\xE4\x00", 4)), QStringLiteral("ä"));
  // The literal is split because a hex escape takes in every hex digit that follows, and the e
  // would become part of \x9F.
  EXPECT_EQ(DecodeTextFileBytes("Gr\xC3\xBC\xC3\x9F"
                                "e"),
            QStringLiteral("Grüße"));
  EXPECT_EQ(DecodeTextFileBytes("Gr\xFC\xDF"
                                "e \x80"),
            QStringLiteral("Grüße €"));
}

}  // namespace
