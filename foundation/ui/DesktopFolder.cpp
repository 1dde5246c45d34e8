/*
 * Opens folders in the desktop's file manager and lets the user pick one, either with Qt's dialog
 * or with a replacement function held for the whole process.
 */
#include "foundation/ui/DesktopFolder.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "foundation/values/FileNameResolver.h"

namespace {

// A static inside the function is constructed on first use, so a picker can be set even during
// static initialisation.
TSelectFolderFunc& SelectFolderFunc() {
  static TSelectFolderFunc sFunc;
  return sFunc;
}

}  // namespace

bool ShowFolderInDesktop(const QString& pFolder) {
  const QString lFolder = NormalizePathSeparators(pFolder);
  if (lFolder.isEmpty() || !QFileInfo(lFolder).isDir()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(lFolder));
}

QString SelectFolder(QWidget* pParent, const QString& pTitle, const QString& pStart) {
  const QString lStart = NormalizePathSeparators(pStart);
  const QString lPicked = SelectFolderFunc() ? SelectFolderFunc()(pParent, pTitle, lStart)
                                             : QFileDialog::getExistingDirectory(pParent, pTitle, lStart);
  // A cancelled dialog must stay empty; a slash added to it would look like the root folder.
  return lPicked.isEmpty() ? QString() : WithTrailingSlash(lPicked);
}

void SetSelectFolderFunc(TSelectFolderFunc pFunc) { SelectFolderFunc() = std::move(pFunc); }
