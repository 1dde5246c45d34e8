/*
 * Shows the rows of a data view controller as a table with order buttons, pictures, hints and
 * check boxes. The model fetches values and formatted text from the controller, the delegate and
 * headers paint them, and the frame adds menus, keys, footer and the stored column layout.
 * Different kinds of column share the model and are told apart by a tag; a tag of zero or more is
 * the column's number in the definition. Init comes first, then LoadDBGridView for the columns.
 * Ticked articles are kept by the grid controller, apart from the table's single focused row.
 */
#include "catalog/ui/FraLMRGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "foundation/log/LogInfo.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/MenuController.h"
#include "foundation/ui/MenueLoader.h"
#include "foundation/values/ToolFunctions.h"

namespace {

// The style sheet in the TFraLMRGrid constructor repeats the line and header colours as text, so
// change both together.
const QColor kGridLine(0xCC, 0xCC, 0xCC);
const QColor kHeader(0xEE, 0xEE, 0xEE);
const QColor kCheckBoxBorder(Qt::black);
const QColor kCheckBoxInside(Qt::white);
const QColor kCheckMark(0x00, 0x80, 0x00);

// The header frame: left, top and right in the header colour, the grid
// line below.
void DrawHeaderFrame(QPainter* pPainter, const QRect& pRect) {
  pPainter->save();
  pPainter->setPen(kHeader);
  pPainter->drawLine(pRect.topLeft(), pRect.bottomLeft());
  pPainter->drawLine(pRect.topLeft(), pRect.topRight());
  pPainter->drawLine(pRect.topRight(), pRect.bottomRight());
  pPainter->setPen(kGridLine);
  pPainter->drawLine(pRect.bottomLeft(), pRect.bottomRight());
  pPainter->restore();
}

Qt::Alignment AlignmentOf(TAlignment pAlign) {
  switch (pAlign) {
    case taRightJustify:
      return Qt::AlignRight | Qt::AlignTop;
    case taCenter:
      return Qt::AlignHCenter | Qt::AlignTop;
    default:
      return Qt::AlignLeft | Qt::AlignTop;
  }
}

}  // namespace

// ---- model ---------------------------------------------------------------------------------

TLMRGridTableModel::TLMRGridTableModel(TLMRGridDataViewController* pView, QObject* pParent)
    : QAbstractTableModel(pParent), vView(pView) {}

// Lays out the definition's columns first, then the order button if wanted, then one column per
// readable field. A definition column's model number therefore equals its tag: with three of them
// and the button, columns 0 to 2 have tags 0 to 2, column 3 is the button and fields start at 4.
// vTags and vFields must grow in step, as both are indexed by column.
void TLMRGridTableModel::Rebuild(bool pWithOrderButton) {
  beginResetModel();
  vTags.clear();
  vFields.clear();
  vPictures.clear();
  tLMRGridController& lGrid = vView->GridController();
  for (int i = 0; i < lGrid.GridDef().ColCount(); ++i) {
    vTags.push_back(i);
    vFields.push_back(lGrid.BoundField(i));
  }
  if (pWithOrderButton) {
    vTags.push_back(kLMRGridOrderButtonTag);
    vFields.emplace_back();
  }
  // Every field, and each special definition's field, can be read from a row.
  QStringList lFields = vView->FieldList();
  for (int i = 0; i < lGrid.GridDef().SpecialCount(); ++i)
    lFields << lGrid.GridDef().GetLMRViewSpecialDefinition(i).FieldName;
  for (const QString& lField : lFields) {
    vTags.push_back(kLMRGridFieldColumnTag);
    vFields.push_back(lField);
  }
  endResetModel();
}

// Keeps the columns but makes the views read all rows anew. The picture cache is keyed by row
// number, so without clearing it a row could show the picture of the article that stood there
// before. The reset also drops the table's current row.
void TLMRGridTableModel::Reload() {
  beginResetModel();
  vPictures.clear();
  endResetModel();
}

int TLMRGridTableModel::ColumnTag(int pColumn) const {
  return pColumn >= 0 && pColumn < int(vTags.size()) ? vTags[size_t(pColumn)] : kLMRGridFieldColumnTag;
}

int TLMRGridTableModel::ColumnOfTag(int pTag) const {
  for (size_t i = 0; i < vTags.size(); ++i)
    if (vTags[i] == pTag) return int(i);
  return -1;
}

