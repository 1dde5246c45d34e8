/*
 * Runs TIPCConfiguratorController against small databases and a local installation that each test
 * builds in a temporary folder. The loader reads configurators, regions and tree nodes through the
 * backend into a master list, and the lists of single tree nodes point into that list. For offline
 * use the controller starts a server process, polls until it is ready, enables the menus and can
 * then start configurators. InitVEXELBase comes before InitOfflineVEXEL, and the poll is started
 * last. The controller has to be destroyed before the backend its loader uses; its destruction
 * also ends the poll and the server.
 */
#include "articles/IPCConfiguratorController.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "ConfiguratorTestSupport.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "foundation/db/AccessConverter.h"
#include "foundation/db/DAOTools.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

using namespace configuratortest;

namespace {

// The catalogue's configurator tables; the region table lies in a second
// database, so that the joins address it through an attached schema.
const char* const kCatalogSQL =
    "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
    "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);"
    "INSERT INTO TableDefinitions VALUES ('VEXEL_IPCConfig', 1, 'VxConfig', NULL, NULL, 0, NULL);"
    "INSERT INTO TableDefinitions VALUES ('VEXEL_IPC2Node', 1, 'VxNode', NULL, NULL, 0, NULL);"
    "CREATE TABLE VxConfig (IPC_ConfigID TEXT COLLATE NOCASEU, ConfigID INTEGER, LangISO TEXT COLLATE "
    "NOCASEU, "
    "ShortDesc TEXT, LongDesc TEXT, Online INTEGER, Offline INTEGER);"
    "INSERT INTO VxConfig VALUES ('CFG_SWITCH', 11, 'DE', 'Schaltgeräte', 'Schaltgeräte auswählen', 1, 0);"
    "INSERT INTO VxConfig VALUES ('CFG_SWITCH', 11, 'EN', 'Switching devices', 'Choose switching devices', "
    "1, 0);"
    "INSERT INTO VxConfig VALUES ('CFG_DRIVE', 12, 'DE', 'Antriebe', 'Antriebe auslegen', NULL, NULL);"
    "INSERT INTO VxConfig VALUES ('CFG_NOREGION', 13, 'DE', 'Ohne Region', '', 1, 1);"
    "CREATE TABLE VxNode (IPC_ConfigID TEXT COLLATE NOCASEU, TreeType INTEGER, TreeVersion REAL, "
    "NodeID TEXT COLLATE NOCASEU, Region TEXT);"
    "INSERT INTO VxNode VALUES ('CFG_SWITCH', 1, 1.0, 'N-10', 'AT');"
    "INSERT INTO VxNode VALUES ('CFG_DRIVE', 1, 1.0, 'N-10', 'DE');"
    "INSERT INTO VxNode VALUES ('cfg_switch', 1, 1.1, 'n20', 'DE');"
    "INSERT INTO VxNode VALUES ('CFG_NOREGION', 1, 1.0, 'N-10', 'DE');"
    "INSERT INTO VxNode VALUES ('CFG_DRIVE', 2, 1.0, 'A1', 'DE');";
// Kept apart from the catalogue's SQL so that Open can also build a catalogue that knows no region
// table.
const char* const kRegionTableDefinition =
    "INSERT INTO TableDefinitions VALUES ('VEXEL_IPC2Region', 1, 'VxRegion', 'Regions.db', NULL, 0, NULL);";
// The lower-case and the repeated row check that regions are put in upper case and listed once.
// CFG_DRIVE is offered in AT alone, and CFG_NOREGION has no row at all.
const char* const kRegionSQL =
    "CREATE TABLE VxRegion (IPC_ConfigID TEXT COLLATE NOCASEU, Region TEXT COLLATE NOCASEU);"
    "INSERT INTO VxRegion VALUES ('CFG_SWITCH', 'DE');"
    "INSERT INTO VxRegion VALUES ('CFG_SWITCH', 'ww');"
    "INSERT INTO VxRegion VALUES ('CFG_SWITCH', 'DE');"
    "INSERT INTO VxRegion VALUES ('CFG_DRIVE', 'AT');";

// Counts the node-list loads.
class TCountingLoader : public TIPCConfiguratorLoaderLMR {
 public:
  // The count lives with the caller, because the controller takes ownership of the loader and the
  // tests cannot reach it afterwards.
  TCountingLoader(tDBBackend* pBackend, int& pLoads) : TIPCConfiguratorLoaderLMR(pBackend), vLoads(pLoads) {}
  void LoadConfiguratorNodelist(const QString& pRegion, QStringList* pList) override {
    ++vLoads;
    TIPCConfiguratorLoaderLMR::LoadConfiguratorNodelist(pRegion, pList);
  }

