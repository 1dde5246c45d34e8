/*
 * Keeps settings under key paths in an XML file, an INI file or a list in memory, behind one
 * interface. The XML hook loads its file when constructed, indexes the elements that hold text,
 * reads through that index and changes the document, which Flush or the destructor saves. The INI
 * hook hands reads and writes to a TIniFile, and the memory hook searches its list. Both file
 * hooks set vLoaded in the constructor; when it stays false, reads give the default and writes are
 * refused.
 */
#include "foundation/settings/SettingsHook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "foundation/text/IniFile.h"
#include "foundation/log/LogInfo.h"
#include "foundation/text/XmlFile.h"

// ---------------------------------------------------------------- base

TSettingsHook::TSettingsHook(const QString& pFilename, bool pReadOnly, TSettingsHookContent pContent)
    : vReadOnly(pReadOnly), vFilename(pFilename), vContent(pContent) {}

TSettingsHook::~TSettingsHook() = default;

QString TSettingsHook::GetValue(const QString& pKey) { return GetValue(pKey, QString()); }

QString TSettingsHook::GetValue(const QString& pKey, const QString& pDefault) {
  bool found = false;
  return ReadValue(pKey, pDefault, found);
}

QString TSettingsHook::GetValue(const QString& pKey, const QString& pDefault, bool& pExists) {
  pExists = false;
  return ReadValue(pKey, pDefault, pExists);
}

// ---------------------------------------------------------------- XML

namespace {

const char* const kRootName = "User";
const char* const kEntryName = "entry";
const char* const kIdAttribute = "ID";
constexpr int kMaxXmlDepth = 256;

QString fromUtf8(const char* s) { return QString::fromUtf8(s); }
QByteArray utf8(const QString& s) { return s.toUtf8(); }

// Parts that cannot stand as an element name are stored as entry ID="...";
// besides a leading digit this keeps blanks and the like from making the
// file unreadable.
bool isElementName(const QString& part) {
  // An empty part, as in "a//b", becomes an entry with an empty ID.
  if (part.isEmpty()) return false;
  const QChar first = part.front();
  if (!(first.isLetter() || first == QLatin1Char('_'))) return false;
  for (const QChar c : part)
    if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
      return false;
  return true;
}

QString keyPart(const pugi::xml_node& n) {
  const pugi::xml_attribute id = n.attribute(kIdAttribute);
  // The attribute wins over the name on any element, not just entry: an element Filter with the ID
  // 7 counts as the part "7".
  return id ? fromUtf8(id.value()) : fromUtf8(n.name());
}

QString foldKey(const QString& key) { return key.toCaseFolded(); }

// Older files hold elements named by a number (<1>...</1>), which is not
// well-formed XML; they are read as <entry ID="1">...</entry>.
QByteArray repairNumberElements(const QByteArray& bytes) {
  // The slash of an end tag keeps this pattern from matching it. An element 12 with attributes
  // becomes entry ID="12", and its attributes stay.
  static const QRegularExpression start(QStringLiteral(R"(<(\d[^\s/>]*))"));
  static const QRegularExpression end(QStringLiteral(R"(</\d[^\s>]*\s*>)"));
  QString text = QString::fromLatin1(bytes);  // byte for byte
  text.replace(start, QStringLiteral("<entry ID=\"\\1\""));
  text.replace(end, QStringLiteral("</entry>"));
  return text.toLatin1();
}

}  // namespace

TSettingsHookXML::TSettingsHookXML(const QString& pFilename, bool pReadOnly, TSettingsHookContent pContent)
    : TSettingsHook(pFilename, pReadOnly, pContent) {
  vLoaded = Open();
}

TSettingsHookXML::~TSettingsHookXML() {
  // Has to happen here: when the base destructor runs, vXML is already gone.
  if (!vReadOnly) Flush();
}

