#pragma once
// The internet page: the program's own HTTP and HTTPS proxy with its login
// flag, or the system's proxy taken over into the boxes. Saving hands the
// boxes to the process's proxy data, which keeps a held proxy password only
// while nothing changed.
#include <functional>

#include "shell/ui/FraSettingsTemplate.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct TSettingsInternetValues;

class TFraSettingsInternetProxy : public QWidget {
  Q_OBJECT

 public:
  explicit TFraSettingsInternetProxy(QWidget* pParent = nullptr);

  // pText: the text of a key, or the default given.
  void SetLangstrings(const std::function<QString(const char* pKey, const char* pDefault)>& pText);
  void Show(const TSettingsInternetValues& pValues);
  void Take(TSettingsInternetValues& pValues) const;

  QGroupBox* grProxy;
  QLabel* laServerHTTP;
  QLineEdit* edServerHTTP;
  QLabel* laPortHTTP;
  QLineEdit* edPortHTTP;
  QLabel* laServerHTTPS;
  QLineEdit* edServerHTTPS;
  QLabel* laPortHTTPS;
  QLineEdit* edPortHTTPS;
  QCheckBox* ckNeedLogin;
  QPushButton* btProxySettingsFromIE;
};

class TFraSettingsInternet : public TfraSettingsTemplate {
  Q_OBJECT

 public:
  explicit TFraSettingsInternet(QWidget* pParent = nullptr);

  bool Init(TLMRSettingsController* pData);
  void SetLangstrings() override;

  TFraSettingsInternetProxy* FraSettingsInternetProxy;

 protected:
  void LoadSettings() override;
  bool SaveSettings() override;

 private:
  void ProxySettingsFromSystem();
};
