/*
 * Runs the repair, merge and edit functions of the order check on small in-memory carts and reads
 * the positions back afterwards. The fixture supplies a complete header, a clock fixed at 2 March
 * 2026 and a hook that records recalculations. The quantity and date repairs are followed by a
 * second analysis, so that repair and analysis have to agree on what still counts as a problem.
 * The functions write straight into the order, so tests with a table build a new cart for each
 * case where the cart is changed.
 */
#include "exchange/check/OrderCheckActions.h"

#include <gtest/gtest.h>

#include "OrderCheckFixture.h"
#include "carts/SCPositionGroup.h"

using namespace checktest;

namespace {

// The quantity goes up to the next multiple of the minimum: 7 with a minimum of 5 becomes 10, and
// 1 with 3000 becomes 3000. A minimum of 0 means none, so 7 stays 7 and is not a problem either.
TEST(OrderCheckActions, AutomaticQuantityRepair) {
  struct TCase {
    qint32 vQty, vMin, vExpected;
    bool vStillListed;
  } lCases[] = {
      {7, 5, 10, false},
      {10, 5, 10, false},
      {1, 3000, 3000, false},
      // The next multiple, 12000, passes the maximum of 10000.
      {9999, 3000, 9999, true},
      {7, 0, 7, false},
  };
  for (const TCase& lCase : lCases) {
    TCheckCart lCart;
    lCart.Add(10, lCase.vQty, lCase.vMin);
    RepairMinOrderQuantities(*lCart.Order);
    EXPECT_EQ(lCart.At(10)->PosQty(), lCase.vExpected) << lCase.vQty << "/" << lCase.vMin;
    // A row that could not be repaired has to stay in the list, otherwise the user would never
    // learn that 9999 still breaks the minimum of 3000.
    EXPECT_EQ(lCart.Analyse().MinQtyRows.size(), lCase.vStillListed ? 1u : 0u)
        << lCase.vQty << "/" << lCase.vMin;
  }
}

// With the fixed clock and five days of delivery time, 9 March is the earliest date. Both
// positions that are too early move to exactly that day, and one that is already reachable keeps
// its later date.
TEST(OrderCheckActions, DateRepairSetsTheClassMinimum) {
  TCheckCart lCart;
  lCart.Order->OrderHeader()->ReqDeliveryDate = TAtomarDateTime::Create(Day(2026, 3, 5));
  lCart.Add(10, 5, 5);                                                                // header date too early
  lCart.Add(20, 5, 5)->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2026, 3, 3)));  // own date too early
  lCart.Add(30, 5, 5)->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2026, 4, 1)));  // reachable
  // Positions 10 and 20 must be listed before the repair, or the empty list after it would prove
  // nothing.
  ASSERT_EQ(lCart.Analyse().DateRows.size(), 2u);
  ASSERT_TRUE(RepairReqDeliveryDates(*lCart.Order, FixedNow()));
  // Position 10 had no date of its own and was judged by the header's 5 March. The repair gives it
  // its own date, which then takes precedence over the header.
  EXPECT_EQ(DateTimeToQDate(lCart.At(10)->ReqDeliveryDate().vValue), QDate(2026, 3, 9));
  EXPECT_EQ(DateTimeToQDate(lCart.At(20)->ReqDeliveryDate().vValue), QDate(2026, 3, 9));
  EXPECT_EQ(DateTimeToQDate(lCart.At(30)->ReqDeliveryDate().vValue), QDate(2026, 4, 1));
  EXPECT_TRUE(lCart.Analyse().DateRows.empty());
  // The header keeps its own date.
  EXPECT_EQ(DateTimeToQDate(lCart.Order->OrderHeader()->ReqDeliveryDate.vValue), QDate(2026, 3, 5));
}

