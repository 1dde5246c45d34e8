// Tidewell, the update tool: lists, downloads, checks and imports updates of
// one catalogue release and hands the installation to Menderby. It holds a
// shared lock on its own program file while it runs, so that Menderby does
// not replace it meanwhile. Lumora passes a proxy password, when the proxy
// needs one, as one line on standard input together with /PL:<login>.
#include <QApplication>

#include "foundation/ui/FoMessageBox.h"
#include "shell/ProgramFileLock.h"
#include "update-tools/Tidewell.h"
#include "update-tools/ui/FoTidewell.h"

int main(int argc, char** argv) {
  QApplication lApp(argc, argv);
  TProgramFileLock lOwnLock;
  if (!lOwnLock.Acquire(QCoreApplication::applicationFilePath())) {
    const TProgramLockText lText = ProgramLockText(TLockedProgram::lpTidewell);
    ShowMessageBox(nullptr, lText.vDefault, QString(), mbtOK, {QStringLiteral("OK")});
    return 1;
  }
  TFoTidewell lForm;
  return RunTidewell(
      lForm, QCoreApplication::arguments().mid(1),
      [&] {
        lForm.show();
        return lApp.exec();
      },
      [](tTidewell& pTidewell) { pTidewell.SetOwnProgramFolder(QCoreApplication::applicationDirPath()); });
}
