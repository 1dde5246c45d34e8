#pragma once
// A customer's number with the customer price group and the price type
// the customer's prices start from.
#include <QString>
#include <pugixml.hpp>

class TCustomerNumber {
 public:
  TCustomerNumber() = default;
  TCustomerNumber(const QString& pCustomerNumber, const QString& pCustomerGroup,
                  const QString& pPricingType = QString());

  void Clear();
  bool LoadFrom(const TCustomerNumber* pSource);
  // An element "entry" with name="customerbasedata"; a missing child leaves
  // its field as it was. The price group is also read from "customergroup".
  bool LoadFrom(pugi::xml_node pNode);
  // Appends the "entry" element to pParent and returns it.
  pugi::xml_node SaveToXML(pugi::xml_node pParent) const;

  const QString& Number() const { return vNumber; }
  void SetNumber(const QString& pValue) { vNumber = pValue; }
  const QString& PriceGroup() const { return vPriceGroup; }
  void SetPriceGroup(const QString& pValue) { vPriceGroup = pValue; }
  const QString& PricingType() const { return vPricingType; }
  void SetPricingType(const QString& pValue) { vPricingType = pValue; }

 private:
  QString vNumber;
  QString vPriceGroup;
  QString vPricingType;
};
