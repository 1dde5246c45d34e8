/*
 * Keeps a tree of nodes under a hidden root and shows it to Qt views through indexes that carry
 * the node's address as internal pointer. Calls that take a row turn its index into a node with
 * NodeOf, and IndexOf makes the way back. A check change runs down the tree first, then each group
 * above is worked out again from its children. While vUpdateLevel is above zero, row insertions
 * and data changes stay silent, and the outermost EndUpdate reports them as one reset.
 */
#include "exchange/cart/ExportTreeListModel.h"

#include <QStringList>
#include <algorithm>

// A parent owns its children, and Parent is a plain back pointer that is null for the root alone.
// The nodes live on the heap, so their addresses, which the indexes carry, survive growth and
// sorting of the Children vector.
struct TExportTreeListModel::TNode {
  TNode* Parent = nullptr;
  std::vector<std::unique_ptr<TNode>> Children;
  std::vector<QVariant> Values;
  Qt::CheckState Check = Qt::Unchecked;
  bool Enabled = true;
  bool Expanded = false;
  int Image = iiField;
  int Tag = 0;

  // The position is searched among the siblings instead of stored, so sorting needs no
  // renumbering. The cost grows with the number of siblings, and IndexOf pays it on each call.
  int Row() const {
    if (!Parent) return 0;
    const auto& lSiblings = Parent->Children;
    for (size_t i = 0; i < lSiblings.size(); ++i)
      if (lSiblings[i].get() == this) return int(i);
    return 0;
  }
};

namespace {

// Depth first over the children of pNode; pParentFirst chooses the order.
template <class Node, class Visit>
void Walk(Node* pNode, bool pParentFirst, const Visit& pVisit) {
  // pNode itself is not visited. The visitor must not add to or reorder the list being iterated;
  // with pParentFirst it may reorder the children of the node it gets, because their loop has not
  // started yet.
  for (const auto& lChild : pNode->Children) {
    if (pParentFirst) pVisit(lChild.get());
    Walk(lChild.get(), pParentFirst, pVisit);
    if (!pParentFirst) pVisit(lChild.get());
  }
}

}  // namespace

// A count below 1 becomes 1, so column 0 with the keys exists. The vectors are sized from the
// member vColumnCount, which works because it is declared, and so initialized, before them.
TExportTreeListModel::TExportTreeListModel(int pColumnCount, QObject* pParent)
    : QAbstractItemModel(pParent),
      vColumnCount(std::max(pColumnCount, 1)),
      vRoot(std::make_unique<TNode>()),
      vColumnVisible(size_t(vColumnCount), true),
      vColumnCaptions(size_t(vColumnCount)) {}

// Defined here because destroying vRoot needs the complete TNode, which the header only declares.
TExportTreeListModel::~TExportTreeListModel() = default;

QString TExportTreeListModel::LString(const char* pKey, const char* pDefault) const {
  return LookupText(OnGetLString, pKey, pDefault);
}

// ---------------------------------------------------------------- selections

bool TExportTreeListModel::IsSelectable(const QModelIndex& pRow) const {
  const TNode* lNode = NodeOf(pRow);
  return lNode && lNode->Children.empty();
}

QString TExportTreeListModel::GetCheckedItems() const {
  QStringList lNames;
  ForEachRow([&](const QModelIndex& pRow) {
    // Groups drop out through IsSelectable: a checked group over the checked leaves A and B gives
    // "A|B". A checked leaf counts even when it is disabled.
    if (CheckState(pRow) == Qt::Checked && IsSelectable(pRow)) lNames << Text(pRow, 0);
  });
  return lNames.join(kListDivider);
}

int TExportTreeListModel::GetCheckedItemsCount() const {
  int lCount = 0;
  ForEachRow([&](const QModelIndex& pRow) {
    // Must stay the same test as in GetCheckedItems, so that the count matches the number of keys
    // in its text.
    if (CheckState(pRow) == Qt::Checked && IsSelectable(pRow)) ++lCount;
  });
  return lCount;
}

