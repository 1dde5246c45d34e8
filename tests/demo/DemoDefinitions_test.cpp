// Menu, grid view, article-details and cart view definitions: the formats
// their readers accept, the names the windows ask for, and text keys that
// the language files answer.
#include <QRegularExpression>
#include <QSet>

#include "DemoTestSupport.h"
#include "demo/DemoBaseDatabase.h"
#include "demo/DemoReleaseDatabases.h"
#include "demo/DemoSettings.h"
#include "demo/DemoTexts.h"

using namespace demotest;

namespace {

// The keys are put in upper case, and callers have to do the same with the key they look up, so
// that case makes no difference.
QSet<QString> programTextKeys() {
  QSet<QString> tOut;
  pugi::xml_document tDoc;
  parseXml(tDoc, installation().program(QString::fromLatin1(kDemoProgramTexts)));
  for (pugi::xml_node tEntry : tDoc.document_element().children("entry"))
    tOut << QString::fromUtf8(tEntry.attribute("id").value()).toUpper();
  return tOut;
}

// Text keys (type="1") of elements with these names anywhere below a node.
void collectKeys(pugi::xml_node pNode, const QSet<QString>& pNames, QStringList& pOut) {
  for (pugi::xml_node tChild : pNode.children()) {
    // An element with a listed name but another type holds no text key and is left out.
    if (pNames.contains(QString::fromUtf8(tChild.name())) &&
        QLatin1String(tChild.attribute("type").value()) == QLatin1String("1"))
      pOut << xmlText(tChild);
    // The search goes on below a match too. Keys are appended in document order and pOut is not
    // cleared, so one list can collect the keys of many files.
    collectKeys(tChild, pNames, pOut);
  }
}

// The program's folder comes first, then the release's folder of the same relative path.
QStringList definitionFolders(const char* pSub) {
  const TDemoLayout& tL = installation();
  return {tL.program(QString::fromLatin1(pSub)), tL.release(QString::fromLatin1(pSub))};
}

// (type, name) of every menu definition of a folder.
QSet<QString> menuNames(const QString& pFolder) {
  // Type and name form one string such as "POPUP CATALOG_TREE_POPUP", so equal names of different
  // types stay apart.
  QSet<QString> tOut;
  for (const QString& tFile : xmlFiles(pFolder)) {
    pugi::xml_document tDoc;
    parseXml(tDoc, tFile);
    for (pugi::xml_node tDef : tDoc.document_element().children("menuedef"))
      tOut << QStringLiteral("%1 %2").arg(QString::fromUtf8(tDef.attribute("type").value()),
                                          QString::fromUtf8(tDef.attribute("name").value()));
  }
  return tOut;
}

// Checks one menu level and calls itself for submenus. A failed ASSERT leaves only the current
// call, so the callers go on with their next entry or definition.
void checkMenue(pugi::xml_node pMenue, const QSet<QString>& pURLKeys, const QString& pWhere) {
  // An action key needs at least one more character after MNU or POP, and the anchors keep blanks
  // and other signs out.
  static const QRegularExpression kAction(QStringLiteral("^(MNU|POP)[A-Za-z0-9_]+$"));
  ASSERT_TRUE(pMenue) << pWhere.toStdString();
  for (pugi::xml_node tEntry : pMenue.children()) {
    ASSERT_EQ(QString::fromUtf8(tEntry.name()), QStringLiteral("entry")) << pWhere.toStdString();
    const QString tType = QString::fromUtf8(tEntry.attribute("type").value());
    ASSERT_TRUE(tType == QLatin1String("BUTTON") || tType == QLatin1String("DIVIDER"))
        << pWhere.toStdString();
    // A divider has no text or key to check, so it has to be skipped before the tests for buttons.
    if (tType == QLatin1String("DIVIDER")) continue;
    EXPECT_FALSE(xmlText(tEntry.child("text")).isEmpty()) << pWhere.toStdString();
    const QString tKey = xmlText(tEntry.child("key"));
    // The four characters of the prefix are cut off and the rest is compared in upper case, as the
    // caller filled pURLKeys. URL:abc is looked up as ABC.
    if (tKey.startsWith(QLatin1String("URL:"))) {
      EXPECT_TRUE(pURLKeys.contains(tKey.mid(4).toUpper())) << tKey.toStdString();
    } else {
      EXPECT_TRUE(kAction.match(tKey).hasMatch()) << tKey.toStdString();
    }
    // The key is added to the path, so a failure deep in a submenu shows how to get there.
    if (tEntry.child("menue")) checkMenue(tEntry.child("menue"), pURLKeys, pWhere + QLatin1Char('/') + tKey);
  }
}

}  // namespace

