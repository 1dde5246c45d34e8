#pragma once
// The order check's wizard: an overview of what the check found, with a
// repair button per problem, and the repair pages of the header data, the
// minimum quantities, the delivery dates and the merge of positions. Every
// repair ends in a fresh analysis and the overview.
#include <QDialog>
#include <QPoint>
#include <QStyledItemDelegate>
#include <functional>
#include <memory>

#include "exchange/check/OrderCheckAssistant.h"
#include "exchange/check/OrderCheckModels.h"
#include "foundation/text/LangStringHook.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;
class TDataViewFormatter;
class TLMRCustomerBaseData;
class tCustomerAddress;
class TCustomerContact;
class TKorvaneContactPartner;

// The dialogs of the header page's change buttons; Init binds them to the
// customer database and the contact catalogue.
struct TOrderCheckHeaderDialogs {
  // The chosen customer number, empty when cancelled.
  std::function<QString(QPoint pAt)> SelectCustomerNumber;
  std::function<bool(const QString& pCustomerNumber, TLMRCustomerBaseData& pData)> LoadCustomerBasedata;
  std::function<bool(QPoint pAt, const QString& pCustomerNumber, tCustomerAddress& pData)>
      SelectDeliveryAddress;
  std::function<bool(QPoint pAt, const QString& pCustomerNumber, TCustomerContact& pData)>
      SelectCustomerContact;
  std::function<bool(TKorvaneContactPartner& pData)> SelectKorvaneContact;
};

// Hint text at least 150 pixels wide, or the column's width when larger.
QString OrderCheckHintHtml(const QString& pText, int pColumnWidth);

// Rules of a row block: a top rule on every cell, a bottom rule in the
// identifying columns.
class TOrderCheckCellDelegate : public QStyledItemDelegate {
 public:
  TOrderCheckCellDelegate(std::vector<int> pIdentifyingColumns, QObject* pParent)
      : QStyledItemDelegate(pParent), vIdentifyingColumns(std::move(pIdentifyingColumns)) {}
  void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
             const QModelIndex& pIndex) const override;
  bool HasBottomRule(int pColumn) const;

 private:
  std::vector<int> vIdentifyingColumns;
};

class TFoOrderCheckAssistant : public QDialog, public IOrderCheckWizard {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 3021;

  explicit TFoOrderCheckAssistant(QWidget* pParent = nullptr);
  ~TFoOrderCheckAssistant() override;

  bool Init(TLMRBaseDataController* pBasedataController) override;
  void SetSession(TOrderCheckSession* pSession) override;
  bool SetFirstPage() override;
  bool GetIsErrorFree() const override;
  bool Execute() override;

  void SetOverview(const TOrderCheckOverview& pView);
  void FillOrderHeaderData();
  void SetLangStrings();
  // Fires one of the four actions, then analyses anew.
  void RunAction(int pAction);

  TOrderCheckHeaderDialogs Dialogs;
  TLangStringHookFunc OnGetLString;
  // The last refused edit's message is shown here; unset: a message box.
  std::function<void(const QString& pText)> OnShowError;

  TOrderCheckMinQtyModel* MinQtyModel() const { return vMinQtyModel.get(); }
  TOrderCheckDateModel* DateModel() const { return vDateModel.get(); }
  TOrderCheckMergeModel* MergeModel() const { return vMergeModel.get(); }

  QStackedWidget* pcOrderCheck;
  QWidget* tsOverview;
  QWidget* tsRepairOrderHeader;
  QWidget* tsRepairMinOrderQty;
  QWidget* tsRepairReqDeliveryDate;
  QWidget* tsMergePositions;
  // Overview.
  QLabel* LaProblemsCritical;
  QLabel* LaHeaderdataError;
  QPushButton* btRepairHeader;
  QLabel* LaMinOrderQtyError;
  QPushButton* btRepairMinOrderQty;
  QLabel* LaProblemsRelevant;
  QLabel* LaReqDeliveryDateError;
  QPushButton* btRepairReqDeliveryDate;
  QLabel* LaArticlePricesNotUpToDateError;
  QPushButton* btRepairArticlePrices;
  QLabel* LaOptionalChanges;
  QLabel* LaMergePositions;
  QPushButton* btMergePositions;
  QWidget* paNoError;
  QLabel* LaNoProblems;
  QPushButton* btHelp;
  QPushButton* btCancel;
  QPushButton* btOK;
  // Header.
  QLabel* LaRepOrderHeaderTitle;
  QLineEdit* edCustomerNumber;
  QPushButton* btChangeCustomerNumber;
  QLabel* LaProjektName;
  QLineEdit* edProjectName;
  QPlainTextEdit* meCompanyAddress;
  QPlainTextEdit* meDeliveryAddress;
  QPushButton* btChangeDeliveryAddress;
  QPlainTextEdit* meKorvaneContact;
  QPushButton* btChangeKorvaneContact;
  QPlainTextEdit* meCustomerContact;
  QPushButton* btChangeCustomerContact;
  QPushButton* btRepairOrderHeaderBack;
  QPushButton* btRepairOrderHeaderHelp;
  // Minimum quantities.
  QRadioButton* rbRepairMinOrderQtyAutomatic;
  QRadioButton* rbRepairMinOrderQtyManual;
  QPushButton* btRepairMinOrderQtyAutomatic;
  QWidget* paRepairMinOrderQtyManual;
  QTreeView* cxTLMinOrderQty;
  QPushButton* btRepairMinOrderQtyBack;
  QPushButton* btRepairMinOrderQtyHelp;
  // Delivery dates.
  QRadioButton* rbRepairReqDeliveryDateAutomatic;
  QRadioButton* rbRepairReqDeliveryDateManual;
  QPushButton* btRepairReqDeliveryDateAutomatic;
  QWidget* paRepairReqDeliveryDateManual;
  QTreeView* cxTLReqDeliveryDate;
  QPushButton* btRepairReqDeliveryDateBack;
  QPushButton* btRepairReqDeliveryDateHelp;
  // Merge.
  QRadioButton* rbMergePositionsAutomatic;
  QRadioButton* rbMergePositionsManual;
  QPushButton* btMergePositionsAutomatic;
  QPushButton* btMergePositionsManual;
  QWidget* paMergePositionsManual;
  QTreeView* cxTLMergePositions;
  QPushButton* btMergePositionsBack;

 protected:
  bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  void BuildOverview();
  void BuildHeaderPage();
  void BuildMinQtyPage();
  void BuildDatePage();
  void BuildMergePage();
  QTreeView* MakeList(QAbstractItemModel* pModel, std::vector<int> pIdentifyingColumns);
  void UpdateModes();
  void ShowError(const QString& pText);
  void HeaderChanged();
  void ChangeCustomerNumber();
  void ChangeDeliveryAddress();
  void ChangeCustomerContact();
  void ChangeKorvaneContact();
  QPoint BelowOf(QWidget* pButton) const;

  TOrderCheckSession* vSession = nullptr;
  TLMRBaseDataController* vBasedataController = nullptr;
  std::unique_ptr<TDataViewFormatter> vDataViewFormatter;
  std::unique_ptr<TOrderCheckMinQtyModel> vMinQtyModel;
  std::unique_ptr<TOrderCheckDateModel> vDateModel;
  std::unique_ptr<TOrderCheckMergeModel> vMergeModel;
  // True while the lists are filled: edits are ignored then.
  bool vLoadMode = false;
};
