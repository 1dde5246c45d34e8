/*
 * Drives a tree controller with two recording containers, one offering tree types and one not, and
 * checks what reaches each of them. A selection enters through a container's handlers or
 * SetCurrentNode, becomes the current node and is shown in both containers, which are refilled
 * when the tree changes. The change signal is queued, so tests must deliver posted events before
 * counting it. Key lookup and the sort order of jump infos are tested apart from this flow.
 */
#include "catalog/tree/LMRTreeController.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include "TreeStoreFixture.h"
#include "catalog/tree/LMRTreeNodeItemJumpInfo.h"

namespace {

// A container that records what the controller asks of it.
class TRecordingContainer : public TLMRTreeContainer {
 public:
  explicit TRecordingContainer(bool pOffersTypes) : vOffersTypes(pOffersTypes) {}

  // Keeps the handlers so that a test can call OnNode or OnType itself, as a user's selection in
  // the container would.
  void SetTreeSelectionHandlers(TNodeSelectionHandler pOnNode, TTypeSelectionHandler pOnType) override {
    OnNode = std::move(pOnNode);
    OnType = std::move(pOnType);
  }
  bool OffersTreeTypes() const override { return vOffersTypes; }
  void ClearTreeTypes() override { Types.clear(); }
  bool AddTreeType(TLMRTreeType* pTreeType) override {
    Types << pTreeType->Key().GetKeyStr();
    return true;
  }
  void ShowTreeNode(TLMRTreeNodeItem* pNode) override {
    Shown = pNode;
    ++ShowCount;
  }
  bool FillTreeContainer(TLMRTreeNodeItem* pRoot, TLMRTreeNodeItem* pCurrentNode) override {
    // Recorded before the hook runs and before FillResult is returned, so a failing fill is
    // counted too.
    Fills << pRoot->Key().GetKeyStr() + QStringLiteral(" / ") + pCurrentNode->Key().GetKeyStr();
    if (Reenter) Reentered = Reenter();
    return FillResult;
  }

  bool vOffersTypes;
  TNodeSelectionHandler OnNode;
  TTypeSelectionHandler OnType;
  QStringList Types;
  QStringList Fills;
  TLMRTreeNodeItem* Shown = nullptr;
  int ShowCount = 0;
  bool FillResult = true;
  std::function<bool()> Reenter;
  // Stays empty until the hook has run, which tells a refused inner fill (false) from one that was
  // never tried.
  std::optional<bool> Reentered;
};

class TreeControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = navtest::MakeTreeStore();
    controller = std::make_unique<TLMRTreeDataController>(data.get());
    // The order of registration matters: frame is filled first, so its failure keeps crumbs from
    // being filled.
    ASSERT_TRUE(controller->AddTreeContainer(&frame));
    ASSERT_TRUE(controller->AddTreeContainer(&crumbs));
  }
  TLMRTreeNodeItem* Node(int pType, const char* pID) { return navtest::Node(*data, pType, pID); }
  // Delivers the queued node changes and counts them.
  int DeliveredChanges(QSignalSpy& pSpy) {
    // Delivers the controller's posted events at once, without an event loop. The count returned
    // covers the spy's whole life, not just this delivery.
    QCoreApplication::sendPostedEvents(controller.get());
    return int(pSpy.count());
  }

  // Declared before the controller, which holds a plain pointer to it, so the store is destroyed
  // after the controller.
  std::unique_ptr<TLMRTreeData> data;
  std::unique_ptr<TLMRTreeDataController> controller;
  TRecordingContainer frame{true};
  TRecordingContainer crumbs{false};
};

TEST_F(TreeControllerTest, ContainersOfferingTreeTypesGetEveryTreeOnRegistration) {
  // Every tree of the store is announced while the container is being registered; no fill is
  // needed for it. Container crumbs offers no tree types and gets none.
  EXPECT_EQ(frame.Types, (QStringList{"KEY_00_001000", "KEY_01_001000", "KEY_02_001100"}));
  EXPECT_TRUE(crumbs.Types.isEmpty());
  EXPECT_FALSE(controller->AddTreeContainer(nullptr));
}

