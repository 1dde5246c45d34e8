#pragma once
// Customer articles from a text, CSV or workbook file with the columns
// PartNo, LPrice, Curr, Desc and KEZ: each row becomes a customer article
// with its list price (on request in any currency but the database's) and
// its description in the data language, stored as new or over the article
// of that number. Rows the database refuses are counted and skipped; a row
// that cannot be read ends the import. The counters stay on the import for
// the caller; it shows no message of its own.
#include "exchange/table/CommonImport.h"
#include "exchange/table/ImportSourceFormatConverterADO.h"

class TLMRCustomerArticleController;
class tPartNoPMDDataLoaderLMR;

// The workbook reader of this import: the sheet "Data", else "Import",
// else the workbook's first sheet.
class TImportSourceFormatConverterADOExcelCAIMP : public TImportSourceFormatConverterADOExcel {
 public:
  bool StartImport() override;
};

class TCustomerArticleImport : public TCommonImport {
 public:
  static inline const QString kPartNo = QStringLiteral("PartNo");
  static inline const QString kListPrice = QStringLiteral("LPrice");
  static inline const QString kCurrency = QStringLiteral("Curr");
  static inline const QString kDescription = QStringLiteral("Desc");
  static inline const QString kCustPartNo = QStringLiteral("KEZ");

  // Neither is owned; pLoader may be none.
  TCustomerArticleImport(TLMRCustomerArticleController* pController, const QString& pDataLangISO,
                         tPartNoPMDDataLoaderLMR* pLoader)
      : vController(pController), vDataLangISO(pDataLangISO), vLoader(pLoader) {}

  TCommonImportSourceFileTypes GetValidFileTypes() const override {
    return {TCommonImportSourceFileType::esfTXT, TCommonImportSourceFileType::esfCSV,
            TCommonImportSourceFileType::esfXLS};
  }
  // ".TXT", ".CSV", ".XLS" and ".XLSX"; anything else is no source.
  TCommonImportSourceFileType SourceFileTypeFromExt(const QString& pExt) const override;

 protected:
  std::unique_ptr<TImportSourceFormatConverter> CreateImportBuilder(
      TCommonImportSourceFileType pType) override;
  bool SetImportBuilderSettings(TImportSourceFormatConverter* pBuilder,
                                TCommonImportSourceFileType pType) override;
  bool ImportData() override;

 private:
  // Stores the reader's current row; false when the database refused it.
  bool SaveRow(const TImportSourceFormatConverter& pReader);

  TLMRCustomerArticleController* vController;
  QString vDataLangISO;
  tPartNoPMDDataLoaderLMR* vLoader;
};
