/*
 * Lets the user pick one entry from lists the customer data controller supplies. The three dialogs
 * follow one path: fill a list, add its entries to a local form, then run the form through Choose,
 * which looks up the texts and calls the form's show method. A number comes back as text.
 * Addresses and contacts come back as pointers, which are copied into the caller's object before
 * the list behind them is gone.
 */
#include "customers/ui/CustomerDataDialogs.h"

#include "customers/ui/FoSelectCustomerData.h"

namespace {

// The key is read as Latin-1 but the default as UTF-8, because the German defaults contain
// umlauts.
QString Text(TLMRCustomerDataController& pController, const char* pKey, const char* pDefault) {
  return pController.GetLString(QString::fromLatin1(pKey), QString(), QString::fromUtf8(pDefault));
}

// Shows the form with the title and the shared button texts; pShow is GO1 or GO2.
template <typename TResult>
TResult Choose(TLMRCustomerDataController& pController, TFoSelectCustomerData& pForm,
               TResult (TFoSelectCustomerData::*pShow)(int, int, const QString&, const QString&,
                                                       const QString&, int),
               int pX, int pY, const char* pTitleKey, const char* pTitleDefault, int pHelpContext) {
  // The result type is deduced from the member pointer passed in, so one helper serves both the
  // text result and the typed pointer results.
  return (pForm.*pShow)(pX, pY, Text(pController, pTitleKey, pTitleDefault),
                        Text(pController, "IDBUTTON_SAVE", "Speichern"),
                        Text(pController, "IDBUTTON_CANCEL", "Abbrechen"), pHelpContext);
}

}  // namespace

QString DialogSelectCustomerNumber(TLMRCustomerDataController& pController, int pX, int pY) {
  QStringList numbers;
  pController.CustomerData()->FillCustomerNumberStringList(numbers);
  TFoSelectCustomerData form;
  for (const QString& number : numbers) form.Add(number);
  return Choose(pController, form, &TFoSelectCustomerData::GO2, pX, pY, "IDCNUMBERSELDLG_Title",
                "Kundennummer wählen", 3050);
}

bool DialogSelectCustomerAddress(TLMRCustomerDataController& pController, int pX, int pY,
                                 const QString& pCustomerNumber, tCustomerAddress& pData) {
  TCustomerAddressList addresses;
  pController.CustomerData()->FillCustomerAddressObjectlist(pCustomerNumber, addresses);
  TFoSelectCustomerData form;
  // The form is handed raw pointers while the list keeps ownership. The list is declared before
  // the form and is therefore destroyed after it.
  for (const auto& address : addresses) form.Add(address->CompleteTextOneLine(), address.get());
  const tCustomerAddress* chosen = Choose(pController, form, &TFoSelectCustomerData::GO1<tCustomerAddress>,
                                          pX, pY, "IDCADDRSELDLG_Title", "Lieferanschrift wählen", 3038);
  // The copy has to happen here, since the chosen pointer refers to an entry of the local list,
  // which ends with this function.
  return pData.LoadFrom(chosen);
}

bool DialogSelectCustomerContact(TLMRCustomerDataController& pController, int pX, int pY,
                                 const QString& pCustomerNumber, TCustomerContact& pData) {
  TCustomerContactList contacts;
  pController.CustomerData()->FillCustomerContactObjectlist(pCustomerNumber, contacts);
  TFoSelectCustomerData form;
  // As with the addresses, the display line is paired with a pointer the local list still owns, so
  // the list must not be changed while the form is in use.
  for (const auto& contact : contacts) form.Add(contact->CompleteTextOneLine(), contact.get());
  const TCustomerContact* chosen = Choose(pController, form, &TFoSelectCustomerData::GO1<TCustomerContact>,
                                          pX, pY, "IDCCONTACTSELDLG_Title", "Kundenkontakt wählen", 3037);
  return pData.LoadFrom(chosen);
}
