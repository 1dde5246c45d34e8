/*
 * Runs the search preload against real SQLite files and reads from the log which queries it made.
 * MakeBackend creates a master, a text and a customer database and joins them in one backend. The
 * controller then works in the background, so the tests must process events until PreloadActive
 * turns false before they look at the log. The queries are expected in a fixed order, which lets
 * the tests address them by index.
 */
#include "foundation/catalog/LMRPreloadController.h"

#include "DBTestSupport.h"
#include "PreloadTestSupport.h"
#include "foundation/db/DBBackend.h"

namespace {

// Each database that registers tables needs this table; its rows map a logical name to a physical
// table and, if set, to another database file.
const QString kDefinitions = QStringLiteral(
    "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
    "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);");

// The first row has the part number AAA-1 and an image link, the second has a synonym starting
// with AAA instead. The single arg call fills every %1 in the text.
QString ArticleTable(const QString& pName) {
  return QStringLiteral(
             "CREATE TABLE %1 (PartNo TEXT COLLATE NOCASEU, EAN TEXT, PartNoSynonym1 TEXT, PartNoSynonym2 "
             "TEXT, "
             "ImageLink TEXT);"
             "INSERT INTO %1 VALUES ('AAA-1', '4000000000001', NULL, NULL, 'IMG1');"
             "INSERT INTO %1 VALUES ('B-2', NULL, 'AAAX', NULL, NULL);")
      .arg(pName);
}

// The full set of text columns, in contrast to the customer's table below.
QString TextTable(const QString& pName) {
  return QStringLiteral(
             "CREATE TABLE %1 (PartNo TEXT COLLATE NOCASEU, LangISO TEXT COLLATE NOCASEU, DescriptionLong "
             "TEXT, "
             "DescriptionShort TEXT, DescriptionSearch TEXT, ImageSubtitle TEXT);"
             "INSERT INTO %1 VALUES ('AAA-1', 'DE', 'Schütz', 'Schütz', 'SCHÜTZ AAA', NULL);")
      .arg(pName);
}

// The customer database's article texts: no short text, no picture subtitle.
QString CustomerTextTable(const QString& pName) {
  return QStringLiteral(
             "CREATE TABLE %1 (PartNo TEXT COLLATE NOCASEU, LangISO TEXT COLLATE NOCASEU, DescriptionLong "
             "TEXT, DescriptionSearch TEXT);"
             "INSERT INTO %1 VALUES ('AAA-1', 'DE', 'Schütz', 'SCHÜTZ AAA');")
      .arg(pName);
}

// Builds on tDBTest for the scratch folder and NewDB, and adds the databases and the log filter
// both tests use.
class LMRPreloadControllerTest : public tDBTest {
 protected:
  // The master holds the articles, images, document index and customer
  // articles; the texts lie in a database of their own, the customer part
  // numbers in the customer database; no old articles.
  // pImages names the physical table of the image links.
  std::unique_ptr<tDBBackend> MakeBackend(const QString& pImages = QStringLiteral("Images")) {
    // Closed at once: the backend reaches this file later through the Texts.db entry in the
    // master's definitions.
    NewDB("Texts.db", kDefinitions + TextTable("Texts"))->CloseDatabase();
    // The rows in TableDefinitions decide what the preload finds. Old articles get no row, and
    // pImages can name a table that is not created here, which makes a registered table fail when
    // it is queried.
    NewDB(
        "Master.db",
        kDefinitions + ArticleTable("Articles") + ArticleTable("CustArticles") + CustomerTextTable("CustTexts") +
            "CREATE TABLE Images (PKey TEXT, Image TEXT, ImageSize INTEGER);"
            "INSERT INTO Images VALUES ('IMG1', 'a.jpg', 10);"
            "CREATE TABLE DocIndex (TreeType INTEGER, Version REAL, NodeID TEXT, LangISO TEXT, Text TEXT);"
            "INSERT INTO DocIndex VALUES (1, 1.0, 'N1', 'DE', 'Text mit AAA');"
            "INSERT INTO TableDefinitions VALUES ('Data_ArticleData', 1, 'Articles', NULL, NULL, 0, NULL);"
            "INSERT INTO TableDefinitions VALUES ('Data_ArticleTexts', 1, 'Texts', 'Texts.db', 2, 0, NULL);"
            "INSERT INTO TableDefinitions VALUES ('Data_ArticleImageLinks', 1, '" +
            pImages +
            "', NULL, NULL, 0, NULL);"
            "INSERT INTO TableDefinitions VALUES ('Tree_DocumentIndex', 1, 'DocIndex', NULL, NULL, 0, NULL);"
            "INSERT INTO TableDefinitions VALUES ('CustData_ArticleData', 1, 'CustArticles', NULL, NULL, 0, "
            "NULL);"
            "INSERT INTO TableDefinitions VALUES ('CustData_ArticleTexts', 1, 'CustTexts', NULL, NULL, 0, "
            "NULL);")
        ->CloseDatabase();
    // PhysTableName is NULL here, yet the query is expected to read "CustomerPartNo", so the
    // logical name serves as the physical one.
    NewDB("Customer.db",
          kDefinitions +
              "CREATE TABLE CustomerPartNo (PartNo TEXT COLLATE NOCASEU, CustPartNo TEXT);"
              "INSERT INTO CustomerPartNo VALUES ('AAA-1', 'K-1');"
              "INSERT INTO TableDefinitions VALUES ('CustomerPartNo', 1, NULL, NULL, NULL, 0, NULL);")
        ->CloseDatabase();
    auto lBackend = std::make_unique<tDBBackend>();
    // EXPECT instead of ASSERT, because the fatal checks of GoogleTest only work in functions that
    // return void.
    EXPECT_TRUE(lBackend->Init(Path("Master.db"), dtADOACC, QString()));
    EXPECT_TRUE(lBackend->AddAdditionalDB(Path("Customer.db"), QString(), dtADOACC, QString()));
    return lBackend;
  }

