// Positions and groups in the cart file: golden files of an article
// position with every field and of a root with sub-groups, each written,
// read back and written again; and what a load must not do.
//
// LUMORA_WRITE_GOLDEN=1 rewrites the golden files from the code instead of
// comparing (then read the diff before committing it).
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <sstream>

#include "CartTestSupport.h"
#include "TestSupport.h"
#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCXmlEntries.h"

using namespace carttest;

namespace {

// The form of the golden files: two spaces per level and no XML declaration. Changing it makes the
// comparisons with them fail.
std::string Text(const pugi::xml_document& pDoc) {
  std::ostringstream lOut;
  pDoc.save(lOut, "  ", pugi::format_indent | pugi::format_no_declaration);
  return lOut.str();
}

QString GoldenPath(const char* pName) {
  return testsupport::testDataDir() + QStringLiteral("/carts/") + QString::fromLatin1(pName);
}

// Compares with the golden file, or writes it when asked to.
void CheckGolden(const pugi::xml_document& pDoc, const char* pName) {
  const std::string lText = Text(pDoc);
  // In writing mode the helper returns before comparing, so a run with the variable set says
  // nothing about the content. The ASSERT ends only this helper, not the test that called it.
  if (qEnvironmentVariableIsSet("LUMORA_WRITE_GOLDEN")) {
    ASSERT_TRUE(testsupport::writeFile(GoldenPath(pName), QByteArray::fromStdString(lText)));
    return;
  }
  EXPECT_EQ(lText, testsupport::readFile(GoldenPath(pName)).toStdString()) << pName;
}

// The node returned belongs to pDoc, so the document must live as long as the node is used. If the
// file cannot be parsed, the expectation fails and the node is empty, which the callers' ASSERT on
// LoadFrom then catches.
pugi::xml_node LoadGolden(pugi::xml_document& pDoc, const char* pName) {
  const QByteArray lBytes = testsupport::readFile(GoldenPath(pName));
  EXPECT_TRUE(pDoc.load_buffer(lBytes.constData(), size_t(lBytes.size()))) << pName;
  return pDoc.first_child();
}

// An article position with every field of the file.
std::unique_ptr<TSCPositionArticle> FullArticle() {
  auto lRec = MetalRecord();
  // Number and base number differ on purpose: a base equal to the number is left out of the file,
  // and the element would go untested.
  lRec->PartNo =
      tPartNoRec::Create(QStringLiteral("7QX5 100-2MC00-Z"), QStringLiteral("A01+Y01"), QStringLiteral("F2"));
  lRec->BasePartNo = tPartNoRec::Create(QStringLiteral("7QX5 100-2MC00"), QStringLiteral("T1"));
  // The text contains "&", "<" and ">" so that escaping on writing and unescaping on reading are
  // both covered.
  lRec->Sales().Texts().CreateText(QStringLiteral("FTXT"), QString(),
                                   QStringLiteral("Lack RAL 7035 & <matt>"), Day(2020, 1, 1));
  TPartNoPriceTypesLMR& lTypes = lRec->Sales().PriceTypes();
  // The pointer is used unchecked, so the metal record has to bring an "LP2" price type.
  TPartNoPriceTypeLMR* lList = lTypes.GetPartNoPriceType(QStringLiteral("LP2"));
  lList->DateFrom = TAtomarDateTime::Create(Day(2024, 1, 1));
  lList->OrgIDSupplier = TAtomarString::Create("ORG1");
  AddPriceType(lTypes, "CPMS", 1, {{1, "0.4500"}}, false, true)->IsCalculated = true;
  AddPriceType(lTypes, "MSCU", 1, {{1, "0.1200"}})->IsCalculated = true;
  AddPriceType(lTypes, "MS", 1, {{1, "0.1200"}})->IsCalculated = true;
  AddPriceType(lTypes, "LP3", 1, {{1, "77.7700"}}, true);  // hidden: never in the file
  TLMRConditionDataScales lConditions;
  TLMRConditionData lCondition;
  lCondition.LOADED = true;
  lCondition.CustomerNumber = TAtomarString::Create("4711");
  lCondition.CustomerPriceGroup = TAtomarString::Create("A");
  lCondition.PriceGroup = TAtomarString::Create("P42");
  lCondition.ScaleNo = TAtomarInteger::Create(1);
  lCondition.ScaleQty = TAtomarInteger::Create(1);
  lCondition.CurrencyISO = TAtomarString::Create("EUR");
  lCondition.Condition1 = TAtomarFloat::Create(12.5);
  lCondition.Condition2 = TAtomarFloat::Create(2);
  lConditions.Add(lCondition);
  // A copy of the visible condition that differs in its flag and scale. The quantity 50 is its
  // mark: the test searches the written text for it.
  TLMRConditionData lHidden = lCondition;
  lHidden.IsHidden = true;
  lHidden.ScaleNo = TAtomarInteger::Create(2);
  lHidden.ScaleQty = TAtomarInteger::Create(50);
  lConditions.Add(lHidden);  // never in the file
  lRec->SetUsedConditions(lConditions);
  lRec->TecData().Add(std::make_unique<tPartNoTecData>(
      QStringLiteral("02_001000"), QStringLiteral("Spannung"), QStringLiteral("24 V DC")));

  auto lPos = Article(*lRec, 20, 5);
  TMetalNotation lCopper = TMetalNotation::Create(rmtCU, QStringLiteral("CU"));
  lCopper.PriceBaseInGrams = 100000;
  // Currency counts in ten-thousandths: 8125000 is 812.50, here for 100000 grams, that is 100 kg.
  // The test reads it back as "812,50".
  lCopper.Price = Currency::FromScaled(8125000);
  lCopper.TimeStamp = Day(2024, 1, 15);
  lPos->MetalData().SetMetalNotationByType(rmtCU, lCopper);
  lPos->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2031, 2, 3)));
  lPos->SetCustomerText(TAtomarString::Create("Für Schrank 3"));
  lPos->SetGroupInfo(TAtomarString::Create("Halle 3"));
  // A manual net price of 19.99 for the base number. After the load it is compared as the scaled
  // value 199900.
  TLMRConditionData lManual;
  lManual.MANUAL = true;
  lManual.PartNo = TAtomarString::Create("7QX5 100-2MC00");
  lManual.NetPrice = Amount("19.9900");
  lManual.CurrencyISO = TAtomarString::Create("EUR");
  lPos->SetManualCondition(lManual);
  return lPos;
}

