/*
 * Turns the positions of a cart into tree rows, painted cells and a row menu. The data part
 * unfolds groups recursively into nodes and stores just the position pointer in them; cell texts
 * are computed when BandTexts is asked, so a refresh means announcing a node as changed. The
 * layout part derives style and picture from the position at each call. The parts don't address
 * each other but meet in the parent controller, which supplies tree list, view and language texts,
 * and they fall back to empty results or defaults while it is missing.
 * SetupTreeListViewControllerLMR installs them together.
 */
#include "carts/ui/TreeListViewControllerLMR.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>

#include "carts/SCPositionGroup.h"
#include "foundation/ui/MenuController.h"

namespace {

// Null for a null position as well as for one of another type, so callers test the result once.
// The cast is unchecked and relies on PosType alone.
TSCPositionGroup* AsGroup(TSCPosition* pPosition) {
  return pPosition && pPosition->PosType() == TSCPosition::kPosTypeGroup
             ? static_cast<TSCPositionGroup*>(pPosition)
             : nullptr;
}

// Returns a list of its own, so a caller's loop doesn't depend on the group's list staying
// unchanged. pGroup must not be null.
std::vector<TSCPosition*> Children(const TSCPositionGroup* pGroup) { return pGroup->PosList().AsVector(); }

}  // namespace

// ---- data -----------------------------------------------------------------------------------

tTreeListViewDataControllerLMR::tTreeListViewDataControllerLMR(
    TDataViewFormatter* pDataViewFormatter, TLMRCountryCurrencyController* pCurrencyCountryController,
    TLangStringHookFunc pOnGetLString)
    : tTreeListViewDataController(pDataViewFormatter, pCurrencyCountryController),
      vContent(pDataViewFormatter, pCurrencyCountryController, std::move(pOnGetLString)) {}

// One text per field, in the order of the band's fields. The list stays empty without a parent,
// for an unknown band or for a node without a position; pNode itself must not be null. The
// expanded state goes along because a field's text may depend on it.
QStringList tTreeListViewDataControllerLMR::BandTexts(TSCTreeNode* pNode, int pBand) {
  QStringList lTexts;
  const tTreeListColumn* lBand = vParent ? vParent->GetTreeListColumnFromBand(pBand) : nullptr;
  if (!lBand || !pNode->vData) return lTexts;
  TSCPositionTreeList* lList = vParent->TreeList();
  const bool lExpanded = lList && lList->isExpanded(lList->PositionModel()->IndexOf(pNode));
  for (const auto& lField : lBand->Fields())
    lTexts << vContent.GetFieldText(pNode->vData, *lField, lExpanded);
  return lTexts;
}

// The position is stored and the change announced whatever its type; the result only tells whether
// it is an article or a group. The recursive fills below stop at the first false.
bool tTreeListViewDataControllerLMR::DoFillPositionData(TSCPosition* pPosition, TSCTreeNode* pTLNode) {
  pTLNode->vData = pPosition;
  if (vParent && vParent->TreeList()) vParent->TreeList()->PositionModel()->NodeChanged(pTLNode);
  return pPosition && (pPosition->PosType() == TSCPosition::kPosTypeArticle ||
                       pPosition->PosType() == TSCPosition::kPosTypeGroup);
}

// Rebuilds the nodes below pTLRoot from the group, depth first. An empty group leaves no children
// and still counts as success, while a position that isn't a group returns false before anything
// is touched.
bool tTreeListViewDataControllerLMR::DoFillPositionSubList(TSCPosition* pPosRoot, TSCTreeNode* pTLRoot) {
  TSCPositionGroup* lGroup = AsGroup(pPosRoot);
  if (!lGroup || !vParent || !vParent->TreeList()) return false;
  pTLRoot->vData = lGroup;
  vParent->TreeList()->PositionModel()->ReplaceChildren(pTLRoot, Children(lGroup));
  // The new child nodes must already carry their positions when ReplaceChildren returns, as the
  // loop reads them from there. On false the nodes built so far stay in place.
  for (const auto& lChild : pTLRoot->vChildren) {
    if (AsGroup(lChild->vData) && !DoFillPositionSubList(lChild->vData, lChild.get())) return false;
    if (!DoFillPositionData(lChild->vData, lChild.get())) return false;
  }
  return true;
}

