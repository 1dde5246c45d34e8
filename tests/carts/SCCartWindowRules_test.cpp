// The cart window's rules without widgets: workflow steps and labels, menu
// states, title and help topics, the state box, the project rebate's range,
// a chosen customer in the header, and the totals' texts. Numbers invented.
#include "carts/SCCartWindowRules.h"

#include <gtest/gtest.h>

#include "CartTestSupport.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "customers/CustomerBaseDataController.h"
#include "tests/support/LogCapture.h"

using namespace carttest;

namespace {

// An article with a single price for quantity 1. The price is a text so that a test can also pass
// "R" for a price on request.
std::unique_ptr<TSCPositionArticle> Priced(const char* pNumber, qint32 pPos, qint32 pQty,
                                           const char* pPrice) {
  auto lArticle = Article(*PlainRecord(pNumber), pPos, pQty);
  AddPriceType(lArticle->Prices(), "CPMS", 1, {{1, pPrice}});
  // With no minimum set, no quantity counts as an error; a test that wants such an error sets its
  // own minimum afterwards.
  lArticle->SetMinOrderQty(TAtomarInteger());  // any quantity fits
  return lArticle;
}

// Builds a document of the given type in the given state, named "Halle 7", with positions numbered
// 10, 20 and so on. It works for orders, offers and templates alike, as it uses nothing but their
// common members.
template <class T>
std::unique_ptr<T> Document(TSCCartStateType pState, int pPositions) {
  auto lDocument = MakeSCDocument<T>();
  for (int i = 0; i < pPositions; ++i)
    lDocument->Positions()->Append(Priced("7QX2 214-1KG40-0XB0", 10 * (i + 1), 1, "2.00"));
  lDocument->Header()->State->SetValue(pState);
  lDocument->Name = TAtomarString::Create("Halle 7");
  lDocument->SetDataMode(cdmWork);
  // Last of the steps, since the ones before may mark the document as changed; the tests rely on
  // Modified() showing just what the rule under test did.
  lDocument->SetModified(false);
  return lDocument;
}

// Empty amounts read "auf Anfrage", the others value and currency.
QString PriceText(const TAtomarCurrency& pAmount, const QString& pCurrency) {
  // An amount that was never assigned reads the same as one on request, which is why an empty
  // order's total becomes "auf Anfrage" and not "0.00 EUR".
  if (!pAmount.vAssigned || pAmount.vOnRequest) return QStringLiteral("auf Anfrage");
  return QString::number(pAmount.vValue.ToDouble(), 'f', 2) + QLatin1Char(' ') + pCurrency;
}

}  // namespace

TEST(SCCartWindowRules, WorkflowLabelsButtonsAndBoldSteps) {
  // One state of an order and the view expected for it. Labels and bold flags are counted from 0,
  // the step from 1, so vLabels[2] belongs to step 3.
  struct Case {
    TSCCartStateType vState;
    int vStep;
    std::array<const char*, 4> vLabels;
    bool vBack;
    bool vNext;
    std::array<bool, 4> vBold;
  };
  // A label changes to its finished form once its step is reached, except for the first, which
  // still reads "Zusammenstellen" while the order can go back to it. Going back is possible from
  // the approved state alone, and a sent order offers neither direction nor a bold step.
  const Case kCases[] = {
      {osNew,
       1,
       {"1 Zusammenstellen", "2 Genehmigen", "3 Versenden", "4 Abschließen"},
       false,
       true,
       {false, true, false, false}},
      {osApproved,
       2,
       {"1 Zusammenstellen", "2 Genehmigt", "3 Versenden", "4 Abschließen"},
       true,
       true,
       {true, false, true, false}},
      {osShippingActive,
       3,
       {"1 Zusammengestellt", "2 Genehmigt", "3 Versandt", "4 Abschließen"},
       false,
       true,
       {false, false, true, true}},
      {osSent,
       4,
       {"1 Zusammengestellt", "2 Genehmigt", "3 Versandt", "4 Abgeschlossen"},
       false,
       false,
       {false, false, false, false}},
  };
  for (const Case& c : kCases) {
    auto lOrder = Document<TSCOrder>(c.vState, 1);
    const TSCWorkflowView lView = SCWorkflowView(*lOrder, nullptr);
    EXPECT_EQ(lView.Step, c.vStep);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(lView.Labels[i], QString::fromUtf8(c.vLabels[i])) << c.vStep << " label " << i;
      EXPECT_EQ(lView.Bold[i], c.vBold[i]) << c.vStep << " bold " << i;
    }
    EXPECT_EQ(lView.BackVisible, c.vBack) << c.vStep;
    EXPECT_EQ(lView.NextVisible, c.vNext) << c.vStep;
  }
  // Step 2 needs positions: an empty new order shows no step in bold.
  auto lEmpty = Document<TSCOrder>(osNew, 0);
  // Index 1 is step 2, the one shown in bold for a new order that has a position.
  EXPECT_FALSE(SCWorkflowView(*lEmpty, nullptr).Bold[1]);
  // The texts come from the hook.
  const TSCWorkflowView lEnglish =
      SCWorkflowView(*lEmpty, [](const QString& pKey, const QString&, const QString&) {
        // Answers one key with its own text and the others with "x", so the check below fails if
        // the third label were taken from a different key.
        return pKey == QLatin1String("SHOPPINGCART_Send1") ? QStringLiteral("3 Send") : QStringLiteral("x");
      });
  EXPECT_EQ(lEnglish.Labels[2], "3 Send");
}

