/*
 * Runs the navigation tree frame against a tree data controller on a small tree store and checks
 * that both agree on the current node. The fixture initialises the frame, registers it with the
 * controller and then has the controller fill it. Clicks, Enter and the tree type combo pass a
 * choice from the frame to the controller; a node set on the controller comes back as the selected
 * entry with its branch opened. The last two tests do without a controller: one sets the node
 * directly on a frame that lists only children, the other rebuilds the list model alone.
 */
#include "catalog/ui/FraLMRTree.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include "TestSupport.h"
#include "TreeStoreFixture.h"
#include "catalog/ui/LMRTreeListModel.h"

namespace {

class FraLMRTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = navtest::MakeTreeStore();
    controller = std::make_unique<TLMRTreeDataController>(data.get());
    frame.resize(260, 420);
    // A failed assertion here ends SetUp, and GoogleTest then skips the test body. The frame is
    // registered before the fill, since the controller fills the containers it has been given.
    ASSERT_TRUE(frame.Init(true, true, true, true, "DE"));
    ASSERT_TRUE(controller->AddTreeContainer(&frame));
    ASSERT_TRUE(controller->FillTreeContainers());
    frame.show();
  }
  TLMRTreeNodeItem* Node(int pType, const char* pID) { return navtest::Node(*data, pType, pID); }
  // The captions of the entries from the top, in pre-order.
  QStringList Entries() const {
    // Reads the model and not the view, so entries in closed branches are listed too.
    QStringList lTexts;
    for (int i = 0; i < frame.vModel->EntryCount(); ++i)
      lTexts << frame.vModel->IndexOfEntry(i).data().toString();
    return lTexts;
  }
  // Gives an invalid index for a node that has no entry, such as the root.
  QModelIndex IndexOf(TLMRTreeNodeItem* pNode) const {
    for (int i = 0; i < frame.vModel->EntryCount(); ++i)
      if (frame.vModel->NodeAt(frame.vModel->IndexOfEntry(i)) == pNode) return frame.vModel->IndexOfEntry(i);
    return {};
  }
  void Click(TLMRTreeNodeItem* pNode) {
    const QModelIndex lIndex = IndexOf(pNode);
    // A failed assertion only leaves this helper; the calling test goes on and fails at its next
    // check.
    ASSERT_TRUE(lIndex.isValid());
    // QTreeView opens closed parents when it scrolls to an entry. Without this, visualRect would
    // be empty for an entry in a closed branch and the click would miss it.
    frame.cxTree->scrollTo(lIndex);
    QTest::mouseClick(frame.cxTree->viewport(), Qt::LeftButton, {},
                      frame.cxTree->visualRect(lIndex).center());
  }

  // Members are destroyed in reverse order: the frame first, then the controller, and last the
  // data to which the controller was given a pointer.
  std::unique_ptr<TLMRTreeData> data;
  std::unique_ptr<TLMRTreeDataController> controller;
  TfraLMRTree frame;
};

TEST_F(FraLMRTreeTest, ListAndComboFollowTheLanguage) {
  // The tree without a German name is not offered.
  ASSERT_EQ(frame.cxCoTreeType->count(), 2);
  EXPECT_EQ(frame.cxCoTreeType->itemText(0), "Produkte");
  EXPECT_EQ(frame.cxCoTreeType->itemText(1), "Anwendungen");
  EXPECT_FALSE(frame.AddTreeType(data->GetTreeTypeFromIndex(2)));
  EXPECT_EQ(frame.CurrentTreeType(), data->GetTreeTypeFromIndex(0));
  // A node without a German text is left out with everything below it.
  EXPECT_EQ(Entries(), (QStringList{"Schalter && Taster", "Schütze", "Verweis", "Antriebe", "Motoren",
                                    "Baugröße 63", "Flansch B5", "Knoten mit Unterstrich"}));
  EXPECT_EQ(frame.CurrentNode(), nullptr) << "the root has no entry";
  EXPECT_EQ(frame.LaRootname->text(), "Katalog");
}

