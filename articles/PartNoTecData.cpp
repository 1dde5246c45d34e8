/*
 * Holds technical data entries in a list that owns each of them on the heap. Copying a list clones
 * its entries, so two lists never share one, and both copy operations go through LoadFrom.
 */
#include "articles/PartNoTecData.h"

bool tPartNoTecData::LoadFrom(const QString& pTDType, const QString& pTitle, const QString& pValue) {
  vType = pTDType;
  vTitle = pTitle;
  vValue = pValue;
  return true;
}

bool tPartNoTecData::LoadFrom(const tPartNoTecData& pData) {
  *this = pData;
  return true;
}

tPartNoTecDataList::tPartNoTecDataList(const tPartNoTecDataList& pSource) { LoadFrom(pSource); }

tPartNoTecDataList& tPartNoTecDataList::operator=(const tPartNoTecDataList& pSource) {
  LoadFrom(pSource);
  return *this;
}

void tPartNoTecDataList::Clear() {
  vItems.clear();
  LOADED = false;
}

bool tPartNoTecDataList::LoadFrom(const tPartNoTecDataList& pSource) {
  // Clear would otherwise empty the very list that is to be copied.
  if (&pSource == this) return true;
  Clear();
  vItems.reserve(pSource.vItems.size());
  for (const auto& lItem : pSource.vItems) vItems.push_back(std::make_unique<tPartNoTecData>(*lItem));
  LOADED = pSource.LOADED;
  return true;
}

// The returned pointer stays valid while the list grows, because only the owning pointers move;
// Clear or loading another list ends it. Duplicates are not checked here, so a caller asks
// TecDataTitleExists first.
tPartNoTecData* tPartNoTecDataList::Add(std::unique_ptr<tPartNoTecData>&& pData) {
  if (!pData) return nullptr;
  vItems.push_back(std::move(pData));
  return vItems.back().get();
}

tPartNoTecData* tPartNoTecDataList::Items(int pIndex) const {
  if (pIndex < 0 || pIndex >= Count()) return nullptr;
  return vItems[size_t(pIndex)].get();
}

tPartNoTecData* tPartNoTecDataList::TecDataTitleExists(const QString& pTDType,
                                                       const QString& pTDTitle) const {
  for (const auto& lItem : vItems)
    if (lItem->TDType() == pTDType && lItem->Title() == pTDTitle) return lItem.get();
  return nullptr;
}
