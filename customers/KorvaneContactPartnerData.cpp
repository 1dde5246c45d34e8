/*
 * Fills contact records from a database row or an XML element, writes them back to XML and formats
 * them as text. The database and XML loads clear the record first, so a failed load never leaves
 * old values, though a row lacking a column may leave it partly filled. Both XML directions walk
 * the same two child tables, which keeps element names and fields in step. Sites refer to contacts
 * they do not own, whereas the organisation id controller owns its entries and finds them by
 * upper-cased id.
 */
#include "customers/KorvaneContactPartnerData.h"

#include <QStringList>

#include "customers/CustomerAddressData.h"
#include "customers/DatasetTools.h"
#include "customers/XmlNodeTools.h"
#include "foundation/db/DBDataset.h"
#include "foundation/text/XmlFile.h"

using namespace XmlNodeTools;

// Assigning a fresh object resets fields added later as well, with their default values.
void TKorvaneContactPartner::Clear() { *this = TKorvaneContactPartner(); }

bool TKorvaneContactPartner::LoadFrom(const TKorvaneContactPartner* pSource) {
  if (!pSource) return false;
  *this = *pSource;
  return true;
}

bool TKorvaneContactPartner::LoadFrom(const tDBDataset* pDS) {
  using namespace DatasetTools;
  Clear();
  if (!pDS || !pDS->Active() || pDS->Eof()) return false;
  if (!ReadText(pDS, QStringLiteral("ID"), ID) || !ReadText(pDS, QStringLiteral("OrgID"), OrgID))
    return false;
  if (pDS->FieldExists(QStringLiteral("Title"))) {
    const qint64 title = pDS->AsInteger(QStringLiteral("Title")).value_or(ctNone);
    // The range is checked before the cast, so Title only ever holds a declared value: 3 gives
    // ctBailiff, while 7 or -1 gives ctNone.
    Title = (title >= ctNone && title <= ctBailiff) ? TContactTitle(title) : ctNone;
  }
  // The presence of Name1 tells the two row layouts apart and thereby sets IsPersonal. "Ann" and
  // "Lee" become "Ann Lee"; the trim drops the joining blank when either part is empty.
  if (pDS->FieldExists(QStringLiteral("Name1"))) {
    QString name1, name2;
    if (!ReadText(pDS, QStringLiteral("Name1"), name1) || !ReadText(pDS, QStringLiteral("Name2"), name2))
      return false;
    Contact = (name1 + QLatin1Char(' ') + name2).trimmed();
    IsPersonal = false;
  } else {
    if (!ReadText(pDS, QStringLiteral("Contact"), Contact)) return false;
    Contact = Contact.trimmed();
    IsPersonal = true;
  }
  if (!ReadText(pDS, QStringLiteral("Company1"), Company1) ||
      !ReadText(pDS, QStringLiteral("Company2"), Company2) ||
      !ReadText(pDS, QStringLiteral("Division"), Division) ||
      !ReadText(pDS, QStringLiteral("CountryCode"), CountryCode))
    return false;
  // Clears State when the column is absent and lets the load go on, unlike the required columns
  // around it.
  ReadOptionalText(pDS, QStringLiteral("State"), State);
  if (!ReadText(pDS, QStringLiteral("ZipCode"), ZipCode) || !ReadText(pDS, QStringLiteral("City"), City) ||
      !ReadText(pDS, QStringLiteral("Street1"), Street1) ||
      !ReadText(pDS, QStringLiteral("Street2"), Street2) || !ReadText(pDS, QStringLiteral("Phone"), Phone) ||
      !ReadText(pDS, QStringLiteral("Fax"), Fax) || !ReadText(pDS, QStringLiteral("eMail"), EMail))
    return false;
  ReadOptionalText(pDS, QStringLiteral("Info"), Info);
  return true;
}

namespace {
// Ties an XML element name to the record field it fills. With vAlways the element is written even
// when the text is empty; otherwise an empty field leaves no element.
struct tPartnerChild {
  const char* vName;
  QString TKorvaneContactPartner::*vField;
  bool vAlways;
};
// In the order written; "title" and "ispersonal" are handled apart.
const tPartnerChild kLeadingChildren[] = {{"id", &TKorvaneContactPartner::ID, true},
                                          {"orgid", &TKorvaneContactPartner::OrgID, false},
                                          {"company1", &TKorvaneContactPartner::Company1, true},
                                          {"company2", &TKorvaneContactPartner::Company2, false},
                                          {"division", &TKorvaneContactPartner::Division, false}};
// Kept apart from the leading children because SaveToXML puts "title" between the two groups.
const tPartnerChild kTrailingChildren[] = {{"contact", &TKorvaneContactPartner::Contact, false},
                                           {"countrycode", &TKorvaneContactPartner::CountryCode, true},
                                           {"state", &TKorvaneContactPartner::State, false},
                                           {"zipcode", &TKorvaneContactPartner::ZipCode, true},
                                           {"city", &TKorvaneContactPartner::City, true},
                                           {"street1", &TKorvaneContactPartner::Street1, true},
                                           {"street2", &TKorvaneContactPartner::Street2, false},
                                           {"phone", &TKorvaneContactPartner::Phone, true},
                                           {"fax", &TKorvaneContactPartner::Fax, false},
                                           {"mail", &TKorvaneContactPartner::EMail, false},
                                           {"info", &TKorvaneContactPartner::Info, false}};
}  // namespace

