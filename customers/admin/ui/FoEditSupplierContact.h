#pragma once
// The dialog of a contact person of the maker whom the user keeps for
// themselves (a personal supplier contact).
#include <QDialog>

#include "customers/KorvaneContactPartnerData.h"
#include "customers/admin/ui/FoEditCustomerAddress.h"

class TFoEditSupplierContact : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3065;

  TFoEditSupplierContact(QWidget* pOwner, const TAddressStateListLoader* pStates);

  static bool CanSave(const QString& pContact, const QString& pPhone, const QString& pCompany1,
                      const QString& pCountry, const QString& pCity, const QString& pZipCode,
                      const QString& pStreet1);
  // The title list's entry of a title (-1: none) and back.
  static int TitleEntry(TContactTitle pTitle);
  static TContactTitle TitleOfEntry(int pEntry);

  bool Edit(QWidget* pParent);
  TKorvaneContactPartner& Contact() { return vContact; }

  TLangStringHookFunc OnGetLString;
  TFillCountryComboFunc OnFillCountryCombo;

  QComboBox *CoTitle, *coCountry, *CoState;
  QLineEdit *edContact, *edPhone, *edFax, *edEMail, *edCompany1, *edCompany2, *edDivision, *edState,
      *edZipCode, *edCity, *edStreet1, *edStreet2;
  QPushButton *btOK, *btCancel, *btHelp;

 protected:
  void accept() override;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  void UpdateOK();

  const TAddressStateListLoader* vStates;
  TKorvaneContactPartner vContact;
  QList<std::pair<QLabel*, std::pair<const char*, const char*>>> vLabels;
  QLabel* vInfo;
};
