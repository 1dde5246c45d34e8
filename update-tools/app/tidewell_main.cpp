// Tidewell, the update tool: lists, downloads, checks and imports updates of
// one catalogue release and hands the installation to Menderby. It holds a
// shared lock on its own program file while it runs, so that Menderby does
// not replace it meanwhile. Lumora passes a proxy password, when the proxy
// needs one, as one line on standard input together with /PL:<login>.
#include <QApplication>

#include "update-tools/app/TidewellProgram.h"

int main(int argc, char** argv) {
  QApplication lApp(argc, argv);
  return RunTidewellProgram(QCoreApplication::arguments().mid(1),
                            [](TFoTidewell&) { return QApplication::exec(); });
}
