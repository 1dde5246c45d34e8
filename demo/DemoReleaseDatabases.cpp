/*
 * Fills the demo release's two databases, the catalogue and the articles database, from one
 * generated TDemoCatalog. Schema lists say which tables exist; the write functions pass a table's
 * schema and a row callback to DemoWriteTable and fill an inserter field by field until insert()
 * closes the row. The same schema lists also yield the TableDefinitions rows, so a table added to
 * a list is registered without further work. Results of single table writes are not looked at: the
 * outcome is read from the database object, at the end through finish(). Hand-made case rows
 * follow the generated ones in many tables and share their keys.
 */
#include "demo/DemoReleaseDatabases.h"

#include <cmath>
#include <deque>

#include "demo/DemoArchives.h"
#include "demo/DemoArticleCases.h"
#include "demo/DemoConfigurators.h"
#include "demo/DemoContent.h"
#include "demo/DemoExportCases.h"
#include "demo/DemoLayout.h"
#include "demo/DemoOptionKeys.h"
#include "demo/DemoPictures.h"

namespace {

using K = TDemoColumnKind;

// Number of filter slots in the two filter tables. Schema and writer both count with it, and the
// column names carry two digits, Key01 to Key32.
constexpr int kFilterColumns = 32;
// Init_MTab has one ATZ column per step after its two leading ones, so 80 steps fill ATZ3 to
// ATZ82.
constexpr int kMetalPercentSteps = 80;
// Suffixes of the metal columns. Each metal adds three columns to the article tables, 21 in all.
// The article writer names the CU columns literally, so CU has to stay in this list.
const char* const kMetals[] = {"AG", "AL", "CU", "PB", "AU", "DY", "ND"};

// Column names made at run time must outlive the schemas.
const char* keepName(const QString& pName) {
  // A deque does not move its elements when it grows at the end, so names handed out earlier stay
  // where they are. Nothing is removed or shared: asking twice for the same name stores it twice,
  // which is why loops over many rows should fetch their names beforehand.
  static std::deque<QByteArray> sNames;
  sNames.push_back(pName.toLatin1());
  return sNames.back().constData();
}

// Counts from 1 and pads to two digits: numbered("Key", 32, K::Text) gives Key01 to Key32 in that
// order. A count of 0 gives an empty list.
std::vector<TDemoColumn> numbered(const char* pPrefix, int pCount, K pKind) {
  std::vector<TDemoColumn> tOut;
  for (int i = 1; i <= pCount; ++i)
    tOut.push_back(
        {keepName(QStringLiteral("%1%2").arg(QLatin1String(pPrefix)).arg(i, 2, 10, QLatin1Char('0'))),
         pKind});
  return tOut;
}

// Takes the left list by value, so the operands stay unchanged and several lists can be chained
// inside a schema initialiser. Column order follows the order of the operands.
std::vector<TDemoColumn> operator+(std::vector<TDemoColumn> pA, const std::vector<TDemoColumn>& pB) {
  pA.insert(pA.end(), pB.begin(), pB.end());
  return pA;
}

// Builds the column name lists that the schemas use for their keys and look-up columns.
QStringList cols(std::initializer_list<const char*> pNames) {
  QStringList tOut;
  for (const char* tName : pNames) tOut << QString::fromLatin1(tName);
  return tOut;
}

// Current and discontinued articles share these columns, which lets writeArticleRow serve both
// tables. A column renamed here has to be renamed in that writer as well, as it addresses columns
// by their text.
std::vector<TDemoColumn> articleDataColumns() {
  std::vector<TDemoColumn> tCols = {
      {"PartNo", K::KeyText},
      {"PartNoNormalized", K::KeyText},
      {"PartNoKMat", K::Text},
      {"MasterNode", K::Text},
      {"EAN", K::KeyText},
      {"UPC", K::KeyText},
      {"PartNoSynonym1", K::KeyText},
      {"PartNoSynonym2", K::KeyText},
      {"PartNoGroup", K::Text},
      {"PriceGroup", K::Text},
      {"HeadOfficePriceGroup", K::Text},
      {"ListCode", K::Text},
      {"ProductGroup", K::Text},
      {"GCK", K::Text},
      {"Divers1", K::Text},
      {"Divers2", K::Text},
      {"Divers3", K::Text},
      {"Divers4", K::Text},
      {"Divers5", K::Text},
      {"CntUnit", K::Text},
      {"PriceQty", K::Integer},
      {"PriceQtyUnit", K::Text},
      {"MinOrderQty", K::Integer},
      {"PackingQty", K::Integer},
      {"ProducingCountry", K::Text},
      {"CommodityCode", K::Text},
      {"ECCN", K::Text},
      {"AL", K::Text},
      {"DeliveryClass", K::Text},
      {"Weight", K::Real},
      {"GrossWeight", K::Real},
      {"WeightUnit", K::Text},
      {"ImageLink", K::KeyText},
      {"ImageLinkLarge", K::Text},
      {"RoHs", K::Date},
      {"RPProd", K::YesNo},
      {"SizePackLength", K::Real},
      {"SizePackHeight", K::Real},
      {"SizePackWidth", K::Real},
      {"SizePackUnit", K::Text},
      {"SizeLength", K::Real},
      {"SizeHeight", K::Real},
      {"SizeWidth", K::Real},
      {"SizeUnit", K::Text},
      {"UseRMatData", K::YesNo},
      {"RMatCode", K::Text},
      {"RMatAbs", K::YesNo},
  };
  // Three separate loops keep the columns grouped by quantity and not by metal: first RMatBase_AG
  // to RMatBase_ND, then the weights, then the PROZ columns.
  for (const char* tMetal : kMetals)
    tCols.push_back({keepName(QStringLiteral("RMatBase_") + QLatin1String(tMetal)), K::Currency});
  for (const char* tMetal : kMetals)
    tCols.push_back({keepName(QStringLiteral("RMatWeight_") + QLatin1String(tMetal)), K::Real});
  for (const char* tMetal : kMetals)
    tCols.push_back({keepName(QStringLiteral("RMatPROZ_") + QLatin1String(tMetal)), K::Integer});
  tCols.push_back({"Timestamp", K::Date});
  return tCols;
}

// PartNo alone is the key, so an article number may occur once per table, the case rows included.
// The further lists name other columns by which an article is looked up.
TDemoTableSchema articleData(const char* pName) {
  return {QString::fromLatin1(pName),
          articleDataColumns(),
          cols({"PartNo"}),
          {cols({"EAN"}), cols({"UPC"}), cols({"PartNoSynonym1"}), cols({"PartNoNormalized"})}};
}

// One row per article and language, so the key needs both columns.
TDemoTableSchema articleTexts(const char* pName) {
  return {QString::fromLatin1(pName),
          {{"PartNo", K::KeyText},
           {"LangISO", K::KeyText},
           {"DescriptionLong", K::Text},
           {"DescriptionShort", K::Text},
           {"DescriptionSearch", K::Text},
           {"ImageSubtitle", K::Text}},
          cols({"PartNo", "LangISO"}),
          {}};
}


// PKey holds the value that the article rows carry in ImageLink; many articles can therefore share
// one stored picture.
TDemoTableSchema articleImages(const char* pName) {
  return {QString::fromLatin1(pName),
          {{"PKey", K::KeyText}, {"Image", K::Blob}, {"ImageSize", K::Integer}},
          cols({"PKey"}),
          {}};
}

// Has no key, because writeHeader stores two editions under the same CatalogID.
TDemoTableSchema header() {
  return {QStringLiteral("Header"),
          {{"CatalogID", K::KeyText},
           {"CatalogVersion", K::Real},
           {"SWVersion", K::Real},
           {"DataVersion", K::Date},
           {"EditorialVersion", K::Date},
           {"ValidFrom", K::Date},
           {"ValidTo", K::Date},
           {"BaseCurrency", K::Text},
           {"Description", K::Text},
           {"Release", K::Text},
           {"DataFrom", K::Date},
           {"SWRelease", K::Real}},
          {},
          {}};
}

// Maps a logical table name and a running count to a physical table. The count lets one logical
// table be spread over several physical ones, as the prices are with counts 1 and 2.
TDemoTableSchema tableDefinitions() {
  return {QStringLiteral("TableDefinitions"),
          {{"OrigTableName", K::KeyText},
           {"sCount", K::Integer},
           {"PhysTableName", K::KeyText},
           {"PhysTableDBPath", K::Text},
           {"DBType", K::Integer},
           {"LinkToMainDB", K::YesNo},
           {"DataKeys", K::Text}},
          {},
          {cols({"OrigTableName", "sCount"})}};
}

// The physical price tables of the two databases.
const char kPricesPart1[] = "Data_ArticlePrices1";
// The generated LP2 prices go to part 1 in the catalogue database and the LP1 prices to part 2 in
// the articles database. definitionsFor recognises both parts by these names.
const char kPricesPart2[] = "Data_ArticlePrices2";

// ADO Access handle, as the database backend numbers its database types.
constexpr int kDBTypeADOAccess = 2;

// The catalogue's dates, ISO-8601.
const char kDataVersion[] = "2025-01-15";
const char kEditorialVersion[] = "2025-01-10";
const char kValidFrom[] = "2025-02-01";
// Written for both editions in the header, so the older one does not end when the newer one
// begins.
const char kValidTo[] = "2030-12-31";
// The same day as the editorial version, but with a time of day; every generated article row
// carries it.
const char kTimestamp[] = "2025-01-10T06:30:00";

// Article rows and picture rows both build their key here and must go on doing so, or the link
// between them breaks. The key depends on the family only: code CONTACTOR gives T_CONTACTOR for
// all its articles.
QString imageKey(const TDemoFamily& pF) { return QStringLiteral("T_") + pF.code; }
// A file name with extension, unlike the key above: CONTACTOR gives P_CONTACTOR.jpg.
QString largeImage(const TDemoFamily& pF) { return QStringLiteral("P_%1.jpg").arg(pF.code); }

// The stored price quantity codes 2, 3 and 4 stand for 10, 100 and 1000.
int priceQuantity(int pCode) { return pCode == 2 ? 10 : pCode == 3 ? 100 : pCode == 4 ? 1000 : 1; }

// Most articles conform since mid-2023; a few are in clarification (no
// date) and a few do not conform (the catalogue's date 2099-12-31).
QString rohsDate(const TDemoArticle& a) {
  // The part number alone decides, not the article's position, so adding articles does not change
  // the dates of the others. Of the 23 possible remainders one means not conforming, one in
  // clarification and 21 the normal date.
  switch (DemoHash(qHash(a.partNo)) % 23) {
    case 0:
      return QStringLiteral("2099-12-31");
    case 1:
      // The empty string stands for no date; the caller hands it on with setText, as it does with
      // other values that can be empty.
      return QString();
    default:
      return QStringLiteral("2023-07-01");
  }
}

// Writes one article, current or discontinued, to whichever article table the inserter belongs to.
// Most commercial fields come from the family and are equal for all its articles; numbers, weights
// and sizes come from the article.
void writeArticleRow(TDemoInserter& pIns, const TDemoCatalog& pCat, const TDemoArticle& a) {
  // a.family has to be a valid index into families(); the cast would turn a negative value into a
  // huge one.
  const TDemoFamily& f = pCat.families()[size_t(a.family)];
  // A discontinued article points to its family's leaf and not to its own leafNodeId. PriceQty
  // receives the quantity code, not the quantity. The pack measures are the article's plus 10 in
  // each direction, so a width of 45 MM gives a pack width of 55 MM.
  pIns.set("PartNo", a.partNo)
      .set("PartNoNormalized", a.partNoNormalized)
      .set("MasterNode", a.discontinued ? f.leafNodeId : a.leafNodeId)
      .set("EAN", a.ean)
      .setText("UPC", a.upc)
      .set("PartNoGroup", f.code)
      .set("PriceGroup", f.priceGroup)
      .set("HeadOfficePriceGroup", f.priceGroup)
      .set("ListCode", f.listCode)
      .set("ProductGroup", f.productGroup)
      .set("GCK", f.gck)
      .set("CntUnit", f.unit)
      .set("PriceQty", f.priceQtyCode)
      .set("PriceQtyUnit", f.unit)
      .set("MinOrderQty", f.minOrderQty)
      .set("PackingQty", f.packingQty)
      .set("ProducingCountry", f.producingCountry)
      .set("CommodityCode", f.commodityCode)
      .set("ECCN", "N")
      .set("AL", "N")
      .set("DeliveryClass", a.deliveryClass)
      .set("Weight", a.weightKg)
      .set("GrossWeight", a.grossWeightKg)
      .set("WeightUnit", "KG")
      .set("ImageLink", imageKey(f))
      .set("ImageLinkLarge", largeImage(f))
      .setText("RoHs", rohsDate(a))
      .set("RPProd", f.copperKg > 0)
      .set("SizePackLength", a.sizeL + 10)
      .set("SizePackHeight", a.sizeH + 10)
      .set("SizePackWidth", a.sizeW + 10)
      .set("SizePackUnit", "MM")
      .set("SizeLength", a.sizeL)
      .set("SizeHeight", a.sizeH)
      .set("SizeWidth", a.sizeW)
      .set("SizeUnit", "MM")
      .set("Timestamp", kTimestamp);
  // Only discontinued articles carry this remark, and the successor is named only when there is
  // one. The row is still open here, as are the optional metal fields below.
  if (a.discontinued)
    pIns.set("Divers1", a.successor.isEmpty() ? QStringLiteral("Auslauftyp")
                                              : QStringLiteral("Auslauftyp, Nachfolger %1").arg(a.successor));
  // A family can bring a copper weight, a percent key or both. Either one switches the metal data
  // on; the two values are then set independently of each other.
  if (f.copperKg > 0 || f.metalPercentKey > 0) {
    pIns.set("UseRMatData", true).set("RMatCode", "1").set("RMatAbs", false).set("RMatBase_CU", 150.0);
    // The metal in one unit of the article; the family gives it per price unit.
    if (f.copperKg > 0) {
      // The share grows with the width: factor 0.8 at 45 mm and 0.05 more per 9 mm, so 1.0 at 81
      // mm. With 20 kg per price unit, a width of 54 mm and code 3 this is 20 * 0.85 / 100 = 0.17
      // kg per piece. The multiplication by 0.05 comes before the division by 9, so whole-number
      // widths lose no fraction.
      const double tPerUnit = f.copperKg * (0.8 + 0.05 * (a.sizeW - 45) / 9) / priceQuantity(f.priceQtyCode);
      // Rounded to five decimals, as the weight of a single small article is tiny: 0.0123456
      // becomes 0.01235.
      pIns.set("RMatWeight_CU", std::round(tPerUnit * 100000) / 100000);
    }
    // This is a key into Init_MTab, where the steps and percentages stand, and not a percentage
    // itself. Zero means the family has none.
    if (f.metalPercentKey > 0) pIns.set("RMatPROZ_CU", f.metalPercentKey);
  }
  // The same inserter goes on to the next article. Since the remark and the metal fields are set
  // for some articles only, the code relies on insert() leaving none of their values behind.
  pIns.insert();
}

// Writes one row per demo language. The article must have been built with its texts, so callers
// iterate with TTexts::Yes.
void writeTextRows(TDemoInserter& pIns, const TDemoArticle& a) {
  for (const QString& tLang : DemoLanguages()) {
    pIns.set("PartNo", a.partNo)
        .set("LangISO", tLang)
        .set("DescriptionLong", a.longText.in(tLang))
        .set("DescriptionShort", a.shortText.in(tLang))
        .set("DescriptionSearch", a.searchText.in(tLang))
        .set("ImageSubtitle", a.subtitle.in(tLang))
        .insert();
  }
}

// PartNo, type, currency and scale number form the key of the price tables, and the currency is
// fixed here. Callers must therefore number the scales of an article differently within one price
// type.
void writePriceRow(TDemoInserter& pIns, const QString& pPartNo, const char* pType, int pScaleNo, int pQty,
                   double pPrice) {
  pIns.set("PartNo", pPartNo)
      .set("PriceType", pType)
      .set("PCurrency", "EUR")
      .set("ScaleNo", pScaleNo)
      .set("PriceScale", pQty)
      .set("Price", pPrice)
      .insert();
}

// Scales are numbered from 1 in the order of the list: prices for 1 and 10 pieces become ScaleNo 1
// and 2. An article with an empty list gets no price row at all.
void writeListPrices(TDemoInserter& pIns, const TDemoArticle& a) {
  int tNo = 0;
  for (const TDemoPriceScale& tScale : a.listPrice)
    writePriceRow(pIns, a.partNo, "LP2", ++tNo, tScale.qty, tScale.price);
}

void writeImageRows(TDemoInserter& pIns, const TDemoCatalog& pCat) {
  for (const TDemoFamily& f : pCat.families()) {
    // The length of the family code varies the drawing, so CONTACTOR draws variant 9. If encoding
    // fails the bytes are empty, and the row is written all the same with ImageSize 0, so the key
    // in the article rows still finds its entry.
    const QByteArray tJpeg = DemoPicture(TDemoPictureKind::Device, f.colour, 80, 60, int(f.code.size()));
    pIns.set("PKey", imageKey(f)).set("Image", tJpeg).set("ImageSize", qint64(tJpeg.size())).insert();
  }
}

// Articles are computed afresh for each table; only the texts table needs
// their texts, which cost the most to build.
enum class TTexts { No, Yes };

// The article handed to pRow is built for that one call, so the callback must not keep a reference
// to it or to its members.
template <typename TRow>
void forEachArticle(const TDemoCatalog& pCat, TTexts pTexts, TRow&& pRow) {
  for (int i = 0; i < pCat.articleCount(); ++i) pRow(pCat.article(i, pTexts == TTexts::Yes));
}

// The discontinued articles have a count and an index range of their own, starting at 0 again.
// They appear in the OldData tables, the successors and the reference table.
template <typename TRow>
void forEachOldArticle(const TDemoCatalog& pCat, TTexts pTexts, TRow&& pRow) {
  for (int i = 0; i < pCat.oldArticleCount(); ++i) pRow(pCat.oldArticle(i, pTexts == TTexts::Yes));
}

// The rows come from the schema lists and not from what has been written, so this table can be
// filled before the tables it names exist.
bool writeTableDefinitions(TDemoDatabase& pDB, const std::vector<TDemoTableDefinition>& pRows) {
  return DemoWriteTable(pDB, tableDefinitions(), [&](TDemoInserter& pIns) {
    for (const TDemoTableDefinition& tDef : pRows) {
      pIns.set("OrigTableName", tDef.logicalName)
          .set("sCount", tDef.count)
          .set("PhysTableName", tDef.physicalName)
          .set("DBType", kDBTypeADOAccess)
          .set("LinkToMainDB", false)
          .setText("DataKeys", tDef.dataKeys)
          .insert();
    }
  });
}

// Both databases get the same two rows, so their editions agree.
bool writeHeader(TDemoDatabase& pDB) {
  return DemoWriteTable(pDB, header(), [](TDemoInserter& pIns) {
    // An older edition stays in the table; readers take the highest version.
    struct TRow {
      double version;
      const char* data;
      const char* editorial;
      const char* from;
      const char* description;
    };
    // Each row takes its DataFrom from the same date as its DataVersion. A new edition needs a
    // higher version number than these, since that number and not the row order decides which one
    // counts.
    const TRow kRows[] = {{24.2, "2024-07-15", "2024-07-10", "2024-08-01", "Korvane Katalog 2024/2"},
                          {25.1, kDataVersion, kEditorialVersion, kValidFrom, kDemoReleaseTitle}};
    for (const TRow& tRow : kRows) {
      pIns.set("CatalogID", kDemoRelease)
          .set("CatalogVersion", tRow.version)
          .set("SWVersion", 5.5)
          .set("DataVersion", tRow.data)
          .set("EditorialVersion", tRow.editorial)
          .set("ValidFrom", tRow.from)
          .set("ValidTo", kValidTo)
          .set("BaseCurrency", "EUR")
          .set("Description", tRow.description)
          .set("Release", kDemoRelease)
          .set("DataFrom", tRow.data)
          .set("SWRelease", 5.5)
          .insert();
    }
  });
}

// Node-data pages of the demo.
struct TPageDef {
  // The id has to equal the DataPage value of the Tree_NodeData rows that belong to the page; page
  // F is also named by the article reference table.
  const char* id;
  TDemoText title;
  int order;
  int contentType;
};

std::vector<TPageDef> pageDefinitions() {
  // The order values 10 to 40 are the ones the node data rows use as DataOrder for the same pages,
  // so both tables sort alike.
  return {{"INFO", {QStringLiteral("Produktinformation"), QStringLiteral("Product information")}, 10, 0},
          {"F", {QStringLiteral("Bestelldaten"), QStringLiteral("Order data")}, 20, 1},
          {"Z", {QStringLiteral("&Zubehör"), QStringLiteral("&Accessories")}, 30, 2},
          {"DOCS", {QStringLiteral("Dokumente"), QStringLiteral("Documents")}, 40, 3}};
}

// Finds the tree a node belongs to by type and version together, as one type can exist in several
// versions. The versions are compared exactly and as float, before any widening. Returns nullptr
// when no tree fits; otherwise the pointer refers to the catalogue's own entry and is valid no
// longer than that.
const TDemoTreeType* treeTypeOf(const TDemoCatalog& pCat, int pTreeType, float pVersion) {
  for (const TDemoTreeType& tType : pCat.treeTypes())
    if (tType.treeType == pTreeType && tType.version == pVersion) return &tType;
  return nullptr;
}

// A tree's single version as a converted release stores it: widened.
double storedVersion(float pVersion) { return double(pVersion); }

// Type 0 alone is not enough: the discontinued articles are referenced under type 0 as well, but
// with version 3.
bool isProductTree(const TDemoTreeNode& pNode) { return pNode.treeType == 0 && pNode.version == 1.0f; }

// A node's texts in the languages it has.
QStringList languagesOf(const TDemoTreeNode& pNode) {
  // The English title decides for all texts of a node: without it only DE rows are written to the
  // names and the document index.
  return pNode.title.en.isEmpty() ? QStringList{QStringLiteral("DE")} : DemoLanguages();
}

// Adds the reference columns to a row the caller has begun and will insert; it does not close the
// row itself. The conditions are stored as text with bracketed placeholders and are not evaluated
// here.
void setReferences(TDemoInserter& pIns, TDemoReference pReference) {
  switch (pReference) {
    // Here a node finds its articles through the reference table, and the data page is part of the
    // condition. The join to the filter table also compares part number, node and tree type.
    case TDemoReference::TreeReference:
      pIns.set("ReferenceTable", QString::fromLatin1(kDemoReferenceTable))
          .set("ReferenceKeyToTree",
               "([ReferenceTable].TreeType = [TreeType]) AND ([ReferenceTable].Version = [Version]) AND "
               "([ReferenceTable].NodeID = \"[NodeID]\") AND ([ReferenceTable].DataPage = \"[DataPage]\")")
          .set("ReferenceKeyToArticle", "PartNo")
          .set("ReferenceJoinToFilter",
               "([ReferenceTable].PartNo = [FilterTable].PartNo) AND ([ReferenceTable].NodeID = "
               "[FilterTable].NodeID) AND ([ReferenceTable].TreeType = [FilterTable].TreeType)");
      break;
    // The classification table names its columns differently: Type takes the tree type and
    // ClassificationKey the node. It has no data page, and no join to the filter table is given.
    case TDemoReference::Classification:
      pIns.set("ReferenceTable", "Data_ArticleClassification")
          .set("ReferenceKeyToTree",
               "([ReferenceTable].Type = [TreeType]) AND ([ReferenceTable].Version = [Version]) AND "
               "([ReferenceTable].ClassificationKey = '[NodeID]')")
          .set("ReferenceKeyToArticle", "PartNo");
      break;
    // The reference columns of such a tree stay unset.
    case TDemoReference::None:
      break;
  }
}

bool writeTreeTables(TDemoDatabase& pDB, const TDemoCatalog& pCat) {
  const auto& tS = DemoCatalogSchemas();
  DemoWriteTable(pDB, tS, "Tree_Types", [&](TDemoInserter& pIns) {
    for (const TDemoTreeType& tType : pCat.treeTypes()) {
      for (const QString& tLang : DemoLanguages()) {
        // Wherever a tree's version is stored it must be the same double, or comparisons between
        // the tables fail. A float such as 1.1 widens to about 1.10000002 and not to 1.1; whole
        // versions such as 1.0 widen exactly, which is why literals are enough for those.
        pIns.set("TreeType", tType.treeType)
            .set("Version", storedVersion(tType.version))
            .set("SortOrder", tType.sortOrder)
            .set("HasNodeImage", tType.hasNodeImage)
            .set("CanOrder", tType.canOrder)
            .set("CustomerArticles", tType.customerArticles)
            .set("DataTablePrefix", tType.dataTablePrefix)
            .set("Title", tType.title.in(tLang))
            .set("DefaultInfoFile", QStringLiteral("Default\\Startseite_%1.htm").arg(tLang))
            .set("LinkURLKey", "MkInternetKorvaneHome")
            .set("LangISO", tLang);
        // Must come before insert(), as it fills columns of this same row.
        setReferences(pIns, tType.reference);
        pIns.insert();
      }
    }
  });
  DemoWriteTable(pDB, tS, "Tree_Nodes", [&](TDemoInserter& pIns) {
    // Numbers the leaves of the product tree that have a family, from 1 and without gaps. The
    // increment sits in the chosen branch of the condition, so other nodes get -1 and use up no
    // number.
    int tTecID = 0;
    for (const TDemoTreeNode& tNode : pCat.treeNodes()) {
      pIns.set("TreeType", tNode.treeType)
          .set("Version", storedVersion(tNode.version))
          .set("NodeID", tNode.nodeId)
          .set("SortOrder", tNode.sortOrder)
          .setText("ParentID", tNode.parentId)
          .set("LinkTreeType", tNode.linkTreeType)
          .set("LinkVersion", storedVersion(tNode.linkVersion))
          .setText("LinkNodeID", tNode.linkNodeId)
          .set("TecID", tNode.leaf && tNode.family >= 0 && isProductTree(tNode) ? ++tTecID : -1)
          .insert();
    }
  });
  DemoWriteTable(pDB, tS, "Tree_Names", [&](TDemoInserter& pIns) {
    for (const TDemoTreeNode& tNode : pCat.treeNodes()) {
      for (const QString& tLang : languagesOf(tNode)) {
        pIns.set("TreeType", tNode.treeType)
            .set("Version", storedVersion(tNode.version))
            .set("NodeID", tNode.nodeId)
            .set("Title", tNode.title.in(tLang))
            .set("LangISO", tLang)
            .insert();
      }
    }
  });
  DemoWriteTable(pDB, tS, "Tree_ProductCenter", [&](TDemoInserter& pIns) {
    for (const TDemoTreeNode& tNode : pCat.treeNodes()) {
      // Only the direct children of the product root, the top groups of the product tree, appear
      // in the product center.
      if (!isProductTree(tNode) || tNode.parentId != QLatin1String(kDemoProductRoot)) continue;
      for (const QString& tLang : DemoLanguages()) {
        pIns.set("TreeType", tNode.treeType)
            .set("Version", storedVersion(tNode.version))
            .set("NodeID", tNode.nodeId)
            .set("ImageLink", QStringLiteral("N_%1.jpg").arg(tNode.nodeId))
            .set("Title", tNode.title.in(tLang))
            .set("LangISO", tLang)
            .insert();
      }
    }
  });
  DemoWriteTable(pDB, tS, "Tree_NodeDataPageDefinition", [&](TDemoInserter& pIns) {
    for (const TPageDef& tPage : pageDefinitions()) {
      for (const QString& tLang : DemoLanguages()) {
        pIns.set("ID", tPage.id)
            .set("LangISO", tLang)
            .set("Text", tPage.title.in(tLang))
            .set("Order", tPage.order)
            .set("ContentType", tPage.contentType)
            .insert();
      }
    }
  });
  DemoWriteTable(pDB, tS, "Tree_NodeData", [&](TDemoInserter& pIns) {
    for (const TDemoTreeNode& tNode : pCat.treeNodes()) {
      // Looked up once per node, before the language loop. A node whose tree is not found still
      // gets its rows, except for the picture.
      const TDemoTreeType* tType = treeTypeOf(pCat, tNode.treeType, tNode.version);
      // A negative family index marks a node without a family; it then gets no accessories and no
      // documents.
      const TDemoFamily* tFamily = tNode.family >= 0 ? &pCat.families()[size_t(tNode.family)] : nullptr;
      for (const QString& tLang : DemoLanguages()) {
        // Writes one complete row for the current node and language. It captures both by reference
        // and is therefore defined inside the language loop.
        auto row = [&](const char* pPage, const char* pType, const QString& pLink, const QString& pDescription,
                       int pOrder) {
          pIns.set("TreeType", tNode.treeType)
              .set("Version", storedVersion(tNode.version))
              .set("NodeID", tNode.nodeId)
              .set("DataPage", pPage)
              .set("LangISO", tLang)
              .set("DataType", pType)
              .set("DataLink", pLink)
              .setText("DataLinkDescription", pDescription)
              .set("DataOrder", pOrder)
              .insert();
        };
        // The picture belongs to page * and order 0, ahead of the other entries. Both the tree and
        // the node itself have to allow it.
        if (tType && tType->hasNodeImage && tNode.picture)
          row("*", "JPG", QStringLiteral("N_%1.jpg").arg(tNode.nodeId), QString(), 0);
        // Both placeholders are replaced in one call, so a percent sign in the node number cannot
        // be taken for the second one. Node 100 gives I_100_DE.htm and I_100_EN.htm.
        if (tNode.infoPage) row("INFO", "HTM", QStringLiteral("I_%1_%2.htm").arg(tNode.nodeId, tLang), QString(), 10);
        // The link of an order data page is a condition that selects articles, not a file name.
        // The accessories row below does the same with PartNoGroup, which works because
        // writeArticleRow stores the family code in that column.
        if (tNode.leaf) row("F", "*", tNode.orderLink, QString(), 20);
        // Switching devices offer the auxiliary switch blocks as accessories.
        if (tNode.leaf && tFamily && tFamily->code == QLatin1String("CONTACTOR"))
          row("Z", "*", QStringLiteral("Data_ArticleData.PartNoGroup = \"AUXSWITCH\""), QString(), 30);
        // Documents: the instructions with a description, the dimension
        // drawing without (the node's caption stands for it).
        if (tNode.documents && tFamily) {
          // The instructions have a document per language. The description contains an ampersand
          // and angle brackets as plain characters, not as markup entities.
          row("DOCS", "PDF", DemoDocumentName(*tFamily, tLang),
              tLang == QLatin1String("DE")
                  ? QStringLiteral("Betriebsanleitung %1 – Montage & Sicherheit <PDF>").arg(tFamily->name.de)
                  : QStringLiteral("Operating instructions %1 – mounting & safety <PDF>").arg(tFamily->name.en),
              40);
          // The drawing's name does not depend on the language, so the DE and the EN row point to
          // the same document. Order 41 puts it after the instructions.
          row("DOCS", "PDF", DemoDrawingName(*tFamily), QString(), 41);
        }
      }
    }
  });
  DemoWriteTable(pDB, tS, "Tree_DocumentIndex", [&](TDemoInserter& pIns) {
    for (const TDemoTreeNode& tNode : pCat.treeNodes()) {
      for (const QString& tLang : languagesOf(tNode)) {
        // The indexed text is the title, a full stop and the node's info in one string, so words
        // from either can be found.
        pIns.set("TreeType", tNode.treeType)
            .set("Version", storedVersion(tNode.version))
            .set("NodeID", tNode.nodeId)
            .set("LangISO", tLang)
            .set("Text", tNode.title.in(tLang) + QStringLiteral(". ") + tNode.info.in(tLang))
            .insert();
      }
    }
  });
  DemoWriteTable(pDB, tS, "TreeFilter_Header", [&](TDemoInserter& pIns) {
    for (const TDemoTreeNode& tNode : pCat.treeNodes()) {
      // Only product leaves with a family have filters, and the family's attributes are read just
      // below.
      if (!isProductTree(tNode) || !tNode.leaf || tNode.family < 0) continue;
      const TDemoFamily& f = pCat.families()[size_t(tNode.family)];
      for (const QString& tLang : DemoLanguages()) {
        pIns.set("TreeType", 0).set("Version", 1.0).set("NodeID", tNode.nodeId).set("LangISO", tLang);
        // Slot nn belongs to attribute nn - 1 of the family: attributes[0] fills Caption01. Here
        // the caption names the attribute, while Treefilter_Data holds the article's value in the
        // slot of the same number.
        for (size_t i = 0; i < f.attributes.size(); ++i)
          pIns.set(keepName(QStringLiteral("Caption%1").arg(i + 1, 2, 10, QLatin1Char('0'))),
                   f.attributes[i].caption.in(tLang));
        pIns.insert();
      }
    }
    // The case rows go through the same inserter and so into the same table; their keys must
    // differ from those written above.
    DemoWriteCaseRows(pIns, TDemoCaseTable::TecHeader);
  });
  // Stands for all the tables above, as their single results are not kept.
  return pDB.ok();
}

// Column names Key01.., Caption01.. looked up once.
struct TFilterNames {
  // Index 0 belongs to column 01, the same shift as between attributes and slots.
  std::vector<const char*> keys;
  std::vector<const char*> captions;
  // Fetching the names here keeps the filter loop from storing a new one for every cell of every
  // article and language.
  TFilterNames() {
    for (int i = 1; i <= kFilterColumns; ++i) {
      keys.push_back(keepName(QStringLiteral("Key%1").arg(i, 2, 10, QLatin1Char('0'))));
      captions.push_back(keepName(QStringLiteral("Caption%1").arg(i, 2, 10, QLatin1Char('0'))));
    }
  }
};

bool writeCatalogArticleTables(TDemoDatabase& pDB, const TDemoCatalog& pCat) {
  const auto& tS = DemoCatalogSchemas();
  DemoWriteTable(pDB, tS, "Data_ArticleData", [&](TDemoInserter& pIns) {
    forEachArticle(pCat, TTexts::No, [&](const TDemoArticle& a) { writeArticleRow(pIns, pCat, a); });
    DemoWriteCaseRows(pIns, TDemoCaseTable::ArticleData);
  });
  DemoWriteTable(pDB, tS, "Data_ArticleTexts", [&](TDemoInserter& pIns) {
    // The only current-article table that asks for texts; with TTexts::No the articles would come
    // without the content these rows need.
    forEachArticle(pCat, TTexts::Yes, [&](const TDemoArticle& a) { writeTextRows(pIns, a); });
    DemoWriteCaseRows(pIns, TDemoCaseTable::ArticleTexts);
  });
  DemoWriteTable(pDB, tS, kPricesPart1, [&](TDemoInserter& pIns) {
    forEachArticle(pCat, TTexts::No, [&](const TDemoArticle& a) { writeListPrices(pIns, a); });
    DemoWriteCaseRows(pIns, TDemoCaseTable::Prices1);
  });
  DemoWriteTable(pDB, tS, "Data_ArticleImageLinks", [&](TDemoInserter& pIns) {
    writeImageRows(pIns, pCat);
    DemoWriteCaseRows(pIns, TDemoCaseTable::Pictures);
  });
  // The references of the application tree and of the classification.
  DemoWriteTable(pDB, tS, "Data_ArticleClassification", [&](TDemoInserter& pIns) {
    // An article can stand in both trees and then gets two rows with the same PartNo. That is why
    // this table has no key, only a look-up by PartNo. An article in neither tree gets none.
    forEachArticle(pCat, TTexts::No, [&](const TDemoArticle& a) {
      const TDemoFamily& f = pCat.families()[size_t(a.family)];
      if (a.inApplicationTree)
        pIns.set("PartNo", a.partNo).set("ClassificationKey", f.appNodeId).set("Type", 1).set("Version", 1.0).insert();
      if (a.inClassificationTree)
        pIns.set("PartNo", a.partNo)
            .set("ClassificationKey", f.classification)
            .set("Type", 2)
            .set("Version", storedVersion(kDemoClassificationVersion))
            .insert();
    });
    DemoWriteCaseRows(pIns, TDemoCaseTable::Classification);
  });
  // Built before the table is written and used by reference in the callback below.
  const TFilterNames tNames;
  // Filter nn of a row: the value's code in Keynn, its text in Captionnn.
  DemoWriteTable(pDB, tS, "Treefilter_Data", [&](TDemoInserter& pIns) {
    forEachArticle(pCat, TTexts::No, [&](const TDemoArticle& a) {
      const TDemoFamily& f = pCat.families()[size_t(a.family)];
      // Each language gets a full row of its own, with the same codes and translated texts.
      for (const QString& tLang : DemoLanguages()) {
        pIns.set("TreeType", 0)
            .set("Version", 1.0)
            .set("NodeID", a.leafNodeId)
            .set("LangISO", tLang)
            .set("PartNo", a.partNo);
        // Stops at the article's last attribute or at the last column, whichever comes first. The
        // article's attributes have to stand in the order of its family's, because both are read
        // with the same index.
        for (size_t i = 0; i < a.attributes.size() && i < size_t(kFilterColumns); ++i) {
          // The code comes from the whole value and not from one language's text, so the DE and EN
          // rows carry the same key.
          pIns.set(tNames.keys[i], f.attributes[i].keyOf(a.attributes[i].second));
          pIns.set(tNames.captions[i], a.attributes[i].second.in(tLang));
        }
        pIns.insert();
      }
    });
    DemoWriteCaseRows(pIns, TDemoCaseTable::TecData);
  });
  DemoWriteTable(pDB, tS, kDemoReferenceTable, [&](TDemoInserter& pIns) {
    // The order data page of the leaf lists the article.
    auto ref = [&](double pVersion, const QString& pNodeID, const TDemoArticle& a, int pSort) {
      // Type 0 and page F are fixed here, while the caller gives version, node and position. Of
      // the article only the part number is read.
      pIns.set("TreeType", 0)
          .set("Version", pVersion)
          .set("NodeID", pNodeID)
          .set("DataPage", "F")
          .set("PartNo", a.partNo)
          .set("SortOrder", pSort)
          .insert();
    };
    // Runs on through the whole table and does not restart per node. The numbers within one node
    // can have gaps but keep the order of the articles.
    int tSort = 0;
    const auto& tFamilies = pCat.families();
    forEachArticle(pCat, TTexts::No, [&](const TDemoArticle& a) {
      ref(1.0, a.leafNodeId, a, ++tSort);
      // The first contactor is also listed on the next family's leaf, so
      // that one article stands under two nodes.
      const TDemoFamily& tF = tFamilies[size_t(a.family)];
      // The modulo lets the last family wrap round to the first. With a single family the next
      // leaf would be the article's own, and a second row for the same node, page and part number
      // would repeat the key; hence the size check.
      if (tF.code == QLatin1String("CONTACTOR") && a.partNo == tF.heroNumber && tFamilies.size() > 1)
        ref(1.0, tFamilies[(size_t(a.family) + 1) % tFamilies.size()].leafNodeId, a, ++tSort);
    });
    // Discontinued articles hang in version 3 of tree type 0, so they do not mix with the product
    // tree's leaves.
    forEachOldArticle(pCat, TTexts::No, [&](const TDemoArticle& a) { ref(3.0, a.leafNodeId, a, ++tSort); });
    // The product root lists the plain case article, which no other node
    // does, and the first contactor, which stands on two leaves as well.
    const QString tRoot = QString::fromLatin1(kDemoProductRoot);
    // A blank article with just a number is enough, since ref() reads nothing else from it.
    TDemoArticle tPlain;
    tPlain.partNo = QString::fromLatin1(kDemoCasePlain);
    ref(1.0, tRoot, tPlain, ++tSort);
    // Only the first contactor family with a number is used; if there is none, the root lists the
    // case article alone.
    for (const TDemoFamily& tF : tFamilies)
      if (tF.code == QLatin1String("CONTACTOR") && !tF.heroNumber.isEmpty()) {
        TDemoArticle tHero;
        tHero.partNo = tF.heroNumber;
        ref(1.0, tRoot, tHero, ++tSort);
        break;
      }
  });
  return pDB.ok();
}

// One name per distinct key of the families, in German and English.
void writeNameTable(TDemoDatabase& pDB, const char* pTable, const TDemoCatalog& pCat,
                    QString TDemoFamily::*pKey, const char* pDe, const char* pEn) {
  // One function serves three tables: pKey is a pointer to the family member that holds the key,
  // so priceGroup, listCode and productGroup are all read the same way.
  DemoWriteTable(pDB, DemoCatalogSchemas(), pTable, [&](TDemoInserter& pIns) {
    QStringList tDone;
    for (const TDemoFamily& tF : pCat.families()) {
      const QString tKey = tF.*pKey;
      // Families may share a key. The second one is skipped, as PKey and LangISO form the table's
      // key and must not repeat; families without a key are skipped too.
      if (tKey.isEmpty() || tDone.contains(tKey)) continue;
      tDone << tKey;
      // The name is the word plus the key: a price group 41B becomes Preisgruppe 41B and, in the
      // next row, Price group 41B. The words are read as UTF-8.
      pIns.set("PKey", tKey).set("LangISO", "DE").set("Text", QString::fromUtf8(pDe) + ' ' + tKey).insert();
      pIns.set("PKey", tKey).set("LangISO", "EN").set("Text", QString::fromUtf8(pEn) + ' ' + tKey).insert();
    }
    // Compares the text of the table name, not the pointer. Only the price groups get the
    // additional names of the export cases.
    if (QLatin1String(pTable) == QLatin1String("Init_PGNames")) DemoWriteExportPriceGroupNames(pIns);
  });
}

bool writeCatalogSupportTables(TDemoDatabase& pDB, const TDemoCatalog& pCat) {
  const auto& tS = DemoCatalogSchemas();
  writeNameTable(pDB, "Init_PGNames", pCat, &TDemoFamily::priceGroup, "Preisgruppe", "Price group");
  writeNameTable(pDB, "Init_LCNames", pCat, &TDemoFamily::listCode, "Listenkennzeichen", "List code");
  writeNameTable(pDB, "Init_FAGRNames", pCat, &TDemoFamily::productGroup, "Fabrikategruppe", "Product group");
  DemoWriteOptionKeyTables(pDB);
  DemoWriteTable(pDB, tS, "Init_MTab", [](TDemoInserter& pIns) {
    // Percent keys: base notation, notation step, surcharge percent per step.
    struct TRow {
      int key;
      double base;
      double step;
      double percentPerStep;
    };
    // A step of width 0 the loader refuses, used by the export group.
    const TRow kRows[] = {{1, 150.0, 50.0, 0.6},
                          {2, 250.0, 25.0, 0.35},
                          {3, 500.0, 100.0, 1.2},
                          {kDemoExportWidthZeroKey, 80.0, 0.0, 0.5}};
    for (const TRow& tRow : kRows) {
      // The first two columns hold base and step width; the percentages start at ATZ3.
      pIns.set("M_Key", tRow.key).set("ATZ1", tRow.base).set("ATZ2", tRow.step);
      // Step i goes to column i + 2, so step 1 fills ATZ3 and step 80 fills ATZ82, the last column
      // of the schema. The percentage grows evenly and is rounded to two decimals: key 2 gives 3 *
      // 0.35 = 1.05 in ATZ5.
      for (int i = 1; i <= kMetalPercentSteps; ++i)
        pIns.set(keepName(QStringLiteral("ATZ%1").arg(i + 2)),
                 std::round(tRow.percentPerStep * i * 100) / 100);
      pIns.insert();
    }
  });
  DemoWriteTable(pDB, tS, "Init_MetalExcludeList", [](TDemoInserter& pIns) {
    // One rule of each kind; an article that agrees with a rule in any one
    // field carries no metal surcharge. Documentation never does, nor do
    // the overload relays of size 0 (by their number); the price groups
    // and the list code name codes of no demo article.
    pIns.set("ProductGroup", "9310").insert();
    // Each insert() closes a row with a single field set, so every rule stands alone in its row.
    pIns.set("PriceGroupReg", "99R").insert();
    pIns.set("PriceGroupHQ", "99H").insert();
    pIns.set("ListCode", "Q").insert();
    pIns.set("PartNoBase", "3QF40*").insert();
    // Sales GCK alone is no rule.
    pIns.set("SalesGCK", "KL11").insert();
  });
  return pDB.ok();
}

bool writeArticlesDatabase(TDemoDatabase& pDB, const TDemoCatalog& pCat) {
  const auto& tS = DemoArticlesSchemas();
  // Lists only this database's own tables, without its header.
  writeTableDefinitions(pDB, DemoArticlesTableDefinitions());
  writeHeader(pDB);
  DemoWriteTable(pDB, tS, kPricesPart2, [&](TDemoInserter& pIns) {
    forEachArticle(pCat, TTexts::No, [&](const TDemoArticle& a) {
      // An LP1 price has one scale, for one piece. Articles whose lp1 is zero or less get no row,
      // so readers must cope with articles that have only LP2 prices.
      if (a.lp1 > 0) writePriceRow(pIns, a.partNo, "LP1", 1, 1, a.lp1);
    });
    DemoWriteCaseRows(pIns, TDemoCaseTable::Prices2);
  });
  DemoWriteTable(pDB, tS, "Data_ArticleSuccessors", [&](TDemoInserter& pIns) {
    forEachOldArticle(pCat, TTexts::No, [&](const TDemoArticle& a) {
      // Only discontinued articles are asked, and those without a successor are left out. PartNo
      // is the key, so an article can name one successor.
      if (!a.successor.isEmpty())
        pIns.set("PartNo", a.partNo)
            .set("PartNoSuccessorType", "0")
            .set("PartNoSuccessor", a.successor)
            .insert();
    });
    DemoWriteCaseRows(pIns, TDemoCaseTable::Successors);
  });
  DemoWriteTable(pDB, tS, "OldData_ArticleData", [&](TDemoInserter& pIns) {
    // The row writers of the current articles are used again; only the source of the articles and
    // the table differ.
    forEachOldArticle(pCat, TTexts::No, [&](const TDemoArticle& a) { writeArticleRow(pIns, pCat, a); });
    DemoWriteCaseRows(pIns, TDemoCaseTable::OldArticleData);
  });
  DemoWriteTable(pDB, tS, "OldData_ArticleTexts", [&](TDemoInserter& pIns) {
    forEachOldArticle(pCat, TTexts::Yes, [&](const TDemoArticle& a) { writeTextRows(pIns, a); });
    DemoWriteCaseRows(pIns, TDemoCaseTable::OldArticleTexts);
  });
  DemoWriteTable(pDB, tS, "OldData_ArticlePrices", [&](TDemoInserter& pIns) {
    forEachOldArticle(pCat, TTexts::No, [&](const TDemoArticle& a) { writeListPrices(pIns, a); });
    DemoWriteCaseRows(pIns, TDemoCaseTable::OldArticlePrices);
  });
  // Stores the same family pictures once more, so the discontinued articles find theirs within
  // this database.
  DemoWriteTable(pDB, tS, "OldData_ArticleImageLinks",
                 [&](TDemoInserter& pIns) { writeImageRows(pIns, pCat); });
  return pDB.ok();
}

}  // namespace

