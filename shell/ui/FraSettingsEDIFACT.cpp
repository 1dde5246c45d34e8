/*
 * Edits how EDIFACT mails are addressed and sent, moving the values between the widgets and a
 * TSettingsEDIFACTValues object that does the reading and writing of the settings. Init stores the
 * default address, sets the texts and then hands the settings over through StartWith. LoadSettings
 * and SaveSettings mirror each other field by field, so a new setting needs a line in both. The
 * default address is shared state: loading, saving and the default button use it.
 */
#include "shell/ui/FraSettingsEDIFACT.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/SettingsPageValues.h"

TfraSettingsEDIFACT::TfraSettingsEDIFACT(QWidget* pParent) : TfraSettingsTemplate(pParent) {
  setObjectName(QStringLiteral("fraSettingsEDIFACT"));
  auto lEdit = [this](const char* pName) {
    auto* lEdit = new QLineEdit(this);
    lEdit->setObjectName(QString::fromLatin1(pName));
    return lEdit;
  };
  laMailReceiver = new QLabel(this);
  edEDIMailAdress = lEdit("edEDIMailAdress");
  laMailReceiver->setBuddy(edEDIMailAdress);
  btDefault = new QPushButton(this);
  btDefault->setObjectName(QStringLiteral("btDefault"));
  laSendWith = new QLabel(this);
  rbMAPI = new QRadioButton(this);
  rbMailTo = new QRadioButton(this);
  rbSMTP = new QRadioButton(this);
  grSendWith = new QButtonGroup(this);
  // The group is what the load code switches between exclusive and free; the buttons' exclusion
  // therefore hangs on it and not on their common parent widget.
  for (QRadioButton* lRadio : {rbMAPI, rbMailTo, rbSMTP}) grSendWith->addButton(lRadio);
  ckMailToWithOutlook = new QCheckBox(this);
  ckMailToWithOutlook->setObjectName(QStringLiteral("ckMailToWithOutlook"));
  // Disabled for the user, yet still filled on load and read on save, so the stored flag survives
  // a round trip through the page.
  ckMailToWithOutlook->setEnabled(false);
  laSMTPServer = new QLabel(this);
  edSMTPServer = lEdit("edSMTPServer");
  laSMTPPort = new QLabel(this);
  edSMTPPort = lEdit("edSMTPPort");
  laSMTPMailAdress = new QLabel(this);
  edSMTPMailAdress = lEdit("edSMTPMailAdress");
  laUsername = new QLabel(this);
  edUsername = lEdit("edUsername");

  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(laMailReceiver);
  auto* lAddress = new QHBoxLayout();
  lAddress->addWidget(edEDIMailAdress, 1);
  lAddress->addWidget(btDefault);
  lLayout->addLayout(lAddress);
  lLayout->addSpacing(12);
  lLayout->addWidget(laSendWith);
  lLayout->addWidget(rbMAPI);
  lLayout->addWidget(rbMailTo);
  auto* lOutlook = new QHBoxLayout();
  lOutlook->addSpacing(20);
  lOutlook->addWidget(ckMailToWithOutlook);
  lLayout->addLayout(lOutlook);
  lLayout->addWidget(rbSMTP);
  auto* lSMTP = new QGridLayout();
  lSMTP->setColumnMinimumWidth(0, 20);
  // Each pair becomes one grid row: label in column 1, box in column 2. Column 0 stays empty and
  // is 20 pixels wide, which indents the SMTP fields below their radio button.
  const std::pair<QLabel*, QLineEdit*> kRows[] = {{laSMTPServer, edSMTPServer},
                                                  {laSMTPPort, edSMTPPort},
                                                  {laSMTPMailAdress, edSMTPMailAdress},
                                                  {laUsername, edUsername}};
  int lRow = 0;
  for (const auto& [lLabel, lEditBox] : kRows) {
    lLabel->setBuddy(lEditBox);
    lSMTP->addWidget(lLabel, lRow, 1);
    // The row number goes up only after the box is placed, so that label and box share a row.
    lSMTP->addWidget(lEditBox, lRow++, 2);
  }
  edSMTPPort->setMaximumWidth(80);
  lSMTP->setColumnStretch(2, 1);
  lLayout->addLayout(lSMTP);
  lLayout->addStretch(1);

  // The lambda reads the member when the button is clicked, so it finds the address that Init sets
  // long after this connection is made. It changes just the box; the settings are written in
  // SaveSettings.
  connect(btDefault, &QPushButton::clicked, this,
          [this] { edEDIMailAdress->setText(vDefaultEDIMailAdress); });
}

