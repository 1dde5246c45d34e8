#pragma once
// The maker's contact persons (from the contact catalogue or entered by the
// user), the catalogue's sites and countries, and the organisation ids that
// decide where an EDIFACT order goes.
#include <QString>
#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "articles/CommonDataClasses.h"
#include "customers/SortedNoCaseIndex.h"

class tDBDataset;

enum TContactTitle { ctNone = 0, ctMister = 1, ctMrs = 2, ctBailiff = 3 };

class TKorvaneContactPartner {
 public:
  TKorvaneContactPartner() = default;
  explicit TKorvaneContactPartner(const QString& pID) : ID(pID) {}

  // All texts empty, ctNone, not personal.
  void Clear();
  // False without a source (the record stays as it was).
  bool LoadFrom(const TKorvaneContactPartner* pSource);
  // Clears first; false unless the element is named pNodeName exactly.
  bool LoadFrom(pugi::xml_node pNode, const QString& pNodeName);
  // A catalogue row (Name1, Name2) or a personal row (Contact); false when
  // a column other than Title, State and Info is missing.
  bool LoadFrom(const tDBDataset* pDS);
  pugi::xml_node SaveToXML(pugi::xml_node pParent, const QString& pNodeName) const;

  QString CompleteText(bool pOnlyAddress) const;
  QString ShortText() const;
  const QString& Key() const { return ID; }
  QString SortKey() const { return Contact + Division + Company1 + Company2; }

  QString ID;
  QString OrgID;
  TContactTitle Title = ctNone;
  QString Contact;
  QString Company1;
  QString Company2;
  QString Division;
  QString CountryCode;
  QString State;
  QString ZipCode;
  QString City;
  QString Street1;
  QString Street2;
  QString Phone;
  QString Fax;
  QString EMail;
  QString Info;
  bool IsPersonal = false;
};

// The name in pLangISO, else "EN", else "DE", else empty.
QString GetNameWithFallback(const TMultiLangText& pNames, const QString& pLangISO);

// One site of the maker in a country, with the contacts it lists (not owned).
class TContactSite {
 public:
  TContactSite(const QString& pSiteID, const QString& pLKZ);

  const QString& Key() const { return vSiteID; }
  const QString& SiteID() const { return vSiteID; }
  const QString& LKZ() const { return vLKZ; }
  bool AddName(const QString& pLangISO, const QString& pName);
  QString GetName(const QString& pLangISO) const { return GetNameWithFallback(vName, pLangISO); }
  bool AddContact(TKorvaneContactPartner* pContact);
  void ClearContacts() { vContacts.Clear(); }
  void RemoveContact(const TKorvaneContactPartner* pContact) { vContacts.RemoveObject(pContact); }
  int ContactCount() const { return vContacts.Count(); }
  TKorvaneContactPartner* GetContactByIndex(int pIndex) const { return vContacts.Object(pIndex); }
  TKorvaneContactPartner* GetContactByID(const QString& pID) const { return vContacts.Find(pID); }

 private:
  QString vSiteID;
  QString vLKZ;
  TMultiLangText vName;
  TSortedNoCaseIndex<TKorvaneContactPartner> vContacts;
};

class TContactCountry {
 public:
  explicit TContactCountry(const QString& pLKZ) : vLKZ(pLKZ) {}

  const QString& LKZ() const { return vLKZ; }
  bool AddSite(TContactSite* pSite) { return vSites.Add(pSite->SiteID(), pSite); }
  void ClearSites() { vSites.Clear(); }
  void SetCountryNames(const TMultiLangText& pData) { vCountryName = pData; }
  int SiteCount() const { return vSites.Count(); }
  TContactSite* GetSiteByIndex(int pIndex) const { return vSites.Object(pIndex); }
  TContactSite* GetSiteByID(const QString& pSiteID) const { return vSites.Find(pSiteID); }
  QString GetName(const QString& pLangISO) const { return GetNameWithFallback(vCountryName, pLangISO); }

 private:
  QString vLKZ;
  TSortedNoCaseIndex<TContactSite> vSites;
  TMultiLangText vCountryName;
};

class TLMROrgID {
 public:
  TLMROrgID(const QString& pOrgID, const QString& pOrgIDfPWD, const QString& pEDIMailAddr)
      : vOrgID(pOrgID), vOrgIDfPWD(pOrgIDfPWD), vEDIMailAddr(pEDIMailAddr) {}

  const QString& OrgID() const { return vOrgID; }
  // The org id of the EDIFACT login: the old one when given, else the org id.
  QString OrgIDfPWD() const { return vOrgIDfPWD.isEmpty() ? vOrgID : vOrgIDfPWD; }
  const QString& EDIMailAddr() const { return vEDIMailAddr; }

 private:
  QString vOrgID;
  QString vOrgIDfPWD;
  QString vEDIMailAddr;
};

class TLMROrgIDController {
 public:
  // Listed always; indexed under the upper-cased org id unless present.
  bool AddOrgID(const QString& pOrgID, const QString& pOrgIDfPwd, const QString& pEDIMailAddr);
  // Found whatever the letter case; none when unknown.
  TLMROrgID* GetData(const QString& pOrgID) const;
  TLMROrgID* OrgIDData(const QString& pOrgID) const { return GetData(pOrgID); }
  int Count() const { return int(vOrgIDList.size()); }

 private:
  std::vector<std::unique_ptr<TLMROrgID>> vOrgIDList;
  TSortedNoCaseIndex<TLMROrgID> vOrgIDIndex;
};
