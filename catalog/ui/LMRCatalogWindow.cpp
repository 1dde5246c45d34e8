/*
 * Composes a catalogue window around its form: tree, breadcrumb, data area with two grids, menus,
 * bookmarks and configurators. A command goes from a menu or link to the handle, which reaches the
 * window's parts through its targets. A new tree node comes back through NodeChanged, which shows
 * it in the data area and renews the menus. One absent object fills the place of targets not
 * plugged in, so callers need no null test. The order of calls is construction, Init, Start and at
 * the end DeInit; Create covers the first two.
 */
#include "catalog/ui/LMRCatalogWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include "articles/ConfiguratorController.h"
#include "articles/IPCConfiguratorController.h"
#include "articles/IPCConfigurators.h"
#include "articles/PartNoControllerLMR.h"
#include "articles/PartNoPMDDataLoaderLMR.h"
#include "articles/XDSDataController.h"
#include "articles/ui/LMRCountryCurrencyControllerUI.h"
#include "catalog/CatalogWindowState.h"
#include "catalog/ConfiguratorMenuBuilder.h"
#include "catalog/LMRCatalogAbsentTargets.h"
#include "catalog/LMRCatalogActions.h"
#include "catalog/pages/LMRDataHTMLCreator.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/tree/LMRTreeData.h"
#include "catalog/tree/LMRTreeNodeItemJumpInfo.h"
#include "catalog/ui/BookmarkController.h"
#include "catalog/ui/BreadcrumbController.h"
#include "catalog/ui/DataAreaControllerLMR.h"
#include "catalog/ui/DataAreaGrid.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "catalog/ui/FraLMRGrid.h"
#include "catalog/ui/FraLMRTree.h"
#include "catalog/ui/LMRCatalogConfigurators.h"
#include "catalog/ui/LMRCatalogDesktop.h"
#include "catalog/ui/LMRMenuStates.h"
#include "foundation/catalog/LMRMenuActions.h"
#include "foundation/db/URLController.h"
#include "foundation/files/LMRDataController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/nodedata/LMRNodeData.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/text/Codepage.h"
#include "foundation/ui/MenuController.h"
#include "foundation/ui/MenuLoaderTMS.h"
#include "foundation/values/FileNameResolver.h"

namespace {

// The data pages a jump names: "F" order data, "Z" accessories.
int TabOfJumpPage(const QString& pPage) {
  // Case is ignored, so "f" and "F" both mean order data. Any other page, an empty one included,
  // gives -1, and JumpToArticle then leaves the tab as it is.
  if (pPage.compare(QLatin1String("F"), Qt::CaseInsensitive) == 0) return TDataAreaController::cTabOrderData;
  if (pPage.compare(QLatin1String("Z"), Qt::CaseInsensitive) == 0)
    return TDataAreaController::cTabAccessories;
  return -1;
}

// The drop-down menu of a built menu item or tool button; one is made for a
// menu item without (owned by pOwner).
QMenu* SubMenuOf(TLMRMenuEntry* pEntry, QWidget* pOwner) {
  // A null entry is allowed and gives no menu, so callers can pass the result of a lookup straight
  // on.
  QObject* lObject = pEntry ? pEntry->MenuObj() : nullptr;
  // A button's menu is returned as it is and nothing is made for a button without one, so callers
  // have to test for null.
  if (auto* lButton = qobject_cast<QToolButton*>(lObject)) return lButton->menu();
  auto* lItem = qobject_cast<QAction*>(lObject);
  if (!lItem) return nullptr;
  // An action does not own the menu set on it, so the new one needs pOwner as its parent to be
  // deleted in the end.
  if (!lItem->menu()) lItem->setMenu(new QMenu(pOwner));
  return lItem->menu();
}

}  // namespace

// The tree, data area and grids as the window's commands reach them.
class TLMRCatalogWindow::TNavigation : public ILMRCatalogNavigation {
 public:
  explicit TNavigation(TLMRCatalogWindow* pWindow) : w(pWindow) {}
  bool TreeExists(int pTreeType, float pVersion) const override {
    return w->vRoot->LMRTreeData()->GetTreeType(pTreeType, pVersion) != nullptr;
  }
  // A key that is not in the tree gives a null node, which GotoNode turns into false.
  bool GotoNode(const TLMRTreeKey& pKey) override { return w->GotoNode(w->vTree->FindNode(pKey)); }
  bool GotoCustomerArticles() override { return GotoNode(TLMRTreeDataController::CustomerArticlesTreeKey()); }
  bool HasCurrentNode() const override { return w->vTree->CurrentNode() != nullptr; }
  bool CurrentNodeIsCustomerArticles() const override {
    const TLMRTreeNodeItem* lNode = w->vTree->CurrentNode();
    return lNode && lNode->TreeType() && lNode->TreeType()->Flags().Contains(tfCustomerArticles);
  }
  bool TabExists(int pTab) const override { return w->vDataArea->TabExists(pTab); }
  int CurrentTab() const override { return w->vDataArea->GetCurrentTab(); }
  void SetCurrentTab(int pTab) override { w->vDataArea->SetCurrentTab(pTab); }
  bool GridMoveTo(const QString& pPartNo) override {
    TDataAreaGrid* lGrid = w->GetCurrentDataViewController();
    // A tab without a grid has no row to look for, and that counts as success. Only a grid that
    // lacks the number gives false.
    return !lGrid || lGrid->MoveTo(pPartNo);
  }
  bool CurrentRowKey(QString& pKey) const override {
    TDataAreaGrid* lGrid = w->GetCurrentDataViewController();
    return lGrid && lGrid->CurrentRowKey(pKey);
  }
  void RefreshGrid() override {
    if (TDataAreaGrid* lGrid = w->GetCurrentDataViewController()) lGrid->Refresh();
  }

 private:
  TLMRCatalogWindow* w;
};

// The window returned is set up but not yet visible, which is left to Start. A failed Init
// destroys it again.
std::unique_ptr<TLMRCatalogWindow> TLMRCatalogWindow::Create(TLMRBaseDataController* pRoot, bool pDebugMode) {
  auto lWindow = std::make_unique<TLMRCatalogWindow>(pRoot);
  if (!lWindow->Init(pDebugMode)) {
    TLogInfo::AddLog(QStringLiteral("Catalogue window: Init failed, the window is not shown"));
    return nullptr;
  }
  return lWindow;
}

