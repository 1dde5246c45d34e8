/*
 * Holds the loaded product trees: each TLMRTreeType owns its nodes in a flat list, finds them
 * through key and parent indexes, and links them into a hierarchy of plain pointers. Loading runs
 * StartLoadData, AddTreeType, then AddNode for nodes from CreateTreeNode, and ends with
 * DataLoaded, which calls BuildTree on the trees. The depth-first node list behind the text search
 * is a cache, built on demand and emptied when nodes are added or the tree is rebuilt.
 */
#include "catalog/tree/LMRTreeData.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "foundation/log/LogInfo.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// Upper case makes lookups by key ignore letter case. The parent index uses the key text without
// this step.
QString IndexKey(const TLMRTreeKey& pKey) { return pKey.GetKeyStr().toUpper(); }

// Sibling order: Sort, then the node id (letter case only breaks ties), so
// that siblings of equal Sort keep a fixed order.
bool SortsBefore(const TLMRTreeNodeItem* a, const TLMRTreeNodeItem* b) {
  if (a->Sort() != b->Sort()) return a->Sort() < b->Sort();
  const int lCompare = a->Key().NodeID.compare(b->Key().NodeID, Qt::CaseInsensitive);
  if (lCompare != 0) return lCompare < 0;
  return a->Key().NodeID < b->Key().NodeID;
}

}  // namespace

// ---------------------------------------------------------------- node

TLMRTreeNodeItem::TLMRTreeNodeItem(const TLMRTreeKey& pKey) : vKey(pKey) {}

QString TLMRTreeNodeItem::GetText(const QString& pLangISO) const {
  const TLangText* lText = vText.GetAsLangText(pLangISO);
  return lText ? lText->Text().vValue : QString();
}

QString TLMRTreeNodeItem::SortStr() const { return QString::asprintf("%.8d", int(vSort)); }

bool TLMRTreeNodeItem::AddItem(TLMRTreeNodeItem* pItem) {
  if (!pItem) return false;
  // upper_bound puts a new item after those that compare equal and keeps vItems sorted. The items
  // are not owned here; the tree type owns them.
  vItems.insert(std::upper_bound(vItems.begin(), vItems.end(), pItem, SortsBefore), pItem);
  pItem->vParent = this;
  return true;
}

TLMRTreeNodeItem* TLMRTreeNodeItem::GetItem(int pIndex) const {
  return pIndex >= 0 && pIndex < ItemCount() ? vItems[size_t(pIndex)] : nullptr;
}

// ---------------------------------------------------------------- product centre

bool TLMRProductCenter::LoadImage(const QString& pPath) {
  const QFileInfo lInfo(pPath);
  // A relative path would depend on the current directory, so it is refused. On any failure the
  // image held before stays.
  if (pPath.isEmpty() || !lInfo.isAbsolute() || !lInfo.isFile()) return false;
  QFile lFile(pPath);
  if (!lFile.open(QIODevice::ReadOnly)) return false;
  vImage = lFile.readAll();
  return true;
}

bool TLMRProductCenter::LoadImage(const QByteArray& pImage) {
  vImage = pImage;
  return true;
}

// ---------------------------------------------------------------- tree type

TLMRTreeType::TLMRTreeType(const TLMRTreeKey& pKey, qint32 pSortOrder, TLMRTreeFlags pFlags)
    : vKey(pKey), vSortOrder(pSortOrder), vFlags(pFlags) {}

TLMRTreeType::~TLMRTreeType() = default;

void TLMRTreeType::SetReferences(const QString& pTable, const QString& pKeyToTree, const QString& pKeyToArticle,
                                 const QString& pJoinToFilter) {
  vReferenceTable = pTable;
  vReferenceKeyToTree = pKeyToTree;
  vReferenceKeyToArticle = pKeyToArticle;
  vReferenceJoinToFilter = pJoinToFilter;
}

TLMRTreeKey TLMRTreeType::KeyOf(const QString& pNodeID) const {
  return TLMRTreeKey::Create(vKey.TreeType, vKey.TreeVersion, pNodeID);
}

