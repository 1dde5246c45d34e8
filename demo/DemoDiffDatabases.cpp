/*
 * Builds a diff database from an articles database: price changes, updates to old article data and
 * a table of certificates, with a "U", "A" or "D" tag in each row. The source is read into memory
 * first and its connection closed before the target is created. A seeded shuffle then picks the
 * price rows to change, so a seed repeats its selection with the same source and standard library.
 * Counts are collected along the way and handed out only once the target has finished without
 * error.
 */
#include "demo/DemoDiffDatabases.h"

#include <sqlite3.h>

#include <QFile>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "demo/DemoReleaseDatabases.h"
#include "demo/DemoSqlite.h"
#include "foundation/db/SQLiteText.h"

namespace {

using K = TDemoColumnKind;

const char kPriceTable[] = "Data_ArticlePrices2";
const char kOldDataTable[] = "OldData_ArticleData";
const char kValidFrom[] = "2025-07-01";
const char kLaterStamp[] = "2025-06-01 08:00:00";
const char kEarlierStamp[] = "2024-12-01 08:00:00";

// One source price row held in memory, so that the diff can be written after the reader is closed.
struct TPriceRow {
  QString partNo;
  QString priceType;
  QString currency;
  qint64 scaleNo = 0;
  qint64 priceScale = 0;
  double price = 0;
};

// Reads the rows of the current database it builds on.
class TSourceReader {
 public:
  // A failed open or function registration is kept in vError, which makes each later query()
  // return false without using the connection.
  explicit TSourceReader(const QString& pPath) {
    if (sqlite3_open_v2(QFile::encodeName(pPath).constData(), &vDB, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK ||
        !SQLiteText::RegisterFunctions(vDB))
      vError = QStringLiteral("Cannot open %1").arg(pPath);
  }
  // Closes the handle after a failed open too, since SQLite usually supplies one even then.
  // Copying is deleted because two owners would close it twice.
  ~TSourceReader() { sqlite3_close(vDB); }
  TSourceReader(const TSourceReader&) = delete;
  TSourceReader& operator=(const TSourceReader&) = delete;

  // Calls pRow for each row of the statement; false on an error.
  template <typename TRow>
  bool query(const char* pSql, TRow&& pRow) {
    if (!vError.isEmpty()) return false;
    sqlite3_stmt* tStmt = nullptr;
    if (sqlite3_prepare_v2(vDB, pSql, -1, &tStmt, nullptr) != SQLITE_OK) {
      vError = QString::fromUtf8(sqlite3_errmsg(vDB));
      return false;
    }
    int tRC;
    while ((tRC = sqlite3_step(tStmt)) == SQLITE_ROW) pRow(tStmt);
    // Ending on anything but SQLITE_DONE means the rows are incomplete. The message is fetched
    // before finalizing, while it still belongs to this step.
    if (tRC != SQLITE_DONE) vError = QString::fromUtf8(sqlite3_errmsg(vDB));
    sqlite3_finalize(tStmt);
    return vError.isEmpty();
  }
  const QString& error() const { return vError; }

 private:
  sqlite3* vDB = nullptr;
  QString vError;
};

// Copies the column into a QString, because SQLite's buffer is valid only until the next step.
// NULL gives an empty string.
QString text(sqlite3_stmt* pStmt, int pColumn) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(pStmt, pColumn)),
                           sqlite3_column_bytes(pStmt, pColumn));
}

// Extends a copy of the articles schema, so price columns stay in line with the source table. The
// table must exist there, as the lookup result is dereferenced unchecked.
TDemoTableSchema priceDiffSchema() {
  TDemoTableSchema tSchema = *DemoFindSchema(DemoArticlesSchemas(), QString::fromLatin1(kPriceTable));
  tSchema.columns.push_back({kDemoNewPriceColumn, K::Date});
  tSchema.columns.push_back({kDemoTagField, K::Text});
  return tSchema;
}

TDemoTableSchema oldDataDiffSchema() {
  return {
      QString::fromLatin1(kOldDataTable),
      {{"PartNo", K::KeyText}, {"DeliveryClass", K::Text}, {"Timestamp", K::Date}, {kDemoTagField, K::Text}},
      {QStringLiteral("PartNo")},
      {}};
}

TDemoTableSchema certificateSchema() {
  return {QString::fromLatin1(kDemoNewTable),
          {{"PartNo", K::KeyText},
           {"Certificate", K::KeyText},
           {"ValidUntil", K::Date},
           {kDemoTagField, K::Text}},
          {QStringLiteral("PartNo"), QStringLiteral("Certificate")},
          {{QStringLiteral("Certificate")}}};
}

double rounded(double pValue) { return std::round(pValue * 100.0) / 100.0; }

}  // namespace

