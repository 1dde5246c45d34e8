/*
 * Holds a customer's number, price group and price type and moves them to and from an XML "entry"
 * element. Loading checks the element first and then overwrites just the fields whose child is
 * present.
 */
#include "customers/CustomerNumberData.h"

#include "customers/XmlNodeTools.h"

using namespace XmlNodeTools;

TCustomerNumber::TCustomerNumber(const QString& pCustomerNumber, const QString& pCustomerGroup,
                                 const QString& pPricingType)
    : vNumber(pCustomerNumber), vPriceGroup(pCustomerGroup), vPricingType(pPricingType) {}

void TCustomerNumber::Clear() {
  vNumber.clear();
  vPriceGroup.clear();
  vPricingType.clear();
}

bool TCustomerNumber::LoadFrom(const TCustomerNumber* pSource) {
  if (!pSource) return false;
  *this = *pSource;
  return true;
}

bool TCustomerNumber::LoadFrom(pugi::xml_node pNode) {
  // Other "entry" elements may carry a different name attribute, so both are tested before any
  // field changes.
  if (!NameIs(pNode, QStringLiteral("entry")) || AttrText(pNode, "name") != QLatin1String("customerbasedata"))
    return false;
  if (pugi::xml_node n = pNode.child("customernumber")) vNumber = NodeText(n);
  // "customergroup" counts only when "customerpricegroup" is absent; an empty "customerpricegroup"
  // still wins. SaveToXML writes the first name only.
  pugi::xml_node group = pNode.child("customerpricegroup");
  if (!group) group = pNode.child("customergroup");
  if (group) vPriceGroup = NodeText(group);
  if (pugi::xml_node n = pNode.child("pricetype")) vPricingType = NodeText(n);
  return true;
}

pugi::xml_node TCustomerNumber::SaveToXML(pugi::xml_node pParent) const {
  pugi::xml_node node = pParent.append_child("entry");
  node.append_attribute("name").set_value("customerbasedata");
  AppendTextChild(node, "customernumber", vNumber);
  AppendTextChild(node, "customerpricegroup", vPriceGroup);
  AppendTextChild(node, "pricetype", vPricingType);
  return node;
}
