#pragma once
// A contact person at a customer.
#include <QString>
#include <pugixml.hpp>

class tDBDataset;

class TCustomerContact {
 public:
  void Clear();
  // False without a source.
  bool LoadFrom(const TCustomerContact* pSource);
  // The current row (Name1 is the first name, Name2 the last name); false
  // without a row or when a column is missing.
  bool LoadFrom(const tDBDataset* pDS);
  // Not cleared first: a missing child leaves its field as it was.
  bool LoadFrom(pugi::xml_node pNode, const QString& pNodeName);
  pugi::xml_node SaveToXML(pugi::xml_node pParent, const QString& pNodeName) const;

  QString Name() const;
  QString CompleteText() const;
  QString CompleteTextOneLine() const;

  QString CustomerNumber;
  QString ID;
  QString Firstname;
  QString Lastname;
  QString Division;
  QString Phone;
  QString eMail;
};
