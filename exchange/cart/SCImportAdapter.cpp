/*
 * Runs one cart import and reports how it ended. Run builds the import for the kind, gives it
 * texts, settings, controller, cart and dialogs, starts it and maps its outcome to OK, cancel or
 * failure. SourceFile and Cart answer from that same import, which stays until the next run
 * replaces it.
 */
#include "exchange/cart/SCImportAdapter.h"

#include "articles/IPCConfiguratorController.h"
#include "carts/SCController.h"
#include "foundation/root/LMRBaseDataController.h"

using R = TCommonImportResultType;

TSCImportAdapter::TSCImportAdapter(TSCImportKind pKind, TSCImportHooks pHooks)
    : vKind(pKind), vHooks(std::move(pHooks)) {}

TSCImportAdapter::~TSCImportAdapter() = default;

std::unique_ptr<TSCImport> TSCImportAdapter::CreateImport(TSCImportKind pKind) {
  switch (pKind) {
    case sikListfile:
      return std::make_unique<TSCImportListfile>();
    case sikPosList:
      return std::make_unique<TSCImportPosList>();
    case sikVSR:
      return std::make_unique<TSCImportVSR>();
    case sikComplete:
      return std::make_unique<TSCImportComplete>();
    case sikOldKDB:
      return std::make_unique<TSCImportOldKDB>();
    case sikConfigurator:
      return std::make_unique<TSCImportConfigurator>();
  }
  return nullptr;
}

TSCImportResult TSCImportAdapter::Run(TSCController* pController, TShoppingCartViewer* pViewer,
                                      QObject* pParent) {
  // Reset first, so that Cart returns null when this run stops early, even after an earlier
  // success. The next line destroys the previous import, which ends any pointer taken from Import.
  vSucceeded = false;
  vImport = CreateImport(vKind);
  std::unique_ptr<TCommonImportUi> lUi = vHooks.CreateUi ? vHooks.CreateUi(pParent) : nullptr;
  if (!vImport || !lUi) return cirNOK;
  vImport->OnGetLString = vHooks.LString;
  vImport->OnGetSettings = vHooks.Settings;
  vImport->SetSCC(pController);
  vImport->SetShoppingCart(pViewer);
  vImport->ParentForm = pParent;
  if (auto* lOld = dynamic_cast<TSCImportOldKDB*>(vImport.get())) lOld->OnSelectCart = vHooks.SelectOldCart;
  if (auto* lTransfer = dynamic_cast<TSCImportConfigurator*>(vImport.get())) {
    // Without a controller, root or IPC controller no transfer file is set, and the import still
    // starts.
    TLMRBaseDataController* lRoot = pController ? pController->BasedataController() : nullptr;
    if (lRoot && lRoot->IPCController())
      lTransfer->SetTransferFile(lRoot->IPCController()->IPCTransferFilename());
  }
  vSucceeded = vImport->GO(*lUi);
  switch (vImport->ImportResult()) {
    case R::cirOK:
      // An OK result counts only when GO returned true as well.
      return vSucceeded ? cirOK : cirNOK;
    case R::cirCanceled:
      return cirCancel;
    default:
      // Every other outcome is a failure the user is told of.
      return cirNOK;
  }
}

QString TSCImportAdapter::SourceFile() const { return vImport ? vImport->SourceFilename() : QString(); }

TShoppingCartViewer* TSCImportAdapter::Cart() const {
  return vImport && vSucceeded ? vImport->ShoppingCart() : nullptr;
}
