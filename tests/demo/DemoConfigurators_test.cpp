// The demo's configurators: Vexel rows that point at the product tree and
// generic configurators whose programs write a demo order number.
#include "demo/DemoConfigurators.h"

#include <QProcess>

#include "DemoTestSupport.h"
#include "demo/DemoReleaseDatabases.h"

using namespace demotest;

// Rows are compared as lists of strings, so numbers in the expected values are quoted and the
// ORDER BY clauses fix the order the comparison relies on.
TEST(DemoConfigurators, VexelRowsPointAtTheTreeAndEveryLanguage) {
  TSqlite tDB(installation().releaseDB(QString::fromLatin1(kDemoCatalogDB)));
  // A node counts as missing unless tree type, version and node ID all match one row. A node ID
  // that exists only in another version of the tree is still an error.
  EXPECT_EQ(
      tDB.value(QStringLiteral("SELECT COUNT(*) FROM VEXEL_IPC2Node n WHERE NOT EXISTS (SELECT 1 FROM "
                               "Tree_Nodes t WHERE t.TreeType = n.TreeType AND t.Version = n.TreeVersion "
                               "AND t.NodeID = n.NodeID)")),
      QStringLiteral("0"));
  // Two rows per configurator matter for the next query too: its DISTINCT folds both into one line
  // only if they agree on Online and Offline. If they differed, the configurator would be listed
  // twice.
  EXPECT_EQ(
      tDB.rows(QStringLiteral("SELECT IPC_ConfigID, COUNT(*) FROM VEXEL_IPCConfig GROUP BY IPC_ConfigID "
                              "ORDER BY IPC_ConfigID")),
      (QList<QStringList>{{"VX_DRIVE", "2"}, {"VX_PANEL", "2"}, {"VX_SENSOR", "2"}, {"VX_STARTER", "2"}}));
  // Online only, offline only and both.
  EXPECT_EQ(tDB.rows(QStringLiteral("SELECT DISTINCT IPC_ConfigID, Online, Offline FROM VEXEL_IPCConfig "
                                    "ORDER BY IPC_ConfigID")),
            (QList<QStringList>{{"VX_DRIVE", "1", "0"},
                                {"VX_PANEL", "1", "1"},
                                {"VX_SENSOR", "0", "1"},
                                {"VX_STARTER", "1", "1"}}));
  // One configurator has no region, so it is never offered.
  EXPECT_EQ(tDB.rows(QStringLiteral("SELECT DISTINCT IPC_ConfigID FROM VEXEL_IPC2Region ORDER BY 1")),
            (QList<QStringList>{{"VX_DRIVE"}, {"VX_SENSOR"}, {"VX_STARTER"}}));
}

// Each program is started as a real process with the result path as its one argument, and execute
// waits for it to end. The file can therefore be read straight afterwards.
TEST(DemoConfigurators, ProgramsWriteTheirTransferFile) {
  const TDemoLayout& tL = installation();
  QTemporaryDir tOut;
  for (const QString& tProgram : {tL.release(QStringLiteral("Configurators/Schaltschrank/Schaltschrank")),
                                  tL.dataDir + QStringLiteral("/Conf/Kabelrechner/Kabelrechner")}) {
    // Both programs get the same path, so the first result has to be read before the second
    // program runs.
    const QString tResult = tOut.path() + QStringLiteral("/result.lst");
    EXPECT_EQ(QProcess::execute(tProgram, {tResult}), 0) << tProgram.toStdString();
    const QByteArray tLine = testsupport::readFile(tResult);
    EXPECT_TRUE(tLine.endsWith("\t2\r\n") || tLine.endsWith("\t10\r\n")) << tLine.constData();
  }
  const TIni tIni = readIni(tL.release(QStringLiteral("Configurators/Schaltschrank/Configurator.ini")));
  EXPECT_EQ(tIni[QStringLiteral("Configurators/Schaltschrank")][QStringLiteral("Menu")],
            QString::fromLatin1(kDemoConfiguratorMenuHook));
}
