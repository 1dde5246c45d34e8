#pragma once
// Reading and writing whole XML files with pugixml.
#include <QString>
#include <algorithm>
#include <pugixml.hpp>

enum class TXmlLoadResult { Ok, Missing, Unreadable, ParseError };

// pugixml's default with comments kept.
inline constexpr unsigned kXmlParseOptions = pugi::parse_default | pugi::parse_comments;

// Parses the file into pDoc (comments kept, declaration dropped). Files that
// declare Windows-1252 or Latin-1 are decoded as Windows-1252. pError gets a
// short description for the log. Options other than the default serve
// readers that need more (the settings keep a value of blanks only).
TXmlLoadResult LoadXmlDocument(pugi::xml_document& pDoc, const QString& pFileName, QString* pError = nullptr,
                               unsigned pParseOptions = kXmlParseOptions);

// The same for bytes already read; declared Windows-1252 is honoured.
TXmlLoadResult LoadXmlBuffer(pugi::xml_document& pDoc, QByteArray pBytes, QString* pError = nullptr,
                             unsigned pParseOptions = kXmlParseOptions);

// Writes the document indented as UTF-8 with a declaration, creating the
// folder; whole or not at all. False on failure.
bool SaveXmlDocument(const pugi::xml_document& pDoc, const QString& pFileName);

// True when the file loaded and parsed.
bool LoadXMLFile(const QString& pPath, pugi::xml_document& pDoc);

// Element name comparison without regard to case.
bool XMLNameIs(const pugi::xml_node& pNode, const char* pName);
// The first child element with that name, compared without regard to case.
pugi::xml_node XMLChildNoCase(const pugi::xml_node& pNode, const char* pName);
// How deeply the document's nodes nest (its root element is 1); readers of
// outside files refuse a document nested too deeply before walking it.
// Inline, as the readers' fuzz targets build without this library.
inline int XMLDepth(const pugi::xml_document& pDoc) {
  int lMax = 0;
  int lDepth = 0;
  pugi::xml_node lNode = pDoc.first_child();
  while (lNode) {
    if (lNode.first_child()) {
      lNode = lNode.first_child();
      lMax = std::max(lMax, ++lDepth);
      continue;
    }
    while (lNode && !lNode.next_sibling()) {
      lNode = lNode.parent();
      --lDepth;
    }
    if (lNode) lNode = lNode.next_sibling();
  }
  return lMax;
}
// UTF-8 text of pugixml to QString.
QString XMLText(const char* pText);
