#pragma once
// Finding the values of a cart file element: each value is a child element
// whose attribute "name" names it, looked up among the element's own
// children only (a nested element of the same name never answers).
#include <QByteArray>
#include <QHash>
#include <pugixml.hpp>

// Cart documents (cart files, the clipboard, imports) nested deeper than
// this are refused before the position tree, read recursively, is built:
// the limit of the other readers of outside XML, far beyond any real cart.
inline constexpr int kMaxCartXMLDepth = 256;
bool CartXMLTooDeep(const pugi::xml_document& pXML);

// The first element child of pNode named pName; none when there is none.
pugi::xml_node FindNamedChild(pugi::xml_node pNode, const char* pName);

// The same for many lookups in one element: the children are indexed once.
class TSCNamedChildren {
 public:
  explicit TSCNamedChildren(pugi::xml_node pNode);
  pugi::xml_node Find(const char* pName) const {
    return vIndex.value(QByteArray::fromRawData(pName, int(qstrlen(pName))));
  }

 private:
  QHash<QByteArray, pugi::xml_node> vIndex;
};
