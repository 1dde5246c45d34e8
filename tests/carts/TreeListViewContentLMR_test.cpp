/*
 * Checks the text grid of a cart through one fixture: a small position tree with known prices is
 * read cell by cell, edited, and then put into error and information states. Reading turns a
 * position and a content key into text, while editing runs the same key through a validation that
 * returns a message or an empty string before anything is written. Messages, display states and
 * pictures all follow from the quantity, catalogue release, part number type and delivery date
 * that the tests change directly on the positions. The tests depend on the numbers, quantities and
 * prices built in SetUp, so a change there shifts many expectations.
 */
#include "carts/TreeListViewContentLMR.h"

#include <gtest/gtest.h>

#include "CartTestSupport.h"
#include "articles/LMRCountryCurrencyController.h"
#include "carts/SCPositionList.h"
#include "catalog/grid/DataViewFormatter.h"

using namespace carttest;

namespace {

// A cart in euros shown in US dollars at two dollars to the euro, with a
// plain article, a metal article and a classified article at the top and
// a group holding one more plain article.
class TreeListViewContentTest : public ::testing::Test {
 protected:
  // The currencies come first, and the tree is built afterwards from records that carry euro
  // prices. Articles are numbered 10, 20, 30 and, inside the group, 40; validation, sorting and
  // row parity are all tested against these numbers.
  void SetUp() override {
    ASSERT_TRUE(vCurrencies.AddCurrency("EUR", 978, "€", 1, 1, ""));
    ASSERT_TRUE(vCurrencies.AddCurrency("USD", 840, "$", 2, 2, ""));
    vCurrencies.SetDatabaseCurrency("EUR");
    vCurrencies.AddAllowedCurrency("USD");
    ASSERT_TRUE(vCurrencies.SetShownCurrency("USD"));
    vRoot = vHooks.MakeRoot();

    auto lPlainRecord = PlainRecord();
    // This price type supplies the metal-inclusive customer price. Key 133 shows it as 0.50 x 2 =
    // 1,00 $, and key 134 multiplies it by the quantity.
    AddPriceType(lPlainRecord->Sales().PriceTypes(), "CPMS", 1, {{1, "0.5000"}});
    auto lPlain = Article(*lPlainRecord, 10, 5);
    // Two manual rebates feed keys 135 and 136. Key 137 combines them one after the other, which
    // gives 14.5 and not the plain sum of 15.
    TLMRConditionData lCondition;
    lCondition.MANUAL = true;
    lCondition.Condition1 = TAtomarFloat::Create(10.0);
    lCondition.Condition2 = TAtomarFloat::Create(5.0);
    lPlain->SetManualCondition(lCondition);
    lPlain->SetCustomerText(TAtomarString::Create("Schrank 2"));
    lPlain->SetFreeText(TAtomarString::Create("Ersatzteil"));
    lPlain->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2031, 4, 7)));
    // The raw pointer has to be taken before the move, because lPlain is empty afterwards and the
    // tree owns the article. The same pattern holds for the other articles.
    vPlain = lPlain.get();
    vRoot->Append(std::move(lPlain));
    auto lMetal = Article(*MetalRecord(), 20, 5);
    vMetal = lMetal.get();
    vRoot->Append(std::move(lMetal));
    auto lClassified = Article(*ClassifiedRecord(), 30, 5);
    vClassified = lClassified.get();
    vRoot->Append(std::move(lClassified));

    vGroup = vRoot->CreatePositionGroup("Schaltschrank");
    ASSERT_NE(vGroup, nullptr);
    // It shares the record of the plain article but gets no manual condition. With 10 pieces at
    // 0.50 EUR it is the whole total of the group.
    auto lInGroup = Article(*lPlainRecord, 40, 10);
    vInGroup = lInGroup.get();
    vGroup->Append(std::move(lInGroup));
  }

  QString Cell(TSCPosition* pPosition, int pKey) { return vContent.GetContentText(pPosition, pKey); }

  TRootHooks vHooks;
  TLMRCountryCurrencyController vCurrencies;
  // The lookup hands back the default it is given, so the expected texts rest on built-in formats
  // and not on any user setting.
  TDataViewFormatter vFormatter{
      [](const QString&, const QString&, const QString& pDefault) { return pDefault; }};
  // It receives the addresses of the formatter and the currency controller, so both must stay
  // declared above it: members are built in this order and destroyed in reverse.
  tTreeListViewContentLMR vContent{&vFormatter, &vCurrencies};
  // Declared after vHooks, so the tree is destroyed while the hooks that made it still exist. The
  // plain pointers below only refer into this tree and never own anything.
  std::unique_ptr<TSCPositionGroup> vRoot;
  TSCPositionArticle* vPlain = nullptr;
  TSCPositionArticle* vMetal = nullptr;
  TSCPositionArticle* vClassified = nullptr;
  TSCPositionGroup* vGroup = nullptr;
  TSCPositionArticle* vInGroup = nullptr;
};

