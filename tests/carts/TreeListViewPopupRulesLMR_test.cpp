/*
 * Checks which popup menu entries are enabled for a cart, given its write access, the selected
 * positions and the clipboard text. The entries are reduced to one line of short names, so a whole
 * menu state is compared at once. The clipboard counts only if its text begins with an exact
 * header, which is tested separately because the Paste entry depends on it.
 */
#include "carts/TreeListViewPopupRulesLMR.h"

#include <gtest/gtest.h>

#include <map>

#include "CartTestSupport.h"

using namespace carttest;

namespace {

// Only the start matters for the check, so this text can do without the closing tag.
const QString kClipboard =
    QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<clipboard><position/>");

// The enabled entries, by the last part of their action names.
QString Enabled(bool pReadOnly, const std::vector<TSCPosition*>& pSelected, const QString& pClipboard) {
  // The names keep the order in which Entries delivers them, so the expected strings below also
  // fix that order.
  QStringList lNames;
  for (const auto& [lKey, lOn] : tTreeListViewPopupRulesLMR::Entries(pReadOnly, pSelected, pClipboard))
    if (lOn) lNames << lKey.section(QLatin1Char('_'), -1);
  return lNames.join(QLatin1Char(' '));
}

TEST(TreeListViewPopupRulesTest, EntriesBySelectionAndAccess) {
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  // Append takes over the article and returns its index, which is used to get a pointer back.
  TSCPosition* lArticle = lRoot->GetPositionByIndex(lRoot->Append(Article(10)));
  TSCPositionGroup* lGroup = lRoot->CreatePositionGroup("Schaltschrank");
  TSCPositionGroup* lGroup2 = lRoot->CreatePositionGroup("Reserve");
  struct Case {
    const char* label;
    bool readOnly;
    std::vector<TSCPosition*> selected;
    QString clipboard;
    const char* expected;
  };
  // A single article opens the four article entries and a single group opens Edit, while
  // CopyNumber needs at least one article among the selected rows. Read-only access removes
  // whatever would change the cart, including Paste with a matching clipboard, but leaves viewing
  // and copying.
  const Case kCases[] = {
      {"one article",
       false,
       {lArticle},
       QString(),
       "Details ShowInCatalog INetSupport SearchSuccessor Delete CopyNumber Copy PasteFromTemplate "
       "CreateGroup"},
      {"only a group", false, {lGroup}, QString(), "Edit Delete Copy PasteFromTemplate CreateGroup"},
      {"two groups", false, {lGroup, lGroup2}, QString(), "Delete Copy PasteFromTemplate CreateGroup"},
      {"group and article",
       false,
       {lGroup, lArticle},
       QString(),
       "Delete CopyNumber Copy PasteFromTemplate CreateGroup"},
      {"nothing", false, {}, QString(), "PasteFromTemplate CreateGroup"},
      {"positions on the clipboard", false, {}, kClipboard, "Paste PasteFromTemplate CreateGroup"},
      {"read only",
       true,
       {lArticle},
       kClipboard,
       "Details ShowInCatalog INetSupport SearchSuccessor CopyNumber Copy"},
      {"read only group", true, {lGroup}, kClipboard, "Edit Copy"},
  };
  for (const Case& k : kCases) EXPECT_EQ(Enabled(k.readOnly, k.selected, k.clipboard), k.expected) << k.label;
  // Cut is listed, and never on.
  bool lHasCut = false;
  // The flag turns true only if the entry exists and is off, so a missing Cut fails as well. The
  // article, the write access and the filled clipboard would otherwise favour it.
  for (const auto& [lKey, lOn] : tTreeListViewPopupRulesLMR::Entries(false, {lArticle}, kClipboard))
    if (lKey == "POPSCM_POSITION_Cut") lHasCut = !lOn;
  EXPECT_TRUE(lHasCut);
}

TEST(TreeListViewPopupRulesTest, PasteNeedsTheExactStartOfCopiedPositions) {
  struct Case {
    const char* text;
    bool expected;
  };
  // Each refused text with a header differs in one detail: quote style, line ending, an incomplete
  // tag or letter case. The comparison is literal, so equivalent XML written another way does not
  // count.
  const Case kCases[] = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<clipboard>", true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<clipboard><position type=\"group\"/></clipboard>",
       true},
      {"<?xml version='1.0' encoding='UTF-8'?>\r\n<clipboard>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<clipboard>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<clipboar", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Clipboard>", false},
      {"7QX2 214-1KG40-0XB0", false},
      {"", false},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(tTreeListViewPopupRulesLMR::ClipboardHasPositions(QString::fromLatin1(k.text)), k.expected)
        << k.text;
}

}  // namespace