 private:
  int& vLoads;
};

// Gives each test its own temporary folder, and through Open a backend and a controller over
// freshly written databases. Nothing is opened in SetUp, so a test can choose its tables or do
// without them.
class IPCConfiguratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    root = vDir.path() + QLatin1Char('/');
    // The cache folder is a static setting that outlives the fixture. TearDown clears it again, so
    // that no later test uses a folder that has been removed.
    tAccessConverter::SetCacheFolder(root + "cache");
  }
  void TearDown() override {
    // The databases are closed before the cache folder setting is withdrawn and vDir removes the
    // files.
    Finish();
    tAccessConverter::SetCacheFolder(QString());
  }
  void Finish() {
    // The controller goes first because its loader holds a plain pointer to the backend.
    c.reset();
    backend.reset();
  }

  // Creates an empty database, runs the whole SQL script in one call and closes it again, so the
  // backend later opens a finished file. A failed ASSERT leaves only this helper; the calling test
  // goes on with the failure recorded.
  void MakeDB(const QString& pName, const QString& pSQL) {
    const QString lPath = root + pName;
    // CreateDatabase returns the path it was given when it succeeds.
    ASSERT_EQ(TDAOTools::CreateDatabase(lPath), lPath);
    auto lDB = tDBHandler::CreateDBHandlerFromType(lPath, dtADOACC);
    ASSERT_TRUE(lDB->OpenDatabase());
    ASSERT_TRUE(lDB->SQLExecute(pSQL));
    lDB->CloseDatabase();
  }

  // The backend over the catalogue, with or without the region table, and
  // a controller on it.
  void Open(bool pWithRegionTable = true) {
    // The script holds umlauts, so it is read as UTF-8. The added row only names Regions.db; the
    // file itself is made by the next step, before the backend is initialised.
    MakeDB("Catalog.db", QString::fromUtf8(kCatalogSQL) +
                             (pWithRegionTable ? QString::fromUtf8(kRegionTableDefinition) : QString()));
    if (pWithRegionTable) MakeDB("Regions.db", QString::fromUtf8(kRegionSQL));
    backend = std::make_unique<tDBBackend>();
    ASSERT_TRUE(backend->Init(root + "Catalog.db", dtADOACC, QString()));
    c = std::make_unique<TIPCConfiguratorController>(
        std::make_unique<TCountingLoader>(backend.get(), nodeLoads));
    // The language is read at each call, not at this moment, so a test can change the member after
    // Open and the controller sees the new value.
    c->SetOnGetUsedLanguage([this] { return language; });
  }

  // Keeps the order of the list, so a comparison with the result checks the sorting as well as the
  // content.
  static QStringList Keys(const TIPCConfigurators& pList) {
    QStringList lKeys;
    for (int i = 0; i < pList.Count(); ++i) lKeys << pList.GetConfigurator(i)->Key();
    return lKeys;
  }

  QTemporaryDir vDir;
  QString root;
  std::unique_ptr<tDBBackend> backend;
  std::unique_ptr<TIPCConfiguratorController> c;
  // Counts over the whole test; neither Open nor Finish sets it back.
  int nodeLoads = 0;
  QString language = QStringLiteral("DE");
};

// A local installation: the Vexel folder with the stand-in as "Vexel" and
// as the server's start program, the library folder, and the temp path.
class IPCOfflineTest : public IPCConfiguratorTest {
 protected:
  void SetUp() override {
    // The base has to run first, as Install builds its paths from vDir.
    IPCConfiguratorTest::SetUp();
    Install("main");
  }