TEST(DemoDefinitions, MenuFilesHaveTheShapeTheBuilderNeeds) {
  QSet<QString> tURLKeys;
  // The URL keys of program and release go into one set, because a menu from either folder may
  // refer to either list.
  for (const auto& [tKey, tURL] : DemoProgramURLs()) tURLKeys << tKey.toUpper();
  for (const auto& [tKey, tURL] : DemoReleaseURLs()) tURLKeys << tKey.toUpper();
  int tDefinitions = 0;
  for (const QString& tFolder : definitionFolders("Settings/MenueDef")) {
    for (const QString& tFile : xmlFiles(tFolder)) {
      pugi::xml_document tDoc;
      ASSERT_TRUE(parseXml(tDoc, tFile)) << tFile.toStdString();
      // The children are taken without a name filter, so that a misspelt element fails instead of
      // being passed over.
      for (pugi::xml_node tDef : tDoc.document_element().children()) {
        ASSERT_EQ(QString::fromUtf8(tDef.name()), QStringLiteral("menuedef"));
        const QString tType = QString::fromUtf8(tDef.attribute("type").value());
        EXPECT_TRUE(tType == QLatin1String("MENUE") || tType == QLatin1String("POPUP") ||
                    tType == QLatin1String("TOOLBAR"));
        checkMenue(tDef.child("menue"), tURLKeys, QString::fromUtf8(tDef.attribute("name").value()));
        ++tDefinitions;
      }
    }
  }
  // Without a lower limit, empty folders would pass because the loops would check nothing.
  EXPECT_GT(tDefinitions, 20);
}

TEST(DemoDefinitions, MenusTheWindowsAskFor) {
  // Only the program's folder is read, so these menus have to exist without the help of a release.
  const QSet<QString> tProgram = menuNames(installation().program(QStringLiteral("Settings/MenueDef")));
  const char* const kExpected[] = {"TOOLBAR CATALOG_MAIN",
                                   "POPUP CATALOG_SHOPPINGCARTBUTTON_POPUP",
                                   "POPUP CATALOG_SEARCHBUTTON_POPUP",
                                   "POPUP CATALOG_TREE_POPUP",
                                   "POPUP CATALOG_NODEIMAGE_POPUP",
                                   "POPUP CATALOG_BOOKMARKSBUTTON_POPUP",
                                   "POPUP ARTICLEDETAILS_CONTEXT",
                                   "POPUP ARTICLEDETAILS_PRICECONTEXT",
                                   "POPUP ARTICLEDETAILS_TECDATACONTEXT",
                                   "POPUP ARTICLEDETAILS_IMAGE",
                                   "POPUP DATAGRID_CONTEXT",
                                   "POPUP DATAGRID_SELECTIONBUTTON",
                                   "POPUP ARTICLESEARCHGRID_CONTEXT",
                                   "POPUP DOCUMENTSEARCHGRID_CONTEXT",
                                   "TOOLBAR SHOPPINGCART_ORDER_MAIN",
                                   "TOOLBAR SHOPPINGCART_OFFER_MAIN",
                                   "TOOLBAR SHOPPINGCART_TEMPLATE_MAIN",
                                   "POPUP SHOPPINGCART_POPUP",
                                   "TOOLBAR CONDITIONS_MAIN",
                                   "TOOLBAR CUSTPARTNO_MAIN",
                                   "POPUP CUSTPARTNO_POPUP",
                                   "TOOLBAR CUSTOMERBASEDATA_MAIN"};
  for (const char* tName : kExpected) EXPECT_TRUE(tProgram.contains(QString::fromLatin1(tName))) << tName;
  // The release brings its own tree pop-up, which wins over the program's.
  EXPECT_TRUE(menuNames(installation().release(QStringLiteral("Settings/MenueDef")))
                  .contains(QStringLiteral("POPUP CATALOG_TREE_POPUP")));
}

