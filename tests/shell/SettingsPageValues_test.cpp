// The settings of the dialog's pages over a store on scratch files: every
// key with its read default, the level it is written to and what an
// unchanged save writes back; the rules that tie values together.
#include "shell/SettingsPageValues.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

#include "TestSupport.h"
#include "foundation/settings/SettingsController.h"
#include "shell/InternetTransfer.h"

namespace {

const QString kDefaultEDIMail = QStringLiteral("edi.nord@korvane.example");
const QString kDefaultUploadURL = QStringLiteral("https://shop.korvane.example/upload");
// Given to Load as the locale's separator. Rows that store no DecimalSeparator expect this comma
// back, whatever locale the tests run under.
const QString kLocaleSeparator = QStringLiteral(",");
// Passed as the fallback when a key is read back, which tells a missing key from one stored as
// empty text. Both occur: RegionFix is expected missing after a save, EDIMailAdress is expected
// present and empty.
const QString kNotThere = QStringLiteral("<not there>");

// A user's XML file, an all users' INI file and the release's data settings.
class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }

  // Opens a new controller on the same three paths in vDir, so a second call in one test meets
  // whatever the user's files still hold; a test that needs a clean start removes them first. The
  // checks are EXPECT because gtest's ASSERT macros need a function returning void.
  std::unique_ptr<TLMRSettingsController> Store(const QByteArray& pDataSettings = QByteArray(),
                                                bool pWithAllUsers = true) {
    auto lStore = std::make_unique<TLMRSettingsController>();
    EXPECT_TRUE(lStore->AddIniFile(vDir.filePath("Userdata.XML"), shcUserdata, false));
    if (pWithAllUsers) {
      EXPECT_TRUE(lStore->AddIniFile(vDir.filePath("AllUsersData.ini"), shcAllUsersData, false));
    }
    // Written anew on each call and before the file is added, so data settings from an earlier
    // call, such as RegionFix=0, do not reach the next store.
    EXPECT_TRUE(testsupport::writeFile(vDir.filePath("DSettings.ini"), pDataSettings));
    EXPECT_TRUE(lStore->AddIniFile(vDir.filePath("DSettings.ini"), shcDataIni, true));
    return lStore;
  }

  // gtest builds a new fixture object per test, so each test starts with an empty folder, which is
  // deleted with the fixture.
  QTemporaryDir vDir;
};

// What the dialog does on OK when the user changed nothing.
bool SaveUnchanged(TLMRSettingsController& pStore) {
  // The eight groups are all loaded before the first one saves. No group can therefore read a
  // value that another has just written, which would hide a wrong read default.
  TSettingsCatalogValues lCatalog;
  TSettingsEDIFACTValues lEDIFACT;
  TSettingsBazaarUploadValues lUpload;
  TSettingsShoppingCartValues lCart;
  TSettingsArchiveValues lArchive;
  TSettingsImportExportValues lImportExport;
  TSettingsInternetValues lInternet;
  TSettingsUpdateValues lUpdates;
  // The flag stands for a network start. With false, a missing Catalog/VEXEL/OFF loads as "not
  // deactivated" and is saved as "0".
  lCatalog.Load(pStore, false);
  lEDIFACT.Load(pStore, kDefaultEDIMail);
  lUpload.Load(pStore, kDefaultUploadURL);
  lCart.Load(pStore);
  lArchive.Load(pStore);
  lImportExport.Load(pStore, kLocaleSeparator);
  lInternet.Load(pStore);
  lUpdates.Load(pStore);
  bool lResult = lEDIFACT.Save(pStore, kDefaultEDIMail);
  // The Save call stands left of &&, so it runs even when an earlier group has failed. With the
  // operands swapped, the first failure would skip the remaining saves, and their keys would look
  // unwritten.
  lResult = lUpload.Save(pStore, kDefaultUploadURL) && lResult;
  lResult = lCart.Save(pStore) && lResult;
  lResult = lCatalog.Save(pStore) && lResult;
  lResult = lImportExport.Save(pStore) && lResult;
  lResult = lInternet.Save(pStore) && lResult;
  lResult = lUpdates.Save(pStore) && lResult;
  return lArchive.Save(pStore) && lResult;
}