void TExportTreeListModel::SetCheckedItems(const QString& pCheckedItems) {
  for (const QString& lName : pCheckedItems.split(kListDivider, Qt::SkipEmptyParts)) {
    // When the first match is disabled, the key is skipped without a look at later rows of the
    // same name. A key that names a group checks the enabled rows below it.
    const QModelIndex lRow = FindRow(lName, Qt::CaseInsensitive);
    if (lRow.isValid() && IsEnabled(lRow)) SetChecked(lRow, true);
  }
}

// ---------------------------------------------------------------- building

void TExportTreeListModel::BeginUpdate() {
  // Only the step from 0 to 1 opens the reset; nested calls just raise the level.
  if (vUpdateLevel++ == 0) beginResetModel();
}

void TExportTreeListModel::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, so the level never goes below zero.
  if (vUpdateLevel == 0) return;
  if (--vUpdateLevel == 0) endResetModel();
}

void TExportTreeListModel::Clear() {
  BeginUpdate();
  // This frees every node below the root, so indexes taken earlier must not be used afterwards.
  vRoot->Children.clear();
  EndUpdate();
}

QModelIndex TExportTreeListModel::AddRow(const QModelIndex& pParent) {
  TNode* lParent = pParent.isValid() ? NodeOf(pParent) : vRoot.get();
  auto lNode = std::make_unique<TNode>();
  lNode->Parent = lParent;
  lNode->Values.resize(size_t(vColumnCount));
  const int lRow = int(lParent->Children.size());
  // Must come before the child is added, as Qt requires. The parent index is moved to column 0
  // because only that column has children in index() and rowCount(). Inside an update the pending
  // reset covers the insertion.
  if (vUpdateLevel == 0) beginInsertRows(pParent.isValid() ? Cell(pParent, 0) : QModelIndex(), lRow, lRow);
  // Taken before the move, which leaves lNode empty.
  TNode* lAdded = lNode.get();
  lParent->Children.push_back(std::move(lNode));
  if (vUpdateLevel == 0) endInsertRows();
  return IndexOf(lAdded);
}

QVariant TExportTreeListModel::Value(const QModelIndex& pRow, int pColumn) const {
  const TNode* lNode = NodeOf(pRow);
  if (!lNode || pColumn < 0 || pColumn >= vColumnCount) return {};
  // Each node gets vColumnCount values in AddRow, so the column test above is enough to keep this
  // access in range.
  return lNode->Values[size_t(pColumn)];
}

void TExportTreeListModel::SetValue(const QModelIndex& pRow, int pColumn, const QVariant& pValue) {
  TNode* lNode = NodeOf(pRow);
  if (!lNode || pColumn < 0 || pColumn >= vColumnCount) return;
  lNode->Values[size_t(pColumn)] = pValue;
  if (vUpdateLevel == 0) {
    const QModelIndex lCell = IndexOf(lNode, pColumn);
    emit dataChanged(lCell, lCell);
  }
}

QModelIndex TExportTreeListModel::Cell(const QModelIndex& pIndex, int pColumn) const {
  const TNode* lNode = NodeOf(pIndex);
  return lNode ? IndexOf(lNode, pColumn) : QModelIndex();
}

// ---------------------------------------------------------------- states

Qt::CheckState TExportTreeListModel::CheckState(const QModelIndex& pRow) const {
  const TNode* lNode = NodeOf(pRow);
  return lNode ? lNode->Check : Qt::Unchecked;
}

void TExportTreeListModel::RowChanged(TNode* pNode) {
  // Within an update the closing reset makes views read everything again, so single rows need no
  // signal.
  if (vUpdateLevel > 0) return;
  emit dataChanged(IndexOf(pNode, 0), IndexOf(pNode, vColumnCount - 1));
}

void TExportTreeListModel::ChangeCheck(TNode* pNode, Qt::CheckState pState) {
  // Rows that already have the state send no signal, which keeps a change to a large group from
  // repainting untouched rows.
  if (pNode->Check == pState) return;
  pNode->Check = pState;
  RowChanged(pNode);
}

