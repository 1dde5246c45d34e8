#pragma once
// The choice of a node's external configurators: online or offline, one
// configurator of that mode, its title and description, and "Start".
#include <QWidget>
#include <functional>

#include "foundation/text/LangStringHook.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TIPCConfigurators;
class TIPCConfigurator;

class TFraIPCConfigurators : public QWidget {
  Q_OBJECT

 public:
  using TStartConfiguratorEvent = std::function<bool(const QString& pId, bool pOnline)>;

  explicit TFraIPCConfigurators(QWidget* pParent = nullptr);

  // Fills both boxes from pConfigurators (not owned; may be none).
  void LoadConfigurators(const TIPCConfigurators* pConfigurators, const QString& pDataLanguage);
  void SetOnlineOffline(bool pOnlineAllowed, bool pOfflineAllowed, bool pOnlineDefault);
  void SetLangStrings();
  void SetOnStartConfigurator(TStartConfiguratorEvent pEvent) { FOnStartConfigurator = std::move(pEvent); }
  void SetLangStringHookFunc(TLangStringHookFunc pHook) { FLangStringHook = std::move(pHook); }

  QRadioButton* rbOffline;
  QRadioButton* rbOnline;
  QComboBox* CoConfiguratorsOffline;
  QComboBox* CoConfiguratorsOnline;
  QLabel* LaConfiguratorSelection;
  QLabel* LaConfiguratorTitle;
  QLabel* htmlInfo;
  QPushButton* btOK;

 private:
  void RadioClick();
  void SelectionChanged(QComboBox* pBox);
  void StartClick();
  QString Text(const char* pKey, const QString& pDefault) const;
  static const TIPCConfigurator* ConfiguratorOf(QComboBox* pBox);

  const TIPCConfigurators* vConfigurators = nullptr;
  QString vDataLanguage;
  TStartConfiguratorEvent FOnStartConfigurator;
  TLangStringHookFunc FLangStringHook;
};