TEST(SCPositionXmlTest, ArticlePositionWithEveryField) {
  // German number formats: the file keeps "." all the same.
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  auto lPos = FullArticle();
  pugi::xml_document lDoc;
  ASSERT_TRUE(lPos->SaveToXML(lDoc));
  CheckGolden(lDoc, "article_position.xml");
  const std::string lText = Text(lDoc);
  // The golden file alone would not protect these rules, as it can be rewritten from the code. The
  // hidden price type and the hidden condition are therefore searched for by values of their own.
  EXPECT_EQ(lText.find("LP3"), std::string::npos);
  EXPECT_EQ(lText.find("77.77"), std::string::npos);
  EXPECT_EQ(lText.find("<entry type=\"integer\" name=\"scaleqty\">50</entry>"), std::string::npos);

  pugi::xml_document lGolden;
  TSCPositionArticle lBack;
  // Reads the golden file, not the document just written, so files already stored have to stay
  // readable.
  ASSERT_TRUE(lBack.LoadFrom(LoadGolden(lGolden, "article_position.xml")));
  EXPECT_TRUE(lBack.Loaded());
  EXPECT_EQ(lBack.PosNumber(), 20);
  EXPECT_EQ(lBack.PosQty(), 5);
  EXPECT_EQ(lBack.PartNoType(), lmrPartNoSimple);
  EXPECT_EQ(lBack.FreeText().vValue, QStringLiteral("Lack RAL 7035 & <matt>"));
  EXPECT_EQ(lBack.ManualCondition().NetPrice.vValue, Currency::FromScaled(199900));
  // Values asked for by name are formatted for the user, here with a German comma, although the
  // file holds a point.
  EXPECT_EQ(lBack.GetValueFromName(QStringLiteral("METALDATA.NOTATION_CU.PRICE")), QStringLiteral("812,50"));
  pugi::xml_document lAgain;
  lBack.SaveToXML(lAgain);
  // Writing the loaded position again must give the same text; a field that is written but not
  // read back would be lost here.
  EXPECT_EQ(Text(lAgain), Text(lDoc));
}

