/*
 * Drives the application's root controller through its program start-up and data start-up and then
 * checks what the parts it owns have loaded, stored and reported. The fixtures build on each
 * other: a scratch folder with a mount table, then either a small hand-written installation or a
 * freshly generated demo one. A test changes files, environment or mount table first, creates the
 * controller, calls InitSW, sets the release and, for the demo, runs the data initialisation. Log
 * file, proxy data, help file, converter settings and Trimlib folder are shared by the whole
 * process, so tests that touch them also reset them. Results are read from the log, the settings
 * layers, the written files and the callbacks.
 */
#include "foundation/root/LMRBaseDataController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "LogCapture.h"
#include "ScratchBaseDataController.h"
#include "TestServers.h"
#include "TestSupport.h"
#include "articles/ConfiguratorController.h"
#include "articles/CryptEngineLMR.h"
#include "articles/IPCConfiguratorController.h"
#include "articles/LMRCountryCurrencyController.h"
#include "articles/LMRMetalFactorController.h"
#include "articles/LMRPricingController.h"
#include "articles/PMDMixer.h"
#include "articles/PartNoPMDDataLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/TrimlibHook.h"
#include "articles/XDSAnalyzer.h"
#include "catalog/grid/PartNoDataViewDefinition.h"
#include "catalog/pages/LMRDataExportController.h"
#include "catalog/tree/LMRTreeData.h"
#include "customers/CustomerDataController.h"
#include "customers/KorvaneContactPartnerController.h"
#include "customers/StateListLoaderLMR.h"
#include "foundation/catalog/CatalogValidityController.h"
#include "foundation/catalog/MenueData.h"
#include "foundation/catalog/TreeListViews.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"
#include "foundation/db/LMRDBHeader.h"
#include "foundation/db/URLController.h"
#include "foundation/files/HelpController.h"
#include "foundation/files/LMRDataController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/settings/DeploymentSettings.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/values/WindowsInfo.h"
#include "shell/InternetTransfer.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

using TTestBaseDataController = TScratchBaseDataController;

// A scratch folder stands in for the machine: its special folders and a
// mount table with the local disk only.
class ScratchMachineTest : public ::testing::Test {
 protected:
  // Derived fixtures call this first, because their own paths start from root.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Paths are compared as text and matched against mount points, so links in the temporary path
    // are resolved once here. The trailing slash lets the tests append names directly.
    root = QFileInfo(dir.path()).canonicalFilePath() + QLatin1Char('/');
    special.vLocalAppData = root + "local/";
    special.vCommonAppData = root + "common/";
    special.vUserName = "tester";
    // The table is an ordinary file in the format of the Linux mount list. Tests rewrite it before
    // they create a controller to turn the same folder into a network share or a DVD.
    mounts = root + "mounts";
    ASSERT_TRUE(writeFile(mounts, "/dev/sda1 / ext4 rw 0 0\n"));
  }

  // As a member of the base fixture it is destroyed after the members of the derived ones, so a
  // controller kept there ends while its folders still exist.
  QTemporaryDir dir;
  QString root;
  QString mounts;
  TLMRSpecialFolders special;
};

// A small program installation: program folder, release R1, user folders.
class BaseDataControllerTest : public ScratchMachineTest {
 protected:
  // Writes the least that InitSW accepts: path settings, one grid definition and the data folder.
  // PSettings.ini is left out on purpose, and tests that need it write it themselves.
  void SetUp() override {
    ScratchMachineTest::SetUp();
    program = root + "Program/";
    // The entries are relative to the program folder and use backslashes: "..\Data" below
    // root/Program/ ends up as root/Data/.
    ASSERT_TRUE(writeFile(program + "Settings/PathSettings.ini",
                          "[Path]\r\nData=..\\Data\r\nUser=..\\Users\r\nAllUsers=..\\AllUsers\r\n"));
    ASSERT_TRUE(writeFile(program + "Settings/CatalogGridDef/Default.XML",
                          "<griddef><id>Default</id><column tag=\"PartNo\"/></griddef>"));
    ASSERT_TRUE(QDir().mkpath(root + "Data/R1"));
  }

  // Each call gives a new, uninitialised controller that the caller owns. It gets the path of the
  // mount table, so a change to that file has to come before the call.
  std::unique_ptr<TTestBaseDataController> Make() {
    return TLMRBaseDataController::Create<TTestBaseDataController>(special, mounts);
  }

  QString program;
};

// The first half succeeds without a PSettings.ini; the second half adds one but takes the data
// folder away and must fail. That separates what InitSW requires from what it merely uses.
TEST_F(BaseDataControllerTest, InitSWNeedsPathsButNotProgramSettings) {
  TLogCapture log;
  {
    auto c = Make();
    EXPECT_TRUE(c->InitSW(program, false));
    EXPECT_TRUE(log.Has("SYSLOG Start Local"));
    // The user's program settings are writable from the start.
    ASSERT_NE(c->SettingsController()->GetHook(shcUserdataSW), nullptr);
    EXPECT_TRUE(c->SettingsController()->SetValue("Catalog/Test", "1", shcUserdataSW));
  }
  // Looked for after the controller is gone, so the test holds whether the value is written at
  // once or at the end.
  EXPECT_TRUE(QFileInfo::exists(root + "Users/tester/Userdata.XML"));

  // Without the data folder the paths are incomplete, even with program settings.
  ASSERT_TRUE(writeFile(program + "Settings/PSettings.ini", "[Localization]\r\nGUILanguage=EN\r\n"));
  ASSERT_TRUE(QDir(root + "Data").removeRecursively());
  // Drops the lines of the successful start. Otherwise its SYSLOG entries would break the check
  // below that a failed start writes no log header.
  log.Clear();
  auto c = Make();
  EXPECT_FALSE(c->InitSW(program, false));
  EXPECT_FALSE(log.HasStart("SYSLOG"));
}

// The definition is stored under the id "Default" and found as "default", so the lookup ignores
// case. With the folder gone InitSW returns false and the list stays empty.
TEST_F(BaseDataControllerTest, InitSWNeedsTheProgramsGridDefinitions) {
  {
    auto c = Make();
    ASSERT_TRUE(c->InitSW(program, false));
    ASSERT_EQ(c->LMRGridDefinitions()->Count(), 1);
    EXPECT_EQ(c->LMRGridDefinitions()->GetLMRViewDefinitionByName("default")->ColCount(), 1);
  }
  ASSERT_TRUE(QDir(program + "Settings/CatalogGridDef").removeRecursively());
  auto c = Make();
  EXPECT_FALSE(c->InitSW(program, false));
  EXPECT_EQ(c->LMRGridDefinitions()->Count(), 0);
}

// The installation file holds both values as hex text: 32 bytes become 64 digits. The vector has 8
// bytes, the last of them outside ASCII, which shows that the bytes come back unchanged and are
// not treated as text.
TEST_F(BaseDataControllerTest, InitSWTakesThePriceCipherValuesOfTheInstallation) {
  ASSERT_TRUE(writeFile(program + "Settings/Deployment.ini",
                        "[PriceCipher]\r\nKey=" + QByteArray(32, 'k').toHex() +
                            "\r\nDefaultVector=" + QByteArray("Vektor \xE4", 8).toHex() + "\r\n"));
  auto c = Make();
  ASSERT_TRUE(c->InitSW(program, false));
  // The engine is built without arguments after InitSW, so it can have the values only from what
  // the start-up stored for the whole process.
  const TCryptEngineLMR lEngine;
  EXPECT_EQ(lEngine.Key(), QByteArray(32, 'k'));
  EXPECT_EQ(lEngine.DefaultVector(), QByteArray("Vektor \xE4", 8));
}

// The second argument of InitSW turns the debug mode on. The caller still gets the default text it
// passed, and the missing id goes to a file of its own: MissingTexts.XML exists already and is
// left alone, so the next name is MissingTexts.1.XML.
TEST_F(BaseDataControllerTest, DebugModeRecordsMissingTextsUnderAFreeName) {
  ASSERT_TRUE(writeFile(root + "AllUsers/MissingTexts.XML", "<catalog/>"));
  {
    auto c = Make();
    ASSERT_TRUE(c->InitSW(program, true));
    EXPECT_EQ(c->LString("IDTEST_MISSING", "DE", "Fehlt"), "Fehlt");
  }
  EXPECT_EQ(readFile(root + "AllUsers/MissingTexts.XML"), "<catalog/>");
  EXPECT_TRUE(readFile(root + "AllUsers/MissingTexts.1.XML").contains("IDTEST_MISSING"));
}

