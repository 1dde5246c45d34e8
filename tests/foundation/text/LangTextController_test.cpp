/*
 * Checks the lookup of texts by key and language code across folders of language files. The
 * fixture writes a program folder and a release folder that disagree on purpose, and AddLSDataPath
 * takes each with a number that sets its place in the search. The search goes on until a file has
 * the key in the wanted language, and otherwise the caller's default is the answer. Defaults can
 * be recorded on the way, in an XML file written when the controller is freed.
 */
#include "foundation/text/LangTextController.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// The entries go in as raw bytes under a UTF-8 declaration, so accented letters must already be
// UTF-8 and markup characters already escaped.
QByteArray languageFile(const QByteArray& entries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog>" + entries + "</catalog>";
}

class LangTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    program = dir.filePath("Program/Common/Texts");
    release = dir.filePath("Data/R1/Common/Texts");
    // IDONLYEN has no German text at all, while IDEMPTY has an empty one here and a full one in
    // languages_2.xml.
    ASSERT_TRUE(
        writeFile(program + "/Languages.XML",
                  languageFile("<entry id=\"ID_SUPPORTEDLANGUAGES\"><language iso=\"DE\">Deutsch</language>"
                               "<language iso=\"EN\">English</language></entry>"
                               "<entry id=\"IDBUTTON_OK\"><language iso=\"DE\">OK</language></entry>"
                               "<entry id=\"IDBOTH\"><language iso=\"DE\">Programm</language>"
                               "<language iso=\"EN\">program</language></entry>"
                               "<entry id=\"IDFILES\"><language iso=\"DE\">Languages.XML</language></entry>"
                               "<entry id=\"IDONLYEN\"><language iso=\"EN\">english only</language></entry>"
                               "<entry id=\"IDEMPTY\"><language iso=\"DE\"></language></entry>")));
    // This file repeats two keys to show the order among files of one folder. Its lower-case name
    // has to be recognised as well.
    ASSERT_TRUE(
        writeFile(program + "/languages_2.xml",
                  languageFile("<entry id=\"IDFILES\"><language iso=\"DE\">languages_2.xml</language></entry>"
                               "<entry id=\"IDEMPTY\"><language iso=\"DE\">aus Datei 2</language></entry>")));
    // The content is well formed, but the name is not that of a language file, so this IDBOTH must
    // not turn up in a lookup.
    ASSERT_TRUE(
        writeFile(program + "/Other.XML",
                  languageFile("<entry id=\"IDBOTH\"><language iso=\"DE\">not a language file</language>"
                               "</entry>")));
    // The name fits but the XML is never closed. AddLSDataPath has to pass over such a file and
    // still succeed.
    ASSERT_TRUE(writeFile(program + "/LanguagesBroken.XML", "<catalog><entry id=\"X\">"));
    // The key occurs twice in different letter case. As keys ignore case and the first entry wins,
    // IDBOTH answers Ausgabe.
    ASSERT_TRUE(
        writeFile(release + "/Languages.XML",
                  languageFile("<entry id=\"ID_SUPPORTEDLANGUAGES\"><language iso=\"FR\">Français</language>"
                               "<language iso=\"EN\">Englisch</language></entry>"
                               "<entry id=\"idboth\"><language iso=\"DE\">Ausgabe</language></entry>"
                               "<entry id=\"IDBOTH\"><language iso=\"DE\">second entry never read</language>"
                               "</entry>")));
  }
  QTemporaryDir dir;
  QString program;
  QString release;
};

