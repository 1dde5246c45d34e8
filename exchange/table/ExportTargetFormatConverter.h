#pragma once
// The base of every table writer: the column definitions, the cells of the
// current row by key and the count of rows written. A caller sets
// TargetPath, adds the columns, calls StartExport, then for each row
// ClearData, SetData and WriteColData, and finally EndExport.
//
// Every writer writes into a temporary file beside the target, which gets
// the target's name only when EndExport finds the export whole, so a failed
// export leaves the old file (or none) in place. Without
// SetReplaceExisting an existing target makes StartExport fail.
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "foundation/text/SWVarsController.h"

class tTempFileBeside;

enum class TExportDataType : quint8 {
  dtNone,
  dtText,
  dtMemo,
  dtInteger,
  dtFloat,
  dtDate,
  dtCurrency,
  dtBoolean
};

struct TExportColumnDefinitionEntry {
  QString Key;
  QString Caption;
  TExportDataType ColType = TExportDataType::dtNone;
  QString FormatStr;

  static TExportColumnDefinitionEntry Create(const QString& pKey, const QString& pCaption,
                                             const QString& pTypeStr, const QString& pFormatStr);
  static TExportColumnDefinitionEntry Create(const QString& pKey, const QString& pCaption,
                                             TExportDataType pType, const QString& pFormatStr);
  // "TEXT", "MEMO", "INTEGER", "FLOAT", "DATE", "CURRENCY", "BOOLEAN" in any
  // case; any other text gives dtNone.
  static TExportDataType TypeStrToType(const QString& pTypeStr);
};

class TExportTargetFormatConverter {
 public:
  explicit TExportTargetFormatConverter(TLMRParserFunc pParseFunc = {});
  virtual ~TExportTargetFormatConverter();
  TExportTargetFormatConverter(const TExportTargetFormatConverter&) = delete;
  TExportTargetFormatConverter& operator=(const TExportTargetFormatConverter&) = delete;

  const QString& TargetPath() const { return vTargetPath; }
  void SetTargetPath(const QString& pValue) { vTargetPath = pValue; }
  // The user agreed to replace an existing target; it is replaced only when
  // the export ends whole.
  bool ReplaceExisting() const { return vReplaceExisting; }
  void SetReplaceExisting(bool pValue) { vReplaceExisting = pValue; }

  int ColCount() const { return int(vColumnDefinitions.size()); }
  // An empty entry outside the columns.
  TExportColumnDefinitionEntry GetColumnDefinitionEntry(int pIndex) const;
  TExportColumnDefinitionEntry Column(int pIndex) const { return GetColumnDefinitionEntry(pIndex); }
  int RecordsWritten() const { return vRecordsWritten; }
  int MaxRecordCount() const { return GetMaxRecordCount(); }
  const TLMRParserFunc& OnParse() const { return FOnParse; }

  // False, with nothing added, when a column of that key exists (any case).
  bool AddColumn(const QString& pKey, const QString& pCaption, const QString& pFormatStr,
                 TExportDataType pType);
  // Key, caption, format and type text first expanded by OnParse; the
  // duplicate test takes the key as given.
  bool AddColumn(const QString& pKey, const QString& pCaption, const QString& pFormatStr,
                 const QString& pTypeStr);
  void ClearColumnList();
  void ClearData();
  // A key that no column has is ignored.
  void SetData(const QString& pKey, const QVariant& pData);
  // The cell of the column at pIndex (the order added); nothing outside.
  void SetDataAt(int pIndex, const QVariant& pData) {
    if (pIndex >= 0 && pIndex < int(vData.size())) vData[size_t(pIndex)] = pData;
  }
  // Null for a key that no column has.
  QVariant GetData(const QString& pKey) const;

  virtual int GetMaxRecordCount() const = 0;
  // Sizes the cells; false when TargetPath is empty, or names an existing
  // file that may not be replaced.
  virtual bool StartExport();
  // Closes the target and gives the written file its name; false when the
  // export failed on the way or the file could not be finished, and then
  // the target stays as it was.
  virtual bool EndExport() = 0;
  virtual bool WriteColData() = 0;

 protected:
  const QVariant& Cell(int pIndex) const { return vData[size_t(pIndex)]; }
  // The column of a key (any case); -1 when no column has it.
  int IndexOf(const QString& pKey) const;
  const std::vector<TExportColumnDefinitionEntry>& Columns() const { return vColumnDefinitions; }
  void CountRecord() { ++vRecordsWritten; }

  // The temporary file beside the target; empty before BeginTarget.
  QString WorkPath() const;
  bool BeginTarget();
  // A failure on the way: EndTarget then leaves the target alone.
  void MarkFailed() { vFailed = true; }
  bool Failed() const { return vFailed; }
  // Names the written file (pWritten: the writer closed it cleanly) or
  // removes it; true when the target now holds the export.
  bool EndTarget(bool pWritten);
  bool TargetOpen() const { return vTarget != nullptr; }

 private:
  QString vTargetPath;
  std::vector<TExportColumnDefinitionEntry> vColumnDefinitions;
  QHash<QString, int> vKeyIndex;    // case-folded key -> column
  QHash<QString, int> vExactIndex;  // key as added -> column, asked first
  std::vector<QVariant> vData;
  int vRecordsWritten = 0;
  TLMRParserFunc FOnParse;
  bool vReplaceExisting = false;
  bool vFailed = false;
  std::unique_ptr<tTempFileBeside> vTarget;
};