  // A fresh installation in its own folder, and a controller on it.
  void Install(const QString& pName) {
    // Ends the previous controller, and with it its server, while the paths still name the old
    // installation. The reports are cleared only afterwards, so nothing the old controller
    // reported is left for the new one.
    Finish();
    reports.clear();
    root = vDir.path() + QLatin1Char('/') + pName + QLatin1Char('/');
    conf = root + "Conf/";
    program = root + "Program/";
    temp = root + "Temp/VEXEL/";
    server = conf + "VEXEL/program/startwebtq55";
    // The same test program serves as configurator and as server. Its mode and log files lie
    // beside the link it was started through, which keeps the two roles apart.
    ASSERT_TRUE(LinkStandIn(conf + "VEXEL/Vexel"));
    ASSERT_TRUE(LinkStandIn(server));
    // The stop program must exist for the offline use to start; this script does nothing when it
    // is run.
    ASSERT_TRUE(testsupport::writeFile(conf + "VEXEL/program/stopwebtq55", "#!/bin/sh\n"));
    ASSERT_TRUE(testsupport::writeFile(program + "DLL/libLumlink.so", "stand-in"));
    Open();
    // The waits are in milliseconds, 10 between two polls and 100 for the server to settle, which
    // keeps the tests short.
    c->SetPollTimes(10, 100);
    // The sender is checked too: a report for any other controller is recorded as "?" and fails
    // the comparison.
    c->SetOnIPCReady(
        [this](TIPCConfiguratorController* pSender) { reports << (pSender == c.get() ? "ready" : "?"); });
    c->SetOnIPCError(
        [this](TIPCConfiguratorController* pSender) { reports << (pSender == c.get() ? "error" : "?"); });
  }

  // The mode file has to be written before the server starts, because it tells the test program
  // how to behave. An empty mode writes none and gives the normal run. The offline part is tried
  // only when the base lists could be loaded.
  bool StartOffline(const char* pMode = "") {
    if (*pMode) {
      EXPECT_TRUE(testsupport::writeFile(server + ".mode", pMode));
    }
    return c->InitVEXELBase("DE", "DE") && c->InitOfflineVEXEL(conf, program, program + "DLL/", temp);
  }

  // The folders end in a slash because file names are simply appended; server is the full path of
  // the start program.
  QString conf, program, temp, server;
  QStringList reports;
};

}  // namespace

// ---------------------------------------------------------------- lists

TEST(IPCConfiguratorsTest, RegionsAndTexts) {
  TIPCConfigurator conf("CFG", 7, true, false, "DE", "Kurz", "Lang");
  EXPECT_TRUE(conf.ActiveForRegion("XX")) << "without regions everywhere";
  EXPECT_TRUE(conf.AddRegion("ww"));
  EXPECT_TRUE(conf.AddRegion("DE"));
  // Adding a region that is already there in another letter case succeeds but adds nothing; an
  // empty region is refused. The list comes back in upper case and sorted, DE before WW, although
  // ww was added first.
  EXPECT_TRUE(conf.AddRegion("WW"));
  EXPECT_FALSE(conf.AddRegion(""));
  EXPECT_EQ(conf.RegionList(), (QStringList{"DE", "WW"}));
  EXPECT_TRUE(conf.ActiveForRegion("de"));
  EXPECT_FALSE(conf.ActiveForRegion("AT"));
  EXPECT_TRUE(conf.AddText("EN", "Short", "Long"));
  EXPECT_EQ(conf.Caption().GetAsLangText("en")->Text().vValue, "Short");
  EXPECT_EQ(conf.Description().GetAsLangText("DE")->Text().vValue, "Lang");

  // The second argument decides on ownership. A list made with true creates and owns its
  // configurators, one made with false only points to those of another list, so the owner must
  // outlive it. Here node is declared later and is destroyed first.
  TIPCConfigurators owner(TLMRTreeKey(), true);
  TIPCConfigurator* a = owner.AddConfigurator("CFG_A", 1, true, true, "DE", "A", "");
  EXPECT_EQ(owner.AddConfigurator("cfg_a", 1, true, true, "EN", "A en", ""), a) << "keys ignore letter case";
  // The second call with the same key added its English text to the existing entry instead of
  // making a new one.
  EXPECT_EQ(a->Caption().Count(), 2);
  TIPCConfigurators node(TLMRTreeKey::Create(1, 1.0f, "N1"), false);
  EXPECT_EQ(node.AddConfigurator(a), a);
  // Adding the same configurator again returns it and leaves the count at 1.
  EXPECT_EQ(node.AddConfigurator(a), a);
  EXPECT_EQ(node.Count(), 1);
  EXPECT_EQ(node.AddConfigurator("CFG_B", 2, true, true, "DE", "B", ""), nullptr)
      << "a list that owns nothing makes nothing";
  EXPECT_EQ(node.GetConfigurator(0), a);
  // An index outside the list gives null, below zero as well as past the end.
  EXPECT_EQ(node.GetConfigurator(1), nullptr);
  EXPECT_EQ(node.GetConfigurator(-1), nullptr);
}

