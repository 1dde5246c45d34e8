#pragma once
// Binds one position tree list to one cart document and hands the work to
// four exchangeable parts: the data controller mirrors the position tree
// into the nodes and gives every cell text, the layout controller gives
// styles and state pictures and draws the cells, the pop-up controller
// builds and switches the row menu, the drag-and-drop controller takes
// dragged rows. The cart viewer plugs in the catalogue variants
// (TreeListViewControllerLMR.h, TreeListViewDragDropLMR.h).
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>

#include "carts/ui/SCPositionTreeList.h"
#include "foundation/catalog/TreeListViews.h"
#include "foundation/text/LangStringHook.h"

class QMimeData;
class TDataViewFormatter;
class TLMRCountryCurrencyController;
class TLMRMenuController;
class TSCPositionList;
class TSCTemplate;
class tTreeListViewController;

using TOnGetSCData = std::function<TSCTemplate*()>;
using TSCTreeListNotify = std::function<void(tTreeListViewController* Sender)>;

class tTreeListViewDataController {
 public:
  tTreeListViewDataController(TDataViewFormatter* pDataViewFormatter,
                              TLMRCountryCurrencyController* pCurrencyCountryController);
  virtual ~tTreeListViewDataController() = default;

  virtual bool FillPositionData(TSCPosition* pPosition, TSCTreeNode* pTLNode);
  virtual bool FillPositionSubList(TSCPosition* pPosRoot, TSCTreeNode* pTLRoot);
  virtual bool ReloadPositionSubTree(TSCPosition* pPosRoot, TSCTreeNode* pNodeRoot);
  virtual bool ReloadPositionTree();
  // The texts of a node's band, one per field.
  virtual QStringList BandTexts(TSCTreeNode* pNode, int pBand) = 0;

  tTreeListViewController* Parent() const { return vParent; }
  void SetParent(tTreeListViewController* pParent) { vParent = pParent; }
  TDataViewFormatter* DataViewFormatter() const { return vDataViewFormatter; }
  TLMRCountryCurrencyController* LMRCurrencyCountryController() const {
    return vLMRCurrencyCountryController;
  }
  bool LoadMode() const { return vLoadMode > 0; }
  TSCTemplate* SCData() const { return FOnGetSCData ? FOnGetSCData() : nullptr; }
  void SetOnGetSCData(TOnGetSCData pHook) { FOnGetSCData = std::move(pHook); }

 protected:
  virtual bool DoFillPositionData(TSCPosition* pPosition, TSCTreeNode* pTLNode) = 0;
  virtual bool DoFillPositionSubList(TSCPosition* pPosRoot, TSCTreeNode* pTLRoot) = 0;
  virtual bool DoReloadPositionSubTree(TSCPosition* pPosRoot, TSCTreeNode* pNodeRoot) = 0;

  // Keeps the fill operations from entering again while the list updates.
  class TLoadScope {
   public:
    explicit TLoadScope(int& pCounter) : vCounter(pCounter) { ++vCounter; }
    ~TLoadScope() { vCounter = std::max(vCounter - 1, 0); }
    TLoadScope(const TLoadScope&) = delete;
    TLoadScope& operator=(const TLoadScope&) = delete;

   private:
    int& vCounter;
  };

  tTreeListViewController* vParent = nullptr;
  TDataViewFormatter* vDataViewFormatter;
  TLMRCountryCurrencyController* vLMRCurrencyCountryController;
  int vLoadMode = 0;
  TOnGetSCData FOnGetSCData;
};

// A style for every display state 1 to 4, row kind 1 to 4 and font state 1 to 3.
struct tTreeListDisplayStyle {
  QColor vBackground;
  QColor vText;
  QFont vFont;
};
using tTreeListDisplayStylesArray = std::array<std::array<std::array<tTreeListDisplayStyle, 3>, 4>, 4>;

class tTreeListViewLayoutController {
 public:
  virtual ~tTreeListViewLayoutController() = default;
  // The style of a field in a row.
  virtual const tTreeListDisplayStyle& GetContentStyle(TSCTreeNode* pNode, const tTreeListField& pField,
                                                       bool pSelected) = 0;
  virtual void CustomDrawDataCell(QPainter* pPainter, const QRect& pRect, TSCTreeNode* pNode,
                                  const tTreeListField& pField, const QString& pText, bool pSelected) = 0;
  virtual void CustomDrawHeaderCell(QPainter* pPainter, const QRect& pRect, const tTreeListField& pField) = 0;
  // The state picture of a node, -1 for none.
  virtual int GetNodeImageIndex(TSCTreeNode* pNode) = 0;
  // Builds the style table anew from the loaded view.
  void RebuildStyles();
  const tTreeListDisplayStyle& Style(int pDisplayState, int pRowKind, int pFontState) const;

  tTreeListViewController* Parent() const { return vParent; }
  void SetParent(tTreeListViewController* pParent) { vParent = pParent; }

 protected:
  tTreeListViewController* vParent = nullptr;
  tTreeListDisplayStylesArray vStyleIndex{};
};

class tTreeListViewPopupMenueController {
 public:
  virtual ~tTreeListViewPopupMenueController() = default;
  virtual void UpdatePopupState();
  virtual void SetPopupEntries(bool pReadOnly, const std::vector<TSCPosition*>& pSelected) = 0;
  virtual void LoadPopupMenue() = 0;