  // Picks the SELECT lines in the order they were logged; other log lines are left out.
  static QStringList Queries(const TLogCapture& pLog) {
    QStringList lQueries;
    for (const QString& lLine : pLog.Lines())
      if (lLine.contains(QStringLiteral("Get dataset: SELECT"))) lQueries << lLine;
    return lQueries;
  }
};

}  // namespace

TEST_F(LMRPreloadControllerTest, RunsTheQueriesOfEveryTableThatExistsOnConnectionsOfItsOwn) {
  auto lBackend = MakeBackend();
  // Created after MakeBackend, so the databases opened while building it do not add to the counts
  // below.
  TLogCapture lLog;
  TLMRPreloadController lController(lBackend.get());
  lController.SetOnGetCurrentLanguage([] { return QStringLiteral("DE"); });
  // A recognisable text that is searched for in the log afterwards.
  lController.SetDBPassword(QStringLiteral("secret-value"));
  lController.DoPreload();
  EXPECT_TRUE(lController.PreloadActive());
  // DoPreload only starts the work; its end is noticed while events are processed.
  ASSERT_TRUE(ProcessEventsUntil([&] { return !lController.PreloadActive(); }));

  const QStringList lQueries = Queries(lLog);
  // Stops here when the number is wrong, as the lines below index into the list.
  ASSERT_EQ(lQueries.size(), 4) << lLog.Lines().join('\n').toStdString();
  // Part numbers, texts, document index and customer articles; the old
  // articles are missing and skipped without a word.
  EXPECT_TRUE(lQueries[0].contains(QStringLiteral("\"Images\" AS I")));
  // The dot before the name shows a database qualifier: this table lies in the customer file,
  // while Images is in the master.
  EXPECT_TRUE(lQueries[0].contains(QStringLiteral(".\"CustomerPartNo\" AS C")));
  EXPECT_TRUE(lQueries[1].contains(QStringLiteral(".\"Texts\" AS T")));
  EXPECT_TRUE(lQueries[2].contains(QStringLiteral("\"DocIndex\" AS D")));
  EXPECT_TRUE(lQueries[3].contains(QStringLiteral("\"CustArticles\" AS A")));
  for (const QString& lQuery : lQueries) {
    // The sample part numbers start with AAA, so finding it in the SQL would mean that a value was
    // written into the statement.
    EXPECT_FALSE(lQuery.contains(QStringLiteral("AAA"))) << lQuery.toStdString();  // bound, not pasted
    EXPECT_FALSE(lQuery.contains(QStringLiteral("OldData"))) << lQuery.toStdString();
  }
  // Every query ran: no engine error, and no password in the log.
  for (const QString& lLine : lLog.Lines()) {
    EXPECT_FALSE(lLine.contains(QStringLiteral("Error"))) << lLine.toStdString();
    EXPECT_FALSE(lLine.contains(QStringLiteral("secret-value")));
  }
  // Each query opened a read-only connection of its own; the backend's
  // handles were left alone.
  EXPECT_EQ(lLog.Count(QStringLiteral("SYSLOG DB open: ")), 4);
  EXPECT_EQ(lLog.Count(QStringLiteral("Search preload finished")), 1);
}

TEST_F(LMRPreloadControllerTest, AQueryThatFailsDoesNotStopTheOthers) {
  // The image links are registered, but the database lacks their table.
  auto lBackend = MakeBackend(QStringLiteral("NoSuchTable"));
  TLogCapture lLog;
  TLMRPreloadController lController(lBackend.get());
  lController.DoPreload();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !lController.PreloadActive(); }));
  const QStringList lQueries = Queries(lLog);
  // Still four, because a query is logged even when the engine then rejects it.
  ASSERT_EQ(lQueries.size(), 4);
  EXPECT_TRUE(lQueries[0].contains(QStringLiteral("\"NoSuchTable\" AS I")));
  // Both of these queries use the image links, so one missing table fails twice, while the
  // document index after them still runs.
  EXPECT_EQ(lLog.Count(QStringLiteral("no such table")), 2);  // the part numbers and the texts
  EXPECT_TRUE(lQueries[2].contains(QStringLiteral("\"DocIndex\" AS D")));
  EXPECT_EQ(lLog.Count(QStringLiteral("Search preload finished")), 1);
}
