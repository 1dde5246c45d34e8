#pragma once
// The base of the table readers: the import defines its columns, the reader
// delivers the source's rows one at a time as variants, by position (the
// first source field goes to the first column). Header texts and field names
// only become the columns' captions. Readers never throw: every operation
// returns false on an error.
#include <QString>
#include <QVariant>
#include <vector>

enum class TImportDataType : quint8 { dtNone, dtText, dtMemo, dtInteger, dtFloat, dtDate, dtCurrency };

struct TImportColumnDefinitionEntry {
  QString Key;      // the import's name for the column
  QString Caption;  // the column's name in the source
  TImportDataType ColType = TImportDataType::dtNone;
  QString FormatStr;

  static TImportColumnDefinitionEntry Create(const QString& pKey, const QString& pCaption,
                                             const QString& pTypeStr, const QString& pFormatStr);
  static TImportColumnDefinitionEntry Create(const QString& pKey, const QString& pCaption,
                                             TImportDataType pType, const QString& pFormatStr);
  static TImportDataType TypeStrToType(const QString& pTypeStr);
  static QString TypeToTypeStr(TImportDataType pType);
};
using TImportColumnDefinitionArray = std::vector<TImportColumnDefinitionEntry>;
using TImportColumnDataArray = std::vector<QVariant>;

class TImportSourceFormatConverter {
 public:
  TImportSourceFormatConverter() = default;
  virtual ~TImportSourceFormatConverter() = default;
  TImportSourceFormatConverter(const TImportSourceFormatConverter&) = delete;
  TImportSourceFormatConverter& operator=(const TImportSourceFormatConverter&) = delete;

  // False when a column with the key (any case) is defined already.
  bool AddColumn(const QString& pKey, const QString& pCaption, TImportDataType pType,
                 const QString& pFormatStr = {});
  bool AddColumn(const QString& pKey, const QString& pCaption, const QString& pTypeStr,
                 const QString& pFormatStr = {});
  void ClearColumnList();
  // A copy; an empty entry for an index outside the columns.
  TImportColumnDefinitionEntry GetColumnDefinitionEntry(int pIndex) const;
  // The current row's value of the column with the key (any case); an
  // invalid variant for a key that is not defined.
  QVariant GetData(const QString& pKey) const;

  int ColCount() const { return int(vColumnDefinitions.size()); }
  const TImportColumnDataArray& Data() const { return vData; }
  const QString& SourcePath() const { return vSourcePath; }
  void SetSourcePath(const QString& pPath) { vSourcePath = pPath; }
  int RecordsRead() const { return vRecordsRead; }

  virtual int GetRecordCount() = 0;
  // Sizes the row and checks that the source file exists.
  virtual bool StartImport();
  virtual bool EndImport() = 0;
  virtual bool ReadColData() = 0;
  virtual bool Eof() = 0;

 protected:
  void ClearRow();
  TImportColumnDefinitionArray vColumnDefinitions;
  TImportColumnDataArray vData;
  QString vSourcePath;
  int vRecordsRead = 0;
};
