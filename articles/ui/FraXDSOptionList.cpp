/*
 * Shows the option lines of one position as an editable table and hands the user's changes to an
 * owner. The model holds the lines and is the only place where they are inserted, removed or
 * renumbered; the widget wraps it with a table view, bounds checks and line copies. A tick or text
 * edit enters through setData, is stored in the line, and passes through the model's callback to
 * the widget's, unless a bulk fill is running. A bulk fill is bracketed by BeginUpdate and
 * EndUpdate. The element pointers in the lines are used but never freed here.
 */
#include "articles/ui/FraXDSOptionList.h"

#include <QBrush>
#include <QColor>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

#include "articles/XDSOptionKeyList.h"

namespace {

// Light grey content and header, grey selection, white editable cell.
const QColor kContentColor(0xEE, 0xEE, 0xEE);
const QColor kSelectionColor(0xCC, 0xCC, 0xCC);
const QColor kGridLineColor(0xC0, 0xC0, 0xC0);

}  // namespace

// The table is flat: a valid parent is a cell, and cells have no child rows.
int TXDSOptionListModel::rowCount(const QModelIndex& pParent) const {
  return pParent.isValid() ? 0 : int(vLines.size());
}

int TXDSOptionListModel::columnCount(const QModelIndex& pParent) const {
  return pParent.isValid() ? 0 : colCount;
}

// A tick alone is not enough: DATA must also point to a free-text element that has raw data. As
// setData stores only the tick, the owner has to supply DATA through SetLineData before the cell
// opens for editing.
bool TXDSOptionListModel::DescriptionEditable(int pLine) const {
  if (pLine < 0 || pLine >= int(vLines.size())) return false;
  const TLineData& l = vLines[size_t(pLine)];
  return l.Checked && l.DATA && l.DATA->HasFreetext() && l.DATA->RawDataIfAny();
}

QVariant TXDSOptionListModel::data(const QModelIndex& pIndex, int pRole) const {
  if (!pIndex.isValid() || pIndex.row() >= int(vLines.size())) return {};
  const TLineData& l = vLines[size_t(pIndex.row())];
  const int c = pIndex.column();
  // Other columns fall through to the empty result for this role, so the view draws no check box
  // in them.
  if (pRole == Qt::CheckStateRole && c == colCheckbox) return l.Checked ? Qt::Checked : Qt::Unchecked;
  if (pRole == Qt::DisplayRole || pRole == Qt::EditRole) {
    switch (c) {
      case colValue:
        return l.Value;
      case colOption:
        return l.Option;
      case colDescription:
        return l.Description;
      case colPrice:
        return l.Price;
      default:
        return {};
    }
  }
  if (pRole == Qt::TextAlignmentRole) {
    if (c == colValue || c == colOption) return int(Qt::AlignCenter);
    if (c == colPrice) return int(Qt::AlignRight | Qt::AlignVCenter);
    return int(Qt::AlignLeft | Qt::AlignVCenter);
  }
  // White marks exactly the cells that flags() reports as editable, since both ask
  // DescriptionEditable.
  if (pRole == Qt::BackgroundRole)
    return QBrush(c == colDescription && DescriptionEditable(pIndex.row()) ? QColor(Qt::white)
                                                                           : kContentColor);
  return {};
}

bool TXDSOptionListModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (!pIndex.isValid() || pIndex.row() >= int(vLines.size())) return false;
  const int lLine = pIndex.row();
  if (pIndex.column() == colCheckbox && pRole == Qt::CheckStateRole) {
    // Anything other than Qt::Checked, a partial check included, counts as not ticked.
    const bool lTicked = pValue.toInt() == Qt::Checked;
    vLines[size_t(lLine)].Checked = lTicked;
    // The view is told before the owner's callback runs, while the line number is still certain to
    // be valid.
    LineChanged(lLine);
    // The owner may change the lines: nothing of this call's state is used after.
    if (FOnCheckboxClick) FOnCheckboxClick(lLine, lTicked);
    return true;
  }
  // Editability is tested again here, so a text is refused when the line lost its tick or element
  // after the editor opened.
  if (pIndex.column() == colDescription && pRole == Qt::EditRole && DescriptionEditable(lLine)) {
    vLines[size_t(lLine)].Description = pValue.toString();
    if (FOnDescriptionEdited) FOnDescriptionEdited(lLine, pValue.toString());
    LineChanged(lLine);
    return true;
  }
  return false;
}

