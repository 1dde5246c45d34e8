#include "migration/app/CrossfoldProgram.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <exception>

#include "foundation/root/ui/StartScreenUI.h"
#include "foundation/ui/HelpBrowser.h"
#include "migration/ui/FoLog.h"
#include "migration/ui/FoMigrationDialog.h"
#include "shell/ui/FoSelectCatalog.h"

void RegisterCrossfoldHooks() { InstallDesktopHelpBrowser(); }

TMigrationMainHooks CrossfoldHooks(TFoLog& pLog) {
  TMigrationMainHooks lHooks;
  lHooks.CreateDialog = [] { return std::make_unique<TFoMigrationDialog>(); };
  lHooks.ChooseRelease = ChooseReleaseInDialog();
  lHooks.OnLogLine = [&pLog](const QString& pText) { pLog.AddLine(pText); };
  lHooks.ShowLog = [&pLog] { pLog.show(); };
  lHooks.Quit = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
  // No start screen is shown: its texts go nowhere, but a question of the
  // data start (a local copy of the data on a network start) is asked.
  lHooks.StartUpUI = StartScreenUI();
  return lHooks;
}

int RunCrossfold(TFoLog& pLog, const QStringList& pArguments,
                 const std::function<int(TMigrationMainController&)>& pRun,
                 const std::function<void(TMigrationMainHooks&)>& pSetUp) {
  RegisterCrossfoldHooks();
  TMigrationMainHooks lHooks = CrossfoldHooks(pLog);
  if (pSetUp) pSetUp(lHooks);
  int lResult = 1;
  try {
    auto lMain = std::make_unique<TMigrationMainController>(pArguments, std::move(lHooks));
    lResult = lMain->Init() ? (pRun ? pRun(*lMain) : 0) : 1;
    lMain.reset();
  } catch (const std::exception&) {
    // Freeing the controllers must not keep the process from ending.
  }
  return lResult;
}
