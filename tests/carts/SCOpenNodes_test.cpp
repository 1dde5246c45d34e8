// The expanded folders and the selection of a selection-dialog tree as
// their setting text.
#include "carts/SCOpenNodes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// The tests turn expanded folders and a selection into text and back, then convert paths between
// absolute and root-relative form. Folders come first, one entry each, and the selection follows
// last behind "SEL:". ToText separates entries with line breaks and ToSetting with "|"; FromText
// accepts both.
TEST(SCOpenNodesTest, TextRoundTripWithAndWithoutSelection) {
  TSCOpenNodes lNodes;
  lNodes.Expanded = {QStringLiteral("Kunde A"), QStringLiteral("Kunde A/2026")};
  lNodes.Selected = QStringLiteral("Kunde A/2026/Halle 3.order");
  EXPECT_EQ(lNodes.ToText(), "Kunde A\r\nKunde A/2026\r\nSEL:Kunde A/2026/Halle 3.order");
  const TSCOpenNodes lBack = TSCOpenNodes::FromText(lNodes.ToText());
  EXPECT_EQ(lBack.Expanded, lNodes.Expanded);
  EXPECT_EQ(lBack.Selected, lNodes.Selected);

  EXPECT_EQ(lNodes.ToSetting(), "Kunde A|Kunde A/2026|SEL:Kunde A/2026/Halle 3.order");
  EXPECT_EQ(TSCOpenNodes::FromText(lNodes.ToSetting()).Expanded, lNodes.Expanded);
  EXPECT_EQ(TSCOpenNodes::FromText(lNodes.ToSetting()).Selected, lNodes.Selected);

  // Without a selection there is neither a "SEL:" entry nor a trailing line break.
  lNodes.Selected.clear();
  EXPECT_EQ(lNodes.ToText(), "Kunde A\r\nKunde A/2026");
  EXPECT_TRUE(TSCOpenNodes::FromText(lNodes.ToText()).Selected.isEmpty());
}

TEST(SCOpenNodesTest, StoredLinesLeavingTheRootAreDropped) {
  const TSCOpenNodes lNodes =
      TSCOpenNodes::FromText(QStringLiteral("../etc\r\n/home\r\nKunde\\2026\r\n\r\nSEL:../../x.order"));
  // Only one folder line survives: "../etc" climbs out, "/home" is absolute and the blank line is
  // skipped, while the backslash becomes a slash.
  EXPECT_EQ(lNodes.Expanded, QStringList{QStringLiteral("Kunde/2026")});
  EXPECT_TRUE(lNodes.Selected.isEmpty());
  // A selection line that is not the last counts as a folder line.
  EXPECT_EQ(TSCOpenNodes::FromText(QStringLiteral("SEL:a\r\nb")).Expanded.size(), 2);
}

TEST(SCOpenNodesTest, PathsRelativeToTheRootAndBack) {
  QTemporaryDir lDir;
  ASSERT_TRUE(lDir.isValid());
  // The folders must exist on disk, since AbsolutePath gives an empty text for "Kunde B", which
  // does not.
  ASSERT_TRUE(QDir(lDir.path()).mkpath(QStringLiteral("Kunde A/2026")));
  const QString lRoot = lDir.path();
  EXPECT_EQ(TSCOpenNodes::RelativePath(lRoot, lRoot + "/Kunde A/2026"), "Kunde A/2026");
  EXPECT_EQ(TSCOpenNodes::RelativePath(lRoot, lRoot), "");
  // A path above the root gives the same empty text as the root itself.
  EXPECT_EQ(TSCOpenNodes::RelativePath(lRoot + "/Kunde A", lRoot), "");
  // Case is ignored in the search, but the result has the spelling found on disk.
  EXPECT_EQ(TSCOpenNodes::AbsolutePath(lRoot, "kunde a/2026"), lRoot + "/Kunde A/2026");
  EXPECT_EQ(TSCOpenNodes::AbsolutePath(lRoot, "Kunde B"), "");
  EXPECT_EQ(TSCOpenNodes::AbsolutePath(lRoot, "../x"), "");
}

}  // namespace
