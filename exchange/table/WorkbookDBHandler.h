#pragma once
// The read-only workbook kind of database handle: sheets are tables, the
// first row of a sheet holds the field names. The workbook (.xlsx or .xls,
// told by content) is read when the handle opens and put into an SQLite
// copy in a temporary folder, removed again when it closes; every change
// fails. "X$" names sheet X; names are compared without regard to case.
// Field names that a header leaves empty become "F1", "F2", ... by position,
// a repeated name gets its position appended.
#include <QTemporaryDir>
#include <memory>

#include "exchange/table/WorkbookReader.h"
#include "foundation/db/DBHandler.h"

class tWorkbookDBHandler : public tDBHandler {
 public:
  explicit tWorkbookDBHandler(const QString& pPath, const TWorkbookLimits& pLimits = {});
  ~tWorkbookDBHandler() override;

  bool OpenDatabase() override;
  void CloseDatabase() override;
  bool GetReadOnly() const override { return true; }
  bool TableExists(const QString& pTableName) override;
  using tDBHandler::GetDataset;
  std::unique_ptr<tDBDataset> GetDataset(const QString& pText, edbDatasetType pType,
                                         const QVariantList& pParams, bool pOpenDataset = true) override;
  // Why the last open failed.
  const QString& LastOpenError() const { return vLastOpenError; }
  // The sheets of the open workbook in workbook order.
  const QStringList& SheetNames() const { return vSheetNames; }

 private:
  QString SheetName(const QString& pTableName);
  bool WriteCopy(const TWorkbook& pBook, const QString& pFile);

  TWorkbookLimits vLimits;
  std::unique_ptr<QTemporaryDir> vCopyDir;
  QString vLastOpenError;
  QStringList vSheetNames;
};
