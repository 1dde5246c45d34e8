/*
 * Serves callers that know carts only by number and passes their requests on to the cart
 * controller. RefOf gives each viewer a number kept in vIds, and ViewerOf turns a number back into
 * a viewer by walking the controller's open carts; the calls for a single cart go through these
 * two. PutArticle also keeps the controller's own error in vLastError, which ErrorText reads
 * later, so ErrorText belongs after the failed call. Dialogs, imports and the way back from the
 * archive go straight to the controller or its archive controller.
 */
#include "carts/SCCatalogCarts.h"

#include "carts/SCCartWindowRules.h"
#include "carts/SCTemplate.h"
#include "customers/CustomerDataController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"

// Customer number and price group come from pDefaults, not from pCustomer, which supplies only
// addresses and contacts; so SCApplyCustomerAddresses is called and not SCApplyCustomer. The
// rebate is written for orders alone, even when WithRebate is set for another type.
void SCApplyCartDefaults(TSCTemplate* pDocument, const TLMRCartDefaults& pDefaults,
                         const TLMRCustomerBaseData& pCustomer) {
  if (!pDocument) return;
  TSCHeader* lHeader = pDocument->Header();
  lHeader->CreatedBy = TAtomarString::Create(pDefaults.CreatedBy);
  lHeader->CreatedAt = TAtomarDateTime::Create(QDateTimeToDateTime(pDefaults.CreatedAt));
  lHeader->SetListpriceTag(pDefaults.ListPriceTag);
  lHeader->ProjectID = TAtomarString::Create(pDefaults.ProjectId);
  lHeader->State->SetValue(osNew);
  lHeader->CustomerNumber = TAtomarString::Create(pDefaults.CustomerNumber);
  lHeader->CustomerPriceGroup = TAtomarString::Create(pDefaults.CustomerPriceGroup);
  if (pDefaults.WithAddresses) SCApplyCustomerAddresses(pDocument, pCustomer);
  if (pDefaults.WithRebate && pDocument->OrderType() == kSCTypeOrder)
    lHeader->ProjectRebate = TAtomarCurrency::Create(Currency::FromDouble(pDefaults.ProjectRebate));
}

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
    // erase returns the following entry, which keeps the iterator valid while entries are removed.
    lIt = lOpen ? std::next(lIt) : vIds.erase(lIt);
  }
  auto lIt = vIds.find(pViewer);
  // The counter only goes up, so the number of a removed entry is not given out again. It has to
  // stay above 0, which ViewerOf reads as no cart.
  if (lIt == vIds.end()) lIt = vIds.insert(pViewer, vNextId++);
  return {lIt.value()};
}

TShoppingCartViewer* TSCCatalogCarts::ViewerOf(TLMRCartRef pCart) const {
  if (pCart.Id == 0) return nullptr;
  for (int i = 0; i < vController->ShoppingcartCount(); ++i) {
    TShoppingCartViewer* lViewer = vController->GetSCVFromIndex(i);
    // Only viewers the controller still lists are returned, so an outdated key in vIds is never
    // used as a pointer. A viewer without a number yields 0, which cannot match here.
    if (vIds.value(lViewer, 0) == pCart.Id) return lViewer;
  }
  return nullptr;
}

// An unknown pTarget goes to the controller as a null viewer. Afterwards pTarget is set from
// lViewer in every case, on failure too, so callers must not count on their old reference.
bool TSCCatalogCarts::PutArticle(const QString& pPartNo, int pQuantity, const QString& pGroup,
                                 const QString& pText, TLMRCartRef& pTarget, TAddError& pError) {
  TShoppingCartViewer* lViewer = ViewerOf(pTarget);
  TSCAddArticleError lError = ::aaeNone;
  const bool lResult = vController->PutArticleIntoShoppingcart(vParentForm, pPartNo, pText, pGroup, pQuantity,
                                                               lViewer, lError);
  // Keeps the exact error, since pError can tell only none, approved and other apart.
  vLastError = lError;
  pTarget = RefOf(lViewer);
  // Names with a leading :: belong to the controller's global enum; the plain ones assigned to
  // pError are values of TAddError.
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
  // An unknown cart counts as not read-only, so false does not prove that the cart is open.
  return lViewer && lViewer->IsReadonly();
}

