#pragma once
// What the application object needs of one catalogue window: its start
// and end, the program-wide events it follows, and the events it raises.
// The program's own window and the tests' fakes both implement it.
#include <QString>
#include <functional>

#include "foundation/root/LMRBaseDataController.h"

class QWidget;

class TLMRCatalogWindowHandle {
 public:
  virtual ~TLMRCatalogWindowHandle() = default;

  virtual bool Init(bool pDebugMode) = 0;
  // Shows the window; false when it could not.
  virtual bool Start() = 0;
  virtual bool DeInit() = 0;
  virtual QWidget* Form() const = 0;

  virtual void SetEnabled(bool pValue) = 0;
  virtual void NetworkConnectivityChanged() = 0;
  virtual void ShownCurrencyChanged() = 0;
  virtual void ShowActiveCustomerData() = 0;
  virtual void ConditionsChanged() = 0;
  virtual void ShowExternalInfoFile(bool pIgnoreDSA) = 0;
  // The window's menu lists configurators.
  virtual bool HasConfiguratorMenu() const = 0;
  virtual void ShowSurvey(bool pAutoStart) = 0;

  // The window was closed; the handler frees the handle.
  std::function<void(TLMRCatalogWindowHandle* pSender)> OnClose;
  // Asked before the form closes.
  std::function<void(QWidget* pForm, bool& pCanClose)> OnCloseQueryForm;
  std::function<void()> OnConditionsChange;
  std::function<void(QWidget* pForm)> OnCheckForOnlineUpdates;
  std::function<void(QWidget* pForm)> OnShowVersionHistory;
  TLMRShowTrayHintEvent OnShowTrayHint;
};
