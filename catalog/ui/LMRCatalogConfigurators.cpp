/*
 * Runs a configurator and feeds what it produced to the quick order. The offline and generic
 * starts read a transfer file, while the online start converts the XML returned by a dialog; all
 * of them end in LinesIntoQuickorder. A transfer file is removed before the program starts, so one
 * found afterwards is taken as the result of this run. A missing controller or configurator ends
 * the start with false.
 */
#include "catalog/ui/LMRCatalogConfigurators.h"

#include <QFile>
#include <QWidget>

#include "articles/ConfiguratorController.h"
#include "articles/IPCConfiguratorController.h"
#include "articles/PartNoControllerLMR.h"
#include "catalog/ConfiguratorResult.h"
#include "catalog/LMRCatalogTargets.h"
#include "catalog/ui/FoIPCOnlineDialog.h"
#include "foundation/db/URLController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/text/Codepage.h"
#include "foundation/ui/FoMessageBox.h"

namespace {

void RemoveFile(const QString& pFile) {
  if (!pFile.isEmpty() && QFile::exists(pFile)) QFile::remove(pFile);
}

}  // namespace

bool TLMRCatalogConfigurators::StartConfigurator(const QString& pConfigID, bool pOnline) {
  return pOnline ? StartOnlineConfigurator(pConfigID) : StartOfflineConfigurator(pConfigID);
}

bool TLMRCatalogConfigurators::LinesIntoQuickorder(const QString& pText) {
  ILMRCatalogQuickorder* lQuickorder = c.Quickorder ? c.Quickorder() : nullptr;
  // Blank text counts as no result and is turned away before the quick order is touched.
  if (pText.trimmed().isEmpty() || !lQuickorder) return false;
  if (!lQuickorder->PasteText(pText)) {
    TLogInfo::AddLog(QStringLiteral("Configurator: the quick order took no line of the result"));
    return false;
  }
  // The lines are already in the quick order here; the return value is that of showing it.
  return lQuickorder->Show();
}

bool TLMRCatalogConfigurators::TransferFileIntoQuickorder(const QString& pFile) {
  QFile lFile(pFile);
  bool lResult = false;
  if (!lFile.open(QIODevice::ReadOnly))
    TLogInfo::AddLog(QStringLiteral("Configurator: %1 could not be read").arg(pFile));
  else
    lResult = LinesIntoQuickorder(Codepage::DecodeImportText(lFile.readAll()));
  // Runs after a failed read as well, and only once the quick order has returned.
  if (c.SetMenues) c.SetMenues();
  return lResult;
}

bool TLMRCatalogConfigurators::StartOfflineConfigurator(const QString& pConfigID) {
  if (!c.IPC) return false;
  const QString lFile = c.IPC->IPCTransferFilename();
  // Comes before the readiness check, so the old file is gone even if the start is refused.
  RemoveFile(lFile);
  if (!c.IPC->CheckIPCReady()) {
    TFoMessageBox lBox(c.Form);
    // Form may be null, but the Text hook must be set, as it is called without a check.
    lBox.GO(c.Text("IDIPCERROR_NotStarted",
                   "Die Konfiguratoren werden noch initialisiert.\r\nDieser Vorgang kann je nach Rechner "
                   "mehrere Minuten in Anspruch nehmen.\r\nBitte versuchen Sie es später noch einmal."),
            c.Form ? c.Form->windowTitle() : QString(), mbtOK, {c.Text("IDBUTTON_OK", "OK")});
    return false;
  }
  // Blocks input to the window while the configurator runs. It is enabled again before the result
  // is looked at, so the quick order opens over a usable window.
  if (c.Form) c.Form->setEnabled(false);
  const bool lStarted = c.IPC->StartConfigurator(pConfigID);
  if (c.Form) c.Form->setEnabled(true);
  // A successful start without a file means there is nothing to transfer.
  if (!lStarted || lFile.isEmpty() || !QFile::exists(lFile)) return false;
  return TransferFileIntoQuickorder(lFile);
}

bool TLMRCatalogConfigurators::StartGenericConfigurator(const QString& pKey) {
  const TConfigurator* lConfigurator = c.Generic ? c.Generic->GetConfigurator(pKey) : nullptr;
  if (!lConfigurator) return false;
  const QString lFile = lConfigurator->TransferFilePath();
  RemoveFile(lFile);
  // Only the status for a filled transfer file counts; any other ends here, even if a file exists.
  if (c.Generic->StartConfigurator(pKey) != scrSucceededTransferFileFilled || lFile.isEmpty() ||
      !QFile::exists(lFile))
    return false;
  return TransferFileIntoQuickorder(lFile);
}

bool TLMRCatalogConfigurators::StartOnlineConfigurator(const QString& pConfigID) {
  const TIPCConfigurator* lConfigurator = c.IPC ? c.IPC->GetConfigurator(pConfigID) : nullptr;
  if (!lConfigurator || !c.URLs) return false;
  QString lXML;
  bool lOK = false;
  {
    TFoIPCOnlineDialog lDialog(c.Form);
    lOK = lDialog.StartVEXELOnline(
        c.Form,
        c.URLs->GetURL(QStringLiteral("IPCOnline")) + c.URLs->GetURL(QStringLiteral("IPCOnlineParams2")),
        lXML, c.Region ? c.Region() : QString(), c.DataLanguage ? c.DataLanguage() : QString(),
        QString::number(lConfigurator->ConfigID()), lConfigurator->Key(),
        c.URLs->GetURL(QStringLiteral("CONFIGRETURNURL")), c.URLs->GetURL(QStringLiteral("CONFIGHOOKURL")));
  }
  if (!lOK) return false;
  TPartNoControllerLMR* lPartNos = c.PartNoController;
  // Changes the record only when the conversion gives a non-empty number. Otherwise it returns
  // false and leaves the record as it was configured.
  const auto lReadable = [lPartNos](tPartNoRec& pRec) {
    if (!lPartNos) return false;
    const tPartNoRec lReadable = lPartNos->PartNoConvert(pRec);
    if (lReadable.Value().isEmpty()) return false;
    pRec = lReadable;
    return true;
  };
  return LinesIntoQuickorder(ConfiguratorQuickorderText(ReadConfiguratorResult(lXML, lReadable)));
}