TEST_F(TreeControllerTest, FirstFillMakesTheFirstRootCurrentAndRaisesTheChangeLater) {
  QSignalSpy lSpy(controller.get(), &TLMRTreeDataController::OnNodeChanged);
  ASSERT_TRUE(controller->FillTreeContainers());
  EXPECT_EQ(controller->CurrentNode(), Node(0, "R"));
  EXPECT_EQ(frame.Fills, QStringList{"KEY_00_001000_R / KEY_00_001000_R"});
  EXPECT_EQ(crumbs.Fills, QStringList{"KEY_00_001000_R / KEY_00_001000_R"});
  // Queued: nothing is raised while the containers are being filled.
  EXPECT_EQ(lSpy.count(), 0);
  EXPECT_EQ(DeliveredChanges(lSpy), 1);
}

TEST_F(TreeControllerTest, NodeChanges) {
  struct Case {
    const char* what;
    int type;
    const char* id;
    int currentType;
    const char* currentId;
    bool refilled;
  };
  // The rows build on each other, so their order matters. A refill happens when the current node's
  // tree differs from the one filled last: the first row finds nothing filled, "S1" moves from
  // type 0 to type 1, and "A_B" moves back. The link L12 is replaced by its target L11, while S1,
  // which links into another tree, stays current itself.
  const Case lCases[] = {
      {"a node of the first tree fills the containers once", 0, "L21", 0, "L21", true},
      {"a node of the same tree only shows", 0, "D2", 0, "D2", false},
      {"a resolved link leads to its target", 0, "L12", 0, "L11", false},
      {"a link into another tree is itself current", 1, "S1", 1, "S1", true},
      {"back to the product tree refills", 0, "A_B", 0, "A_B", true},
  };
  QSignalSpy lSpy(controller.get(), &TLMRTreeDataController::OnNodeChanged);
  int lChanges = 0;
  for (const Case& c : lCases) {
    SCOPED_TRACE(c.what);
    // Fills is emptied for each row, whereas ShowCount runs on and is compared with its value
    // before the call.
    frame.Fills.clear();
    const int lShown = crumbs.ShowCount;
    controller->SetCurrentNode(Node(c.type, c.id));
    TLMRTreeNodeItem* lExpected = Node(c.currentType, c.currentId);
    EXPECT_EQ(controller->CurrentNode(), lExpected);
    EXPECT_EQ(frame.Shown, lExpected);
    EXPECT_EQ(crumbs.Shown, lExpected);
    EXPECT_EQ(crumbs.ShowCount, lShown + 1);
    EXPECT_EQ(frame.Fills.size(), c.refilled ? 1 : 0);
    // The spy is not reset, so each row has to add exactly one change to the total.
    EXPECT_EQ(DeliveredChanges(lSpy), ++lChanges);
  }
}

TEST_F(TreeControllerTest, TheSameNodeAgainAndNoNodeStillRaiseTheChange) {
  QSignalSpy lSpy(controller.get(), &TLMRTreeDataController::OnNodeChanged);
  controller->SetCurrentNode(Node(0, "L11"));
  // Selecting the current node again still shows it and raises the signal. Passing null raises the
  // signal too but shows nothing and keeps L11, hence two shows and three changes.
  controller->SetCurrentNode(Node(0, "L11"));
  EXPECT_EQ(crumbs.ShowCount, 2);
  controller->SetCurrentNode(nullptr);
  EXPECT_EQ(controller->CurrentNode(), Node(0, "L11"));
  EXPECT_EQ(crumbs.ShowCount, 2);
  EXPECT_EQ(DeliveredChanges(lSpy), 3);
}

TEST_F(TreeControllerTest, SelectionsOfTheContainersEndInTheNodeChange) {
  frame.OnNode(Node(0, "G2"));
  EXPECT_EQ(controller->CurrentNode(), Node(0, "G2"));
  EXPECT_EQ(frame.Shown, Node(0, "G2")) << "the container that raised it is set too";
  // Choosing a tree type makes the root of that tree current, here S.
  frame.OnType(data->GetTreeTypeFromIndex(1));
  EXPECT_EQ(controller->CurrentNode(), Node(1, "S"));
  crumbs.OnNode(Node(1, "S1"));
  EXPECT_EQ(crumbs.Shown, Node(1, "S1"));
}

