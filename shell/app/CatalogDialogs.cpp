/*
 * Turns the action numbers of a catalogue window into modal work on the shared root controller.
 * RunDialog picks the handler; the handlers take their controllers from the root or the window at
 * the time of the call and do nothing when a needed one is absent. What a dialog changed is then
 * passed on: day prices through the callback, proxy settings to the root, the header setting to
 * the window. Only the node export controller is kept between calls.
 */
#include "shell/app/CatalogDialogs.h"

#include <QDir>
#include <QFileInfo>

#include "articles/IPCConfiguratorController.h"
#include "articles/LMRMetalFactorController.h"
#include "catalog/LMRCatalogActions.h"
#include "catalog/pages/LMRDataExportController.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/ui/BookmarkController.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "exchange/ui/ConvertController.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/ui/DesktopFolder.h"
#include "foundation/ui/FoShowAsyncTimedInfo.h"
#include "shell/ui/FoAbout.h"
#include "shell/ui/FoLMRSettings.h"

// Root and window are held by reference, so both must outlive this object. The callback may be
// empty; MetalData tests it before calling.
TLMRProgramCatalogDialogs::TLMRProgramCatalogDialogs(TLMRBaseDataController& pRoot,
                                                     TLMRCatalogWindow& pWindow,
                                                     std::function<void()> pOnConditionsChange)
    : vRoot(pRoot), vWindow(pWindow), FOnConditionsChange(std::move(pOnConditionsChange)) {}

// Defined here, where TLMRDataExportController is a complete type; the header only declares it,
// and unique_ptr needs the full type to delete it.
TLMRProgramCatalogDialogs::~TLMRProgramCatalogDialogs() = default;

QWidget* TLMRProgramCatalogDialogs::Owner() const { return vWindow.Form(); }

void TLMRProgramCatalogDialogs::RunDialog(int pAction) {
  switch (pAction) {
    case aMetalData:
      MetalData();
      break;
    case aSettings:
      Settings();
      break;
    case aHelpAbout:
      ShowAboutBox(Owner(), vRoot);
      break;
    case aArticledataExport:
      ArticleDataExport();
      break;
    case aBookmarkManager:
      if (TBookmarkController* lBookmarks = vWindow.BookmarkController())
        lBookmarks->ShowManageBookmarksDialog();
      break;
    case aBookmarkAdd:
      if (TBookmarkController* lBookmarks = vWindow.BookmarkController()) lBookmarks->ShowAddBookmarkDialog();
      break;
    case aNodeDataExport:
      NodeDataExport();
      break;
    default:
      TLogInfo::AddLog(QStringLiteral("Catalogue: no dialog for the action %1").arg(pAction));
      break;
  }
}

bool TLMRProgramCatalogDialogs::CanAddBookmark() const {
  const TBookmarkController* lBookmarks = vWindow.BookmarkController();
  return lBookmarks && lBookmarks->CanAddBookmark();
}

bool TLMRProgramCatalogDialogs::IPCTransferFileExists() const {
  const TIPCConfiguratorController* lIPC = vRoot.IPCController();
  // isFile is false for a missing path and for a directory, so only an existing file counts.
  return lIPC && QFileInfo(lIPC->IPCTransferFilename()).isFile();
}

void TLMRProgramCatalogDialogs::MetalData() {
  TLMRMetalFactorController* lMetal = vRoot.MetalFactorController();
  if (!lMetal) return;
  // The edit stands first in the condition, so the dialog opens even without a callback; the
  // callback runs only when the edit returned true.
  if (lMetal->EditMetalNotations(Owner(), vRoot.CatalogHasInternetAccess()) && FOnConditionsChange)
    FOnConditionsChange();
}

void TLMRProgramCatalogDialogs::Settings() {
  TFoLMRSettings lDialog(Owner());
  // The proxy settings are reloaded only when GO returns true, while the header setting below is
  // applied after either result.
  if (lDialog.GO(&vRoot, pgCatalog)) vRoot.LoadProxySettings();
  // The dialog's catalogue page may have switched the banner.
  vWindow.ApplyHeaderSetting();
}

void TLMRProgramCatalogDialogs::NodeDataExport() {
  TLMRTreeNodeItem* lNode = vWindow.TreeController() ? vWindow.TreeController()->CurrentNode() : nullptr;
  if (!lNode) return;
  // Created on the first export with a node selected. The backend, paths and tree data are fetched
  // once at that moment, but the language goes in as a function, so a later export can ask for the
  // current one.
  if (!vNodeDataExport) {
    TLMRBaseDataController& r = vRoot;
    vNodeDataExport = std::make_unique<TLMRDataExportController>(TLMRDataExportSources{
        r.DBBackend(), r.PathController(), r.LMRTreeData(), [&r] { return r.CurrentDataLanguage(); }});
  }
  QString lStart = vNodeDataExport->ExportFolder();
  // No export folder is known yet, so the folder dialog starts in the user's documents.
  if (lStart.isEmpty()) lStart = vRoot.PathController()->ActiveUserDocumentsPath();
  const auto lText = [this](const char* pKey, const char* pDefault) {
    return HookText(vRoot.LStringHook(), pKey, pDefault);
  };
  const QString lFolder =
      SelectFolder(Owner(), lText("IDPRODUCTINFOEXPORT_DialogCaption", "Produktinformation exportieren"),
                   QDir::cleanPath(lStart));
  // An empty result ends the export without a message.
  if (lFolder.isEmpty()) return;
  // ExportNodeData runs only if Init accepted the folder; a failure of either gives the same
  // failure message.
  const bool lDone = vNodeDataExport->Init(lFolder) && vNodeDataExport->ExportNodeData(lNode, true);
  const QString lShown = QDir::toNativeSeparators(QDir::cleanPath(lFolder));
  const QString lMessage =
      lDone ? lText("IDPRODUCTINFOEXPORT_ExportOk", "Die Produktinformation wurde nach \"%s\" exportiert.")
            : lText("IDPRODUCTINFOEXPORT_ExportFail",
                    "Die Produktinformation konnte NICHT nach \"%s\" exportiert werden!");
  // The path is put in by plain text replacement: with D:\Out chosen, "%s" in the message becomes
  // D:\Out. A translated text must keep "%s", or the folder is not shown.
  TFoShowAsyncTimedInfo::CreateEX(Owner(), 2000, QString(lMessage).replace(QLatin1String("%s"), lShown),
                                  !lDone);
}

void TLMRProgramCatalogDialogs::ArticleDataExport() {
  TConvertController lController(Owner());
  // The dialog is shown only after Init succeeded; the controller lives on the stack and ends with
  // this call.
  if (lController.Init(&vRoot)) lController.ShowDialog();
}
