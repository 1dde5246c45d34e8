#pragma once
// The article data loader without its database: loads a master-data record
// for an order number through a bounded cache, measures and logs each load,
// and leaves the reading to the virtual operations of a concrete loader
// (the catalogue's is PartNoPMDDataLoaderLMR.h).
//
// A cached record is completed in place: a later load that asks for more
// parts reads only what the cached record still lacks, and callers receive
// copies, never the cached record itself, unless they take it out of the
// cache (LoadTaken).
#include <QString>
#include <initializer_list>
#include <memory>

#include "articles/PartNoPMDData.h"
#include "foundation/files/CacheController.h"

class QElapsedTimer;
class tDBBackend;

enum tPartNoLoaderPart : quint8 {
  pnlALL,
  pnlBaseData,
  pnlBatteryData,
  pnlSalesCMS,
  pnlSalesData,
  pnlSalesTexts,
  pnlSalesPrices,
  pnlFactoryData,
  pnlClearenceCheck,
};

// A set of parts in 16 bits, bit n for the n-th part.
class tPartNoLoaderParts {
 public:
  constexpr tPartNoLoaderParts() = default;
  constexpr tPartNoLoaderParts(std::initializer_list<tPartNoLoaderPart> pParts) {
    for (tPartNoLoaderPart lPart : pParts) vBits = quint16(vBits | Bit(lPart));
  }
  static constexpr tPartNoLoaderParts FromBits(quint16 pBits) {
    tPartNoLoaderParts lParts;
    lParts.vBits = pBits;
    return lParts;
  }
  constexpr bool Has(tPartNoLoaderPart pPart) const { return (vBits & Bit(pPart)) != 0; }
  constexpr bool HasAny(tPartNoLoaderPart pA, tPartNoLoaderPart pB) const { return Has(pA) || Has(pB); }
  constexpr quint16 Bits() const { return vBits; }
  // The set holding pnlClearenceCheck alone, which the cache leaves alone.
  constexpr bool IsClearenceCheckOnly() const { return vBits == Bit(pnlClearenceCheck); }

 private:
  static constexpr quint16 Bit(tPartNoLoaderPart pPart) { return quint16(1u << unsigned(pPart)); }
  quint16 vBits = 0;
};

// One cached record, owned by its item until a taker moves it out.
class TPMDDataCacheItem : public tDataCacheItem {
 public:
  explicit TPMDDataCacheItem(std::unique_ptr<tPartNoPMDRawData> pData)
      : tDataCacheItem(pData->CacheKey()), DATA(std::move(pData)) {}
  tPartNoPMDRawData* Data() const { return DATA.get(); }
  // The record; the item holds none afterwards.
  std::unique_ptr<tPartNoPMDRawData> TakeData() { return std::move(DATA); }

 private:
  std::unique_ptr<tPartNoPMDRawData> DATA;
};

using tPartNoDataCache = tDataCacheController;

class tPartNoPMDDataLoaderTpl {
 public:
  // The cache holds at least one record.
  tPartNoPMDDataLoaderTpl(tDBBackend* pDBBackend, int pCacheSize);
  virtual ~tPartNoPMDDataLoaderTpl();
  tPartNoPMDDataLoaderTpl(const tPartNoPMDDataLoaderTpl&) = delete;
  tPartNoPMDDataLoaderTpl& operator=(const tPartNoPMDDataLoaderTpl&) = delete;

  // Fills pRecord for pNumber through the cache: a record of another number
  // is cleared first; the cached record, when there is one, is completed
  // and copied into pRecord, otherwise a copy of the loaded pRecord joins
  // the cache. Logs "LOAD PARTNO CACHED <number> <ms> mSec".
  bool Load(const QString& pNumber, tPartNoPMDType pPType, tPartNoPMDRawData* pRecord,
            tPartNoLoaderParts pParts);
  // For a caller that drops the record after use: when pNumber is cached,
  // the same completion, checks and log line as Load, and then the cached
  // record itself leaves the cache for the caller instead of a copy. When
  // the checks fail it stays cached and the caller gets what Load leaves
  // in a cleared record: an empty one of that number. None when pNumber is
  // not cached; nothing is done or logged then.
  std::unique_ptr<tPartNoPMDRawData> LoadTaken(const QString& pNumber, tPartNoPMDType pPType,
                                               tPartNoLoaderParts pParts);

  // A new empty record of the loader's record class.
  virtual std::unique_ptr<tPartNoPMDRawData> GetNewDataObj(tPartNoPMDType pPType) const;
  // A new record of pSource's kind holding a copy of it.
  std::unique_ptr<tPartNoPMDRawData> GetNewDataObj(const tPartNoPMDRawData& pSource) const;
  virtual bool PartNoExistsInBaseData(const QString& pPartNo) = 0;
  virtual QString GetPartNoFromEAN(const QString& pEAN) = 0;
  virtual QString GetPartNoFromUPC(const QString& pUPC) = 0;
  virtual QString GetPartNoFromMFN(const QString& pMFN, const QString& pCountryISO) = 0;
  virtual void RemoveFromCache(const QString& pKey);
  // The cached record of the same number and kind receives a copy of
  // pData; without one a copy joins the cache.
  void UpdateCachedItem(const tPartNoPMDRawData& pData);

  tDBBackend* DBBackend() const { return vDBBackend; }
  tPartNoDataCache& DataCache() { return vDataCache; }

 protected:
  // Fills pRecord from the database, reading only the parts it lacks.
  virtual bool LoadFromDatabase(const QString& pNumber, tPartNoPMDType pPType, tPartNoPMDRawData& pRecord,
                                tPartNoLoaderParts pParts) = 0;

  // The cached record of BuildCacheKey(pNumber, pPType); none when absent.
  tPartNoPMDRawData* FindCachedData(const QString& pNumber, tPartNoPMDType pPType);
  // Adds pData unless its key is cached already (then it is dropped).
  void AddToCache(std::unique_ptr<tPartNoPMDRawData> pData);

 private:
  // The loaded record is one to cache and hand out.
  static bool Completes(const tPartNoPMDRawData& pRecord, const QString& pNumber, tPartNoPMDType pPType,
                        tPartNoLoaderParts pParts);
  static void LogCachedLoad(const QString& pNumber, const QElapsedTimer& pTimer);

  tPartNoDataCache vDataCache;
  tDBBackend* vDBBackend;
};