TEST_F(TreeControllerTest, FillStopsAtTheFirstFailureAndNeverRunsTwiceAtOnce) {
  // With frame failing, the fill ends before crumbs is reached, so crumbs records nothing.
  frame.FillResult = false;
  EXPECT_FALSE(controller->FillTreeContainers());
  EXPECT_TRUE(crumbs.Fills.isEmpty());
  frame.FillResult = true;
  // Calls the controller again from inside its own fill. The inner call must return false at once
  // while the outer one still succeeds; without that refusal the two would call each other without
  // end.
  frame.Reenter = [this] { return controller->FillTreeContainers(); };
  EXPECT_TRUE(controller->FillTreeContainers());
  ASSERT_TRUE(frame.Reentered.has_value());
  EXPECT_FALSE(*frame.Reentered);
}

TEST_F(TreeControllerTest, EmptyStoreGivesNoCurrentNode) {
  TLMRTreeData lEmpty;
  TLMRTreeDataController lController(&lEmpty);
  TRecordingContainer lContainer(false);
  lController.AddTreeContainer(&lContainer);
  // Without a tree there is no root to make current, so filling reports failure and the current
  // node stays null.
  EXPECT_FALSE(lController.FillTreeContainers());
  EXPECT_EQ(lController.CurrentNode(), nullptr);
}

TEST_F(TreeControllerTest, FindNodeByKey) {
  EXPECT_EQ(controller->FindNode(TLMRTreeKey::Create("KEY_00_001000_D2")), Node(0, "D2"));
  // Case matters in the "KEY" prefix but not in the node ID: "d2" below still finds D2.
  EXPECT_EQ(controller->FindNode(TLMRTreeKey::Create("key_00_001000_d2")), nullptr) << "the prefix has case";
  EXPECT_EQ(controller->FindNode(TLMRTreeKey::Create("KEY_00_001000_d2")), Node(0, "D2"));
  // A node id with "_" survives its key text.
  EXPECT_EQ(controller->FindNode(TLMRTreeKey::Create(Node(0, "A_B")->Key().GetKeyStr())), Node(0, "A_B"));
  EXPECT_EQ(controller->FindNode(TLMRTreeKey::Create("KEY_02_001100_K1")), Node(2, "K1"));
  EXPECT_EQ(controller->FindNode(TLMRTreeKey::Create("KEY_00_002000_R")), nullptr) << "version not loaded";
  EXPECT_EQ(controller->FindNode(TLMRTreeKey::Create("KEY_07_001000_R")), nullptr) << "type not loaded";
  // The key is available without a controller instance. Its version part, 002000, is one that this
  // store does not hold for type 0.
  EXPECT_EQ(TLMRTreeDataController::CustomerArticlesTreeKey().GetKeyStr(), "KEY_00_002000_0001000000");
}

TEST(TreeNodeItemJumpInfo, SortOrderPutsTheMasterNodeFirst) {
  auto lData = navtest::MakeTreeStore();
  TLMRTreeNodeItem* lNode = navtest::Node(*lData, 0, "L12");
  EXPECT_EQ(TLMRTreeNodeItemJumpInfo().SortOrder(), 0);
  EXPECT_EQ(TLMRTreeNodeItemJumpInfo().Node(), nullptr);
  // The same node yields 20 as an ordinary entry and -1 as master, so the flag overrides the order
  // the node would otherwise have. A default jump info has no node and reports 0.
  EXPECT_EQ(TLMRTreeNodeItemJumpInfo(lNode, false, "F", "3QC5015-1JE51").SortOrder(), 20);
  const TLMRTreeNodeItemJumpInfo lMaster(lNode, true, "F", "3QC5015-1JE51");
  EXPECT_EQ(lMaster.SortOrder(), -1);
  EXPECT_EQ(lMaster.TabToActivate(), "F");
  EXPECT_EQ(lMaster.PartNoToActivate(), "3QC5015-1JE51");
}

}  // namespace
