#pragma once
// The sales side of an article record: the sales data of one sales
// organisation (price types, sales texts, customer styles, life-cycle
// milestones, regional information and many sales codes), and the two
// lists the record holds directly, its foot notes (a second
// tPartNoSalesTexts) and its EAN numbers. Text keys in use elsewhere:
// "FTXT" (free text of an article or option), "ZD01" (option description);
// EAN types "HE" (EAN) and "UC" (UPC).
#include <QString>
#include <array>
#include <memory>

#include "articles/CommonDataClasses.h"
#include "articles/PMDOwningList.h"
#include "articles/PartNoPMDPriceController.h"
#include "foundation/values/AtomarDataTypes.h"

// ---- life-cycle milestones --------------------------------------------------------

// A milestone is known by the last two characters of its key (its tag):
//   "M55PA" "P.M250" 5   "M65VF" "Q.P.M280" 6   "M80LF" "P.M300" 7
//   "M90AE" "P.M400" 4   "M91TS" "P.M410" 3     "M99MH" "P.M490" 2
//   "M100AK" "P.M500" 1
// Lower priority numbers rank first when the option mixer compares them.
class tPartNoMilestone {
 public:
  static constexpr int kUnknownPrio = 99;

  explicit tPartNoMilestone(const QString& pKey = QString()) : vKey(pKey) { Clear(); }

  // Date, clearance and data quality unassigned; the key stays.
  void Clear();
  bool LoadFromSource(const tPartNoMilestone& pSource);
  // Key not empty and date assigned.
  bool Assigned() const { return !vKey.isEmpty() && Date.vAssigned; }

  // The last two characters of pKey.
  static QString GetTagFromKey(const QString& pKey) { return pKey.right(2); }
  // 1 to 7 by tag in table order; -1 for a tag not in the table.
  static int GetTagIndex(const QString& pKey);
  // Empty for a tag not in the table.
  static QString GetNameFromKey(const QString& pKey);
  // kUnknownPrio for a tag not in the table.
  static int GetPrio(const QString& pKey);
  QString GetTagFromKey() const { return GetTagFromKey(vKey); }
  int GetTagIndex() const { return GetTagIndex(vKey); }
  QString GetNameFromKey() const { return GetNameFromKey(vKey); }
  int GetPrio() const { return GetPrio(vKey); }

  const QString& Key() const { return vKey; }
  void SetKey(const QString& pKey) { vKey = pKey; }

  TAtomarDateTime Date;
  TAtomarBoolean Clearance;
  TAtomarString DataQuality;

 private:
  QString vKey;
};

// Always the seven milestones of the table, in table order.
class tPartNoMilestones {
 public:
  static constexpr int kCount = 7;

  tPartNoMilestones();

  // Each: date unassigned, clearance assigned false, data quality unassigned.
  void Clear();
  static constexpr int Count() { return kCount; }
  // 0-based; none outside.
  tPartNoMilestone* Items(int pIndex);
  const tPartNoMilestone* Items(int pIndex) const;
  // By exact key; none when absent.
  tPartNoMilestone* GetMilestoneFromName(const QString& pName) { return Items(IndexFromKey(pName)); }
  int IndexFromKey(const QString& pKey) const;

 private:
  std::array<tPartNoMilestone, kCount> vItems;
};

// ---- regional information ---------------------------------------------------------

class tPartNoInfoWithDate {
 public:
  // Both values unassigned.
  void Clear() { *this = tPartNoInfoWithDate(); }
  bool LoadFromSource(const tPartNoInfoWithDate& pSource);

  TAtomarString Info;
  TAtomarDateTime IDate;
};

// Always five entries.
class tPartNoInfosWithDates {
 public:
  static constexpr int kCount = 5;

  void Clear();
  static constexpr int Count() { return kCount; }
  // 0-based; none outside.
  tPartNoInfoWithDate* Items(int pIndex);
  const tPartNoInfoWithDate* Items(int pIndex) const;

 private:
  std::array<tPartNoInfoWithDate, kCount> vItems;
};

// ---- texts -----------------------------------------------------------------------

// One text per language with change dates, under a key.
class tPartNoSalesText {
 public:
  explicit tPartNoSalesText(const QString& pKey = QString()) : vKey(pKey) {}
  bool LoadFromsource(const tPartNoSalesText& pSource);

  const QString& Key() const { return vKey; }
  TMultiLangText& Text() { return vText; }
  const TMultiLangText& Text() const { return vText; }

 private:
  QString vKey;
  TMultiLangText vText;
};

// One entry per key, keys compared exactly; value names, being upper-cased,
// reach only keys stored in upper case.
class tPartNoSalesTexts {
 public:
  // No entries, not loaded.
  void Clear();
  // Clear, a copy of each source entry, then the source's Loaded.
  bool LoadFromSource(const tPartNoSalesTexts& pSource);

