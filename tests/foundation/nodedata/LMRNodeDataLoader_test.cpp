/*
 * Runs the two catalogue loaders against small databases and checks what arrives in the definition
 * list and in the node item. The definition loader fills a list of page kinds; the node loader
 * then reads the rows of one tree key and sorts them into pages by those kinds, so the definitions
 * have to be loaded first. Targets are handed over through setters before a load, and a missing
 * target, table or backend makes the load return false. The expected values come from the rows in
 * the shared database fixture.
 */
#include "foundation/nodedata/LMRNodeDataLoader.h"

#include "NodeDataFixture.h"

namespace {

class LMRNodeDataLoaderTest : public tNodeDataDBTest {
 protected:
  // Loads the definitions and the node; the result of LoadNodeData.
  bool Load(tDBBackend* pBackend, tLMRNodeDataItem& pNode) {
    TLMRNodeDataDefinitionLoaderCAT lDefLoader;
    // Both loaders get the same list: one fills it, the other finds the kind of each row in it.
    // Rows of a kind it lacks are skipped.
    lDefLoader.SetLMRNodeDataPageDefinitionList(&vDefs);
    // Runs on each call, so a test that loads several nodes fills the same vDefs repeatedly.
    lDefLoader.LoadNodeDataDefinition(pBackend);
    TLMRNodeDataLoaderCAT lLoader;
    lLoader.SetLMRNodeDataPageDefinitionList(&vDefs);
    lLoader.SetLMRNodeData(&pNode);
    return lLoader.LoadNodeData(pBackend);
  }

  static QStringList PageIDs(const tLMRNodeDataItem& pNode) {
    QStringList lIDs;
    // Shows the spelling of the definition, not of the row: rows marked info are listed as INFO.
    for (int i = 0; i < pNode.PageCount(); ++i) lIDs << pNode.GetPageByIndex(i)->Definition()->ID();
    return lIDs;
  }

  tLMRNodeDataPageDefinitionList vDefs;
};

}  // namespace

TEST_F(LMRNodeDataLoaderTest, DefinitionsComeFromTheFirstPhysicalTable) {
  auto lBackend = OpenBackend(MakeCatalog("Cat.db"));
  TLMRNodeDataDefinitionLoaderCAT lLoader;
  EXPECT_FALSE(lLoader.LoadNodeDataDefinition(lBackend.get()));  // no list to fill
  lLoader.SetLMRNodeDataPageDefinitionList(&vDefs);
  EXPECT_TRUE(lLoader.LoadNodeDataDefinition(lBackend.get()));
  // PIC has a row for each of two languages but counts once, which gives four kinds and the node
  // image.
  ASSERT_EQ(vDefs.Count(), 5);
  EXPECT_TRUE(vDefs.Items(0)->IsNodeImage());
  const auto lPic = vDefs.GetDefinition(QStringLiteral("pic"));
  ASSERT_NE(lPic, nullptr);
  // The English row of PIC says 99 and 5; the values of the German row, read first, stay.
  EXPECT_EQ(lPic->SortOrder(), 10);
  EXPECT_EQ(lPic->ContentType(), 0);
  // The table holds &Pictures; the ampersand is dropped from the title.
  EXPECT_EQ(lPic->GetName(QStringLiteral("EN")), QStringLiteral("Pictures"));
  EXPECT_EQ(vDefs.GetDefinition(QStringLiteral("ORDER"))->ContentType(), 1);
  EXPECT_EQ(vDefs.GetDefinition(QStringLiteral("ACC"))->GetName(QStringLiteral("de")),
            QStringLiteral("Zubehör"));
}

TEST_F(LMRNodeDataLoaderTest, WithoutTheTableOnlyTheNodeImageIsDefined) {
  tDBBackend lEmpty;
  TLMRNodeDataDefinitionLoaderCAT lLoader;
  lLoader.SetLMRNodeDataPageDefinitionList(&vDefs);
  EXPECT_FALSE(lLoader.LoadNodeDataDefinition(&lEmpty));
  EXPECT_FALSE(lLoader.LoadNodeDataDefinition(nullptr));
  // Two failed calls and still one entry: the node image is defined even without a table, and not
  // a second time.
  ASSERT_EQ(vDefs.Count(), 1);
  EXPECT_TRUE(vDefs.Items(0)->IsNodeImage());
}

