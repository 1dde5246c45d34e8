#pragma once
// The logistics part of an article record: plant and service flags, the
// substance-prohibition date, package dimensions, the raw-material (metal)
// data, and two keyed collections: the supplier types (one per supplier
// key) with delivery times, order quantities and packaging, and the
// supplier countries (one per country code) with commodity codes, origin,
// export control and preference countries.
//
// Supplier keys are four characters, a type letter and a three-digit
// number: "N001" … "N007" (new parts), "E001" (replacement), "L001" (store
// replenishment), "D001". They are found without regard to case.
//
// tPartNoPMDSupplierData is a view that pairs one supplier type with the
// country it names. It points into the collections without owning them:
// use it at once, it is emptied by Clear and by the next lookup.
#include <QString>
#include <array>
#include <map>

#include "articles/CommonDataClasses.h"
#include "articles/PMDOwningList.h"
#include "articles/PartNoPMDComplianceData.h"
#include "foundation/values/AtomarDataTypes.h"

class tPartNoPMDSupplierTypeData {
 public:
  // Every field unassigned.
  void Clear() { *this = tPartNoPMDSupplierTypeData(); }
  bool LoadFromSource(const tPartNoPMDSupplierTypeData& pSource);
  // "LAND1", "ZDXG_LIFNR", "ZDXG_LIFZ", … compared exactly (callers pass
  // them upper-cased); empty for any other name.
  QString GetValueFromPMDName(const QString& pValueName) const;

  // The supplier key; the logistics data's index is built from it.
  TAtomarString Key;
  TAtomarString Country;
  // Supplier organisation.
  TAtomarString OrgID;
  TAtomarInteger DeliveryTime;
  TAtomarBoolean DeliveryTimeOnRequest;
  TAtomarInteger OrderQtyMin;
  TAtomarInteger OrderQtyStd;
  // 0: no upper limit.
  TAtomarInteger OrderQtyMax;
  TAtomarString PackagingType;
  TAtomarInteger PackagingQtyNormal;
  TAtomarInteger PackagingQtyLarge;
  TAtomarString PackagingQtyUnit;
  TAtomarString ExternalSupplierPN;
  TAtomarString ProductNumberPoD;
  TAtomarBoolean PreferedSupplier;
  TAtomarString PreferedType;
};

class tPartNoPMDSupplierPreferenceDefiniton {
 public:
  // Empty texts, unassigned values.
  tPartNoPMDSupplierPreferenceDefiniton() = default;
  tPartNoPMDSupplierPreferenceDefiniton(const QString& pPrefCountry, const QString& pFlagPreference,
                                        const TAtomarString& pTresholdCur, const TAtomarCurrency& pTreshold,
                                        const TAtomarDateTime& pTresholdDate);

  const QString& PrefCountry() const { return vPrefCountry; }
  const QString& FlagPreference() const { return vFlagPreference; }
  const TAtomarCurrency& Treshold() const { return vTreshold; }
  const TAtomarDateTime& TresholdDate() const { return vTresholdDate; }
  const TAtomarString& TresholdCur() const { return vTresholdCur; }

 private:
  QString vPrefCountry;
  QString vFlagPreference;
  TAtomarCurrency vTreshold;
  TAtomarDateTime vTresholdDate;
  TAtomarString vTresholdCur;
};

// One preference definition per preference country (compared without
// regard to case).
class tPartNoPMDSupplierPreferenceList {
 public:
  explicit tPartNoPMDSupplierPreferenceList(const QString& pCountry = QString()) : Key(pCountry) {}

  void Clear() { vList.Clear(); }
  // The entries of the source; the key stays.
  bool LoadFromSource(const tPartNoPMDSupplierPreferenceList& pSource);
  // Stores a copy of pData, replacing the entry of the same country.
  tPartNoPMDSupplierPreferenceDefiniton* AddEntry(const tPartNoPMDSupplierPreferenceDefiniton& pData);
  void RemoveEntry(const QString& pPrefCountry) { vList.RemoveAt(IndexFromKey(pPrefCountry)); }