// Four older logs are there before the start. The oldest is deleted, three remain and the new one
// joins them. Files of another base name do not count and are not touched, as the "Other_" file
// shows.
TEST_F(BaseDataControllerTest, StartLogfileKeepsThreeOlderFilesAndWritesTheHeader) {
  const QString logs = root + "Users/tester/Logs/";
  // Log files are named after the running executable, here the test program, so the older files
  // must carry the same base name to be counted.
  const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  for (const char* stamp : {"20200101_080000", "20200102_080000", "20200103_080000", "20200104_080000"})
    ASSERT_TRUE(writeFile(logs + base + "_" + stamp + ".LOG", "old"));
  ASSERT_TRUE(writeFile(logs + "Other_20200101_080000.LOG", "other"));

  TLogCapture log;
  auto c = Make();
  ASSERT_TRUE(c->InitSW(program, false));
  const QString file = TLogInfo::CurrentLogFileName();
  TLogInfo::Reset();

  EXPECT_FALSE(QFileInfo::exists(logs + base + "_20200101_080000.LOG"));
  EXPECT_TRUE(QFileInfo::exists(logs + base + "_20200102_080000.LOG"));
  EXPECT_TRUE(QFileInfo::exists(logs + "Other_20200101_080000.LOG"));
  ASSERT_TRUE(file.startsWith(logs + base + "_"));
  const QString text = QString::fromUtf8(readFile(file));
  // Each text is searched with ": " before it and a line break after it. The time stamp in front
  // may vary, but the rest of the line has to match completely, so an added word would fail.
  for (const QString& line :
       {"SYSLOG System: " + GetWindowsVersionName(), "SYSLOG Programpath: " + program,
        QStringLiteral("SYSLOG Start Local"), QStringLiteral("SYSLOG Decimal separator: ,"),
        QStringLiteral("SYSLOG Thousand separator: ."), QStringLiteral("SYSLOG Currency string: €"),
        QStringLiteral("SYSLOG Currency format: 3"), QStringLiteral("SYSLOG Currency decimals: 2")})
    EXPECT_TRUE(text.contains(": " + line + "\n")) << line.toStdString();
  EXPECT_TRUE(text.contains(QString(76, '-')));
}

// On a local start the help file is used where it lies. On a network start it is copied first, and
// the whole language folder goes along: 3022.html is in the copy although only TQ55.html is the
// help file.
TEST_F(BaseDataControllerTest, HelpFileOfTheInterfaceLanguageIsCopiedOnANetworkStart) {
  ASSERT_TRUE(writeFile(program + "Common/Help/DE/TQ55.html", "Hilfe"));
  ASSERT_TRUE(writeFile(program + "Common/Help/DE/3022.html", "Thema"));
  ASSERT_TRUE(writeFile(program + "Settings/PSettings.ini", "[Localization]\r\nGUILanguage=DE\r\n"));
  auto c = Make();
  ASSERT_TRUE(c->InitSW(program, false));
  c->SetHelpfile();
  EXPECT_EQ(tHelpController::HelpFile(), program + "Common/Help/DE/TQ55.html");
  // The help file follows the language at once, without another call of SetHelpfile.
  c->SetCurrentGUILanguage("EN");  // no English help: none
  EXPECT_EQ(tHelpController::HelpFile(), "");

  // A share: each user reads a copy of the whole help folder in a cache of their own.
  ASSERT_TRUE(writeFile(
      mounts, "/dev/sda1 / ext4 rw 0 0\nsrv:/catalog " + root.chopped(1).toUtf8() + " nfs4 rw 0 0\n"));
  // The controller has to be new, since the changed mount table is meant for its start.
  c = Make();
  ASSERT_TRUE(c->InitSW(program, false));
  c->SetHelpfile();
  const QString copy = tHelpController::HelpFile();
  EXPECT_TRUE(copy.endsWith("/Help/DE/TQ55.html")) << copy.toStdString();
  // The copy lies outside the scratch folder, so the temporary folder's clean-up does not reach it
  // and the test removes it below.
  EXPECT_FALSE(copy.startsWith(root));
  EXPECT_EQ(readFile(QFileInfo(copy).dir().filePath("3022.html")), "Thema");
  QDir(QFileInfo(copy).dir().absolutePath()).removeRecursively();
  // The help file name is held for the whole process. Clearing it keeps later tests from seeing a
  // file that has just been deleted.
  tHelpController::SetHelpFile(QString());
}

// Settings as the data start-up leaves them: release data settings (read
// only) and the user's settings (writable).
class BaseDataSettingsTest : public BaseDataControllerTest {
 protected:
  // Goes as far as the release number but does not run the data start-up, so each test can add
  // exactly the settings it is about.
  void SetUp() override {
    BaseDataControllerTest::SetUp();
    c = Make();
    ASSERT_TRUE(c->InitSW(program, false));
    // The release has to be set for paths and placeholders that depend on it, such as Data/R1/.
    c->PathController()->SetVersion("R1");
  }
  // Writes both files anew and adds them to the current controller. Tests that run several cases
  // therefore create a new controller before each call, so that no layer of the case before is
  // left.
  void AddSettings(const QByteArray& data, const QByteArray& user) {
    ASSERT_TRUE(writeFile(root + "data.ini", data));
    ASSERT_TRUE(writeFile(root + "user.ini", user));
    ASSERT_TRUE(c->SettingsController()->AddIniFile(root + "data.ini", shcDataIni, true));
    ASSERT_TRUE(c->SettingsController()->AddIniFile(root + "user.ini", shcUserdata, false));
  }
  QString UserValue(const QString& key) {
    return c->SettingsController()->GetValueFrom(shcUserdata, key, "<none>");
  }
  std::unique_ptr<TTestBaseDataController> c;
};

// A missing RegionFix counts as fixed, just like "1". With "0" the new region is stored. Storing
// an empty text makes the user's entry empty, and the current region then falls back to DE from
// the release's settings.
TEST_F(BaseDataSettingsTest, RegionIsWrittenOnlyWhenNotFixed) {
  struct Case {
    const char* fix;  // Localization/RegionFix in the user's settings; none when null
    const char* value;
    const char* region;
    const char* stored;
  };
  for (const Case& k : {Case{nullptr, "AT", "CH", "<none>"}, Case{"1", "AT", "CH", "<none>"},
                        Case{"0", "AT", "AT", "AT"}, Case{"0", "", "DE", ""}}) {
    SCOPED_TRACE(k.fix ? k.fix : "missing");
    c = Make();
    ASSERT_TRUE(c->InitSW(program, false));
    QByteArray user = "[Localization]\r\nRegion=CH\r\n";
    if (k.fix) user += QByteArray("RegionFix=") + k.fix + "\r\n";
    AddSettings("[Localization]\r\nRegion=DE\r\n", user);
    // Before the change the user's CH wins over the DE of the release.
    EXPECT_EQ(c->CurrentRegion(), "CH");
    c->SetCurrentRegion(k.value);
    EXPECT_EQ(c->CurrentRegion(), k.region);
    const QString stored = UserValue("Localization/Region");
    EXPECT_EQ(stored == "CH" ? QString("<none>") : stored, k.stored);
  }
}

// Covers the interface language with its cached value and the data language, both stored in the
// user's settings.
TEST_F(BaseDataSettingsTest, InterfaceLanguageIsStoredOnlyWhenItChanges) {
  AddSettings("", "[Localization]\r\nGUILanguage=EN\r\n");
  EXPECT_EQ(c->CurrentGUILanguage(), "EN");
  c->SetCurrentGUILanguage("EN");
  EXPECT_EQ(UserValue("Localization/GUILanguage"), "EN");
  c->SetCurrentGUILanguage("");  // only clears the cache
  EXPECT_EQ(UserValue("Localization/GUILanguage"), "EN");
  c->SetCurrentGUILanguage("FR");
  EXPECT_EQ(c->CurrentGUILanguage(), "FR");
  EXPECT_EQ(UserValue("Localization/GUILanguage"), "FR");
  // The data language defaults to the system's language.
  EXPECT_EQ(c->CurrentDataLanguage(), GetSystemLanguageName());
  c->SetCurrentDataLanguage("IT");
  EXPECT_EQ(UserValue("Localization/DataLanguage"), "IT");
}

// The user's file names another region and price type, but neither value is taken from it. The
// release gives AT; it has no price type, so the built-in LP2 applies.
TEST_F(BaseDataSettingsTest, DataSettingsAloneGiveBaseRegionAndListPriceType) {
  AddSettings("[Localization]\r\nRegion=AT\r\n",
              "[Localization]\r\nRegion=CH\r\n[Pricing]\r\nDefaultPriceType=LP1\r\n");
  EXPECT_EQ(c->BaseRegion(), "AT");
  EXPECT_EQ(c->DefaultListpriceTypeStr(), "LP2");
}

// Two ways to the same settings are tested: data names such as SETTINGS.CURRENTREGION and
// placeholders in text.
TEST_F(BaseDataSettingsTest, DataNamesAndSoftwareVariables) {
  AddSettings("[Pricing]\r\nDefaultPriceType=LP1\r\n",
              "[Localization]\r\nRegion=CH\r\nGUILanguage=EN\r\nDataLanguage=FR\r\n");
  EXPECT_TRUE(TLMRBaseDataController::IsSettingsValueName("settings.currentregion"));
  EXPECT_TRUE(TLMRBaseDataController::IsSettingsValueName("SETTINGS.REGION"));
  EXPECT_FALSE(TLMRBaseDataController::IsSettingsValueName("HEADER.RELEASE"));
  EXPECT_EQ(c->GetValueFromDataName("settings.currentregion"), "CH");
  // A name can count as a settings name and still have no value, so a true result of
  // IsSettingsValueName does not promise text.
  EXPECT_EQ(c->GetValueFromDataName("SETTINGS.REGION"), "");

  // The result lines up piece by piece: interface language EN, data language FR, region CH, price
  // type LP1, release R1. [*PARTNO*] has no value here and is replaced by nothing, which leaves
  // the last bar at the end.
  EXPECT_EQ(
      c->Parser()->Parse("[*GUILANG*]|[*LANGID*]|[*COUNTRYISO*]|[*LP*]|[*RELEASE*]|[*PARTNO*]", sweNone),
      "EN|FR|CH|LP1|R1|");
  EXPECT_EQ(c->Parser()->Parse("[*DATAPATHRELEASE*]", sweNone), root + "Data/R1/");
  EXPECT_EQ(c->Parser()->Parse("[*PROGRAMPATH*]", sweNone), program);
}

