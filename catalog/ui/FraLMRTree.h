#pragma once
// The tree frame on the left of a catalogue window: the tree-type combo
// with the bookmark button, the current node's title and the tree list.
// It is a container of the window's tree controller: choosing an entry or
// a tree type goes to the controller, which shows the resulting node here.
//
// The list holds either the whole tree (the catalogue window) or only the
// children of the current node.
#include <QElapsedTimer>
#include <QFrame>
#include <QTreeView>
#include <functional>

#include "catalog/tree/LMRTreeController.h"

class QComboBox;
class QLabel;
class QToolButton;
class TLMRTreeListModel;
class TfraLMRTree;

using TOnChangeTreeNodeSelection = std::function<void(TfraLMRTree* SENDER, TLMRTreeNodeItem* pNodeItem)>;
using TOnChangeTreeTypeSelection = std::function<void(TfraLMRTree* SENDER, TLMRTreeType* pTreeType)>;

// The tree list: incremental search over every entry, opening the branch
// of the entry found.
class TLMRTreeView : public QTreeView {
  Q_OBJECT

 public:
  using QTreeView::QTreeView;
  void keyboardSearch(const QString& pSearch) override;

 private:
  QString vSearchText;
  QElapsedTimer vSearchTimer;
};

class TfraLMRTree : public QFrame, public TLMRTreeContainer {
  Q_OBJECT

 public:
  static inline const QString kShowCompleteCatalog = QStringLiteral("Kompletten Katalog anzeigen");

  explicit TfraLMRTree(QWidget* pParent = nullptr);
  ~TfraLMRTree() override;

  bool Init(bool pShowTreeTypeCombo, bool pShowCurrentNodeTitle, bool pContainsCompleteTree,
            bool pShowNodeIcons, const QString& pCurrentLanguage);
  bool Init(bool pShowTreeTypeCombo, bool pShowCurrentNodeTitle, bool pContainsCompleteTree,
            bool pShowNodeIcons, bool pAutosizeHeight, int pMinHeight, int pMaxHeight,
            const QString& pCurrentLanguage);

  bool LoadTree(TLMRTreeNodeItem* pRoot, TLMRTreeNodeItem* pCurrentNode);
  void ClearTreeTypes() override;
  // Adds the tree type under its name in the frame's language; false for a
  // tree type without a name in it.
  bool AddTreeType(TLMRTreeType* pTreeType) override;

  // The node of the first selected entry; none without a selection.
  TLMRTreeNodeItem* CurrentNode() const;
  void SetCurrentNode(TLMRTreeNodeItem* pValue);
  TLMRTreeType* CurrentTreeType() const;
  // Selects the first entry of a tree type of the same key text.
  void SetCurrentTreeType(TLMRTreeType* pValue);

  bool ShowRootNode() const { return vShowRootNode; }
  void SetShowRootNode(bool pValue);
  bool ShowTreeTypeCombo() const;
  bool ContainsCompleteTree() const { return vContainsCompleteTree; }
  bool AutosizeHeight() const { return vAutosizeHeight; }
  const QString& CurrentLanguage() const { return vCurrentLanguage; }

  void SetOnChangeNodeSelection(TOnChangeTreeNodeSelection pEvent) {
    FOnChangeNodeSelection = std::move(pEvent);
  }
  void SetOnChangeTypeSelection(TOnChangeTreeTypeSelection pEvent) {
    FOnChangeTypeSelection = std::move(pEvent);
  }

  // TLMRTreeContainer
  void SetTreeSelectionHandlers(TNodeSelectionHandler pOnNode, TTypeSelectionHandler pOnType) override;
  bool OffersTreeTypes() const override { return ShowTreeTypeCombo(); }
  void ShowTreeNode(TLMRTreeNodeItem* pNode) override { SetCurrentNode(pNode); }
  bool FillTreeContainer(TLMRTreeNodeItem* pRoot, TLMRTreeNodeItem* pCurrentNode) override {
    return LoadTree(pRoot, pCurrentNode);
  }

  // Handlers of the form's controls.
  void cxTreeClick();
  void cxTreeExpanded(const QModelIndex& pIndex);
  void cxCoTreeTypeClick();

  QWidget* paTreeType;
  QComboBox* cxCoTreeType;
  QToolButton* btnBookmarks;
  QLabel* LaRootname;
  QLabel* imgTreeIcon;
  QFrame* paDivider;
  TLMRTreeView* cxTree;
  TLMRTreeListModel* vModel;

 private:
  bool RefillTree(TLMRTreeNodeItem* pFrom);
  QModelIndex FindEntry(TLMRTreeNodeItem* pNode) const;

  TOnChangeTreeNodeSelection FOnChangeNodeSelection;
  TOnChangeTreeTypeSelection FOnChangeTypeSelection;
  QString vCurrentLanguage;
  bool vContainsCompleteTree = true;
  bool vAutosizeHeight = false;
  bool vLoading = false;
  bool vShowNodeIcons = false;
  bool vShowRootNode = false;
  TLMRTreeNodeItem* vCurrentNode = nullptr;
};
