/*
 * Fills the tree store by hand, without a database, and checks how trees are linked, searched and
 * looked up. Nodes are first added to a tree type as a flat list in which each names its parent by
 * id. A build then finds the root, sorts the siblings, attaches children and resolves links. It
 * runs for the whole store through DataLoaded() or for one tree through BuildTree(), and root,
 * children and linear list are checked only after it.
 */
#include "catalog/tree/LMRTreeData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "LogCapture.h"

namespace {

// Rows are added in the order written. vParent is the parent's node id, "" for a root, and a null
// vDE leaves the node without a German text.
struct tNodeRow {
  const char* vID;
  const char* vParent;
  int vSort;
  const char* vDE;
};

// One tree of type 1, version 1.5 with the given nodes.
class TreeTest : public ::testing::Test {
 protected:
  // Adds the nodes but does not build the tree, so callers still need DataLoaded() or BuildTree().
  // The type number serves as sort order too, which puts the trees in order of their type.
  // AddNode() takes over the node and must return true even for a key that is already there.
  TLMRTreeType* AddTree(int pType, float pVersion, const std::vector<tNodeRow>& pRows) {
    TLMRTreeType* lTree = data.AddTreeType(pType, pVersion, pType, TLMRTreeFlags{tfCanOrderArticles}, "Data_",
                                           "Ref", "cond", "PartNo", "join");
    for (const tNodeRow& r : pRows) {
      auto lNode = TLMRTreeData::CreateTreeNode(pType, pVersion, r.vID, r.vSort, r.vParent, 0, 0, QString(), -1);
      if (r.vDE) lNode->Text().SetLangText("DE", QString::fromUtf8(r.vDE));
      EXPECT_TRUE(lTree->AddNode(std::move(lNode)));
    }
    return lTree;
  }

  // Ids of the direct children only, in their order below the node.
  static QStringList Children(const TLMRTreeNodeItem* pNode) {
    QStringList lIDs;
    for (int i = 0; i < pNode->ItemCount(); ++i) lIDs << pNode->GetItem(i)->Key().NodeID;
    return lIDs;
  }

  TLMRTreeData data;
};

TEST_F(TreeTest, NodesAreLinkedBelowTheRootInSortOrder) {
  TLogCapture log;
  // The rows are out of order on purpose: the root comes second and B2 stands before B1, so
  // neither the result nor the tie between the two can come from the order of adding.
  TLMRTreeType* tree = AddTree(1, 1.5f,
                               {{"C", "R", 20, "Zwei"},
                                {"R", "", 0, "Wurzel"},
                                {"A", "R", 10, "Eins"},
                                {"B2", "R", 30, "Drei b"},
                                {"B1", "R", 30, "Drei a"},
                                {"A1", "A", 5, "Eins eins"},
                                {"X1", "MISSING", 1, "Waise"}});
  ASSERT_TRUE(data.DataLoaded());
  TLMRTreeNodeItem* root = tree->RootNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Key().NodeID, "R");
  EXPECT_EQ(root->Parent(), nullptr);
  // Siblings of equal Sort are both there, by node id, and logged.
  EXPECT_EQ(Children(root), (QStringList{"A", "C", "B1", "B2"}));
  // Keys hold the type in two digits, the version times 1000 in six, then the node id: 1.5 becomes
  // 001500. Sort orders are padded to eight digits.
  EXPECT_TRUE(log.Contains("Tree nodes of equal sort order 00000030: KEY_01_001500_B1, KEY_01_001500_B2"));
  EXPECT_EQ(root->GetItem(0)->GetItem(0)->Key().NodeID, "A1");
  EXPECT_EQ(root->GetItem(0)->GetItem(0)->Parent(), root->GetItem(0));
  EXPECT_EQ(root->GetItem(4), nullptr);
  EXPECT_EQ(root->GetItem(-1), nullptr);

  // The orphan is found by key only.
  TLMRTreeNodeItem* orphan = tree->GetTreeNode("X1");
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->Parent(), nullptr);
  EXPECT_EQ(tree->NodeCount(), 7);
  // Seven nodes less the root and the orphan, which no walk from the root can reach.
  EXPECT_EQ(tree->NodesLinearList().size(), 5u);

  // The lookup ignores letter case: "b1" finds B1.
  EXPECT_EQ(tree->GetTreeNode("b1")->SortStr(), "00000030");
  EXPECT_EQ(tree->FindNode(TLMRTreeKey::Create("KEY_01_001500_A1")), root->GetItem(0)->GetItem(0));
  EXPECT_EQ(tree->FindNode(TLMRTreeKey::Create(1, 1.5f, "NONE")), nullptr);
}

