/*
 * Edits one supplier contact in a modal form. The constructor builds the rows and records the text
 * key and default of each label in vLabels, from which Edit later sets the captions. Edit then
 * loads the contact into the fields and runs the dialog, while UpdateOK enables OK as soon as the
 * mandatory fields are filled. Only accept writes back to the contact, so a cancelled dialog
 * leaves it unchanged.
 */
#include "customers/admin/ui/FoEditSupplierContact.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "customers/StateListLoader.h"
#include "customers/ui/DialogParts.h"
#include "customers/ui/StateListCombo.h"
#include "foundation/files/HelpController.h"

// The state list is not copied: it must live as long as the dialog and must not change between
// empty and filled, since Edit and accept repeat the test made here.
TFoEditSupplierContact::TFoEditSupplierContact(QWidget* pOwner, const TAddressStateListLoader* pStates)
    : QDialog(pOwner), vStates(pStates) {
  setObjectName(QStringLiteral("FoEditSupplierContact"));
  resize(450, 420);
  auto* lLayout = new QVBoxLayout(this);
  auto* lForm = new QFormLayout;
  lLayout->addLayout(lForm);
  const auto lCombo = [this](const char* pName) {
    auto* lBox = new QComboBox(this);
    lBox->setObjectName(QLatin1String(pName));
    return lBox;
  };
  const auto lEdit = [this](const char* pName) {
    auto* lField = new QLineEdit(this);
    lField->setObjectName(QLatin1String(pName));
    return lField;
  };
  // vLabels keeps the bare pointers of key and default, so pass string literals or other text that
  // outlives the dialog. A default ending in a blank and a star marks a mandatory field.
  const auto lRow = [&](const char* pKey, const char* pDefault, QWidget* pField) {
    auto* lLabel = new QLabel(this);
    vLabels.append({lLabel, {pKey, pDefault}});
    lForm->addRow(lLabel, pField);
  };
  CoTitle = lCombo("CoTitle");
  coCountry = lCombo("coCountry");
  CoState = lCombo("CoState");
  CoState->setEditable(true);
  edContact = lEdit("edContact");
  edPhone = lEdit("edPhone");
  edFax = lEdit("edFax");
  edEMail = lEdit("edEMail");
  edCompany1 = lEdit("edCompany1");
  edCompany2 = lEdit("edCompany2");
  edDivision = lEdit("edDivision");
  edState = lEdit("edState");
  edZipCode = lEdit("edZipCode");
  edCity = lEdit("edCity");
  edStreet1 = lEdit("edStreet1");
  edStreet2 = lEdit("edStreet2");
  lRow("IDEDSUPCUSTCONTACT_Entitle", "Anrede", CoTitle);
  lRow("IDEDSUPCUSTCONTACT_Contact", "Kontakt *", edContact);
  lRow("IDEDSUPCUSTCONTACT_Phone", "Telefon *", edPhone);
  lRow("IDEDSUPCUSTCONTACT_Fax", "Fax", edFax);
  lRow("IDEDSUPCUSTCONTACT_EMail", "eMail", edEMail);
  lRow("IDEDSUPCUSTCONTACT_Company1", "Firma *", edCompany1);
  lRow("IDEDSUPCUSTCONTACT_Company2", "", edCompany2);
  lRow("IDEDSUPCUSTCONTACT_Company3", "Abteilung", edDivision);
  lRow("IDEDSUPCUSTCONTACT_Country", "Land *", coCountry);
  const bool lStateList = vStates && vStates->Count() > 0;
  lRow("IDEDSUPCUSTCONTACT_State", "Bundesland", lStateList ? static_cast<QWidget*>(CoState) : edState);
  (lStateList ? static_cast<QWidget*>(edState) : CoState)->hide();
  lRow("IDEDSUPCUSTCONTACT_Street", "Straße *", edStreet1);
  // The second street line has no caption and therefore no entry in vLabels.
  lForm->addRow(QString(), edStreet2);
  lRow("IDEDSUPCUSTCONTACT_ZipCode", "Postleitzahl *", edZipCode);
  lRow("IDEDSUPCUSTCONTACT_City", "Ort *", edCity);
  vInfo = new QLabel(this);
  lLayout->addWidget(vInfo);
  const TDialogButtons lButtons = AddDialogButtons(this, lLayout, QString(), QStringLiteral("btOK"));
  btOK = lButtons.vOK;
  btCancel = lButtons.vCancel;
  btHelp = lButtons.vHelp;
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  // These six fields and the country are what CanSave tests. The list and the function must be
  // changed together.
  for (QLineEdit* lField : {edContact, edPhone, edCompany1, edCity, edZipCode, edStreet1})
    connect(lField, &QLineEdit::textChanged, this, &TFoEditSupplierContact::UpdateOK);
  connect(coCountry, &QComboBox::currentIndexChanged, this, &TFoEditSupplierContact::UpdateOK);
}

QString TFoEditSupplierContact::Text(const char* pKey, const char* pDefault) const {
  return HookText(OnGetLString, pKey, pDefault);
}

// A field of blanks only counts as empty, and one empty field is enough for false.
bool TFoEditSupplierContact::CanSave(const QString& pContact, const QString& pPhone, const QString& pCompany1,
                                     const QString& pCountry, const QString& pCity, const QString& pZipCode,
                                     const QString& pStreet1) {
  for (const QString* lField : {&pContact, &pPhone, &pCompany1, &pCountry, &pCity, &pZipCode, &pStreet1})
    if (lField->trimmed().isEmpty()) return false;
  return true;
}

