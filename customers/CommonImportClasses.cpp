/*
 * Feeds an import one row at a time from a delimited text file or an opened data set, converting
 * cell values when they are asked for. The caller opens a source, reads the current row by name or
 * index, then alternates MoveNext and Eof until Eof is true. The text source keeps the row in
 * vFieldDefs, which ParseLine overwrites, while the data-set source asks its data set again for
 * each value. Bad input also ends the loop, so ReadFailed has to be checked afterwards.
 */
#include "customers/CommonImportClasses.h"

#include <QFileInfo>

#include "foundation/db/DBHandler.h"

namespace {

bool IsBlank(QChar pChar) { return pChar.unicode() <= 0x20; }

// The result is a view into the caller's text and must not outlive it. Text of blanks only gives
// an empty view, as the second loop stops where the first one ended.
QStringView TrimBlanks(QStringView pText) {
  qsizetype lStart = 0;
  qsizetype lEnd = pText.size();
  while (lStart < lEnd && IsBlank(pText[lStart])) ++lStart;
  while (lEnd > lStart && IsBlank(pText[lEnd - 1])) --lEnd;
  return pText.mid(lStart, lEnd - lStart);
}

// Only a to z are folded, as the field lists were compared.
QString UpperAscii(const QString& pText) {
  QString lResult = pText;
  for (QChar& c : lResult)
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) c = QChar(c.unicode() - 32);
  return lResult;
}

// With '.' as separator "1.234,50" becomes "1234,50"; the decimal sign is left to the conversion
// that follows.
QString WithoutThousandSeparator(const QString& pText) {
  const QChar lSeparator = FormatSettings().ThousandSeparator;
  if (lSeparator.isNull() || !pText.contains(lSeparator)) return pText;
  QString lText = pText;
  lText.remove(lSeparator);
  return lText;
}

}  // namespace

TCommonImportField TCommonImportField::Create(const QString& pFieldname) {
  TCommonImportField lField;
  lField.Fieldname = pFieldname;
  return lField;
}

QString TCommonImportField::AsString() const {
  if (VarIsNull(Value) || VarIsEmpty(Value)) return QString();
  const QString lText = Value.typeId() == QMetaType::QString ? Value.toString() : VarToStr(Value);
  const QStringView lTrimmed = TrimBlanks(lText);
  // The text rows are trimmed already: most values come back without a copy.
  return lTrimmed.size() == lText.size() ? lText : lTrimmed.toString();
}

qint32 TCommonImportField::AsInteger() const {
  int lInt = 0;
  if (VarIsInteger(Value, lInt)) return lInt;
  bool lOk = false;
  const qint32 lResult = AsString().toInt(&lOk);
  return lOk ? lResult : 0;
}

double TCommonImportField::AsFloat() const {
  if (VarIsDouble(Value)) return Value.toDouble();
  int lInt = 0;
  if (VarIsInteger(Value, lInt)) return lInt;
  if (VarIsCurrency(Value)) return Value.value<Currency>().ToDouble();
  double lResult = 0;
  return TryStrToFloat(WithoutThousandSeparator(AsString()), lResult) ? lResult : 0;
}

Currency TCommonImportField::AsCurrency() const {
  if (VarIsCurrency(Value)) return Value.value<Currency>();
  Currency lResult;
  return TryStrToCurr(WithoutThousandSeparator(AsString()), lResult) ? lResult : Currency();
}

int TCommonImportFileHandle::GetFieldIndex(const QString& pName) const {
  const QString lName = UpperAscii(pName);
  // vUpperNames runs parallel to vFieldDefs, so the position found serves both. The first of two
  // equal names wins.
  for (int i = 0; i < int(vUpperNames.size()); ++i)
    if (vUpperNames[i] == lName) return i;
  return -1;
}

TCommonImportField TCommonImportFileHandle::ValueByIndex(int pIndex) const {
  // FieldCount is virtual but vFieldDefs is indexed directly, so a class that overrides one must
  // override the other.
  if (pIndex < 0 || pIndex >= FieldCount()) return TCommonImportField();
  return vFieldDefs[pIndex];
}

bool TCommonImportFileHandle::IsEmptyLine() const {
  for (int i = 0; i < FieldCount(); ++i)
    if (!ValueByIndex(i).AsString().isEmpty()) return false;
  return true;
}

void TCommonImportFileHandle::SetFieldCount(int pCount) {
  // A count of 0 or less keeps the present size and only resets the entries.
  if (pCount > 0) vFieldDefs.resize(pCount);
  for (auto& lField : vFieldDefs) lField = TCommonImportField();
  vUpperNames.assign(vFieldDefs.size(), QString());
}

bool TCommonImportFileHandle::AddFieldname(int pIndex, const QString& pFieldName) {
  if (pIndex < 0 || pIndex >= int(vFieldDefs.size())) return false;
  vFieldDefs[pIndex] = TCommonImportField::Create(pFieldName);
  vUpperNames[pIndex] = UpperAscii(pFieldName);
  return true;
}