TEST_F(TreeListViewContentTest, EveryKeyOfAnArticleInTheShownCurrency) {
  struct Case {
    int key;
    const char* expected;
  };
  // The plain article: 5 pieces, 25.00 EUR per 100 listed, customer price
  // 0.3333 EUR, metal-inclusive customer price 0.50 EUR, rebates 10 and 5.
  const Case kCases[] = {
      {101, "10"},
      {102, "7QX2 214-1KG40-0XB0"},
      {103, "5"},
      {104, "7QX2 214-1KG40-0XB0"},
      {105, ""},
      {106, "4011111222233"},
      {107, "K-100"},
      {108, "SYN-7"},
      {109, "100"},
      {110, "Stück"},
      {111, "100 Stück"},
      {112, "07.04.2031"},
      {113, "5 Tage"},
      {114, "5"},
      {115, "GCK1"},
      {116, "P42"},
      {117, "HQ1"},
      {118, "L1"},
      {119, "FG7"},
      {120, "X"},
      {121, "01.03.2012"},
      {122, "0,250 KG"},
      {123, "N"},
      {124, "AL-9"},
      {125, "85365080"},
      {126, "Schütz 3-polig"},
      {127, "Schrank 2"},
      {128, "Ersatzteil"},
      // 25.00 EUR listed per 100, doubled.
      {130, "50,00 $"},
      // 0.3333 EUR doubled and rounded.
      {131, "0,67 $"},
      // No metal surcharge type: no price at all, not "on request".
      {132, ""},
      {133, "1,00 $"},
      // 5 x 0.50 EUR, doubled.
      {134, "5,00 $"},
      {135, "10,000 %"},
      {136, "5,000 %"},
      // 100 - 90 x 95 / 100.
      {137, "14,500 %"},
      {138, ""},
      {901, ""},
      {902, ""},
  };
  // The key is streamed into the failure text because all rows share this one line. The UTF-8
  // conversion is needed for the umlauts in the expected texts.
  for (const Case& k : kCases) EXPECT_EQ(Cell(vPlain, k.key), QString::fromUtf8(k.expected)) << k.key;
  // Key 129 is compared with the position's own description, so its wording can change without
  // touching the table. The next check still makes sure that the article text appears in it.
  EXPECT_EQ(Cell(vPlain, 129), vPlain->GetPosContentDescription(0));
  EXPECT_TRUE(Cell(vPlain, 129).contains("Schütz 3-polig"));
}

TEST_F(TreeListViewContentTest, MetalLogicAndNetPricesShowNettoForEveryRebate) {
  for (int lKey : {135, 136, 137}) EXPECT_EQ(Cell(vMetal, lKey), "netto") << lKey;
  // A net price for this number: no rebate on top.
  TLMRConditionData lNet;
  lNet.MANUAL = true;
  // The condition names the same part number as the plain article, so the net price applies to it.
  // All three rebate cells then switch from figures to the word "netto".
  lNet.PartNo = TAtomarString::Create("7QX2 214-1KG40-0XB0");
  lNet.NetPrice = Amount("0.20");
  vPlain->SetManualCondition(lNet);
  for (int lKey : {135, 136, 137}) EXPECT_EQ(Cell(vPlain, lKey), "netto") << lKey;
  // Without any condition the rebates stay empty.
  vPlain->SetManualCondition(TLMRConditionData());
  // The empty condition replaces the whole earlier one, so neither the net price nor the rebates
  // of 10 and 5 from SetUp may remain.
  for (int lKey : {135, 136, 137}) EXPECT_EQ(Cell(vPlain, lKey), "") << lKey;
}

