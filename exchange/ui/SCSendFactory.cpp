/*
 * Builds the send dialog, the order check, the senders and the imports that the carts use through
 * their interfaces. The factory keeps the hooks from its construction and passes them on to the
 * adapters. Creating a sender or an import opens no window: its hooks hold lambdas that build the
 * dialog when called, over the parent given at that moment.
 */
#include "exchange/ui/SCSendFactory.h"

#include <QCheckBox>
#include <QWidget>

#include "exchange/cart/SCImportAdapter.h"
#include "exchange/check/OrderCheckAssistant.h"
#include "exchange/ui/FoCommonImportUi.h"
#include "exchange/ui/FoOrderCheckAssistant.h"
#include "exchange/ui/FoSelectOldKDBCart.h"
#include "exchange/ui/FoSendOrder.h"
#include "exchange/ui/SendOrderDialogs.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

namespace {

// Gives null for a parent that is not a widget, and the dialog then has no parent window.
QWidget* WindowOf(QObject* pParent) { return qobject_cast<QWidget*>(pParent); }

// Puts the send dialog behind the carts' interface. The dialog is a member, so its check boxes can
// still be read after SelSendType has returned.
class TSendOrderDialogAdapter : public ISCSendOrderDialog {
 public:
  TSendOrderDialogAdapter(QObject* pParent, TLangStringHookFunc pLString, std::function<void()> pOpenSettings)
      : vDialog(WindowOf(pParent), std::move(pLString)) {
    vDialog.FOnShowSettingsDialog = std::move(pOpenSettings);
  }
  int SelSendType(const TSCSendChoices& pChoices) override {
    // The choices go over by position. Their order must follow TFoSendOrder::SelSendType, as the
    // compiler need not notice two swapped flags.
    return vDialog.SelSendType(pChoices.EDIFACTPossible, pChoices.ReleaseConditionMet, pChoices.FilePossible,
                               pChoices.UploadPossible, pChoices.LastChannel);
  }
  bool SetOrderStateToSent() const override { return vDialog.ckSetOrderStateToSent->isChecked(); }
  bool PrintOrderConfirmation() const override { return vDialog.ckPrintOrderConfirmation->isChecked(); }

 private:
  TFoSendOrder vDialog;
};

}  // namespace

TSCSendFactory::TSCSendFactory(TLangStringHookFunc pOnGetLString, TSCOrderPrinterFactory pPrinterFactory,
                               TGetSettingsHookFunc pOnGetSettings)
    : vOnGetLString(std::move(pOnGetLString)),
      vPrinterFactory(std::move(pPrinterFactory)),
      vOnGetSettings(std::move(pOnGetSettings)) {}

std::unique_ptr<ISCSendOrderDialog> TSCSendFactory::CreateSendDialog(QObject* pParent,
                                                                     TLangStringHookFunc pLString,
                                                                     std::function<void()> pOpenSettings) {
  return std::make_unique<TSendOrderDialogAdapter>(pParent, std::move(pLString), std::move(pOpenSettings));
}

std::unique_ptr<ISCOrderCheck> TSCSendFactory::CreateOrderCheck(QObject* pParent) {
  return std::make_unique<TOrderCheckAssistant>(std::make_unique<TFoOrderCheckAssistant>(WindowOf(pParent)));
}

// The hooks are the same for all channels; pChannel just goes on to the adapter.
std::unique_ptr<ISCSender> TSCSendFactory::CreateSender(TSCSendChannel pChannel) {
  TSCSenderHooks lHooks;
  // A local copy for the lambdas to capture, so that they do not hold this and stay valid when the
  // factory is gone.
  const TLangStringHookFunc lLString = vOnGetLString;
  lHooks.EDIFACTDialogs = [lLString](QObject* pParent) {
    return EDIFACTWindowDialogs(WindowOf(pParent), lLString);
  };
  lHooks.PrinterFactory = vPrinterFactory;
  lHooks.AcceptTerms = [lLString](QObject* pParent, TLMRBaseDataController* pBaseData) {
    // Without base data or a path controller, OrderTermsFile gets an empty path.
    const QString lDataPath =
        pBaseData && pBaseData->PathController() ? pBaseData->PathController()->DataPath() : QString();
    return AcceptOrderTerms(WindowOf(pParent), lLString, OrderTermsFile(lDataPath));
  };
  return std::make_unique<TSCSenderAdapter>(pChannel, std::move(lHooks));
}

std::unique_ptr<ISCImport> TSCSendFactory::CreateImport(TSCImportKind pKind, TLangStringHookFunc pLString) {
  TSCImportHooks lHooks;
  // The caller's text hook goes first, the factory's own fills in when none is given.
  lHooks.LString = pLString ? pLString : vOnGetLString;
  lHooks.Settings = vOnGetSettings;
  lHooks.CreateUi = [](QObject* pParent) { return std::make_unique<TFoCommonImportUi>(WindowOf(pParent)); };
  // Copies the text hook into the lambda. A reference to lHooks would dangle, as that local is
  // moved into the adapter and ends with this call.
  lHooks.SelectOldCart = [lLString = lHooks.LString](QObject* pParent, const TMigrationCartList& pCarts) {
    TFoSelectOldKDBCart lDialog(WindowOf(pParent), lLString);
    lDialog.FillList(pCarts);
    return lDialog.GO();
  };
  return std::make_unique<TSCImportAdapter>(pKind, std::move(lHooks));
}
