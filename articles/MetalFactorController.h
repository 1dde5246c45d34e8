#pragma once
// Metal surcharges. An article that contains copper, silver, aluminium, lead,
// gold or rare earths pays a surcharge that follows the metal's day price
// (notation): either its metal weight times the day price above the base
// notation already in the list price, or a percentage of its price that a
// percent table gives for the notation step the day price falls in.
//
// TMetalFactorController computes, for every scale of the article's basis
// price type, the surcharge of each raw material ("MS" followed by the metal
// key) and their sum ("MS"), as calculated price types. It only holds the
// day prices; where they come from and where they are kept is the catalogue
// controller's business (LMRMetalFactorController.h). A missing day price, a
// missing percent table or a basis amount on request makes the surcharge on
// request, never 0.
#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "articles/MetalFactorConstants.h"
#include "foundation/values/AtomarDataTypes.h"
#include "foundation/values/ValueConversion.h"

class TMetalData;
class tPartNoPriceTypes;
class tPartNoRec;
class tRawMatEntry;

struct TMetalNotation {
  TMetalType MetalType = rmtNone;
  QString MetalString;
  // The quantity in grams that Price refers to.
  qint32 PriceBaseInGrams = 0;
  Currency Price;
  // Entered by hand, not downloaded.
  bool ManualSet = true;
  // Date of the price; 2000-01-01 until one is known.
  TDateTime TimeStamp = DateToDateTime(QDate(2000, 1, 1));

  // The state above, with type and key.
  static TMetalNotation Create(TMetalType pMetalType, const QString& pMetalString);
};

// One row of the percent table: from a base notation on, every notation step
// of a fixed width has its own surcharge percentage.
class TMFPercentDataEntry {
 public:
  static constexpr int kPercentCount = 80;
  using tPercentData = std::array<double, kPercentCount>;

  TMFPercentDataEntry(qint32 pKey, Currency pBaseNotation, Currency pBaseTreshold,
                      const tPercentData& pPercentData);

  qint32 Key() const { return vKey; }
  Currency BaseNotation() const { return vBaseNotation; }
  // The width of one notation step.
  Currency BaseTreshold() const { return vBaseTreshold; }
  // The width can be divided by; the loader refuses other rows.
  bool HasValidTreshold() const { return vBaseTreshold > Currency(); }

  // The percentage of step pIndex (1 … 80); 0 outside.
  double GetPercentData(int pIndex) const;
  double Percent(int pIndex) const { return GetPercentData(pIndex); }
  // 0 at or below the base notation; otherwise the percentage of the step
  // the notation falls in (a step ends at its upper bound), every loaded step
  // counted: beyond the last one the last applies. 0 without a valid width.
  double GetPercentForCurrentNotationData(Currency pNotation) const;
  double PercentForCurrentNotation(Currency pNotation) const {
    return GetPercentForCurrentNotationData(pNotation);
  }

 private:
  qint32 vKey;
  Currency vBaseNotation;
  Currency vBaseTreshold;
  tPercentData vPercentData;
};

// The rows of one percent key, in the order added.
class TMFPercentDataEntries {
 public:
  explicit TMFPercentDataEntries(qint32 pKey) : vKey(pKey) {}
  // A list holding that entry, under its key.
  explicit TMFPercentDataEntries(std::unique_ptr<TMFPercentDataEntry> pObj);
  TMFPercentDataEntries(qint32 pKey, Currency pBaseNotation, Currency pBaseTreshold,
                        const TMFPercentDataEntry::tPercentData& pPercentData);

  void Add(std::unique_ptr<TMFPercentDataEntry> pData);
  void Add(qint32 pKey, Currency pBaseNotation, Currency pBaseTreshold,
           const TMFPercentDataEntry::tPercentData& pPercentData);

  qint32 Key() const { return vKey; }
  int Count() const { return int(vList.size()); }
  // The first entry; the number and the metal do not choose (yet). None for
  // an empty list.
  const TMFPercentDataEntry* GetDataForPercentMapping(qint32 pKey, const QString& pBaseNumber,
                                                      const QString& pMaterial) const;

 private:
  std::vector<std::unique_ptr<TMFPercentDataEntry>> vList;
  qint32 vKey;
};

// The percent tables by key.
class TMFPercentKeyMapper {
 public:
  // A key of 0 or below is refused (false); otherwise the entry joins the
  // entries of its key.
  bool Add(qint32 pKey, Currency pBaseNotation, Currency pBaseTreshold,
           const TMFPercentDataEntry::tPercentData& pPercentData);
  void Clear();
  // The number of keys.
  int Count() const { return int(vList.size()); }
  // The first entry of that key; none when the key is not present.
  const TMFPercentDataEntry* GetDataForPercentMapping(qint32 pKey, const QString& pBaseNumber,
                                                      const QString& pMaterial) const;
  const TMFPercentDataEntry* DataForPercentMapping(qint32 pKey, const QString& pBaseNumber,
                                                   const QString& pMaterial) const {
    return GetDataForPercentMapping(pKey, pBaseNumber, pMaterial);
  }

 private:
  std::vector<std::unique_ptr<TMFPercentDataEntries>> vList;
  QHash<qint32, TMFPercentDataEntries*> vIndex;
};