TEST_F(TreeTest, LinearListIsPreOrderAndTextSearchWrapsAround) {
  TLMRTreeType* tree = AddTree(2, 1.0f,
                               {{"R", "", 0, "Katalog"},
                                {"A", "R", 1, "Schütze"},
                                {"A1", "A", 1, "Hilfsschütze"},
                                {"B", "R", 2, "Schalter"},
                                {"C", "R", 3, "Motorschutz"}});
  ASSERT_TRUE(tree->BuildTree());
  QStringList order;
  for (const TLMRTreeNodeItem* n : tree->NodesLinearList()) order << n->Key().NodeID;
  // The root is not in the list, and A's child A1 comes before A's sibling B.
  EXPECT_EQ(order, (QStringList{"A", "A1", "B", "C"}));

  // Two passes: from behind the start node to the end for texts that begin with the key, then from
  // the top for texts that contain it. From B, "sch" passes over "Motorschutz", which only
  // contains it, and wraps to "Schütze". From C, "hilfs" has nothing left to try in the first pass
  // and finds "Hilfsschütze" in the second.
  struct tCase {
    const char* vStart;  // null: no start node
    const char* vKey;
    const char* vFound;  // null: none
  } cases[] = {
      {nullptr, "sch", "A"},       // first pass: the text begins with the key
      {"A", "sch", "B"},           // after the start node
      {"B", "sch", "A"},           // nothing after B begins with it; the wrap-around finds A first
      {"C", "schütze", "A"},       // last node: only the wrap-around, which finds texts containing the key
      {"C", "hilfs", "A1"},        //
      {"A1", "motor", "C"},        //
      {nullptr, "s?halter", "B"},  // wildcards keep their meaning
      {nullptr, "Pumpe", nullptr},
  };
  for (const tCase& c : cases) {
    const TLMRTreeNodeItem* start = c.vStart ? tree->GetTreeNode(c.vStart) : nullptr;
    const TLMRTreeNodeItem* found = tree->FindNode("de", start, QString::fromUtf8(c.vKey));
    // A null QString equals an empty one, so "nothing found" matches a null vFound.
    EXPECT_EQ(found ? found->Key().NodeID : QString(), QString::fromLatin1(c.vFound ? c.vFound : ""))
        << c.vKey << " from " << (c.vStart ? c.vStart : "-");
  }
}

TEST_F(TreeTest, KeysCollideAcrossHyphensAndLetterCase) {
  TLogCapture log;
  TLMRTreeType* tree = AddTree(1, 1.0f,
                               {{"R", "", 0, "R"},
                                {"00-12", "R", 1, "mit Strich"},
                                {"0012", "R", 2, "ohne Strich"},
                                {"ab", "R", 3, "klein"},
                                {"AB", "R", 4, "groß"}});
  // Hyphens and letter case do not count in a key, so "00-12" and "0012" share one, as do "ab" and
  // "AB". The node added first keeps it, and each later one is logged.
  EXPECT_EQ(tree->GetTreeNode("0012")->GetText("DE"), "mit Strich");
  EXPECT_EQ(tree->GetTreeNode("Ab")->GetText("DE"), "klein");
  EXPECT_EQ(log.Count("Tree node key not unique"), 2);
  ASSERT_TRUE(tree->BuildTree());
  // A lost key only hides a node from the lookup: all four are still children of the root.
  EXPECT_EQ(tree->RootNode()->ItemCount(), 4);
}

