// Build step: writes the customer database template from the schema.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "customers/CustomerTemplate.h"
#include "foundation/log/LogInfo.h"

// Builds a fresh customer database template at the one path given. The parent folder is created
// and an old file deleted first, and log lines go to stderr from before creation starts. Exit code
// 0 means success, 1 failed creation and 2 a wrong argument count.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeCustomerTemplate <target file>\n");
    return 2;
  }
  const QString target = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(QFileInfo(target).absolutePath());
  QFile::remove(target);
  TLogInfo::SetOnAddLog([](const QString& pLine) { std::fprintf(stderr, "%s\n", qPrintable(pLine)); });
  return CreateCustomerDataTemplate(target) ? 0 : 1;
}
