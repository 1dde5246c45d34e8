/*
 * Turns the menu actions of the customer administration into steps over the customer and contact
 * controllers. DoAction maps a key to a flow; a flow that creates or edits an address or contact
 * hands a copy to a dialog hook, saves it through a controller, then records the choice as a
 * setting and copies it into the current customer, the state the flows share. Flows on the
 * customer itself end by setting the active number instead. A flow returns true once it has gone
 * through, and false when it is cancelled, refused or lacks its customer or hook.
 */
#include "customers/admin/CustomerMasterDataActions.h"

#include "customers/KorvaneContactPartnerController.h"
#include "foundation/log/LogInfo.h"

// Neither controller is owned. pCustomers must be there, since Current() uses it unchecked;
// pContacts may be null, in which case the flows that create, edit or delete a supplier contact
// return false.
TCustomerMasterDataActions::TCustomerMasterDataActions(TLMRCustomerBaseDataController* pCustomers,
                                                       TKorvaneContactPartnerController* pContacts,
                                                       TCustomerMasterDataHooks pHooks)
    : vCustomers(pCustomers), vContacts(pContacts), vHooks(std::move(pHooks)) {}

// Customer 4711 with "Contact" gives "Customerlist/4711/Contact". Both arguments go into one arg()
// call, so a "%2" inside a customer number is not taken for the second placeholder.
QString TCustomerMasterDataActions::SettingKey(const QString& pCustomerNumber, const char* pWhat) {
  return QStringLiteral("Customerlist/%1/%2").arg(pCustomerNumber, QLatin1String(pWhat));
}

QString TCustomerMasterDataActions::Text(const char* pKey, const char* pDefault) const {
  return HookText(vHooks.LString, pKey, pDefault);
}

// Without a bound AskDelete hook the answer is false, so a window that cannot ask deletes nothing.
bool TCustomerMasterDataActions::Ask(const char* pTitleKey, const char* pTitle, const char* pTextKey,
                                     const char* pText) const {
  return vHooks.AskDelete &&
         vHooks.AskDelete(Text(pTitleKey, pTitle), Text(pTextKey, pText), Text("IDBUTTON_Delete", "Löschen"),
                          Text("IDBUTTON_CANCEL", "Abbruch"));
}

// The result is false in every case, so that a flow can show the error and leave with a single
// return statement. Without the ShowError hook the refusal is silent, but the flow still ends.
bool TCustomerMasterDataActions::Refused(const char* pKey, const char* pDefault) const {
  if (vHooks.ShowError) vHooks.ShowError(Text(pKey, pDefault));
  return false;
}

// The key is built from the number of the customer current at the moment of the call. A choice for
// any other customer cannot go through here; CreateNewCustomer calls the hook itself for that
// reason.
void TCustomerMasterDataActions::Write(const char* pWhat, const QString& pValue) const {
  if (vHooks.WriteSetting) vHooks.WriteSetting(SettingKey(Number(), pWhat), pValue);
}

bool TCustomerMasterDataActions::HasCustomer() const { return !Number().isEmpty(); }

std::vector<std::pair<QString, bool>> TCustomerMasterDataActions::MenuStates() const {
  // The other states start from this one, so without a customer every entry is off and the contact
  // and address fields are not consulted.
  const bool lCustomer = HasCustomer();
  const bool lContact = lCustomer && !Current().Contact().ID.isEmpty();
  // The current delivery address can also be the company address, as after
  // DeleteCurrentDeliveryAddress. Its type tells the two apart, and the company address must not
  // be edited or deleted as a delivery address.
  const bool lDelivery = lCustomer && Current().DeliveryAddress().AddressType == catDeliveryAddress;
  const bool lPersonal = lCustomer && Current().KorvaneContact().IsPersonal;
  return {{QStringLiteral("MNUCBD_Customer_Edit"), lCustomer},
          {QStringLiteral("MNUCBD_Customer_Delete"), lCustomer},
          {QStringLiteral("MNUCBD_Customer_KorvaneContact"), lCustomer},
          {QStringLiteral("MNUCBD_CustomerContact_New"), lCustomer},
          {QStringLiteral("MNUCBD_DeliveryAddress_New"), lCustomer},
          {QStringLiteral("MNUCBD_CustomerContact_Edit"), lContact},
          {QStringLiteral("MNUCBD_CustomerContact_Delete"), lContact},
          {QStringLiteral("MNUCBD_DeliveryAddress_Edit"), lDelivery},
          {QStringLiteral("MNUCBD_DeliveryAddress_Delete"), lDelivery},
          {QStringLiteral("MNUCBD_SupplierContact_Edit"), lPersonal},
          {QStringLiteral("MNUCBD_SupplierContact_Delete"), lPersonal}};
}

