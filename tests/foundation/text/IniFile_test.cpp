/*
 * Pins down how INI text is parsed, looked up and changed, mostly by comparing the file byte for
 * byte after writing. Lookups ignore letter case, and the first match wins for sections as well as
 * keys. Writing replaces or inserts single lines and keeps the line ends and the encoding found in
 * the file, unless the new text does not fit Windows-1252. An object notices when its file has
 * changed on disk, and one parsed from memory follows the same rules but refuses to write.
 */
#include "foundation/text/IniFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// gtest builds a new fixture object for each test, so every test has a folder of its own and no
// file carries over to the next.
class IniFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsLikeTheWindowsProfileFunctions) {
  const QString file = path("a.ini");
  // The text collects the awkward cases: a line before any section, blanks around the equals sign,
  // a comment that holds one, an unmatched quote, a line without an equals sign, and a section and
  // a key that occur twice.
  ASSERT_TRUE(writeFile(file,
                        "stray=before any section\r\n"
                        "[Internet/Proxy]\r\n"
                        "HTTP = proxy.local:8080 \r\n"
                        "; comment=not a key\r\n"
                        "Empty=\r\n"
                        "Quoted=\"  padded  \"\r\n"
                        "Single='x'\r\n"
                        "Half=\"x\r\n"
                        "NoEquals\r\n"
                        "[internet/proxy]\r\n"
                        "HTTP=second section loses\r\n"
                        "[Base]\r\n"
                        "Pricing=1\r\n"
                        "pricing=duplicate loses\r\n"
                        "[Gr\xF6\xDF"
                        "e]\r\n"
                        "Text=M\xFCller \x80\r\n"));
  const TIniFile ini(file);
  struct Case {
    const char* section;
    const char* key;
    bool found;
    QString value;
  };
  // Blanks around key and value are trimmed first and one matching pair of quotes is removed
  // afterwards, which is how the padding of Quoted survives. Half keeps its lone quote. Proxy/HTTP
  // in Internet is not found, because the slash has no meaning at this level and section names are
  // compared whole.
  const Case cases[] = {
      {"Internet/Proxy", "HTTP", true, QStringLiteral("proxy.local:8080")},
      {"INTERNET/PROXY", "http", true, QStringLiteral("proxy.local:8080")},
      {"Internet/Proxy", "Empty", true, QString()},
      {"Internet/Proxy", "Quoted", true, QStringLiteral("  padded  ")},
      {"Internet/Proxy", "Single", true, QStringLiteral("x")},
      {"Internet/Proxy", "Half", true, QStringLiteral("\"x")},
      {"Internet/Proxy", "NoEquals", false, {}},
      {"Internet/Proxy", "; comment", false, {}},
      {"Internet", "Proxy/HTTP", false, {}},
      {"Base", "Pricing", true, QStringLiteral("1")},
      {"Größe", "Text", true, QStringLiteral("Müller €")},
      {"", "stray", false, {}},
      {"Missing", "HTTP", false, {}},
  };
  for (const Case& c : cases) {
    // The preset text tells a miss from a hit on an empty value: Empty overwrites it with nothing,
    // NoEquals leaves it alone.
    QString v = QStringLiteral("untouched");
    EXPECT_EQ(ini.ReadValue(QString::fromUtf8(c.section), QString::fromUtf8(c.key), v), c.found)
        << c.section << "/" << c.key;
    EXPECT_EQ(v, c.found ? c.value : QStringLiteral("untouched")) << c.section << "/" << c.key;
  }
  EXPECT_EQ(ini.ReadString("Missing", "x", "dflt"), QStringLiteral("dflt"));
  // The repeated internet/proxy is not listed again, and the first spelling is the one reported.
  EXPECT_EQ(ini.ReadSections(), (QStringList{"Internet/Proxy", "Base", "Größe"}));
  EXPECT_EQ(ini.ReadSection("internet/proxy"), (QStringList{"HTTP", "Empty", "Quoted", "Single", "Half"}));
}