TEST_F(FraLMRTreeTest, ChoosingANodeSelectsAndOpensItsEntry) {
  Click(Node(0, "G2"));
  EXPECT_EQ(controller->CurrentNode(), Node(0, "G2"));
  // Set on the controller, not clicked: the frame must follow and open the ancestors of D2, among
  // them D1 and G2.
  controller->SetCurrentNode(Node(0, "D2"));
  EXPECT_EQ(frame.CurrentNode(), Node(0, "D2"));
  EXPECT_TRUE(frame.cxTree->isExpanded(IndexOf(Node(0, "D1"))));
  EXPECT_TRUE(frame.cxTree->isExpanded(IndexOf(Node(0, "G2"))));
  // The link's target is shown.
  Click(Node(0, "L12"));
  EXPECT_EQ(controller->CurrentNode(), Node(0, "L11"));
  EXPECT_EQ(frame.CurrentNode(), Node(0, "L11"));
  // The label names the link's target, L11, and not the clicked entry "Verweis".
  EXPECT_EQ(frame.LaRootname->text(), "Schütze");
  // Opening one branch closes the others.
  EXPECT_FALSE(frame.cxTree->isExpanded(IndexOf(Node(0, "G2"))));
  EXPECT_FALSE(frame.cxTree->isExpanded(IndexOf(Node(0, "D1"))));
  // The focus is still on L11 below G1, so opening G2 and L21 must leave G1 open.
  frame.cxTree->expand(IndexOf(Node(0, "G2")));
  frame.cxTree->expand(IndexOf(Node(0, "L21")));
  EXPECT_TRUE(frame.cxTree->isExpanded(IndexOf(Node(0, "G2"))));
  EXPECT_TRUE(frame.cxTree->isExpanded(IndexOf(Node(0, "G1")))) << "the focused entry's branch stays";
  // With the focus in the other branch, the first one closes.
  frame.cxTree->setCurrentIndex(IndexOf(Node(0, "D1")));
  // L21 stays open because it is an ancestor of D1; G1 no longer holds the focus and closes.
  frame.cxTree->expand(IndexOf(Node(0, "D1")));
  EXPECT_FALSE(frame.cxTree->isExpanded(IndexOf(Node(0, "G1"))));
  EXPECT_TRUE(frame.cxTree->isExpanded(IndexOf(Node(0, "L21"))));
}

TEST_F(FraLMRTreeTest, AnotherTreeReloadsListAndCombo) {
  frame.cxCoTreeType->setCurrentIndex(1);
  // Setting the index from code does not emit QComboBox's activated signal, so the test calls the
  // handler itself.
  frame.cxCoTreeTypeClick();
  EXPECT_EQ(controller->CurrentNode(), Node(1, "S"));
  EXPECT_EQ(Entries(), QStringList{"Zum Katalog"});
  // The node belongs to the first tree, so the combo and the list have to switch back, to the same
  // eight entries as at the start.
  controller->SetCurrentNode(Node(0, "A_B"));
  EXPECT_EQ(frame.CurrentTreeType(), data->GetTreeTypeFromIndex(0));
  EXPECT_EQ(Entries().size(), 8);
  EXPECT_EQ(frame.CurrentNode(), Node(0, "A_B"));
  // Filling again shows the current node again.
  ASSERT_TRUE(controller->FillTreeContainers());
  EXPECT_EQ(frame.CurrentNode(), Node(0, "A_B"));
}

