// libFuzzer entry for the delimited text reader: the first byte picks the
// settings, the rest is the file's bytes. Whatever the bytes, the reader
// ends, reads no more rows than the text has lines and every text value is
// part of the decoded text.
#include <cstdint>
#include <cstdlib>

#include "exchange/table/ImportSourceFormatConverterCSV.h"

namespace {
void Require(bool pCondition) {
  if (!pCondition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t pSize) {
  if (pSize == 0) return 0;
  const uint8_t lMode = pData[0];
  const QByteArray lBytes(reinterpret_cast<const char*>(pData + 1), qsizetype(pSize - 1));
  const QString lText = TImportSourceFormatConverterCSV::DecodeText(lBytes);
  TImportSourceFormatConverterCSV lReader;
  lReader.SetWithHeader(lMode & 1);
  lReader.SetUsedTextDelimiter((lMode & 2) ? QStringLiteral("\"") : QString());
  lReader.SetUsedFieldDivider((lMode & 4) ? QStringLiteral(";") : QStringLiteral("\t"));
  lReader.SetUsedDecimalSeparator((lMode & 8) ? QStringLiteral(",") : QStringLiteral("."));
  const TImportDataType kTypes[] = {TImportDataType::dtText,  TImportDataType::dtInteger,
                                    TImportDataType::dtFloat, TImportDataType::dtDate,
                                    TImportDataType::dtMemo,  TImportDataType::dtCurrency};
  for (int i = 0; i < 6; ++i) lReader.AddColumn(QString::number(i), {}, kTypes[(i + (lMode >> 4)) % 6]);
  Require(lReader.StartImportFromText(lText));
  const qsizetype lLines = lText.count(QStringLiteral("\r\n")) + 1;
  int lRows = 0;
  while (!lReader.Eof()) {
    Require(lReader.ReadColData());
    Require(++lRows <= lLines);
    for (const QVariant& lValue : lReader.Data())
      if (lValue.typeId() == QMetaType::QString) Require(lText.contains(lValue.toString()));
  }
  Require(lReader.EndImport());
  return 0;
}