TLMRCatalogWindow::TLMRCatalogWindow(TLMRBaseDataController* pRoot)
    : vRoot(pRoot), vVarParser([this](TSWVarName pName, const QString& pParam) {
        return GetWindowVarValue(pName, pParam);
      }) {
  // The callbacks wired below capture this and use members made further down, above all vHandle.
  // While the flag is set, SetMenues returns before it touches the handle.
  vInitializing = true;
  vDataLanguage = vRoot->CurrentDataLanguage();
  vForm = std::make_unique<TFoLMRCatalog>();
  // The form belongs to vForm, so closing it must not delete it as well.
  vForm->setAttribute(Qt::WA_DeleteOnClose, false);

  vTree = std::make_unique<TLMRTreeDataController>(vRoot->LMRTreeData());
  vBreadcrumb = std::make_unique<TBreadcrumbController>(vForm->paBreadcrumbNavigation,
                                                        vForm->imgBreadcrumbIcon, vDataLanguage);
  connect(vTree.get(), &TLMRTreeDataController::OnNodeChanged, this, [this] { NodeChanged(); });

  // The data area with its two grids and the product page builder.
  TFraLMRDataArea* lFrame = vForm->FraLMRDataArea;
  vDataArea = std::make_unique<TDataAreaControllerLMR>(lFrame, vRoot->URLData(), vDataLanguage);
  vDataArea->SetOnParse(
      [this](const QString& pText, TSWVarEncodeType pEncode) { return Parse(pText, pEncode); });
  vDataArea->SetOnSetMenue([this] { SetMenues(); });
  vDataArea->SetOnStartConfigurator([this](const QString& pId, bool pOnline) {
    return vConfiguratorStarts->StartConfigurator(pId, pOnline);
  });
  // Slot 0 is the order data grid and slot 1 the accessories grid. LoadGrid and others index
  // vGrids with the tab number itself, so this order has to match cTabOrderData and
  // cTabAccessories.
  vGrids[0] = std::make_unique<TDataAreaGrid>(
      vRoot, lFrame->FraLMRGridOrderData, lFrame->fraGridFilterLMRDefaultOD, lFrame->fraGridFilterLMRTecData);
  vGrids[1] = std::make_unique<TDataAreaGrid>(vRoot, lFrame->FraLMRGridOrderDataAccessoires,
                                              lFrame->fraGridFilterLMRDefaultODA, nullptr);
  for (auto& lGrid : vGrids) {
    // A function and not a value, because the customers target is plugged in after construction
    // and the active customer can change.
    lGrid->OnCustomer = [this] { return PriceCustomer(); };
    lGrid->OnWindowMenuAction = [this](const QString& pAction) { vHandle->DoMenuAction(pAction); };
    lGrid->View()->OnMenuActionEvent = [this](const QString& pAction, const QStringList& pParams) {
      vHandle->DoParamMenuAction(TLMRMenuActionTranslate::ActionFromString(pAction.toUpper()), pParams);
    };
  }
  vDataArea->OnLoadGrid = [this](int pTab, const TDataAreaControllerLMR::TNode&) { LoadGrid(pTab); };
  vDataArea->OnSaveGridSettings = [this](int pTab) { vGrids[pTab]->SaveSettings(); };
  vDataArea->OnCreateProductInformationFile = [this](const TDataAreaControllerLMR::TNode&, bool pWithImage) {
    return CreateCurrentProductInformationHTMLFile(pWithImage);
  };
  vDataArea->OnNodeImageFile = [this](const TDataAreaControllerLMR::TNode&) {
    return NodeImageFile(vTree->CurrentNode());
  };
  vDataArea->OnOnlineOffline = [this](bool& pOnline, bool& pOffline) {
    TIPCConfiguratorController* lIPC = vRoot->IPCController();
    pOnline = vRoot->CatalogHasInternetAccess();
    // Offline configurators need a controller that is there and initialised, while online ones
    // depend on the internet access alone.
    pOffline = lIPC && lIPC->OfflineInitialised();
  };
  vPages = std::make_unique<TLMRDataHTMLCreator>();

  vXDSController = NewXDSDataControllerLMR(*vRoot);
  // The window has a part number controller of its own. ShowArticleInCatalog therefore does not
  // overwrite the record that TLMRCatalogDetails keeps for its copy commands.
  vPartNoController = std::make_unique<TPartNoControllerLMR>(vRoot, vXDSController.get());
  TLMRConfiguratorContext lStarts;
  lStarts.Form = vForm.get();
  lStarts.IPC = vRoot->IPCController();
  lStarts.Generic = vRoot->Configurators();
  lStarts.URLs = vRoot->URLData();
  lStarts.PartNoController = vPartNoController.get();
  // Passed as a function, since the quick order target is exchanged by SetQuickorder later on.
  lStarts.Quickorder = [this] { return Quickorder(); };
  lStarts.DataLanguage = [this] { return vDataLanguage; };
  lStarts.Region = [this] { return vRoot->CurrentRegion(); };
  lStarts.Text = [this](const char* pKey, const char* pDefault) {
    return Text(pKey, QString::fromUtf8(pDefault));
  };
  lStarts.SetMenues = [this] { SetMenues(); };
  vConfiguratorStarts = std::make_unique<TLMRCatalogConfigurators>(std::move(lStarts));

  vMenus = std::make_unique<TLMRMenuController>(vRoot->MenuData());
  // Each key goes to the handle, and pDone is set whatever the handle made of it.
  vMenus->SetOnMenuAction([this](QObject*, const QString& pKey, bool& pDone) {
    vHandle->DoMenuAction(pKey);
    pDone = true;
  });
  vMenus->SetONLangISOHook(vRoot->LStringHook());
  vMenuStates = std::make_unique<TLMRMenuStates>(vMenus.get());

  vBookmarks = std::make_unique<TBookmarkController>(vForm.get());
  vBookmarks->SetOnGetSettings(GetSettingsHookOf(vRoot->SettingsController()));
  vBookmarks->SetOnSetSettings(SaveSettingsHookOf(vRoot->SettingsController()));
  vBookmarks->SetOnGetLString(vRoot->LStringHook());
  vBookmarks->SetCurrentGUILanguage(vRoot->CurrentGUILanguage());

  // The handler is looked up when the form closes, so one assigned after construction is still
  // reached.
  vForm->OnCloseForm = [this] {
    if (OnClose) OnClose(this);
  };
  // Node, tree type and a name in the data language can each be missing, and the text is then
  // empty.
  vForm->OnGetTreeTypeText = [this] {
    const TLMRTreeNodeItem* lNode = vTree->CurrentNode();
    const TLMRTreeType* lType = lNode ? lNode->TreeType() : nullptr;
    const TLangText* lName = lType ? lType->Name().GetAsLangText(vDataLanguage) : nullptr;
    return lName ? lName->Text().vValue : QString();
  };

  vURLController = std::make_unique<TURLController>(
      vRoot->URLData(),
      [this](const QString& pText, TSWVarEncodeType pEncode) { return Parse(pText, pEncode); });
  vDesktop = std::make_unique<TLMRCatalogDesktop>(vForm.get(), vDataArea.get());
  vDesktop->SetLangStringHook(vRoot->LStringHook());
  vDesktop->OnCreateDatasheetFile = [this] { return CreateCurrentProductInformationHTMLFile(true); };
  vNavigation = std::make_unique<TNavigation>(this);
  // One object stands in for the six targets that are plugged in later. The setters put it back
  // when they are given null, so these pointers stay usable throughout.
  vAbsent = std::make_unique<TLMRCatalogAbsentTargets>();

  TLMRCatalogTargets lTargets;
  lTargets.Window = vDesktop.get();
  lTargets.Navigation = vNavigation.get();
  lTargets.Search = vAbsent.get();
  lTargets.Carts = vAbsent.get();
  lTargets.Quickorder = vAbsent.get();
  lTargets.Customers = vAbsent.get();
  lTargets.Details = vAbsent.get();
  lTargets.Dialogs = vAbsent.get();
  lTargets.Menus = vMenuStates.get();
  TLMRSettingsController* lSettings = vRoot->SettingsController();
  vHandle = std::make_unique<TLMRCatalogFormHandle>(
      lTargets, vURLController.get(), GetSettingsHookOf(lSettings), SaveSettingsHookOf(lSettings));
  // The handle has a flag of its own, which stays set beyond the constructor until Init has
  // finished.
  vHandle->SetInitializing(true);
  vHandle->SetDataFolder(vRoot->PathController()->DataPath());
  // The application path comes without a slash at its end, so one is added to let file names be
  // appended directly.
  vHandle->SetProgramFolder(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
  vHandle->SetTextLookup([this](const QString& pKey, const QString& pDefault) {
    return HookText(vRoot->LStringHook(), pKey, pDefault);
  });
  vHandle->SetInternetHook([this] { return vRoot->CatalogHasInternetAccess(); });
  vHandle->SetUserName(vRoot->PathController()->SpecialFolders().vUserName);
  vHandle->SetOnConditionsChange([this] {
    if (OnConditionsChange) OnConditionsChange(this);
  });
  vHandle->SetOnCheckForOnlineUpdates([this] {
    if (OnCheckForOnlineUpdates) OnCheckForOnlineUpdates(this);
  });
  vHandle->SetOnShowVersionHistory([this] {
    if (OnShowVersionHistory) OnShowVersionHistory(this);
  });
  vInitializing = false;
}

// The handle goes first, while the desktop, navigation and menu states that its targets point to
// are still alive.
TLMRCatalogWindow::~TLMRCatalogWindow() {
  // The controllers go before the form whose controls they hold.
  vHandle.reset();
  vBookmarks.reset();
  for (auto& lGrid : vGrids) lGrid.reset();
  vDataArea.reset();
  vBreadcrumb.reset();
  vTree.reset();
  vMenus.reset();
  vForm.reset();
}

QString TLMRCatalogWindow::Text(const char* pKey, const QString& pDefault) const {
  return HookText(vRoot->LStringHook(), QString::fromLatin1(pKey), pDefault);
}

ILMRCatalogSearch* TLMRCatalogWindow::Search() const { return vHandle->Targets().Search; }
ILMRCatalogCarts* TLMRCatalogWindow::Carts() const { return vHandle->Targets().Carts; }
ILMRCatalogCustomers* TLMRCatalogWindow::Customers() const { return vHandle->Targets().Customers; }

// The answer comes from the customers target in place at the moment of the call, which is the
// absent one until SetCustomers.
std::pair<QString, QString> TLMRCatalogWindow::PriceCustomer() const {
  return {Customers()->ActiveCustomerNumber(), Customers()->ActiveCustomerPriceGroup()};
}
ILMRCatalogDetails* TLMRCatalogWindow::Details() const { return vHandle->Targets().Details; }
ILMRCatalogQuickorder* TLMRCatalogWindow::Quickorder() const { return vHandle->Targets().Quickorder; }

// The menus built and the states set at Init asked the targets the window
// had then: a target plugged in later refreshes what it answers. Taking one
// out (the window's end) refreshes nothing.
void TLMRCatalogWindow::SetSearch(ILMRCatalogSearch* p) {
  vHandle->Targets().Search = p ? p : vAbsent.get();
  if (p) SetMenues();
}
void TLMRCatalogWindow::SetCarts(ILMRCatalogCarts* p) {
  vHandle->Targets().Carts = p ? p : vAbsent.get();
  // Runs for a removed target too: the menus still list the carts of the old one and are built
  // again from whatever target is now in place.
  UpdateCartMenus();
  if (p) SetMenues();
}
// The configurator starts need no notice of the change, since they call Quickorder() each time.
void TLMRCatalogWindow::SetQuickorder(ILMRCatalogQuickorder* p) {
  vHandle->Targets().Quickorder = p ? p : vAbsent.get();
}
void TLMRCatalogWindow::SetCustomers(ILMRCatalogCustomers* p) {
  vHandle->Targets().Customers = p ? p : vAbsent.get();
  // Brings the customer menu and the status bar panel in line with the new target.
  if (p) ShowActiveCustomerData();
}
void TLMRCatalogWindow::SetDetails(ILMRCatalogDetails* p) {
  vHandle->Targets().Details = p ? p : vAbsent.get();
  // The window list menu still shows the answer of the former target and is filled anew.
  if (p) UpdateWindowListMenu();
}
void TLMRCatalogWindow::SetDialogs(ILMRCatalogDialogs* p) {
  vHandle->Targets().Dialogs = p ? p : vAbsent.get();
  if (p) SetMenues();
}

// Each stage runs only if the ones before it succeeded: form, data area, pages, grids, trees, and
// then menus and window state. After a failure both initialising flags are still cleared before
// false is returned.
bool TLMRCatalogWindow::Init(bool pDebugMode) {
  vDebugMode = pDebugMode;
  vInitializing = true;
  vHandle->SetInitializing(true);
  TLMRSettingsController* lSettings = vRoot->SettingsController();
  // Form with its tool bar, then the data area with its grids and pages.
  bool lResult = vForm->Init(vMenus.get(), vRoot->LStringHook(), SaveSettingsHookOf(lSettings));
  if (lResult) lResult = vDataArea->Init();
  if (lResult)
    lResult = vPages->Init(vRoot->PathController()->DataPath() + QStringLiteral("Settings/Stylesheets/CSS/"),
                           vRoot->LMRDataController());
  if (lResult) {
    const QString lGridDef =
        lSettings->GetValue(QStringLiteral("Catalog/GridDef"), QStringLiteral("Default"));
    // The && skips the second grid once the first has failed.
    for (auto& lGrid : vGrids) lResult = lResult && lGrid->Init(lGridDef, vMenus.get());
  }
  bool lTrees = false;
  if (lResult) {
    vForm->fraLMRTree->Init(true, false, true, true, vDataLanguage);
    // The tree frame and the breadcrumb are both added before the filling, so that one call serves
    // them both.
    lTrees = vTree->AddTreeContainer(vForm->fraLMRTree) && vTree->AddTreeContainer(vBreadcrumb.get()) &&
             vTree->FillTreeContainers();
    if (!lTrees) TLogInfo::AddLog(QStringLiteral("Catalogue window: the trees could not be filled"));
    // The first node is shown before the window state may choose another.
    QCoreApplication::sendPostedEvents(vTree.get());
  }
  if (lResult && lTrees) {
    UpdateWindowListMenu();
    BuildConfiguratorMenus();
    // Made before UpdateCartMenus, which adds the open carts to this popup as well as to the main
    // menu.
    vCartMenu = vMenus->CreatePopup(QStringLiteral("CATALOG_SHOPPINGCARTBUTTON_POPUP"), vForm.get());
    vForm->btShowShoppingCart->setMenu(vCartMenu);
    UpdateCartMenus();
    const QString lCurrencyKey = TLMRMenuActionTranslate::StringFromAction(aCurrencySelection);
    // The same action can stand in several menus, so each entry under its key gets the currency
    // list. Entries that were not built as menu items are passed over.
    for (int i = 0; i < vMenus->GetLMRMenuEntryKeyCount(lCurrencyKey); ++i) {
      TLMRMenuEntry* lEntry = vMenus->GetLMRMenuEntryFromFromKey(lCurrencyKey, i);
      if (lEntry && qobject_cast<QAction*>(lEntry->MenuObj()))
        LoadCurrencySubMenue(*vRoot->LMRCountryCurrencyController(), SubMenuOf(lEntry, vForm.get()));
    }
    // Of the menus built here, this is the one whose failure makes Init fail.
    lResult = UpdateCustomerMenu();
    if (lResult) {
      vForm->btSearch->setMenu(
          vMenus->CreatePopup(QStringLiteral("CATALOG_SEARCHBUTTON_POPUP"), vForm.get()));
      vBookmarks->Init(vMenus.get(), vTree.get());
      if (QMenu* lTreeMenu = vMenus->CreatePopup(QStringLiteral("CATALOG_TREE_POPUP"), vForm.get())) {
        QWidget* lList = vForm->fraLMRTree->cxTree;
        lList->setContextMenuPolicy(Qt::CustomContextMenu);
        // The popup is the receiver of the connection, which therefore ends with it, so the
        // callback cannot reach a deleted menu.
        connect(lList, &QWidget::customContextMenuRequested, lTreeMenu,
                [lList, lTreeMenu](const QPoint& pAt) { lTreeMenu->popup(lList->mapToGlobal(pAt)); });
      }
      if (QMenu* lImageMenu = vMenus->CreatePopup(QStringLiteral("CATALOG_NODEIMAGE_POPUP"), vForm.get())) {
        QWidget* lImage = vForm->FraLMRDataArea->imgNode;
        lImage->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lImage, &QWidget::customContextMenuRequested, lImageMenu,
                [lImage, lImageMenu](const QPoint& pAt) { lImageMenu->popup(lImage->mapToGlobal(pAt)); });
      }
      QToolButton* lBookmarkButton = vForm->fraLMRTree->btnBookmarks;
      lBookmarkButton->setMenu(vBookmarks->GetDropdownMenu(vForm.get()));
      connect(lBookmarkButton, &QToolButton::clicked, this,
              [this, lBookmarkButton] { vBookmarks->OnBookmarkButtonClick(lBookmarkButton); });
      vForm->SetCatalogTitle(vRoot->CatalogTitle());
      // Comes after the trees are filled, since the stored node is looked up in them.
      LoadWindowState();
      ShowActiveCustomerData();
      ApplyHeaderSetting();
    }
  } else {
    lResult = false;
  }
  vInitializing = false;
  vHandle->SetInitializing(false);
  // SetMenues ignored the calls made during Init, so one update is made now that the flag is down.
  if (lResult) SetMenues();
  return lResult;
}

