/*
 * Builds two temporary database files, connects a backend to them and offers node pages, so that
 * article grids can be tested against real queries. The first file holds the articles and
 * registers the tables of the second, which holds texts, successors and customer numbers. SetUp
 * writes and closes both files before the backend opens the first one, then registers two tree
 * types, one that orders articles and one that doesn't. Tests derive from the fixture and call
 * Page to get a page with or without a data link.
 */
#pragma once
// A catalogue for the article grids: the article table under its logical
// name, texts, pictures, customer numbers, successors, the tree reference,
// the tech-data filter table and the document index under physical names
// of their own (texts, successors and customer numbers in a second
// database). Tree 0 version 1.0 orders articles and references its nodes
// with the Jet condition texts a converted release carries; tree 5 has no
// reference table and no ordering.
//
// Articles: 7QX2 100-1AA00 … 7QX2 100-1AA04 (node N1, page "F"), 7QX2 200-2BB10 and
// 7QX2 200-2BB11 (node "NodeID", page "F"), 7QX2 300-3CC.0 (incomplete),
// 7QX2 900-9ZZ99 (no node).
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "CatalogTestDB.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/nodedata/LMRNodeData.h"

class GridCatalogTest : public ::testing::Test {
 protected:
  static inline const QStringList kN1 = {"7QX2 100-1AA00", "7QX2 100-1AA01", "7QX2 100-1AA02",
                                         "7QX2 100-1AA03", "7QX2 100-1AA04"};
  // The position in this list is also the seed for the data below: EAN, price group, picture and
  // texts all derive from the index. Reordering or inserting entries changes the data of the
  // articles behind them.
  static inline const QStringList kAll = {"7QX2 100-1AA00", "7QX2 100-1AA01", "7QX2 100-1AA02",
                                          "7QX2 100-1AA03", "7QX2 100-1AA04", "7QX2 200-2BB10",
                                          "7QX2 200-2BB11", "7QX2 300-3CC.0", "7QX2 900-9ZZ99"};

  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString lSecond = dir.filePath("Articles.mdb");
    {
      // Only the tables are created here; their rows follow after the first file is finished,
      // through another handler on the same path. The commit has to come before that.
      auto lDB = catalogtest::NewCatalogDB(lSecond, {});
      ASSERT_TRUE(lDB->SQLExecute(
          QStringLiteral("CREATE TABLE TXT (PartNo TEXT COLLATE NOCASEU, LangISO TEXT, DescriptionLong TEXT, "
                         "DescriptionShort TEXT, DescriptionSearch TEXT, ImageSubtitle TEXT);"
                         "CREATE TABLE SUCC (PartNo TEXT, PartNoSuccessorType TEXT, PartNoSuccessor TEXT);"
                         "CREATE TABLE CPN (PartNo TEXT, CustPartNo TEXT);")));
      ASSERT_TRUE(lDB->TransactionCommit());
    }
    const QString lPath = dir.filePath("Catalog.mdb");
    // Maps logical table names to physical ones. Apart from the article table the two differ, so a
    // query that uses a logical name directly finds no table.
    auto lDB = catalogtest::NewCatalogDB(lPath, {{"Data_ArticleData", "Data_ArticleData"},
                                                 {"Data_ArticleImageLinks", "IMG"},
                                                 {"Tree_ArticleReference", "REF"},
                                                 {"Treefilter_Data", "TFD"},
                                                 {"Tree_DocumentIndex", "DOC"}});
    // The tables of the second database, registered with their file.
    for (const auto& [lLogical, lPhysical] : {std::pair{"Data_ArticleTexts", "TXT"},
                                              {"Data_ArticleSuccessors", "SUCC"},
                                              {"CustomerPartNo", "CPN"}})
      ASSERT_TRUE(
          lDB->SQLExecute(QStringLiteral("INSERT INTO TableDefinitions VALUES (?, 1, ?, ?, NULL, 0, NULL)"),
                          {lLogical, lPhysical, QStringLiteral("Articles.mdb")}));
    ASSERT_TRUE(lDB->SQLExecute(QStringLiteral(
        "CREATE TABLE Data_ArticleData (PartNo TEXT COLLATE NOCASEU, EAN TEXT, ListCode TEXT, PriceGroup "
        "TEXT, "
        "ProductGroup TEXT, ImageLink TEXT, MasterNode TEXT, DeliveryClass TEXT, PartNoKMat INTEGER);"
        "CREATE TABLE IMG (PKey TEXT, Image BLOB, ImageSize INTEGER);"
        "CREATE TABLE REF (TreeType INTEGER, Version REAL, NodeID TEXT, DataPage TEXT, PartNo TEXT, "
        "SortOrder INTEGER);"
        "CREATE TABLE TFD (TreeType INTEGER, Version REAL, NodeID TEXT, LangISO TEXT, PartNo TEXT, Key01 "
        "TEXT);"
        "CREATE TABLE DOC (TreeType INTEGER, Version REAL, NodeID TEXT, LangISO TEXT, Text TEXT);")));
    // One entry for each article in kAll, read by index, so both lists must keep the same length.
    // Entry 6 has the same text as a column of the article table.
    const char* lGroups[] = {"PG1", "PG1", "PG2", "PG2", "PG3", "PG1", "ListCode", "PG9", "PG9"};
    for (int i = 0; i < kAll.size(); ++i) {
      const QString lNo = kAll[i];
      // For i = 3 this gives 7QX2 100-1AA03 the EAN "40003", list code "L1" because 3 is odd,
      // price group "PG2" and picture "IMG3". The last column is 1 only for the number with a dot,
      // 7QX2 300-3CC.0.
      ASSERT_TRUE(lDB->SQLExecute(
          QStringLiteral("INSERT INTO Data_ArticleData VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          {lNo, QStringLiteral("40%1").arg(i, 3, 10, QLatin1Char('0')),
           i % 2 ? QStringLiteral("L1") : QStringLiteral("L2"), QString::fromLatin1(lGroups[i]),
           QStringLiteral("FG"), QStringLiteral("IMG%1").arg(i), QVariant(), QString(),
           lNo.contains('.') ? 1 : 0}));
      // The size column has to agree with the four bytes of the picture.
      ASSERT_TRUE(lDB->SQLExecute(QStringLiteral("INSERT INTO IMG VALUES (?, X'FFD8FFD9', 4)"),
                                  {QStringLiteral("IMG%1").arg(i)}));
    }
    // ASSERT_TRUE needs a function returning void, so the lambda returns nothing and a failed
    // insert leaves the lambda, not SetUp.
    const auto Ref = [&](const char* pNode, const char* pPage, const QString& pPartNo) {
      ASSERT_TRUE(lDB->SQLExecute(QStringLiteral("INSERT INTO REF VALUES (0, 1.0, ?, ?, ?, 0)"),
                                  {QString::fromLatin1(pNode), QString::fromLatin1(pPage), pPartNo}));
    };
    for (const QString& lNo : kN1) Ref("N1", "F", lNo);
    // This article is on page "Z" of N1 as well as on page "F" of another node. A query that drops
    // the page condition would find six articles for N1 instead of five.
    Ref("N1", "Z", "7QX2 200-2BB10");
    // The node id is the same word as the placeholder in the condition text below, so the value
    // put in must not be mistaken for something still to be replaced.
    Ref("NodeID", "F", "7QX2 200-2BB10");
    Ref("NodeID", "F", "7QX2 200-2BB11");
    // Two of the five N1 articles have filter values, and by value they sort the other way round
    // than by part number: 1AA02 has "010", 1AA01 has "016".
    ASSERT_TRUE(lDB->SQLExecute(QStringLiteral("INSERT INTO TFD VALUES (0, 1.0, 'N1', 'DE', ?, ?)"),
                                {QStringLiteral("7QX2 100-1AA01"), QStringLiteral("016")}));
    ASSERT_TRUE(lDB->SQLExecute(QStringLiteral("INSERT INTO TFD VALUES (0, 1.0, 'N1', 'DE', ?, ?)"),
                                {QStringLiteral("7QX2 100-1AA02"), QStringLiteral("010")}));
    // The word "Anleitung" belongs to N2 and the longer "Betriebsanleitung" to N1, so a text
    // search can be told apart by node.
    ASSERT_TRUE(lDB->SQLExecute(
        QStringLiteral("INSERT INTO DOC VALUES (0, 1.0, 'N1', 'DE', 'Betriebsanleitung Leistungsschalter');"
                       "INSERT INTO DOC VALUES (0, 1.0, 'N2', 'DE', 'Anleitung');")));
    ASSERT_TRUE(lDB->TransactionCommit());
    lDB->CloseDatabase();
    {
      // Reopens the second file to fill it, now that the first one is committed and closed.
      auto lArticles = tDBHandler::CreateDBHandlerFromType(lSecond, dtADOACC);
      ASSERT_TRUE(lArticles->OpenDatabase());
      // In German only index 2 mentions "Motor". The English row below has "motor" for index 0,
      // which a search in German must not return.
      for (int i = 0; i < kAll.size(); ++i)
        ASSERT_TRUE(lArticles->SQLExecute(
            QStringLiteral("INSERT INTO TXT VALUES (?, 'DE', ?, ?, ?, '')"),
            {kAll[i], QStringLiteral("Lang %1").arg(i), QStringLiteral("Kurz %1").arg(i),
             i == 2 ? QStringLiteral("Schütz mit Motor") : QStringLiteral("Schütz")}));
      ASSERT_TRUE(lArticles->SQLExecute(
          QStringLiteral("INSERT INTO TXT VALUES (?, 'EN', 'en', 'en', 'motor', '')"), {kAll[0]}));
      // A single article has a customer number (index 1) and a single one a successor (index 3),
      // so joins must also keep articles that have neither.
      ASSERT_TRUE(lArticles->SQLExecute(QStringLiteral("INSERT INTO CPN VALUES (?, 'K-4711')"), {kAll[1]}));
      ASSERT_TRUE(lArticles->SQLExecute(QStringLiteral("INSERT INTO SUCC VALUES (?, 'N', '7QX2 100-1AA09')"),
                                        {kAll[3]}));
      lArticles->CloseDatabase();
    }
    // Opens the first file only; the second is reached through the file name stored in
    // TableDefinitions.
    ASSERT_TRUE(backend.Init(lPath, dtADOACC, QString()));