// Skips definition columns, because one bound to the same field delivers formatted text and not
// the raw value. The first match wins, and -1 means there is none.
int TLMRGridTableModel::ColumnOfField(const QString& pFieldName) const {
  for (size_t i = 0; i < vFields.size(); ++i)
    if (vTags[i] == kLMRGridFieldColumnTag && vFields[i].compare(pFieldName, Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}

// Counts the rows read so far, not the total; fetchMore adds the rest.
int TLMRGridTableModel::rowCount(const QModelIndex& pParent) const {
  return pParent.isValid() || !vView->Rows() ? 0 : vView->Rows()->RowCount();
}

int TLMRGridTableModel::columnCount(const QModelIndex& pParent) const {
  return pParent.isValid() ? 0 : int(vTags.size());
}

// Decodes once per row and also keeps an empty pixmap for a missing or unreadable picture, so
// repeated painting does not try again.
QPixmap TLMRGridTableModel::Picture(int pRow, const QString& pField) const {
  if (const auto lFound = vPictures.constFind(pRow); lFound != vPictures.cend()) return *lFound;
  QPixmap lPicture;
  const QVariant lValue = vView->Rows() ? vView->Rows()->Value(pRow, pField) : QVariant();
  if (lValue.typeId() == QMetaType::QByteArray) lPicture.loadFromData(lValue.toByteArray(), "JPEG");
  vPictures.insert(pRow, lPicture);
  return lPicture;
}

// Answers by kind of column: the button column gives a word for its symbol, a field column the raw
// value, and a definition column the controller's text or, for images, a pixmap under kPictureRole
// and no text. The tag is answered first, as the delegate needs it in each cell to choose how to
// paint. The index must belong to this model, since its column goes straight into vFields.
QVariant TLMRGridTableModel::data(const QModelIndex& pIndex, int pRole) const {
  if (!pIndex.isValid() || !vView->Rows()) return {};
  const int lRow = pIndex.row();
  const int lTag = ColumnTag(pIndex.column());
  const QString& lField = vFields[size_t(pIndex.column())];
  tLMRGridController& lGrid = vView->GridController();
  if (pRole == kTagRole) return lTag;
  if (lTag == kLMRGridOrderButtonTag) {
    if (pRole == kButtonRole)
      return LMRGridRowNeedsConfigurator(*vView->Rows(), lRow) ? QStringLiteral("config")
                                                               : QStringLiteral("cart");
    return {};
  }
  if (lTag == kLMRGridFieldColumnTag) {
    if (pRole == Qt::DisplayRole || pRole == Qt::EditRole) return vView->Rows()->Value(lRow, lField);
    return {};
  }
  const tLMRViewColumnDefinition lColumn = lGrid.GridDef().GetLMRViewColumnDefinition(lTag);
  const bool lPicture = lColumn.CType == cctImage;
  switch (pRole) {
    case Qt::DisplayRole:
      return lPicture ? QVariant() : QVariant(lGrid.GetCellText(lTag, lRow));
    case Qt::ToolTipRole: {
      // A text cell's hint is its own text, so content cut off by the column can still be read.
      const QString lHint = lPicture ? lGrid.GetCellHint(lTag, lRow) : lGrid.GetCellText(lTag, lRow);
      return lHint.isEmpty() ? QVariant()
                             : QVariant(QString(lHint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    case Qt::TextAlignmentRole:
      return int(AlignmentOf(lColumn.HAlign));
    case kPictureRole:
      return lPicture ? QVariant(Picture(lRow, lField)) : QVariant();
    default:
      return {};
  }
}

QVariant TLMRGridTableModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal) return pRole == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  const int lTag = ColumnTag(pSection);
  if (pRole == Qt::DisplayRole) {
    if (lTag >= 0)
      return vView->GridController().HeaderText(lTag).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return lTag == kLMRGridFieldColumnTag ? QVariant(vFields[size_t(pSection)]) : QVariant(QString());
  }
  if (pRole == kTagRole) return lTag;
  return {};
}

bool TLMRGridTableModel::canFetchMore(const QModelIndex& pParent) const {
  return !pParent.isValid() && vView->Rows() && vView->Rows()->CanFetchMore();
}

void TLMRGridTableModel::fetchMore(const QModelIndex& pParent) {
  TLMRGridRowStore* lRows = vView->Rows();
  if (pParent.isValid() || !lRows || !lRows->CanFetchMore()) return;
  const int lFirst = lRows->RowCount();
  // The count query told how many rows there are; the block is known beforehand.
  const int lExpected = std::min(TLMRGridRowStore::kFetchBlock, std::max(lRows->TotalCount() - lFirst, 1));
  // Qt must be told the row range before the rows arrive. With 40 of 45 rows read and a block of
  // at least 5, rows 40 to 44 are announced. The lower bound of 1 keeps the range from being empty
  // when the total is reached but the store still reports more.
  beginInsertRows({}, lFirst, lFirst + lExpected - 1);
  const int lRead = lRows->FetchMore(lExpected);
  endInsertRows();
  if (lRead != lExpected) Reload();  // the table changed under the count
}

// ---- delegate ------------------------------------------------------------------------------

void TLMRGridDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& pOption,
                             const QModelIndex& pIndex) const {
  QStyleOptionViewItem lOption = pOption;
  initStyleOption(&lOption, pIndex);
  // The style is to draw background and selection only; the text is painted below with its own
  // margins and would otherwise appear twice.
  lOption.text.clear();
  QStyle* lStyle = lOption.widget ? lOption.widget->style() : QApplication::style();
  lStyle->drawControl(QStyle::CE_ItemViewItem, &lOption, pPainter, lOption.widget);
  const int lTag = pIndex.data(TLMRGridTableModel::kTagRole).toInt();
  const QRect lRect = pOption.rect.adjusted(3, 2, -3, -2);
  pPainter->save();
  if (lTag == kLMRGridOrderButtonTag) {
    QStyleOptionButton lButton;
    lButton.rect = pOption.rect.adjusted(1, 1, -1, -1);
    lButton.text = pIndex.data(TLMRGridTableModel::kButtonRole).toString() == QLatin1String("config")
                       ? QStringLiteral("…")
                       : QStringLiteral("+");
    lButton.state = QStyle::State_Raised;
    // editorEvent applies the same test, so a button drawn as disabled does not react either.
    if (!RowCanOrder || RowCanOrder(pIndex.row())) lButton.state |= QStyle::State_Enabled;
    lStyle->drawControl(QStyle::CE_PushButton, &lButton, pPainter, lOption.widget);
  } else if (const QVariant lPicture = pIndex.data(TLMRGridTableModel::kPictureRole); lPicture.isValid()) {
    const QPixmap lPixmap = lPicture.value<QPixmap>();
    if (!lPixmap.isNull()) {
      // Proportional, centred, never larger than the picture itself.
      QSize lSize = lPixmap.size();
      // A 400 by 300 picture in an area of 80 by 80 becomes 80 by 60; one of 40 by 30 keeps its
      // size.
      if (lSize.width() > lRect.width() || lSize.height() > lRect.height())
        lSize.scale(lRect.size(), Qt::KeepAspectRatio);
      const QRect lTarget(lRect.center().x() - lSize.width() / 2, lRect.center().y() - lSize.height() / 2,
                          lSize.width(), lSize.height());
      pPainter->drawPixmap(lTarget, lPixmap);
    }
  } else {
    const QString lText =
        pIndex.data(Qt::DisplayRole).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const int lAlign = pIndex.data(Qt::TextAlignmentRole).toInt();
    pPainter->setPen(lOption.palette.color(QPalette::Text));
    pPainter->drawText(lRect, lAlign | Qt::TextWordWrap, lText);
  }
  pPainter->setPen(kGridLine);
  pPainter->drawLine(pOption.rect.bottomLeft(), pOption.rect.bottomRight());
  pPainter->restore();
}

// Gives the height for rows that size themselves to their contents. The added 6 and 4 pixels are
// the margins paint leaves on both sides, and text is measured at a width of at least 150, so a
// narrow column does not stretch the row. Text 30 pixels high asks for 34; a line of 15 gives 19
// and is raised to 21.
QSize TLMRGridDelegate::sizeHint(const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) const {
  const QString lText =
      pIndex.data(Qt::DisplayRole).toString().replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  const QRect lBounds = pOption.fontMetrics.boundingRect(
      QRect(0, 0, std::max(pOption.rect.width(), 150), 10000), Qt::TextWordWrap, lText);
  return {lBounds.width() + 6, std::max(lBounds.height() + 4, 21)};
}

// The order button is only painted, so there is no widget to report a click; the release of the
// mouse over its cell takes that part. The event counts as handled even if the row cannot be
// ordered.
bool TLMRGridDelegate::editorEvent(QEvent* pEvent, QAbstractItemModel* pModel,
                                   const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) {
  if (pEvent->type() == QEvent::MouseButtonRelease &&
      pIndex.data(TLMRGridTableModel::kTagRole).toInt() == kLMRGridOrderButtonTag) {
    // Only an orderable row's button can be pressed.
    if ((!RowCanOrder || RowCanOrder(pIndex.row())) && OnButtonClick) OnButtonClick(pIndex);
    return true;
  }
  return QStyledItemDelegate::editorEvent(pEvent, pModel, pOption, pIndex);
}

// The cell's rectangle is passed on so that the tip closes when the mouse leaves the cell. An
// empty hint hides a tip still open from another cell and counts as handled.
bool TLMRGridDelegate::helpEvent(QHelpEvent* pEvent, QAbstractItemView* pView,
                                 const QStyleOptionViewItem& pOption, const QModelIndex& pIndex) {
  if (!pEvent || !pView || pEvent->type() != QEvent::ToolTip)
    return QStyledItemDelegate::helpEvent(pEvent, pView, pOption, pIndex);
  const QString lText = pIndex.data(Qt::ToolTipRole).toString();
  if (lText.isEmpty()) {
    QToolTip::hideText();
    return true;
  }
  const auto* lTable = qobject_cast<const QTableView*>(pView);
  const int lWidth = TFraLMRGrid::HintWidth(lTable ? lTable->columnWidth(pIndex.column()) : 0);
  QToolTip::showText(pEvent->globalPos(), HintHtml(lText, lWidth), pView->viewport(), pOption.rect);
  return true;
}

// The table forces a width, as a plain text tip would not be wrapped. Escaping must come before
// the newline replacement, or the inserted line breaks would show as text.
QString TLMRGridDelegate::HintHtml(const QString& pText, int pWidth) {
  QString lBody = pText.toHtmlEscaped();
  lBody.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  return QStringLiteral("<table width=\"%1\"><tr><td>").arg(pWidth) + lBody +
         QStringLiteral("</td></tr></table>");
}

// ---- column header -------------------------------------------------------------------------

void TLMRGridColumnHeader::paintSection(QPainter* pPainter, const QRect& pRect, int pLogicalIndex) const {
  pPainter->save();
  QHeaderView::paintSection(pPainter, pRect, pLogicalIndex);
  pPainter->restore();
  DrawHeaderFrame(pPainter, pRect);
}

// ---- row header ----------------------------------------------------------------------------

TLMRGridRowHeader::TLMRGridRowHeader(tLMRGridController* pGrid, QWidget* pParent)
    : QHeaderView(Qt::Vertical, pParent), vGrid(pGrid) {
  setFixedWidth(TFraLMRGrid::kIndicatorWidth);
  setSectionsClickable(true);
}

// Used for painting and for the mouse, so the area that reacts is the one that is seen.
QRect TLMRGridRowHeader::CheckBoxRect(const QRect& pSection) const {
  const int lLeft = (TFraLMRGrid::kIndicatorWidth - 11) / 2;
  return {pSection.left() + lLeft, pSection.top() + 3, 11, 11};
}

void TLMRGridRowHeader::paintSection(QPainter* pPainter, const QRect& pRect, int pLogicalIndex) const {
  pPainter->save();
  pPainter->fillRect(pRect, Qt::white);
  pPainter->setPen(kGridLine);
  pPainter->drawLine(pRect.bottomLeft(), pRect.bottomRight());
  if (vGrid->MultiSelectOK() && vGrid->MultiSelectAllowed(pLogicalIndex)) {
    const QRect lBox = CheckBoxRect(pRect);
    pPainter->setPen(kCheckBoxBorder);
    // An outline drawn with a one pixel pen reaches one pixel beyond its rectangle to the right
    // and below, so 10 by 10 fills the 11 by 11 box.
    pPainter->drawRect(lBox.adjusted(0, 0, -1, -1));
    const QRect lInside = lBox.adjusted(1, 1, -1, -1);
    pPainter->fillRect(lInside, kCheckBoxInside);
    // The tick is looked up by the row's key and not its number, so it stays with the article when
    // rows are reloaded in another order.
    if (vGrid->PKeyIsSelected(vGrid->GetPKeyStrFromGridRow(pLogicalIndex))) {
      // Right and bottom are the first pixels outside the inside.
      const int lRight = lInside.left() + lInside.width();
      const int lBottom = lInside.top() + lInside.height();
      pPainter->setPen(QPen(kCheckMark, 2));
      // The inside measures 9 by 9 pixels; counted from its corner the tick runs from (1,4) down
      // to (3,6) and up to (8,1).
      const QPoint lPoints[] = {{lInside.left() + 1, lInside.top() + 4},
                                {lInside.left() + 3, lBottom - 3},
                                {lRight - 1, lInside.top() + 1}};
      pPainter->drawPolyline(lPoints, 3);
    }
  }
  pPainter->restore();
}

// A press inside the box toggles the row. A press elsewhere, or on a row the controller refuses to
// toggle, goes on as a normal header click and may move the focus.
void TLMRGridRowHeader::mousePressEvent(QMouseEvent* pEvent) {
  const int lRow = logicalIndexAt(pEvent->position().toPoint());
  if (lRow >= 0) {
    const QRect lSection(0, sectionViewportPosition(lRow), width(), sectionSize(lRow));
    if (CheckBoxRect(lSection).contains(pEvent->position().toPoint()) && vGrid->ToggleRowSelection(lRow)) {
      viewport()->update();
      if (OnSelectionChanged) OnSelectionChanged();
      return;  // the focused row stays
    }
  }
  QHeaderView::mousePressEvent(pEvent);
}

// ---- frame ---------------------------------------------------------------------------------

TFraLMRGrid::TFraLMRGrid(QWidget* pParent) : QFrame(pParent) {
  setObjectName(QStringLiteral("FraLMRGrid"));
  paButtons = new QWidget(this);
  paButtons->setMaximumHeight(kButtonPanelHeight);
  btArticleSelection = new QToolButton(paButtons);
  btArticleSelection->setPopupMode(QToolButton::InstantPopup);
  btArticleSelection->setStyleSheet(QStringLiteral(
      "QToolButton { background: #B6B6B6; color: white; border-radius: 4px; padding: 1px 8px; }"));
  auto* lButtons = new QHBoxLayout(paButtons);
  lButtons->setContentsMargins(0, 0, 0, 0);
  lButtons->addWidget(btArticleSelection);
  lButtons->addStretch(1);
  vcxGrid = new QTableView(this);
  // The new header must be in place before sectionMoved is connected, since the table deletes the
  // header it replaces and the connection would go with it.
  vcxGrid->setHorizontalHeader(new TLMRGridColumnHeader(vcxGrid));
  vcxGrid->horizontalHeader()->setSectionsMovable(true);
  connect(vcxGrid->horizontalHeader(), &QHeaderView::sectionMoved, this, &TFraLMRGrid::CheckColumnMove);
  vcxGrid->setFrameShape(QFrame::NoFrame);
  vcxGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  vcxGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  vcxGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vcxGrid->setShowGrid(false);
  vcxGrid->setWordWrap(true);
  vcxGrid->setStyleSheet(
      QStringLiteral("QTableView { selection-background-color: #EEEEEE; selection-color: black; }"
                     "QHeaderView::section { background: #EEEEEE; font-weight: bold; "
                     "border: 0; border-bottom: 1px solid #CCCCCC; }"
                     "QTableCornerButton::section { background: #EEEEEE; border: 1px solid #EEEEEE; "
                     "border-bottom: 1px solid #CCCCCC; }"));
  laFooter = new QLabel(this);
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->setSpacing(0);
  lLayout->addWidget(paButtons);
  lLayout->addWidget(vcxGrid, 1);
  lLayout->addWidget(laFooter);
  // Key presses arrive at the table but paint events at its viewport, so eventFilter has to watch
  // both.
  vcxGrid->installEventFilter(this);
  vcxGrid->viewport()->installEventFilter(this);
}

TFraLMRGrid::~TFraLMRGrid() = default;

// Ties the frame to the controller, which must stay alive until DeInit. Callbacks run both ways:
// delegate and row header report clicks, and the controller reports reloaded rows, repaints and a
// changed selection mode.
bool TFraLMRGrid::Init(TLMRGridDataViewController* pView, TLangStringHookFunc pOnGetLString) {
  vView = pView;
  FOnGetLString = std::move(pOnGetLString);
  vModel = new TLMRGridTableModel(pView, this);
  vDelegate = new TLMRGridDelegate(this);
  vDelegate->RowCanOrder = [this](int pRow) {
    return vView->Rows() &&
           vView->Rows()->Value(pRow, QStringLiteral("CanOrder")).toString() == QLatin1String("1");
  };
  vDelegate->OnButtonClick = [this](const QModelIndex& pIndex) {
    // The clicked row becomes current before the action runs, because the handler is given the
    // action's key but no row.
    vcxGrid->setCurrentIndex(pIndex);
    if (OnMenuAction) OnMenuAction(QStringLiteral("MNUPOP_DGS_ARTICLEINTOCART"));
  };
  vRowHeader = new TLMRGridRowHeader(&pView->GridController(), vcxGrid);
  vRowHeader->OnSelectionChanged = [this] {
    SetArticleSelectionButton();
    vView->GridSelectionChanged(FocusedRow());
  };
  vcxGrid->setVerticalHeader(vRowHeader);
  vcxGrid->setModel(vModel);
  vcxGrid->setItemDelegate(vDelegate);
  // Has to follow setModel, which gives the table a new selection model. When the focus is lost,
  // the controller gets row -1.
  connect(vcxGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& pCurrent) {
            if (vView) vView->GridSelectionChanged(pCurrent.row());
          });
  // A copy handler that is already set is kept. The default refers to nothing in this frame, so
  // DeInit can leave it installed.
  if (!pView->OnCopyText)
    pView->OnCopyText = [](const QString& pText) { QGuiApplication::clipboard()->setText(pText); };
  pView->GridController().OnSelectionTypeChange = [this] {
    SetButtonAreaVisible(vView->GridController().MultiSelectOK());
    vcxGrid->viewport()->update();
  };
  connect(vcxGrid, &QTableView::doubleClicked, this, [this] { RunDefaultActions(); });
  pView->OnRepaint = [this] {
    vcxGrid->viewport()->update();
    vRowHeader->viewport()->update();
  };
  // The reset in RowsChanged drops the focus, so the row is selected after it. A row of -1, or one
  // beyond the rows read, is ignored.
  pView->OnRowsReloaded = [this](int pFocusRow) {
    RowsChanged();
    if (pFocusRow >= 0 && pFocusRow < vModel->rowCount()) {
      vcxGrid->selectRow(pFocusRow);
      vcxGrid->scrollTo(vModel->index(pFocusRow, 0));
    }
  };
  SetButtonAreaVisible(pView->GridController().MultiSelectOK());
  SetArticleSelectionButton();
  return true;
}

// Takes back the controller's callbacks that refer to this frame, so they cannot run after it is
// gone. The model holds its own pointer to the controller and is detached so that the table stops
// reading through it. A repeated call does nothing.
void TFraLMRGrid::DeInit() {
  if (!vView) return;
  vcxGrid->setModel(nullptr);
  vView->GridController().OnSelectionTypeChange = nullptr;
  vView->OnRepaint = nullptr;
  vView->OnRowsReloaded = nullptr;
  vView = nullptr;
}

// Needs Init before it. The user's column order is applied last, as it refers to the columns
// Rebuild has just made. Field columns stay hidden and serve only for reading values.
void TFraLMRGrid::LoadDBGridView(bool pWithOrderButton) {
  vModel->Rebuild(pWithOrderButton);
  const tLMRViewDefinition& lDefinition = vView->GridController().GridDef();
  for (int lColumn = 0; lColumn < vModel->columnCount(); ++lColumn) {
    const int lTag = vModel->ColumnTag(lColumn);
    vcxGrid->setColumnHidden(lColumn, lTag == kLMRGridFieldColumnTag);
    if (lTag == kLMRGridOrderButtonTag) vcxGrid->setColumnWidth(lColumn, 21);
    if (lTag < 0) continue;
    const tLMRViewColumnDefinition lCol = lDefinition.GetLMRViewColumnDefinition(lTag);
    // A DefaultWidth of 0 or more wins, then the width of the WidthMask text in the grid's font,
    // and 2000 pixels remain if there is neither. So -1 with a mask of ten zeros gives the room
    // ten zeros take.
    int lWidth = 2000;
    if (lCol.DefaultWidth >= 0)
      lWidth = lCol.DefaultWidth;
    else if (!lCol.WidthMask.isEmpty())
      lWidth = vcxGrid->fontMetrics().horizontalAdvance(lCol.WidthMask);
    vcxGrid->setColumnWidth(lColumn, lWidth);
    vcxGrid->setColumnHidden(lColumn, !lCol.UserVisible);
  }
  if (lDefinition.BestFit()) vcxGrid->horizontalHeader()->setStretchLastSection(true);
  SetGridRowHeight(lDefinition.DefaultRowHeight());
  LoadUserDataToGridView();
}

// Fills the places from left to right. Each column comes from place lPos or further right, so
// places already filled are not disturbed. The first place whose column does not match ends the
// work with false, and the moves made until then remain.
bool TFraLMRGrid::LoadUserDataToGridView() {
  const tLMRViewDefinition& lDefinition = vView->GridController().GridDef();
  QHeaderView* lHeader = vcxGrid->horizontalHeader();
  for (int lPos = 0; lPos < lDefinition.ColCount(); ++lPos) {
    const tLMRViewColumnDefinition lCol = lDefinition.GetLMRViewColumnDefinitionFromVIndex(lPos);
    const int lColumn = lCol.UserPos == lPos ? vModel->ColumnOfTag(lCol.Position) : -1;
    if (lColumn < 0) return false;
    // The definition's places, locked columns included: no user move to check.
    vMovingSections = true;
    lHeader->moveSection(lHeader->visualIndex(lColumn), lPos);
    vMovingSections = false;
    vcxGrid->setColumnHidden(lColumn, !lCol.UserVisible);
  }
  return true;
}

namespace {

// The definition's columns in view order with their widths.
std::vector<std::pair<int, int>> TagWidthsInViewOrder(const QTableView* pGrid,
                                                      const TLMRGridTableModel* pModel) {
  std::vector<std::pair<int, int>> lResult;
  const QHeaderView* lHeader = pGrid->horizontalHeader();
  for (int lVisual = 0; lVisual < lHeader->count(); ++lVisual) {
    const int lColumn = lHeader->logicalIndex(lVisual);
    if (pModel->ColumnTag(lColumn) >= 0)
      lResult.emplace_back(pModel->ColumnTag(lColumn), pGrid->columnWidth(lColumn));
  }
  return lResult;
}

}  // namespace

QString TFraLMRGrid::GridColWidthList() const {
  return tLMRGridController::ColWidthListText(TagWidthsInViewOrder(vcxGrid, vModel));
}

void TFraLMRGrid::SetGridColWidthList(const QString& pValue) {
  std::vector<std::pair<int, int>> lTagWidths = TagWidthsInViewOrder(vcxGrid, vModel);
  tLMRGridController::ApplyColWidthList(pValue, lTagWidths);
  for (const auto& [lTag, lWidth] : lTagWidths) vcxGrid->setColumnWidth(vModel->ColumnOfTag(lTag), lWidth);
}

// Automatic rows follow the delegate's size hint, others get a fixed pixel height. The font height
// is passed as negative pixels at 96 dpi: 9 points give -(9 * 96 / 72) = -12.
void TFraLMRGrid::SetGridRowHeight(int pValue) {
  const QFont lFont = vcxGrid->font();
  const int lFontHeight = -qRound(lFont.pointSizeF() * 96.0 / 72.0);
  const TLMRGridRowHeight lHeight =
      tLMRGridController::RowHeightFor(pValue, lFontHeight, vcxGrid->logicalDpiY());
  vAutomaticRowHeight = lHeight.Automatic;
  if (lHeight.Automatic) {
    vRowHeader->setSectionResizeMode(QHeaderView::ResizeToContents);
  } else {
    vRowHeader->setSectionResizeMode(QHeaderView::Interactive);
    vRowHeader->setMinimumSectionSize(0);
    vRowHeader->setDefaultSectionSize(lHeight.Pixels);
  }
}

// Automatic height is reported as -1, and SaveUserSettings stores it in that form.
int TFraLMRGrid::GridRowHeight() const { return vAutomaticRowHeight ? -1 : vRowHeader->defaultSectionSize(); }

namespace {

// The column layout's keys: per definition, as two grids under one root may show different ones.
QString ColumnKey(const QString& pSettingsRoot, const QString& pDefinitionID, const char* pName) {
  // Root "Grid" and ID "A7" give "Grid/A7/UserSettings"; without an ID it is "Grid/UserSettings".
  return pSettingsRoot + QLatin1Char('/') +
         (pDefinitionID.isEmpty() ? QString() : pDefinitionID + QLatin1Char('/')) + QLatin1String(pName);
}

}  // namespace

// Row height is stored once per root, column order and widths per definition. The order is
// restored before the widths, because the width list is handled in view order. Missing settings
// leave the grid as it is; a layout the definition rejects is logged, and the widths are still
// applied.
void TFraLMRGrid::LoadUserSettings(TLMRSettingsController* pSettings, const QString& pSettingsRoot) {
  if (!pSettings) return;
  bool lOK = false;
  const int lValue =
      pSettings->GetValue(pSettingsRoot + QStringLiteral("/RowHeight"), QString::number(GridRowHeight()))
          .toInt(&lOK);
  if (lOK) SetGridRowHeight(lValue);
  if (!vView || !vModel) return;
  tLMRGridController& lGrid = vView->GridController();
  const QString lID = lGrid.GridDef().ID();
  const QString lLayout = pSettings->GetValue(ColumnKey(pSettingsRoot, lID, "UserSettings"), QString());
  if (!lLayout.isEmpty()) {
    if (lGrid.SetGridDefUserSettings(lLayout))
      LoadUserDataToGridView();
    else
      TLogInfo::AddLog(QStringLiteral("Grid: stored column layout does not fit the definition ") + lID);
  }
  const QString lWidths = pSettings->GetValue(ColumnKey(pSettingsRoot, lID, "GridColWidthList"), QString());
  if (!lWidths.isEmpty()) SetGridColWidthList(lWidths);
}

void TFraLMRGrid::SaveUserSettings(TLMRSettingsController* pSettings, const QString& pSettingsRoot) const {
  if (!pSettings) return;
  pSettings->SetValue(pSettingsRoot + QStringLiteral("/RowHeight"), QString::number(GridRowHeight()),
                      shcUserdata);
  // Without columns the layout text would be empty and replace the one stored earlier.
  if (!vView || !vModel || vView->GridController().GridDef().ColCount() == 0) return;
  const QString lID = vView->GridController().GridDef().ID();
  pSettings->SetValue(ColumnKey(pSettingsRoot, lID, "UserSettings"), ColumnUserSettings(), shcUserdata);
  pSettings->SetValue(ColumnKey(pSettingsRoot, lID, "GridColWidthList"), GridColWidthList(), shcUserdata);
}

// Writes tag, position and visibility of each definition column, closed by a full stop. Positions
// count definition columns only, so button and field columns leave no gaps. If the second of two
// visible columns is dragged before the first, tag 0 has position 1 and tag 1 position 0, and the
// text is "0,1,1.1,0,1."
QString TFraLMRGrid::ColumnUserSettings() const {
  const int lCount = vView->GridController().GridDef().ColCount();
  std::vector<int> lPositions(size_t(lCount), -1);
  const QHeaderView* lHeader = vcxGrid->horizontalHeader();
  int lPosition = 0;
  for (int lVisual = 0; lVisual < lHeader->count(); ++lVisual) {
    const int lTag = vModel->ColumnTag(lHeader->logicalIndex(lVisual));
    if (lTag >= 0 && lTag < lCount) lPositions[size_t(lTag)] = lPosition++;
  }
  QString lText;
  for (int lTag = 0; lTag < lCount; ++lTag) {
    const int lColumn = vModel->ColumnOfTag(lTag);
    lText += QStringLiteral("%1,%2,%3.")
                 .arg(lTag)
                 .arg(lPositions[size_t(lTag)])
                 .arg(lColumn >= 0 && !vcxGrid->isColumnHidden(lColumn) ? 1 : 0);
  }
  return lText;
}

// Qt reports a move only after it has happened, so a forbidden one is moved back. Button and field
// columns stay behind the definition's: with five of these the allowed places are 0 to 4. The flag
// keeps the move back, which raises the same signal, from being checked in turn.
void TFraLMRGrid::CheckColumnMove(int pLogical, int pOldVisual, int pNewVisual) {
  if (vMovingSections || !vView || !vModel) return;
  const int lTag = vModel->ColumnTag(pLogical);
  const tLMRViewDefinition& lDefinition = vView->GridController().GridDef();
  const bool lAllowed = lTag >= 0 && !lDefinition.GetLMRViewColumnDefinition(lTag).LockedPos &&
                        pNewVisual < lDefinition.ColCount();
  if (lAllowed) return;
  vMovingSections = true;
  vcxGrid->horizontalHeader()->moveSection(pNewVisual, pOldVisual);
  vMovingSections = false;
}

// Limits pricing to the rows on screen. rowAt gives -1 where there is no row: at the top that
// means nothing is visible, at the bottom that the rows end early. With 8 rows in a view that has
// room for 20, rows 0 to 7 are priced.
void TFraLMRGrid::PriceVisibleRows() {
  if (!vView || !vModel || vModel->rowCount() == 0) return;
  const int lFirst = vcxGrid->rowAt(0);
  if (lFirst < 0) return;
  int lLast = vcxGrid->rowAt(vcxGrid->viewport()->height() - 1);
  if (lLast < 0) lLast = vModel->rowCount() - 1;
  vView->PriceRows(lFirst, lLast);
}

// Must follow each exchange of the rows. The footer shows the store's total, not the number read
// so far, and is empty without a store.
void TFraLMRGrid::RowsChanged() {
  vModel->Reload();
  const int lCount = vView->Rows() ? vView->Rows()->TotalCount() : -1;
  const QString lKey = vView->GetFooterTextKey();
  const QString lDefault = lKey.contains(QLatin1String("Document")) ? QStringLiteral("%s Dokumente")
                                                                    : QStringLiteral("%s Artikel");
  laFooter->setText(
      lCount < 0 ? QString()
                 : FillPlaceholders(HookText(FOnGetLString, lKey, lDefault), {QString::number(lCount)}));
  SetArticleSelectionButton();
  vView->GridSelectionChanged(FocusedRow());
}

// Takes ownership of pMenu and deletes the menu it replaces; null only removes the old one.
void TFraLMRGrid::SetMenue(TLMRGridMenuType pType, QMenu* pMenu) {
  QMenu*& lPlace = pType == gmtMultiselectButton ? vSelectionMenu : vAdvGridPopup;
  delete lPlace;
  lPlace = pMenu;
  if (!pMenu) return;
  // A plain setParent would clear the window flags and turn the popup into an embedded child
  // widget.
  pMenu->setParent(this, pMenu->windowFlags());
  if (pType == gmtMultiselectButton) {
    btArticleSelection->setMenu(pMenu);
    // Built anew each time the menu opens, so it matches the current selection. The property marks
    // the entries added last time; only these are deleted and the menu's fixed items remain.
    connect(pMenu, &QMenu::aboutToShow, this, [this, pMenu] {
      // The selected keys at the end of the menu, each going to its row.
      for (QAction* lAction : pMenu->actions())
        if (lAction->property("lmrSelection").toBool()) delete lAction;
      const QStringList& lSelection = vView->GridController().Selection();
      for (int i = 0; i < lSelection.size(); ++i) {
        QAction* lEntry = pMenu->addAction(lSelection[i]);
        lEntry->setObjectName(QStringLiteral("SelPartNo_%1").arg(i));
        lEntry->setProperty("lmrSelection", true);
        const QString lKey = lSelection[i];
        connect(lEntry, &QAction::triggered, this, [this, lKey] { GotoData(lKey); });
      }
    });
  } else {
    vcxGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vcxGrid, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pAt) { vAdvGridPopup->popup(vcxGrid->viewport()->mapToGlobal(pAt)); });
  }
}