// The result says whether the key is known, not whether the action did anything: a cancelled
// dialog still returns true, with false in pChanged. For an unknown key pChanged is left
// untouched, so the caller should preset it.
bool TCustomerMasterDataActions::DoAction(const QString& pAction, bool* pChanged) {
  using TAction = bool (TCustomerMasterDataActions::*)();
  // Keys must be written in upper case here, because the incoming action is upper-cased before the
  // comparison. "MNUCBD_Customer_Edit" from MenuStates thus finds "MNUCBD_CUSTOMER_EDIT"; a
  // mixed-case key in this table would never match.
  static const std::pair<const char*, TAction> kActions[] = {
      {"MNUCBD_CUSTOMER_NEW", &TCustomerMasterDataActions::CreateNewCustomer},
      {"MNUCBD_CUSTOMER_EDIT", &TCustomerMasterDataActions::EditCurrentCustomer},
      {"MNUCBD_CUSTOMER_DELETE", &TCustomerMasterDataActions::DeleteCurrentCustomer},
      {"MNUCBD_CUSTOMERCONTACT_NEW", &TCustomerMasterDataActions::CreateNewContact},
      {"MNUCBD_CUSTOMERCONTACT_EDIT", &TCustomerMasterDataActions::EditCurrentContact},
      {"MNUCBD_CUSTOMERCONTACT_DELETE", &TCustomerMasterDataActions::DeleteCurrentContact},
      {"MNUCBD_DELIVERYADDRESS_NEW", &TCustomerMasterDataActions::CreateNewDeliveryAddress},
      {"MNUCBD_DELIVERYADDRESS_EDIT", &TCustomerMasterDataActions::EditCurrentDeliveryAddress},
      {"MNUCBD_DELIVERYADDRESS_DELETE", &TCustomerMasterDataActions::DeleteCurrentDeliveryAddress},
      {"MNUCBD_CUSTOMER_KORVANECONTACT", &TCustomerMasterDataActions::ChooseKorvaneContact},
      {"MNUCBD_SUPPLIERCONTACT_NEW", &TCustomerMasterDataActions::CreateNewSupplierContact},
      {"MNUCBD_SUPPLIERCONTACT_EDIT", &TCustomerMasterDataActions::EditSupplierContact},
      {"MNUCBD_SUPPLIERCONTACT_DELETE", &TCustomerMasterDataActions::DeleteSupplierContact},
  };
  const QString lAction = pAction.toUpper();
  for (const auto& [lKey, lRun] : kActions)
    if (lAction == QLatin1String(lKey)) {
      const bool lChanged = (this->*lRun)();
      if (pChanged) *pChanged = lChanged;
      return true;
    }
  return false;
}

