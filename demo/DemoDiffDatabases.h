#pragma once
// A difference database against the demo's Articles.mdb, as a data update
// brings it ("DIFF.Articles.mdb"), for the merge's tests and benchmark and
// the demo's difference package:
//
//   Data_ArticlePrices2     rows tagged "U" (a new price), "A" (a second
//                           price scale of an article) and "D", with the
//                           column PriceValidFrom the current table lacks
//   OldData_ArticleData     one "U" row with a later and one with an earlier
//                           Timestamp than the current row
//   Data_ArticleCertificates  a table the current database lacks, with an
//                           index and a "D" row among its "A" rows
//
// Which price rows change is drawn from a seed, so a seed gives one database.
#include <QString>

struct TDemoDiffOptions {
  int priceRows = 300;  // "A", "U" and "D" rows of the price table together
  quint32 seed = 54;
};

struct TDemoDiffReport {
  int added = 0;
  int updated = 0;
  int deleted = 0;
  int certificates = 0;
};

// The tag field and its values, as the merge reads them.
inline constexpr char kDemoTagField[] = "Internal_SYS_TAG";
inline constexpr char kDemoNewPriceColumn[] = "PriceValidFrom";
inline constexpr char kDemoNewTable[] = "Data_ArticleCertificates";

// Writes pDiffPath (replacing a file there) from the rows of the Articles.mdb
// at pArticlesDB. The price rows are limited to those the table has.
bool DemoWriteArticlesDiff(const QString& pArticlesDB, const QString& pDiffPath,
                           const TDemoDiffOptions& pOptions, QString* pError,
                           TDemoDiffReport* pReport = nullptr);
