/*
 * Runs the check of one cart: Check wraps it in a new session and hands that to the wizard, which
 * is executed only if something is open or the caller insists. Repairs go through RunAction, which
 * maps an action number to a change of the cart. A std::exception is logged and becomes false, so
 * to the caller a failed check looks like one that was not passed.
 */
#include "exchange/check/OrderCheckAssistant.h"

#include <exception>

#include "carts/SCTemplate.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/SettingsController.h"

bool TOrderCheckSession::Analyse() { return AnalyseOrder(vContext, vResult); }

// Changes the cart but leaves vResult as it was, so Analyse has to run again before Result or
// Overview shows the repair. The quantity repair counts as done unless it throws, while the other
// three pass on what their function returns.
bool TOrderCheckSession::RunAction(int pAction, const std::vector<TOrderCheckMergeSelection>& pMerge) {
  if (!vContext.Order) return false;
  try {
    switch (pAction) {
      case ocaRepairMinOrderQty:
        RepairMinOrderQuantities(*vContext.Order);
        return true;
      case ocaRepairReqDeliveryDate:
        return RepairReqDeliveryDates(*vContext.Order, vContext.CurrentTime());
      case ocaMergePositions:
        return MergeOrderPositions(*vContext.Order, pMerge);
      case ocaRepairArticlePrices:
        return RepairOutdatedPrices(*vContext.Order);
      default:
        return false;
    }
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("Order check: action %1 failed: %2")
                         .arg(pAction)
                         .arg(QString::fromUtf8(lError.what())));
    return false;
  }
}

TOrderCheckAssistant::TOrderCheckAssistant(std::unique_ptr<IOrderCheckWizard> pWizard)
    : vWizard(std::move(pWizard)) {}

bool TOrderCheckAssistant::Init(TLMRBaseDataController* pBasedataController) {
  vBasedataController = pBasedataController;
  try {
    return vWizard && vWizard->Init(pBasedataController);
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("Order check: Init failed: %1").arg(QString::fromUtf8(lError.what())));
    return false;
  }
}

// OnGetSetting, when set, replaces the base data entirely. Without it, pDefault is the answer as
// long as Init has not supplied a controller that has settings.
QString TOrderCheckAssistant::Setting(const QString& pKey, const QString& pDefault) const {
  if (OnGetSetting) return OnGetSetting(pKey, pDefault);
  return vBasedataController && vBasedataController->SettingsController()
             ? vBasedataController->SettingsController()->GetValue(pKey, pDefault)
             : pDefault;
}

bool TOrderCheckAssistant::Check(TSCOrder* pSCOrder, bool pShowAlways, bool pCheckForEDI) {
  if (!pSCOrder || !vWizard) return false;
  try {
    TOrderCheckContext lContext;
    lContext.Order = pSCOrder;
    lContext.CheckForEDI = pCheckForEDI;
    lContext.ProjectNameIsNeeded = Setting(QString::fromLatin1(kProjectNameIsNeededKey), QStringLiteral("0"));
    lContext.Now = OnNow;
    lContext.DataLangISO = pSCOrder->Positions()->DataLangISO();
    // This frees the previous session, so the wizard, which does not own it, must be given the new
    // pointer before it does anything else.
    vSession = std::make_unique<TOrderCheckSession>(std::move(lContext));
    vWizard->SetSession(vSession.get());
    if (!vWizard->SetFirstPage()) return false;
    // pShowAlways suppresses only this shortcut; the analysis behind SetFirstPage has run either
    // way.
    if (vWizard->GetIsErrorFree() && !pShowAlways) return true;
    return vWizard->Execute();
  } catch (const std::exception& lError) {
    TLogInfo::AddLog(QStringLiteral("Order check: Check failed: %1").arg(QString::fromUtf8(lError.what())));
    return false;
  }
}
