/*
 * Shows one customer or delivery address in a modal form and writes the input back only when the
 * user accepts it. The caller fills the number and address objects and sets the hooks, then calls
 * Edit, which copies the data into the fields and runs the dialog. While the user types, UpdateOK
 * keeps the OK button in step with the mandatory fields, and CheckNumber puts the customer number
 * to the caller's check. accept repeats both tests before it copies the fields back, so a
 * cancelled dialog leaves the objects as they were.
 */
#include "customers/admin/ui/FoEditCustomerAddress.h"

#include <QApplication>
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
#include "foundation/ui/FoMessageBox.h"

namespace {

// The owner deletes the field as its child. The object name lets the field be found from outside
// the class.
QLineEdit* MakeEdit(QWidget* pOwner, const char* pName) {
  auto* lEdit = new QLineEdit(pOwner);
  lEdit->setObjectName(QLatin1String(pName));
  return lEdit;
}

}  // namespace

// pStates is kept as a plain pointer and read again in Edit and accept, so it must outlive the
// dialog. Whether it has entries decides here which state field enters the form. The later methods
// repeat that test, so the list must not change between empty and filled in the meantime.
TFoEditCustomerAddress::TFoEditCustomerAddress(QWidget* pOwner, const TAddressStateListLoader* pStates)
    : QDialog(pOwner), vStates(pStates) {
  setObjectName(QStringLiteral("FoEditCustomerAddress"));
  resize(445, 340);
  auto* lLayout = new QVBoxLayout(this);
  auto* lForm = new QFormLayout;
  lLayout->addLayout(lForm);
  edCustomerNumber = MakeEdit(this, "edCustomerNumber");
  edCustomerPriceGroup = MakeEdit(this, "edCustomerPriceGroup");
  edCompany1 = MakeEdit(this, "edCompany1");
  edCompany2 = MakeEdit(this, "edCompany2");
  edCompany3 = MakeEdit(this, "edCompany3");
  coCountry = new QComboBox(this);
  coCountry->setObjectName(QStringLiteral("coCountry"));
  CoState = new QComboBox(this);
  CoState->setObjectName(QStringLiteral("CoState"));
  // Editable, so that a state outside the list can be shown and typed.
  CoState->setEditable(true);
  edState = MakeEdit(this, "edState");
  edZipCode = MakeEdit(this, "edZipCode");
  edCity = MakeEdit(this, "edCity");
  edStreet = MakeEdit(this, "edStreet");
  edPointOfDelivery = MakeEdit(this, "edPointOfDelivery");
  // Creates the label through the reference and puts it in front of the field. The labels stay
  // empty until Edit sets their texts.
  const auto lRow = [&](QLabel*& pLabel, QWidget* pField) {
    pLabel = new QLabel(this);
    lForm->addRow(pLabel, pField);
  };
  lRow(vTitleNumber, edCustomerNumber);
  lRow(vTitlePriceGroup, edCustomerPriceGroup);
  lRow(vTitleCompany1, edCompany1);
  lRow(vTitleCompany2, edCompany2);
  lRow(vTitleCompany3, edCompany3);
  lRow(vTitleCountry, coCountry);
  // The state list when the region has one, else a text field.
  const bool lStateList = vStates && vStates->Count() > 0;
  // Both state fields exist in either case, so neither pointer is ever unset; the one not used is
  // hidden and stays out of the form.
  lRow(vTitleState, lStateList ? static_cast<QWidget*>(CoState) : edState);
  (lStateList ? static_cast<QWidget*>(edState) : CoState)->hide();
  lRow(vTitleStreet, edStreet);
  lRow(vTitleZipCode, edZipCode);
  lRow(vTitleCity, edCity);
  lRow(vTitlePointOfDelivery, edPointOfDelivery);
  vInfo = new QLabel(this);
  lLayout->addWidget(vInfo);
  const TDialogButtons lButtons = AddDialogButtons(this, lLayout, QString(), QStringLiteral("btOK"));
  btOK = lButtons.vOK;
  btCancel = lButtons.vCancel;
  btHelp = lButtons.vHelp;
  // The help number is read at the click, not here, because Edit sets it anew for each address
  // type.
  connect(btHelp, &QPushButton::clicked, this,
          [this] { tHelpController::ShowHelp(property("HelpContext").toInt()); });
  // These five fields and the country are the inputs of CanSave. A new mandatory field must be
  // added here and there, or OK keeps an outdated state.
  for (QLineEdit* lEdit : {edCustomerNumber, edCompany1, edZipCode, edCity, edStreet})
    connect(lEdit, &QLineEdit::textChanged, this, &TFoEditCustomerAddress::UpdateOK);
  connect(coCountry, &QComboBox::currentIndexChanged, this, &TFoEditCustomerAddress::UpdateOK);
  connect(edCustomerNumber, &QLineEdit::editingFinished, this, [this] {
    // Leaving towards Cancel is no reason to complain.
    if (QApplication::focusWidget() != btCancel) CheckNumber(false);
  });
}

