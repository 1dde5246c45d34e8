#pragma once
// The compliance and material side of an article record: tax flags per
// country, the batteries an article contains, its substances of very high
// concern (SVHC), and the raw-material data of the seven surcharge metals
// that the metal surcharge works with. The loader and the option mixer
// fill them; the mixer relies on the merge rules of Add (batteries) and
// AddSVHCData (substances), which sum what belongs to one battery or one
// substance instead of listing it twice.
#include <QString>
#include <array>
#include <memory>

#include "articles/CommonDataClasses.h"
#include "articles/MetalFactorConstants.h"
#include "articles/PMDOwningList.h"
#include "foundation/values/AtomarDataTypes.h"

// ---- tax flags ------------------------------------------------------------------

class tPartNoTaxFlag {
 public:
  // Empty and not assigned.
  tPartNoTaxFlag() = default;
  // Assigned when the country is not empty.
  tPartNoTaxFlag(const QString& pCountry, const QString& pTaxFlag);

  const QString& Country() const { return vCountry; }
  const QString& TaxFlag() const { return vTaxFlag; }
  bool Assigned() const { return vAssigned; }

 private:
  QString vCountry;
  QString vTaxFlag;
  bool vAssigned = false;
};

// Countries are compared exactly, so a value name (upper-cased) does not
// reach a country the data wrote in lower case.
class tPartNoTaxFlagList {
 public:
  void Clear() { vList.Clear(); }
  // Empties the list, then appends a copy of each source entry.
  bool LoadFromSource(const tPartNoTaxFlagList& pSource);
  // The entry of that country gets the flag; appended when absent.
  tPartNoTaxFlag* SetTaxFlag(const QString& pCountry, const QString& pTaxFlag);

  int Count() const { return vList.Count(); }
  tPartNoTaxFlag* GetTaxFlagEntry(const QString& pCountry) const { return vList.At(IndexFromKey(pCountry)); }
  int IndexFromKey(const QString& pCountry) const;
  // The upper-cased, trimmed name is the country; its flag, empty when absent.
  QString GetValueFromPMDName(const QString& pValueName) const;

 private:
  TPMDOwningList<tPartNoTaxFlag> vList;
};

// ---- batteries ------------------------------------------------------------------

class tPartNoPMDBatteryData {
 public:
  // Weight cleared, values unassigned.
  tPartNoPMDBatteryData() = default;
  tPartNoPMDBatteryData(const TAtomarString& pCode, const TAtomarFloat& pWeight, const TAtomarString& pWUnit,
                        const TAtomarInteger& pQty, const TAtomarString& pQtyUnit);

  // Code, weight, quantity and quantity unit all assigned.
  bool Assigned() const;
  // "BATT_CODE", "BATT_GEW[.unit]" (two decimals), "BATT_GEWEI", "MENGE",
  // "MEINS"; compared as passed (the record passes them upper-cased).
  QString GetValueFromPMDName(const QString& pValueName) const;

  const TWeight& Weight() const { return vWeight; }
  TWeight& Weight() { return vWeight; }

  TAtomarString Code;
  TAtomarInteger Qty;
  TAtomarString QtyUnit;

 private:
  TWeight vWeight;
};

class TPartNoPMDBatteryDataList {
 public:
  // Not loaded, no entries.
  void Clear();
  // A copy of each entry and of LOADED.
  bool LoadFromSource(const TPartNoPMDBatteryDataList& pSource);

  // Stores pData, or adds its quantity to an entry of the same code,
  // weight and quantity unit. pData comes back when it was merged or when
  // it is not Assigned (refused); nothing comes back when the list took it.
  std::unique_ptr<tPartNoPMDBatteryData> Add(std::unique_ptr<tPartNoPMDBatteryData> pData);

  int ListCount() const { return vList.Count(); }
  // 0-based; none outside the list.
  tPartNoPMDBatteryData* GetEntry(int pIndex) const { return vList.At(pIndex); }
  // The first entry of the same code, weight value, weight unit and
  // quantity unit (and quantity with pWithQty); -1 when none.
  int IndexOfMatching(const tPartNoPMDBatteryData& pData, bool pWithQty) const;
  // "<0-based index>.<battery value name>"; empty without that entry.
  QString GetValueFromPMDName(const QString& pValueName) const;

  bool LOADED = false;

 private:
  TPMDOwningList<tPartNoPMDBatteryData> vList;
};

// ---- substances of very high concern ----------------------------------------------

class tPartNoPMDSVHCData {
 public:
  // Weight cleared, four empty texts.
  tPartNoPMDSVHCData(const QString& pKey, const TAtomarString& pEC, const TAtomarFloat& pLimit);

  bool AddShortText(const QString& pLangISO, const TAtomarString& pText);
  bool AddLongText(const QString& pLangISO, const TAtomarString& pText);
  bool AddReasonText(const QString& pLangISO, const TAtomarString& pText);
  bool AddSubstanceText(const QString& pLangISO, const TAtomarString& pText);
  // Adds pWeight to the substance's weight; a substance without a weight
  // yet takes pWeight as it is.
  bool AddWeight(const TWeight& pWeight);

  const QString& Key() const { return vKey; }
  const TWeight& Weight() const { return vWeight; }
  const TAtomarString& EC() const { return vEC; }
  const TAtomarFloat& Limit() const { return vLimit; }
  const TMultiLangText& ShortText() const { return vShortText; }
  const TMultiLangText& LongText() const { return vLongText; }
  const TMultiLangText& ReasonText() const { return vReasonText; }
  const TMultiLangText& Substance() const { return vSubstance; }

