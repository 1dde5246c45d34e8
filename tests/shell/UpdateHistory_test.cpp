// The rows of the version overview from an installed list, and the text
// file they are saved as, byte for byte.
#include "shell/UpdateHistory.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "LogCapture.h"
#include "TestSupport.h"
#include "UpdateTestSupport.h"
#include "foundation/values/ValueConversion.h"

using updatetest::Ini;

namespace {

// The captions stand in the order software, data, configurators, and the outlines below expect
// each one as the heading of its group.
const TUpdateHistoryCaptions kCaptions{QStringLiteral("Software"), QStringLiteral("Daten"),
                                       QStringLiteral("Konfiguratoren")};

class UpdateHistoryTest : public ::testing::Test {
 protected:
  // The format settings are shared by the whole test program, so they are set before each test.
  // The version test below switches them to English, and a later test would otherwise get 1.0000
  // instead of 1,0000.
  void SetUp() override { InitFormatSettings(QLocale(QLocale::German, QLocale::Germany)); }

  // An installed entry from its description.
  void Add(const QString& pType, const QString& pRelease, const QString& pSubRelease, const QString& pNumber,
           const QString& pInfo = QString()) {
    // The text passes through the INI rules, so an invalid entry is refused here. The [INFO]
    // header is added only when there is a text. A failing ASSERT leaves just Add, not the calling
    // test.
    auto lEntry = std::make_unique<tUpdateInfo>();
    ASSERT_TRUE(lEntry->LoadFromString(
        QString::fromLatin1(Ini(pType, QStringLiteral("COPY"), pRelease, pSubRelease, pNumber,
                                pInfo.isEmpty() ? QString() : QStringLiteral("[INFO]\r\n") + pInfo))))
        << pType.toStdString() << " " << pNumber.toStdString();
    vList.Add(std::move(lEntry));
  }

  // Software and data only, in no particular order: two sub-releases, one
  // description only in "XX", one without any text.
  void AddSoftwareAndData() {
    Add("DATA", "KV2501", "PREISE", "1.05",
        QStringLiteral("TEXTDE=Preisänderungen zum 1. März\r\nTEXTEN=Prices"));
    Add("SOFTWARE", "TQ55", "", "1.1", QStringLiteral("TEXTDE=Wartungsversion\r\n"));
    Add("DATA", "KV2501", "", "1.0", QStringLiteral("TEXTXX=Data 1.0\r\n"));
    Add("DATA", "KV2501", "BILDER", "1.02");
    Add("DATA", "KV2501", "PREISE", "1.02", QStringLiteral("TEXTDE=Preise Februar\r\n"));
    Add("SOFTWARE", "TQ55", "", "1.0", QStringLiteral("TEXTDE=Erstinstallation\r\n"));
    // TQ55 1.1 was added before 1.0 and PREISE before BILDER; the expected rows show both pairs
    // the other way round, which is the work of this sort.
    vList.Sort();
  }