TEST_F(LangTextTest, LookupOrderAndFallbacks) {
  TLangStringController texts;
  // The callback supplies the language when a lookup names none or passes an empty code.
  texts.SetOnGetCurrentLanguage([] { return QStringLiteral("DE"); });
  ASSERT_TRUE(texts.AddLSDataPath(program, 2));
  ASSERT_TRUE(texts.AddLSDataPath(release, 1));  // the release is searched first whatever the order

  struct Case {
    const char* key;
    const char* lang;
    QString expected;
  };
  // IDBOTH in EN shows that the search looks for key and language together: the release has the
  // key, but only in German, so the program folder answers. IDONLYEN with en misses although EN
  // exists, whereas the functions for supported languages further down do ignore case.
  const Case cases[] = {
      {"IDBOTH", "", QStringLiteral("Ausgabe")},           // release before program
      {"idBoth", "DE", QStringLiteral("Ausgabe")},         // keys ignore case
      {"IDBOTH", "EN", QStringLiteral("program")},         // release lacks EN: falls through
      {"IDFILES", "", QStringLiteral("languages_2.xml")},  // later file name first
      {"IDEMPTY", "", QStringLiteral("aus Datei 2")},
      {"IDONLYEN", "DE", QStringLiteral("Vorgabe")},  // language missing everywhere
      {"IDONLYEN", "en", QStringLiteral("Vorgabe")},  // codes compare exactly
      {"IDBUTTON_OK", "", QStringLiteral("OK")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(texts.LString(c.key, QString::fromUtf8(c.lang), QStringLiteral("Vorgabe")), c.expected)
        << c.key;
  // With two arguments the second one is the default and not a language.
  EXPECT_EQ(texts.LString("IDBUTTON_OK", "Nope"), QStringLiteral("OK"));
}

TEST_F(LangTextTest, MissingKeyAnswersTheFirstDefaultAndIsRecorded) {
  const QString missing = dir.filePath("AllUsers/MissingTexts.XML");
  {
    TLangStringController texts;
    texts.SetOnGetCurrentLanguage([] { return QStringLiteral("DE"); });
    ASSERT_TRUE(texts.AddLSDataPath(program, 2));
    texts.SetMissingTextsXML(missing);
    EXPECT_EQ(texts.MissingTextsXML(), missing);
    EXPECT_EQ(texts.LString("IDCAT_SelectRelease", "Release wählen"), QStringLiteral("Release wählen"));
    // The first default is remembered for its key and language, so this call gets Release wählen
    // and not its own text. English has a slot of its own, which is why the next call is answered
    // with Select release.
    EXPECT_EQ(texts.LString("idcat_selectrelease", "Anderer Text"), QStringLiteral("Release wählen"));
    EXPECT_EQ(texts.LString("IDCAT_SelectRelease", "EN", "Select release"), QStringLiteral("Select release"));
    EXPECT_FALSE(QFileInfo::exists(missing));
  }
  // Written when the controller is freed, in the language file format.
  TLangStringData saved;
  ASSERT_TRUE(saved.Init(missing));
  EXPECT_EQ(saved.LString("IDCAT_SELECTRELEASE", "DE"), QStringLiteral("Release wählen"));
  EXPECT_EQ(saved.LString("IDCAT_SELECTRELEASE", "EN"), QStringLiteral("Select release"));
  // The three lookups end up in one entry that holds both languages, with its key in capitals.
  EXPECT_EQ(saved.NodeList(), QStringList{"IDCAT_SELECTRELEASE"});
}

TEST_F(LangTextTest, RecordingOffAnswersEachDefault) {
  TLangStringController texts;
  texts.SetMissingTextsXML(QString());
  // An empty file name turns recording off. Nothing is remembered then, so the second call answers
  // zwei where recording would have repeated eins.
  EXPECT_EQ(texts.LString("IDX", "DE", "eins"), QStringLiteral("eins"));
  EXPECT_EQ(texts.LString("IDX", "DE", "zwei"), QStringLiteral("zwei"));
}

TEST_F(LangTextTest, TestModeMarksFoundTextsOnly) {
  TLangStringController texts;
  texts.SetOnGetCurrentLanguage([] { return QStringLiteral("DE"); });
  ASSERT_TRUE(texts.AddLSDataPath(program, 2));
  texts.SetTestMode(true);
  // The star marks a text that came from a file. A default stays bare, which makes keys without an
  // entry visible.
  EXPECT_EQ(texts.LString("IDBUTTON_OK", "OK?"), QStringLiteral("*OK"));
  EXPECT_EQ(texts.LString("IDMISSING", "Fehlt"), QStringLiteral("Fehlt"));
  // Files loaded afterwards take the mode as well.
  ASSERT_TRUE(texts.AddLSDataPath(release, 1));
  EXPECT_EQ(texts.LString("IDBOTH", "x"), QStringLiteral("*Ausgabe"));
  // The star has to vanish again, even from a text that was already answered with it.
  texts.SetTestMode(false);
  EXPECT_EQ(texts.LString("IDBOTH", "x"), QStringLiteral("Ausgabe"));
}

TEST_F(LangTextTest, SupportedLanguagesInOrderOfFirstAppearance) {
  TLangStringController texts;
  ASSERT_TRUE(texts.AddLSDataPath(program, 2));
  ASSERT_TRUE(texts.AddLSDataPath(release, 1));
  // The order follows the calls to AddLSDataPath and not the search numbers: the program folder
  // gives DE and EN, then the release adds FR. Its name Englisch for EN loses to the English
  // already listed.
  EXPECT_EQ(texts.SupportedLanguageList(), (QStringList{"DE=Deutsch", "EN=English", "FR=Français"}));
  EXPECT_EQ(texts.SupportedLanguageCount(), 3);
  EXPECT_EQ(texts.GetSupportedLanguageIndex("fr"), 2);
  EXPECT_EQ(texts.GetSupportedLanguageIndex("IT"), -1);
  EXPECT_EQ(texts.GetSupportedLanguageISO(1), QStringLiteral("EN"));
  // Valid indexes run from 0 to 2. One past the end and -1, the answer for an unknown language,
  // both give an empty string.
  EXPECT_EQ(texts.GetSupportedLanguageISO(3), QString());
  EXPECT_EQ(texts.GetSupportedLanguageISO(-1), QString());
  EXPECT_EQ(texts.GetSupportedLanguageName("en"), QStringLiteral("English"));
  // An unknown code serves as its own name, so the caller still has something to show.
  EXPECT_EQ(texts.GetSupportedLanguageName("IT"), QStringLiteral("IT"));
  EXPECT_TRUE(texts.LanguageIsSupported("De"));
  EXPECT_FALSE(texts.LanguageIsSupported("IT"));
}

TEST_F(LangTextTest, FilesWithoutLanguageListGiveGerman) {
  const QString folder = dir.filePath("Plain");
  // There is no ID_SUPPORTEDLANGUAGES entry here. German is assumed once a language file has been
  // loaded, whereas the missing folder in the next test leaves the list empty.
  ASSERT_TRUE(writeFile(folder + "/LANGUAGES.xml",
                        languageFile("<entry id=\"A\"><language iso=\"DE\">a</language></entry>")));
  TLangStringController texts;
  ASSERT_TRUE(texts.AddLSDataPath(folder, 2));
  EXPECT_EQ(texts.SupportedLanguageList(), QStringList{"DE=Deutsch"});
  EXPECT_EQ(texts.LString("a", "DE", "x"), QStringLiteral("a"));
}

TEST_F(LangTextTest, MissingFolderIsNoFailure) {
  TLangStringController texts;
  // True means that nothing went wrong, not that texts were found. The count of 0 tells the
  // difference.
  EXPECT_TRUE(texts.AddLSDataPath(dir.filePath("none"), 1));
  EXPECT_EQ(texts.SupportedLanguageCount(), 0);
}

TEST_F(LangTextTest, FolderNameIsMatchedWithoutRegardToCase) {
  TLangStringController texts;
  // Backslashes and other letter case have to lead to Program/Common/Texts even on a file system
  // that tells case apart.
  ASSERT_TRUE(texts.AddLSDataPath(dir.filePath("program\\common\\TEXTS"), 2));
  EXPECT_EQ(texts.LString("IDBUTTON_OK", "DE", "x"), QStringLiteral("OK"));
}

TEST(LangStringData, InitFailsForMissingOrBrokenFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(writeFile(dir.filePath("bad.xml"), "<catalog><entry"));
  TLangStringData data;
  EXPECT_FALSE(data.Init(dir.filePath("none.xml")));
  EXPECT_FALSE(data.Init(dir.filePath("bad.xml")));
  // A failed Init leaves the object usable, and a lookup answers with an empty string.
  EXPECT_EQ(data.LString("X", "DE"), QString());
}

TEST(LangStringData, NewXmlWithUncreatableFolderClearsTheName) {
  QTemporaryDir dir;
  // A plain file blocks the folder path whatever the permissions are, so the failure also occurs
  // when the tests run as root.
  ASSERT_TRUE(writeFile(dir.filePath("file"), "x"));
  TLangStringData data;
  data.NewXML(dir.filePath("file/sub/Missing.XML"));  // a file stands where the folder should be
  EXPECT_EQ(data.LangXMLFileName(), QString());
  EXPECT_FALSE(data.WithSaveXML());
  // The same object recovers with a usable path. The folder is created at once, before there is
  // any text to save.
  data.NewXML(dir.filePath("ok/Missing.XML"));
  EXPECT_TRUE(data.WithSaveXML());
  EXPECT_TRUE(QFileInfo(dir.filePath("ok")).isDir());
}

}  // namespace
