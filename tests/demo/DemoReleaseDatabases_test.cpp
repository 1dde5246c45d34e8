// The release databases: table definitions that the backend can load, the
// price table split over both files, the header, articles, trees and node
// data as their readers take them.
#include "demo/DemoReleaseDatabases.h"

#include <QSet>
#include <tuple>

#include "DemoTestSupport.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoContent.h"
#include "demo/DemoExportCases.h"
#include "demo/DemoOptionKeys.h"

using namespace demotest;

namespace {

// The release consists of two files, and a logical table may have parts in both. The tests open
// the one whose tables they check, or both where the parts have to fit together.
QString catalogFile() { return installation().releaseDB(QString::fromLatin1(kDemoCatalogDB)); }
QString articlesFile() { return installation().releaseDB(QString::fromLatin1(kDemoArticlesDB)); }

// The generator's own model of the articles, built once on the first call and kept until the
// program ends. The tests compute expected counts from it, so it must use the same article number
// as the installation they read, here the default of TDemoOptions.
const TDemoCatalog& catalog() {
  static const TDemoCatalog sCatalog(TDemoOptions().articles);
  return sCatalog;
}

}  // namespace

TEST(DemoReleaseDatabases, TableDefinitionsPointToTablesThatExist) {
  // Loaded as the backend does it: each file's own rows, by logical name and
  // count; a pair seen before would stop the loading of that file.
  QSet<QString> tSeen;
  // tSeen is kept across both files, so a name and number used in the catalogue file may not come
  // back in the articles file.
  for (const QString& tFile : {catalogFile(), articlesFile()}) {
    TSqlite tDB(tFile);
    ASSERT_TRUE(tDB.isOpen());
    const QStringList tTables = tDB.tables();
    const auto tRows =
        tDB.rows(QStringLiteral("SELECT OrigTableName, sCount, PhysTableName, PhysTableDBPath, DBType FROM "
                                "TableDefinitions ORDER BY OrigTableName, sCount"));
    // Without rows the loop below would check nothing, and the file would seem to be in order.
    ASSERT_FALSE(tRows.isEmpty());
    for (const QStringList& tRow : tRows) {
      EXPECT_TRUE(tRow[3].isEmpty());  // the table lies in this very file
      // The physical name is looked up exactly as written, so a registration that differs from its
      // table only in case fails.
      EXPECT_TRUE(tTables.contains(tRow[2])) << tRow[2].toStdString();
      EXPECT_GE(tRow[1].toInt(), 1);
      // The logical name goes into the key in capitals, so two spellings of one name collide:
      // "data_articleprices" with part 1 becomes "DATA_ARTICLEPRICES#1".
      const QString tPair = tRow[0].toUpper() + QLatin1Char('#') + tRow[1];
      EXPECT_FALSE(tSeen.contains(tPair)) << tPair.toStdString();
      tSeen << tPair;
    }
    // Every table is registered but the definitions and the second header.
    EXPECT_EQ(tRows.size() + 1 + (tFile == articlesFile() ? 1 : 0), tTables.size());
  }
  // The logical names listed here must each have a part 1 in one of the two files; which file it
  // is does not matter.
  for (const char* tLogical :
       {"Header", "Data_ArticleData", "Data_ArticleTexts", "Data_ArticleImageLinks", "Tree_Types",
        "Tree_Nodes", "Tree_Names", "Tree_NodeData", "TreeFilter_Header", "XDS_KTAB", "XDS_ETAB", "Init_MTab",
        "OldData_ArticleData", "Data_ArticleSuccessors"})
    EXPECT_TRUE(tSeen.contains(QString::fromLatin1(tLogical).toUpper() + QStringLiteral("#1"))) << tLogical;
}

