/*
 * Fills a hash of upper-case column names and values for one configured article, taken from its
 * classified record, with only the order reference and the base number coming from the base side.
 * ClassifiedPartNoRowValues writes the general values itself and hands supplier, metal and
 * catalogue values to the Add helpers, which share one TRowValues over the same hash. That writer
 * is the filter: a null or invalid value gets no entry, and the text and amount forms skip
 * unassigned fields too.
 */
#include "catalog/search/LMRSearchClassifiedRow.h"

#include "articles/MetalFactorConstants.h"
#include "articles/PartNoDataToolClasses.h"
#include "articles/PartNoPMDData.h"
#include "articles/PartNoPMDDataLMR.h"

namespace {

// Holds a reference to the caller's hash, so it must not outlive it. A later value for the same
// column replaces the earlier one.
class TRowValues {
 public:
  explicit TRowValues(QHash<QString, QVariant>& pRow) : vRow(pRow) {}
  void Add(const char* pColumn, const QVariant& pValue) {
    if (pValue.isValid() && !pValue.isNull()) vRow.insert(QString::fromLatin1(pColumn), pValue);
  }
  void Add(const QString& pColumn, const QVariant& pValue) {
    if (pValue.isValid() && !pValue.isNull()) vRow.insert(pColumn, pValue);
  }
  // An assigned empty text counts as no value.
  void Text(const char* pColumn, const TAtomarString& pValue) {
    if (pValue.vAssigned && !pValue.vValue.isEmpty()) Add(pColumn, pValue.vValue);
  }
  void Text(const char* pColumn, const QString& pValue) {
    if (!pValue.isEmpty()) Add(pColumn, pValue);
  }
  // For fields that offer GetAsVariant; whatever variant they give still passes the null test in
  // Add.
  template <typename T>
  void Value(const char* pColumn, const T& pValue) {
    Add(pColumn, pValue.GetAsVariant());
  }
  void Amount(const QString& pColumn, const TAtomarCurrency& pValue) {
    if (pValue.vAssigned) Add(pColumn, pValue.vValue.ToDouble());
  }

 private:
  QHash<QString, QVariant>& vRow;
};

// Takes the values of supplier type N001 alone. Without that type neither its quantities nor the
// country's codes are written.
void AddSupplier(TRowValues& r, const tPartNoPMDLogisticsData& pLogistics) {
  const tPartNoPMDSupplierTypeData* lType = pLogistics.GetSupplierType(QStringLiteral("N001"));
  if (!lType) return;
  r.Value("MINORDERQTY", lType->OrderQtyMin);
  r.Value("PACKINGQTY", lType->PackagingQtyNormal);
  r.Text("PRODUCINGCOUNTRY", lType->Country);
  r.Value("DELIVERYTIME", lType->DeliveryTime);
  r.Value("DELIVERYTIMEONREQUEST", lType->DeliveryTimeOnRequest);
  // "On request" wins over a number of days: with both set, the class is dcc_X and the days only
  // show in DELIVERYTIME. With neither, no class is written.
  if (lType->DeliveryTime.vAssigned || lType->DeliveryTimeOnRequest.vValue) {
    tDeliveryClass lClass(false);
    if (lType->DeliveryTimeOnRequest.vValue)
      lClass.SetDCClass(dcc_X);
    else
      lClass.SetAsDays(lType->DeliveryTime.vValue);
    r.Text("DELIVERYCLASS", lClass.asString().trimmed());
  }
  // The customs codes hang on the producing country, so an empty or unlisted country ends here.
  const tPartNoPMDSupplierCountry* lCountry =
      lType->Country.vValue.isEmpty() ? nullptr : pLogistics.GetSupplierCountry(lType->Country.vValue);
  if (!lCountry) return;
  r.Text("COMMODITYCODE", lCountry->CommodityCode);
  r.Text("ECCN", lCountry->ECCN);
  r.Text("AL", lCountry->AL);
}

void AddMetals(TRowValues& r, const TMetalData& pMetals) {
  const bool lUsed = (pMetals.MetalFactor.vAssigned && !pMetals.MetalFactor.vValue.isEmpty()) ||
                     (pMetals.FlagRawMatAbs.vAssigned && !pMetals.FlagRawMatAbs.vValue.isEmpty());
  // False is a valid value, so unlike the other cells this one is filled even for an article
  // without metal data.
  r.Add("USERMATDATA", lUsed);
  r.Text("RMATCODE", pMetals.MetalFactor);
  r.Text("RMATABS", pMetals.FlagRawMatAbs);
  for (int i = 0; i < TMetalData::Count(); ++i) {
    const tRawMatEntry* lEntry = pMetals.Items(i);
    if (!lEntry || lEntry->RMType().isEmpty()) continue;
    // The upper-case metal completes the column name: an entry of type "Cu" fills RMATWEIGHT_CU
    // and RMATBASE_CU, and RMATPROZ_CU if it has percentage data.
    const QString lMetal = lEntry->RMType().toUpper();
    r.Add(QStringLiteral("RMATWEIGHT_") + lMetal, lEntry->Weight().Value().GetAsVariant());
    r.Amount(QStringLiteral("RMATBASE_") + lMetal, lEntry->BaseNotation);
    // The release has percentage columns for these metals only.
    static const QStringList kPercentMetals = {QStringLiteral("AG"), QStringLiteral("CU"),
                                               QStringLiteral("DY"), QStringLiteral("ND")};
    const tRawMatEntryPercentData* lPercent = lEntry->GetPercentData(1);
    if (lPercent && kPercentMetals.contains(lMetal))
      r.Add(QStringLiteral("RMATPROZ_") + lMetal, lPercent->PercentKey.GetAsVariant());
  }
}

// Values that only the catalogue's own record type carries; the caller reaches them through a
// cast.
void AddCatalogueValues(TRowValues& r, const tPartNoPMDRawDataLMR& c, const QString& pDataLanguage) {
  r.Text("PARTNOGROUP", c.PartNoGroup);
  r.Value("PRICEQTY", c.PriceQty);
  r.Text("PRICEQTYUNIT", c.PriceQtyUnit);
  r.Text("IMAGELINK", c.ImageLink);
  if (!c.ImageSmall().DataString.isEmpty()) {
    r.Add("IMAGE", c.ImageSmall().DataString);
    // The length of the image data as the record holds it, written only together with the image.
    r.Add("IMAGESIZE", int(c.ImageSmall().DataString.size()));
  }
  if (const TLangText* lSubtitle = c.ImageSubtitle().GetAsLangText(pDataLanguage))
    r.Text("IMAGESUBTITLE", lSubtitle->Text());
  r.Text("MASTERNODE", c.MasterNode);
  r.Value("TIMESTAMP", c.TimeStamp);
  r.Text("CUSTPARTNO", c.CustPartNo);
  r.Add("CANORDER", c.CanOrder);
}

}  // namespace

