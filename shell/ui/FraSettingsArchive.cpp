/*
 * Lets the user edit automatic archiving, overwriting without a question and the archive folder,
 * moving the values between the widgets and a TSettingsArchiveValues. LoadSettings fills the
 * widgets and remembers the original path; SaveSettings reads them back and passes that path
 * along. The archiving box governs the overwrite box through its toggled signal, which also fires
 * when code changes the box, so the order of steps while loading matters.
 */
#include "shell/ui/FraSettingsArchive.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/ui/DesktopFolder.h"
#include "shell/SettingsPageValues.h"

TfraSettingsArchive::TfraSettingsArchive(QWidget* pParent) : TfraSettingsTemplate(pParent) {
  setObjectName(QStringLiteral("fraSettingsArchive"));
  laArchivationTitle = new QLabel(this);
  QFont lBold = laArchivationTitle->font();
  lBold.setBold(true);
  laArchivationTitle->setFont(lBold);
  ckAutoArchivation = new QCheckBox(this);
  ckAutoArchivation->setObjectName(QStringLiteral("ckAutoArchivation"));
  ckAutoOverwrite = new QCheckBox(this);
  ckAutoOverwrite->setObjectName(QStringLiteral("ckAutoOverwrite"));
  laPathInfo = new QLabel(this);
  laPathInfo->setWordWrap(true);
  edPath = new QLineEdit(this);
  edPath->setObjectName(QStringLiteral("edPath"));
  btSelectPath = new QToolButton(this);
  btSelectPath->setObjectName(QStringLiteral("btSelectPath"));
  btSelectPath->setText(QStringLiteral("…"));
  btOpenPath = new QToolButton(this);
  btOpenPath->setObjectName(QStringLiteral("btOpenPath"));
  btOpenPath->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));

  auto* lLayout = new QVBoxLayout(this);
  lLayout->addWidget(laArchivationTitle);
  lLayout->addWidget(ckAutoArchivation);
  lLayout->addWidget(ckAutoOverwrite);
  lLayout->addSpacing(12);
  lLayout->addWidget(laPathInfo);
  auto* lRow = new QHBoxLayout();
  lRow->addWidget(edPath, 1);
  lRow->addWidget(btSelectPath);
  lRow->addWidget(btOpenPath);
  lLayout->addLayout(lRow);
  lLayout->addStretch(1);

  connect(ckAutoArchivation, &QCheckBox::toggled, this,
          [this](bool pChecked) { AutoArchivationClick(pChecked); });
  connect(btSelectPath, &QToolButton::clicked, this, [this] { SelectPathClick(); });
  connect(btOpenPath, &QToolButton::clicked, this, [this] { ShowFolderInDesktop(edPath->text()); });
  // textEdited fires for typing but not for setText, so loading a path does not mark it as changed
  // and SelectPathClick has to set the flag itself.
  connect(edPath, &QLineEdit::textEdited, this, [this] { vPathChanged = true; });
}

void TfraSettingsArchive::SetLangstrings() {
  laArchivationTitle->setText(GetLString("IDSettings_SCArchivationTitle", "Archivierung"));
  laPathInfo->setText(ShownText(GetLString(
      "IDSettings_SCArchivationPathInfo",
      "Achtung: In einer Netzwerkumgebung wird der Archivpfad für alle Benutzer eingestellt.\r\nAlle anderen "
      "Benutzer müssen ihren TQ 55 neu starten um den Pfad ebenfalls nutzen zu können.")));
  ckAutoArchivation->setText(GetLString("IDSettings_SCAutoArchivation", "Immer automatisch Archivieren"));
  ckAutoOverwrite->setText(GetLString("IDSettings_SCArchiveAutoOverwrite",
                                      "Älteren Archivstand immer ohne Rückfrage überschreiben"));
}

// Switching archiving on ticks the overwrite box and locks it; switching it off unticks and frees
// it, whatever was chosen there before.
void TfraSettingsArchive::AutoArchivationClick(bool pChecked) {
  ckAutoOverwrite->setChecked(pChecked);
  ckAutoOverwrite->setEnabled(!pChecked);
}

void TfraSettingsArchive::SelectPathClick() {
  const QString lPicked = SelectFolder(this, laArchivationTitle->text(), edPath->text());
  if (lPicked.isEmpty()) return;
  edPath->setText(lPicked);
  vPathChanged = true;
}

void TfraSettingsArchive::LoadSettings() {
  TSettingsArchiveValues lValues;
  lValues.Load(*vSettings);
  // Goes first because a change here runs AutoArchivationClick, which rewrites the overwrite box.
  // With archiving going from on to off and a stored overwrite of true, the handler unticks that
  // box and the next line ticks it again.
  ckAutoArchivation->setChecked(lValues.vAutoArchivation);
  ckAutoOverwrite->setChecked(lValues.vAutoOverwrite);
  // Set explicitly, since setChecked emits no signal when the archiving box already had the loaded
  // state.
  ckAutoOverwrite->setEnabled(!lValues.vAutoArchivation);
  edPath->setText(lValues.vPath);
  vOrigPath = lValues.vOrigPath;
  vPathChanged = false;
}

bool TfraSettingsArchive::SaveSettings() {
  TSettingsArchiveValues lValues;
  lValues.vAutoArchivation = ckAutoArchivation->isChecked();
  lValues.vAutoOverwrite = ckAutoOverwrite->isChecked();
  // Blanks around a typed path are removed, so " D:\Archive " is passed on as "D:\Archive". The
  // path found at loading goes along for comparison; vPathChanged is not consulted here.
  lValues.vPath = edPath->text().trimmed();
  lValues.vOrigPath = vOrigPath;
  return lValues.Save(*vSettings);
}