  // The entry of pKey (appended when absent) gets text and change date in
  // that language.
  tPartNoSalesText* CreateText(const QString& pKey, const TAtomarString& pLangISO, const TAtomarString& pText,
                               const TAtomarDateTime& pChangedDate);
  tPartNoSalesText* CreateText(const QString& pKey, const QString& pLangISO, const QString& pText,
                               TDateTime pChangedDate);
  // The entry of pKey (appended when absent) becomes a copy of pText, key
  // included.
  tPartNoSalesText* CreateText(const QString& pKey, const tPartNoSalesText& pText);
  // Appends pText's languages to the entry of pKey with line breaks; as
  // CreateText when pKey is absent.
  tPartNoSalesText* AddText(const QString& pKey, const tPartNoSalesText& pText);
  void Remove(const QString& pKey) { vList.RemoveAt(IndexFromKey(pKey)); }

  int Count() const { return vList.Count(); }
  bool PartNoSalesTextKeyExists(const QString& pKey) const { return IndexFromKey(pKey) >= 0; }
  tPartNoSalesText* GetPartNoSalesText(const QString& pKey) const { return vList.At(IndexFromKey(pKey)); }
  // 0-based; none outside.
  tPartNoSalesText* GetPartNoSalesTextNr(int pNr) const { return vList.At(pNr); }
  int IndexFromKey(const QString& pKey) const;
  // "<key>.<language>.TDLINE" (the text) or ".TDLDATE" (its change day).
  QString GetValueFromPMDName(const QString& pValueName) const;

  bool Loaded = false;

 private:
  TPMDOwningList<tPartNoSalesText> vList;
};

// ---- customer styles ---------------------------------------------------------------

class tPartNoCustomerStyle {
 public:
  tPartNoCustomerStyle() = default;
  tPartNoCustomerStyle(const QString& pCustNr, const QString& pText) : vCustNr(pCustNr), vText(pText) {}

  const QString& CustNr() const { return vCustNr; }
  const QString& Text() const { return vText; }

 private:
  QString vCustNr;
  QString vText;
};

// Customer numbers compared without regard to case.
class tPartNoCustomerStyles {
 public:
  void Clear() { vList.Clear(); }
  // Empties the list, copies each entry and Loaded.
  bool LoadFromSource(const tPartNoCustomerStyles& pSource);
  // The entry of that customer gets the text, its number staying as first
  // written; appended when absent.
  tPartNoCustomerStyle* SetStyle(const QString& pCustNr, const QString& pText);
  void Remove(const QString& pCustNr) { vList.RemoveAt(IndexFromKey(pCustNr)); }

  int Count() const { return vList.Count(); }
  bool Exists(const QString& pCustNr) const { return IndexFromKey(pCustNr) >= 0; }
  tPartNoCustomerStyle* GetEntry(const QString& pCustNr) const { return vList.At(IndexFromKey(pCustNr)); }
  int IndexFromKey(const QString& pCustNr) const;
  // The customer numbers in list order, separated by CR LF.
  QString GetAsString() const;

  bool Loaded = false;

 private:
  TPMDOwningList<tPartNoCustomerStyle> vList;
};

// ---- EAN numbers --------------------------------------------------------------------

class tPartNoEAN {
 public:
  // Empty type, number and unit the assigned empty text, not primary.
  tPartNoEAN();
  tPartNoEAN(const QString& pEANType, const TAtomarString& pNumber, const TAtomarString& pQtyUnit,
             bool pIsPrimary);

  const QString& EANType() const { return vEANType; }
  const TAtomarString& Number() const { return vNumber; }
  const TAtomarString& QtyUnit() const { return vQtyUnit; }
  bool IsPrimary() const { return vIsPrimary; }

 private:
  QString vEANType;
  TAtomarString vNumber;
  TAtomarString vQtyUnit;
  bool vIsPrimary = false;
};

// At most one entry per EAN type (compared exactly).
class tPartNoEANList {
 public:
  void Clear() { vList.Clear(); }
  // Empties the list and adds a copy of each source entry.
  bool LoadFromSource(const tPartNoEANList& pSource);
  // Takes pEAN over; an entry of the same type is removed first, so the
  // type moves to the end.
  tPartNoEAN* AddEAN(std::unique_ptr<tPartNoEAN> pEAN);

  int Count() const { return vList.Count(); }
  tPartNoEAN* At(int pIndex) const { return vList.At(pIndex); }
  // The number of that type; empty when absent.
  QString GetEAN(const QString& pKey) const;
  // The number at a 0-based index; empty outside.
  QString GetEANFromIndex(int vIdx) const;
  int IndexFromKey(const QString& pKey) const;
  // The first entry flagged primary; none when none is.
  tPartNoEAN* PrimaryEAN() const;
  // "<type>.EANTP", ".EAN11", ".MEINH" or ".HPEAN" ("X" when primary).
  QString GetValueFromPMDName(const QString& pValueName) const;

 private:
  TPMDOwningList<tPartNoEAN> vList;
};

// ---- sales data -----------------------------------------------------------------------

// The sales codes of a sales data, apart from its parts; their defaults
// are the cleared state, so Clear and LoadFromSource treat them as one.
struct tPartNoPMDSalesValues {
  static constexpr int kListCodeCount = 20;

