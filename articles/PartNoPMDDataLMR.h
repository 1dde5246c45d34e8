#pragma once
// The article record of the catalogue program and the data-access library:
// the master-data record with what the catalogue database adds (how the
// number was classified, orderability, customer part number, pictures,
// price quantity, master node, source catalogue, classification numbers,
// technical data), the customer conditions of the last pricing and, for a
// classified number, the parts mixed into it. Its sales data hold the
// catalogue's price types. Initialisation follows PartNoPMDData.h.
//
// Also here: TMetalDataLMR, the metal data with the day prices they were
// priced with, which carts keep with each article position.
#include <QByteArray>
#include <QString>
#include <array>
#include <memory>

#include "articles/CommonDataClasses.h"
#include "articles/LMRConditionsController.h"
#include "articles/MetalFactorController.h"
#include "articles/PMDOwningList.h"
#include "articles/PartNoPMDData.h"
#include "articles/PartNoPMDPriceControllerLMR.h"
#include "articles/PartNoTecData.h"

enum TLMRPartNoType : quint8 {
  lmrPartNoUnknown,
  lmrPartNoSimple,
  lmrPartNoVariant,
  lmrPartNoClassified,
  lmrPartNoCustomerArticle,
  lmrPartNoOlddata,
};

enum TLMRPartNoLoadedBy : quint8 { lbNone, lbDatabase, lbGrid };

// Value names use the ordinal.
enum tPartNoClassificationNumberType : qint32 { pncnNONE = 0, pncnEClass = 1, pncnUNSPSC = 2, pncnETIM = 3 };

class tPartNoPMDClassificationNumber {
 public:
  tPartNoPMDClassificationNumber() = default;
  tPartNoPMDClassificationNumber(tPartNoClassificationNumberType pCType, float pVersion,
                                 const QString& pNumber)
      : vCType(pCType), vVersion(pVersion), vNumber(pNumber) {}

  tPartNoClassificationNumberType CType() const { return vCType; }
  void SetCType(tPartNoClassificationNumberType pCType) { vCType = pCType; }
  float Version() const { return vVersion; }
  void SetVersion(float pVersion) { vVersion = pVersion; }
  const QString& Number() const { return vNumber; }
  void SetNumber(const QString& pNumber) { vNumber = pNumber; }

 private:
  tPartNoClassificationNumberType vCType = pncnNONE;
  float vVersion = 0;
  QString vNumber;
};

// eClass, UNSPSC and ETIM numbers by version, in insertion order.
class tPartNoPMDClassificationNumbers {
 public:
  void Clear() { vList.Clear(); }
  int Count() const { return vList.Count(); }
  // 0-based; none outside.
  tPartNoPMDClassificationNumber* Items(int pIndex) const { return vList.At(pIndex); }
  bool AddNumber(tPartNoClassificationNumberType pType, float pVersion, const QString& pNumber);
  // The first entry of that type and exactly that version; empty when none.
  QString GetNumber(tPartNoClassificationNumberType pType, float pVersion) const;
  // "<type ordinal>.<version>" with "." as decimal separator and the
  // version taken to three decimals: "1.5.1" is eClass 5.1.
  QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const;
  // Appends a copy of each source entry.
  bool LoadFromSource(const tPartNoPMDClassificationNumbers& pSource);

 private:
  TPMDOwningList<tPartNoPMDClassificationNumber> vList;
};

// One part mixed into a classified number: the base number (option
// position 0, no option value) or an option, with its prices.
class tMixerInfoLMR {
 public:
  // Prices becomes a copy of pPrices.
  tMixerInfoLMR(const QString& pKey, const tPartNoPriceTypes& pPrices, const QString& pOptionValue,
                qint32 pOptionPosition, tPartNoPMDType pPType)
      : KEY(pKey),
        PType(pPType),
        OptionPosition(pOptionPosition),
        OptionValue(pOptionValue),
        vPrices(pPrices) {}

  TPartNoPriceTypesLMR& Prices() { return vPrices; }
  const TPartNoPriceTypesLMR& Prices() const { return vPrices; }

  // Complete key number of the mixed record.
  QString KEY;
  tPartNoPMDType PType;
  qint32 OptionPosition;
  QString OptionValue;

 private:
  TPartNoPriceTypesLMR vPrices;
};