TEST_F(IPCConfiguratorTest, MasterListFromTheTables) {
  Open();
  ASSERT_TRUE(c->InitVEXELBase("DE", "DE"));
  EXPECT_TRUE(c->BaseInitialised());
  // Ordered by IPC_ConfigID; without a region row a configurator is left out.
  EXPECT_EQ(Keys(c->Masterlist()), (QStringList{"CFG_DRIVE", "CFG_SWITCH"}));

  const TIPCConfigurator* sw = c->GetConfigurator("cfg_switch");
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(sw->ConfigID(), 11);
  EXPECT_TRUE(sw->Online());
  EXPECT_FALSE(sw->Offline());
  EXPECT_EQ(sw->Caption().GetAsLangText("DE")->Text().vValue, "Schaltgeräte");
  // The German and the English row share one key and become one configurator with two texts.
  EXPECT_EQ(sw->Caption().GetAsLangText("EN")->Text().vValue, "Switching devices");
  EXPECT_EQ(sw->Description().GetAsLangText("EN")->Text().vValue, "Choose switching devices");
  // The three region rows DE, ww and DE shrink to two entries.
  EXPECT_EQ(sw->RegionList(), (QStringList{"DE", "WW"}));

  // Empty Online and Offline count as offered.
  const TIPCConfigurator* drive = c->GetConfigurator("CFG_DRIVE");
  ASSERT_NE(drive, nullptr);
  EXPECT_TRUE(drive->Online());
  EXPECT_TRUE(drive->Offline());
  EXPECT_EQ(drive->RegionList(), QStringList{"AT"});
  EXPECT_EQ(c->GetConfigurator("CFG_NOREGION"), nullptr);
}

// The backend is never initialised here, so no table can be found. The calls then report false or
// give empty results.
TEST_F(IPCConfiguratorTest, WithoutTablesTheListsStayEmpty) {
  backend = std::make_unique<tDBBackend>();
  c = std::make_unique<TIPCConfiguratorController>(
      std::make_unique<TIPCConfiguratorLoaderLMR>(backend.get()));
  EXPECT_FALSE(c->InitVEXELBase("DE", "DE"));
  EXPECT_FALSE(c->BaseInitialised());
  EXPECT_TRUE(c->ConfiguratorNodes().isEmpty());
  // A list object is returned even when there is nothing to show, so callers can ask for Count
  // directly.
  EXPECT_EQ(c->GetConfiguratorsForTreeNode(TLMRTreeKey::Create(1, 1.0f, "N-10"))->Count(), 0);
  EXPECT_FALSE(c->OfflineInitialised());
  EXPECT_FALSE(c->StartConfigurator("CFG_SWITCH"));

  // A controller without a loader can be made; it just fails to initialise.
  TIPCConfiguratorController noLoader(nullptr);
  EXPECT_FALSE(noLoader.InitVEXELBase("DE", "DE"));
}

