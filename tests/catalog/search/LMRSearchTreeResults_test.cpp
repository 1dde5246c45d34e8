// Tree-node results over a small product tree and a classification tree
// (version 1.1 stored as a single, as a converted release holds it): the
// node search by text and by "nodeid:", the nodes of an article with its
// master node and the default node, paths and their shortening, sorting.
#include "catalog/search/LMRSearchTreeResults.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "../CatalogTestDB.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"

namespace {

// One row of a test tree. Empty strings stand for absent values, so a row can leave out its
// parent, a language or its link without null pointers.
struct TNode {
  const char* id;
  const char* parent;  // empty: the root
  int sort;
  const char* de;  // empty: no German text
  const char* en;
  const char* link = "";
};

// Each test gets its own database file and its own pair of trees, so a test may add a tree type
// without affecting the others. Article references live in the database, while the nodes and their
// texts are built directly in treeData.
class SearchTreeResultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString lPath = dir.filePath("Catalog.mdb");
    auto lDB = catalogtest::NewCatalogDB(
        lPath, {{"Tree_ArticleReference", "REF"}, {"Data_ArticleClassification", "CLS"}});
    ASSERT_TRUE(lDB->SQLExecute(
        QStringLiteral("CREATE TABLE REF (TreeType INTEGER, Version REAL, NodeID TEXT, DataPage TEXT, PartNo "
                       "TEXT COLLATE NOCASEU);"
                       "CREATE TABLE CLS (PartNo TEXT COLLATE NOCASEU, ClassificationKey TEXT, Type INTEGER, "
                       "Version REAL);")));
    // Inserts one reference row. The lambda returns nothing because ASSERT_TRUE can only be used
    // in a function that returns void.
    const auto Ref = [&](int pType, double pVersion, const char* pNode, const char* pPage,
                         const char* pPartNo) {
      ASSERT_TRUE(lDB->SQLExecute(QStringLiteral("INSERT INTO REF VALUES (?, ?, ?, ?, ?)"),
                                  {pType, pVersion, pNode, pPage, pPartNo}));
    };
    // This article sits on the root node alone, which is the case where the default node has to
    // stay in the result.
    Ref(0, 1.0, "0010007509", "F", "7QX2 100-1AA00");
    // Four references for one article: the root, two ordinary nodes and the link node 0010103030.
    // ShowArticleTreeNodes is expected to keep just the two ordinary ones, while
    // QueryNodesOfArticle returns all four.
    for (const char* lNode : {"0010007509", "0010102020", "0010101010", "0010103030"})
      Ref(0, 1.0, lNode, "F", "7QX2 100-1AA01");
    Ref(0, 1.0, "0010102020", "Z", "7QX2 521.-0..00");
    // Another tree type and version in the same table are not this tree's.
    Ref(1, 1.0, "0010104040", "F", "7QX2 100-1AA01");
    Ref(0, 3.0, "0010104040", "F", "7QX2 100-1AA01");
    // Widening 1.1f to double gives about 1.10000002, which differs from the double 1.1. A query
    // comparing with plain 1.1 would not find this row.
    ASSERT_TRUE(lDB->SQLExecute(QStringLiteral("INSERT INTO CLS VALUES (?, '27-37', 2, ?)"),
                                {"7QX2 100-1AA01", double(1.1f)}));
    // The rows are committed and this connection is closed before the backend opens the same file.
    ASSERT_TRUE(lDB->TransactionCommit());
    lDB->CloseDatabase();
    ASSERT_TRUE(backend.Init(lPath, dtADOACC, QString()));

