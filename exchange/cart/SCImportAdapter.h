#pragma once
// The cart controller's import interface over the cart imports: one import
// of the asked kind per run, given the program's texts, settings and
// dialogs.
#include <functional>
#include <memory>

#include "carts/CartSendInterfaces.h"
#include "exchange/cart/SCImport.h"

struct TSCImportHooks {
  TLangStringHookFunc LString;
  TGetSettingsHookFunc Settings;
  // The open dialog and message box over a parent form.
  std::function<std::unique_ptr<TCommonImportUi>(QObject* pParent)> CreateUi;
  TSCSelectOldCartFunc SelectOldCart;
};

class TSCImportAdapter : public ISCImport {
 public:
  TSCImportAdapter(TSCImportKind pKind, TSCImportHooks pHooks);
  ~TSCImportAdapter() override;

  static std::unique_ptr<TSCImport> CreateImport(TSCImportKind pKind);

  TSCImportResult Run(TSCController* pController, TShoppingCartViewer* pViewer, QObject* pParent) override;
  QString SourceFile() const override;
  TShoppingCartViewer* Cart() const override;
  // The import of the last run.
  TSCImport* Import() const { return vImport.get(); }

 private:
  TSCImportKind vKind;
  TSCImportHooks vHooks;
  std::unique_ptr<TSCImport> vImport;
  bool vSucceeded = false;
};