// Key 104 stops at the "-Z" and key 105 lists the options joined by a plus sign, whereas key 102
// shows number and options as the part number object composes them.
TEST_F(TreeListViewContentTest, ClassifiedArticleSplitsNumberAndOptions) {
  EXPECT_EQ(Cell(vClassified, 104), "7QX7 300-0CL00-Z");
  EXPECT_EQ(Cell(vClassified, 105), "A01+C12");
  EXPECT_EQ(Cell(vClassified, 102), vClassified->PartNo().GetCompleteNumber());
  EXPECT_EQ(Cell(vClassified, 101), "30");
}

TEST_F(TreeListViewContentTest, GroupKeysAndTheExpandedRule) {
  // The group shows the number of the article inside it, 40, as it has none while it is empty.
  EXPECT_EQ(Cell(vGroup, 101), "40");
  EXPECT_EQ(Cell(vGroup, 901), "Schaltschrank");
  EXPECT_EQ(Cell(vGroup, 129), vGroup->GetPosContentDescription(0));
  // 10 x 0.50 EUR, doubled.
  EXPECT_EQ(Cell(vGroup, 134), "10,00 $");
  EXPECT_EQ(Cell(vGroup, 902), "");
  // Keys that describe an article give an empty text on a group and do not borrow values from its
  // children.
  for (int lKey : {102, 103, 104, 130, 137}) EXPECT_EQ(Cell(vGroup, lKey), "") << lKey;

  // Both row types use the total here, so the only thing that varies is the last argument of
  // GetFieldText, the expanded state. An expanded group hides its total unless the field asks for
  // it, since the children then show their own.
  tTreeListField lPrice;
  lPrice.vContentKeyArticle = 134;
  lPrice.vContentKeyGroup = 134;
  lPrice.vContentGroupShowExp = false;
  EXPECT_EQ(vContent.GetFieldText(vGroup, lPrice, false), "10,00 $");
  EXPECT_EQ(vContent.GetFieldText(vGroup, lPrice, true), "");
  lPrice.vContentGroupShowExp = true;
  EXPECT_EQ(vContent.GetFieldText(vGroup, lPrice, true), "10,00 $");
  // Articles show their key whatever the node's state; key 0 shows nothing.
  EXPECT_EQ(vContent.GetFieldText(vInGroup, lPrice, true), "10,00 $");
  lPrice.vContentKeyArticle = 0;
  EXPECT_EQ(vContent.GetFieldText(vInGroup, lPrice, false), "");

  // An empty group has no number; a price on request marks 902.
  TSCPositionGroup* lEmpty = vRoot->CreatePositionGroup("Leer");
  EXPECT_EQ(Cell(lEmpty, 101), "");
  auto lOpenRecord = PlainRecord("7QX9 001-0AA00");
  AddPriceType(lOpenRecord->Sales().PriceTypes(), "CPMS", 1, {{1, "R"}});
  // The "R" entry stands in place of an amount and makes this a price on request. One such article
  // is enough to set 902 on its group, which stayed empty for the group with ordinary prices.
  lEmpty->Append(Article(*lOpenRecord, 50, 1));
  EXPECT_EQ(Cell(lEmpty, 902), "1");
}

// With neither formatter nor currency controller the listed 25.00 EUR is not doubled, and the
// currency appears as its code instead of a sign. A missing surcharge still gives an empty text.
TEST_F(TreeListViewContentTest, PricesWithoutCurrencyControllerStayInTheirCurrency) {
  tTreeListViewContentLMR lRaw(nullptr, nullptr);
  EXPECT_EQ(lRaw.GetContentText(vPlain, 130), "25,00 EUR");
  EXPECT_EQ(lRaw.GetContentText(vPlain, 132), "");
}

TEST_F(TreeListViewContentTest, OnlyNumberQuantityAndGroupNameCanBeEdited) {
  // The range runs past both ends of the keys 101 to 138, so unknown neighbours must be read-only
  // too.
  for (int lKey = 100; lKey <= 140; ++lKey)
    EXPECT_EQ(tTreeListViewContentLMR::IsContentReadOnly(lKey), lKey != 101 && lKey != 103) << lKey;
  // The answer depends on the key alone. An article therefore gets the same answer for 901 and is
  // turned down later, when the value is validated.
  EXPECT_FALSE(tTreeListViewContentLMR::IsContentReadOnly(901));
  EXPECT_TRUE(tTreeListViewContentLMR::IsContentReadOnly(902));
}