bool TfraSettingsEDIFACT::Init(TLMRSettingsController* pData, const QString& pDefaultEDIMailAdress) {
  // Has to come before StartWith, which brings in the settings: LoadSettings passes this address
  // to Load as the default.
  vDefaultEDIMailAdress = pDefaultEDIMailAdress;
  SetLangstrings();
  StartWith(pData);
  return true;
}

void TfraSettingsEDIFACT::SetLangstrings() {
  laMailReceiver->setText(GetLString("IDSETTINGS_EDI_MailReceiver", "eMail Empfangsadresse"));
  btDefault->setText(GetLString("IDSETTINGS_DefaultButton", "Standard"));
  laSendWith->setText(GetLString("IDSETTINGS_EDI_SendWithTitle", "Mailversand erfolgt über"));
  laSMTPServer->setText(GetLString("IDSETTINGS_EDI_SMTPServer", "SMTP-Server"));
  laSMTPPort->setText(GetLString("IDSETTINGS_EDI_SMTPPort", "Port"));
  laSMTPMailAdress->setText(GetLString("IDSETTINGS_EDI_SMTPMailAdress", "Sender eMail-Adresse"));
  laUsername->setText(GetLString("IDSETTINGS_EDI_Username", "Benutzername"));
  rbMAPI->setText(GetLString("IDSETTINGS_EDI_SelMAPI", "MAPI"));
  rbMailTo->setText(GetLString("IDSETTINGS_EDI_SelMAILTO", "Mail To"));
  rbSMTP->setText(GetLString("IDSETTINGS_EDI_SelSMTP", "SMTP"));
  ckMailToWithOutlook->setText(GetLString("IDSETTINGS_EDI_MailToWithOutlook", "Outlook 2003 wird verwendet"));
}

void TfraSettingsEDIFACT::LoadSettings() {
  TSettingsEDIFACTValues lValues;
  lValues.Load(*vSettings, vDefaultEDIMailAdress);
  edEDIMailAdress->setText(lValues.vEDIMailAdress);
  // A stored channel that is none of these leaves all three unchecked.
  grSendWith->setExclusive(false);
  // An exclusive group does not let its checked button be unchecked by code. With exclusivity off,
  // each setChecked(false) takes effect, so loading eswNone after eswSMTP really clears rbSMTP.
  rbMAPI->setChecked(lValues.vSendWith == eswMAPI);
  rbMailTo->setChecked(lValues.vSendWith == eswMailTo);
  rbSMTP->setChecked(lValues.vSendWith == eswSMTP);
  // Back on before the user can click, otherwise two channels could be checked at once and
  // SaveSettings would keep just the first it tests.
  grSendWith->setExclusive(true);
  ckMailToWithOutlook->setChecked(lValues.vMailToOutlook2003);
  edSMTPServer->setText(lValues.vSMTPServer);
  edSMTPPort->setText(lValues.vSMTPPort);
  edSMTPMailAdress->setText(lValues.vSMTPSenderMailAdress);
  edUsername->setText(lValues.vSMTPUsername);
}

bool TfraSettingsEDIFACT::SaveSettings() {
  TSettingsEDIFACTValues lValues;
  lValues.vEDIMailAdress = edEDIMailAdress->text();
  // The reverse of the load: no checked button gives eswNone, so a page loaded without a known
  // channel does not pick one by itself. A stored value outside the three known channels is thus
  // replaced by eswNone on saving.
  lValues.vSendWith = rbMAPI->isChecked()     ? eswMAPI
                      : rbMailTo->isChecked() ? eswMailTo
                      : rbSMTP->isChecked()   ? eswSMTP
                                              : eswNone;
  lValues.vMailToOutlook2003 = ckMailToWithOutlook->isChecked();
  lValues.vSMTPServer = edSMTPServer->text();
  lValues.vSMTPPort = edSMTPPort->text();
  lValues.vSMTPSenderMailAdress = edSMTPMailAdress->text();
  lValues.vSMTPUsername = edUsername->text();
  // Save gets the same default address as Load did, so both sides judge the address box against
  // one value.
  return lValues.Save(*vSettings, vDefaultEDIMailAdress);
}