TEST(SCCartWindowRules, BackAndNextTargets) {
  // Pairs of the current step and its target, where 0 means that there is none. Step 4 leads
  // nowhere in either direction, and 0 as the current step stays 0.
  const std::array<std::pair<int, int>, 5> kBack = {{{1, 0}, {2, 1}, {3, 2}, {4, 0}, {0, 0}}};
  const std::array<std::pair<int, int>, 5> kNext = {{{1, 2}, {2, 3}, {3, 4}, {4, 0}, {0, 0}}};
  for (auto [lFrom, lTo] : kBack) EXPECT_EQ(SCWorkflowBackStep(lFrom), lTo) << lFrom;
  for (auto [lFrom, lTo] : kNext) EXPECT_EQ(SCWorkflowNextStep(lFrom), lTo) << lFrom;
}

TEST(SCCartWindowRules, SetWorkflowStep) {
  // One attempt to switch a new order to vStep. A refused attempt must leave the order in mode 1,
  // where it began.
  struct Case {
    const char* vWhat;
    int vPositions;
    int vStep;
    // -1: no send; 0: the send fails; otherwise the state the send leaves.
    int vSend;
    bool vAllowed;
    int vModeAfter;
  };
  // After a send the mode follows the state it left and not the step asked for: asking for step 3
  // ends in mode 4 with osSent, but in mode 3 with osShippingActive. Step 4 is accepted even
  // without positions, whereas step 2 needs at least one.
  const Case kCases[] = {
      {"step 2 without positions", 0, 2, -1, false, 1},
      {"step 2 with positions", 1, 2, -1, true, 2},
      {"step 3, send refused", 1, 3, 0, false, 1},
      {"step 3, send done", 1, 3, osSent, true, 4},
      {"step 3, send left it shipping", 1, 3, osShippingActive, true, 3},
      {"step 4 always", 0, 4, -1, true, 4},
      {"step 5 never", 1, 5, -1, false, 1},
  };
  for (const Case& c : kCases) {
    auto lOrder = Document<TSCOrder>(osNew, c.vPositions);
    int lSends = 0;
    // Stays an empty function for the cases without a send, so a rule that called it there would
    // throw instead of passing unnoticed.
    std::function<bool()> lSend;
    if (c.vSend >= 0)
      lSend = [&, c] {
        ++lSends;
        // Changes the order the way a real send would, before the rule reads the state again; a
        // failed send leaves the state alone.
        if (c.vSend > 0) lOrder->Header()->State->SetValue(TSCCartStateType(c.vSend));
        return c.vSend > 0;
      };
    EXPECT_EQ(SCSetWorkflowStep(lOrder.get(), c.vStep, lSend), c.vAllowed) << c.vWhat;
    EXPECT_EQ(lOrder->OrderMode().Value(), c.vModeAfter) << c.vWhat;
    // The send is tried exactly once for step 3, even when it fails, and not at all for the other
    // steps.
    EXPECT_EQ(lSends, c.vStep == 3 ? 1 : 0) << c.vWhat;
  }
  auto lOffer = Document<TSCOffer>(osNew, 1);
  // The steps belong to orders: an offer is refused although it has a position, and so is a null
  // document.
  EXPECT_FALSE(SCSetWorkflowStep(lOffer.get(), 2, nullptr));
  EXPECT_FALSE(SCSetWorkflowStep(nullptr, 1, nullptr));
}

