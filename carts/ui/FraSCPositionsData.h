#pragma once
// The base of a position tree frame: a tree view over a model that mirrors
// a cart document's position tree by itself, rows filled by the derived
// frame, and the indicator column that marks positions needing attention
// (103: the requested delivery date cannot be kept, 104: the quantity is
// not a multiple of the minimum order quantity).
#include <QAbstractItemModel>
#include <QFrame>
#include <functional>

#include "foundation/text/LangStringHook.h"

class QTreeView;
class TSCPosition;
class TSCPositionGroup;
class TSCTemplate;

// The texts of one row, band by band.
struct TSCPositionCells {
  QString Position;
  QString PartNo;
  QString PartNoOptions;
  QString Quantity;
  QString QtyUnit;
  QString PosPrice;
};

// The position tree below a document's root group; each index's data is
// its position.
class TSCPositionsModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  enum TColumn { colIndicator, colPosition, colPartNo, colQuantity, colPosPrice, kColumnCount };
  // Bits of the indicator role: 1 for state 103, 2 for state 104.
  static constexpr int kIndicatorRole = Qt::UserRole + 1;

  using TFillHook =
      std::function<bool(TSCPosition* pPosition, const QModelIndex& pIndex, TSCPositionCells& pCells)>;
  using THintHook = std::function<QString(TSCPosition* pPosition)>;

  explicit TSCPositionsModel(QObject* pParent = nullptr) : QAbstractItemModel(pParent) {}

  TFillHook OnFill;
  THintHook OnHint;
  std::function<QString(int pColumn)> OnCaption;

  // The tree of pRoot (none: empty), read anew.
  void SetRoot(TSCPositionGroup* pRoot);
  TSCPositionGroup* Root() const { return vRoot; }
  TSCPosition* Position(const QModelIndex& pIndex) const;
  // Depth first, descending only into the groups that hold pPosition.
  QModelIndex FindNodeFromData(const TSCPosition* pPosition) const;
  // The row's cells changed (expanded or collapsed).
  void Refill(const QModelIndex& pIndex);

  QModelIndex index(int pRow, int pColumn, const QModelIndex& pParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& pIndex) const override;
  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;

 private:
  TSCPositionGroup* GroupOf(const QModelIndex& pParent) const;

  TSCPositionGroup* vRoot = nullptr;
};

class TFraSCPositionsData : public QFrame {
  Q_OBJECT
 public:
  using TGetSCData = std::function<TSCTemplate*()>;
  using TPositionChange = std::function<void(TSCPosition* pPosition)>;

  explicit TFraSCPositionsData(QWidget* pParent = nullptr);

  // Keeps the hooks; true.
  bool Init(TGetSCData pOnGetSCData, TLangStringHookFunc pOnGetLString, TPositionChange pOnPositionChange,
            std::function<void()> pOnAggregationChange);
  virtual void SetLangStrings() = 0;
  virtual bool FillPositionData(TSCPosition* pPosition, const QModelIndex& pNode,
                                TSCPositionCells& pCells) = 0;

  // The document's position tree read anew.
  void ReloadPositionTree();
  QModelIndex FindNodeFromData(const TSCPosition* pPosition) const {
    return vModel->FindNodeFromData(pPosition);
  }
  // Made visible and focused; false when the position is not in the tree.
  bool SetFocusTo(const TSCPosition* pPosition);
  TSCPosition* FocusedPosition() const;
  QTreeView* TreeList() const { return cxTLPosition; }
  TSCPositionsModel* Model() const { return vModel; }

 protected:
  // The hint over the indicator of a position; empty for none.
  virtual QString IndicatorHint(TSCPosition*) const { return QString(); }
  QString LString(const char* pKey, const char* pDefault) const {
    return LookupText(FOnGetLString, pKey, pDefault);
  }

  TGetSCData FOnGetSCData;
  TLangStringHookFunc FOnGetLString;
  TPositionChange FOnPositionChange;
  std::function<void()> FOnAggregationChange;
  QTreeView* cxTLPosition;
  TSCPositionsModel* vModel;
};
