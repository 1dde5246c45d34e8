/*
 * Keeps a tree of folders and carts with tick marks and presents it to Qt views as an item model.
 * Nodes own their children through unique_ptr, and a model index carries the raw node pointer;
 * NodeOf and IndexOf translate between the two, with the invalid index standing for vRoot. Ticks
 * are pushed down to all descendants when set, while a folder's displayed state is worked out
 * upwards by StateOf on request. Changes must therefore be announced in both directions.
 * CheckedCarts then reads the ticked leaves back out.
 */
#include "migration/MigrationCartTreeModel.h"

TMigrationCartTreeModel::TMigrationCartTreeModel(QObject* pParent) : QAbstractItemModel(pParent) {}

TMigrationCartTreeModel::~TMigrationCartTreeModel() = default;

// Frees the nodes that existing indexes point to, so an index obtained earlier must not be used
// afterwards. The reset signals make attached views drop theirs.
void TMigrationCartTreeModel::Clear() {
  beginResetModel();
  vRoot.Children.clear();
  endResetModel();
}

TMigrationCartTreeModel::TNode* TMigrationCartTreeModel::NodeOf(const QModelIndex& pIndex) const {
  // The const_cast lets const readers and the changing methods share this one lookup; const
  // callers must not write through the result.
  return pIndex.isValid() ? static_cast<TNode*>(pIndex.internalPointer()) : const_cast<TNode*>(&vRoot);
}

// Finds the row by scanning the siblings, since a node doesn't store its position. The root and
// null give the invalid index, which is how parent() marks top-level nodes.
QModelIndex TMigrationCartTreeModel::IndexOf(TNode* pNode, int pColumn) const {
  if (!pNode || pNode == &vRoot || !pNode->Parent) return {};
  const auto& lSiblings = pNode->Parent->Children;
  for (size_t i = 0; i < lSiblings.size(); ++i)
    if (lSiblings[i].get() == pNode) return createIndex(int(i), pColumn, pNode);
  return {};
}

const TMigrationCartTreeModel::TNode* TMigrationCartTreeModel::Find(const TNode* pNode,
                                                                    const QString& pPath) {
  for (const auto& lChild : pNode->Children) {
    // A cart carries the path of its target folder, so without the type test a search for a folder
    // could return a cart lying in it.
    if (lChild->Value.CartType == kFolderType && lChild->Value.Path == pPath) return lChild.get();
    if (const TNode* lFound = Find(lChild.get(), pPath)) return lFound;
  }
  return nullptr;
}

QModelIndex TMigrationCartTreeModel::FindPath(const QString& pPath) const {
  return IndexOf(const_cast<TNode*>(Find(&vRoot, pPath)));
}

QModelIndex TMigrationCartTreeModel::AddNode(const QModelIndex& pParent, const QString& pName,
                                             const QString& pPath, int pCartType) {
  TNode* lParent = NodeOf(pParent);
  const int lRow = int(lParent->Children.size());
  // Qt requires this call before the list changes, with the row the new node will get: with 3
  // children present, that is row 3.
  beginInsertRows(pParent, lRow, lRow);
  auto lNode = std::make_unique<TNode>();
  lNode->Value = {pName, pPath, pCartType};
  lNode->Parent = lParent;
  // Taken before the move empties lNode. The node stays at this address even when the vector
  // grows, which keeps earlier indexes usable.
  TNode* lRaw = lNode.get();
  lParent->Children.push_back(std::move(lNode));
  endInsertRows();
  return IndexOf(lRaw);
}

void TMigrationCartTreeModel::SetSubtree(TNode* pNode, bool pChecked) {
  pNode->Checked = pChecked;
  for (auto& lChild : pNode->Children) SetSubtree(lChild.get(), pChecked);
}

void TMigrationCartTreeModel::EmitSubtreeChanged(TNode* pNode) {
  // A node without children has no rows to report; its own row is covered by the caller.
  if (pNode != &vRoot && rowCount(IndexOf(pNode)) == 0) return;
  const QModelIndex lParent = pNode == &vRoot ? QModelIndex() : IndexOf(pNode);
  const int lRows = int(pNode->Children.size());
  // One signal spans all children of a folder, as dataChanged takes a range under a single parent;
  // deeper levels get their own through the recursion.
  if (lRows > 0) emit dataChanged(index(0, 0, lParent), index(lRows - 1, kColumnCount - 1, lParent));
  for (auto& lChild : pNode->Children) EmitSubtreeChanged(lChild.get());
}

void TMigrationCartTreeModel::SetAllChecked(bool pChecked) {
  SetSubtree(&vRoot, pChecked);
  EmitSubtreeChanged(&vRoot);
  emit CheckChanged();
}

void TMigrationCartTreeModel::SetExpanded(const QModelIndex& pIndex, bool pExpanded) {
  TNode* lNode = NodeOf(pIndex);
  // Leaving early on an unchanged state spares the views a needless repaint.
  if (lNode == &vRoot || lNode->Expanded == pExpanded) return;
  lNode->Expanded = pExpanded;
  const QModelIndex lName = IndexOf(lNode);
  emit dataChanged(lName, lName, {kImageRole, Qt::DecorationRole});
}