// OfflineMode=1 cuts the access. Switching the automatic detection off does not: without
// OfflineMode the catalogue still counts as online.
TEST_F(BaseDataSettingsTest, OnlineStateFollowsTheSettings) {
  struct Case {
    QByteArray user;
    bool access;
  };
  // Without a platform answer the machine counts as connected.
  for (const Case& k : {Case{"", true}, Case{"[Catalog]\r\nOfflineMode=1\r\n", false},
                        Case{"[Catalog]\r\nInternetAutoDetection=0\r\n", true}}) {
    c = Make();
    ASSERT_TRUE(c->InitSW(program, false));
    AddSettings("", k.user);
    EXPECT_EQ(c->CatalogHasInternetAccess(), k.access) << k.user.constData();
  }
  int changes = 0;
  // The comparison adds 1 only when the callback receives this very controller, so a call with
  // another sender would leave the count at 0.
  c->SetOnNetworkModeChanged([&](TLMRBaseDataController* s) { changes += s == c.get(); });
  c->NetworkModeChanged();
  EXPECT_EQ(changes, 1);
}

// SET decides where the proxy comes from. With 0 or no entry the environment's proxy is used, even
// if the settings name one. With 1 the settings alone count, so an empty section means no proxy
// although the environment has one.
TEST_F(BaseDataSettingsTest, ProxyComesFromTheSystemOrFromTheSettings) {
  struct Case {
    const char* vWhat;
    QByteArray vUser;
    const char* vHTTP;
    qint32 vHTTPPort;
    const char* vHTTPS;
    bool vNeedLogin;
  };
  const Case kCases[] = {
      {"the system's by default", "", "env-proxy.example", 3128, "", false},
      {"the system's", "[Internet/Proxy]\r\nSET=0\r\nHTTP=proxy.example:8080\r\n", "env-proxy.example", 3128,
       "", false},
      {"the program's own",
       "[Internet/Proxy]\r\nSET=1\r\nHTTP=http://"
       "proxy.example:8080\r\nHTTPS=secure.example\r\nWithLogin=1\r\n",
       "proxy.example", 8080, "secure.example", true},
      {"the program's own, none", "[Internet/Proxy]\r\nSET=1\r\n", "", 0, "", false},
  };
  // Both spellings are removed so that the host's own environment cannot fill the HTTPS server,
  // which the first two cases expect to be empty.
  unsetenv("https_proxy");
  unsetenv("HTTPS_PROXY");
  setenv("http_proxy", "http://env-proxy.example:3128/", 1);
  for (const Case& k : kCases) {
    c = Make();
    ASSERT_TRUE(c->InitSW(program, false));
    AddSettings("", k.vUser);
    // The proxy data is global. Without this a case could pass on the values of the case before.
    GetGlobalProxyData().Clear();
    c->LoadProxySettings();
    const TProxyData& p = GetGlobalProxyData();
    EXPECT_EQ(p.HTTPServer, k.vHTTP) << k.vWhat;
    EXPECT_EQ(p.HTTPPort, k.vHTTPPort) << k.vWhat;
    EXPECT_EQ(p.HTTPSServer, k.vHTTPS) << k.vWhat;
    EXPECT_EQ(p.NeedLogin, k.vNeedLogin) << k.vWhat;
  }
  // Loading the same settings again, after the settings dialog, keeps the login.
  GetGlobalProxyData().Password = "geheim";
  GetGlobalProxyData().PWDSet = true;
  c->LoadProxySettings();
  EXPECT_TRUE(GetGlobalProxyData().PWDSet);
  // Environment and proxy data outlive the test, so they are emptied again for the tests that
  // follow in the same process.
  unsetenv("http_proxy");
  GetGlobalProxyData().Clear();
}

// The metal price download against a local server: what the metal factor
// controller reads, what is saved and what the user sees.
TEST_F(BaseDataSettingsTest, MetalPricesAreDownloadedWhereTheyCount) {
  // A proxy from the environment would stand between the program and the local server.
  for (const char* lName : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) unsetenv(lName);
  GetGlobalProxyData().Clear();
  // The UNIT text holds price and quantity: "812,40/100" is read as 812.4 for 100 units, with a
  // comma as decimal separator.
  const std::string kGood =
      "<tagesnotierung><notierung METAL_CODE=\"CU\" VALID_AT=\"14.01.2025\" UNIT=\"812,40/100\"/>"
      "</tagesnotierung>";
  // Same entry under another root element. It arrives completely but is refused, so it is neither
  // saved nor taken over.
  const std::string kForeign =
      "<notierungen><notierung METAL_CODE=\"CU\" UNIT=\"812,40/100\"/></notierungen>";
  // The server's handler refers to these two variables, so each case sets the next answer by
  // assigning to them while the server keeps running.
  std::string document;
  int status = 200;
  testsupport::TTestHttpServer server([&](const testsupport::THttpRequest& r) {
    // Proves that [*REGION*] was replaced before the request was sent. The case with region WW
    // sends none, so DE is right for each request that arrives.
    EXPECT_EQ(r.vTarget, "/metals/notations.xml?region=DE");
    return testsupport::THttpReply::Text(status, "Antwort", document);
  });
  ASSERT_TRUE(server.Start());
  struct Case {
    const char* vWhat;
    const char* vRegion;
    bool vOffline;
    const char* vSurcharge;  // Pricing/UseMetalSurcharge
    int vStatus;
    const std::string* vDocument;
    bool vWithSplash;
    bool vResult;
    int vRequests;
  };
  // A failing server is asked three times before the download gives up, whereas a refused document
  // is not fetched again. The cases with 0 requests must stop before any connection.
  const Case kCases[] = {
      {"downloaded and saved", "DE", false, "1", 200, &kGood, true, true, 1},
      {"without the start screen", "DE", false, "1", 200, &kGood, false, true, 1},
      {"no metal surcharges worldwide", "WW", false, "1", 200, &kGood, true, false, 0},
      {"offline", "DE", true, "1", 200, &kGood, true, false, 0},
      {"metal surcharges switched off", "DE", false, "0", 200, &kGood, true, false, 0},
      {"the server fails (three attempts)", "DE", false, "1", 503, &kGood, true, false, 3},
      {"the document is refused", "DE", false, "1", 200, &kForeign, true, false, 1},
  };
  for (const Case& k : kCases) {
    c = Make();
    ASSERT_TRUE(c->InitSW(program, false));
    // The automatic detection is switched off so that OfflineMode alone decides whether the
    // machine is online.
    AddSettings(QByteArray("[Pricing]\r\nUseMetalSurcharge=") + k.vSurcharge + "\r\n",
                QByteArray("[Localization]\r\nRegion=") + k.vRegion +
                    "\r\n[Catalog]\r\nInternetAutoDetection=0\r\nOfflineMode=" + (k.vOffline ? "1" : "0") +
                    "\r\n");
    ASSERT_TRUE(writeFile(root + "allusers.ini", ""));
    // The price is kept in the settings for all users, and this layer has to be present and
    // writable for that.
    ASSERT_TRUE(c->SettingsController()->AddIniFile(root + "allusers.ini", shcAllUsersData, false));
    TLMRMetalFactorController& metals = *c->MetalFactorController();
    ASSERT_TRUE(metals.Init());
    // Replaces the address of the metal prices by one on the test server and keeps the region
    // placeholder in it.
    c->URLData()->AddURL("RMAT_NOTIERUNGENURL",
                         QString::fromStdString(server.Url("/metals/notations.xml?region=[*REGION*]")));
    QStringList shown;
    // Shown and hidden are noted as -1 and -2, which no percentage can be. One list then holds the
    // whole order of events.
    QList<int> progress;
    QObject parent;
    TLMRStartUpUI ui;
    ui.SetText = [&](const QString& t) { shown << t; };
    ui.ShowProgress = [&] { progress << -1; };
    ui.SetProgress = [&](int p) { progress << p; };
    ui.HideProgress = [&] { progress << -2; };
    ui.ShowMessage = [&](QObject* owner, const QString& m, const QStringList& captions) {
      EXPECT_EQ(owner, &parent);
      EXPECT_EQ(captions, QStringList{"OK"});
      shown << "box: " + m;
    };
    c->SetStartUpUI(ui);
    status = k.vStatus;
    document = *k.vDocument;
    const QString saved = c->PathController()->AllUsersPath() + "Metalnotations.xml";
    // The cases share the folder, so a file saved by an earlier one would look like a result of
    // this one.
    QFile::remove(saved);
    // The server counts over all cases, so the requests of this case are the difference.
    const int before = server.RequestCount();
    EXPECT_EQ(c->DownloadMetalNotations(&parent, k.vWithSplash), k.vResult) << k.vWhat;
    EXPECT_EQ(server.RequestCount() - before, k.vRequests) << k.vWhat;
    EXPECT_EQ(QFileInfo::exists(saved), k.vResult) << k.vWhat;
    // The controller took the copper price, and it is kept for every user.
    EXPECT_EQ(metals.GetNotationData(rmtCU).Price, k.vResult ? Currency::FromDouble(812.4) : Currency())
        << k.vWhat;
    if (k.vResult) {
      EXPECT_EQ(readFile(saved), QByteArray::fromStdString(kGood));
      EXPECT_EQ(c->SettingsController()->GetValueFrom(shcAllUsersData, "Metalnotations/CU/Price", ""),
                "812.4");
    }
    // When the download is not attempted, the user sees neither a text nor a message box.
    if (k.vRequests == 0) {
      EXPECT_TRUE(shown.isEmpty()) << k.vWhat;
      continue;
    }
    // The outcome goes to the start screen if there is one and otherwise to a message box. The
    // first text, "Lade Metallnotierungen", is shown in both cases.
    const QString outcome =
        k.vResult ? "Metallnotierungen erfolgreich geladen" : "Metallnotierungen NICHT erfolgreich geladen!";
    EXPECT_EQ(shown, QStringList({"Lade Metallnotierungen", k.vWithSplash ? outcome : "box: " + outcome}))
        << k.vWhat;
    // Progress goes to the start screen only.
    if (k.vWithSplash && k.vStatus == 200) {
      EXPECT_EQ(progress.value(0), -1) << k.vWhat;
      EXPECT_EQ(progress.value(progress.size() - 2), 100) << k.vWhat;
      EXPECT_EQ(progress.value(progress.size() - 1), -2) << k.vWhat;
    } else {
      EXPECT_TRUE(progress.isEmpty()) << k.vWhat;
    }
  }
}