// Works on a fresh number and address, so it needs no current customer. Saving takes two steps,
// number first and company address second, and a failure in either takes the number back.
bool TCustomerMasterDataActions::CreateNewCustomer() {
  if (!vHooks.EditAddress) return false;
  TCustomerNumber lNumber;
  tCustomerAddress lAddress(QString(), TLMRCustomerBaseDataController::kCompanyAddressID, catCompanyAddress);
  // One check serves twice: the dialog uses it while the user types a number, and the flow repeats
  // it before saving. An empty number fails without asking the controller.
  const TCustomerNumberCheck lCheck = [this](const QString& pNumber) {
    return !pNumber.isEmpty() && !vCustomers->CustomerNumberExists(pNumber);
  };
  if (!vHooks.EditAddress(lNumber, lAddress, catCompanyAddress, lCheck)) return false;
  // The dialog checked the number; another window may have taken it since.
  if (!lCheck(lNumber.Number()))
    return Refused("IDCUSTADREDIT_NumberExists",
                   "Die Kundennummer existiert schon oder entspricht nicht den Richtlinien Ihrer Region!");
  lAddress.CustomerNumber = lNumber.Number();
  if (!vCustomers->SaveCustomerNumber(QString(), lNumber) ||
      !vCustomers->SaveCustomerAddress(lNumber.Number(), lAddress.ID, lAddress)) {
    // A number without its company address would be a customer nobody can show.
    vCustomers->DeleteCustomerNumber(lNumber.Number());
    return Refused("IDCBDA_SaveFailed", "Die Kundendaten konnten nicht gespeichert werden.");
  }
  // Write() would file these under the customer that is still active, so the keys are built from
  // the new number. The new customer starts with its company address as delivery address and with
  // no contact.
  if (vHooks.WriteSetting) {
    vHooks.WriteSetting(SettingKey(lNumber.Number(), "DeliveryAddress"),
                        TLMRCustomerBaseDataController::kCompanyAddressID);
    vHooks.WriteSetting(SettingKey(lNumber.Number(), "Contact"), QString());
  }
  vCustomers->SetActiveCustomerNumber(lNumber.Number());
  return true;
}

// The dialog edits copies, so cancelling leaves the current customer unchanged. The number is
// passed along because the dialog hook takes it, but whatever comes back in it is overwritten with
// the old one.
bool TCustomerMasterDataActions::EditCurrentCustomer() {
  if (!HasCustomer() || !vHooks.EditAddress) return false;
  const QString lOld = Number();
  TCustomerNumber lNumber = Current().Number();
  tCustomerAddress lAddress;
  lAddress.LoadFrom(&Current().Company());
  // Taken before the dialog, so that the save still names the stored address if the dialog changes
  // the ID in its copy.
  const QString lOldID = lAddress.ID;
  if (!vHooks.EditAddress(lNumber, lAddress, catCompanyAddress, nullptr)) return false;
  // The number is locked for an existing customer.
  lNumber.SetNumber(lOld);
  lAddress.CustomerNumber = lOld;
  if (!vCustomers->SaveCustomerNumber(lOld, lNumber) ||
      !vCustomers->SaveCustomerAddress(lOld, lOldID, lAddress))
    return Refused("IDCBDA_SaveFailed", "Die Kundendaten konnten nicht gespeichert werden.");
  // Nothing is copied into Current() in this flow, unlike in those for addresses and contacts;
  // setting the same number active again is the only step after the save.
  vCustomers->SetActiveCustomerNumber(lOld);
  return true;
}

bool TCustomerMasterDataActions::DeleteCurrentCustomer() {
  if (!HasCustomer()) return false;
  if (!Ask("IDCBDA_DeleteCustomerDataQuestion_Title", "Lösche Kundendaten",
           "IDCBDA_DeleteCustomerDataQuestion",
           "Sind Sie sicher, daß Sie diese Kundendaten löschen wollen?\r\n"
           "Es werden auch alle zugehörigen Lieferaddresswen und Kontakte gelöscht."))
    return false;
  if (!vCustomers->DeleteCustomerNumber(Number()))
    return Refused("IDCBDA_DeleteFailed", "Die Kundendaten konnten nicht gelöscht werden.");
  // The first customer left becomes the active one, or none: the program
  // is told either way, so that no window keeps the deleted one.
  QStringList lNumbers;
  vCustomers->FillCustomerNumberStringList(lNumbers);
  // value(0) gives an empty string on an empty list, where an index access would be out of range.
  // An empty number is what HasCustomer() takes as no customer.
  vCustomers->SetActiveCustomerNumber(lNumbers.value(0));
  return true;
}

