/*
 * Fills the three tabs with the catalogue's frames and connects them to the shared data area. Init
 * hands each frame the hooks it needs, after which the overrides pass fills, captions and access
 * changes on to the frames. Edits in the header frame travel the other way, through callbacks into
 * the base class, which recalculates or informs the window.
 */
#include "carts/ui/FraSCDataAreaLMR.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "carts/SCTemplate.h"
#include "carts/ui/FraSCInfoAboutLMR.h"
#include "carts/ui/FraSCPositionDataV2.h"
#include "carts/ui/FraSCPositionsAggregationLMR.h"
#include "carts/ui/TreeListViewController.h"

TFraSCDataAreaLMR::TFraSCDataAreaLMR(QWidget* pParent) : TFraSCDataArea(pParent) {
  setObjectName(QStringLiteral("fraSCDataAreaLMR"));
  auto* lHeaderLayout = new QVBoxLayout(atsHeader);
  lHeaderLayout->setContentsMargins(0, 0, 0, 0);
  auto* lScroll = new QScrollArea(atsHeader);
  lScroll->setWidgetResizable(true);
  lScroll->setFrameShape(QFrame::NoFrame);
  // Created without a parent because the scroll area takes ownership in setWidget.
  fraSCHeaderDataLMR = new TfraSCHeaderDataLMR;
  lScroll->setWidget(fraSCHeaderDataLMR);
  lHeaderLayout->addWidget(lScroll);

  auto* lPositions = new QVBoxLayout(atsPositionList);
  lPositions->setContentsMargins(0, 0, 0, 0);
  fraSCPositionDataV2 = new TfraSCPositionDataV2(atsPositionList);
  FraSCPositionsAggregationLMR = new TFraSCPositionsAggregationLMR(atsPositionList);
  // The positions frame gets all spare height; the totals below keep their natural height.
  lPositions->addWidget(fraSCPositionDataV2, 1);
  lPositions->addWidget(FraSCPositionsAggregationLMR);

  auto* lInfo = new QVBoxLayout(atsInfoAbout);
  lInfo->setContentsMargins(0, 0, 0, 0);
  fraSCInfoAboutLMR = new TfraSCInfoAboutLMR(atsInfoAbout);
  lInfo->addWidget(fraSCInfoAboutLMR);
}

bool TFraSCDataAreaLMR::Init(TLMRBaseDataController* pBasedataController, TLMRMenuController* pMenuController,
                             THooks pHooks, tTreeListViewController* pTLC) {
  // The base must run first: it fills vHooks, which the frames are given below. pHooks has been
  // moved from after this call and must not be read again.
  if (!TFraSCDataArea::Init(pBasedataController, pMenuController, std::move(pHooks), pTLC)) return false;
  if (pTLC) {
    // The tree belongs to the controller's side and the selection box to the frame, so each is
    // handed to the other here.
    fraSCPositionDataV2->SetTreeList(pTLC->TreeList());
    pTLC->SetSelectionBox(fraSCPositionDataV2->CoTreeListViewSelection);
  }
  // Passed as a function, not a value, so a frame asks for the load mode at the moment of an edit.
  auto lLoadMode = [this] { return LoadMode(); };
  tTreeListViewDataController* lData = pTLC ? pTLC->DataController() : nullptr;
  // The chain stops at the first frame that fails, leaving those after it without Init: if the
  // positions frame fails, totals and information are not started. Without a tree controller the
  // totals frame gets null for the currency controller and the formatter.
  return fraSCHeaderDataLMR->Init(
             SCHeaderDialogsOf(pBasedataController), [this] { FrameStateChanged(); }, lLoadMode,
             [this] { RecalcAfterHeaderChange(); }, vHooks.OnGetSCData, vHooks.OnGetSettings,
             vHooks.OnGetLString) &&
         fraSCPositionDataV2->Init(vHooks.OnGetLString) &&
         FraSCPositionsAggregationLMR->Init(vHooks.OnGetLString, vHooks.OnGetSettings,
                                            lData ? lData->LMRCurrencyCountryController() : nullptr,
                                            lData ? lData->DataViewFormatter() : nullptr) &&
         fraSCInfoAboutLMR->Init(lLoadMode, vHooks.OnGetLString, vHooks.OnGetSCData, vHooks.OnGetSettings);
}

void TFraSCDataAreaLMR::SetLangstrings() {
  TFraSCDataArea::SetLangstrings();
  fraSCHeaderDataLMR->SetLangStrings();
  fraSCInfoAboutLMR->SetLangStrings();
  fraSCPositionDataV2->SetLangStrings();
  FraSCPositionsAggregationLMR->SetLangStrings();
}

// The frames go first because the base ends with the window's read-only hook, which should find
// them already switched.
void TFraSCDataAreaLMR::UpdateAccessMode() {
  fraSCHeaderDataLMR->UpdateAccessMode();
  fraSCInfoAboutLMR->UpdateAccessMode();
  TFraSCDataArea::UpdateAccessMode();
}

// Covers the header and information frames only; tree and totals are refreshed by other calls, the
// totals by FillPositionAggregation.
void TFraSCDataAreaLMR::DataAreaDataChange() {
  fraSCHeaderDataLMR->SCDataChange();
  fraSCInfoAboutLMR->SCDataChange();
}

void TFraSCDataAreaLMR::FillPositionAggregation() { FraSCPositionsAggregationLMR->FillAggregation(Data()); }

// Reached through FillHeaderData of the base, which has load mode on around this call; calling it
// directly would let the filling pass for user edits.
void TFraSCDataAreaLMR::DoFillHeaderFrame() { fraSCHeaderDataLMR->FillHeaderData(); }

void TFraSCDataAreaLMR::DoFillInfoFrame() { fraSCInfoAboutLMR->FillInfoAboutData(); }
