#pragma once
// The order sender of the EDIFACT channel: checks the cart, has the terms
// accepted, asks the customer's EDIFACT login where the maker organisation
// wants one, writes the interchange into the user's "EDIFACT" folder and
// hands it to the mail channel of the setting "EDIFACT/SendWith".
//
// What it reads of the cart and the base data, and the settings, come
// through TEDIFACTContext; the dialogs through TEDIFACTDialogs, so the
// send runs without windows in tests.
#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

#include "exchange/send/EDIFACTInterchange.h"
#include "exchange/send/SCSender.h"
#include "exchange/send/SMTPMail.h"
#include "exchange/send/SMTPPasswordStore.h"
#include "shell/MailSender.h"

struct TEDIOrgIDRecord {
  QString vOrgIDfPWD;
  QString vEDIMailAddr;
};

class TEDIFACTContext {
 public:
  virtual ~TEDIFACTContext() = default;
  // The picture of the cart and the base data the interchange is built of.
  virtual bool ReadOrder(TEDIOrder& pOrder, TEDIBaseData& pBase) = 0;
  virtual QString CurrentRegion() = 0;
  virtual std::optional<TEDIOrgIDRecord> FindOrgID(const QString& pOrgID) = 0;
  // The catalogue's prices hold until then (invalid: no end).
  virtual QDateTime CatalogValidTo() = 0;
  virtual QString Setting(const QString& pKey, const QString& pDefault) = 0;
  // Written at the user data level.
  virtual void SetUserSetting(const QString& pKey, const QString& pValue) = 0;
  virtual QString UserPath() = 0;
  // The data folder ("Settings/Default/VuL.HTM" lies below it).
  virtual QString DataPath() = 0;
  // The installation's key of the login codes (a deployment setting).
  virtual QByteArray LoginKey() = 0;
  virtual QString LString(const QString& pKey, const QString& pDefault) = 0;
};

struct TEDIFACTDialogs {
  // A message with one button.
  std::function<void(const QString& pText, const QString& pButton)> ShowMessage;
  // The terms; true when accepted.
  std::function<bool(const QString& pFile, const QString& pOK, const QString& pCancel, const QString& pSaveAs,
                     const QString& pDontShow)>
      AcceptTerms;
  // A login dialog (TFoLoginDialog); false when cancelled.
  std::function<bool(const QString& pTitle, const QString& pInfo, QString& pLogin, QString& pPassword)> Login;
};

// The terms of the order channels: "Settings/Default/VuL.HTM" below the data folder.
QString OrderTermsFile(const QString& pDataPath);

// The constructor takes the moment of the send.
class TSCSenderEDIFACT : public TSCSender {
 public:
  TSCSenderEDIFACT(std::unique_ptr<TEDIFACTContext> pContext, TEDIFACTDialogs pDialogs,
                   QDateTime pTimestamp = QDateTime::currentDateTime());

  TSCSenderStatus Send(QObject* pParent) override;

  void SetMailLauncher(TMailLauncher pLauncher) { vLauncher = std::move(pLauncher); }
  void SetPasswordStore(TSMTPPasswordStore pStore) { vPasswordStore = std::move(pStore); }
  // The clock of the build (today's date in the file); the system's by default.
  void SetClock(std::function<QDateTime()> pClock) { vClock = std::move(pClock); }
  // The interchange file of the last send; empty before one was written.
  const QString& InterchangeFile() const { return vInterchangeFile; }

  const QDateTime vTimestamp;
  QObject* vParent = nullptr;

 private:
  bool SendSteps();
  bool Login(const TEDIOrder& pOrder, const TEDIOrgIDRecord& pOrgID);
  bool WriteInterchange(const TEDIOrder& pOrder, const TEDIBaseData& pBase);
  qint32 NextSendCounter();
  bool SendByMailTo(const QString& pRecipient, const QString& pSubject, bool pOutlook, const QString& pFile);
  bool SendByMAPI(const QString& pRecipient, const QString& pSubject, const QString& pFile);
  bool SendBySMTP(const QString& pRecipient, const QString& pSubject, const QString& pFile);

  std::unique_ptr<TEDIFACTContext> vContext;
  TEDIFACTDialogs vDialogs;
  TMailLauncher vLauncher = DefaultMailLauncher();
  TSMTPPasswordStore vPasswordStore;
  std::function<QDateTime()> vClock = [] { return QDateTime::currentDateTime(); };
  QString vInterchangeFile;
};