// The current delivery address, which may be the company address, serves as the template. Type and
// ID are therefore reset before the dialog opens, or the copy would still pass for the address it
// came from.
bool TCustomerMasterDataActions::CreateNewDeliveryAddress() {
  if (!HasCustomer() || !vHooks.EditAddress) return false;
  TCustomerNumber lNumber = Current().Number();
  tCustomerAddress lAddress;
  lAddress.LoadFrom(&Current().DeliveryAddress());
  lAddress.AddressType = catDeliveryAddress;
  lAddress.ID.clear();
  if (!vHooks.EditAddress(lNumber, lAddress, catDeliveryAddress, nullptr)) return false;
  // Number and type are set again because the dialog had the address by reference. The ID is
  // created last, from the address as the user left it.
  lAddress.CustomerNumber = Number();
  lAddress.AddressType = catDeliveryAddress;
  lAddress.ID = vCustomers->CreateUniqueCustomerDeliveryAddressID(Number(), &lAddress);
  if (!vCustomers->SaveCustomerAddress(Number(), lAddress.ID, lAddress))
    return Refused("IDCBDA_SaveFailed", "Die Kundendaten konnten nicht gespeichert werden.");
  Write("DeliveryAddress", lAddress.ID);
  Current().DeliveryAddress().LoadFrom(&lAddress);
  return true;
}

// Refuses while the company address stands in as delivery address; that one is edited through
// EditCurrentCustomer.
bool TCustomerMasterDataActions::EditCurrentDeliveryAddress() {
  if (!HasCustomer() || !vHooks.EditAddress || Current().DeliveryAddress().AddressType != catDeliveryAddress)
    return false;
  TCustomerNumber lNumber = Current().Number();
  tCustomerAddress lAddress;
  lAddress.LoadFrom(&Current().DeliveryAddress());
  const QString lID = lAddress.ID;
  if (!vHooks.EditAddress(lNumber, lAddress, catDeliveryAddress, nullptr)) return false;
  // The fields that identify the record are put back after the dialog, so the save lands on the
  // same address whatever the dialog did to them.
  lAddress.CustomerNumber = Number();
  lAddress.AddressType = catDeliveryAddress;
  lAddress.ID = lID;
  if (!vCustomers->SaveCustomerAddress(Number(), lID, lAddress))
    return Refused("IDCBDA_SaveFailed", "Die Kundendaten konnten nicht gespeichert werden.");
  Write("DeliveryAddress", lID);
  Current().DeliveryAddress().LoadFrom(&lAddress);
  return true;
}

bool TCustomerMasterDataActions::DeleteCurrentDeliveryAddress() {
  if (!HasCustomer() || Current().DeliveryAddress().AddressType != catDeliveryAddress) return false;
  if (!Ask("IDCBDA_DeleteCustomerDeliveryAddressQuestion_Title", "Lösche Lieferadresse",
           "IDCBDA_DeleteCustomerDeliveryAddressQuestion",
           "Sind Sie sicher, daß Sie diese Lieferadresse löschen wollen?"))
    return false;
  // The ID is read from the current customer here, so the current address may only be replaced
  // after this call.
  if (!vCustomers->DeleteCustomerDeliveryAddress(Number(), Current().DeliveryAddress().ID))
    return Refused("IDCBDA_DeleteFailed", "Die Kundendaten konnten nicht gelöscht werden.");
  const QString lCompany = QStringLiteral("Company");
  Write("DeliveryAddress", lCompany);
  // IDs compare without case: this is the company address.
  vCustomers->LoadCustomerAddress(Number(), lCompany, Current().DeliveryAddress());
  return true;
}

// Starts from an empty contact, not from a copy of the current one as a new delivery address does.
// The ID is created only after the dialog is confirmed.
bool TCustomerMasterDataActions::CreateNewContact() {
  if (!HasCustomer() || !vHooks.EditContact) return false;
  TCustomerNumber lNumber = Current().Number();
  TCustomerContact lContact;
  lContact.CustomerNumber = Number();
  if (!vHooks.EditContact(lNumber, lContact)) return false;
  lContact.CustomerNumber = Number();
  lContact.ID = vCustomers->CreateUniqueCustomerContactID(Number(), &lContact);
  if (!vCustomers->SaveCustomerContact(Number(), lContact.ID, lContact))
    return Refused("IDCBDA_SaveFailed", "Die Kundendaten konnten nicht gespeichert werden.");
  Write("Contact", lContact.ID);
  Current().Contact().LoadFrom(&lContact);
  return true;
}

