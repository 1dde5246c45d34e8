/*
 * Checks the in-memory model of node data without a database. A definition list holds one shared
 * entry per page kind, with titles per language; a node item sorts each added piece of data onto
 * the page of its kind, or keeps it apart as the node image. Pages order their data by a text key
 * made of data type and sort order, while the node orders its pages by first appearance. Data
 * refer back to their page and pages to their node through plain pointers, whereas definitions are
 * shared and so outlive the list.
 */
#include "foundation/nodedata/LMRNodeData.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class LMRNodeDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The id * marks the node image. It is an ordinary entry of the list and takes index 0.
    vDefs.Add(QStringLiteral("*"), QStringLiteral("*"), QString(), 0, 0);
    // The last two values are sort order and content type. For data of type *, content type 1
    // means order data, 2 accessories, and 0 leaves them unspecified.
    vDefs.Add(QStringLiteral("PIC"), QStringLiteral("DE"), QStringLiteral("&Bilder"), 10, 0);
    vDefs.Add(QStringLiteral("INFO"), QStringLiteral("DE"), QStringLiteral("Info"), 20, 0);
    vDefs.Add(QStringLiteral("ORDER"), QStringLiteral("DE"), QStringLiteral("Bestell&daten"), 30, 1);
    vDefs.Add(QStringLiteral("ACC"), QStringLiteral("DE"), QStringLiteral("Zubehör"), 40, 2);
  }

  // Gives null for an id that is not in the list; upper and lower case make no difference.
  tLMRNodeDataPageDefinitionPtr Def(const char* pID) const {
    return vDefs.GetDefinition(QString::fromUtf8(pID));
  }

  static QStringList Links(const tLMRNodeDataPageItem& pPage) {
    QStringList lLinks;
    for (int i = 0; i < pPage.DataCount(); ++i) lLinks << pPage.GetData(i)->DataLink();
    return lLinks;
  }

  tLMRNodeDataPageDefinitionList vDefs;
};

}  // namespace

TEST_F(LMRNodeDataTest, DefinitionsCollectTitlesPerLanguage) {
  // A second language keeps the sort order and content type first read.
  const auto lPic =
      vDefs.Add(QStringLiteral("pic"), QStringLiteral("EN"), QStringLiteral("&Pictures"), 99, 5);
  // The id pic matches PIC, so Add returns the existing definition with one more title, and the
  // count stays at 5.
  EXPECT_EQ(lPic, Def("PIC"));
  EXPECT_EQ(vDefs.Count(), 5);
  // The spelling first added stays.
  EXPECT_EQ(lPic->ID(), QStringLiteral("PIC"));
  EXPECT_EQ(lPic->SortOrder(), 10);
  EXPECT_EQ(lPic->ContentType(), 0);
  EXPECT_EQ(lPic->GetName(QStringLiteral("de")), QStringLiteral("Bilder"));
  EXPECT_EQ(lPic->GetName(QStringLiteral("EN")), QStringLiteral("Pictures"));
  // A language without a title gives empty text; no other language steps in.
  EXPECT_EQ(lPic->GetName(QStringLiteral("FR")), QString());
  // The ampersand goes from the middle of a word too: Bestell&daten becomes Bestelldaten.
  EXPECT_EQ(Def("order")->GetName(QStringLiteral("DE")), QStringLiteral("Bestelldaten"));
  EXPECT_EQ(Def("NONE"), nullptr);
  EXPECT_TRUE(Def("*")->IsNodeImage());
  EXPECT_FALSE(Def("PIC")->IsNodeImage());
  EXPECT_EQ(vDefs.Items(0), Def("*"));
  // Five entries have the indexes 0 to 4; one past the end gives null.
  EXPECT_EQ(vDefs.Items(5), nullptr);
}

TEST_F(LMRNodeDataTest, DataTypesClassifyByTextAndContentType) {
  struct tCase {
    const char* vDef;
    const char* vType;
    tLMRNodeDataType vExpected;
  } const lCases[] = {
      {"PIC", "JPG", ndtImage},          {"INFO", "HTM", ndtHTM},
      {"ORDER", "*", ndtOrderData},      {"ACC", "*", ndtOrderDataAccessoires},
      {"INFO", "*", ndtDataUnspecified}, {"PIC", "jpg", ndtDataUnspecified},
      {"ORDER", "HTM", ndtHTM},          {"PIC", "PDF", ndtDataUnspecified},
  };
  for (const tCase& c : lCases) {
    SCOPED_TRACE(std::string(c.vDef) + " " + c.vType);
    const tLMRNodeDataPageDataItem lItem(Def(c.vDef), QStringLiteral("de"), QString::fromUtf8(c.vType),
                                         QString(), QString(), 1);
    // JPG and HTM decide by themselves, so HTM on the ORDER page is still HTM. For * the content
    // type of the page decides. The text compares with regard to case, so jpg stays unspecified,
    // as does an unknown type such as PDF.
    EXPECT_EQ(lItem.DataTypeT(), c.vExpected);
    EXPECT_EQ(lItem.DataTypeS(), QString::fromUtf8(c.vType));
    // The language is turned to upper case, while the type text above is kept as it was given.
    EXPECT_EQ(lItem.LangISO(), QStringLiteral("DE"));
  }
}