// Each row is a round trip of its own: empty user files, at most one planted value, a load and
// save of the eight groups, then a look at that one key. Keys other than the planted one are at
// their defaults, and some rows count on that, because groups check their values against each
// other.
TEST_F(SettingsStoreTest, EveryKeyReadsItsDefaultAndIsWrittenBackAtItsLevel) {
  constexpr TSettingsHookContent U = shcUserdata;
  constexpr TSettingsHookContent A = shcAllUsersData;
  // Both texts are optional because "missing" and "empty" are different states. A vStored of {}
  // plants nothing, while "" plants an empty value; a vSaved of {} demands that the key is absent
  // after the save, while "" demands that it is there and empty.
  struct Case {
    const char* vKey;
    TSettingsHookContent vLevel;
    std::optional<const char*> vStored;  // at vLevel; none: missing
    std::optional<const char*> vSaved;   // at vLevel after the save; none: not there
  };
  // Flags are normalised, so a stored "ja" returns as "1", whereas unknown choices such as
  // SendWith "Fax" or AddPosAsNew "7" must survive as they are. In the CSV row with divider ",",
  // the decimal separator is missing and reads as the locale's comma; the two collide and the
  // divider is saved as a tab. The archive path "/srv/Archiv" keeps its stored form without a
  // final slash because an unchanged folder is not written.
  const Case kCases[] = {
      // Catalogue.
      {"Catalog/VEXEL/OFF", U, {}, "0"},
      {"Catalog/VEXEL/OFF", U, "1", "1"},
      {"Catalog/UseDefaultTree", U, {}, "0"},
      {"Catalog/UseDefaultTree", U, "1", "1"},
      {"Catalog/Filter/UseManualFilterSettings", U, {}, "0"},
      {"Catalog/Filter/UseManualFilterSettings", U, "1", "1"},
      {"Catalog/HideHeader", U, {}, "0"},
      {"Catalog/HideHeader", U, "1", "1"},
      {"Catalog/HideHeader", U, "ja", "1"},
      {"Catalog/RepeatedZOptSelection", U, {}, "1"},
      {"Catalog/RepeatedZOptSelection", U, "0", "0"},
      {"Catalog/InternetAutoDetection", U, {}, "1"},
      {"Catalog/OfflineMode", U, {}, "0"},
      {"Localization/RegionFix", U, {}, {}},
      // EDIFACT: the address is empty while it is the organisation's.
      {"EDIFACT/EDIMailAdress", U, {}, ""},
      {"EDIFACT/EDIMailAdress", U, "", ""},
      {"EDIFACT/EDIMailAdress", U, "EDI.Nord@Korvane.Example", ""},
      {"EDIFACT/EDIMailAdress", U, "bestellung@kunde.example", "bestellung@kunde.example"},
      {"EDIFACT/SendWith", U, {}, "MAPI"},
      {"EDIFACT/SendWith", U, "MailTo", "MailTo"},
      {"EDIFACT/SendWith", U, "SMTP", "SMTP"},
      {"EDIFACT/SendWith", U, "Fax", "Fax"},
      {"EDIFACT/MailToOutlook2003", U, {}, "0"},
      {"EDIFACT/MailToOutlook2003", U, "1", "1"},
      {"EDIFACT/SMTPServer", U, {}, ""},
      {"EDIFACT/SMTPServer", U, "smtp.kunde.example", "smtp.kunde.example"},
      {"EDIFACT/SMTPPort", U, "587", "587"},
      {"EDIFACT/SMTPSenderMailAdress", U, {}, ""},
      {"EDIFACT/SMTPSenderMailAdress", U, "edi.nord@korvane.example", ""},
      {"EDIFACT/SMTPSenderMailAdress", U, "EDI.nord@korvane.example", "EDI.nord@korvane.example"},
      {"EDIFACT/SMTPUsername", U, "einkauf", "einkauf"},
      // Shop upload: letter case counts.
      {"ordering/xmlupload/uploadpath", U, {}, ""},
      {"ordering/xmlupload/uploadpath", U, "https://shop.korvane.example/upload", ""},
      {"ordering/xmlupload/uploadpath", U, "https://shop.korvane.example/Upload",
       "https://shop.korvane.example/Upload"},
      // Carts.
      {"ShoppingCarts/AddPosAsNew", U, {}, "1"},
      {"ShoppingCarts/AddPosAsNew", U, "0", "0"},
      {"ShoppingCarts/AddPosAsNew", U, "2", "2"},
      {"ShoppingCarts/AddPosAsNew", U, "7", "7"},
      {"ShoppingCarts/OptionalEDIChecks/ProjectNameIsNeeded", U, {}, "0"},
      {"ShoppingCarts/OptionalEDIChecks/ProjectNameIsNeeded", U, "ja", "1"},
      {"ShoppingCarts/OrderCartTemplate", U, {}, "DefaultCart"},
      {"ShoppingCarts/OfferCartTemplate", U, "Kompakt", "Kompakt"},
      {"ShoppingCarts/TemplateCartTemplate", U, {}, "DefaultCart"},
      // Archive: the folder is written only when changed.
      {"ordering/archivation/autoarchivation", U, {}, "0"},
      {"ordering/archivation/autoarchivation", U, "1", "1"},
      {"ordering/archivation/autooverwritetoarchive", U, {}, "0"},
      {"ordering/archivation/autooverwritetoarchive", U, "1", "1"},
      {"ordering/archivation/path", A, {}, {}},
      {"ordering/archivation/path", A, "/srv/Archiv", "/srv/Archiv"},
      // Import and export.
      {"ImportExport/Text/TextDelimiter", U, {}, ""},
      {"ImportExport/Text/TextDelimiter", U, "'", "'"},
      {"ImportExport/Text/FieldDivider", U, {}, "\t"},
      {"ImportExport/Text/FieldDivider", U, ";", ";"},
      {"ImportExport/Text/ShowHeader", U, {}, "1"},
      {"ImportExport/Text/ShowHeader", U, "0", "0"},
      {"ImportExport/Text/DecimalSeparator", U, {}, ","},
      {"ImportExport/Text/DecimalSeparator", U, ".", "."},
      {"ImportExport/CSV/TextDelimiter", U, {}, "\""},
      {"ImportExport/CSV/FieldDivider", U, {}, ";"},
      {"ImportExport/CSV/FieldDivider", U, "|", "|"},
      {"ImportExport/CSV/FieldDivider", U, ",", "\t"},  // equal to the decimal separator
      {"ImportExport/CSV/ShowHeader", U, {}, "1"},
      {"ImportExport/CSV/DecimalSeparator", U, {}, ","},
      // Internet: parsed as the transfer parses, written as host or host:port.
      {"Internet/Proxy/HTTP", U, {}, ""},
      {"Internet/Proxy/HTTP", U, "proxy.kunde.example:3128", "proxy.kunde.example:3128"},
      {"Internet/Proxy/HTTP", U, "proxy.kunde.example", "proxy.kunde.example"},
      {"Internet/Proxy/HTTP", U, "http://proxy.kunde.example:3128", "proxy.kunde.example:3128"},
      {"Internet/Proxy/HTTP", U, "proxy.kunde.example: 8080 ", "proxy.kunde.example:8080"},
      {"Internet/Proxy/HTTPS", U, "https://10.1.2.3", "10.1.2.3"},
      {"Internet/Proxy/WithLogin", U, {}, "0"},
      {"Internet/Proxy/WithLogin", U, "1", "1"},
      {"Internet/Proxy/SET", U, {}, "0"},
      {"Internet/Proxy/SET", U, "1", "0"},  // not read: no server, no own proxy
      // Updates, for all users.
      {"Catalog/Update/AlternateUpdatePath", A, {}, ""},
      {"Catalog/Update/AlternateUpdatePath", A, "/srv/updates/", "/srv/updates/"},
      {"Catalog/Update/DeleteAfterInstallation", A, {}, "1"},
      {"Catalog/Update/DeleteAfterInstallation", A, "0", "0"},
  };
  for (const Case& c : kCases) {
    const QString lKey = QString::fromLatin1(c.vKey);
    // The files of the previous row must go before Store opens them again, or its planted value
    // would count as stored here. On the first pass there is nothing to remove and the result is
    // ignored.
    QFile::remove(vDir.filePath("Userdata.XML"));
    QFile::remove(vDir.filePath("AllUsersData.ini"));
    auto lStore = Store();
    if (c.vStored) {
      // ASSERT, since a row whose value was not planted would test the default instead of the
      // stored text.
      ASSERT_TRUE(lStore->SetValue(lKey, QString::fromUtf8(*c.vStored), c.vLevel)) << c.vKey;
    }
    EXPECT_TRUE(SaveUnchanged(*lStore)) << c.vKey;
    const QString lExpected = c.vSaved ? QString::fromUtf8(*c.vSaved) : kNotThere;
    // Reads at the row's own level, so a save that went to the other level shows up as a missing
    // key.
    EXPECT_EQ(lStore->GetValueFrom(c.vLevel, lKey, kNotThere), lExpected)
        << c.vKey << " stored " << (c.vStored ? *c.vStored : "nothing");
  }
}