// The name of the first column can be chosen and then takes PartNo's place in the key too. pKey
// itself is kept as the column name, so it has to outlive the schema: pass a literal or a name
// from keepName.
TDemoTableSchema DemoPricesSchema(const char* pName, const char* pKey) {
  return {QString::fromLatin1(pName),
          {{pKey, K::KeyText},
           {"PriceType", K::KeyText},
           {"PCurrency", K::KeyText},
           {"ScaleNo", K::Integer},
           {"PriceScale", K::Integer},
           {"Price", K::Currency},
           {"IsNetprice", K::YesNo},
           {"Encrypted", K::YesNo}},
          {QString::fromLatin1(pKey), QStringLiteral("PriceType"), QStringLiteral("PCurrency"),
           QStringLiteral("ScaleNo")},
          {}};
}

// Built on the first call and kept until the program ends, so references to it may be held. The
// two wrappers add the configurator and option key tables to the list. keepName's store is set up
// while this list is being built and is therefore destroyed after it, which keeps the column names
// valid.
const std::vector<TDemoTableSchema>& DemoCatalogSchemas() {
  static const std::vector<TDemoTableSchema> kSchemas = DemoWithOptionKeySchemas(DemoWithConfiguratorSchemas({
      tableDefinitions(),
      header(),
      articleData("Data_ArticleData"),
      articleTexts("Data_ArticleTexts"),
      DemoPricesSchema(kPricesPart1),
      articleImages("Data_ArticleImageLinks"),
      {QStringLiteral("Data_ArticleClassification"),
       {{"PartNo", K::KeyText}, {"ClassificationKey", K::Text}, {"Type", K::Integer}, {"Version", K::Real}},
       {},
       {cols({"PartNo"})}},
      {QStringLiteral("Tree_Types"),
       {{"TreeType", K::Integer},
        {"Version", K::Real},
        {"SortOrder", K::Integer},
        {"HasNodeImage", K::YesNo},
        {"CanOrder", K::YesNo},
        {"CustomerArticles", K::YesNo},
        {"DataTablePrefix", K::Text},
        {"ReferenceTable", K::Text},
        {"ReferenceKeyToTree", K::Text},
        {"ReferenceKeyToArticle", K::Text},
        {"ReferenceJoinToFilter", K::Text},
        {"Title", K::Text},
        {"DefaultInfoFile", K::Text},
        {"LinkURLKey", K::Text},
        {"LangISO", K::KeyText}},
       cols({"TreeType", "Version", "LangISO"}),
       {}},
      {QStringLiteral("Tree_Nodes"),
       {{"TreeType", K::Integer},
        {"Version", K::Real},
        {"NodeID", K::KeyText},
        {"SortOrder", K::Integer},
        {"ParentID", K::KeyText},
        {"LinkTreeType", K::Integer},
        {"LinkVersion", K::Real},
        {"LinkNodeID", K::KeyText},
        {"TecID", K::Integer}},
       cols({"TreeType", "Version", "NodeID"}),
       {}},
      {QStringLiteral("Tree_Names"),
       {{"TreeType", K::Integer},
        {"Version", K::Real},
        {"NodeID", K::KeyText},
        {"Title", K::Text},
        {"LangISO", K::KeyText}},
       cols({"TreeType", "Version", "NodeID", "LangISO"}),
       {}},
      {QStringLiteral("Tree_ProductCenter"),
       {{"TreeType", K::Integer},
        {"Version", K::Real},
        {"NodeID", K::KeyText},
        {"ImageLink", K::Text},
        {"Title", K::Text},
        {"LangISO", K::KeyText}},
       cols({"TreeType", "Version", "NodeID", "LangISO"}),
       {}},
      {QStringLiteral("Tree_NodeDataPageDefinition"),
       {{"ID", K::KeyText},
        {"LangISO", K::KeyText},
        {"Text", K::Text},
        {"Order", K::Integer},
        {"ContentType", K::Integer}},
       cols({"ID", "LangISO"}),
       {}},
      {QStringLiteral("Tree_NodeData"),
       {{"TreeType", K::Integer},
        {"Version", K::Real},
        {"NodeID", K::KeyText},
        {"DataPage", K::KeyText},
        {"LangISO", K::KeyText},
        {"DataType", K::Text},
        {"DataLink", K::Text},
        {"DataLinkDescription", K::Text},
        {"DataOrder", K::Integer}},
       {},
       {cols({"TreeType", "Version", "NodeID"})}},
      {QStringLiteral("Tree_DocumentIndex"),
       {{"TreeType", K::Integer},
        {"Version", K::Real},
        {"NodeID", K::KeyText},
        {"LangISO", K::KeyText},
        {"Text", K::Text}},
       {},
       {cols({"TreeType", "Version", "NodeID"})}},
      {QStringLiteral("TreeFilter_Header"),
       std::vector<TDemoColumn>{
           {"TreeType", K::Integer}, {"Version", K::Real}, {"NodeID", K::KeyText}, {"LangISO", K::KeyText}} +
           numbered("Caption", kFilterColumns, K::Text),
       cols({"TreeType", "Version", "NodeID", "LangISO"}),
       {}},
      {QStringLiteral("Treefilter_Data"),
       std::vector<TDemoColumn>{{"TreeType", K::Integer},
                                {"Version", K::Real},
                                {"NodeID", K::KeyText},
                                {"LangISO", K::KeyText},
                                {"PartNo", K::KeyText}} +
           numbered("Key", kFilterColumns, K::Text) + numbered("Caption", kFilterColumns, K::Text),
       {},
       {cols({"PartNo"}), cols({"TreeType", "Version", "NodeID", "LangISO"})}},
      {QString::fromLatin1(kDemoReferenceTable),
       {{"TreeType", K::Integer},
        {"Version", K::Real},
        {"NodeID", K::KeyText},
        {"DataPage", K::KeyText},
        {"PartNo", K::KeyText},
        {"SortOrder", K::Integer}},
       cols({"TreeType", "Version", "NodeID", "DataPage", "PartNo"}),
       {cols({"PartNo"})}},
      {QStringLiteral("Init_MTab"),
       std::vector<TDemoColumn>{{"M_Key", K::Integer}, {"ATZ1", K::Currency}, {"ATZ2", K::Currency}} +
           [] {
             // Builds ATZ3 to ATZ82 in place, the columns after base and step. The offset of 2 has
             // to match the one used when the rows are written.
             std::vector<TDemoColumn> tOut;
             for (int i = 3; i <= kMetalPercentSteps + 2; ++i)
               tOut.push_back({keepName(QStringLiteral("ATZ%1").arg(i)), K::Real});
             return tOut;
           }(),
       cols({"M_Key"}),
       {}},
      // Names of the price groups, list codes and product groups per
      // language, which the article data export lists.
      {QStringLiteral("Init_PGNames"),
       {{"PKey", K::KeyText}, {"LangISO", K::KeyText}, {"Text", K::Text}},
       cols({"PKey", "LangISO"}),
       {}},
      {QStringLiteral("Init_LCNames"),
       {{"PKey", K::KeyText}, {"LangISO", K::KeyText}, {"Text", K::Text}},
       cols({"PKey", "LangISO"}),
       {}},
      {QStringLiteral("Init_FAGRNames"),
       {{"PKey", K::KeyText}, {"LangISO", K::KeyText}, {"Text", K::Text}},
       cols({"PKey", "LangISO"}),
       {}},
      {QStringLiteral("Init_MetalExcludeList"),
       {{"PriceGroupReg", K::Text},
        {"ListCode", K::Text},
        {"ProductGroup", K::Text},
        {"PartNoBase", K::Text},
        {"PriceGroupHQ", K::Text},
        {"SalesGCK", K::Text}},
       {},
       {}},
  }));
  return kSchemas;
}

