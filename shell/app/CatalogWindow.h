#pragma once
// The program's catalogue window behind the application object: the form
// that CreateCatalogForm builds over the composition root, asked before it
// closes and reported once it has closed.
#include <QObject>
#include <QPointer>
#include <memory>

#include "shell/app/CatalogWindowHandle.h"

class QMainWindow;

// The catalogue form over the root, ready to show; none when it cannot be
// built. The one place that decides which form the program shows.
std::unique_ptr<QMainWindow> CreateCatalogForm(TLMRBaseDataController& pRoot);

class TLMRProgramCatalogWindow : public QObject, public TLMRCatalogWindowHandle {
  Q_OBJECT

 public:
  explicit TLMRProgramCatalogWindow(TLMRBaseDataController& pRoot);
  ~TLMRProgramCatalogWindow() override;

  bool Init(bool pDebugMode) override;
  bool Start() override;
  bool DeInit() override;
  QWidget* Form() const override;

  void SetEnabled(bool pValue) override;
  // The form shows no prices, customers or connectivity of its own yet.
  void NetworkConnectivityChanged() override {}
  void ShownCurrencyChanged() override {}
  void ShowActiveCustomerData() override {}
  void ConditionsChanged() override {}
  void ShowExternalInfoFile(bool) override {}
  bool HasConfiguratorMenu() const override { return false; }
  void ShowSurvey(bool pAutoStart) override;

 protected:
  bool eventFilter(QObject* pObject, QEvent* pEvent) override;

 private:
  TLMRBaseDataController& vRoot;
  std::unique_ptr<QMainWindow> vForm;
  bool vEnding = false;
};
