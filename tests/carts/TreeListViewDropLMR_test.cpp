#include "carts/TreeListViewDropLMR.h"

#include <gtest/gtest.h>

#include "CartTestSupport.h"

using namespace carttest;

namespace {

// Two carts. The source: articles 10 and 20 at the top, group "Schrank"
// (own range 1000 to 1999) with article 1000 and sub-group "Fach" holding
// article 1010. The target: articles 10 and 20 and group "Reserve".
class TreeListViewDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vSource = vSourceHooks.MakeRoot();
    vTarget = vTargetHooks.MakeRoot();
    vA10 = Add(vSource.get(), 10);
    vA20 = Add(vSource.get(), 20);
    vSchrank = vSource->CreatePositionGroup("Schrank");
    vSchrank->SetPosNumberingSettings(1000, 1999, 10, true);
    vA1000 = Add(vSchrank, 1000);
    vFach = vSchrank->CreatePositionGroup("Fach");
    vA1010 = Add(vFach, 1010);
    vT10 = Add(vTarget.get(), 10);
    Add(vTarget.get(), 20);
    vReserve = vTarget->CreatePositionGroup("Reserve");
  }
  static TSCPositionArticle* Add(TSCPositionGroup* pGroup, qint32 pNumber) {
    return static_cast<TSCPositionArticle*>(pGroup->GetPositionByIndex(pGroup->Append(Article(pNumber, 5))));
  }
  // The numbers of a group's children in order, groups as their names.
  static QString Shape(const TSCPositionGroup* pGroup) {
    QStringList lItems;
    for (TSCPosition* lChild : pGroup->PosList().AsVector())
      lItems << (lChild->PosType() == TSCPosition::kPosTypeGroup
                     ? static_cast<TSCPositionGroup*>(lChild)->Name() + "(" +
                           Shape(static_cast<TSCPositionGroup*>(lChild)) + ")"
                     : QString::number(lChild->PosNumber()));
    return lItems.join(' ');
  }

  TRootHooks vSourceHooks;
  TRootHooks vTargetHooks;
  std::unique_ptr<TSCPositionGroup> vSource;
  std::unique_ptr<TSCPositionGroup> vTarget;
  TSCPositionArticle* vA10 = nullptr;
  TSCPositionArticle* vA20 = nullptr;
  TSCPositionArticle* vA1000 = nullptr;
  TSCPositionArticle* vA1010 = nullptr;
  TSCPositionArticle* vT10 = nullptr;
  TSCPositionGroup* vSchrank = nullptr;
  TSCPositionGroup* vFach = nullptr;
  TSCPositionGroup* vReserve = nullptr;
};

