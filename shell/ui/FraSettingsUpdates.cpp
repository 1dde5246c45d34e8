/*
 * Edits the folder for update files and the choice to delete them after installation. The buttons
 * change only the controls; the store is written when the base class calls SaveSettings, which
 * also passes the folder to the path controller. LoadSettings and SaveSettings need a store in
 * vSettings, while the base data controller may be null.
 */
#include "shell/ui/FraSettingsUpdates.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/DesktopFolder.h"
#include "shell/SettingsPageValues.h"

TfraSettingsUpdates::TfraSettingsUpdates(QWidget* pParent) : TfraSettingsTemplate(pParent) {
  setObjectName(QStringLiteral("fraSettingsUpdates"));
  ckDeleteFilesAfterUpdate = new QCheckBox(this);
  ckDeleteFilesAfterUpdate->setObjectName(QStringLiteral("ckDeleteFilesAfterUpdate"));
  laAlternateUpdateFilePath = new QLabel(this);
  edAlternateUpdateFilePath = new QLineEdit(this);
  edAlternateUpdateFilePath->setObjectName(QStringLiteral("edAlternateUpdateFilePath"));
  laAlternateUpdateFilePath->setBuddy(edAlternateUpdateFilePath);
  btSelectFolder = new QToolButton(this);
  btSelectFolder->setObjectName(QStringLiteral("btSelectFolder"));
  btSelectFolder->setText(QStringLiteral("…"));
  btDefault = new QPushButton(this);
  btDefault->setObjectName(QStringLiteral("btDefault"));

  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(ckDeleteFilesAfterUpdate);
  lLayout->addSpacing(12);
  lLayout->addWidget(laAlternateUpdateFilePath);
  auto* lRow = new QHBoxLayout();
  lRow->addWidget(edAlternateUpdateFilePath, 1);
  lRow->addWidget(btSelectFolder);
  lLayout->addLayout(lRow);
  lLayout->addWidget(btDefault, 0, Qt::AlignLeft);
  lLayout->addStretch(1);

  // The dialog takes the label's text as its title and starts from the folder typed so far. An
  // empty result leaves the entry as it was.
  connect(btSelectFolder, &QToolButton::clicked, this, [this] {
    const QString lPicked =
        SelectFolder(this, laAlternateUpdateFilePath->text(), edAlternateUpdateFilePath->text());
    if (!lPicked.isEmpty()) edAlternateUpdateFilePath->setText(lPicked);
  });
  // Standard means an empty folder and deletion switched on. Nothing reaches the store until the
  // page is saved.
  connect(btDefault, &QPushButton::clicked, this, [this] {
    edAlternateUpdateFilePath->clear();
    ckDeleteFilesAfterUpdate->setChecked(true);
  });
}

void TfraSettingsUpdates::SetLangstrings() {
  ckDeleteFilesAfterUpdate->setText(
      GetLString("IDSETTINGS_Update_DeleteFilesAfterUpdate", "Update Dateien nach Installation löschen"));
  laAlternateUpdateFilePath->setText(
      GetLString("IDSETTINGS_Update_LabelAlternateUpdateFilePath", "alternativer Pfad für Update-Dateien"));
  btDefault->setText(GetLString("IDSETTINGS_DefaultButton", "Standard"));
}

void TfraSettingsUpdates::LoadSettings() {
  TSettingsUpdateValues lValues;
  lValues.Load(*vSettings);
  edAlternateUpdateFilePath->setText(lValues.vAlternateUpdatePath);
  ckDeleteFilesAfterUpdate->setChecked(lValues.vDeleteAfterInstallation);
}

bool TfraSettingsUpdates::SaveSettings() {
  TSettingsUpdateValues lValues;
  // Outer blanks are cut, so an entry of blanks only is saved as an empty path, and " /srv/upd "
  // becomes "/srv/upd".
  lValues.vAlternateUpdatePath = edAlternateUpdateFilePath->text().trimmed();
  lValues.vDeleteAfterInstallation = ckDeleteFilesAfterUpdate->isChecked();
  const bool lResult = lValues.Save(*vSettings);
  // The path controller gets the same trimmed text as the store. The returned result tells only
  // whether the store took the values.
  if (vBasedataController)
    vBasedataController->PathController()->SetAlternateUpdateBasePath(lValues.vAlternateUpdatePath);
  return lResult;
}
