/*
 * Writes a catalogue file with chosen edge cases and opens a backend on it. A test calls
 * MakeCatalog first, which creates the tables, inserts the rows, closes the file and returns its
 * path, and then passes that path to OpenBackend. The node rows come from one static list, so the
 * catalogues with and without descriptions hold the same data otherwise. The tests expect exact
 * counts, orders and texts from these rows, so a changed row needs a look at those expectations.
 */
#pragma once
// A small catalogue database with the node data tables, registered in its
// TableDefinitions so that the backend maps the logical names.
#include <QStringList>
#include <memory>

#include "DBTestSupport.h"
#include "foundation/db/DBBackend.h"

class tNodeDataDBTest : public tDBTest {
 protected:
  // The three tables under physical names of their own; pWithDescription and
  // pWithFilterTable leave out the column DataLinkDescription and the table
  // TreeFilter_Header.
  QString MakeCatalog(const QString& pName, bool pWithDescription = true, bool pWithFilterTable = true) {
    QString lCaptions;
    // Gives Caption01 to Caption32, with the number padded to two digits. Each piece starts with a
    // comma because the text is appended after the LangISO column.
    for (int i = 1; i <= 32; ++i)
      lCaptions += QStringLiteral(", Caption%1 TEXT").arg(i, 2, 10, QLatin1Char('0'));
    // Each logical name is registered with its physical table, for example Tree_NodeData with
    // NDData. The column Order is quoted because the word is an SQL keyword. The English PIC row
    // differs from the German one in order and content type, which lets tests see which row wins.
    QString lSQL = QStringLiteral(
        "CREATE TABLE TableDefinitions (OrigTableName TEXT, sCount INTEGER, PhysTableName TEXT, "
        "PhysTableDBPath TEXT, DBType INTEGER, LinkToMainDB INTEGER NOT NULL DEFAULT 0, DataKeys TEXT);"
        "INSERT INTO TableDefinitions VALUES ('Tree_NodeDataPageDefinition', 1, 'NDPageDef', NULL, NULL, 0, "
        "NULL);"
        "INSERT INTO TableDefinitions VALUES ('Tree_NodeData', 1, 'NDData', NULL, NULL, 0, NULL);"
        "CREATE TABLE NDPageDef (ID TEXT COLLATE NOCASEU, LangISO TEXT COLLATE NOCASEU, Text TEXT, "
        "\"Order\" INTEGER, ContentType INTEGER);"
        "INSERT INTO NDPageDef VALUES ('PIC', 'DE', '&Bilder', 10, 0);"
        "INSERT INTO NDPageDef VALUES ('PIC', 'EN', '&Pictures', 99, 5);"
        "INSERT INTO NDPageDef VALUES ('INFO', 'DE', 'Info', 20, 0);"
        "INSERT INTO NDPageDef VALUES ('ORDER', 'DE', 'Bestell&daten', 30, 1);"
        "INSERT INTO NDPageDef VALUES ('ACC', 'DE', 'Zubehör', 40, 2);");
    lSQL += QStringLiteral(
                "CREATE TABLE NDData (TreeType INTEGER, Version REAL, NodeID TEXT COLLATE NOCASEU, "
                "DataPage TEXT COLLATE NOCASEU, LangISO TEXT COLLATE NOCASEU, DataType TEXT, "
                "DataLink TEXT, ") +
            (pWithDescription ? QStringLiteral("DataLinkDescription TEXT, ") : QString()) +
            QStringLiteral("DataOrder INTEGER);");
    // The registration and the table come together; without the flag the backend does not know the
    // logical name either.
    if (pWithFilterTable)
      lSQL +=
          QStringLiteral(
              "INSERT INTO TableDefinitions VALUES ('TreeFilter_Header', 1, 'NDFilter', NULL, NULL, 0, NULL);"
              "CREATE TABLE NDFilter (TreeType INTEGER, Version REAL, NodeID TEXT COLLATE NOCASEU, "
              "LangISO TEXT COLLATE NOCASEU") +
          lCaptions + QStringLiteral(");");
    auto lDB = NewDB(pName, lSQL);
    // Column list, placeholders and bound values must agree in number and order: nine with the
    // description, eight without.
    const QString lColumns = pWithDescription
                                 ? QStringLiteral(
                                       "TreeType, Version, NodeID, DataPage, LangISO, DataType, DataLink, "
                                       "DataLinkDescription, DataOrder")
                                 : QStringLiteral(
                                       "TreeType, Version, NodeID, DataPage, LangISO, DataType, DataLink, "
                                       "DataOrder");
    const QString lInsert = QStringLiteral("INSERT INTO NDData (") + lColumns + QStringLiteral(") VALUES (") +
                            (pWithDescription ? QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                              : QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const tRow& r : NodeRows()) {
      QVariantList lValues{r.vType, r.vVersion, r.vNode, r.vPage, r.vLang, r.vDataType, r.vLink};
      // Goes between link and order, the place the column has in the list above.
      if (pWithDescription) lValues << r.vDescription;
      lValues << r.vOrder;
      EXPECT_TRUE(lDB->SQLExecute(lInsert, lValues));
    }
    if (pWithFilterTable) {
      // The first row has a gap at Caption03 with text behind it. Falsch belongs to version 2.0
      // and would show up if the version were ignored. The N3 row fills only the last caption, so
      // its first one is empty.
      EXPECT_TRUE(lDB->SQLExecute(
          QStringLiteral("INSERT INTO NDFilter (TreeType, Version, NodeID, LangISO, Caption01, Caption02, "
                         "Caption03, Caption04) "
                         "VALUES (1, 1.0, 'N1', 'DE', 'Spannung', 'Strom', NULL, 'hinter der Lücke');"
                         "INSERT INTO NDFilter (TreeType, Version, NodeID, LangISO, Caption01) VALUES (1, "
                         "1.0, 'N1', 'en', 'Voltage');"
                         "INSERT INTO NDFilter (TreeType, Version, NodeID, LangISO, Caption01) VALUES (1, "
                         "2.0, 'N1', 'DE', 'Falsch');"
                         "INSERT INTO NDFilter (TreeType, Version, NodeID, LangISO, Caption32) VALUES (1, "
                         "1.1, 'N3', 'DE', 'Nur 32');")));
    }
    // Closed before the path is returned, so that the backend opens a finished file.
    lDB->CloseDatabase();
    return Path(pName);
  }