bool tTreeListViewDataControllerLMR::DoReloadPositionSubTree(TSCPosition* pPosRoot, TSCTreeNode* pNodeRoot) {
  TSCPositionGroup* lGroup = AsGroup(pPosRoot);
  if (!lGroup) return false;
  const std::vector<TSCPosition*> lPositions = Children(lGroup);
  // The nodes can be kept only if they show the same positions in the same order, compared by
  // pointer. With nodes A, B, C and positions A, C, B the loop stops at index 1 and the children
  // are rebuilt. An empty group also takes the rebuild, which clears leftover nodes.
  bool lSameShape =
      !lPositions.empty() && lPositions.size() == pNodeRoot->vChildren.size() && pNodeRoot->vData == lGroup;
  for (size_t i = 0; lSameShape && i < lPositions.size(); ++i)
    lSameShape = pNodeRoot->vChildren[i]->vData == lPositions[i];
  if (!lSameShape) return DoFillPositionSubList(lGroup, pNodeRoot);
  // The nodes stay; only their texts are computed anew.
  for (const auto& lChild : pNodeRoot->vChildren) {
    if (!DoFillPositionData(lChild->vData, lChild.get())) return false;
    // Each subgroup is compared for itself, so a changed one rebuilds its own branch while its
    // siblings keep their nodes.
    if (AsGroup(lChild->vData) && !DoReloadPositionSubTree(lChild->vData, lChild.get())) return false;
  }
  return true;
}

// ---- layout ---------------------------------------------------------------------------------

Qt::Alignment tTreeListViewLayoutControllerLMR::AlignmentOf(int pAlignment) {
  if (pAlignment < 1 || pAlignment > 9) return Qt::AlignLeft | Qt::AlignTop;
  static const Qt::Alignment kHorizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  static const Qt::Alignment kVertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
  // Alignment 6 gives column 5 % 3 = 2 and row 5 / 3 = 1, which is right and vertically centred.
  // The range check above keeps both indexes within 0 to 2.
  return kHorizontal[(pAlignment - 1) % 3] | kVertical[(pAlignment - 1) / 3];
}

const tTreeListDisplayStyle& tTreeListViewLayoutControllerLMR::GetContentStyle(TSCTreeNode* pNode,
                                                                               const tTreeListField& pField,
                                                                               bool pSelected) {
  TSCPosition* lPosition = pNode ? pNode->vData : nullptr;
  return Style(tTreeListViewContentLMR::DisplayState(lPosition, pField),
               tTreeListViewContentLMR::RowKind(lPosition, pSelected),
               tTreeListViewContentLMR::FontState(lPosition, pField));
}

