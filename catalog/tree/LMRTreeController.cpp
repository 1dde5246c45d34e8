/*
 * Keeps one current node for a window and pushes it to the registered containers. A choice made in
 * a container comes back through its handler to SetCurrentNode, which stores the node, refills the
 * containers on a change of tree, shows the node in each and queues OnNodeChanged. These steps
 * share vCurrentNode and vFilling, so a selection raised during a fill meets them half done.
 */
#include "catalog/tree/LMRTreeController.h"

#include <exception>

#include "catalog/tree/LMRTreeData.h"
#include "foundation/log/LogInfo.h"

TLMRTreeDataController::TLMRTreeDataController(TLMRTreeData* pTreeData, QObject* pParent)
    : QObject(pParent), vTreeData(pTreeData) {}

TLMRTreeDataController::~TLMRTreeDataController() = default;

TLMRTreeKey TLMRTreeDataController::CustomerArticlesTreeKey() {
  return TLMRTreeKey::Create(0, 2.0f, QStringLiteral("0001000000"));
}

bool TLMRTreeDataController::AddTreeContainer(TLMRTreeContainer* pTreeContainer) {
  if (!pTreeContainer) return false;
  try {
    vTreeContainers.push_back(pTreeContainer);
    if (pTreeContainer->OffersTreeTypes()) {
      pTreeContainer->ClearTreeTypes();
      for (int i = 0; vTreeData && i < vTreeData->TreeTypeCount(); ++i)
        pTreeContainer->AddTreeType(vTreeData->GetTreeTypeFromIndex(i));
    }
    // The handlers capture this, so a container must not call them once the controller is gone.
    // Choosing a tree type selects its root.
    pTreeContainer->SetTreeSelectionHandlers(
        [this](TLMRTreeNodeItem* pNode) { SetCurrentNode(pNode); },
        [this](TLMRTreeType* pTreeType) { SetCurrentNode(pTreeType ? pTreeType->RootNode() : nullptr); });
    return true;
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Tree controller ERROR: ") + QString::fromLocal8Bit(e.what()));
    return false;
  }
}

bool TLMRTreeDataController::FillTreeContainers() {
  bool lResult = true;
  for (TLMRTreeContainer* lContainer : vTreeContainers) {
    lResult = FillTreeContainer(lContainer);
    if (!lResult) break;
  }
  return lResult;
}

bool TLMRTreeDataController::FillTreeContainer(TLMRTreeContainer* pContainer) {
  // A container may report a selection while it is being filled, which can lead back here through
  // SetCurrentNode; the guard refuses that nested fill.
  if (vFilling) return false;
  vFilling = true;
  bool lResult = false;
  try {
    if (EnsureCurrentNode())
      lResult = pContainer->FillTreeContainer(vCurrentNode->TreeType()->RootNode(), vCurrentNode);
  } catch (const std::exception& e) {
    TLogInfo::AddLog(QStringLiteral("Tree controller ERROR: ") + QString::fromLocal8Bit(e.what()));
    lResult = false;
  }
  vFilling = false;
  return lResult;
}

bool TLMRTreeDataController::EnsureCurrentNode() {
  if (vCurrentNode && vCurrentNode->TreeType()) return true;
  if (vTreeData && vTreeData->TreeTypeCount() > 0)
    vCurrentNode = vTreeData->GetTreeTypeFromIndex(0)->RootNode();
  // Raised even when no tree is loaded and the node stays null.
  RaiseNodeChanged();
  return vCurrentNode && vCurrentNode->TreeType();
}

void TLMRTreeDataController::SetCurrentNode(TLMRTreeNodeItem* pNode) {
  if (pNode) {
    // A link resolved inside the tree leads to its target (one step only).
    if (pNode->Link()) pNode = pNode->Link();
    const bool lTreeChanged = !vCurrentNode || vCurrentNode->TreeType() != pNode->TreeType();
    vCurrentNode = pNode;
    if (lTreeChanged) {
      FillTreeContainers();
      // A container can select another node during the fill; the node asked for is set again so
      // that it wins.
      vCurrentNode = pNode;
    }
    for (TLMRTreeContainer* lContainer : vTreeContainers) lContainer->ShowTreeNode(pNode);
  }
  RaiseNodeChanged();
}

void TLMRTreeDataController::RaiseNodeChanged() {
  QMetaObject::invokeMethod(
      this, [this] { emit OnNodeChanged(this); }, Qt::QueuedConnection);
}

TLMRTreeNodeItem* TLMRTreeDataController::FindNode(const TLMRTreeKey& pKey) const {
  if (!vTreeData) return nullptr;
  const TLMRTreeType* lTree = vTreeData->GetTreeType(pKey.TreeType, pKey.TreeVersion);
  return lTree ? lTree->FindNode(pKey) : nullptr;
}
