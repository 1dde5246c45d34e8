/*
 * Carries selected positions through a drag and places them in the group under the mouse. Hovering
 * and dropping share TargetOf and CanDropOn, so a drop is accepted by the same test that the drag
 * feedback used.
 */
#include "carts/ui/TreeListViewDragDropLMR.h"

#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"

namespace {

const TSCPositionsMimeData* Dragged(const QMimeData* pSource) {
  return qobject_cast<const TSCPositionsMimeData*>(pSource);
}

}  // namespace

QMimeData* tTreeListViewDragDropControllerMultiSel::StartDrag() {
  if (!vParent) return nullptr;
  std::vector<TSCPosition*> lPositions = vParent->GetSelectedPositions();
  return lPositions.empty() ? nullptr : new TSCPositionsMimeData(std::move(lPositions));
}

// Over the empty area the root node's position is the target; without a tree list there is none.
TSCPosition* tTreeListViewDragDropControllerMultiSel::TargetOf(TSCTreeNode* pOver) const {
  if (pOver) return tTreeListViewDropLMR::TargetOf(pOver->vData);
  TSCPositionTreeList* lList = vParent ? vParent->TreeList() : nullptr;
  return lList ? lList->PositionModel()->Root()->vData : nullptr;
}

bool tTreeListViewDragDropControllerMultiSel::CanDropOn(TSCPosition* pTarget, const QMimeData* pSource) {
  const TSCPositionsMimeData* lDragged = Dragged(pSource);
  return lDragged && tTreeListViewDropLMR::CanDropOn(pTarget, lDragged->Positions());
}

bool tTreeListViewDragDropControllerMultiSel::DragOver(const QMimeData* pSource, TSCTreeNode* pOver) {
  return CanDropOn(TargetOf(pOver), pSource);
}

bool tTreeListViewDragDropControllerMultiSel::DragDrop(const QMimeData* pSource, TSCTreeNode* pOver) {
  TSCPosition* lTarget = TargetOf(pOver);
  // CanDropOn must accept nothing but our own drag data, also when overridden, because the cast
  // result is used unchecked below.
  if (!CanDropOn(lTarget, pSource)) return false;
  TDragDropStyle lStyle = ddsMove;
  const std::vector<TSCPosition*> lPlaced =
      tTreeListViewDropLMR::Drop(lTarget, Dragged(pSource)->Positions(), lStyle);
  if (lPlaced.empty()) return false;
  tTreeListViewDataController* lData = vParent->DataController();
  if (lData && lData->SCData()) {
    // The tree is reloaded first so that the placed positions have nodes when the last of them
    // gets the focus.
    lData->ReloadPositionTree();
    vParent->AggregationChanged();
    vParent->SetFocusTo(lPlaced.back());
  }
  return true;
}
