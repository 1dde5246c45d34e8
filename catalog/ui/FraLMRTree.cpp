/*
 * Shows a catalog tree in a panel, with a tree type combo box, a title line and a divider above
 * the tree view. Init sets the language and the mode that later calls rely on, so it comes before
 * AddTreeType and LoadTree. With a complete tree, LoadTree fills the model once and SetCurrentNode
 * only moves the selection; otherwise SetCurrentNode refills the model from the node it is given.
 * Nodes and entries are matched by key text, not by pointer. User clicks leave through the two
 * selection handlers, while selections made in code do not call them.
 */
#include "catalog/ui/FraLMRTree.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPolygon>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalog/tree/LMRTreeData.h"
#include "catalog/ui/LMRTreeListModel.h"
#include "foundation/ui/FormTools.h"

// Lets the combo box items carry the type pointer as their QVariant data.
Q_DECLARE_METATYPE(TLMRTreeType*)

namespace {

constexpr int kImageSize = 9;

// The two 9×9 leaf pictures: a plain leaf, and one that links elsewhere.
std::vector<QPixmap> LeafImages() {
  // The order counts: index 0 is the square, index 1 the triangle.
  std::vector<QPixmap> lImages;
  for (int i = 0; i < 2; ++i) {
    QPixmap lImage(kImageSize, kImageSize);
    // A new pixmap has undefined content, so it is cleared before the shape is drawn.
    lImage.fill(Qt::transparent);
    QPainter lPainter(&lImage);
    lPainter.setPen(Qt::NoPen);
    lPainter.setBrush(QColor(96, 103, 111));
    // The square covers pixels 2 to 6 of 0 to 8, which leaves a margin of two on each side.
    if (i == 0)
      lPainter.drawRect(2, 2, 5, 5);
    else
      lPainter.drawPolygon(QPolygon({QPoint(2, 1), QPoint(7, 4), QPoint(2, 8)}));
    lImages.push_back(lImage);
  }
  return lImages;
}

}  // namespace

// Searches all entries of the model by prefix, ignoring case, also those in collapsed branches.
// Without a match the current entry stays, but the typed text is kept, so a quick next key still
// extends it.
void TLMRTreeView::keyboardSearch(const QString& pSearch) {
  auto* lModel = qobject_cast<TLMRTreeListModel*>(model());
  if (!lModel || pSearch.isEmpty()) return;
  // Keys typed in quick succession extend the text; a new text starts
  // after the current entry.
  const bool lExtend =
      vSearchTimer.isValid() && vSearchTimer.elapsed() <= QApplication::keyboardInputInterval();
  vSearchText = lExtend ? vSearchText + pSearch : pSearch;
  vSearchTimer.start();
  const int lCount = lModel->EntryCount();
  // Also keeps the modulo below from dividing by zero.
  if (lCount == 0) return;
  const int lCurrent = lModel->EntryOf(currentIndex());
  // A longer text tests the current entry first, so it stays while it still matches. With 5
  // entries and entry 3 current, a new text tries 4, 0, 1, 2 and finally 3 itself.
  const int lStart = lCurrent < 0 ? 0 : (lExtend ? lCurrent : lCurrent + 1);
  for (int i = 0; i < lCount; ++i) {
    const QModelIndex lIndex = lModel->IndexOfEntry((lStart + i) % lCount);
    if (!lIndex.data().toString().startsWith(vSearchText, Qt::CaseInsensitive)) continue;
    setCurrentIndex(lIndex);
    scrollTo(lIndex);  // opens the collapsed branches above it
    return;
  }
}

