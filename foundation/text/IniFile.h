#pragma once
// INI files as the Windows profile functions read and write them: sections
// and keys compared without regard to case, the first of duplicates wins,
// values trimmed and stripped of one pair of enclosing quotes, writes go to
// the file at once and leave every other line as it was. Section names are
// taken as they stand ("/" is no group separator).
//
// Files without a byte-order mark are Windows-1252; files with a UTF-8 or
// UTF-16 mark keep their encoding. A value that Windows-1252 cannot hold
// turns the file into UTF-16LE with a mark, which Windows reads as well.
//
// An INI read out of an archive is parsed from memory by the same rules;
// such an object has no file and refuses to write.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class TIniFile {
 public:
  explicit TIniFile(const QString& pFileName);
  // Parses a text held in memory.
  static TIniFile FromText(const QString& pText);
  // Parses bytes as a file's content: byte-order mark or Windows-1252.
  static TIniFile FromBytes(const QByteArray& pBytes);

  const QString& FileName() const { return vFileName; }

  // False when the file exists but could not be read; such a file is never
  // written. A missing file reads as empty.
  bool Readable() const;

  // The value and true when the key exists in the section (also when the
  // value is empty); false and pValue untouched otherwise.
  bool ReadValue(const QString& pSection, const QString& pKey, QString& pValue) const;
  QString ReadString(const QString& pSection, const QString& pKey, const QString& pDefault) const;
  bool ValueExists(const QString& pSection, const QString& pKey) const;
  bool SectionExists(const QString& pSection) const;
  QStringList ReadSections() const;
  // The key names of the section, in file order.
  QStringList ReadSection(const QString& pSection) const;

  // Sets the value and writes the whole file at once (temporary file and
  // rename). The folder must exist. False when the file could not be read
  // or written, and always for an INI parsed from memory. Line breaks in
  // the value become blanks.
  bool WriteString(const QString& pSection, const QString& pKey, const QString& pValue);

 private:
  enum class TEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE };
  struct TKey {
    QString vName;
    QString vValue;
    int vLine;
  };
  struct TSection {
    QString vName;
    int vHeaderLine;
    QList<TKey> vKeys;
  };

  void Refresh() const;
  void Load() const;
  void SetText(const QString& pText) const;
  static QString DecodeBytes(const QByteArray& pBytes, TEncoding& pEncoding);
  void BuildIndex() const;
  const TSection* FindSection(const QString& pSection) const;
  const TKey* FindKey(const QString& pSection, const QString& pKey) const;
  bool Save(const QStringList& pLines, TEncoding pEncoding) const;

  QString vFileName;
  // Cached content; reloaded when the file's time or size changes.
  mutable QStringList vLines;
  mutable QList<TSection> vSections;
  mutable TEncoding vEncoding = TEncoding::Ansi;
  mutable QString vEol = QStringLiteral("\r\n");
  mutable bool vLoaded = false;
  bool vInMemory = false;
  mutable bool vReadable = true;
  mutable bool vExists = false;
  mutable QDateTime vModified;
  mutable qint64 vSize = -1;
};
