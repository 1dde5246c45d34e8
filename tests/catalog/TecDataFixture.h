#pragma once
// A catalogue with both tech-data filter tables under physical names of
// their own. Node N1 (tree 0, version 1.0) has three filters: current
// (keys "010", "016", "020"), poles ("001" … "003") and a single value
// ("IP"); one row has an empty key, one is English, one belongs to N2.
// Node N33 has 33 captions; version 1.1 of N1 one caption.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "CatalogTestDB.h"
#include "catalog/filter/TecDataFilter.h"
#include "foundation/db/DBBackend.h"

// A catalogue with both filter tables under physical names of their own.
class TecDataCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const QString lPath = dir.filePath("Catalog.mdb");
    auto lDB = catalogtest::NewCatalogDB(lPath, {{"TreeFilter_Header", "TFH"}, {"Treefilter_Data", "TFD"}});
    QString lHeader = "CREATE TABLE TFH (TreeType INTEGER, Version REAL, NodeID TEXT, LangISO TEXT";
    for (int i = 1; i <= 33; ++i)
      lHeader += QStringLiteral(", Caption%1 TEXT").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(lDB->SQLExecute(lHeader + ")"));
    QString lData =
        "CREATE TABLE TFD (TreeType INTEGER, Version REAL, NodeID TEXT, LangISO TEXT, PartNo TEXT";
    for (int i = 1; i <= 3; ++i)
      lData += QStringLiteral(", Key%1 TEXT, Caption%1 TEXT").arg(i, 2, 10, QLatin1Char('0'));
    ASSERT_TRUE(lDB->SQLExecute(lData + ")"));
    const QString lHeaderRow =
        "INSERT INTO TFH (TreeType, Version, NodeID, LangISO, Caption01, Caption02, Caption03, "
        "Caption04, Caption05) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    ASSERT_TRUE(lDB->SQLExecute(
        lHeaderRow, {0, 1.0, "N1", "DE", "Bemessungsstrom", "Polzahl", "Schutzart", "", "nach dem Ende"}));
    ASSERT_TRUE(lDB->SQLExecute(lHeaderRow, {0, double(1.1f), "N1", "DE", "andere Version", "", "", "", ""}));
    QString lAll = "INSERT INTO TFH (TreeType, Version, NodeID, LangISO";
    QString lMarks = "VALUES (0, 1.0, 'N33', 'DE'";
    for (int i = 1; i <= 33; ++i) {
      lAll += QStringLiteral(", Caption%1").arg(i, 2, 10, QLatin1Char('0'));
      lMarks += QStringLiteral(", 'Titel %1'").arg(i);
    }
    ASSERT_TRUE(lDB->SQLExecute(lAll + ") " + lMarks + ")"));
    const QString lDataRow = "INSERT INTO TFD VALUES (0, 1.0, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    const QVariantList lRows[] = {
        {"N1", "DE", "P1", "016", "16 A", "001", "1-polig", "IP", "IP67"},
        {"N1", "DE", "P2", "010", "10 A", "002", "2-polig", "IP", "IP67"},
        {"N1", "DE", "P3", "016", "16 A", "002", "2-polig", "IP", "IP67"},
        {"N1", "DE", "P4", "020", " 20 A ", "003", "3-polig", "IP", "IP67"},
        {"N1", "DE", "P5", "", "ohne Schlüssel", "003", "3-polig", "IP", "IP67"},
        {"N1", "EN", "P1", "016", "16 A en", "001", "1-pole", "IP", "IP67"},
        {"N2", "DE", "P9", "099", "99 A", "001", "1-polig", "IP", "IP67"},
    };
    for (const QVariantList& lRow : lRows) ASSERT_TRUE(lDB->SQLExecute(lDataRow, lRow));
    ASSERT_TRUE(lDB->TransactionCommit());
    lDB->CloseDatabase();
    ASSERT_TRUE(backend.Init(lPath, dtADOACC, QString()));
  }

  static TTecDataFilterNode Node(const char* pID, float pVersion = 1.0f, const char* pLang = "DE") {
    return {0, pVersion, QString::fromLatin1(pID), QString::fromLatin1(pLang)};
  }

  QTemporaryDir dir;
  tDBBackend backend;
};
