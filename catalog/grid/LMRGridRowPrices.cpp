/*
 * Loads and prices the article behind a grid row and turns the priced record into cell values.
 * TLMRGridPricedRows::Get answers from its records and otherwise asks its source for
 * LoadPricedArticle, which loads, prices and fills a new record. GetCalcValue then picks the value
 * by name from that record without changing it. The pricing controllers keep state between calls,
 * so Price sets the customer's numbers and tags again for every article. Prepare may run ahead of
 * a series of Get calls so that the source can read many rows together, but Get works without it.
 */
#include "catalog/grid/LMRGridRowPrices.h"

#include "articles/LMRMetalFactorController.h"
#include "articles/LMRPricingController.h"
#include "catalog/grid/DataViewFormatter.h"
#include "foundation/values/ToolFunctions.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

bool IsPriceTypeName(const QString& pName) {
  static const QStringList kTags{QStringLiteral("LP1"), QStringLiteral("LP2"), QStringLiteral("CP"),
                                 QStringLiteral("MS"), QStringLiteral("CPMS")};
  return kTags.contains(pName);
}

QString Text(const TLMRGridCalcEnv& pEnv, const char* pKey, const char* pDefault) {
  return LookupText(pEnv.Lang, pKey, pDefault);
}

// The on-request text stands in for an empty price only where no formatter is set; with one, empty
// text is the formatter's business.
QString FormatPrice(const TLMRGridCalcEnv& pEnv, const QString& pText) {
  return pEnv.Formatter ? pEnv.Formatter->Format(pText, QStringLiteral("PRICE"))
                        : (pText.isEmpty() ? Text(pEnv, "IDPricing_OnRequest", "auf Anfrage") : pText);
}

QString Percent(double pValue, const TLMRGridCalcEnv& pEnv) {
  return FormatFloatNumber(pValue, 2, pEnv.FS) + QLatin1Char('%');
}

// Gives Null when the row has no key or the article has no price types, but an empty string when
// just the asked price type is missing.
QVariant PriceValue(const QString& pName, const QString& pKey, const tPartNoPMDRawDataLMR& pRecord,
                    const TLMRGridCalcEnv& pEnv) {
  const TPartNoPriceTypesLMR& lTypes = pRecord.Sales().PriceTypes();
  if (pKey.isEmpty() || lTypes.PriceTypeCount() == 0) return VarNull();
  const TLMRConditionData lCondition = pRecord.UsedConditions().ConditionForQty(1);
  QString lShown = pName;
  // With a net price at quantity 1, or under MC logic, the list price cells show the customer
  // price: LP1 and LP2 are looked up as CP, while CP, MS and CPMS keep their own type.
  if ((lCondition.IsNetprice() || pRecord.UseMCLogic()) &&
      (pName == QLatin1String("LP1") || pName == QLatin1String("LP2")))
    lShown = QStringLiteral("CP");
  const TPartNoPriceTypeLMR* lType = lTypes.GetPartNoPriceType(lShown);
  if (!lType) return QString();
  // An incomplete configurable number has no price of its own.
  if (pEnv.KMatOnRequest && pKey.contains(QLatin1Char('.'))) return QString();
  TAtomarCurrency lPrice = lType->GetPriceForScaleNo(1).Price;
  // Converts from the price type's own currency, so it must come before the text is made with the
  // shown currency's sign.
  if (pEnv.ToShown) lPrice = pEnv.ToShown(lPrice, lType->PCur.vValue);
  return FormatPrice(pEnv, lPrice.ValueAsStrF(pEnv.ShownCurrencySign, 2));
}

