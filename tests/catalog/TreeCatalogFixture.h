/*
 * Writes a small tree catalogue into a temporary directory and opens database backends over it, so
 * that tree-loading tests run against a real file. A test calls MakeCatalog, which creates the
 * tables, fills them, commits and closes, and then gives the returned path to OpenBackend.
 * Failures in both helpers are recorded without stopping the test, so a later failure may only be
 * the result of an earlier one.
 */
#pragma once
// A small catalogue database with the tree tables under physical names of
// their own, registered in its TableDefinitions, and a backend over it.
// Trees: type 1 version 1.0 in German and English (the product tree), and
// type 0 version 1.1 stored as a single, as a converted release holds it.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "CatalogTestDB.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/DBHandler.h"

class tTreeCatalogTest : public ::testing::Test {
 protected:
  // The stored form of the version 1.1: the single widened to double.
  static inline const double kSingle11 = double(1.1f);

  // A fatal failure here makes the test framework skip the test body, so no test runs without a
  // directory.
  void SetUp() override { ASSERT_TRUE(vDir.isValid()); }

  QString Path(const QString& pName) const { return vDir.path() + QLatin1Char('/') + pName; }

  // The database with the tables and rows; pAfter runs further statements
  // (damage) before it is closed.
  QString MakeCatalog(const QString& pAfter = QString()) {
    // The file name is fixed, so a second call in the same test works on the same path.
    const QString lPath = Path(QStringLiteral("Catalog.mdb"));
    // The first name of each pair is the logical one, the second the physical one. The statements
    // below use the physical names, and pAfter must do so too.
    auto lDB = catalogtest::NewCatalogDB(lPath, {{"Tree_Types", "TTypes"},
                                                 {"Tree_Nodes", "TNodes"},
                                                 {"Tree_Names", "TNames"},
                                                 {"Tree_ProductCenter", "TCenters"}});
    // Only TNames has a primary key, so a second name for the same node and language is refused
    // there, while pAfter can add duplicate rows to the other three tables.
    EXPECT_TRUE(lDB->SQLExecute(QStringLiteral(
        "CREATE TABLE TTypes (TreeType INTEGER, Version REAL, SortOrder INTEGER, HasNodeImage INTEGER NOT NULL "
        "DEFAULT 0, CanOrder INTEGER NOT NULL DEFAULT 0, CustomerArticles INTEGER NOT NULL DEFAULT 0, "
        "DataTablePrefix TEXT, ReferenceTable TEXT, ReferenceKeyToTree TEXT, ReferenceKeyToArticle TEXT, "
        "ReferenceJoinToFilter TEXT, Title TEXT, DefaultInfoFile TEXT, LinkURLKey TEXT, LangISO TEXT);"
        "CREATE TABLE TNodes (TreeType INTEGER, Version REAL, NodeID TEXT COLLATE NOCASEU, SortOrder INTEGER, "
        "ParentID TEXT, LinkTreeType INTEGER, LinkVersion REAL, LinkNodeID TEXT, TecID INTEGER);"
        "CREATE TABLE TNames (TreeType INTEGER, Version REAL, NodeID TEXT COLLATE NOCASEU, Title TEXT, "
        "LangISO TEXT COLLATE NOCASEU, PRIMARY KEY (TreeType, Version, NodeID, LangISO));"
        "CREATE TABLE TCenters (TreeType INTEGER, Version REAL, NodeID TEXT, ImageLink TEXT, Title TEXT, "
        "LangISO TEXT);")));
    const QString lTypes = QStringLiteral(
        "INSERT INTO TTypes VALUES (?, ?, ?, ?, ?, ?, ?, 'Ref', 'cond ' || ?, 'PartNo', 'join', ?, ?, ?, ?)");
    // The eighth value completes the text 'cond ' || ?, so the German row stores "cond DE". The
    // two rows of type 1 differ in their prefix as well, and the English one has its language in
    // lower case.
    const QVariantList lTypeRows[] = {
        {1, 1.0, 10, 1, 1, 0, "Data_", "DE", "Produkte", "Default\\Start_DE.htm", "HomeDE", "DE"},
        {1, 1.0, 10, 1, 1, 0, "Other_", "EN", "Products", "Default\\Start_EN.htm", "HomeEN", "en"},
        {0, kSingle11, 20, 0, 0, 1, "CustData_", "DE", "Klassen & Typen", QVariant(), QVariant(), "DE"},
    };
    for (const QVariantList& lRow : lTypeRows) EXPECT_TRUE(lDB->SQLExecute(lTypes, lRow));

    const QString lNodes = QStringLiteral("INSERT INTO TNodes VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Sort order and insertion order differ: B (10) belongs before A (20), and C ties with B. B
    // links to A in its own tree, while C links to a node X that has no row. The single 1.1 widens
    // to about 1.1000000238, so K-3 with the double 1.1 does not compare equal to it.
    const QVariantList lNodeRows[] = {
        {1, 1.0, "R", 0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {1, 1.0, "A", 20, "R", 0, 0.0, QVariant(), 7},
        {1, 1.0, "B", 10, "R", 1, 1.0, "A", QVariant()},
        {1, 1.0, "C", 10, "R", 0, kSingle11, "X", QVariant()},  // no names
        {1, 1.0, "D", 30, "R", 0, 0.0, QVariant(), QVariant()},
        {0, kSingle11, "K-1", 0, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {0, kSingle11, "K-2", 0, "K-1", QVariant(), QVariant(), QVariant(), QVariant()},
        // Stored as the double 1.1: not the single the tree type holds.
        {0, 1.1, "K-3", 0, "K-1", QVariant(), QVariant(), QVariant(), QVariant()},
    };
    for (const QVariantList& lRow : lNodeRows) EXPECT_TRUE(lDB->SQLExecute(lNodes, lRow));

    const QString lNames = QStringLiteral("INSERT INTO TNames VALUES (?, ?, ?, ?, ?)");
    // Gaps are part of the data: B and D have no English name, and Z has a name but no node.
    const QVariantList lNameRows[] = {
        {1, 1.0, "R", "Katalog", "DE"},    {1, 1.0, "R", "Catalogue", "EN"}, {1, 1.0, "A", "Schütze", "DE"},
        {1, 1.0, "A", "Contactors", "EN"}, {1, 1.0, "B", "Zubehör", "DE"},   {1, 1.0, "D", "Nur deutsch", "DE"},
        {1, 1.0, "Z", "ohne Knoten", "DE"}, {0, kSingle11, "K-1", "Klassen", "DE"},
        {0, kSingle11, "K-2", "Klasse 2", "DE"},
    };
    for (const QVariantList& lRow : lNameRows) EXPECT_TRUE(lDB->SQLExecute(lNames, lRow));

    const QString lCenters = QStringLiteral("INSERT INTO TCenters VALUES (?, ?, ?, ?, ?, ?)");
    // The last row has a version that no tree type has, so a reader that ignores the version would
    // pick it up.
    const QVariantList lCenterRows[] = {
        {1, 1.0, "A", "N_A.jpg", "Schaltgeräte", "DE"},
        {1, 1.0, "A", "N_A.jpg", "Switching devices", "EN"},
        {1, 2.0, "A", "N_A.jpg", "other version", "DE"},
    };
    for (const QVariantList& lRow : lCenterRows) EXPECT_TRUE(lDB->SQLExecute(lCenters, lRow));
    // Runs before the commit, so its changes are stored together with the rows. A failing
    // statement is printed with the failure.
    if (!pAfter.isEmpty()) {
      EXPECT_TRUE(lDB->SQLExecute(pAfter)) << pAfter.toStdString();
    }
    EXPECT_TRUE(lDB->TransactionCommit());
    lDB->CloseDatabase();
    return lPath;
  }

  // The result is never null: a failed Init marks the test as failed, but the backend is still
  // returned.
  std::unique_ptr<tDBBackend> OpenBackend(const QString& pMaster) {
    auto lBackend = std::make_unique<tDBBackend>();
    EXPECT_TRUE(lBackend->Init(pMaster, dtADOACC, QString()));
    return lBackend;
  }

  // Deletes the directory with its files when the fixture is destroyed, which is after the local
  // backends of the test body are gone.
  QTemporaryDir vDir;
};
