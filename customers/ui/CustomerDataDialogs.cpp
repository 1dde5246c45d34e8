#include "customers/ui/CustomerDataDialogs.h"

#include "customers/ui/FoSelectCustomerData.h"

namespace {

QString Text(TLMRCustomerDataController& pController, const char* pKey, const char* pDefault) {
  return pController.GetLString(QString::fromLatin1(pKey), QString(), QString::fromUtf8(pDefault));
}

const void* ChooseObject(TLMRCustomerDataController& pController, TFoSelectCustomerData& pForm, int pX,
                         int pY, const char* pTitleKey, const char* pTitleDefault, int pHelpContext) {
  return pForm.GO1(pX, pY, Text(pController, pTitleKey, pTitleDefault),
                   Text(pController, "IDBUTTON_SAVE", "Speichern"),
                   Text(pController, "IDBUTTON_CANCEL", "Abbrechen"), pHelpContext);
}

}  // namespace

QString DialogSelectCustomerNumber(TLMRCustomerDataController& pController, int pX, int pY) {
  QStringList numbers;
  pController.CustomerData()->FillCustomerNumberStringList(numbers);
  TFoSelectCustomerData form;
  for (const QString& number : numbers) form.Add(number);
  return form.GO2(pX, pY, Text(pController, "IDCNUMBERSELDLG_Title", "Kundennummer wählen"),
                  Text(pController, "IDBUTTON_SAVE", "Speichern"),
                  Text(pController, "IDBUTTON_CANCEL", "Abbrechen"), 3050);
}

bool DialogSelectCustomerAddress(TLMRCustomerDataController& pController, int pX, int pY,
                                 const QString& pCustomerNumber, tCustomerAddress& pData) {
  TCustomerAddressList addresses;
  pController.CustomerData()->FillCustomerAddressObjectlist(pCustomerNumber, addresses);
  TFoSelectCustomerData form;
  for (const auto& address : addresses) form.Add(address->CompleteTextOneLine(), address.get());
  const auto* chosen = static_cast<const tCustomerAddress*>(
      ChooseObject(pController, form, pX, pY, "IDCADDRSELDLG_Title", "Lieferanschrift wählen", 3038));
  return pData.LoadFrom(chosen);
}

bool DialogSelectCustomerContact(TLMRCustomerDataController& pController, int pX, int pY,
                                 const QString& pCustomerNumber, TCustomerContact& pData) {
  TCustomerContactList contacts;
  pController.CustomerData()->FillCustomerContactObjectlist(pCustomerNumber, contacts);
  TFoSelectCustomerData form;
  for (const auto& contact : contacts) form.Add(contact->CompleteTextOneLine(), contact.get());
  const auto* chosen = static_cast<const TCustomerContact*>(
      ChooseObject(pController, form, pX, pY, "IDCCONTACTSELDLG_Title", "Kundenkontakt wählen", 3037));
  return pData.LoadFrom(chosen);
}