class tMixerInfosLMR {
 public:
  // Takes the entry; false without one.
  bool Add(std::unique_ptr<tMixerInfoLMR> pData);
  void Clear() { vData.Clear(); }
  int DataCount() const { return vData.Count(); }
  // 0-based; none outside.
  tMixerInfoLMR* GetMixerInfoLMR(int pIndex) const { return vData.At(pIndex); }
  // Empties the list, then appends a copy of each source entry.
  bool LoadFromSource(const tMixerInfosLMR& pSource);

 private:
  TPMDOwningList<tMixerInfoLMR> vData;
};

// The thumbnail picture's bytes.
struct TPartNoLMRImageStream {
  QByteArray DataString;
  bool LOADED = false;

  void Clear() { *this = TPartNoLMRImageStream(); }
};

// Sales data whose price types are the catalogue's.
class tPartNoPMDSalesDataLMR : public tPartNoPMDSalesData {
 public:
  tPartNoPMDSalesDataLMR() : tPartNoPMDSalesData(std::make_unique<TPartNoPriceTypesLMR>()) {}

  TPartNoPriceTypesLMR& PriceTypes() {
    return static_cast<TPartNoPriceTypesLMR&>(tPartNoPMDSalesData::PriceTypes());
  }
  const TPartNoPriceTypesLMR& PriceTypes() const {
    return static_cast<const TPartNoPriceTypesLMR&>(tPartNoPMDSalesData::PriceTypes());
  }
  // The regional price group when it has a value, else the head office's.
  TAtomarString PriceGroup() const;

  using tPartNoPMDSalesData::GetValueFromPMDName;
  // "PRICEGROUP" (as passed, upper case) and the base's names.
  QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const override;
};

class tPartNoPMDRawDataLMR;

// A value name resolved once for the records of a run: the reader of its
// head (the catalogue's own or the master-data record's) and its tail.
struct tPMDResolvedName {
  const tPMDReader<tPartNoPMDRawDataLMR>* vOwn = nullptr;
  const tPMDReader<tPartNoPMDRawData>* vBase = nullptr;
  QString vTail;
};

// The values the catalogue adds, apart from its parts; their defaults are
// the cleared state.
struct tPartNoPMDRawDataLMRValues {
  TLMRPartNoType PartNoType = lmrPartNoUnknown;
  bool CanOrder = false;
  TAtomarString CustPartNo;
  TAtomarString PartNoGroup;
  TAtomarString ImageLink;
  TAtomarString ImageLinkLarge;
  TAtomarDateTime TimeStamp;
  TAtomarInteger PriceQty;
  TAtomarString PriceQtyUnit;
  // Master node of the article in the product tree.
  TAtomarString MasterNode;
  // The catalogue the data came from, and its version.
  TAtomarString CatID;
  TAtomarFloat CatVersion;
  TLMRPartNoLoadedBy LoadedBy = lbNone;
};

class tPartNoPMDRawDataLMR : public tPartNoPMDRawData, public tPartNoPMDRawDataLMRValues {
 public:
  tPartNoPMDRawDataLMR(const QString& pPartNo, tPartNoPMDType pPType)
      : tPartNoPMDRawData(pPartNo, pPType, std::make_unique<tPartNoPMDSalesDataLMR>()) {}
  explicit tPartNoPMDRawDataLMR(tPartNoPMDType pPType) : tPartNoPMDRawDataLMR(QString(), pPType) {}
  // A record of the source's kind, then LoadFromSource.
  explicit tPartNoPMDRawDataLMR(const tPartNoPMDRawDataLMR& pSource);

  // The base's Clear, then the catalogue's values and parts.
  void Clear() override;
  // The base's copy, then the catalogue's values and parts when pSource is
  // a catalogue record.
  bool LoadFromSource(const tPartNoPMDRawData& pSource) override;
  using tPartNoPMDRawData::GetValueFromPMDName;
  // "CANORDER", "CLASSIFICATION.<type>.<version>", "CUSTOMERPARTNO",
  // "PRICEQTY", "PRICEQTYUNIT", "MASTERNODE", "CUSTOMERSPECIFICID",
  // "PARTNOGROUP", "CONDITIONS.<condition value>" (the used condition for
  // pOrderQty); any other name as the base record reads it.
  QString GetValueFromPMDName(const QString& pValueName, qint32 pOrderQty) const override;
  // GetValue(ResolveValueName(name), qty) reads what GetValueFromPMDName(name,
  // qty) reads, with the name split and looked up once for many records.
  static tPMDResolvedName ResolveValueName(const QString& pValueName);
  QString GetValue(const tPMDResolvedName& pName, qint32 pOrderQty) const;