bool TLMRTreeType::AddNode(std::unique_ptr<TLMRTreeNodeItem> pNode) {
  if (!pNode) return false;
  TLMRTreeNodeItem* lNode = pNode.get();
  lNode->vTreeType = this;
  const QString lKey = IndexKey(lNode->Key());
  // The first node of a key keeps the index entry. A duplicate is still owned and listed under its
  // parent, so it can appear in the tree, but lookups by key find the first.
  if (vKeyIndex.contains(lKey)) {
    TLogInfo::AddLog(QStringLiteral("Tree node key not unique: ") + lNode->Key().GetKeyStr() +
                     QStringLiteral(" (node id ") + lNode->Key().NodeID + QLatin1Char(')'));
  } else {
    vKeyIndex.insert(lKey, lNode);
  }
  // Filed by parent key alone, so a child may be added before its parent.
  vParentIndex[lNode->ParentKey().GetKeyStr()].push_back(lNode);
  vNodes.push_back(std::move(pNode));
  vLinearList.clear();
  return true;
}

TLMRTreeNodeItem* TLMRTreeType::GetNodeFromIndex(int pIndex) const {
  return pIndex >= 0 && pIndex < NodeCount() ? vNodes[size_t(pIndex)].get() : nullptr;
}

bool TLMRTreeType::AddProductCenter(std::unique_ptr<TLMRProductCenter> pProdCenter) {
  if (!pProdCenter) return false;
  const QString lKey = IndexKey(pProdCenter->Key());
  if (vProductCenterIndex.contains(lKey)) return false;
  vProductCenterIndex.insert(lKey, pProdCenter.get());
  vProductCenters.push_back(std::move(pProdCenter));
  return true;
}

bool TLMRTreeType::BuildTree() {
  vRootNode = nullptr;
  vLinearList.clear();
  // Clearing the old links lets BuildTree run again after more nodes were added; a parent left
  // from the last run would make AttachSubtree skip the node.
  for (const auto& lNode : vNodes) {
    lNode->vParent = nullptr;
    lNode->vLink = nullptr;
    lNode->vItems.clear();
  }

  // The root is the node whose parent key is the tree's own key.
  const auto lRoots = vParentIndex.constFind(vKey.GetKeyStr());
  if (lRoots == vParentIndex.constEnd() || lRoots->empty()) {
    TLogInfo::AddLog(QStringLiteral("Tree without root: ") + vKey.GetKeyStr());
    return false;
  }
  // Of several candidates the first by SortsBefore wins. The others stay detached: they can be
  // found by key but are missing from the linear list.
  vRootNode = *std::min_element(lRoots->begin(), lRoots->end(), SortsBefore);
  if (lRoots->size() > 1)
    TLogInfo::AddLog(QStringLiteral("Tree with more than one root: ") + vKey.GetKeyStr() +
                     QStringLiteral(", root ") + vRootNode->Key().NodeID);
  AttachSubtree(vRootNode);
  return true;
}

void TLMRTreeType::AttachSubtree(TLMRTreeNodeItem* pNode) {
  // Depth first without recursion: data may nest deeply. A node is attached
  // once, so a node listed as its own ancestor cannot loop.
  std::vector<TLMRTreeNodeItem*> lPending{pNode};
  while (!lPending.empty()) {
    TLMRTreeNodeItem* lNode = lPending.back();
    lPending.pop_back();
    // Looked up in this tree's index only, so a link to a node of another tree stays null.
    if (!lNode->vLinkKey.NodeID.isEmpty()) lNode->vLink = vKeyIndex.value(IndexKey(lNode->vLinkKey));

    const auto lFound = vParentIndex.constFind(lNode->Key().GetKeyStr());
    if (lFound == vParentIndex.constEnd()) continue;
    // A copy is sorted, so the index keeps load order. Sorting puts equal sort orders next to each
    // other, which the comparison with lPrevious relies on.
    std::vector<TLMRTreeNodeItem*> lChildren = *lFound;
    std::stable_sort(lChildren.begin(), lChildren.end(), SortsBefore);
    const TLMRTreeNodeItem* lPrevious = nullptr;
    for (TLMRTreeNodeItem* lChild : lChildren) {
      // A set vParent marks a node as attached; the root has none and needs its own test. Two
      // nodes of the same key both find the same children, and the one visited first takes them.
      if (lChild == vRootNode || lChild->vParent) {
        TLogInfo::AddLog(QStringLiteral("Tree node attached once only: ") + lChild->Key().GetKeyStr());
        continue;
      }
      if (lPrevious && lPrevious->Sort() == lChild->Sort())
        TLogInfo::AddLog(QStringLiteral("Tree nodes of equal sort order ") + lChild->SortStr() +
                         QStringLiteral(": ") + lPrevious->Key().GetKeyStr() + QStringLiteral(", ") +
                         lChild->Key().GetKeyStr());
      lNode->AddItem(lChild);
      lPrevious = lChild;
    }
    // The first child next, so that a node claimed twice goes to the first.
    for (int i = lNode->ItemCount() - 1; i >= 0; --i) lPending.push_back(lNode->GetItem(i));
  }
}

