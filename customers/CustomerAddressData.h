#pragma once
// A customer's company or delivery address.
#include <QString>
#include <pugixml.hpp>

class tDBDataset;

enum tCustomerAddressType { catUndefined = 0, catCompanyAddress = 1, catDeliveryAddress = 2 };

class tCustomerAddress {
 public:
  tCustomerAddress() = default;
  tCustomerAddress(const QString& pCustomerNumber, const QString& pID, tCustomerAddressType pAddressType);

  // Every text empty, catUndefined.
  void Clear();
  // Clears first; false without a source.
  bool LoadFrom(const tCustomerAddress* pSource);
  // The current row; false without a row or when a column other than the
  // optional Company3 and State is missing.
  bool LoadFrom(const tDBDataset* pDS);
  // Clears first; false unless the element is named pNodeName exactly.
  bool LoadFrom(pugi::xml_node pNode, const QString& pNodeName);
  pugi::xml_node SaveToXML(pugi::xml_node pParent, const QString& pNodeName) const;

  QString Company() const;
  // The non-empty lines: names, street, point of delivery, place, country.
  QString CompleteText() const;
  QString CompleteTextOneLine() const;

  QString CustomerNumber;
  QString ID;
  tCustomerAddressType AddressType = catUndefined;
  QString Company1;
  QString Company2;
  QString Company3;
  QString CountryCode;
  // Display name of the country, set by the caller; never stored.
  QString CountryName;
  QString State;
  QString ZipCode;
  QString City;
  QString Street;
  QString PointOfDelivery;
};

// The parts that are not empty, joined by CR LF.
QString JoinNonEmptyLines(const QStringList& pParts);