void TCommonImportFileHandle::SetFieldNames(const QString& pText) {
  // Open has still consumed the header line; fields set up by the caller stay as they are.
  if (vIgnoreHeaderline) return;
  const QStringList lNames = pText.split(QStringLiteral("\r\n"));
  SetFieldCount(int(lNames.size()));
  for (int i = 0; i < lNames.size(); ++i) AddFieldname(i, lNames[i]);
}

TCommonImportFileHandleCSV::TCommonImportFileHandleCSV() { vWithHeader = true; }

TCommonImportFileHandleCSV::~TCommonImportFileHandleCSV() { Close(); }

bool TCommonImportFileHandleCSV::SetImportFilename(const QString& pFName) {
  vFileName = pFName;
  return QFileInfo(pFName).isFile();
}

bool TCommonImportFileHandleCSV::Open() {
  if (vFOpened || !QFileInfo(vFileName).isFile()) return false;
  vFileHandle.setFileName(vFileName);
  if (!vFileHandle.open(QIODevice::ReadOnly)) return false;
  // One pass ahead for the encoding, so that the rows are read one at a time.
  Codepage::TTextEncodingDetector lDetector;
  QByteArray lBlock;
  while (!(lBlock = vFileHandle.read(1 << 16)).isEmpty()) lDetector.Add(lBlock);
  vEncoding = lDetector.Result();
  // Skips the three bytes of a UTF-8 mark, which would otherwise become part of the first name.
  // Close would do nothing yet, as vFOpened is still false, so the file is closed directly.
  if (!vFileHandle.seek(lDetector.HasBOM() ? 3 : 0)) {
    vFileHandle.close();
    return false;
  }
  vFOpened = true;
  vEOF = false;
  // ReadLine refuses to work while an error is set, so one from an earlier run must go first.
  vReadError.clear();
  if (vWithHeader && !vFileHandle.atEnd()) {
    QString lHeader;
    if (!ReadLine(lHeader)) {
      Close();
      return false;
    }
    // SetFieldNames splits at CR LF: with ";" as divider "Nr;Name" becomes two names. An empty
    // divider would match around every character.
    if (!vFieldDivider.isEmpty()) lHeader.replace(vFieldDivider, QStringLiteral("\r\n"));
    SetFieldNames(lHeader);
  }
  MoveNext();
  return FieldCount() > 0 && !ReadFailed();
}

void TCommonImportFileHandleCSV::Close() {
  if (vFOpened) vFileHandle.close();
  vFOpened = false;
}

bool TCommonImportFileHandleCSV::Eof() {
  if (!vFOpened || vEOF || ReadFailed()) return true;
  // When the row now current is the last one, this call still returns false and the next returns
  // true: two rows give false, false, true. Call it once per row, as a second call on the last row
  // would report the end before that row is used.
  vEOF = vFileHandle.atEnd();
  return false;
}

bool TCommonImportFileHandleCSV::MoveNext() {
  if (!vFOpened) return false;
  QString lLine;
  // At the end of the file ReadLine delivers an empty line and true, so Eof decides, not this
  // result. After a failure the previous row's values stay.
  if (!ReadLine(lLine)) return false;
  vLastLine = lLine;
  return ParseLine(lLine);
}

bool TCommonImportFileHandleCSV::ReadLine(QString& pLine) {
  pLine.clear();
  if (ReadFailed()) return false;
  // One buffer for every line: a fresh megabyte per line would cost more than the line.
  if (vLineBuffer.isEmpty()) vLineBuffer.resize(kMaxLineBytes + 4);
  // readLine keeps one byte for the closing NUL; the 4 spare bytes hold that and CR LF, so a line
  // of exactly kMaxLineBytes still fits.
  const qint64 lRead = vFileHandle.readLine(vLineBuffer.data(), vLineBuffer.size());
  QByteArray lBytes = lRead > 0 ? QByteArray(vLineBuffer.constData(), lRead) : QByteArray();
  if (lRead < 0 && !vFileHandle.atEnd()) {
    vReadError = QStringLiteral("The file could not be read: ") + vFileHandle.errorString();
    return false;
  }
  // The last line may lack a line end; anywhere else its absence means the line did not fit the
  // buffer.
  const bool lComplete = lBytes.endsWith('\n') || vFileHandle.atEnd();
  if (lBytes.endsWith('\n')) lBytes.chop(1);
  if (lBytes.endsWith('\r')) lBytes.chop(1);
  if (!lComplete || lBytes.size() > kMaxLineBytes) {
    vReadError = QStringLiteral("A line is longer than %1 bytes.").arg(kMaxLineBytes);
    return false;
  }
  pLine = vEncoding == Codepage::TTextEncoding::UTF8 ? QString::fromUtf8(lBytes)
                                                     : Codepage::DecodeWindows1252(lBytes);
  return true;
}

