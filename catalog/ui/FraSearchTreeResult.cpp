/*
 * Fills a two-level tree from a search result and passes clicks on its entries to the handlers. An
 * entry's full path sits in a hidden second column, from which the delegate draws a shortened form
 * in the first. The items hold plain pointers to jump targets owned by vResult, so items must be
 * removed before the result they point into is replaced or destroyed. A flag separates expanding
 * during a fill from expanding by the user, since only the latter collapses the other groups.
 */
#include "catalog/ui/FraSearchTreeResult.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// The indexes are those stored under kImageIndexRole; any other gives an empty icon.
QIcon ImageFor(int pIndex) {
  QStyle* lStyle = QApplication::style();
  switch (pIndex) {
    case 0:
      return lStyle->standardIcon(QStyle::SP_DialogApplyButton);
    case 1:
      return lStyle->standardIcon(QStyle::SP_FileIcon);
    case 2:
      return lStyle->standardIcon(QStyle::SP_DirIcon);
    default:
      return {};
  }
}

// Reads the hidden column of the same row. It is empty for a group, and the delegate uses that to
// tell groups from entries.
QString PathOf(const QModelIndex& pIndex) {
  return pIndex.siblingAtColumn(TFraSearchTreeResult::cxTreeColParent).data().toString();
}

}  // namespace

// ---- delegate -------------------------------------------------------------------------------

QString TLMRSearchTreeDelegate::ShortenedText(const QString& pPath, const QStyleOptionViewItem& pOption) {
  const QFontMetrics lMetrics(pOption.font);
  const QStyle* lStyle = pOption.widget ? pOption.widget->style() : QApplication::style();
  // The style leaves out the room taken by the icon, so the option must already carry the icon
  // when it gets here. A text rectangle 200 pixels wide gives the path a limit of 198.
  const QRect lText = lStyle->subElementRect(QStyle::SE_ItemViewItemText, &pOption, pOption.widget);
  return ShortenPath(
      pPath, [&](const QString& pText) { return lMetrics.horizontalAdvance(pText); }, lText.width() - 2);
}

void TLMRSearchTreeDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                                   const QModelIndex& pIndex) const {
  const QString lPath = PathOf(pIndex);
  if (pIndex.column() != TFraSearchTreeResult::cxTreeColText || lPath.isEmpty()) {
    QStyledItemDelegate::paint(pPainter, pOption, pIndex);
    return;
  }
  QStyleOptionViewItem lOption = pOption;
  // Sets the font and icon from the item, on which the width measured in ShortenedText depends.
  initStyleOption(&lOption, pIndex);
  lOption.text = ShortenedText(lPath, lOption);
  // One line, left-aligned, never elided a second time by the style.
  lOption.textElideMode = Qt::ElideNone;
  lOption.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  lOption.features &= ~QStyleOptionViewItem::WrapText;
  const QStyle* lStyle = lOption.widget ? lOption.widget->style() : QApplication::style();
  // Drawn through the style directly, because the base class's paint would call initStyleOption
  // again and replace the shortened text with the cell's own.
  lStyle->drawControl(QStyle::CE_ItemViewItem, &lOption, pPainter, lOption.widget);
}

bool TLMRSearchTreeDelegate::helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView,
                                       const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) {
  const QString lPath = PathOf(pIndex);
  if (pEvent->type() == QEvent::ToolTip && pIndex.column() == TFraSearchTreeResult::cxTreeColText &&
      !lPath.isEmpty()) {
    QStyleOptionViewItem lOption = pOption;
    initStyleOption(&lOption, pIndex);
    // Measured the same way as in paint, so the hint appears just when the drawn path differs from
    // the full one. Otherwise a hint left from another entry is hidden.
    if (ShortenedText(lPath, lOption) != lPath)
      QToolTip::showText(pEvent->globalPos(), lPath, pView);
    else
      QToolTip::hideText();
    return true;
  }
  return QStyledItemDelegate::helpEvent(pEvent, pView, pOption, pIndex);
}

// ---- frame ----------------------------------------------------------------------------------

TFraSearchTreeResult::TFraSearchTreeResult(QWidget* pParent) : QFrame(pParent) {
  cxTree = new QTreeView(this);
  vModel = new QStandardItemModel(0, 2, this);
  cxTree->setModel(vModel);
  // The view does not take ownership of a delegate; the parent passed here deletes it.
  cxTree->setItemDelegate(new TLMRSearchTreeDelegate(cxTree));
  cxTree->setHeaderHidden(true);
  // Has an effect only once the model is set, as the header has no columns before that.
  cxTree->setColumnHidden(cxTreeColParent, true);
  cxTree->header()->setStretchLastSection(true);
  cxTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  cxTree->setIconSize(QSize(12, 12));
  cxTree->setTextElideMode(Qt::ElideRight);
  cxTree->setUniformRowHeights(true);
  cxTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  lLayout->addWidget(cxTree);
  connect(cxTree, &QTreeView::clicked, this, &TFraSearchTreeResult::cxTreeClick);
  connect(cxTree, &QTreeView::doubleClicked, this, &TFraSearchTreeResult::cxTreeDblClick);
  connect(cxTree, &QTreeView::expanded, this, &TFraSearchTreeResult::cxTreeExpanded);
}

