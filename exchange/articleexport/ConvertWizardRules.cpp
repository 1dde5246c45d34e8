/*
 * Derives the wizard's whole appearance from the choices, the active step and the run phase, and
 * works out which step comes next or before. StepVisible serves both the navigation and the view,
 * so a hidden step is skipped and not shown by the same rule. Whether a step may be left is
 * decided by the caller's hook or, without one, by ConvertCanGotoNextPage. No state is kept here,
 * so the view has to be computed again after a change.
 */
#include "exchange/articleexport/ConvertWizardRules.h"

namespace {

using namespace convertvalue;

// Empty parts are dropped, so "" and "||" both count as nothing ticked.
bool HasItems(const QString& pList) { return !pList.split(QLatin1Char('|'), Qt::SkipEmptyParts).isEmpty(); }

bool StepVisible(const TConvertChoices& pChoices, int pStep) {
  return pStep != cstExportColumns || pChoices.OwnFormat();
}

}  // namespace

bool ConvertCanGotoNextPage(const TConvertChoices& c, int pPage) {
  switch (pPage) {
    case cstArticleChoice:
      switch (c.ArticleChoice) {
        case cacPriceGroup:
          return HasItems(c.PriceGroups);
        case cacListCode:
          return HasItems(c.ListCodes);
        case cacProductGroup:
          return HasItems(c.ProductGroups);
        case cacFile:
          return !c.ImportFileName.isEmpty();
        // The remaining sources need no further input, so the step can be left at once.
        default:
          return true;
      }
    case cstExportColumns:
      // Datanorm must pass here although the step is hidden: the view enables the options step
      // only if this check succeeds.
      return !c.OwnFormat() || HasItems(c.SelectedFields);
    case cstOptions:
      return !c.ExportTargetFileName.isEmpty() && !c.ExportCurrency.isEmpty();
    default:
      return true;
  }
}

// With Datanorm, step 1 leads to 3 because the columns step is hidden. With no visible step left,
// the active one is returned.
int ConvertNextStep(const TConvertChoices& pChoices, int pActiveStep) {
  for (int i = pActiveStep + 1; i < kConvertStepCount; ++i)
    if (StepVisible(pChoices, i)) return i;
  return pActiveStep;
}

int ConvertPriorStep(const TConvertChoices& pChoices, int pActiveStep) {
  for (int i = pActiveStep - 1; i >= 0; --i)
    if (StepVisible(pChoices, i)) return i;
  return pActiveStep;
}

TConvertWizardView ConvertWizardView(const TConvertChoices& c, int pActiveStep, TConvertExportPhase pPhase,
                                     const TConvertCanGotoNextPage& pCanGo) {
  auto canGo = [&](int pPage) { return pCanGo ? pCanGo(pPage) : ConvertCanGotoNextPage(c, pPage); };
  TConvertWizardView v;
  const bool lDatanorm5 = c.DatanormVersion == kDatanorm5;
  const bool lListPrice = c.PriceOptions == kListPrice;
  const bool lCustomerPrice = c.PriceOptions == kCustomerPrice;
  v.DatanormSettings = c.ExportFormat == kDatanorm;
  v.Datanorm5WithImages = lDatanorm5;
  v.CustomerPriceIncludesRawMatPrice = lCustomerPrice;
  // Metal data needs Datanorm 5 and a price without the raw material share: the list price, or the
  // customer price while its inclusion is not ticked.
  v.MetalDataOptions = lDatanorm5 && (lListPrice || (lCustomerPrice && !c.CustomerPriceIncludesRawMatPrice));
  v.RareEarthElements = v.MetalDataOptions && c.DatanormWithMetalData;
  v.SetPriceTagInMetalData = v.RareEarthElements;
  v.MetalDataPercent = c.DatanormWithMetalData;
  v.DatanormRebateGroup = lListPrice;
  v.CompleteRebateList = lListPrice && c.RebateGroup == kRebatePriceGroup;
  v.ExportWithArticlePart = c.OwnFormat();
  v.ArticleNoExtensions = c.OwnFormat();
  if (c.OwnFormat())
    v.TargetKindItem = c.CustomFormatSelection;
  else
    v.TargetKindItem = c.DatanormVersion == kDatanorm4 ? ctkDatanorm4 : ctkDatanorm5;
  v.SettingsButton = v.TargetKindItem == ctkText;
  v.RebateByCustomerNoEdit = c.RebateByCustomerNoEnabled;
  v.RebateByCustomerPriceGroupEdit = c.RebateByCustomerPriceGroupEnabled;
  v.PrefixEdit = c.PrefixEnabled;
  v.PostfixEdit = c.PostfixEnabled;

  const int lLast = kConvertStepCount - 1;
  for (int i = 0; i < kConvertStepCount; ++i) v.StepVisible[i] = StepVisible(c, i);
  // pActiveStep indexes the array unchecked, so it must lie between 0 and 4.
  v.StepEnabled[pActiveStep] = true;
  // On the last step only that step stays enabled. Before it, step j + 1 needs j < k and a passed
  // check of step j: with the own format and step 1 active, k is 2, so steps 1 and 2 depend on
  // checks 0 and 1, while 3 and 4 stay off.
  if (pActiveStep < lLast) {
    const int k = ConvertNextStep(c, pActiveStep);
    v.StepEnabled[0] = true;
    for (int j = 0; j + 1 < kConvertStepCount; ++j) v.StepEnabled[j + 1] = j < k && canGo(j);
    // The loop may have switched the active step off when the check before it fails, so it is set
    // again.
    v.StepEnabled[pActiveStep] = true;
  }

  v.CancelVisible = pActiveStep == 0 || pActiveStep == lLast;
  v.BackVisible = pActiveStep > 0 && pActiveStep < lLast;
  v.NextVisible = pActiveStep < lLast - 1;
  // Start takes the place of Next on step 3, the last one before the progress step.
  v.StartVisible = pActiveStep == lLast - 1;
  v.NewExportVisible = pActiveStep == lLast && pPhase == cepEnded;
  v.CloseVisible = v.NewExportVisible;
  v.NextEnabled = v.StartEnabled = canGo(pActiveStep);
  v.CancelCloses = !(pActiveStep == lLast && pPhase == cepRunning);
  return v;
}
