#pragma once
// Readers of delimited text files. The whole file is read under a size cap
// and decoded once: UTF-8 when it starts with a byte-order mark or is valid
// UTF-8 with non-ASCII bytes (what Linux tools write), else Windows-1252.
// Lines end at CR LF and are taken by an offset into the text.
#include <QString>

#include "exchange/table/ImportSourceFormatConverter.h"
#include "foundation/values/ValueConversion.h"

class TImportSourceFormatConverterCSV : public TImportSourceFormatConverter {
 public:
  static constexpr qint64 kDefaultMaxFileBytes = qint64(256) << 20;

  TImportSourceFormatConverterCSV();

  // The text of a file's bytes by the rule above.
  static QString DecodeText(const QByteArray& pBytes);

  const TFormatSettings& FormatSettings() const { return vFormatSettings; }
  const QString& UsedTextDelimiter() const { return vUsedTextDelimiter; }
  void SetUsedTextDelimiter(const QString& pValue) { vUsedTextDelimiter = pValue; }
  const QString& UsedFieldDivider() const { return vUsedFieldDivider; }
  void SetUsedFieldDivider(const QString& pValue) { vUsedFieldDivider = pValue; }
  bool UseTextDelimiterForAllFields() const { return vUseTextDelimiterForAllFields; }
  void SetUseTextDelimiterForAllFields(bool pValue) { vUseTextDelimiterForAllFields = pValue; }
  const QString& UsedDecimalSeparator() const { return vUsedDecimalSeparator; }
  void SetUsedDecimalSeparator(const QString& pValue) { vUsedDecimalSeparator = pValue; }
  bool WithHeader() const { return vWithHeader; }
  void SetWithHeader(bool pValue) { vWithHeader = pValue; }
  bool IgnoreHeaderline() const { return vIgnoreHeaderline; }
  void SetIgnoreHeaderline(bool pValue) { vIgnoreHeaderline = pValue; }
  bool FileIsOpen() const { return vFileIsOpen; }
  const QString& LastLine() const { return vLastLine; }
  // Larger files are refused by StartImport.
  qint64 MaxFileBytes() const { return vMaxFileBytes; }
  void SetMaxFileBytes(qint64 pValue) { vMaxFileBytes = pValue; }
  // Why StartImport failed; empty after a good start.
  const QString& LastError() const { return vLastError; }

  // Reads from text in memory instead of the source file (the fuzz test).
  bool StartImportFromText(const QString& pText);

  int GetRecordCount() override { return 1; }
  bool StartImport() override;
  bool EndImport() override;
  bool ReadColData() override;
  bool Eof() override;

 private:
  bool OpenText(QString pText);
  // The next line without its CR LF; moves the offset behind it.
  QStringView NextLine();
  QVariant Convert(const QString& pText, TImportDataType pType) const;

  TFormatSettings vFormatSettings;
  QString vUsedTextDelimiter;
  QString vUsedFieldDivider = QStringLiteral("\t");
  bool vUseTextDelimiterForAllFields = false;
  QString vUsedDecimalSeparator;
  bool vWithHeader = true;
  bool vIgnoreHeaderline = false;
  bool vFileIsOpen = false;
  QString vLastLine;
  QString vDataString;
  qsizetype vOffset = 0;  // start of the unread rest of vDataString
  qint64 vMaxFileBytes = kDefaultMaxFileBytes;
  QString vLastError;
};

// Settings come from the text keys; otherwise the same reader.
class TImportSourceFormatConverterTXT : public TImportSourceFormatConverterCSV {};
