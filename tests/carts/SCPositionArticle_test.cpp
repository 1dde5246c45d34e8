/*
 * Checks a cart's article position against small catalogue records built in memory: its prices,
 * loading, copying, special states, texts, named values and place in the cart tree. A record is
 * adjusted first and then turned into a position, because the position takes its data over when it
 * loads. Tests that need a cart append the position to a root made by TRootHooks, which supplies
 * catalogue and language and records each recalculation request as a flag value. Appending hands
 * over ownership, so such tests take the raw pointer before the move.
 */
#include "carts/SCPositionArticle.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <sstream>

#include "CartTestSupport.h"
#include "carts/SCPositionGroup.h"
#include "foundation/values/ValueConversion.h"

using namespace carttest;

namespace {

// "-" unassigned, "R" on request, else the amount with four decimals.
QString Shown(const TAtomarCurrency& pValue) {
  // Tested first, so an unassigned value shows as "-" whatever its on-request flag holds. The
  // fixed point keeps the result independent of the locale.
  if (!pValue.vAssigned) return QStringLiteral("-");
  if (pValue.vOnRequest) return QStringLiteral("R");
  return pValue.ValueAsStrF(QString(), 4, QStringLiteral("."));
}

// ---- prices ----------------------------------------------------------------------

TEST(SCPositionArticlePriceTest, EveryKindAndQuantityKind) {
  // The plain record already has LP2 at 25.00 per 100 and CP at 0.3333 per 1; the metal types are
  // added to it.
  auto lRec = PlainRecord();
  TPartNoPriceTypesLMR& lTypes = lRec->Sales().PriceTypes();
  AddPriceType(lTypes, "CPMS", 1, {{1, "0.5000"}});
  AddPriceType(lTypes, "MS", 1, {{1, "0.1667"}});
  AddPriceType(lTypes, "MSCU", 1, {{1, "0.1000"}});
  AddPriceType(lTypes, "MSAG", 1, {{1, "0.0667"}});
  auto lPos = Article(*lRec, 10, 3);
  // kind: unit price, listed price, position total; MSAL, MSND and MSDY
  // are missing and stay unassigned, never 0.
  const char* kExpected[14][3] = {
      {},
      {"0.2500", "25.0000", "0.7500"},
      {"0.2500", "25.0000", "0.7500"},
      {"-", "-", "-"},
      {"0.0667", "0.0667", "0.2001"},
      {"0.1000", "0.1000", "0.3000"},
      {"-", "-", "-"},
      {"-", "-", "-"},
      {"0.1667", "0.1667", "0.5001"},
      {"0.3333", "0.3333", "0.9999"},
      {"0.3333", "0.3333", "0.9999"},
      {"0.5000", "0.5000", "1.5000"},
      {"0.5000", "0.5000", "1.5000"},
      {"0.1667", "0.1667", "0.5001"},
  };
  for (int lKind = 1; lKind <= 13; ++lKind)
    for (int lQtyKind = 0; lQtyKind <= 2; ++lQtyKind)
      EXPECT_EQ(Shown(lPos->GetPrice(lKind, lQtyKind)), QString::fromLatin1(kExpected[lKind][lQtyKind]))
          << "kind " << lKind << " quantity kind " << lQtyKind;
  // The two arguments fail differently when out of range: an unknown price kind gives an
  // unassigned value, an unknown quantity kind gives one on request.
  EXPECT_EQ(Shown(lPos->GetPrice(14, 0)), QStringLiteral("-"));
  EXPECT_EQ(Shown(lPos->GetPrice(2, 3)), QStringLiteral("R"));
}

// One row describes a record with a single price type, the quantity ordered and the price asked
// for. vPrice applies from quantity 1; from 10 on the loop adds a scale of 20.00.
struct tPriceCase {
  const char* vLabel;
  const char* vTag;
  qint32 vTypePriceQty;  // -1: unassigned
  qint32 vArticlePriceQty;
  const char* vPrice;
  qint32 vQty;
  int vKind;
  int vQtyKind;
  const char* vExpected;
};

TEST(SCPositionArticlePriceTest, UnitsRoundingAndOnRequest) {
  // Division comes before rounding to four decimals, and ties go to the even digit: 0.0001 / 2 =
  // 0.00005 gives 0.0000, while 0.0003 / 2 = 0.00015 gives 0.0002. A price type's own unit wins
  // over the article's, so 12.3456 per 1 times 2 is 24.6912 although the article says 100. Only a
  // unit of 0 or none falls back to the article, and a 0 there divides by 1.
  const tPriceCase kCases[] = {
      {"25.00 per 100", "LP2", 100, 1, "25.00", 1, 2, 0, "0.2500"},
      {"scale for the quantity", "LP2", 100, 1, "25.00", 10, 2, 0, "0.2000"},
      {"price unit 0 takes the article's", "LP2", 0, 100, "25.00", 1, 2, 0, "0.2500"},
      {"unit 0 and PQty 0 divide by 1", "LP2", 0, 0, "7.50", 1, 2, 0, "7.5000"},
      {"unassigned unit and PQty 0", "LP2", -1, 0, "7.50", 1, 2, 0, "7.5000"},
      {"0.3333 x 3", "CP", 1, 1, "0.3333", 3, 9, 2, "0.9999"},
      {"half to even, down", "CP", 2, 1, "0.0001", 1, 9, 0, "0.0000"},
      {"half to even, up", "CP", 2, 1, "0.0003", 1, 9, 0, "0.0002"},
      {"on request unit price", "LP2", 100, 1, "R", 2, 2, 0, "R"},
      {"on request listed", "LP2", 100, 1, "R", 2, 2, 1, "R"},
      {"on request total", "LP2", 100, 1, "R", 2, 2, 2, "R"},
      {"missing CP stays on request", "LP2", 100, 1, "1.00", 1, 9, 0, "R"},
      {"missing MS is unassigned", "LP2", 100, 1, "1.00", 1, 8, 2, "-"},
      {"unit 1 keeps the price", "CPMS", 1, 100, "12.3456", 2, 11, 2, "24.6912"},
  };
  for (const tPriceCase& c : kCases) {
    auto lRec = PlainRecord();
    lRec->PriceQty = TAtomarInteger::Create(c.vArticlePriceQty);
    // The plain record's own types must go, otherwise CP would exist in the rows that test its
    // absence.
    lRec->Sales().PriceTypes().ClearTypes();
    // The second scale shows that the quantity picks the price: 10 pieces give 20.00 / 100 =
    // 0.2000 instead of 0.2500.
    AddPriceType(lRec->Sales().PriceTypes(), c.vTag, c.vTypePriceQty, {{1, c.vPrice}, {10, "20.00"}});
    auto lPos = Article(*lRec, 10, c.vQty);
    EXPECT_EQ(Shown(lPos->GetPrice(c.vKind, c.vQtyKind)), QString::fromLatin1(c.vExpected)) << c.vLabel;
  }
}

// Kind 2 normally means the list type. When that type is hidden, the position answers with CP, so
// even the listed price becomes the customer's 0.3333 instead of 25.00.
TEST(SCPositionArticlePriceTest, HiddenListTypeShowsTheCustomerPrice) {
  auto lRec = PlainRecord();
  lRec->Sales().PriceTypes().GetPartNoPriceType(QStringLiteral("LP2"))->IsHidden = true;
  auto lPos = Article(*lRec, 10, 1);
  EXPECT_EQ(lPos->GetPriceType(2)->PType(), QStringLiteral("CP"));
  EXPECT_EQ(Shown(lPos->GetPrice(2, 1)), QStringLiteral("0.3333"));
  // A pricing type the article lacks also falls back to "CP".
  lPos->SetLPriceTypeTag(QStringLiteral("LP9"));
  EXPECT_EQ(lPos->GetPriceType(2)->PType(), QStringLiteral("CP"));
}

TEST(SCPositionArticlePriceTest, NetPriceConditionMakesTheCustomerPriceTheUnitPrice) {
  auto lPos = Article(10, 1);
  EXPECT_EQ(lPos->CurrentUnitPriceType(), 2);
  EXPECT_EQ(Shown(lPos->GetPrice(1, 0)), QStringLiteral("0.2500"));
  // A manual condition with a net price moves the unit price from kind 2 to kind 9. Kind 1 follows
  // that choice, so its result changes without a change to the pricing type.
  TLMRConditionData lNet;
  lNet.MANUAL = true;
  lNet.PartNo = TAtomarString::Create("7QX2 214-1KG40-0XB0");
  lNet.NetPrice = Amount("0.3333");
  lPos->SetManualCondition(lNet);
  EXPECT_EQ(lPos->CurrentUnitPriceType(), 9);
  EXPECT_EQ(Shown(lPos->GetPrice(1, 0)), QStringLiteral("0.3333"));
}

TEST(SCPositionArticlePriceTest, QuantitiesUnitsAndCurrency) {
  auto lRec = PlainRecord();
  // A metal type with price unit 0 and another currency: the unit must be reported as 1, and the
  // position's currency must stay EUR.
  AddPriceType(lRec->Sales().PriceTypes(), "MSCU", 0, {{1, "1.00"}}, false, false, "USD");
  auto lPos = Article(*lRec, 10, 1);
  EXPECT_EQ(lPos->GetPriceQty(2), 100);
  EXPECT_EQ(lPos->GetPriceQty(9), 1);
  EXPECT_EQ(lPos->GetPriceQty(5), 1);     // metal kinds: 1 when the type has none
  EXPECT_EQ(lPos->GetPriceQty(3), 1);     // also without a type
  EXPECT_EQ(lPos->GetPriceQty(11), 100);  // no CPMS: the article's
  // Kind 13 has no price quantity and answers 0, so a caller must not divide by it unchecked.
  EXPECT_EQ(lPos->GetPriceQty(13), 0);
  EXPECT_EQ(lPos->GetPriceQtyUnit(2), QStringLiteral("ST"));
  EXPECT_EQ(lPos->GetPriceCurrencyISO(), QStringLiteral("EUR"));
}

// ---- the pricing type ----------------------------------------------------------------

TEST(SCPositionArticleTest, EmptyPricingTypeAsksTheCartOnceWithoutRecursion) {
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  auto lOwned = Article(10, 1);
  // Taken before the move below, since lOwned is empty once the root owns the position.
  TSCPositionArticle* lPos = lOwned.get();
  lRoot->Append(std::move(lOwned));
  lPos->SetLPriceTypeTag(QString());
  // Setting up the position may already have asked for prices; clearing leaves only the requests
  // made by the reads below.
  lHooks.vRecalcFlags.clear();
  // The recalculation reads the tag itself and then sets it.
  lHooks.vOnRecalc = [](TSCPositionArticle* pPosition) {
    // Reading the tag while the recalculation runs must give the empty tag and start no second
    // request, or the two would call each other without end.
    EXPECT_EQ(pPosition->LPriceTypeTag(), QString());
    pPosition->SetLPriceTypeTag(QStringLiteral("LP2"));
  };
  EXPECT_EQ(lPos->LPriceTypeTag(), QStringLiteral("LP2"));
  ASSERT_EQ(lHooks.vRecalcFlags.size(), 1u);
  EXPECT_EQ(lHooks.vRecalcFlags[0], 16);
  // The tag is now stored, so this second read is answered from the position and the count stays
  // at one.
  EXPECT_EQ(lPos->LPriceTypeTag(), QStringLiteral("LP2"));
  EXPECT_EQ(lHooks.vRecalcFlags.size(), 1u);
}

TEST(SCPositionArticleTest, QuantityChangesAskForPricesUnlessTheConditionIsManual) {
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  auto lOwned = Article(10, 1);
  TSCPositionArticle* lPos = lOwned.get();
  lRoot->Append(std::move(lOwned));
  lHooks.vRecalcFlags.clear();
  lPos->SetPosQty(4);
  // The flag values differ by trigger: a quantity change asks with 8, RecalculateData with 14 and
  // Reload with 15. The first value is contained in the other two, as 14 = 8 + 4 + 2 and 15 = 14 +
  // 1.
  EXPECT_EQ(lHooks.vRecalcFlags, std::vector<quint8>({8}));
  EXPECT_TRUE(lPos->RecalculateData());
  EXPECT_TRUE(lPos->Reload());
  EXPECT_EQ(lHooks.vRecalcFlags, std::vector<quint8>({8, 14, 15}));
  TLMRConditionData lManual;
  lManual.MANUAL = true;
  // Prices set by hand must survive a new quantity, so SetPosQty(5) adds no request and the count
  // stays at 3.
  lPos->SetManualCondition(lManual);
  lPos->SetPosQty(5);
  EXPECT_EQ(lHooks.vRecalcFlags.size(), 3u);
  // Outside a cart a request changes nothing and fails.
  EXPECT_FALSE(Article(10, 1)->RecalculatePrices());
}

// ---- loading from catalogue data ---------------------------------------------------------

TEST(SCPositionArticleTest, LoadFromRawDataCopiesTheArticle) {
  auto lRec = MetalRecord();
  TSCPositionArticle lPos;
  // These three are inputs of the user, not catalogue data. They are set before loading to show
  // that LoadFrom keeps them when its second argument is false and resets them when it is true.
  lPos.SetReqDeliveryDate(TAtomarDateTime::Create(Day(2031, 1, 1)));
  lPos.SetGroupInfo(TAtomarString::Create("Halle 3"));
  lPos.SetCustomerText(TAtomarString::Create("eigener Text"));
  ASSERT_TRUE(lPos.LoadFrom(*lRec, false));
  EXPECT_EQ(lPos.PartNoType(), lmrPartNoSimple);
  EXPECT_EQ(lPos.PartNo().GetCompleteNumber(), QStringLiteral("7QX5 100-2MC00"));
  EXPECT_EQ(lPos.EAN().vValue, QStringLiteral("4011111222233"));
  EXPECT_EQ(lPos.CustPartNo().vValue, QStringLiteral("K-100"));
  EXPECT_EQ(lPos.PartNoSynonym().vValue, QStringLiteral("SYN-7"));
  EXPECT_EQ(lPos.PQty().vValue, 100);
  EXPECT_EQ(lPos.DeliveryTime().vValue, 5);
  EXPECT_EQ(lPos.MinOrderQty().vValue, 5);
  EXPECT_EQ(lPos.ECCN().vValue, QStringLiteral("N"));
  EXPECT_EQ(lPos.AL().vValue, QStringLiteral("AL-9"));
  EXPECT_EQ(lPos.CommodityCode().vValue, QStringLiteral("85365080"));
  EXPECT_EQ(lPos.PriceGroupHQ().vValue, QStringLiteral("HQ1"));
  EXPECT_EQ(lPos.PriceGroup().vValue, QStringLiteral("P42"));
  EXPECT_EQ(lPos.ProductGroup().vValue, QStringLiteral("FG7"));
  EXPECT_EQ(lPos.ListCode().vValue, QStringLiteral("L1"));
  EXPECT_EQ(lPos.RPProd().vValue, QStringLiteral("X"));
  EXPECT_EQ(lPos.Weight().GetAsText(), QStringLiteral("0,250 KG"));
  EXPECT_EQ(lPos.Description().GetAsLangText(QStringLiteral("EN"))->Text().vValue,
            QStringLiteral("Contactor 3 pole"));
  // Scaled amounts carry four decimals, so 1500000 is 150.00.
  EXPECT_EQ(lPos.MetalData().GetRawMatEntryFromKey(QStringLiteral("CU"))->BaseNotation.vValue,
            Currency::FromScaled(1500000));
  EXPECT_TRUE(lPos.Prices().PriceTypeExists(QStringLiteral("LP2")));
  EXPECT_EQ(lPos.CatID().vValue, QStringLiteral("REL-A"));
  EXPECT_EQ(lPos.TecData().Count(), 1);
  EXPECT_EQ(lPos.CatMasterNode().vValue, QStringLiteral("KEY_01_002000_N100"));
  EXPECT_TRUE(lPos.UseMCLogic());
  // Kept inputs.
  EXPECT_TRUE(lPos.ReqDeliveryDate().HasDate());
  EXPECT_EQ(lPos.GroupInfo().vValue, QStringLiteral("Halle 3"));
  EXPECT_EQ(lPos.CustomerText().vValue, QStringLiteral("eigener Text"));
  // Reset inputs.
  lPos.SetLPriceTypeTag(QStringLiteral("LP2"));
  // The reset is not uniform: date, group and pricing type become unassigned, while the customer
  // text becomes an assigned empty string. Code that tests only vAssigned would still find a
  // customer text here.
  ASSERT_TRUE(lPos.LoadFrom(*lRec, true));
  EXPECT_FALSE(lPos.ReqDeliveryDate().vAssigned);
  EXPECT_FALSE(lPos.GroupInfo().vAssigned);
  EXPECT_FALSE(lPos.PricingType().vAssigned);
  EXPECT_TRUE(lPos.CustomerText().vAssigned);
  EXPECT_EQ(lPos.CustomerText().vValue, QString());
}

TEST(SCPositionArticleTest, SupplierN001DecidesDeliveryAndExportData) {
  auto lRec = PlainRecord();
  // This points into the record, so the changes take effect on the load below. Delivery on request
  // suppresses the delivery time, and the country FR leaves the export list number unassigned,
  // while the minimum quantity still comes through.
  tPartNoPMDSupplierTypeData* lSupplier = lRec->Logistics().GetSupplierType(QStringLiteral("N001"));
  lSupplier->DeliveryTimeOnRequest = TAtomarBoolean::Create(true);
  lSupplier->Country = TAtomarString::Create("FR");
  TSCPositionArticle lPos;
  ASSERT_TRUE(lPos.LoadFrom(*lRec, true));
  EXPECT_FALSE(lPos.DeliveryTime().vAssigned);
  EXPECT_EQ(lPos.MinOrderQty().vValue, 5);
  EXPECT_FALSE(lPos.ECCN().vAssigned);
  auto lNone = PlainRecord();
  lNone->Logistics().Clear();
  // The same position is loaded again on purpose: without a supplier, the minimum of 5 from the
  // first load must be cleared and not linger.
  ASSERT_TRUE(lPos.LoadFrom(*lNone, true));
  EXPECT_FALSE(lPos.MinOrderQty().vAssigned);
}

TEST(SCPositionArticleTest, ClassificationLinesOfAClassifiedArticle) {
  auto lRec = ClassifiedRecord();
  TSCPositionArticle lPos;
  // Set before loading because the lines take their prices from the pricing type. Loading with
  // false keeps the tag.
  lPos.SetLPriceTypeTag(QStringLiteral("LP2"));
  ASSERT_TRUE(lPos.LoadFrom(*lRec, false));
  EXPECT_EQ(lPos.PartNoType(), lmrPartNoClassified);
  EXPECT_EQ(lPos.PartNoBase().GetCompleteNumber(), QStringLiteral("7QX7 300-0CL00"));
  ASSERT_EQ(lPos.TextInfo().size(), 2);
  // The option priced in the list type gets its price; the other does not.
  EXPECT_EQ(lPos.TextInfo()[0], QStringLiteral("Classification=A01\t1\t1\tgrau\t4,5"));
  EXPECT_EQ(lPos.TextInfo()[1], QStringLiteral("Classification=C12\t1\t2\t24 V\t"));
  // Asked for by name, the lines are joined with a line break after each one, the last included.
  EXPECT_EQ(lPos.GetValueFromName(QStringLiteral("classificationtext")),
            lPos.TextInfo()[0] + QStringLiteral("\r\n") + lPos.TextInfo()[1] + QStringLiteral("\r\n"));
}

// ---- copies --------------------------------------------------------------------------------

// A position whose prices cannot be copied.
class TUncopyableArticle : public TSCPositionArticle {
 public:
  // Returns its own class, so that a clone runs into the failing override below and not the normal
  // copy.
  std::unique_ptr<TSCPosition> CreateNew() const override { return std::make_unique<TUncopyableArticle>(); }
  bool LoadFromPosition(const TSCPosition*) override { return false; }
};

TEST(SCPositionArticleTest, CloneKeepsEverythingAndAFailedCopyGivesNothing) {
  auto lPos = Article(*MetalRecord(), 30, 7);
  lPos->SetGroupInfo(TAtomarString::Create("Halle 3"));
  std::unique_ptr<TSCPosition> lCopy = lPos->Clone();
  ASSERT_TRUE(lCopy);
  auto* lArticle = dynamic_cast<TSCPositionArticle*>(lCopy.get());
  ASSERT_TRUE(lArticle);
  EXPECT_TRUE(lArticle->Loaded());
  EXPECT_EQ(lArticle->PosNumber(), 30);
  EXPECT_EQ(lArticle->PosQty(), 7);
  EXPECT_EQ(lArticle->PricingType().vValue, QStringLiteral("LP2"));
  EXPECT_EQ(lArticle->GroupInfo().vValue, QStringLiteral("Halle 3"));
  EXPECT_EQ(Shown(lArticle->GetPrice(2, 2)), Shown(lPos->GetPrice(2, 2)));
  // Comparing the saved XML as text covers every field that is written, beyond the few checked one
  // by one above.
  pugi::xml_document lA, lB;
  lPos->SaveToXML(lA);
  lArticle->SaveToXML(lB);
  std::ostringstream lTextA, lTextB;
  lA.save(lTextA);
  lB.save(lTextB);
  EXPECT_EQ(lTextA.str(), lTextB.str());

  TSCPositionArticle lTarget;
  // The cast gives the null pointer the type of a position, which selects the copying LoadFrom and
  // not the one for raw data.
  EXPECT_FALSE(lTarget.LoadFrom(static_cast<const TSCPosition*>(nullptr)));
  TSCPositionGroup lGroup;
  // A group is a position too, but it holds no article data, so the copy is refused and the target
  // stays unloaded.
  EXPECT_FALSE(lTarget.LoadFrom(&lGroup));
  EXPECT_FALSE(lTarget.Loaded());
  TUncopyableArticle lBroken;
  EXPECT_FALSE(lBroken.Clone());
}

// ---- special states --------------------------------------------------------------------------

TEST(SCPositionArticleTest, SpecialStatesAndTheirKinds) {
  struct tCase {
    const char* vLabel;
    std::function<void(tPartNoPMDRawDataLMR&)> vRecord;
    qint32 vQty;
    QString vCatID;
    double vCatVersion;
    std::vector<int> vStates;
    bool vInfo, vError;
  };
  const auto lNoMin = [](tPartNoPMDRawDataLMR& r) {
    r.Logistics().GetSupplierType(QStringLiteral("N001"))->OrderQtyMin = TAtomarInteger::Create(0);
  };
  // The minimum also acts as a step: 10 is a multiple of 5 and passes, 7 is above 5 but not a
  // multiple and gives 104. A minimum of 0 switches the check off. Positions come from REL-A
  // version 2.0, so either another release or another version in the cart gives 105. States 101
  // and 104 count as errors, 102 and 105 as information.
  const std::vector<tCase> kCases = {
      {"plain", nullptr, 10, "REL-A", 2.0, {}, false, false},
      {"7 with minimum 5", nullptr, 7, "REL-A", 2.0, {104}, false, true},
      {"minimum 0", lNoMin, 7, "REL-A", 2.0, {}, false, false},
      {"unknown article",
       [](tPartNoPMDRawDataLMR& r) { r.PartNoType = lmrPartNoUnknown; },
       10,
       "REL-A",
       2.0,
       {101},
       false,
       true},
      {"customer article",
       [](tPartNoPMDRawDataLMR& r) { r.PartNoType = lmrPartNoCustomerArticle; },
       10,
       "REL-A",
       2.0,
       {102},
       true,
       false},
      {"other version", nullptr, 10, "REL-A", 3.0, {105}, true, false},
      {"other release", nullptr, 10, "REL-B", 2.0, {105}, true, false},
  };
  for (const tCase& c : kCases) {
    TRootHooks lHooks;
    lHooks.vCatID = c.vCatID;
    lHooks.vCatVersion = c.vCatVersion;
    auto lRoot = lHooks.MakeRoot();
    auto lRec = PlainRecord();
    // The rows that pass nullptr hold an empty function, which must not be called.
    if (c.vRecord) c.vRecord(*lRec);
    auto lOwned = Article(*lRec, 10, c.vQty);
    TSCPositionArticle* lPos = lOwned.get();
    lRoot->Append(std::move(lOwned));
    // Testing the whole range also catches states raised in addition to the expected one. State
    // 103 stays false throughout, as no row sets a requested date.
    for (int lState = 101; lState <= 105; ++lState) {
      const bool lExpected = std::find(c.vStates.begin(), c.vStates.end(), lState) != c.vStates.end();
      EXPECT_EQ(lPos->HasSpecialState(lState), lExpected) << c.vLabel << " state " << lState;
    }
    // pctAll holds even for a position without any state, and pctOnlyGroups never holds for an
    // article.
    EXPECT_TRUE(lPos->HasSpecialStateType(pctAll)) << c.vLabel;
    EXPECT_EQ(lPos->HasSpecialStateType(pctWithInfo), c.vInfo) << c.vLabel;
    EXPECT_EQ(lPos->HasSpecialStateType(pctWithError), c.vError) << c.vLabel;
    EXPECT_FALSE(lPos->HasSpecialStateType(pctOnlyGroups)) << c.vLabel;
  }
}

TEST(SCPositionArticleTest, RequestedDateAgainstTheDeliveryClass) {
  auto lPos = Article(10, 10);
  // The delivery class gets a fixed today, 3 June 2030. Without a requested date there is no
  // state; one day ahead is too early and gives 103, while 1 September, 90 days ahead, is late
  // enough.
  lPos->DeliveryClass().SetNowFunc([] { return Day(2030, 6, 3); });
  EXPECT_FALSE(lPos->HasSpecialState(103));
  lPos->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2030, 6, 4)));
  EXPECT_TRUE(lPos->HasSpecialState(103));
  lPos->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2030, 9, 1)));
  EXPECT_FALSE(lPos->HasSpecialState(103));
}

