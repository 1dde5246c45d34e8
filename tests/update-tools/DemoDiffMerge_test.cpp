// The demo's difference database merged into a copy of the demo's
// Articles.mdb, as the demo's difference package will bring it.
#include "MergeTestSupport.h"
#include "demo/DemoDiffDatabases.h"
#include "demo/DemoLayout.h"
#include "tests/demo/DemoTestSupport.h"
#include "update-tools/DataUpdateController.h"

using namespace mergetest;

namespace {

class DemoDiffMergeTest : public TMergeFolders {};

// The difference is generated from the very copy it is merged into, so its keys fit that copy. The
// report of the generator gives the expected counts, and the state before the merge is read first,
// since the file is replaced afterwards.
TEST_F(DemoDiffMergeTest, TheDemoDifferencesMergeIntoArticles) {
  ASSERT_TRUE(QFile::copy(demotest::installation().releaseDB(QString::fromLatin1(kDemoArticlesDB)),
                          Current("Articles")));
  QString lError;
  TDemoDiffReport lReport;
  ASSERT_TRUE(DemoWriteArticlesDiff(Current("Articles"), Diff("Articles"), TDemoDiffOptions{200, 3}, &lError,
                                    &lReport))
      << lError.toStdString();
  TConnection lDiff(Diff("Articles"), true);
  QStringList lTables;
  QMap<QString, QStringList> lIndexes;
  qint64 lPrices = 0;
  {
    // Lives in a block of its own, so the connection is closed before the merge, which needs the
    // database in exclusive mode.
    TConnection lBefore(Current("Articles"), true);
    lPrices = lBefore.Rows("SELECT count(*) FROM Data_ArticlePrices2").value(0).toLongLong();
    lTables = lBefore.Rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
    for (const QString& lTable : lTables) lIndexes.insert(lTable, IndexDump(lBefore, lTable));
  }
  // The first two rows in rowid order, kept as "PartNo|DeliveryClass" for the comparison of time
  // stamps at the end.
  const QStringList lOld =
      TConnection(Current("Articles"), true)
          .Rows("SELECT PartNo, DeliveryClass FROM OldData_ArticleData ORDER BY rowid LIMIT 2");

  TDataUpdateController lMerge;
  ASSERT_TRUE(lMerge.Init(DiffFolder(), CurrentFolder()));
  ASSERT_TRUE(lMerge.Execute(true)) << lMerge.LastError().toStdString();

  TConnection lDB(Current("Articles"), true);
  EXPECT_EQ(IntegrityCheck(Current("Articles")), "ok");
  // Updated rows do not change the count. With 1000 rows before, 20 added and 5 deleted, 1015 must
  // remain.
  EXPECT_EQ(lDB.Rows("SELECT count(*) FROM Data_ArticlePrices2").value(0).toLongLong(),
            lPrices + lReport.added - lReport.deleted);
  // Each row of the difference table is there as it came, or gone for "D".
  lDB.Exec("ATTACH DATABASE '" + Diff("Articles") + "' AS d");
  // Joins over the four key fields, so a row is counted only if it exists under its key and has
  // the new price and date. The sum of added and updated rows shows that none is missing.
  EXPECT_EQ(
      lDB.Rows("SELECT count(*) FROM d.Data_ArticlePrices2 s JOIN Data_ArticlePrices2 c USING (PartNo, "
               "PriceType, PCurrency, ScaleNo) WHERE s.Internal_SYS_TAG <> 'D' AND c.Price = s.Price AND "
               "c.PriceValidFrom = s.PriceValidFrom"),
      QStringList{QString::number(lReport.added + lReport.updated)});
  EXPECT_EQ(lDB.Rows("SELECT count(*) FROM d.Data_ArticlePrices2 s JOIN Data_ArticlePrices2 c USING (PartNo, "
                     "PriceType, PCurrency, ScaleNo) WHERE s.Internal_SYS_TAG = 'D'"),
            QStringList{"0"});
  EXPECT_EQ(lDB.Rows("SELECT count(*) FROM Data_ArticleCertificates"),
            QStringList{QString::number(lReport.certificates)});
  // The later time stamp wins, the earlier one leaves the row alone.
  EXPECT_EQ(
      lDB.Rows("SELECT PartNo, DeliveryClass FROM OldData_ArticleData WHERE PartNo IN (SELECT PartNo FROM "
               "d.OldData_ArticleData) ORDER BY rowid"),
      (QStringList{lOld.value(0).section('|', 0, 0) + "|DC7", lOld.value(1)}));
  // Goes through the tables from before the merge; the new table is checked by itself below.
  for (const QString& lTable : lTables)
    EXPECT_EQ(IndexDump(lDB, lTable), lIndexes.value(lTable)) << lTable.toStdString();
  EXPECT_EQ(IndexDump(lDB, kDemoNewTable).size(), 2);
  EXPECT_EQ(Files(CurrentFolder()), QStringList{"Articles.mdb"});
}

}  // namespace
