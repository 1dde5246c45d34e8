/*
 * Runs the tree list of cart positions. The controller keeps its own copy of the chosen view and
 * joins the tree widget to four exchangeable parts: data, drawing, drag and drop, and the pop-up
 * menu. The widget reaches the first three through hooks that look up the current part at each
 * call, so a part can be replaced while the list is in use. Loading a view gives the widget its
 * bands, and ReloadPositionTree then fills the rows. The widget's bands point into the view copy,
 * so they are taken out before that copy is freed.
 */
#include "carts/ui/TreeListViewController.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <algorithm>

#include "carts/SCPositionGroup.h"
#include "carts/SCPositionList.h"
#include "carts/SCTemplate.h"
#include "carts/TreeListViewContentLMR.h"
#include "foundation/log/LogInfo.h"
#include "foundation/ui/TreeListViewCombo.h"

namespace {

// Null and positions of another type give null, so callers can test the result instead of the
// type.
TSCPositionGroup* AsGroup(TSCPosition* pPosition) {
  return pPosition && pPosition->PosType() == TSCPosition::kPosTypeGroup
             ? static_cast<TSCPositionGroup*>(pPosition)
             : nullptr;
}

// Colours are stored red in the low byte.
QColor ColorOf(tTreeListColor pValue) {
  // For example 0xFF8000 becomes red 0, green 128 and blue 255.
  return QColor(pValue & 0xFF, (pValue >> 8) & 0xFF, (pValue >> 16) & 0xFF);
}

// Fixed left bands first, fixed right bands last, each by position index.
std::vector<tTreeListColumn*> OrderedBands(const tTreeListViewData& pView) {
  // The pointers belong to the view's columns and are valid only as long as that view.
  std::vector<tTreeListColumn*> lBands;
  for (const auto& lColumn : pView.Columns()) lBands.push_back(lColumn.get());
  // Right 0, middle 2, left 5 and middle 1 come out as left 5, middle 1, middle 2, right 0: the
  // rank decides first, the index only within a rank. Equal indexes keep the order of the view's
  // columns.
  const auto lRank = [](const tTreeListColumn* pColumn) {
    return pColumn->vFixed == tlbfLeft ? 0 : pColumn->vFixed == tlbfRight ? 2 : 1;
  };
  std::stable_sort(lBands.begin(), lBands.end(),
                   [&lRank](const tTreeListColumn* a, const tTreeListColumn* b) {
                     return lRank(a) != lRank(b) ? lRank(a) < lRank(b) : a->vPosIndex < b->vPosIndex;
                   });
  return lBands;
}

}  // namespace

// ---- data controller ------------------------------------------------------------------------

tTreeListViewDataController::tTreeListViewDataController(
    TDataViewFormatter* pDataViewFormatter, TLMRCountryCurrencyController* pCurrencyCountryController)
    : vDataViewFormatter(pDataViewFormatter), vLMRCurrencyCountryController(pCurrencyCountryController) {}

bool tTreeListViewDataController::FillPositionData(TSCPosition* pPosition, TSCTreeNode* pTLNode) {
  // A fill that is asked for while a load is running is refused with false.
  // NodeExpandedOrCollapsed calls in here, so a node that opens or closes during a load does not
  // start a second fill.
  if (LoadMode() || !pTLNode) return false;
  TLoadScope lScope(vLoadMode);
  return DoFillPositionData(pPosition, pTLNode);
}

bool tTreeListViewDataController::FillPositionSubList(TSCPosition* pPosRoot, TSCTreeNode* pTLRoot) {
  if (LoadMode() || !pTLRoot) return false;
  TLoadScope lScope(vLoadMode);
  TSCPositionTreeList* lList = vParent ? vParent->TreeList() : nullptr;
  // Painting is held back while the rows change, so the list is not redrawn for every single one;
  // it has to be turned on again before the return.
  if (lList) lList->setUpdatesEnabled(false);
  const bool lResult = DoFillPositionSubList(pPosRoot, pTLRoot);
  if (lList) lList->setUpdatesEnabled(true);
  return lResult;
}

bool tTreeListViewDataController::ReloadPositionSubTree(TSCPosition* pPosRoot, TSCTreeNode* pNodeRoot) {
  if (LoadMode() || !pNodeRoot) return false;
  TLoadScope lScope(vLoadMode);
  TSCPositionTreeList* lList = vParent ? vParent->TreeList() : nullptr;
  if (lList) lList->setUpdatesEnabled(false);
  const bool lResult = DoReloadPositionSubTree(pPosRoot, pNodeRoot);
  if (lList) lList->setUpdatesEnabled(true);
  return lResult;
}

