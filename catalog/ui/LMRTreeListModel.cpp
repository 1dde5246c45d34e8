/*
 * Keeps a subtree as one flat vector and serves it to Qt views as a tree. Each entry stores its
 * parent's position, its row and its children's positions, and a model index carries the entry's
 * position as its internal id, so index, parent and data are plain lookups. Rebuild and
 * ShowSingleEntry replace all entries within a model reset. The node pointers are not owned, so
 * the list has to be refilled before its nodes are freed.
 */
#include "catalog/ui/LMRTreeListModel.h"

#include "catalog/tree/LMRTreeData.h"

TLMRTreeListModel::TLMRTreeListModel(QObject* pParent) : QAbstractItemModel(pParent) {}

TLMRTreeListModel::~TLMRTreeListModel() = default;

void TLMRTreeListModel::Rebuild(TLMRTreeNodeItem* pNode, const QString& pLangISO) {
  beginResetModel();
  vEntries.clear();
  vTop.clear();
  if (pNode) AddChildren(pNode, -1, pLangISO);
  endResetModel();
}

// An entry is stored before its children, which gives the pre-order. Parents are passed by
// position because push_back may move the vector's elements and leave a reference dangling.
void TLMRTreeListModel::AddChildren(TLMRTreeNodeItem* pNode, int pParent, const QString& pLangISO) {
  for (int i = 0; i < pNode->ItemCount(); ++i) {
    TLMRTreeNodeItem* lChild = pNode->GetItem(i);
    const QString lText = lChild ? lChild->GetText(pLangISO) : QString();
    if (lText.isEmpty()) continue;
    const int lEntry = int(vEntries.size());
    // Rows count only the entries kept: of three children whose second has no text, the third gets
    // row 1, not 2. A gap would break the match between rows and the children list.
    const int lRow = int(ChildrenOf(pParent).size());
    vEntries.push_back({lChild, lText, pParent, lRow, {}});
    (pParent < 0 ? vTop : vEntries[size_t(pParent)].Children).push_back(lEntry);
    AddChildren(lChild, lEntry, pLangISO);
  }
}

void TLMRTreeListModel::ShowSingleEntry(const QString& pText, TLMRTreeNodeItem* pNode) {
  beginResetModel();
  vEntries.clear();
  vTop.clear();
  vEntries.push_back({pNode, pText, -1, 0, {}});
  vTop.push_back(0);
  endResetModel();
}

void TLMRTreeListModel::SetNodeImages(const std::vector<QPixmap>& pImages) {
  vImages = pImages;
  if (!vEntries.empty()) emit dataChanged(IndexOfEntry(0), IndexOfEntry(int(vEntries.size()) - 1));
}

TLMRTreeNodeItem* TLMRTreeListModel::NodeAt(const QModelIndex& pIndex) const {
  const int lEntry = EntryOf(pIndex);
  return lEntry < 0 ? nullptr : vEntries[size_t(lEntry)].Node;
}

// The -1 of a top-level entry gives an invalid index here, which is just what parent must return
// for it.
QModelIndex TLMRTreeListModel::IndexOfEntry(int pEntry) const {
  if (pEntry < 0 || size_t(pEntry) >= vEntries.size()) return {};
  return createIndex(vEntries[size_t(pEntry)].Row, 0, quintptr(pEntry));
}

// Indexes of another model are refused, and so is one kept from before a refill whose number now
// lies past the end.
int TLMRTreeListModel::EntryOf(const QModelIndex& pIndex) const {
  if (!pIndex.isValid() || pIndex.model() != this) return -1;
  const int lEntry = int(pIndex.internalId());
  return size_t(lEntry) < vEntries.size() ? lEntry : -1;
}

QModelIndex TLMRTreeListModel::index(int pRow, int pColumn, const QModelIndex& pParent) const {
  if (pColumn != 0 || pRow < 0) return {};
  const int lParent = pParent.isValid() ? EntryOf(pParent) : -1;
  // Without this test an unknown parent would become -1 and show the top-level entries as its
  // children.
  if (pParent.isValid() && lParent < 0) return {};
  const std::vector<int>& lChildren = ChildrenOf(lParent);
  return size_t(pRow) < lChildren.size() ? createIndex(pRow, 0, quintptr(lChildren[size_t(pRow)]))
                                         : QModelIndex();
}

QModelIndex TLMRTreeListModel::parent(const QModelIndex& pIndex) const {
  const int lEntry = EntryOf(pIndex);
  return lEntry < 0 ? QModelIndex() : IndexOfEntry(vEntries[size_t(lEntry)].Parent);
}

int TLMRTreeListModel::rowCount(const QModelIndex& pParent) const {
  // By Qt's convention only column 0 has children.
  if (pParent.column() > 0) return 0;
  const int lParent = pParent.isValid() ? EntryOf(pParent) : -1;
  if (pParent.isValid() && lParent < 0) return 0;
  return int(ChildrenOf(lParent).size());
}

int TLMRTreeListModel::columnCount(const QModelIndex&) const { return 1; }

// Both pictures must be set before any leaf shows one, and an entry standing for no node has none.
QVariant TLMRTreeListModel::data(const QModelIndex& pIndex, int pRole) const {
  const int lEntry = EntryOf(pIndex);
  if (lEntry < 0) return {};
  const TEntry& e = vEntries[size_t(lEntry)];
  if (pRole == Qt::DisplayRole) return e.Text;
  // Only leaves have a picture: one for a link, one for any other.
  if (pRole == Qt::DecorationRole && vImages.size() >= 2 && e.Children.empty() && e.Node)
    return vImages[e.Node->Link() ? 1 : 0];
  return {};
}

Qt::ItemFlags TLMRTreeListModel::flags(const QModelIndex& pIndex) const {
  return EntryOf(pIndex) < 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
