#pragma once
// The EDIFACT page: the receiving mail address (empty while it is the
// default of the customer's organisation), how the mail goes out, and the
// SMTP access. There is no Outlook here: its box is shown disabled and keeps
// the stored value.
#include "shell/ui/FraSettingsTemplate.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfraSettingsEDIFACT : public TfraSettingsTemplate {
  Q_OBJECT

 public:
  explicit TfraSettingsEDIFACT(QWidget* pParent = nullptr);

  bool Init(TLMRSettingsController* pData, const QString& pDefaultEDIMailAdress);
  void SetLangstrings() override;

  QLabel* laMailReceiver;
  QLineEdit* edEDIMailAdress;
  QPushButton* btDefault;
  QLabel* laSendWith;
  QRadioButton* rbMAPI;
  QRadioButton* rbMailTo;
  QRadioButton* rbSMTP;
  QButtonGroup* grSendWith;
  QCheckBox* ckMailToWithOutlook;
  QLabel* laSMTPServer;
  QLineEdit* edSMTPServer;
  QLabel* laSMTPPort;
  QLineEdit* edSMTPPort;
  QLabel* laSMTPMailAdress;
  QLineEdit* edSMTPMailAdress;
  QLabel* laUsername;
  QLineEdit* edUsername;

 protected:
  void LoadSettings() override;
  bool SaveSettings() override;

 private:
  QString vDefaultEDIMailAdress;
};
