/*
 * Loads XML files into pugixml documents and offers lookups that ignore letter case. LoadXMLFile
 * reads the whole file, takes the encoding from its declaration and recodes single-byte Western
 * text to UTF-8 before parsing. XMLText and XMLNameIs rely on that, since they read what pugixml
 * returns as UTF-8.
 */
#include "foundation/XMLFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cstring>

namespace {

// The encoding named in the XML declaration, lower case; empty when none.
QByteArray declaredEncoding(const QByteArray& pData) {
  if (!pData.startsWith("<?xml")) return {};
  const qsizetype end = pData.indexOf("?>");
  if (end < 0) return {};
  static const QRegularExpression rx(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']+)[\"']"));
  // Latin-1 gives every byte a character, so the declaration can be searched before its encoding
  // is known.
  const auto m = rx.match(QString::fromLatin1(pData.left(end)));
  return m.hasMatch() ? m.captured(1).toLower().toLatin1() : QByteArray();
}

bool isWindows1252(const QByteArray& pEnc) {
  return pEnc == "windows-1252" || pEnc == "cp1252" || pEnc == "iso-8859-1" || pEnc == "latin1" ||
         pEnc == "iso-8859-15" || pEnc == "ansi";
}

}  // namespace

bool LoadXMLFile(const QString& pPath, pugi::xml_document& pDoc) {
  QFile f(pPath);
  if (!f.open(QIODevice::ReadOnly)) return false;
  QByteArray data = f.readAll();
  pugi::xml_encoding enc = pugi::encoding_auto;
  if (isWindows1252(declaredEncoding(data))) {
    // Windows-1252 is a superset of Latin-1 for printable text; recode to UTF-8.
    auto toUtf16 = QStringDecoder("Windows-1252");
    data = QString(toUtf16(data)).toUtf8();
    // The recoded text still carries its old declaration, so the encoding is stated here instead
    // of being detected from it.
    enc = pugi::encoding_utf8;
  }
  // load_buffer copies the bytes, so the document does not depend on data afterwards.
  const pugi::xml_parse_result res =
      pDoc.load_buffer(data.constData(), size_t(data.size()), pugi::parse_default, enc);
  return bool(res);
}

bool XMLNameIs(const pugi::xml_node& pNode, const char* pName) {
  return pNode.type() == pugi::node_element &&
         QString::fromUtf8(pNode.name()).compare(QLatin1String(pName), Qt::CaseInsensitive) == 0;
}

pugi::xml_node XMLChildNoCase(const pugi::xml_node& pNode, const char* pName) {
  for (pugi::xml_node c = pNode.first_child(); c; c = c.next_sibling())
    if (XMLNameIs(c, pName)) return c;
  return {};
}

QString XMLText(const char* pText) { return QString::fromUtf8(pText); }
