// The choice list frame over its model: hidden columns, the expanded state
// both ways, group images and a click on a check box.
#include "exchange/ui/FraExportTreeListBase.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTest>
#include <QTreeView>

namespace {

// One group with one field below it. Column 0 holds the internal name and is hidden; column 1
// holds the caption and the check box.
struct ChoiceFrame : ::testing::Test {
  TExportTreeListModel Model{3};
  // Declared after Model and so destroyed before it, because the frame works on a plain pointer to
  // the model.
  std::unique_ptr<TFraExportTreeListBase> Frame;
  QModelIndex Group, Row;

  void SetUp() override {
    Model.BeginUpdate();
    Group = Model.AddRow({});
    Model.SetValue(Group, 0, "grp");
    Model.SetValue(Group, 1, "Gruppe");
    Model.SetImageIndex(Group, TExportTreeListModel::iiGroupClosed);
    Model.SetExpanded(Group, true);
    Row = Model.AddRow(Group);
    Model.SetValue(Row, 0, "fld");
    Model.SetValue(Row, 1, "Feld");
    Model.SetColumnVisible(0, false);
    Model.SetCheckColumn(1);
    Model.EndUpdate();
    // The indexes from AddRow were taken inside the update bracket. They are looked up again after
    // EndUpdate, since a model reset invalidates a QModelIndex.
    Group = Model.FindRow("grp", Qt::CaseSensitive);
    Row = Model.FindRow("fld", Qt::CaseSensitive);
    Frame = std::make_unique<TFraExportTreeListBase>(&Model);
    Frame->resize(300, 200);
    Frame->show();
    // The click test needs real cell geometry, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame.get()));
  }
};

TEST_F(ChoiceFrame, ShowsTheModelsColumnsAndFollowsItsExpandedState) {
  QTreeView* lTree = Frame->tlItems;
  EXPECT_TRUE(lTree->isColumnHidden(0));
  EXPECT_FALSE(lTree->isColumnHidden(1));
  EXPECT_TRUE(lTree->isExpanded(Group));
  // View to model first, then model to view: collapsing in the tree must reach the model, and
  // SetExpanded on the model must reach the tree.
  lTree->collapse(Group);
  EXPECT_FALSE(Model.IsExpanded(Group));
  EXPECT_EQ(Model.ImageIndex(Group), TExportTreeListModel::iiGroupClosed);
  Model.SetExpanded(Group, true);
  EXPECT_TRUE(lTree->isExpanded(Group));
  // A reset keeps what the model holds.
  Model.BeginUpdate();
  Model.EndUpdate();
  EXPECT_TRUE(lTree->isExpanded(Model.FindRow("grp", Qt::CaseSensitive)));
}

TEST_F(ChoiceFrame, AClickOnACheckBoxChecksTheRowAndItsGroup) {
  QTreeView* lTree = Frame->tlItems;
  const QModelIndex lCell = Model.Cell(Row, 1);
  // Asks the style where it draws the box instead of assuming a position. HasCheckIndicator is
  // needed, as the style reserves no room for a box without it.
  QStyleOptionViewItem lOption;
  lOption.initFrom(lTree);
  lOption.rect = lTree->visualRect(lCell);
  lOption.features |= QStyleOptionViewItem::HasCheckIndicator;
  const QRect lBox = lTree->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &lOption, lTree);
  // Goes to the viewport because visualRect returns viewport coordinates.
  QTest::mouseClick(lTree->viewport(), Qt::LeftButton, {}, lBox.center());
  EXPECT_EQ(Frame->GetCheckedItems(), "fld");
  EXPECT_EQ(Frame->GetCheckedItemsCount(), 1);
  // The group's single child is ticked, so the group shows as fully checked, yet it adds nothing
  // to the count of 1 or to the list of names.
  EXPECT_EQ(Model.CheckState(Group), Qt::Checked);
}

}  // namespace
