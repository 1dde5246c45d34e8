#pragma once
// The fax channel: the order printed for faxing, or a test print or an
// order confirmation. The printing itself is behind TSCOrderPrinter, which
// the cart printing provides.
#include <functional>
#include <memory>

#include "exchange/send/SCSender.h"

// Print kinds of the bill printer; the fax channel uses all but spkOrder,
// the cart window's plain print of an approved order.
enum TSCPrintKind { spkOrderFax = 0, spkConfirmation = 1, spkOrder = 2, spkTest = 3 };

class TSCOrderPrinter {
 public:
  virtual ~TSCOrderPrinter() = default;
  // Fills the print for the kind, cart and base data; false when that failed.
  virtual bool Fill(TSCPrintKind pKind, TSCOrder* pOrder, TLMRBaseDataController* pBaseData) = 0;
  // Prints; false when cancelled or failed.
  virtual bool Print() = 0;
};

using TSCOrderPrinterFactory = std::function<std::unique_ptr<TSCOrderPrinter>()>;
// The terms dialog of the order fax; true when accepted.
using TSCTermsHook = std::function<bool()>;

class TSCSenderPrinter : public TSCSender {
 public:
  TSCSenderPrinter(TSCOrderPrinterFactory pPrinterFactory, TSCTermsHook pAcceptTerms);

  bool Init(TLMRBaseDataController* pBasedataController, TSCOrder* pData, bool pAsTest, bool pAsConfirmation);
  using TSCSender::Init;

  // scsSendOK only for a printed order fax; a test or confirmation print
  // gives scsNotSent in any case.
  TSCSenderStatus Send(QObject* pParent) override;
  TSCPrintKind PrintKind() const;

  bool vAsTest = true;
  bool vAsConfirmation = false;

 private:
  TSCOrderPrinterFactory vPrinterFactory;
  TSCTermsHook vAcceptTerms;
  // The printer while printing.
  std::unique_ptr<TSCOrderPrinter> vFoPrinter;
};
