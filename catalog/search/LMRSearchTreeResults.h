#pragma once
// The tree nodes a search shows: the nodes of every product tree whose text
// (or, after "nodeid:", whose ID) holds the search text, and the nodes that
// list one article. The result is a list of groups, one per tree type, each
// with entries that carry where a click jumps to and the node's path; the
// result frame (catalog/ui) shows it.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "catalog/tree/LMRTreeNodeItemJumpInfo.h"

class tDBBackend;
class TLMRTreeData;
class TLMRTreeNodeItem;
class TLMRTreeType;

struct TLMRSearchTreeEntry {
  std::unique_ptr<TLMRTreeNodeItemJumpInfo> JumpInfo;
  QString Path;
};

struct TLMRSearchTreeGroup {
  TLMRTreeType* TreeType = nullptr;  // not owned
  QString Text;
  std::vector<TLMRSearchTreeEntry> Entries;
  bool Expanded = false;
};

class TLMRSearchTreeResult {
 public:
  void Clear() { vGroups.clear(); }
  const std::vector<TLMRSearchTreeGroup>& Groups() const { return vGroups; }
  std::vector<TLMRSearchTreeGroup>& Groups() { return vGroups; }
  int EntryCount() const;

  // A top-level group named by the tree type in the language.
  TLMRSearchTreeGroup& AddTreeTypeGroup(TLMRTreeType* pTreeType, const QString& pLangISO);
  static void AddJumpInfoNode(TLMRSearchTreeGroup& pGroup,
                              std::unique_ptr<TLMRTreeNodeItemJumpInfo> pJumpInfo, const QString& pPath);
  // Expands the first tree type's group, when it has one.
  void ExpandFirstTreeType(const TLMRTreeData* pTreeData);
  // Groups and, inside each, entries by CompareTreeResults.
  void Sort();

 private:
  std::vector<TLMRSearchTreeGroup> vGroups;
};

// The sort order of a group (its tree type's) and of an entry (-1 for a
// master node, else the node's own).
int GetTreeListItemSortOrder(const TLMRSearchTreeGroup& pGroup);
int GetTreeListItemSortOrder(const TLMRSearchTreeEntry& pEntry);
// Below 0 when the first comes first: by sort order, then by text with the
// locale's comparison.
int CompareTreeResults(int pSortOrder1, const QString& pText1, int pSortOrder2, const QString& pText2);

inline const QString kLMRTreePathSeparator = QStringLiteral(" > ");
inline const QString kLMRTreePathEllipsis = QStringLiteral("[...]");

// Root to node, each node by its text in the language (its key text when it
// has none), joined by " > ".
QString GetNodePath(const TLMRTreeNodeItem* pNode, const QString& pLangISO);
// Replaces parts of the path by "[...]", the 3rd, 2nd, 4th, 1st, then the
// 5th to 10th, until its width is at most pMaxWidth.
QString ShortenPath(const QString& pPath, const std::function<int(const QString&)>& pTextWidth,
                    int pMaxWidth);

// The nodes of every tree whose text in pDataLangISO holds pText; "NODEID:"
// in front (any case) searches the node IDs for the rest. Paths in
// pGUILangISO.
bool SearchTreeNodes(TLMRTreeData* pTreeData, const QString& pText, const QString& pDataLangISO,
                     const QString& pGUILangISO, TLMRSearchTreeResult& pResult);

// The focused row of an article grid: a configured article (IsDynamic) is
// looked up by its base number.
struct TLMRArticleTreeRow {
  QString PartNo;
  QString MasterNode;
  QString PartNoBase;
  bool IsDynamic = false;
};

struct TLMRArticleNodeRow {
  QString NodeID;
  QString DataPage;
};

// The nodes of the tree type that list the article, from its reference
// table; none when the table is missing or the query fails.
std::vector<TLMRArticleNodeRow> QueryNodesOfArticle(tDBBackend* pBackend, const TLMRTreeType* pTreeType,
                                                    const QString& pPartNo);
// The nodes of every tree that list the row's article; the master node
// first in its group, and the catalogue's default node dropped when the
// group has others.
bool ShowArticleTreeNodes(tDBBackend* pBackend, TLMRTreeData* pTreeData, const TLMRArticleTreeRow& pRow,
                          const QString& pDataLangISO, const QString& pGUILangISO,
                          TLMRSearchTreeResult& pResult);
