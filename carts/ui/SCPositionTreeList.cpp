/*
 * Shows a cart's positions as a tree whose rows are nodes owned by their parents and whose columns
 * are the bands of a view. SetBands resets the model and builds the columns, after which
 * ReplaceChildren fills one level at a time. Painting runs from the delegate through the model's
 * cached texts and FieldRects to a draw hook; the header uses the same rectangles. Bands fixed at
 * the left or right edge are shown by extra views laid over the list, which share its model and
 * selection and are kept in step by signals.
 */
#include "carts/ui/SCPositionTreeList.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <map>

#include "foundation/catalog/TreeListViews.h"

// ---- nodes and drag data ----------------------------------------------------------------

int TSCTreeNode::Row() const {
  // The position is searched among the siblings, so the cost grows with their number. A node
  // without parent counts as row 0, and -1 means the parent does not hold it.
  if (!vParent) return 0;
  for (size_t i = 0; i < vParent->vChildren.size(); ++i)
    if (vParent->vChildren[i].get() == this) return int(i);
  return -1;
}

// The count is read from the member because the parameter has already been moved from.
TSCPositionsMimeData::TSCPositionsMimeData(std::vector<TSCPosition*> pPositions)
    : vPositions(std::move(pPositions)) {
  // The positions travel as pointers; the bytes only name the format.
  setData(MimeType(), QByteArray::number(qulonglong(vPositions.size())));
}

// ---- model ------------------------------------------------------------------------------

TSCPositionTreeModel::TSCPositionTreeModel(QObject* pParent)
    : QAbstractItemModel(pParent), vRoot(std::make_unique<TSCTreeNode>()) {}

TSCPositionTreeModel::~TSCPositionTreeModel() = default;

// An invalid index stands for the root, which is how Qt addresses the parent of the top rows. A
// valid index carries the bare node pointer, so it must not be used after its node was removed.
TSCTreeNode* TSCPositionTreeModel::NodeOf(const QModelIndex& pIndex) const {
  return pIndex.isValid() ? static_cast<TSCTreeNode*>(pIndex.internalPointer()) : vRoot.get();
}

// The reverse of NodeOf: the root turns back into the invalid index.
QModelIndex TSCPositionTreeModel::IndexOf(const TSCTreeNode* pNode, int pColumn) const {
  if (!pNode || pNode == vRoot.get()) return QModelIndex();
  return createIndex(pNode->Row(), pColumn, const_cast<TSCTreeNode*>(pNode));
}

// Destroys the nodes below the root, so node pointers held elsewhere become invalid. The root
// itself survives but loses its position, which has to be set again before filling.
void TSCPositionTreeModel::Reset(int pBandCount) {
  beginResetModel();
  vRoot->vChildren.clear();
  vRoot->vTexts.clear();
  vRoot->vData = nullptr;
  vBandCount = pBandCount;
  endResetModel();
}

// Old children go with their whole subtrees, even where the same positions come back. The new
// nodes have no children yet; deeper levels need a call of their own. Removal and insertion are
// announced separately so that attached views and the selection drop the old indexes before new
// rows appear.
void TSCPositionTreeModel::ReplaceChildren(TSCTreeNode* pNode, const std::vector<TSCPosition*>& pPositions) {
  const QModelIndex lParent = IndexOf(pNode);
  if (!pNode->vChildren.empty()) {
    beginRemoveRows(lParent, 0, int(pNode->vChildren.size()) - 1);
    pNode->vChildren.clear();
    endRemoveRows();
  }
  // With no positions the last row would be -1, which is no valid range for beginInsertRows. Three
  // positions announce rows 0 to 2.
  if (pPositions.empty()) return;
  beginInsertRows(lParent, 0, int(pPositions.size()) - 1);
  for (TSCPosition* lPosition : pPositions) {
    auto lChild = std::make_unique<TSCTreeNode>();
    lChild->vData = lPosition;
    lChild->vParent = pNode;
    pNode->vChildren.push_back(std::move(lChild));
  }
  endInsertRows();
}