TEST(SCCartWindowRules, MenuStatesAndTitle) {
  // vArchive is both the argument handed to SCMenuStates and the visibility expected back, as the
  // rule passes it through.
  struct Case {
    const char* vWhat;
    TSCCartStateType vState;
    int vPositions;
    bool vArchive;
    bool vPositionCommands;
    bool vQuickorder;
    const char* vTitle;
  };
  // The position commands need an order that can be edited and has positions. The quick order asks
  // for the first alone, since it is a way to fill an empty cart. An approved order is read-only,
  // which the title shows too.
  const Case kCases[] = {
      {"new with positions", osNew, 2, true, true, true, "Bestellung: Halle 7"},
      {"new without positions", osNew, 0, false, false, true, "Bestellung: Halle 7"},
      {"read-only", osApproved, 2, true, false, false, "Bestellung: Halle 7 (nur Lesen)"},
  };
  for (const Case& c : kCases) {
    auto lOrder = Document<TSCOrder>(c.vState, c.vPositions);
    const TSCMenuStates lStates = SCMenuStates(lOrder.get(), c.vArchive);
    EXPECT_EQ(lStates.PositionCommands, c.vPositionCommands) << c.vWhat;
    EXPECT_EQ(lStates.Quickorder, c.vQuickorder) << c.vWhat;
    EXPECT_EQ(lStates.ArchiveVisible, c.vArchive) << c.vWhat;
    EXPECT_EQ(SCWindowTitle(lOrder.get(), nullptr), QString::fromUtf8(c.vTitle)) << c.vWhat;
  }
  // The temporary document lives until the end of the whole statement, so the pointer from get()
  // is valid during the call.
  EXPECT_EQ(SCWindowTitle(Document<TSCOffer>(osNew, 0).get(), nullptr), "Angebot: Halle 7");
  EXPECT_EQ(SCWindowTitle(Document<TSCTemplate>(osNew, 0).get(), nullptr), "Vorlage: Halle 7");
  EXPECT_EQ(SCWindowTitle(nullptr, nullptr), "ERROR");
  // Translates two keys and gives back the default for the rest. The cart's own name is no
  // translated text and must come through unchanged.
  const TLangStringHookFunc lEnglish = [](const QString& pKey, const QString&, const QString& pDefault) {
    if (pKey == QLatin1String("IDSCTYPE_ORDER")) return QStringLiteral("Order");
    if (pKey == QLatin1String("IDSCTYPE_READONLY")) return QStringLiteral("read only");
    return pDefault;
  };
  EXPECT_EQ(SCWindowTitle(Document<TSCOrder>(osSent, 1).get(), lEnglish), "Order: Halle 7 (read only)");
}

TEST(SCCartWindowRules, HelpTopicsOfTheTabs) {
  struct Case {
    TSCDataTab vTab;
    qint32 vType;
    int vTopic;
  };
  // The header tab has a topic for each of the three cart types; the positions and info tabs are
  // checked with one type apiece.
  const Case kCases[] = {{sctHeader, kSCTypeOrder, 3019},
                         {sctHeader, kSCTypeOffer, 3033},
                         {sctHeader, kSCTypeTemplate, 3034},
                         {sctPositions, kSCTypeOffer, 3018},
                         {sctInfo, kSCTypeOrder, 3020}};
  for (const Case& c : kCases)
    EXPECT_EQ(SCTabHelpTopic(c.vTab, c.vType), c.vTopic) << c.vTab << " " << c.vType;
}

TEST(SCCartWindowRules, HintWidthFollowsTheColumn) {
  // A negative column width gives the fixed 400. From 0 upwards the hint is as wide as the column
  // but at least 150: 120 becomes 150, while 320 and 900 stay as they are.
  const std::pair<int, int> kCases[] = {{-1, 400}, {0, 150}, {120, 150}, {150, 150}, {320, 320}, {900, 900}};
  for (auto [lColumn, lWidth] : kCases) EXPECT_EQ(SCHintMaxWidth(lColumn), lWidth) << lColumn;
}

