// Crossfold: takes carts and customer data over from an old installation.
// The log window is the main form, hidden unless DEBUG is given; the program
// lives as long as the migration dialog is open.
#include <QApplication>

#include "migration/app/CrossfoldProgram.h"
#include "migration/ui/FoLog.h"

int main(int argc, char** argv) {
  QApplication lApp(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  TFoLog lLog;
  return RunCrossfold(lLog, QCoreApplication::arguments().mid(1),
                      [](TMigrationMainController&) { return QApplication::exec(); });
}
