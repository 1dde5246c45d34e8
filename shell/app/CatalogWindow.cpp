/*
 * Assembles one catalogue window with its own cart controller, search, quick order, customers and
 * dialogs, and takes the whole apart again. Init builds the parts in order of dependency and hands
 * them to the window as raw pointers, so DeInit first clears those pointers and then frees the
 * parts. Program-wide events such as a currency change come in through the handle's methods and
 * are passed on to window, search and carts. Cart commands, changed conditions and update requests
 * travel the other way through callbacks. Closing is caught by an event filter on the main form,
 * which first asks OnCloseQueryForm and then reports OnClose from the event loop.
 */
#include "shell/app/CatalogWindow.h"

#include <QCloseEvent>
#include <QTimer>

#include "articles/LMRCountryCurrencyController.h"
#include "carts/Quickorder.h"
#include "carts/SCCatalogCarts.h"
#include "carts/SCController.h"
#include "carts/SCTemplate.h"
#include "carts/ui/FoQuickorder.h"
#include "carts/ui/FoSelectShoppingCart.h"
#include "carts/ui/SCDialogsUI.h"
#include "carts/ui/SCViewerServicesUI.h"
#include "carts/ui/SCViewerWindowLMR.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/LMRCatalogDetails.h"
#include "catalog/ui/LMRCatalogSearch.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "customers/admin/ui/LMRCatalogCustomers.h"
#include "customers/admin/ui/ProgramCustomerWindows.h"
#include "exchange/ui/SCCartExportsUi.h"
#include "exchange/ui/SCCartPrint.h"
#include "exchange/ui/SCSendFactory.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "shell/app/CatalogDialogs.h"
#include "shell/ui/FoWebSurvey.h"

namespace {
// Cart window requests answered here (menu action numbers).
constexpr int kCartQuickorder = 90;
constexpr int kCartImportVSR = 113;
constexpr int kCartImportComplete = 114;
constexpr int kCartImportOldCart = 115;
constexpr int kCartImportConfigurator = 120;
}  // namespace

// Init calls this for each window, so with two windows the registrations run twice and the root of
// the later call is the one handed over last.
void RegisterProgramCartServices(TLMRBaseDataController& pRoot) {
  RegisterSCMessageBox();
  RegisterSCViewerServices();
  RegisterSCCartExports();
  RegisterSCCartPrinters();
  TFoSelectShoppingCart::Register();
  RegisterSCViewerWindowLMR(&pRoot);
  // Kept to the end of the process: the carts ask for it at any time. A
  // later root (tests build several) replaces it.
  static std::unique_ptr<TSCSendFactory> sSendFactory;
  auto lFactory = std::make_unique<TSCSendFactory>(pRoot.LStringHook(), SCOrderPrinterFactory(),
                                                   GetSettingsHookOf(pRoot.SettingsController()));
  // The new factory is installed before the move frees the old one. The other order would leave
  // the carts with a pointer to a freed factory in between.
  SetSCSendFactory(lFactory.get());
  sSendFactory = std::move(lFactory);
}

TLMRProgramCatalogWindow::TLMRProgramCatalogWindow(TLMRBaseDataController& pRoot) : vRoot(pRoot) {}

// Does nothing when DeInit has already run, since that leaves no window behind.
TLMRProgramCatalogWindow::~TLMRProgramCatalogWindow() { DeInit(); }

QWidget* TLMRProgramCatalogWindow::MainForm() const { return vWindow ? vWindow->Form() : nullptr; }