TEST_F(TreeListViewContentTest, ValidateContentValue) {
  // A second group is needed for the duplicate name case. It is entered there as "reserve", so the
  // comparison has to ignore case.
  vRoot->CreatePositionGroup("Reserve");
  struct Case {
    const char* label;
    int target;  // 0 the plain article, 1 the group
    int key;
    const char* text;
    const char* expected;
  };
  // Each bad value breaks one rule where possible: 10005 is a multiple of 5 and fails only on the
  // range, while 7 is in range and fails only on the multiple. A position may keep its own number
  // or name, but numbers are compared across the whole tree, so 40 inside the group also blocks
  // the plain article.
  const Case kCases[] = {
      {"own number", 0, 101, "10", ""},
      {"free number", 0, 101, "15", ""},
      {"no number", 0, 101, "1a", "Keine gültige Positionsnummer!"},
      {"empty number", 0, 101, "", "Keine gültige Positionsnummer!"},
      {"below range", 0, 101, "0", "Die Positionsnummer muß zwischen 1 und 99999 liegen!"},
      {"above range", 0, 101, "100000", "Die Positionsnummer muß zwischen 1 und 99999 liegen!"},
      {"number of another row", 0, 101, "20", "Diese Positionsnummer existiert schon!"},
      {"number inside a group", 0, 101, "40", "Diese Positionsnummer existiert schon!"},
      {"multiple of the minimum", 0, 103, "15", ""},
      {"quantity no number", 0, 103, "viele", "Die Menge muss eine Zahl sein!"},
      {"quantity zero", 0, 103, "0", "Die Bestellmenge muß zwischen 1 und 10000 liegen!"},
      {"quantity too large", 0, 103, "10005", "Die Bestellmenge muß zwischen 1 und 10000 liegen!"},
      {"not a multiple", 0, 103, "7",
       "Die Menge muss immer ein Vielfaches der Mindestbestellmenge (5) sein!"},
      {"group quantity", 1, 103, "1", "Die Menge einer Gruppe muss immer 1 sein!"},
      {"name of an article", 0, 901, "Neu",
       "Die Position ist keine Gruppe, der Gruppenname kann daher nicht geändert werden."},
      {"new name", 1, 901, "Verteiler", ""},
      {"own name in other case", 1, 901, "SCHALTSCHRANK", ""},
      {"empty name", 1, 901, "  ", "Der Gruppenname darf nicht leer sein"},
      {"name of another group", 1, 901, "reserve", "Der Gruppenname muß eindeutig sein."},
      {"other key", 0, 104, "anything", ""},
  };
  for (const Case& k : kCases) {
    // The cast gives both branches a common type; pointers to an article and to a group do not
    // convert to each other.
    TSCPosition* lTarget = k.target == 0 ? static_cast<TSCPosition*>(vPlain) : vGroup;
    EXPECT_EQ(vContent.ValidateContentValue(lTarget, k.key, QString::fromUtf8(k.text)),
              QString::fromUtf8(k.expected))
        << k.label;
  }
  // Without a minimum order quantity every quantity in range goes.
  vPlain->SetMinOrderQty(TAtomarInteger::Create(0));
  // The same 7 was refused above with a minimum of 5, so zero must switch the multiple check off.
  EXPECT_EQ(vContent.ValidateContentValue(vPlain, 103, "7"), "");
}

TEST_F(TreeListViewContentTest, SetContentValueWritesOnlyWhatTheChecksAccept) {
  const int lModified = vHooks.vModifiedCalls;
  // Starts as true so that the check below proves a refused call resets the flag.
  bool lResorted = true;
  EXPECT_FALSE(vContent.SetContentValue(vPlain, 103, "7", lResorted));
  EXPECT_FALSE(lResorted);
  EXPECT_EQ(vPlain->PosQty(), 5);
  // A refused edit must leave both the quantity and the modified counter alone, otherwise the cart
  // would count as changed without a change.
  EXPECT_EQ(vHooks.vModifiedCalls, lModified);
  EXPECT_FALSE(vContent.SetContentValue(vPlain, 101, "20", lResorted));
  EXPECT_EQ(vPlain->PosNumber(), 10);

  EXPECT_TRUE(vContent.SetContentValue(vPlain, 103, "15", lResorted));
  EXPECT_FALSE(lResorted);
  EXPECT_EQ(vPlain->PosQty(), 15);
  EXPECT_GT(vHooks.vModifiedCalls, lModified);

  // A new number sorts the row behind the metal and classified articles.
  EXPECT_TRUE(vContent.SetContentValue(vPlain, 101, "35", lResorted));
  EXPECT_TRUE(lResorted);
  EXPECT_EQ(vPlain->PosNumber(), 35);
  // The order is now 20, 30, 35 and then the group, which sorts by its child's number 40. The
  // index counts from zero, hence 2.
  EXPECT_EQ(vRoot->IndexOfChild(vPlain), 2);

  // The blanks around the name are trimmed before it is stored.
  EXPECT_TRUE(vContent.SetContentValue(vGroup, 901, " Verteiler ", lResorted));
  EXPECT_EQ(vGroup->Name(), "Verteiler");
  EXPECT_FALSE(vContent.SetContentValue(vGroup, 103, "1", lResorted));
  // Validation has no objection to key 104, yet writing it fails. An empty validation message
  // alone does not mean that a key can be edited.
  EXPECT_FALSE(vContent.SetContentValue(vPlain, 104, "7QX0", lResorted));
}