bool TLMRCatalogWindow::Start() {
  // LoadWindowState leaves the state in this property: 2 is maximised, 1 is minimised and anything
  // else is normal. A property that was never set reads as 0.
  const int lState = vForm->property("LMRWindowState").toInt();
  if (lState == 2)
    vForm->showMaximized();
  else if (lState == 1)
    vForm->showMinimized();
  else
    vForm->show();
  // A minimised start is accepted without asking whether the form is visible.
  if (!vForm->isVisible() && lState != 1) {
    TLogInfo::AddLog(QStringLiteral("Catalogue window: the form could not be shown"));
    return false;
  }
  return true;
}

// The window state is saved while the tree and the data area still have their current node and
// tab. The grid of the current tab saves its settings before it is released.
void TLMRCatalogWindow::DeInit() {
  SaveWindowState();
  if (TDataAreaGrid* lGrid = GetCurrentDataViewController()) lGrid->SaveSettings();
  for (auto& lGrid : vGrids) lGrid->DeInit();
}

void TLMRCatalogWindow::ApplyHeaderSetting() {
  // Only the text 0, which is also the default, shows the header. Any other stored value hides it.
  if (vRoot->SettingsController()->GetValue(QStringLiteral("Catalog/HideHeader"), QStringLiteral("0")) ==
      QLatin1String("0"))
    vForm->ShowHeaderArea();
  else
    vForm->HideHeaderArea();
}

