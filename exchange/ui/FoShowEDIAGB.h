#pragma once
// The terms of sale and delivery, shown before an order leaves by EDIFACT
// or fax: accepted with OK, and the user may keep a copy.
#include <QDialog>
#include <functional>

#include "foundation/text/LangStringHook.h"

class QCheckBox;
class QPushButton;
class TfraShowInfoFile;

class TFoShowEDIAGB : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3035;

  explicit TFoShowEDIAGB(QWidget* pParent = nullptr);

  // Shows pFileName; true when accepted with OK, pDontShowAgain then tells
  // whether the box was ticked. False at once when the file cannot be shown.
  bool GO(const QString& pOKCaption, const QString& pCancelCaption, bool& pDontShowAgain,
          const QString& pFileName, const QString& pCheckCaption, const QString& pSaveCaption);
  // What GO shows, without showing it; false when the file cannot be shown.
  bool Prepare(const QString& pOKCaption, const QString& pCancelCaption, const QString& pFileName,
               const QString& pCheckCaption, const QString& pSaveCaption);

  // Asks where to save a copy, preset with the shown file's name; empty
  // when cancelled. A file dialog by default.
  std::function<QString(const QString& pPreset)> OnAskSaveFileName;

  TfraShowInfoFile* fraInfo;
  QCheckBox* ckAGBnomoreShown;
  QPushButton* btHelp;
  QPushButton* btOK;
  QPushButton* btCancel;
  QPushButton* btSaveAGB;

  void btSaveAGBClick();

 private:
  QString vFileName;
};
