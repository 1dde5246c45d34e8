/*
 * Stores, finds and deletes customer articles in three logical tables for article data, texts and
 * prices, which are resolved to physical tables before use. AddEmptyCustomerArticle and
 * EditCustomerArticleNumber both end in SaveCustomerArticleToDB, which runs the three partial
 * saves inside one outer transaction. Each partial save asks RowExists whether to update or
 * insert. The complete part number is the key in all three tables. Without the data table a save
 * or delete fails, while a missing text or price table is passed over.
 */
#include "customers/LMRCustomerArticleController.h"

#include <QDateTime>

#include "customers/CustomerTables.h"
#include "foundation/db/DBHandler.h"

namespace {

const QString kArticleData = QStringLiteral("CustData_ArticleData");
const QString kArticlePrices = QStringLiteral("CustData_ArticlePrices");
const QString kArticleTexts = QStringLiteral("CustData_ArticleTexts");

// Keeps "not set" apart from "set to empty": an unassigned value is written as NULL, an assigned
// empty one as an empty string.
QVariant TextOrNull(const TAtomarString& pValue) {
  return pValue.vAssigned ? QVariant(pValue.vValue) : VarNull();
}

}  // namespace

TLMRCustomerArticleController::TLMRCustomerArticleController(tDBBackend* pDBBackend,
                                                             const QString& pDBCurrencyISO)
    : vDBBackend(pDBBackend), vDBCurrency(pDBCurrencyISO) {}

// Builds the object in memory without touching the database. Its empty text in the given language
// and its price types are what later make the save write a row for each of them.
std::unique_ptr<tPartNoPMDRawDataLMR> TLMRCustomerArticleController::CreateEmptyDataObject(
    const QString& pCurrency, const QString& pDataLangISO, const QStringList& pPriceTypes) {
  auto lData = std::make_unique<tPartNoPMDRawDataLMR>(pmdtPartNo);
  lData->Sales().Texts().CreateText(kSalesTextKey, pDataLangISO, QString(),
                                    QDateTimeToDateTime(QDateTime::currentDateTime()));
  // A price on request has no amount, and SaveArticlePrices stores it as NULL.
  TAtomarCurrency lOnRequest;
  lOnRequest.vOnRequest = true;
  for (const QString& lType : pPriceTypes)
    lData->Sales().PriceTypes().CreatePriceData(lType, TAtomarString::Create(pCurrency), TAtomarInteger(),
                                                TAtomarString(), false, TAtomarInteger::Create(qint32(1)),
                                                TAtomarInteger::Create(qint32(1)), lOnRequest, false, false);
  return lData;
}

bool TLMRCustomerArticleController::RowExists(const tCustomerTable& pTable, const QStringList& pKeyColumns,
                                              const QVariantList& pValues) {
  // False can also mean that the question could not be asked: no table, differing counts of
  // columns and values, or a failed query. The save methods then try an insert.
  if (!pTable.IsValid() || pKeyColumns.size() != pValues.size()) return false;
  QStringList lConditions;
  // Column names go into the statement as text, so pass constants; the values are bound. PartNo
  // and LangISO give "PartNo = ? AND LangISO = ?", with the values in the same order.
  for (const QString& lColumn : pKeyColumns) lConditions << lColumn + QStringLiteral(" = ?");
  auto lDS = pTable.Query(
      QStringLiteral("SELECT PartNo FROM %1 WHERE %2").arg(pTable.Quoted, lConditions.join(" AND ")),
      pValues);
  return lDS && !lDS->Eof();
}

bool TLMRCustomerArticleController::CustomerArticleExists(const QString& pPartNo) {
  // The number is compared as given, so it must have the complete form under which
  // SaveCustomerArticleToDB stores it.
  return RowExists(tCustomerTable::Resolve(vDBBackend, kArticleData), {QStringLiteral("PartNo")}, {pPartNo});
}

bool TLMRCustomerArticleController::SaveCustomerArticleToDB(const tPartNoPMDRawDataLMR& pData) {
  const tCustomerTable lData = tCustomerTable::Resolve(vDBBackend, kArticleData);
  if (!lData.IsValid()) return false;
  const QString lKey = pData.PartNo.GetCompleteNumber();
  // The steps run in this order and the first failure skips the rest. The partial saves open their
  // own InTransaction inside this one, so they can also stand alone.
  return lData.InTransaction([&] {
    return SaveArticleData(lData, lKey, pData) &&
           SaveArticleTexts(tCustomerTable::Resolve(vDBBackend, kArticleTexts), lKey, pData) &&
           SaveArticlePrices(tCustomerTable::Resolve(vDBBackend, kArticlePrices), lKey, pData);
  });
}

