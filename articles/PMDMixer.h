#pragma once
// Builds the master data of a classified number, which has no article
// record of its own: it starts from the base article's record, merges each
// selected option article (kind pmdtOption) and the short-data record (kind
// pmdtShortData) into it group by group, and settles the supplier at the
// end. One mix runs StartMixer, any number of MixToPartNoData, EndMixer;
// the option-key controller then copies PartNoData and calls Clear.
//
// Option articles add to the base (weights, prices, raw materials, texts);
// short data replaces what it has a value for (codes, EAN numbers, price
// types of the same key). The supplier "N001" may come from another record
// of the mix: table "ORGID_Praef" maps an org id of the mix to the org id
// whose supplier data the classified article takes.
#include <QMap>
#include <QString>
#include <memory>

#include "articles/PMDOwningList.h"
#include "articles/PartNoPMDData.h"

class tDBBackend;
class tDBDataset;
class tPartNoPMDRawDataLMR;

struct tOrgIDReplace {
  QString OrgIDIN;
  QString OrgIDOUT;
};

class tOrgIDReplaceList {
 public:
  // One entry per row ("OrgID_IN", "OrgID_OUT"); for an org id given twice
  // the first row holds. False when the data set failed.
  bool LoadOrgIDList(tDBDataset* pDS);
  void Add(const QString& pOrgIDIN, const QString& pOrgIDOUT);
  // The replacement of an org id (without regard to case); empty when none.
  QString GetOrgIDOut(const QString& pOrgIDIN) const;
  int Count() const { return vData.Count(); }
  void Clear();

 private:
  TPMDOwningList<tOrgIDReplace> vData;
  // Case-folded OrgIDIN -> entry; not owning.
  QMap<QString, tOrgIDReplace*> vSorted;
};

class tPMDMixer {
 public:
  // The supplier whose org id may be replaced.
  static inline const QString kOrgIDSupplier = QStringLiteral("N001");

  // Reads the replacements of every physical table of "ORGID_Praef";
  // pDBBackend (not owned) may be none.
  explicit tPMDMixer(tDBBackend* pDBBackend);
  virtual ~tPMDMixer();
  tPMDMixer(const tPMDMixer&) = delete;
  tPMDMixer& operator=(const tPMDMixer&) = delete;

  // Empties the mix and the list of mixed records.
  void Clear();
  // A new mix from a copy of the base record, without calculated prices.
  virtual bool StartMixer(const tPartNoPMDRawData& pPartNoBaseData);
  // Merges one record: pPosition 4 … 16 for completions and ATGA options,
  // 99 for Z options, -1 for short data; pOption the option's value key.
  // False only when the merge broke off; what was merged before stays.
  virtual bool MixToPartNoData(int pPosition, const QString& pOption, const tPartNoPMDRawData& pAddData);
  virtual bool EndMixer();

  // The mix.
  tPartNoPMDRawData& PartNoData() { return *vPNData; }
  const tOrgIDReplaceList& OrgIDReplacer() const { return vOrgIDReplacer; }
  tOrgIDReplaceList& OrgIDReplacer() { return vOrgIDReplacer; }
  // Copies of the records mixed so far, the base first.
  int BaseDataCount() const { return vBaseDataList.Count(); }

 protected:
  // pPNData: the mix, of the derived mixer's record class.
  tPMDMixer(tDBBackend* pDBBackend, std::unique_ptr<tPartNoPMDRawData> pPNData);

  virtual void AfterMix() {}
  // Merges pAdd into pMix; false, nothing merged, unless both are loaded
  // and pAdd is an option article or short data.
  virtual bool MixData(tPartNoPMDRawData& pMix, const tPartNoPMDRawData& pAdd);

 private:
  void LoadOrgIDReplacements();
  void MixSuccessorInfo(tPartNoPMDRawData& pMix, const tPartNoPMDRawData& pAdd);
  void MixLogisticsData(tPartNoPMDRawData& pMix, const tPartNoPMDRawData& pAdd);
  void MixSupplierType(tPartNoPMDSupplierTypeData& pType, const tPartNoPMDSupplierTypeData& pAdd,
                       bool pShortData);
  void MixSupplierCountry(tPartNoPMDSupplierCountry& pCountry, const tPartNoPMDSupplierCountry& pAdd,
                          bool pShortData);
  void MixSalesData(tPartNoPMDRawData& pMix, const tPartNoPMDRawData& pAdd);
  void MixOrgIDSupplier();

  tDBBackend* vDBBackend;
  bool vSuccessorInfoOnlyFromBase = false;
  TPMDOwningList<tPartNoPMDRawData> vBaseDataList;
  tOrgIDReplaceList vOrgIDReplacer;
  std::unique_ptr<tPartNoPMDRawData> vPNData;
};

// The catalogue's mixer: a catalogue record, the list of what was mixed
// (mixer infos), and for the catalogue "TQ55_US_EN" prices raised to whole
// currency units.
class tPMDMixerLMR : public tPMDMixer {
 public:
  static inline const QString kWholeUnitRegion = QStringLiteral("TQ55_US_EN");

  // pRegion: the catalogue id of the release.
  tPMDMixerLMR(tDBBackend* pDBBackend, const QString& pRegion);

  bool StartMixer(const tPartNoPMDRawData& pPartNoBaseData) override;
  bool MixToPartNoData(int pPosition, const QString& pOption, const tPartNoPMDRawData& pAddData) override;
  bool EndMixer() override;

  tPartNoPMDRawDataLMR& PartNoDataLMR();
  const QString& Region() const { return vRegion; }

 protected:
  void AfterMix() override;
  bool MixData(tPartNoPMDRawData& pMix, const tPartNoPMDRawData& pAdd) override;

 private:
  // Every scale price of the mix that is not on request and not a whole
  // unit goes up to the next whole unit.
  bool RaiseScalePrices();

  QString vRegion;
};
