/*
 * Pairs a list in eviction order with a sorted index whose values are iterators into that list.
 * Splicing a node keeps its iterator valid, so a promotion leaves the index alone, while dropping
 * an item must remove both its node and its index entry.
 */
#include "foundation/files/CacheController.h"

#include "foundation/values/ToolFunctions.h"

namespace {
constexpr int kHitsPerPromotion = 5;
}

tDataCacheItem::tDataCacheItem(const QString& pKey) : vKey(pKey) {}

tDataCacheItem::~tDataCacheItem() = default;

bool tDataCacheItem::ToEndOfLRUList() {
  // Hits one to four return false; the fifth returns true and restarts the count.
  if (++vCounter < kHitsPerPromotion) return false;
  vCounter = 0;
  return true;
}

tDataCacheController::tDataCacheController(int pMaxCacheCapacity)
    : vMaxCacheCapacity(pMaxCacheCapacity <= 0 ? 1 : pMaxCacheCapacity) {}

tDataCacheController::~tDataCacheController() { Clear(); }

void tDataCacheController::Clear() {
  vIndex.clear();
  vList.clear();
}

tDataCacheItemPtr tDataCacheController::Item(const QString& pKey) {
  const auto found = vIndex.find(pKey);
  if (found == vIndex.end()) return nullptr;
  const TItemList::iterator item = found->second;
  if ((*item)->ToEndOfLRUList()) vList.splice(vList.begin(), vList, item);
  return *item;
}

bool tDataCacheController::TKeyLess::operator()(const QString& a, const QString& b) const {
  return CompareTextNoCase(a, b) < 0;
}

bool tDataCacheController::Add(tDataCacheItemPtr pData) {
  if (!pData) return false;
  const QString lKey = pData->Key();
  auto lPlace = vIndex.lower_bound(lKey);
  // lower_bound gives the first key not less than lKey; if lKey is not less than that one either,
  // they are equal and the add is refused before anything is evicted.
  if (lPlace != vIndex.end() && !vIndex.key_comp()(lKey, lPlace->first)) return false;
  bool lEvicted = false;
  while (int(vList.size()) >= vMaxCacheCapacity) {
    // The index entry goes first, because its key is read from the item that pop_back releases.
    vIndex.erase(vList.back()->Key());
    vList.pop_back();
    lEvicted = true;
  }
  // An evicted item may have been the place found.
  if (lEvicted) lPlace = vIndex.lower_bound(lKey);
  vList.push_front(std::move(pData));
  vIndex.emplace_hint(lPlace, lKey, vList.begin());
  return true;
}

void tDataCacheController::Remove(const QString& pKey) {
  const auto found = vIndex.find(pKey);
  if (found == vIndex.end()) return;
  vList.erase(found->second);
  vIndex.erase(found);
}

tDataCacheItemPtr tDataCacheController::Take(const QString& pKey) {
  const auto found = vIndex.find(pKey);
  if (found == vIndex.end()) return nullptr;
  // Moved out before the erase, so the caller's pointer keeps the item alive.
  tDataCacheItemPtr item = std::move(*found->second);
  vList.erase(found->second);
  vIndex.erase(found);
  return item;
}