bool TCustomerMasterDataActions::EditCurrentContact() {
  // An empty ID means that no contact is chosen, the same test by which MenuStates switches the
  // entry off.
  if (!HasCustomer() || !vHooks.EditContact || Current().Contact().ID.isEmpty()) return false;
  TCustomerNumber lNumber = Current().Number();
  TCustomerContact lContact;
  lContact.LoadFrom(&Current().Contact());
  const QString lID = lContact.ID;
  if (!vHooks.EditContact(lNumber, lContact)) return false;
  lContact.CustomerNumber = Number();
  lContact.ID = lID;
  if (!vCustomers->SaveCustomerContact(Number(), lID, lContact))
    return Refused("IDCBDA_SaveFailed", "Die Kundendaten konnten nicht gespeichert werden.");
  Write("Contact", lID);
  Current().Contact().LoadFrom(&lContact);
  return true;
}

bool TCustomerMasterDataActions::DeleteCurrentContact() {
  if (!HasCustomer() || Current().Contact().ID.isEmpty()) return false;
  if (!Ask("IDCBDA_DeleteCustomerContactQuestion_Title", "Lösche Kundendkontakt",
           "IDCBDA_DeleteCustomerContactQuestion", "Sind Sie sicher, daß Sie diesen Kontakt löschen wollen?"))
    return false;
  if (!vCustomers->DeleteCustomerContact(Number(), Current().Contact().ID))
    return Refused("IDCBDA_DeleteFailed", "Die Kundendaten konnten nicht gelöscht werden.");
  Write("Contact", QString());
  // Cleared after the delete, which still needs the ID. No other contact moves up: the customer is
  // left without one until the user chooses again.
  Current().Contact().Clear();
  return true;
}

// Only the choice is stored; the contact itself is not changed. Its content is copied into the
// current customer, and the pointer from the hook is neither kept nor freed here.
bool TCustomerMasterDataActions::ChooseKorvaneContact() {
  if (!HasCustomer() || !vHooks.ChooseKorvaneContact) return false;
  TKorvaneContactPartner* lChosen = vHooks.ChooseKorvaneContact(Current().Company().CountryCode);
  if (!lChosen) return false;
  Write("KorvaneContact", lChosen->ID);
  Current().KorvaneContact().LoadFrom(lChosen);
  return true;
}

// The common end of creating and editing a supplier contact; callers have already checked
// vContacts. The ID is read after the save, because CreateNewSupplierContact clears it before the
// dialog.
bool TCustomerMasterDataActions::SaveSupplierContact(TKorvaneContactPartner& pContact) {
  if (!vContacts->SavePersonalSupplierContact(pContact))
    return Refused("IDCBDA_SaveFailed", "Die Kundendaten konnten nicht gespeichert werden.");
  Write("KorvaneContact", pContact.ID);
  Current().KorvaneContact().LoadFrom(&pContact);
  vContacts->ReloadPersonalSupplierContacts();
  return true;
}

// The current contact is the template, personal or not. Without its ID the copy no longer refers
// to the contact it was taken from.
bool TCustomerMasterDataActions::CreateNewSupplierContact() {
  if (!HasCustomer() || !vContacts || !vHooks.EditSupplierContact) return false;
  TKorvaneContactPartner lContact;
  lContact.LoadFrom(&Current().KorvaneContact());
  lContact.ID.clear();
  if (!vHooks.EditSupplierContact(lContact)) return false;
  return SaveSupplierContact(lContact);
}

