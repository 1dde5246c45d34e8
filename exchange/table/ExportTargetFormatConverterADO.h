#pragma once
// Rows as tables of a workbook or database file: one table per TableName
// ("Data", "Data_2", ... once a table holds MaxRecordCount rows), the
// captions as field names, typed values. The workbook writer makes an
// .xlsx file (a sheet per table, a caption row, 65,500 rows a sheet); the
// database writer an SQLite file under the chosen name, one prepared insert
// in one transaction per table.
#include <QStringList>

#include "exchange/table/ExportTargetFormatConverter.h"
#include "foundation/values/ValueConversion.h"

struct sqlite3;
struct sqlite3_stmt;
struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

class TExportTargetFormatConverterADO : public TExportTargetFormatConverter {
 public:
  using TExportTargetFormatConverter::TExportTargetFormatConverter;

  const QString& TableName() const { return m_TableName; }
  // A new, non-empty name starts its numbering again.
  void SetTableName(const QString& pValue);

  bool StartExport() override;
  bool WriteColData() override;
  bool EndExport() override { return EndExport(false); }
  // pKeepDBOpen closes only the current table, so that the caller can
  // change TableName and the columns and go on with
  // StartExportAdditionalTable.
  bool EndExport(bool pKeepDBOpen);
  virtual bool StartExportAdditionalTable();

 protected:
  virtual bool OpenTargetDatabase() = 0;
  virtual bool CreateTargetTable(const QString& pName) = 0;
  virtual void CloseTargetDataset() = 0;
  // Closes and finishes the file; false when it could not be finished.
  virtual bool CloseTargetDatabase() = 0;
  virtual bool InsertRecord() = 0;
  virtual bool DatabaseOpen() const = 0;
  QString GetNextTableName();

 private:
  bool NextTable();

  int m_TableIndex = 0;
  QString m_TableName = QStringLiteral("Data");
  int m_TableRecordCount = 0;
  bool vDatasetOpen = false;
};

// An SQLite file in place of an Access database. The declared types keep
// the meaning of the Access field types through SQLite's affinities (a memo
// "00123" stays text); names are quoted by SQLite's rules.
class TExportTargetFormatConverterADOAccess : public TExportTargetFormatConverterADO {
 public:
  using TExportTargetFormatConverterADO::TExportTargetFormatConverterADO;
  ~TExportTargetFormatConverterADOAccess() override;

  int GetMaxRecordCount() const override { return 2000000000; }
  // The declared type of a column type.
  static QString FieldType(TExportDataType pType);
  // One item per column: the quoted caption and its declared type.
  QStringList GetColumnDefinitionList() const;

 protected:
  bool OpenTargetDatabase() override;
  bool CreateTargetTable(const QString& pName) override;
  void CloseTargetDataset() override;
  bool CloseTargetDatabase() override;
  bool InsertRecord() override;
  bool DatabaseOpen() const override { return vTargetDB != nullptr; }

 private:
  bool Exec(const char* pSql);
  void LogError(const QString& pWhat) const;

  sqlite3* vTargetDB = nullptr;
  sqlite3_stmt* vInsert = nullptr;
  bool vInTransaction = false;
};

// An .xlsx workbook (the workbook type keeps its place among the targets).
class TExportTargetFormatConverterADOExcel : public TExportTargetFormatConverterADO {
 public:
  static constexpr int kMaxTextLength = 32767;

  explicit TExportTargetFormatConverterADOExcel(TLMRParserFunc pParseFunc = {},
                                                const TFormatSettings& pFormatSettings = FormatSettings());
  ~TExportTargetFormatConverterADOExcel() override;

  int GetMaxRecordCount() const override { return 65500; }
  // A sheet name Excel accepts: no []:*?/\, at most 31 characters, not
  // empty, and none of pTaken (compared without case).
  static QString ValidSheetName(const QString& pName, const QStringList& pTaken);

 protected:
  bool OpenTargetDatabase() override;
  bool CreateTargetTable(const QString& pName) override;
  void CloseTargetDataset() override;
  bool CloseTargetDatabase() override;
  bool InsertRecord() override;
  bool DatabaseOpen() const override { return vWorkbook != nullptr; }

 private:
  bool WriteText(int pCol, const QString& pText);

  TFormatSettings vFormatSettings;
  lxw_workbook* vWorkbook = nullptr;
  lxw_worksheet* vSheet = nullptr;
  lxw_format* vDateFormat = nullptr;
  lxw_format* vDateTimeFormat = nullptr;
  lxw_format* vCurrencyFormat = nullptr;
  QStringList vSheetNames;
  quint32 vRow = 0;
};
