#pragma once
// The carts of an old customer database as a tree below the current carts
// folder: folder nodes and cart nodes with a name, a path (a folder's own
// path with trailing "/", a cart's target folder) and a cart type (-1 for
// folders). Every node has a check box; ticking a folder ticks everything
// below it, and a folder shows whether all, some or none below are ticked.
#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class TMigrationCartTreeModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  enum TColumn { colName, colPath, colCartType, kColumnCount };
  // 0 closed folder, 1 open folder, 2 cart.
  static constexpr int kImageRole = Qt::UserRole + 1;
  static constexpr int kFolderType = -1;

  struct TCartNode {
    QString Name;
    QString Path;
    int CartType = kFolderType;
  };

  explicit TMigrationCartTreeModel(QObject* pParent = nullptr);
  ~TMigrationCartTreeModel() override;

  void Clear();
  // The node whose path is pPath (compared as it stands); invalid when none.
  QModelIndex FindPath(const QString& pPath) const;
  // A new unticked node as the last child of pParent (invalid: top level).
  QModelIndex AddNode(const QModelIndex& pParent, const QString& pName, const QString& pPath, int pCartType);
  void SetAllChecked(bool pChecked);
  void SetExpanded(const QModelIndex& pIndex, bool pExpanded);
  bool IsChecked(const QModelIndex& pIndex) const;
  // The ticked carts, depth first.
  QList<TCartNode> CheckedCarts() const;
  int CheckedCartCount() const { return int(CheckedCarts().size()); }
  int NodeCount() const;

  QModelIndex index(int pRow, int pColumn, const QModelIndex& pParent = {}) const override;
  QModelIndex parent(const QModelIndex& pChild) const override;
  int rowCount(const QModelIndex& pParent = {}) const override;
  int columnCount(const QModelIndex& pParent = {}) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;
  QVariant headerData(int pSection, Qt::Orientation pOrientation, int pRole = Qt::DisplayRole) const override;
  void SetNameHeader(const QString& pText);

 signals:
  // A tick changed by the user or by SetAllChecked.
  void CheckChanged();

 private:
  struct TNode {
    TCartNode Value;
    bool Checked = false;
    bool Expanded = false;
    TNode* Parent = nullptr;
    std::vector<std::unique_ptr<TNode>> Children;
  };

  TNode* NodeOf(const QModelIndex& pIndex) const;
  QModelIndex IndexOf(TNode* pNode, int pColumn = 0) const;
  Qt::CheckState StateOf(const TNode* pNode) const;
  static void SetSubtree(TNode* pNode, bool pChecked);
  static const TNode* Find(const TNode* pNode, const QString& pPath);
  static void Collect(const TNode* pNode, QList<TCartNode>& pCarts);
  static int Count(const TNode* pNode);
  void EmitSubtreeChanged(TNode* pNode);

  TNode vRoot;
  QString vNameHeader = QStringLiteral("Name");
};
