/*
 * Writes exported rows as lines of a delimited text file in Windows-1252 with CR LF line ends.
 * StartExport creates the file and, if wanted, a caption line; WriteColData turns each cell into
 * text with RenderCell, encloses it and joins the fields. Lines collect in vBuffer and reach the
 * file in larger pieces through Flush, so a write error may surface some rows after the one that
 * caused it. EndExport writes the rest and reports the outcome to EndTarget.
 */
#include "exchange/table/ExportTargetFormatConverterCSV.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "exchange/table/ExportCellNumber.h"
#include "exchange/table/ExportFormatMask.h"
#include "foundation/log/LogInfo.h"
#include "foundation/text/Codepage.h"

namespace {

// WriteLine empties the buffer once it holds 65,536 bytes or more. Lines are not split to meet
// this, so the buffer may run over by part of a line.
constexpr qsizetype kFlushBytes = 1 << 16;

// Invalid dates are refused here before conversion. Values of other types are read as a TDateTime
// number if they convert to a double.
bool toDateTime(const QVariant& pValue, TDateTime& pResult) {
  switch (pValue.typeId()) {
    case QMetaType::QDateTime:
      if (!pValue.toDateTime().isValid()) return false;
      pResult = QDateTimeToDateTime(pValue.toDateTime());
      return true;
    case QMetaType::QDate:
      if (!pValue.toDate().isValid()) return false;
      pResult = DateToDateTime(pValue.toDate());
      return true;
    case QMetaType::QString:
      return TryStrToDateTime(pValue.toString(), pResult);
    default: {
      bool lOK = false;
      pResult = pValue.toDouble(&lOK);
      return lOK;
    }
  }
}

// Any line break (CR LF, CR or LF) becomes one blank.
QString singleLine(QString pText) {
  if (!pText.contains(QLatin1Char('\r')) && !pText.contains(QLatin1Char('\n'))) return pText;
  // The pair is replaced first; otherwise CR LF would turn into two blanks.
  pText.replace(QLatin1String("\r\n"), QLatin1String(" "));
  pText.replace(QLatin1Char('\r'), QLatin1Char(' '));
  pText.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return pText;
}

}  // namespace

TExportTargetFormatConverterCSV::TExportTargetFormatConverterCSV(TLMRParserFunc pParseFunc,
                                                                 const TFormatSettings& pFormatSettings)
    : TExportTargetFormatConverter(std::move(pParseFunc)),
      vFormatSettings(pFormatSettings),
      vPlainSettings(pFormatSettings),
      vUsedDecimalSeparator(pFormatSettings.DecimalSeparator) {
  // A fixed point and no thousands separator leave at most one '.' in a currency text, which
  // RenderCell can then exchange for the chosen separator.
  vPlainSettings.DecimalSeparator = QLatin1Char('.');
  vPlainSettings.ThousandSeparator = QChar();
}

// For an export that was not ended: buffered lines are dropped and the target is ended as
// unsuccessful.
TExportTargetFormatConverterCSV::~TExportTargetFormatConverterCSV() {
  CloseFile();
  if (TargetOpen()) EndTarget(false);
}

