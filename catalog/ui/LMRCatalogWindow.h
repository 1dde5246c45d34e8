#pragma once
// One catalogue window over the composition root: the form with its tree,
// breadcrumb, data area with both article grids, menus and bookmarks, and
// the controller that runs its commands. The program's start builds it
// with Create, shows it with Start and calls DeInit before freeing it.
#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <utility>

#include "catalog/LMRCatalog.h"
#include "foundation/text/SWVarsController.h"

class QMenu;
class TBookmarkController;
class TBreadcrumbController;
class TDataAreaControllerLMR;
class TDataAreaGrid;
class TFoLMRCatalog;
class TIPCConfigurators;
class TLMRBaseDataController;
class TLMRCatalogAbsentTargets;
class TLMRCatalogConfigurators;
class TLMRCatalogDesktop;
class TLMRDataHTMLCreator;
class TLMRMenuController;
class TLMRMenuStates;
class TLMRTreeDataController;
class TLMRTreeNodeItem;
class TLMRTreeNodeItemJumpInfo;
class TPartNoControllerLMR;
class TXDSDataControllerLMR;
class TURLController;

class TLMRCatalogWindow : public QObject {
  Q_OBJECT

 public:
  // A window over a root that ran InitSW, InitData and InitTree, with Init
  // done; none (logged) when Init failed, so the window is never shown.
  static std::unique_ptr<TLMRCatalogWindow> Create(TLMRBaseDataController* pRoot, bool pDebugMode = false);

  // The root is not owned and outlives the window.
  explicit TLMRCatalogWindow(TLMRBaseDataController* pRoot);
  ~TLMRCatalogWindow() override;

  // Builds the window's content; False means it must not be used.
  bool Init(bool pDebugMode);
  // Shows the form; False when it could not be shown.
  bool Start();
  // Saves the window state and the grids' settings.
  void DeInit();
  // Shows or hides the title area as the user's setting says.
  void ApplyHeaderSetting();
  // The window built an offline configurator menu, which the readiness
  // poll enables.
  bool HasConfiguratorMenu() const { return vHasOfflineConfiguratorMenu; }

  // Window state on the primary screen, or on the given sizes.
  void LoadWindowState();
  void LoadWindowState(QSize pScreen, QSize pWorkArea, QSize pDesktop);
  bool SaveWindowState();

  QString GetWindowVarValue(TSWVarName pVarName, const QString& pParam);
  QString Parse(const QString& pText, TSWVarEncodeType pEncode) const;
  // Makes the jump's node current, the tab of its data page active and
  // moves the grid to its order number; True when found (or without grid).
  bool JumpToArticle(const TLMRTreeNodeItemJumpInfo& pJump);
  // Makes the node current now (the data area follows).
  bool GotoNode(TLMRTreeNodeItem* pNode);

  // Program-wide changes, told by the program.
  void ShowActiveCustomerData();
  void ShownCurrencyChanged();
  void ConditionsChanged();
  void NetworkConnectivityChanged();

  // Menus built while the window runs.
  void UpdateCartMenus();
  void UpdateWindowListMenu();
  bool UpdateCustomerMenu();
  // The configurators menu: IPC configurators online and offline by product
  // group, generic configurators, and the entries bound to them.
  bool BuildConfiguratorMenus();
  // Requests of the cart windows: 86 shows an article in the catalogue, 87
  // looks for its successor ("INFO" asks, "SHOW" shows it), 90 shows the
  // quick order (False); others False.
  bool DoCartMenuAction(int pAction, const QStringList& pParams);

  // The active customer's number and price group, whose conditions price
  // the window's grids.
  std::pair<QString, QString> PriceCustomer() const;
  // The grid of the active tab (order data or accessories), else none.
  TDataAreaGrid* GetCurrentDataViewController() const;
  TDataAreaGrid* Grid(int pIndex) const;
  // The product page of the current node, with the node picture when asked;
  // the tree type's default document when the node has no page.
  QString CreateCurrentProductInformationHTMLFile(bool pWithNodeImage);
  // The node's picture, or its nearest ancestor's for trees with node
  // pictures, or "Default.jpg"; empty when none exists.
  QString NodeImageFile(TLMRTreeNodeItem* pNode);