TEST(DemoDefinitions, GridDefinitionsNameFieldsTheGridQueryDelivers) {
  // Columns of the article grid query: the article table and the joined
  // texts, pictures, customer numbers and successors.
  QSet<QString> tArticleFields;
  // The columns come from the schema that describes the table, so a renamed column makes a grid
  // definition that still uses the old name fail.
  for (const TDemoColumn& tCol :
       DemoFindSchema(DemoCatalogSchemas(), QStringLiteral("Data_ArticleData"))->columns)
    tArticleFields << QString::fromLatin1(tCol.name);
  for (const char* tName :
       {"DescriptionLong", "DescriptionShort", "DescriptionSearch", "ImageSubtitle", "Image", "ImageSize",
        "CustPartNo", "PartNoSuccessorType", "PartNoSuccessor", "CanOrder"})
    tArticleFields << QString::fromLatin1(tName);
  // The document search grid has its own small set of fields and shares none of the article
  // columns by default.
  const QSet<QString> tDocumentFields = {QStringLiteral("TreeType"), QStringLiteral("Version"),
                                         QStringLiteral("NodeID"), QStringLiteral("DocTextStart")};
  // These are the names allowed for fields with type 1. The outer group makes the anchors apply to
  // each alternative, so LP1X does not pass as LP1. PRICEFOOTNOTE is the one name that needs a
  // blank and further text after it.
  static const QRegularExpression kCalculated(QStringLiteral(
      "^(\\[\\*LP\\*\\]|LP1|LP2|CP|MS|CPMS|COND1|COND2|COND|CONDINFO|DELIVERYTIMEFOOTNOTE|NETWEIGHT|"
      "GROSSWEIGHT|USEDPRICETYPETAG|PRICEFOOTNOTE .+)$"));

  // The IDs are kept per folder and in a list rather than a set, so a duplicate ID would change
  // the sizes compared at the end.
  QMap<QString, QStringList> tIDs;
  for (const QString& tFolder : definitionFolders("Settings/CatalogGridDef")) {
    for (const QString& tFile : xmlFiles(tFolder)) {
      pugi::xml_document tDoc;
      ASSERT_TRUE(parseXml(tDoc, tFile));
      const pugi::xml_node tGrid = tDoc.child("griddef");
      ASSERT_TRUE(tGrid) << tFile.toStdString();
      const QString tID = xmlText(tGrid.child("id"));
      tIDs[tFolder] << tID;
      // The ID decides which set of fields applies to all columns of this file.
      const bool tDocuments = tID == QLatin1String("SearchResultsDocuments");
      ASSERT_TRUE(tGrid.child("column"));
      for (pugi::xml_node tCol : tGrid.children("column")) {
        ASSERT_TRUE(tCol.child("text")) << tID.toStdString();
        for (pugi::xml_node tText : tCol.children("text")) {
          const QString tField = xmlText(tText.child("field"));
          // Type 1 marks a calculated value, which is matched against the names above; any other
          // field must be a column of the query.
          if (QLatin1String(tText.child("field").attribute("type").value()) == QLatin1String("1")) {
            EXPECT_TRUE(kCalculated.match(tField).hasMatch()) << tField.toStdString();
          } else {
            EXPECT_TRUE((tDocuments ? tDocumentFields : tArticleFields).contains(tField))
                << tField.toStdString();
          }
        }
      }
    }
  }
  const TDemoLayout& tL = installation();
  EXPECT_EQ(tIDs[tL.program(QStringLiteral("Settings/CatalogGridDef"))].size(), 3);
  for (const char* tID : {"Default", "SearchResultsArticle", "SearchResultsDocuments"})
    EXPECT_TRUE(
        tIDs[tL.program(QStringLiteral("Settings/CatalogGridDef"))].contains(QString::fromLatin1(tID)))
        << tID;
  // The release holds a single grid, which has the same ID as the program's default grid.
  EXPECT_EQ(tIDs[tL.release(QStringLiteral("Settings/CatalogGridDef"))],
            QStringList{QStringLiteral("Default")});
}

