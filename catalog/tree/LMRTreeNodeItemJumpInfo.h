#pragma once
// Where a jump from a search result leads: the node, whether it is the
// result's master node, and the data-area tab and article to bring forward
// after the jump. Results are listed by SortOrder.
#include <QString>

class TLMRTreeNodeItem;

class TLMRTreeNodeItemJumpInfo {
 public:
  // No node, not the master node, empty texts.
  TLMRTreeNodeItemJumpInfo() = default;
  TLMRTreeNodeItemJumpInfo(TLMRTreeNodeItem* oNode, bool bIsMasterNode, const QString& strTabToActivate,
                           const QString& strPartNoToActivate);

  TLMRTreeNodeItem* Node() const { return vNode; }
  bool IsMasterNode() const { return vIsMasterNode; }
  const QString& TabToActivate() const { return vTabToActivate; }
  const QString& PartNoToActivate() const { return vPartNoToActivate; }
  // -1 for the master node, otherwise the node's Sort; 0 without a node.
  qint32 SortOrder() const;

 private:
  TLMRTreeNodeItem* vNode = nullptr;  // not owned
  bool vIsMasterNode = false;
  QString vTabToActivate;
  QString vPartNoToActivate;
};
