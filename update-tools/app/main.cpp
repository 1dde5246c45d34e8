// Menderby, the patcher: installs the update packages that are due, or
// rolls back a half-installed update. Lumora and Tidewell start it from a
// copy in the update storage with the switches of shell/PatcherCommandLine.h,
// so that it can replace every file of the program folder, Patcher/Menderby
// included.
#include <QApplication>

#include "update-tools/TQ55Patcher.h"
#include "update-tools/ui/FoTQ55Patcher.h"

int main(int argc, char** argv) {
  QApplication lApp(argc, argv);
  TFoTQ55Patcher lForm;
  return RunTQ55Patcher(lForm, QCoreApplication::arguments().mid(1));
}
