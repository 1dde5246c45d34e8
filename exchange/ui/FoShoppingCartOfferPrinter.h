#pragma once
// The positions of an offer or a template as attachment to an offer: the
// title with the cart's name, the positions and the footer's total; made,
// filled and freed by its caller for one print.
#include "exchange/ui/SCPrintLayout.h"

class TSCTemplate;

class TFoShoppingCartOfferPrinter : public TFoShoppingCartPrinterBase {
 public:
  // True when every position could be added; the caller prints nothing
  // otherwise.
  bool FillData(TSCTemplate* pData, TLMRBaseDataController* pBasedataController);
  // The modal print preview; always true, printed or not.
  bool LetsDoDaPrint(QWidget* pParent);
};