// The day-price dialog asks for the download over itself, without the start
// screen; the article loader's check takes the metal data of an excluded article.
TEST_F(BaseDataSettingsTest, MetalFactorControllerIsWiredToTheRoot) {
  AddSettings("", "[Localization]\r\nRegion=DE\r\n[Catalog]\r\nInternetAutoDetection=0\r\n");
  TLMRMetalFactorController& metals = *c->MetalFactorController();
  ASSERT_TRUE(metals.Init());
  EXPECT_TRUE(metals.MetalSurchargeEnabled());
  // Nothing listens on this port, so the download is certain to fail and its message to appear.
  c->URLData()->AddURL("RMAT_NOTIERUNGENURL",
                       QString("http://127.0.0.1:%1/metals").arg(testsupport::UnusedLocalPort()));
  QList<QObject*> owners;
  QStringList shown;
  TLMRStartUpUI ui;
  ui.SetText = [&](const QString& t) { shown << t; };
  ui.ShowMessage = [&](QObject* owner, const QString& m, const QStringList&) {
    owners << owner;
    shown << "box: " + m;
  };
  c->SetStartUpUI(ui);
  QWidget dialog;
  QObject notAWindow;
  ASSERT_TRUE(metals.OnDownloadMetalNotations());
  // The hook takes any object, but only a widget can own a message box. The plain QObject is
  // passed on as a null owner, and the message is still shown.
  EXPECT_FALSE(metals.OnDownloadMetalNotations()(&dialog));
  EXPECT_FALSE(metals.OnDownloadMetalNotations()(&notAWindow));
  EXPECT_EQ(owners, QList<QObject*>({&dialog, nullptr}));
  EXPECT_EQ(shown.count("box: Metallnotierungen NICHT erfolgreich geladen!"), 2);

  // One rule with list code X and all its other fields empty. The article with X loses its copper
  // base notation; the one with Y keeps the 150.
  metals.SetMetalCalcExcludeListCount(1);
  metals.SetMetalCalcExcludeItem(0, TLMRMetalCalculationExcludeItem::Create("", "", "", "X", "", ""));
  for (const char* listCode : {"X", "Y"}) {
    tPartNoPMDRawDataLMR article(QStringLiteral("7QX2 214-1KG40-0XB0"), pmdtPartNo);
    article.PartNo = tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40-0XB0"));
    article.Sales().ListCodes[0] = TAtomarString::Create(listCode);
    article.Logistics().MetalData().MetalFactor = TAtomarString::Create("1");
    article.Logistics().MetalData().GetRawMatEntryFromKey("CU")->BaseNotation =
        TAtomarCurrency::Create("150");
    // Called directly with an article built by hand, so the rule is tested without a database or a
    // loader run.
    c->DoDataAfterLoad(article);
    EXPECT_EQ(article.Logistics().MetalData().GetRawMatEntryFromKey("CU")->BaseNotation.vAssigned,
              QByteArray(listCode) == "Y")
        << listCode;
  }
}

// ---------------------------------------------------------------- the demo installation

const QString kRelease = QStringLiteral("KV2501");

// A freshly generated demo installation per test; the caching question is
// answered by the test.
class DemoStartUpTest : public ScratchMachineTest {
 protected:
  // Each test gets an installation of its own and may therefore delete, damage or rewrite its
  // files.
  void SetUp() override {
    ScratchMachineTest::SetUp();
    demo = root + "demo/";
    QProcess gen;
    // Passes the generator's error output through to the test's output, where the reason of a
    // failure can be read.
    gen.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    gen.start(LUMORA_DEMO_GEN, {demo});
    // Waits up to two minutes. A timeout or a non-zero exit code ends the set-up, as an incomplete
    // installation would give misleading failures later.
    ASSERT_TRUE(gen.waitForFinished(120000));
    ASSERT_EQ(gen.exitCode(), 0);
    program = demo + "Program/";
    release = demo + "Data/" + kRelease + "/";
    log = std::make_unique<TLogCapture>();
    // Converted Access files go to the scratch folder and not to the usual cache, so the test
    // leaves none behind and never meets an old one.
    tAccessConverter::SetCacheFolder(root + "AccessCopies");
    tAccessConverter::SetHelperPath(QStringLiteral(LUMORA_MDB_CONVERT));
  }
  // The controller is ended first, while log capture and converter are still in place, because it
  // may use both until then. The converter's settings apply to the whole process and go back to
  // their defaults, including limits set by a single test.
  void TearDown() override {
    Finish();
    log.reset();
    tAccessConverter::SetCacheFolder(QString());
    tAccessConverter::SetHelperPath(QString());
    tAccessConverter::SetLimits(tAccessConverter::tLimits());
  }

  // Ends the controller (and its search warm-up) and delivers the log lines
  // still on their way.
  void Finish() {
    c.reset();
    QCoreApplication::sendPostedEvents();
  }

  // The installation's folder is a mounted catalogue DVD.
  void StartFromDVD() {
    ASSERT_TRUE(writeFile(
        mounts, "/dev/sda1 / ext4 rw 0 0\n/dev/sr0 " + demo.chopped(1).toUtf8() + " iso9660 ro 0 0\n"));
  }

  // InitSW, the release, and the data start-up as the program drives them.
  bool Start(bool pAnswerYes = true) {
    c = TLMRBaseDataController::Create<TTestBaseDataController>(special, mounts);
    TLMRStartUpUI ui;
    ui.SetText = [this](const QString& t) { splash << t; };
    // Records the question and answers it at once: 6 stands for yes and 7 for no.
    ui.AskYesNo = [this, pAnswerYes](const QString& m, const QString&, const QStringList& captions) {
      questions << m;
      EXPECT_EQ(captions, QStringList({"Ja", "Nein"}));
      return pAnswerYes ? 6 : 7;
    };
    c->SetStartUpUI(ui);
    if (!c->InitSW(program, false)) return false;
    // An empty language only clears the cached one, so the value is read again from the settings
    // that the data start-up adds.
    c->SetCurrentGUILanguage(QString());
    c->PathController()->SetVersion(kRelease);
    return RunDataInitialisation(*c);
  }

  // Where the local copies of the release databases are expected; one folder for each release.
  QString CacheDB() const { return root + "common/Korvane/TQ55/Cache/" + kRelease + "/DB/"; }

  QString demo;
  QString program;
  QString release;
  std::unique_ptr<TLogCapture> log;
  std::unique_ptr<TTestBaseDataController> c;
  QStringList splash;
  QStringList questions;
};