// Child names are matched without regard to case, and their order in the element does not matter.
bool TKorvaneContactPartner::LoadFrom(pugi::xml_node pNode, const QString& pNodeName) {
  Clear();
  if (!NameIs(pNode, pNodeName)) return false;
  for (const tPartnerChild& child : kLeadingChildren)
    this->*child.vField = NodeText(XMLChildNoCase(pNode, child.vName));
  for (const tPartnerChild& child : kTrailingChildren)
    this->*child.vField = NodeText(XMLChildNoCase(pNode, child.vName));
  bool ok = false;
  const int title = NodeText(XMLChildNoCase(pNode, "title")).trimmed().toInt(&ok);
  // A missing or empty element fails the conversion and ends as ctNone, as does a number outside
  // the enum.
  Title = (ok && title >= ctNone && title <= ctBailiff) ? TContactTitle(title) : ctNone;
  // Only the exact text "1" counts; SaveToXML writes the element for personal contacts alone, so
  // its absence means false.
  IsPersonal = NodeText(XMLChildNoCase(pNode, "ispersonal")) == QLatin1String("1");
  return true;
}

pugi::xml_node TKorvaneContactPartner::SaveToXML(pugi::xml_node pParent, const QString& pNodeName) const {
  pugi::xml_node node = pParent.append_child(pNodeName.toUtf8().constData());
  const auto write = [&](const tPartnerChild& pChild) {
    const QString& value = this->*pChild.vField;
    // A State of blanks alone counts as empty and is left out, while the other optional fields are
    // written even if they hold just blanks.
    const bool hasValue =
        pChild.vField == &TKorvaneContactPartner::State ? !value.trimmed().isEmpty() : !value.isEmpty();
    if (pChild.vAlways || hasValue) AppendTextChild(node, pChild.vName, value);
  };
  for (const tPartnerChild& child : kLeadingChildren) write(child);
  if (Title != ctNone) AppendTextChild(node, "title", QString::number(int(Title)));
  for (const tPartnerChild& child : kTrailingChildren) write(child);
  if (IsPersonal) AppendTextChild(node, "ispersonal", QStringLiteral("1"));
  return node;
}

QString TKorvaneContactPartner::CompleteText(bool pOnlyAddress) const {
  // The two trims remove the blanks left by empty parts: "DE", "12345" and "Berlin" give "DE 12345
  // Berlin", no country gives "12345 Berlin", and a city alone gives "Berlin".
  const QString place =
      ((CountryCode + QLatin1Char(' ') + ZipCode).trimmed() + QLatin1Char(' ') + City).trimmed();
  QStringList parts{Contact, Company1, Company2, Division, Street1, Street2, place, State.trimmed()};
  if (!pOnlyAddress) parts << Phone << EMail;
  return JoinNonEmptyLines(parts);
}

QString TKorvaneContactPartner::ShortText() const { return Contact + QStringLiteral(", ") + Company1; }

QString GetNameWithFallback(const TMultiLangText& pNames, const QString& pLangISO) {
  // The first language that has an entry wins, even if its text is empty.
  for (const QString& iso : {pLangISO, QStringLiteral("EN"), QStringLiteral("DE")})
    if (const TLangText* text = pNames.GetAsLangText(iso)) return text->Text().vValue;
  return QString();
}

TContactSite::TContactSite(const QString& pSiteID, const QString& pLKZ) : vSiteID(pSiteID), vLKZ(pLKZ) {}

bool TContactSite::AddName(const QString& pLangISO, const QString& pName) {
  vName.SetLangText(pLangISO, pName);
  return true;
}

bool TContactSite::AddContact(TKorvaneContactPartner* pContact) {
  if (!pContact) return false;
  vContacts.Add(pContact->ID, pContact);
  // The result tells whether the site now lists a contact under this ID, so it is also true when
  // an earlier call had put one there.
  return vContacts.Find(pContact->ID) != nullptr;
}

bool TLMROrgIDController::AddOrgID(const QString& pOrgID, const QString& pOrgIDfPwd,
                                   const QString& pEDIMailAddr) {
  vOrgIDList.push_back(std::make_unique<TLMROrgID>(pOrgID, pOrgIDfPwd, pEDIMailAddr));
  vOrgIDIndex.Add(pOrgID.toUpper(), vOrgIDList.back().get());
  return true;
}

// Folds the id the same way as AddOrgID does for the key; both must change together.
TLMROrgID* TLMROrgIDController::GetData(const QString& pOrgID) const {
  return vOrgIDIndex.Find(pOrgID.toUpper());
}
