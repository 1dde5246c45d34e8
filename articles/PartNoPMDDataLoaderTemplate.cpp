/*
 * Keeps article records in a cache and tops them up from the database when a caller asks for more
 * parts. Load and LoadTaken both look up the cached record by number and kind, let
 * LoadFromDatabase fill it in place and then ask Completes whether the outcome may be handed out.
 * Load ends with a copy on one side, while LoadTaken moves the cached record out. Pointers from
 * FindCachedData belong to the cache, so they must not be used once their entry has left it.
 */
#include "articles/PartNoPMDDataLoaderTemplate.h"

#include <QElapsedTimer>

#include "foundation/log/LogInfo.h"

tPartNoPMDDataLoaderTpl::tPartNoPMDDataLoaderTpl(tDBBackend* pDBBackend, int pCacheSize)
    : vDataCache(pCacheSize), vDBBackend(pDBBackend) {}

tPartNoPMDDataLoaderTpl::~tPartNoPMDDataLoaderTpl() = default;

std::unique_ptr<tPartNoPMDRawData> tPartNoPMDDataLoaderTpl::GetNewDataObj(tPartNoPMDType pPType) const {
  return std::make_unique<tPartNoPMDRawData>(pPType);
}

std::unique_ptr<tPartNoPMDRawData> tPartNoPMDDataLoaderTpl::GetNewDataObj(
    const tPartNoPMDRawData& pSource) const {
  std::unique_ptr<tPartNoPMDRawData> lData = GetNewDataObj(pSource.PType());
  lData->LoadFromSource(pSource);
  return lData;
}

tPartNoPMDRawData* tPartNoPMDDataLoaderTpl::FindCachedData(const QString& pNumber, tPartNoPMDType pPType) {
  // The key joins number and kind, so one number can be cached once per kind.
  const tDataCacheItemPtr lItem = vDataCache.Item(tPartNoPMDRawData::BuildCacheKey(pNumber, pPType));
  const auto* lData = static_cast<const TPMDDataCacheItem*>(lItem.get());
  return lData ? lData->Data() : nullptr;
}

void tPartNoPMDDataLoaderTpl::AddToCache(std::unique_ptr<tPartNoPMDRawData> pData) {
  // With the cache switched off the record is destroyed here, as the method already owns it.
  if (!pData || !vDataCache.UseCache()) return;
  vDataCache.Add(std::make_shared<TPMDDataCacheItem>(std::move(pData)));
}

void tPartNoPMDDataLoaderTpl::RemoveFromCache(const QString& pKey) { vDataCache.Remove(pKey); }

void tPartNoPMDDataLoaderTpl::UpdateCachedItem(const tPartNoPMDRawData& pData) {
  if (tPartNoPMDRawData* lCached = FindCachedData(pData.Key.GetCompleteNumber(), pData.PType())) {
    // Refreshing in place keeps the cached object itself, so pointers to it stay usable.
    lCached->LoadFromSource(pData);
    return;
  }
  AddToCache(GetNewDataObj(pData));
}

bool tPartNoPMDDataLoaderTpl::Load(const QString& pNumber, tPartNoPMDType pPType, tPartNoPMDRawData* pRecord,
                                   tPartNoLoaderParts pParts) {
  QElapsedTimer lTimer;
  lTimer.start();
  bool lResult = false;
  if (pRecord) {
    if (pRecord->Key.GetCompleteNumber() != pNumber) {
      // Without this, parts marked as loaded for the old number would be taken as present for the
      // new one.
      pRecord->Clear();
      pRecord->SetPType(pPType);
      pRecord->Key = tPartNoRec::Create(pNumber);
    }
    tPartNoPMDRawData* lCached = FindCachedData(pNumber, pPType);
    tPartNoPMDRawData& lSource = lCached ? *lCached : *pRecord;
    lResult = LoadFromDatabase(pNumber, pPType, lSource, pParts);
    // If this fails with a cached record, pRecord gets no copy, even though the cached one may
    // have been partly filled.
    if (lResult && Completes(lSource, pNumber, pPType, pParts)) {
      if (lCached)
        pRecord->LoadFromSource(*lCached);
      else
        AddToCache(GetNewDataObj(*pRecord));
    }
  }
  LogCachedLoad(pNumber, lTimer);
  return lResult;
}

std::unique_ptr<tPartNoPMDRawData> tPartNoPMDDataLoaderTpl::LoadTaken(const QString& pNumber,
                                                                      tPartNoPMDType pPType,
                                                                      tPartNoLoaderParts pParts) {
  QElapsedTimer lTimer;
  lTimer.start();
  tPartNoPMDRawData* lCached = FindCachedData(pNumber, pPType);
  // Returning before the database call lets the caller fall back to Load without reading twice.
  if (!lCached) return nullptr;
  const bool lResult = LoadFromDatabase(pNumber, pPType, *lCached, pParts);
  std::unique_ptr<tPartNoPMDRawData> lRecord;
  if (lResult && Completes(*lCached, pNumber, pPType, pParts)) {
    // The result is used without a null check, so LoadFromDatabase must leave this entry in the
    // cache.
    const tDataCacheItemPtr lItem = vDataCache.Take(tPartNoPMDRawData::BuildCacheKey(pNumber, pPType));
    lRecord = static_cast<TPMDDataCacheItem*>(lItem.get())->TakeData();
  } else {
    lRecord = GetNewDataObj(pPType);
    lRecord->Key = tPartNoRec::Create(pNumber);
  }
  LogCachedLoad(pNumber, lTimer);
  return lRecord;
}

bool tPartNoPMDDataLoaderTpl::Completes(const tPartNoPMDRawData& pRecord, const QString& pNumber,
                                        tPartNoPMDType pPType, tPartNoLoaderParts pParts) {
  // A load of pnlClearenceCheck alone never passes, whatever it read.
  return pRecord.PartiallyLoaded() && pRecord.PType() == pPType &&
         pRecord.Key.GetCompleteNumber() == pNumber && !pParts.IsClearenceCheckOnly();
}

void tPartNoPMDDataLoaderTpl::LogCachedLoad(const QString& pNumber, const QElapsedTimer& pTimer) {
  // The line is built only for a log that writes it: loads run per article.
  if (!TLogInfo::Active()) return;
  TLogInfo::AddLog(QStringLiteral("LOAD PARTNO CACHED ") + pNumber + QLatin1Char(' ') +
                   QString::number(pTimer.elapsed()) + QStringLiteral(" mSec"));
}
