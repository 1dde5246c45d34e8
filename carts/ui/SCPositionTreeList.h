#pragma once
// The tree list of a cart's positions: an item model mirroring the position
// tree into nodes (each node's data is its position, the root node's the
// cart's root group), one model column per band of the loaded view, and a
// tree view whose delegate and header lay a band's fields out by line and
// column. What a cell shows, how it is drawn and what a drop does are asked
// of the tree-list controller's parts through the hooks below.
#include <QAbstractItemModel>
#include <QIcon>
#include <QMimeData>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TSCPosition;
class tTreeListColumn;
class tTreeListField;

struct TSCTreeNode {
  TSCPosition* vData = nullptr;
  TSCTreeNode* vParent = nullptr;
  std::vector<std::unique_ptr<TSCTreeNode>> vChildren;
  // The texts of each band's fields, computed on demand; empty: not yet.
  std::vector<QStringList> vTexts;
  int Row() const;
};

// The dragged positions of one cart's tree list; only inside this process.
class TSCPositionsMimeData : public QMimeData {
  Q_OBJECT

 public:
  static QString MimeType() { return QStringLiteral("application/x-lumora-cart-positions"); }
  explicit TSCPositionsMimeData(std::vector<TSCPosition*> pPositions);
  const std::vector<TSCPosition*>& Positions() const { return vPositions; }

 private:
  std::vector<TSCPosition*> vPositions;
};

class TSCPositionTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The texts of a node's band, one per field.
  using TTextsHook = std::function<QStringList(TSCTreeNode* pNode, int pBand)>;
  // Any other role of a cell (tool tip, decoration); an invalid value: none.
  using TRoleHook = std::function<QVariant(TSCTreeNode* pNode, int pBand, int pRole)>;
  // The target node (none: the empty area) may take the data; and the drop.
  using TDropHook = std::function<bool(const QMimeData* pData, TSCTreeNode* pTarget)>;

  explicit TSCPositionTreeModel(QObject* pParent = nullptr);
  ~TSCPositionTreeModel() override;

  TSCTreeNode* Root() const { return vRoot.get(); }
  TSCTreeNode* NodeOf(const QModelIndex& pIndex) const;
  QModelIndex IndexOf(const TSCTreeNode* pNode, int pColumn = 0) const;
  // Empties the model and takes another number of bands.
  void Reset(int pBandCount);
  int BandCount() const { return vBandCount; }
  // Replaces the node's children by new nodes for the positions.
  void ReplaceChildren(TSCTreeNode* pNode, const std::vector<TSCPosition*>& pPositions);
  // The node's texts are computed anew when next shown.
  void NodeChanged(TSCTreeNode* pNode);
  void ClearTexts(TSCTreeNode* pNode);

  TTextsHook OnGetTexts;
  TRoleHook OnGetRole;
  TDropHook OnCanDrop;
  TDropHook OnDrop;
  // The drag data of the selected rows; none: the model's own of the indexes.
  std::function<QMimeData*()> OnStartDrag;

  QModelIndex index(int pRow, int pColumn, const QModelIndex& pParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& pChild) const override;
  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& pIndexes) const override;
  Qt::DropActions supportedDropActions() const override;
  Qt::DropActions supportedDragActions() const override;
  bool canDropMimeData(const QMimeData* pData, Qt::DropAction pAction, int pRow, int pColumn,
                       const QModelIndex& pParent) const override;
  bool dropMimeData(const QMimeData* pData, Qt::DropAction pAction, int pRow, int pColumn,
                    const QModelIndex& pParent) override;

  // The texts of a band, computed once until the node changes.
  const QStringList& Texts(TSCTreeNode* pNode, int pBand) const;
  static constexpr int kFieldTextsRole = Qt::UserRole + 1;

 private:
  std::unique_ptr<TSCTreeNode> vRoot;
  int vBandCount = 0;
};

class TSCPositionTreeList;

// Draws a band's fields of a row in their grid, with the styles the layout
// controller gives.
class TSCPositionTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit TSCPositionTreeDelegate(TSCPositionTreeList* pList);
  void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
             const QModelIndex& pIndex) const override;
  QSize sizeHint(const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const override;

 private:
  TSCPositionTreeList* vList;
};

// The tree list control. The bands are the model's columns; the fields of a
// band are placed by the view definition's columns.
class TSCPositionTreeList : public QTreeView {
  Q_OBJECT

 public:
  // What the layout controller paints: one field of a row (pNode none: the
  // header) inside pRect.
  using TDrawHook = std::function<void(QPainter* pPainter, const QRect& pRect, TSCTreeNode* pNode,
                                       const tTreeListField& pField, const QString& pText, bool pSelected)>;

  explicit TSCPositionTreeList(QWidget* pParent = nullptr);
  ~TSCPositionTreeList() override;

  TSCPositionTreeModel* PositionModel() const { return vModel; }
  // State picture 0 to 11: collapsed and expanded groups, articles and
  // classified articles, each plain, with information and with errors.
  static QIcon StatePicture(int pIndex);
  // The bands in model column order, not owned; the view definition's
  // columns by position index.
  void SetBands(const std::vector<tTreeListColumn*>& pBands, int pLineHeight);
  const std::vector<tTreeListColumn*>& Bands() const { return vBands; }
  int LineCount() const { return vLineCount; }
  int LineHeight() const { return vLineHeight; }
  // The height of one line of a row; the rows are laid out anew.
  void SetLineHeight(int pValue);
  // The rectangles of a band's fields inside the band's cell.
  std::vector<std::pair<const tTreeListField*, QRect>> FieldRects(int pBand, const QRect& pCell) const;
  // The selected nodes in selection order.
  std::vector<TSCTreeNode*> SelectedNodes() const;
  TSCTreeNode* FocusedNode() const;
  void SetFocusedNode(TSCTreeNode* pNode);

  TDrawHook OnDrawDataCell;
  TDrawHook OnDrawHeaderCell;
  std::function<void()> OnEmptyAreaClick;
  // The views that keep the fixed left and right bands in place while the
  // list scrolls sideways; none without such bands.
  QTreeView* FixedLeftView() const { return vFixedViews[0]; }
  QTreeView* FixedRightView() const { return vFixedViews[1]; }

 protected:
  void mousePressEvent(QMouseEvent* pEvent) override;
  void resizeEvent(QResizeEvent* pEvent) override;
  void scrollContentsBy(int pDx, int pDy) override;
  void updateGeometries() override;

 private:
  // A view over the same model and selection that shows only the bands
  // from pFirst to pLast.
  QTreeView* MakeFixedView(int pFirst, int pLast);
  void PlaceFixedViews();

  TSCPositionTreeModel* vModel;
  std::array<QTreeView*, 2> vFixedViews{nullptr, nullptr};
  std::array<std::pair<int, int>, 2> vFixedRanges{};
  std::vector<tTreeListColumn*> vBands;
  int vLineCount = 1;
  int vLineHeight = 18;
};
