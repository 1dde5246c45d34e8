/*
 * Turns delimited text into typed rows. StartImport loads and decodes the file, or
 * StartImportFromText takes a string, and both hand the text to OpenText, which consumes the
 * header line and checks that columns exist. From there vOffset is the reading position:
 * ReadColData takes a line through NextLine, cuts it into fields by position and passes each to
 * Convert, until Eof finds the offset at the end. EndImport drops the text.
 */
#include "exchange/table/ImportSourceFormatConverterCSV.h"

#include <QFile>
#include <QLocale>

#include "foundation/text/Codepage.h"

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
}  // namespace

TImportSourceFormatConverterCSV::TImportSourceFormatConverterCSV()
    : vFormatSettings(TFormatSettings::FromLocale(QLocale::system())),
      vUsedDecimalSeparator(vFormatSettings.DecimalSeparator) {}

QString TImportSourceFormatConverterCSV::DecodeText(const QByteArray& pBytes) {
  return Codepage::DecodeImportText(pBytes);
}

bool TImportSourceFormatConverterCSV::StartImport() {
  vLastError.clear();
  if (!TImportSourceFormatConverter::StartImport()) {
    vLastError = QStringLiteral("The file does not exist: ") + vSourcePath;
    return false;
  }
  QFile lFile(vSourcePath);
  if (!lFile.open(QIODevice::ReadOnly)) {
    vLastError = lFile.errorString();
    return false;
  }
  if (lFile.size() > vMaxFileBytes) {
    vLastError = QStringLiteral("The file is larger than %1 bytes: %2").arg(vMaxFileBytes).arg(vSourcePath);
    return false;
  }
  // One byte beyond the cap is asked for, so a file that no longer fits shows as too large instead
  // of being cut off.
  const QByteArray lBytes = lFile.read(vMaxFileBytes + 1);
  if (lBytes.size() > vMaxFileBytes) {  // grew while reading
    vLastError = QStringLiteral("The file is larger than %1 bytes: %2").arg(vMaxFileBytes).arg(vSourcePath);
    return false;
  }
  return OpenText(DecodeText(lBytes));
}

bool TImportSourceFormatConverterCSV::StartImportFromText(const QString& pText) {
  vData.assign(vColumnDefinitions.size(), QVariant());
  vRecordsRead = 0;
  return OpenText(pText);
}

bool TImportSourceFormatConverterCSV::OpenText(QString pText) {
  vDataString = std::move(pText);
  vOffset = 0;
  vFileIsOpen = true;
  if (vWithHeader && !vDataString.isEmpty()) {
    // The line is taken even when its names are ignored, so it does not reach ReadColData as a
    // row.
    const QStringView lHeader = NextLine();
    if (!vIgnoreHeaderline) {
      const QList<QStringView> lPieces =
          vUsedFieldDivider.isEmpty() ? QList<QStringView>{lHeader} : lHeader.split(vUsedFieldDivider);
      for (qsizetype i = 0; i < lPieces.size() && i < qsizetype(vColumnDefinitions.size()); ++i)
        vColumnDefinitions[size_t(i)].Caption = lPieces[i].toString();
    }
  }
  if (vColumnDefinitions.empty()) vLastError = QStringLiteral("No columns are defined.");
  return !vColumnDefinitions.empty();
}

// Returns a view into vDataString, valid only while that text is unchanged. For "a", CR LF, "b"
// the offset goes from 0 to 3 and then to 4, the size, where Eof holds; a closing CR LF therefore
// adds no empty row.
QStringView TImportSourceFormatConverterCSV::NextLine() {
  const qsizetype lEnd = vDataString.indexOf(kLineBreak, vOffset);
  const qsizetype lStop = lEnd < 0 ? vDataString.size() : lEnd;
  const QStringView lLine = QStringView(vDataString).mid(vOffset, lStop - vOffset);
  vOffset = lEnd < 0 ? vDataString.size() : lEnd + kLineBreak.size();
  return lLine;
}

bool TImportSourceFormatConverterCSV::Eof() { return !vFileIsOpen || vOffset >= vDataString.size(); }

