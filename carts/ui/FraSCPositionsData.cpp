/*
 * Shows a cart's position tree without copying it: the model's indexes carry pointers to the
 * positions, and rows and parents are worked out from the tree on demand. The view asks data() for
 * a cell, data() calls OnFill, and that leads to the derived frame's FillPositionData. Since the
 * indexes hold raw pointers and the model does not watch the tree, ReloadPositionTree has to run
 * when positions are added, removed or moved. The indicator column bypasses the fill hook and is
 * painted from two state bits.
 */
#include "carts/ui/FraSCPositionsData.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"

namespace {

constexpr int kLateDelivery = 103;
constexpr int kMinOrderQty = 104;

// Upper half blue for 103, lower half red for 104; one alone fills the cell.
class TIndicatorDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
             const QModelIndex& pIndex) const override {
    // Bit 1 stands for state 103 and bit 2 for 104, so 3 means both and 0 leaves the cell to the
    // normal painting.
    const int lBits = pIndex.data(TSCPositionsModel::kIndicatorRole).toInt();
    if (lBits == 0) {
      QStyledItemDelegate::paint(pPainter, pOption, pIndex);
      return;
    }
    const QRect lRect = pOption.rect;
    if (lBits == 3) {
      // An odd height gives the spare pixel to the lower half: with height 17 the upper part takes
      // 8 and the lower 9. It starts one below the upper part's bottom, so no gap or overlap
      // appears.
      const QRect lUpper(lRect.left(), lRect.top(), lRect.width(), lRect.height() / 2);
      pPainter->fillRect(lUpper, Qt::blue);
      pPainter->fillRect(
          QRect(lRect.left(), lUpper.bottom() + 1, lRect.width(), lRect.height() - lUpper.height()), Qt::red);
    } else {
      pPainter->fillRect(lRect, lBits == 1 ? Qt::blue : Qt::red);
    }
  }
};

}  // namespace

// ---- TSCPositionsModel ----------------------------------------------------------

void TSCPositionsModel::SetRoot(TSCPositionGroup* pRoot) {
  // The reset must enclose the change of root. It makes the view drop its indexes, whose pointers
  // may belong to the old tree; selection and expanded rows are lost with them.
  beginResetModel();
  vRoot = pRoot;
  endResetModel();
}

TSCPosition* TSCPositionsModel::Position(const QModelIndex& pIndex) const {
  return pIndex.isValid() ? static_cast<TSCPosition*>(pIndex.internalPointer()) : nullptr;
}

TSCPositionGroup* TSCPositionsModel::GroupOf(const QModelIndex& pParent) const {
  // An invalid index stands for the root group, which itself is never shown as a row.
  if (!pParent.isValid()) return vRoot;
  // Null for a position that is not a group, which the callers treat as having no children.
  TSCPosition* lPosition = Position(pParent);
  return lPosition && lPosition->PosType() == TSCPosition::kPosTypeGroup
             ? static_cast<TSCPositionGroup*>(lPosition)
             : nullptr;
}

QModelIndex TSCPositionsModel::index(int pRow, int pColumn, const QModelIndex& pParent) const {
  TSCPositionGroup* lGroup = GroupOf(pParent);
  if (!lGroup || pRow < 0 || pRow >= lGroup->PosCount() || pColumn < 0 || pColumn >= kColumnCount) return {};
  // All columns of a row carry the same position pointer; the column number tells the cells apart.
  return createIndex(pRow, pColumn, lGroup->GetPositionByIndex(pRow));
}

QModelIndex TSCPositionsModel::parent(const QModelIndex& pIndex) const {
  TSCPosition* lPosition = Position(pIndex);
  // Positions directly below the root report no parent, matching GroupOf, which maps the invalid
  // index back to the root.
  if (!lPosition || !lPosition->Parent() || lPosition->Parent() == vRoot) return {};
  TSCPosition* lParent = lPosition->Parent();
  TSCPosition* lGrand = lParent->Parent();
  if (!lGrand) return {};
  // The parent's row is its place within the grandparent. Column 0 is required, since rowCount
  // gives children to that column alone.
  return createIndex(lGrand->IndexOfChild(lParent), 0, lParent);
}

int TSCPositionsModel::rowCount(const QModelIndex& pParent) const {
  if (pParent.isValid() && pParent.column() != 0) return 0;
  TSCPositionGroup* lGroup = GroupOf(pParent);
  return lGroup ? lGroup->PosCount() : 0;
}

int TSCPositionsModel::columnCount(const QModelIndex&) const { return kColumnCount; }

QModelIndex TSCPositionsModel::FindNodeFromData(const TSCPosition* pPosition) const {
  if (!pPosition || !vRoot) return {};
  // Held in a std::function so that the lambda can call itself for the next level.
  std::function<QModelIndex(const QModelIndex&)> lSearch = [&](const QModelIndex& pParent) -> QModelIndex {
    for (int lRow = 0; lRow < rowCount(pParent); ++lRow) {
      const QModelIndex lIndex = index(lRow, 0, pParent);
      TSCPosition* lPosition = Position(lIndex);
      if (lPosition == pPosition) return lIndex;
      // Groups that do not contain the position are skipped whole, so the search follows one
      // branch instead of the full tree.
      if (lPosition->PosType() == TSCPosition::kPosTypeGroup && pPosition->IsNChildOf(lPosition)) {
        const QModelIndex lFound = lSearch(lIndex);
        if (lFound.isValid()) return lFound;
      }
    }
    return {};
  };
  return lSearch(QModelIndex());
}

