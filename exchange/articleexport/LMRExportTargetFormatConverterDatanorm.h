#pragma once
// The Datanorm writer both versions share: an export target whose rows are
// articles and whose output is a Datanorm set in one folder, the article
// file (the target), "DATANORM.RAB" and "DATANORM.WRG". It reads the cells
// the export job filled, turns them into field bytes (DatanormText.h),
// writes each article's records in the common order and skips an article
// whose number repeats the previous one. The versions give the layouts.
//
// The set appears whole: each file is written without a name and named only
// by EndExport (also after a cancel), never over an existing file, so a run
// that dies leaves nothing under a Datanorm name.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

#include "exchange/articleexport/LMRDBUtils.h"
#include "exchange/table/ExportTargetFormatConverter.h"
#include "foundation/values/ValueConversion.h"

class TMetalFactorController;
class tNewFileBeside;
class tDBBackend;

enum TLMRDatanormPriceOption { dpoListPrice, dpoCustPrice };
enum TLMRDatanormRebateClass { drcListCode, drcPriceGroup, drcMLFB };
enum TLMRDatanormMetalDataPercentOption { mpoAdjacentRange, mpoComplete };

// What a writer takes from the installation; the export job fills it from
// the composition root.
struct TDatanormEnvironment {
  tDBBackend* Backend = nullptr;                         // rebate and group names
  const TMetalFactorController* MetalFactors = nullptr;  // notations, percent tables
  QString DataLanguage;
  QString ListPriceType;  // key of the default list price type
  QString SupplierName;   // the copyright text's company (a deployment setting)
  TLMRParserFunc OnParse;
  TFormatSettings UserFormat = FormatSettings();  // reading rebate texts
  std::function<QDateTime()> Now;                 // the export's clock; the system's without one
};

class TLMRExportTargetFormatConverterDatanorm : public TExportTargetFormatConverter {
 public:
  static inline const QString kRebateFileName = QStringLiteral("DATANORM.RAB");
  static inline const QString kProductGroupFileName = QStringLiteral("DATANORM.WRG");

  explicit TLMRExportTargetFormatConverterDatanorm(TDatanormEnvironment pEnvironment);
  ~TLMRExportTargetFormatConverterDatanorm() override;

  bool DatanormConformPartNo() const { return m_DatanormConformPartNo; }
  void SetDatanormConformPartNo(bool pValue) { m_DatanormConformPartNo = pValue; }
  TLMRDatanormPriceOption DatanormPriceOption() const { return m_DatanormPriceOption; }
  void SetDatanormPriceOption(TLMRDatanormPriceOption pValue) { m_DatanormPriceOption = pValue; }
  TLMRDatanormRebateClass DatanormRebateClass() const { return m_DatanormRebateClass; }
  void SetDatanormRebateClass(TLMRDatanormRebateClass pValue) { m_DatanormRebateClass = pValue; }
  bool WithMetalData() const { return m_WithMetalData; }
  void SetWithMetalData(bool pValue) { m_WithMetalData = pValue; }
  bool WithRareEarthElements() const { return m_WithRareEarthElements; }
  void SetWithRareEarthElements(bool pValue) { m_WithRareEarthElements = pValue; }
  TLMRDatanormMetalDataPercentOption MetalDataPercentOption() const { return m_MetalDataPercentOption; }
  void SetMetalDataPercentOption(TLMRDatanormMetalDataPercentOption pValue) {
    m_MetalDataPercentOption = pValue;
  }
  bool CustPriceInclMetalSurcharge() const { return m_CustPriceInclMetalSurcharge; }
  void SetCustPriceInclMetalSurcharge(bool pValue) { m_CustPriceInclMetalSurcharge = pValue; }
  bool WithCompleteRebateList() const { return m_WithCompleteRebateList; }
  void SetWithCompleteRebateList(bool pValue) { m_WithCompleteRebateList = pValue; }
  bool SetPriceTagInMetalData() const { return m_SetPriceTagInMetalData; }
  void SetSetPriceTagInMetalData(bool pValue) { m_SetPriceTagInMetalData = pValue; }
  const QString& RebateCustNo() const { return m_RebateCustNo; }
  void SetRebateCustNo(const QString& pValue) { m_RebateCustNo = pValue; }
  const QString& RebateCustPriceGroup() const { return m_RebateCustPriceGroup; }
  void SetRebateCustPriceGroup(const QString& pValue) { m_RebateCustPriceGroup = pValue; }
  bool WithImages() const { return m_WithImages; }
  void SetWithImages(bool pValue) { m_WithImages = pValue; }
  bool ChangeSupply() const { return m_ChangeSupply; }
  void SetChangeSupply(bool pValue) { m_ChangeSupply = pValue; }
  const QString& DataLanguage() const { return m_Env.DataLanguage; }
  const QString& TargetCurrencyISO() const { return m_TargetCurrencyISO; }
  void SetTargetCurrencyISO(const QString& pValue) { m_TargetCurrencyISO = pValue; }