  tTreeListViewController* Parent() const { return vParent; }
  void SetParent(tTreeListViewController* pParent) { vParent = pParent; }
  TLMRMenuController* MenuController() const { return vMenuController; }
  void SetMenuController(TLMRMenuController* pValue) { vMenuController = pValue; }
  std::function<void()> OnSetMenueEX;

 protected:
  tTreeListViewController* vParent = nullptr;
  TLMRMenuController* vMenuController = nullptr;
};

class tTreeListViewDragDropController {
 public:
  virtual ~tTreeListViewDragDropController() = default;
  // The drag data of the selected rows.
  virtual QMimeData* StartDrag() = 0;
  // pTarget: the node under the mouse, none over the empty area.
  virtual bool DragOver(const QMimeData* pSource, TSCTreeNode* pOver) = 0;
  virtual bool DragDrop(const QMimeData* pSource, TSCTreeNode* pOver) = 0;

  tTreeListViewController* Parent() const { return vParent; }
  void SetParent(tTreeListViewController* pParent) { vParent = pParent; }

 protected:
  tTreeListViewController* vParent = nullptr;
};

class tTreeListViewController : public QObject {
  Q_OBJECT

 public:
  tTreeListViewController();
  ~tTreeListViewController() override;

  TSCPositionTreeList* TreeList() const { return vTL; }
  virtual void SetTreeList(TSCPositionTreeList* pTreeList);
  QComboBox* SelectionBox() const { return vCoSelector; }
  void SetSelectionBox(QComboBox* pBox);
  tTreeListViewData* TreeListViewData() const { return vTLD.get(); }
  tTreeListViews* TreeListViews() const { return vTLV; }
  void SetTreeListViews(tTreeListViews* pViews) { vTLV = pViews; }
  virtual QString PopupMenuName() const { return QStringLiteral("SHOPPINGCART_POPUP"); }

  tTreeListViewDataController* DataController() const { return vDataController.get(); }
  void SetDataController(std::unique_ptr<tTreeListViewDataController> pValue);
  tTreeListViewLayoutController* DrawController() const { return vDrawController.get(); }
  void SetDrawController(std::unique_ptr<tTreeListViewLayoutController> pValue);
  tTreeListViewDragDropController* DragDropController() const { return vDragDropController.get(); }
  void SetDragDropController(std::unique_ptr<tTreeListViewDragDropController> pValue);
  tTreeListViewPopupMenueController* PopUpMenueController() const { return vPopUpMenueController.get(); }
  void SetPopUpMenueController(std::unique_ptr<tTreeListViewPopupMenueController> pValue);

  bool LoadTreeListViewData(const QString& pKey);
  virtual bool LoadTreeListViewData(const tTreeListViewData* pTLD);
  void ClearTreeListView();
  void ApplyTreeColWidth();
  void UpdateAccessMode();

  bool SetFocusTo(qint32 pPosNumber);
  bool SetFocusTo(TSCPosition* pPosition);
  int SelectionCount() const;
  TSCTreeNode* GetSelectedNode(int pIndex) const;
  TSCPosition* GetSelectedPositionData(int pIndex) const;
  std::vector<TSCPosition*> GetSelectedPositions() const;
  // A new list the caller owns, not owning its items.
  std::unique_ptr<TSCPositionList> GetSelectedPositionsFlatList() const;
  TSCTreeNode* FocusedNode() const;
  TSCPosition* FocusedPositionData() const;
  QMenu* GetPosPopupMenu() const { return vPopupMenu; }
  void SetPosPopupMenu(QMenu* pMenu) { vPopupMenu = pMenu; }
  // The view column whose band is pBand, and the field shown in a band's
  // field index.
  tTreeListColumn* GetTreeListColumnFromBand(int pBand) const;
  virtual void GetPositionMessages(TSCPosition* pPosition, QString& pErrors, QString& pInfos);
  QString GetLString(const QString& pKey) const;
  void SetOnGetLString(TLangStringHookFunc pHook) { FOnGetLString = std::move(pHook); }

  TSCTreeListNotify OnPositionChange;
  TSCTreeListNotify OnAggregationChange;
  void AggregationChanged();

 protected:
  void FocusedNodeChanged();
  void NodeDoubleClicked();
  void NodeExpandedOrCollapsed(const QModelIndex& pIndex);
  void SelectionBoxChanged(int pIndex);
  TSCTreeNode* FindNode(TSCTreeNode* pFrom, const TSCPosition* pPosition) const;
  void HookTreeList();
  void UnhookTreeList();

  QPointer<TSCPositionTreeList> vTL;
  QPointer<QComboBox> vCoSelector;
  QPointer<QMenu> vPopupMenu;
  std::unique_ptr<tTreeListViewData> vTLD;
  tTreeListViews* vTLV = nullptr;
  std::unique_ptr<tTreeListViewDataController> vDataController;
  std::unique_ptr<tTreeListViewDragDropController> vDragDropController;
  std::unique_ptr<tTreeListViewLayoutController> vDrawController;
  std::unique_ptr<tTreeListViewPopupMenueController> vPopUpMenueController;
  TLangStringHookFunc FOnGetLString;
  std::vector<QMetaObject::Connection> vConnections;
};
