#pragma once
// Editing one customer part number, and the edit operation that keeps an
// article to one customer part number and a customer part number to one
// article.
#include <QDialog>
#include <QString>
#include <functional>

#include "customers/LMRCustomerPartNoController.h"
#include "foundation/text/LangStringHook.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFoEditCustomerPartNo : public QDialog {
  Q_OBJECT
 public:
  explicit TFoEditCustomerPartNo(QWidget* pParent = nullptr);

  // True when the user confirmed; the three texts then hold the entry.
  // Placed at (pX, pY) inside the screen when both are at least 0.
  bool Start(int pX, int pY, QString& pCustomerPartNo, QString& pPartNo, QString& pDescription);
  // Fills the controls and texts without showing the form.
  void Prepare(const QString& pCustomerPartNo, const QString& pPartNo, const QString& pDescription);
  void SetLangstrings();
  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }

  QLineEdit* EdCustomerPartNo() const { return vEdCustomerPartNo; }
  QLineEdit* EdPartNo() const { return vEdPartNo; }
  QPlainTextEdit* EdInfo() const { return vEdInfo; }
  QPushButton* BtOK() const { return vBtOK; }

 private:
  QString GetLString(const char* pKey, const char* pDefault) const;
  void UpdateOK();

  QLabel* vLaCustomerPartNo;
  QLineEdit* vEdCustomerPartNo;
  QLabel* vLaPartNo;
  QLineEdit* vEdPartNo;
  QLabel* vLaDescription;
  QPlainTextEdit* vEdInfo;
  QLabel* vLaEditInfo;
  QPushButton* vBtOK;
  QPushButton* vBtCancel;
  QPushButton* vBtHelp;
  TLangStringHookFunc FOnGetLString;
};

// How the edit operation asks the user; the defaults show the dialog and
// message boxes. Start: true when confirmed, the texts updated. Ask: a
// message with Yes and No (true for Yes) or, with pOnlyOK, one OK button.
struct TCustomerPartNoEditUI {
  std::function<bool(QString& pCustomerPartNo, QString& pPartNo, QString& pDescription)> Start;
  std::function<bool(const QString& pText, bool pOnlyOK)> Ask;
};

// True when an entry was stored. An empty pPartNo means a new entry whose
// article the user types; it is checked against the catalogue.
bool EditCustomerPartNo(TLMRCustomerPartNoController& pController, QWidget* pParentForm,
                        const QString& pPartNo, const QString& pCustPartNo,
                        const TOnPartNoExists& pOnPartNoExists, const TCustomerPartNoEditUI* pUI = nullptr);
