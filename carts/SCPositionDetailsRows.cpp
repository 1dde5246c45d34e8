/*
 * Turns one article position into the rows of a grouped detail list. Rows goes through the groups
 * in a fixed order and appends a group number, a looked-up caption and a value for each row;
 * AddRawMaterialRows appends to the same vector when the article has a metal factor. Captions come
 * from the text hook with a German default, and values that have a mask pass through the
 * formatter. The formatter is held as a plain pointer, so it must outlive this object.
 */
#include "carts/SCPositionDetailsRows.h"

#include "articles/MetalFactorConstants.h"
#include "articles/PartNoDataToolClasses.h"
#include "carts/SCPositionArticle.h"
#include "catalog/grid/DataViewFormatter.h"
#include "foundation/values/ToolFunctions.h"

namespace {
const QString kCRLF = QStringLiteral("\r\n");

// The surcharge price kind of a raw material; 0: none.
int SurchargePriceType(const QString& pType) {
  // The numbers are the price kinds that GetPrice of the article takes, so they must change
  // together with those. "cu" matches CU in either case and gives 5; a material missing here gives
  // 0 and gets no surcharge row.
  static const QPair<const char*, int> kTypes[] = {{"AG", 4}, {"AL", 3}, {"CU", 5}, {"ND", 6}, {"DY", 7}};
  for (const auto& [lType, lPriceType] : kTypes)
    if (pType.compare(QLatin1String(lType), Qt::CaseInsensitive) == 0) return lPriceType;
  return 0;
}
}  // namespace

TSCPositionDetailsRows::TSCPositionDetailsRows(TDataViewFormatter* pFormatter,
                                               TLangStringHookFunc pOnGetLString)
    : vFormatter(pFormatter), FOnGetLString(std::move(pOnGetLString)) {}

QString TSCPositionDetailsRows::Text(const char* pKey, const char* pDefault) const {
  return LookupText(FOnGetLString, pKey, pDefault);
}

QString TSCPositionDetailsRows::Text(const QString& pKey, const QString& pDefault) const {
  return HookText(FOnGetLString, pKey, pDefault);
}

QString TSCPositionDetailsRows::Format(const QString& pData, const char* pMask) const {
  return vFormatter ? vFormatter->Format(pData, QString::fromLatin1(pMask)) : pData;
}

// Group 1 has no case of its own: it shares the common caption with every number not listed. Only
// group 6 uses pTecDataSource, which replaces the %s.
QString TSCPositionDetailsRows::GroupCaption(int pGroup, const QString& pTecDataSource) const {
  switch (pGroup) {
    case 0:
      return Text("IDPOSDETAILS_Group_PartNoSynonyms", "alternative Artikelnummern");
    case 2:
      return Text("IDPOSDETAILS_Group_SalesGroupin", "Produktgruppierung (Vertrieb)");
    case 3:
      return Text("IDPOSDETAILS_Group_Description", "Artikelbeschreibung");
    case 4:
      return Text("IDPOSDETAILS_Group_Metaldata", "Rohstoff-Informationen");
    case 5:
      return Text("IDPOSDETAILS_Group_Classification", "Klassifizierungs-Informationen");
    case 6:
      return FillPlaceholders(Text("IDPOSDETAILS_Group_TecData", "Technische Daten (%s)"), {pTecDataSource});
    default:
      return Text("IDPOSDETAILS_Group_Common", "Allgemein");
  }
}

