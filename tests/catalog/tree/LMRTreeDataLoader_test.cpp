/*
 * Loads small catalogue databases through the tree loader and checks what arrives in the tree
 * store, on the splash screen and in the log. The fixture turns SQL into a database, Load() runs a
 * fresh loader on it, and the test then reads the store member. Extra SQL passed to MakeCatalog
 * adds rows or damages tables. The store and the splash list live as long as the test, so a test
 * that loads several times has to reset both in between.
 */
#include "catalog/tree/LMRTreeDataLoader.h"

#include <gtest/gtest.h>

#include <QFile>

#include "LogCapture.h"
#include "TreeCatalogFixture.h"
#include "catalog/tree/LMRTreeData.h"

namespace {

class TreeLoaderTest : public tTreeCatalogTest {
 protected:
  // The store is handed over before LoadTree(), because a loader without one returns false. The
  // loader dies with this call, but data and splash keep what it delivered.
  bool Load(tDBBackend* pBackend) {
    TLMRTreeDataLoaderCAT lLoader;
    lLoader.SetLMRTreeData(&data);
    lLoader.SetOnSplashText([this](const QString& pText) { splash << pText; });
    return lLoader.LoadTree(pBackend);
  }

  static QString Text(const TMultiLangText& pText, const char* pLang) {
    const TLangText* lText = pText.GetAsLangText(pLang);
    return lText ? lText->Text().vValue : QStringLiteral("<none>");
  }

  TLMRTreeData data;
  QStringList splash;
};

TEST_F(TreeLoaderTest, TreesAreReadInSortOrderWithTheirLanguages) {
  auto backend = OpenBackend(MakeCatalog());
  ASSERT_TRUE(Load(backend.get()));

  // GetTreeTypeFromIndex() gives null for an index out of range, so the count is a fatal check
  // ahead of the pointers used below.
  ASSERT_EQ(data.TreeTypeCount(), 2);
  TLMRTreeType* products = data.GetTreeTypeFromIndex(0);
  EXPECT_EQ(products->Key().GetKeyStr(), "KEY_01_001000");
  EXPECT_EQ(Text(products->Name(), "DE"), "Produkte");
  EXPECT_EQ(Text(products->Name(), "EN"), "Products");
  EXPECT_EQ(Text(products->DefaultDoc(), "EN"), "Default\\Start_EN.htm");
  EXPECT_EQ(Text(products->LinkURLKey(), "DE"), "HomeDE");
  // The second language's row updates the references, not prefix or flags.
  EXPECT_EQ(products->DataTablePrefix(), "Data_");
  EXPECT_EQ(products->ReferenceKeyToTree(), "cond EN");
  EXPECT_EQ(products->Flags(), (TLMRTreeFlags{tfHasNodeImages, tfCanOrderArticles}));
  EXPECT_TRUE(products->DataLoaded());
  EXPECT_EQ(data.TreeLanguageCount(), 2);
  EXPECT_EQ(data.GetTreeLanguage(1), "EN");

  // Nodes once, names in both languages; a node without names has none.
  EXPECT_EQ(products->NodeCount(), 5);
  TLMRTreeNodeItem* root = products->RootNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetText("EN"), "Catalogue");
  QStringList children;
  // Nodes are read by id, A before B, so the order B, C, A, D can only come from the sort order.
  for (int i = 0; i < root->ItemCount(); ++i) children << root->GetItem(i)->Key().NodeID;
  EXPECT_EQ(children, (QStringList{"B", "C", "A", "D"}));
  EXPECT_EQ(products->GetTreeNode("C")->Text().Count(), 0);
  EXPECT_EQ(products->GetTreeNode("D")->GetText("DE"), "Nur deutsch");
  EXPECT_EQ(products->GetTreeNode("A")->GetText("de"), "Schütze");
  EXPECT_EQ(products->GetTreeNode("A")->TecID(), 7);
  EXPECT_EQ(products->GetTreeNode("B")->TecID(), -1);
  // B links to a node of its own tree and gets a pointer. C's key names type 0, version 1.1
  // (001100 is the version times 1000), which is another tree, so the pointer stays null while the
  // key is kept.
  EXPECT_EQ(products->GetTreeNode("B")->Link(), products->GetTreeNode("A"));
  EXPECT_EQ(products->GetTreeNode("C")->Link(), nullptr);
  EXPECT_EQ(products->GetTreeNode("C")->LinkKey().GetKeyStr(), "KEY_00_001100_X");

  // Product centres keep the title of each language.
  EXPECT_EQ(products->ProductCenterCount(), 1);
  ASSERT_NE(products->GetProductCenter("A"), nullptr);
  EXPECT_EQ(Text(products->GetProductCenter("A")->Title(), "EN"), "Switching devices");

  // The tree of version 1.1 finds the rows stored as the single, not 1.1.
  TLMRTreeType* classes = data.GetTreeTypeFromIndex(1);
  // Widened to double, 1.1f is about 1.1000000238, so a comparison with the double 1.1 would match
  // none of its rows.
  EXPECT_EQ(classes, data.GetTreeType(0, 1.1f));
  EXPECT_EQ(classes->Flags(), TLMRTreeFlags{tfCustomerArticles});
  EXPECT_EQ(Text(classes->Name(), "DE"), "Klassen & Typen");
  EXPECT_EQ(Text(classes->DefaultDoc(), "DE"), "");
  EXPECT_EQ(classes->NodeCount(), 2);
  ASSERT_NE(classes->RootNode(), nullptr);
  EXPECT_EQ(classes->RootNode()->GetItem(0)->GetText("DE"), "Klasse 2");