// ---- texts ------------------------------------------------------------------------------------

TEST(SCPositionArticleTest, DescriptionsForScreenOrderAndOffer) {
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  auto lOwned = Article(10, 1);
  TSCPositionArticle* lPos = lOwned.get();
  lRoot->Append(std::move(lOwned));
  lPos->SetCustomerText(TAtomarString::Create("Info"));
  // The number selects the layout. 0 puts the article numbers and customer text before the
  // description and adds weight and export data, 1 adds the price group, 2 has only description
  // and customer text, and an unknown number gives an empty text.
  EXPECT_EQ(lPos->GetPosContentDescription(0),
            QStringLiteral("K-100\r\nSYN-7\r\n\r\nInfo\r\n\r\nSchütz 3-polig\r\nGewicht: 0,250 KG\r\n"
                           "Exportliste: N\r\nAL: AL-9"));
  EXPECT_EQ(lPos->GetPosContentDescription(1),
            QStringLiteral("Schütz 3-polig\r\n\r\nInfo\r\n\r\nPreisgruppe: P42"));
  EXPECT_EQ(lPos->GetPosContentDescription(2), QStringLiteral("Schütz 3-polig\r\n\r\nInfo"));
  EXPECT_EQ(lPos->GetPosContentDescription(3), QString());
  // A data language the description lacks: no description.
  lHooks.vDataLang = QStringLiteral("FR");
  // The customer text stands alone without leading blank lines, so separators are written only
  // between parts that exist.
  EXPECT_EQ(lPos->GetPosContentDescription(2), QStringLiteral("Info"));
}