  // The cells the writer reads, in their order; stops at the first refused.
  // Their column indices are taken here and again at StartExport.
  virtual bool AddDatanormColumns();

  int GetMaxRecordCount() const override { return 2000000000; }
  // False when a file of the set exists or the article file cannot be made.
  bool StartExport() override;
  bool WriteColData() override;
  // Ends the article file, names it, then writes the rebate and group files.
  bool EndExport() override;

  // Field getters over the current row.
  QByteArray GetPartNoText() const;
  QByteArray GetArticleNo() const;
  QByteArray GetLongText() const;
  QByteArray GetShortText() const;
  // The text as the record lines: the short text, then the rest cut again.
  std::vector<QByteArray> GetTextLines() const;
  virtual QByteArray GetPriceUnit() const = 0;
  virtual QByteArray GetQuantityUnit() const = 0;
  virtual QByteArray GetPriceFlag() const;
  virtual QByteArray GetPrice() const;
  bool IsPriceMissing() const;
  QByteArray GetPriceGroup() const;
  QByteArray GetRebateGroup() const;
  QByteArray GetListCode() const;
  virtual QByteArray GetListCodeShort() const = 0;
  QByteArray GetEAN() const;
  QByteArray GetGrossWeight() const;
  QByteArray GetNetWeight() const;
  QByteArray GetMainProductGroup() const;
  QByteArray GetMinOrderQty() const;
  QByteArray GetProcessingFlag() const {
    return m_ChangeSupply ? QByteArrayLiteral("A") : QByteArrayLiteral("N");
  }
  // The combined rebate of two conditions in hundredths of a percent.
  static qint64 CombinedRebate(const QVariant& pCondition1, const QVariant& pCondition2,
                               const TFormatSettings& pFS);

 protected:
  virtual QByteArray GetArticleFileHeader() const = 0;
  virtual QByteArray GetRebateFileHeader() const = 0;
  virtual QByteArray GetProductGroupFileHeader() const = 0;
  virtual bool WriteImageRecords() { return true; }
  virtual bool WriteArticleRecord() = 0;
  virtual bool WriteAdditionalRecord() = 0;
  virtual bool WriteWeightRecords() = 0;
  virtual bool WriteLongTextRecords() = 0;
  virtual bool WriteMetalRecords() = 0;
  virtual bool WriteEndRecord() = 0;
  virtual QByteArray GetRebateLine(const QByteArray& pKey, qint64 pRebate, const QByteArray& pText) const = 0;
  virtual QByteArray GetRebateFileEnd(int pRecordCount) const = 0;
  virtual QByteArray GetProductGroupLine(const QByteArray& pKey, const QByteArray& pText) const = 0;
  virtual QByteArray GetProductGroupFileEnd(int pRecordCount) const = 0;
  bool WriteRebateFile();
  bool WriteProductGroupFile();

