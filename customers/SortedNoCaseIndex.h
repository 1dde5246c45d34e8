#pragma once
// A sorted list of keys with an object each, compared without regard to
// letter case; a key already present is not added again. Holds no
// ownership of the objects.
#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

template <typename T>
class TSortedNoCaseIndex {
 public:
  // False (and nothing changes) when the key is present.
  bool Add(const QString& pKey, T* pObject) {
    auto it = LowerBound(pKey);
    if (it != vItems.end() && Compare(it->first, pKey) == 0) return false;
    vItems.insert(it, {pKey, pObject});
    return true;
  }
  T* Find(const QString& pKey) const {
    auto it = LowerBound(pKey);
    return (it != vItems.end() && Compare(it->first, pKey) == 0) ? it->second : nullptr;
  }
  bool Remove(const QString& pKey) {
    auto it = LowerBound(pKey);
    if (it == vItems.end() || Compare(it->first, pKey) != 0) return false;
    vItems.erase(it);
    return true;
  }
  // Drops every entry that carries pObject.
  void RemoveObject(const T* pObject) {
    std::erase_if(vItems, [pObject](const auto& pItem) { return pItem.second == pObject; });
  }
  void Clear() { vItems.clear(); }
  int Count() const { return int(vItems.size()); }
  const QString& Key(int pIndex) const { return vItems[size_t(pIndex)].first; }
  T* Object(int pIndex) const {
    return pIndex >= 0 && pIndex < Count() ? vItems[size_t(pIndex)].second : nullptr;
  }

 private:
  static int Compare(const QString& pA, const QString& pB) { return pA.compare(pB, Qt::CaseInsensitive); }
  typename std::vector<std::pair<QString, T*>>::const_iterator LowerBound(const QString& pKey) const {
    return std::lower_bound(vItems.begin(), vItems.end(), pKey, [](const auto& pItem, const QString& pK) {
      return Compare(pItem.first, pK) < 0;
    });
  }
  typename std::vector<std::pair<QString, T*>>::iterator LowerBound(const QString& pKey) {
    return std::lower_bound(vItems.begin(), vItems.end(), pKey, [](const auto& pItem, const QString& pK) {
      return Compare(pItem.first, pK) < 0;
    });
  }

  std::vector<std::pair<QString, T*>> vItems;
};