// Automatic detection wins over offline mode: "1"/"1" is automatic, and so is a missing detection
// key. Any other detection text tried here, "0" or "x", counts as off, and then offline mode "1"
// gives offline, and "0" or a missing key gives online.
TEST_F(SettingsStoreTest, TheInternetAccessListStandsForTwoKeys) {
  struct Case {
    const char* vAutoDetection;  // nullptr: missing
    const char* vOfflineMode;
    TInternetAccessMode vMode;
  };
  const Case kCases[] = {
      {nullptr, nullptr, iamAutomatic}, {"1", "1", iamAutomatic},
      {"0", "1", iamOffline},           {"0", "0", iamOnline},
      {"0", nullptr, iamOnline},        {"x", "1", iamOffline},
  };
  // Indexed by the enum's value, with the detection key first and the offline key second. This
  // needs automatic, online and offline to be numbered 0, 1 and 2; a new or moved mode must be
  // matched here.
  const char* const kSaved[][2] = {{"1", "0"}, {"0", "0"}, {"0", "1"}};  // by mode
  for (const Case& c : kCases) {
    QFile::remove(vDir.filePath("Userdata.XML"));
    auto lStore = Store();
    if (c.vAutoDetection) lStore->SetValue("Catalog/InternetAutoDetection", c.vAutoDetection, shcUserdata);
    if (c.vOfflineMode) lStore->SetValue("Catalog/OfflineMode", c.vOfflineMode, shcUserdata);
    TSettingsCatalogValues lValues;
    lValues.Load(*lStore, false);
    EXPECT_EQ(lValues.vInternetAccess, c.vMode) << c.vAutoDetection << "/" << c.vOfflineMode;
  }
  // The opposite direction, from mode to keys. The user's file is not removed between the passes,
  // so both keys have to be written for each mode; a key left out would still show the previous
  // mode's value.
  for (const TInternetAccessMode lMode : {iamAutomatic, iamOnline, iamOffline}) {
    auto lStore = Store();
    TSettingsCatalogValues lValues;
    lValues.vInternetAccess = lMode;
    ASSERT_TRUE(lValues.Save(*lStore));
    EXPECT_EQ(lStore->GetValueFrom(shcUserdata, "Catalog/InternetAutoDetection", kNotThere),
              kSaved[lMode][0]);
    EXPECT_EQ(lStore->GetValueFrom(shcUserdata, "Catalog/OfflineMode", kNotThere), kSaved[lMode][1]);
  }
}