void TLMRCatalogWindow::LoadWindowState() {
  const QScreen* lScreen = QGuiApplication::primaryScreen();
  // Without a screen, fixed sizes are used: 1920 by 1080 with a work area 40 pixels lower.
  if (!lScreen) return LoadWindowState(QSize(1920, 1080), QSize(1920, 1040), QSize(1920, 1080));
  LoadWindowState(lScreen->geometry().size(), lScreen->availableGeometry().size(), lScreen->virtualSize());
}

void TLMRCatalogWindow::LoadWindowState(QSize pScreen, QSize pWorkArea, QSize pDesktop) {
  const TLMRCatalogWindowState s = TLMRCatalogWindowState::Load(
      GetSettingsHookOf(vRoot->SettingsController()), pScreen, pWorkArea, pDesktop);
  // The normal geometry is set even if the form will start maximised, so that it has a size to
  // return to.
  vForm->setGeometry(s.Left, s.Top, s.Width, s.Height);
  // Only noted here; Start reads it and chooses how to show the form.
  vForm->setProperty("LMRWindowState", s.State);
  vForm->SetTreeAreaWidth(s.TreeWidth);
  vForm->SetTreeAreaState(s.TreeState);
  if (!s.RestoreNode) return;
  // The data may have changed since the key was stored, so a node that is not found is logged and
  // the present one stays.
  TLMRTreeNodeItem* lNode = vTree->FindNode(s.Node);
  if (!lNode) {
    TLogInfo::AddLog(
        QStringLiteral("Catalogue window: the stored node %1 no longer exists").arg(s.Node.GetKeyStr()));
    return;
  }
  // The stored tab belongs to the stored node and is applied only if that node was reached.
  if (GotoNode(lNode)) vDataArea->SetCurrentTab(s.Tab);
}

