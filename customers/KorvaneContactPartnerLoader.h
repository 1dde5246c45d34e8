#pragma once
// Loaders that fill the contact partner controller: the maker's contact
// catalogue from the contact database, the org ids from the base database.
#include <QString>
#include <functional>

#include "articles/CommonDataClasses.h"

class tDBHandler;
class TKorvaneContactPartnerController;

// The names of a country (catalogue country key) by language; false when
// the country is unknown. Stands for the country list of the catalogue.
using TCountryNamesLookup = std::function<bool(const QString& pLKZ, TMultiLangText& pNames)>;

class TKorvaneContactPartnerLoader {
 public:
  virtual ~TKorvaneContactPartnerLoader() = default;
  // pSource is the open database handle to read; false without one or
  // without a controller to fill.
  virtual bool Load(tDBHandler* pSource) = 0;

  TKorvaneContactPartnerController* Data() const { return vData; }
  void SetData(TKorvaneContactPartnerController* pData) { vData = pData; }

 protected:
  TKorvaneContactPartnerController* vData = nullptr;
};

// Contacts (ContactPartnerKorvane), sites (ContactSites) and their mapping
// (ContactMapping); then the country names and the personal contacts.
class TKorvaneContactPartnerLoaderLMR : public TKorvaneContactPartnerLoader {
 public:
  bool Load(tDBHandler* pSource) override;

  const TCountryNamesLookup& CountryData() const { return vCountryData; }
  void SetCountryData(TCountryNamesLookup pLookup) { vCountryData = std::move(pLookup); }

 private:
  TCountryNamesLookup vCountryData;
};

// Every row of Init_OrgIDMailAddress (OrgID, OrgIDOld, EDIMailAddress).
class TKorvaneOrgIDLoaderLMR : public TKorvaneContactPartnerLoader {
 public:
  bool Load(tDBHandler* pSource) override;
};