void TSCPositionTreeModel::ClearTexts(TSCTreeNode* pNode) { pNode->vTexts.clear(); }

void TSCPositionTreeModel::NodeChanged(TSCTreeNode* pNode) {
  ClearTexts(pNode);
  // The root has no row to repaint, and without bands there is no last column to name.
  if (pNode == vRoot.get() || vBandCount == 0) return;
  emit dataChanged(IndexOf(pNode, 0), IndexOf(pNode, vBandCount - 1));
}

// The first request for a node fetches the texts of every band together; a list whose size differs
// from the band count marks them as missing. The returned reference lasts until the node's texts
// are cleared or the node is destroyed, so it should not be kept. Without the hook, empty lists
// are cached.
const QStringList& TSCPositionTreeModel::Texts(TSCTreeNode* pNode, int pBand) const {
  static const QStringList kNone;
  if (pBand < 0 || pBand >= vBandCount) return kNone;
  if (pNode->vTexts.size() != size_t(vBandCount)) {
    pNode->vTexts.assign(size_t(vBandCount), QStringList());
    for (int i = 0; i < vBandCount; ++i)
      pNode->vTexts[size_t(i)] = OnGetTexts ? OnGetTexts(pNode, i) : QStringList();
  }
  return pNode->vTexts[size_t(pBand)];
}

QModelIndex TSCPositionTreeModel::index(int pRow, int pColumn, const QModelIndex& pParent) const {
  // Children hang below column 0, the usual Qt tree convention; the other columns of a row have
  // none.
  if (pColumn < 0 || pColumn >= vBandCount || (pParent.isValid() && pParent.column() != 0))
    return QModelIndex();
  TSCTreeNode* lParent = NodeOf(pParent);
  if (pRow < 0 || pRow >= int(lParent->vChildren.size())) return QModelIndex();
  return createIndex(pRow, pColumn, lParent->vChildren[size_t(pRow)].get());
}

QModelIndex TSCPositionTreeModel::parent(const QModelIndex& pChild) const {
  if (!pChild.isValid()) return QModelIndex();
  // For a top row the parent is the root, which IndexOf turns into the invalid index.
  return IndexOf(NodeOf(pChild)->vParent);
}

int TSCPositionTreeModel::rowCount(const QModelIndex& pParent) const {
  if (pParent.isValid() && pParent.column() != 0) return 0;
  return int(NodeOf(pParent)->vChildren.size());
}

int TSCPositionTreeModel::columnCount(const QModelIndex&) const { return vBandCount; }

// The display role joins the field texts with line breaks for users that want one string, while
// kFieldTextsRole keeps them apart. Other roles go to the hook.
QVariant TSCPositionTreeModel::data(const QModelIndex& pIndex, int pRole) const {
  if (!pIndex.isValid()) return QVariant();
  TSCTreeNode* lNode = NodeOf(pIndex);
  if (pRole == Qt::DisplayRole) return Texts(lNode, pIndex.column()).join(QLatin1Char('\n'));
  if (pRole == kFieldTextsRole) return Texts(lNode, pIndex.column());
  return OnGetRole ? OnGetRole(lNode, pIndex.column(), pRole) : QVariant();
}

Qt::ItemFlags TSCPositionTreeModel::flags(const QModelIndex& pIndex) const {
  // The invalid index is the empty area below the rows; without this flag Qt would refuse drops
  // there.
  if (!pIndex.isValid()) return Qt::ItemIsDropEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

QStringList TSCPositionTreeModel::mimeTypes() const { return {TSCPositionsMimeData::MimeType()}; }

// A selected row arrives as one index per band, so a row with four bands would name its position
// four times without the search. Returning null makes the view start no drag; otherwise the caller
// takes ownership of the data.
QMimeData* TSCPositionTreeModel::mimeData(const QModelIndexList& pIndexes) const {
  if (OnStartDrag) return OnStartDrag();
  std::vector<TSCPosition*> lPositions;
  for (const QModelIndex& lIndex : pIndexes) {
    TSCPosition* lPosition = NodeOf(lIndex)->vData;
    if (lIndex.isValid() && lPosition &&
        std::find(lPositions.begin(), lPositions.end(), lPosition) == lPositions.end())
      lPositions.push_back(lPosition);
  }
  return lPositions.empty() ? nullptr : new TSCPositionsMimeData(std::move(lPositions));
}

Qt::DropActions TSCPositionTreeModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }

