// The position tree list on a generated demo installation, in a harness
// that shows two carts side by side: the approved demo order on the left,
// a new order on the right, each with its view selection box.
#include "carts/ui/TreeListViewController.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "CartControllerSupport.h"
#include "carts/SCController.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCPositionList.h"
#include "carts/SCTemplate.h"
#include "carts/ui/SCPositionTreeListHost.h"
#include "carts/ui/TreeListViewControllerLMR.h"
#include "carts/ui/TreeListViewDragDropLMR.h"
#include "catalog/grid/DataViewFormatter.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/ui/MenuController.h"
#include "tests/catalog/ui/DemoRootFixture.h"
#include "tests/support/LogCapture.h"

namespace {

using carttest::TScriptedMessages;
using carttest::TScriptedSelection;

// Puts two tree lists into one window: on the left a loaded, read-only order, on the right an
// empty order that tests may change. SetUp builds controller, carts, formatter, menus and then the
// two hosts, each of which connects a viewer with a tree list and a selection box. Tests address
// rows by their path in the node tree, change the cart data directly or through the model, and
// call ReloadPositionTree when the tree has to follow a direct change. Both lists share one menu
// controller, so the enabled states belong to the side that updated them last.
class TreeListHarnessTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new QTemporaryDir();
    root = catalogtest::StartDemoRoot(QFileInfo(dir->path()).canonicalFilePath() + "/");
  }
  // Stops the root before the directory with its data is removed.
  static void TearDownTestSuite() {
    catalogtest::StopDemoRoot(root);
    delete dir;
  }

  void SetUp() override {
    ASSERT_NE(root, nullptr);
    SetSCSelectionDialogFactory(vSelection.Factory());
    SetSCMessageHook(vMessages.Hook());
    vController = std::make_unique<TSCController>(root);
    QString lError;
    TLogCapture lLog;
    vOrder = vController->LoadCart(QStringLiteral("Halle Süd.order"),
                                   vController->GetShoppingcartBasePath(kSCTypeOrder), lError);
    ASSERT_NE(vOrder, nullptr) << lError.toStdString() << " " << lLog.Lines().join("\n").toStdString();
    // The left cart must be read-only, since the menu and drop tests rely on it refusing every
    // change.
    ASSERT_TRUE(vOrder->IsReadonly());
    vNew = vController->CreateCartOnly(kSCTypeOrder, QStringLiteral("Harness"),
                                       vController->GetShoppingcartBasePath(kSCTypeOrder));
    ASSERT_NE(vNew, nullptr);
    // The new order starts with one empty group, so row {0} on the right is "Verteiler" in the
    // tests.
    TSCPositionGroup* lGroup = vNew->SCData()->Positions()->CreatePositionGroup(QStringLiteral("Verteiler"));
    ASSERT_NE(lGroup, nullptr);

    vFormatter = std::make_unique<TDataViewFormatter>(root->LStringHook());
    vMenus = std::make_unique<TLMRMenuController>(root->MenuData());
    // Records the key and reports the action as done, so a test sees which command would have run
    // without any dialog opening.
    vMenus->SetOnMenuAction([this](QObject*, const QString& pKey, bool& pDone) {
      vActions << pKey;
      pDone = true;
    });
    vWindow = std::make_unique<QWidget>();
    vWindow->resize(1400, 420);
    auto* lLayout = new QHBoxLayout(vWindow.get());
    vLeft = Host(vOrder, lLayout, vLeftBox);
    vRight = Host(vNew.get(), lLayout, vRightBox);
    vWindow->show();
    // Geometry and scroll ranges are settled only once the window is exposed; the band test reads
    // both.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vWindow.get()));
  }

  void TearDown() override {
    // Taken down from the outside in: the tree controllers first, while their widgets and carts
    // still exist, then the window, the new cart, and last the controller that loaded vOrder. Then
    // the hooks are cleared, because the members that supplied them end with the fixture.
    vLeft.reset();
    vRight.reset();
    vWindow.reset();
    vNew.reset();
    vController.reset();
    SetSCSelectionDialogFactory(nullptr);
    SetSCMessageHook(nullptr);
  }

  // Builds one side: a column with the view box above the tree list. The column is a child of the
  // window, so the widgets go with the window, while the returned controller belongs to the
  // caller.
  std::unique_ptr<tTreeListViewController> Host(TShoppingCartViewer* pViewer, QHBoxLayout* pLayout,
                                                QComboBox*& pBox) {
    auto* lColumn = new QWidget(vWindow.get());
    auto* lInner = new QVBoxLayout(lColumn);
    pBox = new QComboBox(lColumn);
    lInner->addWidget(pBox);
    auto lController = CreateSCPositionTreeList(pViewer, root, vFormatter.get(), vMenus.get(), lColumn);
    lInner->addWidget(lController->TreeList());
    lController->SetSelectionBox(pBox);
    pLayout->addWidget(lColumn);
    // Checks the model's consistency at each change it signals; in Fatal mode a breach aborts the
    // run at once. As a child of the column it ends together with the widgets.
    new QAbstractItemModelTester(lController->TreeList()->PositionModel(),
                                 QAbstractItemModelTester::FailureReportingMode::Fatal, lColumn);
    return lController;
  }

  // Follows child rows down from the invisible root: {3, 1} is the second child of the fourth top
  // row, and an empty path is the root itself. The at() call throws on a row that does not exist,
  // so a wrong path ends the test and does not read past the vector.
  static TSCTreeNode* Node(tTreeListViewController& pController, std::initializer_list<int> pPath) {
    TSCTreeNode* lNode = pController.TreeList()->PositionModel()->Root();
    for (int lRow : pPath) lNode = lNode->vChildren.at(size_t(lRow)).get();
    return lNode;
  }
  static QModelIndex Index(tTreeListViewController& pController, TSCTreeNode* pNode, int pColumn = 0) {
    return pController.TreeList()->PositionModel()->IndexOf(pNode, pColumn);
  }
  // Replaces the selection with exactly these rows, in the order given; an empty list just clears
  // it. The Rows flag extends each index to the full row, as a click would.
  static void Select(tTreeListViewController& pController, const std::vector<TSCTreeNode*>& pNodes) {
    TSCPositionTreeList* lList = pController.TreeList();
    lList->clearSelection();
    for (TSCTreeNode* lNode : pNodes)
      lList->selectionModel()->select(Index(pController, lNode),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  // The texts of a node's band, one per field.
  static QStringList Texts(tTreeListViewController& pController, TSCTreeNode* pNode, int pBand) {
    return Index(pController, pNode, pBand).data(TSCPositionTreeModel::kFieldTextsRole).toStringList();
  }
  // The positions of a cart's top as numbers, groups as name(children).
  static QString Shape(const TSCPositionGroup* pGroup) {
    QStringList lItems;
    for (TSCPosition* lChild : pGroup->PosList().AsVector())
      lItems << (lChild->PosType() == TSCPosition::kPosTypeGroup
                     ? static_cast<TSCPositionGroup*>(lChild)->Name() + "(" +
                           Shape(static_cast<TSCPositionGroup*>(lChild)) + ")"
                     : QString::number(lChild->PosNumber()));
    return lItems.join(' ');
  }
  bool Enabled(const char* pKey) const { return vMenus->GetMenueEnabled(QString::fromLatin1(pKey)); }
  void SaveScreenshot(const QString& pName) {
    const QString lFolder = qEnvironmentVariable("LUMORA_BINARY_DIR") + "/artefacts";
    QDir().mkpath(lFolder);
    // Lets pending layout and paint events run before the window is grabbed, so the picture shows
    // the state just set.
    QApplication::processEvents();
    EXPECT_TRUE(vWindow->grab().save(lFolder + "/" + pName + ".png")) << pName.toStdString();
  }

  static QTemporaryDir* dir;
  static TLMRBaseDataController* root;
  TScriptedSelection vSelection;
  TScriptedMessages vMessages;
  std::unique_ptr<TSCController> vController;
  TShoppingCartViewer* vOrder = nullptr;
  std::unique_ptr<TShoppingCartViewer> vNew;
  std::unique_ptr<TDataViewFormatter> vFormatter;
  std::unique_ptr<TLMRMenuController> vMenus;
  std::unique_ptr<QWidget> vWindow;
  std::unique_ptr<tTreeListViewController> vLeft;
  std::unique_ptr<tTreeListViewController> vRight;
  QComboBox* vLeftBox = nullptr;
  QComboBox* vRightBox = nullptr;
  QStringList vActions;
};

QTemporaryDir* TreeListHarnessTest::dir = nullptr;
TLMRBaseDataController* TreeListHarnessTest::root = nullptr;

TEST_F(TreeListHarnessTest, BandsAndFieldsAsTheViewSays) {
  const tTreeListViewData* lView = vLeft->TreeListViewData();
  ASSERT_NE(lView, nullptr);
  // The view is chosen by a setting, so the test compares with the setting and not with a fixed
  // name.
  EXPECT_EQ(lView->vKey, root->SettingsController()->GetValue("ShoppingCarts/OrderCartTemplate"));
  TSCPositionTreeList* lList = vLeft->TreeList();
  ASSERT_EQ(lList->PositionModel()->columnCount(), int(lView->Columns().size()));
  // Fixed left band first, fixed right band last, the rest by position.
  EXPECT_EQ(vLeft->GetTreeListColumnFromBand(0)->vFixed, tlbfLeft);
  EXPECT_TRUE(vLeft->GetTreeListColumnFromBand(0)->vIsTreeCol);
  EXPECT_EQ(lList->treePosition(), 0);
  const int lLast = lList->PositionModel()->columnCount() - 1;
  EXPECT_EQ(vLeft->GetTreeListColumnFromBand(lLast)->vFixed, tlbfRight);
  // Starts after the fixed left band and stops before the fixed right one, because those two are
  // placed by their side and not by vPosIndex.
  for (int i = 1; i + 1 < lLast; ++i)
    EXPECT_LT(vLeft->GetTreeListColumnFromBand(i)->vPosIndex,
              vLeft->GetTreeListColumnFromBand(i + 1)->vPosIndex);
  for (int i = 0; i <= lLast; ++i)
    EXPECT_EQ(lList->columnWidth(i), vLeft->GetTreeListColumnFromBand(i)->vWidth);

  // The order number band: order number on the first line, options below,
  // each over the band's whole width.
  const QRect lCell(0, 0, 220, 2 * lList->LineHeight());
  const auto lRects = lList->FieldRects(1, lCell);
  ASSERT_EQ(lRects.size(), 2u);
  EXPECT_EQ(lRects[0].first->vContentKeyArticle, 104);
  EXPECT_EQ(lRects[0].second, QRect(0, 0, 220, lList->LineHeight()));
  EXPECT_EQ(lRects[1].second, QRect(0, lList->LineHeight(), 220, lList->LineHeight()));
  // Every line of the view gets its height.
  int lLines = 0;
  for (const auto& lColumn : lView->Columns())
    for (const auto& lField : lColumn->Fields()) lLines = std::max(lLines, lField->vLineIndex + 1);
  EXPECT_EQ(lList->LineCount(), lLines);
  EXPECT_EQ(lLines, 2);
  EXPECT_EQ(lList->header()->sizeHint().height(), lLines * lList->LineHeight() + 2);
  // Every content key is in the view.
  QSet<int> lKeys;
  for (const auto& lColumn : lView->Columns())
    for (const auto& lField : lColumn->Fields())
      lKeys << lField->vContentKeyArticle << lField->vContentKeyGroup;
  for (int lKey = 101; lKey <= 137; ++lKey) EXPECT_TRUE(lKeys.contains(lKey)) << lKey;
  EXPECT_TRUE(lKeys.contains(901));
  EXPECT_TRUE(lKeys.contains(902));

  // Fixed bands stay in view while the list scrolls sideways.
  QTreeView* lFixedLeft = lList->FixedLeftView();
  QTreeView* lFixedRight = lList->FixedRightView();
  ASSERT_NE(lFixedLeft, nullptr);
  ASSERT_NE(lFixedRight, nullptr);
  // Each fixed view is a tree of its own laid over the list, showing one column and hiding the
  // others: column 0 on the left, the last one on the right.
  EXPECT_FALSE(lFixedLeft->isColumnHidden(0));
  EXPECT_TRUE(lFixedLeft->isColumnHidden(1));
  EXPECT_TRUE(lFixedRight->isColumnHidden(lLast - 1));
  EXPECT_FALSE(lFixedRight->isColumnHidden(lLast));
  // Without a scroll range the three positions below would all be 0 and the loop would prove
  // nothing.
  ASSERT_GT(lList->horizontalScrollBar()->maximum(), 0);
  for (int lValue :
       {0, lList->horizontalScrollBar()->maximum() / 2, lList->horizontalScrollBar()->maximum()}) {
    lList->horizontalScrollBar()->setValue(lValue);
    // At the start, middle and end of the range both overlays must stay at the viewport's edges
    // and be as wide as the band they cover.
    EXPECT_EQ(lFixedLeft->geometry().left(), lList->viewport()->geometry().left()) << lValue;
    EXPECT_EQ(lFixedLeft->width(), lList->columnWidth(0)) << lValue;
    EXPECT_EQ(lFixedRight->geometry().right(), lList->viewport()->geometry().right()) << lValue;
    EXPECT_EQ(lFixedRight->width(), lList->columnWidth(lLast)) << lValue;
  }
  lList->horizontalScrollBar()->setValue(0);

  // The alignments 0 to 9.
  const Qt::Alignment kAlign[] = {Qt::AlignLeft | Qt::AlignTop,       Qt::AlignLeft | Qt::AlignTop,
                                  Qt::AlignHCenter | Qt::AlignTop,    Qt::AlignRight | Qt::AlignTop,
                                  Qt::AlignLeft | Qt::AlignVCenter,   Qt::AlignHCenter | Qt::AlignVCenter,
                                  Qt::AlignRight | Qt::AlignVCenter,  Qt::AlignLeft | Qt::AlignBottom,
                                  Qt::AlignHCenter | Qt::AlignBottom, Qt::AlignRight | Qt::AlignBottom};
  for (int i = 0; i <= 9; ++i) EXPECT_EQ(tTreeListViewLayoutControllerLMR::AlignmentOf(i), kAlign[i]) << i;
  // A number outside 0 to 9 falls back to left and top, like 0 and 1.
  EXPECT_EQ(tTreeListViewLayoutControllerLMR::AlignmentOf(12), Qt::AlignLeft | Qt::AlignTop);
}

TEST_F(TreeListHarnessTest, ReloadKeepsNodesAnotherViewReloads) {
  TSCTreeNode* lRoot = vLeft->TreeList()->PositionModel()->Root();
  ASSERT_EQ(lRoot->vChildren.size(), 4u);  // three articles and the group
  // The address is kept as the mark of identity: the same pointer after a reload means that the
  // node was kept, and with it whatever the tree remembers for that row.
  TSCTreeNode* lFirst = Node(*vLeft, {0});
  EXPECT_EQ(Texts(*vLeft, lFirst, 1).value(0), "7QX2 214-1KG40-0XB0");
  // An arbitrary width serves as a marker. Loading the view that is already active must not lay
  // out the bands again, which would set the width back to the view's own.
  vLeft->TreeList()->setColumnWidth(1, 333);
  const QString lKey = vLeft->TreeListViewData()->vKey;
  EXPECT_TRUE(vLeft->LoadTreeListViewData(lKey));
  EXPECT_TRUE(vLeft->DataController()->ReloadPositionTree());
  EXPECT_EQ(Node(*vLeft, {0}), lFirst);
  EXPECT_EQ(vLeft->TreeList()->columnWidth(1), 333);

  // A changed shape rebuilds the nodes of that group only.
  TSCPositionGroup* lGroup = vNew->SCData()->Positions();
  // Renames the group in the cart data only. The reload must keep the right side's group node and
  // still show "Verteiler A", so the text is not frozen in the node.
  lGroup->FindGroupFromName("Verteiler")->SetName("Verteiler A");
  TSCTreeNode* lRightGroup = Node(*vRight, {0});
  EXPECT_TRUE(vRight->DataController()->ReloadPositionTree());
  EXPECT_EQ(Node(*vRight, {0}), lRightGroup);
  EXPECT_EQ(Texts(*vRight, lRightGroup, 1).value(0), "Verteiler A");

  // Another view from the box: its bands, the nodes loaded again.
  const int lCompact = vLeftBox->findText(root->LStringHook()("IDCARTVIEW_Compact", QString(), "x"));
  ASSERT_GE(lCompact, 0);
  // Changing the index is enough to load the view; the test makes no load or reload call of its
  // own here.
  vLeftBox->setCurrentIndex(lCompact);
  EXPECT_EQ(vLeft->TreeListViewData()->vKey, "CompactCart");
  EXPECT_EQ(vLeft->TreeList()->PositionModel()->columnCount(), 4);
  ASSERT_EQ(vLeft->TreeList()->PositionModel()->Root()->vChildren.size(), 4u);
  EXPECT_EQ(Texts(*vLeft, Node(*vLeft, {0}), 1).value(0), "7QX2 214-1KG40-0XB0");
}

TEST_F(TreeListHarnessTest, GroupTextsFollowExpansionAndStatePictures) {
  TSCTreeNode* lGroup = Node(*vLeft, {3});
  ASSERT_EQ(lGroup->vData->PosType(), TSCPosition::kPosTypeGroup);
  // The total stands in the last band of the standard view.
  const int lTotal = vLeft->TreeList()->PositionModel()->columnCount() - 1;
  const QString lCollapsedTotal = Texts(*vLeft, lGroup, lTotal).value(0);
  EXPECT_FALSE(lCollapsedTotal.isEmpty());
  auto* lData = static_cast<tTreeListViewDataControllerLMR*>(vLeft->DataController());
  // The band must show the same text that the data controller gives for content key 134 of this
  // group.
  EXPECT_EQ(lCollapsedTotal, lData->GetContentText(lGroup->vData, 134));
  EXPECT_EQ(Texts(*vLeft, lGroup, 1).value(0), "Schaltschrank 1");
  // The whole-number division by 3 looks at the picture's group of three and ignores the place
  // within it: indexes 0 to 2 give 0 for a collapsed group, 3 to 5 give 1 for an expanded one.
  EXPECT_EQ(vLeft->DrawController()->GetNodeImageIndex(lGroup) / 3, 0);
  SaveScreenshot("cart-tree-standard-collapsed");
  vLeft->TreeList()->expand(Index(*vLeft, lGroup));
  // The total keeps its text expanded; the group's description does not.
  EXPECT_EQ(Texts(*vLeft, lGroup, lTotal).value(0), lCollapsedTotal);
  EXPECT_EQ(Texts(*vLeft, lGroup, 2).value(0), "");
  EXPECT_EQ(vLeft->DrawController()->GetNodeImageIndex(lGroup) / 3, 1);
  SaveScreenshot("cart-tree-standard-expanded");

  // The compact view shows the total only while collapsed.
  vLeft->LoadTreeListViewData(QStringLiteral("CompactCart"));
  vLeft->DataController()->ReloadPositionTree();
  // Fetched again, because loading another view may have replaced the nodes and the old pointer
  // must not be used.
  lGroup = Node(*vLeft, {3});
  EXPECT_EQ(Texts(*vLeft, lGroup, 3).value(0), lCollapsedTotal);
  vLeft->TreeList()->expand(Index(*vLeft, lGroup));
  // Band 3 is the last of the four compact bands. Its total goes away when the group opens,
  // whereas the name in band 1 stays.
  EXPECT_EQ(Texts(*vLeft, lGroup, 3).value(0), "");
  EXPECT_EQ(Texts(*vLeft, lGroup, 1).value(0), "Schaltschrank 1");
  SaveScreenshot("cart-tree-compact-expanded");
  vLeft->TreeList()->collapse(Index(*vLeft, lGroup));
  EXPECT_EQ(Texts(*vLeft, lGroup, 3).value(0), lCollapsedTotal);
  SaveScreenshot("cart-tree-compact-collapsed");
}

TEST_F(TreeListHarnessTest, StylesAndHintsPerSpecialState) {
  // A position of an unknown article with a quantity off its minimum, one
  // of a customer article; both in the new order.
  auto lUnknown = std::make_unique<TSCPositionArticle>();
  lUnknown->SetPartNo(tPartNoRec::Create("7QX0 000-0ZZ00"));
  lUnknown->SetPartNoType(lmrPartNoUnknown);
  // 3 is not a multiple of 4, so this row has two errors at once, quantity and unknown article,
  // and its hint must list both.
  lUnknown->SetMinOrderQty(TAtomarInteger::Create(4));
  lUnknown->SetPosQty(3);
  // Append takes over the object, so the plain pointer is taken first; it is needed below to find
  // the row.
  TSCPosition* lUnknownPos = lUnknown.get();
  vNew->SCData()->Positions()->Append(std::move(lUnknown));
  auto lCustomer = std::make_unique<TSCPositionArticle>();
  lCustomer->SetPartNo(tPartNoRec::Create("7QX0 000-0ZZ01"));
  lCustomer->SetPartNoType(lmrPartNoCustomerArticle);
  lCustomer->SetPosQty(1);
  TSCPosition* lCustomerPos = lCustomer.get();
  vNew->SCData()->Positions()->Append(std::move(lCustomer));
  vNew->SCData()->Positions()->Sort();
  // Positions were added and sorted directly in the cart data, so the tree has no nodes for them
  // until this reload.
  ASSERT_TRUE(vRight->DataController()->ReloadPositionTree());
  // Focusing by position and then reading the focused node finds the row without assuming where
  // Sort has put it.
  ASSERT_TRUE(vRight->SetFocusTo(lUnknownPos));
  TSCTreeNode* lUnknownNode = vRight->FocusedNode();
  ASSERT_TRUE(vRight->SetFocusTo(lCustomerPos));
  TSCTreeNode* lCustomerNode = vRight->FocusedNode();
  ASSERT_NE(lUnknownNode, nullptr);
  ASSERT_NE(lCustomerNode, nullptr);

  // One heading with both errors below it, the quantity before the unknown article; the customer
  // article counts as information and gets a heading of its own.
  EXPECT_EQ(
      Index(*vRight, lUnknownNode).data(Qt::ToolTipRole).toString(),
      "Fehler:\r\nDie Bestellmenge ist kein Vielfaches der Mindestbestellmenge!\r\nUnbekannter Artikel!");
  EXPECT_EQ(Index(*vRight, lCustomerNode).data(Qt::ToolTipRole).toString(),
            "Information:\r\nDer Artikel ist ein Kundenartikel.");
  // Hints only over the tree band.
  EXPECT_FALSE(Index(*vRight, lUnknownNode, 1).data(Qt::ToolTipRole).isValid());
  // The pictures follow the kind of message: 8 for the row with errors, 7 for the customer
  // article.
  EXPECT_EQ(vRight->DrawController()->GetNodeImageIndex(lUnknownNode), 8);
  EXPECT_EQ(vRight->DrawController()->GetNodeImageIndex(lCustomerNode), 7);
  EXPECT_FALSE(qvariant_cast<QIcon>(Index(*vRight, lUnknownNode).data(Qt::DecorationRole)).isNull());

  // The order number field maps 101 to error and 102 to warning colours.
  const tTreeListViewData* lView = vRight->TreeListViewData();
  const tTreeListField& lPartNo = *vRight->GetTreeListColumnFromBand(1)->Fields().at(0);
  // The view stores a colour with red in the lowest byte, then green, then blue: 0x0000FF becomes
  // QColor(255, 0, 0).
  const auto Colour = [](tTreeListColor pValue) {
    return QColor(pValue & 0xFF, (pValue >> 8) & 0xFF, (pValue >> 16) & 0xFF);
  };
  const tTreeListDisplayStyle& lError =
      vRight->DrawController()->GetContentStyle(lUnknownNode, lPartNo, false);
  // The text style constants start at 1 and the colour array at 0, hence the minus one. The
  // background constants below index their array directly.
  EXPECT_EQ(lError.vText, Colour(lView->vFontColors[tldsError - 1]));
  EXPECT_TRUE(lError.vFont.bold());
  // The last argument asks for the style of a selected row: the background changes to the
  // selection colour while the text keeps its warning colour.
  const tTreeListDisplayStyle& lWarning =
      vRight->DrawController()->GetContentStyle(lCustomerNode, lPartNo, true);
  EXPECT_EQ(lWarning.vText, Colour(lView->vFontColors[tldsWarning - 1]));
  EXPECT_EQ(lWarning.vBackground, Colour(lView->vBackgroundColors[tlbgSelected]));
  const tTreeListDisplayStyle& lGroupStyle =
      vRight->DrawController()->GetContentStyle(Node(*vRight, {0}), lPartNo, false);
  EXPECT_EQ(lGroupStyle.vBackground, Colour(lView->vBackgroundColors[tlbgGroup]));
  EXPECT_EQ(lGroupStyle.vText, Colour(lView->vFontColors[tldsNormal - 1]));
  SaveScreenshot("cart-tree-messages");
}

TEST_F(TreeListHarnessTest, RowMenuFollowsSelectionAndAccess) {
  ASSERT_NE(vRight->GetPosPopupMenu(), nullptr);
  // The clipboard text decides about Paste. This one is not accepted as cart data; the one set
  // below, with double quotes and a closed clipboard element, is.
  QGuiApplication::clipboard()->setText("<?xml version='1.0' encoding='UTF-8'?>\r\n<clipboard>");
  // Only a group in the new order.
  Select(*vRight, {Node(*vRight, {0})});
  // Enabled states are computed on request, so the call is needed after each change of selection
  // or clipboard before they are read.
  vRight->PopUpMenueController()->UpdatePopupState();
  EXPECT_FALSE(Enabled("POPSCM_POSITION_Details"));
  EXPECT_TRUE(Enabled("POPSCM_POSITIONGROUP_Edit"));
  EXPECT_TRUE(Enabled("POPSCM_POSITION_Delete"));
  EXPECT_TRUE(Enabled("POPSCM_POSITION_CreateGroup"));
  EXPECT_FALSE(Enabled("POPSCM_POSITION_Paste"));
  QGuiApplication::clipboard()->setText(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<clipboard></clipboard>");
  vRight->PopUpMenueController()->UpdatePopupState();
  EXPECT_TRUE(Enabled("POPSCM_POSITION_Paste"));

  // The approved order: nothing that changes it.
  Select(*vLeft, {Node(*vLeft, {0})});
  vLeft->PopUpMenueController()->UpdatePopupState();
  // The accepted text is still in the clipboard, so Paste is off here because the order is
  // read-only. Details and Copy stay on, as they leave the cart unchanged.
  EXPECT_TRUE(Enabled("POPSCM_POSITION_Details"));
  EXPECT_FALSE(Enabled("POPSCM_POSITION_Delete"));
  EXPECT_FALSE(Enabled("POPSCM_POSITION_Paste"));
  EXPECT_FALSE(Enabled("POPSCM_POSITION_CreateGroup"));
  EXPECT_TRUE(Enabled("POPSCM_POSITION_Copy"));

  // A group and its own child selected: the child once in the flat list.
  TSCTreeNode* lGroup = Node(*vLeft, {3});
  Select(*vLeft, {lGroup, Node(*vLeft, {3, 0})});
  auto lFlat = vLeft->GetSelectedPositionsFlatList();
  // The group brings in its children, and its first child is selected as well; it must not be
  // counted a second time. SelectionCount below still counts the two selected rows themselves.
  ASSERT_EQ(lFlat->Count(), 2);
  EXPECT_EQ(lFlat->Items(0), lGroup->vChildren[0]->vData);
  EXPECT_EQ(vLeft->SelectionCount(), 2);

  // A double click runs the first enabled entry: Details on an article,
  // the group's editing on a group.
  vActions.clear();
  // The list's double-click signal, as a double click on a row sends it.
  Select(*vLeft, {Node(*vLeft, {1})});
  emit vLeft->TreeList()->doubleClicked(Index(*vLeft, Node(*vLeft, {1}), 1));
  QStringList lStates;
  // Collected just for the failure message: each entry's text with a plus if enabled and a minus
  // if not.
  for (QAction* lAction : vLeft->GetPosPopupMenu()->actions())
    lStates << lAction->text() + (lAction->isEnabled() ? "+" : "-");
  ASSERT_EQ(vActions.size(), 1) << lStates.join(' ').toStdString();
  // The letter case of the recorded key is levelled out before the comparison.
  EXPECT_EQ(vActions.first().toUpper(), "POPSCM_POSITION_DETAILS");
  // For a group row Details is disabled, so the first enabled entry is the one that edits the
  // group.
  Select(*vRight, {Node(*vRight, {0})});
  emit vRight->TreeList()->doubleClicked(Index(*vRight, Node(*vRight, {0}), 1));
  ASSERT_EQ(vActions.size(), 2);
  EXPECT_EQ(vActions.last().toUpper(), "POPSCM_POSITIONGROUP_EDIT");
}

TEST_F(TreeListHarnessTest, DragAndDropBetweenTwoCarts) {
  TSCPositionTreeModel* lLeftModel = vLeft->TreeList()->PositionModel();
  TSCPositionTreeModel* lRightModel = vRight->TreeList()->PositionModel();
  // Kept to show at the end of each attempt that the read-only order still has the same content.
  const QString lSourceBefore = Shape(vOrder->SCData()->Positions());
  int lAggregations = 0;
  vRight->OnAggregationChange = [&lAggregations](tTreeListViewController*) { ++lAggregations; };

  // Three rows of the approved order onto the new order's empty area.
  Select(*vLeft, {Node(*vLeft, {0}), Node(*vLeft, {1}), Node(*vLeft, {3, 1})});
  // The drag data comes from the list's selection: just one index is passed here, and the calls
  // further down pass none. mimeData hands over a new object, which the unique_ptr deletes.
  std::unique_ptr<QMimeData> lData(lLeftModel->mimeData({Index(*vLeft, Node(*vLeft, {0}))}));
  ASSERT_NE(lData, nullptr);
  EXPECT_TRUE(lRightModel->canDropMimeData(lData.get(), Qt::CopyAction, -1, -1, QModelIndex()));
  ASSERT_TRUE(lRightModel->dropMimeData(lData.get(), Qt::CopyAction, -1, -1, QModelIndex()));
  // The copies are numbered on from the new order's own positions, 10, 20 and 30, in the order of
  // the source rows, and stand beside the empty group.
  EXPECT_EQ(Shape(vNew->SCData()->Positions()), "Verteiler() 10 20 30");
  EXPECT_EQ(Shape(vOrder->SCData()->Positions()), lSourceBefore);
  // One drop of three rows reports one change of the sums, not three.
  EXPECT_EQ(lAggregations, 1);
  ASSERT_EQ(lRightModel->Root()->vChildren.size(), 4u);
  // The focus ends on the last copy. Its part number and quantity are compared below to show that
  // position 30 is the article taken from the group.
  EXPECT_EQ(vRight->FocusedPositionData()->PosNumber(), 30);
  auto* lCopy = static_cast<TSCPositionArticle*>(vNew->SCData()->Positions()->FindPositionFromPosNumber(30));
  EXPECT_EQ(lCopy->PartNo().Value(), "7QX4 120-3CA20");
  EXPECT_EQ(lCopy->PosQty(), 2);

  // Nothing goes into the approved order, not even onto its top.
  Select(*vRight, {Node(*vRight, {1})});
  lData.reset(lRightModel->mimeData({}));
  ASSERT_NE(lData, nullptr);
  // Asking and dropping are checked separately, since the refusal must hold even when dropMimeData
  // is called without asking first.
  EXPECT_FALSE(lLeftModel->canDropMimeData(lData.get(), Qt::CopyAction, -1, -1, QModelIndex()));
  EXPECT_FALSE(
      lLeftModel->dropMimeData(lData.get(), Qt::CopyAction, -1, -1, Index(*vLeft, Node(*vLeft, {3}))));
  EXPECT_EQ(Shape(vOrder->SCData()->Positions()), lSourceBefore);
  // Within the approved order no row moves either.
  Select(*vLeft, {Node(*vLeft, {0})});
  lData.reset(lLeftModel->mimeData({}));
  EXPECT_FALSE(
      lLeftModel->canDropMimeData(lData.get(), Qt::MoveAction, -1, -1, Index(*vLeft, Node(*vLeft, {3}))));

  // Within the new order: article onto article lands in its group; a move
  // keeps the numbers and sorts.
  TSCTreeNode* lGroupNode = Node(*vRight, {0});
  // Selected in reverse, 30 before 10, to show that the result is sorted by number: the group
  // holds 10 and then 30, and 20 stays at the top.
  Select(*vRight, {Node(*vRight, {3}), Node(*vRight, {1})});
  lData.reset(lRightModel->mimeData({}));
  ASSERT_TRUE(lRightModel->dropMimeData(lData.get(), Qt::MoveAction, -1, -1, Index(*vRight, lGroupNode)));
  EXPECT_EQ(Shape(vNew->SCData()->Positions()), "Verteiler(10 30) 20");
  // Opens the group so that its child rows are visible before one of them becomes the drop target.
  vRight->TreeList()->expand(Index(*vRight, Node(*vRight, {0})));
  Select(*vRight, {Node(*vRight, {1})});
  lData.reset(lRightModel->mimeData({}));
  ASSERT_TRUE(
      lRightModel->dropMimeData(lData.get(), Qt::MoveAction, -1, -1, Index(*vRight, Node(*vRight, {0, 0}))));
  EXPECT_EQ(Shape(vNew->SCData()->Positions()), "Verteiler(10 20 30)");

  // A group onto itself, onto its own child's row, onto its parent: refused.
  Select(*vRight, {Node(*vRight, {0})});
  lData.reset(lRightModel->mimeData({}));
  EXPECT_FALSE(
      lRightModel->canDropMimeData(lData.get(), Qt::MoveAction, -1, -1, Index(*vRight, Node(*vRight, {0}))));
  EXPECT_FALSE(lRightModel->canDropMimeData(lData.get(), Qt::MoveAction, -1, -1,
                                            Index(*vRight, Node(*vRight, {0, 1}))));
  // An invalid index stands for the top of the cart, where the group already is, so the move would
  // change nothing.
  EXPECT_FALSE(lRightModel->canDropMimeData(lData.get(), Qt::MoveAction, -1, -1, QModelIndex()));

  // Drag data of another kind is refused.
  QMimeData lOther;
  // The type name is the right one but the object is a plain QMimeData, so matching the name alone
  // must not be enough.
  lOther.setData(TSCPositionsMimeData::MimeType(), "1");
  EXPECT_FALSE(lRightModel->canDropMimeData(&lOther, Qt::CopyAction, -1, -1, QModelIndex()));

  // Deleting a row keeps the model consistent.
  Select(*vRight, {});
  // Deletes the group's first child directly in the cart data. The reload must remove its node,
  // leaving two of three, while the model tester checks the signals sent on the way.
  vNew->SCData()->Positions()->FindGroupFromName("Verteiler")->Delete(0);
  EXPECT_TRUE(vRight->DataController()->ReloadPositionTree());
  EXPECT_EQ(Node(*vRight, {0})->vChildren.size(), 2u);
  SaveScreenshot("cart-tree-after-drop");
}

}  // namespace