  std::unique_ptr<tDBBackend> OpenBackend(const QString& pMaster) {
    auto lBackend = std::make_unique<tDBBackend>();
    // An EXPECT, because ASSERT macros cannot stand in a function that returns a value. After a
    // failure the caller still gets the backend, and the test goes on.
    EXPECT_TRUE(lBackend->Init(pMaster, dtADOACC, QString()));
    return lBackend;
  }

 private:
  // The rows below are written as plain value lists, so the order of these fields must match them.
  struct tRow {
    int vType;
    // A double, while the tests pass a float version: 1.1f widened to double is about 1.10000002,
    // not 1.1, so the N3 row is found only if the lookup allows for the difference.
    double vVersion;
    QString vNode;
    QString vPage;
    QString vLang;
    QString vDataType;
    QString vLink;
    QVariant vDescription;
    int vOrder;
  };

  // Under N1 the sort orders 100 and 11 stand in this sequence, and languages and page ids vary in
  // case, so that ordering and case rules can be seen.
  static std::vector<tRow> NodeRows() {
    return {
        {1, 1.0, "N1", "*", "DE", "JPG", "n1.jpg", {}, 0},
        {1, 1.0, "N1", "*", "DE", "JPG", "n1b.jpg", {}, 1},
        {1, 1.0, "N1", "INFO", "de", "HTM", "i_de.htm", QStringLiteral("Info deutsch"), 5},
        {1, 1.0, "N1", "info", "EN", "HTM", "i_en.htm", {}, 6},
        {1, 1.0, "N1", "PIC", "DE", "JPG", "p100.jpg", {}, 100},
        {1, 1.0, "N1", "PIC", "DE", "JPG", "p11.jpg", {}, 11},
        {1, 1.0, "N1", "ORDER", "DE", "*", "*", {}, 50},
        {1, 1.0, "N1", "ACC", "DE", "*", "PartNoGroup = 'AUX'", {}, 60},
        {1, 1.0, "N1", "NOPE", "DE", "HTM", "unknown.htm", {}, 70},
        // Other keys: another node, version and tree type.
        {1, 1.0, "N2", "ORDER", "DE", "*", "*", {}, 1},
        {1, 2.0, "N1", "INFO", "DE", "HTM", "v2.htm", {}, 1},
        {2, 1.0, "N1", "INFO", "DE", "HTM", "t2.htm", {}, 1},
        {1, 1.1, "N3", "ORDER", "DE", "*", "*", {}, 1},
    };
  }
};