TfraLMRTree::TfraLMRTree(QWidget* pParent) : QFrame(pParent) {
  setObjectName(QStringLiteral("fraLMRTree"));
  SetWhiteBackground(this);

  paTreeType = new QWidget(this);
  paTreeType->setObjectName(QStringLiteral("paTreeType"));
  cxCoTreeType = new QComboBox(paTreeType);
  cxCoTreeType->setObjectName(QStringLiteral("cxCoTreeType"));
  cxCoTreeType->setMaxVisibleItems(99);
  btnBookmarks = new QToolButton(paTreeType);
  btnBookmarks->setObjectName(QStringLiteral("btnBookmarks"));
  btnBookmarks->setText(QStringLiteral("★"));
  btnBookmarks->setPopupMode(QToolButton::MenuButtonPopup);
  auto* lTypeRow = new QHBoxLayout(paTreeType);
  lTypeRow->setContentsMargins(2, 2, 2, 2);
  lTypeRow->addWidget(cxCoTreeType, 1);
  lTypeRow->addWidget(btnBookmarks);

  imgTreeIcon = new QLabel(this);
  imgTreeIcon->setObjectName(QStringLiteral("imgTreeIcon"));
  LaRootname = new QLabel(this);
  LaRootname->setObjectName(QStringLiteral("LaRootname"));
  // Otherwise a node text that looks like HTML would be rendered as rich text.
  LaRootname->setTextFormat(Qt::PlainText);
  QFont lBold = LaRootname->font();
  lBold.setBold(true);
  LaRootname->setFont(lBold);
  // No member keeps this row: the layout makes it the parent of LaRootname, and Init and
  // SetCurrentNode reach it through parentWidget().
  auto* lTitle = new QWidget(this);
  auto* lTitleRow = new QHBoxLayout(lTitle);
  lTitleRow->setContentsMargins(2, 2, 2, 2);
  lTitleRow->addWidget(imgTreeIcon);
  lTitleRow->addWidget(LaRootname, 1);

  paDivider = new QFrame(this);
  paDivider->setObjectName(QStringLiteral("paDivider"));
  paDivider->setFixedHeight(1);
  paDivider->setStyleSheet(QStringLiteral("background-color: rgb(204, 204, 204)"));
  auto* lDividerRow = new QHBoxLayout;
  lDividerRow->setContentsMargins(2, 0, 20, 0);
  lDividerRow->addWidget(paDivider);

  vModel = new TLMRTreeListModel(this);
  cxTree = new TLMRTreeView(this);
  cxTree->setObjectName(QStringLiteral("cxTree"));
  cxTree->setModel(vModel);
  cxTree->setHeaderHidden(true);
  cxTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxTree->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view measures one row for all, so every entry must have the same height.
  cxTree->setUniformRowHeights(true);
  cxTree->setFrameShape(QFrame::NoFrame);

  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  lLayout->addWidget(paTreeType);
  lLayout->addWidget(lTitle);
  lLayout->addLayout(lDividerRow);
  lLayout->addWidget(cxTree, 1);

  // The mouse arrives as clicked, the Enter key as activated. A double click can raise both, so
  // the node handler may get the same node more than once.
  connect(cxTree, &QTreeView::clicked, this, [this] { cxTreeClick(); });
  connect(cxTree, &QTreeView::activated, this, [this] { cxTreeClick(); });
  connect(cxTree, &QTreeView::expanded, this, [this](const QModelIndex& i) { cxTreeExpanded(i); });
  // activated is raised by the user's choice only, so SetCurrentTreeType does not call the type
  // handler.
  connect(cxCoTreeType, &QComboBox::activated, this, [this] { cxCoTreeTypeClick(); });
}

TfraLMRTree::~TfraLMRTree() = default;

// The short form: no automatic height and, with -1, no height limits.
bool TfraLMRTree::Init(bool pShowTreeTypeCombo, bool pShowCurrentNodeTitle, bool pContainsCompleteTree,
                       bool pShowNodeIcons, const QString& pCurrentLanguage) {
  return Init(pShowTreeTypeCombo, pShowCurrentNodeTitle, pContainsCompleteTree, pShowNodeIcons, false, -1, -1,
              pCurrentLanguage);
}

// Sets options only and leaves the entries as they are until the next load. A height of -1 leaves
// the present limit untouched.
bool TfraLMRTree::Init(bool pShowTreeTypeCombo, bool pShowCurrentNodeTitle, bool pContainsCompleteTree,
                       bool pShowNodeIcons, bool pAutosizeHeight, int pMinHeight, int pMaxHeight,
                       const QString& pCurrentLanguage) {
  paTreeType->setVisible(pShowTreeTypeCombo);
  LaRootname->parentWidget()->setVisible(pShowCurrentNodeTitle);
  paDivider->setVisible(pShowTreeTypeCombo || pShowCurrentNodeTitle);
  vCurrentLanguage = pCurrentLanguage;
  vContainsCompleteTree = pContainsCompleteTree;
  vShowNodeIcons = pShowNodeIcons;
  vAutosizeHeight = pAutosizeHeight;
  vModel->SetNodeImages(pShowNodeIcons ? LeafImages() : std::vector<QPixmap>());
  if (pMinHeight != -1) setMinimumHeight(pMinHeight);
  if (pMaxHeight != -1) setMaximumHeight(pMaxHeight);
  // Forgotten so that the next SetCurrentNode does its full work even for a node with the same
  // key.
  vCurrentNode = nullptr;
  return true;
}