// The result is not yet cut to the columns of a particular result; AppendClassifiedPartNoRow in
// the search controller does that.
QHash<QString, QVariant> ClassifiedPartNoRowValues(const tPartNoPMDRawData& pClassified,
                                                   const tPartNoPMDRawData& pBase, const QString& pNumber,
                                                   const QString& pBaseNumber, const QString& pDataLanguage) {
  QHash<QString, QVariant> lRow;
  TRowValues r(lRow);
  const tPartNoPMDRawData& c = pClassified;
  r.Text("PARTNO", pNumber);
  r.Text("PARTNOKMAT", pBase.KMATReference);
  r.Text("EAN", c.EANList().GetEAN(QStringLiteral("HE")));
  r.Text("UPC", c.EANList().GetEAN(QStringLiteral("UC")));
  // The loader reads the two synonym columns into these fields.
  r.Text("PARTNOSYNONYM1", c.MFN);
  r.Text("PARTNOSYNONYM2", c.CustomerSpecificID);
  const tPartNoPMDSalesData& s = c.Sales();
  // The catalogue's product group column is read into the sales data.
  r.Text("PRODUCTGROUP",
         s.SalesFAGR.vAssigned && !s.SalesFAGR.vValue.isEmpty() ? s.SalesFAGR : c.ProductGroup);
  r.Text("PRICEGROUP", s.PriceGroupRegional());
  r.Text("HEADOFFICEPRICEGROUP", s.PriceGroupHeadOffice);
  r.Text("LISTCODE", s.ListCodes[0]);
  r.Text("GCK", s.SalesGCK);
  r.Text("CNTUNIT", c.BaseQtyUnit);
  const tPartNoPMDLogisticsData& l = c.Logistics();
  AddSupplier(r, l);
  r.Value("ROHS", l.RoHS);
  r.Text("RPPROD", l.FlagRPProd);
  r.Value("WEIGHT", c.NetWeight().Value());
  r.Value("GROSSWEIGHT", c.GrossWeight().Value());
  r.Text("WEIGHTUNIT", c.NetWeight().WUnit());
  const TDimensions& lSize = c.Dimensions();
  r.Value("SIZELENGTH", lSize.Length());
  r.Value("SIZEWIDTH", lSize.Width());
  r.Value("SIZEHEIGHT", lSize.Height());
  r.Text("SIZEUNIT", lSize.MUnit());
  const TDimensions& lPack = l.PackageDimensions();
  r.Value("SIZEPACKLENGTH", lPack.Length());
  r.Value("SIZEPACKWIDTH", lPack.Width());
  r.Value("SIZEPACKHEIGHT", lPack.Height());
  r.Text("SIZEPACKUNIT", lPack.MUnit());
  AddMetals(r, l.MetalData());
  if (const tPartNoSalesText* lText = s.Texts().GetPartNoSalesText(QStringLiteral("0001")))
    if (const TLangText* lLang = lText->Text().GetAsLangText(pDataLanguage))
      r.Text("DESCRIPTIONLONG", lLang->Text());
  // A record of another type simply lacks the catalogue columns; the rest of the row is complete
  // without them.
  if (const auto* lCatalogue = dynamic_cast<const tPartNoPMDRawDataLMR*>(&c))
    AddCatalogueValues(r, *lCatalogue, pDataLanguage);
  // These two are inserted past the filter, so they exist in every row, PARTNOBASE even when the
  // base number is empty.
  lRow.insert(QStringLiteral("ISDYNAMIC"), true);
  lRow.insert(QStringLiteral("PARTNOBASE"), pBaseNumber);
  return lRow;
}
