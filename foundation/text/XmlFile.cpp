/*
 * Loads and saves whole XML documents through pugixml. LoadXMLFile calls LoadXmlDocument, which
 * reads the bytes and passes them to LoadXmlBuffer, where the encoding is settled before parsing.
 * After a failed load the document is empty, whatever it held before.
 */
#include "foundation/text/XmlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include "foundation/text/Codepage.h"

namespace {

// pugixml knows Latin-1 only and would get the 0x80..0x9F range wrong.
bool declaresWindows1252(const QByteArray& bytes) {
  static const QRegularExpression decl(QStringLiteral(R"(^\s*<\?xml[^>]*encoding\s*=\s*["']([^"']+)["'])"),
                                       QRegularExpression::CaseInsensitiveOption);
  // Latin-1 maps each byte to one character, so this cannot fail on any input. A UTF-8 mark before
  // the declaration prevents the match and leaves the choice to pugixml.
  const auto m = decl.match(QString::fromLatin1(bytes.left(256)));
  if (!m.hasMatch()) return false;
  const QString enc = m.captured(1).toLower();
  return enc == QLatin1String("windows-1252") || enc == QLatin1String("cp1252") ||
         enc == QLatin1String("iso-8859-1") || enc == QLatin1String("latin1");
}

struct TByteWriter : pugi::xml_writer {
  QByteArray vBytes;
  void write(const void* data, size_t size) override {
    vBytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
  }
};

}  // namespace

TXmlLoadResult LoadXmlDocument(pugi::xml_document& pDoc, const QString& pFileName, QString* pError,
                               unsigned pParseOptions) {
  pDoc.reset();
  if (!QFileInfo::exists(pFileName)) return TXmlLoadResult::Missing;
  QFile f(pFileName);
  if (!f.open(QIODevice::ReadOnly)) {
    if (pError) *pError = f.errorString();
    return TXmlLoadResult::Unreadable;
  }
  return LoadXmlBuffer(pDoc, f.readAll(), pError, pParseOptions);
}

TXmlLoadResult LoadXmlBuffer(pugi::xml_document& pDoc, QByteArray pBytes, QString* pError,
                             unsigned pParseOptions) {
  pDoc.reset();
  pugi::xml_encoding enc = pugi::encoding_auto;
  if (declaresWindows1252(pBytes)) {
    pBytes = Codepage::DecodeWindows1252(pBytes).toUtf8();
    // The text still carries its old declaration; with automatic detection pugixml would believe
    // "iso-8859-1" and decode the UTF-8 bytes a second time.
    enc = pugi::encoding_utf8;
  }
  const pugi::xml_parse_result r =
      pDoc.load_buffer(pBytes.constData(), static_cast<size_t>(pBytes.size()), pParseOptions, enc);
  if (r) return TXmlLoadResult::Ok;
  if (pError)
    *pError = QString::fromUtf8(r.description()) + QStringLiteral(" at offset ") + QString::number(r.offset);
  // pugixml keeps the part of the tree parsed before the error; drop it.
  pDoc.reset();
  return TXmlLoadResult::ParseError;
}

bool SaveXmlDocument(const pugi::xml_document& pDoc, const QString& pFileName) {
  if (!QDir().mkpath(QFileInfo(pFileName).absolutePath())) return false;
  TByteWriter w;
  w.vBytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The declaration is already in the buffer, so pugixml must not add its own.
  pDoc.save(w, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  // QSaveFile writes to a temporary file and replaces the target only in commit, so a failure
  // before that leaves an existing file untouched.
  QSaveFile f(pFileName);
  if (!f.open(QIODevice::WriteOnly)) return false;
  if (f.write(w.vBytes) != w.vBytes.size()) {
    f.cancelWriting();
    return false;
  }
  return f.commit();
}

bool LoadXMLFile(const QString& pPath, pugi::xml_document& pDoc) {
  return LoadXmlDocument(pDoc, pPath) == TXmlLoadResult::Ok;
}

bool XMLNameIs(const pugi::xml_node& pNode, const char* pName) {
  // Comments and text nodes are ruled out by their type.
  return pNode.type() == pugi::node_element &&
         QString::fromUtf8(pNode.name()).compare(QLatin1String(pName), Qt::CaseInsensitive) == 0;
}

pugi::xml_node XMLChildNoCase(const pugi::xml_node& pNode, const char* pName) {
  for (pugi::xml_node c = pNode.first_child(); c; c = c.next_sibling())
    if (XMLNameIs(c, pName)) return c;
  return {};
}

QString XMLText(const char* pText) { return QString::fromUtf8(pText); }
