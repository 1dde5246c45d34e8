/*
 * Declares a frame that shows one cart through a positions frame and three line edits. The cart
 * comes from a callback and the texts from a language hook, both passed to Init along with the
 * controller and the formatter.
 */
#pragma once
// The cart preview beside a list of carts: state, customer number and
// contact, the positions and the sum of one cart document, read-only.
#include <QFrame>

#include "carts/ui/FraSCPositionsDataLMRPreview.h"

class QLabel;
class QLineEdit;
class TLMRBaseDataController;

class TFraSCDataAreaPreview : public QFrame {
  Q_OBJECT
 public:
  explicit TFraSCDataAreaPreview(QWidget* pParent = nullptr);

  bool Init(TLMRBaseDataController* pBaseDataController, TDataViewFormatter* pDataViewFormatter,
            TFraSCPositionsData::TGetSCData pOnGetSCData, TLangStringHookFunc pOnGetLString);
  void FillData();
  void SetLangstrings();
  // Does nothing, so calling it releases neither the controller pointer nor the callbacks.
  void Deinit() {}

  TFraSCPositionsDataLMRPreview* PositionsFrame() const { return FraSCPositionsDataLMRPreview; }
  QString SumText() const;
  QString CartStateText() const;
  QString CustomerNumberText() const;
  QString CustomerContactText() const;

 private:
  QString LString(const char* pKey, const char* pDefault) const {
    return LookupText(FOnGetLString, pKey, pDefault);
  }

  // This pointer and the label and edit pointers below have no default value, so the constructor
  // has to set them before an accessor runs.
  TFraSCPositionsDataLMRPreview* FraSCPositionsDataLMRPreview;
  TLMRBaseDataController* vBaseDataController = nullptr;
  TDataViewFormatter* vDataViewFormatter = nullptr;
  TFraSCPositionsData::TGetSCData FOnGetSCData;
  TLangStringHookFunc FOnGetLString;
  QLabel* LaPreview;
  QLabel* LaCartState;
  QLabel* LaCustomerNumber;
  QLabel* LaCustomerContact;
  QLabel* LaPositions;
  QLabel* LaSum;
  QLineEdit* edCartState;
  QLineEdit* edCustomerNumber;
  QLineEdit* edCustomerContact;
};