bool TSettingsHookXML::Open() {
  // The index holds handles into vXML, so it must not outlive the tree that is replaced next.
  vData.clear();
  QString error;
  // A value of blanks only (a tab as field divider) is a value, not layout.
  const unsigned lOptions = kXmlParseOptions | pugi::parse_ws_pcdata_single;
  switch (LoadXmlDocument(vXML, vFilename, &error, lOptions)) {
    case TXmlLoadResult::Missing:
      if (!vReadOnly) vXML.append_child(kRootName);
      return true;
    case TXmlLoadResult::Unreadable:
      TLogInfo::AddLog(QStringLiteral("SETTINGS ERROR: cannot read ") + vFilename + QStringLiteral(" (") +
                       error + QStringLiteral(")"));
      return false;
    case TXmlLoadResult::ParseError: {
      // Second try with the number-named elements rewritten. When it works, break leaves the
      // switch for the same depth check and indexing as after a plain load, and a later Flush
      // saves the rewritten form.
      QFile f(vFilename);
      if (f.open(QIODevice::ReadOnly) &&
          LoadXmlBuffer(vXML, repairNumberElements(f.readAll()), nullptr, lOptions) == TXmlLoadResult::Ok)
        break;
      TLogInfo::AddLog(QStringLiteral("SETTINGS ERROR: cannot parse ") + vFilename + QStringLiteral(" (") +
                       error + QStringLiteral("); the file is kept unchanged"));
      return false;
    }
    case TXmlLoadResult::Ok:
      break;
  }
  // The index walks the elements recursively; a file nested deeper than any
  // settings file is refused as damaged and kept unchanged.
  if (XMLDepth(vXML) > kMaxXmlDepth) {
    TLogInfo::AddLog(QStringLiteral("SETTINGS ERROR: nested too deeply: ") + vFilename +
                     QStringLiteral("; the file is kept unchanged"));
    // Returning false leaves vLoaded false, so Flush refuses and the emptied document never
    // replaces the file.
    vXML.reset();
    return false;
  }
  // The root's own name is no part of a key: Width in Main below User is "Main/Width".
  if (pugi::xml_node root = vXML.document_element()) IndexNode(root, QString());
  return true;
}

void TSettingsHookXML::IndexNode(pugi::xml_node pNode, const QString& pParentKey) {
  for (pugi::xml_node child = pNode.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const QString part = keyPart(child);
    const QString key = pParentKey.isEmpty() ? part : pParentKey + GetSectionDivider() + part;
    // Only the element's own text counts, and an element may hold a value and sub-keys at once.
    // Without text it gets no index entry, so reading it gives the default.
    const char* text = child.text().get();
    if (text && *text) {
      const QString folded = foldKey(key);
      // When Main and a later MAIN both hold text, the first one stays.
      if (!vData.contains(folded)) vData.insert(folded, child);
    }
    IndexNode(child, key);
  }
}

QString TSettingsHookXML::ReadValue(const QString& pKey, const QString& pDefault, bool& pFound) {
  const auto it = vData.constFind(foldKey(pKey));
  pFound = it != vData.constEnd();
  // The text is taken from the live element, so a SetValue on it shows without a change to the
  // index.
  return pFound ? fromUtf8(it->text().get()) : pDefault;
}

bool TSettingsHookXML::SetValue(const QString& pKey, const QString& pValue) {
  if (vReadOnly || !vLoaded) return false;
  pugi::xml_node node = vXML.document_element();
  if (!node) node = vXML.append_child(kRootName);
  // Walks down one part at a time, reusing the first matching child and adding what is missing:
  // "Filter/2/Name" in a new file gives User, Filter, entry with the ID 2, then Name.
  const QStringList parts = pKey.split(GetSectionDivider());
  for (const QString& part : parts) {
    pugi::xml_node next;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
      if (c.type() == pugi::node_element && keyPart(c) == part) {
        next = c;
        break;
      }
    }
    if (!next) {
      if (isElementName(part)) {
        next = node.append_child(utf8(part).constData());
      } else {
        next = node.append_child(kEntryName);
        next.append_attribute(kIdAttribute).set_value(utf8(part).constData());
      }
    }
    node = next;
  }
  if (!node.text().set(utf8(pValue).constData())) return false;
  const QString folded = foldKey(pKey);
  // A new element, or one that had no text when the file was loaded, is not indexed yet.
  if (!vData.contains(folded)) vData.insert(folded, node);
  return true;
}