void tTreeListViewLayoutControllerLMR::CustomDrawDataCell(QPainter* pPainter, const QRect& pRect,
                                                          TSCTreeNode* pNode, const tTreeListField& pField,
                                                          const QString& pText, bool pSelected) {
  const tTreeListDisplayStyle& lStyle = GetContentStyle(pNode, pField, pSelected);
  pPainter->save();
  pPainter->fillRect(pRect, lStyle.vBackground);
  TSCPositionTreeList* lList = vParent ? vParent->TreeList() : nullptr;
  // Only fields that reach the last text line of the row get the separator, so it isn't drawn
  // between stacked fields. A line count of 0 counts as 1: index 1 in a row of two lines gives 1 +
  // 1 >= 2 and draws it. It has to follow the background fill, which would cover it.
  if (lList && pField.vLineIndex + std::max(pField.vLineCount, 1) >= lList->LineCount()) {
    pPainter->setPen(lList->palette().color(QPalette::Mid));
    pPainter->drawLine(pRect.bottomLeft(), pRect.bottomRight());
  }
  pPainter->setPen(lStyle.vText);
  pPainter->setFont(lStyle.vFont);
  const QRect lText = pRect.adjusted(2, 1, -2, -1);
  const Qt::Alignment lAlign = AlignmentOf(pField.vAlignment);
  // With plain line feeds the cut at the first line break below leaves no stray carriage return in
  // the text.
  QString lShown = QString(pText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (pField.vFieldType == tlftMemo) {
    pPainter->drawText(lText, int(lAlign) | Qt::TextWordWrap, lShown);
  } else {
    // Fields other than memos show their first line only, shortened with an ellipsis. The width is
    // measured after setFont, so it matches the font of the style.
    lShown = lShown.section(QLatin1Char('\n'), 0, 0);
    pPainter->drawText(lText, int(lAlign),
                       pPainter->fontMetrics().elidedText(lShown, Qt::ElideRight, lText.width()));
  }
  pPainter->restore();
}

void tTreeListViewLayoutControllerLMR::CustomDrawHeaderCell(QPainter* pPainter, const QRect& pRect,
                                                            const tTreeListField& pField) {
  TSCPositionTreeList* lList = vParent ? vParent->TreeList() : nullptr;
  const QPalette lPalette = lList ? lList->palette() : QPalette();
  pPainter->save();
  pPainter->fillRect(pRect, lPalette.button());
  pPainter->setPen(lPalette.color(QPalette::Mid));
  // An outline drawn with a one-pixel pen extends one pixel past the rectangle to the right and
  // below, hence the smaller size that keeps it inside the cell.
  pPainter->drawRect(pRect.adjusted(0, 0, -1, -1));
  pPainter->setPen(lPalette.color(QPalette::ButtonText));
  const QString lCaption =
      pField.vHeaderIsLString && vParent ? vParent->GetLString(pField.vHeaderCaption) : pField.vHeaderCaption;
  const QRect lText = pRect.adjusted(3, 1, -3, -1);
  // Captions follow the column's horizontal alignment but stay at the top: alignment 9 becomes
  // right and top.
  const Qt::Alignment lAlign = (AlignmentOf(pField.vAlignment) & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
  pPainter->drawText(lText, int(lAlign),
                     pPainter->fontMetrics().elidedText(lCaption, Qt::ElideRight, lText.width()));
  pPainter->restore();
}

int tTreeListViewLayoutControllerLMR::GetNodeImageIndex(TSCTreeNode* pNode) {
  if (!pNode || !pNode->vData) return -1;
  TSCPositionTreeList* lList = vParent ? vParent->TreeList() : nullptr;
  const bool lExpanded = lList && lList->isExpanded(lList->PositionModel()->IndexOf(pNode));
  return tTreeListViewContentLMR::StateImageIndex(pNode->vData, lExpanded,
                                                  vParent && vParent->TreeListViewData());
}

// ---- pop-up ---------------------------------------------------------------------------------

void tTreeListViewPopupMenueControllerLMR::SetPopupEntries(bool pReadOnly,
                                                           const std::vector<TSCPosition*>& pSelected) {
  if (!vMenuController) return;
  const QClipboard* lClipboard = QGuiApplication::clipboard();
  // The rules get the clipboard text as it is now, so the entries are only as current as the last
  // call.
  for (const auto& [lKey, lOn] :
       tTreeListViewPopupRulesLMR::Entries(pReadOnly, pSelected, lClipboard ? lClipboard->text() : QString()))
    vMenuController->SetMenueEnabled(lKey, lOn);
  // Runs after the rules, so the hook can overrule the entries just switched.
  if (OnSetMenueEX) OnSetMenueEX();
}

void tTreeListViewPopupMenueControllerLMR::LoadPopupMenue() {
  if (!vParent || !vMenuController || !vParent->TreeList()) return;
  // The old menu goes before the new one is built, and its aboutToShow connection goes with it.
  // Without a menu controller or tree list the method has already returned and the old menu stays.
  delete vParent->GetPosPopupMenu();
  QMenu* lMenu = vMenuController->CreatePopup(vParent->PopupMenuName(), vParent->TreeList());
  vParent->SetPosPopupMenu(lMenu);
  if (lMenu) QObject::connect(lMenu, &QMenu::aboutToShow, lMenu, [this] { UpdatePopupState(); });
}

void SetupTreeListViewControllerLMR(tTreeListViewController& pController,
                                    TDataViewFormatter* pDataViewFormatter,
                                    TLMRCountryCurrencyController* pCurrencyCountryController,
                                    TLMRMenuController* pMenuController, TLangStringHookFunc pOnGetLString) {
  // The hook is needed twice: copied here, moved into the data controller next. The other order
  // would pass on an emptied hook.
  pController.SetOnGetLString(pOnGetLString);
  pController.SetDataController(std::make_unique<tTreeListViewDataControllerLMR>(
      pDataViewFormatter, pCurrencyCountryController, std::move(pOnGetLString)));
  pController.SetDrawController(std::make_unique<tTreeListViewLayoutControllerLMR>());
  auto lPopup = std::make_unique<tTreeListViewPopupMenueControllerLMR>();
  lPopup->SetMenuController(pMenuController);
  pController.SetPopUpMenueController(std::move(lPopup));
}
