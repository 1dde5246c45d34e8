#include "exchange/ui/SCCartPrint.h"

#include <QApplication>

#include "carts/SCTemplate.h"
#include "exchange/ui/FoShoppingCartOfferPrinter.h"
#include "foundation/root/LMRBaseDataController.h"

namespace {

TLangStringHookFunc TextsOf(TLMRBaseDataController* pBaseData) {
  return pBaseData ? pBaseData->LStringHook() : TLangStringHookFunc();
}

}  // namespace

TSCBillOrderPrinter::TSCBillOrderPrinter(QWidget* pParent) : vParent(pParent) {}

bool TSCBillOrderPrinter::Fill(TSCPrintKind pKind, TSCOrder* pOrder, TLMRBaseDataController* pBaseData) {
  vForm.OnGetLString = TextsOf(pBaseData);
  return vForm.FillData(pKind, pOrder, pBaseData);
}

bool TSCBillOrderPrinter::Print() {
  return vForm.LetsDoDaPrint(vParent ? vParent.data() : QApplication::activeWindow());
}

TSCOrderPrinterFactory SCOrderPrinterFactory() {
  return [] { return std::make_unique<TSCBillOrderPrinter>(); };
}

namespace {

// The cart window's print: an order with the bill printer, an offer or a
// template with the offer printer; the viewer chooses the kind.
class TSCCartPrinterUi : public ISCCartPrinter {
 public:
  TSCCartPrinterUi(QObject* pOwner, TLMRBaseDataController* pBaseData)
      : vOwner(qobject_cast<QWidget*>(pOwner)), vBaseData(pBaseData) {
    vBill.OnGetLString = TextsOf(pBaseData);
    vOffer.OnGetLString = TextsOf(pBaseData);
  }
  bool FillData(TSCTemplate* pCart, TSCCartPrintKind pKind) override {
    vKind = pKind;
    if (!pCart) return false;
    if (pKind == cpkOffer) return vOffer.FillData(pCart, vBaseData);
    if (pCart->OrderType() != kSCTypeOrder) return false;
    return vBill.FillData(pKind == cpkOrderTest ? spkTest : spkOrder, static_cast<TSCOrder*>(pCart),
                          vBaseData);
  }
  bool LetsDoDaPrint() override {
    QWidget* lParent = vOwner ? vOwner.data() : QApplication::activeWindow();
    return vKind == cpkOffer ? vOffer.LetsDoDaPrint(lParent) : vBill.LetsDoDaPrint(lParent);
  }

 private:
  QPointer<QWidget> vOwner;
  TLMRBaseDataController* vBaseData;
  TSCCartPrintKind vKind = cpkOffer;
  TFoShoppingCartBillPrinter vBill;
  TFoShoppingCartOfferPrinter vOffer;
};

}  // namespace

void RegisterSCCartPrinters() {
  SetSCPrinterFactory([](QObject* pOwner, TSCCartPrintKind, TLMRBaseDataController* pBaseData) {
    return std::make_unique<TSCCartPrinterUi>(pOwner, pBaseData);
  });
}
