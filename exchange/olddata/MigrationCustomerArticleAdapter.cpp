/*
 * Turns one old price list row into a full article record and passes it to the customer article
 * controller. SaveCustomerArticle builds the record through MakeRecord, which starts from the
 * controller's empty data object, so currency and language are fixed before any value goes in. The
 * existence and delete calls go straight to the controller, while the catalogue test asks the
 * callback given at construction. The controller is held by reference and must outlive the
 * adapter.
 */
#include "exchange/olddata/MigrationCustomerArticleAdapter.h"

#include <QDateTime>

#include "customers/LMRCustomerArticleController.h"

using TController = TLMRCustomerArticleController;

TMigrationCustomerArticleAdapter::TMigrationCustomerArticleAdapter(TLMRCustomerArticleController& pController,
                                                                   std::function<QString()> pOnGetDataLangISO,
                                                                   TPartNoExistsInFunc pExistsIn)
    : vController(pController),
      vOnGetDataLangISO(std::move(pOnGetDataLangISO)),
      vExistsIn(std::move(pExistsIn)) {}

bool TMigrationCustomerArticleAdapter::IsCatalogArticle(const QString& pPartNo) {
  // Without a callback no article counts as a catalogue article. The old data are asked only when
  // the part number data do not hold the number.
  return vExistsIn && (vExistsIn(pPartNo, locPartNoData) || vExistsIn(pPartNo, locOldData));
}

bool TMigrationCustomerArticleAdapter::CustomerArticleExists(const QString& pPartNo) {
  return vController.CustomerArticleExists(pPartNo);
}

bool TMigrationCustomerArticleAdapter::DeleteCustomerArticle(const QString& pPartNo) {
  return vController.DeleteCustomerArticleFromDB(pPartNo);
}

bool TMigrationCustomerArticleAdapter::SaveCustomerArticle(const TMigrationCustomerArticle& pArticle) {
  const std::unique_ptr<tPartNoPMDRawDataLMR> lData = MakeRecord(pArticle);
  return lData && vController.SaveCustomerArticleToDB(*lData);
}

std::unique_ptr<tPartNoPMDRawDataLMR> TMigrationCustomerArticleAdapter::MakeRecord(
    const TMigrationCustomerArticle& pArticle) const {
  const QString lLang = vOnGetDataLangISO ? vOnGetDataLangISO() : QString();
  auto lData =
      TController::CreateEmptyDataObject(vController.DBCurrency(), lLang, {TController::kListPriceType});
  lData->PartNo = tPartNoRec::Create(pArticle.PartNo);
  lData->PriceQty = TAtomarInteger::Create(pArticle.PriceQty);
  lData->PriceQtyUnit = pArticle.PriceQtyUnit;
  lData->Sales().ListCodes[0] = pArticle.ListCodes;
  lData->Sales().SetPriceGroupRegional(pArticle.PriceGroupRegional);
  lData->Sales().SalesFAGR = pArticle.SalesFAGR;
  // ECCN and AL hang on a supplier country entry, so one is added when the empty data object
  // brings none.
  tPartNoPMDSupplierCountry* lCountry = lData->Logistics().GetSupplierCountry(QString());
  if (!lCountry) lCountry = lData->Logistics().AddSupplierCountry(TAtomarString::Create(QString()));
  if (lCountry) {
    lCountry->ECCN = pArticle.ECCN;
    lCountry->AL = pArticle.AL;
  }
  tPartNoPriceType* lType = lData->Sales().PriceTypes().GetPartNoPriceType(TController::kListPriceType);
  if (!lType) lType = lData->Sales().PriceTypes().CreatePriceType(TController::kListPriceType);
  if (lType) {
    // Scales already there are cleared first, so the list price stands alone as scale 1.
    lType->ClearPriceScales();
    lType->CreatePriceScale(1, TAtomarInteger::Create(qint32(1)), pArticle.ListPrice);
  }
  tPartNoSalesTexts& lTexts = lData->Sales().Texts();
  // The text must exist before its language value can be set below.
  if (!lTexts.PartNoSalesTextKeyExists(TController::kSalesTextKey))
    lTexts.CreateText(TController::kSalesTextKey, lLang, QString(),
                      QDateTimeToDateTime(QDateTime::currentDateTime()));
  lTexts.GetPartNoSalesText(TController::kSalesTextKey)->Text().SetLangText(lLang, pArticle.ShortDesc.vValue);
  return lData;
}
