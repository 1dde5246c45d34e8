#pragma once
// The day-price dialog: the prices of silver, aluminium, copper, dysprosium
// and neodymium with the date each is valid from, a button that downloads
// them anew and one that saves them as set by hand. The controller
// (articles/LMRMetalFactorController.h) fills and reads the rows; changing a
// value dates its row today. UseMetalNotationsDialog makes the controller's
// EditMetalNotations show this window.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

#include "articles/LMRMetalFactorController.h"
#include "foundation/text/LangStringHook.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFoEditMetalNotations : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3022;

  TFoEditMetalNotations(QWidget* AOwner, TLangStringHookFunc pOnGetLString);

  // The interface texts; German defaults without a text source.
  void SetTexts();
  // Rows of other metals are ignored.
  void SetRows(const TMetalNotationEditRows& pRows);
  TMetalNotationEditRows Rows() const;
  void SetOnDownloadNotations(std::function<void()> pValue) { FOnDownloadNotations = std::move(pValue); }

  // One row of the group box.
  struct TRow {
    TMetalType vMetalType;
    QWidget* pa;
    QLabel* cxLaName;
    QLineEdit* cxCEdValue;
    QLabel* LaCurrency;
    QLabel* cxLaDate;
    QLineEdit* cxDEdDate;
  };
  // AG, AL, CU, DY, ND.
  const TRow* Row(TMetalType pMetalType) const;

  QGroupBox* advGBRawMatNotations;
  std::array<TRow, 5> vRows;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btHelp;
  QPushButton* btDownloadNotations;

 private:
  QString GetLString(const char* pKey, const char* pDefault) const;
  void ValueEdited(TRow& pRow);
  void ValueFinished(TRow& pRow);

  TLangStringHookFunc FOnGetLString;
  std::function<void()> FOnDownloadNotations;
};

// EditMetalNotations of every metal factor controller shows this dialog.
void UseMetalNotationsDialog();
