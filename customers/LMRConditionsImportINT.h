#pragma once
// The INT condition file: a header row of column names (interface texts
// "CondImpField_<column>", so translations may rename them), as a text file
// (";" for .csv, a tab for .txt) or the workbook sheet "Import". Net prices
// per article in up to ten scales, or rebates by group.
#include "customers/LMRConditionsImport.h"

class TLMRConditionImportINT : public TLMRConditionImport {
 public:
  static constexpr int kScales = 10;

  QString GetSheetName() const override { return QStringLiteral("[Import$]"); }
  // Ignores delimiter, divider and header flag: none, by extension, a header.
  bool InitDataHandle(const QString& pFName, const QString& pTextDelimiter, const QString& pFieldDivider,
                      bool pWithHeaderLine) override;
  bool Import() override;
  // The column's name in the file.
  QString Column(const QString& pName) const;

 private:
  bool IsIntFile() const;
  bool ImportRow();
  TCommonImportField Field(const QString& pName) const;
};