TEST_F(TreeTest, LinksResolveInsideTheirTreeOnly) {
  TLMRTreeType* tree = AddTree(1, 1.0f, {{"R", "", 0, "R"}, {"T", "R", 1, "Ziel"}});
  // The arguments after the parent id are the type, version and node id of the link target. L1
  // names a node that exists, L2 one in a tree of type 3, and L3 an id that its own tree lacks.
  auto inside = TLMRTreeData::CreateTreeNode(1, 1.0f, "L1", 2, "R", 1, 1.0f, "T", -1);
  auto outside = TLMRTreeData::CreateTreeNode(1, 1.0f, "L2", 3, "R", 3, 1.0f, "T", -1);
  auto missing = TLMRTreeData::CreateTreeNode(1, 1.0f, "L3", 4, "R", 1, 1.0f, "NONE", -1);
  tree->AddNode(std::move(inside));
  tree->AddNode(std::move(outside));
  tree->AddNode(std::move(missing));
  ASSERT_TRUE(tree->BuildTree());
  EXPECT_EQ(tree->GetTreeNode("L1")->Link(), tree->GetTreeNode("T"));
  EXPECT_EQ(tree->GetTreeNode("L2")->Link(), nullptr);
  // An unresolved link still keeps its key, so the target stays known.
  EXPECT_EQ(tree->GetTreeNode("L2")->LinkKey().GetKeyStr(), "KEY_03_001000_T");
  EXPECT_EQ(tree->GetTreeNode("L3")->Link(), nullptr);
  EXPECT_EQ(tree->GetTreeNode("T")->Link(), nullptr);
  // A node added with type 0, version 0 and no id as its link has the bare prefix as link key.
  EXPECT_EQ(tree->GetTreeNode("T")->LinkKey().GetKeyStr(), "KEY_");
}

TEST_F(TreeTest, ATreeWithoutRootStopsTheBuild) {
  TLogCapture log;
  AddTree(1, 1.0f, {{"R", "", 0, "R"}});
  // A and B name each other as parent, so neither can be the root.
  TLMRTreeType* noRoot = AddTree(2, 1.0f, {{"A", "B", 0, "A"}, {"B", "A", 0, "B"}});
  TLMRTreeType* empty = AddTree(3, 1.0f, {});
  TLMRTreeType* after = AddTree(4, 1.0f, {{"R", "", 0, "R"}});
  EXPECT_FALSE(data.DataLoaded());
  EXPECT_TRUE(log.Has("Tree without root: KEY_02_001000"));
  EXPECT_EQ(noRoot->RootNode(), nullptr);
  EXPECT_EQ(after->RootNode(), nullptr) << "trees after the failing one are not built";
  // A tree without nodes has no root either, yet the log names tree 2, where the build stopped.
  // Tree 4 is sound and builds when asked alone.
  EXPECT_FALSE(empty->BuildTree());
  EXPECT_TRUE(after->BuildTree());
}

TEST_F(TreeTest, ANodeIsAttachedOnceWhateverTheData) {
  TLogCapture log;
  // A root without node id is its own parent; a node listed twice by key.
  TLMRTreeType* tree =
      AddTree(1, 1.0f, {{"", "", 0, "Wurzel"}, {"A", "", 1, "A"}, {"A-", "", 2, "A zwei"}, {"C", "A", 1, "C"}});
  ASSERT_TRUE(tree->BuildTree());
  EXPECT_EQ(tree->RootNode()->Key().NodeID, "");
  // "A-" has the same key as "A" but remains a child of its own.
  EXPECT_EQ(Children(tree->RootNode()), (QStringList{"A", "A-"}));
  // C's parent "A" matches both nodes, so C would hang below each of them. The first one gets it,
  // the second attempt is logged, and the linear list holds A, C and A- just once.
  EXPECT_EQ(tree->GetTreeNode("C")->Parent(), tree->GetTreeNode("A"));
  EXPECT_EQ(tree->NodesLinearList().size(), 3u);
  EXPECT_TRUE(log.Contains("Tree node attached once only: KEY_01_001000_C"));
}

TEST_F(TreeTest, DeepTreesAreLinkedWithoutRecursion) {
  // A chain with one child per level. Code that called itself for each level would need 20000
  // nested calls and could run out of stack.
  const int kDepth = 20000;
  TLMRTreeType* tree = AddTree(1, 1.0f, {{"N0", "", 0, "0"}});
  for (int i = 1; i < kDepth; ++i)
    tree->AddNode(TLMRTreeData::CreateTreeNode(1, 1.0f, QString::number(i).prepend('N'), 0,
                                               QString::number(i - 1).prepend('N'), 0, 0, QString(), -1));
  ASSERT_TRUE(tree->BuildTree());
  // All nodes but the root N0.
  EXPECT_EQ(tree->NodesLinearList().size(), size_t(kDepth - 1));
  EXPECT_EQ(tree->GetTreeNode("N19999")->Parent(), tree->GetTreeNode("N19998"));
}