void TExportTreeListModel::CheckBelow(TNode* pNode, Qt::CheckState pState) {
  for (const auto& lChild : pNode->Children) {
    // A disabled child is left out with everything below it, even enabled rows. Checking a group
    // with A enabled and B disabled and unchecked therefore ends with A checked and the group
    // partly checked.
    if (!lChild->Enabled) continue;
    if (lChild->Children.empty()) {
      ChangeCheck(lChild.get(), pState);
    } else {
      CheckBelow(lChild.get(), pState);
      // Comes after the recursion because the group's state is derived from the children just
      // changed, not set from pState.
      UpdateGroup(lChild.get());
    }
  }
}

// A group shows checked or unchecked when all its children do, else partly.
void TExportTreeListModel::UpdateGroup(TNode* pGroup) {
  // Without this a leaf would come out checked, since lAll stays true when there are no children.
  if (pGroup->Children.empty()) return;
  bool lAll = true;
  bool lNone = true;
  for (const auto& lChild : pGroup->Children) {
    // A partly checked child clears both flags, so its group becomes partly checked too. Checked
    // and unchecked children together do the same.
    if (lChild->Check != Qt::Checked) lAll = false;
    if (lChild->Check != Qt::Unchecked) lNone = false;
  }
  ChangeCheck(pGroup, lAll ? Qt::Checked : lNone ? Qt::Unchecked : Qt::PartiallyChecked);
}

void TExportTreeListModel::UpdateAbove(TNode* pNode) {
  // Runs from the bottom up, since each group reads the state its child group has just received.
  // The root is left out because it is no row.
  for (TNode* lGroup = pNode->Parent; lGroup && lGroup != vRoot.get(); lGroup = lGroup->Parent)
    UpdateGroup(lGroup);
}

bool TExportTreeListModel::SetChecked(const QModelIndex& pRow, bool pChecked) {
  TNode* lNode = NodeOf(pRow);
  if (!lNode || !lNode->Enabled) return false;
  const Qt::CheckState lState = pChecked ? Qt::Checked : Qt::Unchecked;
  if (lNode->Children.empty()) {
    ChangeCheck(lNode, lState);
  } else {
    CheckBelow(lNode, lState);
    // The children decide: a group whose children are all disabled and unchecked stays unchecked
    // when it is checked, and the call still returns true.
    UpdateGroup(lNode);
  }
  UpdateAbove(lNode);
  // Sent even when no state changed, and also within an update.
  emit CheckStatesChanged();
  return true;
}

void TExportTreeListModel::UncheckAll() {
  // Sets the nodes directly and so passes over Enabled. Groups need no recalculation because every
  // node gets the same state.
  Walk(vRoot.get(), true, [this](TNode* pNode) { ChangeCheck(pNode, Qt::Unchecked); });
  emit CheckStatesChanged();
}

bool TExportTreeListModel::IsEnabled(const QModelIndex& pRow) const {
  const TNode* lNode = NodeOf(pRow);
  return lNode && lNode->Enabled;
}

void TExportTreeListModel::SetEnabled(const QModelIndex& pRow, bool pEnabled) {
  TNode* lNode = NodeOf(pRow);
  if (!lNode || lNode->Enabled == pEnabled) return;
  // Affects this row alone: the rows below keep their own flag, and check states stay as they are.
  lNode->Enabled = pEnabled;
  RowChanged(lNode);
}

bool TExportTreeListModel::IsExpanded(const QModelIndex& pRow) const {
  const TNode* lNode = NodeOf(pRow);
  return lNode && lNode->Expanded;
}

void TExportTreeListModel::SetExpanded(const QModelIndex& pRow, bool pExpanded) {
  TNode* lNode = NodeOf(pRow);
  if (!lNode || lNode->Expanded == pExpanded) return;
  lNode->Expanded = pExpanded;
  // A row with another image, such as iiField, keeps it when it is expanded.
  if (lNode->Image == iiGroupClosed || lNode->Image == iiGroupOpen) {
    lNode->Image = pExpanded ? iiGroupOpen : iiGroupClosed;
    RowChanged(lNode);
  }
  // Views take the whole state after an update's reset.
  if (vUpdateLevel == 0) emit ExpandedChanged(IndexOf(lNode), pExpanded);
}

