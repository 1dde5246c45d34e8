/*
 * Turns a cart document and a send request into the sender for the requested channel and runs it.
 * Init stores the inputs and has to succeed before Send, which creates the sender, initialises it,
 * passes on its status as an int and destroys it on return.
 */
#include "exchange/send/adapter/SCSendAdapters.h"

#include "carts/SCTemplate.h"
#include "exchange/send/SCOrderReader.h"
#include "exchange/send/SCSenderBazaar.h"

TSCSenderAdapter::TSCSenderAdapter(TSCSendChannel pChannel, TSCSenderHooks pHooks)
    : vChannel(pChannel), vHooks(std::move(pHooks)) {}

bool TSCSenderAdapter::Init(TLMRBaseDataController* pBasedataController, TSCTemplate* pDocument,
                            const TSCSendRequest& pRequest) {
  vBaseData = pBasedataController;
  // A document that is not an order gives null here; Init then returns false and Send answers
  // scsSendError.
  vOrder = dynamic_cast<TSCOrder*>(pDocument);
  vRequest = pRequest;
  // The request's channel replaces the one given to the constructor.
  vChannel = pRequest.Channel;
  return vOrder != nullptr;
}

int TSCSenderAdapter::Send(QObject* pParent) {
  if (!vOrder) return scsSendError;
  std::unique_ptr<TSCSender> lSender;
  switch (vChannel) {
    case sscEDIFACT: {
      if (!vBaseData || !vHooks.EDIFACTDialogs) return scsNotSent;
      lSender = std::make_unique<TSCSenderEDIFACT>(CreateEDIFACTContext(*vOrder, *vBaseData),
                                                   vHooks.EDIFACTDialogs(pParent));
      lSender->Init(vBaseData, vOrder);
      break;
    }
    case sscBazaarUpload:
      lSender = std::make_unique<TSCSenderBazaarUpload>();
      lSender->Init(vBaseData, vOrder);
      break;
    case sscBazaarFile: {
      auto lFile = std::make_unique<TSCSenderBazaarFile>();
      lFile->SetFilename(vRequest.TargetFile);
      lSender = std::move(lFile);
      lSender->Init(vBaseData, vOrder);
      break;
    }
    case sscPrinter: {
      TLMRBaseDataController* lBaseData = vBaseData;
      // Capturing this and pParent works because the sender lives no longer than this call of
      // Send. A missing AcceptTerms hook counts as not accepted.
      auto lPrinter = std::make_unique<TSCSenderPrinter>(vHooks.PrinterFactory, [this, pParent, lBaseData] {
        return vHooks.AcceptTerms && vHooks.AcceptTerms(pParent, lBaseData);
      });
      lPrinter->Init(vBaseData, vOrder, vRequest.AsTest, vRequest.AsConfirmation);
      lSender = std::move(lPrinter);
      break;
    }
  }
  // A channel value outside the cases above leaves no sender and gives scsNotSent.
  return lSender ? int(lSender->Send(pParent)) : int(scsNotSent);
}