// Fails only when the window itself can't be created. Nothing else has been built by then, and a
// later DeInit returns at once because vWindow is empty.
bool TLMRProgramCatalogWindow::Init(bool pDebugMode) {
  vWindow = TLMRCatalogWindow::Create(&vRoot, pDebugMode);
  if (!vWindow) return false;
  RegisterProgramCartServices(vRoot);
  vCarts = std::make_unique<TSCController>(&vRoot);
  ConnectSCControllerWindows(*vCarts, &vRoot);
  vCartTarget = std::make_unique<TSCCatalogCarts>(vCarts.get(), MainForm());
  vWindow->SetCarts(vCartTarget.get());
  vDetails = std::make_unique<TLMRCatalogDetails>(vWindow.get());
  vWindow->SetDetails(vDetails.get());
  // The region comes through a callback instead of a fixed value, so the lookup can ask for the
  // current one whenever it needs it.
  vQuickorderLookup = std::make_unique<TQuickorderLookupLMR>(vCarts->PartNoController(),
                                                             [this] { return vRoot.CurrentRegion(); });
  vQuickorder = std::make_unique<TQuickorder>(vQuickorderLookup.get());
  vQuickorderForm = std::make_unique<TFoQuickorder>(vQuickorder.get(), vRoot.LStringHook());
  // The owner is worked out at each showing, because the calling cart can differ from one quick
  // order to the next.
  vQuickorder->OnShow = [this] { return vQuickorderForm->ShowQuickorder(QuickorderOwner()); };
  // A quick order opened from a cart window fills that cart until it closes.
  vQuickorderForm->installEventFilter(this);
  // DeInit frees the window before the quick order, hence the test for a window before its handle
  // is used.
  vQuickorder->OnIntoCart = [this](TQuickorder*) {
    return vWindow && vWindow->Handle()->PutQuickorderIntoShoppingCart();
  };
  vWindow->SetQuickorder(vQuickorder.get());
  vSearch = TLMRCatalogSearch::Create(vWindow.get());
  vWindow->SetSearch(vSearch.get());
  // The open-cart menus follow the list; a cart window's catalogue commands
  // (show in catalogue, successor, quick order, imports into new carts)
  // come back to this window. New carts take the catalogue's defaults.
  TLMRCatalogWindow* lWindow = vWindow.get();
  vCarts->OnSCListChanged = [lWindow] { lWindow->UpdateCartMenus(); };
  vCarts->OnMenuActionEX = [this](TShoppingCartViewer* pViewer, int pAction, const QStringList& pParams) {
    return DoCartMenuAction(pViewer, pAction, pParams);
  };
  vCarts->OnSetDefaultShoppingCartData = [this](TSCTemplate* pDocument) {
    TLMRCartDefaults lDefaults;
    // When the window answers false, the new cart's document is left as it is.
    if (vWindow && vWindow->Handle()->SetDefaultShoppingCartData(pDocument->OrderType(), lDefaults))
      vCartTarget->ApplyDefaults(pDocument, lDefaults);
  };
  vCustomers = CreateProgramCatalogCustomers(vRoot, *vWindow);
  vWindow->SetCustomers(vCustomers.get());
  // OnConditionsChange is looked up when the dialogs report a change, not now: it is assigned
  // further down, and a copy taken here would be empty.
  vDialogs = std::make_unique<TLMRProgramCatalogDialogs>(vRoot, *vWindow, [this] {
    if (vWindow && vWindow->OnConditionsChange) vWindow->OnConditionsChange(vWindow.get());
  });
  vWindow->SetDialogs(vDialogs.get());
  // The update search and the version history are the program's.
  vWindow->OnCheckForOnlineUpdates = [this](TLMRCatalogWindow*) {
    if (OnCheckForOnlineUpdates) OnCheckForOnlineUpdates(MainForm());
  };
  vWindow->OnShowVersionHistory = [this](TLMRCatalogWindow*) {
    if (OnShowVersionHistory) OnShowVersionHistory(MainForm());
  };
  // Changed conditions reprice every window, this one included.
  vWindow->OnConditionsChange = [this](TLMRCatalogWindow*) {
    if (OnConditionsChange)
      OnConditionsChange();
    else
      ConditionsChanged();
  };
  MainForm()->installEventFilter(this);
  return true;
}

bool TLMRProgramCatalogWindow::Start() { return vWindow && vWindow->Start(); }

// Each raw pointer held by the window is cleared before the part behind it is freed. The carts'
// callbacks, which capture this object or the window, are emptied before the window goes, because
// the carts outlive it. Without a window the call returns true at once, so a second call changes
// nothing.
bool TLMRProgramCatalogWindow::DeInit() {
  if (!vWindow) return true;
  // Lets the close() further down pass eventFilter without a second question or a second OnClose
  // report.
  vEnding = true;
  MainForm()->removeEventFilter(this);
  vQuickorderForm->removeEventFilter(this);
  if (vSearch) vSearch->DeInit();
  vWindow->DeInit();
  vWindow->SetSearch(nullptr);
  vSearch.reset();
  vWindow->SetCarts(nullptr);
  vWindow->SetDetails(nullptr);
  vDetails.reset();
  vWindow->SetQuickorder(nullptr);
  vQuickorderForm.reset();
  vWindow->SetCustomers(nullptr);
  vWindow->SetDialogs(nullptr);
  vDialogs.reset();
  vCarts->OnSCListChanged = nullptr;
  vCarts->OnMenuActionEX = nullptr;
  vCarts->OnSetDefaultShoppingCartData = nullptr;
  vWindow->Form()->close();
  vWindow.reset();
  // What is left goes from user to used: the cart target before the carts it points to, the quick
  // order before its lookup, and the lookup before the carts that own the part number controller
  // it was given.
  vCustomers.reset();
  vCartTarget.reset();
  vQuickorder.reset();
  vQuickorderLookup.reset();
  vCarts.reset();
  return true;
}

