#pragma once
// The cart printing as its callers reach it: the printer of the order fax
// channel and the cart window's printers.
#include <QPointer>
#include <QWidget>

#include "carts/SCViewerServices.h"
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

// Registers the cart window's printers: an order with the bill printer (a
// test print before it is approved), an offer or a template with the offer
// printer.
void RegisterSCCartPrinters();
