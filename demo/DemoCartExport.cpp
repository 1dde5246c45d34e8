/*
 * Assembles the field catalogues as XML text and writes them into the release. Item renders one
 * field, Catalogue wraps groups and items in the common document, and the four catalogue functions
 * differ only in the data they pass. Group names link the two parts: an item's group must be the
 * name of a group declared in the same catalogue.
 */
#include "demo/DemoCartExport.h"

namespace {

// Returns one item element on a line of its own. The arguments are inserted as they stand, so they
// must already be valid XML text; pExtra is ready markup placed after the datatype and adds
// nothing by default.
QByteArray Item(const char* pGroup, const char* pName, const char* pField, const char* pCaption,
                const char* pSource, const char* pType, const char* pExtra = "") {
  // Starting from a QByteArray makes each + append text; two plain character pointers could not be
  // added.
  return QByteArray("    <item><group>") + pGroup + "</group><name>" + pName + "</name><defaultFieldname>" +
         pField + "</defaultFieldname><captionLocalized>" + pCaption + "</captionLocalized><fieldSource>" +
         pSource + "</fieldSource><datatype>" + pType + "</datatype>" + pExtra + "</item>\n";
}

// pGroups and pItems must be complete elements, since only the enclosing groups and items tags are
// added here.
QByteArray Catalogue(const char* pTable, const QByteArray& pGroups, const QByteArray& pItems) {
  return QByteArray(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<exportDefinition>\n  <datasetSettings>"
             "<defaultTableName>") +
         pTable + "</defaultTableName></datasetSettings>\n  <groups>\n" + pGroups +
         "  </groups>\n  <items>\n" + pItems + "  </items>\n</exportDefinition>\n";
}

}  // namespace

// The address group is nested in cart, yet its items name it directly, without a path. Flags are
// written as true in the group and as Y and N in the first item, so a reader of the file has to
// take both spellings.
QByteArray DemoCartCompleteHeaderCatalogue() {
  return Catalogue(
      "Kopf",
      "    <group><name>cart</name><captionLocalized>IDCARTEXP_GroupCart</captionLocalized><sortOrder>1"
      "</sortOrder><defaultExpanded>true</defaultExpanded>\n"
      "      <groups><group><name>address</name><captionLocalized>IDCARTEXP_GroupAddress</captionLocalized>"
      "<sortOrder>2</sortOrder></group></groups></group>\n",
      Item("cart", "cartname", "Warenkorb", "IDCARTEXP_CartName", "CARTNAME", "TEXT",
           "<defaultSelected>Y</defaultSelected><editable>N</editable>") +
          Item("cart", "customer", "Kundennummer", "IDCARTEXP_Customer", "HEADER.CUSTOMERNUMBER", "TEXT") +
          Item("cart", "orderdate", "Bestelldatum", "IDCARTEXP_OrderDate", "HEADER.ORDERDATE", "DATE") +
          Item("cart", "rebate", "Projektrabatt", "IDCARTEXP_Rebate", "HEADER.PROJECTREBATE", "CURRENCY") +
          Item("cart", "total", "Gesamtpreis", "IDCARTEXP_Total", "COMPLETEPRICE", "CURRENCY") +
          Item("address", "company", "Firma", "IDCARTEXP_Company", "HEADER.COMPANYADDRESS.COMPANY1", "TEXT") +
          Item("address", "city", "Ort", "IDCARTEXP_NoText", "HEADER.COMPANYADDRESS.CITY", "TEXT"));
}

// Groups and items carry no sortOrder here, which leaves only their order in the text. The
// language placeholder is upper case in the field name but lower case in the source, so a
// replacement has to handle both to fill the text item.
QByteArray DemoCartCompletePositionsCatalogue() {
  return Catalogue(
      "Positionen",
      "    <group><name>article</name><captionLocalized>IDCARTEXP_GroupArticle</captionLocalized>"
      "<defaultExpanded>Y</defaultExpanded>\n"
      "      <groups><group><name>prices</name><captionLocalized>IDCARTEXP_GroupPrices</captionLocalized>"
      "</group></groups></group>\n",
      Item("article", "posno", "PosNr", "IDCARTEXP_PosNo", "POSNO", "INTEGER",
           "<defaultSelected>true</defaultSelected><editable>false</editable>") +
          Item("article", "partno", "Bestellnummer", "IDCARTEXP_PartNo", "PARTNO", "TEXT",
               "<defaultSelected>T</defaultSelected>") +
          Item("article", "qty", "Menge", "IDCARTEXP_Qty", "ORDERQTY", "INTEGER") +
          Item("article", "text", "Text_[*DATALANG*]", "IDCARTEXP_NoText", "DESCRIPTION.[*datalang*]",
               "MEMO") +
          Item("article", "freetext", "Freitext", "IDCARTEXP_FreeText", "FREETEXT", "MEMO") +
          Item("prices", "listprice", "Listenpreis", "IDCARTEXP_ListPrice", "LISTPRICE", "CURRENCY") +
          Item("prices", "netprice", "Nettopreis", "IDCARTEXP_NetPrice", "ISNETPRICE", "BOOLEAN") +
          Item("prices", "posprice", "Positionspreis", "IDCARTEXP_PosPrice", "POSPRICE", "FLOAT"));
}

