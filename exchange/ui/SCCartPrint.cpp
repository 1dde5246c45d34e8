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

bool PrintShoppingCart(QWidget* pParent, TSCTemplate* pData, TLMRBaseDataController* pBaseData) {
  if (!pData) return false;
  if (pData->OrderType() == kSCTypeOrder) {
    TFoShoppingCartBillPrinter lForm;
    lForm.OnGetLString = TextsOf(pBaseData);
    return lForm.FillData(CartWindowBillKind(pData->Header()->State->Value()), static_cast<TSCOrder*>(pData),
                          pBaseData) &&
           lForm.LetsDoDaPrint(pParent);
  }
  TFoShoppingCartOfferPrinter lForm;
  lForm.OnGetLString = TextsOf(pBaseData);
  return lForm.FillData(pData, pBaseData) && lForm.LetsDoDaPrint(pParent);
}