bool TLMRTreeType::BuildNodesLinearList() {
  vLinearList.clear();
  if (!vRootNode) return true;
  std::vector<TLMRTreeNodeItem*> lPending;
  // Pushed in reverse, as the stack hands out the last first: a root with A, which has A1, and B
  // gives A, A1, B. The root itself is not listed.
  for (int i = vRootNode->ItemCount() - 1; i >= 0; --i) lPending.push_back(vRootNode->GetItem(i));
  while (!lPending.empty()) {
    TLMRTreeNodeItem* lNode = lPending.back();
    lPending.pop_back();
    vLinearList.push_back(lNode);
    for (int i = lNode->ItemCount() - 1; i >= 0; --i) lPending.push_back(lNode->GetItem(i));
  }
  return true;
}

const std::vector<TLMRTreeNodeItem*>& TLMRTreeType::NodesLinearList() {
  // An empty list counts as not built yet, so a tree with no nodes below its root is walked again
  // at each call. The contents change with AddNode and BuildTree, so do not keep iterators across
  // them.
  if (vLinearList.empty()) BuildNodesLinearList();
  return vLinearList;
}

TLMRTreeNodeItem* TLMRTreeType::FindNode(const TLMRTreeKey& pKey) const {
  return vKeyIndex.value(IndexKey(pKey));
}

TLMRTreeNodeItem* TLMRTreeType::GetTreeNode(const QString& pNodeID) const { return FindNode(KeyOf(pNodeID)); }

TLMRProductCenter* TLMRTreeType::GetProductCenter(const QString& pNodeID) const {
  return vProductCenterIndex.value(IndexKey(KeyOf(pNodeID)));
}

TLMRTreeNodeItem* TLMRTreeType::FindNode(const QString& pLangISO, const TLMRTreeNodeItem* pStartNodeExclude,
                                         const QString& pKey) {
  const std::vector<TLMRTreeNodeItem*>& lList = NodesLinearList();
  const auto lStartIt = std::find(lList.begin(), lList.end(), pStartNodeExclude);
  // With the start node at index 3 of 10, the first pass tests 4 to 9 for texts that begin with
  // pKey and the second 0 to 2 for texts that contain it; the start node itself is never returned.
  // A start node not in the list gives -1: the first pass then covers the whole list and the
  // second nothing.
  const qsizetype lStart = lStartIt == lList.end() ? -1 : qsizetype(lStartIt - lList.begin());
  const QString lBegins = pKey + QLatin1Char('*');
  for (qsizetype i = lStart + 1; i < qsizetype(lList.size()); ++i)
    if (TextMatchesMask(lList[size_t(i)]->GetText(pLangISO), lBegins)) return lList[size_t(i)];
  const QString lContains = QLatin1Char('*') + pKey + QLatin1Char('*');
  for (qsizetype i = 0; i < lStart; ++i)
    if (TextMatchesMask(lList[size_t(i)]->GetText(pLangISO), lContains)) return lList[size_t(i)];
  return nullptr;
}

// ---------------------------------------------------------------- store

TLMRTreeData::TLMRTreeData() = default;

TLMRTreeData::~TLMRTreeData() = default;

