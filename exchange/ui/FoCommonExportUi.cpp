/*
 * Puts an export's questions to the user through modal dialogs and runs its work behind a progress
 * window. RunWithProgress runs the work inside the dialog's own event loop and publishes that
 * dialog in vProgress for as long as it lasts; StepProgress, called from within the work, advances
 * it and does nothing at other times. AskSaveFile writes its two output arguments only after the
 * user has accepted a file.
 */
#include "exchange/ui/FoCommonExportUi.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "exchange/ui/FoCommonImportUi.h"
#include "exchange/ui/FoProgressDialog.h"
#include "foundation/ui/FoMessageBox.h"

TFoCommonExportUi::TFoCommonExportUi(QWidget* pParent) : vParent(pParent) {}

TFoCommonExportUi::~TFoCommonExportUi() = default;

QString TFoCommonExportUi::NameFilter(const TCommonExportFileFilter& pFilter) {
  return pFilter.Description + QStringLiteral(" (") +
         TFoCommonImportUi::AnyCaseMask(QLatin1Char('*') + pFilter.Extension, true) + QLatin1Char(')');
}

bool TFoCommonExportUi::AskSaveFile(const std::vector<TCommonExportFileFilter>& pFilters,
                                    const QString& pFolder, const QString& pFileName, QString& pPath,
                                    int& pFilterIndex) {
  QFileDialog lDialog(vParent);
  lDialog.setAcceptMode(QFileDialog::AcceptSave);
  lDialog.setFileMode(QFileDialog::AnyFile);
  // The overwrite question is the export's own.
  lDialog.setOption(QFileDialog::DontConfirmOverwrite);
  lDialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList lFilters;
  // lFilters keeps the order of pFilters, so a position found in one is valid in the other below.
  for (const TCommonExportFileFilter& lFilter : pFilters) lFilters << NameFilter(lFilter);
  lDialog.setNameFilters(lFilters);
  // Without a folder of its own the dialog would open in the working directory.
  QString lFolder = pFolder;
  if (lFolder.isEmpty()) lFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!QFileInfo(lFolder).isDir()) lFolder = QDir::homePath();
  lDialog.setDirectory(lFolder);
  lDialog.selectFile(pFileName);
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return false;
  pPath = lDialog.selectedFiles().first();
  // With the details hidden the dialog names the filter by its description.
  const QString lSelected = lDialog.selectedNameFilter();
  // Index 0 stands when the dialog reports a filter text that matches neither form.
  pFilterIndex = 0;
  for (int i = 0; i < int(pFilters.size()); ++i)
    if (lSelected == lFilters[i] || lSelected == pFilters[size_t(i)].Description) {
      pFilterIndex = i;
      break;
    }
  return true;
}

bool TFoCommonExportUi::AskYesNo(const QString& pMessage, const QString& pYesCaption,
                                 const QString& pNoCaption) {
  return ShowMessageBox(vParent, pMessage, QString(), mbtYes | mbtNo, {pYesCaption, pNoCaption}) == mrYes;
}

bool TFoCommonExportUi::RunWithProgress(const QString& pCaption, const QString& pDescription, double pMax,
                                        const std::function<bool()>& pWork) {
  TFoProgressDialog lDialog(vParent);
  lDialog.setWindowTitle(pCaption);
  lDialog.SetDescriptionText(pDescription);
  lDialog.SetPopupParent(vParent);
  lDialog.SetProgressMax(pMax);
  // The work runs within exec and its bool becomes the dialog's result, so exec returns once the
  // work is done. Capturing pWork by reference is enough for that span.
  lDialog.OnShowModal = [&lDialog, &pWork] { lDialog.done(pWork() ? QDialog::Accepted : QDialog::Rejected); };
  vProgress = &lDialog;
  const int lResult = lDialog.exec();
  // lDialog dies with this call, so the pointer must not outlast exec.
  vProgress = nullptr;
  return lResult == QDialog::Accepted;
}

void TFoCommonExportUi::StepProgress() {
  if (vProgress) vProgress->StepProgress();
}