  EXPECT_EQ(splash, (QStringList{"Produkte", "Klassen & Typen"}));
}

TEST_F(TreeLoaderTest, TheStartScreenShowsEveryHundredAndFirstNode) {
  QString sql;
  // One arg() call replaces each %1 in the text, so id, sort order and name share the number
  // padded to three digits: i = 7 gives 'N007', 007 and 'Knoten 007'.
  for (int i = 1; i <= 250; ++i)
    sql += QStringLiteral("INSERT INTO TNodes VALUES (1, 1.0, 'N%1', %1, 'R', 0, 0, NULL, NULL);"
                          "INSERT INTO TNames VALUES (1, 1.0, 'N%1', 'Knoten %1', 'DE');")
               .arg(i, 3, 10, QLatin1Char('0'));
  auto backend = OpenBackend(MakeCatalog(sql));
  ASSERT_TRUE(Load(backend.get()));
  // The catalogue's own five nodes and the 250 added here.
  EXPECT_EQ(data.GetTreeTypeFromIndex(0)->NodeCount(), 255);
  // Nodes are read by id: A, B, C, D, N001 … so the 101st is N097.
  EXPECT_EQ(splash, (QStringList{"Produkte", "Knoten 097", "Knoten 198", "Klassen & Typen"}));
}

TEST_F(TreeLoaderTest, WithoutBackendTheStoreIsUntouched) {
  // A tree put in beforehand shows whether a refused load has already emptied the store.
  data.AddTreeType(5, 1.0f, 1, {}, "", "", "", "", "");
  EXPECT_FALSE(Load(nullptr));
  EXPECT_EQ(data.TreeTypeCount(), 1);
  // The opposite case: a working backend, but no SetLMRTreeData() call.
  TLMRTreeDataLoaderCAT loader;
  auto backend = OpenBackend(MakeCatalog());
  EXPECT_FALSE(loader.LoadTree(backend.get())) << "no store";
}

// Damaged catalogues: each fails the load with a log line naming the table.
TEST_F(TreeLoaderTest, BadTablesFailTheLoad) {
  // vDamage is SQL run on the catalogue, vLog a text the log must contain. In the read error case,
  // -9223372036854775807 - 1 is the smallest 64-bit integer. Its absolute value does not fit, so
  // the query fails only when it reaches a row of node B.
  struct tCase {
    const char* vDamage;
    const char* vLog;
  } cases[] = {
      {"DELETE FROM TableDefinitions WHERE OrigTableName = 'Tree_Types'",
       "Tree load ERROR: Tree_Types: no physical table"},
      {"DELETE FROM TableDefinitions WHERE OrigTableName = 'Tree_Names'",
       "Tree load ERROR: Tree_Names: no physical table"},
      {"DROP TABLE TNames", "Tree load ERROR: Tree_Names: no table TNames"},
      {"ALTER TABLE TNodes DROP COLUMN TecID", "Tree load ERROR: Tree_Nodes: no column TecID"},
      {"ALTER TABLE TCenters RENAME COLUMN Title TO Titel", "Tree load ERROR: Tree_ProductCenter: no column Title"},
      {"UPDATE TNodes SET SortOrder = 'zehn' WHERE NodeID = 'D'",
       "Tree load ERROR: Tree_Nodes: unreadable value in column SortOrder"},
      {"UPDATE TTypes SET Version = 'eins' WHERE LangISO = 'en'",
       "Tree load ERROR: Tree_Types: unreadable value in column Version"},
      // A read error after the first rows: the rest of the table is not there.
      {"UPDATE TableDefinitions SET PhysTableName = 'BadNames' WHERE OrigTableName = 'Tree_Names';"
       "CREATE VIEW BadNames AS SELECT TreeType, Version, NodeID, LangISO, CASE WHEN NodeID = 'B' THEN "
       "abs(-9223372036854775807 - 1) ELSE Title END AS Title FROM TNames",
       "Tree load ERROR: Tree_Names: read error: integer overflow"},
      // Every node has a parent: the tree has no root.
      {"UPDATE TNodes SET ParentID = 'A' WHERE NodeID = 'R'", "Tree without root: KEY_01_001000"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.vDamage);
    // Each case needs a new catalogue without the damage of the one before. The previous backend
    // is already gone, as it ends with its loop pass.
    QFile::remove(Path("Catalog.mdb"));
    TLogCapture log;
    auto backend = OpenBackend(MakeCatalog(QString::fromUtf8(c.vDamage)));
    // Empties the store, so trees of the previous case cannot affect this one.
    data.StartLoadData();
    splash.clear();
    EXPECT_FALSE(Load(backend.get()));
    EXPECT_TRUE(log.Contains(QString::fromUtf8(c.vLog))) << log.Lines().join('\n').toStdString();
  }
}

// The definitions of these two tables may be missing, unlike those of Tree_Types and Tree_Names,
// which fail the load with a table error. Here the tree type counts as loaded, and false comes
// only from the later search for a root.
TEST_F(TreeLoaderTest, ATreeWithoutNodesTableHasNoNodes) {
  auto backend = OpenBackend(MakeCatalog(QStringLiteral(
      "DELETE FROM TableDefinitions WHERE OrigTableName IN ('Tree_Nodes', 'Tree_ProductCenter')")));
  TLogCapture log;
  // Loaded, but a tree without nodes has no root.
  EXPECT_FALSE(Load(backend.get()));
  EXPECT_EQ(data.GetTreeTypeFromIndex(0)->NodeCount(), 0);
  EXPECT_TRUE(data.GetTreeTypeFromIndex(0)->DataLoaded());
  EXPECT_TRUE(log.Has("Tree without root: KEY_01_001000"));
}

}  // namespace