  int Count() const { return vList.Count(); }
  tPartNoPMDSupplierPreferenceDefiniton* At(int pIndex) const { return vList.At(pIndex); }
  bool Exists(const QString& pPrefCountry) const { return IndexFromKey(pPrefCountry) >= 0; }
  tPartNoPMDSupplierPreferenceDefiniton* GetEntry(const QString& pPrefCountry) const {
    return vList.At(IndexFromKey(pPrefCountry));
  }
  int IndexFromKey(const QString& pPrefCountry) const;
  // "<country>.PREFE", ".ZDXG_SWERT", ".ZDXG_SWDAT" or ".WAERS".
  QString GetValueFromPMDName(const QString& pValueName) const;

  // The country the list belongs to.
  QString Key;

 private:
  TPMDOwningList<tPartNoPMDSupplierPreferenceDefiniton> vList;
};

class tPartNoPMDSupplierCountry {
 public:
  // Key the assigned empty text, every other value unassigned, no
  // preferences, not loaded.
  void Clear() { *this = tPartNoPMDSupplierCountry(); }
  bool LoadFromSource(const tPartNoPMDSupplierCountry& pSource);
  // "STAWN", "HERKL", "ZDXG_ECCN", … and "PRAEF.<country>.<name>".
  QString GetValueFromPMDName(const QString& pValueName) const;

  tPartNoPMDSupplierPreferenceList& Preferences() { return vPreferences; }
  const tPartNoPMDSupplierPreferenceList& Preferences() const { return vPreferences; }

  // The country code; the logistics data's index is built from it.
  TAtomarString Key = TAtomarString::Create(QString());
  TAtomarString CommodityCode;
  TAtomarString CommodityCodeAltForeignCommerce;
  TAtomarFloat CFSpecScaleUnitCC;
  TAtomarString QtyUnitCC;
  TAtomarString OriginCountryMat;
  TAtomarString OriginRegionMat;
  TAtomarString OriginCountryPRAEF;
  TAtomarString ECCN;
  TAtomarString AL;
  TAtomarBoolean ECCApproval;
  TAtomarBoolean EnhUSStatusECC;
  TAtomarBoolean PreferenceKZOnRequest;
  TAtomarDateTime DateECCApproval;
  TAtomarString FlagCountryCodeDefinite;
  TAtomarString FlagArabicEmbargo;
  TAtomarString FlagIranApproved;
  bool CountryDataLOADED = false;
  bool CommodityDataLOADED = false;

 private:
  tPartNoPMDSupplierPreferenceList vPreferences;
};

// A supplier type and its country, either of which may be missing.
class tPartNoPMDSupplierData {
 public:
  void Clear() { SetData(nullptr, nullptr); }
  void SetData(tPartNoPMDSupplierTypeData* pSType, tPartNoPMDSupplierCountry* pSCountry) {
    vSType = pSType;
    vSCountry = pSCountry;
  }
  tPartNoPMDSupplierTypeData* SType() const { return vSType; }
  tPartNoPMDSupplierCountry* SCountry() const { return vSCountry; }
  // The type's key; empty without type.
  QString Supplier() const;
  // The type's value; when that is empty, the country's.
  QString GetValueFromPMDName(const QString& pValueName) const;

 private:
  tPartNoPMDSupplierTypeData* vSType = nullptr;
  tPartNoPMDSupplierCountry* vSCountry = nullptr;
};

class tPartNoPMDLogisticsData {
 public:
  tPartNoPMDLogisticsData() { Clear(); }
  tPartNoPMDLogisticsData(const tPartNoPMDLogisticsData&) = delete;
  tPartNoPMDLogisticsData& operator=(const tPartNoPMDLogisticsData&) = delete;

  void Clear();
  // Clear, then a deep copy; supplier types and countries are added in key
  // order. False when one of them could not be added.
  bool LoadFromSource(const tPartNoPMDLogisticsData& pSource);

