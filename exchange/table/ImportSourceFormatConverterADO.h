#pragma once
// Readers over a database handle: an Access (or SQLite) database through
// the handle factory, a workbook through the workbook handle. Values go to
// the columns by position; a column takes field i's name as its caption.
#include <memory>

#include "exchange/table/ImportSourceFormatConverter.h"
#include "foundation/db/DBHandler.h"

class TImportSourceFormatConverterADO : public TImportSourceFormatConverter {
 public:
  ~TImportSourceFormatConverterADO() override;
  const QString& Tablename() const { return vTablename; }
  virtual void SetTablename(const QString& pValue) { vTablename = pValue; }

  int GetRecordCount() override;
  bool StartImport() override;
  bool EndImport() override;
  bool ReadColData() override;
  bool Eof() override;
  tDBHandler* DBHandler() const { return vDBHandler.get(); }

 protected:
  virtual std::unique_ptr<tDBHandler> CreateDBHandler() = 0;
  // Names the columns by the data set's fields; false when a type does not fit.
  virtual bool TestAndNameColumns() = 0;
  QString vTablename = QStringLiteral("Data");
  std::unique_ptr<tDBHandler> vDBHandler;
  std::unique_ptr<tDBDataset> vDataset;
};

class TImportSourceFormatConverterADOAccess : public TImportSourceFormatConverterADO {
 protected:
  std::unique_ptr<tDBHandler> CreateDBHandler() override;
  bool TestAndNameColumns() override;
};

class TImportSourceFormatConverterADOExcel : public TImportSourceFormatConverterADO {
 public:
  // Tries the table name, then the name with "$".
  bool StartImport() override;

 protected:
  std::unique_ptr<tDBHandler> CreateDBHandler() override;
  bool TestAndNameColumns() override;
};
