// Writes the seeds of the old customer database fuzzer into a folder: the
// cart fixture of the tests, a file whose positions lack a required column,
// and the demo's old installation.
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "OldKDBTestSupport.h"
#include "demo/DemoOldInstallation.h"

int main(int argc, char** argv) {
  QCoreApplication lApp(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: exchange_kdb_seeds FOLDER\n");
    return 2;
  }
  const QString lFolder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(lFolder)) return 1;
  QStringList lNoQty = OldKDBPositionColumns();
  lNoQty.removeAll(QStringLiteral("Menge"));
  const std::vector<TOldKDBTable> lNoQtyDB = {
      kdbtest::HeaderTable(),
      kdbtest::HeadTable({kdbtest::Head(QStringLiteral("C"), 2)}),
      {QStringLiteral("Auftragspositionen"),
       lNoQty,
       {kdbtest::Row(lNoQty, kdbtest::Position(QStringLiteral("C"), 2, 10))}}};
  QString lError;
  if (!WriteOldKDB(lFolder + QStringLiteral("/carts.mdb"), kdbtest::CartDatabase(), &lError) ||
      !WriteOldKDB(lFolder + QStringLiteral("/no-quantity.mdb"), lNoQtyDB, &lError)) {
    std::fprintf(stderr, "%s\n", qPrintable(lError));
    return 1;
  }
  TDemoContext lCtx(lFolder, TDemoOptions());
  if (!DemoWriteOldInstallation(lCtx)) {
    std::fprintf(stderr, "%s\n", qPrintable(lCtx.error()));
    return 1;
  }
  return 0;
}
