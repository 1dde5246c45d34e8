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
  const tDataCacheItemPtr lItem = vDataCache.Item(tPartNoPMDRawData::BuildCacheKey(pNumber, pPType));
  const auto* lData = static_cast<const TPMDDataCacheItem*>(lItem.get());
  return lData ? lData->DATA.get() : nullptr;
}

void tPartNoPMDDataLoaderTpl::AddToCache(std::unique_ptr<tPartNoPMDRawData> pData) {
  if (!pData || !vDataCache.UseCache()) return;
  vDataCache.Add(std::make_shared<TPMDDataCacheItem>(std::move(pData)));
}

void tPartNoPMDDataLoaderTpl::RemoveFromCache(const QString& pKey) { vDataCache.Remove(pKey); }

void tPartNoPMDDataLoaderTpl::UpdateCachedItem(const tPartNoPMDRawData& pData) {
  if (tPartNoPMDRawData* lCached = FindCachedData(pData.Key.GetCompleteNumber(), pData.PType())) {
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
      pRecord->Clear();
      pRecord->SetPType(pPType);
      pRecord->Key = tPartNoRec::Create(pNumber);
    }
    tPartNoPMDRawData* lCached = FindCachedData(pNumber, pPType);
    tPartNoPMDRawData& lSource = lCached ? *lCached : *pRecord;
    lResult = LoadFromDatabase(pNumber, pPType, lSource, pParts);
    if (lResult && lSource.PartiallyLoaded() && lSource.PType() == pPType &&
        lSource.Key.GetCompleteNumber() == pNumber && !pParts.IsClearenceCheckOnly()) {
      if (lCached)
        pRecord->LoadFromSource(*lCached);
      else
        AddToCache(GetNewDataObj(*pRecord));
    }
  }
  TLogInfo::AddLog(QStringLiteral("LOAD PARTNO CACHED ") + pNumber + QLatin1Char(' ') +
                   QString::number(lTimer.elapsed()) + QStringLiteral(" mSec"));
  return lResult;
}