QString TFoEditCustomerAddress::Text(const char* pKey, const char* pDefault) const {
  return HookText(OnGetLString, pKey, pDefault);
}

// Blanks count as empty: a city of two spaces is trimmed to nothing and gives false.
bool TFoEditCustomerAddress::CanSave(const QString& pNumber, const QString& pCompany1,
                                     const QString& pCountry, const QString& pCity, const QString& pZipCode,
                                     const QString& pStreet) {
  for (const QString* lField : {&pNumber, &pCompany1, &pCountry, &pCity, &pZipCode, &pStreet})
    if (lField->trimmed().isEmpty()) return false;
  return true;
}

void TFoEditCustomerAddress::UpdateOK() {
  btOK->setEnabled(CanSave(edCustomerNumber->text(), edCompany1->text(), coCountry->currentText(),
                           edCity->text(), edZipCode->text(), edStreet->text()));
}

// A locked number field belongs to an existing customer and passes unchecked, as does any number
// when no check is set. Example: the user types 4711 and clicks OK, and the check refuses it.
// Leaving the field shows the message and remembers 4711; if accept then calls with pFromOK true,
// the same number is refused without a second message.
bool TFoEditCustomerAddress::CheckNumber(bool pFromOK) {
  edCustomerNumber->setText(edCustomerNumber->text().trimmed());
  if (!edCustomerNumber->isEnabled() || !OnCustomerNumberOK || OnCustomerNumberOK(edCustomerNumber->text())) {
    vRefusedNumber.clear();
    return true;
  }
  // Leaving the field for OK already told the user about this number.
  const bool lTold = pFromOK && vRefusedNumber == edCustomerNumber->text();
  vRefusedNumber = edCustomerNumber->text();
  edCustomerNumber->setFocus();
  if (lTold) return false;
  const QString lText =
      Text("IDCUSTADREDIT_NumberExists",
           "Die Kundennummer existiert schon oder entspricht nicht den Richtlinien Ihrer Region!");
  if (OnShowError)
    OnShowError(this, lText);
  else
    ShowMessageBox(this, lText, windowTitle(), mbtOK, {QStringLiteral("OK")});
  return false;
}

