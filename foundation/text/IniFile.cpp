/*
 * Keeps an INI file as its raw lines plus an index of sections and keys that refer back to those
 * lines by number. The public lookups first call Refresh, which reloads the file when its
 * existence, time or size has changed, and then search the index. WriteString edits a copy of the
 * lines, saves it whole and loads the result back, so that lines and index stay in step. Text held
 * in memory goes through the same parsing from SetText on but never touches a file.
 */
#include "foundation/text/IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "foundation/text/Codepage.h"

namespace {

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

// The size check is for a lone quote character, which is its own front and back but encloses
// nothing.
bool hasEnclosingQuotes(const QString& v) {
  return v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
}

// Values are trimmed when read; enclosing quotes keep what trimming or
// quote stripping would otherwise take away.
QString valueForFile(QString v) {
  // The pair goes first, so that a Windows line break becomes one blank and not two.
  v.replace(QLatin1String("\r\n"), QLatin1String(" "));
  v.replace(QLatin1Char('\r'), QLatin1Char(' '));
  v.replace(QLatin1Char('\n'), QLatin1Char(' '));
  // BuildIndex takes exactly one pair off again: 'a' with its quotes is written as "'a'" and reads
  // back unchanged.
  if (!v.isEmpty() && (v.front().isSpace() || v.back().isSpace() || hasEnclosingQuotes(v)))
    return QLatin1Char('"') + v + QLatin1Char('"');
  return v;
}

bool isSectionLine(const QString& trimmed) { return trimmed.startsWith(QLatin1Char('[')); }

// The last bracket closes the name, so [a]b] yields a]b; without a closing bracket the rest of the
// line is the name.
QString sectionName(const QString& trimmed) {
  const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
  return (close > 0 ? trimmed.mid(1, close - 1) : trimmed.mid(1)).trimmed();
}

}  // namespace

TIniFile::TIniFile(const QString& pFileName) : vFileName(pFileName) {}

TIniFile TIniFile::FromText(const QString& pText) {
  TIniFile tIni{QString()};
  // This flag makes Refresh return at once, so the empty file name is never looked up.
  tIni.vInMemory = true;
  tIni.vLoaded = true;
  tIni.vExists = true;
  tIni.SetText(pText);
  return tIni;
}

TIniFile TIniFile::FromBytes(const QByteArray& pBytes) {
  TEncoding tEncoding = TEncoding::Ansi;
  TIniFile tIni = FromText(DecodeBytes(pBytes, tEncoding));
  tIni.vEncoding = tEncoding;
  return tIni;
}

// A missing file is a cached state too: while it stays missing, Load is not repeated.
void TIniFile::Refresh() const {
  if (vInMemory) return;
  const QFileInfo info(vFileName);
  const bool exists = info.exists();
  if (vLoaded && exists == vExists && (!exists || (info.lastModified() == vModified && info.size() == vSize)))
    return;
  Load();
}

// pEncoding receives the form in which Save has to write the file back. The mark is cut off here,
// or it would become part of the first line.
QString TIniFile::DecodeBytes(const QByteArray& pBytes, TEncoding& pEncoding) {
  if (pBytes.startsWith("\xEF\xBB\xBF")) {
    pEncoding = TEncoding::Utf8Bom;
    return QString::fromUtf8(pBytes.mid(3));
  }
  if (pBytes.startsWith("\xFF\xFE")) {
    pEncoding = TEncoding::Utf16LE;
    return QStringDecoder(QStringConverter::Utf16LE).decode(pBytes.mid(2));
  }
  if (pBytes.startsWith("\xFE\xFF")) {
    pEncoding = TEncoding::Utf16BE;
    return QStringDecoder(QStringConverter::Utf16BE).decode(pBytes.mid(2));
  }
  pEncoding = TEncoding::Ansi;
  return Codepage::DecodeWindows1252(pBytes);
}

// Starts from the state of a missing file: no lines, readable, Windows-1252 and CRLF. WriteString
// creates a new file from just this state.
void TIniFile::Load() const {
  vLines.clear();
  vSections.clear();
  vEncoding = TEncoding::Ansi;
  vEol = QStringLiteral("\r\n");
  vReadable = true;
  vLoaded = true;
  const QFileInfo info(vFileName);
  vExists = info.exists();
  // Time and size are taken before the content is read, so a write that lands in between can still
  // be noticed by the next Refresh.
  vModified = info.lastModified();
  vSize = info.size();
  if (!vExists) return;

  QFile f(vFileName);
  if (!f.open(QIODevice::ReadOnly)) {
    vReadable = false;
    return;
  }
  SetText(DecodeBytes(f.readAll(), vEncoding));
}

void TIniFile::SetText(const QString& pText) const {
  vEol = QStringLiteral("\r\n");
  // LF is kept only when no CRLF occurs at all; mixed text and text without line breaks get CRLF.
  if (!pText.contains(QLatin1String("\r\n")) && pText.contains(QLatin1Char('\n'))) vEol = QStringLiteral("\n");
  vLines = pText.split(QLatin1Char('\n'));
  for (QString& l : vLines)
    if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
  // A final line break leaves an empty last element. Save ends each line with a break, so keeping
  // that element would add a blank line with every write.
  if (!vLines.isEmpty() && vLines.back().isEmpty()) vLines.removeLast();
  BuildIndex();
}

