// The quick order's lines: identification in its order of sources, the
// paste reader, the typing rules and the hand-over to the caller. The
// lookups are a table of invented numbers.
#include "carts/Quickorder.h"

#include <gtest/gtest.h>

#include "QuickorderSupport.h"

using carttest::TTableLookup;

namespace {

class QuickorderTest : public ::testing::Test {
 protected:
  void SetUp() override { carttest::FillQuickorderTable(vLookup); }
  TTableLookup vLookup;
};

TEST_F(QuickorderTest, NumbersAreIdentifiedByTheFirstSourceThatKnowsThem) {
  struct TCase {
    const char* Text;
    int Kind;
    const char* Resolved;
  } const lCases[] = {
      {"7qx2 214-1kg40-0xb0", qkKorvaneArticle, "7QX2 214-1KG40-0XB0"},  // complete number
      {"7qx2 214-9", qkKorvaneArticle, "7QX2 214"},                      // number with options
      {"4099123456781", qkEAN, "7QX2 300-1AA00"},
      {"MF-88", qkMFN, "7QX2 301-1AA00"},
      {"012345678905", qkUPC, "7QX2 302-1AA00"},
      {"7qx5 500-0zz99-z", qkKorvaneArticle, "7QX5 500-0ZZ99-Z A12"},  // configurable
      {"KD-1001", qkCustPartNo, "7QX2 303-1AA00"},
      {"eigen-42", qkCustArticle, "EIGEN-42"},
      {"7QX1 999-0AA00", qkOldData, "7QX1 999-0AA00"},
      {"7qx1 900-7zz00", qkOldData, "7qx1 900-7zz00"},  // by its base number, as entered
      {"7QX3 100.5", qkIncomplete, "7QX3 100.5"},
      {"#unbekannt", qkUnknown, "#unbekannt"},
  };
  for (const TCase& c : lCases) {
    TQuickorderIdentity lIdentity;
    ASSERT_TRUE(IdentifyQuickorderNumber(vLookup, c.Text, "Freitext", lIdentity)) << c.Text;
    EXPECT_EQ(lIdentity.Kind, c.Kind) << c.Text;
    EXPECT_EQ(lIdentity.Resolved, c.Resolved) << c.Text;
  }
}

TEST_F(QuickorderTest, EarlierSourcesWinAndTheFreeTextReachesTheConfigurator) {
  // Known as an EAN and as a customer part number: the EAN wins, the
  // later sources are not asked.
  vLookup.vCustPartNo.insert("4099123456781", "7QX9 000-0AA00");
  TQuickorderIdentity lIdentity;
  ASSERT_TRUE(IdentifyQuickorderNumber(vLookup, "4099123456781", "", lIdentity));
  EXPECT_EQ(lIdentity.Kind, qkEAN);
  EXPECT_FALSE(vLookup.vAsked.contains("cust 4099123456781"));
  vLookup.vAsked.clear();
  ASSERT_TRUE(IdentifyQuickorderNumber(vLookup, "7qx5 500-0zz99-z", "Sonderlack", lIdentity));
  EXPECT_TRUE(vLookup.vAsked.contains("xds 7QX5 500-0ZZ99-Z Sonderlack"));
  // A text that does not normalise is not tried as configurable.
  vLookup.vAsked.clear();
  ASSERT_TRUE(IdentifyQuickorderNumber(vLookup, "#x", "", lIdentity));
  EXPECT_TRUE(vLookup.vAsked.filter("xds").isEmpty());
  vLookup.vThrow = true;
  EXPECT_FALSE(IdentifyQuickorderNumber(vLookup, "7QX2 214", "", lIdentity));
}

TEST_F(QuickorderTest, PastedTextIsReadIntoLines) {
  struct TCase {
    const char* Text;
    std::vector<std::tuple<const char*, int, const char*, const char*>> Lines;
  } const lCases[] = {
      {"AB 12 34", {{"AB1234", 1, "", ""}}},
      {"A\tx\tt\tg", {{"A", 1, "x", "t"}}},
      {"A\t5\tx\tg\r\nB\t2", {{"A", 5, "x", "g"}, {"B", 2, "", ""}}},
      {"A\t3\r\n\r\n \t7\r\nB", {{"A", 3, "", ""}, {"B", 1, "", ""}}},  // empty lines and no number
      {"A\t2\nB\t3\n", {{"A", 2, "", ""}, {"B", 3, "", ""}}},           // LF only
      {"A\t1\tZeile 1\nZeile 2\tG\r\n", {{"A", 1, "Zeile 1\r\nZeile 2", "G"}}},
      {"A\t-2\tx", {{"A", 1, "-2", "x"}}},
  };
  for (const TCase& c : lCases) {
    const QList<TQuickorderPasteLine> lLines = ReadQuickorderText(QString::fromUtf8(c.Text));
    ASSERT_EQ(lLines.size(), qsizetype(c.Lines.size())) << c.Text;
    for (size_t i = 0; i < c.Lines.size(); ++i) {
      const auto& [lNumber, lQty, lText, lGroup] = c.Lines[i];
      EXPECT_EQ(lLines[qsizetype(i)].Number, lNumber) << c.Text;
      EXPECT_EQ(lLines[qsizetype(i)].Qty, lQty) << c.Text;
      EXPECT_EQ(lLines[qsizetype(i)].Freetext, lText) << c.Text;
      EXPECT_EQ(lLines[qsizetype(i)].Groupname, lGroup) << c.Text;
    }
  }
}

TEST_F(QuickorderTest, TypingKeepsAnEmptyLastLineAndEmptiedLinesGo) {
  TQuickorderLines lLines(&vLookup);
  lLines.Reset();
  ASSERT_EQ(lLines.Count(), 1);
  lLines.SetNumber(0, "7QX2 214");
  ASSERT_EQ(lLines.Count(), 2);
  EXPECT_EQ(lLines.Row(0).Kind, qkKorvaneArticle);
  EXPECT_EQ(lLines.Row(0).Qty, 1);
  EXPECT_EQ(lLines.Row(0).Action, qaIntoCart);
  EXPECT_TRUE(lLines.Row(1).PartNo.isEmpty());
  lLines.SetNumber(1, "7QX1 999-0AA00");
  ASSERT_EQ(lLines.Count(), 3);
  EXPECT_EQ(lLines.Row(1).Kind, qkOldData);
  EXPECT_EQ(lLines.Row(1).Qty, 0);
  EXPECT_EQ(lLines.Row(1).Action, qaIgnore);
  EXPECT_EQ(lLines.Row(1).KorvanePartNo, "7QX1 999-0AA00");
  lLines.SetAction(1, qaIntoCart);  // not for a number no longer orderable
  EXPECT_EQ(lLines.Row(1).Action, qaIgnore);
  lLines.SetAction(0, qaIgnore);
  EXPECT_EQ(lLines.Row(0).Action, qaIgnore);
  // Changing a line that is not the last appends nothing.
  lLines.SetNumber(0, "4099123456781");
  EXPECT_EQ(lLines.Count(), 3);
  EXPECT_EQ(lLines.Row(0).Kind, qkEAN);
  // An emptied number clears the line; leaving it deletes it.
  lLines.SetNumber(0, "");
  EXPECT_EQ(lLines.Row(0).Kind, qkNone);
  EXPECT_EQ(lLines.Row(0).Action, qaNone);
  EXPECT_TRUE(lLines.Row(0).KorvanePartNo.isEmpty());
  EXPECT_FALSE(lLines.LeaveRow(2));  // the last line stays
  EXPECT_TRUE(lLines.LeaveRow(0));
  EXPECT_EQ(lLines.Count(), 2);
  EXPECT_FALSE(lLines.LeaveRow(0));  // has a number
}

TEST_F(QuickorderTest, PasteAddsIdentifiedLinesWithTheirValues) {
  TQuickorder lQuickorder(&vLookup);
  EXPECT_TRUE(lQuickorder.PasteText("KD-1001\t12\tHalle 3\tKeller\r\nAB12.5\t4\r\n#nix\r\nALT-77\t2"));
  ASSERT_EQ(lQuickorder.LineCount(), 5);  // and the empty last line
  const TLMRQuickorderLine lFirst = lQuickorder.Line(0);
  EXPECT_EQ(lFirst.State, 1);
  EXPECT_EQ(lFirst.Quantity, 12);
  EXPECT_EQ(lFirst.PartNo, "7QX2 303-1AA00");
  EXPECT_EQ(lFirst.Text, "Halle 3");
  EXPECT_EQ(lFirst.Group, "Keller");
  for (int i : {1, 2, 3}) {
    EXPECT_EQ(lQuickorder.Line(i).State, 0) << i;
    EXPECT_EQ(lQuickorder.Line(i).Quantity, 0) << i;
  }
  EXPECT_EQ(lQuickorder.Lines().Row(1).Kind, qkIncomplete);
  EXPECT_EQ(lQuickorder.Lines().Row(2).Kind, qkUnknown);
  EXPECT_EQ(lQuickorder.Lines().Row(3).Kind, qkOldData);
  EXPECT_FALSE(lQuickorder.PasteText("\r\n\r\n"));
  EXPECT_EQ(lQuickorder.Line(99).PartNo, "");
}

TEST_F(QuickorderTest, IntoCartClearsOnlyWhenTheCallerTookEverything) {
  TQuickorder lQuickorder(&vLookup);
  lQuickorder.AddPartNo("7QX2 214");
  lQuickorder.AddPartNo("KD-1001");
  ASSERT_EQ(lQuickorder.LineCount(), 3);
  EXPECT_FALSE(lQuickorder.IntoCart());  // no caller
  int lCalls = 0;
  lQuickorder.OnIntoCart = [&](TQuickorder*) { return ++lCalls > 1; };
  EXPECT_FALSE(lQuickorder.IntoCart());
  EXPECT_EQ(lQuickorder.LineCount(), 3);
  EXPECT_TRUE(lQuickorder.IntoCart());
  EXPECT_EQ(lQuickorder.LineCount(), 1);
  EXPECT_TRUE(lQuickorder.Line(0).PartNo.isEmpty());
}

}  // namespace