TEST_F(IPCConfiguratorTest, TheNodeListFollowsTheRegion) {
  Open();
  ASSERT_TRUE(c->InitVEXELBase("DE", "DE"));
  // InitVEXELBase loads the node list once, for the region in its second argument.
  EXPECT_EQ(nodeLoads, 1);
  // A key holds the tree type in two digits, the version times 1000 in six and the node name
  // without its dash, so version 1.1 becomes 001100. The regions come from the region table:
  // CFG_SWITCH appears at N-10 for DE although its node row says AT. Its repeated DE row does not
  // repeat the entry.
  EXPECT_EQ(c->ConfiguratorNodes(),
            (QStringList{"KEY_01_001000_N10=CFG_SWITCH", "KEY_01_001100_n20=cfg_switch"}));
  EXPECT_TRUE(c->HasConfigurators(TLMRTreeKey::Create(1, 1.0f, "n-10")));
  EXPECT_TRUE(c->HasConfigurators(TLMRTreeKey::Create(1, 1.1f, "N20"))) << "names ignore letter case";
  // N1 is only the beginning of N10, so names have to match in full.
  EXPECT_FALSE(c->HasConfigurators(TLMRTreeKey::Create(1, 1.0f, "N1")));
  // Node A1 exists, but its configurator CFG_DRIVE is offered in AT alone.
  EXPECT_FALSE(c->HasConfigurators(TLMRTreeKey::Create(2, 1.0f, "A1")));

  c->SetRegion("DE");
  EXPECT_EQ(nodeLoads, 1) << "the same region loads nothing";
  c->SetRegion("AT");
  EXPECT_EQ(nodeLoads, 2);
  EXPECT_EQ(c->ConfiguratorNodes(),
            (QStringList{"KEY_01_001000_N10=CFG_DRIVE", "KEY_02_001000_A1=CFG_DRIVE"}));
  EXPECT_FALSE(c->HasConfigurators(TLMRTreeKey::Create(1, 1.1f, "N20")));
  // SetRegion takes "at" as a change from "AT" and loads again, although the region column itself
  // ignores letter case.
  c->SetRegion("at");
  EXPECT_EQ(nodeLoads, 3) << "regions compare exactly";
}

// With no region table the Region column of the node table decides instead. Of the five node rows
// only CFG_SWITCH at N-10 carries AT.
TEST_F(IPCConfiguratorTest, WithoutTheRegionTableTheNodeTableSelects) {
  Open(false);
  EXPECT_FALSE(c->InitVEXELBase("DE", "AT")) << "no master list without regions";
  EXPECT_EQ(c->ConfiguratorNodes(), QStringList{"KEY_01_001000_N10=CFG_SWITCH"});
}

TEST_F(IPCConfiguratorTest, NodesShareTheMasterListsConfigurators) {
  Open();
  ASSERT_TRUE(c->InitVEXELBase("DE", "DE"));
  const TLMRTreeKey key = TLMRTreeKey::Create(1, 1.0f, "N-10");
  // Three configurators have rows for this node, and CFG_NOREGION drops out because the master
  // list lacks it. The current region does not filter here: CFG_DRIVE is listed though it belongs
  // to AT and the region is DE.
  std::shared_ptr<TIPCConfigurators> list = c->GetConfiguratorsForTreeNode(key);
  // One entry per configurator, whatever the languages; one not in the master list is left out.
  EXPECT_EQ(Keys(*list), (QStringList{"CFG_DRIVE", "CFG_SWITCH"}));
  // The comparison is of pointers: the node's list refers to the master list's object and holds no
  // copy.
  EXPECT_EQ(list->GetConfigurator(1), c->GetConfigurator("CFG_SWITCH"));
  EXPECT_EQ(list->Key().GetKeyStr(), "KEY_01_001000_N10");
  EXPECT_EQ(c->GetConfiguratorsForTreeNode(TLMRTreeKey::Create(1, 1.0f, "n-10")), list) << "cached";
  // The node row spells the key cfg_switch; the entry found is the master list's, with the master
  // list's spelling.
  EXPECT_EQ(Keys(*c->GetConfiguratorsForTreeNode(TLMRTreeKey::Create(1, 1.1f, "N20"))),
            QStringList{"CFG_SWITCH"});
  EXPECT_EQ(c->GetConfiguratorsForTreeNode(TLMRTreeKey::Create(1, 1.0f, "N99"))->Count(), 0);
}