// The rows stay where they are until the drop has placed them; the view
// must not remove them after a move.
Qt::DropActions TSCPositionTreeModel::supportedDragActions() const { return Qt::CopyAction; }

// Row and column are ignored: a drop between two rows counts as a drop on their parent node, and
// on the empty area if they are top rows.
bool TSCPositionTreeModel::canDropMimeData(const QMimeData* pData, Qt::DropAction, int, int,
                                           const QModelIndex& pParent) const {
  return OnCanDrop && OnCanDrop(pData, pParent.isValid() ? NodeOf(pParent) : nullptr);
}

bool TSCPositionTreeModel::dropMimeData(const QMimeData* pData, Qt::DropAction pAction, int pRow, int pColumn,
                                        const QModelIndex& pParent) {
  // The target is asked again at the drop itself, so OnDrop runs just for data that OnCanDrop
  // accepts.
  if (!canDropMimeData(pData, pAction, pRow, pColumn, pParent)) return false;
  return OnDrop && OnDrop(pData, pParent.isValid() ? NodeOf(pParent) : nullptr);
}

// ---- header -----------------------------------------------------------------------------

namespace {

// Draws the band headings in the same field grid as the rows. The list and its fixed views each
// get their own instance, but all of them read the bands and line height of the one list.
class TSCPositionTreeHeader : public QHeaderView {
 public:
  explicit TSCPositionTreeHeader(TSCPositionTreeList* pList)
      : QHeaderView(Qt::Horizontal, pList), vList(pList) {
    setSectionsMovable(false);
    setSectionsClickable(false);
    setHighlightSections(false);
  }
  QSize sizeHint() const override {
    QSize lSize = QHeaderView::sizeHint();
    // The header is as high as a row plus 2 pixels, so headings of several lines fit.
    lSize.setHeight(vList->LineCount() * vList->LineHeight() + 2);
    return lSize;
  }

 protected:
  void paintSection(QPainter* pPainter, const QRect& pRect, int pSection) const override {
    if (!pRect.isValid()) return;
    pPainter->save();
    pPainter->fillRect(pRect, palette().button());
    for (const auto& [lField, lRect] : vList->FieldRects(pSection, pRect)) {
      // A null node and an empty text tell the hook that a heading is wanted.
      if (vList->OnDrawHeaderCell)
        vList->OnDrawHeaderCell(pPainter, lRect, nullptr, *lField, QString(), false);
    }
    pPainter->restore();
  }

 private:
  TSCPositionTreeList* vList;
};

}  // namespace

// ---- delegate ---------------------------------------------------------------------------

TSCPositionTreeDelegate::TSCPositionTreeDelegate(TSCPositionTreeList* pList)
    : QStyledItemDelegate(pList), vList(pList) {}

// The base class is not called, so background, selection and text are left to the draw hook, which
// is told whether the row is selected.
void TSCPositionTreeDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                    const QModelIndex& pIndex) const {
  TSCPositionTreeModel* lModel = vList->PositionModel();
  TSCTreeNode* lNode = lModel->NodeOf(pIndex);
  const QStringList& lTexts = lModel->Texts(lNode, pIndex.column());
  const bool lSelected = pOption.state & QStyle::State_Selected;
  QRect lCell = pOption.rect;
  // The state picture sits in front of the tree band's fields.
  const QIcon lIcon = qvariant_cast<QIcon>(pIndex.data(Qt::DecorationRole));
  // The fields share what remains beside the picture. With a cell starting at 0 and a size of 16,
  // the picture covers 1 to 16 and the fields start at 19.
  if (!lIcon.isNull()) {
    const int lSize = std::min(16, vList->LineHeight());
    lIcon.paint(pPainter, QRect(lCell.left() + 1, lCell.top() + 1, lSize, lSize));
    lCell.setLeft(lCell.left() + lSize + 3);
  }
  int i = 0;
  for (const auto& [lField, lRect] : vList->FieldRects(pIndex.column(), lCell)) {
    // The counter pairs texts with rectangles by field order; value() gives an empty text when the
    // hook returned too few.
    if (vList->OnDrawDataCell)
      vList->OnDrawDataCell(pPainter, lRect, lNode, *lField, lTexts.value(i), lSelected);
    ++i;
  }
}