bool TLMRCatalogWindow::SaveWindowState() {
  TLMRCatalogWindowState s;
  // A maximised or minimised form saves its normal geometry. Otherwise the next start would take
  // the size of the full screen for the normal size.
  const QRect lGeometry =
      vForm->isMaximized() || vForm->isMinimized() ? vForm->normalGeometry() : vForm->geometry();
  s.Left = lGeometry.left();
  s.Top = lGeometry.top();
  s.Width = lGeometry.width();
  s.Height = lGeometry.height();
  // Minimised is tested first, because a form can carry both states. One that was maximised and
  // then minimised is stored as 1.
  s.State = vForm->isMinimized() ? 1 : vForm->isMaximized() ? 2 : 0;
  s.TreeWidth = vForm->TreeAreaWidth();
  s.TreeState = vForm->TreeAreaState();
  const TLMRTreeNodeItem* lNode = vTree->CurrentNode();
  if (lNode) s.Node = lNode->Key();
  s.Tab = vDataArea->GetCurrentTab();
  // The second argument tells Save whether s.Node was filled, since there may be no current node.
  const bool lOK = s.Save(SaveSettingsHookOf(vRoot->SettingsController()), lNode != nullptr);
  if (!lOK) TLogInfo::AddLog(QStringLiteral("Catalogue window: the window state could not be saved"));
  return lOK;
}

bool TLMRCatalogWindow::GotoNode(TLMRTreeNodeItem* pNode) {
  // Refusing null here lets callers pass the result of FindNode without a test of their own.
  if (!pNode) return false;
  vTree->SetCurrentNode(pNode);
  // The node change arrives queued; the caller goes on with the new node.
  QCoreApplication::sendPostedEvents(vTree.get());
  // True means that the tree has a current node afterwards; it is not compared with pNode.
  return vTree->CurrentNode() != nullptr;
}

// Carries the tree's current node into the data area. Key, title, page data and configurators are
// gathered in a TNode, the grids are closed and the node is shown. Without a current node an empty
// TNode is passed.
void TLMRCatalogWindow::NodeChanged() {
  TLMRTreeNodeItem* lNode = vTree->CurrentNode();
  // The node shown already keeps its grids: the data area would not load it again.
  if (lNode && lNode->Key().GetKeyStr() == vDataArea->CurrentNodeKey()) {
    SetMenues();
    return;
  }
  TDataAreaControllerLMR::TNode n;
  if (lNode) {
    n.Key = lNode->Key().GetKeyStr();
    n.Title = lNode->GetText(vDataLanguage);
    // A node without a text in the data language shows its key as the title.
    if (n.Title.isEmpty()) n.Title = n.Key;
    n.TreeType = lNode->Key().TreeType;
    n.Data = vRoot->LMRNodeDataController()->GetNodeData(lNode->Key());
    TIPCConfiguratorController* lIPC = vRoot->IPCController();
    // The list is held in a member because the TNode carries only a plain pointer to it, and the
    // data area may use it after this method has returned.
    vConfigurators = lIPC && lIPC->HasConfigurators(lNode->Key())
                         ? lIPC->GetConfiguratorsForTreeNode(lNode->Key())
                         : nullptr;
    n.Configurators = vConfigurators.get();
  }
  // The grids are closed before the node is shown. ShowNodeItem can load one of them through
  // OnLoadGrid, and closing it afterwards would empty it again.
  for (auto& lGrid : vGrids) lGrid->Close();
  vDataArea->ShowNodeItem(n);
  vForm->update();
  SetMenues();
}

// The tab serves as index into vGrids, so only the order data and accessories tabs may be passed.
void TLMRCatalogWindow::LoadGrid(int pTab) {
  TLMRTreeNodeItem* lNode = vTree->CurrentNode();
  TDataAreaGrid* lGrid = vGrids[pTab].get();
  lGrid->LoadSettings();
  // Both grids read the same node data, and the content type picks the pages for this one.
  const int lContent = pTab == TDataAreaController::cTabOrderData
                           ? tLMRNodeDataPageDefinitionItem::kContentTypeOrderData
                           : tLMRNodeDataPageDefinitionItem::kContentTypeAccessoires;
  lGrid->Load(lNode ? lNode->TreeType() : nullptr, vDataArea->CurrentNode().Data, lContent);
}

void TLMRCatalogWindow::SetMenues() {
  // Calls that arrive during construction or Init are dropped, because parts the handle asks may
  // not be ready.
  if (vInitializing) return;
  vHandle->SetMenues();
}

// A grid is current only while one of the two grid tabs is selected and exists. On other tabs the
// result is null, which callers take as nothing to do.
TDataAreaGrid* TLMRCatalogWindow::GetCurrentDataViewController() const {
  const int lTab = vDataArea->GetCurrentTab();
  if ((lTab == TDataAreaController::cTabOrderData || lTab == TDataAreaController::cTabAccessories) &&
      vDataArea->TabExists(lTab))
    return vGrids[lTab].get();
  return nullptr;
}

// Independent of the selected tab, so that the search can set up targets for both grids. An index
// other than 0 or 1 gives null.
TDataAreaGrid* TLMRCatalogWindow::Grid(int pIndex) const {
  return pIndex == 0 || pIndex == 1 ? vGrids[pIndex].get() : nullptr;
}