// ---------------------------------------------------------------- the local installation

TEST_F(IPCConfiguratorTest, ConfigBasePathNeedsTheVexelProgram) {
  Open();
  // This folder has the right name but no program in it, which must not count as an installation.
  ASSERT_TRUE(QDir().mkpath(root + "Empty/VEXEL"));
  // Folder and program are written in other letter cases than in the fixture, since both are
  // searched without regard to case. The path kept is the one found on disk, with a slash at its
  // end.
  ASSERT_TRUE(LinkStandIn(root + "Good/vexel/VEXEL"));
  c->SetConfigBasePath(root + "Missing");
  EXPECT_EQ(c->ConfigBasePath(), "");
  EXPECT_FALSE(c->VEXELInstalled());
  c->SetConfigBasePath(root + "Good");
  EXPECT_EQ(c->ConfigBasePath(), root + "Good/vexel/");
  EXPECT_TRUE(c->VEXELInstalled());
  c->SetConfigBasePath(root + "Empty/");
  EXPECT_EQ(c->ConfigBasePath(), root + "Good/vexel/") << "a folder without the program keeps the old value";
}

TEST_F(IPCConfiguratorTest, LocaleArguments) {
  Open();
  // The result is not checked, as nothing is installed under these paths. The call only hands over
  // the folders, whose closing slashes the arguments below no longer have.
  c->InitOfflineVEXEL(root, "/opt/p/", "/opt/p/DLL/", root + "Temp/VEXEL/");
  struct Case {
    const char* region;
    const char* language;
    bool valid;
  };
  // A region is accepted with 1 to 8 capitals or digits: ABCDEFGH passes, ABCDEFGHI with 9 does
  // not. The language needs capitals or digits too, as X1 shows. Blanks, quotes and semicolons are
  // refused in either, because the values end up in a command line.
  const Case cases[] = {
      {"WW", "DE", true},   {"ZZ9", "EN", true},    {"ABCDEFGH", "X1", true}, {"ww", "DE", false},
      {"WW", "de", false},  {"", "DE", false},      {"WW", "", false},        {"ABCDEFGHI", "DE", false},
      {"W W", "DE", false}, {"WW;rm", "DE", false}, {"WW", "DE --x", false},  {"WW\"", "DE", false},
  };
  for (const Case& k : cases) {
    // SetRegion accepts any text; the check happens when the arguments are built.
    c->SetRegion(k.region);
    language = k.language;
    QStringList arguments;
    EXPECT_EQ(c->GetLocaleArguments(arguments), k.valid) << k.region << " " << k.language;
    if (!k.valid) {
      EXPECT_EQ(c->LocaleArgumentString(), "");
      continue;
    }
    const QString locale = QStringLiteral("TQ55_%1_%2").arg(k.region, k.language);
    EXPECT_EQ(arguments, (QStringList{"--price-program-path", "/opt/p", "--price-dll-path", "/opt/p/DLL",
                                      "--temp-path", root + "Temp/VEXEL", locale}));
    // The same arguments as one string, with the paths in quotes so that a folder name with blanks
    // stays one argument.
    EXPECT_EQ(c->LocaleArgumentString(),
              "--price-program-path \"/opt/p\" --price-dll-path \"/opt/p/DLL\" "
              "--temp-path \"" +
                  root + "Temp/VEXEL\" " + locale);
  }
}