TEST(DemoReleaseDatabases, PriceTableSplitOverBothDatabases) {
  TSqlite tCatalog(catalogFile());
  TSqlite tArticles(articlesFile());
  const QString tQuery = QStringLiteral(
      "SELECT sCount, PhysTableName FROM TableDefinitions WHERE OrigTableName = 'data_articleprices'");
  const auto tPart1 = tCatalog.rows(tQuery);
  const auto tPart2 = tArticles.rows(tQuery);
  // Exactly one part per file. The checks below index the first row, so they cannot go on without
  // it.
  ASSERT_EQ(tPart1.size(), 1);
  ASSERT_EQ(tPart2.size(), 1);
  // The part number decides how the halves fit together: part 1 lies in the catalogue file and
  // part 2 in the articles file. Equal numbers would be a pair seen before.
  EXPECT_EQ(tPart1[0][0], QStringLiteral("1"));
  EXPECT_EQ(tPart2[0][0], QStringLiteral("2"));

  // The expected row counts come from the model: part 1 holds one row per quantity scale of the
  // list price, part 2 one row per article that has an LP1. An article with three scales and an
  // lp1 of 0 adds 3 to the first sum and nothing to the second.
  long long tScales = 0;
  long long tLP1 = 0;
  for (int i = 0; i < catalog().articleCount(); ++i) {
    const TDemoArticle a = catalog().article(i, false);
    tScales += qint64(a.listPrice.size());
    tLP1 += a.lp1 > 0;
  }
  // The case articles ("8KV…", "8KX…") add rows of their own.
  const QString tFamilyRows =
      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PartNo NOT LIKE '8KV%' AND PartNo NOT LIKE '8KX%'");
  // The physical table name comes from the definitions and is put in with arg(), because SQL can
  // bind values but not table names.
  EXPECT_EQ(tCatalog.value(tFamilyRows.arg(tPart1[0][1])).toLongLong(), tScales);
  EXPECT_EQ(tArticles.value(tFamilyRows.arg(tPart2[0][1])).toLongLong(), tLP1);
  EXPECT_GT(tLP1, 0);
  // With a single scale for each article the sum would equal the article count, so only a greater
  // sum proves that scales with several steps occur.
  EXPECT_GT(tScales, catalog().articleCount());  // some articles have quantity scales

  // One article's prices come from both parts.
  const QString tPartNo = catalog().article(0, false).partNo;
  EXPECT_EQ(tCatalog.value(QStringLiteral("SELECT PriceType FROM %1 WHERE PartNo = ?1").arg(tPart1[0][1]),
                           {tPartNo}),
            QStringLiteral("LP2"));
  EXPECT_EQ(tArticles.value(QStringLiteral("SELECT PriceType FROM %1 WHERE PartNo = ?1").arg(tPart2[0][1]),
                            {tPartNo}),
            QStringLiteral("LP1"));
  // Counts the rows that break the rule, so 0 is the good result. Only the "8KV" articles are
  // exempt here; the "8KX" ones, left out of the counts above, must also be priced in EUR and
  // unencrypted.
  EXPECT_EQ(tCatalog.value(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (PCurrency <> 'EUR' OR Encrypted <> 0) AND "
                               "PartNo NOT LIKE '8KV%'")
                    .arg(tPart1[0][1])),
            QStringLiteral("0"));
}

TEST(DemoReleaseDatabases, HeaderReadAsTheReadersDo) {
  // The newest catalogue version comes first, and the readers' view depends on that first row.
  // Both files are asked with the same text so that their rows can be compared column by column.
  const QString tQuery = QStringLiteral(
      "SELECT CatalogID, CatalogVersion, BaseCurrency, DataVersion, ValidFrom, ValidTo FROM Header ORDER BY "
      "CatalogVersion DESC");
  const auto tCatalog = TSqlite(catalogFile()).rows(tQuery);
  const auto tArticles = TSqlite(articlesFile()).rows(tQuery);
  // The catalogue file holds a second, older or equal header row, so a reader that does not sort
  // may pick the wrong one.
  ASSERT_EQ(tCatalog.size(), 2);
  EXPECT_EQ(tCatalog[0][0], QString::fromLatin1(kDemoRelease));
  EXPECT_DOUBLE_EQ(tCatalog[0][1].toDouble(), 25.1);
  EXPECT_EQ(tCatalog[0][2], QStringLiteral("EUR"));
  // Columns 3 to 5 are DataVersion, ValidFrom and ValidTo, stored as ISO text. An empty or
  // differently written date gives an invalid QDate.
  for (int c = 3; c <= 5; ++c) EXPECT_TRUE(QDate::fromString(tCatalog[0][c], Qt::ISODate).isValid());
  // The local-copy check compares the first rows of both files.
  ASSERT_FALSE(tArticles.isEmpty());
  // Compares all six columns as text, so a different validity date alone is enough to make the two
  // files look like different releases.
  EXPECT_EQ(tArticles[0], tCatalog[0]);
}