// Tries two sources in turn: a page built from the node's own data and written to the cache, and
// then the default document of the tree type. The result is empty when neither is there.
QString TLMRCatalogWindow::CreateCurrentProductInformationHTMLFile(bool pWithNodeImage) {
  TLMRTreeNodeItem* lNode = vTree->CurrentNode();
  const tLMRNodeDataItem* lData = vDataArea->CurrentNode().Data.get();
  tLMRDataController* lFiles = vRoot->LMRDataController();
  QString lFile;
  if (lNode && lData && lData->PageCount() > 0) {
    const QString lImage = pWithNodeImage ? NodeImageFile(lNode) : QString();
    const QString lText = vPages->CreateLMRDataHTMLString(vDataLanguage, *lData, lNode, lImage);
    // An empty page writes no file. The file name depends on whether a picture was found, not
    // merely on whether one was asked for.
    if (!lText.isEmpty())
      lFile = lFiles->CreateTextfileToCache(
          vPages->GetTemporaryNodeFilename(vDataLanguage, *lData, !lImage.isEmpty()), lText,
          Codepage::TTextEncoding::UTF8);
  }
  // Returns the page just written, or nothing when there is no node or tree type that could name a
  // default document.
  if (!lFile.isEmpty() || !lNode || !lNode->TreeType()) return lFile;
  // No page of its own: the tree type's default document.
  const TLangText* lDefault = lNode->TreeType()->DefaultDoc().GetAsLangText(vDataLanguage);
  const QString lName = lDefault ? lDefault->Text().vValue : QString();
  if (lName.isEmpty()) return QString();
  // The name in the data may differ from the file on disk in upper and lower case, which matters
  // on file systems that tell them apart.
  const QString lPath =
      ResolveFileNoCase(vRoot->PathController()->DataPath(), QStringLiteral("Settings/") + lName);
  if (lPath.isEmpty())
    TLogInfo::AddLog(QStringLiteral("Catalogue window: the default document %1 is missing").arg(lName));
  // For a missing file the bare name is returned, so the result differs from the empty one given
  // when no document is named.
  return lPath.isEmpty() ? lName : lPath;
}

QString TLMRCatalogWindow::NodeImageFile(TLMRTreeNodeItem* pNode) {
  tLMRDataController* lFiles = vRoot->LMRDataController();
  tLMRNodeDataController* lNodeData = vRoot->LMRNodeDataController();
  const TLMRTreeType* lType = pNode ? pNode->TreeType() : nullptr;
  // Tree types without the picture flag skip the walk and get the default picture.
  if (pNode && lType && lType->Flags().Contains(tfHasNodeImages)) {
    // The node's own picture, else the nearest ancestor's.
    for (TLMRTreeNodeItem* lNode = pNode; lNode; lNode = lNode->Parent()) {
      const tLMRNodeDataItemPtr lData = lNodeData->GetNodeData(lNode->Key());
      // Nodes without data, picture or link are passed over, and so is one whose file is not
      // found. If a node has no picture and its parent's file is missing, the grandparent's
      // picture is used.
      if (!lData || !lData->NodeImage() || lData->NodeImage()->DataLink().isEmpty()) continue;
      const QString lFile = lFiles->GetFilepath(lData->NodeImage()->DataLink());
      if (!lFile.isEmpty()) return lFile;
    }
  }
  // The common end for a type without pictures and for a walk that went past the root without a
  // hit.
  return lFiles->GetFilepath(QStringLiteral("Default.jpg"));
}

QString TLMRCatalogWindow::Parse(const QString& pText, TSWVarEncodeType pEncode) const {
  // The parser fetches the value of a variable through GetWindowVarValue, so the result follows
  // the node and row current at the time of the call.
  return vVarParser.Parse(pText, pEncode);
}

QString TLMRCatalogWindow::GetWindowVarValue(TSWVarName pVarName, const QString& pParam) {
  // The parser is made before the tree and the data area, so either may still be missing when a
  // variable is asked for.
  const TLMRTreeNodeItem* lNode = vTree ? vTree->CurrentNode() : nullptr;
  TDataAreaGrid* lGrid = vDataArea ? GetCurrentDataViewController() : nullptr;
  switch (pVarName) {
    // Both names give the key of the grid's current row, and an empty text on a tab without a
    // grid.
    case swvPartNo:
    case swvPartNoBase: {
      QString lKey;
      if (lGrid) lGrid->CurrentRowKey(lKey);
      return lKey;
    }
    case swvTechID:
      // At least three digits with leading zeros: 7 becomes 007, while 1234 stays 1234.
      return lNode ? QString::asprintf("%.3d", int(lNode->TecID())) : QString();
    case swvTreeType:
      return lNode ? lNode->Key().TreeTypeAsString() : QString();
    case swvTreeVersion:
      return lNode ? lNode->Key().TreeVersionAsString(QStringLiteral(".")) : QString();
    case swvNodeID:
      return lNode ? lNode->Key().NodeID : QString();
    case swvURL:
      return vURLController ? vURLController->GetURL(pParam) : QString();
    case swvImageLink:
      return lGrid ? lGrid->FocusedValue(QStringLiteral("ImageLink")) : QString();
    // The values from here on belong to the program and not to a node or row, so the root answers
    // them.
    case swvDataLanguage:
    case swvDataLanguageOld:
    case swvGUILanguage:
    case swvRegion:
    case swvRegionOld:
    case swvShownCurrency:
    case swvListPrice:
    case swvRelease:
    case swvLTempPath:
    case swvConfBasePath:
      return vRoot->GetVarFromName(pVarName, pParam);
    // A name without a case of its own yields an empty text.
    default:
      return QString();
  }
}

// The order is node, tab, row. The grid is picked by the current tab, so the tab has to be
// switched before the row is looked for. If the node cannot be reached, tab and grid are left
// alone.
bool TLMRCatalogWindow::JumpToArticle(const TLMRTreeNodeItemJumpInfo& pJump) {
  if (!GotoNode(pJump.Node())) return false;
  const int lTab = TabOfJumpPage(pJump.TabToActivate());
  if (lTab >= 0) vDataArea->SetCurrentTab(lTab);
  TDataAreaGrid* lGrid = GetCurrentDataViewController();
  return !lGrid || lGrid->MoveTo(pJump.PartNoToActivate());
}

void TLMRCatalogWindow::ShowActiveCustomerData() {
  UpdateCustomerMenu();
  const QString lNumber = Customers()->ActiveCustomerNumber();
  // With the default text, customer 10023 is shown as "Kundennummer: 10023". Without an active
  // customer the panel is emptied, label included.
  vForm->advSBPanels[0]->setText(
      lNumber.isEmpty()
          ? QString()
          : Text("IDCAT_MAINFORM_CustomerNumber", QStringLiteral("Kundennummer:")) + " " + lNumber);
}

