/*
 * Holds the contact and its customer number as values of the dialog: the caller fills them through
 * the two accessors, calls Edit and reads the contact back when the result is true.
 */
#pragma once
// The dialog of one customer contact; the customer number is shown, not edited.
#include <QDialog>

#include "customers/CustomerContactData.h"
#include "customers/CustomerNumberData.h"
#include "foundation/text/LangStringHook.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TFoEditCustomerContact : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3007;

  explicit TFoEditCustomerContact(QWidget* pOwner);

  // Static, so the rule can be tested without a window.
  static bool CanSave(const QString& pFirstname, const QString& pPhone);

  bool Edit(QWidget* pParent);
  TCustomerNumber& Number() { return vNumber; }
  TCustomerContact& Contact() { return vContact; }

  // Must be set before Edit, which fetches the texts on each call.
  TLangStringHookFunc OnGetLString;

  QLineEdit *edCustomerNumber, *edID, *edFirstname, *edLastname, *edDivision, *edPhone, *edEMail;
  QPushButton *btOK, *btCancel, *btHelp;

 protected:
  void accept() override;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  void UpdateOK();

  TCustomerNumber vNumber;
  TCustomerContact vContact;
  QLabel *vTitleNumber, *vTitleID, *vTitleFirstname, *vTitleLastname, *vTitleDivision, *vTitlePhone,
      *vTitleEMail, *vInfo;
};
