/*
 * Drives the drop-down filters that narrow a grid by technical data, first a single list and then
 * the frame that holds up to 32 of them. In the frame tests ShowNode puts another node page in
 * place and resets the frame, and Choose picks an item as a user would. A choice then travels
 * through the frame to the other lists, to the SQL condition and, unless manual mode is on, to the
 * reload counter. The frame asks for the page through a callback, so the page must be set before
 * the reset.
 */
#include "catalog/ui/FraGridFilterLMRTecData.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include "TecDataFixture.h"
#include "catalog/ui/FraPartNoTecDataFilterElement.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/settings/SettingsController.h"

namespace {

// The unselected entry at position 0 is included, so a list with three values gives four items.
QStringList Items(const TfraPartNoTecDataFilterElement* pElement) {
  QStringList lItems;
  for (int i = 0; i < pElement->ItemCount(); ++i) lItems << pElement->GetItemName(i);
  return lItems;
}

TEST(PartNoTecDataFilterElement, TheChosenItemsKeyIsFoundByPosition) {
  TfraPartNoTecDataFilterElement lElement;
  // The first item added is the unselected one. It has an empty key.
  lElement.AddItem("Bitte auswählen", "");
  lElement.AddItem("10 mm", "010");
  lElement.AddItem("1", "001");
  // Same text as the item before but another key, and "1" also begins "10 mm". Looking a key up by
  // its text would go wrong in both ways, so the position has to decide.
  lElement.AddItem("1", "101");
  EXPECT_EQ(lElement.UnselectedName(), "Bitte auswählen");
  EXPECT_EQ(lElement.SelectedValue(), "");
  lElement.SetSelectedIndex(2);
  EXPECT_EQ(lElement.SelectedName(), "1");
  EXPECT_EQ(lElement.SelectedValue(), "001") << "not the key of \"10 mm\", which begins with \"1\"";
  lElement.SetSelectedIndex(3);
  EXPECT_EQ(lElement.SelectedValue(), "101") << "an equal text has its own key";
  // Four items make 0 to 3 the valid positions, so 7 is ignored and 3 stays selected.
  lElement.SetSelectedIndex(7);
  EXPECT_EQ(lElement.SelectedIndex(), 3) << "out of range changes nothing";
  lElement.SetSelectedName("10 mm");
  EXPECT_EQ(lElement.SelectedValue(), "010");
  // "10" only begins "10 mm". Part of a text is no match, so the selection falls back to item 0.
  lElement.SetSelectedName("10");
  EXPECT_EQ(lElement.SelectedIndex(), 0) << "no exact text: the first item";
  EXPECT_EQ(lElement.GetItemName(9), "");
  // A user's choice is reported; a choice of the program is not.
  int lReported = 0;
  lElement.SetOnSelectItem([&](QObject*) { ++lReported; });
  lElement.SetSelectedIndex(1);
  lElement.ChooseItem(2);
  EXPECT_EQ(lReported, 1);
  lElement.Clear();
  EXPECT_EQ(lElement.ItemCount(), 0);
  EXPECT_EQ(lElement.UnselectedName(), "");
  EXPECT_EQ(lElement.SelectedValue(), "");
}

// The frame over the fixture's catalogue, with a node page of N1 current.
class TecDataFrameTest : public TecDataCatalogTest {
 protected:
  void SetUp() override {
    TecDataCatalogTest::SetUp();
    definitions.Add("ORDER", "DE", "Bestelldaten", 20, 1);
    node = std::make_unique<tLMRNodeDataItem>(TLMRTreeKey::Create(0, 1.0f, "N1"));
    page = node->AddData(definitions.GetDefinition("ORDER"), "DE", "*", "*", "", 20)->Parent();
    frame.resize(700, 120);
    // The callbacks read the fixture's members when they are called, so a page put in place later
    // by ShowNode is seen without another Init.
    ASSERT_TRUE(frame.Init(
        &backend, &settings, [] { return nullptr; }, [this] { return page; }, [this](QObject*) { ++reloads; },
        nullptr));
    // The tests count reloads from zero, so the language is set inside an update.
    frame.BeginUpdate();
    frame.SetCurrentDataLanguage("DE");
    frame.EndUpdate();
  }
  // The page belongs to the node, so both are replaced together, and only then does the frame
  // rebuild its lists.
  void ShowNode(const char* pID) {
    node = std::make_unique<tLMRNodeDataItem>(TLMRTreeKey::Create(0, 1.0f, pID));
    page = node->AddData(definitions.GetDefinition("ORDER"), "DE", "*", "*", "", 20)->Parent();
    frame.ResetFilter();
  }
  TfraPartNoTecDataFilterElement* Element(int pIndex) { return frame.Element(pIndex); }
  // Chooses the item of that text as the user does.
  void Choose(int pElement, const QString& pText) {
    const int lIndex = Items(Element(pElement)).indexOf(pText);
    ASSERT_GE(lIndex, 0) << pText.toStdString();
    Element(pElement)->ChooseItem(lIndex);
  }