bool TSettingsHookXML::Flush() {
  // Nothing to save counts as success, so read-only hooks do not make FlushSettings report a
  // failure.
  if (vReadOnly) return true;
  if (!vLoaded) {
    TLogInfo::AddLog(QStringLiteral("SETTINGS ERROR: not saved, the file could not be read: ") + vFilename);
    return false;
  }
  if (SaveXmlDocument(vXML, vFilename)) return true;
  TLogInfo::AddLog(QStringLiteral("SETTINGS ERROR: cannot save ") + vFilename);
  return false;
}

// ---------------------------------------------------------------- INI

TSettingsHookINI::TSettingsHookINI(const QString& pFilename, bool pReadOnly, TSettingsHookContent pContent)
    : TSettingsHook(pFilename, pReadOnly, pContent) {
  const bool exists = QFileInfo::exists(vFilename);
  if (!exists && vReadOnly) return;
  if (!exists) {
    QSaveFile f(vFilename);
    // The folder must exist before open, so mkpath comes first; commit then puts an empty file in
    // place for TIniFile.
    if (!QDir().mkpath(QFileInfo(vFilename).absolutePath()) || !f.open(QIODevice::WriteOnly) || !f.commit()) {
      TLogInfo::AddLog(QStringLiteral("SETTINGS ERROR: cannot create ") + vFilename);
      return;
    }
  }
  vIni = std::make_unique<TIniFile>(vFilename);
  vLoaded = vIni->Readable();
  if (!vLoaded) {
    TLogInfo::AddLog(QStringLiteral("SETTINGS ERROR: cannot read ") + vFilename);
    // ReadValue and SetValue test vIni, not vLoaded, so it must be null for an unreadable file.
    vIni.reset();
  }
}

// Defined here because the header only declares TIniFile, and deleting one needs the full type.
TSettingsHookINI::~TSettingsHookINI() = default;

void TSettingsHookINI::SplitKey(const QString& pKey, QString& pSection, QString& pName) {
  // "Window/Main/Width" gives the section "Window/Main" and the name "Width"; "Width" alone gives
  // "Base" and "Width".
  const qsizetype at = pKey.lastIndexOf(GetSectionDivider());
  if (at < 0) {
    pSection = QStringLiteral("Base");
    pName = pKey;
  } else {
    pSection = pKey.left(at);
    pName = pKey.mid(at + 1);
  }
}

QString TSettingsHookINI::ReadValue(const QString& pKey, const QString& pDefault, bool& pFound) {
  pFound = false;
  if (!vIni) return pDefault;
  QString section, name, value;
  SplitKey(pKey, section, name);
  pFound = vIni->ReadValue(section, name, value);
  return pFound ? value : pDefault;
}

bool TSettingsHookINI::SetValue(const QString& pKey, const QString& pValue) {
  if (vReadOnly || !vIni) return false;
  QString section, name;
  SplitKey(pKey, section, name);
  if (vIni->WriteString(section, name, pValue)) return true;
  TLogInfo::AddLog(QStringLiteral("SETTINGS ERROR: cannot write ") + pKey + QStringLiteral(" to ") +
                   vFilename);
  return false;
}

// ---------------------------------------------------------------- memory

TSettingsHookMemory::TSettingsHookMemory(TSettingsHookContent pContent)
    : TSettingsHook(QString(), false, pContent) {
  vLoaded = true;
}

QString TSettingsHookMemory::ReadValue(const QString& pKey, const QString& pDefault, bool& pFound) {
  for (const auto& [key, value] : vList) {
    if (key.compare(pKey, Qt::CaseInsensitive) == 0) {
      pFound = true;
      return value;
    }
  }
  pFound = false;
  return pDefault;
}

// Replaces the value in place under the same case-insensitive comparison as ReadValue, so a key
// occurs once and keeps its first spelling. Nothing removes a key: after an empty text is set, it
// is still found.
bool TSettingsHookMemory::SetValue(const QString& pKey, const QString& pValue) {
  for (auto& [key, value] : vList) {
    if (key.compare(pKey, Qt::CaseInsensitive) == 0) {
      value = pValue;
      return true;
    }
  }
  vList.append({pKey, pValue});
  return true;
}
