#pragma once
// The factory the program registers with the cart controller: the send
// dialog and the senders of exchange/ with their windows.
#include "carts/CartSendInterfaces.h"
#include "exchange/send/adapter/SCSendAdapters.h"
#include "foundation/settings/SettingsHookFunc.h"

class TSCSendFactory : public ISCSendFactory {
 public:
  // pPrinterFactory: the cart printing (none: the fax channel prints nothing).
  // pOnGetSettings: the text-file settings of the cart imports.
  explicit TSCSendFactory(TLangStringHookFunc pOnGetLString, TSCOrderPrinterFactory pPrinterFactory = nullptr,
                          TGetSettingsHookFunc pOnGetSettings = nullptr);

  std::unique_ptr<ISCSendOrderDialog> CreateSendDialog(QObject* pParent, TLangStringHookFunc pLString,
                                                       std::function<void()> pOpenSettings) override;
  // The order check with its wizard over pParent.
  std::unique_ptr<ISCOrderCheck> CreateOrderCheck(QObject* pParent) override;
  std::unique_ptr<ISCSender> CreateSender(TSCSendChannel pChannel) override;
  std::unique_ptr<ISCImport> CreateImport(TSCImportKind pKind, TLangStringHookFunc pLString) override;

 private:
  TLangStringHookFunc vOnGetLString;
  TSCOrderPrinterFactory vPrinterFactory;
  TGetSettingsHookFunc vOnGetSettings;
};
