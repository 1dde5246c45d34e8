/*
 * Imports customer articles from a text file or a workbook, one row at a time. A builder chosen by
 * file type opens the source; ImportData registers the columns, starts the builder and passes row
 * after row to SaveRow, which builds a complete article record and stores it through the
 * controller. A row that cannot be stored is counted and the import goes on, while a failed read
 * ends it.
 */
#include "customers/admin/CustomerArticleImport.h"

#include <QDateTime>

#include "articles/PartNoPMDDataLoaderLMR.h"
#include "customers/LMRCustomerArticleController.h"
#include "exchange/table/ImportSourceFormatConverterCSV.h"
#include "exchange/table/WorkbookDBHandler.h"
#include "foundation/log/LogInfo.h"

using FT = TCommonImportSourceFileType;

bool TImportSourceFormatConverterADOExcelCAIMP::StartImport() {
  // Opened without a sheet first, to see which sheets the workbook has.
  SetTablename(QString());
  // The result is not used: this first start only has to leave a handle that can be asked for its
  // sheets.
  TImportSourceFormatConverterADO::StartImport();
  auto* lBook = dynamic_cast<tWorkbookDBHandler*>(DBHandler());
  if (!lBook) return false;
  QString lSheet;
  // The order is the preference: Data wins over Import, and the workbook's first sheet serves only
  // when neither exists.
  for (const QString& lName : {QStringLiteral("Data"), QStringLiteral("Import")}) {
    if (lBook->TableExists(lName)) {
      lSheet = lName;
      break;
    }
  }
  if (lSheet.isEmpty() && !lBook->SheetNames().isEmpty()) lSheet = lBook->SheetNames().first();
  if (lSheet.isEmpty()) return false;
  // The sheet has to be set before the second start, which then works on it.
  SetTablename(lSheet);
  return TImportSourceFormatConverterADO::StartImport();
}

FT TCustomerArticleImport::SourceFileTypeFromExt(const QString& pExt) const {
  const FT lType = GetFileTypeFromExt(pExt.toUpper());
  // Other types the base class may report become esfNone, so only text, CSV and workbook sources
  // pass.
  return lType == FT::esfTXT || lType == FT::esfCSV || lType == FT::esfXLS ? lType : FT::esfNone;
}

std::unique_ptr<TImportSourceFormatConverter> TCustomerArticleImport::CreateImportBuilder(FT pType) {
  if (pType != FT::esfXLS) return TCommonImport::CreateImportBuilder(pType);
  // This path bypasses the base class's builder creation, so source path and settings have to be
  // set here.
  auto lBuilder = std::make_unique<TImportSourceFormatConverterADOExcelCAIMP>();
  lBuilder->SetSourcePath(SourceFilename());
  SetImportBuilderSettings(lBuilder.get(), pType);
  return lBuilder;
}

bool TCustomerArticleImport::SetImportBuilderSettings(TImportSourceFormatConverter* pBuilder, FT pType) {
  if (!TCommonImport::SetImportBuilderSettings(pBuilder, pType)) return false;
  // Done after the base settings, so that these values prevail. A workbook builder fails the cast
  // and keeps the base settings.
  if (auto* lText = dynamic_cast<TImportSourceFormatConverterCSV*>(pBuilder)) {
    lText->SetWithHeader(true);
    lText->SetUsedTextDelimiter(QString());
    lText->SetUsedFieldDivider(QStringLiteral(";"));
  }
  return true;
}

