#pragma once
// What a cart window needs to show a cart's positions: the tree list with
// its controller (catalogue parts and drag and drop) over a viewer's cart,
// with the view the settings name for the cart type.
#include <QString>
#include <memory>

class QWidget;
class TDataViewFormatter;
class TLMRBaseDataController;
class TLMRMenuController;
class TShoppingCartViewer;
class tTreeListViewController;

// "ShoppingCarts/OrderCartTemplate", "…/OfferCartTemplate" or
// "…/TemplateCartTemplate"; empty for any other type.
QString SCViewSettingKey(qint32 pOrderType);

// A controller owning nothing of the window: the tree list is made as a
// child of pParent; pFormatter and pMenus outlive the controller. The
// view named in the settings for the viewer's cart type is loaded and the
// positions are shown.
std::unique_ptr<tTreeListViewController> CreateSCPositionTreeList(TShoppingCartViewer* pViewer,
                                                                  TLMRBaseDataController* pRoot,
                                                                  TDataViewFormatter* pFormatter,
                                                                  TLMRMenuController* pMenus,
                                                                  QWidget* pParent);
