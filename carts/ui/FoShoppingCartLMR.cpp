/*
 * Places the catalogue's data area in the base window and passes the base window's data-area calls
 * on to it. InitDataArea ties the two together: it hands the area hooks over this window, so a
 * frame's state change comes back as SetWorkflowStep and an access change as SetMenue.
 */
#include "carts/ui/FoShoppingCartLMR.h"

#include <QVBoxLayout>

#include "carts/SCTemplate.h"
#include "carts/ui/FraSCDataAreaLMR.h"
#include "foundation/root/LMRBaseDataController.h"

TFoShoppingCartLMR::TFoShoppingCartLMR(QWidget* pParent) : TFoShoppingCartI(pParent) {
  setMinimumSize(988, 667);
  vDataArea = new TFraSCDataAreaLMR(centralWidget());
  // The cast is unchecked: the base constructor must have given the central widget a QVBoxLayout.
  // Stretch 1 lets the data area take the spare height.
  static_cast<QVBoxLayout*>(centralWidget()->layout())->addWidget(vDataArea, 1);
}

void TFoShoppingCartLMR::FocusDataArea() { vDataArea->setFocus(); }

bool TFoShoppingCartLMR::InitDataArea() {
  TFraSCDataArea::THooks lHooks;
  lHooks.OnGetSettings = [this] { return Settings(); };
  lHooks.OnStateChanged = [this] {
    // With no document, or one that is not an order, the cast yields null and the workflow step
    // stays as it is.
    if (auto* lOrder = dynamic_cast<TSCOrder*>(SCData())) SetWorkflowStep(lOrder->OrderMode().Value());
  };
  lHooks.OnReadOnlyStateChanged = [this] { SetMenue(); };
  lHooks.OnGetLString = vBasedataController ? vBasedataController->LStringHook() : TLangStringHookFunc();
  lHooks.OnGetSCData = FOnGetSCData;
  lHooks.OnHelpTopic = [this](int pTopic) { SetHelpContext(pTopic); };
  if (!vDataArea->Init(vBasedataController, vMenuController, std::move(lHooks), vTLC)) return false;
  // Captions follow Init because the area looks texts up through the hook that Init stores.
  vDataArea->SetLangstrings();
  return true;
}

void TFoShoppingCartLMR::DeInitDataArea() { vDataArea->DeInit(); }

void TFoShoppingCartLMR::DataAreaDataChange() { vDataArea->DataAreaDataChange(); }

void TFoShoppingCartLMR::FillHeaderData() { vDataArea->FillHeaderData(); }

void TFoShoppingCartLMR::FillInfoData() { vDataArea->FillInfoData(); }

void TFoShoppingCartLMR::FillPositionAggregation() { vDataArea->FillPositionAggregation(); }