QSize TSCPositionTreeDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& pIndex) const {
  // The cast turns a negative column into a huge number, so a single comparison covers both ends
  // of the range.
  const tTreeListColumn* lBand =
      size_t(pIndex.column()) < vList->Bands().size() ? vList->Bands()[size_t(pIndex.column())] : nullptr;
  return QSize(lBand ? lBand->vWidth : 80, vList->LineCount() * vList->LineHeight());
}

// ---- state pictures ---------------------------------------------------------------------

QIcon TSCPositionTreeList::StatePicture(int pIndex) {
  // Pictures are drawn once and kept for the process. As they are pixmaps, this must run in the
  // GUI thread after the application object exists.
  static std::map<int, QIcon> sCache;
  if (pIndex < 0 || pIndex > 11) return QIcon();
  auto lFound = sCache.find(pIndex);
  if (lFound != sCache.end()) return lFound->second;
  QPixmap lPixmap(16, 16);
  lPixmap.fill(Qt::transparent);
  QPainter lPainter(&lPixmap);
  lPainter.setRenderHint(QPainter::Antialiasing);
  // Picture 7 gives kind 2 and badge 1: an article with information. Picture 11 gives 3 and 2: a
  // classified article with an error.
  const int lKind = pIndex / 3;   // 0 closed group, 1 open group, 2 article, 3 classified
  const int lBadge = pIndex % 3;  // 0 none, 1 information, 2 error
  lPainter.setPen(QColor(90, 70, 40));
  if (lKind <= 1) {
    lPainter.setBrush(QColor(230, 190, 90));
    lPainter.drawRect(1, 4, 12, 9);
    lPainter.drawRect(1, 2, 5, 2);
    if (lKind == 1) {
      lPainter.setBrush(QColor(250, 225, 150));
      lPainter.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 13), QPoint(1, 13)}));
    }
  } else {
    lPainter.setPen(QColor(60, 60, 90));
    lPainter.setBrush(QColor(200, 210, 235));
    lPainter.drawRect(2, 2, 11, 11);
    if (lKind == 3) {
      lPainter.setBrush(QColor(60, 60, 90));
      lPainter.drawRect(5, 5, 5, 5);
    }
  }
  if (lBadge > 0) {
    lPainter.setPen(Qt::NoPen);
    lPainter.setBrush(lBadge == 2 ? QColor(200, 30, 30) : QColor(30, 90, 200));
    lPainter.drawEllipse(QRect(9, 9, 7, 7));
    lPainter.setPen(Qt::white);
    lPainter.drawLine(12, 10, 12, lBadge == 2 ? 13 : 14);
  }
  // The painter has to let go of the pixmap before it is copied into the icon.
  lPainter.end();
  return sCache.emplace(pIndex, QIcon(lPixmap)).first->second;
}

// ---- tree list --------------------------------------------------------------------------

