#pragma once
// The shop upload page: the upload address, empty in the settings while it
// is the URL table's default.
#include "shell/ui/FraSettingsTemplate.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfraSettingsBAZAARUpload : public TfraSettingsTemplate {
  Q_OBJECT

 public:
  explicit TfraSettingsBAZAARUpload(QWidget* pParent = nullptr);

  bool Init(TLMRSettingsController* pData, const QString& pDefaultBazaarUploadURL);
  void SetLangstrings() override;

  QLabel* laUploadURL;
  QLineEdit* edUploadURL;
  QPushButton* btDefault;

 protected:
  void LoadSettings() override;
  bool SaveSettings() override;

 private:
  QString vDefaultBazaarUploadURL;
};
