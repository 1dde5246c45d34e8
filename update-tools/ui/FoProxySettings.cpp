/*
 * Builds a modal dialog around a proxy frame and one check box, and moves their values between the
 * widgets and a settings controller. GO drives the sequence: captions, Init to fill the widgets,
 * the modal loop, and DeInit to write back only after acceptance. Init keeps the controller
 * pointer in vSettings and DeInit writes through that same pointer, so Init has to run first and
 * the controller has to outlive the edit.
 */
#include "update-tools/ui/FoProxySettings.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/files/HelpController.h"
#include "foundation/settings/SettingsController.h"
#include "shell/SettingsPageValues.h"
#include "shell/ui/FraSettingsInternet.h"

TFoProxySettings::TFoProxySettings(QWidget* pOwner) : QDialog(pOwner, Qt::Tool) {
  setObjectName(QStringLiteral("FoProxySettings"));
  setWindowTitle(QStringLiteral("Proxyeinstellungen"));
  // The type selector confines the white background to the dialog itself; the child widgets do not
  // match it.
  setStyleSheet(QStringLiteral("TFoProxySettings { background: white; }"));
  FraProxy = new TFraSettingsInternetProxy(this);
  ckAlternativeDownloadMethod = new QCheckBox(QStringLiteral("alternative Downloadmethode"), this);
  ckAlternativeDownloadMethod->setObjectName(QStringLiteral("ckAlternativeDownloadMethod"));
  btOK = new QPushButton(QStringLiteral("Speichern"), this);
  btOK->setObjectName(QStringLiteral("btOK"));
  btOK->setDefault(true);
  btCancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  btCancel->setObjectName(QStringLiteral("btCancel"));
  btHelp = new QPushButton(QStringLiteral("?"), this);
  btHelp->setObjectName(QStringLiteral("btHelp"));
  auto* lButtons = new QHBoxLayout;
  lButtons->addWidget(btHelp);
  lButtons->addStretch();
  lButtons->addWidget(btOK);
  lButtons->addWidget(btCancel);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(FraProxy);
  lLayout->addWidget(ckAlternativeDownloadMethod);
  lLayout->addLayout(lButtons);
  connect(btOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // vHelpContext is read at the click, so SetHelpContext can still be called after construction.
  connect(btHelp, &QPushButton::clicked, this, [this] { tHelpController::ShowHelp(vHelpContext); });
}

// Returns false both for a null controller, where no dialog appears, and for a cancelled dialog.
// An empty pOnLString leaves the German defaults.
bool TFoProxySettings::GO(TLMRSettingsController* pSettingsController, const TText& pOnLString) {
  const auto lText = [&](const QString& pKey, const QString& pDefault) {
    return pOnLString ? pOnLString(pKey, pDefault) : pDefault;
  };
  ckAlternativeDownloadMethod->setText(
      lText(QStringLiteral("IDUPDATE_AltDownloadMethod"), QStringLiteral("alternative Downloadmethode")));
  btOK->setText(lText(QStringLiteral("IDBUTTON_SAVE"), QStringLiteral("Speichern")));
  btCancel->setText(lText(QStringLiteral("IDBUTTON_CANCEL"), QStringLiteral("Abbrechen")));
  setWindowTitle(
      lText(QStringLiteral("IDUPDATE_ProxySettingsCaption"), QStringLiteral("Proxyeinstellungen")));
  if (!Init(pSettingsController)) return false;
  FraProxy->SetLangstrings([&](const char* pKey, const char* pDefault) {
    return lText(QString::fromLatin1(pKey), QString::fromUtf8(pDefault));
  });
  if (exec() != QDialog::Accepted) return false;
  DeInit();
  return true;
}

bool TFoProxySettings::Init(TLMRSettingsController* pData) {
  vSettings = pData;
  if (!vSettings) return false;
  // Only the exact text 1 checks the box; a missing entry reads as 0 and leaves it unchecked.
  ckAlternativeDownloadMethod->setChecked(
      vSettings->GetValue(QStringLiteral("Tidewell/AltDownload"), QStringLiteral("0")) == QLatin1String("1"));
  TSettingsInternetValues lValues;
  lValues.Load(*vSettings);
  FraProxy->Show(lValues);
  return true;
}

void TFoProxySettings::DeInit() {
  // Without a successful Init there is nowhere to store, so the call does nothing.
  if (!vSettings) return;
  TSettingsInternetValues lValues;
  FraProxy->Take(lValues);
  lValues.Save(*vSettings);
  vSettings->SetValue(QStringLiteral("Tidewell/AltDownload"),
                      ckAlternativeDownloadMethod->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                      shcUserdataSW);
}