std::vector<TSCPositionDetailsRow> TSCPositionDetailsRows::Rows(TSCPositionArticle* pPosition) const {
  std::vector<TSCPositionDetailsRow> lRows;
  if (!pPosition) return lRows;
  // The customer's own number wins and the synonym stands in only when that is empty. With both
  // empty the row is left out.
  const QString lCustPartNo = !pPosition->CustPartNo().vValue.isEmpty() ? pPosition->CustPartNo().vValue
                                                                        : pPosition->PartNoSynonym().vValue;
  if (!lCustPartNo.isEmpty())
    lRows.push_back({0, Text("IDPOSDETAILS_CustPartNo", "Kundenerzeugnisnummer"), lCustPartNo});
  if (!pPosition->EAN().vValue.isEmpty())
    lRows.push_back({0, Text("IDPOSDETAILS_EAN", "EAN"), pPosition->EAN().vValue});

  // A local delivery class is filled here, so the one the position keeps for its date check stays
  // untouched.
  tDeliveryClass lDelivery(false);
  lDelivery.SetAsInteger(pPosition->DeliveryTime());
  lRows.push_back(
      {1, Text("IDPOSDETAILS_Deliverytime", "Lieferzeit"), Format(lDelivery.asString(), "DELIVERYCLASS")});
  // Both export codes share one row as two lines. The row appears even when the codes are empty,
  // unlike the optional rows of group 0.
  lRows.push_back({1, Text("IDPOSDETAILS_Export", "Export"),
                   Text("IDPOSDETAILS_Export_ECCN", "ECCN: ") + pPosition->ECCN().vValue + kCRLF +
                       Text("IDPOSDETAILS_Export_AL", "AL: ") + pPosition->AL().vValue});
  lRows.push_back(
      {1, Text("IDPOSDETAILS_Weight", "Gewicht"), Format(pPosition->Weight().GetAsText(), "WEIGHT")});

  lRows.push_back({2, Text("IDPOSDETAILS_PriceGroup", "Preisgruppe"), pPosition->PriceGroup().vValue});
  lRows.push_back({2, Text("IDPOSDETAILS_ListCode", "Listenkennzeichen"), pPosition->ListCode().vValue});
  lRows.push_back({2, Text("IDPOSDETAILS_ProductGroup", "Fab.-Gruppe"), pPosition->ProductGroup().vValue});

  // The text in the position's data language may be missing; the row then stays with an empty
  // value.
  const TLangText* lDescription = pPosition->Description().GetAsLangText(pPosition->DataLangISO());
  lRows.push_back({3, Text("IDPOSDETAILS_Description_Common", "allgemeine Beschreibung"),
                   lDescription ? lDescription->Text().vValue : QString()});
  if (!pPosition->FreeText().vValue.isEmpty())
    lRows.push_back(
        {3, Text("IDPOSDETAILS_Description_FreeText", "Artikelfreitext"), pPosition->FreeText().vValue});

  // The formatter gets the date as one number, year first: 1 July 2006 becomes 20060000 + 700 + 1
  // = 20060701. A missing or invalid date is passed as 0.
  const QDate lRoHS = pPosition->RoHS().vAssigned ? DateTimeToQDate(pPosition->RoHS().vValue) : QDate();
  const int lRoHSNumber = lRoHS.isValid() ? lRoHS.year() * 10000 + lRoHS.month() * 100 + lRoHS.day() : 0;
  lRows.push_back(
      {4, Text("IDPOSDETAILS_ROHS", "RoHS-Konformität"), Format(QString::number(lRoHSNumber), "ROHS")});
  lRows.push_back({4, Text("IDPOSDETAILS_RPPROD", "Kategorie der Rücknahmepflicht"),
                   Format(pPosition->RPProd().vValue, "RPPROD")});
  const QString lFactor = pPosition->MetalData().MetalFactor.vValue;
  lRows.push_back({4, Text("IDPOSDETAILS_MetalFactor", "Metallfaktor"), lFactor});
  if (!lFactor.isEmpty()) AddRawMaterialRows(pPosition, lRows);

  const tPartNoTecDataList& lTecData = pPosition->TecData();
  for (int i = 0; i < lTecData.Count(); ++i)
    lRows.push_back({6, lTecData.Items(i)->Title(), lTecData.Items(i)->Value()});
  return lRows;
}

// Adds up to two rows for each raw material: its share or weight, then its surcharge. The two are
// independent, so a material with neither share nor weight can still show a surcharge.
void TSCPositionDetailsRows::AddRawMaterialRows(TSCPositionArticle* pPosition,
                                                std::vector<TSCPositionDetailsRow>& pRows) const {
  const TMetalDataLMR& lMetal = pPosition->MetalData();
  for (int i = 0; i < TMetalData::Count(); ++i) {
    const tRawMatEntry* lEntry = lMetal.Items(i);
    if (!lEntry || !lEntry->Assigned()) continue;
    const QString lType = lEntry->RMType();
    const tRawMatEntryPercentData* lPercent = lEntry->GetPercentData(1);
    // A weight of zero or below counts as no weight. The percentage is shown only in that case, so
    // a material never gets both a share and a weight row.
    const bool lNoWeight = !lEntry->Weight().Value().vAssigned || lEntry->Weight().Value().vValue <= 0;
    if (lNoWeight && lPercent && lPercent->PercentKey.vAssigned && lPercent->PercentKey.vValue > 0)
      pRows.push_back({4,
                       Text(QStringLiteral("IDARTDET_METALSURCHARGE_PERCENT_") + lType,
                            QStringLiteral("Rohstoffzuschlag ") + lType + QStringLiteral(" in %")),
                       lPercent->Percent.ValueAsStrF(2)});
    else if (!lNoWeight)
      pRows.push_back(
          {4,
           Text(QStringLiteral("IDARTDET_METALWEIGHT") + lType, QStringLiteral("Rohstoffgewicht ") + lType),
           Format(lEntry->Weight().GetAsText(), "WEIGHT")});
    const int lPriceType = SurchargePriceType(lType);
    if (lPriceType == 0) continue;
    // Quantity kind 0 asks for the surcharge of one unit, not for the position total. A surcharge
    // without a price gives no row.
    const TAtomarCurrency lPrice = pPosition->GetPrice(lPriceType, 0);
    if (!lPrice.vAssigned) continue;
    QString lValue = Format(lPrice.ValueAsStrF(pPosition->GetPriceCurrencyISO(), 2), "PRICE");
    const TMetalNotation lNotation = lMetal.GetMetalNotationByString(lType);
    // The quotation is added below the price only when the material is known and quoted above or
    // below zero. Its base is held in grams and shown in kilograms: 100000 becomes "100 KG".
    if (lNotation.MetalType != rmtNone && lNotation.Price.ToDouble() != 0)
      lValue += kCRLF + Text("IDARTDET_Notation", "Notierung: ") +
                TAtomarCurrency::Create(lNotation.Price).ValueAsStrF(QString(), 2) + QStringLiteral(" / ") +
                QString::number(lNotation.PriceBaseInGrams / 1000) + QStringLiteral(" KG") + kCRLF +
                FillPlaceholders(Text("IDARTDET_Notationdate", "zum %s"),
                                 {TAtomarDateTime::Create(lNotation.TimeStamp).ValueAsStrF(false)});
    pRows.push_back({4,
                     Text(QStringLiteral("IDARTDET_METALSURCHARGE_") + lType,
                          QStringLiteral("Rohstoffzuschlag ") + lType),
                     lValue});
  }
}