Qt::ItemFlags TXDSOptionListModel::flags(const QModelIndex& pIndex) const {
  if (!pIndex.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags lFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (pIndex.column() == colCheckbox) lFlags |= Qt::ItemIsUserCheckable;
  if (pIndex.column() == colDescription && DescriptionEditable(pIndex.row())) lFlags |= Qt::ItemIsEditable;
  return lFlags;
}

QVariant TXDSOptionListModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal) return {};
  // The check box column has no caption, so the captions are shifted by one: section 1 (value)
  // reads entry 0, section 4 (price) entry 3. Before SetHeaders the list is empty and no caption
  // is returned.
  if (pRole == Qt::DisplayRole && pSection > colCheckbox && pSection - 1 < vHeaders.size())
    return vHeaders[pSection - 1];
  if (pRole == Qt::BackgroundRole) return QBrush(kContentColor);
  return {};
}

void TXDSOptionListModel::Renumber() {
  for (size_t i = 0; i < vLines.size(); ++i) vLines[i].LineNr = int(i);
}

void TXDSOptionListModel::Reset(std::vector<TLineData> pLines) {
  beginResetModel();
  vLines = std::move(pLines);
  Renumber();
  endResetModel();
}

// Reports the whole row, because a new tick or element also changes the description's background
// and editability.
void TXDSOptionListModel::LineChanged(int pLine) {
  emit dataChanged(index(pLine, 0), index(pLine, colCount - 1));
}

// pLine must lie within 0 to the line count; InsertLine ensures this. The change and the
// renumbering stay between the begin and end calls so that views never see a half-updated list.
void TXDSOptionListModel::InsertAt(int pLine, const TLineData& pData) {
  beginInsertRows(QModelIndex(), pLine, pLine);
  vLines.insert(vLines.begin() + pLine, pData);
  Renumber();
  endInsertRows();
}

void TXDSOptionListModel::RemoveAt(int pLine) {
  beginRemoveRows(QModelIndex(), pLine, pLine);
  vLines.erase(vLines.begin() + pLine);
  Renumber();
  endRemoveRows();
}

// ---------------------------------------------------------------- frame

TFraXDSOptionList::TFraXDSOptionList(QWidget* pParent) : QWidget(pParent) {
  setObjectName(QStringLiteral("FraXDSOptionList"));
  vModel = new TXDSOptionListModel(this);
  gtvMain = new QTableView(this);
  gtvMain->setObjectName(QStringLiteral("gtvMain"));
  // Set before the header is configured: the resize modes and widths per column need existing
  // sections, which the model provides even without lines.
  gtvMain->setModel(vModel);
  gtvMain->setShowGrid(false);
  gtvMain->setSortingEnabled(false);
  gtvMain->setWordWrap(true);
  gtvMain->setSelectionBehavior(QAbstractItemView::SelectRows);
  gtvMain->setSelectionMode(QAbstractItemView::SingleSelection);
  gtvMain->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::SelectedClicked);
  gtvMain->verticalHeader()->hide();
  QHeaderView* lHeader = gtvMain->horizontalHeader();
  lHeader->setSectionsMovable(false);
  lHeader->setSectionsClickable(false);
  lHeader->setSectionResizeMode(QHeaderView::Fixed);
  // Must follow the call for all sections, which would otherwise set this column back to Fixed.
  lHeader->setSectionResizeMode(TXDSOptionListModel::colDescription, QHeaderView::Stretch);
  gtvMain->setColumnWidth(TXDSOptionListModel::colCheckbox, 24);
  gtvMain->setColumnWidth(TXDSOptionListModel::colValue, 50);
  gtvMain->setColumnWidth(TXDSOptionListModel::colOption, 70);
  gtvMain->setColumnWidth(TXDSOptionListModel::colPrice, 80);
  gtvMain->setStyleSheet(QStringLiteral("QTableView { background: %1; selection-background-color: %2; "
                                        "selection-color: black; }"
                                        "QTableView::item { border-bottom: 1px solid %3; }"
                                        "QHeaderView::section { background: %1; border: 1px solid %3; }")
                             .arg(kContentColor.name(), kSelectionColor.name(), kGridLineColor.name()));
  auto* lLayout = new QVBoxLayout(this);
  lLayout->setContentsMargins(0, 0, 0, 0);
  lLayout->addWidget(gtvMain);

  // While vDataLoading is set, changes still reach the model's lines but are not reported to the
  // owner.
  vModel->SetOnCheckboxClick([this](int pLine, bool pTicked) {
    if (!vDataLoading && FOnCheckboxClick) FOnCheckboxClick(this, pLine, pTicked);
  });
  vModel->SetOnDescriptionEdited([this](int pLine, const QString& pText) {
    if (!vDataLoading && FOnDescriptionEdited) FOnDescriptionEdited(this, pLine, pText);
  });
}