int TExportTreeListModel::ImageIndex(const QModelIndex& pRow) const {
  const TNode* lNode = NodeOf(pRow);
  return lNode ? lNode->Image : -1;
}

void TExportTreeListModel::SetImageIndex(const QModelIndex& pRow, int pImageIndex) {
  TNode* lNode = NodeOf(pRow);
  if (!lNode || lNode->Image == pImageIndex) return;
  lNode->Image = pImageIndex;
  RowChanged(lNode);
}

int TExportTreeListModel::Tag(const QModelIndex& pRow) const {
  const TNode* lNode = NodeOf(pRow);
  return lNode ? lNode->Tag : 0;
}

void TExportTreeListModel::SetTag(const QModelIndex& pRow, int pTag) {
  if (TNode* lNode = NodeOf(pRow)) lNode->Tag = pTag;
}

// ---------------------------------------------------------------- walking

QModelIndex TExportTreeListModel::FindRow(const QString& pName, Qt::CaseSensitivity pCase) const {
  QModelIndex lFound;
  ForEachRow([&](const QModelIndex& pRow) {
    // The walk cannot stop early, so the validity test protects the first match from later ones.
    if (!lFound.isValid() && Text(pRow, 0).compare(pName, pCase) == 0) lFound = pRow;
  });
  return lFound;
}

void TExportTreeListModel::ForEachRow(const std::function<void(const QModelIndex&)>& pVisit) const {
  Walk(vRoot.get(), true, [&](const TNode* pNode) { pVisit(IndexOf(pNode)); });
}

void TExportTreeListModel::ForEachRowChildrenFirst(
    const std::function<void(const QModelIndex&)>& pVisit) const {
  Walk(vRoot.get(), false, [&](const TNode* pNode) { pVisit(IndexOf(pNode)); });
}

void TExportTreeListModel::SortBy(int pColumn) {
  if (pColumn < 0 || pColumn >= vColumnCount) return;
  BeginUpdate();
  const auto lSort = [pColumn](TNode* pNode) {
    std::stable_sort(pNode->Children.begin(), pNode->Children.end(),
                     [pColumn](const std::unique_ptr<TNode>& a, const std::unique_ptr<TNode>& b) {
                       // Values that do not convert to an integer count as 0.
                       return a->Values[size_t(pColumn)].toInt() < b->Values[size_t(pColumn)].toInt();
                     });
  };
  // Walk does not visit its start node, so the top level is sorted separately.
  lSort(vRoot.get());
  Walk(vRoot.get(), true, lSort);
  EndUpdate();
}

// ---------------------------------------------------------------- columns

bool TExportTreeListModel::IsColumnVisible(int pColumn) const {
  return pColumn >= 0 && pColumn < vColumnCount && vColumnVisible[size_t(pColumn)];
}

void TExportTreeListModel::SetColumnVisible(int pColumn, bool pVisible) {
  if (pColumn >= 0 && pColumn < vColumnCount) vColumnVisible[size_t(pColumn)] = pVisible;
}

void TExportTreeListModel::SetColumnCaption(int pColumn, const QString& pCaption) {
  if (pColumn < 0 || pColumn >= vColumnCount) return;
  vColumnCaptions[size_t(pColumn)] = pCaption;
  emit headerDataChanged(Qt::Horizontal, pColumn, pColumn);
}

// ---------------------------------------------------------------- item model

TExportTreeListModel::TNode* TExportTreeListModel::NodeOf(const QModelIndex& pIndex) const {
  // The model test comes before the cast because another model's internal pointer would not be a
  // TNode. The root is never returned; callers that accept the top level handle an invalid index
  // themselves.
  if (!pIndex.isValid() || pIndex.model() != this) return nullptr;
  return static_cast<TNode*>(pIndex.internalPointer());
}