const std::vector<TDemoTableSchema>& DemoArticlesSchemas() {
  // The articles database holds LP1 prices, successors and everything about discontinued articles.
  // The OldData tables reuse the schema functions of the current ones, so both kinds have the same
  // columns.
  static const std::vector<TDemoTableSchema> kSchemas = {
      tableDefinitions(),
      header(),
      DemoPricesSchema(kPricesPart2),
      {QStringLiteral("Data_ArticleSuccessors"),
       {{"PartNo", K::KeyText}, {"PartNoSuccessorType", K::Text}, {"PartNoSuccessor", K::KeyText}},
       cols({"PartNo"}),
       {}},
      articleData("OldData_ArticleData"),
      articleTexts("OldData_ArticleTexts"),
      DemoPricesSchema("OldData_ArticlePrices"),
      articleImages("OldData_ArticleImageLinks"),
  };
  return kSchemas;
}

namespace {

// Every table of a database but TableDefinitions, registered under its own
// name; the price parts under the logical name with their count.
std::vector<TDemoTableDefinition> definitionsFor(const std::vector<TDemoTableSchema>& pSchemas,
                                                 bool pWithHeader) {
  std::vector<TDemoTableDefinition> tOut;
  for (const TDemoTableSchema& tSchema : pSchemas) {
    // The table that holds the definitions does not list itself.
    if (tSchema.name == QLatin1String("TableDefinitions")) continue;
    if (tSchema.name == QLatin1String("Header") && !pWithHeader) continue;
    // Data_ArticlePrices1 is registered as Data_ArticlePrices with count 1 and data key LP2,
    // Data_ArticlePrices2 under the same name with count 2 and LP1. The counts must differ, since
    // name and count together identify a part. Other tables keep their own name, count 1 and no
    // data key.
    if (tSchema.name == QLatin1String(kPricesPart1))
      tOut.push_back({QStringLiteral("Data_ArticlePrices"), 1, tSchema.name, QStringLiteral("LP2")});
    else if (tSchema.name == QLatin1String(kPricesPart2))
      tOut.push_back({QStringLiteral("Data_ArticlePrices"), 2, tSchema.name, QStringLiteral("LP1")});
    else
      tOut.push_back({tSchema.name, 1, tSchema.name, QString()});
  }
  return tOut;
}

}  // namespace