// Follows one complete start on a local disk and then looks at each part it should have filled.
// The later sections use those parts together, to show that the root has connected them and not
// merely created them.
TEST_F(DemoStartUpTest, ProgramAndDataStartUpSucceed) {
  // The data start-up applies the proxy settings: the demo's own, without a proxy.
  GetGlobalProxyData().HTTPServer = "alt.example";
  GetGlobalProxyData().NeedLogin = true;
  ASSERT_TRUE(Start());
  EXPECT_TRUE(GetGlobalProxyData().HTTPServer.isEmpty());
  EXPECT_FALSE(GetGlobalProxyData().NeedLogin);
  const QString logFile = TLogInfo::CurrentLogFileName();

  // The log file of this run in the user's Logs folder.
  EXPECT_TRUE(logFile.startsWith(demo + "Users/Personal/tester/Logs/")) << logFile.toStdString();
  const QString text = QString::fromUtf8(readFile(logFile));
  for (const char* line :
       {"SYSLOG Start Local", "SYSLOG Data release: KV2501", "Add data ini -> 1", "Add user data ini -> 1",
        "Add all user data ini -> 1", "Add language xml -> 1", "cart view count: 2",
        "SYSLOG Data release: 20250115", "SYSLOG Data currency: EUR", "Data Initialisation OK"})
    EXPECT_TRUE(text.contains(QStringLiteral(": ") + line + "\n")) << line;
  EXPECT_TRUE(text.contains(": SYSLOG DB: " + release + "DB/Catalog.mdb\n"));
  EXPECT_TRUE(text.contains(": SYSLOG DB: " + release + "DB/Articles.mdb\n"));
  EXPECT_DOUBLE_EQ(c->DBHeader()->CatalogVersion().vValue, 25.1);
  EXPECT_TRUE(
      text.contains(": SYSLOG Catalog version: " + c->DBHeader()->CatalogVersion().ValueAsStrF(3) + "\n"));
  // The installation's own database password, as its deployment file holds it, is never logged.
  const QString password = TDeploymentSettings(program).DatabasePassword();
  // An empty password would make the searches in the log below meaningless, so one is required
  // first.
  ASSERT_FALSE(password.isEmpty());
  EXPECT_EQ(c->GetDatabasePassword(QString()), password);
  EXPECT_FALSE(text.contains(password)) << "the database password is never logged";
  EXPECT_FALSE(log->Contains(password));
  EXPECT_TRUE(questions.isEmpty()) << "a local start never asks for a local copy";

  // What the start-up loaded.
  EXPECT_EQ(c->CurrentGUILanguage(), "DE");
  EXPECT_EQ(c->CurrentDataLanguage(), "DE");
  EXPECT_EQ(c->CurrentRegion(), "DE");
  EXPECT_EQ(c->DBHeader()->CatalogID(), kRelease);
  // More than one physical table lies behind this name, so the backend has to combine them.
  EXPECT_GT(c->DBBackend()->GetPhysTableCount("Data_ArticlePrices"), 1);
  EXPECT_GT(c->URLData()->Count(), 0);
  EXPECT_TRUE(c->URLController()->GetURL("RMAT_NOTIERUNGENURL").startsWith("http://127.0.0.1"));
  EXPECT_FALSE(c->VersionInfo().Version.isEmpty());
  EXPECT_GE(c->MenuData()->EntryCount(), 2);
  EXPECT_EQ(c->ValidityStageController()->Stages().Count(), 3);
  EXPECT_FALSE(c->LMRDataController()->GetAsString("Startseite_DE.htm").isEmpty());
  EXPECT_TRUE(splash.contains("Initialisiere Katalogdaten: " + release + "DB/Catalog.mdb"));
  EXPECT_GT(c->LMRNodeDataController()->Definitions().Count(), 1);
  EXPECT_TRUE(log->Has("Search preload started"));

  // The metal surcharge switches, percent tables and exclusion rules of the release.
  EXPECT_TRUE(text.contains(": metal data controller ini -> 1\n"));
  EXPECT_TRUE(splash.contains("Initialisiere Metallzuschlagstabellen"));
  const TLMRMetalFactorController* metals = c->MetalFactorController();
  EXPECT_TRUE(metals->MetalSurchargeEnabled());
  EXPECT_TRUE(metals->RoundValuesOnCent());
  EXPECT_EQ(metals->PercentKeyMapper().Count(), 3);
  EXPECT_EQ(metals->MetalCalcExcludeListCount(), 6);

  // The option-key analyser reads the release's schemas.
  EXPECT_TRUE(text.contains(": XDS Analyzer init -> 1\n"));
  EXPECT_TRUE(splash.contains("Initialisiere XDS Datenstrukturen"));
  const tXDSAnalyzer* analyzer = c->XDSAnalyzer();
  EXPECT_TRUE(analyzer->Initialized());
  EXPECT_EQ(analyzer->KTabTableName(), "XDS_KTAB");
  // The result is a pattern with dots at the open places: 8KV6120 1 AB000 C B0 becomes
  // 8KV6120.AB000.B0, with the 1 and the C replaced.
  EXPECT_EQ(analyzer->FindBasePartNo(tPartNoRec::Create("8KV61201AB000CB0", "F")).Value(),
            "8KV6120.AB000.B0");
  // An option-key controller of a user, made of the root's parts.
  SetTrimlibFolder(QFileInfo(QString::fromLocal8Bit(TRIMLIB_LIBRARY)).absolutePath());
  // The new controller shares loader and analyser with the root instead of owning copies, as the
  // pointer comparisons show. It must not be used after the root has ended.
  const auto xds = NewXDSDataControllerLMR(*c);
  EXPECT_EQ(xds->RawDataLoader(), c->PartNoPMDDataLoaderLMR());
  EXPECT_EQ(xds->Analyzer(), c->XDSAnalyzer());
  EXPECT_EQ(xds->DataLanguage(), "DE");
  EXPECT_EQ(static_cast<tPMDMixerLMR&>(xds->Mixer()).Region(), kRelease);
  EXPECT_TRUE(xds->ZOptRepeatedSelectionOK());
  EXPECT_TRUE(xds->SetPartNo(tPartNoRec::Create("8KV5212-0AB00-0BA0"))) << xds->LastError();
  EXPECT_EQ(xds->SelectedCompletionsCount(), 3);
  // A part-number controller of a user loads it priced for the active customer.
  TPartNoControllerLMR partNo(c.get(), xds.get());
  // The number is given in lower case and comes back in upper case, so the loader normalises it
  // first.
  ASSERT_TRUE(partNo.LoadPartNo(QStringLiteral("8kv5212-0ab00-0ba0"))) << partNo.LastError();
  const TPartNoPriceTypesLMR& types = partNo.Data().Sales().PriceTypes();
  EXPECT_EQ(partNo.Data().PartNo.GetCompleteNumber(), "8KV5212-0AB00-0BA0");
  EXPECT_TRUE(types.vPriceCalculationDone);
  ASSERT_TRUE(types.PriceTypeExists("CP") && types.PriceTypeExists("CPMS"));
  EXPECT_EQ(types.GetPartNoPriceType("CPMS")->GetPriceForScaleNo(1).Price.vValue,
            types.GetPartNoPriceType("CP")->GetPriceForScaleNo(1).Price.vValue);
  SetTrimlibFolder(QString());

  // The customer database is made from the template and joins the backend;
  // the maker's contacts, org IDs and the state list are loaded.
  const QString customerDB = c->CustomerDataController()->CustomerDBPath();
  ASSERT_FALSE(customerDB.isEmpty());
  EXPECT_NE(c->DBBackend()->FindDBHandlerByPath(customerDB), nullptr);
  EXPECT_GT(c->KorvaneContactPartnerController()->ContactCount(), 0);
  EXPECT_GT(c->KorvaneContactPartnerController()->OrgIDController()->Count(), 0);
  EXPECT_GT(c->StatesList()->Count(), 0);
}