TEST_F(TreeListViewContentTest, MessagesAndHintFollowTheSpecialStates) {
  // 104: 7 is no multiple of 5; 105: another catalogue release.
  vHooks.vCatID = "REL-B";
  // Setting the quantity directly goes around the checks of SetContentValue, which would refuse 7.
  // The tests need this to reach the error state.
  vPlain->SetPosQty(7);
  QString lErrors, lInfos;
  vContent.GetPositionMessages(vPlain, lErrors, lInfos);
  EXPECT_EQ(lErrors, "Die Bestellmenge ist kein Vielfaches der Mindestbestellmenge!");
  EXPECT_EQ(lInfos, "Der Artikelpreis ist eventuell nicht aktuell.");
  // The hint puts errors before information, each under its own heading, with a blank line between
  // the two. If one part is empty, its heading goes as well, as the later checks show.
  EXPECT_EQ(vContent.GetPositionHint(vPlain),
            "Fehler:\r\nDie Bestellmenge ist kein Vielfaches der Mindestbestellmenge!\r\n\r\n"
            "Information:\r\nDer Artikelpreis ist eventuell nicht aktuell.");

  // 101 and 102 from the number's type, 103 from a date that cannot be met.
  vPlain->SetPosQty(5);
  vHooks.vCatID = "REL-A";
  vPlain->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2001, 1, 2)));
  vPlain->SetPartNoType(lmrPartNoCustomerArticle);
  vContent.GetPositionMessages(vPlain, lErrors, lInfos);
  // The strings still held the previous messages, so an empty result shows that each call
  // overwrites them and does not append.
  EXPECT_EQ(lErrors, "");
  EXPECT_EQ(lInfos,
            "Der Artikel ist ein Kundenartikel.\r\nDer Wunschliefertermin kann nicht eingehalten werden!");
  EXPECT_EQ(vContent.GetPositionHint(vPlain),
            "Information:\r\nDer Artikel ist ein Kundenartikel.\r\n"
            "Der Wunschliefertermin kann nicht eingehalten werden!");

  vPlain->SetPartNoType(lmrPartNoUnknown);
  vPlain->SetReqDeliveryDate(TAtomarDateTime());
  vContent.GetPositionMessages(vPlain, lErrors, lInfos);
  EXPECT_EQ(lErrors, "Unbekannter Artikel!");
  EXPECT_EQ(lInfos, "");
  EXPECT_EQ(vContent.GetPositionHint(vPlain), "Fehler:\r\nUnbekannter Artikel!");

  EXPECT_EQ(vContent.GetPositionHint(vMetal), "");
}

