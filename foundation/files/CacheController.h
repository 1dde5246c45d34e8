#pragma once
// A bounded key-to-object cache. The first item of the list is the newest or
// most recently promoted one; when the cache is full the last one goes.
// Promotion moves an item to the front only on every fifth hit, so repeated
// hits cost no list work most of the time.
//
// Items are handed out with shared ownership: an item that is evicted or
// removed while a caller still holds it lives on until the caller lets go.
// Keys compare without regard to letter case. Not synchronised: one thread
// uses one cache.
#include <QString>
#include <list>
#include <map>
#include <memory>

class tDataCacheItem {
 public:
  explicit tDataCacheItem(const QString& pKey);
  virtual ~tDataCacheItem();
  tDataCacheItem(const tDataCacheItem&) = delete;
  tDataCacheItem& operator=(const tDataCacheItem&) = delete;

  QString Key() const { return vKey; }
  // Counts a hit; true (and the count starts again) on every fifth one.
  bool ToEndOfLRUList();

 private:
  int vCounter = 0;
  QString vKey;
};

using tDataCacheItemPtr = std::shared_ptr<tDataCacheItem>;

class tDataCacheController {
 public:
  using TItemList = std::list<tDataCacheItemPtr>;

  // A capacity of 0 or less counts as 1.
  explicit tDataCacheController(int pMaxCacheCapacity);
  virtual ~tDataCacheController();
  tDataCacheController(const tDataCacheController&) = delete;
  tDataCacheController& operator=(const tDataCacheController&) = delete;

  void Clear();
  // The item of that key, or nothing; counts the hit (see above).
  tDataCacheItemPtr Item(const QString& pKey);
  // Makes room (dropping items from the end), then puts the item in front.
  // False, and nothing changes, for no item or a key already cached.
  bool Add(tDataCacheItemPtr pData);
  void Remove(const QString& pKey);
  // The item of that key, out of the cache: the caller becomes its owner.
  // None when the key is not cached.
  tDataCacheItemPtr Take(const QString& pKey);
  // A cache of one item keeps nothing worth asking.
  bool UseCache() const { return vMaxCacheCapacity > 1; }

  int MaxCacheCapacity() const { return vMaxCacheCapacity; }
  int Count() const { return int(vList.size()); }
  // Newest first.
  const TItemList& List() const { return vList; }

 private:
  // QString::compare without regard to case; ASCII keys (part numbers)
  // compared in place, which the article export's many adds notice.
  struct TKeyLess {
    bool operator()(const QString& a, const QString& b) const;
  };

  TItemList vList;
  std::map<QString, TItemList::iterator, TKeyLess> vIndex;
  int vMaxCacheCapacity;
};
