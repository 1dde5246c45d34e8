#pragma once
// One bookmark: a node of the loaded trees under a name of the user's.
#include <QString>

class TLMRTreeNodeItem;

class TBookmarkItem {
 public:
  explicit TBookmarkItem(TLMRTreeNodeItem* pTreeNodeItem) : vTreeItem(pTreeNodeItem) {}
  TBookmarkItem(TLMRTreeNodeItem* pTreeNodeItem, const QString& pBookmarkName)
      : vTreeItem(pTreeNodeItem), vBookmarkName(pBookmarkName) {}

  TLMRTreeNodeItem* TreeItem() const { return vTreeItem; }
  const QString& BookmarkName() const { return vBookmarkName; }
  void SetBookmarkName(const QString& pValue) { vBookmarkName = pValue; }
  // The key text of the node; empty without one.
  QString TreeKey() const;

 private:
  TLMRTreeNodeItem* vTreeItem;  // not owned
  QString vBookmarkName;
};
