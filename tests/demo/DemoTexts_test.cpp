// Interface text files: their format, both languages for every entry, and
// the ANSI data files the release's validity messages are.
#include "demo/DemoTexts.h"

#include <QSet>

#include "DemoTestSupport.h"
#include "demo/DemoSettings.h"

using namespace demotest;

namespace {

// Entry id (upper-cased) -> language code -> text, checking the format.
QMap<QString, QMap<QString, QString>> readLanguageFile(const QString& pPath) {
  QMap<QString, QMap<QString, QString>> tOut;
  pugi::xml_document tDoc;
  // A file that does not parse adds a failure and gives an empty map, so a caller that asserts on
  // an entry stops there too.
  if (!parseXml(tDoc, pPath)) {
    ADD_FAILURE() << "does not parse: " << pPath.toStdString();
    return tOut;
  }
  for (pugi::xml_node tEntry : tDoc.document_element().children("entry")) {
    // Since ids are upper-cased here, callers must look them up in upper case, and two ids that
    // differ only in case are reported as a double entry. The texts of such a second entry
    // overwrite the first one's, language by language.
    const QString tID = QString::fromUtf8(tEntry.attribute("id").value()).toUpper();
    EXPECT_FALSE(tOut.contains(tID)) << "second entry " << tID.toStdString();
    for (pugi::xml_node tLang : tEntry.children("language"))
      tOut[tID][QString::fromUtf8(tLang.attribute("iso").value())] = xmlText(tLang);
  }
  return tOut;
}

}  // namespace

TEST(DemoTexts, EveryEntryInGermanAndEnglish) {
  const TDemoLayout& tL = installation();
  for (const QString& tFile : {tL.program(QString::fromLatin1(kDemoProgramTexts)),
                               tL.release(QString::fromLatin1(kDemoReleaseTexts))}) {
    const auto tTexts = readLanguageFile(tFile);
    ASSERT_TRUE(tTexts.contains(QStringLiteral("ID_SUPPORTEDLANGUAGES"))) << tFile.toStdString();
    // QMap gives its keys sorted, so the order of the languages in the file does not matter, while
    // a missing or an additional language fails.
    EXPECT_EQ(tTexts[QStringLiteral("ID_SUPPORTEDLANGUAGES")].keys(),
              (QStringList{QStringLiteral("DE"), QStringLiteral("EN")}));
    // This holds each entry to exactly the two languages the file declares. A text of nothing but
    // blanks counts as missing.
    for (auto tIt = tTexts.begin(); tIt != tTexts.end(); ++tIt) {
      EXPECT_EQ(tIt.value().keys(), (QStringList{QStringLiteral("DE"), QStringLiteral("EN")}))
          << tIt.key().toStdString();
      for (const QString& tText : tIt.value())
        EXPECT_FALSE(tText.trimmed().isEmpty()) << tIt.key().toStdString();
    }
  }
}

TEST(DemoTexts, KnownTextsAndUmlauts) {
  const auto tProgram = readLanguageFile(installation().program(QString::fromLatin1(kDemoProgramTexts)));
  struct TCase {
    const char* key;
    const char* de;
    const char* en;
  };
  // The samples cover umlauts and "ß", a file filter that is the same in both languages, and a
  // message whose %s placeholder must be kept in each translation.
  const TCase kCases[] = {
      {"SPLASH_DATAPATHS", "Prüfe Datenpfade", "Checking data paths"},
      {"IDBUTTON_CLOSE", "Schließen", "Close"},
      {"IDPROXYLOGIN_INFO", "Bitte geben Sie Ihre Proxy-Anmeldedaten ein", "Please enter your proxy login"},
      {"IDCAT_SELECTRELEASE", "Katalogauswahl", "Catalogue selection"},
      {"IDMENU_MNUMAIN_QUIT", "Beenden", "Quit"},
      {"IDMENU_MNUMAIN_EXTRAS_CURRENCYSELECTION", "Währung", "Currency"},
      {"IDEXPORT_XLSTARGET", "Excel (*.XLSX)|*.XLSX|", "Excel (*.XLSX)|*.XLSX|"},
      {"IDDLG_FILEEXISTSOVERWRITE", "Die Datei %s existiert bereits. Möchten Sie sie ersetzen?",
       "The file %s exists already. Do you want to replace it?"},
  };
  for (const TCase& tCase : kCases) {
    // The map is const, so [] inserts nothing and yields an empty text for an unknown key or
    // language, which then fails the comparison with the key shown.
    EXPECT_EQ(tProgram[QString::fromLatin1(tCase.key)][QStringLiteral("DE")], QString::fromUtf8(tCase.de))
        << tCase.key;
    EXPECT_EQ(tProgram[QString::fromLatin1(tCase.key)][QStringLiteral("EN")], QString::fromUtf8(tCase.en))
        << tCase.key;
  }
}

TEST(DemoTexts, ReleaseTextsCarryAnUnbrokenStateList) {
  const auto tRelease = readLanguageFile(installation().release(QString::fromLatin1(kDemoReleaseTexts)));
  // The list is walked from 1 to the first missing number. With entries 1 to 16 the loop ends when
  // 17 is not found; if entry 5 were missing, the count would stop at 4 and the check below would
  // fail.
  int tCount = 0;
  while (tRelease.contains(QStringLiteral("IDSTATESLIST_%1").arg(tCount + 1))) {
    const QString tText = tRelease[QStringLiteral("IDSTATESLIST_%1").arg(++tCount)][QStringLiteral("DE")];
    // The position must be above 0, so there has to be a code before the "=". In
    // "BW=Baden-Württemberg" it is 2.
    EXPECT_GT(tText.indexOf(QLatin1Char('=')), 0) << tText.toStdString();
  }
  EXPECT_EQ(tCount, 16);
  EXPECT_EQ(tRelease[QStringLiteral("IDSTATESLIST_1")][QStringLiteral("DE")],
            QStringLiteral("BW=Baden-Württemberg"));
  // A text of the release replaces the program's text of the same key.
  const auto tProgram = readLanguageFile(installation().program(QString::fromLatin1(kDemoProgramTexts)));
  // Both files must carry this key with different texts, as equal ones would not show which file a
  // text came from.
  const QString tKey = QStringLiteral("IDCAT_MAINFORM_UVPTEXT");
  ASSERT_TRUE(tProgram.contains(tKey) && tRelease.contains(tKey));
  EXPECT_NE(tProgram[tKey][QStringLiteral("DE")], tRelease[tKey][QStringLiteral("DE")]);
}

TEST(DemoTexts, ValidityMessagesAreAnsiFiles) {
  const TDemoLayout& tL = installation();
  for (const TDemoValidityStage& tStage : DemoValidityStages()) {
    // The name comes from the same stage list that the generator offers to callers, and
    // localPath() makes it a path of this system.
    const QByteArray tBytes = testsupport::readFile(localPath(tL.releaseDir, tStage.messageFile));
    ASSERT_FALSE(tBytes.isEmpty());
    // The escape \xFC ends by itself before the "l", which is no hex digit.
    EXPECT_TRUE(tBytes.contains("G\xFCltigkeit")) << tStage.id;  // "ü" in Windows-1252
    EXPECT_FALSE(tBytes.contains("\xC3\xBC"));                   // not UTF-8
    EXPECT_TRUE(tBytes.contains("windows-1252"));
  }
}