TEST(DemoDefinitions, ArticleDetailsDefinitionFillsBothGrids) {
  const TDemoLayout& tL = installation();
  // The file name comes from the release's settings, and both folders must hold a file of that
  // name.
  const QString tName = readIni(tL.release(QStringLiteral(
      "Settings/DSettings.ini")))[QStringLiteral("Catalog")][QStringLiteral("ArticleDetailsDef")];
  for (const QString& tFolder : definitionFolders("Settings/ArticleDetailsDef")) {
    pugi::xml_document tDoc;
    ASSERT_TRUE(parseXml(tDoc, tFolder + QLatin1Char('/') + tName)) << tFolder.toStdString();
    QSet<QString> tTags;
    for (pugi::xml_node tCol : tDoc.child("griddef").children("column")) {
      tTags << QString::fromUtf8(tCol.attribute("tag").value());
      EXPECT_TRUE(tCol.child("text"));
    }
    // The sets must be equal: a missing grid fails, and so does a column with an unknown or empty
    // tag. Several columns may share one tag.
    EXPECT_EQ(tTags, (QSet<QString>{QStringLiteral("basedata"), QStringLiteral("pricedata")}));
  }
}

TEST(DemoDefinitions, CartViewsHaveKeysTreeBandAndKnownContents) {
  const TDemoLayout& tL = installation();
  // The configured value is compared with the id element inside the view files, not with their
  // file names.
  const QString tDefault = readIni(tL.release(QStringLiteral(
      "Settings/DSettings.ini")))[QStringLiteral("ShoppingCarts")][QStringLiteral("OrderCartTemplate")];
  QStringList tKeys;
  for (const QString& tFolder : definitionFolders("Settings/ShoppingCartViewDef")) {
    for (const QString& tFile : xmlFiles(tFolder)) {
      pugi::xml_document tDoc;
      ASSERT_TRUE(parseXml(tDoc, tFile));
      const pugi::xml_node tRoot = tDoc.document_element();
      ASSERT_EQ(QString::fromUtf8(tRoot.name()),
                QStringLiteral("treelist"));  // exact: the reader rejects TreeList
      tKeys << xmlText(tRoot.child("id"));
      int tTreeBands = 0;
      for (pugi::xml_node tCol : tRoot.child("columns").children("column")) {
        // The comparison adds 1 for a tree column and 0 for others; a view needs exactly one.
        tTreeBands += QLatin1String(tCol.attribute("istree").value()) == QLatin1String("1");
        for (pugi::xml_node tField : tCol.children("field")) {
          for (pugi::xml_node tContent : tField.children("content")) {
            // toInt gives 0 for text that is not a number, which lies outside the accepted values
            // and so fails as well.
            const int tKey = xmlText(tContent).toInt();
            EXPECT_TRUE((tKey >= 101 && tKey <= 137) || tKey == 901 || tKey == 902) << tKey;
          }
        }
      }
      EXPECT_EQ(tTreeBands, 1) << tFile.toStdString();
    }
  }
  EXPECT_EQ(tKeys.count(tDefault), 2);  // program view and the release's replacement
  EXPECT_TRUE(tKeys.contains(QStringLiteral("CompactCart")));
}

TEST(DemoDefinitions, EveryTextKeyHasATranslation) {
  const QSet<QString> tKnown = programTextKeys();
  QStringList tKeys;
  // The same element names are searched in all four kinds of definition. A key in an element with
  // another name is not found here.
  const QSet<QString> tNames = {QStringLiteral("text"), QStringLiteral("name"), QStringLiteral("caption"),
                                QStringLiteral("headercaption"), QStringLiteral("header")};
  for (const char* tSub : {"Settings/MenueDef", "Settings/CatalogGridDef", "Settings/ShoppingCartViewDef",
                           "Settings/ArticleDetailsDef"}) {
    for (const QString& tFolder : definitionFolders(tSub)) {
      for (const QString& tFile : xmlFiles(tFolder)) {
        pugi::xml_document tDoc;
        ASSERT_TRUE(parseXml(tDoc, tFile));
        // The document itself is the starting node, so the search includes the root element's own
        // name.
        collectKeys(tDoc, tNames, tKeys);
      }
    }
  }
  // This guards against a search that finds nothing, for which the loop below would pass.
  EXPECT_GT(tKeys.size(), 100);
  for (const QString& tKey : tKeys) EXPECT_TRUE(tKnown.contains(tKey.toUpper())) << tKey.toStdString();
}