bool tTreeListViewDataController::ReloadPositionTree() {
  TSCPositionTreeList* lList = vParent ? vParent->TreeList() : nullptr;
  TSCTemplate* lDocument = SCData();
  if (!lList || !lDocument) return false;
  // This goes through the guarded method, so a reload that is asked for during a load also returns
  // false and leaves the rows alone.
  return ReloadPositionSubTree(lDocument->Positions(), lList->PositionModel()->Root());
}

// ---- layout controller ----------------------------------------------------------------------

void tTreeListViewLayoutController::RebuildStyles() {
  vStyleIndex = tTreeListDisplayStylesArray{};
  // The view is read through the parent, so SetParent has to come before this call; without a
  // parent or a view the styles fall back to black on white.
  const tTreeListViewData* lView = vParent ? vParent->TreeListViewData() : nullptr;
  const QScreen* lScreen = QGuiApplication::primaryScreen();
  const int lPixelsPerInch = lScreen ? int(lScreen->logicalDotsPerInch()) : 96;
  // Builds 4 x 4 x 3 = 48 styles. The three numbers count from 1 and the array from 0: display 2,
  // row 3, font 2 lands in [1][2][1], with background colour 2, font colour 1 and bold 8 point
  // type.
  for (int lDisplay = 4; lDisplay >= 1; --lDisplay)
    for (int lRow = 1; lRow <= 4; ++lRow)
      for (int lFont = 1; lFont <= 3; ++lFont) {
        tTreeListDisplayStyle& lStyle =
            vStyleIndex[size_t(lDisplay - 1)][size_t(lRow - 1)][size_t(lFont - 1)];
        lStyle.vBackground = lView ? ColorOf(lView->vBackgroundColors[size_t(lRow - 1)]) : QColor(Qt::white);
        lStyle.vText = lView ? ColorOf(lView->vFontColors[size_t(lDisplay - 1)]) : QColor(Qt::black);
        // Font state 3 is the small type, state 2 the bold one; the screen's resolution goes into
        // the log line alone and does not change the size.
        lStyle.vFont.setPointSize(lFont == 3 ? 6 : 8);
        lStyle.vFont.setBold(lFont == 2);
        TLogInfo::AddLog(QStringLiteral("Style: %1 %2 %3 %4 %5")
                             .arg(lDisplay)
                             .arg(lRow)
                             .arg(lFont)
                             .arg(lStyle.vFont.pointSize())
                             .arg(lPixelsPerInch));
      }
}

const tTreeListDisplayStyle& tTreeListViewLayoutController::Style(int pDisplayState, int pRowKind,
                                                                  int pFontState) const {
  // Numbers outside the range take the nearest style instead of reading past the array: 0 becomes
  // 1 and so index 0, and 7 with a maximum of 4 becomes index 3.
  const auto lClamp = [](int pValue, int pMax) { return size_t(std::clamp(pValue, 1, pMax) - 1); };
  return vStyleIndex[lClamp(pDisplayState, 4)][lClamp(pRowKind, 4)][lClamp(pFontState, 3)];
}

// ---- pop-up controller ----------------------------------------------------------------------

void tTreeListViewPopupMenueController::UpdatePopupState() {
  TSCTemplate* lDocument =
      vParent && vParent->DataController() ? vParent->DataController()->SCData() : nullptr;
  // Without a cart the entries are set as for a read-only one.
  const bool lReadOnly = lDocument ? lDocument->IsReadonly() : true;
  SetPopupEntries(lReadOnly, vParent ? vParent->GetSelectedPositions() : std::vector<TSCPosition*>());
}

// ---- controller -----------------------------------------------------------------------------

tTreeListViewController::tTreeListViewController() = default;

tTreeListViewController::~tTreeListViewController() {
  // Signals are cut off first, so that none of them reaches a controller whose parts are being
  // taken down.
  for (const auto& lConnection : vConnections) disconnect(lConnection);
  // The list may outlive its controller: it keeps neither the view's bands
  // nor hooks into the parts.
  if (vTL) {
    vTL->SetBands({}, vTL->LineHeight());
    UnhookTreeList();
  }
  // The parts hold a pointer back to this controller, so they are released here while it is still
  // whole, and before the view copy.
  vDataController.reset();
  vDragDropController.reset();
  vDrawController.reset();
  vPopUpMenueController.reset();
  vTLD.reset();
}

