/*
 * Builds a complete installation in a temporary folder before each test and opens it through the
 * program's own path controller and database backend. SetUp writes the files, archives and
 * database first, because the path and backend steps after it read them from disk. The trees are
 * then filled directly in code, with node ids that match the rows of the node data table. Tests
 * hand Sources() to an exporter or ask NodeData() for a single node.
 */
#pragma once
// A small installation for product pages and their export: a program
// folder, release R1 with a node data database, data archives, default
// files and style sheets, and the trees in memory.
//
// Tree 1 (with node pictures): N1 root with pages, N2 without pages, N3
// with order data only and no picture of its own, "A/B" with an id that is
// no file name. Tree 2 (without node pictures): M1.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "CatalogTestDB.h"
#include "TestSupport.h"
#include "ZipArchiveSupport.h"
#include "catalog/pages/LMRDataExportController.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/files/LMRDataController.h"
#include "foundation/nodedata/LMRNodeDataController.h"
#include "foundation/settings/LMRPathController.h"
#include "foundation/text/Codepage.h"

class tProductPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using testsupport::writeFile;
    ASSERT_TRUE(dir.isValid());
    // Ends in a slash, as do program and release, so paths are put together by plain
    // concatenation.
    root = dir.path() + QLatin1Char('/');
    program = root + "Program/";
    release = root + "Data/R1/";
    // The entries are relative to the program folder and use backslashes. "..\Data" leads from
    // Program/ to Data/, and with version R1 this must give the release folder, which the check on
    // DataPath() confirms.
    ASSERT_TRUE(writeFile(program + "Settings/PathSettings.ini",
                          "[Path]\r\nData=..\\Data\r\nUser=..\\Users\r\nAllUsers=..\\AllUsers\r\n"));
    // A mount table with a single writable root entry, so that the path controller does not depend
    // on the mounts of the machine running the test.
    ASSERT_TRUE(writeFile(root + "mounts", "/dev/sda1 / ext4 rw 0 0\n"));
    MakeDataFiles();
    MakeDatabase();

    TLMRSpecialFolders special;
    special.vLocalAppData = root + "local/";
    special.vCommonAppData = root + "common/";
    special.vUserName = "tester";
    paths.SetSpecialFolders(special);
    // Folders, user name and mount table are set before Init, so the real user's folders stay out
    // of the test.
    paths.SetMountTableFile(root + "mounts");
    ASSERT_TRUE(paths.Init(program));
    paths.SetVersion("R1");
    ASSERT_EQ(paths.DataPath(), release);
    backend = std::make_unique<tDBBackend>();
    ASSERT_TRUE(backend->Init(release + "DB/Catalog.mdb", dtADOACC, QString()));
    MakeTrees();
  }

  TLMRDataExportSources Sources() {
    // Hands out pointers into the fixture, so the result must not be used after the test ends. The
    // language is read at each call, so a change to the member takes effect afterwards too.
    return {backend.get(), &paths, &trees, [this] { return language; }};
  }

  // The node data of a node of tree 1 through a node data controller of
  // the test's own.
  tLMRNodeDataItemPtr NodeData(const QString& pNodeID) {
    // Created on first use and kept, so later calls in a test share one controller.
    if (!nodeData) {
      nodeData = std::make_unique<tLMRNodeDataController>(backend.get());
      EXPECT_TRUE(nodeData->Init(std::make_unique<TLMRNodeDataLoaderCAT>(),
                                 std::make_unique<TLMRNodeDataDefinitionLoaderCAT>()));
    }
    // Tree 1 and version 1.0 match the TreeType and Version values written in MakeDatabase. M1
    // belongs to tree 2 and cannot be reached this way.
    return nodeData->GetNodeData(TLMRTreeKey::Create(1, 1.0f, pNodeID));
  }

  TLMRTreeNodeItem* Node(const QString& pNodeID) const { return products->GetTreeNode(pNodeID); }

  // Declared first and so destroyed last: the folder is removed only after the backend has been
  // released.
  QTemporaryDir dir;
  QString root;
  QString program;
  QString release;
  QString language = QStringLiteral("DE");
  TLMRPathController paths;
  std::unique_ptr<tDBBackend> backend;
  // Holds a raw pointer to the backend, so it must stay declared after it in order to be destroyed
  // first.
  std::unique_ptr<tLMRNodeDataController> nodeData;
  TLMRTreeData trees;
  // Both pointers refer to tree types owned by trees and are null until MakeTrees has run.
  TLMRTreeType* products = nullptr;
  TLMRTreeType* plain = nullptr;

 private:
  void MakeDataFiles() {
    using testsupport::writeFile;
    // Collects link cases in one page: a picture whose file name is in the archive, one that
    // exists nowhere, an empty SRC, a relative link and a web link with an escaped ampersand. Its
    // bytes are UTF-8, as its header declares.
    const QByteArray lUTF8Page = QStringLiteral(
                                     "<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
                                     "charset=utf-8\"></head><BODY>\r\n<h2>Schütze für Größe 1</h2>\r\n"
                                     "<p><IMG SRC=\"images/pic.gif\"> <IMG SRC=\"bilder/weg.gif\"><IMG SRC=\"\">"
                                     "</p>\r\n<p><A HREF=\"docs/info.htm\">Info</A> "
                                     "<A HREF=\"https://www.korvane.example/s?a=1&amp;b=2\">Web</A></p>\r\n"
                                     "</BODY></html>")
                                     .toUtf8();
    // The second page is the counterpart: Windows-1252 bytes, no charset, no opening BODY and text
    // after the closing one. The English page has its body markers in lower case.
    ASSERT_TRUE(testsupport::MakeArchive(
        release + "LMData/Seiten01.zip",
        {{"I_N1_DE.htm", lUTF8Page},
         {"I2_N1_DE.htm", Codepage::EncodeWindows1252(QStringLiteral("Maße: 45 mm</BODY> danach"))},
         {"I_N1_EN.htm", "<body>markers in lower case</body>"},
         {"I_M1_DE.htm", "<BODY><p>Anwendung</p></BODY>"},
         {"pic.gif", "GIF89a pic"},
         {"N_N1.jpg", "node picture"},
         {"D_N1.pdf", "%PDF-1.4 N1"}}));
    ASSERT_TRUE(testsupport::MakeArchive(release + "LMData/Standard01.zip", {{"Default/no_pic.jpg", "no picture"}}));
    // A plain file outside the archives. The DOCS rows of N1 thus cover a document from an
    // archive, one from this folder and fehlt.pdf, which is in neither.
    ASSERT_TRUE(writeFile(release + "Settings/Default/Montage.pdf", "%PDF-1.4 Montage"));
    ASSERT_TRUE(writeFile(release + "Settings/Default/Default.jpg", "default picture"));
    ASSERT_TRUE(writeFile(release + "Settings/Default/Start_DE.htm", "<html><body>Start</body></html>"));
    for (const char* lSheet :
         {"MainStyleSheets.css", "webapps_MSIE.css", "select_fix.css", "webapps_MSIE_7.css", "QELVRA.CSS"})
      ASSERT_TRUE(writeFile(release + "Settings/Stylesheets/CSS/" + lSheet, "body {}"));
    ASSERT_TRUE(writeFile(release + "Settings/Stylesheets/CSS/images/arrow_red.gif", "GIF89a arrow"));
    ASSERT_TRUE(writeFile(release + "Settings/Stylesheets/CSS/images/goup.gif", "GIF89a up"));
  }

  void MakeDatabase() {
    // Each pair links a catalogue table name to the short table created below it.
    auto lDB = catalogtest::NewCatalogDB(release + "DB/Catalog.mdb", {{"Tree_NodeDataPageDefinition", "PageDefs"},
                                                                        {"Tree_NodeData", "NodeData"}});
    // "Order" is quoted because it is a reserved word in SQL.
    EXPECT_TRUE(lDB->SQLExecute(QStringLiteral(
        "CREATE TABLE PageDefs (ID TEXT, LangISO TEXT, Text TEXT, \"Order\" INTEGER, ContentType INTEGER);"
        "CREATE TABLE NodeData (TreeType INTEGER, Version REAL, NodeID TEXT, DataPage TEXT, LangISO TEXT, "
        "DataType TEXT, DataLink TEXT, DataLinkDescription TEXT, DataOrder INTEGER);")));
    // ORDER and DOCS have no English row. Two German captions contain angle brackets or an
    // ampersand, which need escaping in HTML.
    const QVariantList lPages[] = {
        {"INFO", "DE", "Produkt<info> für Sie", 10, 0}, {"INFO", "EN", "Product info", 10, 0},
        {"ORDER", "DE", "Bestell&daten", 20, 1},         {"DOCS", "DE", "Dokumente", 30, 3},
        {"NOTE", "DE", "Hinweise", 40, 0},               {"NOTE", "EN", "Notes", 40, 0},
    };
    for (const QVariantList& lRow : lPages)
      EXPECT_TRUE(lDB->SQLExecute(QStringLiteral("INSERT INTO PageDefs VALUES (?, ?, ?, ?, ?)"), lRow));
    // The rows leave out the version, so they have eight values for nine columns. N1 has NOTE data
    // in English only, although the page is defined in both languages.
    const QVariantList lItems[] = {
        {1, "N1", "*", "DE", "JPG", "N_N1.jpg", "", 0},
        {1, "N1", "INFO", "DE", "HTM", "I_N1_DE.htm", "", 1},
        {1, "N1", "INFO", "DE", "HTM", "I2_N1_DE.htm", "", 2},
        {1, "N1", "INFO", "DE", "HTM", "missing.htm", "", 3},
        {1, "N1", "INFO", "EN", "HTM", "I_N1_EN.htm", "", 1},
        {1, "N1", "ORDER", "DE", "*", "*", "", 5},
        {1, "N1", "DOCS", "DE", "PDF", "D_N1.pdf", "Anleitung <Schütz> & Zubehör", 1},
        {1, "N1", "DOCS", "DE", "PDF", "Montage.pdf", "", 2},
        {1, "N1", "DOCS", "DE", "PDF", "fehlt.pdf", "Fehlt", 3},
        {1, "N1", "NOTE", "EN", "HTM", "I_N1_EN.htm", "", 1},
        {1, "N3", "ORDER", "DE", "*", "*", "", 1},
        {1, "A/B", "INFO", "DE", "HTM", "I_M1_DE.htm", "", 1},
        {2, "M1", "INFO", "DE", "HTM", "I_M1_DE.htm", "", 1},
    };
    // Loops over copies, since the version is inserted at index 1, right after the tree type, and
    // the array is const.
    for (QVariantList lRow : lItems) {
      lRow.insert(1, 1.0);
      EXPECT_TRUE(
          lDB->SQLExecute(QStringLiteral("INSERT INTO NodeData VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"), lRow));
    }
    // The rows must be committed and this connection closed before SetUp opens the same file
    // through the backend.
    ASSERT_TRUE(lDB->TransactionCommit());
    lDB->CloseDatabase();
  }

  void MakeTrees() {
    products = trees.AddTreeType(1, 1.0f, 1, TLMRTreeFlags{tfHasNodeImages, tfCanOrderArticles}, "Data_", "", "",
                                 "", "");
    // Given relative to the Settings folder and with a backslash; MakeDataFiles writes this page
    // as Settings/Default/Start_DE.htm.
    products->DefaultDoc().SetLangText("DE", "Default\\Start_DE.htm");
    // N1 comes first because the other three name it as parent.
    const struct {
      const char* vID;
      const char* vParent;
      const char* vDE;
    } lNodes[] = {{"N1", "", "Schütze & Co"}, {"N2", "N1", "Ohne Seiten"}, {"N3", "N1", "Nur Bestelldaten"},
                  {"A/B", "N1", "Schräg"}};
    int lSort = 0;
    for (const auto& n : lNodes) {
      auto lNode = TLMRTreeData::CreateTreeNode(1, 1.0f, n.vID, ++lSort, n.vParent, 0, 0, QString(), -1);
      lNode->Text().SetLangText("DE", QString::fromUtf8(n.vDE));
      // Hands the node over to the tree, so its text has to be set before this.
      products->AddNode(std::move(lNode));
    }
    // Created with no flags, in contrast to tree 1, which has node pictures and can order
    // articles.
    plain = trees.AddTreeType(2, 1.0f, 2, {}, "Data_", "", "", "", "");
    plain->AddNode(TLMRTreeData::CreateTreeNode(2, 1.0f, "M1", 1, "", 0, 0, QString(), -1));
    ASSERT_TRUE(trees.DataLoaded());
  }
};
