#pragma once
// The owning lists of the master-data parts (tax flags, batteries, texts,
// EAN numbers, preferences, …): entries live on the heap, so a pointer
// that a lookup hands out stays valid until that entry is removed or the
// list is emptied. Lookups by key are linear; these lists hold a handful
// of entries. Copies are deep.
#include <memory>
#include <vector>

template <class T>
class TPMDOwningList {
 public:
  TPMDOwningList() = default;
  TPMDOwningList(const TPMDOwningList& pSource) { CopyFrom(pSource); }
  TPMDOwningList& operator=(const TPMDOwningList& pSource) {
    CopyFrom(pSource);
    return *this;
  }
  TPMDOwningList(TPMDOwningList&&) noexcept = default;
  TPMDOwningList& operator=(TPMDOwningList&&) noexcept = default;

  int Count() const { return int(vItems.size()); }
  // The entry at a 0-based index, none outside the list.
  T* At(int pIndex) const {
    return (pIndex >= 0 && pIndex < Count()) ? vItems[size_t(pIndex)].get() : nullptr;
  }
  // Index of the first entry for which pMatch holds, -1 when none does.
  template <class tMatch>
  int IndexWhere(tMatch pMatch) const {
    for (size_t n = 0; n < vItems.size(); ++n)
      if (pMatch(*vItems[n])) return int(n);
    return -1;
  }
  template <class tMatch>
  T* FindWhere(tMatch pMatch) const {
    return At(IndexWhere(pMatch));
  }

  T* Append(std::unique_ptr<T> pEntry) {
    vItems.push_back(std::move(pEntry));
    return vItems.back().get();
  }
  void Replace(int pIndex, std::unique_ptr<T> pEntry) { vItems[size_t(pIndex)] = std::move(pEntry); }
  void RemoveAt(int pIndex) {
    if (pIndex >= 0 && pIndex < Count()) vItems.erase(vItems.begin() + pIndex);
  }
  void Clear() { vItems.clear(); }

  // Empties the list, then appends a copy of each source entry.
  void CopyFrom(const TPMDOwningList& pSource) {
    if (&pSource == this) return;
    Clear();
    vItems.reserve(pSource.vItems.size());
    for (const auto& lEntry : pSource.vItems) vItems.push_back(std::make_unique<T>(*lEntry));
  }

  auto begin() const { return vItems.begin(); }
  auto end() const { return vItems.end(); }

 private:
  std::vector<std::unique_ptr<T>> vItems;
};
