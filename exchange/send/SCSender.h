#pragma once
// The base of the order senders: one sender serves one send of one order
// cart. Only scsSendOK counts as sent.
#include <QObject>
#include <QString>

class TLMRBaseDataController;
class TSCOrder;

enum TSCSenderStatus : quint8 { scsNone = 0, scsSendOK = 1, scsSendError = 2, scsNotSent = 3 };

class TSCSender {
 public:
  TSCSender() = default;
  virtual ~TSCSender() = default;
  TSCSender(const TSCSender&) = delete;
  TSCSender& operator=(const TSCSender&) = delete;

  // Keeps both references (neither owned).
  bool Init(TLMRBaseDataController* pBasedataController, TSCOrder* pData);
  TSCOrder* Data() const { return vData; }

  // pParent: the window that owns any dialog of the send (may be none).
  virtual TSCSenderStatus Send(QObject* pParent) = 0;

 protected:
  // The shop's upload URL of the URL table; empty without base data.
  QString BazaarUploadURL() const;

  TSCOrder* vData = nullptr;
  TLMRBaseDataController* vBasedataController = nullptr;
};