  TAtomarString DistributionChannel;
  TAtomarString SalesGCK;
  TAtomarString SalesFAGR;
  // List code n at [n - 1]; only list code 1 has a value name.
  std::array<TAtomarString, kListCodeCount> ListCodes;
  TAtomarString ProductClass;
  TAtomarString PriceGroupHeadOffice;
  TAtomarString SoftwareClass;
  TAtomarString DivisionCode;
  TAtomarString DeepGrouping;
  TAtomarString MaterialGroup;
  TAtomarString EGH_DataQuality;
  TAtomarString BAZAAR_DataQuality;
  TAtomarString AccountAssignmentMat;
  TAtomarDateTime DateOrderBlocking;
  TAtomarDateTime DateOrderWarning;
  TAtomarBoolean FlagCashDiscountPossible;
  TAtomarString FlagEGH;
  TAtomarString FlagBAZAARExclusion;
  TAtomarString FlagRegMarketing;
  TAtomarString FlagL2PriceFix;
  TAtomarString FlagPriceDisplay;
  TAtomarString FlagSNObligation;
  // Written "X" when true.
  TAtomarBoolean ReverseCharge = [] {
    TAtomarBoolean lValue;
    lValue.vTrueText = QStringLiteral("X");
    return lValue;
  }();
};

// Built complete: the price types come in through the constructor, so a
// derived sales data (the catalogue's) hands over its own kind of price
// types before anything reads them.
class tPartNoPMDSalesData : public tPartNoPMDSalesValues {
 public:
  tPartNoPMDSalesData() : tPartNoPMDSalesData(std::make_unique<tPartNoPriceTypes>()) {}
  virtual ~tPartNoPMDSalesData() = default;
  tPartNoPMDSalesData(const tPartNoPMDSalesData&) = delete;
  tPartNoPMDSalesData& operator=(const tPartNoPMDSalesData&) = delete;

  // Everything but the key unassigned or emptied; ReverseCharge keeps its
  // true text "X".
  void Clear();
  // Copies every part and value except the key, without clearing first.
  // Price types that fail to copy are cleared.
  bool LoadFromSource(const tPartNoPMDSalesData& pSource);

  QString GetValueFromPMDName(const QString& pValueName) const { return GetValueFromPMDName(pValueName, 0); }
  // "VKORG", "ZDXG_LKZ01", "ZDXG_M55PA_FREI", "KOND.<price type name>",
  // "TEXT.<key>.<language>.TDLINE", …; pOrderQty selects the price scale.
  virtual QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const;

  const TAtomarString& Key() const { return vKey; }
  // Also the key of the price types.
  void SetKey(const TAtomarString& pKey);
  const TAtomarString& SalesOrg() const { return vSalesOrg; }
  // Also the sales organisation of the price types.
  void SetSalesOrg(const TAtomarString& pSalesOrg);
  const TAtomarString& PriceGroupRegional() const { return vPriceGroupRegional; }
  // A non-empty text equal to the stored one leaves the stored value as it is.
  void SetPriceGroupRegional(const TAtomarString& pValue);

  TWeight& RegGrossWeight() { return vRegGrossWeight; }
  const TWeight& RegGrossWeight() const { return vRegGrossWeight; }
  tPartNoPriceTypes& PriceTypes() { return *vPriceTypes; }
  const tPartNoPriceTypes& PriceTypes() const { return *vPriceTypes; }
  tPartNoCustomerStyles& CustomerStyles() { return vCustomerStyles; }
  const tPartNoCustomerStyles& CustomerStyles() const { return vCustomerStyles; }
  tPartNoSalesTexts& Texts() { return vTexts; }
  const tPartNoSalesTexts& Texts() const { return vTexts; }
  tPartNoMilestone& ActualMilestone() { return vActualMilestone; }
  const tPartNoMilestone& ActualMilestone() const { return vActualMilestone; }
  tPartNoMilestones& Milestones() { return vMilestones; }
  const tPartNoMilestones& Milestones() const { return vMilestones; }
  tPartNoInfosWithDates& MiscRegionalInfos() { return vMiscRegionalInfos; }
  const tPartNoInfosWithDates& MiscRegionalInfos() const { return vMiscRegionalInfos; }

  bool LOADED = false;
  // The catalogue loader sets it together with LOADED.
  bool CMSLOADED = false;

 protected:
  explicit tPartNoPMDSalesData(std::unique_ptr<tPartNoPriceTypes> pPriceTypes);

 private:
  TAtomarString vKey;
  TAtomarString vSalesOrg;
  TAtomarString vPriceGroupRegional;
  TWeight vRegGrossWeight;
  std::unique_ptr<tPartNoPriceTypes> vPriceTypes;
  tPartNoCustomerStyles vCustomerStyles;
  tPartNoSalesTexts vTexts;
  tPartNoMilestone vActualMilestone;
  tPartNoMilestones vMilestones;
  tPartNoInfosWithDates vMiscRegionalInfos;
};