TEST_F(FraLMRTreeTest, IncrementalSearchFindsClosedEntries) {
  frame.cxTree->setFocus();
  // "fl" matches "Flansch B5" whatever the case. No branch has been opened yet, so the search must
  // look into closed ones and open the way to its hit.
  frame.cxTree->keyboardSearch("fl");
  EXPECT_EQ(frame.vModel->NodeAt(frame.cxTree->currentIndex()), Node(0, "D2"));
  EXPECT_TRUE(frame.cxTree->isExpanded(IndexOf(Node(0, "D1"))));
  // Searching only moves the focus; Enter makes it current.
  EXPECT_EQ(controller->CurrentNode(), Node(0, "R"));
  QTest::keyClick(frame.cxTree, Qt::Key_Return);
  EXPECT_EQ(controller->CurrentNode(), Node(0, "D2"));
}

TEST_F(FraLMRTreeTest, ScreenshotOfTheFrame) {
  controller->SetCurrentNode(Node(0, "D2"));
  // Handles pending events before the picture is taken. Only saving it is checked, not its
  // content.
  QCoreApplication::processEvents();
  ASSERT_TRUE(frame.grab().save(testsupport::artefactDir() + "/FraLMRTree.png"));
}

TEST(FraLMRTreePartial, AFrameOfTheChildrenOffersTheCompleteCatalogueWhereThereAreNone) {
  auto lData = navtest::MakeTreeStore();
  TfraLMRTree lFrame;
  // The two numbers are the least and greatest height of the frame, read back below.
  ASSERT_TRUE(lFrame.Init(false, true, false, false, true, 50, 300, "DE"));
  EXPECT_FALSE(lFrame.ShowTreeTypeCombo());
  EXPECT_EQ(lFrame.minimumHeight(), 50);
  EXPECT_EQ(lFrame.maximumHeight(), 300);
  EXPECT_TRUE(lFrame.AutosizeHeight());
  TLMRTreeNodeItem* lMotors = navtest::Node(*lData, 0, "L21");
  // Only what lies below the current node is listed, at every depth: for L21 that is D1 and,
  // beneath it, D2, so two entries.
  lFrame.SetCurrentNode(lMotors);
  ASSERT_EQ(lFrame.vModel->EntryCount(), 2);
  EXPECT_EQ(lFrame.vModel->IndexOfEntry(0).data().toString(), "Baugröße 63");
  // D2 has nothing below it, so the list holds a single entry that leads back to the root.
  lFrame.SetCurrentNode(navtest::Node(*lData, 0, "D2"));
  ASSERT_EQ(lFrame.vModel->EntryCount(), 1);
  EXPECT_EQ(lFrame.vModel->IndexOfEntry(0).data().toString(), TfraLMRTree::kShowCompleteCatalog);
  EXPECT_EQ(lFrame.vModel->NodeAt(lFrame.vModel->IndexOfEntry(0)), navtest::Node(*lData, 0, "R"));
  // Without node pictures no entry has one.
  EXPECT_FALSE(lFrame.vModel->IndexOfEntry(0).data(Qt::DecorationRole).isValid());
}

TEST(FraLMRTreeImages, LeavesShowWhetherTheyLinkElsewhere) {
  auto lData = navtest::MakeTreeStore();
  TLMRTreeListModel lModel;
  // The two pictures differ only in height, so 9 or 8 tells which one an entry got: the first for
  // a plain leaf, the second for a link.
  lModel.SetNodeImages({QPixmap(9, 9), QPixmap(9, 8)});
  lModel.Rebuild(navtest::Node(*lData, 0, "G1"), "DE");
  ASSERT_EQ(lModel.EntryCount(), 2);
  EXPECT_EQ(lModel.IndexOfEntry(0).data(Qt::DecorationRole).value<QPixmap>().height(), 9);
  EXPECT_EQ(lModel.IndexOfEntry(1).data(Qt::DecorationRole).value<QPixmap>().height(), 8) << "the link";
  // The first entry below G2 has children of its own, so it gets neither picture.
  lModel.Rebuild(navtest::Node(*lData, 0, "G2"), "DE");
  EXPECT_FALSE(lModel.IndexOfEntry(0).data(Qt::DecorationRole).isValid()) << "an entry with children";
}

}  // namespace
