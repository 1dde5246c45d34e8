/*
 * Checks which problems the analysis finds in an order and how they are turned into the overview
 * shown to the user. Most tests are tables: a case changes a cart from the fixture, the analysis
 * runs over it, and the problem flag is compared together with the rows behind it. The header
 * rules are asked directly through their own function, and the overview test fills the flags by
 * hand without a cart. The expected dates depend on the fixture's fixed clock and its delivery
 * time of five days.
 */
#include "exchange/check/OrderCheckAnalysis.h"

#include <gtest/gtest.h>

#include "OrderCheckFixture.h"

using namespace checktest;

namespace {

// The fixture's header is complete, so each case that changes it shows the effect of that one
// change. The org ID is required only when the order goes out as EDIFACT, and the project name
// only when the setting is "1"; a project name that is set without being needed does no harm.
TEST(OrderCheckAnalysis, HeaderRules) {
  struct TCase {
    const char* vName;
    std::function<void(TSCOrderHeader&)> vChange;
    bool vEDI;
    // The setting as text, in the form the context carries it.
    const char* vProjectNameIsNeeded;
    bool vProblem;
  } lCases[] = {
      {"everything set", [](TSCOrderHeader&) {}, true, "0", false},
      {"customer number missing", [](TSCOrderHeader& h) { h.CustomerNumber = TAtomarString(); }, true, "0",
       true},
      {"delivery address empty", [](TSCOrderHeader& h) { h.DeliveryAddress.Clear(); }, true, "0", true},
      {"company address empty", [](TSCOrderHeader& h) { h.CompanyAddress.Clear(); }, true, "0", true},
      {"contact empty", [](TSCOrderHeader& h) { h.CustomerContact.Clear(); }, true, "0", true},
      {"org ID empty, EDIFACT", [](TSCOrderHeader& h) { h.KorvaneContact.OrgID.clear(); }, true, "0", true},
      {"org ID empty, fax", [](TSCOrderHeader& h) { h.KorvaneContact.OrgID.clear(); }, false, "0", false},
      {"project needed, none", [](TSCOrderHeader&) {}, true, "1", true},
      {"project needed, set", [](TSCOrderHeader& h) { h.ProjectID.SetValue(QStringLiteral("P-77")); }, true,
       "1", false},
      {"project not needed, set", [](TSCOrderHeader& h) { h.ProjectID.SetValue(QStringLiteral("P-77")); },
       true, "0", false},
  };
  for (const TCase& lCase : lCases) {
    TCheckCart lCart;
    lCase.vChange(*lCart.Order->OrderHeader());
    EXPECT_EQ(OrderHeaderIncomplete(lCart.Context(lCase.vEDI, lCase.vProjectNameIsNeeded)), lCase.vProblem)
        << lCase.vName;
  }
}

// A row appears when there is a minimum and the quantity is not a multiple of it: 7 by 5 leaves 2
// and 9999 by 3000 leaves 999, while 10 and 5 by 5 leave nothing. Without a minimum no quantity is
// listed.
TEST(OrderCheckAnalysis, MinimumQuantityRows) {
  struct TCase {
    qint32 vQty;
    qint32 vMin;
    bool vListed;
  } lCases[] = {{7, 5, true},  {10, 5, false},     {7, 0, false},
                {1, 0, false}, {9999, 3000, true}, {5, 5, false}};
  for (const TCase& lCase : lCases) {
    TCheckCart lCart;
    lCart.Add(10, lCase.vQty, lCase.vMin);
    const TOrderCheckResult lResult = lCart.Analyse();
    EXPECT_EQ(lResult.MinQtyProblem, lCase.vListed) << lCase.vQty << "/" << lCase.vMin;
    // Ends the test on a wrong count, since front() on an empty list is undefined.
    ASSERT_EQ(lResult.MinQtyRows.size(), lCase.vListed ? 1u : 0u);
    // The remaining checks read the row, which exists only in the listed cases.
    if (!lCase.vListed) continue;
    const TOrderCheckMinQtyRow& lRow = lResult.MinQtyRows.front();
    EXPECT_EQ(lRow.PosNumber, 10);
    EXPECT_EQ(lRow.Qty, lCase.vQty);
    EXPECT_EQ(lRow.MinOrderQty, lCase.vMin);
    EXPECT_EQ(lRow.PartNo, QStringLiteral("7QX2 214-1KG40-0XB0"));
    EXPECT_TRUE(lRow.Infotext.contains(QStringLiteral("Schütz 3-polig"))) << lRow.Infotext.toStdString();
  }
}

// The position's own date decides if it has one, and the header's date counts only for positions
// without. An early own date is therefore listed even under a late header date, and with no date
// at all there is nothing to miss. Days 8 and 9 mark the border: 8 March is too early, 9 March is
// just reachable.
TEST(OrderCheckAnalysis, DeliveryDateRows) {
  // Five days of delivery time reach seven calendar days ahead: 9 March.
  const TAtomarDateTime lNone;
  const auto lDate = [](int pDay) { return TAtomarDateTime::Create(Day(2026, 3, pDay)); };
  struct TCase {
    const char* vName;
    TAtomarDateTime vOwn;
    TAtomarDateTime vHeader;
    bool vListed;
    // Day of March the row must show, taken from the own date or the header, whichever was judged;
    // 0 where no row is expected.
    int vShownDay;
  } lCases[] = {
      {"own date too early", lDate(8), lNone, true, 8},
      {"own date reachable", lDate(9), lNone, false, 0},
      {"header date too early", lNone, lDate(6), true, 6},
      {"header date reachable", lNone, lDate(20), false, 0},
      {"own date wins over an early header date", lDate(12), lDate(3), false, 0},
      {"own early date over a late header date", lDate(4), lDate(30), true, 4},
      {"no date at all", lNone, lNone, false, 0},
  };
  for (const TCase& lCase : lCases) {
    TCheckCart lCart;
    lCart.Add(10, 5, 5)->SetReqDeliveryDate(lCase.vOwn);
    lCart.Order->OrderHeader()->ReqDeliveryDate = lCase.vHeader;
    const TOrderCheckResult lResult = lCart.Analyse();
    EXPECT_EQ(lResult.DateProblem, lCase.vListed) << lCase.vName;
    ASSERT_EQ(lResult.DateRows.size(), lCase.vListed ? 1u : 0u) << lCase.vName;
    if (lCase.vListed) {
      EXPECT_EQ(DateTimeToQDate(lResult.DateRows.front().ReqDeliveryDate.vValue),
                QDate(2026, 3, lCase.vShownDay))
          << lCase.vName;
    }
  }
}

// A single position on another version of the same release is enough to raise the flag, although
// position 10 is still on the cart's current release.
TEST(OrderCheckAnalysis, AnotherReleaseIsAPriceProblem) {
  TCheckCart lCart;
  lCart.Add(10, 5, 5);
  EXPECT_FALSE(lCart.Analyse().PriceProblem);
  lCart.Add(20, 5, 5)->SetCatalogRelease(QStringLiteral("REL-A"), 1.0);
  EXPECT_TRUE(lCart.Analyse().PriceProblem);
}

// Positions belong together when the order number and the free text, without blanks at its end,
// are equal; two empty texts count as equal. A position without a partner forms no group, and the
// equal ones need not stand next to each other.
TEST(OrderCheckAnalysis, MergeCandidates) {
  struct TCase {
    const char* vName;
    std::vector<std::pair<const char*, const char*>> vPositions;  // order number, free text
    std::vector<std::vector<qint32>> vGroups;                     // position numbers per group
  } lCases[] = {
      {"equal number and text",
       {{"7QX2 214-1KG40-0XB0", "Halle 3"}, {"7QX2 214-1KG40-0XB0", "Halle 3"}},
       {{10, 20}}},
      {"other free text", {{"7QX2 214-1KG40-0XB0", "Halle 3"}, {"7QX2 214-1KG40-0XB0", "Halle 4"}}, {}},
      {"blanks trimmed",
       {{"7QX2 214-1KG40-0XB0", "Halle 3"}, {"7QX2 214-1KG40-0XB0", "Halle 3  "}},
       {{10, 20}}},
      {"no free text", {{"7QX2 214-1KG40-0XB0", ""}, {"7QX2 214-1KG40-0XB0", ""}}, {{10, 20}}},
      {"other number", {{"7QX2 214-1KG40-0XB0", ""}, {"7QX4 800-3RT10-0AA0", ""}}, {}},
      {"three equal ones in one group",
       {{"7QX2 214-1KG40-0XB0", ""},
        {"7QX4 800-3RT10-0AA0", ""},
        {"7QX2 214-1KG40-0XB0", ""},
        {"7QX2 214-1KG40-0XB0", ""}},
       {{10, 30, 40}}},
      // Groups come in the order their second position is met.
      {"two groups",
       {{"7QX2 214-1KG40-0XB0", ""},
        {"7QX4 800-3RT10-0AA0", ""},
        {"7QX4 800-3RT10-0AA0", ""},
        {"7QX2 214-1KG40-0XB0", ""}},
       {{20, 30}, {10, 40}}},
  };
  for (const TCase& lCase : lCases) {
    TCheckCart lCart;
    qint32 lNumber = 10;
    for (const auto& [lPartNo, lText] : lCase.vPositions) {
      // The quantity is set to the position number, so that a quantity attached to the wrong child
      // would show up. Minimum 0 keeps the quantity rule out of the way.
      lCart.Add(lNumber, lNumber, 0, lPartNo, lText);
      lNumber += 10;
    }
    const TOrderCheckResult lResult = lCart.Analyse();
    // The flag and the list must agree: there is a merge problem exactly when at least one group
    // was found.
    EXPECT_EQ(lResult.MergeProblem, !lCase.vGroups.empty()) << lCase.vName;
    // The loop below indexes the result by the expected groups, so the sizes have to match first.
    ASSERT_EQ(lResult.MergeGroups.size(), lCase.vGroups.size()) << lCase.vName;
    for (size_t g = 0; g < lCase.vGroups.size(); ++g) {
      std::vector<qint32> lNumbers, lQuantities;
      for (const TOrderCheckMergeChild& lChild : lResult.MergeGroups[g].Children) {
        lNumbers.push_back(lChild.PosNumber);
        lQuantities.push_back(lChild.Qty);
      }
      // Children are compared in order, so they must come in the order of their positions in the
      // cart.
      EXPECT_EQ(lNumbers, lCase.vGroups[g]) << lCase.vName;
      EXPECT_EQ(lQuantities, lCase.vGroups[g]) << lCase.vName;  // each quantity equals its number here
      EXPECT_EQ(lResult.MergeGroups[g].Description, QStringLiteral("Schütz 3-polig")) << lCase.vName;
    }
  }
}

// Fixes the three levels: header and quantity are critical, date and price relevant, merging
// optional. Only the critical ones take away the OK button, so an order with a late date or an old
// price can still be sent. The line saying there is no error appears only when no flag is set.
TEST(OrderCheckAnalysis, OverviewLinesAndButton) {
  struct TCase {
    const char* vName;
    // Input flags first, then the expected titles, the no-error line and the button. The detail
    // lines need no columns of their own, as each must equal its input flag.
    bool vHeader, vQty, vDate, vPrice, vMerge;
    bool vCritical, vRelevant, vOptional, vNoError, vOK;
  } lCases[] = {
      {"nothing", false, false, false, false, false, false, false, false, true, true},
      {"header", true, false, false, false, false, true, false, false, false, false},
      {"quantity", false, true, false, false, false, true, false, false, false, false},
      {"date", false, false, true, false, false, false, true, false, false, true},
      {"price", false, false, false, true, false, false, true, false, false, true},
      {"merge", false, false, false, false, true, false, false, true, false, true},
      {"everything", true, true, true, true, true, true, true, true, false, false},
  };
  for (const TCase& lCase : lCases) {
    // Starts from a fresh result with no rows; the overview has to follow from the five flags
    // alone.
    TOrderCheckResult lResult;
    lResult.HeaderProblem = lCase.vHeader;
    lResult.MinQtyProblem = lCase.vQty;
    lResult.DateProblem = lCase.vDate;
    lResult.PriceProblem = lCase.vPrice;
    lResult.MergeProblem = lCase.vMerge;
    const TOrderCheckOverview lView = OverviewOf(lResult);
    EXPECT_EQ(lView.CriticalTitle, lCase.vCritical) << lCase.vName;
    EXPECT_EQ(lView.HeaderLine, lCase.vHeader) << lCase.vName;
    EXPECT_EQ(lView.MinQtyLine, lCase.vQty) << lCase.vName;
    EXPECT_EQ(lView.RelevantTitle, lCase.vRelevant) << lCase.vName;
    EXPECT_EQ(lView.DateLine, lCase.vDate) << lCase.vName;
    EXPECT_EQ(lView.PriceLine, lCase.vPrice) << lCase.vName;
    EXPECT_EQ(lView.OptionalTitle, lCase.vOptional) << lCase.vName;
    EXPECT_EQ(lView.MergeLine, lCase.vMerge) << lCase.vName;
    EXPECT_EQ(lView.NoError, lCase.vNoError) << lCase.vName;
    EXPECT_EQ(lView.OKEnabled, lCase.vOK) << lCase.vName;
  }
}

}  // namespace