void TfraLMRTree::SetShowRootNode(bool pValue) {
  vShowRootNode = pValue;
  cxTree->setRootIsDecorated(pValue);
}

// isHidden reports the panel's own setting; isVisible would also be false while the window is not
// yet shown.
bool TfraLMRTree::ShowTreeTypeCombo() const { return !paTreeType->isHidden(); }

void TfraLMRTree::ClearTreeTypes() { cxCoTreeType->clear(); }

// Refuses null and a type without a name in the current language. The item holds the bare pointer,
// so the type must outlive it.
bool TfraLMRTree::AddTreeType(TLMRTreeType* pTreeType) {
  if (!pTreeType) return false;
  const TLangText* lName = pTreeType->Name().GetAsLangText(vCurrentLanguage);
  if (!lName || lName->Text().vValue.isEmpty()) return false;
  cxCoTreeType->addItem(lName->Text().vValue, QVariant::fromValue(pTreeType));
  return true;
}

// Null when the combo box is empty.
TLMRTreeType* TfraLMRTree::CurrentTreeType() const {
  return cxCoTreeType->currentData().value<TLMRTreeType*>();
}

// Compares keys, so another object with the same key selects the right item. Null or an unlisted
// key leaves the choice as it is.
void TfraLMRTree::SetCurrentTreeType(TLMRTreeType* pValue) {
  if (!pValue || CurrentTreeType() == pValue) return;
  const QString lKey = pValue->Key().GetKeyStr();
  for (int i = 0; i < cxCoTreeType->count(); ++i) {
    TLMRTreeType* lType = cxCoTreeType->itemData(i).value<TLMRTreeType*>();
    if (lType && lType->Key().GetKeyStr() == lKey) {
      cxCoTreeType->setCurrentIndex(i);
      return;
    }
  }
}

// The node comes last because a refill drops the selection. Without a complete tree, pRoot only
// chooses the tree type and SetCurrentNode does the filling.
bool TfraLMRTree::LoadTree(TLMRTreeNodeItem* pRoot, TLMRTreeNodeItem* pCurrentNode) {
  if (ShowTreeTypeCombo() && pRoot) SetCurrentTreeType(pRoot->TreeType());
  bool lResult = true;
  if (vContainsCompleteTree) lResult = RefillTree(pRoot);
  SetCurrentNode(pCurrentNode);
  return lResult;
}

bool TfraLMRTree::RefillTree(TLMRTreeNodeItem* pFrom) {
  // A nested call does nothing and reports success; the same flag keeps cxTreeClick silent during
  // the rebuild.
  if (vLoading) return true;
  vLoading = true;
  cxTree->setUpdatesEnabled(false);
  vModel->Rebuild(pFrom, vCurrentLanguage);
  // The selection went with the old entries.
  vCurrentNode = nullptr;
  cxTree->setUpdatesEnabled(true);
  cxTree->viewport()->update();
  vLoading = false;
  return true;
}

// Reads the view's selection, which follows the user; vCurrentNode holds the node last set in code
// and is not changed by a click.
TLMRTreeNodeItem* TfraLMRTree::CurrentNode() const {
  const QModelIndexList lSelected = cxTree->selectionModel()->selectedIndexes();
  return lSelected.isEmpty() ? nullptr : vModel->NodeAt(lSelected.first());
}

