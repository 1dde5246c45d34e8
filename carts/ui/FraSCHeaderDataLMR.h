#pragma once
// The header tab of a cart window: state, customer number and price group,
// project name and rebate, order and requested delivery dates, the offer's
// calculation factor and the four address blocks with their change
// buttons. Edits change the document at once; nothing happens while the
// data area fills the frame.
#include <QFrame>
#include <QPoint>
#include <functional>

#include "carts/SCCartWindowRules.h"
#include "foundation/text/LangStringHook.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TCustomerContact;
class TKorvaneContactPartner;
class TLMRBaseDataController;
class TLMRCustomerBaseData;
class TSCTemplate;
class tCustomerAddress;

// The dialogs and look-ups behind the header's buttons; each opens at pAt.
struct TSCHeaderDialogs {
  // The chosen customer number, or empty.
  std::function<QString(QPoint pAt)> SelectCustomerNumber;
  std::function<bool(const QString& pCustomerNumber, TLMRCustomerBaseData& pData)> LoadCustomerBasedata;
  std::function<bool(QPoint pAt, const QString& pCustomerNumber, TCustomerContact& pData)> SelectContact;
  std::function<bool(QPoint pAt, const QString& pCustomerNumber, tCustomerAddress& pData)> SelectAddress;
  // The chosen maker's contact (not owned), or none.
  std::function<TKorvaneContactPartner*(QWidget* pParent)> SelectKorvaneContact;
};

// The customers' dialogs over the composition root.
TSCHeaderDialogs SCHeaderDialogsOf(TLMRBaseDataController* pRoot);

class TfraSCHeaderDataLMR : public QFrame {
  Q_OBJECT

 public:
  using TNotify = std::function<void()>;
  using TGetLoadMode = std::function<bool()>;
  using TGetSCData = std::function<TSCTemplate*()>;

  explicit TfraSCHeaderDataLMR(QWidget* pParent = nullptr);

  bool Init(TSCHeaderDialogs pDialogs, TNotify pOnStateChanged, TGetLoadMode pOnGetLoadMode,
            TNotify pOnRecalcDataChanged, TGetSCData pOnGetSCData, TSCGetCartSettingsFunc pOnGetSettings,
            TLangStringHookFunc pOnGetLString);
  // Other dialogs behind the buttons.
  void SetDialogs(TSCHeaderDialogs pDialogs) { vDialogs = std::move(pDialogs); }
  void UpdateAccessMode();
  void SetLangStrings();
  void FillHeaderData();
  void SCDataChange();

  // The change handlers of the controls (also what the tests drive).
  void StateChosen(const QString& pText);
  void AdditionalCalculationFactorChanged();
  void CustomerPriceGroupChanged();
  void ProjectNameChanged();
  void ProjectRebateChanged();
  void ReqDeliverydateChanged();
  void ChangeCustomerNumber();
  void ChangeCustomerContact();
  void ChangeDeliveryAddress();
  void ChangeKorvaneContact();

  QFrame* paCustomerDataOfferHeader;
  QFrame* paCustomerDataAddresses;
  QFrame* paCustomerDataOrderHeader;
  QFrame* paCustomerDataOrderHeader2;
  QFrame* paCustomerDataHeader;
  QFrame* paProjectRebate;
  QLineEdit* edAdditionalCalculationFactor;
  QPlainTextEdit* meCompanyAddress;
  QPlainTextEdit* meCustomerContact;
  QPlainTextEdit* meDeliveryAddress;
  QPlainTextEdit* meKorvaneContact;
  QPushButton* btChangeCustomerNumber;
  QPushButton* btChangeCustomerContact;
  QPushButton* btChangeKorvaneContact;
  QPushButton* btChangeDeliveryAddress;
  QLineEdit* edOrderdate;
  QDateEdit* edReqDeliverydate;
  QLabel* LaReqDeliverydateInfo;
  QComboBox* CoOrderStatus;
  QLineEdit* edCustomerNumber;
  QLineEdit* edCustomerPriceGroup;
  QLineEdit* edProjectName;
  QLineEdit* edProjectRebate;
  QLabel* LaProjectRebateError;

 private:
  bool Loading() const { return !FOnGetLoadMode || FOnGetLoadMode(); }
  TSCTemplate* Data() const { return FOnGetSCData ? FOnGetSCData() : nullptr; }
  // The document to change: none while loading or without one.
  TSCTemplate* Editable() const { return Loading() ? nullptr : Data(); }
  QPoint DialogPos(QWidget* pButton) const;
  void RecalcDataChanged();
  QString LString(const char* pKey, const char* pDefault) const {
    return LookupText(FOnGetLString, pKey, pDefault);
  }

  TSCHeaderDialogs vDialogs;
  TNotify FOnStateChanged;
  TGetLoadMode FOnGetLoadMode;
  TNotify FOnRecalcDataChanged;
  TGetSCData FOnGetSCData;
  TSCGetCartSettingsFunc FOnGetSettings;
  TLangStringHookFunc FOnGetLString;
  std::vector<std::pair<QLabel*, std::pair<const char*, const char*>>> vCaptions;
};