TEST(DemoReleaseDatabases, ArticlesWithTextsPricesAndKnownNumbers) {
  TSqlite tDB(catalogFile());
  // The model counts only the family articles; the case articles are written in addition and must
  // be added wherever a whole table is counted.
  const int tArticles = catalog().articleCount() + DemoCaseArticleCount();
  EXPECT_EQ(tDB.count(QStringLiteral("Data_ArticleData")), tArticles);
  EXPECT_EQ(tDB.count(QStringLiteral("Data_ArticleTexts")), 2LL * tArticles);
  // The total above would still be right if one article had three texts and another only one. This
  // counts the texts article by article and expects no exception.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM Data_ArticleData a WHERE (SELECT COUNT(*) FROM "
                                     "Data_ArticleTexts t WHERE t.PartNo = a.PartNo) <> 2")),
            QStringLiteral("0"));

  struct TCase {
    const char* partNo;
    const char* de;
    const char* en;
  };
  // Fixed samples from three families with their full texts in both languages. They include
  // umlauts, so they also show that the texts survive the way into the database and back as UTF-8.
  const TCase kCases[] = {
      {"3QC5015-1JE51",
       "Leistungsschütz 3 kW (AC-3, 400 V), Spule 24 V DC, 1 S, Baugröße 1, Schraubanschluss",
       "Power contactor 3 kW (AC-3, 400 V), coil 24 V DC, 1 NO, size 1, screw terminal"},
      {"5QL3126-7", "Leitungsschutzschalter 1-polig, Charakteristik B, 16 A, Schaltvermögen 6 kA",
       "Miniature circuit breaker 1-pole, characteristic B, 16 A, breaking capacity 6 kA"},
      {"6QP3 414-2KQ60-0YC0", "Kompaktsteuerung CPU Q14, 24 V DC, Transistorausgänge, Arbeitsspeicher 128 KB",
       "Compact controller CPU Q14, 24 V DC, transistor outputs, work memory 128 KB"},
  };
  for (const TCase& tCase : kCases) {
    // Key texts compare without regard to case.
    const QString tLower = QString::fromLatin1(tCase.partNo).toLower();
    EXPECT_EQ(
        tDB.value(QStringLiteral(
                      "SELECT DescriptionShort FROM Data_ArticleTexts WHERE PartNo = ?1 AND LangISO = 'de'"),
                  {tLower}),
        QString::fromUtf8(tCase.de));
    EXPECT_EQ(
        tDB.value(QStringLiteral(
                      "SELECT DescriptionShort FROM Data_ArticleTexts WHERE PartNo = ?1 AND LangISO = 'EN'"),
                  {tLower}),
        QString::fromUtf8(tCase.en));
    EXPECT_EQ(
        tDB.value(QStringLiteral("SELECT COUNT(*) FROM Data_ArticlePrices1 WHERE PartNo = ?1"), {tLower})
                .toInt() > 0,
        true);
  }

  // EANs are unique and carry their check digit; picture links resolve.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(DISTINCT EAN) FROM Data_ArticleData")).toLongLong(),
            catalog().articleCount() + DemoCaseArticleCount());
  // A sample of every seventh row. The last digit must equal the one computed from the first
  // twelve, which by the EAN-13 scheme weigh 1 and 3 in turn.
  for (const QStringList& tRow :
       tDB.rows(QStringLiteral("SELECT EAN FROM Data_ArticleData WHERE rowid % 7 = 0")))
    EXPECT_EQ(tRow[0].right(1).toInt(), DemoEanCheckDigit(tRow[0].left(12))) << tRow[0].toStdString();
  // The outer join leaves i.PKey NULL where a link leads nowhere. Articles without a picture have
  // a NULL ImageLink and are allowed.
  EXPECT_EQ(
      tDB.value(QStringLiteral("SELECT COUNT(*) FROM Data_ArticleData a LEFT JOIN Data_ArticleImageLinks i "
                               "ON a.ImageLink = i.PKey WHERE a.ImageLink IS NOT NULL AND i.PKey IS NULL")),
      QStringLiteral("0"));
  // Pictures must begin with the bytes FF D8, the start of a JPEG stream, and ImageSize must agree
  // with the stored length, so that a reader relying on it gets the whole picture.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM Data_ArticleImageLinks WHERE hex(substr(Image, 1, "
                                     "2)) <> 'FFD8' OR ImageSize <> length(Image)")),
            QStringLiteral("0"));
}

