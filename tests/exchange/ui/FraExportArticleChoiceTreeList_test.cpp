// The wizard's list of price groups, list codes or product groups: the
// root "Alle" with the "(Ohne)" row first where asked, the count of ticked
// rows in the root's description, the selection with and without "(Ohne)",
// and a list that cannot be collapsed.
#include "exchange/ui/FraExportArticleChoiceTreeList.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeView>

namespace {

// Index (0, 0) without a parent is the root row; the entries are its children.
QString RootText(TFraExportArticleChoiceTreeList& f, int pColumn) {
  return f.Model()->Text(f.Model()->index(0, 0), pColumn);
}

TEST(FraExportArticleChoiceTreeListTest, RowsCountAndSelections) {
  TFraExportArticleChoiceTreeList f("IDCONVERT_PRICEGROUP_DESCRIPTION",
                                    "Preisgruppen:", "IDCONVERT_COLUMN_PRICEGROUP", "Preisgruppe");
  // The true asks for the "(Ohne)" row, so three pairs give four children, with "(Ohne)" at row 0
  // and K21 moved to row 1.
  f.FillFieldList({{"K21", "Schütze"}, {"K30", "Schalter"}, {"K41", "Relais"}}, true);
  const QModelIndex lRoot = f.Model()->index(0, 0);
  EXPECT_EQ(RootText(f, TExportArticleChoiceModel::colValue), "Alle");
  ASSERT_EQ(f.Model()->rowCount(lRoot), 4);
  EXPECT_EQ(f.Model()->Text(f.Model()->index(0, 0, lRoot), 0), "(Ohne)");
  EXPECT_EQ(f.Model()->Text(f.Model()->index(0, 0, lRoot), 1), "");
  EXPECT_EQ(f.Model()->Text(f.Model()->index(1, 0, lRoot), 1), "Schütze");
  EXPECT_EQ(f.lblDescrText->text(), "Preisgruppen:");

  // Ticks are given as codes joined by "|". "k41" finds K41 regardless of case, and GONE matches
  // no row, so four names give a count of 3. "(Ohne)" counts as an entry, hence 2 in the third
  // case, but is left out of withoutNone and reported by the flag instead.
  const struct {
    const char* ticked;
    const char* count;
    const char* withoutNone;
    bool none;
  } kCases[] = {
      {"", "keine Einträge ausgewählt", "", false},
      {"K30", "1 Eintrag ausgewählt", "K30", false},
      {"(Ohne)|k41", "2 Einträge ausgewählt", "K41", true},
      {"K21|K30|K41|GONE", "3 Einträge ausgewählt", "K21|K30|K41", false},
  };
  for (const auto& k : kCases) {
    // Clears the ticks of the case before, so each count belongs to its own list alone.
    f.Model()->UncheckAll();
    f.SetCheckedItems(k.ticked);
    EXPECT_EQ(RootText(f, TExportArticleChoiceModel::colText), k.count) << k.ticked;
    EXPECT_EQ(f.GetCheckedItemsWithoutNone(), k.withoutNone) << k.ticked;
    EXPECT_EQ(f.GetNullItemChecked(), k.none) << k.ticked;
  }
  // The root ticks them all.
  f.Model()->UncheckAll();
  ASSERT_TRUE(f.Model()->SetChecked(lRoot, true));
  // The root itself is not part of the result; the codes come back in row order.
  EXPECT_EQ(f.GetCheckedItems(), "(Ohne)|K21|K30|K41");
  EXPECT_EQ(RootText(f, TExportArticleChoiceModel::colText), "4 Einträge ausgewählt");
}

TEST(FraExportArticleChoiceTreeListTest, WithoutNoneRowAndNeverCollapsed) {
  TFraExportArticleChoiceTreeList f("IDCONVERT_LISTCODE_DESCRIPTION",
                                    "Listenkennzeichen:", "IDCONVERT_COLUMN_LISTCODE", "Listenkennzeichen");
  // Answers a single key and hands back the default for the others. That is why the root reads
  // "All" while the count text further down is still the German default.
  f.SetOnGetLString([](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == "IDCONVERT_ALLITEMS" ? QString("All") : pDefault;
  });
  f.FillFieldList({{"L1", "Lager"}, {"L2", "Sonder"}}, false);
  const QModelIndex lRoot = f.Model()->index(0, 0);
  EXPECT_EQ(RootText(f, 0), "All");
  EXPECT_EQ(f.Model()->rowCount(lRoot), 2);
  // No "(Ohne)" row exists here, so that name ticks nothing and only L2 remains.
  f.SetCheckedItems("(Ohne)|L2");
  EXPECT_EQ(f.GetCheckedItems(), "L2");
  EXPECT_FALSE(f.GetNullItemChecked());
  f.show();
  EXPECT_TRUE(f.tlItems->isExpanded(lRoot));
  // The view must report the root as expanded again as soon as the call returns; no event loop
  // runs in between.
  f.tlItems->collapse(lRoot);
  EXPECT_TRUE(f.tlItems->isExpanded(lRoot));
  // Filling anew clears the ticks.
  f.FillFieldList({{"L1", "Lager"}}, false);
  // L2 is gone from the new list and L1 was never ticked, so both the selection and the count
  // start from nothing.
  EXPECT_EQ(f.GetCheckedItems(), "");
  EXPECT_EQ(RootText(f, 1), "keine Einträge ausgewählt");
}

}  // namespace
