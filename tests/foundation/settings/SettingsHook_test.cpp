/*
 * Exercises three settings stores that answer slash-separated key paths: one backed by XML, one by
 * an INI file and one held in memory. The tests with files share a fixture with a temporary
 * folder, so a store can be filled, dropped and reopened on the same path to see what really
 * reached the disk. The XML store collects changes and writes them on Flush or when it is freed,
 * while the INI store puts them into the file without a flush. That is why many XML tests keep the
 * first hook in an inner block and open the second one after it has closed.
 */
#include "foundation/settings/SettingsHook.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

class SettingsHookTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps gtest from running the test body, so no test works on a path in
  // a folder that was not created.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  // The name may hold subfolders. Nothing is created here, which lets a test name a file that must
  // not exist yet.
  QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
  QTemporaryDir dir;
};

// ------------------------------------------------------------------ XML

TEST_F(SettingsHookTest, XmlWritesNestedElementsAndEntryIds) {
  const QString file = path("Settings/Userdata.XML");
  {
    // The second argument is the read-only switch. With false the hook accepts a missing file and
    // still reports itself as loaded.
    TSettingsHookXML hook(file, false, shcUserdata);
    EXPECT_TRUE(hook.Loaded());
    // The part 3 starts with a digit, which XML forbids for element names, so it is stored as an
    // entry element with the ID 3, while Customerlist and DeliveryAddress become elements of their
    // own.
    EXPECT_TRUE(hook.SetValue("Customerlist/3/DeliveryAddress", "company"));
    EXPECT_TRUE(hook.SetValue("Localization/Region", "DE"));
    EXPECT_TRUE(hook.SetValue("Customerlist/K 100/Contact", "Frau Müller"));
    EXPECT_FALSE(QFileInfo::exists(file));  // written on flush
    EXPECT_TRUE(hook.Flush());
  }
  const QString xml = QString::fromUtf8(readFile(file));
  EXPECT_TRUE(xml.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")))
      << xml.toStdString();
  // User is not part of any key: with no file to take a root from, the hook supplies it.
  EXPECT_TRUE(xml.contains(QStringLiteral("<User>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<entry ID=\"3\">"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<DeliveryAddress>company</DeliveryAddress>")));
  // A part that is no element name must not make the file unreadable.
  EXPECT_TRUE(xml.contains(QStringLiteral("<entry ID=\"K 100\">"))) << xml.toStdString();

  // The new hook has only the file to go by, and the keys below come in other letter case, so both
  // the saved content and the matching are tested.
  TSettingsHookXML again(file, true, shcUserdata);
  ASSERT_TRUE(again.Loaded());
  EXPECT_EQ(again.GetValue("customerlist/3/deliveryaddress"), QStringLiteral("company"));
  EXPECT_EQ(again.GetValue("Customerlist/K 100/Contact"), QStringLiteral("Frau Müller"));
  EXPECT_EQ(again.GetValue("LOCALIZATION/REGION"), QStringLiteral("DE"));
}

TEST_F(SettingsHookTest, XmlElementNamedByDigitIsReadAndWrittenBackAsEntry) {
  const QString file = path("u.xml");
  // An element named 1 is not well-formed XML, and a strict parser would reject the whole
  // document. The reader has to accept it and treat it like an entry with the ID 1.
  ASSERT_TRUE(writeFile(file,
                        "<?xml version=\"1.0\"?><Root><Customerlist><1><Contact>Max</Contact></1>"
                        "</Customerlist></Root>"));
  {
    // No value is set here, yet the file changes: having read the digit element is reason enough
    // for the hook to write the entry form when it is freed.
    TSettingsHookXML hook(file, false, shcUserdata);
    EXPECT_EQ(hook.GetValue("Customerlist/1/Contact"), QStringLiteral("Max"));
  }  // freed: flushes
  const QString xml = QString::fromUtf8(readFile(file));
  EXPECT_TRUE(xml.contains(QStringLiteral("<entry ID=\"1\">"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<Root>")));  // the root keeps its name
}

TEST_F(SettingsHookTest, XmlReadIgnoresCaseWhileWriteKeepsIt) {
  const QString file = path("u.xml");
  ASSERT_TRUE(writeFile(file, "<User><Pricing><Region>DE</Region></Pricing></User>"));
  TSettingsHookXML hook(file, false, shcUserdata);
  // The flag starts at the opposite of the expected answer, so a call that left it alone would
  // fail the check.
  bool found = false;
  EXPECT_EQ(hook.GetValue("pricing/REGION", "x", found), QStringLiteral("DE"));
  EXPECT_TRUE(found);
  // Writing compares case exactly. The lower-case path matches no existing element, so a second
  // branch with AT is added beside Pricing/Region, and the next call changes the old element from
  // DE to CH.
  EXPECT_TRUE(hook.SetValue("pricing/region", "AT"));
  EXPECT_TRUE(hook.SetValue("Pricing/Region", "CH"));
  EXPECT_TRUE(hook.Flush());
  const QString xml = QString::fromUtf8(readFile(file));
  EXPECT_TRUE(xml.contains(QStringLiteral("<pricing>"))) << xml.toStdString();
  EXPECT_TRUE(xml.contains(QStringLiteral("<region>AT</region>")));
  EXPECT_TRUE(xml.contains(QStringLiteral("<Region>CH</Region>")));
  // The first element found for a key stays the indexed one.
  EXPECT_EQ(hook.GetValue("PRICING/REGION"), QStringLiteral("CH"));
}

TEST_F(SettingsHookTest, XmlEmptyValueIsFoundUntilReload) {
  const QString file = path("u.xml");
  {
    TSettingsHookXML hook(file, false, shcUserdataSW);
    // Within one hook an empty string is a value and beats the default. After a reload the same
    // key counts as not found, and dflt comes back.
    EXPECT_TRUE(hook.SetValue("A/Empty", ""));
    bool found = false;
    EXPECT_EQ(hook.GetValue("A/Empty", "dflt", found), QString());
    EXPECT_TRUE(found);
  }
  TSettingsHookXML again(file, false, shcUserdataSW);
  bool found = true;
  EXPECT_EQ(again.GetValue("A/Empty", "dflt", found), QStringLiteral("dflt"));
  EXPECT_FALSE(found);
}

TEST_F(SettingsHookTest, XmlValueOfBlanksOnlySurvivesReload) {
  // A tab as field divider is a value; the layout between elements is not.
  const QString file = path("u.xml");
  {
    TSettingsHookXML hook(file, false, shcUserdata);
    // Dropping text made of blanks while parsing would leave these two elements empty, and an
    // empty element falls back to the default after a reload, as the test above shows.
    EXPECT_TRUE(hook.SetValue("ImportExport/CSV/FieldDivider", "\t"));
    EXPECT_TRUE(hook.SetValue("ImportExport/CSV/TextDelimiter", " "));
    EXPECT_TRUE(hook.SetValue("ImportExport/CSV/ShowHeader", "1"));
  }
  TSettingsHookXML again(file, false, shcUserdata);
  bool found = false;
  EXPECT_EQ(again.GetValue("ImportExport/CSV/FieldDivider", "dflt", found), QStringLiteral("\t"));
  EXPECT_TRUE(found);
  EXPECT_EQ(again.GetValue("ImportExport/CSV/TextDelimiter", "dflt"), QStringLiteral(" "));
  EXPECT_EQ(again.GetValue("ImportExport/CSV/ShowHeader", "dflt"), QStringLiteral("1"));
  // The elements that hold others are no values.
  EXPECT_EQ(again.GetValue("ImportExport/CSV", "dflt", found), QStringLiteral("dflt"));
  // The flag is still true from the FieldDivider lookup, so GetValue has to reset it for an
  // element that holds others.
  EXPECT_FALSE(found);
}

TEST_F(SettingsHookTest, XmlReadOnlyOnMissingFileAnswersNothingAndCreatesNothing) {
  const QString file = path("sub/missing.xml");
  {
    TSettingsHookXML hook(file, true, shcUserdata);
    EXPECT_EQ(hook.GetValue("A/B", "d"), QStringLiteral("d"));
    EXPECT_FALSE(hook.SetValue("A/B", "x"));
    // The refused SetValue leaves nothing to write, so Flush counts as a success, unlike in the
    // next test, where the file could not be parsed.
    EXPECT_TRUE(hook.Flush());
  }
  EXPECT_FALSE(QFileInfo::exists(file));
  EXPECT_FALSE(QFileInfo::exists(path("sub")));
}

TEST_F(SettingsHookTest, XmlThatFailedToParseIsNeverOverwritten) {
  const QString file = path("Userdata.XML");
  // The text breaks off inside a closing tag, after a complete Region element. A lenient reader
  // could still pick up DE, but the hook must answer the default instead.
  const QByteArray broken = "<User><Pricing><Region>DE</Region></Pric";
  ASSERT_TRUE(writeFile(file, broken));
  {
    TSettingsHookXML hook(file, false, shcUserdata);
    EXPECT_FALSE(hook.Loaded());
    EXPECT_FALSE(hook.SetValue("Pricing/Region", "AT"));
    EXPECT_EQ(hook.GetValue("Pricing/Region", "d"), QStringLiteral("d"));
    // The failure is reported, and the bytes are compared here and again after the block because
    // freeing the hook is a second occasion to write.
    EXPECT_FALSE(hook.Flush());
    EXPECT_EQ(readFile(file), broken);
  }  // freeing must not write either
  EXPECT_EQ(readFile(file), broken);
}

TEST_F(SettingsHookTest, XmlDeclaredWindows1252IsDecoded) {
  const QString file = path("ansi.xml");
  // Byte 80 is the euro sign in Windows-1252 but a control character in ISO 8859-1, so it tells
  // the two apart. The literal is split after DF because the hex escape would otherwise swallow
  // the e.
  ASSERT_TRUE(writeFile(file,
                        "<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
                        "<User><Address><Street>Hauptstra\xDF"
                        "e \x80</Street></Address></User>"));
  {
    // The value is only read, but the other encoding is reason enough to rewrite the file when the
    // hook is freed.
    TSettingsHookXML hook(file, false, shcUserdata);
    EXPECT_EQ(hook.GetValue("Address/Street"), QStringLiteral("Hauptstraße €"));
  }
  // Written back as UTF-8 with a matching declaration.
  const QByteArray bytes = readFile(file);
  // Declaration and bytes have to change together: C3 9F under a windows-1252 declaration would be
  // read back as two characters instead of ß.
  EXPECT_TRUE(bytes.contains("encoding=\"UTF-8\""));
  EXPECT_TRUE(
      bytes.contains("Hauptstra\xC3\x9F"
                     "e \xE2\x82\xAC"));
  TSettingsHookXML again(file, true, shcUserdata);
  EXPECT_EQ(again.GetValue("Address/Street"), QStringLiteral("Hauptstraße €"));
}

// ------------------------------------------------------------------ INI

TEST_F(SettingsHookTest, IniMapsKeyPathsToSections) {
  const QString file = path("AllUsersData.ini");
  ASSERT_TRUE(writeFile(file,
                        "[Base]\r\nPricing=1\r\n"
                        "[Internet/Proxy]\r\nHTTP=proxy:8080\r\nHTTPS=\r\n"
                        "[Localization]\r\nRegion=Gro\xDF\r\n"));
  TSettingsHookINI hook(file, false, shcAllUsersData);
  ASSERT_TRUE(hook.Loaded());
  struct Case {
    const char* key;
    bool found;
    QString value;
  };
  // The last part of a key names the value and the parts before it the section, so
  // Internet/Proxy/HTTP is HTTP in [Internet/Proxy]. A key of one part belongs to [Base].
  // Internet/Proxy alone means the value Proxy in [Internet] and is not found, although a section
  // of that name exists. The empty HTTPS counts as found.
  const Case cases[] = {
      {"Pricing", true, "1"},
      {"Internet/Proxy/HTTP", true, "proxy:8080"},
      {"Internet/Proxy/HTTPS", true, ""},
      {"internet/proxy/http", true, "proxy:8080"},
      {"Localization/Region", true, QStringLiteral("Groß")},
      {"Internet/Proxy", false, "dflt"},
      {"Proxy/HTTP", false, "dflt"},
  };
  for (const Case& c : cases) {
    // Starting from the wrong answer proves that GetValue sets the flag for hits and misses alike.
    bool found = !c.found;
    EXPECT_EQ(hook.GetValue(c.key, "dflt", found), c.value) << c.key;
    EXPECT_EQ(found, c.found) << c.key;
  }

  // The section Catalog/Update does not exist yet and is added, while Pricing replaces its line in
  // [Base] at the top of the file.
  EXPECT_TRUE(hook.SetValue("Catalog/Update/AlternateUpdatePath", "/srv/Aktualisierung/Größe"));
  EXPECT_TRUE(hook.SetValue("Pricing", "0"));
  const QByteArray bytes = readFile(file);
  EXPECT_TRUE(
      bytes.contains("[Catalog/Update]\r\nAlternateUpdatePath=/srv/Aktualisierung/Gr\xF6\xDF"
                     "e\r\n"));
  EXPECT_TRUE(bytes.startsWith("[Base]\r\nPricing=0\r\n"));
}

TEST_F(SettingsHookTest, IniOpening) {
  // Writable on a missing file: folder and empty file are created.
  const QString created = path("new/folder/AllUsersData.ini");
  {
    TSettingsHookINI hook(created, false, shcAllUsersData);
    EXPECT_TRUE(hook.Loaded());
    EXPECT_TRUE(QFileInfo::exists(created));
    EXPECT_TRUE(hook.SetValue("A/B", "1"));
    EXPECT_TRUE(hook.Flush());
  }
  EXPECT_EQ(readFile(created), QByteArray("[A]\r\nB=1\r\n"));

  // Read-only on a missing file: not loaded, nothing created.
  const QString missing = path("ro/DSettings.ini");
  // An unloaded hook can still be asked: the lookup answers the default passed in.
  TSettingsHookINI ro(missing, true, shcDataIni);
  EXPECT_FALSE(ro.Loaded());
  EXPECT_EQ(ro.GetValue("A/B", "d"), QStringLiteral("d"));
  EXPECT_FALSE(QFileInfo::exists(path("ro")));

  // Read-only on an existing file: reads, never writes.
  const QString existing = path("PSettings.ini");
  ASSERT_TRUE(writeFile(existing, "[A]\r\nB=2\r\n"));
  TSettingsHookINI ro2(existing, true, shcSoftwareIni);
  EXPECT_TRUE(ro2.Loaded());
  EXPECT_EQ(ro2.GetValue("A/B"), QStringLiteral("2"));
  EXPECT_FALSE(ro2.SetValue("A/B", "3"));
  EXPECT_EQ(readFile(existing), QByteArray("[A]\r\nB=2\r\n"));
}

// ------------------------------------------------------------------ memory

TEST(SettingsHookMemory, KeepsValuesByKeyWithoutRegardToCase) {
  TSettingsHookMemory hook(shcPrivate);
  EXPECT_TRUE(hook.Loaded());
  EXPECT_FALSE(hook.ReadOnly());
  bool found = true;
  EXPECT_EQ(hook.GetValue("A/B", "d", found), QStringLiteral("d"));
  EXPECT_FALSE(found);
  EXPECT_TRUE(hook.SetValue("A/B", "1"));
  // The key differs only in case, so 2 replaces 1. The XML hook would add a second element here.
  EXPECT_TRUE(hook.SetValue("a/b", "2"));
  // The equals sign would split the key in a list of name=value lines. It has to be kept whole for
  // x=y to find 3.
  EXPECT_TRUE(hook.SetValue("X=Y", "3"));
  EXPECT_EQ(hook.GetValue("A/B"), QStringLiteral("2"));
  EXPECT_EQ(hook.GetValue("x=y"), QStringLiteral("3"));
  EXPECT_TRUE(hook.Flush());
}

}  // namespace