// The checks run from the general to the particular: no rebate possible gives an empty cell, a net
// price gives the flag in COND1 and COND, and only then are the rebates read.
QVariant RebateValue(const QString& pName, const tPartNoPMDRawDataLMR& pRecord, const TLMRGridCalcEnv& pEnv) {
  if (!pRecord.CanHaveRebate()) return QString();
  if (pRecord.HasNetprice() || pRecord.UseMCLogic())
    return pName == QLatin1String("COND2") ? QString() : Text(pEnv, "IDGRID_CONDINFO_NPFlag", "netto");
  const TLMRConditionDataScales& lScales = pRecord.UsedConditions();
  // Without a loaded first scale all three names show zero percent. With one, an unassigned
  // Condition1 or Condition2 leaves its cell empty instead. Scales count from 1, so Count is
  // tested before Data(1).
  if (lScales.Count() < 1 || !lScales.Data(1).LOADED) return Percent(0, pEnv);
  const TLMRConditionData& lEntry = lScales.Data(1);
  if (pName == QLatin1String("COND1") && lEntry.Condition1.vAssigned)
    return Percent(lEntry.Condition1.vValue, pEnv);
  if (pName == QLatin1String("COND2") && lEntry.Condition2.vAssigned)
    return Percent(lEntry.Condition2.vValue, pEnv);
  if (pName == QLatin1String("COND")) return Percent(lEntry.GetTotalRebate(), pEnv);
  return QString();
}

// Builds up to three lines: either the fixed price flag or the rebates, then the metal surcharge
// if the article has an MS price.
QVariant ConditionInfo(const tPartNoPMDRawDataLMR& pRecord, const TLMRGridCalcEnv& pEnv) {
  QString lResult;
  const TLMRConditionDataScales& lScales = pRecord.UsedConditions();
  if (lScales.Count() >= 1 && lScales.Data(1).LOADED) {
    const TLMRConditionData& lEntry = lScales.Data(1);
    // A net price that is on request does not count as fixed; such an entry goes on to the rebate
    // branch unless MC logic applies.
    if ((lEntry.NetPrice.vAssigned && !lEntry.NetPrice.vOnRequest) || pRecord.UseMCLogic()) {
      lResult += Text(pEnv, "IDGRID_CONDINFO_NPFlag", "Festpreis");
    } else if (lEntry.Condition1.vAssigned && lEntry.Condition1.vValue > 0) {
      lResult += FillPlaceholders(Text(pEnv, "IDGRID_CONDINFO_Cond1", "Rabatt 1: %s%"),
                                  {FloatToStr(lEntry.Condition1.vValue, pEnv.FS)});
      // Nested on purpose of the result: a second rebate is noted only below a first one above
      // zero. With 10 and 5 the note has two lines, with 0 and 5 it has none.
      if (lEntry.Condition2.vAssigned && lEntry.Condition2.vValue > 0)
        lResult += kCRLF + FillPlaceholders(Text(pEnv, "IDGRID_CONDINFO_Cond2", "Rabatt 2: %s%"),
                                            {FloatToStr(lEntry.Condition2.vValue, pEnv.FS)});
    }
  }
  if (const TPartNoPriceTypeLMR* lMetal =
          pRecord.Sales().PriceTypes().GetPartNoPriceType(QStringLiteral("MS"))) {
    if (!lResult.isEmpty()) lResult += kCRLF;
    // The surcharge is written in the currency of its own price type and does not pass through
    // ToShown.
    const QString lPrice = lMetal->GetPriceForScaleNo(1).Price.ValueAsStrF(lMetal->PCur.vValue, 2);
    lResult +=
        FillPlaceholders(Text(pEnv, "IDGRID_CONDINFO_Metal", "Metall: %s "), {FormatPrice(pEnv, lPrice)});
  }
  return lResult;
}

}  // namespace

// True means loaded, not priced: the result of CalculatePrices is dropped, and a record whose
// pricing failed is still returned, without the done mark.
bool TLMRGridArticleSource::LoadPricedArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord) {
  if (!LoadArticle(pRow, pRecord)) return false;
  if (!pRecord.Sales().PriceTypes().vPriceCalculationDone) CalculatePrices(pRecord);
  return true;
}

bool TLMRGridLoaderArticleSource::LoadArticle(const TPartNoDataRow& pRow, tPartNoPMDRawDataLMR& pRecord) {
  return vLoader && vLoader->Load(pmdtPartNo, &pRecord, true, pRow, QStringLiteral("PartNo"), vLocation);
}

