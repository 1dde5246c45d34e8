/*
 * Asks how an order is to be sent and turns the answer into a number. Prepare hides the channels
 * not offered, moves the default to a usable one and checks its button; after the modal run
 * SelectedSendType reads the buttons back. The numbers 0 to 3 mean the same channel in
 * FallThrough, SelectDefault and SelectedSendType, so they must be changed together. The two check
 * boxes do not enter the result; they are public for the caller to read.
 */
#include "exchange/ui/FoSendOrder.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"
#include "foundation/ui/FoMessageBox.h"

TFoSendOrder::TFoSendOrder(QWidget* pParent, TLangStringHookFunc pOnGetLString)
    : QDialog(pParent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      FOnGetLString(std::move(pOnGetLString)) {
  setModal(true);
  auto* lLayout = new QVBoxLayout(this);
  paSelection = new QWidget(this);
  auto* lSelection = new QVBoxLayout(paSelection);
  paRadiogroup = new QWidget(paSelection);
  auto* lRadios = new QVBoxLayout(paRadiogroup);
  LaTargetSelection = new QLabel(paRadiogroup);
  rbTargetEDIFACT = new QRadioButton(paRadiogroup);
  rbTargetBAZAARUpload = new QRadioButton(paRadiogroup);
  rbTargetBAZAARFILE = new QRadioButton(paRadiogroup);
  rbTargetFAX = new QRadioButton(paRadiogroup);
  // Makes the four buttons exclusive, which lets SelectDefault check one without unchecking the
  // others.
  auto* lGroup = new QButtonGroup(this);
  for (QRadioButton* lButton : {rbTargetEDIFACT, rbTargetBAZAARUpload, rbTargetBAZAARFILE, rbTargetFAX}) {
    lGroup->addButton(lButton);
    lRadios->addWidget(lButton);
  }
  // Inserted at index 0 after the loop, so the question stands above the buttons.
  lRadios->insertWidget(0, LaTargetSelection);
  lSelection->addWidget(paRadiogroup);
  ckSetOrderStateToSent = new QCheckBox(paSelection);
  ckSetOrderStateToSent->setChecked(true);
  ckPrintOrderConfirmation = new QCheckBox(paSelection);
  LaOrderStateInformation = new QLabel(paSelection);
  LaOrderStateInformation->setWordWrap(true);
  lSelection->addWidget(ckSetOrderStateToSent);
  lSelection->addWidget(LaOrderStateInformation);
  lSelection->addWidget(ckPrintOrderConfirmation);
  lLayout->addWidget(paSelection);
  auto* lButtons = new QHBoxLayout();
  btHelp = new QPushButton(this);
  btSettings = new QPushButton(this);
  btSend = new QPushButton(this);
  btClose = new QPushButton(this);
  btSend->setDefault(true);
  lButtons->addWidget(btHelp);
  lButtons->addWidget(btSettings);
  lButtons->addStretch();
  lButtons->addWidget(btSend);
  lButtons->addWidget(btClose);
  lLayout->addLayout(lButtons);
  connect(btSend, &QPushButton::clicked, this, &QDialog::accept);
  connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(btHelp, &QPushButton::clicked, this, [] { tHelpController::ShowHelp(kHelpContext); });
  // The dialog stays open while the settings hook runs, and an unset hook makes the button do
  // nothing.
  connect(btSettings, &QPushButton::clicked, this, [this] {
    if (FOnShowSettingsDialog) FOnShowSettingsDialog();
  });
  // clicked is raised by the user's click but not by setChecked, so SelectDefault can move the
  // selection without triggering the message.
  connect(rbTargetEDIFACT, &QRadioButton::clicked, this, &TFoSendOrder::rbTargetEDIFACTClick);
  SetLangstrings();
}

QString TFoSendOrder::LString(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

void TFoSendOrder::SetLangstrings() {
  setWindowTitle(LString("IDSENDDLG_Title", "Bestellung abschicken"));
  LaTargetSelection->setText(LString("IDSENDDLG_Question", "Wie möchten Sie die Bestellung versenden?"));
  rbTargetEDIFACT->setText(LString("IDSENDDLG_EDIFACT", "per EDIFACT / eMail"));
  rbTargetBAZAARUpload->setText(LString("IDSENDDLG_BAZAARXML", "per direktem Upload in die Bazaar"));
  rbTargetBAZAARFILE->setText(LString("IDSENDDLG_BAZAARFile", "per Bazaar Upload Datei manuell"));
  rbTargetFAX->setText(LString("IDSENDDLG_FAX", "per Fax (Druck)"));
  ckSetOrderStateToSent->setText(
      LString("IDSENDDLG_CKOrderState", "Die Bestellung automatisch auf den Status \"Abgeschickt\" setzen."));
  ckPrintOrderConfirmation->setText(
      LString("IDSENDDLG_CKOrderConfirmation", "Bestellbestätigung ausdrucken"));
  LaOrderStateInformation->setText(LString(
      "IDSENDDLG_InfoOrderState",
      "Achtung, ein Warenkorb mit Status \"Abgeschickt\" kann nicht mehr zur Bearbeitung  auf den Status "
      "\"Neu\" o.ä. gesetzt werden."));
  btSend->setText(LString("IDSENDDLG_BTNSend", "Senden"));
  btClose->setText(LString("IDBUTTON_Close", "Schließen"));
  btSettings->setText(LString("IDSENDDLG_Settings", "Einstellungen"));
  btHelp->setText(LString("IDBUTTON_Help", "Hilfe"));
}

// The checks run in ascending order and each can hand over to the next. With default 0, an
// outdated catalog, no upload and an offered file, the value goes 0, 1, 2 and stays at 2. It never
// moves back: default 2 without the file becomes 3 even when EDIFACT is available. Fax has no
// condition and so ends the chain; values outside 0 to 3 come back unchanged.
int TFoSendOrder::FallThrough(int pDefault, bool pEDIFACTOK, bool pEDICatalogReleaseOK, bool pBAZAARFileOK,
                              bool pBAZAARUploadOK) {
  int lType = pDefault;
  if (lType == 0 && (!pEDIFACTOK || !pEDICatalogReleaseOK)) lType = 1;
  if (lType == 1 && !pBAZAARUploadOK) lType = 2;
  if (lType == 2 && !pBAZAARFileOK) lType = 3;
  return lType;
}

void TFoSendOrder::SelectDefault() {
  switch (vDefaultSendType) {
    case 0:
      rbTargetEDIFACT->setChecked(true);
      break;
    case 1:
      rbTargetBAZAARUpload->setChecked(true);
      break;
    case 2:
      rbTargetBAZAARFILE->setChecked(true);
      break;
    case 3:
      rbTargetFAX->setChecked(true);
      break;
    // An unknown number leaves the current selection as it is.
    default:
      break;
  }
}

void TFoSendOrder::Prepare(bool pEDIFACTOK, bool pEDICatalogReleaseOK, bool pBAZAARFileOK,
                           bool pBAZAARUploadOK, int pDefaultSendType) {
  // Kept for the click handler. An outdated catalog does not hide the EDIFACT button, it only
  // keeps it from being the default and from staying selected.
  vEDICatalogReleaseOK = pEDICatalogReleaseOK;
  rbTargetEDIFACT->setVisible(pEDIFACTOK);
  rbTargetBAZAARFILE->setVisible(pBAZAARFileOK);
  rbTargetBAZAARUpload->setVisible(pBAZAARUploadOK);
  rbTargetFAX->setVisible(true);
  // Stored after the fall-through, so that SelectDefault can return to a usable channel later,
  // too.
  vDefaultSendType =
      FallThrough(pDefaultSendType, pEDIFACTOK, pEDICatalogReleaseOK, pBAZAARFileOK, pBAZAARUploadOK);
  SelectDefault();
}

// kClosed also covers an accepted dialog in which no button is checked, as can happen with a
// default outside 0 to 3.
quint8 TFoSendOrder::SelectedSendType(int pModalResult) const {
  if (pModalResult != QDialog::Accepted) return kClosed;
  if (rbTargetEDIFACT->isChecked()) return 0;
  if (rbTargetBAZAARUpload->isChecked()) return 1;
  if (rbTargetBAZAARFILE->isChecked()) return 2;
  if (rbTargetFAX->isChecked()) return 3;
  return kClosed;
}

quint8 TFoSendOrder::SelSendType(bool pEDIFACTOK, bool pEDICatalogReleaseOK, bool pBAZAARFileOK,
                                 bool pBAZAARUploadOK, int pDefaultSendType) {
  Prepare(pEDIFACTOK, pEDICatalogReleaseOK, pBAZAARFileOK, pBAZAARUploadOK, pDefaultSendType);
  // exec blocks until the dialog closes; the buttons keep their state afterwards and can still be
  // read.
  return SelectedSendType(exec());
}

// With an outdated catalog, the click has already checked the button, so after the message the
// selection is put back. That works because FallThrough never leaves 0 as the default in this
// case; with 0 stored, EDIFACT would stay selected.
void TFoSendOrder::rbTargetEDIFACTClick() {
  if (vEDICatalogReleaseOK) return;
  ShowMessageBox(
      this,
      LString("IDSENDDLG_EDIReleaseNOK",
              "Ihr TQ 55 ist nicht auf dem aktuellsten Stand.\r\nSie können nur dann Bestellungen per "
              "EDIFACT versenden wenn Ihr TQ 55 aktuell ist!"),
      LString("IDSENDDLG_Title", "Bestellung abschicken"), mbtOK, {LString("IDBUTTON_OK", "OK")});
  SelectDefault();
}