TEST(DemoReleaseDatabases, DiscontinuedArticlesAndSuccessors) {
  TSqlite tArticles(articlesFile());
  TSqlite tCatalog(catalogFile());
  // As with the current articles, the cases add discontinued ones of their own to those of the
  // model.
  const int tOld = catalog().oldArticleCount() + kDemoCaseOldArticleCount;
  EXPECT_EQ(tArticles.count(QStringLiteral("OldData_ArticleData")), tOld);
  EXPECT_EQ(tArticles.count(QStringLiteral("OldData_ArticleTexts")), 2LL * tOld);
  // Holds the current numbers from the catalogue file, since the discontinued ones lie in the
  // other file and a join across both is not possible over one connection to either.
  QSet<QString> tCurrent;
  for (const QStringList& tRow : tCatalog.rows(QStringLiteral("SELECT PartNo FROM Data_ArticleData")))
    tCurrent << tRow[0];
  for (const QStringList& tRow : tArticles.rows(QStringLiteral("SELECT PartNo FROM OldData_ArticleData")))
    EXPECT_FALSE(tCurrent.contains(tRow[0])) << tRow[0].toStdString();
  const auto tSuccessors = tArticles.rows(
      QStringLiteral("SELECT PartNo, PartNoSuccessorType, PartNoSuccessor FROM Data_ArticleSuccessors"));
  // As many successor rows as discontinued articles. Each must have type 0 and name a current
  // article, so following a successor never ends at another discontinued number.
  EXPECT_EQ(tSuccessors.size(), tOld);
  for (const QStringList& tRow : tSuccessors) {
    EXPECT_EQ(tRow[1], QStringLiteral("0"));
    EXPECT_TRUE(tCurrent.contains(tRow[2])) << tRow[2].toStdString();
  }
}