    // The bracketed names are placeholders. For page "F" of node N1 the condition comes to ask for
    // NodeID = "N1" and DataPage = "F" in the reference table. The last argument joins the filter
    // table to it by part number, node and tree type.
    ordering = treeData.AddTreeType(
        0, 1.0f, 1, {tfCanOrderArticles}, "Data_", "Tree_ArticleReference",
        "([ReferenceTable].TreeType = [TreeType]) AND ([ReferenceTable].Version = [Version]) AND "
        "([ReferenceTable].NodeID = \"[NodeID]\") AND ([ReferenceTable].DataPage = \"[DataPage]\")",
        "PartNo",
        "([ReferenceTable].PartNo = [FilterTable].PartNo) AND ([ReferenceTable].NodeID = "
        "[FilterTable].NodeID) AND ([ReferenceTable].TreeType = [FilterTable].TreeType)");
    // Without the ordering flag, a reference table or conditions, this type covers the code paths
    // that must cope with empty names.
    plain = treeData.AddTreeType(5, 1.0f, 2, {}, "Data_", "", "", "", "");
  }

  // A page of a node of tree 0 version 1.0 with one data link (none: no item).
  tLMRNodeDataPageItem* Page(const QString& pNodeID, const QString& pPageID, const char* pLink) {
    // The node is kept in the fixture because the page refers to it by plain pointer. Held by
    // unique_ptr, it doesn't move when the vector grows.
    nodes.push_back(std::make_unique<tLMRNodeDataItem>(TLMRTreeKey::Create(0, 1.0f, pNodeID)));
    auto lDefinition = std::make_shared<tLMRNodeDataPageDefinitionItem>(pPageID, 10, 1, "DE", "Bestelldaten");
    tLMRNodeDataItem* lNode = nodes.back().get();
    // Without a link the node gets no data and so has no page to look up. The page is then made
    // here and owned by the fixture.
    if (!pLink) {
      pages.push_back(std::make_unique<tLMRNodeDataPageItem>(lDefinition, lNode));
      return pages.back().get();
    }
    // Adding the data makes the page known to the node, which is why it can be fetched by its id
    // right afterwards.
    lNode->AddData(lDefinition, "DE", "*", QString::fromUtf8(pLink), QString(), 1);
    return lNode->GetPageByID(pPageID);
  }

  // Members are destroyed in reverse order, so the backend goes before the directory that holds
  // its files.
  QTemporaryDir dir;
  tDBBackend backend;
  TLMRTreeData treeData;
  TLMRTreeType* ordering = nullptr;
  TLMRTreeType* plain = nullptr;
  std::vector<std::unique_ptr<tLMRNodeDataItem>> nodes;
  // Declared after the nodes and so destroyed before them, as each page holds a pointer to its
  // node.
  std::vector<std::unique_ptr<tLMRNodeDataPageItem>> pages;
};