// The demo's metal price service, served on the loopback interface.
TEST_F(DemoStartUpTest, MetalPricesOfTheDemoServiceAreDownloaded) {
  for (const char* lName : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY"}) unsetenv(lName);
  const QByteArray notations = readFile(demo + "Services/metals/notations.xml");
  ASSERT_FALSE(notations.isEmpty());
  testsupport::TTestHttpServer server([&](const testsupport::THttpRequest& r) {
    EXPECT_EQ(r.vTarget, "/metals/notations.xml?region=DE&release=KV2501");
    return testsupport::THttpReply::Text(200, "OK", notations.toStdString());
  });
  ASSERT_TRUE(server.Start());
  ASSERT_TRUE(Start());
  // The release's address, on the test server's port.
  const QString url = c->URLController()->GetURL("RMAT_NOTIERUNGENURL");
  // The release names a fixed port, which need not be free on the test machine. The address is
  // checked first and then moved to the test server's port.
  ASSERT_TRUE(url.startsWith("http://127.0.0.1:8765/")) << url.toStdString();
  // Path and query stay as the release has them, placeholders included. The handler's expectation
  // thus still proves that region and release are filled in.
  c->URLData()->AddURL(
      "RMAT_NOTIERUNGENURL",
      QString::fromStdString(server.Url("")) + "/metals/notations.xml?region=[*REGION*]&release=[*RELEASE*]");
  // Called with a start screen, so the outcome is the last text there and no owner is needed for a
  // message box.
  ASSERT_TRUE(c->DownloadMetalNotations(nullptr, true));
  EXPECT_EQ(server.RequestCount(), 1);
  EXPECT_EQ(splash.last(), "Metallnotierungen erfolgreich geladen");
  EXPECT_EQ(readFile(c->PathController()->AllUsersPath() + "Metalnotations.xml"), notations);
  const TMetalNotation copper = c->MetalFactorController()->GetNotationData(rmtCU);
  EXPECT_EQ(copper.Price, Currency::FromDouble(845.3));
  EXPECT_FALSE(copper.ManualSet);
  EXPECT_EQ(DateTimeToQDate(copper.TimeStamp), QDate(2025, 1, 15));
  // Kept for every user of the machine.
  EXPECT_EQ(c->SettingsController()->GetValueFrom(shcAllUsersData, "Metalnotations/CU/Price", ""), "845.3");
}

// Changing the customer stores the number in the user's settings, notifies once and sets the price
// type.
TEST_F(DemoStartUpTest, ActiveCustomerAndCustomerSettingsComeFromTheSettings) {
  ASSERT_TRUE(Start());
  TLMRSettingsController* settings = c->SettingsController();
  int changes = 0;
  c->SetOnActiveCustomerChanged([&](TLMRBaseDataController*) { ++changes; });
  // A customer without a price type of its own starts from the list price.
  c->ActiveCustomerChanged("4711");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(settings->GetValueFrom(shcUserdata, "ActiveCustomer/Number", ""), "4711");
  EXPECT_EQ(c->CurrentPriceTypeStr(), "LP2");

  QString contact, korvane, delivery;
  // Without entries in the settings the delivery address is the word "company". Once stored, the
  // values come back, and a missing one, here the korvane contact, comes back empty.
  ASSERT_TRUE(c->GetCustomerListSettings("4711", contact, korvane, delivery));
  EXPECT_EQ(delivery, "company");
  ASSERT_TRUE(settings->SetValue("Customerlist/4711/DeliveryAddress", "Delivery2", shcUserdata));
  ASSERT_TRUE(settings->SetValue("Customerlist/4711/Contact", "Contact1", shcUserdata));
  ASSERT_TRUE(c->GetCustomerListSettings("4711", contact, korvane, delivery));
  EXPECT_EQ(contact, "Contact1");
  EXPECT_EQ(delivery, "Delivery2");
  EXPECT_EQ(korvane, "");

  TKorvaneContactPartner partner;
  const TKorvaneContactPartner* first = c->KorvaneContactPartnerController()->Contact(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(c->LoadKorvaneContact(first->ID, partner));
  EXPECT_EQ(partner.ID, first->ID);
  // The record still holds the contact loaded before. A failed load empties it, so the caller does
  // not go on with old data.
  EXPECT_FALSE(c->LoadKorvaneContact("no such contact", partner));
  EXPECT_EQ(partner.ID, "");
}

// Follows the chain from the active customer to its contact K100, from there to the organisation
// ID and on to the address for electronic orders.
TEST_F(DemoStartUpTest, TheDemoCustomerIsActiveAndItsOrganisationHasAnEDIAddress) {
  ASSERT_TRUE(Start());
  TLMRCustomerBaseData& customer = c->CustomerDataController()->CustomerData()->CurrentCustomer();
  EXPECT_EQ(customer.Number().Number(), "10001");
  EXPECT_EQ(customer.Company().Company1, "Lindner Anlagenbau GmbH");
  ASSERT_EQ(customer.KorvaneContact().ID, "K100");
  const TLMROrgID* org =
      c->KorvaneContactPartnerController()->OrgIDController()->GetData(customer.KorvaneContact().OrgID);
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->EDIMailAddr(), "edi.nord@korvane.example");
  // The user may choose the region.
  EXPECT_EQ(c->SettingsController()->GetValueFrom(shcDataIni, "Localization/RegionFix", ""), "0");
}

// Two necessary inputs are removed in turn. The log shows how far each start came: the step named
// in lastLine was reached, the one in neverLine was not.
TEST_F(DemoStartUpTest, DataStartUpFailsWithoutDataSettingsOrDefaultFiles) {
  struct Case {
    const char* remove;     // below the release folder
    const char* lastLine;   // the line of the failing step
    const char* neverLine;  // a step after it
  };
  for (const Case& k : {Case{"Settings/DSettings.ini", "Add data ini -> 0", "Add user data ini -> 1"},
                        Case{"Settings/Default", "SYSLOG DB: ", "SETTINGS GET: Validity/Stage1"}}) {
    SCOPED_TRACE(k.remove);
    // Runs the fixture again inside the loop, so the second case starts from a complete
    // installation and misses just its own part.
    TearDown();
    SetUp();
    const QString path = release + k.remove;
    // One entry is a file and the other a folder, and each needs its own way of deletion. The
    // assertion makes sure that something was removed.
    ASSERT_TRUE(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    EXPECT_FALSE(Start());
    EXPECT_TRUE(log->HasStart(k.lastLine));
    EXPECT_FALSE(log->HasStart(k.neverLine));
    EXPECT_TRUE(log->Has("Data Initialisation FAIL"));
  }
}

// A damaged Access file, here the program's base database, ends in the
// conversion's child process with an error naming it; the start-up goes on
// (the release's base database still brings the URLs).
TEST_F(DemoStartUpTest, ADamagedAccessFileIsReportedAndTheStartUpGoesOn) {
  const QString base = program + "Common/Data/Basedata.mdb";
  ASSERT_TRUE(QFile::remove(base));
  ASSERT_TRUE(QFile::copy(testsupport::sharedFixtureDir() + "/access/damaged/catalog-loop-2.mdb", base));
  // Tight limits for the child process: one second of processor time and 64 KiB of output. A
  // conversion that does not come to an end is then stopped quickly.
  tAccessConverter::tLimits limits;
  limits.vCpuSeconds = 1;
  limits.vOutputBytes = 64 * 1024;
  tAccessConverter::SetLimits(limits);
  ASSERT_TRUE(Start());
  EXPECT_TRUE(log->Contains(base + ": damaged or not an Access database ("))
      << log->Lines().join('\n').toStdString();
  EXPECT_TRUE(log->Has("Data Initialisation OK"));
  EXPECT_GT(c->URLData()->Count(), 0);
  // No partial copy of the damaged file may stay behind, or a later start could take it for a good
  // one.
  EXPECT_TRUE(QDir(root + "AccessCopies").isEmpty());
}

// Three starts on the same folders: the first makes the copies, the second uses them unasked, the
// third finds one of them out of date.
TEST_F(DemoStartUpTest, DVDStartCopiesReleaseDatabasesAfterAskingOnce) {
  StartFromDVD();
  ASSERT_TRUE(Start(true));
  EXPECT_TRUE(log->Has("SYSLOG Start from DVD"));
  // One answer covers both databases.
  EXPECT_EQ(questions.size(), 1);
  EXPECT_TRUE(questions.value(0).endsWith("empfohlen.\nMöchten Sie dies jetzt durchführen?"));
  for (const char* db : {"Catalog.mdb", "Articles.mdb"}) {
    EXPECT_TRUE(QFileInfo::exists(CacheDB() + db)) << db;
    EXPECT_TRUE(log->Has("SYSLOG DB: " + CacheDB() + db)) << db;
  }
  // The log line alone would not prove it: here the backend itself reads the table from the copy.
  EXPECT_EQ(c->DBBackend()->GetPhysTableInfo("Header", 1).DBHandler->DatabasePath(),
            CacheDB() + "Catalog.mdb");

  // Current copies are used without a question.
  questions.clear();
  ASSERT_TRUE(Start(true));
  EXPECT_TRUE(questions.isEmpty());

  // A release database of another catalogue state makes its copy stale.
  {
    std::unique_ptr<tDBHandler> db =
        tDBHandler::CreateDBHandlerFromType(release + "DB/Catalog.mdb", dtADOACC);
    ASSERT_TRUE(db->OpenDatabase());
    // Moves the demo from version 25.1 to 25.2. The folder is a DVD in the mount table only, so
    // its files can still be written here.
    ASSERT_TRUE(db->SQLExecute("UPDATE Header SET CatalogVersion = 25.2 WHERE CatalogVersion > 25"));
  }
  // Kept to show that just the stale copy is renewed: the articles database has not changed, and
  // its copy must stay the same byte for byte.
  const QByteArray articlesCopy = readFile(CacheDB() + "Articles.mdb");
  log->Clear();
  ASSERT_TRUE(Start(true));
  EXPECT_EQ(questions.size(), 1);
  EXPECT_DOUBLE_EQ(c->DBHeader()->CatalogVersion().vValue, 25.2);
  TLMRDBHeader copyHeader;
  {
    std::unique_ptr<tDBHandler> copy =
        tDBHandler::CreateDBHandlerFromType(CacheDB() + "Catalog.mdb", dtADOACC);
    ASSERT_TRUE(copyHeader.LoadFromTable(copy.get(), "Header"));
  }
  EXPECT_DOUBLE_EQ(copyHeader.CatalogVersion().vValue, 25.2);
  EXPECT_EQ(readFile(CacheDB() + "Articles.mdb"), articlesCopy);
}

// A "no" is remembered for the second database as well, so there is still one question. Both
// databases are then opened on the disc, and no copy appears.
TEST_F(DemoStartUpTest, DeclinedCachingHoldsForTheWholeStartUp) {
  StartFromDVD();
  ASSERT_TRUE(Start(false));
  EXPECT_EQ(questions.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(CacheDB() + "Catalog.mdb"));
  EXPECT_FALSE(QFileInfo::exists(CacheDB() + "Articles.mdb"));
  EXPECT_TRUE(log->Has("SYSLOG DB: " + release + "DB/Catalog.mdb"));
  EXPECT_FALSE(log->Has("Database cacheing enabled"));
}

// ---------------------------------------------------------------- trees and grid views

QStringList ChildIDs(const TLMRTreeNodeItem* pNode) {
  QStringList lIDs;
  for (int i = 0; i < pNode->ItemCount(); ++i) lIDs << pNode->GetItem(i)->Key().NodeID;
  return lIDs;
}

TEST_F(DemoStartUpTest, TheStartUpReadsTheTreesAndGridViews) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(log->Has("Data Initialisation OK"));
  EXPECT_TRUE(splash.contains("Initialisiere Katalogbaum"));

  // Every tree, in sort order, named in both languages.
  TLMRTreeData* trees = c->LMRTreeData();
  ASSERT_EQ(trees->TreeTypeCount(), 5);
  QStringList keys;
  for (int i = 0; i < trees->TreeTypeCount(); ++i) {
    const TLMRTreeType* tree = trees->GetTreeTypeFromIndex(i);
    keys << tree->Key().GetKeyStr();
    EXPECT_FALSE(tree->Name().GetAsLangText("DE")->Text().vValue.isEmpty());
    EXPECT_FALSE(tree->Name().GetAsLangText("EN")->Text().vValue.isEmpty());
    ASSERT_NE(tree->RootNode(), nullptr) << keys.last().toStdString();
    EXPECT_TRUE(splash.contains(tree->Name().GetAsLangText("DE")->Text().vValue));
  }
  // The trees come in their own sort order, not in that of the keys: type 2 stands before the
  // second tree of type 0. A key holds the type and the version in thousandths, so version 1.1 of
  // type 2 is KEY_02_001100.
  EXPECT_EQ(keys, (QStringList{"KEY_00_001000", "KEY_01_001000", "KEY_02_001100", "KEY_00_002000",
                               "KEY_00_003000"}));
  EXPECT_EQ(trees->TreeLanguageCount(), 2);
  EXPECT_EQ(trees->GetTreeTypeFromIndex(1)->Name().GetAsLangText("EN")->Text().vValue,
            "Applications & industries");

  TLMRTreeType* products = trees->GetTreeType(0, 1.0f);
  ASSERT_NE(products, nullptr);
  EXPECT_EQ(products->RootNode()->Key().NodeID, "0010007509");
  EXPECT_TRUE(products->Flags().Contains(tfHasNodeImages));
  EXPECT_TRUE(products->Flags().Contains(tfCanOrderArticles));
  EXPECT_EQ(products->DataTablePrefix(), "Data_");
  // Both siblings of equal sort order, by node id; the German-only node.
  TLMRTreeNodeItem* service = products->GetTreeNode("0010106000");
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(ChildIDs(service), (QStringList{"0010106010", "0010106020", "0010106030", "0010106040"}));
  EXPECT_EQ(products->GetTreeNode("0010106040")->GetText("DE"), "Sonderanfertigungen");
  EXPECT_EQ(products->GetTreeNode("0010106040")->GetText("EN"), "");
  EXPECT_EQ(products->GetTreeNode("0010101010")->GetText("EN"), "Contactors");
  // Links are resolved inside their tree only.
  EXPECT_EQ(products->GetTreeNode("0010101040")->Link(), products->GetTreeNode("0010101030"));
  const TLMRTreeNodeItem* appLink = trees->GetTreeType(1, 1.0f)->GetTreeNode("0020005000");
  ASSERT_NE(appLink, nullptr);
  // The target lies in another tree, so the node gets no pointer. The key of the target is kept,
  // and a caller can look it up there.
  EXPECT_EQ(appLink->Link(), nullptr);
  EXPECT_EQ(appLink->LinkKey().GetKeyStr(), "KEY_00_001000_0010007509");
  // The orphan is found by its key only.
  const TLMRTreeNodeItem* orphan = products->FindNode(TLMRTreeKey::Create("KEY_00_001000_0010199010"));
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->Parent(), nullptr);
  const auto& linear = products->NodesLinearList();
  EXPECT_EQ(std::find(linear.begin(), linear.end(), orphan), linear.end());
  // NodeCount includes two nodes that the linear list leaves out, the orphan among them. Code that
  // walks the list therefore does not see each node the count promises.
  EXPECT_EQ(linear.size(), size_t(products->NodeCount() - 2));

  // The classification tree of version 1.1, stored as a single, with its nodes.
  TLMRTreeType* classes = trees->GetTreeType(2, 1.1f);
  ASSERT_NE(classes, nullptr);
  EXPECT_GT(classes->NodeCount(), 10);
  EXPECT_EQ(classes->RootNode()->Key().NodeID, "KL");
  const TLMRTreeNodeItem* leaf = classes->GetTreeNode("27-37-10-01");
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->Parent(), classes->GetTreeNode("27-37-10"));
  EXPECT_EQ(leaf->GetText("DE"), "27-37-10-01 Schütz");
  EXPECT_TRUE(trees->GetTreeType(0, 2.0f)->Flags().Contains(tfCustomerArticles));
  EXPECT_EQ(trees->GetTreeType(0, 2.0f)->RootNode()->Key().NodeID, "0001000000");
  EXPECT_FALSE(trees->GetTreeType(0, 3.0f)->Flags().Contains(tfCanOrderArticles));

  // Grid views of the program and the release; the article-details view.
  EXPECT_TRUE(log->HasStart("Add catalog grid path -> " + release + "Settings/CatalogGridDef/ / 1"));
  EXPECT_TRUE(log->Has("catalog grid count: " + QString::number(c->LMRGridDefinitions()->Count())));
  EXPECT_GE(c->LMRGridDefinitions()->Count(), 3);
  EXPECT_NE(c->LMRGridDefinitions()->GetLMRViewDefinitionByName("default"), nullptr);
  EXPECT_GT(c->ArticleDetailsView()->ColCount(), 0);
}

