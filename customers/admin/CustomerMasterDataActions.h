#pragma once
// What the customer master data administration does, without its widgets:
// the menu states and the flows of its actions over the customer base data
// controller and the maker's contact partners, with the dialogs, questions
// and the settings of the current customer's choices bound as hooks. A save
// or delete the controllers refuse is shown as an error and leaves the
// current customer as it was.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "customers/CustomerBaseDataController.h"
#include "foundation/text/LangStringHook.h"

class TKorvaneContactPartnerController;

using TCustomerNumberCheck = std::function<bool(const QString& pCustomerNumber)>;

struct TCustomerMasterDataHooks {
  // The address dialog; pNumberOK only for a new customer (false refuses the number).
  std::function<bool(TCustomerNumber& pNumber, tCustomerAddress& pAddress, tCustomerAddressType pType,
                     const TCustomerNumberCheck& pNumberOK)>
      EditAddress;
  std::function<bool(TCustomerNumber& pNumber, TCustomerContact& pContact)> EditContact;
  std::function<bool(TKorvaneContactPartner& pContact)> EditSupplierContact;
  // The maker's contact chosen with the preset country; none when cancelled.
  std::function<TKorvaneContactPartner*(const QString& pPresetCountry)> ChooseKorvaneContact;
  // A question with "Löschen" and the cancel button; true for "Löschen".
  std::function<bool(const QString& pTitle, const QString& pText, const QString& pDelete,
                     const QString& pCancel)>
      AskDelete;
  std::function<void(const QString& pText)> ShowError;
  // At the user data level.
  std::function<void(const QString& pKey, const QString& pValue)> WriteSetting;
  TLangStringHookFunc LString;
};

class TCustomerMasterDataActions {
 public:
  TCustomerMasterDataActions(TLMRCustomerBaseDataController* pCustomers,
                             TKorvaneContactPartnerController* pContacts, TCustomerMasterDataHooks pHooks);

  TLMRCustomerBaseData& Current() const { return vCustomers->CurrentCustomer(); }
  bool HasCustomer() const;
  // Every menu key the window enables or disables, with its state.
  std::vector<std::pair<QString, bool>> MenuStates() const;
  // Runs a menu action (upper or mixed case); False when it is none of the window's.
  bool DoAction(const QString& pAction, bool* pChanged = nullptr);

  bool CreateNewCustomer();
  bool EditCurrentCustomer();
  bool DeleteCurrentCustomer();
  bool CreateNewDeliveryAddress();
  bool EditCurrentDeliveryAddress();
  bool DeleteCurrentDeliveryAddress();
  bool CreateNewContact();
  bool EditCurrentContact();
  bool DeleteCurrentContact();
  bool ChooseKorvaneContact();
  bool CreateNewSupplierContact();
  bool EditSupplierContact();
  bool DeleteSupplierContact();

  // The choice lists: their first entry, then one line per address or
  // contact of the current customer; False when they cannot be listed.
  bool DeliveryAddressEntries(QStringList& pEntries);
  bool ContactEntries(QStringList& pEntries);
  // pEntry counts from the first line after the heading entry.
  bool ChooseDeliveryAddress(int pEntry);
  bool ChooseContact(int pEntry);

  static QString SettingKey(const QString& pCustomerNumber, const char* pWhat);

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  bool Ask(const char* pTitleKey, const char* pTitle, const char* pTextKey, const char* pText) const;
  bool Refused(const char* pKey, const char* pDefault) const;
  void Write(const char* pWhat, const QString& pValue) const;
  QString Number() const { return Current().Number().Number(); }
  bool SaveSupplierContact(TKorvaneContactPartner& pContact);

  TLMRCustomerBaseDataController* vCustomers;
  TKorvaneContactPartnerController* vContacts;
  TCustomerMasterDataHooks vHooks;
};