  tPartNoPMDSalesDataLMR& Sales() { return static_cast<tPartNoPMDSalesDataLMR&>(tPartNoPMDRawData::Sales()); }
  const tPartNoPMDSalesDataLMR& Sales() const {
    return static_cast<const tPartNoPMDSalesDataLMR&>(tPartNoPMDRawData::Sales());
  }
  tPartNoPMDClassificationNumbers& ClassificationNumbers() { return vClassificationNumbers; }
  const tPartNoPMDClassificationNumbers& ClassificationNumbers() const { return vClassificationNumbers; }
  tMixerInfosLMR& MixerInfos() { return vMixerInfos; }
  const tMixerInfosLMR& MixerInfos() const { return vMixerInfos; }
  // Filled by pricing.
  TLMRConditionDataScales& UsedConditions() { return vUsedConditions; }
  const TLMRConditionDataScales& UsedConditions() const { return vUsedConditions; }
  void SetUsedConditions(const TLMRConditionDataScales& pConditions) {
    vUsedConditions.LoadFromSource(pConditions);
  }
  tPartNoTecDataList& TecData() { return vTecData; }
  const tPartNoTecDataList& TecData() const { return vTecData; }
  TMultiLangText& ImageSubtitle() { return vImageSubtitle; }
  const TMultiLangText& ImageSubtitle() const { return vImageSubtitle; }
  TPartNoLMRImageStream& ImageSmall() { return vImageSmall; }
  const TPartNoLMRImageStream& ImageSmall() const { return vImageSmall; }
  // Set by the loader and the mixer; read by the option dialog and carts.
  bool UseMCLogic() const { return vUseMCLogic; }
  void SetUseMCLogic(bool pValue) { vUseMCLogic = pValue; }

  // The "FTXT" sales text without language code; else the assigned empty text.
  TAtomarString Freetext() const;
  // The "CPMS" price type is a net price, or (without one) the first used
  // condition is.
  bool HasNetprice() const;
  // A number without dots with a "CPMS" price that is not on request.
  bool CanHaveRebate() const;

 private:
  tPartNoPMDClassificationNumbers vClassificationNumbers;
  tMixerInfosLMR vMixerInfos;
  TLMRConditionDataScales vUsedConditions;
  tPartNoTecDataList vTecData;
  TMultiLangText vImageSubtitle;
  TPartNoLMRImageStream vImageSmall;
  bool vUseMCLogic = false;
};

// The metal data with the day prices (notations) they were priced with,
// one per metal at indices 1 to 7 in the order of TMetalType.
class TMetalDataLMR : public TMetalData {
 public:
  static constexpr int kNotationCount = 7;

  // Every notation empty (TMetalNotation()).
  void Clear() override;
  // The base's copy; then each notation copied from a TMetalDataLMR, or
  // made from its metal type and key.
  bool LoadFromSource(const TMetalData& pSource) override;

  static constexpr int NotationCount() { return kNotationCount; }
  // A copy; an empty notation outside 1 … 7 and for keys or types of no metal.
  TMetalNotation GetMetalNotationByIndex(int pIndex) const;
  TMetalNotation GetMetalNotationByString(const QString& pKey) const {
    return GetMetalNotationByType(GetMetalType(pKey));
  }
  TMetalNotation GetMetalNotationByType(TMetalType pType) const {
    return GetMetalNotationByIndex(int(pType));
  }
  // Stores a copy; other places are ignored.
  void SetMetalNotationByIndex(int pIndex, const TMetalNotation& pData);
  void SetMetalNotationByString(const QString& pKey, const TMetalNotation& pData) {
    SetMetalNotationByType(GetMetalType(pKey), pData);
  }
  void SetMetalNotationByType(TMetalType pType, const TMetalNotation& pData) {
    SetMetalNotationByIndex(int(pType), pData);
  }

 private:
  std::array<TMetalNotation, kNotationCount> vCurrentNotations;
};
