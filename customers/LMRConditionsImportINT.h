#pragma once
// The INT condition file: a header row of column names (interface texts
// "CondImpField_<column>", so translations may rename them), as a text file
// (";" for .csv, a tab for .txt) or the workbook sheet "Import". Net prices
// per article in up to ten scales, or rebates by group.
#include <array>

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
  enum TColumn {
    icMLFB,
    icEAN,
    icKEZ,
    icKDNR,
    icKDPG,
    icRUMPF,
    icLKZ_FDB,
    icFAGR,
    icPGRUPPE,
    icRABATT1,
    icRABATT2,
    icCURRENCY,
    icCount
  };

  bool IsIntFile() const;
  // Every row reads the same columns: their positions are looked up once per file.
  void FindColumns();
  bool ImportRow();
  TCommonImportField Field(TColumn pColumn) const;

  std::array<int, icCount> vColumns{};
  std::array<int, kScales> vQtyColumns{};
  std::array<int, kScales> vPriceColumns{};
};
