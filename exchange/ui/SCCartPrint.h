#pragma once
// The cart printing as its callers reach it: the printer of the order fax
// channel, and one call for the cart window's print command.
#include <QPointer>
#include <QWidget>

#include "exchange/send/SCSenderPrinter.h"
#include "exchange/ui/FoShoppingCartBillPrinter.h"

class TSCTemplate;

class TSCBillOrderPrinter : public TSCOrderPrinter {
 public:
  // pParent none: the preview opens over the active window.
  explicit TSCBillOrderPrinter(QWidget* pParent = nullptr);

  bool Fill(TSCPrintKind pKind, TSCOrder* pOrder, TLMRBaseDataController* pBaseData) override;
  bool Print() override;

  TFoShoppingCartBillPrinter& Form() { return vForm; }

 private:
  QPointer<QWidget> vParent;
  TFoShoppingCartBillPrinter vForm;
};

// Bill printers for the fax channel.
TSCOrderPrinterFactory SCOrderPrinterFactory();

// The cart window's print: an order with the bill printer (a test print
// before it is approved), an offer or a template with the offer printer.
// True when printed; for an offer when it could be filled.
bool PrintShoppingCart(QWidget* pParent, TSCTemplate* pData, TLMRBaseDataController* pBaseData);