bool TCommonImportFileHandleCSV::ParseLine(const QString& pLine) {
  const QStringView lLine(pLine);
  const qsizetype lEnd = lLine.size();
  qsizetype lPos = 0;  // start of the rest
  int lCount = 0;
  int i = 0;
  // The rest after the next divider from pFrom; the line's end when there is none.
  const auto lAfterDivider = [&](qsizetype pFrom, qsizetype& pDividerAt) {
    pDividerAt = vFieldDivider.isEmpty() ? -1 : lLine.indexOf(vFieldDivider, pFrom);
    return pDividerAt < 0 ? lEnd : pDividerAt + vFieldDivider.size();
  };
  // With ";" as divider and ' as text delimiter, 'a;b';c has its closing delimiter at 4 and the
  // next divider at 5, so field 0 is a;b and the rest starts at 6 with c.
  do {
    const QStringView lRest = lLine.mid(lPos);
    // A column counts while the rest of the line is not blank. A trailing tab is itself blank, so
    // a, tab, b, tab, tab counts 2, while a;b;; with ";" counts 3.
    if (!TrimBlanks(lRest).isEmpty()) ++lCount;
    QString lValue;
    qsizetype lDividerAt = -1;
    if (!vTextDelimiter.isEmpty() && lRest.startsWith(vTextDelimiter)) {
      const qsizetype lStart = lPos + vTextDelimiter.size();
      const qsizetype lClose = lLine.indexOf(vTextDelimiter, lStart);
      if (lClose < 0) {
        lValue = lLine.mid(lStart).toString();
        lPos = lEnd;
      } else {
        lValue = lLine.mid(lStart, lClose - lStart).toString();
        // Whatever stands between the closing delimiter and the next divider is dropped.
        lPos = lAfterDivider(lClose + vTextDelimiter.size(), lDividerAt);
      }
    } else {
      const qsizetype lNext = lAfterDivider(lPos, lDividerAt);
      lValue = TrimBlanks(lLine.mid(lPos, (lDividerAt < 0 ? lEnd : lDividerAt) - lPos)).toString();
      lPos = lNext;
    }
    if (i < FieldCount()) vFieldDefs[i].Value = lValue;
    ++i;
  } while (lPos < lEnd);
  // Values of the row before must not show through in a short row. For "a;" the loop ends after
  // field 0, so field 1 becomes Null.
  for (; i < FieldCount(); ++i) vFieldDefs[i].Value = VarNull();
  vSourceColCount = lCount;
  return true;
}

TCommonImportFileHandleJET::TCommonImportFileHandleJET() = default;

TCommonImportFileHandleJET::~TCommonImportFileHandleJET() {
  Close();
  vDS.reset();  // before its handle
  vDB.reset();
}

bool TCommonImportFileHandleJET::SetImportDataset(std::unique_ptr<tDBDataset> pDS,
                                                  std::unique_ptr<tDBHandler> pDB) {
  // The old data set goes before the handle it came from is replaced.
  vDS.reset();
  vDB = std::move(pDB);
  vDS = std::move(pDS);
  return vDS != nullptr;
}

int TCommonImportFileHandleJET::GetFieldIndex(const QString& pName) const {
  return vDS ? vDS->FieldIndex(pName) : -1;
}

bool TCommonImportFileHandleJET::Open() {
  vEOF = false;
  if (!vDS) return false;
  if (!vDS->Active())
    vDS->Open();
  else
    vDS->First();
  return vDS->Active();
}

bool TCommonImportFileHandleJET::Active() const { return vDS && vDS->Active(); }

void TCommonImportFileHandleJET::Close() {
  if (vDS && vDS->Active()) vDS->Close();
}

bool TCommonImportFileHandleJET::Eof() { return !vDS || !vDS->Active() || vDS->Eof(); }

bool TCommonImportFileHandleJET::MoveNext() {
  if (!vDS || !vDS->Active()) return false;
  vDS->Next();
  if (vDS->Failed()) vReadError = QStringLiteral("The sheet could not be read.");
  return !vDS->Failed();
}

int TCommonImportFileHandleJET::FieldCount() const { return vDS ? vDS->FieldCount() : 0; }

TCommonImportField TCommonImportFileHandleJET::ValueByIndex(int pIndex) const {
  if (!vDS || pIndex < 0 || pIndex >= vDS->FieldCount()) return TCommonImportField();
  TCommonImportField lField = TCommonImportField::Create(vDS->FieldName(pIndex));
  const QVariant lValue = vDS->Value(pIndex);
  lField.Value = lValue.isValid() && !lValue.isNull() ? lValue : VarNull();
  return lField;
}

bool TCommonImportFileHandleJET::IsEmptyLine() const {
  // The text is not trimmed here, unlike in the base class, so a cell holding only a space makes
  // the row count as filled.
  for (int i = 0; i < FieldCount(); ++i)
    if (!VarToStr(ValueByIndex(i).Value).isEmpty()) return false;
  return true;
}
