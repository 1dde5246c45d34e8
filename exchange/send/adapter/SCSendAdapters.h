#pragma once
// The order senders behind the cart controller's sender interface: one
// adapter per send, which makes the sender of its channel in Init.
#include <functional>
#include <memory>

#include "carts/CartSendInterfaces.h"
#include "exchange/send/SCSenderEDIFACT.h"
#include "exchange/send/SCSenderPrinter.h"

struct TSCSenderHooks {
  // The EDIFACT send's windows, for the parent given to Send.
  std::function<TEDIFACTDialogs(QObject* pParent)> EDIFACTDialogs;
  // The cart printing; without one the fax channel prints nothing.
  TSCOrderPrinterFactory PrinterFactory;
  // The terms before an order fax.
  std::function<bool(QObject* pParent, TLMRBaseDataController* pBaseData)> AcceptTerms;
};

class TSCSenderAdapter : public ISCSender {
 public:
  TSCSenderAdapter(TSCSendChannel pChannel, TSCSenderHooks pHooks);

  bool Init(TLMRBaseDataController* pBasedataController, TSCTemplate* pDocument,
            const TSCSendRequest& pRequest) override;
  int Send(QObject* pParent) override;

 private:
  TSCSendChannel vChannel;
  TSCSenderHooks vHooks;
  TLMRBaseDataController* vBaseData = nullptr;
  TSCOrder* vOrder = nullptr;
  TSCSendRequest vRequest;
};