// File order and sortOrder differ in the prices group: listprice comes first in the text with 2,
// posprice second with 1. The numbers start anew in each group.
QByteArray DemoCartCustomCatalogue() {
  return Catalogue(
      "Warenkorb",
      "    <group><name>article</name><captionLocalized>IDCARTEXP_GroupArticle</captionLocalized>"
      "<sortOrder>1</sortOrder><defaultExpanded>Y</defaultExpanded>\n"
      "      <groups><group><name>prices</name><captionLocalized>IDCARTEXP_GroupPrices</captionLocalized>"
      "<sortOrder>9</sortOrder></group></groups></group>\n",
      Item("article", "partno", "MLFB", "IDCARTEXP_PartNo", "PARTNO", "TEXT",
           "<defaultSelected>Y</defaultSelected><editable>N</editable><sortOrder>1</sortOrder>") +
          Item("article", "qty", "Menge", "IDCARTEXP_Qty", "ORDERQTY", "INTEGER",
               "<defaultSelected>Y</defaultSelected><sortOrder>2</sortOrder>") +
          Item("article", "text", "Text", "IDCARTEXP_NoText", "DESCRIPTION.[*DATALANG*]", "MEMO",
               "<sortOrder>3</sortOrder>") +
          Item("article", "freetext", "Freitext", "IDCARTEXP_FreeText", "FREETEXT", "MEMO",
               "<sortOrder>4</sortOrder>") +
          Item("prices", "listprice", "Listenpreis", "IDCARTEXP_ListPrice", "LISTPRICE", "CURRENCY",
               "<sortOrder>2</sortOrder>") +
          Item("prices", "posprice", "Positionspreis", "IDCARTEXP_PosPrice", "POSPRICE", "FLOAT",
               "<sortOrder>1</sortOrder>"));
}

// Two of the sources are dotted paths with placeholders in single brackets, [DATALANGUAGE] and
// [SCALENO], unlike the [*...*] form of the cart catalogues.
QByteArray DemoArticleExportCatalogue() {
  return Catalogue(
      "Artikel",
      "    <group><name>article</name><captionLocalized>IDCONVERT_FIELD_GROUPARTICLE</captionLocalized>"
      "<sortOrder>1</sortOrder><defaultExpanded>Y</defaultExpanded></group>\n",
      Item("article", "partno", "Bestellnummer", "IDCONVERT_FIELD_PARTNO", "MLFB", "TEXT",
           "<defaultSelected>Y</defaultSelected><editable>N</editable>") +
          Item("article", "text", "Kurztext", "IDCONVERT_FIELD_TEXT", "SALES.TEXT.0001.[DATALANGUAGE].TDLINE",
               "TEXT", "<defaultSelected>Y</defaultSelected>") +
          Item("article", "listprice", "Listenpreis", "IDCONVERT_FIELD_LISTPRICE", "SALES.KOND.LP.[SCALENO].KBETR",
               "CURRENCY"));
}

// Stops at the first file that cannot be written; the files before it stay in place.
bool DemoWriteCartExportCatalogues(TDemoContext& pCtx) {
  const TDemoLayout& l = pCtx.layout;
  return pCtx.writeFile(l.release(QStringLiteral("Settings/Export/Cart.Complete.Header.xml")),
                        DemoCartCompleteHeaderCatalogue()) &&
         pCtx.writeFile(l.release(QStringLiteral("Settings/Export/Cart.Complete.Positions.xml")),
                        DemoCartCompletePositionsCatalogue()) &&
         pCtx.writeFile(l.release(QStringLiteral("Settings/Export/Cart.xml")), DemoCartCustomCatalogue()) &&
         pCtx.writeFile(l.release(QStringLiteral("Settings/Export/Fields.xml")), DemoArticleExportCatalogue());
}
