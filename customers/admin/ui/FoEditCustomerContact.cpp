/*
 * Edits one contact of a customer in a modal form. Edit copies the contact into the fields and
 * runs the dialog; accept copies them back, so a cancelled dialog changes nothing. In between,
 * each change of a mandatory field passes through UpdateOK, which enables OK by the rule in
 * CanSave.
 */
#include "customers/admin/ui/FoEditCustomerContact.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/ui/DialogParts.h"
#include "foundation/files/HelpController.h"

TFoEditCustomerContact::TFoEditCustomerContact(QWidget* pOwner) : QDialog(pOwner) {
  setObjectName(QStringLiteral("FoEditCustomerContact"));
  resize(404, 239);
  auto* lLayout = new QVBoxLayout(this);
  auto* lForm = new QFormLayout;
  lLayout->addLayout(lForm);
  // Creates field and label in one step and returns both through the references. The order of the
  // calls below is the order of the rows on screen.
  const auto lRow = [&](QLabel*& pLabel, QLineEdit*& pEdit, const char* pName) {
    pEdit = new QLineEdit(this);
    pEdit->setObjectName(QLatin1String(pName));
    pLabel = new QLabel(this);
    lForm->addRow(pLabel, pEdit);
  };
  lRow(vTitleNumber, edCustomerNumber, "edCustomerNumber");
  lRow(vTitleID, edID, "edID");
  lRow(vTitleFirstname, edFirstname, "edFirstname");
  lRow(vTitleLastname, edLastname, "edLastname");
  lRow(vTitleDivision, edDivision, "edDivision");
  lRow(vTitlePhone, edPhone, "edPhone");
  lRow(vTitleEMail, edEMail, "edEMail");
  edCustomerNumber->setEnabled(false);
  // The ID is the database's business, not the user's.
  lForm->setRowVisible(edID, false);
  vInfo = new QLabel(this);
  lLayout->addWidget(vInfo);
  const TDialogButtons lButtons = AddDialogButtons(this, lLayout, QString(), QStringLiteral("btOK"));
  btOK = lButtons.vOK;
  btCancel = lButtons.vCancel;
  btHelp = lButtons.vHelp;
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  // Just the two fields that CanSave tests are watched; the others cannot change the state of OK.
  for (QLineEdit* lEdit : {edFirstname, edPhone})
    connect(lEdit, &QLineEdit::textChanged, this, &TFoEditCustomerContact::UpdateOK);
}

QString TFoEditCustomerContact::Text(const char* pKey, const char* pDefault) const {
  return HookText(OnGetLString, pKey, pDefault);
}

// A phone number of blanks only counts as missing, because both texts are trimmed first.
bool TFoEditCustomerContact::CanSave(const QString& pFirstname, const QString& pPhone) {
  return !pFirstname.trimmed().isEmpty() && !pPhone.trimmed().isEmpty();
}

void TFoEditCustomerContact::UpdateOK() { btOK->setEnabled(CanSave(edFirstname->text(), edPhone->text())); }

// Fill Number() and Contact() before the call. The result is true only when the user accepted, and
// Contact() then holds the new values.
bool TFoEditCustomerContact::Edit(QWidget* pParent) {
  setWindowTitle(Text("IDEDCUSTCONTACT_Title", "Kundenkontakt"));
  vTitleNumber->setText(Text("IDEDCUSTCONTACT_CustNo", "Kundennummer"));
  vTitleID->setText(Text("IDEDCUSTCONTACT_ID", "ID"));
  vTitleFirstname->setText(Text("IDEDCUSTCONTACT_Name1", "Name 1") + QStringLiteral(" *"));
  vTitleLastname->setText(Text("IDEDCUSTCONTACT_Name2", "Name 2"));
  vTitleDivision->setText(Text("IDEDCUSTCONTACT_Division", "Abteilung"));
  vTitlePhone->setText(Text("IDEDCUSTCONTACT_Phone", "Telefon") + QStringLiteral(" *"));
  vTitleEMail->setText(Text("IDEDCUSTCONTACT_EMail", "eMail"));
  vInfo->setText(Text("IDCUSTADREDIT_INFO", "mit * gekennzeichnete Felder sind Pflichtfelder"));
  btOK->setText(Text("IDBUTTON_SAVE", "Speichern"));
  btCancel->setText(Text("IDBUTTON_CANCEL", "Abbrechen"));
  edCustomerNumber->setText(vNumber.Number());
  edID->setText(vContact.ID);
  edFirstname->setText(vContact.Firstname);
  edLastname->setText(vContact.Lastname);
  edDivision->setText(vContact.Division);
  edPhone->setText(vContact.Phone);
  edEMail->setText(vContact.eMail);
  // Sets the first state of OK even when the texts above changed nothing and so sent no signal.
  UpdateOK();
  if (pParent) move(pParent->geometry().center() - rect().center());
  return exec() == QDialog::Accepted;
}

// OK is tested again because accept can be called without the button. The customer number is not
// copied back, as its field is locked.
void TFoEditCustomerContact::accept() {
  if (!btOK->isEnabled()) return;
  // The hidden field carries the ID through the dialog, so an existing contact keeps it.
  vContact.ID = edID->text();
  vContact.Firstname = edFirstname->text();
  vContact.Lastname = edLastname->text();
  vContact.Division = edDivision->text();
  vContact.Phone = edPhone->text();
  vContact.eMail = edEMail->text();
  QDialog::accept();
}