TEST_F(LMRNodeDataLoaderTest, NodeRowsBecomePagesInTheOrderOfTheirFirstRow) {
  auto lBackend = OpenBackend(MakeCatalog("Cat.db"));
  tLMRNodeDataItem lNode(TLMRTreeKey::Create(1, 1.0f, QStringLiteral("N1")));
  ASSERT_TRUE(Load(lBackend.get(), lNode));

  // The second node image replaced the first; the unknown page kind is skipped.
  ASSERT_NE(lNode.NodeImage(), nullptr);
  EXPECT_EQ(lNode.NodeImage()->DataLink(), QStringLiteral("n1b.jpg"));
  // The lowest sort orders of these kinds are 5, 11, 50 and 60.
  EXPECT_EQ(PageIDs(lNode), (QStringList{"INFO", "PIC", "ORDER", "ACC"}));

  const tLMRNodeDataPageItem* lInfo = lNode.GetPageByID(QStringLiteral("INFO"));
  // One row says INFO and the other info; both end up on the same page.
  ASSERT_EQ(lInfo->DataCount(), 2);
  const tLMRNodeDataPageDataItem* lInfoDE = lInfo->GetDataForLanguage(QStringLiteral("DE"), 0);
  ASSERT_NE(lInfoDE, nullptr);
  EXPECT_EQ(lInfoDE->DataLink(), QStringLiteral("i_de.htm"));
  EXPECT_EQ(lInfoDE->DataLinkDescription(), QStringLiteral("Info deutsch"));
  // The row was stored with a lower-case de.
  EXPECT_EQ(lInfoDE->LangISO(), QStringLiteral("DE"));
  EXPECT_EQ(lInfoDE->SortOrder(), 5);
  // This row has no description in the catalogue, which reads as empty text.
  EXPECT_EQ(lInfo->GetDataForLanguage(QStringLiteral("en"), 0)->DataLinkDescription(), QString());

  // Keys compare as text: sort order 100 comes before 11.
  const tLMRNodeDataPageItem* lPic = lNode.GetPageByID(QStringLiteral("PIC"));
  // The keys are JPG100 and JPG11, and at the fifth character 0 sorts before 1.
  EXPECT_EQ(lPic->GetData(0)->DataLink(), QStringLiteral("p100.jpg"));
  EXPECT_EQ(lPic->GetData(1)->DataLink(), QStringLiteral("p11.jpg"));

  // ACC has content type 2, which together with the data type * makes accessory data. Such data
  // carry no filter headers, as the next check shows.
  EXPECT_TRUE(lNode.NodeHasData(QStringLiteral("DE"), ndtOrderDataAccessoires));
  EXPECT_EQ(lNode.GetPageByID(QStringLiteral("ACC"))->GetData(0)->Data(), nullptr);
}

TEST_F(LMRNodeDataLoaderTest, OrderDataCarryTheNodesFilterHeaders) {
  auto lBackend = OpenBackend(MakeCatalog("Cat.db"));
  tLMRNodeDataItem lNode(TLMRTreeKey::Create(1, 1.0f, QStringLiteral("N1")));
  ASSERT_TRUE(Load(lBackend.get(), lNode));
  const tLMRNodeDataPageDataItem* lOrder = lNode.GetPageByID(QStringLiteral("ORDER"))->GetData(0);
  ASSERT_TRUE(lOrder->DataLoaded());
  const TPartNoTecDataFilterHeaders* lHeaders = lOrder->Data();
  // The first empty caption ends a row; rows of other versions do not count.
  EXPECT_EQ(lHeaders->UsedHeaders(), 2);
  EXPECT_EQ(lHeaders->GetHeaderText(0, QStringLiteral("DE")), QStringLiteral("Spannung"));
  EXPECT_EQ(lHeaders->GetHeaderText(1, QStringLiteral("de")), QStringLiteral("Strom"));
  // The English row has a single caption, yet the count of used headers above is 2, as in the
  // German row.
  EXPECT_EQ(lHeaders->GetHeaderText(0, QStringLiteral("EN")), QStringLiteral("Voltage"));
  // Index 3 is Caption04. It has text in the catalogue but lies behind the empty Caption03, so it
  // is not read.
  EXPECT_EQ(lHeaders->GetHeaderText(3, QStringLiteral("DE")), QString());
}

