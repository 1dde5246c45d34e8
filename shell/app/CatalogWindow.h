#pragma once
// The program's catalogue window behind the application object: the
// composed catalogue window over the composition root with the cart
// controller plugged in, asked before it closes and reported once it has
// closed.
#include <QObject>
#include <QPointer>
#include <memory>

#include "shell/app/CatalogWindowHandle.h"

class TLMRCatalogDetails;
class TLMRProgramCatalogDialogs;
class TFoQuickorder;
class TLMRCatalogCustomers;
class TLMRCatalogSearch;
class TLMRCatalogWindow;
class TQuickorder;
class TQuickorderLookupLMR;
class TSCCatalogCarts;
class TSCController;
class TShoppingCartViewer;

// Process-wide hooks of the carts: their message box and the order senders.
void RegisterProgramCartServices(TLMRBaseDataController& pRoot);

class TLMRProgramCatalogWindow : public QObject, public TLMRCatalogWindowHandle {
  Q_OBJECT

 public:
  explicit TLMRProgramCatalogWindow(TLMRBaseDataController& pRoot);
  ~TLMRProgramCatalogWindow() override;

  bool Init(bool pDebugMode) override;
  bool Start() override;
  bool DeInit() override;
  QWidget* Form() const override;
  // The composed catalogue window; none before Init and after DeInit.
  TLMRCatalogWindow* CatalogWindow() const { return vWindow.get(); }

  void SetEnabled(bool pValue) override;
  void NetworkConnectivityChanged() override;
  void ShownCurrencyChanged() override;
  void ShowActiveCustomerData() override;
  void ConditionsChanged() override;
  void ShowExternalInfoFile(bool pIgnoreDSA) override;
  bool HasConfiguratorMenu() const override;
  void ShowSurvey(bool pAutoStart) override;

 protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override;

 private:
  QWidget* MainForm() const;
  // A cart window's request that the catalogue answers.
  bool DoCartMenuAction(TShoppingCartViewer* pViewer, int pAction, const QStringList& pParams);
  // The window the quick order opens over: its calling cart's, else this one.
  QWidget* QuickorderOwner() const;

  TLMRBaseDataController& vRoot;
  std::unique_ptr<TLMRCatalogWindow> vWindow;
  std::unique_ptr<TSCController> vCarts;
  std::unique_ptr<TSCCatalogCarts> vCartTarget;
  std::unique_ptr<TLMRCatalogDetails> vDetails;
  std::unique_ptr<TQuickorderLookupLMR> vQuickorderLookup;
  std::unique_ptr<TQuickorder> vQuickorder;
  std::unique_ptr<TFoQuickorder> vQuickorderForm;
  std::unique_ptr<TLMRCatalogCustomers> vCustomers;
  std::unique_ptr<TLMRCatalogSearch> vSearch;
  std::unique_ptr<TLMRProgramCatalogDialogs> vDialogs;
  bool vEnding = false;
};
