/*
 * Turns a file of part numbers into a list without repeats. ReadFile checks the path and size and
 * passes the bytes to ReadBytes, which has Decode find the encoding, splits the text into lines
 * and lets Usable judge each line that is not empty. Bad lines are logged and skipped, while bytes
 * that are no text fail the whole file. Both entry points clear the caller's list first, so old
 * numbers do not survive a failure.
 */
#include "exchange/articleexport/PartNoFileReader.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include "foundation/log/LogInfo.h"
#include "foundation/text/Codepage.h"

using Codepage::DecodeWindows1252;

namespace {

QString Decode(const QByteArray& pBytes, bool& pText) {
  pText = true;
  // The UTF-16 marks must be tested before the NUL check, since plain letters in UTF-16 contain
  // NUL bytes. Stateless makes a half character at the end count as an error.
  if (pBytes.startsWith("\xFF\xFE") || pBytes.startsWith("\xFE\xFF")) {
    QStringDecoder lDecoder(
        pBytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
        QStringConverter::Flag::Stateless);
    const QString lText = lDecoder(pBytes.mid(2));
    pText = !lDecoder.hasError();
    return lText;
  }
  // NUL bytes outside UTF-16: a binary file.
  if (pBytes.contains('\0')) {
    pText = false;
    return {};
  }
  const QByteArray lBody = pBytes.startsWith("\xEF\xBB\xBF") ? pBytes.mid(3) : pBytes;
  QStringDecoder lUtf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString lText = lUtf8(lBody);
  // One invalid sequence moves the whole body to Windows-1252: a lone byte FC is not valid UTF-8
  // and is then read as "ü".
  return lUtf8.hasError() ? DecodeWindows1252(lBody) : lText;
}

// Tests single UTF-16 units, so a character outside the basic plane is refused as a surrogate. A
// tab is refused as a control character; blanks pass and are not trimmed.
bool Usable(const QString& pLine) {
  if (pLine.size() > TPartNoFileReader::kMaxPartNoLength) return false;
  for (const QChar lChar : pLine)
    if (lChar.category() == QChar::Other_Control || lChar.category() == QChar::Other_Format ||
        lChar.category() == QChar::Other_Surrogate || lChar.category() == QChar::Other_NotAssigned)
      return false;
  return true;
}

}  // namespace

bool TPartNoFileReader::ReadBytes(const QByteArray& pBytes, QStringList& pPartNos, QString& pError,
                                  int* pSkipped) {
  pPartNos.clear();
  bool lText = true;
  const QString lContent = Decode(pBytes, lText);
  if (!lText) {
    pError = QStringLiteral("The part number file is no text file");
    return false;
  }
  QSet<QString> lSeen;
  int lSkipped = 0;
  int lLineNo = 0;
  for (QStringView lLine : QStringView(lContent).split(u'\n')) {
    // Empty lines count too, so the logged number matches the line in an editor.
    ++lLineNo;
    if (lLine.endsWith(u'\r')) lLine.chop(1);
    if (lLine.isEmpty()) continue;
    const QString lPartNo = lLine.toString();
    if (!Usable(lPartNo)) {
      ++lSkipped;
      // Limits the log for a bad file: 25 skipped lines give 20 single entries and one with the
      // total of 25.
      if (lSkipped <= 20)
        TLogInfo::AddLog(QStringLiteral("Convert: line %1 of the part number file skipped").arg(lLineNo));
      continue;
    }
    // The comparison is exact, so "ab1" and "AB1" are both kept.
    if (lSeen.contains(lPartNo)) continue;
    lSeen.insert(lPartNo);
    pPartNos << lPartNo;
  }
  if (lSkipped > 20)
    TLogInfo::AddLog(QStringLiteral("Convert: %1 lines of the part number file skipped").arg(lSkipped));
  if (pSkipped) *pSkipped = lSkipped;
  return true;
}

bool TPartNoFileReader::ReadFile(const QString& pPath, QStringList& pPartNos, QString& pError) {
  pPartNos.clear();
  if (pPath.isEmpty() || !QFileInfo::exists(pPath)) return true;
  QFile lFile(pPath);
  // A folder passes the exists test above and is turned away here.
  if (!QFileInfo(pPath).isFile() || !lFile.open(QIODevice::ReadOnly)) {
    pError = QStringLiteral("The part number file cannot be read");
    return false;
  }
  if (lFile.size() > kMaxFileSize) {
    pError = QStringLiteral("The part number file is larger than %1 MB").arg(kMaxFileSize / (1024 * 1024));
    return false;
  }
  // Read one byte beyond the limit: a file that grows meanwhile is refused too.
  const QByteArray lBytes = lFile.read(kMaxFileSize + 1);
  if (lBytes.size() > kMaxFileSize) {
    pError = QStringLiteral("The part number file is larger than %1 MB").arg(kMaxFileSize / (1024 * 1024));
    return false;
  }
  return ReadBytes(lBytes, pPartNos, pError);
}