TEST(SCPositionXmlTest, RootWithSubGroups) {
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  lRoot->Append(Article(*PlainRecord(), 10, 2));
  TSCPositionGroup* lPlain = lRoot->CreatePositionGroup(QStringLiteral("Schaltschrank"));
  lPlain->SetDescription(QStringLiteral("Einspeisung und Verteilung"));
  lPlain->SetPosQty(2);
  lPlain->Append(Article(*ClassifiedRecord(), 20, 1));
  TSCPositionGroup* lRange = lRoot->CreatePositionGroup(QStringLiteral("Tür"));
  // With automatic renumbering on, the article numbered 1000 already sits at the start of the
  // range and keeps its number.
  lRange->SetPosNumberingSettings(1000, 1999, 10, true);
  lRange->Append(Article(*PlainRecord("7QX3 010-0AB00"), 1000, 5));
  lRoot->CreatePositionGroup(QStringLiteral("Leer"));
  // The empty group has the number -1, so sorting puts it first. The golden file holds the
  // children in this sorted order.
  lRoot->Sort();
  pugi::xml_document lDoc;
  ASSERT_TRUE(lRoot->SaveToXML(lDoc));
  CheckGolden(lDoc, "root.xml");
  const pugi::xml_node lSaved = lDoc.first_child();
  // The root is written without a name and without a range, unlike its sub-groups.
  EXPECT_FALSE(FindNamedChild(lSaved, "groupname"));
  EXPECT_FALSE(FindNamedChild(lSaved, "grpposnummin"));

  // Read into a fresh document root: nothing asked of the cart.
  TRootHooks lLoadHooks;
  auto lLoaded = lLoadHooks.MakeRoot();
  pugi::xml_document lGolden;
  ASSERT_TRUE(lLoaded->LoadFrom(LoadGolden(lGolden, "root.xml")));
  EXPECT_TRUE(lLoadHooks.vRecalcFlags.empty());
  ASSERT_EQ(lLoaded->PosCount(), 4);
  TSCPositionGroup* lPlainBack = lLoaded->FindGroupFromName(QStringLiteral("schaltschrank"));
  ASSERT_TRUE(lPlainBack);
  // A group without a range reads back as -1 for minimum, maximum and step, with automatic
  // renumbering off.
  EXPECT_EQ(lPlainBack->PosNumberSettingsAsString(), QStringLiteral("-1|-1|-1|0"));
  EXPECT_EQ(lPlainBack->PosQty(), 2);
  EXPECT_EQ(lPlainBack->Description(), QStringLiteral("Einspeisung und Verteilung"));
  EXPECT_EQ(lLoaded->FindGroupFromName(QStringLiteral("Tür"))->PosNumberSettingsAsString(),
            QStringLiteral("1000|1999|10|1"));
  // The flat list holds the three articles only; the root's four children include three groups,
  // one of them empty.
  EXPECT_EQ(lLoaded->FlatList().Count(), 3);
  pugi::xml_document lAgain;
  lLoaded->SaveToXML(lAgain);
  EXPECT_EQ(Text(lAgain), Text(lDoc));
}

TEST(SCPositionXmlTest, BaseNumberEqualToTheNumberIsLeftOut) {
  auto lPos = Article(10, 1);
  pugi::xml_document lDoc;
  // SaveToXML returns the element it has written, which serves as the input of the load below.
  const pugi::xml_node lNode = lPos->SaveToXML(lDoc);
  EXPECT_FALSE(FindNamedChild(lNode, "partnobase"));
  TSCPositionArticle lBack;
  ASSERT_TRUE(lBack.LoadFrom(lNode));
  // The base number stays empty after the load and is not filled in from the article number.
  EXPECT_EQ(lBack.PartNoBase().GetCompleteNumber(), QString());
}

