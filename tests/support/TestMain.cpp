// Test entry: a Qt application object for event loops and queued calls,
// a German locale so number and date texts do not depend on the machine,
// and Qt's test mode so standard folders never touch the real user's files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <clocale>
#include <cstdlib>

#include "ModalHelper.h"

int main(int argc, char** argv) {
  setenv("LC_ALL", "de_DE.UTF-8", 1);
  setenv("LANG", "de_DE.UTF-8", 1);
  if (!getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  // The embedded browser (Qt WebEngine) offscreen: no GPU, and no sandbox,
  // which Chromium refuses to use as root. Both need setting before the
  // application object exists.
  setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu", 0);
  if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QStandardPaths::setTestModeEnabled(true);
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  ::testing::InitGoogleTest(&argc, argv);
  InstallModalWatchEnd();
  return RUN_ALL_TESTS();
}