TEST_F(IPCOfflineTest, TheServerStartsAndTheMenusFollowReadiness) {
  // Remains of an earlier run have to go before the start, as the poll takes its signs of
  // readiness from this folder.
  ASSERT_TRUE(testsupport::writeFile(temp + "TQ55/old/start.log", "from the last run"));
  QObject offlineMenu;
  // A plain QObject will do as a menu, because the controller reaches it through its "enabled"
  // property.
  offlineMenu.setProperty("enabled", false);
  c->MnuRootEntryList() << &offlineMenu;
  {
    QObject gone;
    c->MnuRootEntryList() << &gone;  // a menu destroyed meanwhile drops out
  }

  ASSERT_TRUE(StartOffline());
  EXPECT_TRUE(c->OfflineInitialised());
  EXPECT_FALSE(QFileInfo::exists(temp + "TQ55/old")) << "the folder is emptied";
  EXPECT_TRUE(QFileInfo(temp + "TQ55").isDir());
  EXPECT_EQ(c->IPCTransferFilename(), temp + "TQ55/TQ55.lst");
  QList<qint64> pids;
  // The server starts a child, so two processes are expected, the one the controller started first
  // and its child second.
  ASSERT_TRUE(WaitFor([&] { return (pids = ServerPids(server)).size() == 2; }));
  EXPECT_EQ(pids[0], c->VEXELProcessID());
  // The test program logs its working directory and then one argument per line. The server
  // therefore runs in the caller's directory and gets each path whole.
  EXPECT_EQ(testsupport::readFile(server + ".log"),
            (QDir::currentPath() + "\n--price-program-path\n" + root + "Program\n--price-dll-path\n" + root +
             "Program/DLL\n--temp-path\n" + root + "Temp/VEXEL\nTQ55_DE_DE\n")
                .toUtf8());

  c->StartPollForIPCReady();
  EXPECT_EQ(c->MenuState(), imsUnknown);
  ASSERT_TRUE(WaitFor([this] { return !reports.isEmpty(); }));
  EXPECT_EQ(reports, QStringList{"ready"});
  EXPECT_TRUE(c->VEXELOfflineActive());
  EXPECT_TRUE(c->CheckIPCReady());
  EXPECT_EQ(c->MenuState(), imsEnabled);
  EXPECT_TRUE(offlineMenu.property("enabled").toBool());

  // A configurator runs with the same arguments and its key.
  EXPECT_TRUE(c->StartConfigurator("cfg_switch"));
  // The first line, the working directory, is skipped; the next 8 lines are the seven shared
  // arguments and the key. The key was asked for as cfg_switch but is passed on as the master list
  // spells it.
  EXPECT_EQ(testsupport::readFile(conf + "VEXEL/Vexel.log").split('\n').mid(1, 8).join('\n'),
            ("--price-program-path\n" + root + "Program\n--price-dll-path\n" + root +
             "Program/DLL\n--temp-path\n" + root + "Temp/VEXEL\nTQ55_DE_DE\nCFG_SWITCH")
                .toUtf8());
  // Log and transfer file are read right after the call, so StartConfigurator must not return
  // before the program has written them.
  EXPECT_EQ(testsupport::readFile(c->IPCTransferFilename()), "7QX2 214-1KG40-0XB0;1\r\n");
  EXPECT_FALSE(c->StartConfigurator("CFG_NOREGION"));
  EXPECT_FALSE(c->StartConfigurator("CFG_UNKNOWN"));
}

TEST_F(IPCOfflineTest, WhatKeepsTheOfflineUseFromStarting) {
  TLogCapture log;
  struct Case {
    const char* what;
    std::function<void()> breakIt;
  };
  // Each entry takes away one thing the offline start needs, while all else stays in place.
  const Case cases[] = {
      {"no library", [this] { QFile::remove(program + "DLL/libLumlink.so"); }},
      {"no stop program", [this] { QFile::remove(conf + "VEXEL/program/stopwebtq55"); }},
      {"no language", [this] { language.clear(); }},
      {"a language that is no code", [this] { language = "DE DE"; }},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Every case gets a new folder, so that a file removed by one case is there again for the
    // next. The breaking step has to follow, as Install would put the file back.
    Install(QString::number(++n));
    k.breakIt();
    EXPECT_FALSE(StartOffline());
    EXPECT_FALSE(c->OfflineInitialised());
    EXPECT_FALSE(c->CheckIPCReady());
    EXPECT_FALSE(c->StartConfigurator("CFG_SWITCH"));
  }
  // The empty language and "DE DE" are each logged once; the two cases with missing files add no
  // such line.
  EXPECT_EQ(log.Count("VEXEL region or language is no code"), 2);
  Install("relative");
  EXPECT_FALSE(c->InitOfflineVEXEL(conf, program, program + "DLL/", "Temp/VEXEL/")) << "a relative temp path";
  EXPECT_EQ(c->VEXELProcessID(), 0);
}