QString tTreeListViewController::GetLString(const QString& pKey) const {
  return HookText(FOnGetLString, pKey, pKey);
}

void tTreeListViewController::UnhookTreeList() {
  // Every hook captures the controller, and one left behind would call into a destroyed object. A
  // hook that is added in HookTreeList has to be cleared here too.
  TSCPositionTreeModel* lModel = vTL->PositionModel();
  lModel->OnGetTexts = nullptr;
  lModel->OnGetRole = nullptr;
  lModel->OnCanDrop = nullptr;
  lModel->OnDrop = nullptr;
  lModel->OnStartDrag = nullptr;
  vTL->OnDrawDataCell = nullptr;
  vTL->OnDrawHeaderCell = nullptr;
}

void tTreeListViewController::SetTreeList(TSCPositionTreeList* pTreeList) {
  // The list of connections also holds the one to the selection box, so a box has to be set after
  // the tree list, or set again. A view that is already loaded is not handed to the new list
  // either, which is why the list comes before the view in CreateSCPositionTreeList.
  for (const auto& lConnection : vConnections) disconnect(lConnection);
  vConnections.clear();
  if (vTL) {
    vTL->SetBands({}, vTL->LineHeight());
    UnhookTreeList();
  }
  vTL = pTreeList;
  if (!vTL) return;
  HookTreeList();
  // The parts hook themselves again.
  if (vPopUpMenueController) vPopUpMenueController->LoadPopupMenue();
}

void tTreeListViewController::HookTreeList() {
  TSCPositionTreeModel* lModel = vTL->PositionModel();
  lModel->OnGetTexts = [this](TSCTreeNode* pNode, int pBand) {
    return vDataController ? vDataController->BandTexts(pNode, pBand) : QStringList();
  };
  lModel->OnGetRole = [this](TSCTreeNode* pNode, int pBand, int pRole) -> QVariant {
    // Tooltip and picture exist only in the tree column and only for nodes with a position; an
    // invalid QVariant leaves the other cells to the defaults.
    const tTreeListColumn* lBand = GetTreeListColumnFromBand(pBand);
    if (!lBand || !lBand->vIsTreeCol || !pNode->vData) return QVariant();
    if (pRole == Qt::ToolTipRole) {
      QString lErrors;
      QString lInfos;
      GetPositionMessages(pNode->vData, lErrors, lInfos);
      TLogInfo::AddLog(QStringLiteral("carts: hint over the tree cell"));
      QString lHint;
      // With one error and one info the hint reads error title, error, blank line, info title,
      // info. With errors alone the blank line is left at the end and trimmed off, and an empty
      // hint returns an invalid value so that no tooltip opens.
      if (!lErrors.isEmpty()) lHint = GetLString(QStringLiteral("IDSCPOS_Error_Title")) + "\r\n" + lErrors;
      if (!lHint.isEmpty()) lHint += QStringLiteral("\r\n\r\n");
      if (!lInfos.isEmpty()) lHint += GetLString(QStringLiteral("IDSCPOS_INFO_Title")) + "\r\n" + lInfos;
      lHint = lHint.trimmed();
      return lHint.isEmpty() ? QVariant() : QVariant(lHint);
    }
    if (pRole == Qt::DecorationRole && vDrawController) {
      const int lImage = vDrawController->GetNodeImageIndex(pNode);
      // A negative index means that the node has no picture.
      if (lImage >= 0) return TSCPositionTreeList::StatePicture(lImage);
    }
    return QVariant();
  };
  lModel->OnCanDrop = [this](const QMimeData* pData, TSCTreeNode* pOver) {
    return vDragDropController && vDragDropController->DragOver(pData, pOver);
  };
  lModel->OnDrop = [this](const QMimeData* pData, TSCTreeNode* pOver) {
    return vDragDropController && vDragDropController->DragDrop(pData, pOver);
  };
  lModel->OnStartDrag = [this]() -> QMimeData* {
    return vDragDropController ? vDragDropController->StartDrag() : nullptr;
  };
  vTL->OnDrawDataCell = [this](QPainter* pPainter, const QRect& pRect, TSCTreeNode* pNode,
                               const tTreeListField& pField, const QString& pText, bool pSelected) {
    if (vDrawController)
      vDrawController->CustomDrawDataCell(pPainter, pRect, pNode, pField, pText, pSelected);
  };
  vTL->OnDrawHeaderCell = [this](QPainter* pPainter, const QRect& pRect, TSCTreeNode*,
                                 const tTreeListField& pField, const QString&, bool) {
    if (vDrawController) vDrawController->CustomDrawHeaderCell(pPainter, pRect, pField);
  };
  // The connections are kept so that they can be cut when the list is exchanged, as this
  // controller goes on living and would still receive the old list's signals.
  vConnections.push_back(connect(vTL, &QTreeView::doubleClicked, this, [this] { NodeDoubleClicked(); }));
  vConnections.push_back(connect(vTL, &QTreeView::expanded, this,
                                 [this](const QModelIndex& pIndex) { NodeExpandedOrCollapsed(pIndex); }));
  vConnections.push_back(connect(vTL, &QTreeView::collapsed, this,
                                 [this](const QModelIndex& pIndex) { NodeExpandedOrCollapsed(pIndex); }));
  // This is the selection model the list has now. A call of setModel on the list would create a
  // new one, and focus changes would no longer be reported.
  vConnections.push_back(connect(vTL->selectionModel(), &QItemSelectionModel::currentChanged, this,
                                 [this] { FocusedNodeChanged(); }));
  vConnections.push_back(connect(vTL, &QWidget::customContextMenuRequested, this, [this](const QPoint& pPos) {
    if (!vPopupMenu) return;
    // The entries are brought up to date just before the menu opens, so that they fit the present
    // selection and the cart's read-only state.
    if (vPopUpMenueController) vPopUpMenueController->UpdatePopupState();
    vPopupMenu->popup(vTL->viewport()->mapToGlobal(pPos));
  }));
}