TEST_F(SettingsStoreTest, CatalogueDefaultsThatDependOnTheInstallation) {
  // Configurators are off by default on a network start.
  auto lStore = Store();
  TSettingsCatalogValues lValues;
  // Catalog/VEXEL/OFF is not stored, so the flag alone decides the default. Loading into the same
  // object again must replace the result of the first load.
  lValues.Load(*lStore, true);
  EXPECT_TRUE(lValues.vVexelDeactivated);
  lValues.Load(*lStore, false);
  EXPECT_FALSE(lValues.vVexelDeactivated);
  // The banner box shows the opposite of HideHeader.
  lStore->SetValue("Catalog/HideHeader", "1", shcUserdata);
  // Loaded values are a snapshot, so the changed key is seen only after another Load.
  lValues.Load(*lStore, false);
  EXPECT_FALSE(lValues.vShowBanner);

  // The region is the user's only while the release's data settings say so.
  struct Case {
    const char* vDataSettings;
    const char* vUserValue;
    bool vSelectable;
  };
  // A missing RegionFix means the region is fixed. The user's own key is ignored in both
  // directions: "0" does not open the choice, and "1" does not close it when the data settings say
  // 0.
  const Case kCases[] = {
      {"", nullptr, false},
      {"[Localization]\r\nRegionFix=1\r\n", nullptr, false},
      {"[Localization]\r\nRegionFix=0\r\n", nullptr, true},
      {"", "0", false},  // only the data settings count
      {"[Localization]\r\nRegionFix=0\r\n", "1", true},
  };
  for (const Case& c : kCases) {
    // Releases the old store before its file is removed. The assignment below would not do that in
    // time, since it builds the new store first and drops the old one afterwards.
    lStore.reset();
    QFile::remove(vDir.filePath("Userdata.XML"));
    lStore = Store(c.vDataSettings);
    if (c.vUserValue) lStore->SetValue("Localization/RegionFix", c.vUserValue, shcUserdata);
    EXPECT_EQ(TSettingsCatalogValues::RegionSelectable(*lStore), c.vSelectable) << c.vDataSettings;
  }
}