// The trees as the catalogue numbers them, each with one root; the product
// tree carries the cases the tree loader must handle.
TEST(DemoReleaseDatabases, TreesHaveOneRootAndConnectedNodes) {
  TSqlite tDB(catalogFile());
  // Per tree its roots, and the nodes whose parent is missing.
  const auto tTypes = tDB.rows(
      QStringLiteral(
          "SELECT TreeType, Version, DataTablePrefix, CanOrder, CustomerArticles, Title, "
          "(SELECT COUNT(*) FROM Tree_Nodes n WHERE n.TreeType = t.TreeType AND n.Version = t.Version AND "
          "n.ParentID IS NULL), "
          "(SELECT COUNT(*) FROM Tree_Nodes n WHERE n.TreeType = t.TreeType AND n.Version = t.Version AND "
          "n.ParentID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Tree_Nodes p WHERE p.TreeType = n.TreeType "
          "AND "
          "p.Version = n.Version AND p.NodeID = n.ParentID)), "
          "Version = ?1 FROM Tree_Types t WHERE LangISO = 'DE' ORDER BY SortOrder"),
      {QString::number(double(kDemoClassificationVersion), 'g', 17)});
  // One row per tree, as only the German titles are selected. After the six columns of Tree_Types
  // come the number of roots, the number of nodes whose parent is missing, and a flag that is 1
  // where the version equals the bound classification version.
  ASSERT_EQ(tTypes.size(), 5);
  // The product tree has one orphan.
  EXPECT_EQ(tTypes[0], (QStringList{"0", "1.0", "Data_", "1", "0", "Produktkatalog", "1", "1", "0"}));
  EXPECT_EQ(tTypes[1], (QStringList{"1", "1.0", "Data_", "1", "0", "Anwendungen & Branchen", "1", "0", "0"}));
  // mid(2) skips the tree type and the version. The version is a single widened to double, whose
  // text shows its rounding error, so SQL compares it with the 17-digit value and the last column
  // must be 1.
  EXPECT_EQ(tTypes[2].mid(2), (QStringList{"Data_", "1", "0", "Klassifikation", "1", "0", "1"}))
      << "the version is the single a converted release holds";
  // The customer and discontinued trees share tree type 0 with the product tree and differ from it
  // in version. A query by TreeType alone would mix all three.
  EXPECT_EQ(tTypes[3], (QStringList{"0", "2.0", "CustData_", "1", "1", "Kundenartikel", "1", "0", "0"}));
  EXPECT_EQ(tTypes[4], (QStringList{"0", "3.0", "OldData_", "0", "0", "Auslaufprodukte", "1", "0", "0"}));
  // Five trees with a title row in each of two languages.
  EXPECT_EQ(tDB.count(QStringLiteral("Tree_Types")), 10);
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT ParentID FROM Tree_Nodes WHERE NodeID = '0010199010'")),
            QStringLiteral("0010199000"));
  // Two siblings of equal sort order, links inside the tree and into it.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM Tree_Nodes WHERE ParentID = '0010106000' AND "
                                     "SortOrder = 10")),
            QStringLiteral("2"));
  // These are the only links in all the trees: one between two nodes of the product tree, and one
  // from the applications tree to the root of the product tree.
  EXPECT_EQ(tDB.rows(QStringLiteral("SELECT TreeType, NodeID, LinkTreeType, LinkVersion, LinkNodeID FROM "
                                    "Tree_Nodes WHERE LinkNodeID IS NOT NULL ORDER BY TreeType")),
            (QList<QStringList>{{"0", "0010101040", "0", "1.0", "0010101030"},
                                {"1", "0020005000", "0", "1.0", QString::fromLatin1(kDemoProductRoot)}}));
  // Every node has a German name; one has no English one.
  EXPECT_EQ(tDB.count(QStringLiteral("Tree_Names")), 2 * tDB.count(QStringLiteral("Tree_Nodes")) - 1);
  // This is the node behind the "- 1" above: it has a single name row where the others have two,
  // so readers must cope with a missing translation.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM Tree_Names WHERE NodeID = '0010106040'")),
            QStringLiteral("1"));
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT Title FROM Tree_Names WHERE TreeType = 0 AND Version = 1.0 AND "
                                     "NodeID = '0010101010' AND LangISO = 'DE'")),
            QStringLiteral("Schütze"));
  // More than ten nodes of the classification tree have a hyphen in their ID, so code may not
  // assume that node IDs are digits only.
  EXPECT_GT(
      tDB.value(QStringLiteral("SELECT COUNT(*) FROM Tree_Nodes WHERE TreeType = 2 AND NodeID LIKE '%-%'"))
          .toInt(),
      10);
}

