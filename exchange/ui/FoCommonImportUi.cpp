/*
 * Asks for an import file and shows messages through Qt dialogs, translating a bar-separated
 * filter text into Qt name filters. The caller gets back the picked path and a filter position
 * counted from 1; a cancelled dialog leaves both output arguments untouched.
 */
#include "exchange/ui/FoCommonImportUi.h"

#include <QFileDialog>

#include "foundation/ui/FoMessageBox.h"

TFoCommonImportUi::TFoCommonImportUi(QWidget* pParent) : vParent(pParent) {}

QString TFoCommonImportUi::AnyCaseMask(const QString& pPattern, bool pForSave) {
  QString lMask;
  for (const QChar c : pPattern)
    lMask += c.isLetter() ? QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']') : QString(c);
  // A pattern without letters, such as *.*, equals its mask and is therefore not listed twice.
  return pForSave && lMask != pPattern ? pPattern + QLatin1Char(' ') + lMask : lMask;
}

QStringList TFoCommonImportUi::NameFilters(const QString& pFilter, bool pForSave) {
  QStringList lResult;
  const QStringList lTokens = pFilter.split(QLatin1Char('|'));
  // Tokens come in pairs of description and patterns; an unpaired last token is dropped.
  for (qsizetype i = 0; i + 1 < lTokens.size(); i += 2) {
    QStringList lMasks;
    for (const QString& lPattern : lTokens[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
      lMasks << AnyCaseMask(lPattern.trimmed(), pForSave);
    // The description without its own pattern in brackets.
    QString lDescription = lTokens[i];
    const qsizetype lBracket = lDescription.indexOf(QLatin1String(" ("));
    if (lBracket > 0) lDescription.truncate(lBracket);
    lResult << lDescription + QStringLiteral(" (") + lMasks.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return lResult;
}

bool TFoCommonImportUi::AskOpenFile(const QString& pFilter, QString& pPath, int& pFilterIndex) {
  QFileDialog lDialog(vParent);
  lDialog.setAcceptMode(QFileDialog::AcceptOpen);
  lDialog.setFileMode(QFileDialog::ExistingFile);
  const QStringList lFilters = NameFilters(pFilter);
  lDialog.setNameFilters(lFilters);
  if (lDialog.exec() != QDialog::Accepted || lDialog.selectedFiles().isEmpty()) return false;
  pPath = lDialog.selectedFiles().first();
  // indexOf counts from 0 and gives -1 for an unknown filter, so the sum is 0 then and the next
  // line turns it into 1.
  pFilterIndex = int(lFilters.indexOf(lDialog.selectedNameFilter())) + 1;
  if (pFilterIndex < 1) pFilterIndex = 1;
  return true;
}

void TFoCommonImportUi::ShowMessage(const QString& pMessage, const QString& pButtonCaption) {
  ShowMessageBox(vParent, pMessage, QString(), mbtOK, {pButtonCaption});
}
