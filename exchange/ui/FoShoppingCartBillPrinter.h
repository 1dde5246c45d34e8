#pragma once
// The print of an order: the head with the maker's contact, the addresses
// and the order data, the positions, and a footer with totals and the
// signature line. It prints order faxes, order confirmations, test prints
// and approved orders; made, filled and freed by its caller for one print.
#include "exchange/ui/SCPrintLayout.h"

class TSCOrder;

class TFoShoppingCartBillPrinter : public TFoShoppingCartPrinterBase {
 public:
  // True when every position could be added; the caller prints nothing
  // otherwise.
  bool FillData(TSCPrintKind pType, TSCOrder* pData, TLMRBaseDataController* pBasedataController);
  // The modal print preview; true when a print job from it ran to its end.
  bool LetsDoDaPrint(QWidget* pParent);

  bool vPrinted = false;
};
