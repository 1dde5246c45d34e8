// The checkable choice tree: check states of groups after their rows,
// disabled rows that keep their state, selections as "|" texts, sorting by
// a number column, and the item model's contract while it changes.
#include "exchange/cart/ExportTreeListModel.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {

// all
//   a, b (disabled, checked)
//   sub
//     c, d
// e
struct ChoiceTree : ::testing::Test {
  // Two columns: the name in column 0, by which rows are found and listed, and the sort number in
  // column 1.
  TExportTreeListModel Model{2};
  QAbstractItemModelTester Tester{&Model, QAbstractItemModelTester::FailureReportingMode::Warning};

  // Appends a row without sorting; the number has no effect until SortBy is called.
  QModelIndex Add(const QModelIndex& pParent, const QString& pName, int pOrder = 0) {
    const QModelIndex lRow = Model.AddRow(pParent);
    Model.SetValue(lRow, 0, pName);
    Model.SetValue(lRow, 1, pOrder);
    return lRow;
  }
  void SetUp() override {
    const QModelIndex lAll = Add({}, "all");
    Add(lAll, "a");
    const QModelIndex lB = Add(lAll, "b");
    const QModelIndex lSub = Add(lAll, "sub");
    Add(lSub, "c");
    Add(lSub, "d");
    Add({}, "e");
    // The check must come before the disabling, since a disabled row refuses SetChecked and "b"
    // would stay unchecked.
    Model.SetChecked(lB, true);
    Model.SetEnabled(lB, false);
  }
  QModelIndex Row(const char* pName) const { return Model.FindRow(pName, Qt::CaseSensitive); }
  Qt::CheckState State(const char* pName) const { return Model.CheckState(Row(pName)); }
};

TEST_F(ChoiceTree, GroupsFollowTheirRowsAndDisabledRowsKeepTheirState) {
  using CS = Qt::CheckState;
  // Each case holds the row clicked, the new state, the states expected afterwards and the
  // selection. A group is checked when all rows below it are, unchecked when none is, and
  // partially checked otherwise.
  struct TCase {
    const char* vClick;
    bool vChecked;
    CS vAll, vA, vB, vSub, vC, vE;
    const char* vSelection;
  } const lCases[] = {
      // Applied one after another.
      {"c", true, CS::PartiallyChecked, CS::Unchecked, CS::Checked, CS::PartiallyChecked, CS::Checked,
       CS::Unchecked, "b|c"},
      {"d", true, CS::PartiallyChecked, CS::Unchecked, CS::Checked, CS::Checked, CS::Checked, CS::Unchecked,
       "b|c|d"},
      {"a", true, CS::Checked, CS::Checked, CS::Checked, CS::Checked, CS::Checked, CS::Unchecked, "a|b|c|d"},
      // Unchecking the group leaves the disabled row checked.
      {"all", false, CS::PartiallyChecked, CS::Unchecked, CS::Checked, CS::Unchecked, CS::Unchecked,
       CS::Unchecked, "b"},
      {"all", true, CS::Checked, CS::Checked, CS::Checked, CS::Checked, CS::Checked, CS::Unchecked,
       "a|b|c|d"},
      {"sub", false, CS::PartiallyChecked, CS::Checked, CS::Checked, CS::Unchecked, CS::Unchecked,
       CS::Unchecked, "a|b"},
      // A click on the disabled row changes nothing.
      {"b", false, CS::PartiallyChecked, CS::Checked, CS::Checked, CS::Unchecked, CS::Unchecked,
       CS::Unchecked, "a|b"},
      {"e", true, CS::PartiallyChecked, CS::Checked, CS::Checked, CS::Unchecked, CS::Unchecked, CS::Checked,
       "a|b|e"},
  };
  for (const TCase& c : lCases) {
    Model.SetChecked(Row(c.vClick), c.vChecked);
    SCOPED_TRACE(std::string(c.vClick) + (c.vChecked ? " on" : " off"));
    EXPECT_EQ(State("all"), c.vAll);
    EXPECT_EQ(State("a"), c.vA);
    EXPECT_EQ(State("b"), c.vB);
    EXPECT_EQ(State("sub"), c.vSub);
    EXPECT_EQ(State("c"), c.vC);
    EXPECT_EQ(State("e"), c.vE);
    // Groups are left out of the selection: with "sub" fully checked the text is "b|c|d".
    EXPECT_EQ(Model.GetCheckedItems(), c.vSelection);
    // Counting the parts works here because "b" stays checked throughout; an empty text would
    // still split into one part.
    EXPECT_EQ(Model.GetCheckedItemsCount(), Model.GetCheckedItems().split('|').size());
  }
}

TEST_F(ChoiceTree, StoredSelectionsAddToTheStateAndSkipWhatIsMissing) {
  struct TCase {
    const char* vStored;
    const char* vSelection;
  } const lCases[] = {
      {"", "b"},
      {"C|D", "b|c|d"},       // without case
      {"c|gone|e", "b|c|e"},  // a removed row is skipped
      {"sub", "b|c|d"},       // a group checks its rows
      {"|c||", "b|c"},        // empty parts
  };
  for (const TCase& c : lCases) {
    // Clears what the case before added, as stored selections do not uncheck anything. The
    // disabled "b" survives this, so it appears in each expected selection.
    Model.SetChecked(Row("all"), false);
    Model.SetChecked(Row("e"), false);
    Model.SetCheckedItems(c.vStored);
    EXPECT_EQ(Model.GetCheckedItems(), c.vSelection) << c.vStored;
  }
  // Follows from the last case, "|c||", which checked "c" but not "d".
  EXPECT_EQ(State("sub"), Qt::PartiallyChecked);
  // A disabled row named in a selection keeps its state.
  Model.UncheckAll();
  // UncheckAll has cleared "b" in spite of its being disabled, so it would show if the stored
  // selection switched it on.
  Model.SetCheckedItems("b");
  EXPECT_EQ(State("b"), Qt::Unchecked);
  EXPECT_EQ(Model.GetCheckedItems(), "");
  EXPECT_EQ(Model.GetCheckedItemsCount(), 0);
}

