#pragma once
// The cart window as a viewer sees it: built when the viewer's cart has a
// document, with the viewer's menu controller (tool bar "SHOPPINGCART_*_MAIN"
// of the cart type) and the position tree list over the cart.
#include <memory>

#include "carts/ShoppingCartViewer.h"

class TDataViewFormatter;
class TFoShoppingCartLMR;
class TLMRMenuController;
class tTreeListViewController;

class TSCViewerWindowLMR : public ISCViewerWindow {
 public:
  TSCViewerWindowLMR(TShoppingCartViewer* pViewer, TLMRBaseDataController* pRoot);
  ~TSCViewerWindowLMR() override;

  // False when the window could not be set up for the viewer's document.
  bool Init();

  QObject* Form() override;
  void ShowForm() override;
  void CloseForm() override;
  void RefreshPositions() override;
  void RefreshAll() override;
  TProgressInfoHookProcedure ProgressHook() override;
  void SetEnabled(bool pValue) override;
  void SetShownCurrency(const QString& pCurrencyISO) override;
  void ShowProgress(const QString& pText1, const QString& pText2, int pMax) override;
  void CloseProgress() override;
  std::vector<TSCPosition*> SelectedPositions() override;
  TSCPosition* FocusedPosition() override;
  void FocusPosition(TSCPosition* pPosition) override;
  void EndEdit() override;
  QRect Geometry() override;
  void RefreshTitle() override;
  int HelpTopic() override;

  TFoShoppingCartLMR* Window() const { return vForm.get(); }
  TLMRMenuController* MenuController() const { return vMenus.get(); }
  tTreeListViewController* TreeListController() const { return vTLC.get(); }

 private:
  TShoppingCartViewer* vViewer;
  TLMRBaseDataController* vRoot;
  std::unique_ptr<TDataViewFormatter> vFormatter;
  std::unique_ptr<TLMRMenuController> vMenus;
  std::unique_ptr<TFoShoppingCartLMR> vForm;
  std::unique_ptr<tTreeListViewController> vTLC;
};

// The menu of a cart type's window tool bar; empty for other types.
QString SCWindowMenuName(qint32 pOrderType);
// Whether the settings show project rebates ("ShoppingCarts/AllowProjectRebates" "1").
bool SCProjectRebatesAllowed(TLMRBaseDataController* pRoot);
// Every viewer of the process gets this window (none without a document).
void RegisterSCViewerWindowLMR(TLMRBaseDataController* pRoot);
