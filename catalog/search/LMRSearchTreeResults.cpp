/*
 * Builds grouped tree-node results for two searches: SearchTreeNodes scans the loaded nodes of
 * each tree, while ShowArticleTreeNodes gets node IDs from the database through
 * QueryNodesOfArticle and resolves them to loaded nodes. Both clear the result, open a group at a
 * tree's first hit, append entries with a jump target and a path, then expand and sort. The groups
 * point at trees owned by TLMRTreeData, so a result must not be used after those trees are
 * reloaded.
 */
#include "catalog/search/LMRSearchTreeResults.h"

#include <algorithm>

#include "catalog/grid/LMRGridSQL.h"
#include "catalog/tree/LMRTreeData.h"
#include "foundation/db/DBBackend.h"
#include "foundation/db/SQLTools.h"
#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"

namespace {

QString NameOf(const TMultiLangText& pText, const QString& pLangISO) {
  const TLangText* lText = pText.GetAsLangText(pLangISO);
  return lText ? lText->Text().vValue : QString();
}

const QString kNodeIDPrefix = QStringLiteral("NODEID:");

}  // namespace

int TLMRSearchTreeResult::EntryCount() const {
  int lCount = 0;
  for (const TLMRSearchTreeGroup& lGroup : vGroups) lCount += int(lGroup.Entries.size());
  return lCount;
}

TLMRSearchTreeGroup& TLMRSearchTreeResult::AddTreeTypeGroup(TLMRTreeType* pTreeType,
                                                            const QString& pLangISO) {
  TLMRSearchTreeGroup lGroup;
  lGroup.TreeType = pTreeType;
  lGroup.Text = pTreeType ? NameOf(pTreeType->Name(), pLangISO) : QString();
  // Moved, since entries hold unique pointers and a group cannot be copied. The returned reference
  // lasts only until the next group is added, because vGroups may then reallocate; the searches
  // fill one tree's group before opening another.
  vGroups.push_back(std::move(lGroup));
  return vGroups.back();
}

void TLMRSearchTreeResult::AddJumpInfoNode(TLMRSearchTreeGroup& pGroup,
                                           std::unique_ptr<TLMRTreeNodeItemJumpInfo> pJumpInfo,
                                           const QString& pPath) {
  pGroup.Entries.push_back({std::move(pJumpInfo), pPath});
}

void TLMRSearchTreeResult::ExpandFirstTreeType(const TLMRTreeData* pTreeData) {
  // Index 0 is the first tree in load order, not in sort order, so the expanded group need not be
  // the top one after Sort.
  TLMRTreeType* lFirst = pTreeData ? pTreeData->GetTreeTypeFromIndex(0) : nullptr;
  for (TLMRSearchTreeGroup& lGroup : vGroups)
    if (lFirst && lGroup.TreeType == lFirst) lGroup.Expanded = true;
}

void TLMRSearchTreeResult::Sort() {
  // Entries of equal sort order stay as they were added, since their paths are not compared.
  // Sorting also moves the groups, so a reference taken before may then name another group.
  for (TLMRSearchTreeGroup& lGroup : vGroups)
    std::stable_sort(lGroup.Entries.begin(), lGroup.Entries.end(),
                     [](const TLMRSearchTreeEntry& a, const TLMRSearchTreeEntry& b) {
                       // An entry's first column is empty.
                       return CompareTreeResults(GetTreeListItemSortOrder(a), QString(),
                                                 GetTreeListItemSortOrder(b), QString()) < 0;
                     });
  std::stable_sort(
      vGroups.begin(), vGroups.end(), [](const TLMRSearchTreeGroup& a, const TLMRSearchTreeGroup& b) {
        return CompareTreeResults(GetTreeListItemSortOrder(a), a.Text, GetTreeListItemSortOrder(b), b.Text) <
               0;
      });
}

int GetTreeListItemSortOrder(const TLMRSearchTreeGroup& pGroup) {
  return pGroup.TreeType ? pGroup.TreeType->SortOrder() : 0;
}

int GetTreeListItemSortOrder(const TLMRSearchTreeEntry& pEntry) {
  return pEntry.JumpInfo ? pEntry.JumpInfo->SortOrder() : 0;
}