bool TCustomerMasterDataActions::EditSupplierContact() {
  if (!HasCustomer() || !vContacts || !vHooks.EditSupplierContact || !Current().KorvaneContact().IsPersonal)
    return false;
  // Reloads first, so that the dialog starts from the stored contact and not from an older copy.
  // If the ID is no longer found, the fields in hand are kept but the ID is cleared, and the
  // contact goes to the save without one, like a new contact.
  vContacts->ReloadPersonalSupplierContacts();
  if (TKorvaneContactPartner* lStored = vContacts->GetContactByID(Current().KorvaneContact().ID))
    Current().KorvaneContact().LoadFrom(lStored);
  else
    Current().KorvaneContact().ID.clear();
  TKorvaneContactPartner lContact;
  lContact.LoadFrom(&Current().KorvaneContact());
  if (!vHooks.EditSupplierContact(lContact)) return false;
  return SaveSupplierContact(lContact);
}

bool TCustomerMasterDataActions::DeleteSupplierContact() {
  // Only personal contacts can be deleted; one of the maker's can be chosen but not removed.
  if (!HasCustomer() || !vContacts || !Current().KorvaneContact().IsPersonal) return false;
  if (!Ask("IDCBDA_DeleteSupplierContactQuestion_Title", "Lösche Lieferantenkontakt",
           "IDCBDA_DeleteSupplierContactQuestion",
           "Sind Sie sicher, daß Sie diesen Lieferantenkontakt löschen wollen?"))
    return false;
  if (!vContacts->DeletePersonalSupplierContact(Current().KorvaneContact().ID))
    return Refused("IDCBDA_DeleteFailed", "Die Kundendaten konnten nicht gelöscht werden.");
  Write("KorvaneContact", QString());
  Current().KorvaneContact().Clear();
  vContacts->ReloadPersonalSupplierContacts();
  return true;
}

// The heading entry is set before anything can fail, so the list holds at least that line even
// when the result is false. Two addresses give three entries.
bool TCustomerMasterDataActions::DeliveryAddressEntries(QStringList& pEntries) {
  pEntries = {Text("IDCBDA_DeliveryAddress", "Ändere Lieferadresse")};
  TCustomerAddressList lList;
  if (!HasCustomer() || !vCustomers->FillCustomerAddressObjectlist(Number(), lList)) return false;
  for (const auto& lAddress : lList) pEntries << lAddress->CompleteTextOneLine();
  return true;
}

bool TCustomerMasterDataActions::ContactEntries(QStringList& pEntries) {
  pEntries = {Text("IDCBDA_CustomerContact", "Ändere Kundenkontakt")};
  TCustomerContactList lList;
  if (!HasCustomer() || !vCustomers->FillCustomerContactObjectlist(Number(), lList)) return false;
  for (const auto& lContact : lList) pEntries << lContact->CompleteTextOneLine();
  return true;
}

// Fetches the list anew and takes pEntry as an index into it, without the heading. With two
// addresses 0 and 1 are valid, while -1 and 2 return false. The index fits only as long as the
// addresses are the ones shown, so the entries must be filled again after a change.
bool TCustomerMasterDataActions::ChooseDeliveryAddress(int pEntry) {
  TCustomerAddressList lList;
  if (!HasCustomer() || !vCustomers->FillCustomerAddressObjectlist(Number(), lList) || pEntry < 0 ||
      pEntry >= int(lList.size()))
    return false;
  const QString lID = lList[pEntry]->ID;
  Write("DeliveryAddress", lID);
  return vCustomers->LoadCustomerAddress(Number(), lID, Current().DeliveryAddress());
}

// Follows the same index rule as ChooseDeliveryAddress, against the list behind ContactEntries.
// The range is tested before the element is read, and nothing is written for an index outside it.
bool TCustomerMasterDataActions::ChooseContact(int pEntry) {
  TCustomerContactList lList;
  if (!HasCustomer() || !vCustomers->FillCustomerContactObjectlist(Number(), lList) || pEntry < 0 ||
      pEntry >= int(lList.size()))
    return false;
  const QString lID = lList[pEntry]->ID;
  Write("Contact", lID);
  return vCustomers->LoadCustomerContact(Number(), lID, Current().Contact());
}
