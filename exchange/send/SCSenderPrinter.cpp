/*
 * Prints an order through a printer that the factory makes for one Send, and reports success just
 * for a printed order fax. Init sets the two flags from which PrintKind picks the kind, so it has
 * to run before Send.
 */
#include "exchange/send/SCSenderPrinter.h"

TSCSenderPrinter::TSCSenderPrinter(TSCOrderPrinterFactory pPrinterFactory, TSCTermsHook pAcceptTerms)
    : vPrinterFactory(std::move(pPrinterFactory)), vAcceptTerms(std::move(pAcceptTerms)) {}

bool TSCSenderPrinter::Init(TLMRBaseDataController* pBasedataController, TSCOrder* pData, bool pAsTest,
                            bool pAsConfirmation) {
  TSCSender::Init(pBasedataController, pData);
  vAsTest = pAsTest;
  vAsConfirmation = pAsConfirmation;
  return true;
}

TSCPrintKind TSCSenderPrinter::PrintKind() const {
  // The test flag wins: with both flags set the print is a test.
  if (vAsTest) return spkTest;
  return vAsConfirmation ? spkConfirmation : spkOrderFax;
}

TSCSenderStatus TSCSenderPrinter::Send(QObject* pParent) {
  Q_UNUSED(pParent);
  const TSCPrintKind lKind = PrintKind();
  if (!vPrinterFactory) return scsNotSent;
  vFoPrinter = vPrinterFactory();
  // Drops the printer on every way out of Send, early returns included.
  struct TRelease {
    std::unique_ptr<TSCOrderPrinter>& vPrinter;
    ~TRelease() { vPrinter.reset(); }
  } lRelease{vFoPrinter};
  if (!vFoPrinter) return scsNotSent;
  if (lKind == spkOrderFax && (!vAcceptTerms || !vAcceptTerms())) return scsNotSent;
  const bool lPrinted = vFoPrinter->Fill(lKind, vData, vBasedataController) && vFoPrinter->Print();
  return lPrinted && lKind == spkOrderFax ? scsSendOK : scsNotSent;
}