    products = treeData.AddTreeType(0, 1.0f, 1, {}, "Data_", "Tree_ArticleReference", "", "PartNo", "");
    products->Name().SetLangText("DE", QStringLiteral("Produkte"));
    classes = treeData.AddTreeType(2, 1.1f, 2, {}, "Data_", "Data_ArticleClassification", "", "PartNo", "");
    classes->Name().SetLangText("DE", QStringLiteral("Klassen"));
    // Sort values are chosen across levels: 0010102020 has 1, its parent 0010100000 has 2, and
    // 0010101010 has 5. A result ordered by these values therefore differs from both the tree
    // order and the ID order.
    const TNode kProducts[] = {
        {"0010007509", "", 0, "Katalog", "Catalogue"},
        {"0010100000", "0010007509", 2, "Schaltgeräte", "Switching devices"},
        {"0010101010", "0010100000", 5, "Schütze 3-polig", "Contactors"},
        {"0010102020", "0010100000", 1, "Hilfsschalter", "Auxiliary switches"},
        {"0010103030", "0010007509", 3, "Schütze (Verweis)", "", "0010101010"},
        {"0010104040", "0010007509", 4, "", "Motor starters"},
    };
    const TNode kClasses[] = {
        {"27", "", 0, "Klassen", ""},
        {"27-37", "27", 1, "Schütze Klasse", ""},
        {"27-38", "27", 2, "Relais 0101", ""},
    };
    Add(0, 1.0f, kProducts);
    Add(2, 1.1f, kClasses);
    ASSERT_TRUE(treeData.DataLoaded());
  }

  // The array is taken by reference so that its length N is deduced from the rows. The tree type
  // must already be registered, because the pointer looked up here is used at once.
  template <size_t N>
  void Add(int pType, float pVersion, const TNode (&pNodes)[N]) {
    TLMRTreeType* lTree = treeData.GetTreeType(pType, pVersion);
    for (const TNode& n : pNodes) {
      auto lNode =
          TLMRTreeData::CreateTreeNode(pType, pVersion, n.id, n.sort, n.parent, pType, pVersion, n.link, -1);
      // An empty text is not set at all, so the node truly lacks that language. The key-text
      // fallback in paths and the "Motor" search depend on this.
      if (*n.de) lNode->Text().SetLangText("DE", QString::fromUtf8(n.de));
      if (*n.en) lNode->Text().SetLangText("EN", QString::fromUtf8(n.en));
      // Ownership of the node passes to the tree here, so lNode must not be used afterwards.
      lTree->AddNode(std::move(lNode));
    }
  }

  // Per group its text and the node IDs of its entries, in order.
  static std::vector<std::pair<QString, QStringList>> Shape(const TLMRSearchTreeResult& pResult) {
    // Reducing the result to plain strings lets one comparison cover the groups, their entries and
    // the order of both.
    std::vector<std::pair<QString, QStringList>> lShape;
    for (const TLMRSearchTreeGroup& lGroup : pResult.Groups()) {
      QStringList lIDs;
      for (const TLMRSearchTreeEntry& lEntry : lGroup.Entries) lIDs << lEntry.JumpInfo->Node()->Key().NodeID;
      lShape.emplace_back(lGroup.Text, lIDs);
    }
    return lShape;
  }

  // Members are destroyed in reverse order, so the backend is gone before the temporary directory
  // removes the database file.
  QTemporaryDir dir;
  tDBBackend backend;
  TLMRTreeData treeData;
  // Both point to tree types obtained from treeData and are not deleted here.
  TLMRTreeType* products = nullptr;
  TLMRTreeType* classes = nullptr;
};

using TShape = std::vector<std::pair<QString, QStringList>>;

TEST_F(SearchTreeResultsTest, FindsNodesByTextOrByIDInEveryTree) {
  struct Case {
    const char* text;
    TShape expected;
  };
  // The root 0010007509 also contains "0010", yet the "nodeid:0010" row does not list it. For
  // "0101" the IDs 0010101010 and 0010100000 play no part, since without the prefix only texts are
  // compared. Unlike the article lookup, the text search does return the link node 0010103030.
  const Case kCases[] = {
      // By the nodes' own sort values within a tree.
      {"schütz", {{"Produkte", {"0010103030", "0010101010"}}, {"Klassen", {"27-37"}}}},
      // A node without a German text never matches a text search.
      {"Motor", {}},
      {"0101", {{"Klassen", {"27-38"}}}},
      // The prefix in any case; the rest trimmed; part of an ID finds every node holding it.
      {"NODEID:2020", {{"Produkte", {"0010102020"}}}},
      {"nodeid: 040 ", {{"Produkte", {"0010104040"}}}},
      {"NodeId:27-3", {{"Klassen", {"27-37", "27-38"}}}},
      {"nodeid:0010", {{"Produkte", {"0010102020", "0010100000", "0010103030", "0010104040", "0010101010"}}}},
      {"kein Treffer", {}},
  };
  for (const Case& c : kCases) {
    TLMRSearchTreeResult lResult;
    ASSERT_TRUE(SearchTreeNodes(&treeData, QString::fromUtf8(c.text), "DE", "DE", lResult));
    EXPECT_EQ(Shape(lResult), c.expected) << c.text;
    for (const TLMRSearchTreeGroup& lGroup : lResult.Groups()) {
      // Opening depends on the tree type and not on the position in the result: for "0101" the
      // Klassen group is the only one and still stays closed.
      EXPECT_EQ(lGroup.Expanded, lGroup.TreeType == products) << "only the first tree type opens";
      for (const TLMRSearchTreeEntry& lEntry : lGroup.Entries) {
        // A node search starts from no article, so its jumps carry no master flag, part number or
        // tab.
        EXPECT_FALSE(lEntry.JumpInfo->IsMasterNode());
        EXPECT_TRUE(lEntry.JumpInfo->PartNoToActivate().isEmpty());
        EXPECT_TRUE(lEntry.JumpInfo->TabToActivate().isEmpty());
      }
    }
  }
}