QModelIndex TExportTreeListModel::IndexOf(const TNode* pNode, int pColumn) const {
  // The root maps to the invalid index, Qt's sign for the top level, so parent() of a top row
  // comes out right.
  if (!pNode || pNode == vRoot.get()) return {};
  return createIndex(pNode->Row(), pColumn, const_cast<TNode*>(pNode));
}

QModelIndex TExportTreeListModel::index(int pRow, int pColumn, const QModelIndex& pParent) const {
  if (pColumn < 0 || pColumn >= vColumnCount || pRow < 0) return {};
  // Children hang on column 0 only; rowCount() follows the same rule, and the two must agree.
  if (pParent.isValid() && pParent.column() != 0) return {};
  const TNode* lParent = pParent.isValid() ? NodeOf(pParent) : vRoot.get();
  if (!lParent || pRow >= int(lParent->Children.size())) return {};
  return createIndex(pRow, pColumn, lParent->Children[size_t(pRow)].get());
}

QModelIndex TExportTreeListModel::parent(const QModelIndex& pIndex) const {
  const TNode* lNode = NodeOf(pIndex);
  return lNode ? IndexOf(lNode->Parent) : QModelIndex();
}

int TExportTreeListModel::rowCount(const QModelIndex& pParent) const {
  if (pParent.isValid() && pParent.column() != 0) return 0;
  const TNode* lParent = pParent.isValid() ? NodeOf(pParent) : vRoot.get();
  return lParent ? int(lParent->Children.size()) : 0;
}

int TExportTreeListModel::columnCount(const QModelIndex&) const { return vColumnCount; }

QVariant TExportTreeListModel::data(const QModelIndex& pIndex, int pRole) const {
  const TNode* lNode = NodeOf(pIndex);
  if (!lNode) return {};
  switch (pRole) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return lNode->Values[size_t(pIndex.column())];
    case Qt::CheckStateRole:
      // In other columns the empty variant tells the view to draw no check box.
      return pIndex.column() == vCheckColumn ? QVariant(int(lNode->Check)) : QVariant();
    case ImageIndexRole:
      return pIndex.column() == vCheckColumn ? QVariant(lNode->Image) : QVariant();
    default:
      return {};
  }
}

bool TExportTreeListModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (!NodeOf(pIndex)) return false;
  if (pRole == Qt::CheckStateRole) {
    if (pIndex.column() != vCheckColumn) return false;
    // Anything but Qt::Checked unchecks, a partly checked value included. A disabled row makes
    // this return false.
    return SetChecked(pIndex, pValue.toInt() == Qt::Checked);
  }
  if (pRole != Qt::EditRole || !IsCellEditable(pIndex)) return false;
  return SetCellText(pIndex, pValue.toString());
}

Qt::ItemFlags TExportTreeListModel::flags(const QModelIndex& pIndex) const {
  const TNode* lNode = NodeOf(pIndex);
  if (!lNode) return Qt::NoItemFlags;
  Qt::ItemFlags lFlags = Qt::ItemIsSelectable;
  if (lNode->Enabled) lFlags |= Qt::ItemIsEnabled;
  // A disabled row keeps this flag too; the missing ItemIsEnabled is what stops the user from
  // toggling it.
  if (pIndex.column() == vCheckColumn) lFlags |= Qt::ItemIsUserCheckable;
  if (lNode->Enabled && IsCellEditable(pIndex)) lFlags |= Qt::ItemIsEditable;
  return lFlags;
}

QVariant TExportTreeListModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal || pRole != Qt::DisplayRole || pSection < 0 || pSection >= vColumnCount)
    return {};
  return vColumnCaptions[size_t(pSection)];
}

bool TExportTreeListModel::IsCellEditable(const QModelIndex&) const { return false; }

// Reached from setData only when a derived model makes IsCellEditable return true. This default
// accepts any text and stores it as a string.
bool TExportTreeListModel::SetCellText(const QModelIndex& pIndex, const QString& pText) {
  SetValue(pIndex, pIndex.column(), pText);
  return true;
}