class TMetalFactorController {
 public:
  // Empty percent tables, surcharges off, empty keys, rounding on whole cents;
  // the notations stay empty until ClearNotations.
  TMetalFactorController() = default;
  virtual ~TMetalFactorController() = default;
  TMetalFactorController(const TMetalFactorController&) = delete;
  TMetalFactorController& operator=(const TMetalFactorController&) = delete;

  // Every metal with its type, key and price base, price 0, set by hand, no date.
  void ClearNotations();
  // A copy; a cleared notation for a type or key that is no metal.
  TMetalNotation GetNotationData(TMetalType pMType) const;
  TMetalNotation GetNotationDataByString(const QString& pKey) const;
  TMetalNotation MetalNotation(TMetalType pMType) const { return GetNotationData(pMType); }
  TMetalNotation MetalNotationByMetalString(const QString& pKey) const {
    return GetNotationDataByString(pKey);
  }

  // Reads the stored day prices; the base keeps none and answers false.
  virtual bool LoadSavedDayPrices() { return false; }
  // Whether the article carries a surcharge; the base answers whether
  // surcharges are switched on.
  virtual bool PartNoHasMetalSurcharge(const QString& pPartNo, const QString& pPartNoBase,
                                       const QString& pVGCK, const QString& pHeadOfficePriceGroup,
                                       const QString& pPriceGroup, const QString& pProductGroup,
                                       const QString& pListCode);

  // Computes "MS" and the per-metal types from the basis price type: the
  // customer price type when the metal data's FlagRawMatAbs is "J", else the
  // source price type. An article without surcharge (keys not set, no metal
  // factor, switched off or excluded) loses its metal data and gets no type.
  // False on an error; the types may then be partly written.
  bool CalculateMetalsurcharge(const tPartNoRec& pPartNo, const tPartNoRec& pPartNoBase,
                               TMetalData& pMetalData, tPartNoPriceTypes& pPriceTypes,
                               const TAtomarString& pVGCK, const TAtomarString& pPGRReg,
                               const TAtomarString& pPRGSth, const TAtomarString& pFAGR,
                               const TAtomarString& pLKZ);

  // The customer price with surcharge ("CPMS") made anew: a copy of the
  // customer price type with the total surcharge's amounts added scale by
  // scale (the copy alone without a surcharge). False, and no "CPMS",
  // without the customer price type.
  bool BuildCustomerPriceWithSurcharge(tPartNoPriceTypes& pPriceTypes) const {
    return BuildCustomerPriceWithSurcharge(pPriceTypes, vCustomerPriceTypeTag, vMetalSurchargePriceTypeTag);
  }
  static bool BuildCustomerPriceWithSurcharge(tPartNoPriceTypes& pPriceTypes, const QString& pCustomerTag,
                                              const QString& pSurchargeTag);
  static inline const QString kCustomerPriceWithSurchargeTag = QStringLiteral("CPMS");

  TMFPercentKeyMapper& PercentKeyMapper() { return vPercentKeyMapper; }
  const TMFPercentKeyMapper& PercentKeyMapper() const { return vPercentKeyMapper; }
  bool RoundValuesOnCent() const { return vRoundValuesOnCent; }
  void SetRoundValuesOnCent(bool pValue) { vRoundValuesOnCent = pValue; }
  const QString& SourcePriceType() const { return vUsedSourcePriceType; }
  void SetSourcePriceType(const QString& pValue) { vUsedSourcePriceType = pValue; }
  const QString& MetalSurchargePriceTypeTag() const { return vMetalSurchargePriceTypeTag; }
  void SetMetalSurchargePriceTypeTag(const QString& pValue) { vMetalSurchargePriceTypeTag = pValue; }
  bool MetalSurchargeEnabled() const { return vMetalSurchargeEnabled; }
  void SetMetalSurchargeEnabled(bool pValue) { vMetalSurchargeEnabled = pValue; }
  const QString& CustomerPriceTypeTag() const { return vCustomerPriceTypeTag; }
  void SetCustomerPriceTypeTag(const QString& pValue) { vCustomerPriceTypeTag = pValue; }

 protected:
  // The stored day prices are read again when they are older than this.
  static constexpr int kNotationsMaxAgeSeconds = 10;

  // The notation of a metal type; none for rmtNone.
  TMetalNotation* Notation(TMetalType pMType);
  // The present moment; the reload of the day prices asks it.
  virtual TDateTime Now() const;

  TMFPercentKeyMapper vPercentKeyMapper;
  // rmtAG … rmtND at 0 … 6.
  std::array<TMetalNotation, kMetalTypeCount> vNotations;
  // When the day prices were last read or stored; 0 at start.
  TDateTime vNotationsLoadedAt = 0;
  QString vCustomerPriceTypeTag;
  QString vUsedSourcePriceType;
  QString vMetalSurchargePriceTypeTag;
  bool vMetalSurchargeEnabled = false;
  bool vRoundValuesOnCent = true;

 private:
  // The surcharge of one raw material for an amount of the basis price
  // type with price unit pPriceUnit; pError set when a percent table
  // cannot be used.
  TAtomarCurrency GetRawMatSurcharge(tRawMatEntry* pEntry, const TAtomarCurrency& pBaseAmount,
                                     qint32 pPriceUnit, const QString& pPartNo, bool& pError) const;
};
