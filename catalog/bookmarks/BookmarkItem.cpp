/*
 * Reads the key text from the node at each call.
 */
#include "catalog/bookmarks/BookmarkItem.h"

#include "catalog/tree/LMRTreeData.h"

QString TBookmarkItem::TreeKey() const { return vTreeItem ? vTreeItem->Key().GetKeyStr() : QString(); }
