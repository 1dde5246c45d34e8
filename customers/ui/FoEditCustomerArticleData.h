#pragma once
// Editing one customer article: order number (fixed once the article
// exists), list price, price quantity and unit, export codes, groups and
// description. "Save" needs an order number; a number the check reports as
// existing is refused and the dialog stays open.
#include <QDialog>
#include <QString>

#include "customers/LMRCustomerArticleController.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFoEditCustomerArticleData : public QDialog {
  Q_OBJECT
 public:
  explicit TFoEditCustomerArticleData(QWidget* pParent = nullptr);

  // Placed at (pX, pY) when both are at least 0, filled from pData and shown
  // modally; on "save" the entries go back into pData.
  bool Start(int pX, int pY, tPartNoPMDRawDataLMR& pData, const QString& pDataLangISO,
             const QString& pCurrencyISO);
  // Fills the controls and texts without showing the form.
  bool Prepare(const tPartNoPMDRawDataLMR& pData, const QString& pDataLangISO, const QString& pCurrencyISO);
  bool SaveToData(tPartNoPMDRawDataLMR& pData, const QString& pDataLangISO) const;
  void SetLangstrings();
  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }
  void SetOnCheckCustArticleData(TCheckCustArticleNumberHookFunc pHook) {
    FOnCheckCustArticleData = std::move(pHook);
  }

  QLineEdit* EdArticleNumber() const { return vEdArticleNumber; }
  QLineEdit* EdListprice() const { return vEdListprice; }
  QComboBox* CoPriceQty() const { return vCoPriceQty; }
  QComboBox* CoQtyUnit() const { return vCoQtyUnit; }
  QLineEdit* EdECCN() const { return vEdECCN; }
  QLineEdit* EdAL() const { return vEdAL; }
  QLineEdit* EdPricegroup() const { return vEdPricegroup; }
  QLineEdit* EdProductGroup() const { return vEdProductGroup; }
  QLineEdit* EdListcode() const { return vEdListcode; }
  QPlainTextEdit* EdDescription() const { return vEdDescription; }
  QPushButton* BtOK() const { return vBtOK; }

 private:
  QString GetLString(const char* pKey, const char* pDefault) const;
  void UpdateOK();
  // The number check on "save"; false keeps the dialog open.
  bool NumberAccepted();

  bool vNewArticle = true;
  QLabel* vLaArticleNumber;
  QLineEdit* vEdArticleNumber;
  QLabel* vLaListprice;
  QLineEdit* vEdListprice;
  QLabel* vLaCurrency;
  QLabel* vLaMEPE;
  QComboBox* vCoPriceQty;
  QComboBox* vCoQtyUnit;
  QLabel* vLaECCN;
  QLineEdit* vEdECCN;
  QLabel* vLaAL;
  QLineEdit* vEdAL;
  QLabel* vLaPricegroup;
  QLineEdit* vEdPricegroup;
  QLabel* vLaProductGroup;
  QLineEdit* vEdProductGroup;
  QLabel* vLaListcode;
  QLineEdit* vEdListcode;
  QLabel* vLaDescription;
  QPlainTextEdit* vEdDescription;
  QLabel* vLaEditInfo;
  QPushButton* vBtOK;
  QPushButton* vBtCancel;
  QPushButton* vBtHelp;
  TLangStringHookFunc FOnGetLString;
  TCheckCustArticleNumberHookFunc FOnCheckCustArticleData;
};

// The dialog as the customer article controller runs it, over pParentForm.
TEditCustomerArticleDialogFunc CustomerArticleDialog(QWidget* pParentForm);
