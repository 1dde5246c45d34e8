#pragma once
// The current node of one catalogue window. Every way of choosing a node
// (tree list, breadcrumb, bookmark, search result, menu, restored state)
// ends in CurrentNode, which follows the node's link, refills the window's
// tree containers when the tree changes, shows the node in each of them and
// then tells the window through OnNodeChanged.
//
// OnNodeChanged is emitted through a queued call: the paint and input
// events already waiting run before the window loads the node's data, and
// nothing is ever raised from inside a nested event loop.
//
// The containers (tree frame, breadcrumb bar) are windows; here they are
// seen through TLMRTreeContainer, so that this controller needs no widgets.
#include <QObject>
#include <functional>
#include <vector>

#include "articles/TreeKey.h"

class TLMRTreeData;
class TLMRTreeNodeItem;
class TLMRTreeType;

// A part of the window that shows the current node.
class TLMRTreeContainer {
 public:
  using TNodeSelectionHandler = std::function<void(TLMRTreeNodeItem* pNodeItem)>;
  using TTypeSelectionHandler = std::function<void(TLMRTreeType* pTreeType)>;

  virtual ~TLMRTreeContainer() = default;

  // Where the container reports a node or tree type the user chose in it.
  virtual void SetTreeSelectionHandlers(TNodeSelectionHandler pOnNode, TTypeSelectionHandler pOnType) = 0;
  // Whether the container offers the tree types for choice (a visible
  // combo); only then the controller fills them in.
  virtual bool OffersTreeTypes() const { return false; }
  virtual void ClearTreeTypes() {}
  virtual bool AddTreeType(TLMRTreeType* pTreeType) { return false; }
  // Shows the node; the node already shown changes nothing.
  virtual void ShowTreeNode(TLMRTreeNodeItem* pNode) = 0;
  // Builds the container for the tree of pRoot with pCurrentNode shown.
  virtual bool FillTreeContainer(TLMRTreeNodeItem* pRoot, TLMRTreeNodeItem* pCurrentNode) = 0;
};

class TLMRTreeDataController : public QObject {
  Q_OBJECT

 public:
  // The tree store is not owned and must outlive the controller.
  explicit TLMRTreeDataController(TLMRTreeData* pTreeData, QObject* pParent = nullptr);
  ~TLMRTreeDataController() override;

  // Registers a container (not owned; it must outlive the controller) and
  // connects its selections to this controller. False without one.
  bool AddTreeContainer(TLMRTreeContainer* pTreeContainer);
  // Fills every container in registration order, making the first tree's
  // root current when there is no current node; stops at the first
  // failure. False also when a fill is already running.
  bool FillTreeContainers();

  TLMRTreeNodeItem* CurrentNode() const { return vCurrentNode; }
  // The node change; a nil node changes nothing but still raises
  // OnNodeChanged.
  void SetCurrentNode(TLMRTreeNodeItem* pNode);

  // The node of the loaded tree of that type and version whose key text is
  // that of pKey; none when the tree or the node is missing.
  TLMRTreeNodeItem* FindNode(const TLMRTreeKey& pKey) const;

  // The node of the customer articles: tree type 0, version 2.0, node
  // "0001000000".
  static TLMRTreeKey CustomerArticlesTreeKey();

  TLMRTreeData* TreeData() const { return vTreeData; }

 signals:
  // After every node change, delivered through the event queue.
  void OnNodeChanged(TLMRTreeDataController* Sender);

 private:
  bool FillTreeContainer(TLMRTreeContainer* pContainer);
  bool EnsureCurrentNode();
  void RaiseNodeChanged();

  TLMRTreeData* vTreeData;
  TLMRTreeNodeItem* vCurrentNode = nullptr;
  std::vector<TLMRTreeContainer*> vTreeContainers;
  bool vFilling = false;
};
