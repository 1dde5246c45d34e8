/*
 * Copies the fields of one TDemoArticleRow into the named columns of the inserter it is handed,
 * adding a few constants and the computed EAN check digit.
 */
#include "demo/DemoArticleRow.h"

#include "demo/DemoContent.h"
#include "demo/DemoSqlite.h"

namespace {

const char kTimestamp[] = "2025-01-10T06:30:00";

}  // namespace

void DemoSetArticleRow(TDemoInserter& pIns, const TDemoArticleRow& pRow) {
  // The unit fills both CntUnit and PriceQtyUnit, so the two cannot differ in a row set here. EAN
  // is the ean12 text followed by the digit computed from it, which is why ean12 must come without
  // one.
  pIns.set("PartNo", pRow.partNo)
      .set("PartNoGroup", pRow.partNoGroup)
      .set("PriceGroup", pRow.priceGroup)
      .set("HeadOfficePriceGroup", pRow.priceGroup)
      .set("ListCode", pRow.listCode)
      .set("ProductGroup", pRow.productGroup)
      .set("GCK", pRow.gck)
      .set("CntUnit", pRow.unit)
      .set("PriceQty", pRow.priceQtyCode)
      .set("PriceQtyUnit", pRow.unit)
      .set("MinOrderQty", pRow.minOrderQty)
      .set("PackingQty", pRow.packingQty)
      .set("ProducingCountry", "DE")
      .set("CommodityCode", pRow.commodityCode)
      .set("ECCN", "N")
      .set("AL", "N")
      .set("DeliveryClass", pRow.deliveryClass)
      .set("Weight", pRow.weight)
      .set("GrossWeight", pRow.grossWeight)
      .setText("WeightUnit", pRow.weightUnit)
      .setText("ImageLinkLarge", pRow.largePicture)
      .set("RPProd", false)
      .set("Timestamp", kTimestamp)
      .set("EAN", pRow.ean12 + QString::number(DemoEanCheckDigit(pRow.ean12)));
}