TEST(SCPositionArticleTest, ValuesByName) {
  // The expected values use a decimal comma and German dates, so the format has to be set before
  // any value is read.
  InitFormatSettings(QLocale(QLocale::German, QLocale::Germany));
  auto lRec = MetalRecord();
  AddPriceType(lRec->Sales().PriceTypes(), "MSCU", 1, {{1, "0.40"}});
  AddPriceType(lRec->Sales().PriceTypes(), "MS", 1, {{1, "0.50"}});
  AddPriceType(lRec->Sales().PriceTypes(), "CPMS", 1, {{1, "1.25"}}, false, true);
  TMetalNotation lCopper = TMetalNotation::Create(rmtCU, QStringLiteral("CU"));
  lCopper.Price = Currency::FromScaled(8125000);
  lCopper.TimeStamp = Day(2024, 1, 15);
  auto lPos = Article(*lRec, 20, 3);
  // Set after loading, since loading brings its own notation for every metal; silver keeps that
  // one and shows a price of 0,00.
  lPos->MetalData().SetMetalNotationByType(rmtCU, lCopper);
  // Names are matched without regard to case, outer blanks or a leading dot. Totals multiply by
  // the 3 pieces: POSPRICE is 1.25 x 3 = 3,75, copper 0.40 x 3 = 1,20 and all metals 0.50 x 3 =
  // 1,50, while UNITALL stays at 0,50. A missing surcharge type or language gives an empty text,
  // not 0, and so does an unknown name.
  const std::pair<const char*, const char*> kCases[] = {
      {"posno", "20"},
      {" .PARTNO ", "7QX5 100-2MC00"},
      {"ORDERQTY", "3"},
      {"PRICINGTYPE", "LP2"},
      {"PRICINGTYPENUM", "2"},
      {"LISTPRICE", "25,00"},
      {"UNITPRICE", "0,25"},
      {"POSPRICE", "3,75"},
      {"CUSTOMERUNITPRICENOMETAL", "0,33"},
      {"METALSURCHARGE.CU", "1,20"},
      {"METALSURCHARGE.ALL", "1,50"},
      {"METALSURCHARGE.UNITALL", "0,50"},
      {"METALSURCHARGE.AG", ""},
      {"METALSURCHARGE.XX", ""},
      {"CURRENCY", "EUR"},
      {"HASPRICESCALES", "1"},
      {"ISNETPRICE", "1"},
      {"PRICEQTY", "100"},
      {"DELIVERYTIME", "5"},
      {"WEIGHT", "0,25"},
      {"WEIGHTUNIT", "KG"},
      {"DESCRIPTION.EN", "Contactor 3 pole"},
      {"DESCRIPTION.FR", ""},
      {"ROHHS", "01.03.2012"},
      {"METALFACTOR", "1.00"},
      {"ROHABS", "A"},
      {"METALDATA.ZDXG_ROHGEW_CU", "0,120"},
      {"METALDATA.PERCENT_AG", "0,025"},
      {"METALDATA.PERCENT_CU", "0,000"},
      {"METALDATA.PERCENT_PB", ""},
      {"METALDATA.NOTATION_CU.PRICE", "812,50"},
      {"METALDATA.NOTATION_CU.DATE", "15.01.2024"},
      // Loaded metal data carry a notation for every metal.
      {"METALDATA.NOTATION_AG.PRICE", "0,00"},
      {"NOSUCHKEY", ""},
  };
  for (const auto& [lName, lExpected] : kCases)
    EXPECT_EQ(lPos->GetValueFromName(QString::fromLatin1(lName)), QString::fromUtf8(lExpected)) << lName;
}