void TFraLMRGrid::SetMenus(TLMRMenuController* pMenus, const QString& pPopupName,
                           const QString& pSelectionPopupName) {
  const auto lAction = [this](QObject*, const QString& pKey, bool& pDone) {
    if (OnMenuAction) OnMenuAction(pKey);
    pDone = true;
  };
  SetMenue(gmtPartNoContext, pMenus->CreatePopup(pPopupName, this, lAction));
  // An empty name leaves the selection button's menu as it is.
  if (!pSelectionPopupName.isEmpty())
    SetMenue(gmtMultiselectButton, pMenus->CreatePopup(pSelectionPopupName, this, lAction));
}

void TFraLMRGrid::SetArticleSelectionButton() {
  const QString lTitle = HookText(FOnGetLString, QStringLiteral("IDGRID_SelectionButton_Title"),
                                  QStringLiteral("%s Artikel ausgewählt"));
  btArticleSelection->setText(
      FillPlaceholders(lTitle, {QString::number(vView ? vView->GridController().SelectionCount() : 0)}));
}

// isVisible also depends on the parents, so this is false while the frame itself is hidden.
bool TFraLMRGrid::ButtonAreaVisible() const { return paButtons->height() > 0 && paButtons->isVisible(); }

void TFraLMRGrid::SetButtonAreaVisible(bool pValue) { paButtons->setVisible(pValue); }