  tInstalledUpdateList vList;
};

// Group rows as "[caption]", version rows as "version|description", children indented.
QStringList Outline(const TUpdateHistoryRows& pRows, const QString& pIndent = QString()) {
  QStringList lLines;
  for (const TUpdateHistoryRow& lRow : pRows) {
    lLines << pIndent + (lRow.vGroup ? QLatin1Char('[') + lRow.vCategory + QLatin1Char(']')
                                     : lRow.vVersion + QLatin1Char('|') + lRow.vDescription);
    // The recursion ends at rows without children, which add no further lines.
    lLines << Outline(lRow.vChildren, pIndent + QStringLiteral("  "));
  }
  return lLines;
}

TEST_F(UpdateHistoryTest, GroupsOnlyForTypesPresentAndARowPerSubRelease) {
  AddSoftwareAndData();
  // The KV2501 entry without a sub-release sits directly under [Daten], while BILDER and PREISE
  // each get a group one level deeper. An entry without a text keeps its row, which then ends at
  // the bar: "1,0200|".
  EXPECT_EQ(
      Outline(BuildUpdateHistoryRows(vList, QStringLiteral("DE"), kCaptions)),
      QStringList({"[Software]", "  1,0000|Erstinstallation", "  1,1000|Wartungsversion", "[Daten]",
                   "  1,0000|Data 1.0", "  [BILDER]", "    1,0200|", "  [PREISE]",
                   "    1,0200|Preise Februar", QStringLiteral("    1,0500|Preisänderungen zum 1. März")}));
  // Another data language takes its own text, else the "XX" one, else none.
  const QStringList lEnglish = Outline(BuildUpdateHistoryRows(vList, QStringLiteral("EN"), kCaptions));
  // value() gives an empty string past the end instead of stopping the program. Row 1 has a German
  // text and no "XX" one, row 4 falls back to "XX", and row 9 has its own English text.
  EXPECT_EQ(lEnglish.value(1), QStringLiteral("  1,0000|"));
  EXPECT_EQ(lEnglish.value(4), QStringLiteral("  1,0000|Data 1.0"));
  EXPECT_EQ(lEnglish.value(9), QStringLiteral("    1,0500|Prices"));
}

TEST_F(UpdateHistoryTest, ConfiguratorsGetARowEachAndOtherTypesAreLeftOut) {
  // utNone sorts ahead of software, so the entry to be left out stands first in the list.
  vList.Add(std::make_unique<tUpdateInfo>(utNone, 20000, QString(), QStringLiteral("ODD"), udCopy));
  Add("SOFTWARE", "TQ55", "", "1.0");
  Add("CONF", "KABELRECHNER", "", "1.0");
  Add("CONF", "KABELRECHNER", "", "1.2", QStringLiteral("TEXTDE=Neue Leitungstypen\r\n"));
  Add("CONF", "ANTRIEBSWAHL", "", "2.0");
  vList.Sort();
  EXPECT_EQ(Outline(BuildUpdateHistoryRows(vList, QStringLiteral("DE"), kCaptions)),
            QStringList({"[Software]", "  1,0000|", "[Konfiguratoren]", "  [ANTRIEBSWAHL]", "    2,0000|",
                         "  [KABELRECHNER]", "    1,0000|", "    1,2000|Neue Leitungstypen"}));
  // An empty list gives no rows at all, not three empty groups.
  EXPECT_TRUE(BuildUpdateHistoryRows(tInstalledUpdateList(), QStringLiteral("DE"), kCaptions).empty());
}

TEST_F(UpdateHistoryTest, VersionsHaveFourDecimalsInTheUsersFormat) {
  // The number counts ten-thousandths: 10500 / 10000 is 1.05 and is shown as 1,0500.
  EXPECT_EQ(UpdateHistoryVersionText(10000), QStringLiteral("1,0000"));
  EXPECT_EQ(UpdateHistoryVersionText(10500), QStringLiteral("1,0500"));
  EXPECT_EQ(UpdateHistoryVersionText(7), QStringLiteral("0,0007"));
  EXPECT_EQ(UpdateHistoryVersionText(123456789), QStringLiteral("12345,6789"));  // no digit grouping
  InitFormatSettings(QLocale(QLocale::English, QLocale::UnitedKingdom));
  EXPECT_EQ(UpdateHistoryVersionText(10500), QStringLiteral("1.0500"));
}

TEST_F(UpdateHistoryTest, TheSavedFileIsWindows1252WithCRLFAndReplacesAnOldOne) {
  AddSoftwareAndData();
  const TUpdateHistoryRows lRows = BuildUpdateHistoryRows(vList, QStringLiteral("DE"), kCaptions);
  QTemporaryDir lDir;
  const QString lFile = lDir.filePath(QStringLiteral("Versionen.TXT"));
  // The old file is longer than the new text, so a save that did not cut it would leave a tail of
  // "x" behind.
  ASSERT_TRUE(testsupport::writeFile(lFile, QByteArray(4096, 'x')));
  ASSERT_TRUE(SaveUpdateHistoryText(lRows, lFile));
  // Each line has three columns, caption, version and description, so both tabs stand even beside
  // empty columns. The nesting is not kept: BILDER begins at the left edge like Daten. \xE4 is the
  // single Windows-1252 byte of the umlaut.
  EXPECT_EQ(testsupport::readFile(lFile), QByteArray("Software\t\t\r\n"
                                                     "\t1,0000\tErstinstallation\r\n"
                                                     "\t1,1000\tWartungsversion\r\n"
                                                     "Daten\t\t\r\n"
                                                     "\t1,0000\tData 1.0\r\n"
                                                     "BILDER\t\t\r\n"
                                                     "\t1,0200\t\r\n"
                                                     "PREISE\t\t\r\n"
                                                     "\t1,0200\tPreise Februar\r\n"
                                                     "\t1,0500\tPreis\xE4nderungen zum 1. M\xE4rz\r\n"));

  TLogCapture lLog;
  // The save does not create the missing folder; it returns false and leaves a line in the log.
  EXPECT_FALSE(SaveUpdateHistoryText(lRows, lDir.filePath(QStringLiteral("missing/Versionen.TXT"))));
  EXPECT_TRUE(lLog.HasStart(QStringLiteral("Version history\tsave failed\t")));
}

}  // namespace