TEST_F(ChoiceTree, TheFirstRowOfANameWins) {
  // The second "e" goes below "sub", which the search reaches before the "e" at the top level.
  Add(Row("sub"), "e");
  EXPECT_EQ(Model.FindRow("E", Qt::CaseInsensitive).parent(), Row("sub"));
  // No row is spelled with a capital letter, so the exact search finds none.
  EXPECT_FALSE(Model.FindRow("E", Qt::CaseSensitive).isValid());
  Model.SetCheckedItems("E");
  // A single "e" is listed, so just the first match was checked. The next line shows that it is
  // the one below "sub".
  EXPECT_EQ(Model.GetCheckedItems(), "b|e");
  EXPECT_EQ(State("sub"), Qt::PartiallyChecked);
}

TEST_F(ChoiceTree, ViewsCheckThroughSetDataOnlyInTheCheckColumn) {
  QSignalSpy lChanged(&Model, &TExportTreeListModel::CheckStatesChanged);
  const QModelIndex lC = Row("c");
  EXPECT_TRUE(Model.flags(lC) & Qt::ItemIsUserCheckable);
  EXPECT_FALSE(Model.flags(Model.Cell(lC, 1)) & Qt::ItemIsUserCheckable);
  // Refused although the row itself is enabled: column 1 is not the check column.
  EXPECT_FALSE(Model.setData(Model.Cell(lC, 1), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(Model.setData(lC, Qt::Checked, Qt::CheckStateRole));
  EXPECT_EQ(Model.data(lC, Qt::CheckStateRole).toInt(), Qt::Checked);
  // One signal for the one accepted change; the refused attempt before it sent none.
  EXPECT_EQ(lChanged.count(), 1);
  // The disabled row is shown disabled and refuses the view's change.
  EXPECT_FALSE(Model.flags(Row("b")) & Qt::ItemIsEnabled);
  EXPECT_FALSE(Model.setData(Row("b"), Qt::Unchecked, Qt::CheckStateRole));
  // Nothing here is editable.
  EXPECT_FALSE(Model.flags(Model.Cell(lC, 1)) & Qt::ItemIsEditable);
  // Without a role setData means an edit, which this model refuses in the number column.
  EXPECT_FALSE(Model.setData(Model.Cell(lC, 1), "x"));
}

TEST_F(ChoiceTree, SortedByTheNumberColumnOnEveryLevelKeepingTies) {
  // Drops the rows of the fixture while the tester is attached, so clearing is checked against the
  // model's contract too.
  Model.Clear();
  EXPECT_EQ(Model.rowCount(), 0);
  // Numbers are given out of order, with ties on both levels: "g" and "i" share 2, "x" and "z"
  // share 5.
  const QModelIndex lG = Add({}, "g", 2);
  Add(lG, "x", 5);
  Add(lG, "y", -1);
  Add(lG, "z", 5);
  Add({}, "h", 1);
  Add({}, "i", 2);
  Model.SortBy(1);
  QStringList lOrder;
  Model.ForEachRow([&](const QModelIndex& pRow) { lOrder << Model.Text(pRow, 0); });
  // "h" with 1 leads, then "g" before "i" as they were added. Below "g", the -1 puts "y" in front,
  // and "x" stays before "z".
  EXPECT_EQ(lOrder.join(','), "h,g,y,x,z,i");
  lOrder.clear();
  // In this walk a group follows the rows below it, so "g" moves behind "y", "x" and "z" while the
  // order of the siblings is unchanged.
  Model.ForEachRowChildrenFirst([&](const QModelIndex& pRow) { lOrder << Model.Text(pRow, 0); });
  EXPECT_EQ(lOrder.join(','), "h,y,x,z,g,i");
}

TEST_F(ChoiceTree, ExpandingSwitchesAGroupsImage) {
  const QModelIndex lSub = Row("sub");
  // Rows start with the field image, as "c" shows at the end, so "sub" has to be given a group
  // image before there is one to switch.
  Model.SetImageIndex(lSub, TExportTreeListModel::iiGroupClosed);
  QSignalSpy lExpanded(&Model, &TExportTreeListModel::ExpandedChanged);
  Model.SetExpanded(lSub, true);
  EXPECT_EQ(Model.ImageIndex(lSub), TExportTreeListModel::iiGroupOpen);
  EXPECT_EQ(Model.data(lSub, TExportTreeListModel::ImageIndexRole).toInt(),
            TExportTreeListModel::iiGroupOpen);
  // Setting the state it already has sends no second signal.
  Model.SetExpanded(lSub, true);
  EXPECT_EQ(lExpanded.count(), 1);
  Model.SetExpanded(lSub, false);
  EXPECT_EQ(Model.ImageIndex(lSub), TExportTreeListModel::iiGroupClosed);
  // A field's image stays.
  Model.SetExpanded(Row("c"), true);
  EXPECT_EQ(Model.ImageIndex(Row("c")), TExportTreeListModel::iiField);
}

}  // namespace
