#pragma once
// The cart page: what putting an article into a cart does, the optional
// check before EDI sending, and the view of each kind of cart.
#include "shell/ui/FraSettingsTemplate.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;

class TfraSettingsShoppingCart : public TfraSettingsTemplate {
  Q_OBJECT

 public:
  explicit TfraSettingsShoppingCart(QWidget* pParent = nullptr);

  // The store is the base data controller's.
  bool Init(TLMRBaseDataController* pBasedataController);
  void SetLangstrings() override;

  QLabel* laCartTitle;
  QRadioButton* rbPosSetQty;
  QRadioButton* rbPosAddAlwaysNew;
  QRadioButton* rbPosAskAlways;
  QLabel* laOptionalEDIChecks;
  QCheckBox* ckProjectNameIsNeeded;
  QLabel* laOrderCartTemplate;
  QComboBox* coOrderCartTemplate;
  QLabel* laOfferCartTemplate;
  QComboBox* coOfferCartTemplate;
  QLabel* laTemplateCartTemplate;
  QComboBox* coTemplateCartTemplate;

 protected:
  void LoadSettings() override;
  bool SaveSettings() override;

 private:
  QRadioButton* AddPosButton(int pValue) const;
};
