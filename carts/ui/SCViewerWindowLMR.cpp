/*
 * Builds the window of one cart viewer and passes calls between the two. Init creates the
 * formatter and the menus, then the form, then the tree list inside the form, and connects the
 * form's close, send and menu actions to the viewer. The viewer's calls come in through the
 * interface methods, which test for the form or the tree controller first and do nothing or return
 * an empty value without it. The registered factory hands out a window only after Init has
 * succeeded.
 */
#include "carts/ui/SCViewerWindowLMR.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

#include "carts/SCTemplate.h"
#include "carts/ui/FoShoppingCartLMR.h"
#include "carts/ui/FoShowProgressNM.h"
#include "carts/ui/FraSCDataAreaLMR.h"
#include "carts/ui/FraSCPositionDataV2.h"
#include "carts/ui/SCPositionTreeListHost.h"
#include "carts/ui/TreeListViewControllerLMR.h"
#include "catalog/grid/DataViewFormatter.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/MenuController.h"

QString SCWindowMenuName(qint32 pOrderType) {
  switch (pOrderType) {
    case kSCTypeOrder:
      return QStringLiteral("SHOPPINGCART_ORDER_MAIN");
    case kSCTypeOffer:
      return QStringLiteral("SHOPPINGCART_OFFER_MAIN");
    case kSCTypeTemplate:
      return QStringLiteral("SHOPPINGCART_TEMPLATE_MAIN");
    default:
      return QString();
  }
}

bool SCProjectRebatesAllowed(TLMRBaseDataController* pRoot) {
  // Only the exact text "1" allows rebates; a setting that is absent reads as "0", and one such as
  // "true" also leaves them off.
  return pRoot && pRoot->SettingsController() &&
         pRoot->SettingsController()->GetValue(QStringLiteral("ShoppingCarts/AllowProjectRebates"),
                                               QStringLiteral("0")) == QStringLiteral("1");
}

TSCViewerWindowLMR::TSCViewerWindowLMR(TShoppingCartViewer* pViewer, TLMRBaseDataController* pRoot)
    : vViewer(pViewer), vRoot(pRoot) {}

// The tree list goes with the window; its controller only watches it.
TSCViewerWindowLMR::~TSCViewerWindowLMR() {
  // DeInit runs while the tree controller, the menus and the formatter still exist. The form is
  // then reset by hand before the controller, because the members' own reverse order would destroy
  // the controller first. Menus and formatter go last, after this body.
  if (vForm) vForm->DeInit();
  vForm.reset();
  vTLC.reset();
}

bool TSCViewerWindowLMR::Init() {
  TSCTemplate* lData = vViewer->SCData();
  // Tested before anything is built. A failure further down leaves the members filled, and the
  // factory then discards the whole window.
  if (!lData || !vRoot) return false;
  vFormatter = std::make_unique<TDataViewFormatter>(vRoot->LStringHook());
  vMenus = std::make_unique<TLMRMenuController>(vRoot->MenuData());
  vMenus->SetONLangISOHook(vRoot->LStringHook());
  vForm = std::make_unique<TFoShoppingCartLMR>();
  vForm->SetArchivePathActive(vViewer->ArchivePathActive());
  TShoppingCartViewer* lViewer = vViewer;
  vForm->OnMenuAction = [lViewer](const QString& pKey) { lViewer->DoMenuAction(pKey); };
  TFoShoppingCartLMR* lForm = vForm.get();
  // A pick in the menu goes to the form, which has OnMenuAction from above as its way to the
  // viewer. The form is held as a raw pointer, so no menu action may arrive once the destructor
  // has reset it.
  vMenus->SetOnMenuAction([lForm](QObject*, const QString& pKey, bool& pDone) {
    pDone = true;
    lForm->RunMenuAction(pKey);
  });
  // The tree widget becomes a child of a frame in the form, so the form has to exist by now, as do
  // the formatter and the menus whose pointers the controller gets.
  vTLC = CreateSCPositionTreeList(vViewer, vRoot, vFormatter.get(), vMenus.get(),
                                  lForm->DataArea()->fraSCPositionDataV2);
  const QString lMenu = SCWindowMenuName(lData->OrderType());
  // A menu that cannot be found is logged and the window still opens.
  if (!lMenu.isEmpty() && !vMenus->FillToolbar(lMenu, lForm->advTBMnuMain))
    TLogInfo::AddLog(QStringLiteral("Shoppingcart: menu %1 not found").arg(lMenu));
  QPointer<TFoShoppingCartLMR> lGuard(lForm);
  // The viewer may free this window when it closes: later, outside the
  // window's own close handling.
  auto lOnClose = [lGuard, lViewer] {
    // The application is the timer's context, so the call is still delivered when the window has
    // gone. The guard is then null and the viewer, which may be gone as well, is not touched.
    QTimer::singleShot(0, QCoreApplication::instance(), [lGuard, lViewer] {
      if (lGuard) lViewer->Close();
    });
  };
  auto lOnSend = [lViewer] { return lViewer->WorkflowAction(scaOrderSend); };
  if (!lForm->Init(
          vRoot, vTLC.get(), vMenus.get(), [lViewer] { return lViewer->SCData(); }, lOnClose, lOnSend,
          SCProjectRebatesAllowed(vRoot)))
    return false;
  lForm->FillData();
  return true;
}

