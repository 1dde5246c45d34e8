#pragma once
// The dialog of one group of a cart: its name, unique in the cart without
// regard to letter case, and its own range of position numbers (start,
// end, step, automatic renumbering). Save is the default button, Cancel
// the cancel button; Cancel changes nothing.
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TLMRBaseDataController;
class TSCPositionGroup;

class TFoSCGroupDetails : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpTopic = 5040;

  explicit TFoSCGroupDetails(QWidget* pParent = nullptr);
  ~TFoSCGroupDetails() override;

  // True after OK. A start below 1 takes 1000.
  bool Edit(TSCPositionGroup* pData, TLMRBaseDataController* pBasedataController, qint32 pDefPosNumberMin,
            qint32 pDefPosNumberStep);
  bool FillData();
  TSCPositionGroup* Data() const { return vData; }

  QLineEdit* edGroupName;
  QLabel* LaGroupNameInUseError;
  QCheckBox* ckUseGroupPosNumbering;
  QWidget* paGroupPosNumbering;
  QSpinBox* edPosNumberBase;
  QSpinBox* edPosNumberMax;
  QSpinBox* edPosNumberStepWidth;
  QCheckBox* ckAutoRenumber;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btHelp;

 private:
  QString LString(const char* pKey, const char* pDefault) const;
  void SetTexts();
  void NameChanged();
  void UseNumberingChanged();
  void StartChanged();
  void CheckRange();
  void UpdateOK();
  void Save();
  bool NameInUse(const QString& pName) const;

  TSCPositionGroup* vData = nullptr;
  TLMRBaseDataController* vBasedataController = nullptr;
  qint32 vDefPosNumberMin = 1000;
  qint32 vDefPosNumberStep = 10;
  bool vLoadMode = false;
  bool vNameInUse = false;
  bool vRangeOK = true;
  QLabel* vLaGroupName;
  QLabel* vLaPosNumberBase;
  QLabel* vLaPosNumberTo;
  QLabel* vLaStepWidth;
};