QWidget* TLMRProgramCatalogWindow::Form() const { return MainForm(); }

// Falls back to the main form in two cases: no viewer belongs to the calling cart, or the viewer's
// form is not a widget.
QWidget* TLMRProgramCatalogWindow::QuickorderOwner() const {
  TShoppingCartViewer* lCaller = vCartTarget->ViewerOf(vQuickorder->CallerCart());
  QWidget* lForm = lCaller ? qobject_cast<QWidget*>(lCaller->Form()) : nullptr;
  return lForm ? lForm : MainForm();
}

// The four imports end here, while other actions go on to the window. Action 113 runs Import and
// returns true; action 90 may note the calling cart and is then passed to the window, whose answer
// is returned.
bool TLMRProgramCatalogWindow::DoCartMenuAction(TShoppingCartViewer* pViewer, int pAction,
                                                const QStringList& pParams) {
  switch (pAction) {
    case kCartQuickorder:
      // Only a quick order that is not open yet belongs to the cart window.
      if (pViewer && !vQuickorderForm->isVisible()) vQuickorder->SetCallerCart(vCartTarget->RefOf(pViewer));
      // Leaves the switch instead of returning, so the quick order request still reaches the
      // window below.
      break;
    case kCartImportVSR:
    case kCartImportComplete:
    case kCartImportOldCart:
    case kCartImportConfigurator:
      // These imports make a cart of their own, as from the catalogue's menu.
      vCartTarget->Import(pAction);
      return true;
    default:
      break;
  }
  return vWindow->DoCartMenuAction(pAction, pParams);
}

void TLMRProgramCatalogWindow::SetEnabled(bool pValue) {
  if (!vWindow) return;
  vWindow->Form()->setEnabled(pValue);
  if (vCarts) vCarts->SetEnabled(pValue);
}

void TLMRProgramCatalogWindow::NetworkConnectivityChanged() {
  if (vWindow) vWindow->NetworkConnectivityChanged();
}

// Window and search are told only that the currency changed, whereas the carts get the new value
// itself. Without a currency controller the carts keep the one they have.
void TLMRProgramCatalogWindow::ShownCurrencyChanged() {
  if (!vWindow) return;
  vWindow->ShownCurrencyChanged();
  if (vSearch) vSearch->ShownCurrencyChanged();
  if (vCarts && vRoot.LMRCountryCurrencyController())
    vCarts->SetShownCurrency(vRoot.LMRCountryCurrencyController()->ShownCurrency());
}

void TLMRProgramCatalogWindow::ShowActiveCustomerData() {
  if (vWindow) vWindow->ShowActiveCustomerData();
}

void TLMRProgramCatalogWindow::ConditionsChanged() {
  if (!vWindow) return;
  vWindow->ConditionsChanged();
  // The result grids' prices follow the new conditions.
  if (vSearch) vSearch->ShownCurrencyChanged();
}

void TLMRProgramCatalogWindow::ShowExternalInfoFile(bool pIgnoreDSA) {
  if (vWindow) vWindow->Handle()->ShowExternalInfoFile(pIgnoreDSA);
}

bool TLMRProgramCatalogWindow::HasConfiguratorMenu() const {
  return vWindow && vWindow->HasConfiguratorMenu();
}

void TLMRProgramCatalogWindow::ShowSurvey(bool pAutoStart) {
  // The leading :: picks the free function. Without it the name would resolve to this method.
  if (vWindow) ::ShowSurvey(vWindow->Form(), vRoot, pAutoStart);
}

// Watches two objects: the quick order form, where hiding drops the calling cart, and the main
// form, where closing is put to the question. True is returned only for a refused close and stops
// the event there; otherwise the object handles it as usual.
bool TLMRProgramCatalogWindow::eventFilter(QObject* pObject, QEvent* pEvent) {
  if (pObject == vQuickorderForm.get()) {
    if (pEvent->type() == QEvent::Hide) vQuickorder->SetCallerCart({});
    return false;
  }
  if (pObject != MainForm() || pEvent->type() != QEvent::Close || vEnding) return false;
  // Starts as true, so the form closes freely when no handler is set.
  bool lCanClose = true;
  if (OnCloseQueryForm) OnCloseQueryForm(MainForm(), lCanClose);
  if (!lCanClose) {
    pEvent->ignore();
    return true;
  }
  // Reported once the close event is done with the form, since the
  // handler frees this handle.
  QPointer<TLMRProgramCatalogWindow> lSelf(this);
  // The timer is dropped if this object is destroyed before it fires, and the QPointer checks the
  // same once more before OnClose is called.
  QTimer::singleShot(0, this, [lSelf] {
    if (lSelf && lSelf->OnClose) lSelf->OnClose(lSelf.data());
  });
  return false;
}