// The article grid fills the tree conditions' placeholders; the nodes'
// order data pages find every article that way.
TEST(DemoReleaseDatabases, ReferencesResolveThroughTheTreeConditions) {
  TSqlite tDB(catalogFile());
  // The condition is a template stored with the tree, and the reference table below comes from the
  // same row. Both are needed to build the query.
  const QString tCondition = tDB.value(QStringLiteral(
      "SELECT ReferenceKeyToTree FROM Tree_Types WHERE TreeType = 0 AND Version = 1.0 AND LangISO = 'DE'"));
  const QString tRef = tDB.value(QStringLiteral(
      "SELECT ReferenceTable FROM Tree_Types WHERE TreeType = 0 AND Version = 1.0 AND LangISO = 'DE'"));
  for (const char* tPlaceholder : {"[ReferenceTable]", "[TreeType]", "[Version]", "[NodeID]", "[DataPage]"})
    EXPECT_TRUE(tCondition.contains(QLatin1String(tPlaceholder))) << tPlaceholder;
  // The leaves are the nodes with an 'F' page. DISTINCT is needed because a node can have several
  // rows here, for instance one per language, and would otherwise be counted more than once.
  const auto tLeaves = tDB.rows(QStringLiteral(
      "SELECT DISTINCT NodeID FROM Tree_NodeData WHERE TreeType = 0 AND Version = 1.0 AND DataPage = 'F'"));
  ASSERT_GE(tLeaves.size(), qsizetype(catalog().families().size()));
  long long tTotal = 0;
  for (const QStringList& tLeaf : tLeaves) {
    // replace() changes the string it is called on, so each leaf starts from a fresh copy of the
    // condition. The version goes in as "1.000", which must find the rows stored as 1.0 and so
    // requires a comparison by number.
    const QString tWhere = QString(tCondition)
                               .replace(QStringLiteral("[ReferenceTable]"), tRef)
                               .replace(QStringLiteral("[TreeType]"), QStringLiteral("0"))
                               .replace(QStringLiteral("[Version]"), QStringLiteral("1.000"))
                               .replace(QStringLiteral("[NodeID]"), tLeaf[0])
                               .replace(QStringLiteral("[DataPage]"), QStringLiteral("F"));
    // The two-argument arg() fills both places in one pass, so a percent sign inside the condition
    // is not taken for another placeholder.
    const long long tCount =
        tDB.value(
               QStringLiteral(
                   "SELECT COUNT(*) FROM Data_ArticleData A INNER JOIN %1 ON A.PartNo = %1.PartNo WHERE %2")
                   .arg(tRef, tWhere))
            .toLongLong();
    // A leaf that finds nothing would open an empty article grid. The sum over the leaves is
    // compared with the article count afterwards, which alone would not show an empty leaf.
    EXPECT_GT(tCount, 0) << tLeaf[0].toStdString();
    tTotal += tCount;
  }
  // Every article once, the first contactor also on a second leaf.
  EXPECT_EQ(tTotal, catalog().articleCount() + 1);
  // The product tree's references name current articles; those of the
  // discontinued tree discontinued ones.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM %1 r LEFT JOIN Data_ArticleData a ON a.PartNo = "
                                     "r.PartNo WHERE r.Version = 1.0 AND a.PartNo IS NULL")
                          .arg(tRef)),
            QStringLiteral("0"));
  // Counts only the model's discontinued articles: the case ones are in OldData_ArticleData but
  // have no reference in this tree.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Version = 3.0").arg(tRef)).toLongLong(),
            catalog().oldArticleCount());
  // The classification tree's references carry its version as a single.
  EXPECT_GT(tDB.value(QStringLiteral("SELECT COUNT(*) FROM Data_ArticleClassification WHERE Type = 2 AND "
                                     "Version = ?1"),
                      {QString::number(double(kDemoClassificationVersion), 'g', 17)})
                .toInt(),
            0);
}