// vResult is destroyed before the model, which as a child object lives until the base class
// destructor. Clearing here keeps items from outliving their jump targets.
TFraSearchTreeResult::~TFraSearchTreeResult() {
  // The items point into the result; they go first.
  vModel->clear();
}

void TFraSearchTreeResult::Clear() { SetResult(TLMRSearchTreeResult()); }

void TFraSearchTreeResult::SetResult(TLMRSearchTreeResult pResult) {
  // Makes cxTreeExpanded ignore the expand calls below, so that several groups can start out
  // expanded.
  vFilling = true;
  // Removes the rows but keeps the two columns and with them the hidden state of the second, which
  // clear() would lose. It has to come before vResult is overwritten.
  vModel->removeRows(0, vModel->rowCount());
  vResult = std::move(pResult);
  QList<QModelIndex> lExpand;
  for (const TLMRSearchTreeGroup& lGroup : vResult.Groups()) {
    auto* lGroupItem = new QStandardItem(lGroup.Text);
    lGroupItem->setData(2, kImageIndexRole);
    lGroupItem->setIcon(ImageFor(2));
    for (const TLMRSearchTreeEntry& lEntry : lGroup.Entries) {
      auto* lText = new QStandardItem();
      // An entry without a jump target gets image 1, like one that is not a master node.
      const int lImage = lEntry.JumpInfo && lEntry.JumpInfo->IsMasterNode() ? 0 : 1;
      // Stored as const void*, the exact type JumpInfoOf reads back. The pointer is taken from
      // vResult, not from the moved-from parameter.
      lText->setData(QVariant::fromValue(static_cast<const void*>(lEntry.JumpInfo.get())), kJumpInfoRole);
      lText->setData(lImage, kImageIndexRole);
      lText->setIcon(ImageFor(lImage));
      lGroupItem->appendRow({lText, new QStandardItem(lEntry.Path)});
    }
    vModel->appendRow({lGroupItem, new QStandardItem()});
    // The item has an index only after it was added to the model. Later groups are appended behind
    // it, so the index stays valid until the loop below.
    if (lGroup.Expanded) lExpand << lGroupItem->index();
  }
  for (const QModelIndex& lIndex : lExpand) cxTree->expand(lIndex);
  vFilling = false;
}

// A group has no data under this role, which converts to a null pointer. A pointer returned here
// is valid only until the next SetResult or Clear.
const TLMRTreeNodeItemJumpInfo* TFraSearchTreeResult::JumpInfoOf(const QModelIndex& pIndex) {
  return static_cast<const TLMRTreeNodeItemJumpInfo*>(
      pIndex.siblingAtColumn(cxTreeColText).data(kJumpInfoRole).value<const void*>());
}

int TFraSearchTreeResult::GetTreeListItemImageIndex(const QModelIndex& pIndex) {
  const QVariant lImage = pIndex.siblingAtColumn(cxTreeColText).data(kImageIndexRole);
  // An invalid index has no image data and gives -1.
  return lImage.isValid() ? lImage.toInt() : -1;
}

void TFraSearchTreeResult::cxTreeClick(const QModelIndex& pIndex) {
  const TLMRTreeNodeItemJumpInfo* lJump = JumpInfoOf(pIndex);
  if (lJump && FOnTreeNodeClick) FOnTreeNodeClick(lJump);
}

// The first click of a double click has already sent clicked, so FOnTreeNodeClick runs before this
// handler when both are set.
void TFraSearchTreeResult::cxTreeDblClick(const QModelIndex& pIndex) {
  const TLMRTreeNodeItemJumpInfo* lJump = JumpInfoOf(pIndex);
  if (lJump && FOnTreeNodeDblClick) FOnTreeNodeDblClick(lJump);
}

void TFraSearchTreeResult::cxTreeExpanded(const QModelIndex& pIndex) {
  // Only top-level rows are groups; an index with a parent is left alone.
  if (vFilling || pIndex.parent().isValid()) return;
  for (int i = 0; i < vModel->rowCount(); ++i) {
    const QModelIndex lOther = vModel->index(i, cxTreeColText);
    // Collapsing does not emit expanded, so this does not call itself again.
    if (lOther != pIndex.siblingAtColumn(cxTreeColText)) cxTree->collapse(lOther);
  }
}

// ---- section --------------------------------------------------------------------------------

TFraSearchResultTreeSection::TFraSearchResultTreeSection(QWidget* pParent) : TFraSearchTreeResult(pParent) {
  pnlCaption = new QWidget(this);
  lblCaption = new QLabel(pnlCaption);
  auto* lCaptionLayout = new QVBoxLayout(pnlCaption);
  lCaptionLayout->setContentsMargins(4, 2, 4, 2);
  lCaptionLayout->addWidget(lblCaption);
  // Relies on the base constructor having installed a QVBoxLayout; position 0 puts the caption
  // above the tree.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, pnlCaption);
}

QString TFraSearchResultTreeSection::CaptionFor(const QString& pTemplate, const QString& pPartNo) {
  QString lText = pTemplate;
  // Replaces every "%s" and leaves other percent signs alone. "Artikel %s im Produktbaum
  // anzeigen:" with "4711" becomes "Artikel 4711 im Produktbaum anzeigen:".
  return lText.replace(QStringLiteral("%s"), pPartNo);
}
