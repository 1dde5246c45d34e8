/*
 * Finds child elements by their "name" attribute, by a scan per call or through an index built
 * once, and measures a document against the depth limit.
 */
#include "carts/SCXmlEntries.h"

#include "foundation/text/XmlFile.h"

bool CartXMLTooDeep(const pugi::xml_document& pXML) { return XMLDepth(pXML) > kMaxCartXMLDepth; }

pugi::xml_node FindNamedChild(pugi::xml_node pNode, const char* pName) {
  for (pugi::xml_node lChild = pNode.first_child(); lChild; lChild = lChild.next_sibling())
    if (lChild.type() == pugi::node_element && qstrcmp(lChild.attribute("name").value(), pName) == 0)
      return lChild;
  return pugi::xml_node();
}

TSCNamedChildren::TSCNamedChildren(pugi::xml_node pNode) {
  for (pugi::xml_node lChild = pNode.first_child(); lChild; lChild = lChild.next_sibling()) {
    if (lChild.type() != pugi::node_element) continue;
    const pugi::xml_attribute lName = lChild.attribute("name");
    // Without this a nameless child would be filed under the empty key.
    if (!lName) continue;
    const QByteArray lKey(lName.value());
    // The first child of a name wins, as with FindNamedChild.
    if (!vIndex.contains(lKey)) vIndex.insert(lKey, lChild);
  }
}
