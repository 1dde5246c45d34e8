#pragma once
// The maker's contact catalogue (contacts by country and site) and the
// user's personal contacts (table SupplierContacts of the customer
// database), with the organisation ids.
#include <QString>
#include <memory>
#include <vector>

#include "customers/CustomerTables.h"
#include "customers/KorvaneContactPartnerData.h"

class tDBBackend;

class TKorvaneContactPartnerController {
 public:
  // Personal contacts are numbered from here upward.
  static constexpr qint64 kFirstPersonalID = 100001;

  explicit TKorvaneContactPartnerController(tDBBackend* pDBBackend);
  ~TKorvaneContactPartnerController();
  TKorvaneContactPartnerController(const TKorvaneContactPartnerController&) = delete;
  TKorvaneContactPartnerController& operator=(const TKorvaneContactPartnerController&) = delete;

  // The contact of that ID, created empty when missing.
  TKorvaneContactPartner* AddContact(const QString& pID);
  // The site of that ID, created (with its country) when missing.
  TContactSite* AddSite(const QString& pSiteID, const QString& pLKZ);
  // Lists the contact under the site when both exist.
  bool AddMapping(const QString& pContactID, const QString& pSiteID);

  TKorvaneContactPartner* GetContactByID(const QString& pID) const { return vContactIndex.Find(pID); }
  TKorvaneContactPartner* ContactByID(const QString& pID) const { return GetContactByID(pID); }
  // The first contact in list order whose OrgID equals pOrgID exactly.
  TKorvaneContactPartner* FindContactByOrgID(const QString& pOrgID) const;
  TContactCountry* GetCountryByLKZ(const QString& pLKZ) const { return vCountryIndex.Find(pLKZ); }
  int ContactCount() const { return int(vContacts.size()); }
  TKorvaneContactPartner* Contact(int pIndex) const;
  // Countries in the order of adding.
  const std::vector<std::unique_ptr<TContactCountry>>& Countries() const { return vCountries; }
  const std::vector<TKorvaneContactPartner*>& PersonalContacts() const { return vPersonalContacts; }
  TLMROrgIDController* OrgIDController() const { return vOrgIDController.get(); }

  // A new empty contact owned by the caller; with a template, its copy
  // without ID.
  std::unique_ptr<TKorvaneContactPartner> CreatePersonalSupplierContact() const;
  std::unique_ptr<TKorvaneContactPartner> CreatePersonalSupplierContact(
      const TKorvaneContactPartner& pTemplate) const;
  bool LoadPersonalSupplierContact(const QString& pID, TKorvaneContactPartner& pData);
  // Updates the row of a numeric ID; otherwise inserts with the next free ID
  // (from 100001), which pData receives. Info is never written.
  bool SavePersonalSupplierContact(TKorvaneContactPartner& pData);
  bool DeletePersonalSupplierContact(const QString& pID);
  // Replaces the personal contacts with the rows of SupplierContacts;
  // contacts handed out before are freed.
  bool ReloadPersonalSupplierContacts();

 private:
  tCustomerTable Table() const;
  void RemovePersonalContacts();

  std::vector<std::unique_ptr<TKorvaneContactPartner>> vContacts;
  TSortedNoCaseIndex<TKorvaneContactPartner> vContactIndex;
  std::vector<TKorvaneContactPartner*> vPersonalContacts;
  std::vector<std::unique_ptr<TContactSite>> vSites;
  TSortedNoCaseIndex<TContactSite> vSiteIndex;
  std::vector<std::unique_ptr<TContactCountry>> vCountries;
  TSortedNoCaseIndex<TContactCountry> vCountryIndex;
  std::unique_ptr<TLMROrgIDController> vOrgIDController;
  tDBBackend* vDBBackend;
};
