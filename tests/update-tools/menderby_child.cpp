// The patcher as a child process of the tests that kill it:
//   update_tools_menderby_child ROOT SWITCHES...
// runs Menderby's program run on the installation in ROOT (user "tester",
// special folders in ROOT/home/, mount table ROOT/mounts) without a window;
// the replace warning is answered Yes. The exit code is the run's.
//   update_tools_menderby_child --hold-lock FILE
// holds the shared lock a running program of ours holds on its own file,
// prints "held" and keeps the lock until its standard input closes.
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

#include "PatcherTestView.h"
#include "shell/ProgramFileLock.h"
#include "update-tools/TQ55Patcher.h"

int main(int argc, char** argv) {
  QCoreApplication lApp(argc, argv);
  const QStringList lArgs = lApp.arguments();
  if (lArgs.size() == 3 && lArgs[1] == QLatin1String("--hold-lock")) {
    TProgramFileLock lLock;
    if (!lLock.Acquire(lArgs[2])) return 1;
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
  }
  if (lArgs.size() < 2) return 2;
  const QString lRoot = lArgs[1];
  patchertest::TRecordingPatcherView lView;
  return RunTQ55Patcher(lView, lArgs.mid(2), [&](TTQ55Patcher& pPatcher) {
    TLMRSpecialFolders lSpecial;
    lSpecial.vLocalAppData = lRoot + QStringLiteral("home/");
    lSpecial.vCommonAppData = lSpecial.vLocalAppData;
    lSpecial.vUserName = QStringLiteral("tester");
    pPatcher.SetSpecialFolders(lSpecial);
    pPatcher.PathController().SetMountTableFile(lRoot + QStringLiteral("mounts"));
    pPatcher.SetProgramStarter([](const QString&) { return true; });
  });
}
