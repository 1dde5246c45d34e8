#pragma once
// The option selection dialog: the user completes a configurable order
// number on an option-key controller that the caller owns, and sees the
// price, currency, weight, delivery time and description of the
// classified article as it grows. OK is enabled once the number is
// complete. UseXDSDialog makes the part-number controllers show it.
#include <QDialog>
#include <QString>
#include <memory>

#include "articles/PartNoRec.h"
#include "foundation/text/LangStringHook.h"

class QPushButton;
class TFraLMRXDSSelection;
class tDeliveryClass;
class tXDSDataController;

class TFoLMRXDSDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3049;

  explicit TFoLMRXDSDialog(QWidget* AOwner);
  ~TFoLMRXDSDialog() override;

  void SetOnLangISOHook(TLangStringHookFunc pHook) { FONLangISOHook = std::move(pHook); }
  // True when the user confirmed and the classified article was built; the
  // controller then holds the selection and the classified record. False
  // without showing anything when the controller does not take the number.
  bool ClassifyPartNo(int pX, int pY, bool pShowPrices, const QString& pUsedPriceTypeStr,
                      const QString& pLangISO, tXDSDataController* pXDSController, const QString& pFreetext,
                      const tPartNoRec& pPartNo);
  bool ClassifyPartNo(int pX, int pY, bool pShowPrices, const QString& pUsedPriceTypeStr,
                      const QString& pLangISO, tXDSDataController* pXDSController,
                      const tPartNoRec& pPartNo) {
    return ClassifyPartNo(pX, pY, pShowPrices, pUsedPriceTypeStr, pLangISO, pXDSController, QString(),
                          pPartNo);
  }
  void UpdateArticleData();
  void SetTexts();

  TFraLMRXDSSelection* FraLMRXDSSelection;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btHelp;

 private:
  QString DialogText(const char* pKey, const char* pDefault) const;

  TLangStringHookFunc FONLangISOHook;
  bool vInitialized = false;
  std::unique_ptr<tDeliveryClass> vDeliveryClass;
  tXDSDataController* vXDSController = nullptr;
  QString vSelLangISO;
};

// ClassifyPartNo of every part-number controller shows this dialog,
// centred on the calling window.
void UseXDSDialog();
