#include "exchange/ui/SCCartPrint.h"

#include <QApplication>

#include "carts/SCTemplate.h"
#include "exchange/ui/FoShoppingCartOfferPrinter.h"
#include "foundation/root/LMRBaseDataController.h"

namespace {

TLangStringHookFunc TextsOf(TLMRBaseDataController* pBaseData) {
  return pBaseData ? pBaseData->LStringHook() : TLangStringHookFunc();
}

// Without a window of its own the preview opens over the active one.
QWidget* PreviewParent(QWidget* pParent) { return pParent ? pParent : QApplication::activeWindow(); }

}  // namespace

TSCBillOrderPrinter::TSCBillOrderPrinter(QWidget* pParent) : vParent(pParent) {}

bool TSCBillOrderPrinter::Fill(TSCPrintKind pKind, TSCOrder* pOrder, TLMRBaseDataController* pBaseData) {
  vForm.OnGetLString = TextsOf(pBaseData);
  return vForm.FillData(pKind, pOrder, pBaseData);
}

bool TSCBillOrderPrinter::Print() { return vForm.LetsDoDaPrint(PreviewParent(vParent)); }

TSCOrderPrinterFactory SCOrderPrinterFactory() {
  return [] { return std::make_unique<TSCBillOrderPrinter>(); };
}

namespace {

// The cart window's print of an order: the bill, a test print before the
// order is approved. Other kinds are refused.
class TSCCartBillPrinterUi : public ISCCartPrinter {
 public:
  TSCCartBillPrinterUi(QWidget* pOwner, TLMRBaseDataController* pBaseData)
      : vPrinter(pOwner), vBaseData(pBaseData) {}
  bool FillData(TSCTemplate* pCart, TSCCartPrintKind pKind) override {
    if (!pCart || pKind == cpkOffer || pCart->OrderType() != kSCTypeOrder) return false;
    return vPrinter.Fill(pKind == cpkOrderTest ? spkTest : spkOrder, static_cast<TSCOrder*>(pCart),
                         vBaseData);
  }
  bool LetsDoDaPrint() override { return vPrinter.Print(); }

 private:
  TSCBillOrderPrinter vPrinter;
  TLMRBaseDataController* vBaseData;
};

// The cart window's print of an offer or a template: the offer form. Other
// kinds are refused.
class TSCCartOfferPrinterUi : public ISCCartPrinter {
 public:
  TSCCartOfferPrinterUi(QWidget* pOwner, TLMRBaseDataController* pBaseData)
      : vOwner(pOwner), vBaseData(pBaseData) {
    vForm.OnGetLString = TextsOf(pBaseData);
  }
  bool FillData(TSCTemplate* pCart, TSCCartPrintKind pKind) override {
    return pCart && pKind == cpkOffer && vForm.FillData(pCart, vBaseData);
  }
  bool LetsDoDaPrint() override { return vForm.LetsDoDaPrint(PreviewParent(vOwner)); }

 private:
  QPointer<QWidget> vOwner;
  TLMRBaseDataController* vBaseData;
  TFoShoppingCartOfferPrinter vForm;
};

}  // namespace

// The viewer chooses the kind; only its form is built.
void RegisterSCCartPrinters() {
  SetSCPrinterFactory([](QObject* pOwner, TSCCartPrintKind pKind,
                         TLMRBaseDataController* pBaseData) -> std::unique_ptr<ISCCartPrinter> {
    QWidget* lOwner = qobject_cast<QWidget*>(pOwner);
    if (pKind == cpkOffer) return std::make_unique<TSCCartOfferPrinterUi>(lOwner, pBaseData);
    return std::make_unique<TSCCartBillPrinterUi>(lOwner, pBaseData);
  });
}
