#pragma once
// The entries of the tree list of a tree frame: a snapshot of a node's
// subtree in one language, taken when the list is refilled. A child
// without a text in the language is left out together with its subtree.
#include <QAbstractItemModel>
#include <QPixmap>
#include <vector>

class TLMRTreeNodeItem;

class TLMRTreeListModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  explicit TLMRTreeListModel(QObject* pParent = nullptr);
  ~TLMRTreeListModel() override;

  // The children of pNode (and theirs) become the entries, pNode's own
  // children at the top level. None empties the list.
  void Rebuild(TLMRTreeNodeItem* pNode, const QString& pLangISO);
  // One top-level entry with that text, standing for pNode.
  void ShowSingleEntry(const QString& pText, TLMRTreeNodeItem* pNode);
  // Pictures of leaves: 0 plain, 1 linking elsewhere; none when empty.
  void SetNodeImages(const std::vector<QPixmap>& pImages);

  TLMRTreeNodeItem* NodeAt(const QModelIndex& pIndex) const;
  int EntryCount() const { return int(vEntries.size()); }
  // Every entry in pre-order (the order of the list read from the top).
  QModelIndex IndexOfEntry(int pEntry) const;
  int EntryOf(const QModelIndex& pIndex) const;

  QModelIndex index(int pRow, int pColumn, const QModelIndex& pParent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& pIndex) const override;
  int rowCount(const QModelIndex& pParent = QModelIndex()) const override;
  int columnCount(const QModelIndex& pParent = QModelIndex()) const override;
  QVariant data(const QModelIndex& pIndex, int pRole = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& pIndex) const override;

 private:
  struct TEntry {
    TLMRTreeNodeItem* Node;
    QString Text;
    int Parent;  // -1 at the top level
    int Row;
    std::vector<int> Children;
  };
  void AddChildren(TLMRTreeNodeItem* pNode, int pParent, const QString& pLangISO);
  const std::vector<int>& ChildrenOf(int pEntry) const {
    return pEntry < 0 ? vTop : vEntries[size_t(pEntry)].Children;
  }

  std::vector<TEntry> vEntries;  // in pre-order
  std::vector<int> vTop;
  std::vector<QPixmap> vImages;
};