TEST(SCPositionXmlTest, OlderPriceTypesAreCompletedAndLoadsAskNothing) {
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  pugi::xml_document lDoc;
  // Three price types in different states of completeness: "LP2" has a currency but no price unit,
  // "MSCU" has neither, and "CP" has a price quantity of its own. The position itself gives 100 M
  // as its price unit.
  ASSERT_TRUE(lDoc.load_string(R"(<position number="30" quantity="2" type="article">
      <entry type="integer" name="priceqty">100</entry>
      <entry type="string" name="priceqtyunit">M</entry>
      <entry name="prices" type="pricetypes"><list>
        <entry name="pricetype" type="pricetype" iscalculated="0"><entry type="string" name="pricetype">LP2</entry>
          <entry type="string" name="currency">CHF</entry>
          <list><entry type="price" name="pricescale"><entry type="integer" name="scale">1</entry><entry type="currency" name="value">40.0000</entry></entry></list></entry>
        <entry name="pricetype" type="pricetype" iscalculated="-1"><entry type="string" name="pricetype">MSCU</entry></entry>
        <entry name="pricetype" type="pricetype" iscalculated="0"><entry type="string" name="pricetype">CP</entry>
          <entry type="integer" name="priceqty">1</entry></entry>
      </list></entry>
    </position>)"));
  auto lOwned = std::make_unique<TSCPositionArticle>();
  // The pointer is taken before the move: the root owns the position afterwards, and lOwned is
  // empty.
  TSCPositionArticle* lPos = lOwned.get();
  // Loaded while still outside the tree and appended after that, so neither step may lead to a
  // request to the cart.
  ASSERT_TRUE(lPos->LoadFrom(lDoc.first_child()));
  lRoot->Append(std::move(lOwned));
  // No pricing type in the file, and still no request while loading.
  EXPECT_TRUE(lHooks.vRecalcFlags.empty());
  EXPECT_EQ(lPos->PartNoType(), lmrPartNoUnknown);
  EXPECT_FALSE(lPos->ManualCondition().LOADED);
  const TPartNoPriceTypeLMR* lList = lPos->Prices().GetPartNoPriceType(QStringLiteral("LP2"));
  // "LP2" takes over quantity and unit from the position, 100 M.
  EXPECT_EQ(lList->PriceQty.vValue, 100);
  EXPECT_EQ(lList->QtyUnit.vValue, QStringLiteral("M"));
  const TPartNoPriceTypeLMR* lCopper = lPos->Prices().GetPartNoPriceType(QStringLiteral("MSCU"));
  // "MSCU" takes the unit M from the position but not its quantity: it gets 1, not 100.
  EXPECT_EQ(lCopper->PriceQty.vValue, 1);
  EXPECT_EQ(lCopper->QtyUnit.vValue, QStringLiteral("M"));
  // A type with a price unit of its own is left as it is.
  EXPECT_EQ(lPos->Prices().GetPartNoPriceType(QStringLiteral("CP"))->QtyUnit.vValue, QString());
  // The currency of the list price, "CP" without a pricing type; a type's
  // own currency stays.
  EXPECT_EQ(lCopper->PCur.vValue, QString());
  EXPECT_EQ(lList->PCur.vValue, QStringLiteral("CHF"));
  // Asking for a price afterwards asks the cart for the pricing type once.
  lPos->GetPrice(2, 0);
  // Comparing the whole list checks two things: the request carries the flag 16, and there is
  // exactly one.
  EXPECT_EQ(lHooks.vRecalcFlags, std::vector<quint8>({16}));
}

TEST(SCPositionXmlTest, OnlyPositionElementsOfTheirTypeLoad) {
  pugi::xml_document lDoc;
  ASSERT_TRUE(
      lDoc.load_string(R"(<root><item quantity="1" type="article"/><position quantity="x" type="group"/>
      <position quantity="3" type="article"/></root>)"));
  TSCPositionArticle lArticle;
  // The right type is not enough, the element must also be called "position". In the next attempt
  // the name fits, but the first such element is a group.
  EXPECT_FALSE(lArticle.LoadFrom(lDoc.first_child().child("item")));
  EXPECT_FALSE(lArticle.Loaded());
  EXPECT_FALSE(lArticle.LoadFrom(lDoc.first_child().child("position")));
  TSCPositionGroup lGroup;
  ASSERT_TRUE(lGroup.LoadFrom(lDoc.first_child().child("position")));
  // A quantity that is no number is read as 0 and does not make the load fail.
  EXPECT_EQ(lGroup.PosQty(), 0);
  const pugi::xml_node lThird = lDoc.first_child().last_child();
  // The same object that refused two elements loads the third, so a failed attempt does not block
  // a later one.
  ASSERT_TRUE(lArticle.LoadFrom(lThird));
  EXPECT_EQ(lArticle.PosQty(), 3);
  // An element without a number gives -1, and a position that has none writes no attribute. Both
  // directions must agree, or an unnumbered position would change on its way through the file.
  EXPECT_EQ(lArticle.PosNumber(), -1);
  pugi::xml_document lOut;
  TSCPositionArticle lUnnumbered;
  EXPECT_FALSE(lUnnumbered.SaveToXML(lOut).attribute("number"));
}

// ---- nested groups --------------------------------------------------------------------

// Compact position XML: an article by its number (below 0: none stored), a
// group by its name and children.
std::string Art(int pNumber) {
  // Only numbers below 0 are left out; 0 is written and read back as 0, which some of the cases
  // below rely on.
  return pNumber < 0
             ? R"(<position quantity="1" type="article"/>)"
             : R"(<position quantity="1" type="article" number=")" + std::to_string(pNumber) + R"("/>)";
}

// The name goes into the XML as it is, without escaping, so it must not contain characters such as
// "&" or "<".
std::string Grp(const std::string& pName, const std::vector<std::string>& pChildren) {
  std::string lXml = R"(<position quantity="1" type="group"><entry type="string" name="groupname">)" + pName +
                     "</entry><positions>";
  for (const std::string& lChild : pChildren) lXml += lChild;
  return lXml + "</positions></position>";
}

// pDepth groups "g1".."gN", each holding the next, the last one pInner.
std::string Chain(int pDepth, const std::vector<std::string>& pInner) {
  // Built from the inside out: the innermost group takes the highest number and is then wrapped
  // level by level. Chain(2, {Art(40)}) gives g1 holding g2 holding article 40.
  std::string lXml = Grp("g" + std::to_string(pDepth), pInner);
  for (int i = pDepth - 1; i >= 1; --i) lXml = Grp("g" + std::to_string(i), {lXml});
  return lXml;
}

// The tree in list order: articles by number, groups as name[children].
std::string Shape(const TSCPositionGroup& pGroup) {
  // Calls itself for sub-groups and shows their names instead of their numbers, so a group and an
  // article with the same number stay distinguishable. An example is "5 a[10 20] 30"; an empty
  // group shows as "b[]".
  std::string lText;
  for (TSCPosition* lChild : pGroup.PosList().AsVector()) {
    if (!lText.empty()) lText += ' ';
    if (const auto* lGroup = dynamic_cast<const TSCPositionGroup*>(lChild))
      lText += lGroup->Name().toStdString() + '[' + Shape(*lGroup) + ']';
    else
      lText += std::to_string(lChild->GetPosNumber());
  }
  return lText;
}

// The text Shape gives for a tree made by Chain of the same depth: ChainShape(2, "40") is
// "g1[g2[40]]".
std::string ChainShape(int pDepth, const std::string& pInner) {
  std::string lText = pInner;
  for (int i = pDepth; i >= 1; --i) lText = "g" + std::to_string(i) + '[' + lText + ']';
  return lText;
}

// One tree and what it must look like after the load. The name becomes part of the test's name, so
// it has to be unique and made of letters, digits or underscores.
struct TNestCase {
  const char* vName;
  std::vector<std::string> vChildren;  // of the root
  std::string vShape;                  // after loading
  qint32 vNumber;                      // the root's
};

class NestedGroupLoad : public ::testing::TestWithParam<TNestCase> {};

// A group takes the number of its first child numbered above 0, else of its
// last child; equal numbers keep the file's order. Loading, sorting again
// and copying give the same tree.
TEST_P(NestedGroupLoad, OrdersByTheNumbersGroupsTakeFromTheirChildren) {
  const TNestCase& lCase = GetParam();
  pugi::xml_document lDoc;
  // The children are wrapped in a group "root". Its name does not appear in the expected shapes,
  // because Shape starts with the children.
  ASSERT_TRUE(lDoc.load_string(Grp("root", lCase.vChildren).c_str()));
  TSCPositionGroup lRoot;
  ASSERT_TRUE(lRoot.LoadFrom(lDoc.first_child()));
  EXPECT_EQ(Shape(lRoot), lCase.vShape);
  EXPECT_EQ(lRoot.GetPosNumber(), lCase.vNumber);
  // The list is already sorted, so a second pass must change nothing. Cases with equal numbers
  // would show a sort that does not keep their order.
  lRoot.Sort();
  EXPECT_EQ(Shape(lRoot), lCase.vShape);
  // Clone returns the base type; the cast below relies on the copy of a group being a group.
  std::unique_ptr<TSCPosition> lCopy = lRoot.Clone();
  ASSERT_TRUE(lCopy);
  EXPECT_EQ(Shape(static_cast<TSCPositionGroup&>(*lCopy)), lCase.vShape);
}

// In GroupsWithoutNumbers, a holds only an empty group and reports -1. In c no child is above 0,
// so its last child counts, which is 0. The order is therefore a, c, 7, and the root takes 7 as
// its first number above 0. In FirstNumberedChildAfterSorting, x passes over y with -1 and the
// article 0, takes 15 and lands behind 12.
INSTANTIATE_TEST_SUITE_P(
    Table, NestedGroupLoad,
    ::testing::Values(TNestCase{"GroupBetweenArticles",
                                {Art(30), Grp("a", {Art(20), Art(10)}), Art(5)},
                                "5 a[10 20] 30",
                                5},
                      TNestCase{"GroupsWithoutNumbers",
                                {Grp("a", {Grp("b", {})}), Art(7), Grp("c", {Art(0), Art(-1)})},
                                "a[b[]] c[-1 0] 7",
                                7},
                      TNestCase{"EqualNumbersKeepTheirOrder",
                                {Grp("b", {Art(20)}), Art(20), Grp("a", {Art(-1), Art(20)})},
                                "b[20] 20 a[-1 20]",
                                20},
                      TNestCase{"FirstNumberedChildAfterSorting",
                                {Art(12), Grp("x", {Art(0), Grp("y", {}), Art(15)})},
                                "12 x[y[] 0 15]",
                                12},
                      TNestCase{"DeepChainsSortByTheirInnermostNumbers",
                                {Art(50), Chain(12, {Art(40)}), Chain(9, {Grp("e", {})})},
                                ChainShape(9, "e[]") + ' ' + ChainShape(12, "40") + " 50",
                                40}),
    [](const auto& pInfo) { return std::string(pInfo.param.vName); });

// Forty nested groups without a numbered position: each level once, not
// twice per level below it.
TEST(SCPositionXmlTest, FortyNestedGroupsWithoutNumbersLoad) {
  // The depth is what matters: doubling the work on each of 40 levels would mean about 10^12
  // steps, and the test would not finish in any useful time.
  constexpr int kDepth = 40;
  pugi::xml_document lDoc;
  ASSERT_TRUE(lDoc.load_string(Grp("root", {Chain(kDepth, {Art(-1)}), Chain(kDepth, {})}).c_str()));
  TSCPositionGroup lRoot;
  ASSERT_TRUE(lRoot.LoadFrom(lDoc.first_child()));
  // Both chains report -1, the first from its unnumbered article and the second because it is
  // empty. With equal numbers they keep the order of the file.
  EXPECT_EQ(Shape(lRoot), ChainShape(kDepth, "-1") + ' ' + ChainShape(kDepth, ""));
  EXPECT_EQ(lRoot.GetPosNumber(), -1);
  const auto* lTop = static_cast<const TSCPositionGroup*>(lRoot.GetPositionByIndex(0));
  EXPECT_EQ(lTop->GetPosNumber(), -1);
  EXPECT_TRUE(lRoot.Sort());
  // The first chain contributes its one article, the second nothing.
  EXPECT_EQ(lRoot.FlatList().Count(), 1);
  pugi::xml_document lOut;
  ASSERT_TRUE(lRoot.SaveToXML(lOut));
  TSCPositionGroup lAgain;
  // The article is written without a number and has to come back as -1, or the two shapes would
  // differ.
  ASSERT_TRUE(lAgain.LoadFrom(lOut.first_child()));
  EXPECT_EQ(Shape(lAgain), Shape(lRoot));
}

}  // namespace