TEST_F(SearchTreeResultsTest, EntriesCarryTheirPathInTheInterfaceLanguage) {
  TLMRSearchTreeResult lResult;
  // The first language is the one searched and the second is the one shown: the German word finds
  // the node, and its path comes out in English.
  ASSERT_TRUE(SearchTreeNodes(&treeData, "Hilfsschalter", "DE", "EN", lResult));
  ASSERT_EQ(lResult.EntryCount(), 1);
  EXPECT_EQ(lResult.Groups()[0].Entries[0].Path, "Catalogue > Switching devices > Auxiliary switches");
}

TEST_F(SearchTreeResultsTest, NodesOfAnArticle) {
  struct Case {
    TLMRArticleTreeRow row;
    TShape expected;
    const char* master;  // the entry with the master flag
  };
  // The two 1AA01 rows differ in their master node. Without one, sort values decide and 0010102020
  // (1) precedes 0010101010 (5); naming 0010101010 as master moves it to the front. The row
  // without a master is also written in lower case, so it shows that part numbers match in any
  // case. A number without references gives no groups at all, and the call still succeeds.
  const Case kCases[] = {
      // The default node alone stays.
      {{"7QX2 100-1AA00", "", "", false}, {{"Produkte", {"0010007509"}}}, ""},
      // Beside other nodes it goes; the link node is left out; the master
      // node comes first; the classification tree's single version matches.
      {{"7QX2 100-1AA01", "0010101010", "", false},
       {{"Produkte", {"0010101010", "0010102020"}}, {"Klassen", {"27-37"}}},
       "0010101010"},
      {{"7qx2 100-1aa01", "", "", false},
       {{"Produkte", {"0010102020", "0010101010"}}, {"Klassen", {"27-37"}}},
       ""},
      // A configured row looks up its base number.
      {{"7QX2 521-0AB00", "", "7QX2 521.-0..00", true}, {{"Produkte", {"0010102020"}}}, ""},
      {{"7QX2 999-9ZZ99", "", "", false}, {}, ""},
  };
  for (const Case& c : kCases) {
    TLMRSearchTreeResult lResult;
    ASSERT_TRUE(ShowArticleTreeNodes(&backend, &treeData, c.row, "DE", "DE", lResult));
    EXPECT_EQ(Shape(lResult), c.expected) << c.row.PartNo.toStdString();
    for (const TLMRSearchTreeGroup& lGroup : lResult.Groups())
      for (const TLMRSearchTreeEntry& lEntry : lGroup.Entries) {
        // With an empty master no node ID can be equal, so every entry must then have the flag
        // unset.
        EXPECT_EQ(lEntry.JumpInfo->IsMasterNode(), lEntry.JumpInfo->Node()->Key().NodeID == c.master);
        // The jump names the number looked up: the base of a configured row.
        EXPECT_EQ(lEntry.JumpInfo->PartNoToActivate(), c.row.IsDynamic ? c.row.PartNoBase : c.row.PartNo);
      }
  }
  TLMRSearchTreeResult lResult;
  ASSERT_TRUE(ShowArticleTreeNodes(&backend, &treeData, {"7QX2 521-0AB00", "", "7QX2 521.-0..00", true}, "DE",
                                   "DE", lResult));
  // Stops the test before the indexing below if the result has no entry.
  ASSERT_EQ(lResult.EntryCount(), 1);
  EXPECT_EQ(lResult.Groups()[0].Entries[0].JumpInfo->TabToActivate(), "Z") << "the row's data page";
}