bool TLMRCustomerArticleController::SaveArticleData(const tCustomerTable& pTable, const QString& pKey,
                                                    const tPartNoPMDRawDataLMR& pData) {
  // The text and price saves answer true for an empty key; this check, running first, is what
  // makes a save without a part number fail.
  if (pKey.isEmpty()) return false;
  // ECCN and AL come from the first supplier country alone; without one both are written as NULL.
  const tPartNoPMDSupplierCountry* lCountry =
      pData.Logistics().SupplierCountryCount() > 0 ? pData.Logistics().GetSupplierCountryNr(0) : nullptr;
  // The order must match lColumns below, because values and columns are paired by position in both
  // statements.
  const QVariantList lValues = {TextOrNull(pData.Sales().PriceGroupRegional()),
                                TextOrNull(pData.Sales().SalesFAGR),
                                TextOrNull(pData.Sales().ListCodes[0]),
                                pData.PriceQty.vAssigned ? QVariant(pData.PriceQty.vValue) : VarNull(),
                                TextOrNull(pData.PriceQtyUnit),
                                lCountry ? TextOrNull(lCountry->ECCN) : VarNull(),
                                lCountry ? TextOrNull(lCountry->AL) : VarNull()};
  const QStringList lColumns = {
      QStringLiteral("PriceGroup"), QStringLiteral("ProductGroup"), QStringLiteral("ListCode"),
      QStringLiteral("PriceQty"),   QStringLiteral("PriceQtyUnit"), QStringLiteral("ECCN"),
      QStringLiteral("AL")};
  // The key is bound last for the UPDATE, where it belongs to the WHERE clause, and first for the
  // INSERT. With seven columns the INSERT therefore has eight marks.
  return pTable.InTransaction([&] {
    if (RowExists(pTable, {QStringLiteral("PartNo")}, {pKey}))
      return pTable.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE PartNo = ?")
                                .arg(pTable.Quoted, tCustomerTable::Assignments(lColumns)),
                            lValues + QVariantList{pKey});
    return pTable.Execute(
        QStringLiteral("INSERT INTO %1 (PartNo, %2) VALUES (%3)")
            .arg(pTable.Quoted, lColumns.join(", "), tCustomerTable::Marks(lColumns.size() + 1)),
        QVariantList{pKey} + lValues);
  });
}

bool TLMRCustomerArticleController::SaveArticleTexts(const tCustomerTable& pTable, const QString& pKey,
                                                     const tPartNoPMDRawDataLMR& pData) {
  const tPartNoSalesText* lText = pData.Sales().Texts().GetPartNoSalesText(kSalesTextKey);
  // Having no sales text is no failure, so the save goes on to the prices.
  if (pKey.isEmpty() || !lText) return true;
  // A logical table without a physical one is skipped as done.
  if (!pTable.IsValid()) return true;
  return pTable.InTransaction([&] {
    // One row per language of the object is updated or added; rows of languages the object does
    // not hold are left as they are.
    for (int i = 0; i < lText->Text().Count(); ++i) {
      const TLangText* lEntry = lText->Text().Items(i);
      const QString lLong = lEntry->Text().vValue;
      // The search text is the start of the long text, cut at kSearchTextLength characters, and is
      // rewritten with it so that the two stay in step.
      const QVariantList lTexts = {lLong, lLong.left(kSearchTextLength)};
      const QVariantList lKeys = {pKey, lEntry->LangISO()};
      // The UPDATE binds texts before keys and the INSERT keys before texts, which is why the two
      // lists are kept apart.
      const bool lOk =
          RowExists(pTable, {QStringLiteral("PartNo"), QStringLiteral("LangISO")}, lKeys)
              ? pTable.Execute(QStringLiteral("UPDATE %1 SET DescriptionLong = ?, DescriptionSearch = ? "
                                              "WHERE PartNo = ? AND LangISO = ?")
                                   .arg(pTable.Quoted),
                               lTexts + lKeys)
              : pTable.Execute(
                    QStringLiteral("INSERT INTO %1 (PartNo, LangISO, DescriptionLong, DescriptionSearch) "
                                   "VALUES (?, ?, ?, ?)")
                        .arg(pTable.Quoted),
                    lKeys + lTexts);
      if (!lOk) return false;
    }
    return true;
  });
}

