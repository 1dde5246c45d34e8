#include "shell/app/Lumora.h"

#include "articles/ui/FoEditMetalNotations.h"
#include "articles/ui/FoLMRXDSDialog.h"
#include "foundation/log/LogInfo.h"
#include "foundation/root/LMRBaseDataController.h"
#include "foundation/ui/HelpBrowser.h"
#include "foundation/ui/QtTranslations.h"
#include "foundation/values/TaskbarProgressW7.h"
#include "shell/app/CatalogWindow.h"
#include "shell/ui/FoLoginDialog.h"

namespace {
bool sNoSandbox = false;
}

void RegisterLumoraHooks() {
  // The desktop shows long work in its window; the task bar gets nothing.
  SetTaskbarList(SilentTaskbarList());
  // Help pages and the catalogue's web links open in the desktop's browser.
  InstallDesktopHelpBrowser();
  InstallDesktopLinkOpener();
  UseLoginDialogForProxyLogin();
  UseXDSDialog();
  UseMetalNotationsDialog();
}

void TLumora::SetNoSandbox(bool pValue) { sNoSandbox = pValue; }

std::unique_ptr<TLMRCatalogWindowHandle> TLumora::CreateCatalogFormHandle() {
  if (sNoSandbox)
    TLogInfo::AddLog(QStringLiteral("Running as root: product pages are shown without Chromium's sandbox"));
  return std::make_unique<TLMRProgramCatalogWindow>(*BaseDataController());
}

bool TLumora::Init() {
  if (!TLMRMain::Init()) return false;
  LoadQtTranslations(BaseDataController()->CurrentGUILanguage());
  return true;
}
