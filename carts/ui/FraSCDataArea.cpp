/*
 * Holds the three tabs and the plumbing that derived areas share. Init stores the hooks through
 * which the document, texts and window are reached, so it comes before any fill. The fill methods
 * wrap the derived class's frame filling in load mode, while changes in the frames come back
 * through RecalcAfterHeaderChange and FrameStateChanged.
 */
#include "carts/ui/FraSCDataArea.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "carts/SCTemplate.h"
#include "carts/ui/TreeListViewController.h"

TFraSCDataArea::TFraSCDataArea(QWidget* pParent) : QFrame(pParent) {
  setObjectName(QStringLiteral("fraSCDataArea"));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  apShoppingCart = new QTabWidget(this);
  apShoppingCart->setObjectName(QStringLiteral("apShoppingCart"));
  atsHeader = new QWidget;
  atsHeader->setObjectName(QStringLiteral("atsHeader"));
  atsPositionList = new QWidget;
  atsPositionList->setObjectName(QStringLiteral("atsPositionList"));
  atsInfoAbout = new QWidget;
  atsInfoAbout->setObjectName(QStringLiteral("atsInfoAbout"));
  // The order of the tabs is fixed: SetLangstrings and TabShown address them by index 0, 1 and 2.
  apShoppingCart->addTab(atsHeader, QStringLiteral("Kopfdaten"));
  apShoppingCart->addTab(atsPositionList, QStringLiteral("Positionen"));
  apShoppingCart->addTab(atsInfoAbout, QStringLiteral("Info über"));
  lLayout->addWidget(apShoppingCart);
  // Connected after the tabs are added, since adding the first one already emits currentChanged.
  connect(apShoppingCart, &QTabWidget::currentChanged, this, &TFraSCDataArea::TabShown);
}

bool TFraSCDataArea::Init(TLMRBaseDataController* pBasedataController, TLMRMenuController* pMenuController,
                          THooks pHooks, tTreeListViewController* pTLC) {
  try {
    vLMRBasedataController = pBasedataController;
    vMenuController = pMenuController;
    vHooks = std::move(pHooks);
    vTLC = pTLC;
    if (vTLC) {
      vTLC->OnPositionChange = [](tTreeListViewController*) {};
      // The totals follow the tree controller's change callback; the call is virtual, so the
      // derived area's totals are filled.
      vTLC->OnAggregationChange = [this](tTreeListViewController*) { FillPositionAggregation(); };
    }
    vLoadMode = false;
    apShoppingCart->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab:selected { color: #990000; }"));
    for (int i = 0; i < apShoppingCart->count(); ++i) apShoppingCart->setTabVisible(i, true);
    apShoppingCart->setCurrentWidget(atsPositionList);
    // Called directly because setCurrentWidget emits nothing if the positions tab is already
    // current, as on a second Init, and the window would miss its help topic.
    TabShown(apShoppingCart->currentIndex());
    show();
    return true;
  } catch (...) {
    return false;
  }
}

void TFraSCDataArea::FillHeaderData() {
  // Load mode also spans UpdateAccessMode, so edits set off by switching the frames' access count
  // as filling too.
  vLoadMode = true;
  DoFillHeaderFrame();
  UpdateAccessMode();
  vLoadMode = false;
}

void TFraSCDataArea::FillInfoData() {
  vLoadMode = true;
  DoFillInfoFrame();
  UpdateAccessMode();
  vLoadMode = false;
}

void TFraSCDataArea::SetLangstrings() {
  apShoppingCart->setTabText(0, LString("IDSCTabCaption_OrderHeader", "Kopfdaten"));
  apShoppingCart->setTabText(1, LString("IDSCTabCaption_Positions", "Positionen"));
  apShoppingCart->setTabText(2, LString("IDSCTabCaption_InfoAbout", "Info über"));
}

void TFraSCDataArea::UpdateAccessMode() {
  if (vTLC) vTLC->UpdateAccessMode();
  if (vHooks.OnReadOnlyStateChanged) vHooks.OnReadOnlyStateChanged();
}

void TFraSCDataArea::TabShown(int pIndex) {
  // An index other than 0 or 1 counts as the information tab, including the -1 Qt reports when no
  // tab is current. Without a document the topic for orders is used.
  const TSCDataTab lTab = pIndex == 0 ? sctHeader : pIndex == 1 ? sctPositions : sctInfo;
  TSCTemplate* lData = Data();
  vHelpTopic = SCTabHelpTopic(lTab, lData ? lData->OrderType() : kSCTypeOrder);
  if (vHooks.OnHelpTopic) vHooks.OnHelpTopic(vHelpTopic);
}

void TFraSCDataArea::RecalcAfterHeaderChange() {
  TSCTemplate* lData = Data();
  if (!lData) return;
  // Recalculation comes first, so that the tree and the totals are shown with the new prices.
  // Without a tree controller the totals and the modified mark are still brought up to date.
  lData->RecalcPositions(kSCRecalcData);
  if (vTLC && vTLC->DataController()) vTLC->DataController()->ReloadPositionTree();
  FillPositionAggregation();
  lData->SetModified(true);
}

void TFraSCDataArea::FrameStateChanged() {
  // The virtual call brings the frames to the new access mode before the window hears of the new
  // state.
  UpdateAccessMode();
  if (vHooks.OnStateChanged) vHooks.OnStateChanged();
}