TEST_F(LMRNodeDataTest, KeysCarryTypeAndSortOrder) {
  // The sort order is filled up to two digits, so 5 becomes 05; longer numbers such as 100 stay
  // whole.
  EXPECT_EQ(tLMRNodeDataPageDataItem(Def("PIC"), "DE", "JPG", "", "", 5).GetKey(), QStringLiteral("JPG05"));
  EXPECT_EQ(tLMRNodeDataPageDataItem(Def("PIC"), "DE", "JPG", "", "", 100).GetKey(),
            QStringLiteral("JPG100"));
  // A page key is K and the sort order of its definition in six digits, so 40 gives K000040.
  EXPECT_EQ(tLMRNodeDataPageItem(Def("ACC"), nullptr).GetKey(), QStringLiteral("K000040"));
}

TEST_F(LMRNodeDataTest, PageItemsFollowTheirKeysAsText) {
  tLMRNodeDataPageItem lPage(Def("PIC"), nullptr);
  lPage.AddData("DE", "JPG", "a11.jpg", "", 11);
  lPage.AddData("DE", "JPG", "a100.jpg", "", 100);
  lPage.AddData("EN", "JPG", "b11.jpg", "", 11);  // same key: the later one comes first
  lPage.AddData("DE", "jpg", "c11.jpg", "", 11);  // keys compare without regard to case
  lPage.AddData("DE", "HTM", "d01.htm", "", 1);
  // The keys are HTM01, JPG100 and three times JPG11, one of them in lower case. H sorts before J,
  // and JPG100 before JPG11 because 0 comes before 1 at the fifth character. The three equal keys
  // stand in reverse order of adding: c11, b11, a11.
  EXPECT_EQ(Links(lPage), (QStringList{"d01.htm", "a100.jpg", "c11.jpg", "b11.jpg", "a11.jpg"}));
  EXPECT_EQ(lPage.GetData(5), nullptr);
  EXPECT_EQ(lPage.GetData(-1), nullptr);
  for (int i = 0; i < lPage.DataCount(); ++i) EXPECT_EQ(lPage.GetData(i)->Parent(), &lPage);
}

TEST_F(LMRNodeDataTest, DataPerLanguageAndKind) {
  tLMRNodeDataPageItem lPage(Def("PIC"), nullptr);
  lPage.AddData("de", "JPG", "de2.jpg", "", 2);
  lPage.AddData("EN", "JPG", "en1.jpg", "", 1);
  lPage.AddData("DE", "JPG", "de1.jpg", "", 1);
  lPage.AddData("DE", "HTM", "de.htm", "", 3);
  // One item was added as de and two as DE; with the HTM and JPG kinds together that makes three.
  EXPECT_EQ(lPage.GetDataCountForLanguage(QStringLiteral("de")), 3);
  EXPECT_EQ(lPage.GetDataCountForLanguage(QStringLiteral("FR")), 0);
  // The index counts only the items of the language, in key order: HTM03 is 0, JPG01 is 1 and
  // JPG02 is 2, although de2.jpg was added first.
  EXPECT_EQ(lPage.GetDataForLanguage(QStringLiteral("de"), 0)->DataLink(), QStringLiteral("de.htm"));
  EXPECT_EQ(lPage.GetDataForLanguage(QStringLiteral("DE"), 2)->DataLink(), QStringLiteral("de2.jpg"));
  EXPECT_EQ(lPage.GetDataForLanguage(QStringLiteral("DE"), 3), nullptr);
  // English has a single item, so index 1 is past its end even though the page holds four.
  EXPECT_EQ(lPage.GetDataForLanguage(QStringLiteral("EN"), 1), nullptr);
  EXPECT_EQ(lPage.GetDataForLanguage(QStringLiteral("DE"), -1), nullptr);

  EXPECT_TRUE(lPage.PageHasData(QStringLiteral("en"), ndtImage));
  EXPECT_FALSE(lPage.PageHasData(QStringLiteral("EN"), ndtHTM));
  // An empty language stands for all languages.
  EXPECT_TRUE(lPage.PageHasData(QString(), ndtHTM));
  EXPECT_FALSE(lPage.PageHasData(QString(), ndtOrderData));
}

