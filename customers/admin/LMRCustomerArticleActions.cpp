/*
 * Turns a numeric command into creating, editing or deleting one customer article. Run picks the
 * branch and, for edit and delete, first settles the key; each branch then gets a fresh
 * controller, lets it do the database work and drops the article's cache entry only after that
 * succeeded. False covers an unknown command, a cancelled dialog, a missing service and a failed
 * write alike, so callers cannot tell these apart.
 */
#include "customers/admin/LMRCustomerArticleActions.h"

TLMRCustomerArticleActions::TLMRCustomerArticleActions(TLMRCustomerArticleActionServices pServices)
    : vServices(std::move(pServices)) {}

std::unique_ptr<TLMRCustomerArticleController> TLMRCustomerArticleActions::Controller() const {
  auto lController = vServices.CreateController ? vServices.CreateController() : nullptr;
  // The text hook is handed over here so that every branch gets a controller with translated
  // texts; the result is null when no factory is set or it yields nothing.
  if (lController) lController->SetOnGetLString(vServices.LString);
  return lController;
}

QString TLMRCustomerArticleActions::Key(const QStringList& pParams) const {
  // An empty first parameter counts as no parameter, so the current row decides. An empty result
  // means no article, which Edit and Delete refuse.
  if (!pParams.isEmpty() && !pParams.first().isEmpty()) return pParams.first();
  QString lKey;
  if (vServices.CurrentRowKey && vServices.CurrentRowKey(lKey)) return lKey;
  return QString();
}

bool TLMRCustomerArticleActions::Run(int pAction, const QStringList& pParams) {
  switch (pAction) {
    case kNew:
      return New();
    case kEdit:
      return Edit(Key(pParams));
    case kDelete:
      return Delete(Key(pParams));
    default:
      return false;
  }
}

bool TLMRCustomerArticleActions::New() {
  auto lController = Controller();
  if (!lController) return false;
  const QString lLang = vServices.DataLangISO ? vServices.DataLangISO() : QString();
  auto lData = TLMRCustomerArticleController::CreateEmptyDataObject(
      lController->DBCurrency(), lLang, {TLMRCustomerArticleController::kListPriceType});
  // A number the catalogue already knows cannot become a customer article.
  const TCheckCustArticleNumberHookFunc lCheck = [this](const QString& pNumber) {
    // Without the service no number counts as taken, and the dialog accepts it.
    return vServices.PartNoTypeKnown && vServices.PartNoTypeKnown(pNumber);
  };
  if (!lController->EditCustomerArticleNumber(*lData, lLang, vServices.Dialog, lCheck)) return false;
  if (vServices.RemoveFromCache) vServices.RemoveFromCache(lData->PartNo.GetCompleteNumber());
  return true;
}

bool TLMRCustomerArticleActions::Edit(const QString& pKey) {
  if (pKey.isEmpty() || !vServices.LoadArticle) return false;
  auto lController = Controller();
  auto lData = vServices.LoadArticle(pKey);
  if (!lController || !lData) return false;
  const QString lLang = vServices.DataLangISO ? vServices.DataLangISO() : QString();
  // Unlike New, no number check is passed: the article being edited already owns its number.
  if (!lController->EditCustomerArticleNumber(*lData, lLang, vServices.Dialog)) return false;
  if (vServices.RemoveFromCache) vServices.RemoveFromCache(lData->PartNo.GetCompleteNumber());
  return true;
}

bool TLMRCustomerArticleActions::Delete(const QString& pKey) {
  if (pKey.isEmpty()) return false;
  const auto lText = [this](const char* pKey, const char* pDefault) {
    return LookupText(vServices.LString, pKey, pDefault);
  };
  // A missing question service counts as No, so nothing is deleted unconfirmed.
  if (!vServices.AskYesNo || !vServices.AskYesNo(lText("IDCADE_DeleCustomerArticle",
                                                       "Möchten Sie den Kundenartikel wirklich löschen?"),
                                                 lText("IDBUTTON_YES", "Ja"), lText("IDBUTTON_NO", "Nein")))
    return false;
  auto lController = Controller();
  if (!lController || !lController->DeleteCustomerArticleFromDB(pKey)) return false;
  if (vServices.RemoveFromCache) vServices.RemoveFromCache(pKey);
  return true;
}