TEST(SCCartWindowRules, StateEntries) {
  // Filled by the calls below with the entry for the document's present state.
  QString lCurrent;
  auto lOrder = Document<TSCOrder>(osDone, 1);
  // The entries depend on the present state: a finished order can go back to sent or be reset, but
  // the earlier states are not offered one by one.
  EXPECT_EQ(SCStateEntries(lOrder.get(), lCurrent),
            (QStringList{"Abgeschickt", "Abgeschlossen", "Rücksetzen auf Neu"}));
  EXPECT_EQ(lCurrent, "Abgeschlossen");
  // The offer's switches hold the reset too; its box stops at osDone.
  auto lOffer = Document<TSCOffer>(osDone, 1);
  EXPECT_EQ(SCStateEntries(lOffer.get(), lCurrent), (QStringList{"Abgeschickt", "Abgeschlossen"}));
  // An offer read without a state is a new one.
  auto lStateless = Document<TSCOffer>(osNone, 1);
  EXPECT_EQ(SCStateEntries(lStateless.get(), lCurrent), (QStringList{"Neu", "Komplett", "Genehmigt"}));
  EXPECT_EQ(lCurrent, "Neu");
  // The call does more than list: it writes osNew into the document that had no state, so later
  // rules see a proper one.
  EXPECT_EQ(lStateless->Header()->State->Value(), osNew);
  // A new order without positions can only stay new.
  auto lEmpty = Document<TSCOrder>(osNew, 0);
  // Without a position the states that lead towards sending are left out, in keeping with the
  // workflow, where step 2 is refused for the same reason.
  EXPECT_EQ(SCStateEntries(lEmpty.get(), lCurrent), QStringList{"Neu"});
  auto lTemplate = Document<TSCTemplate>(osNew, 1);
  // A template has no states to choose from, so its list is empty.
  EXPECT_TRUE(SCStateEntries(lTemplate.get(), lCurrent).isEmpty());
}

TEST(SCCartWindowRules, ChoosingAStateLogsAndMarksTheCartChanged) {
  auto lOrder = Document<TSCOrder>(osDone, 1);
  // Has to exist before the state is changed, because the line is logged during that call.
  TLogCapture lLog;
  // The choice arrives as the text shown in the box, and the reset entry leads to the same osNew
  // as the entry "Neu".
  EXPECT_TRUE(SCApplyStateText(lOrder.get(), QStringLiteral("Rücksetzen auf Neu")));
  EXPECT_EQ(lOrder->Header()->State->Value(), osNew);
  EXPECT_TRUE(lOrder->Modified());
  // Old and new state are looked for separately, which leaves open what the log line has between
  // them.
  EXPECT_TRUE(lLog.Has(QStringLiteral("Abgeschlossen -> "))) << lLog.Lines().join("|").toStdString();
  EXPECT_TRUE(lLog.Has(QStringLiteral(" -> Neu"))) << lLog.Lines().join("|").toStdString();
  // The same state or an unknown text change nothing.
  lOrder->SetModified(false);
  EXPECT_FALSE(SCApplyStateText(lOrder.get(), QStringLiteral("Neu")));
  EXPECT_FALSE(SCApplyStateText(lOrder.get(), QStringLiteral("Unsinn")));
  EXPECT_FALSE(lOrder->Modified());
}

TEST(SCCartWindowRules, ProjectRebateRange) {
  // The range includes 0 and excludes 100: 99.99 is still a rebate, 100.0 is refused, and so is
  // anything below zero.
  const std::pair<double, bool> kCases[] = {{-0.01, false}, {0.0, true},    {5.0, true},
                                            {99.99, true},  {100.0, false}, {150.0, false}};
  for (auto [lValue, lValid] : kCases) EXPECT_EQ(SCProjectRebateValid(lValue), lValid) << lValue;
}

TEST(SCCartWindowRules, ChosenCustomerIntoTheHeader) {
  TLMRCustomerBaseData lBase;
  lBase.Number().SetNumber(QStringLiteral("20417"));
  lBase.Number().SetPriceGroup(QStringLiteral("PG3"));
  lBase.Company().Company1 = QStringLiteral("Beispiel Förderanlagen KG");
  lBase.DeliveryAddress().Company1 = QStringLiteral("Beispiel Förderanlagen, Tor 2");
  lBase.Contact().Lastname = QStringLiteral("Roth");
  lBase.KorvaneContact().Contact = QStringLiteral("Herr Adler");

  auto lTemplate = Document<TSCTemplate>(osNew, 0);
  // A template takes over the customer's number and price group and is marked as changed by it.
  SCApplyCustomer(lTemplate.get(), lBase);
  EXPECT_EQ(lTemplate->Header()->CustomerNumber.vValue, "20417");
  EXPECT_EQ(lTemplate->Header()->CustomerPriceGroup.vValue, "PG3");
  EXPECT_TRUE(lTemplate->Modified());

  auto lOrder = Document<TSCOrder>(osNew, 0);
  // An older contact is there beforehand, to show that the chosen customer's contact replaces it
  // and does not merely fill a gap.
  lOrder->OrderHeader()->CustomerContact.Lastname = QStringLiteral("Alt");
  SCApplyCustomer(lOrder.get(), lBase);
  TSCOrderHeader* lHeader = lOrder->OrderHeader();
  EXPECT_EQ(lHeader->CustomerNumber.vValue, "20417");
  // An order takes over more than the template check covers: company and delivery address stay
  // apart, each from its own part of the customer data, and both contacts come along.
  EXPECT_EQ(lHeader->CompanyAddress.Company1, "Beispiel Förderanlagen KG");
  EXPECT_EQ(lHeader->DeliveryAddress.Company1, "Beispiel Förderanlagen, Tor 2");
  EXPECT_EQ(lHeader->CustomerContact.Lastname, "Roth");
  EXPECT_EQ(lHeader->KorvaneContact.Contact, "Herr Adler");
}

