#pragma once
// The catalogue page: configurators, start tree, filter updates, banner,
// repeated Z options, the internet access mode, and the region while the
// release lets the user choose one.
#include "shell/SettingsPageValues.h"
#include "shell/ui/FraSettingsTemplate.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TfraRegionSelection;

class TFraSettingsCatalog : public TfraSettingsTemplate {
  Q_OBJECT

 public:
  explicit TFraSettingsCatalog(QWidget* pParent = nullptr);

  bool Init(TLMRSettingsController* pData, TLMRBaseDataController* pBasedataController);
  void SetLangstrings() override;

  QCheckBox* ckVexelDeactivated;
  QCheckBox* ckUseDefaultTree;
  QCheckBox* ckTreeFilterActivationType;
  QCheckBox* ckShowBanner;
  QCheckBox* ckZOptRepeatedSelectionOK;
  QLabel* laInternetAccessMode;
  QComboBox* coInternetAccessMode;
  QLabel* laInternetAccessModeHint;
  TfraRegionSelection* fraRegionSelection;

 protected:
  void LoadSettings() override;
  bool SaveSettings() override;

 private:
  void ShowAccessModeHint();

  bool vDefaultVexelDeactive = false;
  bool vRegionSelectable = false;
};