// The selected positions are folded into the first one in turn, up to 10000. Where the sum passes
// that, the target is filled to the largest multiple of the minimum that fits and the rest stays
// on the next position: 9000 + 3000 by 3000 gives 9000 and 3000, since 12000 is too much. With
// 6000, 6000 and 500 by 100, position 20 keeps 2000 and then takes the 500.
TEST(OrderCheckActions, Merges) {
  struct TCase {
    const char* vName;
    std::vector<std::pair<qint32, qint32>> vPositions;  // quantity, minimum
    bool vResult;
    std::vector<std::pair<qint32, qint32>> vAfter;  // number, quantity
  } lCases[] = {
      {"3 + 4", {{3, 0}, {4, 0}}, true, {{10, 7}}},
      {"6000 + 6000 by 100", {{6000, 100}, {6000, 100}}, true, {{10, 10000}, {20, 2000}}},
      {"three into one", {{2, 0}, {3, 0}, {5, 0}}, true, {{10, 10}}},
      {"split carries on", {{6000, 100}, {6000, 100}, {500, 100}}, true, {{10, 10000}, {20, 2500}}},
      {"exactly the maximum", {{4000, 0}, {6000, 0}}, true, {{10, 10000}}},
      {"split by 3000", {{9000, 3000}, {3000, 3000}}, true, {{10, 9000}, {20, 3000}}},
      // The split needs a minimum: the first merge stays, the rest is left.
      {"split without minimum", {{3, 0}, {4, 0}, {9995, 0}}, false, {{10, 7}, {30, 9995}}},
  };
  for (const TCase& lCase : lCases) {
    TCheckCart lCart;
    TOrderCheckMergeSelection lSelection;
    // Numbers run 10, 20, 30 in table order, which is what the expected pairs refer to.
    qint32 lNumber = 10;
    for (const auto& [lQty, lMin] : lCase.vPositions) {
      lCart.Add(lNumber, lQty, lMin);
      lSelection.PosNumbers.push_back(lNumber);
      lNumber += 10;
    }
    EXPECT_EQ(MergeOrderPositions(*lCart.Order, {lSelection}), lCase.vResult) << lCase.vName;
    // The whole list is compared, so a position that was merged away must also be gone from the
    // cart.
    std::vector<std::pair<qint32, qint32>> lAfter;
    for (TSCPosition* lPosition : lCart.Order->Positions()->FlatList().AsVector())
      lAfter.emplace_back(lPosition->PosNumber(), lPosition->PosQty());
    EXPECT_EQ(lAfter, lCase.vAfter) << lCase.vName;
  }
}

// One unknown number in a selection makes the merge fail, and the position that does exist keeps
// its quantity.
TEST(OrderCheckActions, MergeOfAPositionGoneFails) {
  TCheckCart lCart;
  lCart.Add(10, 3, 0);
  lCart.Add(20, 4, 0);
  EXPECT_FALSE(MergeOrderPositions(*lCart.Order, {{{10, 99}}}));
  EXPECT_EQ(lCart.At(10)->PosQty(), 3);
}

// The fixture's cart stands on REL-A, version 2.0. Position 20 differs only in the version and
// position 30 only in the release name, and either difference is enough for a recalculation.
TEST(OrderCheckActions, PriceRepairRecalculatesOnlyOtherReleases) {
  TCheckCart lCart;
  lCart.Add(10, 5, 5);
  lCart.Add(20, 5, 5)->SetCatalogRelease(QStringLiteral("REL-A"), 1.0);
  lCart.Add(30, 5, 5)->SetCatalogRelease(QStringLiteral("REL-0"), 2.0);
  // Drops whatever the setup recorded, so that the list holds only the calls made by the repair.
  lCart.Recalcs.clear();
  EXPECT_TRUE(RepairOutdatedPrices(*lCart.Order));
  const quint8 lFour =
      TSCRecalcFlags{rfReloadData, rfReloadConditions, rfCalculateMetalSurcharges, rfCalculateCustomerPrices}
          .AsByte();
  // Stops here on a wrong count, because the next lines index into the list.
  ASSERT_EQ(lCart.Recalcs.size(), 2u);
  EXPECT_EQ(lCart.Recalcs[0].PosNumber, 20);
  EXPECT_EQ(lCart.Recalcs[1].PosNumber, 30);
  for (const TRecalcRecord& lRecord : lCart.Recalcs) EXPECT_EQ(lRecord.Flags, lFour);
}

