#pragma once
// The dialog of one article position: number, quantity, requested date,
// customer text, the rebates or a net customer price, the prices and a
// grouped list of the article's data. It changes the position while it is
// open (the prices follow each entry) and restores it from a copy taken at
// the start when cancelled. An entry a check refuses shows its error and
// keeps Save off.
#include <QDialog>
#include <QMap>
#include <memory>

#include "carts/SCViewerServices.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class QWidget;
class TDataViewFormatter;
class TLMRBaseDataController;
class TSCPositionArticle;
struct TLMRConditionData;

class TFoSCPositionDetails : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpTopic = 3032;

  explicit TFoSCPositionDetails(QWidget* pParent = nullptr);
  ~TFoSCPositionDetails() override;

  // True after OK; pPosChanged: the position's place in its group changed.
  // A position without a complete order number opens nothing.
  bool Edit(TSCPositionArticle* pData, TLMRBaseDataController* pBasedataController, bool& pPosChanged);
  // Fills every control from the position; false without an order number.
  bool FillData();
  TSCPositionArticle* Data() const { return vData; }
  // The error shown at a control; empty when its entry is accepted.
  QString ErrorText(QWidget* pControl) const { return vErrors.value(pControl); }

  TSCReconfigureRequest OnReconfigureArticle;

  QLineEdit* edPartNo;
  QPushButton* btChangePartNo;
  QLineEdit* edPosNumber;
  QLineEdit* edQuantity;
  QLabel* LaMinOrderQtyInfo;
  QDateEdit* edReqDeliverydate;
  QPlainTextEdit* meCustomerText;
  QWidget* paListprice;
  QLineEdit* edListprice;
  QLabel* LaCurrencyLP;
  QWidget* paConditions;
  QLineEdit* edRebate1;
  QLineEdit* edRebate2;
  QCheckBox* ckIsNetprice;
  QLabel* LaCustomerPricePerUnit;
  QLineEdit* edCustomerPricePerUnit;
  QLabel* LaCurrencyCPpU;
  QLineEdit* edPosPrice;
  QLabel* LaCurrencyPP;
  QLabel* LaMetalsurchargePerUnit;
  QLabel* LaMetalsurchargeContained;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btHelp;
  QTreeView* gtvProductDetails;

 protected:
  // Enter moves to the next control instead of closing the dialog.
  void keyPressEvent(QKeyEvent* pEvent) override;

 private:
  QString LString(const char* pKey, const char* pDefault) const;
  void SetTexts();
  void FillPriceArea();
  void FillDataGrid();
  void SetReadOnly();
  // The price currency and the shown one.
  QString PriceCurrency() const;
  QString ShownCurrency() const;
  QString ShownPrice(int pType, int pQtyType, bool pWithSign) const;
  void SetError(QWidget* pControl, const QString& pText);
  QString CheckPosNumber(const QString& pText) const;
  QString CheckRebate(const QString& pText) const;
  void PosNumberChanged();
  void QuantityChanged();
  void RebateChanged(int pTag);
  void NetpriceChanged();
  void CustomerPriceChanged();
  void ApplyCondition(const TLMRConditionData& pCondition);

  TSCPositionArticle* vData = nullptr;
  std::unique_ptr<TSCPositionArticle> vOrigData;
  std::unique_ptr<TDataViewFormatter> vFormatter;
  TLMRBaseDataController* vBasedataController = nullptr;
  bool vLoadMode = false;
  QString vTecDataSource;
  QMap<QWidget*, QString> vErrors;
  QStandardItemModel* vModel;
  QMap<QString, QLabel*> vLabels;
};
