/*
 * Asks for a template file and shows a notice while a piece of work runs. Both dialogs live only
 * for the length of one call and use the same parent, which is held weakly: if that widget is
 * destroyed first, they simply open without one.
 */
#include "exchange/ui/FoSCExportWordUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>

#include "exchange/ui/FoCommonExportUi.h"

TFoSCExportWordUi::TFoSCExportWordUi(QWidget* pParent) : vParent(pParent) {}
TFoSCExportWordUi::~TFoSCExportWordUi() = default;

// The template dialog runs only through this virtual method, so an override decides the result
// without touching the rest of AskTemplateFile.
int TFoSCExportWordUi::Exec(QFileDialog& pDialog) { return pDialog.exec(); }

bool TFoSCExportWordUi::AskTemplateFile(const QString& pCaption,
                                        const std::vector<TCommonExportFileFilter>& pFilters,
                                        const QString& pFolder, const QString& pFileName, int& pFilterIndex,
                                        QString& pPath) {
  QFileDialog lDialog(vParent, pCaption);
  lDialog.setAcceptMode(QFileDialog::AcceptOpen);
  lDialog.setFileMode(QFileDialog::ExistingFile);
  lDialog.setOption(QFileDialog::HideNameFilterDetails);
  QStringList lFilters;
  for (const TCommonExportFileFilter& lFilter : pFilters) lFilters << TFoCommonExportUi::NameFilter(lFilter);
  lDialog.setNameFilters(lFilters);
  // An index outside the list leaves Qt's own preselection.
  if (pFilterIndex >= 0 && pFilterIndex < lFilters.size()) lDialog.selectNameFilter(lFilters[pFilterIndex]);
  if (!pFolder.isEmpty()) lDialog.setDirectory(pFolder);
  if (!pFileName.isEmpty()) lDialog.selectFile(pFileName);
  if (Exec(lDialog) != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return false;
  pPath = lDialog.selectedFiles().first();
  const QString lSelected = lDialog.selectedNameFilter();
  // On acceptance the index is rewritten; after a cancel it and pPath stay unchanged. With hidden
  // filter details the selected text can lack its patterns, hence the comparison with the bare
  // description too. The first match wins, and no match gives 0.
  pFilterIndex = 0;
  for (int i = 0; i < int(pFilters.size()); ++i)
    if (lSelected == lFilters[i] || lSelected == pFilters[size_t(i)].Description) {
      pFilterIndex = i;
      break;
    }
  return true;
}

bool TFoSCExportWordUi::RunInitialisation(const QString& pCaption, const QString& pMessage,
                                          const std::function<bool()>& pWork) {
  // A running bar without buttons, shown while the work runs.
  QProgressDialog lNotice(pMessage, QString(), 0, 0, vParent);
  lNotice.setWindowTitle(pCaption);
  lNotice.setMinimumDuration(0);
  lNotice.show();
  // The work blocks this thread, so the notice has to be drawn before it starts.
  QApplication::processEvents();
  const bool lResult = pWork();
  lNotice.close();
  return lResult;
}
