#pragma once
// A compact modal window asking for one line of text: caption, explanatory
// text, the edit with a preset, a red error line and the two buttons whose
// captions the caller gives. An optional check runs on every change of the
// text, switches the confirm button and shows its error text; the window
// grows and shrinks with that text. It carries no cart logic.
#include <QDialog>
#include <QPoint>
#include <optional>

#include "carts/SCViewerServices.h"

class QLabel;
class QLineEdit;
class QPushButton;

// True when the text is acceptable; pErrorText tells why it is not.
using TOnCheckInput = TSCInputCheck;

class TFoInputDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFoInputDialog(QWidget* pParent = nullptr);

  // The entered text, empty when the user cancelled. Centred on the
  // screen's work area; a help context above 0 shows the help button. A
  // check given stays set for later calls.
  QString Input(const QString& pTitle, const QString& pInfo, const QString& pOK, const QString& pCancel,
                const QString& pPreset, int pHelpID = 0, TOnCheckInput pOnCheckInput = nullptr);
  // The same with the window's top left at pX, pY.
  QString Input(int pX, int pY, const QString& pTitle, const QString& pInfo, const QString& pOK,
                const QString& pCancel, const QString& pPreset, int pHelpID = 0,
                TOnCheckInput pOnCheckInput = nullptr);

  const TOnCheckInput& OnCheckInput() const { return FOnCheckInput; }
  void SetOnCheckInput(TOnCheckInput pValue) { FOnCheckInput = std::move(pValue); }

  QLabel* LaInputInfo;
  QLineEdit* edText;
  QLabel* LaErrortext;
  QPushButton* btHelp;
  QPushButton* btCancel;
  QPushButton* btOK;

 private:
  QString Show(std::optional<QPoint> pAt, const QString& pTitle, const QString& pInfo, const QString& pOK,
               const QString& pCancel, const QString& pPreset, int pHelpID);
  void edTextPropertiesChange();

  TOnCheckInput FOnCheckInput;
  int vHelpID = 0;
  bool vAutoSize = true;
};