 private:
  friend class tPartNoPMDSVHCDataList;

  QString vKey;
  TWeight vWeight;
  TAtomarString vEC;
  TMultiLangText vShortText;
  TMultiLangText vLongText;
  TMultiLangText vReasonText;
  TAtomarFloat vLimit;
  TMultiLangText vSubstance;
};

// At most one entry per substance key (compared exactly).
class tPartNoPMDSVHCDataList {
 public:
  void Clear() { vList.Clear(); }
  int Count() const { return vList.Count(); }
  tPartNoPMDSVHCData* At(int pIndex) const { return vList.At(pIndex); }
  tPartNoPMDSVHCData* FindByKey(const QString& pKey) const;

  // The entry of that key, or a new one; an existing entry keeps its EC
  // number and limit.
  tPartNoPMDSVHCData* AddSVHCData(const QString& pKey, const TAtomarString& pEC, const TAtomarFloat& pLimit);
  // Merges one substance: a new key stores pData itself (nothing comes
  // back); for a known key the weights add up, each text the entry still
  // lacks is taken from pData, and pData comes back. A null pData is
  // refused.
  std::unique_ptr<tPartNoPMDSVHCData> AddSVHCData(std::unique_ptr<tPartNoPMDSVHCData> pData);
  // Merges a copy of each entry of pData in order; false at the first
  // failure.
  bool AddSVHCData(const tPartNoPMDSVHCDataList& pData);

 private:
  static void Merge(tPartNoPMDSVHCData& pEntry, const tPartNoPMDSVHCData& pData);

  TPMDOwningList<tPartNoPMDSVHCData> vList;
};

// ---- raw materials ----------------------------------------------------------------

// One percent rule of a metal: "L", "E" or "LN".
class tRawMatEntryPercentData {
 public:
  explicit tRawMatEntryPercentData(const QString& pKey) : vKey(pKey) { Clear(); }

  // PercentKey, BaseTreshold and Percent 0 (assigned), BaseNotation
  // unassigned.
  void Clear();
  bool LoadFromSource(const tRawMatEntryPercentData& pSource);
  // Key not empty, and PercentKey assigned or the three amounts assigned.
  bool Assigned() const;
  // 1 "L", 2 "E", 3 "LN"; 1 for any other key.
  int IndexFromKey() const;

  const QString& Key() const { return vKey; }

  TAtomarInteger PercentKey;
  TAtomarCurrency BaseNotation;
  TAtomarCurrency BaseTreshold;
  TAtomarFloat Percent;

 private:
  QString vKey;
};

// The raw-material data of one metal in an article.
class tRawMatEntry {
 public:
  static constexpr int kPercentDataCount = 3;

  // Both amounts unassigned, percent rules "L", "E", "LN".
  explicit tRawMatEntry(const QString& pRMType);

  // Everything but the metal key.
  void Clear();
  // Copies the metal key and everything else.
  bool LoadFromSource(const tRawMatEntry& pSource);
  // Metal key and base notation given, and a weight or a first percent key.
  bool Assigned() const;
  // Key, weight, base notation, base price "LN" and the three percent keys,
  // joined by "/".
  QString GetAsText() const;
  // 1 to 3; none outside.
  tRawMatEntryPercentData* GetPercentData(int pIndex);
  const tRawMatEntryPercentData* GetPercentData(int pIndex) const;
  // "ZDXG_ROHBAS_<M>", "ZDXG_RBS_<M>_LN", "ZDXG_ROHGEW_<M>[.unit]",
  // "ZDXG_ROHGEWEI_<M>", "ZDXG_ROHPROZ_<M>", "ZDXG_RPROZ_<M>_E",
  // "ZDXG_RPROZ_<M>_LN" of this entry's metal M; heads compared exactly.
  QString GetValueFromPMDName(const QString& pValueName) const;

  const QString& RMType() const { return vRMType; }
  const TWeight& Weight() const { return vIWeight; }
  TWeight& Weight() { return vIWeight; }

  TAtomarCurrency BaseNotation;
  TAtomarCurrency BasePrice_LN;

 private:
  QString vRMType;
  std::array<tRawMatEntryPercentData, kPercentDataCount> vPercentData;
  TWeight vIWeight;
};

// Always the seven metals "AG", "AL", "CU", "PB", "AU", "DY", "ND" in the
// order of TMetalType; Clear resets their values only.
class TMetalData {
 public:
  TMetalData();
  virtual ~TMetalData() = default;
  TMetalData(const TMetalData&) = delete;
  TMetalData& operator=(const TMetalData&) = delete;

  // Clears the seven entries, not loaded; the two flags stay (the logistics
  // data clears them).
  virtual void Clear();
  // Clear, then the flags, the seven entries by metal and LOADED.
  virtual bool LoadFromSource(const TMetalData& pSource);

  static constexpr int Count() { return kMetalTypeCount; }
  // 0-based, in TMetalType order; none outside.
  tRawMatEntry* Items(int pIndex);
  const tRawMatEntry* Items(int pIndex) const;
  // Copies pEntry onto the entry of its metal.
  void SetDataImplicit(const tRawMatEntry& pEntry);
  // By metal key without regard to case; none when absent.
  tRawMatEntry* GetRawMatEntryFromKey(const QString& pKey);
  const tRawMatEntry* GetRawMatEntryFromKey(const QString& pKey) const;
  int IndexFromKey(const QString& pKey) const;

  TAtomarString FlagRawMatAbs;
  TAtomarString MetalFactor;
  bool LOADED = false;

 private:
  std::array<tRawMatEntry, kMetalTypeCount> vEntries;
};