// The stored pair "1" and "0" contradicts the rule, and Load settles it by turning overwriting on.
// SetAutoArchivation then carries the overwrite flag along both ways: off clears it, on sets it
// again.
TEST_F(SettingsStoreTest, AutomaticArchivingAlwaysOverwritesAndTheFolderIsComparedExactly) {
  auto lStore = Store();
  lStore->SetValue("ordering/archivation/autoarchivation", "1", shcUserdata);
  lStore->SetValue("ordering/archivation/autooverwritetoarchive", "0", shcUserdata);
  lStore->SetValue("ordering/archivation/path", "/srv/Archiv/", shcAllUsersData);
  TSettingsArchiveValues lValues;
  lValues.Load(*lStore);
  EXPECT_TRUE(lValues.vAutoArchivation);
  EXPECT_TRUE(lValues.vAutoOverwrite);
  lValues.SetAutoArchivation(false);
  EXPECT_FALSE(lValues.vAutoOverwrite);
  lValues.SetAutoArchivation(true);
  EXPECT_TRUE(lValues.vAutoOverwrite);

  struct Case {
    const char* vTyped;
    const char* vSaved;
  };
  const Case kCases[] = {
      {"/srv/Archiv/", "/srv/Archiv/"},   // unchanged: not written
      {"/srv/archiv/", "/srv/archiv/"},   // another folder on this file system
      {"/srv/Archiv2", "/srv/Archiv2/"},  // with its delimiter
      {"", ""},                           // archive switched off
  };
  for (const Case& c : kCases) {
    // Puts the folder back, because the previous case left a marker or its own path in the store.
    // Load then takes "/srv/Archiv/" as both the shown and the original path.
    lStore->SetValue("ordering/archivation/path", "/srv/Archiv/", shcAllUsersData);
    lValues.Load(*lStore);
    EXPECT_EQ(lValues.vPath, "/srv/Archiv/");
    lValues.vPath = QString::fromLatin1(c.vTyped);
    // Planted after Load, so the save still compares with "/srv/Archiv/" but any write replaces
    // the marker. Without it, writing an unchanged folder could not be told from not writing it.
    lStore->SetValue("ordering/archivation/path", "marker", shcAllUsersData);
    ASSERT_TRUE(lValues.Save(*lStore));
    // The first case types the loaded path, so "marker" must remain. "/srv/Archiv2" differs from
    // "/srv/Archiv/" and is expected as "/srv/Archiv2/", while the empty path stays empty and gets
    // no delimiter.
    const QString lExpected = lValues.vPath == lValues.vOrigPath ? "marker" : QString::fromLatin1(c.vSaved);
    EXPECT_EQ(lStore->GetValueFrom(shcAllUsersData, "ordering/archivation/path", kNotThere), lExpected)
        << c.vTyped;
  }
  // A folder stored without delimiter is shown with one.
  lStore->SetValue("ordering/archivation/path", "/srv/Archiv", shcAllUsersData);
  lValues.Load(*lStore);
  EXPECT_EQ(lValues.vPath, "/srv/Archiv/");
  // A trailing backslash already counts as a delimiter, so no slash is added after it.
  EXPECT_EQ(TSettingsArchiveValues::WithPathDelimiter("D:\\Archiv\\"), "D:\\Archiv\\");
}