// Searches the rows read so far, then reads block after block until the key turns up or the store
// is exhausted. A key that does not occur therefore loads the whole table before false is
// returned.
bool TFraLMRGrid::GotoData(const QString& pKeyText) {
  if (!vView || !vView->Rows()) return false;
  int lRow = vView->GridController().FindRow(pKeyText);
  while (lRow < 0 && vModel->canFetchMore({})) {
    vModel->fetchMore({});
    lRow = vView->GridController().FindRow(pKeyText);
  }
  if (lRow < 0) return false;
  vcxGrid->selectRow(lRow);
  vcxGrid->scrollTo(vModel->index(lRow, 0));
  return true;
}

int TFraLMRGrid::FocusedRow() const {
  const QModelIndex lCurrent = vcxGrid->currentIndex();
  return lCurrent.isValid() ? lCurrent.row() : -1;
}

void TFraLMRGrid::ToggleFocusedRow() {
  // Space follows the mouse's rule: rows that cannot be ordered stay out.
  if (vView->GridController().ToggleRowSelection(FocusedRow())) {
    vRowHeader->viewport()->update();
    SetArticleSelectionButton();
  }
}

// Triggers each context menu item whose tag is -1, so the menu decides what Return, Enter and a
// double click do.
void TFraLMRGrid::RunDefaultActions() {
  if (!vAdvGridPopup) return;
  for (QAction* lAction : vAdvGridPopup->actions())
    if (const auto* lItem = dynamic_cast<TLMRMenuItem*>(lAction); lItem && lItem->Tag() == -1)
      lAction->trigger();
}

// A filter sees the event before its target, so pricing is requested before the rows are painted.
// The paint event is passed on, while Space, Return and Enter end here and do not reach the
// table's own key handling.
bool TFraLMRGrid::eventFilter(QObject* pWatched, QEvent* pEvent) {
  if (pWatched == vcxGrid->viewport() && pEvent->type() == QEvent::Paint) PriceVisibleRows();
  if (pWatched == vcxGrid && pEvent->type() == QEvent::KeyPress) {
    const int lKey = static_cast<QKeyEvent*>(pEvent)->key();
    if (lKey == Qt::Key_Space) {
      ToggleFocusedRow();
      return true;
    }
    if (lKey == Qt::Key_Return || lKey == Qt::Key_Enter) {
      RunDefaultActions();
      return true;
    }
  }
  return QFrame::eventFilter(pWatched, pEvent);
}
