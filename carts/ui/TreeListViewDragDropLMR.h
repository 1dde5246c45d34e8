#pragma once
// Dragging rows of a cart's tree list: the selected positions travel in
// drag data of our own (TSCPositionsMimeData, only inside this process);
// within a cart they are moved, from another cart's list they are copied
// (TreeListViewDropLMR.h). Drag data of any other kind, such as the single
// row of the cart preview, is refused.
#include "carts/TreeListViewDropLMR.h"
#include "carts/ui/TreeListViewController.h"

class tTreeListViewDragDropControllerMultiSel : public tTreeListViewDragDropController {
 public:
  QMimeData* StartDrag() override;
  bool DragOver(const QMimeData* pSource, TSCTreeNode* pOver) override;
  bool DragDrop(const QMimeData* pSource, TSCTreeNode* pOver) override;
  virtual bool CanDropOn(TSCPosition* pTarget, const QMimeData* pSource);

 protected:
  // The group a drop over pOver lands in (none over: the cart's root).
  TSCPosition* TargetOf(TSCTreeNode* pOver) const;
};

class tTreeListViewDragDropControllerLMR : public tTreeListViewDragDropControllerMultiSel {};
