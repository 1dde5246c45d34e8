/*
 * Keeps a jump target as given and derives its list position from it.
 */
#include "catalog/tree/LMRTreeNodeItemJumpInfo.h"

#include "catalog/tree/LMRTreeData.h"

TLMRTreeNodeItemJumpInfo::TLMRTreeNodeItemJumpInfo(TLMRTreeNodeItem* oNode, bool bIsMasterNode,
                                                   const QString& strTabToActivate,
                                                   const QString& strPartNoToActivate)
    : vNode(oNode),
      vIsMasterNode(bIsMasterNode),
      vTabToActivate(strTabToActivate),
      vPartNoToActivate(strPartNoToActivate) {}

qint32 TLMRTreeNodeItemJumpInfo::SortOrder() const {
  // Tested first, so a master entry gives -1 even without a node.
  if (vIsMasterNode) return -1;
  return vNode ? vNode->Sort() : 0;
}