// The index stores positions in vLines, so it must be rebuilt whenever vLines changes.
void TIniFile::BuildIndex() const {
  vSections.clear();
  for (int i = 0; i < vLines.size(); ++i) {
    const QString t = vLines[i].trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) continue;
    if (isSectionLine(t)) {
      vSections.append(TSection{sectionName(t), i, {}});
      continue;
    }
    if (vSections.isEmpty()) continue;  // lines before the first section belong to none
    // The first equals sign divides, so k=a=b has the value a=b. A line without a key in front of
    // the sign is not indexed but stays in vLines and is saved again.
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) continue;
    const QString key = t.left(eq).trimmed();
    if (key.isEmpty()) continue;
    QString value = t.mid(eq + 1).trimmed();
    if (hasEnclosingQuotes(value)) value = value.mid(1, value.size() - 2);
    vSections.back().vKeys.append(TKey{key, value, i});
  }
}

// The result points into vSections and is valid only until the next Load.
const TIniFile::TSection* TIniFile::FindSection(const QString& pSection) const {
  const QString wanted = pSection.trimmed();
  for (const TSection& s : vSections)
    if (s.vName.compare(wanted, Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

// Only the first section of that name is searched; a key that stands solely in a later duplicate
// is not found.
const TIniFile::TKey* TIniFile::FindKey(const QString& pSection, const QString& pKey) const {
  const TSection* s = FindSection(pSection);
  if (!s) return nullptr;
  const QString wanted = pKey.trimmed();
  for (const TKey& k : s->vKeys)
    if (k.vName.compare(wanted, Qt::CaseInsensitive) == 0) return &k;
  return nullptr;
}

bool TIniFile::Readable() const {
  Refresh();
  return vReadable;
}

bool TIniFile::ReadValue(const QString& pSection, const QString& pKey, QString& pValue) const {
  Refresh();
  const TKey* k = FindKey(pSection, pKey);
  if (!k) return false;
  pValue = k->vValue;
  return true;
}

QString TIniFile::ReadString(const QString& pSection, const QString& pKey, const QString& pDefault) const {
  QString v;
  return ReadValue(pSection, pKey, v) ? v : pDefault;
}

bool TIniFile::ValueExists(const QString& pSection, const QString& pKey) const {
  Refresh();
  return FindKey(pSection, pKey) != nullptr;
}

bool TIniFile::SectionExists(const QString& pSection) const {
  Refresh();
  return FindSection(pSection) != nullptr;
}

QStringList TIniFile::ReadSections() const {
  Refresh();
  QStringList out;
  for (const TSection& s : vSections) {
    bool seen = false;
    for (const QString& o : out) seen = seen || o.compare(s.vName, Qt::CaseInsensitive) == 0;
    if (!seen) out.append(s.vName);
  }
  return out;
}

// A key that occurs twice is listed twice, though a lookup answers only its first value.
QStringList TIniFile::ReadSection(const QString& pSection) const {
  Refresh();
  QStringList out;
  if (const TSection* s = FindSection(pSection))
    for (const TKey& k : s->vKeys) out.append(k.vName);
  return out;
}

bool TIniFile::WriteString(const QString& pSection, const QString& pKey, const QString& pValue) {
  if (vInMemory) return false;
  Refresh();
  if (!vReadable) return false;
  const QString section = pSection.trimmed();
  const QString key = pKey.trimmed();
  const QString value = valueForFile(pValue);
  // Editing a copy keeps the cache true to the file if saving fails.
  QStringList lines = vLines;

  if (const TKey* k = FindKey(section, key)) {
    lines[k->vLine] = k->vName + QLatin1Char('=') + value;
  } else if (const TSection* s = FindSection(section)) {
    // After the section's last non-blank line, so blank separators stay.
    int end = s->vHeaderLine + 1;
    while (end < lines.size() && !isSectionLine(lines[end].trimmed())) ++end;
    // With [A] at 0, a=1 at 1, a blank at 2 and [B] at 3, end is 3 and at becomes 2: the new key
    // lands below a=1.
    int at = end;
    while (at > s->vHeaderLine + 1 && lines[at - 1].trimmed().isEmpty()) --at;
    lines.insert(at, key + QLatin1Char('=') + value);
  } else {
    if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines.append(QString());
    lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines.append(key + QLatin1Char('=') + value);
  }

  TEncoding enc = vEncoding;
  // The whole text is tested, section and key names included, because the file has only one
  // encoding.
  if (enc == TEncoding::Ansi && !Codepage::IsWindows1252Text(lines.join(QString()))) enc = TEncoding::Utf16LE;
  if (!Save(lines, enc)) return false;
  Load();
  return true;
}

bool TIniFile::Save(const QStringList& pLines, TEncoding pEncoding) const {
  QString text;
  for (const QString& l : pLines) text += l + vEol;
  QByteArray bytes;
  switch (pEncoding) {
    case TEncoding::Ansi:
      bytes = Codepage::EncodeWindows1252(text);
      break;
    case TEncoding::Utf8Bom:
      bytes = "\xEF\xBB\xBF" + text.toUtf8();
      break;
    case TEncoding::Utf16LE:
      // QStringEncoder writes no mark by default, so it is put in front here; DecodeBytes needs it
      // to recognise the file.
      bytes = QByteArray("\xFF\xFE", 2) + QStringEncoder(QStringConverter::Utf16LE).encode(text);
      break;
    case TEncoding::Utf16BE:
      bytes = QByteArray("\xFE\xFF", 2) + QStringEncoder(QStringConverter::Utf16BE).encode(text);
      break;
  }
  // The target is replaced only in commit, so the old file survives a failed write.
  QSaveFile f(vFileName);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(bytes) != bytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}
