/*
 * Assembles the tree list that shows a cart's positions: a controller with its parts, the tree
 * widget, and the view the settings name for the cart type. The steps build on each other: the
 * data controller gets its cart source and currency before the view is loaded, and the rows are
 * filled last, once the widget has its bands.
 */
#include "carts/ui/SCPositionTreeListHost.h"

#include "carts/SCTemplate.h"
#include "carts/ShoppingCartViewer.h"
#include "carts/ui/TreeListViewControllerLMR.h"
#include "carts/ui/TreeListViewDragDropLMR.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"

QString SCViewSettingKey(qint32 pOrderType) {
  switch (pOrderType) {
    case kSCTypeOrder:
      return QStringLiteral("ShoppingCarts/OrderCartTemplate");
    case kSCTypeOffer:
      return QStringLiteral("ShoppingCarts/OfferCartTemplate");
    case kSCTypeTemplate:
      return QStringLiteral("ShoppingCarts/TemplateCartTemplate");
    default:
      return QString();
  }
}

std::unique_ptr<tTreeListViewController> CreateSCPositionTreeList(TShoppingCartViewer* pViewer,
                                                                  TLMRBaseDataController* pRoot,
                                                                  TDataViewFormatter* pFormatter,
                                                                  TLMRMenuController* pMenus,
                                                                  QWidget* pParent) {
  auto lController = std::make_unique<tTreeListViewController>();
  lController->SetTreeListViews(pRoot->TreeListViewsData());
  SetupTreeListViewControllerLMR(*lController, pFormatter, pRoot->LMRCountryCurrencyController(), pMenus,
                                 pRoot->LStringHook());
  // The cast is unchecked, so the setup call above has to install a data controller of this type
  // or one derived from it.
  auto* lData = static_cast<tTreeListViewDataControllerLMR*>(lController->DataController());
  // The cart is asked for on each call instead of being stored, so the viewer has to outlive the
  // controller.
  lData->SetOnGetSCData([pViewer] { return pViewer->SCData(); });
  lData->Content().SetShownCurrency(pViewer->ShownCurrency());
  lController->SetDragDropController(std::make_unique<tTreeListViewDragDropControllerLMR>());
  lController->SetTreeList(new TSCPositionTreeList(pParent));
  const QString lKey = SCViewSettingKey(pViewer->SCData() ? pViewer->SCData()->OrderType() : 0);
  if (!lKey.isEmpty() && pRoot->SettingsController())
    lController->LoadTreeListViewData(pRoot->SettingsController()->GetValue(lKey));
  // The result is ignored: without a cart this returns false and the controller is handed out with
  // no rows loaded.
  lController->DataController()->ReloadPositionTree();
  return lController;
}
