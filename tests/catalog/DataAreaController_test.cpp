// Which tabs a node shows and which tab loads, over a recording frame.
#include "catalog/DataAreaController.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Replaces the frame and the loaders with recorders, while the decisions under test stay in the
// base class. The tests read the public members to see what it asked for.
class TRecordingDataArea : public TDataAreaController {
 public:
  QStringList vLoads;
  // All four tabs start visible and tab 2 active, so a tab that should be hidden passes only if
  // the controller really hid it.
  std::array<bool, 4> vShown{true, true, true, true};
  int vActive = 2;
  int vSaves = 0;
  bool vEnabled = true;
  const std::array<bool, 4>& Shown() const { return vShown; }

 protected:
  int FrameActiveTab() const override { return vActive; }
  void FrameSetActiveTab(int pTab) override { vActive = pTab; }
  void FrameSetTabVisible(int pTab, bool pVisible) override { vShown[size_t(pTab)] = pVisible; }
  void FrameSetTabsEnabled(bool pEnabled) override { vEnabled = pEnabled; }
  void SaveGridSettings() override { ++vSaves; }
  // Each loader appends its own tag, so the last entry tells which tab was loaded: "F" for tab 0,
  // "HTM" for tab 2.
  void LoadOrderData() override { vLoads << "F"; }
  void LoadAccessoryData() override { vLoads << "Z"; }
  void LoadProductInformation() override { vLoads << "HTM"; }
  void LoadConfigurators() override { vLoads << "IPC"; }
};

TEST(DataAreaControllerTest, TabVisibility) {
  // The content flags run node data, order data, accessories, configurators, page; the tabs run
  // order data, accessories, page, configurators. Without node data the other flags are ignored
  // and the page alone shows.
  struct Case {
    const char* name;
    TDataAreaNodeContent content;
    std::array<bool, 4> tabs;
  } cases[] = {
      {"no node data", {false, true, true, true, true}, {false, false, true, false}},
      {"order data, accessories and page", {true, true, true, false, true}, {true, true, true, false}},
      {"order data without page", {true, true, false, false, false}, {true, false, false, false}},
      {"configurators only", {true, false, false, true, false}, {false, false, false, true}},
      {"nothing at all still shows the page",
       {true, false, false, false, false},
       {false, false, true, false}},
      {"accessories alone bring the page", {true, false, true, false, false}, {false, true, true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TDataAreaController::TabVisibility(c.content), c.tabs);
    TRecordingDataArea area;
    ASSERT_TRUE(area.LoadNodeData(QStringLiteral("KEY_01_001000_N"), c.content));
    // The frame must end up with the same tabs as the static calculation, which ties the rule to
    // its application.
    EXPECT_EQ(area.Shown(), c.tabs);
  }
}

TEST(DataAreaControllerTest, LoadsTheActiveTabAndFallsBackToThePage) {
  TRecordingDataArea area;
  int menus = 0;
  area.SetOnSetMenue([&] { ++menus; });
  const TDataAreaNodeContent lFull{true, true, false, false, true};
  ASSERT_TRUE(area.LoadNodeData(QStringLiteral("A"), lFull));
  EXPECT_EQ(area.vLoads, QStringList{"HTM"});
  // Leaving the page for order data loads that tab. One save of the grid settings has been made by
  // then.
  area.SetCurrentTab(0);
  EXPECT_EQ(area.vLoads, (QStringList{"HTM", "F"}));
  EXPECT_EQ(area.vSaves, 1);
  // The same node again reloads nothing.
  EXPECT_FALSE(area.LoadNodeData(QStringLiteral("A"), lFull));
  EXPECT_EQ(area.vLoads.size(), 2);
  // Asking for the hidden accessories tab ends on the page, loaded anew.
  area.SetCurrentTab(1);
  EXPECT_EQ(area.GetCurrentTab(), 2);
  EXPECT_EQ(area.vLoads.last(), "HTM");
  // The current tab again: nothing.
  area.SetCurrentTab(2);
  EXPECT_EQ(area.vLoads.size(), 3);
  // Another value changes no tab but loads the active one again.
  area.SetCurrentTab(7);
  EXPECT_EQ(area.GetCurrentTab(), 2);
  EXPECT_EQ(area.vLoads.size(), 4);
  EXPECT_TRUE(area.vEnabled);
  // Four callbacks match the four loads: page, order data, page after the hidden tab, page after
  // value 7. The repeated node and the repeated tab add none.
  EXPECT_EQ(menus, 4);
  // A node with order data keeps the order-data tab when it was active.
  area.SetCurrentTab(0);
  // The content is the same as for "A"; the new key alone makes this a load.
  ASSERT_TRUE(area.LoadNodeData(QStringLiteral("B"), lFull));
  EXPECT_EQ(area.vLoads.last(), "F");
  EXPECT_EQ(area.CurrentNodeKey(), "B");
}

TEST(DataAreaControllerTest, WorldButtonAndAnchors) {
  // Index 2 and the negative index have no button and give an empty key.
  const QStringList keys{TDataAreaController::WorldButtonURLKey(0), TDataAreaController::WorldButtonURLKey(1),
                         TDataAreaController::WorldButtonURLKey(2), TDataAreaController::WorldButtonURLKey(3),
                         TDataAreaController::WorldButtonURLKey(-1)};
  EXPECT_EQ(keys, (QStringList{"WORLDBUTTON", "WORLDBUTTONECLASS", "", "WORLDBUTTONETIM", ""}));
  EXPECT_EQ(TDataAreaController::AnchorURL("file:///c/N1.htm", "P2"), "file:///c/N1.htm#P2");
  // An anchor already in the URL is replaced, not followed by a second one.
  EXPECT_EQ(TDataAreaController::AnchorURL("file:///c/N1.htm#P1", "P2"), "file:///c/N1.htm#P2");
  // A null node is allowed and reports no node data, which by the table above leads to the page
  // tab.
  EXPECT_FALSE(TDataAreaController::NodeContent(nullptr, "DE", true).HasNodeData);
}

TEST(DataAreaControllerTest, ConfiguratorStartNeedsAHandler) {
  TRecordingDataArea area;
  // With no handler set the start reports failure and doesn't crash.
  EXPECT_FALSE(area.DoStartConfigurator(QStringLiteral("C1"), true));
  QString lStarted;
  area.SetOnStartConfigurator([&](const QString& pId, bool pOnline) {
    lStarted = pId + (pOnline ? "+" : "-");
    return true;
  });
  EXPECT_TRUE(area.DoStartConfigurator(QStringLiteral("C1"), false));
  EXPECT_EQ(lStarted, "C1-");
  // No node was loaded in this area, so the placeholder comes back as it was.
  EXPECT_EQ(area.Parse(QStringLiteral("%PARTNO%")), "%PARTNO%");
}

}  // namespace
