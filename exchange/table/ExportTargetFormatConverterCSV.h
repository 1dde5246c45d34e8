#pragma once
// Rows as delimited text: Windows-1252, CR LF, an optional header line of
// the captions, text fields enclosed in the text delimiter. Line breaks and
// delimiters inside a value become blanks, so every row stays one line for
// any reader. TXT is the same writer, told apart so that the common export
// gives it the text-file settings.
#include <QByteArray>

#include "exchange/table/ExportTargetFormatConverter.h"
#include "foundation/values/ValueConversion.h"

class TExportTargetFormatConverterCSV : public TExportTargetFormatConverter {
 public:
  explicit TExportTargetFormatConverterCSV(TLMRParserFunc pParseFunc = {},
                                           const TFormatSettings& pFormatSettings = FormatSettings());
  ~TExportTargetFormatConverterCSV() override;

  const QString& UsedTextDelimiter() const { return vUsedTextDelimiter; }
  void SetUsedTextDelimiter(const QString& pValue) { vUsedTextDelimiter = pValue; }
  const QString& UsedFieldDivider() const { return vUsedFieldDivider; }
  void SetUsedFieldDivider(const QString& pValue) { vUsedFieldDivider = pValue; }
  bool UseTextDelimiterForAllFields() const { return vUseTextDelimiterForAllFields; }
  void SetUseTextDelimiterForAllFields(bool pValue) { vUseTextDelimiterForAllFields = pValue; }
  const QString& UsedDecimalSeparator() const { return vUsedDecimalSeparator; }
  void SetUsedDecimalSeparator(const QString& pValue) { vUsedDecimalSeparator = pValue; }
  bool ShowHeader() const { return vShowHeader; }
  void SetShowHeader(bool pValue) { vShowHeader = pValue; }
  const TFormatSettings& GetFormatSettings() const { return vFormatSettings; }

  int GetMaxRecordCount() const override { return 2000000000; }
  bool StartExport() override;
  bool WriteColData() override;
  bool EndExport() override;

  // One field as written, without its delimiters; false for a value the
  // column's type cannot take (a text in a number column).
  bool RenderCell(const TExportColumnDefinitionEntry& pColumn, const QVariant& pValue, QString& pText) const;

 private:
  bool OpenFile();
  bool WriteLine(const QString& pLine);
  bool Flush();
  void CloseFile();
  QString Enclosed(const TExportColumnDefinitionEntry& pColumn, const QString& pField) const;

  TFormatSettings vFormatSettings;
  // Point, no thousands: amounts before the chosen separator goes in.
  TFormatSettings vPlainSettings;
  QString vUsedTextDelimiter;
  QString vUsedFieldDivider = QStringLiteral("\t");
  bool vUseTextDelimiterForAllFields = true;
  QString vUsedDecimalSeparator;
  bool vShowHeader = true;
  bool vFileIsOpen = false;
  int vHandle = -1;
  QByteArray vBuffer;
};

class TExportTargetFormatConverterTXT : public TExportTargetFormatConverterCSV {
 public:
  using TExportTargetFormatConverterCSV::TExportTargetFormatConverterCSV;
};
