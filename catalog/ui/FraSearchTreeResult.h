#pragma once
// The tree list of tree-node search results: one group per tree type, an
// entry per node showing its path, shortened with "[...]" to fit the cell
// (the whole path as the hint). A click or double click on an entry hands
// its jump target on. The section variant adds a caption line above the
// list; it sits below the article grids of the search window.
#include <QFrame>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <functional>

#include "catalog/search/LMRSearchTreeResults.h"

class QLabel;
class QStandardItem;
class QStandardItemModel;

using TOnTreeNodeSelected = std::function<void(const TLMRTreeNodeItemJumpInfo* pJumpInfo)>;

// Draws an entry's path shortened to the cell's width.
class TLMRSearchTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
             const QModelIndex& pIndex) const override;
  bool helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView, const QStyleOptionViewItem& pOption,
                 const QModelIndex& pIndex) override;
  // The path as the cell shows it.
  static QString ShortenedText(const QString& pPath, const QStyleOptionViewItem& pOption);
};

class TFraSearchTreeResult : public QFrame {
  Q_OBJECT

 public:
  static constexpr int cxTreeColText = 0;
  static constexpr int cxTreeColParent = 1;
  static constexpr int kJumpInfoRole = Qt::UserRole + 1;
  static constexpr int kImageIndexRole = Qt::UserRole + 2;

  explicit TFraSearchTreeResult(QWidget* pParent = nullptr);
  ~TFraSearchTreeResult() override;

  // Shows the result (taken over); the previous entries and their jump targets go.
  void SetResult(TLMRSearchTreeResult pResult);
  void Clear();
  const TLMRSearchTreeResult& Result() const { return vResult; }
  // The jump target of an entry; none for a group.
  static const TLMRTreeNodeItemJumpInfo* JumpInfoOf(const QModelIndex& pIndex);
  // 0 for a master-node entry, 1 for another entry, 2 for a group.
  static int GetTreeListItemImageIndex(const QModelIndex& pIndex);
  QStandardItemModel* Model() const { return vModel; }

  TOnTreeNodeSelected FOnTreeNodeClick;
  TOnTreeNodeSelected FOnTreeNodeDblClick;

  QTreeView* cxTree;

 protected:
  void cxTreeClick(const QModelIndex& pIndex);
  void cxTreeDblClick(const QModelIndex& pIndex);
  // Expanding a group collapses the others.
  void cxTreeExpanded(const QModelIndex& pIndex);

 private:
  QStandardItemModel* vModel;
  TLMRSearchTreeResult vResult;
  bool vFilling = false;
};

class TFraSearchResultTreeSection : public TFraSearchTreeResult {
  Q_OBJECT

 public:
  static inline const QString kCaptionKey = QStringLiteral("IDSEARCH_TREERESULTS_FOR_PARTNO");
  static inline const QString kCaptionDefault = QStringLiteral("Artikel %s im Produktbaum anzeigen:");

  explicit TFraSearchResultTreeSection(QWidget* pParent = nullptr);
  // The caption for the article (shown as typed, also for a configured one).
  static QString CaptionFor(const QString& pTemplate, const QString& pPartNo);

  QWidget* pnlCaption;
  QLabel* lblCaption;
};