// Destroys the trees with their nodes, so node pointers held elsewhere must be dropped first. The
// languages stay.
void TLMRTreeData::StartLoadData() { vTreeTypes.clear(); }

TLMRTreeType* TLMRTreeData::AddTreeType(qint32 pTreeType, float pTreeVersion, qint32 pSortOrder,
                                        TLMRTreeFlags pFlags, const QString& pDataTablePrefix,
                                        const QString& pReferenceTable, const QString& pReferenceKeyToTree,
                                        const QString& pReferenceKeyToArticle,
                                        const QString& pReferenceJoinToFilter) {
  // A known type and version is reused: its sort order and references are replaced, while the
  // flags and the table prefix keep their first values.
  TLMRTreeType* lTree = GetTreeType(pTreeType, pTreeVersion);
  if (!lTree) {
    vTreeTypes.push_back(std::make_unique<TLMRTreeType>(TLMRTreeKey::Create(pTreeType, pTreeVersion, QString()),
                                                        pSortOrder, pFlags));
    lTree = vTreeTypes.back().get();
    lTree->SetDataTablePrefix(pDataTablePrefix);
  }
  lTree->SetSortOrder(pSortOrder);
  lTree->SetReferences(pReferenceTable, pReferenceKeyToTree, pReferenceKeyToArticle, pReferenceJoinToFilter);
  return lTree;
}

std::unique_ptr<TLMRTreeNodeItem> TLMRTreeData::CreateTreeNode(qint32 pTreeType, float pTreeVersion,
                                                               const QString& pNodeID, qint32 pSortOrder,
                                                               const QString& pParentID, qint32 pLinkTreeType,
                                                               float pLinkVersion, const QString& pLinkNodeID,
                                                               qint32 pTecID) {
  auto lNode = std::make_unique<TLMRTreeNodeItem>(TLMRTreeKey::Create(pTreeType, pTreeVersion, pNodeID));
  lNode->SetSort(pSortOrder);
  // The parent is taken from the same tree as the node; only a link may name another tree.
  lNode->SetParentKey(TLMRTreeKey::Create(pTreeType, pTreeVersion, pParentID));
  lNode->SetLinkKey(TLMRTreeKey::Create(pLinkTreeType, pLinkVersion, pLinkNodeID));
  lNode->SetTecID(pTecID);
  return lNode;
}

std::unique_ptr<TLMRProductCenter> TLMRTreeData::CreateProductCenter(qint32 pTreeType, float pTreeVersion,
                                                                     const QString& pNodeID,
                                                                     const QString& pImgPath) {
  auto lCenter = std::make_unique<TLMRProductCenter>(TLMRTreeKey::Create(pTreeType, pTreeVersion, pNodeID));
  lCenter->LoadImage(pImgPath);
  return lCenter;
}

bool TLMRTreeData::AddTreeLanguage(const QString& pLangISO) {
  if (TreeLanguageExists(pLangISO)) return true;
  vLanguages.append(pLangISO.toUpper());
  return true;
}

bool TLMRTreeData::TreeLanguageExists(const QString& pLangISO) const {
  return vLanguages.contains(pLangISO.toUpper());
}

QString TLMRTreeData::GetTreeLanguage(int pIndex) const { return vLanguages.value(pIndex); }

TLMRTreeType* TLMRTreeData::GetTreeType(qint32 pTreeType, float pVersion) const {
  // The version is compared exactly as a float, so pass the value the tree was added with.
  for (const auto& lTree : vTreeTypes)
    if (lTree->Key().TreeType == pTreeType && lTree->Key().TreeVersion == pVersion) return lTree.get();
  return nullptr;
}

TLMRTreeType* TLMRTreeData::GetTreeTypeFromIndex(int pIndex) const {
  return pIndex >= 0 && pIndex < TreeTypeCount() ? vTreeTypes[size_t(pIndex)].get() : nullptr;
}

bool TLMRTreeData::DataLoaded() {
  // The first tree that cannot be built ends the loop, and this call leaves the trees after it
  // unbuilt. Without trees the result is true.
  for (const auto& lTree : vTreeTypes)
    if (!lTree->BuildTree()) return false;
  return true;
}