  // The type of that key, an existing one or a new one.
  tPartNoPMDSupplierTypeData* AddSupplierType(const TAtomarString& pKEY);
  // A new country of that key; none when the key exists already.
  tPartNoPMDSupplierCountry* AddSupplierCountry(const TAtomarString& pCountry);
  bool SupplierTypeExists(const QString& pSupplier) const { return GetSupplierType(pSupplier) != nullptr; }
  bool SupplierCountryExists(const QString& pCountryISO) const {
    return GetSupplierCountry(pCountryISO) != nullptr;
  }
  tPartNoPMDSupplierTypeData* GetSupplierType(const QString& pSupplierType) const;
  tPartNoPMDSupplierCountry* GetSupplierCountry(const QString& pSupplierCounty) const;
  // 0-based, in key order; none outside.
  tPartNoPMDSupplierTypeData* GetSupplierTypeNr(int pIndex) const;
  tPartNoPMDSupplierCountry* GetSupplierCountryNr(int pIndex) const;
  int SupplierTypeCount() const { return vSupplierTypes.Count(); }
  int SupplierCountryCount() const { return vSupplierCountries.Count(); }

  // The view of one supplier key; the view is refilled unless it shows
  // that key already.
  const tPartNoPMDSupplierData& GetSupplier(const QString& pSupplier);
  // The pSupplierIndex-th (from 0) of the suppliers pSupplierType + "001" …
  // "007" whose order quantities admit pOrderQty; for index 0 the first
  // supplier when none does. An empty view when there is no such supplier.
  const tPartNoPMDSupplierData& GetSupplierForOrderQty(const QString& pSupplierType, int pSupplierIndex,
                                                       qint32 pOrderQty);
  // OrgID of "N001"; empty without it.
  QString GetDefaultSupplierOrgID() const;

  // Fields, package dimensions, raw materials ("ZDXG_ROHGEW_CU.KG"),
  // suppliers ("N001.ZDXG_MINBM") and countries ("DE.STAWN"). With an order
  // quantity, any other head is a type letter whose supplier for that
  // quantity answers ("N.ZDXG_LIFZ").
  QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty = 0) const;

  TMetalData& MetalData() { return vMetalData; }
  const TMetalData& MetalData() const { return vMetalData; }
  TDimensions& PackageDimensions() { return vPackageDimensions; }
  const TDimensions& PackageDimensions() const { return vPackageDimensions; }

  static constexpr int kHueBCount = 4;

  bool LOADED = false;
  bool HUEBLOADED = false;
  TAtomarString Factory;
  TAtomarString FlagSparePart;
  TAtomarString FlagRepairing;
  TAtomarString FlagRPProd;
  TAtomarString ServiceProductGroup;
  TAtomarString ORBELTProductNumber;
  TAtomarDateTime RoHS;
  // Further logistics values 1 to 4 at [0] … [3].
  std::array<TAtomarString, kHueBCount> HueB;

 private:
  struct tCaselessLess {
    bool operator()(const QString& pA, const QString& pB) const {
      return QString::compare(pA, pB, Qt::CaseInsensitive) < 0;
    }
  };

  void SelectSupplier(const QString& pSupplier, tPartNoPMDSupplierData& pView) const;
  void SelectSupplierForOrderQty(const QString& pSupplierType, int pSupplierIndex, qint32 pOrderQty,
                                 tPartNoPMDSupplierData& pView) const;

  TPMDOwningList<tPartNoPMDSupplierTypeData> vSupplierTypes;
  std::map<QString, tPartNoPMDSupplierTypeData*, tCaselessLess> vSupplierTypeIndex;
  TPMDOwningList<tPartNoPMDSupplierCountry> vSupplierCountries;
  std::map<QString, tPartNoPMDSupplierCountry*, tCaselessLess> vSupplierCountryIndex;
  TMetalData vMetalData;
  TDimensions vPackageDimensions;
  tPartNoPMDSupplierData vSupplierData;
};
