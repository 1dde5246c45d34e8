#include "carts/ShoppingCartViewer.h"

namespace {
TSCViewerWindowFactory& WindowFactory() {
  static TSCViewerWindowFactory lFactory;
  return lFactory;
}
}  // namespace

void SetSCViewerWindowFactory(TSCViewerWindowFactory pFactory) { WindowFactory() = std::move(pFactory); }

TShoppingCartViewer::TShoppingCartViewer(TSCCartServices pServices, bool pArchivePathActive)
    : vArchivePathActive(pArchivePathActive) {
  vCart = std::make_unique<TShoppingCart>(
      std::move(pServices), [this](TShoppingCart*, TSCPositionArticle* pPosition, TSCRecalcFlags pFlags) {
        return OnRecalcData ? OnRecalcData(this, pPosition, pFlags) : false;
      });
}

// The window goes first: it shows this viewer's cart.
TShoppingCartViewer::~TShoppingCartViewer() { vWindow.reset(); }

// The file the cart is attached to ("X.ORDER" stays so), else the
// document's own path.
QString TShoppingCartViewer::Filepath() const {
  if (!SCData()) return QString();
  const QString lAttached = vCart->DataLoader()->Filename();
  return lAttached.isEmpty() ? SCData()->Filepath() : lAttached;
}

QString TShoppingCartViewer::Name() const { return SCData() ? SCData()->Name.vValue : QString(); }

bool TShoppingCartViewer::IsReadonly() const { return SCData() && SCData()->IsReadonly(); }

ISCViewerWindow* TShoppingCartViewer::Window() {
  // The window shows a document: none is asked for before the cart has one.
  if (!vWindow && !vWindowAsked && WindowFactory() && SCData()) {
    vWindowAsked = true;
    vWindow = WindowFactory()(this);
    if (vWindow) {
      vWindow->SetEnabled(vEnabled);
      if (!vShownCurrency.isEmpty()) vWindow->SetShownCurrency(vShownCurrency);
    }
  }
  return vWindow.get();
}

QObject* TShoppingCartViewer::Form() { return vWindow ? vWindow->Form() : nullptr; }

void TShoppingCartViewer::ShowForm() {
  if (ISCViewerWindow* lWindow = Window()) lWindow->ShowForm();
}

void TShoppingCartViewer::CloseForm() {
  if (vWindow) vWindow->CloseForm();
}

void TShoppingCartViewer::RefreshPositions() {
  if (vWindow) vWindow->RefreshPositions();
}

void TShoppingCartViewer::RefreshAll() {
  if (vWindow) vWindow->RefreshAll();
}

TProgressInfoHookProcedure TShoppingCartViewer::ProgressHook() {
  return vWindow ? vWindow->ProgressHook() : TProgressInfoHookProcedure();
}

void TShoppingCartViewer::ShowProgress(const QString& pText1, const QString& pText2, int pMax) {
  if (vWindow) vWindow->ShowProgress(pText1, pText2, pMax);
}

void TShoppingCartViewer::CloseProgress() {
  if (vWindow) vWindow->CloseProgress();
}

void TShoppingCartViewer::SetEnabled(bool pValue) {
  vEnabled = pValue;
  if (vWindow) vWindow->SetEnabled(pValue);
}

void TShoppingCartViewer::SetShownCurrency(const QString& pCurrencyISO) {
  vShownCurrency = pCurrencyISO;
  if (vWindow) vWindow->SetShownCurrency(pCurrencyISO);
}

bool TShoppingCartViewer::Close() {
  bool lKeepOpen = false;
  // The controller may free this viewer here.
  if (OnSCClose) OnSCClose(this, lKeepOpen);
  return !lKeepOpen;
}

bool TShoppingCartViewer::Archivate() {
  bool lClose = false;
  if (OnShoppingCartArchivate) OnShoppingCartArchivate(this, lClose);
  if (!lClose) return false;
  CloseForm();
  return Close();
}

bool TShoppingCartViewer::MenuAction(int pAction, const QStringList& pParams) {
  return OnMenuActionEX ? OnMenuActionEX(this, pAction, pParams) : false;
}

bool TShoppingCartViewer::WorkflowAction(TSCWorkflowAction pAction) {
  return OnShoppingCartAction ? OnShoppingCartAction(this, pAction) : false;
}

TSCViewerBusy::TSCViewerBusy(TShoppingCartViewer* pViewer, const QString& pText1, const QString& pText2,
                             int pMax)
    : vViewer(pViewer), vWasEnabled(pViewer->Enabled()) {
  vViewer->SetEnabled(false);
  vViewer->ShowProgress(pText1, pText2, pMax);
}

TSCViewerBusy::~TSCViewerBusy() {
  vViewer->CloseProgress();
  vViewer->SetEnabled(vWasEnabled);
}
