/*
 * Edits one upload address against a default that Init supplies. Loading and saving both hand that
 * default to TSettingsBazaarUploadValues, so Init has to run before either; the button copies the
 * default into the field.
 */
#include "shell/ui/FraSettingsBAZAARUpload.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/SettingsPageValues.h"

TfraSettingsBAZAARUpload::TfraSettingsBAZAARUpload(QWidget* pParent) : TfraSettingsTemplate(pParent) {
  setObjectName(QStringLiteral("fraSettingsBAZAARUpload"));
  laUploadURL = new QLabel(this);
  edUploadURL = new QLineEdit(this);
  edUploadURL->setObjectName(QStringLiteral("edUploadURL"));
  laUploadURL->setBuddy(edUploadURL);
  btDefault = new QPushButton(this);
  btDefault->setObjectName(QStringLiteral("btDefault"));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(laUploadURL);
  auto* lRow = new QHBoxLayout();
  lRow->addWidget(edUploadURL, 1);
  lRow->addWidget(btDefault);
  lLayout->addLayout(lRow);
  lLayout->addStretch(1);
  // The default is read at the click, not when connecting, so the value set later by Init is used.
  // Just the field changes; nothing is stored until SaveSettings.
  connect(btDefault, &QPushButton::clicked, this, [this] { edUploadURL->setText(vDefaultBazaarUploadURL); });
}

bool TfraSettingsBAZAARUpload::Init(TLMRSettingsController* pData, const QString& pDefaultBazaarUploadURL) {
  // Stored before StartWith because LoadSettings needs the default to work out the address to
  // show.
  vDefaultBazaarUploadURL = pDefaultBazaarUploadURL;
  SetLangstrings();
  StartWith(pData);
  return true;
}

void TfraSettingsBAZAARUpload::SetLangstrings() {
  laUploadURL->setText(GetLString("IDSETTING_BazaarUploadURLTitle", "Bazaar-Upload-URL"));
  btDefault->setText(GetLString("IDSETTINGS_DefaultButton", "Standard"));
  btDefault->setToolTip(GetLString("IDSETTING_BazaarUploadURLHint", "Standard Bazaar-Upload-URL"));
}

void TfraSettingsBAZAARUpload::LoadSettings() {
  TSettingsBazaarUploadValues lValues;
  lValues.Load(*vSettings, vDefaultBazaarUploadURL);
  edUploadURL->setText(lValues.vUploadURL);
}

bool TfraSettingsBAZAARUpload::SaveSettings() {
  TSettingsBazaarUploadValues lValues;
  lValues.vUploadURL = edUploadURL->text();
  return lValues.Save(*vSettings, vDefaultBazaarUploadURL);
}
