/*
 * Checks how the configurator menus are built from a master list, a list of node assignments and
 * the product tree. An in-memory loader feeds the configurator controller, and a sources record
 * points at that controller and at a tree store. The tests change fields of this record, then
 * build either the groups of one mode or the complete menu set. Results are flattened to strings,
 * so captions, keys and order are compared together.
 */
#include "catalog/ConfiguratorMenuBuilder.h"

#include <gtest/gtest.h>

#include "TreeStoreFixture.h"
#include "articles/IPCConfiguratorController.h"

namespace {

// Configurators and the nodes they sit at, without a database.
class TListLoader : public TIPCConfiguratorLoader {
 public:
  // IDs 1 and 2 each work in one mode, 3 and 4 in both, so a mode filter that is dropped or
  // swapped changes the expected items.
  bool LoadMasterlist() override {
    // key, id, online, offline, German caption
    const struct {
      const char* Key;
      int ID;
      bool Online, Offline;
      const char* Caption;
    } kRows[] = {{"KM-ONLINE", 1, true, false, "Nur online"},
                 {"KM-OFFLINE", 2, false, true, "Nur offline"},
                 {"KM-BOTH", 3, true, true, "Beide"},
                 {"KM-DRIVE", 4, true, true, "Antrieb"}};
    for (const auto& r : kRows)
      vMasterList->AddConfigurator(QString::fromLatin1(r.Key), r.ID, r.Online, r.Offline, "DE",
                                   QString::fromUtf8(r.Caption), QString());
    return true;
  }
  std::unique_ptr<TIPCConfigurators> Load(const TLMRTreeKey& pKey) override {
    return std::make_unique<TIPCConfigurators>(pKey, false);
  }
  void LoadConfiguratorNodelist(const QString&, QStringList* pList) override {
    // Builds one "node key=configurator key" entry. The left side has to be the full key string
    // for tree 0 version 1.0, not the bare node name.
    const auto Line = [](const char* pNode, const char* pKey) {
      return TLMRTreeKey::Create(0, 1.0f, QString::fromLatin1(pNode)).GetKeyStr() + '=' +
             QString::fromLatin1(pKey);
    };
    // G1 holds three (one twice, at two nodes), G2 one deep down; tree 1 none.
    *pList = {Line("L11", "KM-ONLINE"), Line("L11", "KM-OFFLINE"), Line("G1", "KM-BOTH"),
              Line("L12", "KM-BOTH"),   Line("D2", "KM-DRIVE"),    Line("L11", "KM-UNKNOWN")};
  }
};

class ConfiguratorMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    trees = navtest::MakeTreeStore();
    ipc = std::make_unique<TIPCConfiguratorController>(std::make_unique<TListLoader>());
    ASSERT_TRUE(ipc->InitVEXELBase("DE", "DE"));
    sources.IPC = ipc.get();
    sources.Trees = trees.get();
    sources.DataLanguage = "DE";
  }
  static QStringList Captions(const QList<TConfiguratorMenuGroup>& pGroups) {
    QStringList l;
    for (const auto& g : pGroups) {
      QStringList lItems;
      for (const auto& i : g.Items) lItems << i.Caption + '/' + i.Key;
      l << g.Caption + ": " + lItems.join(", ");
    }
    return l;
  }
  // The sources below hold plain pointers to these two objects. Being declared last, they are
  // destroyed first and never outlive what they point at.
  std::unique_ptr<TLMRTreeData> trees;
  std::unique_ptr<TIPCConfiguratorController> ipc;
  TConfiguratorMenuSources sources;
};

}  // namespace

TEST_F(ConfiguratorMenuTest, OneModesGroupsAndItems) {
  // KM-BOTH is assigned at G1 and at L12 but appears once, and KM-UNKNOWN, which has no master
  // row, yields no item. "Beide" (id 3) precedes "Nur online" (id 1), so the order isn't that of
  // the ids. In Qt menu texts a doubled ampersand displays as a single one.
  EXPECT_EQ(
      Captions(BuildIPCConfiguratorMenu(sources, true, false)),
      (QStringList{"Schalter && Taster: Beide/KM-BOTH, Nur online/KM-ONLINE", "Antriebe: Antrieb/KM-DRIVE"}));
  // Online-only stays out of the offline menu; a group with none of the mode gets none.
  EXPECT_EQ(Captions(BuildIPCConfiguratorMenu(sources, false, true)),
            (QStringList{"Schalter && Taster: Beide/KM-BOTH, Nur offline/KM-OFFLINE",
                         "Antriebe: Antrieb/KM-DRIVE"}));
  // Exactly one mode has to be asked for; both or neither gives an empty list.
  EXPECT_TRUE(BuildIPCConfiguratorMenu(sources, true, true).isEmpty());
  EXPECT_TRUE(BuildIPCConfiguratorMenu(sources, false, false).isEmpty());
}

TEST_F(ConfiguratorMenuTest, ACaptionlessGroupShowsItsKey) {
  // The master list has German captions only. Both groups must survive the language change, with
  // the key string in place of the caption.
  sources.DataLanguage = "FR";
  const QList<TConfiguratorMenuGroup> lGroups = BuildIPCConfiguratorMenu(sources, true, false);
  ASSERT_EQ(lGroups.size(), 2);
  EXPECT_EQ(lGroups[0].Caption, TLMRTreeKey::Create(0, 1.0f, "G1").GetKeyStr());
}

TEST_F(ConfiguratorMenuTest, WhichKindsShow) {
  // Visible needs at least one available kind, and each group list depends on its own flag alone.
  struct TCase {
    bool Online, Offline;
    bool Visible;
    int OnlineGroups, OfflineGroups;
  } kCases[] = {{false, false, false, 0, 0},
                {true, false, true, 2, 0},
                {false, true, true, 0, 2},
                {true, true, true, 2, 2}};
  for (const TCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.Online << c.Offline);
    sources.OnlineAvailable = c.Online;
    sources.OfflineAvailable = c.Offline;
    const TConfiguratorMenus m = BuildConfiguratorMenus(sources);
    EXPECT_EQ(m.Visible, c.Visible);
    EXPECT_EQ(m.OnlineGroups.size(), c.OnlineGroups);
    EXPECT_EQ(m.OfflineGroups.size(), c.OfflineGroups);
    EXPECT_TRUE(m.Generic.isEmpty());
  }
}

TEST_F(ConfiguratorMenuTest, WithoutTheProductTreeNoGroups) {
  TLMRTreeData lEmpty;
  // An empty tree store and a null one are both accepted and lead to no groups. The menu itself
  // stays visible, because that follows from availability and not from the number of groups.
  sources.Trees = &lEmpty;
  EXPECT_TRUE(BuildIPCConfiguratorMenu(sources, true, false).isEmpty());
  sources.Trees = nullptr;
  sources.OnlineAvailable = true;
  EXPECT_TRUE(BuildConfiguratorMenus(sources).Visible);
  EXPECT_TRUE(BuildConfiguratorMenus(sources).OnlineGroups.isEmpty());
}