void TSCPositionsModel::Refill(const QModelIndex& pIndex) {
  if (!pIndex.isValid()) return;
  // Covers the row from the first to the last column, so the view asks data() for each visible
  // cell again.
  emit dataChanged(index(pIndex.row(), 0, pIndex.parent()),
                   index(pIndex.row(), kColumnCount - 1, pIndex.parent()));
}

QVariant TSCPositionsModel::data(const QModelIndex& pIndex, int pRole) const {
  TSCPosition* lPosition = Position(pIndex);
  if (!lPosition) return {};
  // Example: a position with both states gives 1 | 2 = 3, which the delegate paints in two halves.
  if (pRole == kIndicatorRole)
    return (lPosition->HasSpecialState(kLateDelivery) ? 1 : 0) |
           (lPosition->HasSpecialState(kMinOrderQty) ? 2 : 0);
  if (pRole == Qt::ToolTipRole) {
    if (pIndex.column() != colIndicator || !OnHint) return {};
    const QString lHint = OnHint(lPosition);
    // An invalid value rather than an empty string tells the view that there is no tooltip.
    return lHint.isEmpty() ? QVariant() : QVariant(lHint);
  }
  if (pRole != Qt::DisplayRole || pIndex.column() == colIndicator) return {};
  // The whole row is filled for each cell that is asked for and one text is taken from it. The
  // hook therefore runs often and should stay cheap.
  TSCPositionCells lCells;
  if (!OnFill || !OnFill(lPosition, pIndex, lCells)) return {};
  // The line break is added even when the lower text is empty, so these cells always have two
  // lines.
  auto lTwoLines = [](const QString& pUpper, const QString& pLower) {
    return pUpper + QLatin1Char('\n') + pLower;
  };
  switch (pIndex.column()) {
    case colPosition:
      return lCells.Position;
    case colPartNo:
      return lTwoLines(lCells.PartNo, lCells.PartNoOptions);
    case colQuantity:
      return lTwoLines(lCells.Quantity, lCells.QtyUnit);
    case colPosPrice:
      return lCells.PosPrice;
    default:
      return {};
  }
}

QVariant TSCPositionsModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal || pRole != Qt::DisplayRole || !OnCaption) return {};
  return OnCaption(pSection);
}

Qt::ItemFlags TSCPositionsModel::flags(const QModelIndex& pIndex) const {
  return pIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// ---- TFraSCPositionsData --------------------------------------------------------

TFraSCPositionsData::TFraSCPositionsData(QWidget* pParent) : QFrame(pParent) {
  vModel = new TSCPositionsModel(this);
  cxTLPosition = new QTreeView(this);
  cxTLPosition->setObjectName(QStringLiteral("cxTLPosition"));
  cxTLPosition->setModel(vModel);
  // A view does not take ownership of its delegates; the tree as parent deletes this one.
  cxTLPosition->setItemDelegateForColumn(TSCPositionsModel::colIndicator,
                                         new TIndicatorDelegate(cxTLPosition));
  cxTLPosition->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxTLPosition->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(cxTLPosition);
  // Ends in a pure virtual method of the derived frame. That is possible here because the model
  // has no root yet, so no row is asked for during construction.
  vModel->OnFill = [this](TSCPosition* p, const QModelIndex& pIndex, TSCPositionCells& pCells) {
    return FillPositionData(p, pIndex, pCells);
  };
  vModel->OnHint = [this](TSCPosition* p) { return IndicatorHint(p); };
  // Collapsing or expanding fills the row again (a group shows its sum
  // only while collapsed).
  connect(cxTLPosition, &QTreeView::expanded, vModel, &TSCPositionsModel::Refill);
  connect(cxTLPosition, &QTreeView::collapsed, vModel, &TSCPositionsModel::Refill);
  // Needs the selection model that setModel created above; giving the view another model later
  // would replace it and lose this connection.
  connect(cxTLPosition->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& pCurrent) {
            // Passes null when no row is current, for example after the tree was emptied.
            if (FOnPositionChange) FOnPositionChange(vModel->Position(pCurrent));
          });
}

bool TFraSCPositionsData::Init(TGetSCData pOnGetSCData, TLangStringHookFunc pOnGetLString,
                               TPositionChange pOnPositionChange,
                               std::function<void()> pOnAggregationChange) {
  FOnGetSCData = std::move(pOnGetSCData);
  FOnGetLString = std::move(pOnGetLString);
  FOnPositionChange = std::move(pOnPositionChange);
  FOnAggregationChange = std::move(pOnAggregationChange);
  return true;
}

void TFraSCPositionsData::ReloadPositionTree() {
  TSCTemplate* lDocument = FOnGetSCData ? FOnGetSCData() : nullptr;
  // Without a hook or document the tree becomes empty.
  vModel->SetRoot(lDocument ? lDocument->Positions() : nullptr);
}

bool TFraSCPositionsData::SetFocusTo(const TSCPosition* pPosition) {
  const QModelIndex lIndex = vModel->FindNodeFromData(pPosition);
  if (!lIndex.isValid()) return false;
  // Scrolling also expands collapsed parents, so the row is visible before it becomes current.
  // Setting the current index then reports the position through FOnPositionChange if it changed.
  cxTLPosition->scrollTo(lIndex);
  cxTLPosition->setCurrentIndex(lIndex);
  return true;
}

TSCPosition* TFraSCPositionsData::FocusedPosition() const {
  return vModel->Position(cxTLPosition->currentIndex());
}