// The article layer after the data start-up: the loader with the release's
// switches, pricing on the customer database's conditions, countries and
// currencies with the release's currency settings.
TEST_F(DemoStartUpTest, ArticlesArePricedAndConvertedForTheDemoCustomer) {
  ASSERT_TRUE(Start());
  EXPECT_TRUE(log->Has("Countries and currencies -> 1"));
  EXPECT_TRUE(splash.contains("Initialisiere Preistabellen"));
  EXPECT_TRUE(splash.contains("Initialisiere Konditionentabelle"));
  tPartNoPMDDataLoaderLMR* loader = c->PartNoPMDDataLoaderLMR();
  ASSERT_NE(loader, nullptr);
  EXPECT_EQ(loader->BaseCurrency(), "EUR");
  EXPECT_FALSE(loader->UseMCPrices());
  EXPECT_EQ(loader->AutoCreatePriceTypesOnRequest(), tPriceTypesOnRequest{"LP2"});
  EXPECT_EQ(loader->CatID(), kRelease);
  EXPECT_DOUBLE_EQ(loader->CatVersion(), c->DBHeader()->CatalogVersion().vValue);
  EXPECT_EQ(loader->DataLanguage(), "DE");
  EXPECT_EQ(loader->DataCache().MaxCacheCapacity(), 1000);
  ASSERT_NE(c->PricingController()->ConditionsReader(), nullptr);

  // The plain demo article for the demo customer: 100 with 10 % and 5 %.
  tPartNoPMDRawDataLMR record(pmdtNone);
  // Lower layers are used directly here: the loader fills the record, and the pricing then works
  // on that same record.
  ASSERT_TRUE(loader->Load("8KV1 100-0AA00", pmdtPartNo, &record, tPartNoLoaderParts{pnlALL}));
  EXPECT_EQ(record.Sales().Texts().GetPartNoSalesText("0001")->Text().Count(), 1) << "German texts only";
  TLMRPricingController* pricing = c->PricingController();
  pricing->SetCustomerNumber("10001");
  pricing->SetCustomerPriceGroup("A");
  pricing->SetCustomerPriceTypeTag("CP");
  // Removes sources left from the start-up, so the calculation begins from the list price LP2
  // alone.
  pricing->ClearSourcePriceTypes();
  pricing->SetSourcePriceType(c->DefaultListpriceTypeStr());
  const tPartNoPMDSalesDataLMR& sales = record.Sales();
  ASSERT_TRUE(pricing->DoPricing(record.PartNo, sales.PriceGroup().vValue, "", sales.ListCodes[0].vValue,
                                 sales.SalesFAGR.vValue, "", record.Sales().PriceTypes(),
                                 record.UsedConditions(), TLMRConditionData()));
  const TAtomarCurrency price =
      record.Sales().PriceTypes().GetPartNoPriceType("CP")->GetPriceForScaleNo(1).Price;
  // The discounts are applied one after the other: 100 less 10 % is 90, and 90 less 5 % is 85.5.
  // Adding them first would give 85. The text uses a decimal comma.
  EXPECT_EQ(price.GetAsString(), "85,5");

  // Shown in the allowed currencies through the euro.
  TLMRCountryCurrencyController* currencies = c->LMRCountryCurrencyController();
  EXPECT_EQ(currencies->DatabaseCurrency(), "EUR");
  EXPECT_EQ(currencies->ShownCurrency(), "EUR");
  EXPECT_EQ(currencies->AllowedCurrencyList(),
            (QStringList{"CHF", "CZK", "EUR", "GBP", "PLN", "SEK", "USD"}));
  // The price of 85.5 euros times 1.08 gives 92.34 dollars, and times 0.94 it gives 80.37 francs.
  EXPECT_EQ(currencies->CurrencyConvert(price, "USD").GetAsString(), "92,34");
  EXPECT_EQ(currencies->CurrencyConvert(price, "CHF").GetAsString(), "80,37");
  // HUF is not in the list of allowed currencies. The result is marked as on request instead of
  // showing a wrong amount.
  EXPECT_TRUE(currencies->CurrencyConvert(price, "HUF").vOnRequest);
  EXPECT_EQ(currencies->GetCountryData("AT")->GetName("EN"), "Austria");
  EXPECT_EQ(c->GetVarFromName(swvShownCurrency, QString()), "EUR");

  // A currency picked in the menu is the user's from now on.
  QStringList changed;
  c->SetOnShownCurrencyChanged([&](TLMRBaseDataController*, const QString& pNew) { changed << pNew; });
  // One call has three effects, checked below: the callback fires, the user's settings store the
  // choice, and the variable for texts changes.
  currencies->ShownCurrencyPicked("USD");
  EXPECT_EQ(changed, QStringList{"USD"});
  EXPECT_EQ(c->SettingsController()->GetValueFrom(shcUserdata, "Currencies/ShownCurrency", ""), "USD");
  EXPECT_EQ(c->GetVarFromName(swvShownCurrency, QString()), "USD");
  // Without a target the conversion uses the shown currency, which is now the dollar.
  EXPECT_EQ(currencies->CurrencyConvert(price).GetAsString(), "92,34");
}

