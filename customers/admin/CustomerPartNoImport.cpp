/*
 * Feeds a headerless text file to the customer part number controller, one line at a time.
 * SetImportBuilderSettings accepts only the CSV converter and gives it the field divider;
 * ImportData declares the three columns, loops over the lines and counts them as read, added or
 * failed. The result tells whether the reader got to the end of the file, not whether every line
 * was stored.
 */
#include "customers/admin/CustomerPartNoImport.h"

#include "customers/LMRCustomerPartNoController.h"
#include "customers/admin/CustomerPartNoExport.h"
#include "customers/admin/LMRConditionsImportController.h"
#include "exchange/table/ImportSourceFormatConverterCSV.h"
#include "foundation/log/LogInfo.h"

QString TCustomerPartNoImport::GetFilterText(TCommonImportSourceFileType) const {
  return TCustomerPartNoFileFormat::FilterText(OnGetLString, "IDIMPORT_CustPartNo");
}

bool TCustomerPartNoImport::SetImportBuilderSettings(TImportSourceFormatConverter* pBuilder,
                                                     TCommonImportSourceFileType) {
  auto* lText = dynamic_cast<TImportSourceFormatConverterCSV*>(pBuilder);
  if (!lText) return false;
  lText->SetUsedFieldDivider(TCustomerPartNoFileFormat::kFieldDivider);
  lText->SetUsedTextDelimiter(QString());
  lText->SetUseTextDelimiterForAllFields(false);
  lText->SetWithHeader(false);
  return true;
}

bool TCustomerPartNoImport::ImportData() {
  TImportSourceFormatConverter* lReader = ImportBuilder();
  if (!vController || !lReader) return false;
  using F = TCustomerPartNoFileFormat;
  lReader->AddColumn(F::kPartNo, F::kPartNo, TImportDataType::dtText);
  lReader->AddColumn(F::kCustPartNo, F::kCustPartNo, TImportDataType::dtText);
  lReader->AddColumn(F::kDescription, F::kDescription, TImportDataType::dtMemo);
  // A failed start returns before the progress is started, so there is nothing to stop on this
  // path.
  if (!lReader->StartImport()) {
    if (auto* lText = dynamic_cast<TImportSourceFormatConverterCSV*>(lReader))
      TLogInfo::AddLog(QStringLiteral("Customer part numbers: ") + lText->LastError());
    return false;
  }
  if (vProgress) vProgress->Start();
  while (!lReader->Eof() && lReader->ReadColData()) {
    ++vLinesRead;
    if (vProgress) vProgress->Step();
    const QString lPartNo = lReader->GetData(F::kPartNo).toString();
    const QString lCustPartNo = lReader->GetData(F::kCustPartNo).toString();
    // A line without both numbers is no entry: it would store an empty key.
    if (!lPartNo.isEmpty() && !lCustPartNo.isEmpty() &&
        vController->AddCustomerPartNo(lPartNo, lCustPartNo, lReader->GetData(F::kDescription).toString()))
      ++vLinesAdded;
    else
      ++vLinesError;
  }
  // Asked before EndImport: false here means that ReadColData failed before the end of the file.
  // Lines added until then are not taken back here.
  const bool lResult = lReader->Eof();
  lReader->EndImport();
  if (vProgress) vProgress->Stop();
  return lResult;
}
