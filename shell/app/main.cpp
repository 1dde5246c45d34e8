// Lumora, the catalogue and ordering program. Holds a shared lock on its own
// program file while it runs, so that the patcher does not replace it.
#include <unistd.h>

#include <QApplication>
#include <cstdlib>

#include "foundation/ui/FoMessageBox.h"
#include "shell/ProgramFileLock.h"
#include "shell/app/Lumora.h"
#include "shell/ui/FoMainFormHidden.h"

int main(int argc, char** argv) {
  // Chromium refuses to start its sandbox for root; the product pages then
  // run without it (said in the log once the log is open).
  const bool lNoSandbox = geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX");
  if (lNoSandbox) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  TLumora::SetNoSandbox(lNoSandbox);
  QApplication lApp(argc, argv);
  // Only the end of the last catalogue window ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  TProgramFileLock lOwnLock;
  if (!lOwnLock.Acquire(QCoreApplication::applicationFilePath())) {
    const TProgramLockText lText = ProgramLockText(TLockedProgram::lpMain);
    ShowMessageBox(nullptr, lText.vDefault, QString(), mbtOK, {QStringLiteral("OK")});
    return 1;
  }
  RegisterLumoraHooks();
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
