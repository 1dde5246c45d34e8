#pragma once
// Customer part numbers into a KEZ file: one line per entry, order number,
// customer part number and description divided by a tab, never quoted,
// without a header, ordered by customer part number. Code page, line ends
// and whole-or-nothing writing are the text writer's.
#include "exchange/table/CommonExport.h"

class TLMRCustomerPartNoController;

// The KEZ file's text settings, shared by the export and the import.
struct TCustomerPartNoFileFormat {
  static inline const QString kExtension = QStringLiteral(".KEZ");
  static inline const QString kFieldDivider = QStringLiteral("\t");
  static inline const QString kPartNo = QStringLiteral("MLFB");
  static inline const QString kCustPartNo = QStringLiteral("KEZ");
  static inline const QString kDescription = QStringLiteral("Desc");
  static QString FilterText(const TLangStringHookFunc& pLString, const char* pKey);
};

class TCustomerPartNoExport : public TCommonExport {
 public:
  // pController: not owned.
  explicit TCustomerPartNoExport(TLMRCustomerPartNoController* pController) : vController(pController) {}

  TCommonExportTargetFileTypes GetValidFileTypes() const override {
    return {TCommonExportTargetFileType::etfTXT};
  }
  QString TargetFileExtension(TCommonExportTargetFileType) const override {
    return TCustomerPartNoFileFormat::kExtension;
  }
  QString GetFilterText(TCommonExportTargetFileType pType) const override;
  static TCommonExportTargetFileType GetFileTypeFromExt(const QString&) {
    return TCommonExportTargetFileType::etfTXT;
  }
  // Rows found by the last ExportData.
  int RowCount() const { return vRowCount; }

 protected:
  bool SetExportBuilderSettings(TExportTargetFormatConverter* pBuilder,
                                TCommonExportTargetFileType pType) override;
  bool RunExport() override;
  int GetExportCount() override { return vRowCount; }
  bool ExportData() override;

 private:
  TLMRCustomerPartNoController* vController;
  int vRowCount = 0;
};