TEST_F(LMRNodeDataLoaderTest, TheWholeKeySelectsTheRows) {
  auto lBackend = OpenBackend(MakeCatalog("Cat.db"));
  struct tCase {
    qint32 vType;
    float vVersion;
    const char* vNode;
    QStringList vPages;
  } const lCases[] = {
      {1, 2.0f, "N1", {"INFO"}},  {2, 1.0f, "N1", {"INFO"}},
      {1, 1.0f, "n2", {"ORDER"}},  // node ids compare without regard to case
      {1, 1.1f, "N3", {"ORDER"}},  // a single 1.1 still finds the stored 1.1
      {1, 1.0f, "N9", {}},
  };
  for (const tCase& c : lCases) {
    SCOPED_TRACE(c.vNode);
    tLMRNodeDataItem lNode(TLMRTreeKey::Create(c.vType, c.vVersion, QString::fromUtf8(c.vNode)));
    // True for N9 as well: a node without rows loads as an empty node and is no failure.
    EXPECT_TRUE(Load(lBackend.get(), lNode));
    // Shows that type and version both count: N1 has four pages under type 1, version 1.0, but one
    // INFO page under each of the other two keys.
    EXPECT_EQ(PageIDs(lNode), c.vPages);
    // The catalogue has node image rows for N1 under type 1, version 1.0 only, and that key is not
    // among the cases.
    EXPECT_EQ(lNode.NodeImage(), nullptr);
  }
  // Order data without filter rows have no headers; a row with only its
  // first caption empty gives none either.
  for (const char* lNodeID : {"N2", "N3"}) {
    // N3 is stored under version 1.1 only, so the digit in the id picks the version.
    tLMRNodeDataItem lNode(
        TLMRTreeKey::Create(1, lNodeID[1] == '3' ? 1.1f : 1.0f, QString::fromUtf8(lNodeID)));
    ASSERT_TRUE(Load(lBackend.get(), lNode));
    // N3 has text in Caption32 alone; reading ends at the empty Caption01 and never gets that far.
    EXPECT_FALSE(lNode.GetPageByIndex(0)->GetData(0)->DataLoaded()) << lNodeID;
  }
}

TEST_F(LMRNodeDataLoaderTest, MissingColumnsAndFilterTableLeaveTheRestLoadable) {
  auto lBackend = OpenBackend(MakeCatalog("Bare.db", false, false));
  tLMRNodeDataItem lNode(TLMRTreeKey::Create(1, 1.0f, QStringLiteral("N1")));
  // Neither gap makes the load fail: the description stays empty and the order data go without
  // headers.
  ASSERT_TRUE(Load(lBackend.get(), lNode));
  EXPECT_EQ(PageIDs(lNode), (QStringList{"INFO", "PIC", "ORDER", "ACC"}));
  EXPECT_EQ(lNode.GetPageByID(QStringLiteral("INFO"))->GetData(0)->DataLinkDescription(), QString());
  EXPECT_FALSE(lNode.GetPageByID(QStringLiteral("ORDER"))->GetData(0)->DataLoaded());
}

TEST_F(LMRNodeDataLoaderTest, LoadingFailsWithoutTableTargetOrDefinitions) {
  auto lBackend = OpenBackend(MakeCatalog("Cat.db"));
  tDBBackend lEmpty;
  tLMRNodeDataItem lNode(TLMRTreeKey::Create(1, 1.0f, QStringLiteral("N1")));
  TLMRNodeDataLoaderCAT lLoader;
  lLoader.SetLMRNodeDataPageDefinitionList(&vDefs);
  EXPECT_FALSE(lLoader.LoadNodeData(lBackend.get()));  // no node data to fill
  lLoader.SetLMRNodeData(&lNode);
  EXPECT_FALSE(lLoader.LoadNodeData(&lEmpty));
  EXPECT_FALSE(lLoader.LoadNodeData(nullptr));
  // Node data and backend are valid by now, so the missing list alone makes the next load fail.
  lLoader.SetLMRNodeDataPageDefinitionList(nullptr);
  EXPECT_FALSE(lLoader.LoadNodeData(lBackend.get()));
  // A failed load leaves no pages behind in the item.
  EXPECT_EQ(lNode.PageCount(), 0);
}