  // Lines into the open article file; false when it is closed or the write fails.
  bool WriteArticleLines(const QByteArray& pLines);
  // The buffered lines to the file; false when the write fails.
  bool FlushArticleLines();
  // One record into the open article file; false when it is closed or the write fails.
  bool WriteRecord(std::initializer_list<QByteArrayView> pFields);
  // The common per-article sequence, for the versions' WriteColData.
  bool WriteArticle();
  // Fields each article needs more than once, made once while WriteArticle runs.
  struct TRowFields {
    QByteArray ArticleNo;
    std::vector<QByteArray> TextLines;
    QByteArray PriceUnit;
  };
  // The current article's fields; null outside WriteArticle.
  const TRowFields* Row() const { return m_Row ? &*m_Row : nullptr; }
  // The cells' column indices: a key is hashed once per export, not per
  // field of every article. Adding columns keeps them; a cleared list is
  // resolved again by AddDatanormColumns or StartExport.
  virtual void ResolveCells();
  struct TCells {
    int PartNo = -1, Text = -1, PriceQty = -1, PriceQtyUnit = -1, EAN = -1, ListCode = -1, PriceGroup = -1;
    int ListPrice = -1, CustPrice = -1, CustPriceMS = -1;
    int ListOnRequest = -1, CustOnRequest = -1, CustMSOnRequest = -1;
    int GrossWeight = -1, NetWeight = -1, WeightUnit = -1, MinOrderQty = -1;
  };
  const TCells& CellIndex() const { return m_Cells; }
  // The cell at a column index; Null for -1.
  const QVariant& Cell(int pIndex) const;
  // The cell of the current row as trimmed text; false for Null or no cell.
  bool CellText(int pIndex, QString& pText) const;
  // The cell as an amount with four decimals; false for Null or no number.
  bool CellAmount(int pIndex, Currency& pValue) const;
  QString TextCellKey() const;
  QString ArticleFolder() const;
  QDateTime Now() const;
  // "Copyright", the year and the supplier.
  QByteArray CopyrightText() const;
  const TDatanormEnvironment& Env() const { return m_Env; }

 private:
  QByteArray Weight(int pIndex) const;
  // The price cell the options choose: KBETR, or KZNEP with pOnRequest.
  int PriceCell(bool pOnRequest) const;
  bool WriteNamedFile(const QString& pName, const std::function<bool(QByteArray&)>& pFill);
  bool RebateFilesDue() const {
    return m_DatanormRebateClass == drcPriceGroup && m_DatanormPriceOption == dpoListPrice;
  }

  TDatanormEnvironment m_Env;
  bool m_DatanormConformPartNo = true;
  TLMRDatanormPriceOption m_DatanormPriceOption = dpoListPrice;
  TLMRDatanormRebateClass m_DatanormRebateClass = drcListCode;
  bool m_WithMetalData = false;
  bool m_WithRareEarthElements = false;
  TLMRDatanormMetalDataPercentOption m_MetalDataPercentOption = mpoAdjacentRange;
  bool m_CustPriceInclMetalSurcharge = false;
  bool m_WithCompleteRebateList = false;
  bool m_SetPriceTagInMetalData = false;
  QString m_RebateCustNo;
  QString m_RebateCustPriceGroup;
  bool m_WithImages = false;
  bool m_ChangeSupply = false;
  QByteArray m_PrevPartNo;
  std::optional<TRowFields> m_Row;
  TCells m_Cells;
  struct TColumnDef {
    QString Key;
    const char* Caption;
    TExportDataType Type;
    int TCells::*Index;
  };
  std::vector<TColumnDef> ColumnDefs() const;
  QStringList m_PriceGroups;  // in the order met
  QSet<QByteArray> m_PriceGroupSet;
  TLMRDBUtils m_DBUtil;
  QString m_TargetCurrencyISO;
  static constexpr qsizetype kFlushSize = 1 << 18;
  std::unique_ptr<tNewFileBeside> vTargetDS;
  QByteArray vPending;  // article lines not yet written
  bool vWriteFailed = false;
};