// False means that the value does not fit the column type; true with an empty pText is a valid
// blank field. For numbers, dates and Booleans a column mask is tried first and its result taken
// as it stands. If there is no mask or it cannot be applied, the type's default form is used.
bool TExportTargetFormatConverterCSV::RenderCell(const TExportColumnDefinitionEntry& pColumn,
                                                 const QVariant& pValue, QString& pText) const {
  pText.clear();
  const bool lEmpty = VarIsEmpty(pValue) || VarIsNull(pValue);
  const QString& lMask = pColumn.FormatStr;
  switch (pColumn.ColType) {
    case TExportDataType::dtNone:
      return true;
    case TExportDataType::dtText:
    case TExportDataType::dtMemo: {
      QString lText;
      if (!TryVarToStr(pValue, lText, vFormatSettings)) return false;
      lText = singleLine(lText);
      // The character that would break the field is replaced by a blank, not doubled. With a text
      // delimiter that is the delimiter; without one it is the divider, so with ";" the text a;b
      // becomes a b.
      const QString& lInner = vUsedTextDelimiter.isEmpty() ? vUsedFieldDivider : vUsedTextDelimiter;
      if (!lInner.isEmpty() && lText.contains(lInner)) lText.replace(lInner, QLatin1String(" "));
      pText = lText;
      return true;
    }
    case TExportDataType::dtInteger: {
      if (lEmpty || (pValue.typeId() == QMetaType::QString && pValue.toString().isEmpty())) return true;
      qint64 lValue = 0;
      if (!ExportCellNumber::TryCellToInteger(pValue, lValue)) return false;
      if (!lMask.isEmpty() &&
          ExportFormatMask::TryFormatNumber(lMask, double(lValue), vFormatSettings, pText))
        return true;
      pText = QString::number(lValue);
      return true;
    }
    case TExportDataType::dtFloat: {
      if (lEmpty || (pValue.typeId() == QMetaType::QString && pValue.toString().isEmpty())) return true;
      double lValue = 0;
      if (!ExportCellNumber::TryCellToFloat(pValue, lValue, vFormatSettings)) return false;
      if (!lMask.isEmpty() && ExportFormatMask::TryFormatNumber(lMask, lValue, vFormatSettings, pText))
        return true;
      pText = FloatToStr(lValue, vFormatSettings);
      // FloatToStr uses the separator of the format settings, which is exchanged only if the file
      // is to use another.
      if (vUsedDecimalSeparator != vFormatSettings.DecimalSeparator)
        pText.replace(vFormatSettings.DecimalSeparator, vUsedDecimalSeparator);
      return true;
    }
    case TExportDataType::dtCurrency: {
      if (lEmpty || (pValue.typeId() == QMetaType::QString && pValue.toString().isEmpty())) return true;
      double lValue = 0;
      if (!ExportCellNumber::TryCellToFloat(pValue, lValue, vFormatSettings)) return false;
      if (!lMask.isEmpty() && ExportFormatMask::TryFormatNumber(lMask, lValue, vFormatSettings, pText))
        return true;
      // A Currency value is formatted from its own type and does not take the detour through
      // double. Both branches give two decimals: 1234.5 becomes 1234.50, and 1234,50 if the comma
      // is chosen.
      pText = VarIsCurrency(pValue) ? FormatCurrNumber(pValue.value<Currency>(), 2, vPlainSettings)
                                    : FormatFloatNumber(lValue, 2, vPlainSettings);
      if (vUsedDecimalSeparator != QLatin1String(".")) pText.replace(QLatin1Char('.'), vUsedDecimalSeparator);
      return true;
    }
    case TExportDataType::dtDate: {
      if (lEmpty) return true;
      TDateTime lValue = 0;
      if (!toDateTime(pValue, lValue))
        return pValue.typeId() == QMetaType::QString && pValue.toString().isEmpty();
      // Dates before 1900 leave the field empty, with or without a mask.
      if (DateTimeToQDate(lValue).year() < 1900) return true;
      if (!lMask.isEmpty() && ExportFormatMask::TryFormatDateTime(lMask, lValue, vFormatSettings, pText))
        return true;
      pText = DateToStr(lValue, vFormatSettings);
      return true;
    }
    case TExportDataType::dtBoolean: {
      if (lEmpty) return true;
      bool lValue = false;
      if (pValue.typeId() == QMetaType::QString) {
        const QString lText = pValue.toString().trimmed().toLower();
        if (lText.isEmpty()) return true;
        if (lText == QLatin1String("true") || lText == QLatin1String("1"))
          lValue = true;
        else if (lText != QLatin1String("false") && lText != QLatin1String("0"))
          return false;
      } else {
        qint64 lNumber = 0;
        if (!ExportCellNumber::TryCellToInteger(pValue, lNumber)) return false;
        lValue = lNumber != 0;
      }
      // A mask receives the truth value as the number 1 or 0.
      if (!lMask.isEmpty() &&
          ExportFormatMask::TryFormatNumber(lMask, lValue ? 1 : 0, vFormatSettings, pText))
        return true;
      pText = lValue ? QStringLiteral("1") : QStringLiteral("0");
      return true;
    }
  }
  return true;
}

// Text and memo fields are enclosed even when empty, other types only if the option asks for it.
// An empty delimiter adds nothing.
QString TExportTargetFormatConverterCSV::Enclosed(const TExportColumnDefinitionEntry& pColumn,
                                                  const QString& pField) const {
  const bool lEnclose = vUseTextDelimiterForAllFields || pColumn.ColType == TExportDataType::dtText ||
                        pColumn.ColType == TExportDataType::dtMemo;
  return lEnclose ? vUsedTextDelimiter + pField + vUsedTextDelimiter : pField;
}

bool TExportTargetFormatConverterCSV::StartExport() {
  if (!TExportTargetFormatConverter::StartExport()) return false;
  ClearData();
  if (!OpenFile()) return false;
  if (vShowHeader) {
    QStringList lCaptions;
    for (const TExportColumnDefinitionEntry& lColumn : Columns())
      lCaptions << vUsedTextDelimiter + lColumn.Caption + vUsedTextDelimiter;
    // Captions are enclosed whatever the column type, unlike the fields below them.
    const QString lLine = lCaptions.join(vUsedFieldDivider);
    if (!lLine.isEmpty() && !WriteLine(lLine)) {
      MarkFailed();
      return false;
    }
  }
  return true;
}