TSCPositionTreeList::TSCPositionTreeList(QWidget* pParent)
    : QTreeView(pParent), vModel(new TSCPositionTreeModel(this)) {
  setModel(vModel);
  setHeader(new TSCPositionTreeHeader(this));
  setItemDelegate(new TSCPositionTreeDelegate(this));
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // Holds because sizeHint takes the line count of the whole view, so rows with fewer fields are
  // just as high. It spares Qt measuring every row.
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

TSCPositionTreeList::~TSCPositionTreeList() = default;

void TSCPositionTreeList::SetLineHeight(int pValue) {
  if (pValue <= 0 || pValue == vLineHeight) return;
  vLineHeight = pValue;
  doItemsLayout();
  // The fixed views must follow at once, or their rows would no longer line up with the list's.
  for (QTreeView* lView : vFixedViews)
    if (lView) lView->doItemsLayout();
}

// The order matters: the model needs its new column count before widths can be set, and the fixed
// views copy those widths when they are made. The bands are kept as pointers and must live until
// the next call.
void TSCPositionTreeList::SetBands(const std::vector<tTreeListColumn*>& pBands, int pLineHeight) {
  vBands = pBands;
  vLineHeight = pLineHeight;
  vLineCount = 1;
  for (const tTreeListColumn* lBand : vBands)
    for (const auto& lField : lBand->Fields())
      vLineCount = std::max(vLineCount, lField->vLineIndex + std::max(lField->vLineCount, 1));
  vModel->Reset(int(vBands.size()));
  for (size_t i = 0; i < vBands.size(); ++i) {
    setColumnWidth(int(i), vBands[i]->vWidth);
    header()->setSectionResizeMode(int(i),
                                   vBands[i]->vFixedWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
  }
  header()->setMinimumSectionSize(1);
  header()->setStretchLastSection(false);
  // Deleting a view also ends its signal connections; the slot is cleared because the new bands
  // may need no view there.
  for (QTreeView*& lView : vFixedViews) {
    delete lView;
    lView = nullptr;
  }
  // Just the unbroken runs at the two ends are taken, so a fixed band between scrolling ones
  // scrolls along. With five bands, the first fixed left and the last fixed right, lLeft is 1 and
  // lRight 4, giving the ranges 0 to 0 and 4 to 4. Stopping at lLeft keeps a band from landing in
  // both.
  int lLeft = 0;
  while (size_t(lLeft) < vBands.size() && vBands[size_t(lLeft)]->vFixed == tlbfLeft) ++lLeft;
  int lRight = int(vBands.size());
  while (lRight > lLeft && vBands[size_t(lRight - 1)]->vFixed == tlbfRight) --lRight;
  if (lLeft > 0) vFixedViews[0] = MakeFixedView(0, lLeft - 1);
  if (lRight < int(vBands.size())) vFixedViews[1] = MakeFixedView(lRight, int(vBands.size()) - 1);
  vFixedRanges = {std::pair{0, lLeft - 1}, std::pair{lRight, int(vBands.size()) - 1}};
  header()->updateGeometry();
  updateGeometries();
}

QTreeView* TSCPositionTreeList::MakeFixedView(int pFirst, int pLast) {
  auto* lView = new QTreeView(this);
  lView->setModel(vModel);
  // Must follow setModel, which installs a selection model of its own. Sharing the list's makes
  // selected and current rows the same in both views.
  lView->setSelectionModel(selectionModel());
  lView->setHeader(new TSCPositionTreeHeader(this));
  lView->setItemDelegate(itemDelegate());
  lView->setSelectionMode(selectionMode());
  lView->setSelectionBehavior(selectionBehavior());
  lView->setUniformRowHeights(true);
  lView->setAllColumnsShowFocus(true);
  lView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lView->setDragEnabled(true);
  lView->setAcceptDrops(true);
  lView->setDropIndicatorShown(true);
  lView->setDragDropMode(QAbstractItemView::DragDrop);
  lView->setDefaultDropAction(Qt::CopyAction);
  lView->setFrameShape(QFrame::NoFrame);
  lView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Context menu requests pass on to the parent, the list, which reports them through its own
  // signal.
  lView->setContextMenuPolicy(Qt::NoContextMenu);
  // Keyboard focus stays with the list, so keys are handled in one place.
  lView->setFocusPolicy(Qt::NoFocus);
  lView->setIndentation(indentation());
  lView->setRootIsDecorated(pFirst == 0);
  lView->header()->setStretchLastSection(false);
  // The model still offers every band here; those outside the range are hidden, which keeps column
  // numbers equal in all views.
  for (int i = 0; i < vModel->columnCount(); ++i) {
    lView->setColumnHidden(i, i < pFirst || i > pLast);
    lView->setColumnWidth(i, columnWidth(i));
  }
  if (treePosition() >= pFirst && treePosition() <= pLast) lView->setTreePosition(treePosition());
  // Rows, expansion and scrolling follow the list.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, lView->verticalScrollBar(), &QScrollBar::setValue);
  // The links run both ways but do not circle endlessly: a scroll bar given the value it already
  // has sends no signal, and expanding an open row does nothing.
  connect(lView->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
  connect(this, &QTreeView::expanded, lView, &QTreeView::expand);
  connect(this, &QTreeView::collapsed, lView, &QTreeView::collapse);
  connect(lView, &QTreeView::expanded, this, &QTreeView::expand);
  connect(lView, &QTreeView::collapsed, this, &QTreeView::collapse);
  // Listeners need to connect to the list alone; the index fits because the model is shared.
  connect(lView, &QTreeView::doubleClicked, this, &QTreeView::doubleClicked);
  connect(header(), &QHeaderView::sectionResized, lView,
          [lView](int pSection, int, int pSize) { lView->setColumnWidth(pSection, pSize); });
  connect(lView->header(), &QHeaderView::sectionResized, this, [this](int pSection, int, int pSize) {
    // Stops the echo: a width that came from the list is not sent back to it.
    if (columnWidth(pSection) != pSize) setColumnWidth(pSection, pSize);
  });
  lView->show();
  return lView;
}

// The views are children of the list, not of its viewport, so they do not scroll with the contents
// and are placed by hand after each change of size or sideways scrolling.
void TSCPositionTreeList::PlaceFixedViews() {
  const QRect lArea = viewport()->geometry();
  for (int i = 0; i < 2; ++i) {
    QTreeView* lView = vFixedViews[size_t(i)];
    if (!lView) continue;
    int lWidth = 0;
    for (int c = vFixedRanges[size_t(i)].first; c <= vFixedRanges[size_t(i)].second; ++c)
      lWidth += columnWidth(c);
    const int lTop = header()->isVisible() ? header()->geometry().top() : lArea.top();
    // The right bands sit at the viewport's edge, or where they are when
    // everything fits.
    int lLeft = lArea.left();
    // With a viewport of 600 pixels from 0 and right bands of 100, the edge position is 500. Bands
    // that would naturally start at 700 are drawn at 500; if they start at 400, they stay there.
    if (i == 1) {
      const int lNatural = lArea.left() + columnViewportPosition(vFixedRanges[1].first);
      lLeft = std::min(lArea.right() + 1 - lWidth, lNatural);
    }
    // The area starts at the header's top, so the view's own header covers the matching part of
    // the list's.
    lView->setGeometry(lLeft, lTop, lWidth, lArea.bottom() + 1 - lTop);
    lView->raise();
  }
}

void TSCPositionTreeList::resizeEvent(QResizeEvent* pEvent) {
  QTreeView::resizeEvent(pEvent);
  PlaceFixedViews();
}

void TSCPositionTreeList::scrollContentsBy(int pDx, int pDy) {
  QTreeView::scrollContentsBy(pDx, pDy);
  // Vertical scrolling needs no new placing, as the linked scroll bars move the rows.
  if (pDx != 0) PlaceFixedViews();
}

// Qt calls this when header or scroll bars change the viewport, which moves the edges the fixed
// views cling to.
void TSCPositionTreeList::updateGeometries() {
  QTreeView::updateGeometries();
  PlaceFixedViews();
}

// Field widths are shares of the band's defined width, so they scale when the column is resized or
// a picture narrows the cell. With a band of 200, a cell of 100 and fields of 80 and 120, the
// first gets 40 pixels and the last the remaining 60. A field without width gets an equal share of
// the cell by the number of fields on its line.
std::vector<std::pair<const tTreeListField*, QRect>> TSCPositionTreeList::FieldRects(
    int pBand, const QRect& pCell) const {
  std::vector<std::pair<const tTreeListField*, QRect>> lResult;
  if (pBand < 0 || size_t(pBand) >= vBands.size()) return lResult;
  // Fields by line, then by column index; the last of a line takes the rest.
  std::map<int, std::vector<const tTreeListField*>> lLines;
  for (const auto& lField : vBands[size_t(pBand)]->Fields())
    lLines[lField->vLineIndex].push_back(lField.get());
  // At least 1, as it is used as a divisor below.
  const int lBandWidth = std::max(vBands[size_t(pBand)]->vWidth, 1);
  for (auto& [lLine, lFields] : lLines) {
    // A stable sort keeps fields with the same column index in the order of the definition.
    std::stable_sort(lFields.begin(), lFields.end(), [](const tTreeListField* a, const tTreeListField* b) {
      return a->vColumnIndex < b->vColumnIndex;
    });
    int lX = pCell.left();
    for (size_t i = 0; i < lFields.size(); ++i) {
      const tTreeListField* lField = lFields[i];
      const int lWidth = lField->vWidth > 0 ? lField->vWidth * pCell.width() / lBandWidth
                                            : pCell.width() / int(lFields.size());
      // Running the last field to the edge takes up the pixels lost by integer division; the
      // others are cut at the edge.
      const int lRight = i + 1 == lFields.size() ? pCell.right() : std::min(pCell.right(), lX + lWidth - 1);
      const int lTop = pCell.top() + lLine * vLineHeight;
      const int lHeight = std::max(lField->vLineCount, 1) * vLineHeight;
      lResult.emplace_back(lField, QRect(QPoint(lX, lTop), QPoint(lRight, lTop + lHeight - 1)));
      lX = lRight + 1;
    }
  }
  // Back into the order of the band's field list, which the texts follow.
  std::vector<std::pair<const tTreeListField*, QRect>> lOrdered;
  // Sorting by line and column has mixed the order, while the delegate matches texts to rectangles
  // by counting.
  for (const auto& lField : vBands[size_t(pBand)]->Fields())
    for (const auto& lEntry : lResult)
      if (lEntry.first == lField.get()) lOrdered.push_back(lEntry);
  return lOrdered;
}

std::vector<TSCTreeNode*> TSCPositionTreeList::SelectedNodes() const {
  std::vector<TSCTreeNode*> lNodes;
  if (!selectionModel()) return lNodes;
  // Whole rows are selected, so each appears once per band; taking column 0 yields a node once.
  for (const QModelIndex& lIndex : selectionModel()->selectedIndexes())
    if (lIndex.column() == 0) lNodes.push_back(vModel->NodeOf(lIndex));
  return lNodes;
}

TSCTreeNode* TSCPositionTreeList::FocusedNode() const {
  const QModelIndex lIndex = currentIndex();
  return lIndex.isValid() ? vModel->NodeOf(lIndex) : nullptr;
}

// Does nothing for null or the root, which have no valid index. The former selection is replaced
// by this one row.
void TSCPositionTreeList::SetFocusedNode(TSCTreeNode* pNode) {
  const QModelIndex lIndex = vModel->IndexOf(pNode);
  if (!lIndex.isValid()) return;
  scrollTo(lIndex);
  selectionModel()->setCurrentIndex(lIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TSCPositionTreeList::mousePressEvent(QMouseEvent* pEvent) {
  // Clearing the selection leaves the current row in place, so it is reset separately; otherwise
  // FocusedNode would still return the old node. Both happen before the hook, which therefore
  // finds nothing selected or focused.
  if (!indexAt(pEvent->position().toPoint()).isValid()) {
    clearSelection();
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    if (OnEmptyAreaClick) OnEmptyAreaClick();
  }
  QTreeView::mousePressEvent(pEvent);
}