std::vector<TDemoTableDefinition> DemoCatalogTableDefinitions() {
  // The catalogue database registers its Header, the one registration of that logical table across
  // both databases.
  return definitionsFor(DemoCatalogSchemas(), true);
}

// Articles.mdb carries a Header of its own for the local-copy check, but
// registers only the catalogue's: a second count 1 of a logical table
// would stop the loading of its definitions.
std::vector<TDemoTableDefinition> DemoArticlesTableDefinitions() {
  return definitionsFor(DemoArticlesSchemas(), false);
}

bool DemoWriteReleaseDatabases(TDemoContext& pCtx, const TDemoCatalog& pCatalog) {
  // Hidden prices are enciphered with the installation's own key.
  DemoLoadCaseCipher(pCtx);
  {
    // The block ends the first database object's life before the second database is created.
    TDemoDatabase tDB;
    tDB.create(pCtx.layout.releaseDB(QString::fromLatin1(kDemoCatalogDB)));
    writeTableDefinitions(tDB, DemoCatalogTableDefinitions());
    writeHeader(tDB);
    writeCatalogArticleTables(tDB, pCatalog);
    writeTreeTables(tDB, pCatalog);
    writeCatalogSupportTables(tDB, pCatalog);
    DemoWriteConfiguratorTables(tDB, pCatalog);
    // finish() has the last word on everything written above. On failure the error goes to the
    // context and the articles database is not started.
    if (!tDB.finish()) return pCtx.fail(tDB.lastError());
  }
  TDemoDatabase tDB;
  // The same catalogue object feeds both databases, so part numbers and picture keys agree between
  // them.
  tDB.create(pCtx.layout.releaseDB(QString::fromLatin1(kDemoArticlesDB)));
  writeArticlesDatabase(tDB, pCatalog);
  if (!tDB.finish()) return pCtx.fail(tDB.lastError());
  return true;
}