void TFraXDSOptionList::Init(const QString& pUsedDataLanguage, bool pShowPrices) {
  vUsedDataLanguage = pUsedDataLanguage;
  gtvMain->setColumnHidden(TXDSOptionListModel::colPrice, !pShowPrices);
}

void TFraXDSOptionList::SetHeaders(const QString& pValue, const QString& pOption, const QString& pDescription,
                                   const QString& pPrice) {
  vModel->SetHeaders({pValue, pOption, pDescription, pPrice});
  // The model only stores the captions; this signal makes the header read them again.
  emit vModel->headerDataChanged(Qt::Horizontal, 0, TXDSOptionListModel::colCount - 1);
}

int TFraXDSOptionList::AddLine() { return InsertLine(LineCount()); }

int TFraXDSOptionList::InsertLine(int pIndex) {
  // With three lines, index 3 is valid and appends, while -1 or 7 is turned into 3. The index
  // actually used is returned.
  if (pIndex < 0 || pIndex > LineCount()) pIndex = LineCount();
  vModel->InsertAt(pIndex, TLineData());
  return pIndex;
}

void TFraXDSOptionList::RemoveLine(int pIndex) {
  if (pIndex >= 0 && pIndex < LineCount()) vModel->RemoveAt(pIndex);
}

void TFraXDSOptionList::Clear() { vModel->Reset({}); }

void TFraXDSOptionList::SetLines(int pCount) {
  // A negative count gives an empty grid. The new lines are blank, and Reset numbers them from 0.
  vModel->Reset(std::vector<TLineData>(size_t(qMax(0, pCount))));
}

void TFraXDSOptionList::BeginUpdate() {
  // A flag, not a counter: the first EndUpdate ends the loading state, so the pairs must not be
  // nested.
  vDataLoading = true;
  gtvMain->setUpdatesEnabled(false);
}

void TFraXDSOptionList::EndUpdate() {
  gtvMain->setUpdatesEnabled(true);
  // Row heights are fitted once for the whole fill, as wrapped descriptions can need several text
  // lines.
  gtvMain->resizeRowsToContents();
  vDataLoading = false;
}

TLineData TFraXDSOptionList::GetLineData(int pIndex) const {
  if (pIndex < 0 || pIndex >= LineCount()) return TLineData();
  // Returns a copy, so changes take effect only through SetLineData; DATA in the copy still points
  // to the same element.
  return vModel->Lines()[size_t(pIndex)];
}

bool TFraXDSOptionList::SetLineData(int pIndex, const TLineData& pData) {
  // A default TLineData has LineNr -1 and is refused. Start from GetLineData, or set LineNr to the
  // index.
  if (pIndex < 0 || pIndex >= LineCount() || pData.LineNr != pIndex) return false;
  vModel->Lines()[size_t(pIndex)] = pData;
  vModel->LineChanged(pIndex);
  return true;
}

int TFraXDSOptionList::LineNrFromValueKey(const QString& pValueKey) const {
  // The first match wins if a key occurs twice.
  for (const TLineData& l : vModel->Lines())
    if (l.ValueKey == pValueKey) return l.LineNr;
  return -1;
}

// rowAt gives -1 when no row lies at the top, for example in an empty grid; that becomes 0.
int TFraXDSOptionList::FirstVisibleRow() const { return qMax(0, gtvMain->rowAt(0)); }

void TFraXDSOptionList::FocusLine(int pLine, int pFirstVisibleRow) {
  if (LineCount() == 0) return;
  if (pLine >= LineCount()) pLine = LineCount() - 1;
  // Scrolling comes first, so the old view position is restored before the current line is set.
  gtvMain->scrollTo(vModel->index(qMin(pFirstVisibleRow, LineCount() - 1), 0),
                    QAbstractItemView::PositionAtTop);
  gtvMain->setCurrentIndex(vModel->index(pLine, TXDSOptionListModel::colCheckbox));
}

void TFraXDSOptionList::DataChanged() {
  if (FOnDataChanged) FOnDataChanged(this);
}
