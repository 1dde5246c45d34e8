#pragma once
// Loads a node's data pages on first request and keeps those of the last
// 100 nodes. Node data are handed out with shared ownership: data evicted
// from the cache stay valid for a caller that still holds them.
#include <memory>

#include "foundation/files/CacheController.h"
#include "foundation/nodedata/LMRNodeDataLoader.h"

class tDBBackend;

using tLMRNodeDataItemPtr = std::shared_ptr<tLMRNodeDataItem>;

// A cached node's data, under the node's key text.
class tLMRNodeDataCacheEntry : public tDataCacheItem {
 public:
  explicit tLMRNodeDataCacheEntry(tLMRNodeDataItemPtr pData);

  const tLMRNodeDataItemPtr& Data() const { return vData; }

 private:
  tLMRNodeDataItemPtr vData;
};

class tLMRNodeDataCacheController : public tDataCacheController {
 public:
  using tDataCacheController::tDataCacheController;
};

class tLMRNodeDataController {
 public:
  static constexpr int kCacheCapacity = 100;

  // The backend is not owned.
  explicit tLMRNodeDataController(tDBBackend* pDBBackend);
  ~tLMRNodeDataController();
  tLMRNodeDataController(const tLMRNodeDataController&) = delete;
  tLMRNodeDataController& operator=(const tLMRNodeDataController&) = delete;

  // Takes the node data loader over and lets the definition loader fill the
  // page kinds from the backend. False when either loader is missing; a
  // catalogue without page kinds is no failure (its nodes show no pages).
  bool Init(std::unique_ptr<TLMRNodeDataLoader> pLoader,
            std::unique_ptr<TLMRNodeDataDefinitionLoader> pDefLoader);

  // The node's data from the cache, or loaded now and cached; none when
  // loading fails (the next request tries again).
  tLMRNodeDataItemPtr GetNodeData(const TLMRTreeKey& pKey);

  const tLMRNodeDataPageDefinitionList& Definitions() const { return vDefinitions; }

 private:
  std::unique_ptr<TLMRNodeDataLoader> vLoader;
  tDBBackend* vDBBackend;
  tLMRNodeDataPageDefinitionList vDefinitions;
  tLMRNodeDataCacheController vCache;
};
