#pragma once
// The order check run before an order goes out by EDIFACT or fax: the
// session holds the cart, the last analysis and the repairs; the assistant
// answers the cart controller and shows the wizard only when something is
// open (or when asked to). The wizard sits behind a small interface, so
// that the check runs without a display.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "carts/CartSendInterfaces.h"
#include "exchange/check/OrderCheckActions.h"
#include "exchange/check/OrderCheckAnalysis.h"

inline constexpr char kProjectNameIsNeededKey[] = "ShoppingCarts/OptionalEDIChecks/ProjectNameIsNeeded";

// The actions the wizard fires.
enum TOrderCheckAction {
  ocaRepairMinOrderQty = 1,
  ocaRepairReqDeliveryDate = 2,
  ocaMergePositions = 3,
  ocaRepairArticlePrices = 4,
};

class TOrderCheckSession {
 public:
  explicit TOrderCheckSession(TOrderCheckContext pContext) : vContext(std::move(pContext)) {}

  // A fresh analysis; false keeps the last one.
  bool Analyse();
  const TOrderCheckResult& Result() const { return vResult; }
  TOrderCheckOverview Overview() const { return OverviewOf(vResult); }
  const TOrderCheckContext& Context() const { return vContext; }
  TSCOrder* Order() const { return vContext.Order; }
  // One of the four actions (pMerge: the ticked groups of action 3); the
  // cart keeps what was done before a failure.
  bool RunAction(int pAction, const std::vector<TOrderCheckMergeSelection>& pMerge = {});

 private:
  TOrderCheckContext vContext;
  TOrderCheckResult vResult;
};

class IOrderCheckWizard {
 public:
  virtual ~IOrderCheckWizard() = default;
  virtual bool Init(TLMRBaseDataController* pBasedataController) = 0;
  // The session whose cart the wizard shows and repairs (not owned).
  virtual void SetSession(TOrderCheckSession* pSession) = 0;
  // Analyses anew and shows the overview; false when the analysis failed.
  virtual bool SetFirstPage() = 0;
  virtual bool GetIsErrorFree() const = 0;
  // Modal; true when the user went on with OK.
  virtual bool Execute() = 0;
};

using TOrderCheckSettingFunc = std::function<QString(const QString& pKey, const QString& pDefault)>;

class TOrderCheckAssistant : public ISCOrderCheck {
 public:
  explicit TOrderCheckAssistant(std::unique_ptr<IOrderCheckWizard> pWizard);

  bool Init(TLMRBaseDataController* pBasedataController) override;
  bool Check(TSCOrder* pSCOrder, bool pShowAlways, bool pCheckForEDI) override;

  IOrderCheckWizard* Wizard() const { return vWizard.get(); }
  TOrderCheckSession* Session() const { return vSession.get(); }

  // The clock of the date checks; unset: the system clock.
  std::function<TDateTime()> OnNow;
  // Unset: the settings of the base data.
  TOrderCheckSettingFunc OnGetSetting;

 private:
  QString Setting(const QString& pKey, const QString& pDefault) const;

  std::unique_ptr<IOrderCheckWizard> vWizard;
  std::unique_ptr<TOrderCheckSession> vSession;
  TLMRBaseDataController* vBasedataController = nullptr;
};
