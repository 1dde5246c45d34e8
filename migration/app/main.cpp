// Crossfold: takes carts and customer data over from an old installation.
// The log window is the main form, hidden unless DEBUG is given; the program
// lives as long as the migration dialog is open.
#include <QApplication>
#include <QMetaObject>
#include <exception>

#include "migration/MigrationMainController.h"
#include "migration/ui/FoLog.h"
#include "migration/ui/FoMigrationDialog.h"
#include "shell/ui/FoSelectCatalog.h"

int main(int argc, char** argv) {
  QApplication lApp(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  TFoLog lLog;
  int lResult = 1;
  try {
    TMigrationMainHooks lHooks;
    lHooks.CreateDialog = [] { return std::make_unique<TFoMigrationDialog>(); };
    lHooks.ChooseRelease = ChooseReleaseInDialog();
    lHooks.OnLogLine = [&lLog](const QString& pText) { lLog.AddLine(pText); };
    lHooks.ShowLog = [&lLog] { lLog.show(); };
    lHooks.Quit = [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); };
    auto lMain =
        std::make_unique<TMigrationMainController>(QCoreApplication::arguments().mid(1), std::move(lHooks));
    lResult = lMain->Init() ? QApplication::exec() : 1;
    lMain.reset();
  } catch (const std::exception&) {
    // Freeing the controllers must not keep the process from ending.
  }
  return lResult;
}
