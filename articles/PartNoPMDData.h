#pragma once
// The product master data of one article, option completion or short-data
// entry: its identity as order-number records, about fifty nullable
// attributes named after the fields of the maker's master data, weights,
// dimensions, texts and the owned parts (sales, logistics, EAN numbers,
// tax flags, batteries, substances). The record reads no database: the
// article loader clears and fills it, caches copy it with LoadFromSource,
// and windows, carts, exports and Lumlink read single values by dotted
// name (GetValueFromPMDName: "SALES.VKORG", "BRGEW.KG", …), names that are
// an external interface.
//
// Two-phase initialisation, the rule of every record of this family (this
// one, the catalogue record, the option-key elements):
// 1. Construction builds every owned part of every class level before any
//    virtual operation runs. A C++ constructor cannot reach a derived
//    class's overrides, so a derived record that needs its own kind of part
//    (the catalogue record's sales data) hands it to the protected
//    constructor of its base, and the base's parts exist, of the right
//    class, before the base constructor body runs.
// 2. Each constructor then brings its own level into the cleared state
//    without a virtual call: the base calls its own Clear and sets kind and
//    number; a derived constructor clears only the fields it adds. Clear()
//    itself is virtual, and an override calls the base's Clear first.
// 3. After that, callers reuse a record through Clear() and
//    LoadFromSource(), a deep copy that answers false instead of throwing.
#include <QString>
#include <array>
#include <memory>

#include "articles/CommonDataClasses.h"
#include "articles/PMDValueNames.h"
#include "articles/PartNoPMDComplianceData.h"
#include "articles/PartNoPMDLogisticsData.h"
#include "articles/PartNoPMDSalesData.h"
#include "articles/PartNoRec.h"
#include "foundation/values/AtomarDataTypes.h"

enum tPartNoPMDType : quint8 {
  pmdtPartNo = 0,
  pmdtOption = 1,
  pmdtShortData = 2,
  pmdtNone = 255,
};

enum tPartNoVendorType { pvtNewPart, pvtReplacement, pvtStoreReplenishment };

// The master-data values of a record, apart from its parts; their
// defaults are the cleared state, so Clear and LoadFromSource treat them as
// one.
struct tPartNoPMDRawDataValues {
  static constexpr int kSortFieldsReservedCount = 8;

  TAtomarString DataType;
  // The number under which the record was requested and cached.
  tPartNoRec Key;
  tPartNoRec PartNo;
  tPartNoRec BasePartNo;
  TAtomarString TargetRegion;
  // The article has option keys.
  TAtomarBoolean XDS;
  TAtomarString NormByte;
  TAtomarString CustomerSpecificID;
  TAtomarString MaterialType;
  TAtomarString Sector;
  TAtomarString MaterialGroup;
  TAtomarString BaseQtyUnit;
  TAtomarString Labor;
  TAtomarString Branch;
  TAtomarString ProductGroup;
  TAtomarString CostDistribution;
  // Sort field n at [n - 1].
  std::array<TAtomarString, kSortFieldsReservedCount> SortFieldsReserved;
  TAtomarDateTime CreationDateFDB;
  TAtomarDateTime CreationDatePMD;
  TAtomarDateTime LastChangeDate;
  TAtomarString DataVendorCode;
  TAtomarString MaintenanceStewardship;
  TAtomarString SalesRegions;
  TAtomarString SalesCapability;
  TAtomarString LGCK;
  TAtomarString ProductNumberPrint;
  TAtomarString ProductNumberSort;
  TAtomarString SubstTypeProdBusiness;
  TAtomarString SubstTypeSparePartBusiness;
  TAtomarString SuccessorAttribABK;
  TAtomarString SubstitutionAttrib;
  TAtomarString BasePriceGKey;
  TAtomarString ShortDataDotPositions;
  TAtomarString KMATReference;
  TAtomarString SuccessorNumberSort;
  TAtomarBoolean ProdisAttr;
  TAtomarBoolean SWMaintAgreement;
  TAtomarString KFGAttr;
  TAtomarString OldMaterialNumber;
  TAtomarString TechProductGroup;
  TAtomarInteger InternalWarrDurat;
  TAtomarString HazardousMaterialFlag;
  TAtomarString HazardousMaterialAdvice;
  TAtomarString ConfiguratorLink;
  TAtomarString ProductStewardship;
  TAtomarBoolean DangerousGoods;
  TAtomarString SaleLimitedToRegions;
  TAtomarString MFN;
};

class tPartNoPMDRawData : public tPartNoPMDRawDataValues {
 public:
  tPartNoPMDRawData(const QString& pPartNo, tPartNoPMDType pPType)
      : tPartNoPMDRawData(pPartNo, pPType, std::make_unique<tPartNoPMDSalesData>()) {}
  explicit tPartNoPMDRawData(tPartNoPMDType pPType) : tPartNoPMDRawData(QString(), pPType) {}
  // A record of the source's kind, then LoadFromSource.
  explicit tPartNoPMDRawData(const tPartNoPMDRawData& pSource);
  tPartNoPMDRawData& operator=(const tPartNoPMDRawData&) = delete;
  virtual ~tPartNoPMDRawData() = default;