// Covers number, range and multiple in separate cases: 10005 is a multiple of 5 and fails only on
// the range, while 12 is in range and fails only on the multiple. Blanks around the number are
// accepted, and a group takes no quantity but 1.
TEST(OrderCheckActions, QuantityEntryChecks) {
  TCheckCart lCart;
  TSCPositionArticle* lPosition = lCart.Add(10, 7, 5);
  TSCPositionArticle* lWithoutMinimum = lCart.Add(20, 7, 0);
  TSCPositionGroup lGroup;
  struct TCase {
    TSCPosition* vPosition;
    const char* vText;
    const char* vError;
  } lCases[] = {
      {lPosition, "10", ""},
      {lPosition, " 15 ", ""},
      {lPosition, "zehn", "Die Menge muss eine Zahl sein!"},
      {lPosition, "", "Die Menge muss eine Zahl sein!"},
      {lPosition, "0", "Die Bestellmenge muß zwischen 1 und 10000 liegen!"},
      {lPosition, "10005", "Die Bestellmenge muß zwischen 1 und 10000 liegen!"},
      {lPosition, "12", "Die Menge muss immer ein Vielfaches der Mindestbestellmenge (5) sein!"},
      {lWithoutMinimum, "13", ""},
      {&lGroup, "2", "Die Menge einer Gruppe muss immer 1 sein!"},
  };
  // An empty result means the text is accepted. Without a hook the default German messages come
  // back, and they are compared as UTF-8 because some contain an ß.
  for (const TCase& lCase : lCases)
    EXPECT_EQ(ValidateCheckQuantity(*lCase.vPosition, QString::fromLatin1(lCase.vText), nullptr),
              QString::fromUtf8(lCase.vError))
        << lCase.vText;
  // The messages come through the text hook.
  const TLangStringHookFunc lEnglish = [](const QString& pKey, const QString&, const QString& pDefault) {
    return pKey == QLatin1String("IDSCPOSEDITERR_PosQtyNoNumber") ? QStringLiteral("Not a number") : pDefault;
  };
  EXPECT_EQ(ValidateCheckQuantity(*lPosition, QStringLiteral("x"), lEnglish), QStringLiteral("Not a number"));
}

// Bad input is treated differently by the two writers: a quantity that is no number is refused and
// the old one stays, whereas a date that cannot be read is accepted and leaves the position
// without a date.
TEST(OrderCheckActions, QuantityAndDateWrites) {
  TCheckCart lCart;
  lCart.Add(10, 7, 5);
  EXPECT_FALSE(ApplyCheckQuantity(*lCart.Order, 10, QStringLiteral("viel")));
  EXPECT_EQ(lCart.At(10)->PosQty(), 7);
  EXPECT_TRUE(ApplyCheckQuantity(*lCart.Order, 10, QStringLiteral(" 15 ")));
  EXPECT_EQ(lCart.At(10)->PosQty(), 15);

  EXPECT_TRUE(ApplyCheckReqDeliveryDate(*lCart.Order, 10, QStringLiteral("20.03.2026")));
  EXPECT_EQ(DateTimeToQDate(lCart.At(10)->ReqDeliveryDate().vValue), QDate(2026, 3, 20));
  EXPECT_TRUE(ApplyCheckReqDeliveryDate(*lCart.Order, 10, QStringLiteral("bald")));
  EXPECT_FALSE(lCart.At(10)->ReqDeliveryDate().HasDate());
}

TEST(OrderCheckActions, ProjectNameMarksTheHeaderChanged) {
  TCheckCart lCart;
  // Taken after the setup, so that only the change made by the call below can raise the count.
  const int lBefore = lCart.Order->ModifiedCount();
  ApplyCheckProjectName(*lCart.Order, QStringLiteral("Linie 4"));
  EXPECT_EQ(lCart.Order->OrderHeader()->ProjectID.vValue, QStringLiteral("Linie 4"));
  EXPECT_GT(lCart.Order->ModifiedCount(), lBefore);
}

}  // namespace
