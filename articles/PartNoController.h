#pragma once
// Turns an order number as a user or a file gives it into a loaded article
// record: normalised through Trimlib, loaded through the article loader,
// and, for a configurable number that is no article of its own, built by
// the option-key controller. Every user makes a controller of its own; its
// work record (Data) is overwritten by every load, so callers copy what
// they keep.
//
// LastError after a failed load: 0 none; 1 neither an article nor a
// configurable number; 99999 the configurable number gave an article of
// another number; otherwise the option-key controller's code.
#include <QString>
#include <functional>
#include <memory>

#include "articles/PartNoPMDData.h"
#include "articles/PartNoRec.h"

class TMetalFactorController;
class tDBBackend;
class tPartNoNormalizer;
class tPartNoPMDDataLoaderTpl;
class tXDSDataController;

class tPartNoController {
 public:
  static constexpr qint32 kErrNotFound = 1;
  static constexpr qint32 kErrOtherNumber = 99999;

  // None of the four is owned; configurable numbers are allowed exactly
  // when an option-key controller is given.
  tPartNoController(tDBBackend* pDBBackend, TMetalFactorController* pMetalFactorController,
                    tPartNoPMDDataLoaderTpl* pDataLoader, tXDSDataController* pXDSController);
  virtual ~tPartNoController();
  tPartNoController(const tPartNoController&) = delete;
  tPartNoController& operator=(const tPartNoController&) = delete;

  // The text as entered: tried in readable form, then as split, then whole.
  bool LoadPartNo(const QString& pPartNo, const QString& pFreeText = QString());
  bool LoadPartNo(const tPartNoRec& pPartNo) { return LoadPartNo(pPartNo, QString()); }
  // Loads unless the same number is loaded already (a free-text option
  // always reloads).
  virtual bool LoadPartNo(const tPartNoRec& pPartNo, const QString& pFreeText);
  virtual bool PartNoHasXDS(const tPartNoRec& pPartNo);

  // The readable number record; empty when it cannot be normalised.
  tPartNoRec PartNoConvert(const QString& pPartNoStr);
  tPartNoRec PartNoConvert(const tPartNoRec& pPartNo);
  tPartNoRec PartNoToSortNumber(const tPartNoRec& pPartNo);
  bool PartNoExistsAsBaseNumber(const tPartNoRec& pPartNo);
  bool PartNoExistsAsCompleteNumber(const tPartNoRec& pPartNo);

  tPartNoPMDRawData& Data() { return *vData; }
  tPartNoNormalizer& PartNoNormalizer() { return *vPartNoNormalizer; }
  tXDSDataController* XDSController() const { return vXDSController; }
  tPartNoPMDDataLoaderTpl* DataLoader() const { return vDataLoader; }
  tDBBackend* DBBackend() const { return vDBBackend; }
  TMetalFactorController* MetalFactorController() const { return vMetalFactorController; }
  qint32 LastError() const { return vLastError; }
  bool XDSAllowed() const { return vXDSAllowed; }
  // True only takes effect with an option-key controller.
  void SetXDSAllowed(bool pValue) { vXDSAllowed = pValue && vXDSController; }
  // For a caller that drops each loaded article before the next load (an
  // export): loads take the loader's cached record over instead of copying
  // it, so the record leaves the cache.
  void SetTakeCached(bool pValue) { vTakeCached = pValue; }
  bool TakeCached() const { return vTakeCached; }
  // Where a work record replaced by a taken one goes; none: it is destroyed
  // at once. Lets an export free its records on another thread.
  using TDataDisposer = std::function<void(std::unique_ptr<tPartNoPMDRawData> pData)>;
  void SetDataDisposer(TDataDisposer pValue) { vDataDisposer = std::move(pValue); }

  // The text split into number and options, without norm byte.
  static tPartNoRec SplitCompleteNumber(const QString& pPartNo);

 protected:
  // For a derived controller whose work record is of its own class.
  tPartNoController(tDBBackend* pDBBackend, TMetalFactorController* pMetalFactorController,
                    tPartNoPMDDataLoaderTpl* pDataLoader, tXDSDataController* pXDSController,
                    std::unique_ptr<tPartNoPMDRawData> pData);

  virtual std::unique_ptr<tPartNoPMDRawData> CreateDataObject(tPartNoPMDType pPType) const;
  virtual bool LoadPartNoData(const tPartNoRec& pPartNo, const QString& pFreeText);

  // The readable form of pPartNo when it normalises; else none.
  bool ReadableOf(const tPartNoRec& pPartNo, tPartNoRec& pReadable);
  // pNumber is an article of the "Data_" family.
  bool ExistsInBaseData(const QString& pNumber);
  // The XDS flag of pNumber's base data; false when it does not load.
  bool BaseDataHasXDS(const QString& pNumber);
  // The option-key controller accepts pPartNo and builds its article.
  bool XDSBuildsClassified(const tPartNoRec& pPartNo, const QString& pFreeText);
  void SetLastError(qint32 pValue) { vLastError = pValue; }
  // pData becomes the work record (references to the old one are void);
  // a record of another class than the work record's is copied instead.
  void AdoptData(std::unique_ptr<tPartNoPMDRawData> pData);
  // With TakeCached, a cached pNumber is loaded by taking its record over
  // (LoadTaken); true then. False, and nothing done, otherwise.
  bool TakeCachedData(const QString& pNumber);
  // The work record filled with pNumber: taken over from the cache
  // (TakeCachedData) or loaded into the cleared record. Whether it holds a
  // loaded article; pTaken tells which way it came.
  bool LoadWorkRecord(const QString& pNumber, bool& pTaken);

 private:
  // Takes the metal percentages of the percent tables into the metal data.
  void CompleteMetalPercentData();

  std::unique_ptr<tPartNoPMDRawData> vData;
  tDBBackend* vDBBackend;
  TMetalFactorController* vMetalFactorController;
  tXDSDataController* vXDSController;
  std::unique_ptr<tPartNoNormalizer> vPartNoNormalizer;
  qint32 vLastError = 0;
  bool vXDSAllowed;
  bool vTakeCached = false;
  TDataDisposer vDataDisposer;
  tPartNoPMDDataLoaderTpl* vDataLoader;
};