void tTreeListViewController::SetSelectionBox(QComboBox* pBox) {
  vCoSelector = pBox;
  if (!vCoSelector) return;
  vConnections.push_back(connect(vCoSelector, &QComboBox::currentIndexChanged, this,
                                 [this](int pIndex) { SelectionBoxChanged(pIndex); }));
  if (vTLV) FillTreeListViewCombo(*vTLV, vCoSelector, vTLD ? vTLD->vKey : QString());
}

void tTreeListViewController::SelectionBoxChanged(int pIndex) {
  // Changes are ignored while the box's "tag" property is not 0, and so is the index -1 that a box
  // reports when it has no current entry.
  if (!vCoSelector || vCoSelector->property("tag").toInt() != 0 || pIndex < 0) return;
  auto* lView = vCoSelector->itemData(pIndex).value<tTreeListViewData*>();
  if (!lView || (vTLD && vTLD->vKey == lView->vKey)) return;
  // New bands need new texts, so the rows are loaded again, but only when the view was really
  // taken over.
  if (LoadTreeListViewData(lView) && vDataController) vDataController->ReloadPositionTree();
}

void tTreeListViewController::SetDataController(std::unique_ptr<tTreeListViewDataController> pValue) {
  vDataController = std::move(pValue);
  if (vDataController) vDataController->SetParent(this);
}

void tTreeListViewController::SetDrawController(std::unique_ptr<tTreeListViewLayoutController> pValue) {
  vDrawController = std::move(pValue);
  if (!vDrawController) return;
  // The parent comes first, since RebuildStyles reads the view's colours through it.
  vDrawController->SetParent(this);
  vDrawController->RebuildStyles();
  if (vTL) vTL->viewport()->update();
}

void tTreeListViewController::SetDragDropController(std::unique_ptr<tTreeListViewDragDropController> pValue) {
  vDragDropController = std::move(pValue);
  if (vDragDropController) vDragDropController->SetParent(this);
}

void tTreeListViewController::SetPopUpMenueController(
    std::unique_ptr<tTreeListViewPopupMenueController> pValue) {
  vPopUpMenueController = std::move(pValue);
  if (!vPopUpMenueController) return;
  vPopUpMenueController->SetParent(this);
  // Without a tree list the menu is not loaded yet; SetTreeList does it once there is one.
  if (vTL) vPopUpMenueController->LoadPopupMenue();
}

bool tTreeListViewController::LoadTreeListViewData(const QString& pKey) {
  bool lResult = false;
  if (vTLV) {
    if (const tTreeListViewData* lView = vTLV->Exists(pKey)) lResult = LoadTreeListViewData(lView);
  }
  // The box is filled even when the key was not found, so that it goes on naming the view in use.
  if (vCoSelector && vTLV) FillTreeListViewCombo(*vTLV, vCoSelector, vTLD ? vTLD->vKey : QString());
  return lResult;
}

