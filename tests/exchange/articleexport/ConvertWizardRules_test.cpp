// What the export wizard shows, enables and allows for its choices: the
// format step's controls, the options step, the reachable steps, the
// buttons per step and the checks that let a step be left.
#include "exchange/articleexport/ConvertWizardRules.h"

#include <gtest/gtest.h>

namespace {

using namespace convertvalue;

TConvertChoices Datanorm(const QString& pVersion, const QString& pPrice) {
  TConvertChoices c;
  c.ExportFormat = kDatanorm;
  c.DatanormVersion = pVersion;
  c.PriceOptions = pPrice;
  return c;
}

TEST(ConvertWizardRulesTest, FormatStepVisibility) {
  struct Case {
    const char* name;
    TConvertChoices choices;
    // settings, pictures, surcharge box, metal panel, rare earths + price tag,
    // percent, rebate panel, complete rebate list
    std::array<bool, 8> shown;
  };
  // Takes the choices by value and returns the changed copy, so dn5List and the other starting
  // points stay as they are for the rows that follow.
  auto with = [](TConvertChoices c, auto pChange) {
    pChange(c);
    return c;
  };
  const TConvertChoices dn5List = Datanorm(kDatanorm5, kListPrice);
  const TConvertChoices dn5Cust = Datanorm(kDatanorm5, kCustomerPrice);
  const TConvertChoices dn4List = Datanorm(kDatanorm4, kListPrice);
  // The flags do not depend on the first one: with the own format the Datanorm settings are off,
  // yet pictures, metal panel and both rebate flags are on. The surcharge box needs the customer
  // price and the rebate panel the list price; the complete rebate list also goes off when the
  // rebate is by list code or by body.
  const Case kCases[] = {
      {"own format", TConvertChoices(), {false, true, false, true, false, false, true, true}},
      {"DN5 list price", dn5List, {true, true, false, true, false, false, true, true}},
      {"DN5 list price, metal data",
       with(dn5List, [](auto& c) { c.DatanormWithMetalData = true; }),
       {true, true, false, true, true, true, true, true}},
      {"DN5 list price, rebate by list code",
       with(dn5List, [](auto& c) { c.RebateGroup = kRebateListCode; }),
       {true, true, false, true, false, false, true, false}},
      {"DN5 list price, rebate by body",
       with(dn5List, [](auto& c) { c.RebateGroup = kRebateMLFBBody; }),
       {true, true, false, true, false, false, true, false}},
      {"DN5 list price, hidden surcharge box ticked",
       with(dn5List, [](auto& c) { c.CustomerPriceIncludesRawMatPrice = true; }),
       {true, true, false, true, false, false, true, true}},
      {"DN5 customer price", dn5Cust, {true, true, true, true, false, false, false, false}},
      {"DN5 customer price, metal data",
       with(dn5Cust, [](auto& c) { c.DatanormWithMetalData = true; }),
       {true, true, true, true, true, true, false, false}},
      {"DN5 customer price with surcharge, metal data",
       with(dn5Cust,
            [](auto& c) {
              // With the customer price this tick removes the metal panel and the rare earths
              // although metal data is ticked; only the percent choice stays. In the list price
              // row above the same tick changes nothing, as its box is hidden there.
              c.CustomerPriceIncludesRawMatPrice = true;
              c.DatanormWithMetalData = true;
            }),
       {true, true, true, false, false, true, false, false}},
      {"DN4 list price, metal data and pictures",
       with(dn4List,
            [](auto& c) {
              // In version 4 a picture tick does not show the picture control, and metal data does
              // not bring the rare earths; the percent choice still follows the metal data tick.
              c.DatanormWithMetalData = true;
              c.Datanorm5WithImages = true;
            }),
       {true, false, false, false, false, true, true, true}},
      {"DN4 customer price",
       Datanorm(kDatanorm4, kCustomerPrice),
       {true, false, true, false, false, false, false, false}},
  };
  for (const Case& k : kCases) {
    const TConvertWizardView v = ConvertWizardView(k.choices, cstExportFormat, cepIdle);
    // The order has to match the comment in Case, because the arrays are compared by position.
    const std::array<bool, 8> lShown = {
        v.DatanormSettings,    v.Datanorm5WithImages, v.CustomerPriceIncludesRawMatPrice,
        v.MetalDataOptions,    v.RareEarthElements,   v.MetalDataPercent,
        v.DatanormRebateGroup, v.CompleteRebateList};
    EXPECT_EQ(lShown, k.shown) << k.name;
    // The price tag shares the rare earth column of the table, so the two flags must be equal in
    // each row.
    EXPECT_EQ(v.SetPriceTagInMetalData, v.RareEarthElements) << k.name;
  }
}

TEST(ConvertWizardRulesTest, OptionsStepFollowsFormatAndTicks) {
  // The format is left at its default, which is the own format, and the postfix tick at its
  // default, which is off. The checks below count on both.
  TConvertChoices c;
  c.CustomFormatSelection = ctkText;
  c.PrefixEnabled = true;
  c.RebateByCustomerNoEnabled = false;
  c.RebateByCustomerPriceGroupEnabled = true;
  TConvertWizardView v = ConvertWizardView(c, cstOptions, cepIdle);
  EXPECT_TRUE(v.ExportWithArticlePart);
  EXPECT_TRUE(v.ArticleNoExtensions);
  EXPECT_EQ(v.TargetKindItem, ctkText);
  EXPECT_TRUE(v.SettingsButton);
  EXPECT_TRUE(v.PrefixEdit);
  EXPECT_FALSE(v.PostfixEdit);
  EXPECT_FALSE(v.RebateByCustomerNoEdit);
  EXPECT_TRUE(v.RebateByCustomerPriceGroupEdit);

  // The own format takes the item from the user's selection and ignores the version; Datanorm
  // takes it from the version and ignores the selection. So DATANORM with DATANORM_4 and ctkText
  // gives ctkDatanorm4, and the settings button stays off because it goes with the text item
  // alone.
  const struct {
    const char* format;
    const char* version;
    int selection;
    int item;
  } kKinds[] = {{"OWN_FORMAT", "DATANORM_4", ctkAccess, ctkAccess},
                {"OWN_FORMAT", "DATANORM_5", ctkExcel, ctkExcel},
                {"DATANORM", "DATANORM_4", ctkText, ctkDatanorm4},
                {"DATANORM", "DATANORM_5", ctkText, ctkDatanorm5}};
  // c still carries the prefix and rebate ticks from above; only the three fields set here change
  // from row to row.
  for (const auto& k : kKinds) {
    c.ExportFormat = k.format;
    c.DatanormVersion = k.version;
    c.CustomFormatSelection = k.selection;
    v = ConvertWizardView(c, cstOptions, cepIdle);
    EXPECT_EQ(v.TargetKindItem, k.item) << k.format << " " << k.version;
    EXPECT_EQ(v.SettingsButton, k.item == ctkText) << k.format << " " << k.version;
    EXPECT_EQ(v.ArticleNoExtensions, c.OwnFormat());
    EXPECT_EQ(v.ExportWithArticlePart, c.OwnFormat());
  }
}

TEST(ConvertWizardRulesTest, MayGoNextPerStep) {
  // Starts from default choices each time. They mean the own format and a choice by price group
  // with none ticked, which is why some rows change nothing.
  auto with = [](auto pChange) {
    TConvertChoices c;
    pChange(c);
    return c;
  };
  // A step's check looks only at what that step asks for. The complete options row has no article
  // choice and no field selected and still passes, and the format and progress steps pass with
  // plain defaults.
  const struct {
    const char* name;
    TConvertChoices choices;
    int page;
    bool allowed;
  } kCases[] = {
      {"price groups, none ticked", with([](auto&) {}), cstArticleChoice, false},
      {"price groups, only (Ohne)", with([](auto& c) { c.PriceGroups = "(Ohne)"; }), cstArticleChoice, true},
      {"list codes ticked", with([](auto& c) {
         c.ArticleChoice = cacListCode;
         c.ListCodes = "L1";
       }),
       cstArticleChoice, true},
      {"list codes, price groups ticked instead", with([](auto& c) {
         // Only the list that belongs to the current article choice counts, so groups ticked under
         // another choice do not let the step be left.
         c.ArticleChoice = cacListCode;
         c.PriceGroups = "K21";
       }),
       cstArticleChoice, false},
      {"product groups, none", with([](auto& c) { c.ArticleChoice = cacProductGroup; }), cstArticleChoice,
       false},
      {"file without name", with([](auto& c) { c.ArticleChoice = cacFile; }), cstArticleChoice, false},
      {"file with name", with([](auto& c) {
         c.ArticleChoice = cacFile;
         c.ImportFileName = "/tmp/n.txt";
       }),
       cstArticleChoice, true},
      {"complete", with([](auto& c) { c.ArticleChoice = cacComplete; }), cstArticleChoice, true},
      {"net conditions", with([](auto& c) { c.ArticleChoice = cacWithNetConditions; }), cstArticleChoice,
       true},
      {"customer numbers", with([](auto& c) { c.ArticleChoice = cacWithCustArticleNo; }), cstArticleChoice,
       true},
      {"format step", with([](auto&) {}), cstExportFormat, true},
      {"own format, no field", with([](auto&) {}), cstExportColumns, false},
      {"own format, a field", with([](auto& c) { c.SelectedFields = "MLFB"; }), cstExportColumns, true},
      {"Datanorm, no field", with([](auto& c) { c.ExportFormat = kDatanorm; }), cstExportColumns, true},
      {"options without target", with([](auto& c) { c.ExportCurrency = "EUR"; }), cstOptions, false},
      {"options without currency", with([](auto& c) { c.ExportTargetFileName = "/tmp/a.mdb"; }), cstOptions,
       false},
      {"options complete", with([](auto& c) {
         // Currency and target are both needed: the two rows above give one of them each and are
         // refused.
         c.ExportCurrency = "EUR";
         c.ExportTargetFileName = "/tmp/a.mdb";
       }),
       cstOptions, true},
      {"progress step", with([](auto&) {}), cstExportProgress, true},
  };
  for (const auto& k : kCases) EXPECT_EQ(ConvertCanGotoNextPage(k.choices, k.page), k.allowed) << k.name;
}

TEST(ConvertWizardRulesTest, StepEnabling) {
  TConvertChoices c;
  c.ArticleChoice = cacComplete;
  // "Komplettexport" enables the next step at once.
  TConvertWizardView v = ConvertWizardView(c, cstArticleChoice, cepIdle);
  // The array is indexed by the cst step constants. The current step is enabled, and the one after
  // it only because the current step may be left.
  EXPECT_EQ(v.StepEnabled, (std::array<bool, 5>{true, true, false, false, false}));
  EXPECT_TRUE(v.NextEnabled);
  // Price groups with none ticked keep it off.
  c.ArticleChoice = cacPriceGroup;
  v = ConvertWizardView(c, cstArticleChoice, cepIdle);
  EXPECT_EQ(v.StepEnabled, (std::array<bool, 5>{true, false, false, false, false}));
  EXPECT_FALSE(v.NextEnabled);
  c.PriceGroups = "K21";
  // Own format on the format step: the field step is next.
  v = ConvertWizardView(c, cstExportFormat, cepIdle);
  EXPECT_EQ(v.StepVisible, (std::array<bool, 5>{true, true, true, true, true}));
  // The earlier step stays open for going back. The field step is open because the format step has
  // no condition of its own, and the steps after it are off although they are visible.
  EXPECT_EQ(v.StepEnabled, (std::array<bool, 5>{true, true, true, false, false}));
  // Datanorm hides the field step, and the options follow the format step.
  c.ExportFormat = kDatanorm;
  v = ConvertWizardView(c, cstExportFormat, cepIdle);
  // A hidden step keeps its index: entry 2 goes off and the options stay at cstOptions. Adding one
  // to a step number would land on the hidden step, so the way on and back goes through
  // ConvertNextStep and ConvertPriorStep.
  EXPECT_EQ(v.StepVisible, (std::array<bool, 5>{true, true, false, true, true}));
  EXPECT_TRUE(v.StepEnabled[cstOptions]);
  EXPECT_FALSE(v.StepEnabled[cstExportProgress]);
  EXPECT_EQ(ConvertNextStep(c, cstExportFormat), cstOptions);
  EXPECT_EQ(ConvertPriorStep(c, cstOptions), cstExportFormat);
  // The progress step is reached only from the options, once they are set.
  v = ConvertWizardView(c, cstOptions, cepIdle);
  // Target and currency are still empty here, so the options may not be left yet.
  EXPECT_FALSE(v.StepEnabled[cstExportProgress]);
  c.ExportCurrency = "EUR";
  c.ExportTargetFileName = "/tmp/dn/DATANORM.001";
  v = ConvertWizardView(c, cstOptions, cepIdle);
  EXPECT_TRUE(v.StepEnabled[cstExportProgress]);
  EXPECT_TRUE(v.StartEnabled);
  // While and after the export no other step can be reached.
  for (TConvertExportPhase p : {cepRunning, cepEnded}) {
    // c is complete at this point, so the choices alone would not lock the other steps; the phase
    // does.
    v = ConvertWizardView(c, cstExportProgress, p);
    EXPECT_EQ(v.StepEnabled, (std::array<bool, 5>{false, false, false, false, true}));
  }
  // The hook decides, not the rule, when one is given.
  v = ConvertWizardView(c, cstArticleChoice, cepIdle, [](int) { return false; });
  // Price group K21 is still ticked, so the rule itself would allow the step and the refusal can
  // only come from the hook.
  EXPECT_FALSE(v.StepEnabled[cstExportFormat]);
  EXPECT_FALSE(v.NextEnabled);
}

TEST(ConvertWizardRulesTest, ButtonLayoutPerStep) {
  // During the run Cancel is the only button and does not close the wizard. Once the export has
  // ended, Cancel closes again and stands beside New export and Close. On the options step Start
  // takes the place of Next.
  const struct {
    int step;
    TConvertExportPhase phase;
    // cancel, back, next, start, new export, close; cancel closes
    std::array<bool, 7> buttons;
  } kCases[] = {
      {cstArticleChoice, cepIdle, {true, false, true, false, false, false, true}},
      {cstExportFormat, cepIdle, {false, true, true, false, false, false, true}},
      {cstExportColumns, cepIdle, {false, true, true, false, false, false, true}},
      {cstOptions, cepIdle, {false, true, false, true, false, false, true}},
      {cstExportProgress, cepRunning, {true, false, false, false, false, false, false}},
      {cstExportProgress, cepEnded, {true, false, false, false, true, true, true}},
  };
  for (const auto& k : kCases) {
    // Default choices are enough, as only visibility and CancelCloses are compared; whether Next
    // and Start are enabled is covered by StepEnabling.
    const TConvertWizardView v = ConvertWizardView(TConvertChoices(), k.step, k.phase);
    const std::array<bool, 7> lButtons = {v.CancelVisible,    v.BackVisible,  v.NextVisible, v.StartVisible,
                                          v.NewExportVisible, v.CloseVisible, v.CancelCloses};
    EXPECT_EQ(lButtons, k.buttons) << "step " << k.step << " phase " << k.phase;
  }
}

TEST(ConvertWizardRulesTest, NavigationStaysWithinTheSteps) {
  TConvertChoices c;
  // At either end the functions return the step they were given, so the result is a valid step
  // number there too.
  EXPECT_EQ(ConvertPriorStep(c, cstArticleChoice), cstArticleChoice);
  EXPECT_EQ(ConvertNextStep(c, cstExportProgress), cstExportProgress);
  // Default choices mean the own format, so the field step lies between format and options in both
  // directions.
  EXPECT_EQ(ConvertNextStep(c, cstExportFormat), cstExportColumns);
  EXPECT_EQ(ConvertPriorStep(c, cstOptions), cstExportColumns);
}

}  // namespace