TEST(DemoReleaseDatabases, NodeDataPagesAndFilters) {
  TSqlite tDB(catalogFile());
  // A page used by a node needs a definition in the same language, so a page defined only in
  // German fails for an English row. The page '*' is exempt.
  EXPECT_EQ(
      tDB.value(QStringLiteral(
          "SELECT COUNT(*) FROM Tree_NodeData d WHERE d.DataPage <> '*' AND NOT EXISTS "
          "(SELECT 1 FROM Tree_NodeDataPageDefinition p WHERE p.ID = d.DataPage AND p.LangISO = d.LangISO)")),
      QStringLiteral("0"));
  // The accessory page's link is a condition on the article table.
  const QString tLink =
      tDB.value(QStringLiteral("SELECT DataLink FROM Tree_NodeData WHERE DataPage = 'Z' LIMIT 1"));
  // The link is appended after WHERE as it stands. An empty one would leave an incomplete
  // statement, so the test stops here first.
  ASSERT_FALSE(tLink.isEmpty());
  EXPECT_GT(tDB.value(QStringLiteral("SELECT COUNT(*) FROM Data_ArticleData WHERE ") + tLink).toInt(), 0);

  // Two rows per family article, plus those the case articles bring along, whose number is not
  // simply twice their count.
  EXPECT_EQ(tDB.count(QStringLiteral("Treefilter_Data")),
            2LL * catalog().articleCount() + DemoCaseTecRowCount());
  EXPECT_EQ(tDB.count(QStringLiteral("TreeFilter_Header")),
            2LL * qint64(catalog().families().size()) + DemoCaseTecRowCount())
      << "a leaf per family at this size";
  // The technical data of an article: titles of the header, codes and texts of its row.
  const auto tTech = tDB.rows(QStringLiteral(
      "SELECT H.Caption01, D.Key01, D.Caption01, H.Caption02, D.Key02, D.Caption02 FROM Treefilter_Data D "
      "INNER JOIN TreeFilter_Header H ON D.LangISO = H.LangISO AND D.NodeID = H.NodeID AND D.Version = "
      "H.Version AND D.TreeType = H.TreeType WHERE D.PartNo = '3QC5015-1JE51' AND D.LangISO = 'DE'"));
  // Header and data meet on language, node, version and tree type. One row shows that these four
  // name a single header; a second header with the same values would double the article's
  // technical data.
  ASSERT_EQ(tTech.size(), 1);
  // The columns come in threes of title, code and text. The code 001 appears under both titles
  // with different texts, so a code has meaning only together with its column.
  EXPECT_EQ(tTech[0], (QStringList{QStringLiteral("Baugröße"), QStringLiteral("001"), QStringLiteral("1"),
                                   QStringLiteral("Bemessungsleistung AC-3"), QStringLiteral("001"),
                                   QStringLiteral("3")}));
  // A code stands for one text per language.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM (SELECT Key03, LangISO FROM Treefilter_Data WHERE "
                                     "Key03 <> '' GROUP BY NodeID, Key03, LangISO HAVING COUNT(DISTINCT "
                                     "Caption03) > 1)")),
            QStringLiteral("0"));
  // The proximity switches: distances to be ordered by number, one degree of protection.
  EXPECT_EQ(
      tDB.value(QStringLiteral("SELECT group_concat(Caption02, '|') FROM (SELECT DISTINCT Caption02 FROM "
                               "Treefilter_Data WHERE NodeID = '0010103040' AND LangISO = 'DE' ORDER BY "
                               "Caption02)")),
      QStringLiteral("1,5 mm|10 mm|2 mm|4 mm"));
  // There is no language filter, so the German and the English rows must share the same code; only
  // their captions may differ.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(DISTINCT Key04) FROM Treefilter_Data WHERE NodeID = "
                                     "'0010103040'")),
            QStringLiteral("1"));
}

