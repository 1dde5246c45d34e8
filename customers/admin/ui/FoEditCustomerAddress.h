#pragma once
// The dialog of a customer with its company address, or of a delivery
// address. The number can be typed only for a new customer, and a number the
// check refuses keeps the dialog open.
#include <QDialog>
#include <functional>

#include "customers/CustomerAddressData.h"
#include "customers/CustomerNumberData.h"
#include "foundation/text/LangStringHook.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TAddressStateListLoader;

// Fills the country list; each entry carries the stored country code as its user data.
using TFillCountryComboFunc = std::function<void(QComboBox* pCombo)>;
using TShowDialogErrorFunc = std::function<void(QWidget* pParent, const QString& pText)>;

class TFoEditCustomerAddress : public QDialog {
  Q_OBJECT

 public:
  TFoEditCustomerAddress(QWidget* pOwner, const TAddressStateListLoader* pStates);

  // OK may be pressed only when these are all filled in.
  static bool CanSave(const QString& pNumber, const QString& pCompany1, const QString& pCountry,
                      const QString& pCity, const QString& pZipCode, const QString& pStreet);

  bool Edit(tCustomerAddressType pAddressType, QWidget* pParent);
  TCustomerNumber& Number() { return vNumber; }
  tCustomerAddress& Address() { return vAddress; }

  TLangStringHookFunc OnGetLString;
  TFillCountryComboFunc OnFillCountryCombo;
  std::function<bool(const QString& pNumber)> OnCustomerNumberOK;
  TShowDialogErrorFunc OnShowError;

  QLineEdit *edCustomerNumber, *edCustomerPriceGroup, *edCompany1, *edCompany2, *edCompany3, *edState,
      *edZipCode, *edCity, *edStreet, *edPointOfDelivery;
  QComboBox *coCountry, *CoState;
  QPushButton *btOK, *btCancel, *btHelp;

 protected:
  void accept() override;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  // Refuses a number the check rejects; tells the user unless told about it just now.
  bool CheckNumber(bool pFromOK);
  void UpdateOK();

  const TAddressStateListLoader* vStates;
  QString vRefusedNumber;
  TCustomerNumber vNumber;
  tCustomerAddress vAddress;
  QLabel *vTitleNumber, *vTitlePriceGroup, *vTitleCompany1, *vTitleCompany2, *vTitleCompany3,
      *vTitlePointOfDelivery, *vTitleCountry, *vTitleState, *vTitleStreet, *vTitleZipCode, *vTitleCity,
      *vInfo;
};