bool TImportSourceFormatConverterCSV::EndImport() {
  vDataString.clear();
  vOffset = 0;
  vFileIsOpen = false;
  return true;
}

// Does not test for the end of the text, so callers ask Eof before each row. A line with too few
// fields leaves the remaining columns invalid, and surplus fields are ignored.
bool TImportSourceFormatConverterCSV::ReadColData() {
  if (!vFileIsOpen) return false;
  const QStringView lLine = NextLine();
  vLastLine = lLine.toString();
  ClearRow();
  QStringView lRest = lLine;
  for (size_t lColumn = 0; lColumn < vColumnDefinitions.size(); ++lColumn) {
    QString lValue;
    bool lLast = false;
    if (!vUsedTextDelimiter.isEmpty() && lRest.startsWith(vUsedTextDelimiter)) {
      lRest = lRest.mid(vUsedTextDelimiter.size());
      // The next delimiter closes the field, so a divider inside it is data: with quotation marks
      // and a semicolon, "a;b";5 gives a;b and then 5. Anything between the closing delimiter and
      // the divider is skipped; without a closing one, the rest of the line is the value.
      const qsizetype lClose = lRest.indexOf(vUsedTextDelimiter);
      lValue = (lClose < 0 ? lRest : lRest.left(lClose)).toString();
      const qsizetype lDivider =
          lClose < 0 || vUsedFieldDivider.isEmpty() ? -1 : lRest.indexOf(vUsedFieldDivider, lClose);
      if (lDivider < 0)
        lLast = true;
      else
        lRest = lRest.mid(lDivider + vUsedFieldDivider.size());
    } else {
      const qsizetype lDivider = vUsedFieldDivider.isEmpty() ? -1 : lRest.indexOf(vUsedFieldDivider);
      lValue = (lDivider < 0 ? lRest : lRest.left(lDivider)).trimmed().toString();
      if (lDivider < 0)
        lLast = true;
      else
        lRest = lRest.mid(lDivider + vUsedFieldDivider.size());
    }
    vData[lColumn] = Convert(lValue, vColumnDefinitions[lColumn].ColType);
    if (lLast) break;
  }
  ++vRecordsRead;
  return true;
}

QVariant TImportSourceFormatConverterCSV::Convert(const QString& pText, TImportDataType pType) const {
  // The :: is needed because the member FormatSettings hides the global function.
  const TFormatSettings& lProgram = ::FormatSettings();
  switch (pType) {
    case TImportDataType::dtNone:
      return {};
    case TImportDataType::dtText:
    case TImportDataType::dtMemo:
      return pText;
    case TImportDataType::dtInteger: {
      bool lOK = false;
      const qlonglong lValue = pText.trimmed().toLongLong(&lOK);
      return lOK ? QVariant(lValue) : QVariant();
    }
    case TImportDataType::dtFloat:
    case TImportDataType::dtCurrency: {
      // The order matters: with a comma as the file's decimal separator and the program's
      // thousands separator, "1234,5" must become "1234.5" before commas are removed, or it would
      // read as 12345.
      QString lText = pText;
      if (!vUsedDecimalSeparator.isEmpty())
        lText.replace(vUsedDecimalSeparator, QString(lProgram.DecimalSeparator));
      if (!lProgram.ThousandSeparator.isNull() && lProgram.ThousandSeparator != lProgram.DecimalSeparator)
        lText.remove(lProgram.ThousandSeparator);
      if (pType == TImportDataType::dtCurrency) {
        Currency lValue;
        return TryStrToCurr(lText, lValue, lProgram) ? QVariant(lValue.ToDouble()) : QVariant();
      }
      double lValue = 0;
      return TryStrToFloat(lText, lValue, lProgram) ? QVariant(lValue) : QVariant();
    }
    case TImportDataType::dtDate: {
      TDateTime lValue = 0;
      return TryStrToDateTime(pText, lValue, lProgram) ? QVariant(DateTimeToQDateTime(lValue)) : QVariant();
    }
  }
  return {};
}
