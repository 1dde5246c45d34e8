/*
 * Checks how a tree of position groups numbers, sorts, moves, sums and renumbers its children. The
 * fixture's hooks make an empty root; the tests build the tree with CreatePositionGroup and Append
 * and compare the numbers and prices read back through Numbers and Shown. Groups with a range
 * number inside it, while those without one take part in the root's sequence, so many expected
 * values depend on the order of the appends. The hooks also count modifications, and the tests
 * that use the counter set it to 0 after building the tree.
 */
#include "carts/SCPositionGroup.h"

#include <gtest/gtest.h>

#include "CartTestSupport.h"

using namespace carttest;

namespace {

// The numbers of the direct children in list order.
std::vector<qint32> Numbers(const TSCPositionGroup& pGroup) {
  // A sub-group appears with the number it reports itself: one taken from its children, or -1
  // while it is empty.
  std::vector<qint32> lNumbers;
  for (TSCPosition* lChild : pGroup.PosList().AsVector()) lNumbers.push_back(lChild->GetPosNumber());
  return lNumbers;
}

// The same for a list, used with FlatList to read the articles of several levels in one sequence.
std::vector<qint32> Numbers(const TSCPositionList& pList) {
  std::vector<qint32> lNumbers;
  for (TSCPosition* lItem : pList.AsVector()) lNumbers.push_back(lItem->GetPosNumber());
  return lNumbers;
}

// Turns a price into text the expectations can hold: "-" for unassigned, "R" for on request, else
// four decimals. Unassigned is tested first, so it wins over the request flag. The fixed "." keeps
// the result independent of the number format in force.
QString Shown(const TAtomarCurrency& pValue) {
  if (!pValue.vAssigned) return QStringLiteral("-");
  if (pValue.vOnRequest) return QStringLiteral("R");
  return pValue.ValueAsStrF(QString(), 4, QStringLiteral("."));
}

// Makes a group with its own number range and automatic renumbering off, so appended articles keep
// numbers that fit. CreatePositionGroup returns null for an empty name or one in use anywhere in
// the tree, and the next line would then dereference it: pass a new name.
TSCPositionGroup* RangedGroup(TSCPositionGroup& pParent, const char* pName, qint32 pMin, qint32 pMax,
                              qint32 pStep = 10) {
  TSCPositionGroup* lGroup = pParent.CreatePositionGroup(QString::fromLatin1(pName));
  lGroup->SetPosNumberingSettings(pMin, pMax, pStep, false);
  return lGroup;
}

// An article priced only by its customer price.
std::unique_ptr<TSCPositionArticle> Priced(qint32 pNumber, const char* pPrice, const char* pCurrency = "EUR",
                                           qint32 pQty = 1) {
  auto lRec = PlainRecord();
  // The record's own price types go first, or their amounts could enter the sums. The same amount
  // is then entered as "CP" and "LP2", both from a quantity of 1. An amount of "R" makes the price
  // one on request.
  lRec->Sales().PriceTypes().ClearTypes();
  AddPriceType(lRec->Sales().PriceTypes(), "CP", 1, {{1, pPrice}}, false, false, pCurrency);
  AddPriceType(lRec->Sales().PriceTypes(), "LP2", 1, {{1, pPrice}}, false, false, pCurrency);
  return Article(*lRec, pNumber, pQty);
}

// vHooks must stay declared before vRoot: members are built in this order, and the root is made by
// calling the hooks. They are destroyed in reverse, so the hooks outlive the root.
class SCPositionGroupTest : public ::testing::Test {
 protected:
  TRootHooks vHooks;
  std::unique_ptr<TSCPositionGroup> vRoot = vHooks.MakeRoot();
};

// ---- numbering ------------------------------------------------------------------------

TEST_F(SCPositionGroupTest, NewNumbersOfTheRootAndOfRanges) {
  // An empty root starts at 10. With 10 and 20 taken the next number is 30, the highest plus the
  // step of 10.
  EXPECT_EQ(vRoot->GetNewValidPosNum(), 10);
  vRoot->Append(Article(10));
  vRoot->Append(Article(20));
  EXPECT_EQ(vRoot->GetNewValidPosNum(), 30);
  TSCPositionGroup* lRange = RangedGroup(*vRoot, "Schrank", 1000, 1999);
  // An empty range proposes its minimum. After 1000 and 1010 it goes on with 1020.
  EXPECT_EQ(lRange->GetNewValidPosNum(), 1000);
  lRange->Append(Article(lRange->GetNewValidPosNum()));
  lRange->Append(Article(lRange->GetNewValidPosNum()));
  EXPECT_EQ(Numbers(*lRange), std::vector<qint32>({1000, 1010}));
  EXPECT_EQ(lRange->GetNewValidPosNum(), 1020);
  // The sub-group's range does not push the root's sequence.
  EXPECT_EQ(vRoot->GetNewValidPosNum(), 30);
  EXPECT_EQ(vRoot->GetHighestPosNum(), 20);
}

TEST_F(SCPositionGroupTest, ChildrenStayInNumberOrder) {
  vRoot->Append(Article(10));
  vRoot->Append(Article(30));
  vRoot->Append(Article(20));
  EXPECT_EQ(Numbers(*vRoot), std::vector<qint32>({10, 20, 30}));
  // A duplicate gets a free number outside a load.
  vRoot->Append(Article(20));
  EXPECT_EQ(Numbers(*vRoot), std::vector<qint32>({10, 20, 30, 40}));
}

TEST_F(SCPositionGroupTest, ADuplicateIsKeptWhileLoading) {
  pugi::xml_document lDoc;
  // The XML is put together by hand, because Append would give the second 20 a new number before
  // it reached the file.
  pugi::xml_node lGroup = lDoc.append_child("position");
  lGroup.append_attribute("quantity") = 1;
  lGroup.append_attribute("type") = "group";
  pugi::xml_node lPositions = lGroup.append_child("positions");
  // The order 10, 20, 20, 5 is deliberate: the load has to sort 5 to the front and still keep both
  // 20s. Renumbering here would change a stored document just by opening it.
  for (int lNumber : {10, 20, 20, 5}) Article(lNumber)->SaveToXML(lPositions);
  TSCPositionGroup lLoaded;
  ASSERT_TRUE(lLoaded.LoadFrom(lGroup));
  EXPECT_EQ(Numbers(lLoaded), std::vector<qint32>({5, 10, 20, 20}));
}

TEST_F(SCPositionGroupTest, AClashInAGroupWithoutRangeTakesAFreeNumberOfTheRoot) {
  vRoot->Append(Article(10));
  TSCPositionGroup* lPlain = vRoot->CreatePositionGroup(QStringLiteral("Ohne Bereich"));
  lPlain->Append(Article(20));
  TSCPositionGroup* lRange = RangedGroup(*vRoot, "Schrank", 1000, 1999);
  lRange->Append(Article(1000));
  // 20 is taken in the group itself, 10 by the root, 1000 by the range.
  for (qint32 lClash : {20, 10, 1000}) lPlain->Append(Article(lClash));
  EXPECT_EQ(Numbers(*lPlain), std::vector<qint32>({20, 30, 40, 50}));
  EXPECT_EQ(lPlain->GetNewValidPosNum(), 60);
  // The group's own minimum is not a usable start, since it has no range; a number below 1 would
  // show that it was used.
  for (TSCPosition* lChild : lPlain->PosList().AsVector()) EXPECT_GE(lChild->GetPosNumber(), 1);
}

TEST_F(SCPositionGroupTest, NewNumbersSkipTheRangesOfSubGroups) {
  // With a step of 500 the candidates after 500 are 1000 and 1500. Both lie in the sub-group's
  // range 1000 to 1999, so the first number offered is 2000.
  vRoot->SetPosNumberingSettings(0, TSCPosition::kMaxPosNumber, 500, false);
  vRoot->Append(Article(500));
  RangedGroup(*vRoot, "Schrank", 1000, 1999);
  EXPECT_EQ(vRoot->GetNewValidPosNum(), 2000);
}

TEST_F(SCPositionGroupTest, AutomaticRenumberingOfARange) {
  TSCPositionGroup* lRange = vRoot->CreatePositionGroup(QStringLiteral("Schrank"));
  // The last argument switches automatic renumbering on: appended articles lose their own numbers,
  // and 1500 and 1700 become 1000 and 1010. The text form joins minimum, maximum, step and this
  // flag with "|".
  lRange->SetPosNumberingSettings(1000, 1999, 10, true);
  lRange->Append(Article(1500));
  lRange->Append(Article(1700));
  EXPECT_EQ(Numbers(*lRange), std::vector<qint32>({1000, 1010}));
  EXPECT_EQ(lRange->PosNumberSettingsAsString(), QStringLiteral("1000|1999|10|1"));
}

TEST_F(SCPositionGroupTest, NumberAdmission) {
  TSCPositionGroup* lRange = RangedGroup(*vRoot, "Schrank", 1000, 1999);
  lRange->Append(Article(1000));
  TSCPositionGroup* lPlain = vRoot->CreatePositionGroup(QStringLiteral("Ohne"));
  // PosNumberOKForGroup only answers and assigns nothing, so the order of these questions does not
  // matter.
  EXPECT_TRUE(vRoot->PosNumberOKForGroup(30));
  EXPECT_FALSE(vRoot->PosNumberOKForGroup(1500));  // belongs to the range
  EXPECT_TRUE(lRange->PosNumberOKForGroup(1500));
  EXPECT_FALSE(lRange->PosNumberOKForGroup(1000));  // taken
  EXPECT_FALSE(lRange->PosNumberOKForGroup(2000));  // outside
  EXPECT_TRUE(lPlain->PosNumberOKForGroup(30));     // asks the root
}

// ---- structure ---------------------------------------------------------------------------

TEST_F(SCPositionGroupTest, AnEmptyGroupSortsToItsFirstNumber) {
  vRoot->Append(Article(10));
  vRoot->Append(Article(30));
  TSCPositionGroup* lGroup = vRoot->CreatePositionGroup(QStringLiteral("G"));
  // Without children a group has no number to take and reports -1, which sorts it before 10.
  EXPECT_EQ(lGroup->GetPosNumber(), -1);
  EXPECT_EQ(vRoot->IndexOfChild(lGroup), 0);
  // The append changes the group's number from -1 to 20. Sort then moves it from index 0 to index
  // 1, between 10 and 30.
  lGroup->Append(Article(20));
  vRoot->Sort();
  EXPECT_EQ(Numbers(*vRoot), std::vector<qint32>({10, 20, 30}));
  EXPECT_EQ(lGroup->GetIndex(), 1);
  EXPECT_EQ(lGroup->GroupLevel(), 1);
  EXPECT_EQ(vRoot->GroupLevel(), 0);
}

TEST_F(SCPositionGroupTest, GroupsByNameAndPositionsByNumber) {
  TSCPositionGroup* lA = vRoot->CreatePositionGroup(QStringLiteral("Schrank"));
  TSCPositionGroup* lB = lA->CreatePositionGroup(QStringLiteral("Tür"));
  ASSERT_TRUE(lB);
  // Names are unique in the whole tree, not per parent, and compared without regard to case,
  // umlauts included: "Tür" lies inside "Schrank", yet the root refuses "TÜR". An empty name is
  // refused too. Both give null.
  EXPECT_EQ(vRoot->CreatePositionGroup(QStringLiteral("TÜR")), nullptr);
  EXPECT_EQ(vRoot->CreatePositionGroup(QString()), nullptr);
  EXPECT_EQ(vRoot->FindGroupFromName(QStringLiteral("tür")), lB);
  lB->Append(Article(20));
  vRoot->Append(Article(10));
  // FindPositionFromPosNumber and PosNumberExists search the sub-groups as well.
  // GetPositionByPosNumber does not, so it gives null for 20, which lies two groups down.
  EXPECT_EQ(vRoot->FindPositionFromPosNumber(20)->GetPosNumber(), 20);
  EXPECT_EQ(vRoot->GetPositionByPosNumber(20), nullptr);
  EXPECT_TRUE(vRoot->PosNumberExists(20));
  EXPECT_EQ(vRoot
                ->FindFirstPositionWithArticle(
                    tPartNoRec::Create(QStringLiteral("7QX2 214-1KG40-0XB0"), QStringLiteral("T1")),
                    TAtomarString::Create(QString()))
                ->GetPosNumber(),
            10);
  // Both lists hold direct children only: "Tür" is not counted because it lies in "Schrank", and
  // neither is article 20.
  EXPECT_EQ(vRoot->GetGroups()->Count(), 1);
  EXPECT_EQ(vRoot->GetUngroupedPositions()->Count(), 1);
  EXPECT_EQ(vRoot->GetPosNumberList(), QStringLiteral("10\r\n20"));
  // The part before the point picks the position by its number, the rest names the field. Text
  // that is no number, or a number not in the tree, gives an empty string instead of failing.
  EXPECT_EQ(vRoot->GetValueFromName(QStringLiteral("10.PARTNO")), QStringLiteral("7QX2 214-1KG40-0XB0"));
  EXPECT_EQ(vRoot->GetValueFromName(QStringLiteral("X.PARTNO")), QString());
  EXPECT_EQ(vRoot->GetValueFromName(QStringLiteral("99.PARTNO")), QString());
  EXPECT_EQ(vRoot->GetFilteredPositionFlatList(QStringLiteral("POSNO"), QStringLiteral("20"))->Count(), 1);
}

TEST_F(SCPositionGroupTest, MovingBetweenGroupsAndTakingOut) {
  TSCPositionGroup* lA = vRoot->CreatePositionGroup(QStringLiteral("A"));
  TSCPositionGroup* lB = vRoot->CreatePositionGroup(QStringLiteral("B"));
  lA->Append(Article(10));
  TSCPosition* lPos = lA->GetPositionByIndex(0);
  // The flat list is read before the move on purpose: the count of 1 afterwards shows that it does
  // not go stale.
  EXPECT_EQ(lB->FlatList().Count(), 0);
  // A null result means the new parent has taken the position over. The object itself moves, so
  // lPos stays valid.
  EXPECT_EQ(lPos->SetParent(lB), nullptr);
  EXPECT_EQ(lA->PosCount(), 0);
  EXPECT_EQ(lB->FlatList().Count(), 1);
  EXPECT_TRUE(lPos->IsNChildOf(vRoot.get()));
  // A group never goes below itself; the root never moves.
  EXPECT_EQ(lA->SetParent(lA), nullptr);
  std::unique_ptr<TSCPosition> lNothing = vRoot->SetParent(lA);
  EXPECT_FALSE(lNothing);
  // Onto an article: taken out and handed back.
  TSCPositionArticle lOther;
  // An article cannot hold children, so the position leaves its group and ownership passes to the
  // caller; dropping the result would destroy it. The ASSERT below guards the later uses of lPos.
  std::unique_ptr<TSCPosition> lOut = lPos->SetParent(&lOther);
  ASSERT_EQ(lOut.get(), lPos);
  EXPECT_EQ(lPos->Parent(), nullptr);
  EXPECT_EQ(lB->PosCount(), 0);
  lB->Append(std::move(lOut));
  // Delete frees the position, so lPos must not be used from here on.
  lB->Delete(0);
  EXPECT_EQ(lB->PosCount(), 0);
}

TEST_F(SCPositionGroupTest, ClearFreesEveryChildAsOneChange) {
  TSCPositionGroup* lGroup = vRoot->CreatePositionGroup(QStringLiteral("G"));
  for (qint32 lNumber : {10, 20, 30}) lGroup->Append(Article(lNumber));
  lGroup->CreatePositionGroup(QStringLiteral("H"))->Append(Article(40));
  EXPECT_EQ(vRoot->FlatList().Count(), 4);
  // Reset after building, so that only the report of Clear counts. The group has four direct
  // children, one of them a group with its own article, and still reports a single change.
  vHooks.vModifiedCalls = 0;
  lGroup->Clear();
  EXPECT_EQ(lGroup->PosCount(), 0);
  EXPECT_EQ(vHooks.vModifiedCalls, 1);
  EXPECT_EQ(vRoot->FlatList().Count(), 0);
}

TEST_F(SCPositionGroupTest, TheFlatListIsFreshAfterAChangeThreeLevelsDown) {
  TSCPositionGroup* l1 = vRoot->CreatePositionGroup(QStringLiteral("1"));
  TSCPositionGroup* l2 = l1->CreatePositionGroup(QStringLiteral("2"));
  TSCPositionGroup* l3 = l2->CreatePositionGroup(QStringLiteral("3"));
  vRoot->Append(Article(10));
  l3->Append(Article(50));
  // Reading the list once before the changes matters: only then could a later call return an
  // outdated one. The changes happen in l3 and have to reach the root through l2 and l1.
  const TSCPositionList& lFlat = vRoot->FlatList();
  EXPECT_EQ(Numbers(lFlat), std::vector<qint32>({10, 50}));
  l3->Append(Article(5));
  EXPECT_EQ(Numbers(vRoot->FlatList()), std::vector<qint32>({5, 10, 50}));
  // Index 0 holds the article numbered 5, as the group keeps its children sorted. Renumbered to 70
  // it comes last in the flat list.
  static_cast<TSCPositionArticle*>(l3->GetPositionByIndex(0))->SetPosNumber(70);
  EXPECT_EQ(Numbers(vRoot->FlatList()), std::vector<qint32>({10, 50, 70}));
  // Index 0 is still the article that now has 70, since 50 is what remains. Setting a number does
  // not reorder the group's own list, although the flat list comes out in number order.
  l3->Delete(0);
  EXPECT_EQ(Numbers(vRoot->FlatList()), std::vector<qint32>({10, 50}));
}

// ---- sums and weights ------------------------------------------------------------------------

TEST_F(SCPositionGroupTest, Sums) {
  // One row per sum. A price of "R" is on request and "G" stands for an empty group, which has no
  // currency. The expected text has the form Shown gives.
  struct tCase {
    const char* vLabel;
    std::vector<std::pair<const char*, const char*>> vPositions;  // price, currency
    int vKind;
    const char* vExpected;
  };
  // For kind 9 a single position on request makes the whole sum "R", while kind 10 leaves it out:
  // 10.00 + R + 1.00 gives 11.0000. Mixed currencies give 0, not an error. An empty group must
  // neither change the sum nor set the currency, wherever it stands in the list.
  const tCase kCases[] = {
      {"two in EUR", {{"10.00", "EUR"}, {"2.50", "EUR"}}, 9, "12.5000"},
      {"EUR and USD", {{"10.00", "EUR"}, {"2.50", "USD"}}, 9, "0.0000"},
      {"one on request", {{"10.00", "EUR"}, {"R", "EUR"}}, 9, "R"},
      {"kind 10 skips it", {{"10.00", "EUR"}, {"R", "EUR"}, {"1.00", "EUR"}}, 10, "11.0000"},
      {"kind 10 with the first on request", {{"R", "EUR"}, {"1.00", "EUR"}}, 10, "1.0000"},
      {"kind 12 skips types missing", {{"1.00", "EUR"}}, 12, "0.0000"},
      {"kind 13 skips the unpriced", {{"10.00", "EUR"}}, 13, "0.0000"},
      {"kind 8 without MS", {{"10.00", "EUR"}}, 8, "-"},
      {"no positions", {}, 9, "0.0000"},
      // "G": an empty group, as a new group starts.
      {"an empty group first", {{"G", ""}, {"10.00", "EUR"}, {"2.50", "EUR"}}, 9, "12.5000"},
      {"an empty group between", {{"10.00", "EUR"}, {"G", ""}, {"2.50", "EUR"}}, 9, "12.5000"},
      {"only an empty group", {{"G", ""}}, 9, "0.0000"},
      {"an empty group before another currency", {{"G", ""}, {"10.00", "EUR"}, {"2.50", "USD"}}, 9, "0.0000"},
  };
  for (const tCase& c : kCases) {
    auto lRoot = vHooks.MakeRoot();
    qint32 lNumber = 10;
    // Groups use up no number, and articles start at 20, since lNumber is raised before use. The
    // currency check below looks at the last entry, so it is skipped for a lone empty group; the
    // test for an empty list must come first, because back() needs an element.
    for (const auto& [lPrice, lCurrency] : c.vPositions)
      if (qstrcmp(lPrice, "G") == 0)
        lRoot->CreatePositionGroup(QStringLiteral("Neue Gruppe"));
      else
        lRoot->Append(Priced(lNumber += 10, lPrice, lCurrency));
    // The root's currency is that of its first priced position.
    if (!c.vPositions.empty() && c.vPositions.back().second[0])
      EXPECT_FALSE(lRoot->GetPriceCurrencyISO().isEmpty()) << c.vLabel;
    EXPECT_EQ(Shown(lRoot->GetPrice(c.vKind, 2)), QString::fromLatin1(c.vExpected)) << c.vLabel;
  }
}

TEST_F(SCPositionGroupTest, GroupQuantityMultipliesOnlyTheTotal) {
  TSCPositionGroup* lGroup = vRoot->CreatePositionGroup(QStringLiteral("G"));
  lGroup->SetPosQty(3);
  lGroup->Append(Priced(10, "10.00"));
  // Only a second argument of 2 multiplies by the group's quantity: 3 × 10.00 = 30.0000, against
  // 10.0000 for 0 and 1. The root adds up the multiplied total.
  EXPECT_EQ(Shown(lGroup->GetPrice(9, 2)), QStringLiteral("30.0000"));
  EXPECT_EQ(Shown(lGroup->GetPrice(9, 0)), QStringLiteral("10.0000"));
  EXPECT_EQ(Shown(lGroup->GetPrice(9, 1)), QStringLiteral("10.0000"));
  EXPECT_EQ(Shown(vRoot->GetPrice(9, 2)), QStringLiteral("30.0000"));
  EXPECT_EQ(lGroup->GetPriceCurrencyISO(), QStringLiteral("EUR"));
  EXPECT_EQ(lGroup->GetPosQtyUnit(), QStringLiteral("ST"));
}

TEST_F(SCPositionGroupTest, WeightLeavesOutPositionsOnRequest) {
  TSCPositionGroup* lGroup = vRoot->CreatePositionGroup(QStringLiteral("G"));
  lGroup->SetPosQty(2);
  lGroup->Append(Article(10, 4));  // 4 × 0.25 KG
  auto lRec = PlainRecord();
  lRec->NetWeight().SetOnRequest(TAtomarBoolean::Create(true));
  lGroup->Append(Article(*lRec, 20, 1));
  // The second article counts nothing towards the weight but sets this flag, so a caller can tell
  // that the weight is incomplete. The rest is 4 × 0.25 KG = 1 KG, times the group quantity 2. The
  // root's own flag stays false: it does not look into the sub-group.
  EXPECT_TRUE(lGroup->ContainsWeightOnRequest());
  const TWeight& lWeight = lGroup->GetWeight();
  EXPECT_DOUBLE_EQ(lWeight.Value().vValue, 2.0);
  EXPECT_EQ(lWeight.WUnit().vValue, QStringLiteral("KG"));
  EXPECT_FALSE(vRoot->ContainsWeightOnRequest());
}

TEST_F(SCPositionGroupTest, SpecialStatesOfAGroup) {
  TSCPositionGroup* lGroup = vRoot->CreatePositionGroup(QStringLiteral("G"));
  // An empty group does not even match pctAll, while pctOnlyGroups holds for it with or without
  // children.
  EXPECT_FALSE(lGroup->HasSpecialStateType(pctAll));
  EXPECT_TRUE(lGroup->HasSpecialStateType(pctOnlyGroups));
  lGroup->Append(Article(10, 7));
  EXPECT_TRUE(lGroup->HasSpecialState(104));
  EXPECT_TRUE(lGroup->HasSpecialStateType(pctWithError));
  // The group reports the error of its article, yet the count is 1, so the two are not counted
  // twice.
  EXPECT_EQ(vRoot->GetPosCountSpecial(pctWithError), 1);
  EXPECT_EQ(vRoot->GetPosCountSpecial(pctOnlyGroups), 1);
}

// ---- renumbering ---------------------------------------------------------------------------

TEST_F(SCPositionGroupTest, RenumberingReportsOldAndNewNumbers) {
  for (qint32 lNumber : {10, 20, 30}) vRoot->Append(Article(lNumber));
  QStringList lLines;
  // Only the second text is in use, as the two flags tell the receiver. A line is reported for an
  // unchanged number too, such as "10 -> 10".
  const TProgressInfoHookProcedure lHook = [&](const QString& pText1, const QString& pText2, bool pUse1,
                                               bool pUse2, bool pStep) {
    EXPECT_TRUE(pText1.isEmpty());
    EXPECT_FALSE(pUse1);
    EXPECT_TRUE(pUse2);
    EXPECT_TRUE(pStep);
    lLines << pText2;
  };
  ASSERT_TRUE(vRoot->RenumberAll(0, lHook));
  EXPECT_EQ(lLines, QStringList({"10 -> 10\r\n", "20 -> 20\r\n", "30 -> 30\r\n"}));
  TSCPositionGroup* lPlain = vRoot->CreatePositionGroup(QStringLiteral("Ohne"));
  lPlain->Append(Article(90));
  lPlain->Append(Article(95));
  TSCPositionGroup* lRange = RangedGroup(*vRoot, "Schrank", 1000, 1999);
  lRange->Append(Article(1500));
  // Emptied so that the six lines counted below come from the second run alone.
  lLines.clear();
  ASSERT_TRUE(vRoot->RenumberAll(0, lHook));
  // The group without a range continues the root's sequence; the range
  // starts at its minimum.
  EXPECT_EQ(Numbers(vRoot->FlatList()), std::vector<qint32>({10, 20, 30, 40, 50, 1000}));
  EXPECT_EQ(lLines.size(), 6);
  // Numbered from a start, one by one.
  ASSERT_TRUE(lPlain->RenumberGroup(0));
  EXPECT_EQ(Numbers(*lPlain), std::vector<qint32>({1, 2}));
  EXPECT_FALSE(lPlain->RenumberGroup(lHook));
}

TEST_F(SCPositionGroupTest, RenumberingFailsWhenTheRangeRunsOut) {
  // With a step of 10 the range 1000 to 1010 has room for two numbers, one fewer than the articles
  // appended.
  TSCPositionGroup* lRange = RangedGroup(*vRoot, "Schrank", 1000, 1010);
  for (int i = 0; i < 3; ++i) lRange->Append(Article(1000));
  vHooks.vModifiedCalls = 0;
  EXPECT_FALSE(lRange->RenumberGroup(TProgressInfoHookProcedure()));
  // A failed run still reports one change. The first two articles hold 1000 and 1010; what the
  // third is left with is not fixed here.
  EXPECT_EQ(vHooks.vModifiedCalls, 1);
  std::vector<qint32> lNumbers = Numbers(*lRange);
  EXPECT_EQ(lNumbers[0], 1000);
  EXPECT_EQ(lNumbers[1], 1010);
}

// ---- ranges ------------------------------------------------------------------------------------

TEST_F(SCPositionGroupTest, ProposedRanges) {
  qint32 lMin = 0, lMax = 0;
  TSCPositionGroup* lNew = vRoot->CreatePositionGroup(QStringLiteral("Neu"));
  // The range comes back through the two arguments. With no other range in the tree it starts at
  // 1000 and spans a thousand numbers.
  ASSERT_TRUE(lNew->GetDefaultGroupPosNumberSettings(lMin, lMax));
  EXPECT_EQ(std::make_pair(lMin, lMax), std::make_pair(1000, 1999));

  RangedGroup(*vRoot, "A", 1000, 1999);
  ASSERT_TRUE(lNew->GetDefaultGroupPosNumberSettings(lMin, lMax));
  EXPECT_EQ(std::make_pair(lMin, lMax), std::make_pair(2000, 2999));

  auto lOtherRoot = vHooks.MakeRoot();
  TSCPositionGroup* lSecond = lOtherRoot->CreatePositionGroup(QStringLiteral("Neu"));
  RangedGroup(*lOtherRoot, "B", 5000, 5999);
  // The proposal goes behind the highest range, 5000 to 5999, and does not fill the gap below it.
  ASSERT_TRUE(lSecond->GetDefaultGroupPosNumberSettings(lMin, lMax));
  EXPECT_EQ(std::make_pair(lMin, lMax), std::make_pair(6000, 6999));

  TSCPositionGroup* lNarrow = RangedGroup(*lOtherRoot, "C", 1000, 1999);
  TSCPositionGroup* lInNarrow = lNarrow->CreatePositionGroup(QStringLiteral("D"));
  // The parent's range is only a thousand numbers wide, which leaves no room for a block inside
  // it. On failure both values are set to -1, so the 6000 and 6999 of the call before do not
  // survive.
  EXPECT_FALSE(lInNarrow->GetDefaultGroupPosNumberSettings(lMin, lMax));
  EXPECT_EQ(std::make_pair(lMin, lMax), std::make_pair(-1, -1));

  TSCPositionGroup* lWide = RangedGroup(*lOtherRoot, "E", 10000, 15000);
  TSCPositionGroup* lInWide = lWide->CreatePositionGroup(QStringLiteral("F"));
  // A sub-group's proposal stays inside its parent's range and starts at the parent's minimum,
  // whatever ranges lie beside it.
  ASSERT_TRUE(lInWide->GetDefaultGroupPosNumberSettings(lMin, lMax));
  EXPECT_EQ(std::make_pair(lMin, lMax), std::make_pair(10000, 10999));

  TSCPositionGroup* lPlain = vRoot->CreatePositionGroup(QStringLiteral("Ohne"));
  TSCPositionGroup* lUnderPlain = lPlain->CreatePositionGroup(QStringLiteral("Darunter"));
  EXPECT_FALSE(lUnderPlain->GetDefaultGroupPosNumberSettings(lMin, lMax));
}

TEST_F(SCPositionGroupTest, RangeChecks) {
  RangedGroup(*vRoot, "A", 1000, 1999);
  TSCPositionGroup* lNew = vRoot->CreatePositionGroup(QStringLiteral("Neu"));
  // A range may not overlap that of a sibling: 1500 to 2500 cuts into 1000 to 1999. The pair -1,
  // -1 means no range and is accepted.
  EXPECT_TRUE(lNew->PosNumberSettingsOK(2000, 2999));
  EXPECT_FALSE(lNew->PosNumberSettingsOK(1500, 2500));
  EXPECT_TRUE(lNew->PosNumberSettingsOK(-1, -1));
  TSCPositionGroup lDetached;
  // Without a parent there is nothing to check against, so even the range accepted above is
  // refused.
  EXPECT_FALSE(lDetached.PosNumberSettingsOK(2000, 2999));
}

}  // namespace
