/*
 * Writes difference databases from the installation's article database into a temporary folder and
 * checks them against their source. Each changed row carries a tag: A for added, U for updated, D
 * for deleted. The first database is compared with the report of the writer and with the current
 * database, then serves as the reference for two more runs, one with the same seed and one with
 * another. A missing source has to end in an error text.
 */
#include "demo/DemoDiffDatabases.h"

#include "DemoTestSupport.h"
#include "demo/DemoLayout.h"

namespace {

using demotest::TSqlite;

TEST(DemoDiffDatabases, PricesAreAddedUpdatedAndDeletedBesideANewTableAndColumn) {
  const QString tArticles = demotest::installation().releaseDB(QString::fromLatin1(kDemoArticlesDB));
  QTemporaryDir tDir;
  const QString tDiff = tDir.path() + QStringLiteral("/DIFF.Articles.mdb");
  QString tError;
  TDemoDiffReport tReport;
  // The options ask for 100 price changes with seed 7, and the three reported counts add up to
  // that: 60 + 25 + 15.
  ASSERT_TRUE(DemoWriteArticlesDiff(tArticles, tDiff, TDemoDiffOptions{100, 7}, &tError, &tReport))
      << tError.toStdString();
  EXPECT_EQ(tReport.updated, 60);
  EXPECT_EQ(tReport.added, 25);
  EXPECT_EQ(tReport.deleted, 15);

  TSqlite tDB(tDiff);
  EXPECT_EQ(tDB.rows("SELECT Internal_SYS_TAG, count(*) FROM Data_ArticlePrices2 GROUP BY 1 ORDER BY 1"),
            (QList<QStringList>{{"A", "25"}, {"D", "15"}, {"U", "60"}}));
  TSqlite tCurrent(tArticles);
  // Updates and deletions name rows there are; additions are new second scales.
  for (const char* tTag : {"U", "D"})
    for (const QStringList& tKey : tDB.rows("SELECT PartNo, PriceType, PCurrency, ScaleNo FROM "
                                            "Data_ArticlePrices2 WHERE Internal_SYS_TAG = ?1",
                                            {QString::fromLatin1(tTag)}))
      EXPECT_EQ(
          tCurrent.value("SELECT count(*) FROM Data_ArticlePrices2 WHERE PartNo = ?1 AND PriceType = ?2 "
                         "AND PCurrency = ?3 AND ScaleNo = ?4",
                         tKey),
          "1")
          << tKey.join(' ').toStdString();
  // Scale 2 on every added row keeps additions apart from the first scales that the current
  // database already has.
  EXPECT_EQ(
      tDB.value("SELECT count(*) FROM Data_ArticlePrices2 WHERE Internal_SYS_TAG = 'A' AND ScaleNo <> 2"),
      "0");
  EXPECT_TRUE(tDB.columns("Data_ArticlePrices2").contains(kDemoNewPriceColumn));
  EXPECT_FALSE(tCurrent.columns("Data_ArticlePrices2").contains(kDemoNewPriceColumn));
  EXPECT_EQ(tDB.rows("SELECT Internal_SYS_TAG, count(*) FROM Data_ArticleCertificates GROUP BY 1 ORDER BY 1"),
            (QList<QStringList>{{"A", "7"}, {"D", "1"}}));
  EXPECT_FALSE(tCurrent.tables().contains(kDemoNewTable));
  // Sorting by rowid keeps the order of insertion, so the newer timestamp has to be written first.
  EXPECT_EQ(tDB.rows("SELECT Timestamp FROM OldData_ArticleData ORDER BY rowid"),
            (QList<QStringList>{{"2025-06-01 08:00:00"}, {"2024-12-01 08:00:00"}}));

  // A seed gives one database; another seed draws other rows.
  const QString tAgain = tDir.path() + QStringLiteral("/again.mdb");
  const QString tOther = tDir.path() + QStringLiteral("/other.mdb");
  ASSERT_TRUE(DemoWriteArticlesDiff(tArticles, tAgain, TDemoDiffOptions{100, 7}, &tError));
  ASSERT_TRUE(DemoWriteArticlesDiff(tArticles, tOther, TDemoDiffOptions{100, 8}, &tError));
  // The part numbers are joined in the order the query visits the rows, so the comparison covers
  // their sequence as well as the selection.
  const QString tKeys = QStringLiteral("SELECT group_concat(PartNo) FROM Data_ArticlePrices2");
  EXPECT_EQ(TSqlite(tAgain).value(tKeys), tDB.value(tKeys));
  EXPECT_NE(TSqlite(tOther).value(tKeys), tDB.value(tKeys));

  EXPECT_FALSE(DemoWriteArticlesDiff(tDir.path() + "/missing.mdb", tDiff, TDemoDiffOptions(), &tError));
  EXPECT_FALSE(tError.isEmpty());
}

}  // namespace