bool DemoWriteArticlesDiff(const QString& pArticlesDB, const QString& pDiffPath,
                           const TDemoDiffOptions& pOptions, QString* pError, TDemoDiffReport* pReport) {
  // Returns false so that callers can set the message and leave in one statement.
  auto tFail = [pError](const QString& pText) {
    if (pError) *pError = pText;
    return false;
  };
  std::vector<TPriceRow> tPrices;
  QStringList tOldArticles;
  {
    TSourceReader tReader(pArticlesDB);
    tReader.query(
        "SELECT PartNo, PriceType, PCurrency, ScaleNo, PriceScale, Price FROM Data_ArticlePrices2 "
        "ORDER BY rowid",
        [&](sqlite3_stmt* s) {
          tPrices.push_back({text(s, 0), text(s, 1), text(s, 2), sqlite3_column_int64(s, 3),
                             sqlite3_column_int64(s, 4), sqlite3_column_double(s, 5)});
        });
    tReader.query("SELECT PartNo FROM OldData_ArticleData ORDER BY rowid LIMIT 2",
                  [&](sqlite3_stmt* s) { tOldArticles.append(text(s, 0)); });
    // The first error stops later queries, so one check covers both.
    if (!tReader.error().isEmpty()) return tFail(tReader.error());
  }

  // Distinct rows in a drawn order: the first for "U" and "D", the next
  // ones give the articles of the new second scales ("A").
  const size_t tCount = std::min(tPrices.size(), size_t(std::max(0, pOptions.priceRows)));
  std::vector<size_t> tOrder(tPrices.size());
  std::iota(tOrder.begin(), tOrder.end(), size_t(0));
  std::mt19937 tRandom(pOptions.seed);
  // Partial Fisher-Yates shuffle: only the first tCount places are drawn, each from the places not
  // yet fixed, so no row is picked twice.
  for (size_t i = 0; i < tCount; ++i)
    std::swap(tOrder[i],
              tOrder[i + std::uniform_int_distribution<size_t>(0, tOrder.size() - i - 1)(tRandom)]);
  // Integer division rounds down and deletes take the remainder: 10 rows give 6, 2 and 2, while a
  // single row becomes a delete.
  const size_t tUpdates = tCount * 60 / 100;
  const size_t tAdds = tCount * 25 / 100;
  const size_t tDeletes = tCount - tUpdates - tAdds;

  TDemoDatabase tDB;
  tDB.create(pDiffPath);
  const TDemoTableSchema tPriceSchema = priceDiffSchema();
  TDemoDiffReport tReport;
  DemoWriteTable(tDB, tPriceSchema, [&](TDemoInserter& pIns) {
    // Updates come first, then deletes, then adds; the index alone decides the kind.
    for (size_t i = 0; i < tUpdates + tDeletes + tAdds; ++i) {
      const TPriceRow& r = tPrices[tOrder[i]];
      const bool tAdd = i >= tUpdates + tDeletes;
      const bool tUpdate = i < tUpdates;
      pIns.set("PartNo", r.partNo).set("PriceType", r.priceType).set("PCurrency", r.currency);
      // The new scale derives from an existing row: scale 1 from quantity 1 at 10.00 becomes scale
      // 2 from quantity 10 at 9.50.
      if (tAdd) {
        pIns.set("ScaleNo", r.scaleNo + 1)
            .set("PriceScale", r.priceScale * 10)
            .set("Price", rounded(r.price * 0.95));
      } else {
        // Updates and deletes keep the source row's scale number. An update turns 10.00 into
        // 10.40; a delete repeats the old price.
        pIns.set("ScaleNo", r.scaleNo).set("PriceScale", r.priceScale);
        pIns.set("Price", tUpdate ? rounded(r.price * 1.04) : r.price);
      }
      if (!tUpdate && !tAdd) {
        pIns.set(kDemoTagField, "D");
        ++tReport.deleted;
      } else {
        pIns.set(kDemoNewPriceColumn, kValidFrom).set(kDemoTagField, tAdd ? "A" : "U");
        ++(tAdd ? tReport.added : tReport.updated);
      }
      pIns.insert();
    }
  });
  DemoWriteTable(tDB, oldDataDiffSchema(), [&](TDemoInserter& pIns) {
    for (qsizetype i = 0; i < tOldArticles.size(); ++i)
      pIns.set("PartNo", tOldArticles[i])
          .set("DeliveryClass", i == 0 ? "DC7" : "DC0")
          .set("Timestamp", i == 0 ? kLaterStamp : kEarlierStamp)
          .set(kDemoTagField, "U")
          .insert();
  });
  DemoWriteTable(tDB, certificateSchema(), [&](TDemoInserter& pIns) {
    static const char* const kCertificates[] = {"CE", "UKCA", "UL"};
    const size_t tArticles = std::min<size_t>(tPrices.size(), 8);
    // With eight rows the certificates cycle CE, UKCA, UL, and the eighth, UKCA, is tagged "D".
    // The report counts that row as well.
    for (size_t i = 0; i < tArticles; ++i) {
      pIns.set("PartNo", tPrices[i].partNo)
          .set("Certificate", kCertificates[i % 3])
          .set("ValidUntil", "2030-12-31")
          .set(kDemoTagField, i + 1 == tArticles ? "D" : "A")
          .insert();
      ++tReport.certificates;
    }
  });
  if (!tDB.finish()) return tFail(tDB.lastError());
  if (pReport) *pReport = tReport;
  return true;
}