bool TLMRGridLoaderArticleSource::CalculatePrices(tPartNoPMDRawDataLMR& pRecord) {
  if (!vPricing) return false;
  const bool lOK = Price(pRecord);
  // The cache receives the record whether or not Price succeeded.
  if (vLoader) vLoader->UpdateCachedItem(pRecord);
  return lOK;
}

bool TLMRGridLoaderArticleSource::LoadPricedArticle(const TPartNoDataRow& pRow,
                                                    tPartNoPMDRawDataLMR& pRecord) {
  if (!vLoader) return false;
  tPartNoPMDRawDataLMR* lCached = nullptr;
  if (!vLoader->Load(pmdtPartNo, &pRecord, true, pRow, QStringLiteral("PartNo"), vLocation, &lCached))
    return false;
  // No cached record was handed out, so pRecord itself holds the loaded article and is priced
  // directly.
  if (!lCached) {
    if (!pRecord.Sales().PriceTypes().vPriceCalculationDone) CalculatePrices(pRecord);
    return true;
  }
  // Pricing the cached record itself leaves the same records in the cache
  // and in pRecord as pricing a copy and storing it back, with one copy. A
  // copy never carries the done mark, so a cached record is priced on every
  // load and only pRecord keeps the mark.
  if (!vPricing) {
    pRecord.LoadFromSource(*lCached);
    return true;
  }
  TPartNoPriceTypesLMR& lCachedTypes = lCached->Sales().PriceTypes();
  // Price sets the mark but never clears it. A mark left standing here would survive a failed run
  // and be passed on to pRecord below.
  lCachedTypes.vPriceCalculationDone = false;
  Price(*lCached);
  pRecord.LoadFromSource(*lCached);
  pRecord.Sales().PriceTypes().vPriceCalculationDone = lCachedTypes.vPriceCalculationDone;
  lCachedTypes.vPriceCalculationDone = false;
  return true;
}

// Needs vPricing; both callers test it first. The result tells whether pricing and surcharge ran,
// while the done mark also requires the combined customer price to be built.
bool TLMRGridLoaderArticleSource::Price(tPartNoPMDRawDataLMR& pRecord) {
  vPricing->SetCustomerNumber(CustomerNumber);
  vPricing->SetCustomerPriceGroup(CustomerPriceGroup);
  vPricing->SetProjectNumber(QString());
  vPricing->SetCustomerPriceTypeTag(CustomerPriceTypeTag);
  vPricing->ClearSourcePriceTypes();
  vPricing->SetSourcePriceType(SourcePriceType);
  // The record may have been priced before, as cached ones are on every load, so the earlier
  // conditions are removed first.
  pRecord.UsedConditions().Clear();
  tPartNoPMDSalesDataLMR& s = pRecord.Sales();
  TPartNoPriceTypesLMR& lTypes = s.PriceTypes();
  bool lOK = vPricing->DoPricing(pRecord.PartNo, s.PriceGroup().vValue, s.PriceGroupHeadOffice.vValue,
                                 s.ListCodes[0].vValue, s.SalesFAGR.vValue, s.SalesGCK.vValue, lTypes,
                                 pRecord.UsedConditions(), TLMRConditionData());
  // The surcharge controller is shared with the carts: its tags are set
  // for every article.
  const QString lSurchargeTag = QStringLiteral("MS");
  if (lOK && vMetalFactor) {
    vMetalFactor->SetSourcePriceType(SourcePriceType);
    vMetalFactor->SetCustomerPriceTypeTag(CustomerPriceTypeTag);
    vMetalFactor->SetMetalSurchargePriceTypeTag(lSurchargeTag);
    lOK = vMetalFactor->CalculateMetalsurcharge(pRecord);
  }
  if (lOK &&
      TMetalFactorController::BuildCustomerPriceWithSurcharge(lTypes, CustomerPriceTypeTag, lSurchargeTag))
    lTypes.vPriceCalculationDone = true;
  return lOK;
}

void TLMRGridLoaderArticleSource::PrepareArticles(const std::vector<const TPartNoDataRow*>& pRows) {
  if (vLoader) vLoader->PreloadRows(pRows, QStringLiteral("PartNo"), vLocation);
}