  TLMRSettingsController settings;
  tLMRNodeDataPageDefinitionList definitions;
  std::unique_ptr<tLMRNodeDataItem> node;
  tLMRNodeDataPageItem* page = nullptr;
  TfraGridFilterLMRTecData frame;
  int reloads = 0;
};

TEST_F(TecDataFrameTest, ListsFromTheHeaderNumbersInOrderTheSingleValueChosenAndDisabled) {
  ShowNode("N1");
  EXPECT_EQ(reloads, 0) << "a reset reloads nothing";
  ASSERT_EQ(frame.ElementCount(), 3);
  EXPECT_FALSE(frame.isHidden());
  EXPECT_TRUE(frame.GetFilterActive());
  EXPECT_EQ(Element(0)->objectName(), "Filter01");
  EXPECT_EQ(Element(2)->Title(), "Schutzart");
  EXPECT_EQ(Items(Element(0)), (QStringList{"Bitte auswählen", "10 A", "16 A", "20 A"}));
  EXPECT_TRUE(Element(0)->ListEnabled());
  // A list with a single value shows it and is locked. It does not count as a choice and so adds
  // nothing to the condition.
  EXPECT_EQ(Element(2)->SelectedName(), "IP67");
  EXPECT_FALSE(Element(2)->ListEnabled());
  EXPECT_FALSE(Element(2)->HasChoice());
  EXPECT_TRUE(frame.GetSQLWherePart().IsEmpty()) << "the single value is no condition";
}

TEST_F(TecDataFrameTest, ChoicesNarrowOneAnotherAndReloadTheGrid) {
  ShowNode("N1");
  Choose(1, "2-polig");
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(Items(Element(0)), (QStringList{"Bitte auswählen", "10 A", "16 A"}));
  EXPECT_EQ(Element(1)->SelectedName(), "2-polig");
  TSQLCondition lCondition = frame.GetSQLWherePart();
  // The keys of the choices come first and the data language last.
  EXPECT_EQ(lCondition.Values, (QVariantList{"002", "DE"})) << "the key, not the caption";
  Choose(0, "10 A");
  EXPECT_EQ(reloads, 2);
  // Only one value is left for the poles: shown, disabled, still the user's choice.
  EXPECT_EQ(Items(Element(1)), (QStringList{"Bitte auswählen", "2-polig"}));
  EXPECT_FALSE(Element(1)->ListEnabled());
  // The keys follow the order of the lists, not of the choosing: "2-polig" was chosen first, yet
  // "010" from the first list leads.
  EXPECT_EQ(frame.GetSQLWherePart().Values, (QVariantList{"010", "002", "DE"}));
  // Back to no choice in the first list widens the second again.
  Choose(0, "Bitte auswählen");
  // "2-polig" is still chosen here, yet all three values are back: a list is narrowed by the
  // others and not by its own choice.
  EXPECT_EQ(Items(Element(1)), (QStringList{"Bitte auswählen", "1-polig", "2-polig", "3-polig"}));
  // The clear button empties every choice and reloads once.
  frame.btClearFilter->click();
  // Two choices, the return to no choice and the clear button make four reloads.
  EXPECT_EQ(reloads, 4);
  EXPECT_EQ(Items(Element(0)).size(), 4);
  EXPECT_TRUE(frame.GetSQLWherePart().IsEmpty());
}

TEST_F(TecDataFrameTest, AVanishedChoiceFallsBackAndNoLongerNarrows) {
  ShowNode("N1");
  Choose(1, "1-polig");
  EXPECT_EQ(Items(Element(0)), (QStringList{"Bitte auswählen", "16 A"}));
  // A choice that this node's rows no longer hold (data of another release).
  Element(0)->SetTAG({"99 A", "099"});
  ASSERT_TRUE(frame.FillFilterChoices());
  EXPECT_FALSE(Element(0)->HasChoice());
  EXPECT_EQ(Element(0)->SelectedName(), "16 A") << "the only value left";
  EXPECT_EQ(Items(Element(1)), (QStringList{"Bitte auswählen", "1-polig", "2-polig", "3-polig"}))
      << "no longer narrowed by it";
  // The second list keeps its own choice and narrows the first to "16 A". That value is shown but
  // not chosen, so only "001" reaches the condition.
  EXPECT_EQ(Element(1)->SelectedName(), "1-polig");
  EXPECT_EQ(frame.GetSQLWherePart().Values, (QVariantList{"001", "DE"}));
}

TEST_F(TecDataFrameTest, ManualModeWaitsForTheButton) {
  // Set after the frame's Init but before the reset in ShowNode, which is early enough for manual
  // mode to take effect.
  ASSERT_TRUE(settings.SetValue(TfraGridFilterLMRTecData::kManualModeKey, "1", shcPrivate));
  ShowNode("N1");
  EXPECT_FALSE(frame.btStartFilter->isHidden());
  Choose(0, "16 A");
  Choose(1, "1-polig");
  EXPECT_EQ(reloads, 0);
  frame.btStartFilter->click();
  // Both choices were gathered without a reload, and one click applies them together.
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(frame.GetSQLWherePart().Values, (QVariantList{"016", "001", "DE"}));
}

TEST_F(TecDataFrameTest, ANodeWithoutHeaderHidesTheFrame) {
  ShowNode("N1");
  // N1 comes first so that the frame has lists to lose when it moves to a node without a header.
  ShowNode("N2");
  EXPECT_EQ(frame.ElementCount(), 0);
  EXPECT_TRUE(frame.isHidden());
  EXPECT_FALSE(frame.GetFilterActive());
  EXPECT_TRUE(frame.GetSQLWherePart().IsEmpty());
  // Thirty-two lists at most.
  ShowNode("N33");
  EXPECT_EQ(frame.ElementCount(), 32);
}

TEST_F(TecDataFrameTest, NothingIsRaisedOrConditionedWhileFilling) {
  ShowNode("N1");
  Choose(0, "16 A");
  frame.BeginUpdate();
  // "16 A" is still chosen, but an open update holds the condition back.
  EXPECT_TRUE(frame.GetSQLWherePart().IsEmpty());
  frame.Clear();
  // The one reload comes from the choice made before the update; clearing inside it adds none.
  // After EndUpdate the condition stays empty because the choice is gone.
  EXPECT_EQ(reloads, 1);
  frame.EndUpdate();
  EXPECT_TRUE(frame.GetSQLWherePart().IsEmpty());
}

TEST_F(TecDataFrameTest, ListsFlowIntoColumnsAndTheFrameMinimises) {
  ShowNode("N33");
  frame.show();
  frame.resize(200 * 3 + 200, frame.height());
  const int lColumns = frame.CurrentFilterColumns();
  EXPECT_GE(lColumns, 2);
  EXPECT_EQ(frame.height(), TfraGridFilterLMRTecData::kMaxHeight) << "32 lists do not fit";
  EXPECT_FALSE(frame.imgMinimize->isHidden());
  // Minimising and maximising swap the two buttons, so the one that would do nothing is hidden.
  frame.imgMinimize->click();
  EXPECT_EQ(frame.height(), TfraGridFilterLMRTecData::kMinHeight);
  EXPECT_TRUE(frame.imgMinimize->isHidden());
  EXPECT_FALSE(frame.imgMaximize->isHidden());
  frame.imgMaximize->click();
  EXPECT_EQ(frame.height(), TfraGridFilterLMRTecData::kMaxHeight);
  // Narrower: fewer columns.
  frame.resize(450, frame.height());
  EXPECT_LT(frame.CurrentFilterColumns(), lColumns);
  // 42 pixels a list, 3 between rows and 3 below the last.
  const int lRows = (32 + frame.CurrentFilterColumns() - 1) / frame.CurrentFilterColumns();
  EXPECT_EQ(frame.paFilterData->height(), lRows * 45);
}

}  // namespace
