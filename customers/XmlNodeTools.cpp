/*
 * Converts between pugixml's UTF-8 texts and QString; an absent node, attribute or text reads as
 * an empty string, so readers need no null checks.
 */
#include "customers/XmlNodeTools.h"

namespace XmlNodeTools {

QString NodeText(pugi::xml_node pNode) { return ToQ(pNode.text().get()); }

QString AttrText(pugi::xml_node pNode, const char* pName) { return ToQ(pNode.attribute(pName).value()); }

void SetAttr(pugi::xml_node pNode, const char* pName, const QString& pValue) {
  // Adds without looking for an existing attribute, so a name is to be set once per element.
  pNode.append_attribute(pName).set_value(pValue.toUtf8().constData());
}

void SetText(pugi::xml_node pNode, const QString& pText) {
  // Empty text adds no child node; NodeText reads that as empty too.
  if (!pText.isEmpty()) pNode.text().set(pText.toUtf8().constData());
}

pugi::xml_node AppendTextChild(pugi::xml_node pParent, const char* pName, const QString& pText) {
  pugi::xml_node child = pParent.append_child(pName);
  SetText(child, pText);
  return child;
}

bool NameIs(pugi::xml_node pNode, const QString& pName) { return pNode && ToQ(pNode.name()) == pName; }

}  // namespace XmlNodeTools
