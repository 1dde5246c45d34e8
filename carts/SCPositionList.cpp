/*
 * Keeps cart positions as raw pointers in one vector, with a flag set at construction that decides
 * whether the list deletes them. The flag also splits the ways in: Add works on a referring list,
 * Insert on an owning one. Both drop null, so the loops below call into their items unchecked.
 * Sorting pairs each item with its number and writes both back; the price sum walks the active
 * items until one of them stops it.
 */
#include "carts/SCPositionList.h"

#include <algorithm>

#include "carts/SCPosition.h"

TSCPositionList::~TSCPositionList() { Clear(); }

TSCPosition* TSCPositionList::Items(int pIndex) const {
  return (pIndex >= 0 && pIndex < Count()) ? vItems[size_t(pIndex)] : nullptr;
}

int TSCPositionList::IndexOf(const TSCPosition* pPosition) const {
  const auto lIt = std::find(vItems.begin(), vItems.end(), pPosition);
  return lIt == vItems.end() ? -1 : int(lIt - vItems.begin());
}

void TSCPositionList::Add(TSCPosition* pPosition) {
  if (pPosition && !vOwnsObjects) vItems.push_back(pPosition);
}

// On a referring list the position is not kept but freed with the argument on return. An index out
// of range is clamped: with 3 items, 9 appends and -1 puts it first.
void TSCPositionList::Insert(int pIndex, std::unique_ptr<TSCPosition> pPosition) {
  if (!pPosition || !vOwnsObjects) return;
  pIndex = std::clamp(pIndex, 0, Count());
  vItems.insert(vItems.begin() + pIndex, pPosition.release());
}

std::unique_ptr<TSCPosition> TSCPositionList::Extract(const TSCPosition* pPosition) {
  const int lIndex = IndexOf(pPosition);
  if (lIndex < 0) return nullptr;
  TSCPosition* lItem = vItems[size_t(lIndex)];
  vItems.erase(vItems.begin() + lIndex);
  // A referring list returns null although it has dropped the item, so null alone does not mean
  // "not found".
  return vOwnsObjects ? std::unique_ptr<TSCPosition>(lItem) : nullptr;
}

void TSCPositionList::Clear() {
  std::vector<TSCPosition*> lItems;
  // Emptied before anything is deleted, so a position's destructor that looks back at this list
  // finds no half-freed items.
  lItems.swap(vItems);
  if (vOwnsObjects)
    for (TSCPosition* lItem : lItems) delete lItem;
}

bool TSCPositionList::Sort() {
  // A group's number is that of its first numbered child: taken once.
  std::vector<qint32> lNumbers;
  lNumbers.reserve(vItems.size());
  for (TSCPosition* lItem : vItems) lNumbers.push_back(lItem->GetPosNumber());
  return Sort(lNumbers);
}

bool TSCPositionList::Sort(std::vector<qint32>& pNumbers) {
  if (pNumbers.size() != vItems.size()) return false;
  std::vector<std::pair<qint32, TSCPosition*>> lKeyed;
  lKeyed.reserve(vItems.size());
  for (size_t i = 0; i < vItems.size(); ++i) lKeyed.emplace_back(pNumbers[i], vItems[i]);
  // Compares the numbers alone; comparing whole pairs would order equal numbers by address.
  std::stable_sort(lKeyed.begin(), lKeyed.end(),
                   [](const auto& pA, const auto& pB) { return pA.first < pB.first; });
  for (size_t i = 0; i < lKeyed.size(); ++i) {
    pNumbers[i] = lKeyed[i].first;
    vItems[i] = lKeyed[i].second;
  }
  return true;
}

int TSCPositionList::ActiveItemCount() const {
  return int(
      std::count_if(vItems.begin(), vItems.end(), [](const TSCPosition* p) { return p->GetActive(); }));
}

TSCPosition* TSCPositionList::GetActiveItem(int pIndex) const {
  if (pIndex < 0) return nullptr;
  for (TSCPosition* lItem : vItems) {
    if (!lItem->GetActive()) continue;
    // Counts down over the active items: with off, on, on, index 1 returns the third item.
    if (pIndex-- == 0) return lItem;
  }
  return nullptr;
}

bool TSCPositionList::SkipsUnpricedPositions(int pType) const {
  return pType == 10 || pType == 12 || pType == 13;
}

// Totals 10, none and 5 in one currency give 15 for type 10; for type 11 the missing price ends
// the loop with an unassigned 0.
TAtomarCurrency TSCPositionList::GetPrice(int pType, int pQtyType) const {
  TAtomarCurrency lSum = TAtomarCurrency::Create(Currency());
  // The currency of the first position that has one: an empty group has
  // none and adds nothing.
  QString lCurrency;
  // A copy: a total may ask the cart for a pricing type meanwhile.
  const std::vector<TSCPosition*> lItems = vItems;
  for (TSCPosition* lItem : lItems) {
    if (!lItem->GetActive()) continue;
    const TAtomarCurrency lTotal = lItem->GetPrice(pType, 2);
    QString lItemCurrency = lItem->GetPriceCurrencyISO();
    if (lCurrency.isEmpty()) lCurrency = lItemCurrency;
    if (lItemCurrency.isEmpty()) lItemCurrency = lCurrency;
    const bool lSameCurrency = lItemCurrency == lCurrency;
    if (lSum.vAssigned && !lSum.vOnRequest && lTotal.vAssigned && !lTotal.vOnRequest && lSameCurrency) {
      lSum.vValue += lTotal.vValue;
      continue;
    }
    // Passes over a missing or on-request price; a second currency ends the sum for these types
    // too.
    if (SkipsUnpricedPositions(pType) && lSameCurrency) continue;
    lSum = TAtomarCurrency();
    lSum.vValue = Currency();
    lSum.vAssigned = lTotal.vAssigned;
    lSum.vOnRequest = lTotal.vOnRequest;
    break;
  }
  return lSum;
}