TEST_F(IniFileTest, WritesInPlaceAndKeepsEverythingElse) {
  const QString file = path("b.ini");
  ASSERT_TRUE(writeFile(file,
                        "; Kopf\r\n"
                        "[Path]\r\n"
                        "Data = ..\\Data\r\n"
                        "\r\n"
                        "[Settings]\r\n"
                        "NETWORK=0\r\n"));
  TIniFile ini(file);
  // The line is found in spite of the other case and keeps the spelling Data, but the blanks
  // around its equals sign are lost.
  EXPECT_TRUE(ini.WriteString("path", "DATA", "D:\\Kataloge\\Größe"));
  // A new key goes behind the last entry of its section and before the blank line that sets off
  // the next one.
  EXPECT_TRUE(ini.WriteString("Path", "User", "\\\\srv\\users"));
  // A new section goes to the end of the file after a blank line. The later writes to Settings
  // still land above it.
  EXPECT_TRUE(ini.WriteString("Neu/Sektion", "Leer", ""));
  // Reading strips one pair of quotes, so values with outer blanks or quotes of their own are
  // stored with an extra pair. Without it, the padding here and the quotes in the next value would
  // be gone after a reload.
  EXPECT_TRUE(ini.WriteString("Settings", "Padded", " a "));
  EXPECT_TRUE(ini.WriteString("Settings", "Quotes", "\"q\""));
  // A line break would cut the entry in two on the next read, so CR LF is stored as a single
  // blank.
  EXPECT_TRUE(ini.WriteString("Settings", "Lines", "a\r\nb"));
  EXPECT_EQ(readFile(file), QByteArray("; Kopf\r\n"
                                       "[Path]\r\n"
                                       "Data=D:\\Kataloge\\Gr\xF6\xDF"
                                       "e\r\n"
                                       "User=\\\\srv\\users\r\n"
                                       "\r\n"
                                       "[Settings]\r\n"
                                       "NETWORK=0\r\n"
                                       "Padded=\" a \"\r\n"
                                       "Quotes=\"\"q\"\"\r\n"
                                       "Lines=a b\r\n"
                                       "\r\n"
                                       "[Neu/Sektion]\r\n"
                                       "Leer=\r\n"));
  const TIniFile again(file);
  EXPECT_EQ(again.ReadString("Path", "Data", {}), QStringLiteral("D:\\Kataloge\\Größe"));
  EXPECT_EQ(again.ReadString("Settings", "Padded", {}), QStringLiteral(" a "));
  EXPECT_EQ(again.ReadString("Settings", "Quotes", {}), QStringLiteral("\"q\""));
  EXPECT_TRUE(again.ValueExists("Neu/Sektion", "Leer"));
}

TEST_F(IniFileTest, NewFileAndLineEndings) {
  const QString fresh = path("new.ini");
  // A missing file counts as readable and empty, in contrast to one that exists but cannot be
  // opened. The first write creates it with CR LF.
  TIniFile ini(fresh);
  EXPECT_TRUE(ini.Readable());
  EXPECT_FALSE(ini.ValueExists("Base", "x"));
  EXPECT_TRUE(ini.WriteString("Base", "x", "1"));
  EXPECT_EQ(readFile(fresh), QByteArray("[Base]\r\nx=1\r\n"));

  const QString unixFile = path("lf.ini");
  // The existing line end is taken over, so the new line ends in LF as well and the file does not
  // become mixed.
  ASSERT_TRUE(writeFile(unixFile, "[A]\nk=v\n"));
  TIniFile lf(unixFile);
  EXPECT_TRUE(lf.WriteString("A", "n", "w"));
  EXPECT_EQ(readFile(unixFile), QByteArray("[A]\nk=v\nn=w\n"));
}

TEST_F(IniFileTest, TextWindows1252CannotHoldTurnsTheFileIntoUtf16) {
  const QString file = path("u.ini");
  // The old value ä is there to show that existing text is converted too: its single byte E4 has
  // to become a UTF-16 unit along with the new line.
  ASSERT_TRUE(writeFile(file, "[A]\r\nk=\xE4\r\n"));
  TIniFile ini(file);
  EXPECT_TRUE(ini.WriteString("A", "name", QStringLiteral("Łódź")));
  const QByteArray bytes = readFile(file);
  // Windows-1252 has no Ł and no ź and would turn them into question marks. FF FE marks UTF-16
  // with the low byte first, and the next reader can recognise the encoding by it.
  ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
  const TIniFile again(file);
  EXPECT_EQ(again.ReadString("A", "name", {}), QStringLiteral("Łódź"));
  EXPECT_EQ(again.ReadString("A", "k", {}), QStringLiteral("ä"));
}

TEST_F(IniFileTest, Utf8FileWithMarkStaysUtf8) {
  const QString file = path("u8.ini");
  ASSERT_TRUE(writeFile(file, "\xEF\xBB\xBF[A]\r\nk=\xC3\xA4\r\n"));
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("A", "k", {}), QStringLiteral("ä"));
  // ö would fit Windows-1252 as well, but the mark settles the encoding, so the value is written
  // as C3 B6 and not as F6.
  EXPECT_TRUE(ini.WriteString("A", "k", QStringLiteral("ö")));
  EXPECT_EQ(readFile(file), QByteArray("\xEF\xBB\xBF[A]\r\nk=\xC3\xB6\r\n"));
}