int CompareTreeResults(int pSortOrder1, const QString& pText1, int pSortOrder2, const QString& pText2) {
  // Text matters only on a tie: 5 with "B" comes before 10 with "A", while two groups of order 5
  // are placed by name.
  if (pSortOrder1 != pSortOrder2) return pSortOrder1 < pSortOrder2 ? -1 : 1;
  return QString::localeAwareCompare(pText1, pText2);
}

QString GetNodePath(const TLMRTreeNodeItem* pNode, const QString& pLangISO) {
  QStringList lParts;
  for (const TLMRTreeNodeItem* lNode = pNode; lNode; lNode = lNode->Parent()) {
    QString lText = lNode->GetText(pLangISO);
    if (lText.isEmpty()) lText = lNode->Key().GetKeyStr();
    lParts.prepend(lText);
  }
  return lParts.join(kLMRTreePathSeparator);
}

QString ShortenPath(const QString& pPath, const std::function<int(const QString&)>& pTextWidth,
                    int pMaxWidth) {
  static constexpr int kOrder[] = {2, 1, 3, 0, 4, 5, 6, 7, 8, 9};
  QStringList lParts = pPath.split(kLMRTreePathSeparator);
  QString lText = pPath;
  // The width is measured before each replacement, so a fitting path returns unchanged. "A > B > C
  // > D" becomes "A > B > [...] > D", then "A > [...] > [...] > D". Positions a short path lacks
  // are skipped, and after the tenth position the text is returned even if it is still too wide.
  for (int lPart : kOrder) {
    if (pTextWidth(lText) <= pMaxWidth) break;
    if (lPart >= lParts.size()) continue;
    lParts[lPart] = kLMRTreePathEllipsis;
    lText = lParts.join(kLMRTreePathSeparator);
  }
  return lText;
}

bool SearchTreeNodes(TLMRTreeData* pTreeData, const QString& pText, const QString& pDataLangISO,
                     const QString& pGUILangISO, TLMRSearchTreeResult& pResult) {
  pResult.Clear();
  if (!pTreeData) return false;
  // With "nodeid: 0012" the first seven characters match in upper case, the rest is trimmed to
  // "0012" and the mask becomes "*0012*". A text search keeps its blanks.
  const bool lByID = pText.left(kNodeIDPrefix.size()).toUpper() == kNodeIDPrefix;
  const QString lKey = lByID ? pText.mid(kNodeIDPrefix.size()).trimmed() : pText;
  const QString lMask = QStringLiteral("*") + lKey + QStringLiteral("*");
  for (int i = 0; i < pTreeData->TreeTypeCount(); ++i) {
    TLMRTreeType* lTree = pTreeData->GetTreeTypeFromIndex(i);
    TLMRSearchTreeGroup* lGroup = nullptr;
    // The linear list leaves out the root, so a root is never a hit here.
    for (TLMRTreeNodeItem* lNode : lTree->NodesLinearList()) {
      if (lByID) {
        if (!TextMatchesMask(lNode->Key().NodeID, lMask)) continue;
      } else {
        const QString lText = lNode->GetText(pDataLangISO);
        if (lText.isEmpty() || !TextMatchesMask(lText, lMask)) continue;
      }
      if (!lGroup) lGroup = &pResult.AddTreeTypeGroup(lTree, pDataLangISO);
      TLMRSearchTreeResult::AddJumpInfoNode(
          *lGroup, std::make_unique<TLMRTreeNodeItemJumpInfo>(lNode, false, QString(), QString()),
          GetNodePath(lNode, pGUILangISO));
    }
  }
  pResult.ExpandFirstTreeType(pTreeData);
  pResult.Sort();
  return true;
}