bool TExportTargetFormatConverterCSV::OpenFile() {
  // Path, columns and folder are checked before BeginTarget, so these early exits leave no target
  // to end.
  if (TargetPath().isEmpty() || ColCount() == 0) return false;
  const QFileInfo lInfo(TargetPath());
  const QDir lFolder = lInfo.absoluteDir();
  // mkdir creates a single level, so the parent of the missing folder must already exist.
  if (!lFolder.exists() && !QDir().mkdir(lFolder.absolutePath())) {
    TLogInfo::AddLog(
        QStringLiteral("Export: the folder %1 could not be created").arg(lFolder.absolutePath()));
    return false;
  }
  BeginTarget();
  // O_EXCL makes the call fail if the work file already exists, so an existing file is never
  // overwritten here.
  vHandle = ::open(QFile::encodeName(WorkPath()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (vHandle < 0) {
    TLogInfo::AddLog(QStringLiteral("Export: %1 could not be created: %2")
                         .arg(TargetPath(), QString::fromLocal8Bit(strerror(errno))));
    EndTarget(false);
    return false;
  }
  vFileIsOpen = true;
  return true;
}

bool TExportTargetFormatConverterCSV::WriteLine(const QString& pLine) {
  vBuffer += Codepage::EncodeWindows1252(pLine);
  vBuffer += "\r\n";
  // True also means that the line is merely buffered; false comes only from a failed Flush.
  return vBuffer.size() < kFlushBytes || Flush();
}

// write may take fewer bytes than offered: if 40,000 of 65,550 are accepted, the loop goes on with
// the remaining 25,550. An interrupted call is repeated.
bool TExportTargetFormatConverterCSV::Flush() {
  const char* lData = vBuffer.constData();
  qsizetype lLeft = vBuffer.size();
  while (lLeft > 0) {
    const ssize_t lWritten = ::write(vHandle, lData, size_t(lLeft));
    if (lWritten < 0 && errno == EINTR) continue;
    // A result of 0 would otherwise loop forever and is reported as a full disk. The buffer is
    // cleared on failure too, so no part of it is written twice.
    if (lWritten <= 0) {
      TLogInfo::AddLog(
          QStringLiteral("Export: writing %1 failed: %2")
              .arg(TargetPath(), QString::fromLocal8Bit(strerror(lWritten < 0 ? errno : ENOSPC))));
      vBuffer.clear();
      return false;
    }
    lData += lWritten;
    lLeft -= lWritten;
  }
  vBuffer.clear();
  return true;
}

// The line is put together completely before it is written, so a refused cell leaves no partial
// line. The first failure marks the export, and later rows are turned away at the top.
bool TExportTargetFormatConverterCSV::WriteColData() {
  if (!vFileIsOpen || Failed()) return false;
  QString lLine;
  const auto& lColumns = Columns();
  for (int i = 0; i < int(lColumns.size()); ++i) {
    QString lField;
    if (!RenderCell(lColumns[size_t(i)], Cell(i), lField)) {
      TLogInfo::AddLog(QStringLiteral("Export: the value of column %1 does not fit its type")
                           .arg(lColumns[size_t(i)].Caption));
      MarkFailed();
      return false;
    }
    lLine += Enclosed(lColumns[size_t(i)], lField);
    if (i + 1 < int(lColumns.size())) lLine += vUsedFieldDivider;
  }
  // A line can be empty only if no column added a divider or delimiter, as with a single blank
  // number column. It is not written but still counts as a record.
  if (!lLine.isEmpty() && !WriteLine(lLine)) {
    MarkFailed();
    return false;
  }
  CountRecord();
  return true;
}

// Discards what is buffered without writing it, so it does not suit a regular end. The handle is
// tested because EndExport may already have closed it.
void TExportTargetFormatConverterCSV::CloseFile() {
  if (vHandle >= 0) ::close(vHandle);
  vHandle = -1;
  vFileIsOpen = false;
  vBuffer.clear();
}

bool TExportTargetFormatConverterCSV::EndExport() {
  // Without an open file, a pending target is ended as unsuccessful; otherwise there is nothing to
  // do and the call succeeds.
  if (!vFileIsOpen) return TargetOpen() ? EndTarget(false) : true;
  // After an earlier failure the rest of the buffer is no longer written.
  const bool lFlushed = Failed() || Flush();
  // close comes first in the condition so that the handle is released even if the flush failed.
  // Its result counts because some file systems report a write error only on closing.
  const bool lWritten = ::close(vHandle) == 0 && lFlushed;
  vHandle = -1;
  vFileIsOpen = false;
  vBuffer.clear();
  return EndTarget(lWritten);
}