// A title in the range gives its value less one, because the list has no entry for ctNone. Other
// titles give -1, which shows the list without a selection.
int TFoEditSupplierContact::TitleEntry(TContactTitle pTitle) {
  return pTitle >= ctMister && pTitle <= ctBailiff ? int(pTitle) - 1 : -1;
}

// The reverse of TitleEntry for the three entries of the list: entry 2 gives the title with value
// 3, while -1 or 3 gives ctNone.
TContactTitle TFoEditSupplierContact::TitleOfEntry(int pEntry) {
  return pEntry >= 0 && pEntry <= 2 ? TContactTitle(pEntry + 1) : ctNone;
}

void TFoEditSupplierContact::UpdateOK() {
  btOK->setEnabled(CanSave(edContact->text(), edPhone->text(), edCompany1->text(), coCountry->currentText(),
                           edCity->text(), edZipCode->text(), edStreet1->text()));
}

// Contact() must be filled and the hooks set before the call. The result is true only when the
// user accepted.
bool TFoEditSupplierContact::Edit(QWidget* pParent) {
  setWindowTitle(Text("IDEDSUPCUSTCONTACT_Title", "Lieferantenkontakt"));
  for (const auto& [lLabel, lText] : vLabels) {
    // The mandatory mark stays outside the text.
    QString lDefault = QString::fromUtf8(lText.second);
    // The default decides about the mark. "Telefon *" is looked up with the default "Telefon" and
    // gets its star back afterwards, so a translation must not bring a star of its own.
    const bool lMandatory = lDefault.endsWith(QLatin1String(" *"));
    if (lMandatory) lDefault.chop(2);
    lLabel->setText(HookText(OnGetLString, QString::fromLatin1(lText.first), lDefault) +
                    (lMandatory ? QStringLiteral(" *") : QString()));
  }
  vInfo->setText(Text("IDEDSUPCUSTCONTACT_INFO", "mit * gekennzeichnete Felder sind Pflichtfelder"));
  btOK->setText(Text("IDBUTTON_SAVE", "Speichern"));
  btCancel->setText(Text("IDBUTTON_CANCEL", "Abbrechen"));
  // Cleared first because Edit can run more than once on the same dialog. The order of the entries
  // is fixed by TitleEntry and TitleOfEntry, which work with positions 0 to 2.
  CoTitle->clear();
  CoTitle->addItems({Text("IDCMD_Title_Mr", "Herr"), Text("IDCMD_Title_Mrs", "Frau"),
                     Text("IDCMD_Title_Department", "Abteilung")});
  CoTitle->setCurrentIndex(TitleEntry(vContact.Title));
  if (OnFillCountryCombo) OnFillCountryCombo(coCountry);
  // An unknown country code leaves nothing selected, so the user has to choose a country before OK
  // is enabled.
  coCountry->setCurrentIndex(coCountry->findData(vContact.CountryCode));
  edContact->setText(vContact.Contact);
  edPhone->setText(vContact.Phone);
  edFax->setText(vContact.Fax);
  edEMail->setText(vContact.EMail);
  edCompany1->setText(vContact.Company1);
  edCompany2->setText(vContact.Company2);
  edDivision->setText(vContact.Division);
  if (vStates && vStates->Count() > 0) {
    // A stored state that matches no entry is put into the edit line instead, so it survives an
    // unchanged OK.
    LoadStatesToCombo(*vStates, CoState, vContact.State);
    if (CoState->currentIndex() < 0) CoState->setEditText(vContact.State);
  } else {
    edState->setText(vContact.State);
  }
  edZipCode->setText(vContact.ZipCode);
  edCity->setText(vContact.City);
  edStreet1->setText(vContact.Street1);
  edStreet2->setText(vContact.Street2);
  // Needed besides the signals, which stay silent when a text is set to the value it already has.
  UpdateOK();
  if (pParent) move(pParent->geometry().center() - rect().center());
  return exec() == QDialog::Accepted;
}

// A call that does not come from the button must not get past the mandatory fields, hence the test
// of OK.
void TFoEditSupplierContact::accept() {
  if (!btOK->isEnabled()) return;
  vContact.Title = TitleOfEntry(CoTitle->currentIndex());
  vContact.Contact = edContact->text();
  vContact.Phone = edPhone->text();
  vContact.Fax = edFax->text();
  vContact.EMail = edEMail->text();
  vContact.Company1 = edCompany1->text();
  vContact.Company2 = edCompany2->text();
  vContact.Division = edDivision->text();
  if (coCountry->currentIndex() >= 0) vContact.CountryCode = coCountry->currentData().toString();
  // The state comes from one of three places: the text field without a list, the selected entry
  // while the text still equals it, or else the typed text. The comparison is needed because
  // typing does not reset the index of an editable combo box.
  if (!(vStates && vStates->Count() > 0))
    vContact.State = edState->text();
  else if (CoState->currentIndex() >= 0 &&
           CoState->currentText() == CoState->itemText(CoState->currentIndex()))
    vContact.State = SelectedStateText(*vStates, CoState);
  else
    vContact.State = CoState->currentText();
  vContact.ZipCode = edZipCode->text();
  vContact.City = edCity->text();
  vContact.Street1 = edStreet1->text();
  vContact.Street2 = edStreet2->text();
  QDialog::accept();
}