TEST(SettingsImportExportTest, FieldDividerAndDecimalSeparatorStayApart) {
  // The given separator comes first, followed by whichever of "." and "," it is not. Two entries
  // result for a comma or a point, three for anything else, without duplicates.
  EXPECT_EQ(TSettingsImportExportValues::DecimalSeparatorChoices(","), QStringList({",", "."}));
  EXPECT_EQ(TSettingsImportExportValues::DecimalSeparatorChoices("."), QStringList({".", ","}));
  EXPECT_EQ(TSettingsImportExportValues::DecimalSeparatorChoices("'"), QStringList({"'", ".", ","}));

  struct Case {
    const char* vDivider;
    const char* vDecimal;
    bool vDividerChanged;
    const char* vLocale;
    bool vConflict;
    const char* vNewDivider;
    const char* vNewDecimal;
  };
  // vDividerChanged names the side that gives way: true moves the divider, false the decimal
  // separator. With "," on both sides, false and locale ",", the choices are "," and ".", so the
  // decimal separator becomes "."; with locale "." and two points it becomes ",".
  const Case kCases[] = {
      {";", ",", true, ",", false, ";", ","},
      {",", ",", true, ",", true, "\t", ","},  // the divider just chosen goes back to the tab
      {",", ",", false, ",", true, ",", "."},  // the decimal separator to its second choice
      {".", ".", false, ".", true, ".", ","},
      {"\t", "\t", true, ",", true, "\t", "\t"},  // nothing better to offer for the divider
  };
  for (const Case& c : kCases) {
    TSettingsTextFormatValues lGroup;
    lGroup.vFieldDivider = QString::fromLatin1(c.vDivider);
    lGroup.vDecimalSeparator = QString::fromLatin1(c.vDecimal);
    // Changes lGroup in place and returns whether the two were equal on entry. True does not
    // promise that they differ afterwards: two tabs stay two tabs, as the divider's fallback is
    // the tab itself.
    EXPECT_EQ(TSettingsImportExportValues::ResolveSeparatorConflict(lGroup, c.vDividerChanged,
                                                                    QString::fromLatin1(c.vLocale)),
              c.vConflict);
    EXPECT_EQ(lGroup.vFieldDivider, QString::fromLatin1(c.vNewDivider));
    EXPECT_EQ(lGroup.vDecimalSeparator, QString::fromLatin1(c.vNewDecimal));
  }
}