TEST(SCCartWindowRules, TotalsOfAnEmptyOrder) {
  auto lOrder = Document<TSCOrder>(osNew, 0);
  TSCTotalsView lView;
  // The null hook is allowed and leaves the German default texts. The price formatter is required,
  // as the last check of this test shows.
  ASSERT_TRUE(SCTotalsView(lOrder.get(), 0, PriceText, nullptr, lView));
  EXPECT_EQ(lView.PosCount, "0 Positionen");
  EXPECT_EQ(lView.PriceComplete, "auf Anfrage");
  EXPECT_FALSE(lView.PosCountWithInfoVisible);
  EXPECT_FALSE(lView.PosCountWithErrorsVisible);
  EXPECT_FALSE(lView.RawMaterialVisible);
  EXPECT_FALSE(lView.Expanded);
  EXPECT_TRUE(lView.PriceSubTotal.isEmpty());
  // Without a document or without a formatter there is nothing to show, which the result reports
  // as false.
  EXPECT_FALSE(SCTotalsView(nullptr, 0, PriceText, nullptr, lView));
  EXPECT_FALSE(SCTotalsView(lOrder.get(), 0, nullptr, nullptr, lView));
}

TEST(SCCartWindowRules, TotalsOfPricedPositions) {
  // One cart, given by the prices of its positions, with the settings and the rebate in percent.
  // An empty vSubTotal means that no subtotal is shown.
  struct Case {
    const char* vWhat;
    std::vector<const char*> vPrices;
    TSCCartSettings vSettings;
    const char* vRebate;
    const char* vTotal;
    const char* vSubTotal;
    const char* vCount;
    bool vOnRequest;
  };
  const Case kCases[] = {
      {"one position", {"4.00"}, 0, "0", "4.00 EUR", "", "1 Position", false},
      // A cart that costs nothing shows its 0.00.
      {"free of charge", {"0.00", "0.00"}, 0, "0", "0.00 EUR", "", "2 Positionen", false},
      {"with project rebate",
       {"40.00", "60.00"},
       csAllowProjectRebates,
       "10",
       "90.00 EUR",
       "100.00 EUR",
       "2 Positionen",
       false},
      // One price on request makes the total unknown; the subtotal is that
      // of the priced positions, with its footnote.
      {"one on request",
       {"10.00", "R"},
       csAllowProjectRebates,
       "0",
       "auf Anfrage",
       "10.00 EUR",
       "2 Positionen",
       true},
  };
  for (const Case& c : kCases) {
    auto lOrder = Document<TSCOrder>(osNew, 0);
    int lNumber = 10;
    for (const char* lPrice : c.vPrices)
      lOrder->Positions()->Append(Priced("7QX9 101-0AA00", lNumber += 10, 1, lPrice));
    lOrder->Header()->ProjectRebate = Amount(c.vRebate);
    TSCTotalsView lView;
    ASSERT_TRUE(SCTotalsView(lOrder.get(), c.vSettings, PriceText, nullptr, lView)) << c.vWhat;
    EXPECT_EQ(lView.PriceComplete, QString::fromUtf8(c.vTotal)) << c.vWhat;
    EXPECT_EQ(lView.PriceSubTotal, QString::fromUtf8(c.vSubTotal)) << c.vWhat;
    // The setting opens the expanded view, not the rebate: in the last case the rebate is 0 and
    // the view is expanded all the same.
    EXPECT_EQ(lView.Expanded, c.vSettings == csAllowProjectRebates) << c.vWhat;
    // With the setting on, a text for the rebate is there even if it is 0; without the setting it
    // stays empty.
    EXPECT_EQ(lView.ProjectRebate.isEmpty(), c.vSettings == 0) << c.vWhat;
    EXPECT_EQ(lView.PosCount, QString::fromUtf8(c.vCount)) << c.vWhat;
    EXPECT_EQ(lView.PriceOnRequest, c.vOnRequest) << c.vWhat;
  }
}

