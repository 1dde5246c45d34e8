#include "carts/SCCatalogCarts.h"

#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

TSCCatalogCarts::TSCCatalogCarts(TSCController* pController, QObject* pParentForm)
    : vController(pController), vParentForm(pParentForm) {}

TLMRCartRef TSCCatalogCarts::RefOf(TShoppingCartViewer* pViewer) const {
  if (!pViewer) return {};
  // A freed viewer's address may come back for a new cart: numbers of
  // closed carts go first.
  for (auto lIt = vIds.begin(); lIt != vIds.end();) {
    bool lOpen = false;
    for (int i = 0; i < vController->ShoppingcartCount() && !lOpen; ++i)
      lOpen = vController->GetSCVFromIndex(i) == lIt.key();
    lIt = lOpen ? std::next(lIt) : vIds.erase(lIt);
  }
  auto lIt = vIds.find(pViewer);
  if (lIt == vIds.end()) lIt = vIds.insert(pViewer, vNextId++);
  return {lIt.value()};
}

TShoppingCartViewer* TSCCatalogCarts::ViewerOf(TLMRCartRef pCart) const {
  if (pCart.Id == 0) return nullptr;
  for (int i = 0; i < vController->ShoppingcartCount(); ++i) {
    TShoppingCartViewer* lViewer = vController->GetSCVFromIndex(i);
    if (vIds.value(lViewer, 0) == pCart.Id) return lViewer;
  }
  return nullptr;
}

bool TSCCatalogCarts::PutArticle(const QString& pPartNo, int pQuantity, const QString& pGroup,
                                 const QString& pText, TLMRCartRef& pTarget, TAddError& pError) {
  TShoppingCartViewer* lViewer = ViewerOf(pTarget);
  TSCAddArticleError lError = ::aaeNone;
  const bool lResult = vController->PutArticleIntoShoppingcart(vParentForm, pPartNo, pText, pGroup, pQuantity,
                                                               lViewer, lError);
  vLastError = lError;
  pTarget = RefOf(lViewer);
  switch (lError) {
    case ::aaeNone:
      pError = aaeNone;
      break;
    case ::aaeCartApproved:
      pError = aaeCartApproved;
      break;
    default:
      pError = aaeOther;
      break;
  }
  return lResult;
}

QString TSCCatalogCarts::CartName(TLMRCartRef pCart) const {
  TShoppingCartViewer* lViewer = ViewerOf(pCart);
  return lViewer ? lViewer->Name() : QString();
}

bool TSCCatalogCarts::CartReadOnly(TLMRCartRef pCart) const {
  TShoppingCartViewer* lViewer = ViewerOf(pCart);
  return lViewer && lViewer->IsReadonly();
}

QString TSCCatalogCarts::ErrorText(TAddError pError) const {
  switch (pError) {
    case aaeNone:
      return QString();
    case aaeCartApproved:
      return vController->GetErrorStringForError(::aaeCartApproved);
    default:
      return vController->GetErrorStringForError(
          vLastError == ::aaeNone || vLastError == ::aaeCartApproved ? aaeCartUnknownError : vLastError);
  }
}

void TSCCatalogCarts::CartDialog(bool pNew, const QList<int>& pOrderTypes) {
  TSCOrderTypes lTypes;
  for (int lType : pOrderTypes) lTypes.vAllowedCartType.push_back(lType);
  if (lTypes.vAllowedCartType.empty()) lTypes = vController->GetAllowedCartTypes();
  vController->OpenShoppingcartDialog(
      vParentForm, pNew ? TSCSelectionTypes{stNew} : TSCSelectionTypes{stLoad}, {}, lTypes);
}

QString TSCCatalogCarts::CartsFolder() {
  vController->ForceShoppingCartPathsExist();
  TLMRBaseDataController* lRoot = vController->BasedataController();
  return lRoot && lRoot->PathController() ? lRoot->PathController()->ShoppingCartsBasePath() : QString();
}

void TSCCatalogCarts::Import(int pAction) {
  // The one editable cart, else the one the user chooses.
  TShoppingCartViewer* lViewer = nullptr;
  int lEditable = 0;
  for (int i = 0; i < vController->ShoppingcartCount(); ++i)
    if (!vController->GetSCVFromIndex(i)->IsReadonly()) {
      ++lEditable;
      lViewer = vController->GetSCVFromIndex(i);
    }
  if (lEditable != 1)
    lViewer = vController->OpenShoppingcartDialog(vParentForm, TSCSelectionTypes{stNew, stLoad, stActivate},
                                                  TSCOpenDialogOptions{doNoReadOnly});
  if (lViewer) lViewer->MenuAction(pAction, {});
}

void TSCCatalogCarts::CartFromArchive() {
  TSCArchiveController* lArchive = vController->ArchiveController();
  if (!lArchive->ArchivePathActive()) return;
  const QString lFile = lArchive->SelectShoppingCartForArchivation(vParentForm, lArchive->ArchiveBasePath());
  if (!lFile.isEmpty()) lArchive->CartFromArchive(vParentForm, lFile, arAsk, oaAsk);
}

bool TSCCatalogCarts::ArchiveActive() const { return vController->ArchiveController()->ArchivePathActive(); }

QList<TLMRCartRef> TSCCatalogCarts::OpenCarts() const {
  QList<TLMRCartRef> lResult;
  for (int i = 0; i < vController->ShoppingcartCount(); ++i) lResult.append(RefOf(vController->GetSCVFromIndex(i)));
  return lResult;
}

void TSCCatalogCarts::ShowCart(TLMRCartRef pCart) {
  if (TShoppingCartViewer* lViewer = ViewerOf(pCart)) lViewer->ShowForm();
}