// Both parts are trimmed before they are judged. An empty port or "0" leaves the host alone, and
// without a host the result is empty even if a port was typed.
TEST(SettingsInternetTest, ProxyTextIsHostOrHostAndPort) {
  struct Case {
    const char* vServer;
    const char* vPort;
    const char* vText;
  };
  const Case kCases[] = {
      {"proxy.kunde.example", "3128", "proxy.kunde.example:3128"},
      {" proxy.kunde.example ", " 3128 ", "proxy.kunde.example:3128"},
      {"proxy.kunde.example", "", "proxy.kunde.example"},
      {"proxy.kunde.example", "0", "proxy.kunde.example"},
      {"", "3128", ""},
      {"   ", "", ""},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(
        TSettingsInternetValues::ProxyText(QString::fromLatin1(c.vServer), QString::fromLatin1(c.vPort)),
        QString::fromLatin1(c.vText))
        << c.vServer << "/" << c.vPort;
}

TEST(SettingsInternetTest, AHeldProxyPasswordSurvivesOnlyAnUnchangedSave) {
  struct Case {
    const char* vWhat;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*vChange)(TSettingsInternetValues&);
    bool vKept;
  };
  const Case kCases[] = {
      {"nothing", [](TSettingsInternetValues&) {}, true},
      {"HTTP server", [](TSettingsInternetValues& v) { v.vHTTPServer = "proxy2.kunde.example"; }, false},
      {"HTTPS port", [](TSettingsInternetValues& v) { v.vHTTPSPort = "3129"; }, false},
      {"login flag", [](TSettingsInternetValues& v) { v.vWithLogin = false; }, false},
  };
  for (const Case& c : kCases) {
    TProxyData lProxy;
    lProxy.Load("proxy.kunde.example:3128", "proxy.kunde.example:3128", true);
    lProxy.Login = "einkauf";
    lProxy.Password = "geheim";
    lProxy.PWDSet = true;
    TSettingsInternetValues lValues;
    lValues.TakeServers(lProxy);
    // Matches the true given to lProxy.Load, so the "nothing" row applies values equal to what
    // lProxy holds. The "login flag" row then differs in this one field.
    lValues.vWithLogin = true;
    c.vChange(lValues);
    lValues.ApplyTo(lProxy);
    // ApplyTo compares the edited values with the held ones. One difference is enough to drop the
    // password, and the text itself has to be emptied along with its flag.
    EXPECT_EQ(lProxy.PWDSet, c.vKept) << c.vWhat;
    EXPECT_EQ(lProxy.Password, c.vKept ? "geheim" : "") << c.vWhat;
  }
}

TEST_F(SettingsStoreTest, AStoreThatDoesNotTakeAValueFailsTheSave) {
  auto lStore = Store(QByteArray(), false);  // no all users' settings
  TSettingsUpdateValues lUpdates;
  lUpdates.Load(*lStore);
  // Both update values belong to the all users' level, which this store lacks, so the save has
  // nowhere to put them.
  EXPECT_FALSE(lUpdates.Save(*lStore));
  TSettingsArchiveValues lArchive;
  lArchive.Load(*lStore);
  EXPECT_TRUE(lArchive.Save(*lStore));  // the folder is unchanged: nothing for all users
  // Now the folder differs from the loaded one, so the save must write to the missing level and
  // report failure.
  lArchive.vPath = "/srv/Archiv/";
  EXPECT_FALSE(lArchive.Save(*lStore));
  // The user's values were still written.
  EXPECT_EQ(lStore->GetValueFrom(shcUserdata, "ordering/archivation/autoarchivation", kNotThere), "0");
}

TEST_F(SettingsStoreTest, ATabAsFieldDividerSurvivesTheUsersFile) {
  {
    // The inner scope ends the first store before the second opens the file, so the values read
    // below come from disk and not from the first store's memory.
    auto lStore = Store();
    TSettingsImportExportValues lValues;
    lValues.Load(*lStore, kLocaleSeparator);
    lValues.vCSV.vFieldDivider = TSettingsImportExportValues::kTab;
    ASSERT_TRUE(lValues.Save(*lStore));
    ASSERT_TRUE(lStore->FlushSettings());
  }
  auto lStore = Store();
  TSettingsImportExportValues lValues;
  lValues.Load(*lStore, kLocaleSeparator);
  // The proof lies here: the CSV divider would default to ";", so a tab must have come from the
  // file. The text group's divider has the tab as its default as well.
  EXPECT_EQ(lValues.vCSV.vFieldDivider, "\t");
  EXPECT_EQ(lValues.vText.vFieldDivider, "\t");
}

}  // namespace