bool TCustomerArticleImport::ImportData() {
  TImportSourceFormatConverter* lReader = ImportBuilder();
  if (!vController || !lReader) return false;
  // The columns are registered before the start, under the names by which SaveRow fetches the
  // values.
  lReader->AddColumn(kPartNo, kPartNo, TImportDataType::dtText);
  lReader->AddColumn(kListPrice, kListPrice, TImportDataType::dtCurrency);
  lReader->AddColumn(kCurrency, kCurrency, TImportDataType::dtText);
  lReader->AddColumn(kDescription, kDescription, TImportDataType::dtMemo);
  lReader->AddColumn(kCustPartNo, kCustPartNo, TImportDataType::dtText);
  if (!lReader->StartImport()) {
    QString lWhy;
    // Each kind of reader keeps its reason in a different place, so the casts pick the source;
    // lWhy stays empty when neither fits.
    if (auto* lText = dynamic_cast<TImportSourceFormatConverterCSV*>(lReader)) lWhy = lText->LastError();
    if (auto* lBook = dynamic_cast<TImportSourceFormatConverterADO*>(lReader))
      if (auto* lHandler = dynamic_cast<tWorkbookDBHandler*>(lBook->DBHandler()))
        lWhy = lHandler->LastOpenError();
    TLogInfo::AddLog(
        QStringLiteral("Customer articles: %1 could not be read %2").arg(SourceFilename(), lWhy));
    return false;
  }
  // The outcome of the last row; none read is a failure.
  bool lResult = false;
  while (!lReader->Eof()) {
    // A failed read gives false even after good rows and is not counted as a line; EndImport still
    // runs.
    if (!lReader->ReadColData()) {
      lResult = false;
      break;
    }
    ++vLinesRead;
    // With three rows of which the second fails, the counters grow by 3 read, 2 added and 1 error,
    // and the result is true because the last row was stored.
    lResult = SaveRow(*lReader);
    if (lResult)
      ++vLinesAdded;
    else
      ++vLinesError;
  }
  lReader->EndImport();
  return lResult;
}

bool TCustomerArticleImport::SaveRow(const TImportSourceFormatConverter& pReader) {
  const QString lPartNo = pReader.GetData(kPartNo).toString();
  const QString lCurrency = pReader.GetData(kCurrency).toString();
  // Read with the row and not stored: whether it should become the article's
  // customer part number is open.
  const QString lCustPartNo = pReader.GetData(kCustPartNo).toString();
  Q_UNUSED(lCustPartNo);
  TAtomarCurrency lPrice;
  const QVariant lListPrice = pReader.GetData(kListPrice);
  Currency lAmount;
  // An amount counts only in the database's own currency, since nothing is converted: with EUR in
  // the database, a CHF row of 12.50 becomes a price on request, and so does a row whose price is
  // missing or does not fit Currency.
  if (lCurrency == vController->DBCurrency() && lListPrice.isValid() &&
      Currency::TryFromDouble(lListPrice.toDouble(), lAmount))
    lPrice = TAtomarCurrency::Create(lAmount);
  else
    lPrice.vOnRequest = true;

  const QString& lPriceType = TLMRCustomerArticleController::kListPriceType;
  const QString& lTextKey = TLMRCustomerArticleController::kSalesTextKey;
  auto lData = TLMRCustomerArticleController::CreateEmptyDataObject(lCurrency, vDataLangISO, {lPriceType});
  lData->PartNo = tPartNoRec::Create(lPartNo);
  lData->Sales().SalesFAGR = TAtomarString::Create(QString());
  lData->Sales().ListCodes[0] = TAtomarString::Create(QString());
  tPartNoPriceType* lType = lData->Sales().PriceTypes().GetPartNoPriceType(lPriceType);
  // Created only when the new record did not bring the price type along. If that fails too,
  // ImportData counts the row as an error.
  if (!lType) lType = lData->Sales().PriceTypes().CreatePriceType(lPriceType);
  if (!lType) return false;
  // Emptied first, so that the scale created next is the only one.
  lType->ClearPriceScales();
  lType->CreatePriceScale(1, TAtomarInteger::Create(qint32(1)), lPrice);
  tPartNoSalesTexts& lTexts = lData->Sales().Texts();
  // The text must exist before the language text is set, because the pointer from
  // GetPartNoSalesText is used directly.
  if (!lTexts.PartNoSalesTextKeyExists(lTextKey))
    lTexts.CreateText(lTextKey, vDataLangISO, QString(), QDateTimeToDateTime(QDateTime::currentDateTime()));
  lTexts.GetPartNoSalesText(lTextKey)->Text().SetLangText(vDataLangISO,
                                                          pReader.GetData(kDescription).toString());
  lData->PriceQtyUnit = TAtomarString::Create(QStringLiteral("ST"));
  lData->PriceQty = TAtomarInteger::Create(qint32(1));
  // The cache entry is dropped after the save, so that a later load does not show the former
  // record; this happens whatever the save returned.
  const bool lSaved = vController->SaveCustomerArticleToDB(*lData);
  // The grids read through the loader's cache, whose keys carry the record kind.
  if (vLoader)
    vLoader->RemoveFromCache(tPartNoPMDRawData::BuildCacheKey(lData->PartNo.GetCompleteNumber(), pmdtPartNo));
  return lSaved;
}
