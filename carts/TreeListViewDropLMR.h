#pragma once
// The rules of dropping dragged positions of a cart's tree list onto a
// group: which targets accept them, and the drop itself. Rows of the same
// cart are moved and keep their numbers; rows of another cart are copied,
// take the next numbers of the target cart and are recalculated there, so
// they carry no prices or conditions of the cart they came from. A cart
// that is read only takes nothing and gives nothing away.
#include <vector>

class TSCPosition;
class TSCPositionGroup;

enum TDragDropStyle { ddsNone, ddsCopy, ddsMove };

class tTreeListViewDropLMR {
 public:
  // The group a drop lands in: a group itself, an article's group.
  static TSCPosition* TargetOf(TSCPosition* pOver);
  // Every dragged position may go into pTarget: it is a group of a cart
  // that can be changed, not inside or equal to a dragged position and not
  // already its parent; a moved position's cart can be changed.
  static bool CanDropOn(const TSCPosition* pTarget, const std::vector<TSCPosition*>& pDragged);
  // Places the dragged positions (after CanDropOn) in selection order and
  // sorts the target's cart. pStyle turns to ddsCopy at the first position
  // of another cart. The positions placed, in order; empty when the drop
  // was refused.
  static std::vector<TSCPosition*> Drop(TSCPosition* pTarget, const std::vector<TSCPosition*>& pDragged,
                                        TDragDropStyle& pStyle);

 private:
  static TSCPosition* CopyInto(TSCPositionGroup* pTarget, const TSCPosition* pPosition);
  static void Recalculate(TSCPosition* pPosition);
};