TEST_F(TreeListViewDropTest, TargetsThatAreRefused) {
  struct Case {
    const char* label;
    TSCPosition* target;
    std::vector<TSCPosition*> dragged;
    bool expected;
  };
  const Case kCases[] = {
      {"group onto its own sub-group", vFach, {vSchrank}, false},
      {"group onto itself", vSchrank, {vSchrank}, false},
      {"group onto its parent", vSource.get(), {vSchrank}, false},
      {"article onto its own group", vSchrank, {vA1000}, false},
      {"article onto an article", vA20, {vA1000}, false},
      {"nothing dragged", vSchrank, {}, false},
      {"one bad row refuses all", vFach, {vA10, vSchrank}, false},
      {"article into another group", vFach, {vA10}, true},
      {"sub-group up to the top", vSource.get(), {vFach}, true},
      {"rows into another cart", vReserve, {vA10, vSchrank}, true},
      {"rows onto another cart's top", vTarget.get(), {vA10, vA1010}, true},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(tTreeListViewDropLMR::CanDropOn(k.target, k.dragged), k.expected) << k.label;
}

TEST_F(TreeListViewDropTest, TargetOfARowIsItsGroup) {
  EXPECT_EQ(tTreeListViewDropLMR::TargetOf(vA1010), vFach);
  EXPECT_EQ(tTreeListViewDropLMR::TargetOf(vA10), vSource.get());
  EXPECT_EQ(tTreeListViewDropLMR::TargetOf(vFach), vFach);
  EXPECT_EQ(tTreeListViewDropLMR::TargetOf(nullptr), nullptr);
}

TEST_F(TreeListViewDropTest, MoveKeepsNumbersAndSorts) {
  // "Lose" has no range of its own, so the cart's numbers stay valid in it.
  TSCPositionGroup* lLose = vSource->CreatePositionGroup("Lose");
  TDragDropStyle lStyle = ddsMove;
  auto lPlaced = tTreeListViewDropLMR::Drop(lLose, {vA20, vA10}, lStyle);
  EXPECT_EQ(lStyle, ddsMove);
  ASSERT_EQ(lPlaced.size(), 2u);
  EXPECT_EQ(lPlaced[0], vA20);
  EXPECT_EQ(lPlaced[1], vA10);
  EXPECT_EQ(Shape(vSource.get()), "Lose(10 20) Schrank(1000 Fach(1010))");
  EXPECT_TRUE(vSourceHooks.vRecalcFlags.empty());

  // Onto article 20's row: into its group, where 1010 would lie in the
  // range of "Schrank" and so takes the next free number; the empty area:
  // the cart's top.
  const int lModified = vSourceHooks.vModifiedCalls;
  lPlaced = tTreeListViewDropLMR::Drop(tTreeListViewDropLMR::TargetOf(vA20), {vA1010}, lStyle);
  EXPECT_EQ(lPlaced.size(), 1u);
  lPlaced = tTreeListViewDropLMR::Drop(vSource.get(), {vA10}, lStyle);
  EXPECT_EQ(lPlaced.size(), 1u);
  EXPECT_EQ(Shape(vSource.get()), "10 Lose(20 30) Schrank(Fach() 1000)");
  EXPECT_GT(vSourceHooks.vModifiedCalls, lModified);

  // A group with a range of its own gives a row a number of that range.
  tTreeListViewDropLMR::Drop(vFach, {vA10}, lStyle);
  EXPECT_EQ(Shape(vSource.get()), "Lose(20 30) Schrank(1000 Fach(1010))");
}

TEST_F(TreeListViewDropTest, CopyAcrossCartsTakesNewNumbersAndRecalculates) {
  const QString lSourceBefore = Shape(vSource.get());
  TDragDropStyle lStyle = ddsMove;
  auto lPlaced = tTreeListViewDropLMR::Drop(vTarget.get(), {vA20, vA1000, vA10}, lStyle);
  EXPECT_EQ(lStyle, ddsCopy);
  ASSERT_EQ(lPlaced.size(), 3u);
  // The empty group has no number and sorts first.
  EXPECT_EQ(Shape(vTarget.get()), "Reserve() 10 20 30 40 50");
  EXPECT_EQ(lPlaced[0]->PosNumber(), 30);
  EXPECT_EQ(lPlaced[1]->PosNumber(), 40);
  EXPECT_EQ(lPlaced[2]->PosNumber(), 50);
  EXPECT_NE(lPlaced[0], vA20);
  // Each copy reloaded with data, conditions, metal and customer prices.
  EXPECT_EQ(vTargetHooks.vRecalcFlags, (std::vector<quint8>{15, 15, 15}));
  EXPECT_TRUE(vSourceHooks.vRecalcFlags.empty());
  EXPECT_EQ(Shape(vSource.get()), lSourceBefore);
  EXPECT_EQ(vA20->PosNumber(), 20);
}

TEST_F(TreeListViewDropTest, CopiedGroupOutsideTheTargetRangeIsRenumbered) {
  TDragDropStyle lStyle = ddsMove;
  const QString lSourceBefore = Shape(vSchrank);
  // "Reserve" holds the range "Schrank" brings along.
  vReserve->SetPosNumberingSettings(1000, 1999, 10, true);
  auto lPlaced = tTreeListViewDropLMR::Drop(vTarget.get(), {vSchrank}, lStyle);
  ASSERT_EQ(lPlaced.size(), 1u);
  auto* lCopy = static_cast<TSCPositionGroup*>(lPlaced[0]);
  EXPECT_FALSE(lCopy->HasOwnRange());
  EXPECT_EQ(lCopy->Name(), "Schrank");
  EXPECT_EQ(Shape(lCopy), "30 Fach(40)");
  EXPECT_EQ(vTargetHooks.vRecalcFlags, (std::vector<quint8>{15, 15}));
  EXPECT_EQ(Shape(vSchrank), lSourceBefore);
}

TEST_F(TreeListViewDropTest, ReadOnlyCartsNeitherTakeNorGiveByMoving) {
  TDragDropStyle lStyle = ddsMove;
  const QString lTargetBefore = Shape(vTarget.get());
  vTargetHooks.vReadonly = true;
  EXPECT_FALSE(tTreeListViewDropLMR::CanDropOn(vReserve, {vA10}));
  EXPECT_TRUE(tTreeListViewDropLMR::Drop(vReserve, {vA10}, lStyle).empty());
  EXPECT_EQ(Shape(vTarget.get()), lTargetBefore);
  // Moving within an approved order is refused too.
  EXPECT_FALSE(tTreeListViewDropLMR::CanDropOn(vTarget.get(), {vT10}));
  // Copying out of it into a cart that can change is allowed.
  EXPECT_TRUE(tTreeListViewDropLMR::CanDropOn(vSource.get(), {vT10}));
  vSourceHooks.vReadonly = true;
  EXPECT_TRUE(tTreeListViewDropLMR::Drop(vFach, {vA10}, lStyle).empty());
  EXPECT_EQ(vA10->Parent(), vSource.get());
}

}  // namespace