  virtual void SetPType(tPartNoPMDType pPType) { vPType = pPType; }
  tPartNoPMDType PType() const { return vPType; }
  // BuildCacheKey of the complete number of Key and the kind.
  virtual QString CacheKey() const;
  // Every value unassigned, every list emptied, kind pmdtNone, empty
  // order numbers; the parts clear themselves.
  virtual void Clear();
  // Clear, then a deep copy of pSource; false when the copy failed (the
  // record then holds what was copied so far).
  virtual bool LoadFromSource(const tPartNoPMDRawData& pSource);
  QString GetValueFromPMDName(const QString& pValueName) const { return GetValueFromPMDName(pValueName, 0); }
  // Upper-cased and trimmed, one leading "." dropped; the head up to the
  // first "." selects a field or a part, the rest is the part's name or
  // the unit. Names that match nothing give the empty text.
  virtual QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const;

  // False for a record without kind or number; otherwise whether any part
  // has been loaded.
  bool PartiallyLoaded() const;
  // "P", "O" or "S" for the kind, "#", the number: "O#AB123".
  static QString BuildCacheKey(const QString& pNumber, tPartNoPMDType pPType);
  // The supplier of a vendor type: "E001" (replacement), "L001" (store
  // replenishment), "D001" for new parts except for the sales
  // organisations "1000" and "RGDE", else "N001"; with the country it
  // names. Refilled by every call and emptied by Clear.
  const tPartNoPMDSupplierData& GetVendorData(tPartNoVendorType pVendor);

  // Text dump for inspection: name, field separator, value and line
  // separator for each value that is set.
  QString GetAsTextblock() const;
  QString GetDataAsString() const { return GetAsTextblock(); }
  // Every entry's name (header) or value, each followed by the field
  // separator, on one line.
  QString GetTextLineHeader() const;
  QString GetAsTextLine() const;

  tPartNoPMDSalesData& Sales() { return *vSales; }
  const tPartNoPMDSalesData& Sales() const { return *vSales; }
  tPartNoPMDLogisticsData& Logistics() { return vLogistics; }
  const tPartNoPMDLogisticsData& Logistics() const { return vLogistics; }
  TWeight& GrossWeight() { return vGrossWeight; }
  const TWeight& GrossWeight() const { return vGrossWeight; }
  TWeight& NetWeight() { return vNetWeight; }
  const TWeight& NetWeight() const { return vNetWeight; }
  tPartNoTaxFlagList& TaxFlagList() { return vTaxFlagList; }
  const tPartNoTaxFlagList& TaxFlagList() const { return vTaxFlagList; }
  TPartNoPMDBatteryDataList& BatteryList() { return vBatteryList; }
  const TPartNoPMDBatteryDataList& BatteryList() const { return vBatteryList; }
  tPartNoPMDSVHCDataList& SVHCList() { return vSVHCList; }
  const tPartNoPMDSVHCDataList& SVHCList() const { return vSVHCList; }
  tPartNoSalesTexts& FootNotes() { return vFootNotes; }
  const tPartNoSalesTexts& FootNotes() const { return vFootNotes; }
  tPartNoEANList& EANList() { return vEANList; }
  const tPartNoEANList& EANList() const { return vEANList; }
  TDimensions& Dimensions() { return vDimensions; }
  const TDimensions& Dimensions() const { return vDimensions; }
  TMultiLangText& SuccessorInfoABK() { return vSuccessorInfoABK; }
  const TMultiLangText& SuccessorInfoABK() const { return vSuccessorInfoABK; }
  TMultiLangText& ShortText() { return vShortText; }
  const TMultiLangText& ShortText() const { return vShortText; }
  const QString& TAG() const { return vTAG; }
  void SetTAG(const QString& pTAG) { vTAG = pTAG; }

  bool LOADED = false;

 protected:
  // pSales: the sales data of the derived record's kind.
  tPartNoPMDRawData(const QString& pPartNo, tPartNoPMDType pPType, std::unique_ptr<tPartNoPMDSalesData> pSales);
  // This class's reading of a name split already, for a derived record
  // whose own names missed.
  QString ReadSplit(const tPMDName& pName, qint32 pOrderQty) const;
  // The reader of this class's table for a head; none when it lacks it.
  static const tPMDReader<tPartNoPMDRawData>* FindReader(const QString& pHead);

 private:
  QString vFieldSeparator;
  QString vLineSeparator;
  QString vTAG;
  TWeight vGrossWeight;
  TWeight vNetWeight;
  tPartNoTaxFlagList vTaxFlagList;
  TPartNoPMDBatteryDataList vBatteryList;
  tPartNoPMDSVHCDataList vSVHCList;
  tPartNoPMDLogisticsData vLogistics;
  tPartNoPMDType vPType = pmdtNone;
  tPartNoPMDSupplierData vVendorData;
  TMultiLangText vSuccessorInfoABK;
  TMultiLangText vShortText;
  std::unique_ptr<tPartNoPMDSalesData> vSales;
  tPartNoSalesTexts vFootNotes;
  tPartNoEANList vEANList;
  TDimensions vDimensions;
};
