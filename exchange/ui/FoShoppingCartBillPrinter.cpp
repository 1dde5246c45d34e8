/*
 * Builds the content of an order print and runs its preview, keeping the results in vFilled and
 * vPrinted; a null order yields false.
 */
#include "exchange/ui/FoShoppingCartBillPrinter.h"

bool TFoShoppingCartBillPrinter::FillData(TSCPrintKind pType, TSCOrder* pData,
                                          TLMRBaseDataController* pBasedataController) {
  vBasedataController = pBasedataController;
  vFilled = pData && MakeBuilder(pBasedataController).FillBill(pType, pData, vContent);
  return vFilled;
}

bool TFoShoppingCartBillPrinter::LetsDoDaPrint(QWidget* pParent) {
  vPrinted = RunPreview(pParent);
  return vPrinted;
}