bool TLMRCustomerArticleController::SaveArticlePrices(const tCustomerTable& pTable, const QString& pKey,
                                                      const tPartNoPMDRawDataLMR& pData) {
  const auto& lTypes = pData.Sales().PriceTypes();
  // Nothing to store and nowhere to store it both count as done.
  if (pKey.isEmpty() || lTypes.PriceTypeCount() == 0 || !pTable.IsValid()) return true;
  // Taken once before the loop, so the prices of one save share the same time stamp.
  const QVariant lNow = QDateTime::currentDateTime();
  return pTable.InTransaction([&] {
    for (int i = 0; i < lTypes.PriceTypeCount(); ++i) {
      const tPartNoPriceType* lType = lTypes.GetPartNoPriceTypeNr(i);
      // Calculated price types are not stored, and a row already there for such a type is left
      // untouched.
      if (!lType || lType->IsCalculated) continue;
      // Just scale 1 is stored, matching the fixed ScaleNo of the INSERT. Scaled() counts
      // ten-thousandths: 12.3456 is 123456, divided by 100 and rounded 1235, stored as 12.35. An
      // exact half goes to the even neighbour, so 12.345 gives 12.34 and 12.355 gives 12.36.
      const TAtomarCurrency lPrice = lType->GetPriceForScaleNo(1).Price;
      // To the nearest hundredth, exactly.
      const QVariant lValue = lPrice.vAssigned && !lPrice.vOnRequest
                                  ? QVariant(MulDivHalfEven(lPrice.vValue.Scaled(), 1, 100) / 100.0)
                                  : VarNull();
      const QVariantList lKeys = {pKey, lType->PType()};
      // An existing row gets a new price and time stamp; its other columns keep what the INSERT
      // once wrote.
      const bool lOk =
          RowExists(pTable, {QStringLiteral("PartNo"), QStringLiteral("PriceType")}, lKeys)
              ? pTable.Execute(
                    QStringLiteral(
                        "UPDATE %1 SET Price = ?, TimeStamp = ? WHERE PartNo = ? AND PriceType = ?")
                        .arg(pTable.Quoted),
                    QVariantList{lValue, lNow} + lKeys)
              : pTable.Execute(
                    QStringLiteral("INSERT INTO %1 (PartNo, PriceType, ScaleNo, IsNetPrice, PriceScale, "
                                   "Price, PCurrency, Encrypted, TimeStamp) "
                                   "VALUES (?, ?, 1, 0, 1, ?, ?, 0, ?)")
                        .arg(pTable.Quoted),
                    lKeys + QVariantList{lValue, TextOrNull(lType->PCur), lNow});
      if (!lOk) return false;
    }
    return true;
  });
}

bool TLMRCustomerArticleController::DeleteCustomerArticleFromDB(const QString& pPartNo) {
  const tCustomerTable lData = tCustomerTable::Resolve(vDBBackend, kArticleData);
  if (!lData.IsValid()) return false;
  return lData.InTransaction([&] {
    // The tables are cleared one after another within the transaction, and the first failing
    // statement ends the loop with false. The number must be the complete one used as the key when
    // saving.
    for (const QString& lName : {kArticleData, kArticleTexts, kArticlePrices}) {
      const tCustomerTable lTable = tCustomerTable::Resolve(vDBBackend, lName);
      if (!lTable.IsValid()) continue;
      if (!lTable.Execute(QStringLiteral("DELETE FROM %1 WHERE PartNo = ?").arg(lTable.Quoted), {pPartNo}))
        return false;
    }
    return true;
  });
}

bool TLMRCustomerArticleController::EditCustomerArticleNumber(
    tPartNoPMDRawDataLMR& pData, const QString& pLangISO, const TEditCustomerArticleDialogFunc& pDialog,
    const TCheckCustArticleNumberHookFunc& pCheckNumberCall) {
  // The dialog edits pData in place. Without a dialog, or when it returns false, nothing is saved,
  // but changes it has already made to pData remain. On success the article is saved under the
  // number pData then holds.
  if (!pDialog || !pDialog(pData, pLangISO, vDBCurrency, FOnGetLString, pCheckNumberCall)) return false;
  return SaveCustomerArticleToDB(pData);
}

bool TLMRCustomerArticleController::AddEmptyCustomerArticle(const QString& pPartNo,
                                                            const QString& pDataLangISO) {
  // Does not ask whether the number is taken, and the save would update an existing article with
  // these empty values; call CustomerArticleExists first where that matters.
  auto lData = CreateEmptyDataObject(vDBCurrency, pDataLangISO, {kListPriceType});
  lData->PartNo = tPartNoRec::Create(pPartNo);
  // Of the data columns just the price quantity is set here, to 1; the list price goes in as a row
  // with a NULL price.
  lData->PriceQty = TAtomarInteger::Create(qint32(1));
  return SaveCustomerArticleToDB(*lData);
}
