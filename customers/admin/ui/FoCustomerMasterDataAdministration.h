#pragma once
// The window in which the user keeps their customers: the customer list,
// price group, company address, the current delivery address and contact
// with their choice lists, and the maker's contact person with its info.
#include <QDialog>
#include <functional>
#include <memory>

#include "customers/admin/CustomerMasterDataActions.h"
#include "customers/admin/ui/FoEditCustomerAddress.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QToolBar;
class TAddressStateListLoader;
class TLMRBaseDataController;
class TLMRMenuController;
class TLMRMenueData;

struct TCustomerMasterDataWindowServices {
  TLMRCustomerBaseDataController* Customers = nullptr;
  TKorvaneContactPartnerController* Contacts = nullptr;
  TLMRMenueData* MenuData = nullptr;
  TLangStringHookFunc LString;
  const TAddressStateListLoader* States = nullptr;
  TFillCountryComboFunc FillCountryCombo;
  // At the user data level.
  std::function<void(const QString& pKey, const QString& pValue)> WriteSetting;
  std::function<TKorvaneContactPartner*(QWidget* pParent, const QString& pPresetCountry)>
      ChooseKorvaneContact;
  // The foundation's opener of http and https links.
  std::function<bool(const QString& pURL)> OpenURL;
  std::function<void(int pHelpContext)> ShowHelp;
  // Defaults: the system's message box.
  std::function<bool(QWidget* pParent, const QString& pTitle, const QString& pText, const QString& pDelete,
                     const QString& pCancel)>
      AskDelete;
  std::function<void(QWidget* pParent, const QString& pText)> ShowError;
};

class TFoCustomerMasterDataAdministration : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3005;

  TFoCustomerMasterDataAdministration(QWidget* pOwner, TCustomerMasterDataWindowServices pServices);
  ~TFoCustomerMasterDataAdministration() override;

  bool Init();
  // Fills the list, centres on the parent and shows the window modally;
  // without customers it starts with the new-customer dialog.
  void Show(QWidget* pParent);
  void DeInit() {}
  void FillCustomerList();
  void RefreshDisplay();
  void DoMenuAction(const QString& pAction);

  TCustomerMasterDataActions& Actions() { return *vActions; }
  TLMRMenuController* MenuController() const { return vMenus.get(); }
  // Whether something was saved or deleted while the window was open.
  bool Changed() const { return vChanged; }

  QWidget *paCustomerNumberSelection, *paClientArea;
  QComboBox *CoCustomerNumberSelection, *coSelectCurrentDeliveryAddress, *CoSelectCustomercontact;
  QLineEdit* edCustomerPriceGroup;
  QPlainTextEdit *meCompanyAddress, *meDeliveryAddress, *meCustomerContact, *meKorvaneContact;
  QLabel* HLaInfoLink;
  QPushButton* btSetKorvaneContact;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  void SetLangStrings();
  void SetMenuStates();
  void OpenLink(const QString& pURL);
  TCustomerMasterDataHooks Hooks();

  TCustomerMasterDataWindowServices vServices;
  std::unique_ptr<TCustomerMasterDataActions> vActions;
  std::unique_ptr<TLMRMenuController> vMenus;
  QToolBar* vToolBar;
  QLabel *vTitleCustomer, *vTitleGroup, *vTitleCompany;
  bool vRefreshing = false;
  bool vChanged = false;
};

// The administration over the composition root, shown modally over pParent;
// True when something was saved or deleted.
bool ShowCustomerMasterData(TLMRBaseDataController& pRoot, QWidget* pParent,
                            std::function<bool(const QString& pURL)> pOpenURL);
