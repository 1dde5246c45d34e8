#pragma once
// The send dialog: which channel an order cart leaves by (EDIFACT by mail,
// direct shop upload, shop file, fax print), whether its state becomes
// "sent" and whether an order confirmation is printed.
#include <QDialog>
#include <functional>

#include "foundation/text/LangStringHook.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

class TFoSendOrder : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3021;
  static constexpr quint8 kClosed = 255;

  explicit TFoSendOrder(QWidget* pParent = nullptr, TLangStringHookFunc pOnGetLString = nullptr);

  // 0 EDIFACT, 1 shop upload, 2 shop file, 3 fax print, 255 closed
  // without sending.
  quint8 SelSendType(bool pEDIFACTOK, bool pEDICatalogReleaseOK, bool pBAZAARFileOK, bool pBAZAARUploadOK,
                     int pDefaultSendType);
  // What SelSendType shows, without showing it.
  void Prepare(bool pEDIFACTOK, bool pEDICatalogReleaseOK, bool pBAZAARFileOK, bool pBAZAARUploadOK,
               int pDefaultSendType);
  // The channel of the selected button after a modal result.
  quint8 SelectedSendType(int pModalResult) const;
  // The default once the channels not offered are skipped.
  static int FallThrough(int pDefault, bool pEDIFACTOK, bool pEDICatalogReleaseOK, bool pBAZAARFileOK,
                         bool pBAZAARUploadOK);
  void SetLangstrings();

  std::function<void()> FOnShowSettingsDialog;

  QWidget* paSelection;
  QLabel* LaOrderStateInformation;
  QPushButton* btHelp;
  QPushButton* btSend;
  QPushButton* btClose;
  QPushButton* btSettings;
  QCheckBox* ckSetOrderStateToSent;
  QCheckBox* ckPrintOrderConfirmation;
  QWidget* paRadiogroup;
  QLabel* LaTargetSelection;
  QRadioButton* rbTargetEDIFACT;
  QRadioButton* rbTargetBAZAARUpload;
  QRadioButton* rbTargetBAZAARFILE;
  QRadioButton* rbTargetFAX;

  bool vEDICatalogReleaseOK = true;
  int vDefaultSendType = 0;

 private:
  void rbTargetEDIFACTClick();
  void SelectDefault();
  QString LString(const char* pKey, const char* pDefault) const;

  TLangStringHookFunc FOnGetLString;
};