  // The targets of the subsystems above the catalogue, which the program
  // plugs in; a window composed without one refuses its commands in the log.
  void SetSearch(ILMRCatalogSearch* pTarget);
  void SetCarts(ILMRCatalogCarts* pTarget);
  void SetQuickorder(ILMRCatalogQuickorder* pTarget);
  void SetCustomers(ILMRCatalogCustomers* pTarget);
  void SetDetails(ILMRCatalogDetails* pTarget);
  void SetDialogs(ILMRCatalogDialogs* pTarget);

  TLMRBaseDataController* BaseDataController() const { return vRoot; }
  TLMRCatalogConfigurators* ConfiguratorStarts() const { return vConfiguratorStarts.get(); }
  TFoLMRCatalog* Form() const { return vForm.get(); }
  TLMRCatalogFormHandle* Handle() const { return vHandle.get(); }
  TLMRMenuController* MenuController() const { return vMenus.get(); }
  TLMRTreeDataController* TreeController() const { return vTree.get(); }
  TDataAreaControllerLMR* DataAreaController() const { return vDataArea.get(); }
  TLMRCatalogDesktop* Desktop() const { return vDesktop.get(); }
  TBookmarkController* BookmarkController() const { return vBookmarks.get(); }
  const TURLController* URLController() const { return vURLController.get(); }

  // The form was closed; the program then calls DeInit and frees the window.
  std::function<void(TLMRCatalogWindow* pSender)> OnClose;
  std::function<void(TLMRCatalogWindow* pSender)> OnConditionsChange;
  std::function<void(TLMRCatalogWindow* pSender)> OnCheckForOnlineUpdates;
  std::function<void(TLMRCatalogWindow* pSender)> OnShowVersionHistory;

 private:
  class TNavigation;

  void NodeChanged();
  void LoadGrid(int pTab);
  void SetMenues();
  QString Text(const char* pKey, const QString& pDefault) const;
  ILMRCatalogSearch* Search() const;
  ILMRCatalogCarts* Carts() const;
  ILMRCatalogCustomers* Customers() const;
  ILMRCatalogDetails* Details() const;
  ILMRCatalogQuickorder* Quickorder() const;
  void FillCartMenu(QMenu* pMenu);
  // The article of pPartNo at its master node, or found by a search.
  bool ShowArticleInCatalog(const QString& pPartNo);

  TLMRBaseDataController* vRoot;
  bool vInitializing = true;
  bool vDebugMode = false;
  QString vDataLanguage;
  std::unique_ptr<TFoLMRCatalog> vForm;
  std::unique_ptr<TLMRTreeDataController> vTree;
  std::unique_ptr<TBreadcrumbController> vBreadcrumb;
  TSWVarController vVarParser;
  std::unique_ptr<TDataAreaControllerLMR> vDataArea;
  std::unique_ptr<TDataAreaGrid> vGrids[2];
  std::unique_ptr<TLMRDataHTMLCreator> vPages;
  std::shared_ptr<TIPCConfigurators> vConfigurators;
  std::unique_ptr<TXDSDataControllerLMR> vXDSController;
  std::unique_ptr<TPartNoControllerLMR> vPartNoController;
  std::unique_ptr<TLMRCatalogConfigurators> vConfiguratorStarts;
  std::unique_ptr<TLMRMenuController> vMenus;
  std::unique_ptr<TLMRMenuStates> vMenuStates;
  std::unique_ptr<TBookmarkController> vBookmarks;
  std::unique_ptr<TURLController> vURLController;
  std::unique_ptr<TLMRCatalogDesktop> vDesktop;
  std::unique_ptr<TNavigation> vNavigation;
  std::unique_ptr<TLMRCatalogAbsentTargets> vAbsent;
  std::unique_ptr<TLMRCatalogFormHandle> vHandle;
  QMenu* vCartMenu = nullptr;
  bool vHasOfflineConfiguratorMenu = false;
};