// Keys already held are left out. Nothing is added to vRecords here; the rows still go through
// Get.
void TLMRGridPricedRows::Prepare(const std::vector<std::pair<QString, const TPartNoDataRow*>>& pRows) {
  if (!vSource) return;
  std::vector<const TPartNoDataRow*> lRows;
  for (const auto& [lKey, lRow] : pRows)
    if (!lKey.isEmpty() && !Contains(lKey)) lRows.push_back(lRow);
  if (!lRows.empty()) vSource->PrepareArticles(lRows);
}

// The cache keeps ownership: the pointer holds until the record is dropped by a later Get or by
// Clear, so callers should not store it. A failed load is not remembered, and the next call for
// that key tries again.
const tPartNoPMDRawDataLMR* TLMRGridPricedRows::Get(const QString& pKey, const TPartNoDataRow& pRow) {
  if (pKey.isEmpty() || !vSource) return nullptr;
  const QString lKey = pKey.toCaseFolded();
  if (const auto lFound = vRecords.constFind(lKey); lFound != vRecords.cend()) return lFound->get();
  auto lRecord = std::make_shared<tPartNoPMDRawDataLMR>(pmdtPartNo);
  if (!vSource->LoadPricedArticle(pRow, *lRecord)) return nullptr;
  // Drops by age of insertion, since a hit above does not move its key. With capacity 2 and A, B
  // held, loading C drops A even if A was read a moment ago.
  while (int(vOrder.size()) >= vCapacity) {
    vRecords.remove(vOrder.front());
    vOrder.pop_front();
  }
  // vOrder and vRecords must hold the same keys, or the loop above would drop the wrong number of
  // records.
  vOrder.push_back(lKey);
  vRecords.insert(lKey, lRecord);
  return lRecord.get();
}

// Needed after a change of customer or price settings, because Get returns a held record without
// asking the source.
void TLMRGridPricedRows::Clear() {
  vRecords.clear();
  vOrder.clear();
}

QVariant GetCalcValue(const QString& pName, const QString& pKey, const QString& pDeliveryClass,
                      const tPartNoPMDRawDataLMR* pRecord, const TLMRGridCalcEnv& pEnv) {
  // This name and the next need no record, so they are answered before the test for a missing one.
  if (pName == QLatin1String("DELIVERYTIMEFOOTNOTE"))
    return pDeliveryClass != QLatin1String("X") ? QStringLiteral("**") : QString();
  if (pName == QLatin1String("USEDPRICETYPETAG"))
    return pEnv.Parser ? pEnv.Parser(QStringLiteral("[*LP*]")) : QStringLiteral("[*LP*]");
  const bool lPrice = IsPriceTypeName(pName);
  const bool lRebate =
      pName == QLatin1String("COND1") || pName == QLatin1String("COND2") || pName == QLatin1String("COND");
  const bool lFootnote = pName.startsWith(QLatin1String("PRICEFOOTNOTE"));
  // For a row whose article is not loaded, rebates, footnotes and the condition note are empty
  // text, while prices, weights and unknown names are Null.
  if (!pRecord) {
    if (lRebate || lFootnote || pName == QLatin1String("CONDINFO")) return QString();
    return VarNull();
  }
  if (lPrice) return PriceValue(pName, pKey, *pRecord, pEnv);
  if (lRebate) return RebateValue(pName, *pRecord, pEnv);
  if (pName == QLatin1String("CONDINFO")) return ConditionInfo(*pRecord, pEnv);
  if (lFootnote) {
    // The rest of the name is the price type: PRICEFOOTNOTELP1 looks up LP1, and blanks around the
    // tag are ignored.
    const QString lTag = pName.mid(int(qstrlen("PRICEFOOTNOTE"))).trimmed();
    const TPartNoPriceTypeLMR* lType = pRecord->Sales().PriceTypes().GetPartNoPriceType(lTag);
    if (pKey.isEmpty() || !lType) return QString();
    return lType->OnRequest() ? QString() : QStringLiteral("*");
  }
  if (pName == QLatin1String("NETWEIGHT")) return pRecord->NetWeight().GetAsText();
  if (pName == QLatin1String("GROSSWEIGHT")) return pRecord->GrossWeight().GetAsText();
  return VarNull();
}
