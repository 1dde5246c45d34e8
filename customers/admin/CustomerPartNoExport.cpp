/*
 * Writes the customer part number table to a tab-divided text file through the common export and
 * its text writer. RunExport sets the progress texts and a first row count, then hands over to the
 * base class; ExportData reads the table and passes it to the writer row by row. Both get the
 * table from the controller, and the row count they share is replaced once the rows are read.
 */
#include "customers/admin/CustomerPartNoExport.h"

#include "customers/LMRCustomerPartNoController.h"
#include "exchange/table/ExportTargetFormatConverterCSV.h"
#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

QString TCustomerPartNoFileFormat::FilterText(const TLangStringHookFunc& pLString, const char* pKey) {
  return HookText(pLString, pKey, "Kundenerzeugnisnummern (*.KEZ)|*.KEZ|");
}

QString TCustomerPartNoExport::GetFilterText(TCommonExportTargetFileType) const {
  return TCustomerPartNoFileFormat::FilterText(OnGetLString, "IDEXPORT_CustPartNo");
}

// A builder that is not the text writer is left as it is and still counts as a success.
bool TCustomerPartNoExport::SetExportBuilderSettings(TExportTargetFormatConverter* pBuilder,
                                                     TCommonExportTargetFileType) {
  // The file's own format: the user's text-file settings do not apply.
  auto* lText = dynamic_cast<TExportTargetFormatConverterCSV*>(pBuilder);
  if (!lText) return true;
  lText->SetUsedFieldDivider(TCustomerPartNoFileFormat::kFieldDivider);
  lText->SetUsedTextDelimiter(QString());
  lText->SetUseTextDelimiterForAllFields(false);
  lText->SetShowHeader(false);
  return true;
}

bool TCustomerPartNoExport::RunExport() {
  vProgressCaption = LString(QStringLiteral("IDCUSTPARTNO_EXPORTHEADING"), QString(),
                             QStringLiteral("Kundenerzeugnisnummern-Export"));
  vProgressDescription =
      LString(QStringLiteral("IDEXPORT_EXPORTINGCUSTPARTNO"), QString(),
              QStringLiteral("Die Kundenerzeugnisnummern werden exportiert. Bitte warten..."));
  // The count sizes the progress before the rows are read.
  vRowCount = 0;
  // A missing controller, table or count result leaves the count at 0 and does not stop the run;
  // ExportData makes its own checks and decides on failure.
  const tDBPhysTableInfo lTable = vController ? vController->PhysTableInfo() : tDBPhysTableInfo();
  if (lTable.IsValid() && lTable.DBHandler) {
    auto lCount = lTable.DBHandler->GetForwardDataset(
        QStringLiteral("SELECT COUNT(*) FROM ") + lTable.DBHandler->QuotedTableName(lTable.TableName), dsSQL,
        QVariantList{});
    if (lCount && !lCount->Eof()) vRowCount = int(lCount->AsInteger(0).value_or(0));
  }
  return TCommonExport::RunExport();
}

bool TCustomerPartNoExport::ExportData() {
  TExportTargetFormatConverter* lBuilder = ExportBuilder();
  if (!vController || !lBuilder) return false;
  const tDBPhysTableInfo lTable = vController->PhysTableInfo();
  if (!lTable.IsValid() || !lTable.DBHandler) return false;
  const QString lName = lTable.DBHandler->QuotedTableName(lTable.TableName);
  // Without a name the statement below would have no table after FROM.
  if (lName.isEmpty()) return false;
  // Read whole first: the writer's file is not opened on a table that
  // cannot be read.
  auto lRows = lTable.DBHandler->GetDataset(QStringLiteral("SELECT PartNo, CustPartNo, CustText FROM ") +
                                                lName + QStringLiteral(" ORDER BY CustPartNo"),
                                            dsSQL, QVariantList{});
  if (!lRows || !lRows->Active()) {
    TLogInfo::AddLog(QStringLiteral("Customer part numbers: the table could not be read for the export"));
    return false;
  }
  // Replaces the earlier count with that of the rows really read; a negative record count becomes
  // 0.
  vRowCount = std::max(0, lRows->RecordCount());
  lBuilder->AddColumn(TCustomerPartNoFileFormat::kPartNo, TCustomerPartNoFileFormat::kPartNo, QString(),
                      TExportDataType::dtText);
  lBuilder->AddColumn(TCustomerPartNoFileFormat::kCustPartNo, TCustomerPartNoFileFormat::kCustPartNo,
                      QString(), TExportDataType::dtText);
  lBuilder->AddColumn(TCustomerPartNoFileFormat::kDescription, TCustomerPartNoFileFormat::kDescription,
                      QString(), TExportDataType::dtMemo);
  if (!lBuilder->StartExport()) return false;
  // Set only by a written row, so a table without rows ends in false although the file was started
  // and ended.
  bool lResult = false;
  for (; !lRows->Eof(); lRows->Next()) {
    // Empties the row buffer, so that no value of the previous row can carry over.
    lBuilder->ClearData();
    // The indexes follow the SELECT list: 0 is PartNo, 1 CustPartNo, 2 CustText. Changing the
    // order there means changing it here. A NULL is written as an empty text.
    lBuilder->SetData(TCustomerPartNoFileFormat::kPartNo, lRows->AsString(0).value_or(QString()));
    lBuilder->SetData(TCustomerPartNoFileFormat::kCustPartNo, lRows->AsString(1).value_or(QString()));
    lBuilder->SetData(TCustomerPartNoFileFormat::kDescription, lRows->AsString(2).value_or(QString()));
    lResult = lBuilder->WriteColData();
    StepProgress();
    if (!lResult) break;
  }
  // EndExport stands first so that it runs even after a failed row; the other way round, && would
  // skip it and leave the started export open.
  return lBuilder->EndExport() && lResult;
}
