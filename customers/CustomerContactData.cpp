/*
 * Fills a contact from another contact, a dataset row or an XML element, and turns it into XML or
 * display text. Reading and writing XML go through one table of child names and fields, so both
 * directions stay in step. The display texts build on the joined name.
 */
#include "customers/CustomerContactData.h"

#include "customers/DatasetTools.h"
#include "customers/XmlNodeTools.h"
#include "foundation/db/DBDataset.h"
#include "foundation/text/XmlFile.h"

using namespace XmlNodeTools;

namespace {
struct tContactChild {
  const char* vName;
  QString TCustomerContact::*vField;
};
// The order here is also the order in which the children are written. An entry added here is both
// loaded and saved.
const tContactChild kChildren[] = {{"firstname", &TCustomerContact::Firstname},
                                   {"lastname", &TCustomerContact::Lastname},
                                   {"division", &TCustomerContact::Division},
                                   {"phone", &TCustomerContact::Phone},
                                   {"email", &TCustomerContact::eMail}};
}  // namespace

void TCustomerContact::Clear() { *this = TCustomerContact(); }

bool TCustomerContact::LoadFrom(const TCustomerContact* pSource) {
  if (!pSource) return false;
  *this = *pSource;
  return true;
}

bool TCustomerContact::LoadFrom(const tDBDataset* pDS) {
  using DatasetTools::ReadText;
  // Tested before Clear, so a call without a current row leaves the contact as it was.
  if (!pDS || !pDS->Active() || pDS->Eof()) return false;
  Clear();
  // The chain stops at the first column that can't be read: fields before it are filled, those
  // after it stay empty.
  return ReadText(pDS, QStringLiteral("CustomerNumber"), CustomerNumber) &&
         ReadText(pDS, QStringLiteral("ID"), ID) && ReadText(pDS, QStringLiteral("Name1"), Firstname) &&
         ReadText(pDS, QStringLiteral("Name2"), Lastname) &&
         ReadText(pDS, QStringLiteral("Division"), Division) &&
         ReadText(pDS, QStringLiteral("Phone"), Phone) && ReadText(pDS, QStringLiteral("eMail"), eMail);
}

bool TCustomerContact::LoadFrom(pugi::xml_node pNode, const QString& pNodeName) {
  if (!NameIs(pNode, pNodeName)) return false;
  ID = AttrText(pNode, "id");
  CustomerNumber = AttrText(pNode, "customernumber");
  for (const tContactChild& child : kChildren)
    if (pugi::xml_node n = XMLChildNoCase(pNode, child.vName)) this->*child.vField = NodeText(n);
  return true;
}

pugi::xml_node TCustomerContact::SaveToXML(pugi::xml_node pParent, const QString& pNodeName) const {
  pugi::xml_node node = pParent.append_child(pNodeName.toUtf8().constData());
  SetAttr(node, "customernumber", CustomerNumber);
  SetAttr(node, "id", ID);
  // Empty fields get no element, so loading the result into a used contact keeps that contact's
  // old value there.
  for (const tContactChild& child : kChildren)
    if (!(this->*child.vField).isEmpty()) AppendTextChild(node, child.vName, this->*child.vField);
  return node;
}

// Trimming drops the joining blank when one part is empty: "" and "Smith" give "Smith".
QString TCustomerContact::Name() const { return (Firstname + QLatin1Char(' ') + Lastname).trimmed(); }

QString TCustomerContact::CompleteText() const {
  QString text = Name();
  for (const QString& part : {Division, Phone, eMail})
    if (!part.trimmed().isEmpty()) text += QStringLiteral("\r\n") + part.trimmed();
  return text;
}

QString TCustomerContact::CompleteTextOneLine() const {
  QString text = Name();
  if (!Division.trimmed().isEmpty()) text += QStringLiteral(", ") + Division.trimmed();
  return text;
}