void TLMRCatalogWindow::ShownCurrencyChanged() {
  // Only the grid on the current tab is refreshed, and on a tab without one this does nothing.
  if (TDataAreaGrid* lGrid = GetCurrentDataViewController()) lGrid->Refresh();
}

void TLMRCatalogWindow::ConditionsChanged() {
  if (TDataAreaGrid* lGrid = GetCurrentDataViewController()) lGrid->Refresh();
  // The details target reprices its open windows, which the grid refresh does not reach.
  Details()->ConditionsChanged();
}

void TLMRCatalogWindow::NetworkConnectivityChanged() {
  SetMenues();
  // The configurator choice follows the new state.
  if (vDataArea->GetCurrentTab() == TDataAreaController::cTabConfigurators) vDataArea->UpdateCurrentTab();
}

// May be called repeatedly: entries added here carry the LMROpenCart property and are removed
// first, while those of the menu definition stay. The loop runs over a copy of the action list, so
// deleting inside it is allowed, and a deleted action leaves the menu by itself.
void TLMRCatalogWindow::FillCartMenu(QMenu* pMenu) {
  if (!pMenu) return;
  // The open carts follow the entries of the menu definition.
  for (QAction* lAction : pMenu->actions())
    if (lAction->property("LMROpenCart").isValid()) delete lAction;
  ILMRCatalogCarts* lCarts = Carts();
  const QList<TLMRCartRef> lOpen = lCarts->OpenCarts();
  // The separator is marked too, so that it goes with the entries at the next call. Without an
  // open cart none is added.
  if (!lOpen.isEmpty()) pMenu->addSeparator()->setProperty("LMROpenCart", true);
  for (const TLMRCartRef& lCart : lOpen) {
    QAction* lEntry = pMenu->addAction(lCarts->CartName(lCart));
    lEntry->setProperty("LMROpenCart", lCart.Id);
    // The target is asked for on the click and lCarts is not captured, because SetCarts may have
    // exchanged it by then.
    connect(lEntry, &QAction::triggered, this, [this, lCart] { Carts()->ShowCart(lCart); });
  }
}

void TLMRCatalogWindow::UpdateCartMenus() {
  // FillCartMenu ignores a null menu, so neither this popup nor the entries below need a test
  // here.
  FillCartMenu(vCartMenu);
  const QString lKey = QStringLiteral("MNUMAIN_SHOPPINGCART");
  for (int i = 0; i < vMenus->GetLMRMenuEntryKeyCount(lKey); ++i)
    if (TLMRMenuEntry* lEntry = vMenus->GetLMRMenuEntryFromFromKey(lKey, i))
      FillCartMenu(SubMenuOf(lEntry, vForm.get()));
}

void TLMRCatalogWindow::UpdateWindowListMenu() {
  const QStringList lWindows = Details()->WindowList();
  const QString lKey = TLMRMenuActionTranslate::StringFromAction(aWindowlistArticleDetails);
  // With no details window open the entry is disabled.
  vMenus->SetMenueEnabled(lKey, !lWindows.isEmpty());
  TLMRMenuEntry* lEntry =
      vMenus->GetLMRMenuEntryKeyCount(lKey) > 0 ? vMenus->GetLMRMenuEntryFromFromKey(lKey, 0) : nullptr;
  QMenu* lMenu = SubMenuOf(lEntry, vForm.get());
  if (!lMenu) return;
  lMenu->clear();
  // An entry remembers only its position in the list, so it is valid until the list changes.
  // TLMRCatalogDetails therefore calls this method on each change of its windows.
  for (int i = 0; i < lWindows.size(); ++i)
    connect(lMenu->addAction(lWindows[i]), &QAction::triggered, this,
            [this, i] { Details()->ActivateWindow(i); });
}

bool TLMRCatalogWindow::UpdateCustomerMenu() {
  QStringList lNumbers;
  // Only a failed read makes the method return false. An empty list is a valid answer and just
  // disables the entry below.
  if (!Customers()->CustomerNumbers(lNumbers)) {
    TLogInfo::AddLog(QStringLiteral("Catalogue window: the customer menu could not be built"));
    return false;
  }
  const QString lKey = TLMRMenuActionTranslate::StringFromAction(aCustomerSetActive);
  vMenus->SetMenueEnabled(lKey, !lNumbers.isEmpty());
  const QString lActive = Customers()->ActiveCustomerNumber();
  for (int i = 0; i < vMenus->GetLMRMenuEntryKeyCount(lKey); ++i) {
    TLMRMenuEntry* lEntry = vMenus->GetLMRMenuEntryFromFromKey(lKey, i);
    QMenu* lMenu = SubMenuOf(lEntry, vForm.get());
    if (!lMenu) continue;
    lMenu->clear();
    for (const QString& lNumber : lNumbers) {
      QAction* lItem = lMenu->addAction(lNumber);
      lItem->setCheckable(true);
      lItem->setChecked(lNumber == lActive);
      // Qt marks a keyboard shortcut in an action's text with &, so the sign is taken out before
      // the text is used as a number: "&1001" becomes "1001".
      connect(lItem, &QAction::triggered, this,
              [this, lItem] { Customers()->SetActiveCustomer(lItem->text().remove(QLatin1Char('&'))); });
    }
  }
  return true;
}

// Goes to the article in the tree if its record names a master node, and otherwise searches for
// its number. An empty number or a failed load gives false.
bool TLMRCatalogWindow::ShowArticleInCatalog(const QString& pPartNo) {
  if (pPartNo.isEmpty() || !vPartNoController->LoadPartNo(pPartNo)) return false;
  const tPartNoPMDRawDataLMR& lData = vPartNoController->Data();
  // A configured number is shown by its base number.
  QString lNumber = lData.PartNo.GetCompleteNumber();
  if (!lData.BasePartNo.Value().isEmpty()) {
    const tPartNoRec lReadable = vPartNoController->PartNoConvert(lData.BasePartNo);
    // The base number replaces the complete one only if its conversion gives something, so lNumber
    // is still usable when the conversion fails.
    if (!lReadable.Value().isEmpty()) lNumber = lReadable.GetCompleteNumber();
  }
  const QString lMaster = lData.MasterNode.vValue;
  if (lMaster.isEmpty()) {
    Search()->QuickAndCompleteSearch(lNumber);
    // The search is judged by its results, while on the path below starting the action already
    // counts as success.
    return Search()->HasResults();
  }
  vHandle->DoParamMenuAction(aGotoMasternode, {lNumber, lMaster});
  return true;
}

