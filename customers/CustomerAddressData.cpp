/*
 * Moves one customer address between a database row, an XML element and display text. The LoadFrom
 * overloads fill the same public fields that SaveToXML and the text methods read. The XML form
 * holds neither AddressType nor CountryName, so a caller that needs them has to set both after
 * loading from XML.
 */
#include "customers/CustomerAddressData.h"

#include <QStringList>

#include "customers/DatasetTools.h"
#include "customers/XmlNodeTools.h"
#include "foundation/db/DBDataset.h"
#include "foundation/text/XmlFile.h"

using namespace XmlNodeTools;

QString JoinNonEmptyLines(const QStringList& pParts) {
  QStringList lines;
  for (const QString& part : pParts)
    if (!part.isEmpty()) lines << part;
  return lines.join(QStringLiteral("\r\n"));
}

tCustomerAddress::tCustomerAddress(const QString& pCustomerNumber, const QString& pID,
                                   tCustomerAddressType pAddressType)
    : CustomerNumber(pCustomerNumber), ID(pID), AddressType(pAddressType) {}

void tCustomerAddress::Clear() { *this = tCustomerAddress(); }

bool tCustomerAddress::LoadFrom(const tCustomerAddress* pSource) {
  Clear();
  if (!pSource) return false;
  *this = *pSource;
  return true;
}

bool tCustomerAddress::LoadFrom(const tDBDataset* pDS) {
  using namespace DatasetTools;
  // Returns before Clear, so without a row the old content stays. A required column missing
  // further down leaves the address partly filled; use it only after true.
  if (!pDS || !pDS->Active() || pDS->Eof()) return false;
  Clear();
  if (!ReadText(pDS, QStringLiteral("CustomerNumber"), CustomerNumber)) return false;
  if (!ReadText(pDS, QStringLiteral("ID"), ID)) return false;
  if (!pDS->FieldExists(QStringLiteral("AddressType"))) return false;
  const qint64 type = pDS->AsInteger(QStringLiteral("AddressType")).value_or(catUndefined);
  // Checked before the cast: Null and unknown numbers such as 7 become catUndefined.
  AddressType =
      (type == catCompanyAddress || type == catDeliveryAddress) ? tCustomerAddressType(type) : catUndefined;
  if (!ReadText(pDS, QStringLiteral("Company1"), Company1)) return false;
  if (!ReadText(pDS, QStringLiteral("Company2"), Company2)) return false;
  ReadOptionalText(pDS, QStringLiteral("Company3"), Company3);
  if (!ReadText(pDS, QStringLiteral("CountryCode"), CountryCode)) return false;
  ReadOptionalText(pDS, QStringLiteral("State"), State);
  return ReadText(pDS, QStringLiteral("ZipCode"), ZipCode) && ReadText(pDS, QStringLiteral("City"), City) &&
         ReadText(pDS, QStringLiteral("Street"), Street) &&
         ReadText(pDS, QStringLiteral("PointOfDelivery"), PointOfDelivery);
}

bool tCustomerAddress::LoadFrom(pugi::xml_node pNode, const QString& pNodeName) {
  Clear();
  if (!NameIs(pNode, pNodeName)) return false;
  CustomerNumber = AttrText(pNode, "customernumber");
  ID = AttrText(pNode, "id");
  // Child names match in any case, unlike the name of the element itself.
  const auto child = [&](const char* pName) { return NodeText(XMLChildNoCase(pNode, pName)); };
  Company1 = child("company1");
  Company2 = child("company2");
  Company3 = child("company3");
  CountryCode = child("countrycode");
  State = child("state");
  ZipCode = child("zipcode");
  City = child("city");
  Street = child("street");
  PointOfDelivery = child("pointofdelivery");
  return true;
}

pugi::xml_node tCustomerAddress::SaveToXML(pugi::xml_node pParent, const QString& pNodeName) const {
  pugi::xml_node node = pParent.append_child(pNodeName.toUtf8().constData());
  SetAttr(node, "customernumber", CustomerNumber);
  SetAttr(node, "id", ID);
  // Leaves out empty values; the fields written without it get their element even when empty.
  const auto optional = [&](const char* pName, const QString& pValue) {
    if (!pValue.isEmpty()) AppendTextChild(node, pName, pValue);
  };
  AppendTextChild(node, "company1", Company1);
  optional("company2", Company2);
  optional("company3", Company3);
  AppendTextChild(node, "countrycode", CountryCode);
  optional("state", State);
  AppendTextChild(node, "zipcode", ZipCode);
  AppendTextChild(node, "city", City);
  AppendTextChild(node, "street", Street);
  optional("pointofdelivery", PointOfDelivery);
  return node;
}

QString tCustomerAddress::Company() const {
  // The inner trim keeps an empty Company2 from leaving two spaces: "A", "" and "C" give "A C".
  return ((Company1 + QLatin1Char(' ') + Company2).trimmed() + QLatin1Char(' ') + Company3).trimmed();
}

QString tCustomerAddress::CompleteText() const {
  // The code stands in front of the place only while there is no display name, which gets a last
  // line of its own: "DE 10115 Berlin", or "10115 Berlin" and then "Germany".
  const QString country = CountryName.isEmpty() ? CountryCode : QString();
  const QString place =
      (((country + QLatin1Char(' ') + State).trimmed() + QLatin1Char(' ') + ZipCode).trimmed() +
       QLatin1Char(' ') + City)
          .trimmed();
  return JoinNonEmptyLines({Company1, Company2, Company3, Street, PointOfDelivery, place, CountryName});
}

QString tCustomerAddress::CompleteTextOneLine() const {
  QString text = Company();
  for (const QString& part : {PointOfDelivery, Street, ZipCode, City}) {
    if (part.isEmpty()) continue;
    // No comma goes in front of the first part when there is no company name.
    if (!text.isEmpty()) text += QStringLiteral(", ");
    text = (text + part).trimmed();
  }
  return text;
}
