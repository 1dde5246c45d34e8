#pragma once
// Customer part numbers from a KEZ file (the format of the export): each
// line is stored through the customer part number controller, which keeps
// one customer part number per article, so a line replaces the article's
// entry. Lines the controller refuses are counted and skipped; a line the
// reader cannot read ends the import.
#include "exchange/table/CommonImport.h"

class ILMRImportProgress;
class TLMRCustomerPartNoController;

class TCustomerPartNoImport : public TCommonImport {
 public:
  // Neither is owned; pProgress may be none.
  explicit TCustomerPartNoImport(TLMRCustomerPartNoController* pController,
                                 ILMRImportProgress* pProgress = nullptr)
      : vController(pController), vProgress(pProgress) {}

  TCommonImportSourceFileTypes GetValidFileTypes() const override {
    return {TCommonImportSourceFileType::esfTXT};
  }
  QString GetFilterText(TCommonImportSourceFileType pType) const override;
  // Whatever its extension, the file is read as text.
  TCommonImportSourceFileType SourceFileTypeFromExt(const QString&) const override {
    return TCommonImportSourceFileType::esfTXT;
  }

 protected:
  bool SetImportBuilderSettings(TImportSourceFormatConverter* pBuilder,
                                TCommonImportSourceFileType pType) override;
  bool ImportData() override;

 private:
  TLMRCustomerPartNoController* vController;
  ILMRImportProgress* vProgress;
};
