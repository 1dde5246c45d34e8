#pragma once
// Bookmarks are listed by the key texts of their nodes, compared without
// regard to letter case: by tree type, version and node id, not by name.
#include <QString>

#include "catalog/bookmarks/BookmarkItem.h"

class TBookmarkItemComparer {
 public:
  // Below, equal to or above 0 as pLeft sorts before, with or after pRight.
  static int Compare(const QString& pLeftKey, const QString& pRightKey) {
    return pLeftKey.toUpper().compare(pRightKey.toUpper(), Qt::CaseSensitive);
  }
  static int Compare(const TBookmarkItem& pLeft, const TBookmarkItem& pRight) {
    return Compare(pLeft.TreeKey(), pRight.TreeKey());
  }
  // As a strict order for sorting.
  bool operator()(const TBookmarkItem* pLeft, const TBookmarkItem* pRight) const {
    return Compare(*pLeft, *pRight) < 0;
  }
};
