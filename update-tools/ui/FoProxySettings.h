#pragma once
// The update tool's proxy dialog: the settings dialog's proxy frame and the
// choice of the alternative download engine (Tidewell/AltDownload). Only
// Save stores anything. Its help button opens the help topic of its help
// context, which the update window gives it (its own).
#include <QDialog>
#include <functional>

class QCheckBox;
class QPushButton;
class TFraSettingsInternetProxy;
class TLMRSettingsController;

class TFoProxySettings : public QDialog {
  Q_OBJECT

 public:
  using TText = std::function<QString(const QString& pKey, const QString& pDefault)>;

  explicit TFoProxySettings(QWidget* pOwner = nullptr);

  // Texts, Init, then the dialog; true (with the values stored) when saved.
  bool GO(TLMRSettingsController* pSettingsController, const TText& pOnLString);
  bool Init(TLMRSettingsController* pData);
  void DeInit();
  void SetHelpContext(int pHelpContext) { vHelpContext = pHelpContext; }

  TFraSettingsInternetProxy* FraProxy;
  QCheckBox* ckAlternativeDownloadMethod;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btHelp;

 private:
  TLMRSettingsController* vSettings = nullptr;
  int vHelpContext = 0;
};
