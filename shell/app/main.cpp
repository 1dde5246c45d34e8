// Lumora, the catalogue and ordering program. Holds a shared lock on its own
// program file while it runs, so that the patcher does not replace it.
#include <QApplication>
#include <cstdlib>
#include <unistd.h>

#include "foundation/log/LogInfo.h"
#include "foundation/ui/FoMessageBox.h"
#include "foundation/values/TaskbarProgressW7.h"
#include "shell/ProgramFileLock.h"
#include "shell/app/CatalogWindow.h"
#include "shell/app/LMRMain.h"
#include "shell/ui/FoLoginDialog.h"
#include "shell/ui/FoMainFormHidden.h"

namespace {

bool sNoSandbox = false;

// The program's application object with its catalogue window.
class TLumora : public TLMRMain {
 public:
  using TLMRMain::TLMRMain;
  std::unique_ptr<TLMRCatalogWindowHandle> CreateCatalogFormHandle() override {
    if (sNoSandbox)
      TLogInfo::AddLog(QStringLiteral("Running as root: product pages are shown without Chromium's sandbox"));
    return std::make_unique<TLMRProgramCatalogWindow>(*BaseDataController());
  }
};

}  // namespace

int main(int argc, char** argv) {
  // Chromium refuses to start its sandbox for root; the product pages then
  // run without it (said in the log once the log is open).
  sNoSandbox = geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
  if (sNoSandbox) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  QApplication lApp(argc, argv);
  // Only the end of the last catalogue window ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop shows long work in its window; the task bar gets nothing.
  SetTaskbarList(SilentTaskbarList());
  TProgramFileLock lOwnLock;
  if (!lOwnLock.Acquire(QCoreApplication::applicationFilePath())) {
    const TProgramLockText lText = ProgramLockText(TLockedProgram::lpMain);
    ShowMessageBox(nullptr, lText.vDefault, QString(), mbtOK, {QStringLiteral("OK")});
    return 1;
  }
  UseLoginDialogForProxyLogin();
  TFoMainFormHidden lMainForm;
  int lResult = 1;
  try {
    auto lMain = TLMRMain::Create<TLumora>(&lMainForm, QCoreApplication::arguments().mid(1));
    lResult = lMain->Run();
    lMain.reset();
  } catch (const std::exception&) {
    // Freeing the application object must not keep the process from ending.
  }
  return lResult;
}
