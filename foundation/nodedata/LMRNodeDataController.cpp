/*
 * Hands out the data pages of tree nodes and loads them when the cache has none. Init must run
 * first, because it supplies the loader and fills the page kinds that the loaded rows refer to.
 * GetNodeData then lends the loader a fresh node object to fill and caches it only when loading
 * succeeded.
 */
#include "foundation/nodedata/LMRNodeDataController.h"

#include "foundation/log/LogInfo.h"

tLMRNodeDataCacheEntry::tLMRNodeDataCacheEntry(tLMRNodeDataItemPtr pData)
    : tDataCacheItem(pData ? pData->TreeKey().GetKeyStr() : QString()), vData(std::move(pData)) {}

tLMRNodeDataController::tLMRNodeDataController(tDBBackend* pDBBackend)
    : vDBBackend(pDBBackend), vCache(kCacheCapacity) {}

tLMRNodeDataController::~tLMRNodeDataController() = default;

bool tLMRNodeDataController::Init(std::unique_ptr<TLMRNodeDataLoader> pLoader,
                                  std::unique_ptr<TLMRNodeDataDefinitionLoader> pDefLoader) {
  if (!pLoader || !pDefLoader) return false;
  vLoader = std::move(pLoader);
  try {
    pDefLoader->SetLMRNodeDataPageDefinitionList(&vDefinitions);
    pDefLoader->LoadNodeDataDefinition(vDBBackend);
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Node data definitions ERROR: ") + QString::fromLocal8Bit(e.what()));
    return false;
  }
  return true;
}

tLMRNodeDataItemPtr tLMRNodeDataController::GetNodeData(const TLMRTreeKey& pKey) {
  const QString lKey = pKey.GetKeyStr();
  if (const auto lEntry = std::dynamic_pointer_cast<tLMRNodeDataCacheEntry>(vCache.Item(lKey)))
    return lEntry->Data();
  if (!vLoader) return nullptr;
  auto lData = std::make_shared<tLMRNodeDataItem>(pKey);
  vLoader->SetLMRNodeData(lData.get());
  vLoader->SetLMRNodeDataPageDefinitionList(&vDefinitions);
  bool lOK = false;
  try {
    lOK = vLoader->LoadNodeData(vDBBackend);
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Node data ERROR: ") + lKey + QStringLiteral(": ") +
                     QString::fromLocal8Bit(e.what()));
  }
  // The loader is kept between requests but does not own the node data, so it must not go on
  // pointing to an object that callers and the cache may release at any time.
  vLoader->SetLMRNodeData(nullptr);
  if (!lOK) return nullptr;
  vCache.Add(std::make_shared<tLMRNodeDataCacheEntry>(lData));
  return lData;
}
