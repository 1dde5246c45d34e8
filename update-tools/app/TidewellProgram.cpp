/*
 * Runs hooks, window, controller setup and message loop under one lock on the running program
 * file; when the lock is refused, a message appears and nothing else is built.
 */
#include "update-tools/app/TidewellProgram.h"

#include <QCoreApplication>

#include "foundation/ui/FoMessageBox.h"
#include "foundation/ui/HelpBrowser.h"
#include "shell/ProgramFileLock.h"
#include "shell/ui/FoLoginDialog.h"
#include "update-tools/Tidewell.h"
#include "update-tools/ui/FoTidewell.h"

void RegisterTidewellHooks() {
  UseLoginDialogForProxyLogin();
  InstallDesktopHelpBrowser();
}

int RunTidewellProgram(const QStringList& pArguments, const std::function<int(TFoTidewell&)>& pRun,
                       const std::function<void(tTidewell&)>& pSetUp) {
  // Menderby does not replace the program file while this lock is held.
  TProgramFileLock lOwnLock;
  if (!lOwnLock.Acquire(QCoreApplication::applicationFilePath())) {
    const TProgramLockText lText = ProgramLockText(TLockedProgram::lpTidewell);
    ShowMessageBox(nullptr, lText.vDefault, QString(), mbtOK, {QStringLiteral("OK")});
    return 1;
  }
  RegisterTidewellHooks();
  // Declared after lOwnLock, so the window is destroyed before the lock is released.
  TFoTidewell lForm;
  return RunTidewell(
      lForm, pArguments,
      [&] {
        lForm.show();
        // An empty pRun ends the run with 0.
        return pRun ? pRun(lForm) : 0;
      },
      [&](tTidewell& pTidewell) {
        // Set before pSetUp, which can therefore still change it.
        pTidewell.SetOwnProgramFolder(QCoreApplication::applicationDirPath());
        if (pSetUp) pSetUp(pTidewell);
      });
}
