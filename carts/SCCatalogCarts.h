#pragma once
// The catalogue window's way into the carts: its cart target interface
// answered by the cart controller. Carts are handed to the window as
// numbers that stay valid while the cart is open.
#include <QHash>

#include "carts/SCController.h"
#include "catalog/LMRCatalogTargets.h"

class TLMRCustomerBaseData;

// The defaults of a new cart into its header: creator, time, list-price
// tag, project, state new, customer number and price group; an order or
// offer with pDefaults.WithAddresses also the addresses and contacts of
// pCustomer (the active customer), an order with WithRebate its rebate.
void SCApplyCartDefaults(TSCTemplate* pDocument, const TLMRCartDefaults& pDefaults,
                         const TLMRCustomerBaseData& pCustomer);

class TSCCatalogCarts : public ILMRCatalogCarts {
 public:
  // Not owned; pParentForm is the parent of the dialogs.
  TSCCatalogCarts(TSCController* pController, QObject* pParentForm);

  bool PutArticle(const QString& pPartNo, int pQuantity, const QString& pGroup, const QString& pText,
                  TLMRCartRef& pTarget, TAddError& pError) override;
  QString CartName(TLMRCartRef pCart) const override;
  bool CartReadOnly(TLMRCartRef pCart) const override;
  // aaeOther gives the text of the last refusal's own reason.
  QString ErrorText(TAddError pError) const override;
  void CartDialog(bool pNew, const QList<int>& pOrderTypes) override;
  QString CartsFolder() override;
  // Runs the import of the menu action (111 to 115, 120) into a new cart.
  void Import(int pAction) override;
  void CartFromArchive() override;
  bool ArchiveActive() const override;
  // In the controller's order; showing one brings its window up.
  QList<TLMRCartRef> OpenCarts() const override;
  void ShowCart(TLMRCartRef pCart) override;
  // The catalogue's defaults into a new cart, the addresses from the
  // active customer of the composition root.
  void ApplyDefaults(TSCTemplate* pDocument, const TLMRCartDefaults& pDefaults) const;

  TLMRCartRef RefOf(TShoppingCartViewer* pViewer) const;
  // None when the cart was closed meanwhile.
  TShoppingCartViewer* ViewerOf(TLMRCartRef pCart) const;

 private:
  TSCController* vController;
  QObject* vParentForm;
  // Numbers are handed out on first sight, also by the const listing.
  mutable QHash<TShoppingCartViewer*, int> vIds;
  mutable int vNextId = 1;
  TSCAddArticleError vLastError = ::aaeNone;
};