bool tTreeListViewController::LoadTreeListViewData(const tTreeListViewData* pTLD) {
  if (!pTLD) return false;
  // The key alone decides whether a view is current, so the present copy stays for an equal key.
  // This also stops a caller who passes that very copy, which the clearing below would free before
  // it is read.
  if (vTLD && vTLD->vKey == pTLD->vKey) return true;
  ClearTreeListView();
  vTLD = std::make_unique<tTreeListViewData>(*pTLD);
  // The colours change before the bands, so that the new bands are not painted with the old view's
  // styles.
  if (vDrawController) vDrawController->RebuildStyles();
  // Without a tree list the view still counts as loaded, but no bands are set.
  if (!vTL) return true;
  const std::vector<tTreeListColumn*> lBands = OrderedBands(*vTLD);
  const int lLineHeight = QFontMetrics(vTL->font()).height() + 2;
  vTL->SetBands(lBands, lLineHeight);
  // The branch lines belong in the tree column, whose place is known only after sorting; the index
  // in lBands is the widget's column number.
  for (size_t i = 0; i < lBands.size(); ++i)
    if (lBands[i]->vIsTreeCol) vTL->setTreePosition(int(i));
  return true;
}

void tTreeListViewController::ClearTreeListView() {
  // The widget's bands are pointers into vTLD, so they have to go before it does.
  if (vTL) vTL->SetBands({}, vTL->LineHeight());
  vTLD.reset();
}

tTreeListColumn* tTreeListViewController::GetTreeListColumnFromBand(int pBand) const {
  // The number counts the widget's bands in their sorted order, not the view's columns. A number
  // from before a change of view can be out of range and gives null.
  if (!vTL || pBand < 0 || size_t(pBand) >= vTL->Bands().size()) return nullptr;
  return vTL->Bands()[size_t(pBand)];
}

void tTreeListViewController::ApplyTreeColWidth() {
  if (!vDataController || !vTL || !vTLD) return;
  const tTreeListColumn* lTree = vTLD->TreeColumn();
  int lBand = -1;
  for (size_t i = 0; i < vTL->Bands().size(); ++i)
    if (vTL->Bands()[i]->vIsTreeCol) lBand = int(i);
  if (!lTree || lBand < 0 || lTree->Fields().empty()) return;
  // The widest first-field text of the shown rows, with its indent and picture.
  const QFontMetrics lMetrics(vTL->font());
  // The measured width starts at the band's minimum, so short texts never make the column narrower
  // than that.
  int lWidth = vTL->Bands()[size_t(lBand)]->vMinWidth;
  // A std::function is used because the lambda calls itself for the children.
  std::function<void(TSCTreeNode*, int)> lMeasure = [&](TSCTreeNode* pNode, int pDepth) {
    for (const auto& lChild : pNode->vChildren) {
      const QString lText = vTL->PositionModel()->Texts(lChild.get(), lBand).value(0);
      // At depth 2 with an indentation of 20 and a text 100 wide this is 40 + 24 + 100 + 8 = 172
      // pixels.
      lWidth = std::max(lWidth, pDepth * vTL->indentation() + 24 + lMetrics.horizontalAdvance(lText) + 8);
      // Rows below a collapsed node are not shown and so do not widen the column;
      // NodeExpandedOrCollapsed measures again when that changes.
      if (vTL->isExpanded(vTL->PositionModel()->IndexOf(lChild.get()))) lMeasure(lChild.get(), pDepth + 1);
    }
  };
  lMeasure(vTL->PositionModel()->Root(), 1);
  vTL->setColumnWidth(lBand, lWidth);
}

void tTreeListViewController::UpdateAccessMode() {
  if (vPopUpMenueController) vPopUpMenueController->UpdatePopupState();
  // The focus has not moved, but the listener is told as if it had, so that whatever it derives
  // from the position is worked out again for the new access mode.
  FocusedNodeChanged();
}

void tTreeListViewController::FocusedNodeChanged() {
  if (OnPositionChange) OnPositionChange(this);
}

void tTreeListViewController::NodeDoubleClicked() {
  if (!vPopupMenu) return;
  if (vPopUpMenueController) vPopUpMenueController->UpdatePopupState();
  // A double click runs the first entry that is visible and enabled: when the first is greyed out
  // and the second is not, the second runs. The state is refreshed above so that this choice fits
  // the selection, and the return keeps it to one action.
  for (QAction* lAction : vPopupMenu->actions()) {
    if (lAction->isSeparator() || !lAction->isVisible()) continue;
    if (lAction->isEnabled()) {
      lAction->trigger();
      return;
    }
  }
}

