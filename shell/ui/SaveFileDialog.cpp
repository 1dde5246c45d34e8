/*
 * Runs a modal file dialog and returns the first selected file, or an empty text when there is
 * none.
 */
#include "shell/ui/SaveFileDialog.h"

#include <QFileDialog>

QString AskSaveFileName(QWidget* pParent, const QString& pTitle, const QString& pProposed,
                        const QString& pFilter, const QString& pDefaultSuffix) {
  QFileDialog lDialog(pParent, pTitle);
  lDialog.setObjectName(QStringLiteral("dlgSave"));
  // Set before the other properties, because Qt wants its options fixed before the dialog is
  // configured.
  lDialog.setOption(QFileDialog::DontUseNativeDialog);
  lDialog.setAcceptMode(QFileDialog::AcceptSave);
  lDialog.setFileMode(QFileDialog::AnyFile);
  lDialog.setNameFilter(pFilter);
  lDialog.setDefaultSuffix(pDefaultSuffix);
  if (!pProposed.isEmpty()) lDialog.selectFile(pProposed);
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return QString();
  return lDialog.selectedFiles().constFirst();
}