bool TLMRCatalogWindow::DoCartMenuAction(int pAction, const QStringList& pParams) {
  // A missing parameter gives an empty text here and not an index error.
  const QString lFirst = pParams.value(0);
  switch (pAction) {
    case aShowInCatalog:
      return ShowArticleInCatalog(lFirst);
    // The first parameter is the number and the last one says what to do. INFO only answers
    // whether a successor exists, SHOW goes on to display it.
    case aSearchSuccessor: {
      const QString lSuccessor =
          lFirst.isEmpty() ? QString() : vPartNoController->DataLoader()->FindSuccessorNumber(lFirst);
      if (lSuccessor.isEmpty()) return false;
      // Calling last() needs a list that is not empty. That holds here, because an empty list
      // gives an empty lFirst and has already returned false.
      if (pParams.last() == QLatin1String("INFO")) return true;
      if (pParams.last() == QLatin1String("SHOW")) return ShowArticleInCatalog(lSuccessor);
      return false;
    }
    case aQuickorder:
      Quickorder()->Show();
      return false;
    default:
      return false;
  }
}

// Works out which configurators are available, lets the free function of the same name group them,
// and turns the groups into submenus. The click handlers go through vConfiguratorStarts.
bool TLMRCatalogWindow::BuildConfiguratorMenus() {
  TLMRSettingsController* lSettings = vRoot->SettingsController();
  TIPCConfiguratorController* lIPC = vRoot->IPCController();
  TConfiguratorMenuSources lSources;
  lSources.IPC = lIPC;
  lSources.Generic = vRoot->Configurators();
  lSources.Trees = vRoot->LMRTreeData();
  lSources.DataLanguage = vDataLanguage;
  // Online has to be switched on, as its setting defaults to 0, while offline is on unless
  // switched off. Each also needs the controller to be initialised for it.
  lSources.OnlineAvailable =
      lIPC && lIPC->BaseInitialised() &&
      lSettings->GetValue(QStringLiteral("Catalog/VEXEL/Online"), QStringLiteral("0")) == QLatin1String("1");
  lSources.OfflineAvailable =
      lIPC && lIPC->OfflineInitialised() &&
      lSettings->GetValue(QStringLiteral("Catalog/VEXEL/Offline"), QStringLiteral("1")) == QLatin1String("1");
  // The leading :: is needed: without it the name would be found as this method, which takes no
  // arguments.
  const TConfiguratorMenus m = ::BuildConfiguratorMenus(lSources);
  const QString lListKey = TLMRMenuActionTranslate::StringFromAction(aConfiguratorList);
  // Having nothing to offer hides the entry and is not a failure.
  if (!m.Visible) {
    vMenus->SetMenueVisible(lListKey, false);
    return true;
  }
  const auto AddGroups = [this](QMenu* pMenu, const QList<TConfiguratorMenuGroup>& pGroups, bool pOnline) {
    for (const TConfiguratorMenuGroup& lGroup : pGroups) {
      QMenu* lSub = pMenu->addMenu(lGroup.Caption);
      for (const TConfiguratorMenuItem& lItem : lGroup.Items) {
        QAction* lAction = lSub->addAction(lItem.Caption);
        lAction->setData(lItem.Key);
        // The item is captured by value, because m is gone by the time of the click. pOnline fixes
        // for each action which kind of start it makes.
        connect(lAction, &QAction::triggered, this,
                [this, lItem, pOnline] { vConfiguratorStarts->StartConfigurator(lItem.Key, pOnline); });
      }
    }
  };
  // The handlers below copy this function, as it is local and they run after the method has
  // returned.
  const auto StartGeneric = [this](const QString& pKey) {
    vConfiguratorStarts->StartGenericConfigurator(pKey);
  };
  // The count is read before the loop, since the loop itself registers more entries with vMenus.
  const int lEntries = vMenus->GetLMRMenuEntryKeyCount(lListKey);
  for (int i = 0; i < lEntries; ++i) {
    QMenu* lMenu = SubMenuOf(vMenus->GetLMRMenuEntryFromFromKey(lListKey, i), vForm.get());
    if (!lMenu) continue;
    lMenu->clear();
    if (!m.OnlineGroups.isEmpty()) {
      QAction* lOnline = lMenu->addAction(Text("IDMENU_VEXEL_Online", QStringLiteral("Online")));
      // The submenu gets lMenu as its parent, since the action would not delete it.
      lOnline->setMenu(new QMenu(lMenu));
      AddGroups(lOnline->menu(), m.OnlineGroups, true);
      // Registered under a key of its own, so that it can be enabled or hidden through vMenus like
      // an entry from the menu definition.
      vMenus->AddMenueEntry(std::make_unique<TLMRMenuEntryTMS>(
          TLMRMenuActionTranslate::StringFromAction(aVexelOnline), nullptr, lOnline));
    }
    if (!m.OfflineGroups.isEmpty()) {
      QAction* lOffline = lMenu->addAction(Text("IDMENU_VEXEL_Offline", QStringLiteral("Offline")));
      lOffline->setData(QStringLiteral("ROOT"));
      lOffline->setMenu(new QMenu(lMenu));
      AddGroups(lOffline->menu(), m.OfflineGroups, false);
      // Enabled by the readiness poll.
      lOffline->setEnabled(false);
      // The list gets the bare action, which still belongs to lMenu.
      vRoot->IPCController()->MnuRootEntryList().append(lOffline);
      vHasOfflineConfiguratorMenu = true;
      vMenus->AddMenueEntry(std::make_unique<TLMRMenuEntryTMS>(
          TLMRMenuActionTranslate::StringFromAction(aVexelOffline), nullptr, lOffline));
    }
    // The separator is added only if there is something on both sides of it.
    if (!m.Generic.isEmpty() && !lMenu->isEmpty()) lMenu->addSeparator();
    for (const TConfiguratorMenuItem& lItem : m.Generic) {
      QAction* lAction = lMenu->addAction(lItem.Caption);
      lAction->setData(lItem.Key);
      connect(lAction, &QAction::triggered, this, [StartGeneric, lItem] { StartGeneric(lItem.Key); });
    }
  }
  // Menu entries elsewhere that start a generic configurator.
  for (const auto& [lMenuKey, lConfigurator] : m.Hooks)
    for (int i = 0; i < vMenus->GetLMRMenuEntryKeyCount(lMenuKey); ++i)
      if (auto* lItem = qobject_cast<QAction*>(vMenus->GetLMRMenuEntryFromFromKey(lMenuKey, i)->MenuObj())) {
        lItem->setData(lConfigurator);
        // A named copy, because a lambda cannot capture a structured binding before C++20.
        const QString lKey = lConfigurator;
        connect(lItem, &QAction::triggered, this, [StartGeneric, lKey] { StartGeneric(lKey); });
      }
  return true;
}