// Returns true only when the user accepted. Number() and Address() must be filled before the call,
// and the hooks set, because texts and countries are fetched here.
bool TFoEditCustomerAddress::Edit(tCustomerAddressType pAddressType, QWidget* pParent) {
  const bool lDelivery = pAddressType == catDeliveryAddress;
  setWindowTitle(lDelivery ? Text("IDCUSTADREDIT_TitleDeliveryAddress", "Lieferanschrift")
                           : Text("IDCUSTADREDIT_Title", "Kunde"));
  setProperty("HelpContext", lDelivery ? 3008 : 3006);
  vTitleNumber->setText(Text("IDEDITCUSTNUMBER_CustNo", "Kundennummer") + QStringLiteral(" *"));
  vTitlePriceGroup->setText(Text("IDEDITCUSTNUMBER_CustPriceGroup", "Kundenpreisgruppe"));
  vTitleCompany1->setText(Text("IDCUSTADREDIT_Company1", "Firma") + QStringLiteral(" *"));
  vTitleCompany2->setText(Text("IDCUSTADREDIT_Company2", "Abteilung"));
  vTitleCompany3->setText(Text("IDCUSTADREDIT_Company3", "Ansprechpartner"));
  vTitlePointOfDelivery->setText(Text("IDCUSTADREDIT_PointOfDelivery", "Lieferort"));
  vTitleCountry->setText(Text("IDCUSTADREDIT_Country", "Land") + QStringLiteral(" *"));
  vTitleState->setText(Text("IDCUSTADREDIT_State", "Bundesland"));
  vTitleStreet->setText(Text("IDCUSTADREDIT_Street", "Straße") + QStringLiteral(" *"));
  vTitleZipCode->setText(Text("IDCUSTADREDIT_ZipCode", "Postleitzahl") + QStringLiteral(" *"));
  vTitleCity->setText(Text("IDCUSTADREDIT_City", "Ort") + QStringLiteral(" *"));
  vInfo->setText(Text("IDCUSTADREDIT_INFO", "mit * gekennzeichnete Felder sind Pflichtfelder"));
  btOK->setText(Text("IDBUTTON_SAVE", "Speichern"));
  btCancel->setText(Text("IDBUTTON_CANCEL", "Abbrechen"));

  if (OnFillCountryCombo) OnFillCountryCombo(coCountry);
  // An unknown country code gives -1, which clears the selection. The country text is then empty,
  // and OK stays disabled until the user chooses one.
  const int lCountry = coCountry->findData(vAddress.CountryCode);
  coCountry->setCurrentIndex(lCountry);
  edCustomerNumber->setText(vNumber.Number());
  // Only a customer without a number gets an open field; an existing number stays fixed.
  edCustomerNumber->setEnabled(vNumber.Number().isEmpty());
  edCustomerPriceGroup->setText(vNumber.PriceGroup());
  // The label follows the field, which can be hidden from outside. isVisibleTo is needed because
  // the dialog is not shown yet, and isVisible would be false for each field.
  vTitlePriceGroup->setVisible(edCustomerPriceGroup->isVisibleTo(this));
  edCompany1->setText(vAddress.Company1);
  edCompany2->setText(vAddress.Company2);
  edCompany3->setText(vAddress.Company3);
  if (vStates && vStates->Count() > 0) {
    // When no entry ends up selected, the stored state is shown as free text, so that accept does
    // not lose it.
    LoadStatesToCombo(*vStates, CoState, vAddress.State);
    if (CoState->currentIndex() < 0) CoState->setEditText(vAddress.State);
  } else {
    edState->setText(vAddress.State);
  }
  edZipCode->setText(vAddress.ZipCode);
  edCity->setText(vAddress.City);
  edStreet->setText(vAddress.Street);
  edPointOfDelivery->setText(vAddress.PointOfDelivery);
  // Called directly because setText sends no signal when the text stays the same, for instance
  // when all fields are empty.
  UpdateOK();
  // Puts the middle of the dialog on the middle of the parent. At 445 x 340 its own centre is
  // (222, 169), so a parent centre of (800, 500) moves it to (578, 331).
  if (pParent) move(pParent->geometry().center() - rect().center());
  return exec() == QDialog::Accepted;
}

// The number check comes first because it trims the field, which can change the state of OK. That
// state is tested afterwards, since accept can also be reached without a click on the button.
void TFoEditCustomerAddress::accept() {
  if (!CheckNumber(true)) return;
  if (!btOK->isEnabled()) return;
  vNumber.SetNumber(edCustomerNumber->text());
  vNumber.SetPriceGroup(edCustomerPriceGroup->text());
  vAddress.Company1 = edCompany1->text();
  vAddress.Company2 = edCompany2->text();
  vAddress.Company3 = edCompany3->text();
  if (coCountry->currentIndex() >= 0) vAddress.CountryCode = coCountry->currentData().toString();
  // An editable combo box keeps its current index while the user types, so the index alone does
  // not prove a choice. If an entry is selected but the text was changed to Tirol, text and entry
  // differ and Tirol is stored as typed.
  if (!(vStates && vStates->Count() > 0))
    vAddress.State = edState->text();
  else if (CoState->currentIndex() >= 0 &&
           CoState->currentText() == CoState->itemText(CoState->currentIndex()))
    vAddress.State = SelectedStateText(*vStates, CoState);
  else
    vAddress.State = CoState->currentText();
  vAddress.ZipCode = edZipCode->text();
  vAddress.City = edCity->text();
  vAddress.Street = edStreet->text();
  vAddress.PointOfDelivery = edPointOfDelivery->text();
  // Comes last, so the data is complete when exec returns.
  QDialog::accept();
}