std::vector<TLMRArticleNodeRow> QueryNodesOfArticle(tDBBackend* pBackend, const TLMRTreeType* pTreeType,
                                                    const QString& pPartNo) {
  std::vector<TLMRArticleNodeRow> lRows;
  if (!pBackend || !pTreeType || pTreeType->ReferenceTable().isEmpty()) return lRows;
  const tDBPhysTableInfo lTable = pBackend->GetPhysTableInfo(pTreeType->ReferenceTable(), 1);
  if (!lTable.IsValid() || !lTable.DBHandler) return lRows;
  tDBHandler* lDB = lTable.DBHandler;
  const QString lName = lDB->QuotedTableName(lTable.TableName);
  if (lName.isEmpty()) return lRows;
  const qint64 lType = pTreeType->Key().TreeType;
  // The release stores the version as a single; bound widened, it matches.
  const double lVersion = double(pTreeType->Key().TreeVersion);
  QString lSQL;
  QVariantList lValues;
  // Tree type 0 has a data page per row. The other types name the node ID ClassificationKey; the
  // alias lets one loop read both, and DataPage stays empty for them. The bound values follow the
  // question marks, whose order differs between the two statements.
  const bool lReference = lType == 0;
  if (lReference) {
    lSQL = QStringLiteral(
               "SELECT NodeID, DataPage FROM %1 WHERE TreeType = ? AND Version = ? AND PartNo = ? "
               "ORDER BY NodeID")
               .arg(lName);
    lValues = {lType, lVersion, pPartNo};
  } else {
    lSQL = QStringLiteral(
               "SELECT ClassificationKey AS NodeID FROM %1 WHERE PartNo = ? AND Type = ? AND "
               "Version = ? ORDER BY ClassificationKey")
               .arg(lName);
    lValues = {pPartNo, lType, lVersion};
  }
  std::unique_ptr<tDBDataset> lDS = lDB->GetForwardDataset(lSQL, dsSQL, lValues);
  if (!lDS) return {};
  for (; !lDS->Eof(); lDS->Next())
    lRows.push_back({lDS->AsString(QStringLiteral("NodeID")).value_or(QString()),
                     lReference ? lDS->AsString(QStringLiteral("DataPage")).value_or(QString()) : QString()});
  // A failure reported after reading drops the rows collected so far, so the caller gets no
  // partial list.
  if (lDS->Failed()) return {};
  return lRows;
}

bool ShowArticleTreeNodes(tDBBackend* pBackend, TLMRTreeData* pTreeData, const TLMRArticleTreeRow& pRow,
                          const QString& pDataLangISO, const QString& pGUILangISO,
                          TLMRSearchTreeResult& pResult) {
  pResult.Clear();
  if (!pTreeData) return false;
  const QString lPartNo = pRow.IsDynamic ? pRow.PartNoBase : pRow.PartNo;
  for (int i = 0; i < pTreeData->TreeTypeCount(); ++i) {
    TLMRTreeType* lTree = pTreeData->GetTreeTypeFromIndex(i);
    TLMRSearchTreeGroup* lGroup = nullptr;
    for (const TLMRArticleNodeRow& lRow : QueryNodesOfArticle(pBackend, lTree, lPartNo)) {
      if (lRow.NodeID.isEmpty()) continue;
      TLMRTreeNodeItem* lNode = lTree->GetTreeNode(lRow.NodeID);
      // Rows may name nodes the loaded tree lacks; those are skipped. So are nodes that carry a
      // link key, whether or not the link was resolved.
      if (!lNode || !lNode->LinkKey().NodeID.isEmpty()) continue;
      if (!lGroup) lGroup = &pResult.AddTreeTypeGroup(lTree, pDataLangISO);
      // An empty MasterNode must not count as a match. The flag gives the entry sort order -1,
      // which brings it to the front in Sort.
      const bool lMaster = !pRow.MasterNode.isEmpty() &&
                           lNode->Key().NodeID.compare(pRow.MasterNode, Qt::CaseInsensitive) == 0;
      TLMRSearchTreeResult::AddJumpInfoNode(
          *lGroup, std::make_unique<TLMRTreeNodeItemJumpInfo>(lNode, lMaster, lRow.DataPage, lPartNo),
          GetNodePath(lNode, pGUILangISO));
    }
    // Counted after the skips above, so the default node goes only when another entry remains:
    // default plus X leaves X, default alone stays.
    if (lGroup && lGroup->Entries.size() > 1) {
      auto lDefault = std::find_if(lGroup->Entries.begin(), lGroup->Entries.end(), [](const auto& e) {
        return e.JumpInfo->Node()->Key().NodeID == kLMRDefaultMasterNode;
      });
      if (lDefault != lGroup->Entries.end()) lGroup->Entries.erase(lDefault);
    }
  }
  pResult.ExpandFirstTreeType(pTreeData);
  pResult.Sort();
  return true;
}
