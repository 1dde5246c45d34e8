/*
 * Opens a workbook and one of its sheets and hands both over together, since the data set comes
 * from the handle; on failure pDB and pDS stay as they were.
 */
#include "customers/admin/ConditionWorkbookSheet.h"

#include "exchange/table/WorkbookDBHandler.h"
#include "foundation/log/LogInfo.h"

bool OpenConditionWorkbookSheet(const QString& pFName, const QString& pSheetName,
                                std::unique_ptr<tDBHandler>& pDB, std::unique_ptr<tDBDataset>& pDS) {
  QString lSheet = pSheetName;
  if (lSheet.startsWith(QLatin1Char('[')) && lSheet.endsWith(QLatin1Char(']')))
    lSheet = lSheet.mid(1, lSheet.size() - 2);
  auto lDB = std::make_unique<tWorkbookDBHandler>(pFName);
  if (!lDB->OpenDatabase()) {
    TLogInfo::AddLog(QStringLiteral("Condition import: the workbook cannot be read: ") +
                     lDB->LastOpenError());
    return false;
  }
  if (!lDB->TableExists(lSheet)) return false;
  auto lDS = lDB->GetDataset(lSheet, dsTable);
  if (!lDS) return false;
  // The data set goes first, so that an earlier one in pDS is released before the handle in pDB.
  pDS = std::move(lDS);
  pDB = std::move(lDB);
  return true;
}