TEST_F(TreeTest, TreeTypesAreFoundByNumberAndExactVersion) {
  TLMRTreeType* first = data.AddTreeType(0, 1.1f, 5, TLMRTreeFlags{tfHasNodeImages}, "Data_", "R1", "K1", "A1", "J1");
  // Same type and version as the first call, so the existing tree comes back instead of a second
  // one.
  TLMRTreeType* again = data.AddTreeType(0, 1.1f, 7, TLMRTreeFlags{tfCustomerArticles}, "Other_", "R2", "K2", "A2",
                                         "J2");
  EXPECT_EQ(first, again);
  EXPECT_EQ(data.TreeTypeCount(), 1);
  // A second row updates the order and the references, not the prefix or flags.
  EXPECT_EQ(first->SortOrder(), 7);
  EXPECT_EQ(first->ReferenceTable(), "R2");
  EXPECT_EQ(first->ReferenceKeyToTree(), "K2");
  EXPECT_EQ(first->ReferenceKeyToArticle(), "A2");
  EXPECT_EQ(first->ReferenceJoinToFilter(), "J2");
  EXPECT_EQ(first->DataTablePrefix(), "Data_");
  EXPECT_EQ(first->Flags(), TLMRTreeFlags{tfHasNodeImages});

  EXPECT_EQ(data.GetTreeType(0, 1.1f), first);
  // The very next float after 1.1f already finds nothing: versions are compared without tolerance.
  EXPECT_EQ(data.GetTreeType(0, std::nextafter(1.1f, 2.0f)), nullptr);
  EXPECT_EQ(data.GetTreeType(1, 1.1f), nullptr);
  EXPECT_EQ(data.GetTreeTypeFromIndex(0), first);
  EXPECT_EQ(data.GetTreeTypeFromIndex(1), nullptr);
  // Stands last because it empties the store; the pointers from above are not used after it.
  data.StartLoadData();
  EXPECT_EQ(data.TreeTypeCount(), 0);
}

TEST_F(TreeTest, LanguagesAreKeptUpperCasedOnce) {
  EXPECT_TRUE(data.AddTreeLanguage("de"));
  // A language already known is no error: the call returns true and the count stays at two.
  EXPECT_TRUE(data.AddTreeLanguage("DE"));
  EXPECT_TRUE(data.AddTreeLanguage("en"));
  EXPECT_EQ(data.TreeLanguageCount(), 2);
  EXPECT_EQ(data.GetTreeLanguage(0), "DE");
  EXPECT_EQ(data.GetTreeLanguage(1), "EN");
  // An index out of range gives an empty text on either side.
  EXPECT_EQ(data.GetTreeLanguage(-1), "");
  EXPECT_EQ(data.GetTreeLanguage(2), "");
  EXPECT_TRUE(data.TreeLanguageExists("En"));
  EXPECT_FALSE(data.TreeLanguageExists("FR"));
}

TEST_F(TreeTest, ProductCentresAreUniqueByKey) {
  TLMRTreeType* tree = AddTree(1, 1.0f, {});
  auto first = TLMRTreeData::CreateProductCenter(1, 1.0f, "P-1", "N_P1.jpg");
  first->Title().SetLangText("DE", "Zentrum");
  EXPECT_TRUE(first->Image().isEmpty()) << "a bare name is not looked up in the working folder";
  EXPECT_TRUE(tree->AddProductCenter(std::move(first)));
  // "P-1" and "p1" have the same key. Unlike AddNode(), which accepts a second node, this refuses
  // the second centre, and the title read below proves that the first one stayed.
  EXPECT_FALSE(tree->AddProductCenter(TLMRTreeData::CreateProductCenter(1, 1.0f, "p1", QString())));
  EXPECT_EQ(tree->ProductCenterCount(), 1);
  ASSERT_NE(tree->GetProductCenter("P1"), nullptr);
  EXPECT_EQ(tree->GetProductCenter("P1")->Title().GetAsLangText("de")->Text().vValue, "Zentrum");
  EXPECT_EQ(tree->GetProductCenter("P2"), nullptr);
}

}  // namespace
