/*
 * Checks a registry kept as INI text, where a section name is the full path of a key and the lines
 * below it are its values. The same text is read from memory through FromBytes and from a file
 * through the constructor. Lookups ignore case, and a key also exists when only a section below it
 * is present.
 */
#include "foundation/settings/RegistryIni.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

const QByteArray kRegistry =
    "[HKLM\\SOFTWARE\\Korvane\\Catalogue\\12.0]\r\n"
    "Language=de\r\nInstallPath=C:\\Old\r\n"
    "[HKLM\\SOFTWARE\\Korvane\\Catalogue\\9.1\\Sub]\r\n"
    "X=1\r\n"
    "[hklm\\software\\korvane\\catalogue\\11.0]\r\n"
    "KDBPath=\r\n"
    "[HKLM\\SOFTWARE\\Korvane\\Catalogue\\12.0\\]\r\n"
    "Region=AT\r\n"
    "[HKLM\\SOFTWARE\\Other]\r\nA=B\r\n";

TEST(RegistryIni, SubKeysInFileOrderEachOnce) {
  const TRegistryIni lRegistry = TRegistryIni::FromBytes(kRegistry);
  // 12.0 has two sections but is listed once, 9.1 is known only through its Sub, and 11.0 is found
  // despite its lower-case path. Catalog gives nothing, as whole key parts are compared and not
  // prefixes.
  struct TCase {
    const char* Key;
    QStringList Names;
  } const lCases[] = {
      {"HKLM\\SOFTWARE\\Korvane\\Catalogue\\", {"12.0", "9.1", "11.0"}},
      {"hklm/software/korvane/catalogue", {"12.0", "9.1", "11.0"}},
      {"HKLM\\SOFTWARE", {"Korvane", "Other"}},
      {"HKLM\\SOFTWARE\\Korvane\\Catalogue\\9.1", {"Sub"}},
      {"HKLM\\SOFTWARE\\Korvane\\Catalogue\\12.0", {}},
      {"HKLM\\SOFTWARE\\Korvane\\Catalog", {}},
      {"", {}},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(c.Key);
    EXPECT_EQ(lRegistry.GetKeyNames(QString::fromLatin1(c.Key)), c.Names);
  }
  EXPECT_TRUE(lRegistry.KeyExists(QStringLiteral("HKLM\\SOFTWARE\\Korvane\\Catalogue")));
  EXPECT_TRUE(lRegistry.KeyExists(QStringLiteral("HKLM\\SOFTWARE\\Korvane\\Catalogue\\9.1")));
  EXPECT_FALSE(lRegistry.KeyExists(QStringLiteral("HKLM\\SOFTWARE\\Korvane\\Cat")));
}

TEST(RegistryIni, StringValues) {
  const TRegistryIni lRegistry = TRegistryIni::FromBytes(kRegistry);
  const QString lBase = QStringLiteral("HKLM\\SOFTWARE\\Korvane\\Catalogue\\");
  struct TCase {
    const char* Key;
    const char* Name;
    bool Found;
    const char* Value;
  } const lCases[] = {
      {"12.0", "Language", true, "de"},
      {"12.0", "InstallPath", true, "C:\\Old"},
      {"12.0", "language", true, "de"},
      {"11.0", "KDBPath", true, ""},
      {"11.0", "Language", false, "-"},
      {"10.0", "Language", false, "-"},
      // A second section of the same key adds its values.
      {"12.0", "Region", true, "AT"},
  };
  for (const TCase& c : lCases) {
    SCOPED_TRACE(std::string(c.Key) + " " + c.Name);
    // The dash shows whether the call wrote to the variable: a missing value leaves it alone,
    // whereas the empty KDBPath counts as found and replaces it with an empty text.
    QString lValue = QStringLiteral("-");
    EXPECT_EQ(lRegistry.ReadString(lBase + QString::fromLatin1(c.Key), QString::fromLatin1(c.Name), lValue),
              c.Found);
    EXPECT_EQ(lValue, QString::fromLatin1(c.Value));
  }
}

TEST(RegistryIni, MissingFileIsEmpty) {
  QTemporaryDir lDir;
  const TRegistryIni lRegistry(lDir.filePath(QStringLiteral("none.ini")));
  EXPECT_FALSE(lRegistry.KeyExists(QStringLiteral("HKLM\\SOFTWARE")));
  EXPECT_TRUE(lRegistry.GetKeyNames(QStringLiteral("HKLM")).isEmpty());
  ASSERT_TRUE(testsupport::writeFile(lDir.filePath(QStringLiteral("r.ini")), kRegistry));
  EXPECT_EQ(
      TRegistryIni(lDir.filePath(QStringLiteral("r.ini"))).GetKeyNames(QStringLiteral("HKLM\\SOFTWARE")),
      QStringList({"Korvane", "Other"}));
  // Only the end is compared, since the folder before it depends on the system.
  EXPECT_TRUE(TRegistryIni::DefaultFileName().endsWith(QStringLiteral("/Korvane/Registry.ini")));
}

}  // namespace