void tTreeListViewController::NodeExpandedOrCollapsed(const QModelIndex& pIndex) {
  if (!vTL || !vDataController) return;
  TSCTreeNode* lNode = vTL->PositionModel()->NodeOf(pIndex);
  // Only the node itself is filled again, not its children. During a load the fill is refused, but
  // the column is still measured.
  vDataController->FillPositionData(lNode->vData, lNode);
  ApplyTreeColWidth();
}

void tTreeListViewController::AggregationChanged() {
  if (OnAggregationChange) OnAggregationChange(this);
}

// Searches depth first and compares pointers. pFrom itself is not tested, so the position at the
// root is never found.
TSCTreeNode* tTreeListViewController::FindNode(TSCTreeNode* pFrom, const TSCPosition* pPosition) const {
  for (const auto& lChild : pFrom->vChildren) {
    if (lChild->vData == pPosition) return lChild.get();
    if (TSCTreeNode* lFound = FindNode(lChild.get(), pPosition)) return lFound;
  }
  return nullptr;
}

bool tTreeListViewController::SetFocusTo(qint32 pPosNumber) {
  TSCTreeNode* lRoot = vTL ? vTL->PositionModel()->Root() : nullptr;
  // A position number can be looked up only when the root node stands for a group; an unknown
  // number gives null, which the other overload answers with false.
  TSCPositionGroup* lGroup = lRoot ? AsGroup(lRoot->vData) : nullptr;
  return lGroup && SetFocusTo(lGroup->FindPositionFromPosNumber(pPosNumber));
}

bool tTreeListViewController::SetFocusTo(TSCPosition* pPosition) {
  if (!vTL || !pPosition) return false;
  TSCTreeNode* lNode = FindNode(vTL->PositionModel()->Root(), pPosition);
  if (!lNode) return false;
  // Opens the ancestors so that the row can be seen. The loop ends before the root, which has no
  // row of its own: for root, A, B and the node it opens B, then A.
  for (TSCTreeNode* lUp = lNode->vParent; lUp && lUp->vParent; lUp = lUp->vParent)
    vTL->expand(vTL->PositionModel()->IndexOf(lUp));
  vTL->SetFocusedNode(lNode);
  return true;
}

int tTreeListViewController::SelectionCount() const { return vTL ? int(vTL->SelectedNodes().size()) : 0; }

TSCTreeNode* tTreeListViewController::GetSelectedNode(int pIndex) const {
  if (!vTL) return nullptr;
  const std::vector<TSCTreeNode*> lNodes = vTL->SelectedNodes();
  // An index outside the selection gives null; the same index can mean another node after the
  // selection changes.
  return pIndex >= 0 && size_t(pIndex) < lNodes.size() ? lNodes[size_t(pIndex)] : nullptr;
}

TSCPosition* tTreeListViewController::GetSelectedPositionData(int pIndex) const {
  TSCTreeNode* lNode = GetSelectedNode(pIndex);
  return lNode ? lNode->vData : nullptr;
}

std::vector<TSCPosition*> tTreeListViewController::GetSelectedPositions() const {
  std::vector<TSCPosition*> lPositions;
  if (!vTL) return lPositions;
  // Nodes without a position are left out, so the result can be shorter than SelectionCount.
  for (TSCTreeNode* lNode : vTL->SelectedNodes())
    if (lNode->vData) lPositions.push_back(lNode->vData);
  return lPositions;
}

std::unique_ptr<TSCPositionList> tTreeListViewController::GetSelectedPositionsFlatList() const {
  return tTreeListViewContentLMR::SelectedPositionsFlatList(GetSelectedPositions());
}

TSCTreeNode* tTreeListViewController::FocusedNode() const { return vTL ? vTL->FocusedNode() : nullptr; }

TSCPosition* tTreeListViewController::FocusedPositionData() const {
  TSCTreeNode* lNode = FocusedNode();
  return lNode ? lNode->vData : nullptr;
}

void tTreeListViewController::GetPositionMessages(TSCPosition* pPosition, QString& pErrors, QString& pInfos) {
  // The content object lives for this call only and gets no formatter and no currency controller;
  // the text hook is all it has to make the messages with.
  tTreeListViewContentLMR(nullptr, nullptr, FOnGetLString).GetPositionMessages(pPosition, pErrors, pInfos);
}