// ---- the tree around a position ------------------------------------------------------------------

TEST(SCPositionArticleTest, DetachedPositionAnswersTheFallbacks) {
  // Without a parent there is nothing to ask, so each query has a neutral answer: empty texts,
  // version 0, and -1 where 0 could be taken for a real index or number. GetLString returns the
  // default passed to it.
  TSCPositionArticle lPos;
  EXPECT_EQ(lPos.GetDataLangISO(), QString());
  EXPECT_EQ(lPos.GetCurrentCatVersion(), 0);
  EXPECT_EQ(lPos.GetHighestPosNum(), -1);
  EXPECT_EQ(lPos.GetRoot(), nullptr);
  EXPECT_FALSE(lPos.GetIsReadonly());
  EXPECT_FALSE(lPos.GetModified());
  EXPECT_EQ(lPos.GetIndex(), -1);
  EXPECT_FALSE(lPos.RecalculateData());
  EXPECT_EQ(lPos.GetLString(QStringLiteral("K"), QString(), QStringLiteral("D")), QStringLiteral("D"));
  // A price question does not fail without a cart; the pricing type is empty.
  EXPECT_EQ(lPos.LPriceTypeTag(), QString());
}

TEST(SCPositionArticleTest, ModifiedReachesTheRootAndADestroyedPositionLeavesItsGroup) {
  TRootHooks lHooks;
  auto lRoot = lHooks.MakeRoot();
  TSCPositionGroup* lGroup = lRoot->CreatePositionGroup(QStringLiteral("Schrank 1"));
  auto lOwned = Article(10, 1);
  TSCPositionArticle* lPos = lOwned.get();
  lGroup->Append(std::move(lOwned));
  // Appending may itself report a change, so the counter starts again here.
  lHooks.vModifiedCalls = 0;
  // Clearing the mark is not reported to the root; only setting it is.
  lPos->SetModified(false);
  EXPECT_EQ(lHooks.vModifiedCalls, 0);
  lPos->SetModified(true);
  EXPECT_EQ(lHooks.vModifiedCalls, 1);
  EXPECT_TRUE(lPos->GetModified());
  EXPECT_EQ(lPos->GetRoot(), lRoot.get());
  // The root's flat list also holds positions that sit inside a group, so this one counts although
  // it was not appended to the root directly.
  EXPECT_EQ(lRoot->FlatList().Count(), 1);
  // The group owns the position, yet deleting it directly is allowed: it removes itself from the
  // group and the flat list, so neither keeps a dangling pointer. The removal is reported as a
  // change, which makes the second call counted below.
  delete lPos;
  EXPECT_EQ(lGroup->PosCount(), 0);
  EXPECT_EQ(lRoot->FlatList().Count(), 0);
  EXPECT_EQ(lHooks.vModifiedCalls, 2);
}

}  // namespace