TEST(SCCartWindowRules, TotalsRawMaterialAndCountsWithMessages) {
  auto lOrder = Document<TSCOrder>(osNew, 0);
  auto lMetal = Priced("7QX5 100-2MC00", 10, 2, "20.00");
  // The surcharge counts per piece: 2 pieces at 1.50 make the 3.00 expected below, and the second
  // article adds 1 x 0.00.
  AddPriceType(lMetal->Prices(), "MS", 1, {{1, "1.50"}});
  lOrder->Positions()->Append(std::move(lMetal));
  auto lZero = Priced("7QX5 100-2MC10", 20, 1, "20.00");
  AddPriceType(lZero->Prices(), "MS", 1, {{1, "0.00"}});
  lOrder->Positions()->Append(std::move(lZero));
  TSCTotalsView lView;
  ASSERT_TRUE(SCTotalsView(lOrder.get(), 0, PriceText, nullptr, lView));
  EXPECT_TRUE(lView.RawMaterialVisible);
  EXPECT_EQ(lView.RawMaterial, "enthält 3.00 EUR Rohstoffzuschläge");
  EXPECT_FALSE(lView.RawMaterialOnRequest);

  auto lNoSurcharge = Document<TSCOrder>(osNew, 0);
  auto lOnlyZero = Priced("7QX5 100-2MC10", 20, 1, "20.00");
  AddPriceType(lOnlyZero->Prices(), "MS", 1, {{1, "0.00"}});
  lNoSurcharge->Positions()->Append(std::move(lOnlyZero));
  // lView still holds the surcharge text of the first order, so this call also shows that old
  // values are cleared and not left standing.
  ASSERT_TRUE(SCTotalsView(lNoSurcharge.get(), 0, PriceText, nullptr, lView));
  // A surcharge of 0.00 is no reason to show the line, although the article does have that price
  // type.
  EXPECT_FALSE(lView.RawMaterialVisible);
  EXPECT_TRUE(lView.RawMaterial.isEmpty());
}

TEST(SCCartWindowRules, TotalsCountPositionsWithInformationAndErrors) {
  auto lOrder = Document<TSCOrder>(osNew, 0);
  // The requested date cannot be kept: information.
  auto lLate = Priced("7QX4 120-3CA10", 20, 1, "5.00");
  // Fixes the day the delivery is worked out from, so the result does not depend on when the test
  // runs. The date wished for is the day after, too soon for this article.
  lLate->DeliveryClass().SetNowFunc([] { return Day(2030, 6, 3); });
  lLate->SetReqDeliveryDate(TAtomarDateTime::Create(Day(2030, 6, 4)));
  lOrder->Positions()->Append(std::move(lLate));
  TSCTotalsView lView;
  ASSERT_TRUE(SCTotalsView(lOrder.get(), 0, PriceText, nullptr, lView));
  EXPECT_EQ(lView.PosCountWithInfo, "1 Position mit Hinweisen");
  EXPECT_TRUE(lView.PosCountWithInfoVisible);
  // Added to the same order, so the final count of 3 is made up of the late article and these two.
  EXPECT_FALSE(lView.PosCountWithErrorsVisible);
  // Two quantities that are no multiple of the minimum: errors.
  for (qint32 lNumber : {30, 40}) {
    auto lOdd = Priced("7QX4 120-3CA20", lNumber, 3, "5.00");
    // Sets the minimum again after Priced() has removed it: 3 pieces are no multiple of 5.
    lOdd->SetMinOrderQty(TAtomarInteger::Create(5));
    lOrder->Positions()->Append(std::move(lOdd));
  }
  ASSERT_TRUE(SCTotalsView(lOrder.get(), 0, PriceText, nullptr, lView));
  EXPECT_EQ(lView.PosCountWithErrors, "2 Positionen mit Fehlern");
  EXPECT_TRUE(lView.PosCountWithErrorsVisible);
  // Positions with messages are still part of the full count; the count with errors is a share of
  // it and not an addition.
  EXPECT_EQ(lView.PosCount, "3 Positionen");
}
