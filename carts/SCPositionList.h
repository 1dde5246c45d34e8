#pragma once
// An ordered list of cart positions, sorted by position number, that sums
// the positions' totals. A new list only refers to its positions (flat
// lists, filters, the groups of a group); the list holding a group's
// children owns them: they come in and go out as std::unique_ptr, and the
// list frees what it still holds when it is emptied or destroyed.
#include <memory>
#include <vector>

#include "foundation/values/AtomarDataTypes.h"

class TSCPosition;

class TSCPositionList {
 public:
  explicit TSCPositionList(bool pOwnsObjects = false) : vOwnsObjects(pOwnsObjects) {}
  virtual ~TSCPositionList();
  TSCPositionList(const TSCPositionList&) = delete;
  TSCPositionList& operator=(const TSCPositionList&) = delete;

  bool OwnsObjects() const { return vOwnsObjects; }
  int Count() const { return int(vItems.size()); }
  // None outside the list.
  TSCPosition* Items(int pIndex) const;
  int IndexOf(const TSCPosition* pPosition) const;
  const std::vector<TSCPosition*>& AsVector() const { return vItems; }

  // A list that does not own its items.
  void Add(TSCPosition* pPosition);
  // A list that owns its items takes pPosition over.
  void Insert(int pIndex, std::unique_ptr<TSCPosition> pPosition);
  // Takes the position out; an owning list hands it back.
  std::unique_ptr<TSCPosition> Extract(const TSCPosition* pPosition);
  // An owning list frees its items.
  void Clear();

  // Ascending by position number; equal numbers keep their order.
  bool Sort();
  // The same by pNumbers, the items' numbers in the present order, sorted
  // along; for numbers known already. False when the counts differ.
  bool Sort(std::vector<qint32>& pNumbers);
  // Every position is active.
  int ActiveItemCount() const;
  // The pIndex-th active item; none beyond them.
  TSCPosition* GetActiveItem(int pIndex) const;

  // Kinds 10, 12 and 13 leave positions without a price out of sums.
  virtual bool SkipsUnpricedPositions(int pType) const;
  // The sum of the position totals (quantity kind 2, whatever pQtyType):
  // on request as soon as one total is, unassigned when one has no price,
  // 0 over positions of different currencies.
  virtual TAtomarCurrency GetPrice(int pType, int pQtyType) const;

 private:
  std::vector<TSCPosition*> vItems;
  bool vOwnsObjects;
};