TEST_F(LMRNodeDataTest, NodeImageIsKeptApartAndReplaced) {
  tLMRNodeDataItem lNode(TLMRTreeKey::Create(1, 1.0f, QStringLiteral("N1")));
  EXPECT_EQ(lNode.NodeImage(), nullptr);
  lNode.AddData(Def("*"), "DE", "JPG", "first.jpg", "", 0);
  tLMRNodeDataPageDataItem* lSecond = lNode.AddData(Def("*"), "DE", "JPG", "second.jpg", "", 1);
  ASSERT_NE(lNode.NodeImage(), nullptr);
  // A node has one node image; the later one takes the place of the first.
  EXPECT_EQ(lNode.NodeImage(), lSecond);
  EXPECT_EQ(lNode.NodeImage()->DataLink(), QStringLiteral("second.jpg"));
  // The node image sits on no page, so it has no parent and does not raise the page count.
  EXPECT_EQ(lNode.NodeImage()->Parent(), nullptr);
  EXPECT_EQ(lNode.PageCount(), 0);
}

TEST_F(LMRNodeDataTest, PagesFollowTheFirstItemOfEachKind) {
  tLMRNodeDataItem lNode(TLMRTreeKey::Create(1, 1.0f, QStringLiteral("N1")));
  // INFO comes first although PIC has the lower sort order.
  lNode.AddData(Def("INFO"), "DE", "HTM", "i.htm", "", 5);
  lNode.AddData(Def("PIC"), "DE", "JPG", "p.jpg", "", 6);
  lNode.AddData(Def("INFO"), "EN", "HTM", "i_en.htm", "", 7);
  lNode.AddData(Def("ORDER"), "DE", "*", "*", "", 8);
  // Without a definition there is no page to choose: nothing is added, and the count stays at 3.
  EXPECT_EQ(lNode.AddData(nullptr, "DE", "HTM", "x.htm", "", 9), nullptr);
  ASSERT_EQ(lNode.PageCount(), 3);
  EXPECT_EQ(lNode.GetPageByIndex(0)->Definition()->ID(), QStringLiteral("INFO"));
  EXPECT_EQ(lNode.GetPageByIndex(1)->Definition()->ID(), QStringLiteral("PIC"));
  EXPECT_EQ(lNode.GetPageByIndex(2)->Definition()->ID(), QStringLiteral("ORDER"));
  EXPECT_EQ(lNode.GetPageByIndex(3), nullptr);
  EXPECT_EQ(lNode.GetPageByIndex(-1), nullptr);
  EXPECT_EQ(lNode.GetPageByID(QStringLiteral("info")), lNode.GetPageByIndex(0));
  EXPECT_EQ(lNode.GetPageByID(QStringLiteral("ACC")), nullptr);
  // The English item joined the INFO page that the first item had opened, rather than starting a
  // new one.
  EXPECT_EQ(lNode.GetPageByID(QStringLiteral("info"))->DataCount(), 2);
  EXPECT_EQ(lNode.GetPageByIndex(0)->Parent(), &lNode);

  EXPECT_TRUE(lNode.NodeHasData(QStringLiteral("en"), ndtHTM));
  EXPECT_FALSE(lNode.NodeHasData(QStringLiteral("EN"), ndtImage));
  EXPECT_TRUE(lNode.NodeHasData(QStringLiteral("DE"), ndtOrderData));
  // No language is asked for, yet the result is false because no accessory data were added.
  EXPECT_FALSE(lNode.NodeHasData(QString(), ndtOrderDataAccessoires));
}

TEST_F(LMRNodeDataTest, NodeDataKeepTheirDefinitionsAlive) {
  auto lNode = std::make_unique<tLMRNodeDataItem>(TLMRTreeKey::Create(1, 1.0f, QStringLiteral("N1")));
  {
    // The list ends with this block. After it, the definitions live on only through the shared
    // pointers held in the node.
    tLMRNodeDataPageDefinitionList lDefs;
    lNode->AddData(lDefs.Add("ORDER", "DE", "Bestelldaten", 30, 1), "DE", "*", "*", "", 1);
    lNode->AddData(lDefs.Add("*", "*", "", 0, 0), "DE", "JPG", "n.jpg", "", 0);
  }
  const tLMRNodeDataPageItem* lPage = lNode->GetPageByIndex(0);
  ASSERT_NE(lPage, nullptr);
  EXPECT_EQ(lPage->Definition()->GetName(QStringLiteral("DE")), QStringLiteral("Bestelldaten"));
  EXPECT_EQ(lPage->GetData(0)->DataTypeT(), ndtOrderData);
  // The node image holds its own definition, since there is no page to hold it.
  EXPECT_TRUE(lNode->NodeImage()->DataPageDef()->IsNodeImage());
}
