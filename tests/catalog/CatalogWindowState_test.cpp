// Where a catalogue window opens again and what it writes when it closes.
#include "catalog/CatalogWindowState.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

using TSettings = QMap<QString, QString>;

// Load asks for each setting through the lambda. A key missing from the map yields the default
// Load passes in, so an empty map stands for a first start.
TLMRCatalogWindowState load(const TSettings& pSettings, QSize pDesktop = {1920, 1080}) {
  return TLMRCatalogWindowState::Load(
      [&](const QString& k, const QString& d) { return pSettings.value(k, d); }, {1920, 1080}, {1920, 1040},
      pDesktop);
}

// Each case stores just the keys it is about and expects defaults for the rest. Left 2500 with
// width 1000 on a 1920 desktop becomes 1920 - 1000 = 920; top 900 on a 768 desktop, where 768 -
// 832 is negative, becomes 0. Without a usable stored tree width the result is a quarter of the
// window width: 1080 / 4 = 270, 1000 / 4 = 250.
TEST(CatalogWindowStateTest, Geometry) {
  struct Case {
    const char* name;
    TSettings settings;
    QSize desktop;
    int left, top, width, height, state, treeWidth, treeState;
  } cases[] = {
      {"first start", {}, {1920, 1080}, 192, 192, 1080, 832, 0, 270, 1},
      {"stored",
       {{"Catalog/Form/Left", "10"},
        {"Catalog/Form/Top", "20"},
        {"Catalog/Form/Width", "1000"},
        {"Catalog/Form/Height", "700"},
        {"Catalog/Form/State", "2"},
        {"Catalog/Form/TreeWidth", "300"}},
       {1920, 1080},
       10,
       20,
       1000,
       700,
       2,
       300,
       1},
      {"left beyond the desktop",
       {{"Catalog/Form/Left", "2500"}, {"Catalog/Form/Width", "1000"}},
       {1920, 1080},
       920,
       192,
       1000,
       832,
       0,
       250,
       1},
      {"top beyond a small desktop",
       {{"Catalog/Form/Top", "900"}},
       {1024, 768},
       192,
       0,
       1080,
       832,
       0,
       270,
       1},
      {"negative position",
       {{"Catalog/Form/Left", "-40"}, {"Catalog/Form/Top", "-5"}},
       {1920, 1080},
       0,
       0,
       1080,
       832,
       0,
       270,
       1},
      {"unreadable values",
       {{"Catalog/Form/Width", "wide"}, {"Catalog/Form/State", "max"}},
       {1920, 1080},
       192,
       192,
       1080,
       832,
       0,
       270,
       1},
      {"collapsed tree ignores its width",
       {{"Catalog/Form/TreeState", "0"}, {"Catalog/Form/TreeWidth", "350"}},
       {1920, 1080},
       192,
       192,
       1080,
       832,
       0,
       270,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto s = load(c.settings, c.desktop);
    EXPECT_EQ(s.Left, c.left);
    EXPECT_EQ(s.Top, c.top);
    EXPECT_EQ(s.Width, c.width);
    EXPECT_EQ(s.Height, c.height);
    EXPECT_EQ(s.State, c.state);
    EXPECT_EQ(s.TreeWidth, c.treeWidth);
    EXPECT_EQ(s.TreeState, c.treeState);
  }
}

TEST(CatalogWindowStateTest, NodeAndTab) {
  TSettings lStored{{"Catalog/View/CurrentTree", "0"},
                    {"Catalog/View/CurrentVersion", "1.5"},
                    {"Catalog/View/CurrentNode", "N12"},
                    {"Catalog/View/CurrentTab", "1"}};
  auto s = load(lStored);
  EXPECT_TRUE(s.RestoreNode);
  // The key text holds the tree in two digits and the version in thousandths over six, so 0 gives
  // 00 and 1.5 gives 001500.
  EXPECT_EQ(s.Node.GetKeyStr(), "KEY_00_001500_N12");
  EXPECT_EQ(s.Tab, 1);
  // The stored node stays in the map; this setting alone keeps it from being restored.
  lStored["Catalog/UseDefaultTree"] = "1";
  s = load(lStored);
  EXPECT_FALSE(s.RestoreNode);
  EXPECT_FALSE(load({}).RestoreNode);  // no stored node
  EXPECT_EQ(load({}).Tab, 2);
}

TEST(CatalogWindowStateTest, SaveWritesTheNodeOnlyWhenThereIsOne) {
  TSettings lWritten;
  auto lWrite = [&](const QString& k, const QString& v, TSettingsHookContent c) {
    EXPECT_EQ(c, shcUserdata);
    lWritten[k] = v;
    return true;
  };
  TLMRCatalogWindowState s = load({});
  // 2.25 is exact in binary, so the float becomes text and comes back without rounding.
  s.Node = TLMRTreeKey::Create(3, 2.25f, QStringLiteral("X7"));
  s.Tab = 0;
  // The second argument decides whether the node is written; tab and form values go out either
  // way. This call must precede the one with true, because lWritten is never cleared and would
  // already hold the node.
  ASSERT_TRUE(s.Save(lWrite, false));
  EXPECT_FALSE(lWritten.contains("Catalog/View/CurrentNode"));
  EXPECT_EQ(lWritten.value("Catalog/View/CurrentTab"), "0");
  EXPECT_EQ(lWritten.value("Catalog/Form/Width"), "1080");
  ASSERT_TRUE(s.Save(lWrite, true));
  EXPECT_EQ(lWritten.value("Catalog/View/CurrentVersion"), "2.25");
  EXPECT_EQ(lWritten.value("Catalog/View/CurrentTree"), "3");
  // What was written reads back as the same state.
  const auto r = load(lWritten);
  EXPECT_EQ(r.Node.GetKeyStr(), s.Node.GetKeyStr());
  EXPECT_EQ(r.Left, s.Left);
  EXPECT_EQ(r.TreeWidth, s.TreeWidth);
}

}  // namespace