TEST_F(SearchTreeResultsTest, ATreeWithoutReferenceTableHasNoNodesOfArticles) {
  // No table of this name was created in SetUp. The query has to answer with an empty list, and
  // the same holds for a null backend.
  TLMRTreeType* lOrphan = treeData.AddTreeType(7, 1.0f, 9, {}, "Data_", "Missing_Reference", "", "", "");
  EXPECT_TRUE(QueryNodesOfArticle(&backend, lOrphan, "7QX2 100-1AA01").empty());
  EXPECT_TRUE(QueryNodesOfArticle(nullptr, products, "7QX2 100-1AA01").empty());
  // These are the raw rows, before the default and link nodes are filtered out. The references of
  // type 1 and of version 3.0 are already excluded, which leaves four.
  const auto lRows = QueryNodesOfArticle(&backend, products, "7QX2 100-1AA01");
  ASSERT_EQ(lRows.size(), 4u);
  EXPECT_EQ(lRows[0].NodeID, "0010007509") << "ordered by node ID";
}

TEST_F(SearchTreeResultsTest, PathFallsBackToTheKeyText) {
  const TLMRTreeNodeItem* lNode = products->GetTreeNode("0010104040");
  ASSERT_TRUE(lNode);
  // The fallback works part by part: the node has no German text and shows its key, while its
  // parent still appears as "Katalog".
  EXPECT_EQ(GetNodePath(lNode, "EN"), "Catalogue > Motor starters");
  EXPECT_EQ(GetNodePath(lNode, "DE"), "Katalog > " + lNode->Key().GetKeyStr());
  EXPECT_EQ(GetNodePath(nullptr, "DE"), "");
}

TEST(SearchTreeResults, ShortenPathReplacesPartsInItsOrderUntilTheTextFits) {
  // Counts one unit per character, so the limits below can be checked by counting letters.
  const auto Width = [](const QString& pText) { return int(pText.size()); };
  const QString lPath = "Katalog > Schaltgeraete > Schuetze > Hilfsschalter";  // 50 characters
  struct Case {
    QString path;
    int maxWidth;
    QString expected;
  };
  // The third part goes first, then the second: the length falls from 50 to 47 to 39. A limit of
  // 30 needs all four replaced, giving 29. At 10 nothing is left to replace, so the result stays
  // wider than the limit. With two parts the second goes before the first: 18 becomes 15, which
  // just fits.
  const Case kCases[] = {
      {lPath, 50, lPath},
      {lPath, 49, "Katalog > Schaltgeraete > [...] > Hilfsschalter"},
      {lPath, 40, "Katalog > [...] > [...] > Hilfsschalter"},
      {lPath, 30, "[...] > [...] > [...] > [...]"},
      {lPath, 10, "[...] > [...] > [...] > [...]"},
      // Two parts: the third is passed over, both end up replaced.
      {"Katalog > Schuetze", 5, "[...] > [...]"},
      {"Katalog > Schuetze", 15, "Katalog > [...]"},
      {"", 0, ""},
  };
  for (const Case& c : kCases) EXPECT_EQ(ShortenPath(c.path, Width, c.maxWidth), c.expected) << c.maxWidth;
  // Eleven parts: the eleventh is never replaced.
  QStringList lParts;
  // A limit of 1 can never be met, so shortening runs until its own order of parts is used up.
  for (int i = 0; i < 11; ++i) lParts << QStringLiteral("Teil%1").arg(i);
  const QString lShort = ShortenPath(lParts.join(" > "), Width, 1);
  EXPECT_EQ(lShort.count("[...]"), 10);
  EXPECT_TRUE(lShort.endsWith("Teil10"));
}

TEST(SearchTreeResults, CompareBySortOrderThenText) {
  struct Case {
    int sort1;
    const char* text1;
    int sort2;
    const char* text2;
    int sign;
  };
  // Text decides only when the sort values are equal. The first row uses -1, the sort order that a
  // jump info reports for a master node, and it wins against 0 although "Z" follows "A".
  const Case kCases[] = {
      {-1, "Z", 0, "A", -1},      {3, "A", 2, "Z", 1},           {1, "Alpha", 1, "Beta", -1},
      {1, "Beta", 1, "Alpha", 1}, {1, "gleich", 1, "gleich", 0},
  };
  for (const Case& c : kCases) {
    const int lResult = CompareTreeResults(c.sort1, c.text1, c.sort2, c.text2);
    // Only the sign of the comparison matters, so the result is reduced to -1, 0 or 1 before it is
    // compared.
    EXPECT_EQ((lResult > 0) - (lResult < 0), c.sign) << c.text1 << " " << c.text2;
  }
}

}  // namespace