TEST_F(TreeListViewContentTest, DisplayStateByMappingAndStatePictures) {
  tTreeListField lField;
  lField.vFontState = tlfsBold;
  // Captures the field by reference and appends to it, so the order of the calls below is the
  // order in which the mappings are tried.
  auto lMap = [&lField](int pType, int pState, tTreeListDisplaySpecialState pDisplay) {
    auto lMapping = std::make_unique<tTreeListSpecialStateMapping>();
    lMapping->vType = pType;
    lMapping->vPositionSpecialState = pState;
    lMapping->vDisplaySpecialState = pDisplay;
    lField.vSpecialStates.push_back(std::move(lMapping));
  };
  // Type 1 stands for articles and type 2 for groups. The group has no mapping for 105, so only
  // 104 can change its display.
  lMap(1, 104, tldsError);
  lMap(1, 105, tldsGreyed);
  lMap(2, 104, tldsWarning);

  EXPECT_EQ(tTreeListViewContentLMR::DisplayState(vPlain, lField), tldsNormal);
  vHooks.vCatID = "REL-B";
  EXPECT_EQ(tTreeListViewContentLMR::DisplayState(vPlain, lField), tldsGreyed);
  // The first mapping that applies wins.
  vPlain->SetPosQty(7);
  EXPECT_EQ(tTreeListViewContentLMR::DisplayState(vPlain, lField), tldsError);
  // The font comes from the field setting and stays bold although the display state is now an
  // error.
  EXPECT_EQ(tTreeListViewContentLMR::FontState(vPlain, lField), tlfsBold);
  // A group is matched by mappings of type 2 only.
  vInGroup->SetPosQty(7);
  EXPECT_EQ(tTreeListViewContentLMR::DisplayState(vGroup, lField), tldsWarning);

  // The group, made empty, sorts first: the articles follow at 1, 2, 3.
  ASSERT_EQ(vRoot->GetPositionByIndex(0), vGroup);
  EXPECT_EQ(tTreeListViewContentLMR::RowKind(vPlain, false), tlrkOdd);
  EXPECT_EQ(tTreeListViewContentLMR::RowKind(vMetal, false), tlrkEven);
  EXPECT_EQ(tTreeListViewContentLMR::RowKind(vClassified, false), tlrkOdd);
  EXPECT_EQ(tTreeListViewContentLMR::RowKind(vInGroup, false), tlrkEven);
  EXPECT_EQ(tTreeListViewContentLMR::RowKind(vGroup, false), tlrkGroup);
  // Selection takes precedence over the group colour.
  EXPECT_EQ(tTreeListViewContentLMR::RowKind(vGroup, true), tlrkSelected);

  // Clears the states again so that the table below sees the base picture of each kind of row.
  vHooks.vCatID = "REL-A";
  vPlain->SetPosQty(5);
  vInGroup->SetPosQty(10);
  struct Case {
    const char* label;
    TSCPosition* position;
    bool expanded;
    bool viewLoaded;
    int expected;
  };
  // The base pictures lie three apart. Information adds one and an error adds two: an article has
  // 6, 7 and 8, a classified article 9, 10 and 11.
  const Case kCases[] = {
      {"collapsed group", vGroup, false, true, 0},
      {"expanded group", vGroup, true, true, 3},
      {"article", vPlain, false, true, 6},
      {"classified", vClassified, false, true, 9},
  };
  for (const Case& k : kCases)
    EXPECT_EQ(tTreeListViewContentLMR::StateImageIndex(k.position, k.expanded, k.viewLoaded), k.expected)
        << k.label;
  vHooks.vCatID = "REL-B";  // information everywhere
  EXPECT_EQ(tTreeListViewContentLMR::StateImageIndex(vPlain, false, true), 7);
  EXPECT_EQ(tTreeListViewContentLMR::StateImageIndex(vClassified, false, true), 10);
  // While the view is not loaded the base picture stays, even though the information state
  // applies.
  EXPECT_EQ(tTreeListViewContentLMR::StateImageIndex(vPlain, false, false), 6);
  vPlain->SetPosQty(7);  // an error wins over information
  EXPECT_EQ(tTreeListViewContentLMR::StateImageIndex(vPlain, false, true), 8);
  vInGroup->SetPosQty(7);
  // An error in the child reaches the group: 3 for expanded plus 2 for the error.
  EXPECT_EQ(tTreeListViewContentLMR::StateImageIndex(vGroup, true, true), 5);
  EXPECT_EQ(tTreeListViewContentLMR::StateImageIndex(vClassified, false, true), 10);
}

TEST_F(TreeListViewContentTest, GroupAndItsOwnChildGiveTheChildOnce) {
  // The group is replaced by its articles, and a position already in the list is skipped. The
  // first occurrence decides the order, so the child comes before the plain article.
  auto lList = tTreeListViewContentLMR::SelectedPositionsFlatList({vInGroup, vGroup, vPlain, vPlain});
  ASSERT_EQ(lList->Count(), 2);
  EXPECT_EQ(lList->Items(0), vInGroup);
  EXPECT_EQ(lList->Items(1), vPlain);
  // The positions still belong to the cart; a list that owned them would delete them a second
  // time.
  EXPECT_FALSE(lList->OwnsObjects());
  EXPECT_EQ(tTreeListViewContentLMR::SelectedPositionsFlatList({})->Count(), 0);
}

}  // namespace