TEST(DemoReleaseDatabases, OptionKeyAndMetalTables) {
  TSqlite tDB(catalogFile());
  // A fixed and two sequence schemas, one of them without a list.
  EXPECT_EQ(tDB.rows(QStringLiteral("SELECT PNKey, Sequenz FROM XDS_KTAB ORDER BY PNKey")),
            (QList<QStringList>{{"8KV5", ""}, {"8KV6", "Z0"}, {"8KV7", "Z0"}}));
  // The sequence schema that does have a list, with exactly three entries.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM XDS_ETAB WHERE PNKey = '8KV6'")), "3");
  // Every base number with option positions is a configurable article.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM XDS_ABXFlat X JOIN Data_ArticleData A ON "
                                     "A.PartNo = X.PartNo WHERE CAST(A.PartNoKMat AS INTEGER) > 0")),
            tDB.value(QStringLiteral("SELECT COUNT(*) FROM XDS_ABXFlat")));
  // The comparison above would also hold if the table were empty on both sides. The fixed count
  // rules that out.
  EXPECT_EQ(tDB.count(QStringLiteral("XDS_ABXFlat")), 3);
  // Option keys and short data with a text in each language.
  for (const auto& [tRecords, tTexts, tKey] :
       {std::tuple{"XDS_Completions", "XDS_CompletionTexts", "ZDXG_ZUKEY"},
        std::tuple{"XDS_ShortData", "XDS_ShortDataTexts", "PartNo"}}) {
    // The next check counts records that break the rule and would report 0 for an empty table, so
    // there must be records first.
    EXPECT_GT(tDB.count(QString::fromLatin1(tRecords)), 0) << tRecords;
    // Counts the records that do not have exactly two texts with content. Records and texts meet
    // on ZDXG_ZUKEY for the option keys and on PartNo for the short data, and an empty
    // DescriptionLong counts as missing.
    EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM %1 R WHERE (SELECT COUNT(*) FROM %2 T WHERE "
                                       "T.%3 = R.%3 AND T.DescriptionLong <> '') <> 2")
                            .arg(QLatin1String(tRecords), QLatin1String(tTexts), QLatin1String(tKey))),
              "0")
        << tTexts;
  }
  // Options carry weights and more than one delivery time; short data is
  // priced in a type the base numbers lack; one supplier org id is replaced.
  EXPECT_EQ(tDB.value(QStringLiteral("SELECT COUNT(*) FROM XDS_Completions WHERE GrossWeight IS NULL OR "
                                     "Weight IS NULL")),
            "0");
  EXPECT_GT(tDB.value(QStringLiteral("SELECT COUNT(DISTINCT DeliveryClass) FROM XDS_Completions")).toInt(),
            1);
  EXPECT_EQ(tDB.rows(QStringLiteral("SELECT DISTINCT PriceType FROM XDS_ShortDataPrices")),
            (QList<QStringList>{{kDemoShortDataPriceType}}));
  EXPECT_EQ(tDB.rows(QStringLiteral("SELECT OrgID_IN, OrgID_OUT FROM ORGID_Praef")),
            (QList<QStringList>{{kDemoOrgIDIn, kDemoOrgIDOut}}));
  // The columns are read by position below: 0 is M_Key, 2 is ATZ2 and 4 is ATZ82. A column added
  // to the SELECT must go at the end.
  const auto tMetal = tDB.rows(QStringLiteral("SELECT M_Key, ATZ1, ATZ2, ATZ3, ATZ82 FROM Init_MTab"));
  ASSERT_EQ(tMetal.size(), 4);
  for (const QStringList& tRow : tMetal) {
    EXPECT_GT(tRow[0].toInt(), 0);
    // Only the export group's key has a step of width 0, which the loader refuses.
    if (tRow[0].toInt() == kDemoExportWidthZeroKey)
      EXPECT_EQ(tRow[2].toDouble(), 0.0);
    else
      EXPECT_GT(tRow[2].toDouble(), 0.0);
    EXPECT_FALSE(tRow[4].isEmpty());
  }
  // At least one article must have the flag together with a copper weight above 0, or there would
  // be nothing to calculate a surcharge from.
  EXPECT_GT(
      tDB.value(QStringLiteral(
                    "SELECT COUNT(*) FROM Data_ArticleData WHERE UseRMatData = 1 AND RMatWeight_CU > 0"))
          .toInt(),
      0);
  // RMatPROZ_CU holds a key into Init_MTab here, not an amount, and at least one flagged article
  // must point to a row that exists.
  EXPECT_GT(tDB.value(QStringLiteral("SELECT COUNT(*) FROM Data_ArticleData WHERE UseRMatData = 1 AND "
                                     "RMatPROZ_CU IN (SELECT M_Key FROM Init_MTab)"))
                .toInt(),
            0);
  // Neither column may be NULL in any article, so a reader gets a value from both even for
  // articles without metal.
  EXPECT_EQ(tDB.value(QStringLiteral(
                "SELECT COUNT(*) FROM Data_ArticleData WHERE UseRMatData IS NULL OR RPProd IS NULL")),
            QStringLiteral("0"));
  // The copper of one metre of cable, not of the 100 m its price is for.
  EXPECT_LT(tDB.value(QStringLiteral("SELECT MAX(RMatWeight_CU) FROM Data_ArticleData WHERE PriceQty = 3"))
                .toDouble(),
            0.1);
  // One exclusion rule of each kind, each with one field.
  const auto tRules =
      tDB.rows(QStringLiteral("SELECT PriceGroupReg, ListCode, ProductGroup, PartNoBase, PriceGroupHQ, "
                              "SalesGCK FROM Init_MetalExcludeList"));
  // Six rules for six columns, which the two checks below tie together one to one.
  ASSERT_EQ(tRules.size(), 6);
  for (int tColumn = 0; tColumn < 6; ++tColumn) {
    int tRulesOfThisKind = 0;
    for (const QStringList& tRule : tRules) {
      // count(QString()) matches the empty fields, as Qt treats a null and an empty string as
      // equal. With five of six fields empty, 6 - 5 leaves the one that is filled.
      EXPECT_EQ(tRule.size() - tRule.count(QString()), 1);
      tRulesOfThisKind += !tRule[tColumn].isEmpty();
    }
    // One filled field per rule would still allow two rules of the same kind and none of another.
    // Counting by column rules that out.
    EXPECT_EQ(tRulesOfThisKind, 1) << tColumn;
  }
}