// Goes from tolerated to fatal: a bad grid view and missing pictures leave the program running,
// while trees that cannot be loaded stop the start.
TEST_F(DemoStartUpTest, BadDataOnACopyOfTheInstallation) {
  // A malformed grid view is skipped by name; the others load.
  ASSERT_TRUE(writeFile(release + "Settings/CatalogGridDef/Broken.XML", "<griddef><id>Broken</id>"));
  ASSERT_TRUE(Start());
  EXPECT_TRUE(log->Has("Grid view definition not loaded: " + release + "Settings/CatalogGridDef/Broken.XML"));
  EXPECT_EQ(c->LMRGridDefinitions()->GetLMRViewDefinitionByName("Broken"), nullptr);
  EXPECT_GE(c->LMRGridDefinitions()->Count(), 3);

  // A product page whose drawing is not among the data files shows the
  // default picture, and drops the tag once that is gone too.
  const auto exportPage = [&](const QString& pBase) {
    TLMRDataExportController exporter(
        {c->DBBackend(), c->PathController(), c->LMRTreeData(), [this] { return c->CurrentDataLanguage(); }});
    EXPECT_TRUE(exporter.Init(root + pBase));
    return QString::fromUtf8(readFile(exporter.ExportNodeDataEx("KEY_00_001000_0010101010", true)));
  };
  const QString page = exportPage("export1");
  EXPECT_TRUE(page.contains("<IMG SRC=\"Default/no_pic.jpg\" alt=\"Default/no_pic.jpg\">"))
      << page.toStdString();
  EXPECT_TRUE(page.contains("<IMG SRC=\"N_0010101010.jpg\""));
  EXPECT_FALSE(page.contains("file:"));
  ASSERT_TRUE(QFile::remove(release + "LMData/Standard01.zip"));
  const QString without = exportPage("export2");
  EXPECT_FALSE(without.isEmpty());
  EXPECT_FALSE(without.contains("no_pic")) << without.toStdString();
  EXPECT_FALSE(without.contains("Schnitt_"));

  // Without Tree_Names the trees cannot load, and the start fails.
  {
    std::unique_ptr<tDBHandler> db =
        tDBHandler::CreateDBHandlerFromType(release + "DB/Catalog.mdb", dtADOACC);
    ASSERT_TRUE(db->OpenDatabase());
    // Removes the entry that leads from the logical name to the physical table, not the table
    // itself. The error therefore speaks of a missing physical table.
    ASSERT_TRUE(db->SQLExecute("DELETE FROM TableDefinitions WHERE OrigTableName = 'Tree_Names'"));
  }
  // The first start was successful and logged its own end, so its lines are dropped before the
  // failing one.
  log->Clear();
  EXPECT_FALSE(Start());
  EXPECT_TRUE(log->Has("Tree load ERROR: Tree_Names: no physical table"));
  EXPECT_TRUE(log->Has("Data Initialisation FAIL"));
}

}  // namespace

// ---------------------------------------------------------------- configurators

TEST_F(DemoStartUpTest, TheConfiguratorsOfTheDemoStartOnlineAndRun) {
  ASSERT_TRUE(Start());
  // The demo has no local Vexel installation: a yes to the offline start changes nothing.
  RunConfiguratorInitialisation(*c, true);
  for (const char* line :
       {"VEXEL Start Init Base", "VEXEL Init OK", "Configurators Start Init", "Configurators Init OK"})
    EXPECT_TRUE(log->Has(line)) << line;
  // Saying yes is not enough for an offline start; the local program has to be there as well.
  EXPECT_FALSE(log->Has("VEXEL Start Init Offline"));

  // Vexel: a configurator without a region is never offered; the nodes (of the product
  // tree, type 0) are those of region DE.
  TIPCConfiguratorController* vexel = c->IPCController();
  EXPECT_EQ(vexel->Masterlist().Count(), 3);
  EXPECT_EQ(vexel->GetConfigurator("VX_PANEL"), nullptr);
  // Online only, both ways, offline only.
  const struct {
    const char* Key;
    bool Online, Offline;
  } kKinds[] = {{"VX_DRIVE", true, false}, {"VX_STARTER", true, true}, {"VX_SENSOR", false, true}};
  // Online and offline use are independent of each other, and the three entries cover each
  // combination that allows at least one of them.
  for (const auto& k : kKinds) {
    const TIPCConfigurator* lConf = vexel->GetConfigurator(k.Key);
    ASSERT_NE(lConf, nullptr) << k.Key;
    EXPECT_EQ(lConf->Online(), k.Online) << k.Key;
    EXPECT_EQ(lConf->Offline(), k.Offline) << k.Key;
  }
  EXPECT_FALSE(vexel->OfflineInitialised());
  EXPECT_TRUE(vexel->HasConfigurators(TLMRTreeKey::Create(0, 1.0f, "0010104010")));
  EXPECT_FALSE(vexel->HasConfigurators(TLMRTreeKey::Create(0, 1.0f, "0010102010")));
  EXPECT_EQ(vexel->GetConfiguratorsForTreeNode(TLMRTreeKey::Create(0, 1.0f, "0010101010"))->Count(), 1);

  // Generic configurators of the release and the installation.
  TConfiguratorController* generic = c->Configurators();
  ASSERT_NE(generic->GetConfiguratorList("DE"), nullptr);
  // Each entry is a caption, an equals sign and the configurator's name; StartConfigurator takes
  // the name. The list without a language has the name of a menu item in place of the caption.
  EXPECT_EQ(*generic->GetConfiguratorList("DE"), (QStringList{"Schaltschrank konfigurieren=Schaltschrank",
                                                              "Kabelquerschnitt berechnen=Kabelrechner"}));
  EXPECT_EQ(*generic->GetConfiguratorList(""), QStringList{"MNUMAIN_Extras_Schaltschrank=Schaltschrank"});
  QStringList enabled;
  // Notes when the interface is locked and released. The run must give "off" and then "on", so
  // that it is usable again afterwards.
  generic->SetOnSetEnabled([&](bool pValue) { enabled << (pValue ? "on" : "off"); });
  EXPECT_EQ(generic->StartConfigurator("Schaltschrank"), scrSucceededTransferFileFilled);
  EXPECT_EQ(readFile(c->PathController()->LocalUserTempPath() + "Schaltschrank.lst"), "3QC5015-1JE51\t2\r\n");
  EXPECT_EQ(enabled, (QStringList{"off", "on"}));
  // The installation's configurator is not trusted: the user says no.
  int asked = 0;
  // The comma operator counts the question and then returns false, which declines the start. The
  // handler is set just before the second configurator, so the count belongs to that one.
  generic->SetOnStartUntrustedConfigurator([&](const QString&) { return ++asked, false; });
  EXPECT_EQ(generic->StartConfigurator("Kabelrechner"), scrStartDeclined);
  EXPECT_EQ(asked, 1);
}

// Adds what the plain demo lacks, a local installation, and follows it from the offline start to
// the message that it is ready.
TEST_F(DemoStartUpTest, AnInstalledVexelStartsItsServerAndReportsReadiness) {
  // A local installation beside the demo: the stand-in as server and as Vexel.
  const QString vexel = demo + "Data/Conf/VEXEL/";
  ASSERT_TRUE(QDir().mkpath(vexel + "program"));
  // Both names lead to the same test program, which thus plays the server and the application.
  ASSERT_TRUE(QFile::link(CONFIGURATOR_STANDIN, vexel + "Vexel"));
  ASSERT_TRUE(QFile::link(CONFIGURATOR_STANDIN, vexel + "program/startwebtq55"));
  ASSERT_TRUE(writeFile(vexel + "program/stopwebtq55", "#!/bin/sh\n"));
  ASSERT_TRUE(writeFile(program + "DLL/libLumlink.so", "stand-in"));
  ASSERT_TRUE(Start());
  QStringList hints;
  int networkChanges = 0;
  // Joins the parts of a hint into one text, so a single comparison covers title, message,
  // duration and flag.
  c->SetOnShowTrayHint([&](const QString& pTitle, const QString& pText, int pMs, bool pFlag) {
    hints << pTitle + " | " + pText + " | " + QString::number(pMs) + (pFlag ? " | 1" : " | 0");
  });
  c->SetOnNetworkModeChanged([&](TLMRBaseDataController*) { ++networkChanges; });

  RunConfiguratorInitialisation(*c, true);
  EXPECT_TRUE(log->Has("VEXEL Start Init Offline"));
  EXPECT_TRUE(log->Has("VEXEL Init OK"));
  TIPCConfiguratorController* ipc = c->IPCController();
  ASSERT_TRUE(ipc->OfflineInitialised());

  // Shortened before the polling begins, so the test does not have to wait for the usual
  // intervals.
  ipc->SetPollTimes(10, 100);
  ipc->StartPollForIPCReady();
  // The readiness is noticed through the event loop, which the test has to run itself. After 20
  // seconds the loop ends anyway, and the comparison below then fails on an empty list instead of
  // the test hanging.
  QDeadlineTimer deadline(20000);
  while (hints.isEmpty() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(hints,
            QStringList{
                "TQ 55 Konfiguratoren | Die VEXEL Konfiguratoren können jetzt verwendet werden. | 3000 | 1"});
  // Readiness is also reported as a change of the network mode, once, so that listeners can renew
  // what they offer.
  EXPECT_EQ(networkChanges, 1);
  // The server wrote its start file after the record of its arguments.
  const QString temp = c->PathController()->LocalUserTempPath() + "VEXEL";
  // Only the end of the record is compared: the folder for temporary files in the user's own area,
  // then the name built from TQ55 and the two DE codes.
  EXPECT_TRUE(readFile(vexel + "program/startwebtq55.log")
                  .endsWith("\n--temp-path\n" + temp.toUtf8() + "\nTQ55_DE_DE\n"));
  EXPECT_TRUE(ipc->VEXELOfflineActive());
}