// Null clears the selection but leaves the title text. A node with the key of the last one set
// returns at once, without a refill.
void TfraLMRTree::SetCurrentNode(TLMRTreeNodeItem* pValue) {
  if (vCurrentNode && pValue && vCurrentNode->Key().GetKeyStr() == pValue->Key().GetKeyStr()) return;
  vCurrentNode = pValue;
  if (!LaRootname->parentWidget()->isHidden() && pValue) {
    const QString lText = pValue->GetText(vCurrentLanguage);
    // A plain-text label shows "&" as it is.
    LaRootname->setText(lText.isEmpty() ? pValue->Key().GetKeyStr() : lText);
  }
  cxTree->setUpdatesEnabled(false);
  if (!vContainsCompleteTree) {
    RefillTree(pValue);
    // RefillTree has just reset it.
    vCurrentNode = pValue;
    // A node that yields no entries gets a single one, built with its top-most ancestor.
    if (vModel->EntryCount() == 0 && pValue) {
      TLMRTreeNodeItem* lTop = pValue;
      while (lTop->Parent()) lTop = lTop->Parent();
      vModel->ShowSingleEntry(kShowCompleteCatalog, lTop);
    }
  }
  QItemSelectionModel* lSelection = cxTree->selectionModel();
  lSelection->clearSelection();
  // clearSelection leaves the current index standing. If nothing were found, the old entry would
  // keep the focus and cxTreeExpanded would hold its branch open.
  lSelection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  const QModelIndex lFound = pValue ? FindEntry(pValue) : QModelIndex();
  if (lFound.isValid()) {
    // Made current before expand, because expanding runs cxTreeExpanded, which spares the branch
    // of the current entry.
    lSelection->setCurrentIndex(lFound, QItemSelectionModel::ClearAndSelect);
    cxTree->expand(lFound);
    cxTree->scrollTo(lFound);
  }
  cxTree->setUpdatesEnabled(true);
  cxTree->viewport()->update();
}

// Walks down from the top level by key. For Root > A > B > C the path is collected as C, B, A and
// followed as A, B, C; if C is not listed, the result is B. Null or a node without a parent gives
// an invalid index.
QModelIndex TfraLMRTree::FindEntry(TLMRTreeNodeItem* pNode) const {
  // The path below the top-most ancestor, whose children are the top level.
  std::vector<TLMRTreeNodeItem*> lPath;
  for (TLMRTreeNodeItem* lNode = pNode; lNode && lNode->Parent(); lNode = lNode->Parent())
    lPath.push_back(lNode);
  QModelIndex lFound;
  for (auto it = lPath.rbegin(); it != lPath.rend(); ++it) {
    const QString lKey = (*it)->Key().GetKeyStr();
    QModelIndex lNext;
    for (int lRow = 0; lRow < vModel->rowCount(lFound); ++lRow) {
      const QModelIndex lChild = vModel->index(lRow, 0, lFound);
      const TLMRTreeNodeItem* lChildNode = vModel->NodeAt(lChild);
      if (lChildNode && lChildNode->Key().GetKeyStr() == lKey) {
        lNext = lChild;
        break;
      }
    }
    // The deepest entry found so far stands for a node that is not listed.
    if (!lNext.isValid()) break;
    lFound = lNext;
  }
  return lFound;
}

void TfraLMRTree::cxTreeClick() {
  if (vLoading || !FOnChangeNodeSelection) return;
  const QModelIndexList lSelected = cxTree->selectionModel()->selectedIndexes();
  if (lSelected.isEmpty()) return;
  FOnChangeNodeSelection(this, vModel->NodeAt(lSelected.first()));
}

// Works on entry numbers, so one flat pass reaches every level. Expanding B while the focus is
// inside A leaves A and B open and closes an open C. Collapsing does not raise expanded, so the
// handler does not call itself.
void TfraLMRTree::cxTreeExpanded(const QModelIndex& pIndex) {
  // Only the expanded branch and the focused entry's branch stay open.
  QSet<int> lKeep;
  for (QModelIndex i = pIndex; i.isValid(); i = i.parent()) lKeep.insert(vModel->EntryOf(i));
  for (QModelIndex i = cxTree->currentIndex(); i.isValid(); i = i.parent()) lKeep.insert(vModel->EntryOf(i));
  for (int lEntry = 0; lEntry < vModel->EntryCount(); ++lEntry) {
    if (lKeep.contains(lEntry)) continue;
    const QModelIndex lIndex = vModel->IndexOfEntry(lEntry);
    if (cxTree->isExpanded(lIndex)) cxTree->collapse(lIndex);
  }
}

void TfraLMRTree::cxCoTreeTypeClick() {
  if (FOnChangeTypeSelection && CurrentTreeType()) FOnChangeTypeSelection(this, CurrentTreeType());
}

// Replaces both handlers with wrappers that drop the sender. Both arguments must be callable,
// since the wrappers call them without a test.
void TfraLMRTree::SetTreeSelectionHandlers(TNodeSelectionHandler pOnNode, TTypeSelectionHandler pOnType) {
  FOnChangeNodeSelection = [pOnNode](TfraLMRTree*, TLMRTreeNodeItem* pNode) { pOnNode(pNode); };
  FOnChangeTypeSelection = [pOnType](TfraLMRTree*, TLMRTreeType* pType) { pOnType(pType); };
}