QObject* TSCViewerWindowLMR::Form() { return vForm.get(); }

void TSCViewerWindowLMR::ShowForm() {
  if (!vForm) return;
  // showNormal also brings back a minimised window; raise and activateWindow then ask for it to be
  // in front and to have the focus.
  vForm->showNormal();
  vForm->raise();
  vForm->activateWindow();
}

// As the user's close: the window hides and reports it, and the viewer
// closes after the command that closed the window has returned.
void TSCViewerWindowLMR::CloseForm() {
  if (vForm) vForm->close();
}

void TSCViewerWindowLMR::RefreshPositions() {
  if (vForm) vForm->UpdateDisplay(false, false, true, true);
}

void TSCViewerWindowLMR::RefreshAll() {
  if (!vForm) return;
  vForm->SCDataChange();
  vForm->FillData();
}

TProgressInfoHookProcedure TSCViewerWindowLMR::ProgressHook() {
  if (!vForm) return {};
  // The hook can be kept longer than the window lives: the guarded pointer turns null with the
  // progress form, and later steps are dropped.
  QPointer<TFoShowProgressNM> lProgress(vForm->Progress());
  return [lProgress](const QString& pText1, const QString& pText2, bool pUseText1, bool pUseText2,
                     bool pAddStep) {
    if (lProgress) lProgress->Progress(pText1, pText2, pUseText1, pUseText2, pAddStep);
  };
}

void TSCViewerWindowLMR::SetEnabled(bool pValue) {
  if (vForm) vForm->SetInputEnabled(pValue);
}

void TSCViewerWindowLMR::SetShownCurrency(const QString& pCurrencyISO) {
  if (!vTLC) return;
  // The currency goes to the content before the refresh below, so that the texts are made with the
  // new one. With another kind of data controller only the refresh happens.
  if (auto* lData = dynamic_cast<tTreeListViewDataControllerLMR*>(vTLC->DataController()))
    lData->Content().SetShownCurrency(pCurrencyISO);
  RefreshPositions();
}

void TSCViewerWindowLMR::ShowProgress(const QString& pText1, const QString& pText2, int pMax) {
  if (vForm) vForm->Progress()->Show(pText1, pText2, pMax);
}

void TSCViewerWindowLMR::CloseProgress() {
  if (vForm) vForm->Progress()->Close();
}

std::vector<TSCPosition*> TSCViewerWindowLMR::SelectedPositions() {
  return vTLC ? vTLC->GetSelectedPositions() : std::vector<TSCPosition*>();
}

TSCPosition* TSCViewerWindowLMR::FocusedPosition() { return vTLC ? vTLC->FocusedPositionData() : nullptr; }

void TSCViewerWindowLMR::FocusPosition(TSCPosition* pPosition) {
  if (vTLC && pPosition) vTLC->SetFocusTo(pPosition);
}

// The tool bar takes the focus, so that an edit in the tree list ends.
void TSCViewerWindowLMR::EndEdit() {
  if (vForm && vForm->advTBMnuMain) vForm->advTBMnuMain->setFocus();
}

QRect TSCViewerWindowLMR::Geometry() { return vForm ? vForm->geometry() : QRect(); }

void TSCViewerWindowLMR::RefreshTitle() {
  if (vForm) vForm->SetTitle();
}

// Without a form this is 0, the value for which TSCViewerDesktopUI::ShowHelp opens the table of
// contents.
int TSCViewerWindowLMR::HelpTopic() { return vForm ? vForm->HelpContext() : 0; }

void RegisterSCViewerWindowLMR(TLMRBaseDataController* pRoot) {
  // pRoot is kept as a raw pointer and used for every window built later, so it has to live as
  // long as the factory stays registered.
  SetSCViewerWindowFactory([pRoot](TShoppingCartViewer* pViewer) -> std::unique_ptr<ISCViewerWindow> {
    if (!pViewer->SCData()) return nullptr;
    auto lWindow = std::make_unique<TSCViewerWindowLMR>(pViewer, pRoot);
    if (!lWindow->Init()) {
      TLogInfo::AddLog(
          QStringLiteral("Shoppingcart: the window of %1 could not be built").arg(pViewer->Name()));
      return nullptr;
    }
    return lWindow;
  });
}
