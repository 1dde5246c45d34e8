#pragma once
// The one window of Crossfold: the old customer database file and its kind,
// the cart tree with its check boxes, the kinds of customer data to take
// over, the progress of a run and the Start and Close buttons. It only shows
// and enables; its events go to the migration controller.
#include <QDialog>
#include <QMap>

#include "migration/MigrationDialogView.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTreeView;
class QWidget;

class TFoMigrationDialog : public QDialog, public TMigrationDialogView {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3061;

  explicit TFoMigrationDialog(QWidget* pParent = nullptr);
  ~TFoMigrationDialog() override;

  void SetCartModel(TMigrationCartTreeModel* pModel) override;
  QString KDBFile() const override;
  void SetKDBFile(const QString& pFile) override;
  void SetOpenFolder(const QString& pFolder) override { vOpenFolder = pFolder; }
  void SetKDBType(int pIndex) override;
  bool GroupVisible(TMigrationGroup pGroup) const override;
  void SetGroupVisible(TMigrationGroup pGroup, bool pVisible) override;
  bool Checked(TMigrationBox pBox) const override;
  void SetChecked(TMigrationBox pBox, bool pChecked) override;
  void SetDeliveryAddressPanelVisible(bool pVisible) override;
  void SetCustomerNumbers(const QStringList& pNumbers, const QString& pCurrent) override;
  QString CustomerNumber() const override;
  void SetProgress(int pPosition, int pMaximum) override;
  int ProgressPosition() const override;
  void SetButtonsEnabled(bool pEnabled) override;
  void UpdateStart() override;
  void Repaint() override;
  void ShowMessage(const QString& pTitle, const QString& pText, const QString& pButton) override;
  void SetLangStrings(const TLangStringHookFunc& pTexts) override;
  void ShowDialog() override;

  // The file choice of the field's button; a test puts in its own.
  std::function<QString(const QString& pFolder)> OnChooseFile;

  QLineEdit* beKDBFile;
  QPushButton* beKDBFileButton;
  QComboBox* cbbKDBType;
  QTreeView* tlCarts;
  QCheckBox* cbCartsRenameIfExists;
  QComboBox* cbbCustNoList;
  QLabel* lblDeliveryAddressHint;
  QWidget* pnlDeliveryAddress;
  QProgressBar* pbProgress;
  QPushButton* btnStart;
  QPushButton* btnClose;
  QPushButton* btnHelp;

 protected:
  void showEvent(QShowEvent* pEvent) override;
  void closeEvent(QCloseEvent* pEvent) override;
  void reject() override;

 private:
  void ChooseFile();
  QString ChooseFileInDialog(const QString& pFolder);

  QMap<TMigrationGroup, QGroupBox*> vGroups;
  QMap<TMigrationBox, QCheckBox*> vBoxes;
  QLabel* lblKDBFile;
  QLabel* lblKDBType;
  QLabel* lblCustomerNumber;
  QString vOpenFolder;
  bool vSettingFile = false;
  bool vShownOnce = false;
};