TEST_F(IPCOfflineTest, ThePollReportsAnErrorWhenTheServerHasNoChildLeft) {
  // In this mode the server's child ends by itself. The poll has to notice that and report an
  // error instead of waiting on for a start file.
  ASSERT_TRUE(StartOffline("child-exits"));
  c->StartPollForIPCReady();
  ASSERT_TRUE(WaitFor([this] { return !reports.isEmpty(); }));
  EXPECT_EQ(reports, QStringList{"error"});
  EXPECT_EQ(c->MenuState(), imsUnknown);
  EXPECT_FALSE(c->VEXELOfflineActive());
}

// Each case makes one of the two waits ten minutes long and then destroys the controller in it.
// The watchdog allows 30 seconds, so the test passes only if the wait is broken off.
TEST_F(IPCOfflineTest, StoppingThePollWaitsForNoSleep) {
  struct Case {
    const char* mode;
    int pollMs;
    int settleMs;
  };
  // Waiting for the start file, and waiting while the server settles.
  for (const Case& k : {Case{"no-start-file", 600000, 0}, Case{"", 10, 600000}}) {
    SCOPED_TRACE(k.mode);
    Install(k.settleMs ? "settling" : "polling");
    c->SetPollTimes(k.pollMs, k.settleMs);
    ASSERT_TRUE(StartOffline(k.mode));
    c->StartPollForIPCReady();
    if (k.settleMs) {
      // The settling wait begins only once the start file is there, so the controller must not be
      // destroyed earlier in this case.
      ASSERT_TRUE(WaitFor([this] { return QFileInfo::exists(temp + "TQ55/start.log"); }));
    }
    {
      TWatchdog guard(30000, "stopping the readiness poll");
      c.reset();
    }
    // A report still queued by the ended poll would be delivered now and show up in the list.
    QCoreApplication::processEvents();
    EXPECT_TRUE(reports.isEmpty());
  }
}

TEST_F(IPCOfflineTest, ShutdownStopsWhatTheServerStartedAndNothingElse) {
  // A process of the same program that we did not start as the server.
  QProcess unrelated;
  // Runs the same program as the server but outside the controller. A shutdown that picked its
  // processes by program name would end this one too.
  unrelated.start(QStringLiteral(CONFIGURATOR_STANDIN), {"--sleep"});
  ASSERT_TRUE(unrelated.waitForStarted());

  // Besides the normal run, the server process ends before its child, or the child moves to
  // another process group. Neither the parent's ID nor the group alone is then enough to find the
  // child.
  for (const char* mode : {"normal", "leader-exits", "child-leaves-group"}) {
    SCOPED_TRACE(mode);
    Install(mode);
    ASSERT_TRUE(StartOffline(mode));
    QList<qint64> pids;
    ASSERT_TRUE(WaitFor([&] { return (pids = ServerPids(server)).size() == 2; }));
    // Only the child is checked, as the first process may already have ended in the leader-exits
    // mode. Without this check the child could be gone before the shutdown and the test would
    // prove nothing.
    ASSERT_TRUE(ProcessAlive(pids[1]));
    // Destroying the controller is the shutdown under test.
    c.reset();
    for (qint64 pid : pids) EXPECT_TRUE(WaitUntilGone(pid)) << pid;
  }
  EXPECT_TRUE(ProcessAlive(unrelated.processId()));
  EXPECT_EQ(unrelated.state(), QProcess::Running);
  unrelated.kill();
  unrelated.waitForFinished();
}
