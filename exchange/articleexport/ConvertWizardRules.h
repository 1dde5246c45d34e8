#pragma once
// What the export wizard shows and allows for a set of choices: which
// controls are visible or enabled, which steps can be reached, which
// buttons stand where, and whether a step may be left. One pure function
// that the window applies after every change.
#include <array>
#include <functional>

#include "exchange/articleexport/ConvertSettings.h"

enum TConvertStep {
  cstArticleChoice = 0,
  cstExportFormat = 1,
  cstExportColumns = 2,
  cstOptions = 3,
  cstExportProgress = 4,
};
inline constexpr int kConvertStepCount = 5;

// Where a run stands on the progress step.
enum TConvertExportPhase { cepIdle, cepRunning, cepEnded };

// May the user go on from step pPage with these choices?
bool ConvertCanGotoNextPage(const TConvertChoices& pChoices, int pPage);
using TConvertCanGotoNextPage = std::function<bool(int pPage)>;

struct TConvertWizardView {
  // Format step.
  bool DatanormSettings = false;
  bool Datanorm5WithImages = false;
  bool CustomerPriceIncludesRawMatPrice = false;
  bool MetalDataOptions = false;
  bool RareEarthElements = false;
  bool SetPriceTagInMetalData = false;
  bool MetalDataPercent = false;
  bool DatanormRebateGroup = false;
  bool CompleteRebateList = false;
  // Options step.
  bool ExportWithArticlePart = false;
  bool ArticleNoExtensions = false;
  int TargetKindItem = ctkPleaseChoose;
  bool SettingsButton = false;
  bool RebateByCustomerNoEdit = false;
  bool RebateByCustomerPriceGroupEdit = false;
  bool PrefixEdit = false;
  bool PostfixEdit = false;
  // Steps.
  std::array<bool, kConvertStepCount> StepVisible{};
  std::array<bool, kConvertStepCount> StepEnabled{};
  // Buttons, shown from the left in this order.
  bool CancelVisible = false;
  bool BackVisible = false;
  bool NextVisible = false;
  bool StartVisible = false;
  bool NewExportVisible = false;
  bool CloseVisible = false;
  bool NextEnabled = false;
  bool StartEnabled = false;
  // A click on Cancel closes the window (not while an export runs).
  bool CancelCloses = true;

  bool operator==(const TConvertWizardView&) const = default;
};

// pCanGo answers the step checks (the controller's hook); without one the
// rule above is asked.
TConvertWizardView ConvertWizardView(const TConvertChoices& pChoices, int pActiveStep,
                                     TConvertExportPhase pPhase,
                                     const TConvertCanGotoNextPage& pCanGo = nullptr);

// The next or previous visible step, kept within the steps.
int ConvertNextStep(const TConvertChoices& pChoices, int pActiveStep);
int ConvertPriorStep(const TConvertChoices& pChoices, int pActiveStep);
