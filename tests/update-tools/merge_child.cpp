// The merge as a program of its own, for the tests that kill it or let it
// run out of disk: update_tools_merge_child DIFF_FOLDER CURRENT_FOLDER.
// Exit code 0 when the merge succeeded, 1 when it failed (the error on
// standard error), 2 for wrong arguments.
#include <QCoreApplication>
#include <QTextStream>

#include "update-tools/DataUpdateController.h"

int main(int argc, char** argv) {
  QCoreApplication lApp(argc, argv);
  const QStringList lArgs = lApp.arguments();
  if (lArgs.size() != 3) return 2;
  TDataUpdateController lMerge;
  if (lMerge.Init(lArgs[1], lArgs[2]) && lMerge.Execute(true)) return 0;
  QTextStream(stderr) << "merge failed: " << lMerge.LastError() << '\n';
  return 1;
}
