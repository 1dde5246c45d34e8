/*
 * Shows four program folders, each with a title, a read-only path and a button that opens it on
 * the desktop. MakeRow creates the widgets of one row, the constructor arranges them in a grid,
 * and Init fills in texts and paths from the path controller. Nothing is saved here.
 */
#include "shell/ui/FraSettingsPaths.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/DesktopFolder.h"

TfraSettingsPaths::TfraSettingsPaths(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("fraSettingsPaths"));
  rwProgramPath = MakeRow("ProgramPath", false);
  rwDataPath = MakeRow("DataPath", false);
  rwAllUsersPath = MakeRow("AllUsersPath", true);
  rwUserPath = MakeRow("UserPath", true);
  auto* lGrid = new QGridLayout();
  int lRow = 0;
  // Each path takes three grid rows: the title across all columns, then the path with its buttons,
  // then an 8 pixel gap. The first path uses rows 0, 1 and 2, so the second title lands in row 3.
  for (const TRow* lPath : {&rwProgramPath, &rwDataPath, &rwAllUsersPath, &rwUserPath}) {
    lGrid->addWidget(lPath->vTitle, lRow++, 0, 1, 3);
    lGrid->addWidget(lPath->vFolder, lRow, 0);
    lGrid->addWidget(lPath->vOpen, lRow, 1);
    // The row has no change button when it was made with pChangeable false; column 2 then stays
    // empty.
    if (lPath->vChange) lGrid->addWidget(lPath->vChange, lRow, 2);
    lGrid->setRowMinimumHeight(++lRow, 8);
    ++lRow;
  }
  lGrid->setColumnStretch(0, 1);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->addLayout(lGrid);
  lLayout->addStretch(1);
}

TfraSettingsPaths::TRow TfraSettingsPaths::MakeRow(const char* pName, bool pChangeable) {
  const QString lName = QString::fromLatin1(pName);
  // vChange is null for a row that is not changeable, so code using it has to test it first.
  TRow lRow{new QLabel(this), new QLineEdit(this), new QToolButton(this),
            pChangeable ? new QToolButton(this) : nullptr};
  lRow.vFolder->setObjectName(QStringLiteral("ed") + lName);
  lRow.vFolder->setReadOnly(true);
  lRow.vTitle->setBuddy(lRow.vFolder);
  lRow.vOpen->setObjectName(QStringLiteral("btOpen") + lName);
  lRow.vOpen->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
  // The click handler captures the edit box and not lRow, which is a local, and not the text,
  // which is still empty now. The path is read at the click, after Init has set it.
  QLineEdit* lFolder = lRow.vFolder;
  connect(lRow.vOpen, &QToolButton::clicked, this, [lFolder] { ShowFolderInDesktop(lFolder->text()); });
  if (lRow.vChange) {
    lRow.vChange->setObjectName(QStringLiteral("btChange") + lName);
    lRow.vChange->setText(QStringLiteral("…"));
  }
  return lRow;
}

bool TfraSettingsPaths::Init(const TLMRPathController* pPathController,
                             const TLangStringHookFunc& pOnGetLString) {
  // Done before the check for a controller, so that without one the page still has its titles; the
  // paths then stay as they were and the result is false.
  SetLangstrings(pOnGetLString);
  if (!pPathController) return false;
  rwProgramPath.vFolder->setText(pPathController->ProgramPath());
  rwDataPath.vFolder->setText(pPathController->DataPath());
  rwAllUsersPath.vFolder->setText(pPathController->AllUsersPath());
  rwUserPath.vFolder->setText(pPathController->UserPath());
  return true;
}

void TfraSettingsPaths::SetLangstrings(const TLangStringHookFunc& pOnGetLString) {
  // Captures the hook by reference, which is fine because the lambda does not outlive this call.
  const auto lText = [&pOnGetLString](const char* pKey, const char* pDefault) {
    return LookupText(pOnGetLString, pKey, pDefault);
  };
  rwProgramPath.vTitle->setText(lText("IDSETTINGS_ProgramPathTitle", "Programmpfad"));
  rwDataPath.vTitle->setText(lText("IDSETTINGS_DataPathTitle", "Datenpfad"));
  rwAllUsersPath.vTitle->setText(lText("IDSETTINGS_AllUsersPathTitle", "allgemeine Benutzerdaten"));
  rwUserPath.vTitle->setText(lText("IDSETTINGS_UserPathTitle", "persönliche Daten"));
  rwProgramPath.vOpen->setToolTip(lText("IDSETTINGS_ProgramPathHint", "Programmpfad im Explorer öffnen"));
  rwDataPath.vOpen->setToolTip(lText("IDSETTINGS_DataPathHint", "Datenpfad im Explorer öffnen"));
  rwAllUsersPath.vOpen->setToolTip(
      lText("IDSETTINGS_AllUsersPathHint", "allgemeine Benutzerdaten im Explorer öffnen"));
  rwUserPath.vOpen->setToolTip(lText("IDSETTINGS_UserPathHint", "persönliche Daten im Explorer öffnen"));
}
