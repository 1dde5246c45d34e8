#pragma once
// What the cart controller needs of order sending and cart imports, which
// live in exchange/: the send dialog, the order check, the four senders and
// the two imports, each behind one narrow interface, made by one factory
// that the program registers at start. Without a factory the commands say
// they are not available.
#include <QString>
#include <functional>
#include <memory>

#include "foundation/text/LangStringHook.h"

class QObject;
class TLMRBaseDataController;
class TSCOrder;
class TSCController;
class TSCTemplate;
class TShoppingCartViewer;

// Channels as the send dialog numbers them; any other answer cancels.
enum TSCSendChannel : int {
  sscEDIFACT = 0,
  sscBazaarUpload = 1,
  sscBazaarFile = 2,
  sscPrinter = 3,
};

// What the send dialog offers.
struct TSCSendChoices {
  bool EDIFACTPossible = false;      // an EDI sender for the region, validity stage not 2
  bool ReleaseConditionMet = false;  // current release, or EDIFACT allowed for older ones
  bool UploadPossible = false;
  bool FilePossible = false;
  bool ReleaseCurrent = false;
  int LastChannel = 0;  // the preselection
};

class ISCSendOrderDialog {
 public:
  virtual ~ISCSendOrderDialog() = default;
  // The chosen channel 0 to 3; anything else is a cancel.
  virtual int SelSendType(const TSCSendChoices& pChoices) = 0;
  // The check boxes as the user left them.
  virtual bool SetOrderStateToSent() const = 0;
  virtual bool PrintOrderConfirmation() const = 0;
};

class ISCOrderCheck {
 public:
  virtual ~ISCOrderCheck() = default;
  virtual bool Init(TLMRBaseDataController* pBasedataController) = 0;
  // True when the order may go out.
  virtual bool Check(TSCOrder* pOrder, bool pAlwaysShowWizard, bool pCheckForEDI) = 0;
};

// What a sender is made for.
struct TSCSendRequest {
  TSCSendChannel Channel = sscEDIFACT;
  bool AsTest = false;
  bool AsConfirmation = false;  // printer: an order confirmation
  QString TargetFile;           // shop file: the file chosen by the user
};

class ISCSender {
 public:
  virtual ~ISCSender() = default;
  virtual bool Init(TLMRBaseDataController* pBasedataController, TSCTemplate* pDocument,
                    const TSCSendRequest& pRequest) = 0;
  // 1 when the order went out; the sender shows its own errors.
  virtual int Send(QObject* pParent) = 0;
};

enum TSCImportResult { cirOK, cirNOK, cirCancel };

// The catalogue window's menu numbers them 111 to 115 and 120.
enum TSCImportKind { sikListfile, sikPosList, sikVSR, sikComplete, sikOldKDB, sikConfigurator };

class ISCImport {
 public:
  virtual ~ISCImport() = default;
  // Imports into the cart of pViewer, or without one into a new cart made
  // through pController; pParent is the parent of the dialogs.
  virtual TSCImportResult Run(TSCController* pController, TShoppingCartViewer* pViewer, QObject* pParent) = 0;
  // The file the last run read.
  virtual QString SourceFile() const = 0;
  // The cart the last run filled; none when it failed.
  virtual TShoppingCartViewer* Cart() const = 0;
};

class ISCSendFactory {
 public:
  virtual ~ISCSendFactory() = default;
  // pOpenSettings opens the settings dialog on its EDIFACT page.
  virtual std::unique_ptr<ISCSendOrderDialog> CreateSendDialog(QObject* pParent, TLangStringHookFunc pLString,
                                                               std::function<void()> pOpenSettings) = 0;
  virtual std::unique_ptr<ISCOrderCheck> CreateOrderCheck(QObject* pParent) = 0;
  virtual std::unique_ptr<ISCSender> CreateSender(TSCSendChannel pChannel) = 0;
  virtual std::unique_ptr<ISCImport> CreateImport(TSCImportKind pKind, TLangStringHookFunc pLString) = 0;
};

// The program's factory (not owned); none until exchange/ registers one.
void SetSCSendFactory(ISCSendFactory* pFactory);
ISCSendFactory* SCSendFactory();