// Computes the tick shown for a node from its descendants. A folder's own Checked flag counts only
// while it is empty. With one ticked and one unticked cart, lAny is true and lAll false, which
// gives PartiallyChecked; a partly ticked subfolder has the same effect on the folders above it.
Qt::CheckState TMigrationCartTreeModel::StateOf(const TNode* pNode) const {
  // A folder's state follows the carts below it.
  if (pNode->Children.empty()) return pNode->Checked ? Qt::Checked : Qt::Unchecked;
  bool lAny = false;
  bool lAll = true;
  for (const auto& lChild : pNode->Children) {
    const Qt::CheckState lState = StateOf(lChild.get());
    lAny = lAny || lState != Qt::Unchecked;
    lAll = lAll && lState == Qt::Checked;
  }
  return lAll ? Qt::Checked : (lAny ? Qt::PartiallyChecked : Qt::Unchecked);
}

bool TMigrationCartTreeModel::IsChecked(const QModelIndex& pIndex) const {
  return pIndex.isValid() && StateOf(NodeOf(pIndex)) == Qt::Checked;
}

// Walks depth first and takes ticked leaves. An empty folder is a leaf too, so the type test keeps
// it out of the result.
void TMigrationCartTreeModel::Collect(const TNode* pNode, QList<TCartNode>& pCarts) {
  for (const auto& lChild : pNode->Children) {
    if (lChild->Children.empty()) {
      if (lChild->Checked && lChild->Value.CartType != kFolderType) pCarts << lChild->Value;
    } else {
      Collect(lChild.get(), pCarts);
    }
  }
}

QList<TMigrationCartTreeModel::TCartNode> TMigrationCartTreeModel::CheckedCarts() const {
  QList<TCartNode> lCarts;
  Collect(&vRoot, lCarts);
  return lCarts;
}

// Counts folders and carts alike, but not the node it starts from, so NodeCount leaves out the
// root.
int TMigrationCartTreeModel::Count(const TNode* pNode) {
  int lCount = int(pNode->Children.size());
  for (const auto& lChild : pNode->Children) lCount += Count(lChild.get());
  return lCount;
}

int TMigrationCartTreeModel::NodeCount() const { return Count(&vRoot); }

QModelIndex TMigrationCartTreeModel::index(int pRow, int pColumn, const QModelIndex& pParent) const {
  const TNode* lParent = NodeOf(pParent);
  if (pRow < 0 || pColumn < 0 || pColumn >= kColumnCount || pRow >= int(lParent->Children.size())) return {};
  // The index carries the child itself, not its parent, so NodeOf can return the node without a
  // lookup.
  return createIndex(pRow, pColumn, lParent->Children[size_t(pRow)].get());
}

QModelIndex TMigrationCartTreeModel::parent(const QModelIndex& pChild) const {
  if (!pChild.isValid()) return {};
  return IndexOf(NodeOf(pChild)->Parent);
}

int TMigrationCartTreeModel::rowCount(const QModelIndex& pParent) const {
  // By Qt's convention children hang below column 0; the other columns of a row report none.
  if (pParent.isValid() && pParent.column() != 0) return 0;
  return int(NodeOf(pParent)->Children.size());
}

int TMigrationCartTreeModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QVariant TMigrationCartTreeModel::data(const QModelIndex& pIndex, int pRole) const {
  if (!pIndex.isValid()) return {};
  const TNode* lNode = NodeOf(pIndex);
  switch (pRole) {
    case Qt::DisplayRole:
      if (pIndex.column() == colName) return lNode->Value.Name;
      if (pIndex.column() == colPath) return lNode->Value.Path;
      // The remaining column is the cart type; folders show nothing there rather than their marker
      // -1.
      if (lNode->Value.CartType == kFolderType) return {};
      return lNode->Value.CartType;
    case Qt::CheckStateRole:
      return pIndex.column() == colName ? QVariant(int(StateOf(lNode))) : QVariant();
    case kImageRole:
      if (lNode->Value.CartType != kFolderType) return 2;
      return lNode->Expanded ? 1 : 0;
    default:
      return {};
  }
}

bool TMigrationCartTreeModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (!pIndex.isValid() || pRole != Qt::CheckStateRole || pIndex.column() != colName) return false;
  TNode* lNode = NodeOf(pIndex);
  // Anything but Unchecked counts as a tick, and the whole subtree takes it over.
  SetSubtree(lNode, pValue.toInt() != Qt::Unchecked);
  emit dataChanged(pIndex, pIndex, {Qt::CheckStateRole});
  EmitSubtreeChanged(lNode);
  // The folders above store no state of their own to update, but their computed one may have
  // changed, so each is announced up to the root.
  for (TNode* lUp = lNode->Parent; lUp && lUp != &vRoot; lUp = lUp->Parent) {
    const QModelIndex lIndex = IndexOf(lUp);
    emit dataChanged(lIndex, lIndex, {Qt::CheckStateRole});
  }
  emit CheckChanged();
  return true;
}

Qt::ItemFlags TMigrationCartTreeModel::flags(const QModelIndex& pIndex) const {
  if (!pIndex.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags lFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  // The tick belongs to the name column, matching what data() and setData() accept.
  if (pIndex.column() == colName) lFlags |= Qt::ItemIsUserCheckable;
  return lFlags;
}

QVariant TMigrationCartTreeModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal || pRole != Qt::DisplayRole) return {};
  return pSection == colName ? QVariant(vNameHeader) : QVariant();
}

void TMigrationCartTreeModel::SetNameHeader(const QString& pText) {
  vNameHeader = pText;
  emit headerDataChanged(Qt::Horizontal, colName, colName);
}