TEST_F(IniFileTest, SeesChangesMadeByOthers) {
  const QString file = path("c.ini");
  ASSERT_TRUE(writeFile(file, "[A]\r\nk=1\r\n"));
  TIniFile ini(file);
  EXPECT_EQ(ini.ReadString("A", "k", {}), QStringLiteral("1"));
  // File times can be too coarse to tell two quick writes apart, so the value grows from 1 to 22
  // and the size changes with it.
  ASSERT_TRUE(writeFile(file, "[A]\r\nk=22\r\n"));  // other size
  EXPECT_EQ(ini.ReadString("A", "k", {}), QStringLiteral("22"));
  TIniFile other(file);
  EXPECT_TRUE(other.WriteString("A", "j", "x"));
  // The object last read the file before j was added. Writing back that older content would lose
  // j, so WriteString has to take in the current file first.
  EXPECT_TRUE(ini.WriteString("A", "k", "3"));
  const TIniFile check(file);
  EXPECT_EQ(check.ReadString("A", "j", {}), QStringLiteral("x"));
  EXPECT_EQ(check.ReadString("A", "k", {}), QStringLiteral("3"));
}

TEST_F(IniFileTest, UnreadableFileIsNeverWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const QString file = path("locked.ini");
  ASSERT_TRUE(writeFile(file, "[A]\r\nk=1\r\n"));
  // Write permission stays, so a plain overwrite would succeed. The write has to be refused
  // because the old content cannot be read and would be lost.
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
  TIniFile ini(file);
  EXPECT_FALSE(ini.Readable());
  EXPECT_FALSE(ini.WriteString("A", "k", "2"));
  // Read permission has to come back before the comparison, or readFile could not open the file.
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(readFile(file), QByteArray("[A]\r\nk=1\r\n"));
}

TEST_F(IniFileTest, WriteIntoMissingFolderFails) {
  // Writing creates a missing file but not the folders above it.
  TIniFile ini(path("no/such/folder/x.ini"));
  EXPECT_FALSE(ini.WriteString("A", "k", "1"));
}

TEST_F(IniFileTest, ParsedFromMemoryByTheSameRules) {
  const QByteArray text = "[Version]\nTYPE = DATA \nNote=\"  padded  \"\n[INFO]\nTEXTDE=Gr\xF6\xDF""e\nTEXTDE=second loses\n";
  // The same text is fed in as a string and in three byte forms. Its characters all lie within
  // Latin-1, so fromLatin1 yields the right string to derive the others from. In the UTF-16 form
  // size counts units of two bytes, and the mark FF FE fits what utf16 delivers on a little-endian
  // machine.
  const struct {
    const char* name;
    TIniFile ini;
    const char* umlautText;
  } cases[] = {
      {"text", TIniFile::FromText(QString::fromLatin1(text)), "Größe"},
      {"Windows-1252 bytes", TIniFile::FromBytes(text), "Größe"},
      {"UTF-8 bytes with mark", TIniFile::FromBytes("\xEF\xBB\xBF" + QString::fromLatin1(text).toUtf8()), "Größe"},
      {"UTF-16 bytes with mark",
       TIniFile::FromBytes(QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(QString::fromLatin1(text).utf16()),
                                                                  QString::fromLatin1(text).size() * 2)),
       "Größe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(c.ini.Readable());
    EXPECT_EQ(c.ini.FileName(), QString());
    EXPECT_EQ(c.ini.ReadString("version", "type", "-"), "DATA");
    EXPECT_EQ(c.ini.ReadString("VERSION", "Note", "-"), "  padded  ");
    // ReadSection lists a repeated key as often as it occurs, while ReadString answers with the
    // first one.
    EXPECT_EQ(c.ini.ReadSection("Info"), QStringList({"TEXTDE", "TEXTDE"}));
    EXPECT_EQ(c.ini.ReadString("INFO", "TEXTDE", "-"), QString::fromUtf8(c.umlautText));
  }
  // Nothing is written anywhere, not even into the current folder.
  TIniFile memory = TIniFile::FromText("[A]\nk=1\n");
  // The refused write must leave the parsed content alone too, so k still reads 1 afterwards.
  EXPECT_FALSE(memory.WriteString("A", "k", "2"));
  EXPECT_EQ(memory.ReadString("A", "k", "-"), "1");
  EXPECT_TRUE(TIniFile::FromText(QString()).ReadSections().isEmpty());
}

}  // namespace