QString TSCCatalogCarts::ErrorText(TAddError pError) const {
  switch (pError) {
    case aaeNone:
      return QString();
    case aaeCartApproved:
      return vController->GetErrorStringForError(::aaeCartApproved);
    default:
      // For other errors the kept one gives the text. If it is none or approved, it does not fit
      // the question and the general unknown error is used.
      return vController->GetErrorStringForError(
          vLastError == ::aaeNone || vLastError == ::aaeCartApproved ? aaeCartUnknownError : vLastError);
  }
}

void TSCCatalogCarts::CartDialog(bool pNew, const QList<int>& pOrderTypes) {
  TSCOrderTypes lTypes;
  for (int lType : pOrderTypes) lTypes.vAllowedCartType.push_back(lType);
  // An empty list means no restriction by the caller, so the controller's allowed types apply.
  if (lTypes.vAllowedCartType.empty()) lTypes = vController->GetAllowedCartTypes();
  vController->OpenShoppingcartDialog(
      vParentForm, pNew ? TSCSelectionTypes{stNew} : TSCSelectionTypes{stLoad}, {}, lTypes);
}

QString TSCCatalogCarts::CartsFolder() {
  // Runs before the path is read, so that the folders are there when the caller uses it. The
  // result is empty without a root or path controller.
  vController->ForceShoppingCartPathsExist();
  TLMRBaseDataController* lRoot = vController->BasedataController();
  return lRoot && lRoot->PathController() ? lRoot->PathController()->ShoppingCartsBasePath() : QString();
}

void TSCCatalogCarts::Import(int pAction) {
  // The window's menu numbers; each import fills a new cart.
  static const QHash<int, TSCImportKind> kKinds = {{111, sikListfile}, {112, sikPosList},
                                                   {113, sikVSR},      {114, sikComplete},
                                                   {115, sikOldKDB},   {120, sikConfigurator}};
  const auto lKind = kKinds.constFind(pAction);
  if (lKind == kKinds.constEnd()) {
    // An unknown number is logged and otherwise ignored; no import starts.
    TLogInfo::AddLog(QStringLiteral("carts: no import for menu action %1").arg(pAction));
    return;
  }
  vController->RunImport(nullptr, lKind.value(), vParentForm);
}

void TSCCatalogCarts::CartFromArchive() {
  TSCArchiveController* lArchive = vController->ArchiveController();
  if (!lArchive->ArchivePathActive()) return;
  const QString lFile = lArchive->SelectShoppingCartForArchivation(vParentForm, lArchive->ArchiveBasePath());
  // An empty name means nothing was chosen. arAsk and oaAsk leave both copy or move and
  // overwriting to the user.
  if (!lFile.isEmpty()) lArchive->CartFromArchive(vParentForm, lFile, arAsk, oaAsk);
}

bool TSCCatalogCarts::ArchiveActive() const { return vController->ArchiveController()->ArchivePathActive(); }

QList<TLMRCartRef> TSCCatalogCarts::OpenCarts() const {
  QList<TLMRCartRef> lResult;
  for (int i = 0; i < vController->ShoppingcartCount(); ++i)
    lResult.append(RefOf(vController->GetSCVFromIndex(i)));
  return lResult;
}

void TSCCatalogCarts::ShowCart(TLMRCartRef pCart) {
  if (TShoppingCartViewer* lViewer = ViewerOf(pCart)) lViewer->ShowForm();
}

void TSCCatalogCarts::ApplyDefaults(TSCTemplate* pDocument, const TLMRCartDefaults& pDefaults) const {
  TLMRBaseDataController* lRoot = vController->BasedataController();
  TLMRCustomerDataController* lCustomers = lRoot ? lRoot->CustomerDataController() : nullptr;
  // Used when there is no customer controller or customer data. With WithAddresses set, the
  // addresses are then loaded from this default-constructed customer.
  const TLMRCustomerBaseData lNone;
  SCApplyCartDefaults(
      pDocument, pDefaults,
      lCustomers && lCustomers->CustomerData() ? lCustomers->CustomerData()->CurrentCustomer() : lNone);
}
