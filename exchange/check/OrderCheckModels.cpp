/*
 * Presents the findings of the order check to Qt views and carries edits back into the cart. The
 * two table models are filled by SetRows; an edit finds its position by number, changes the cart
 * first and then refreshes the row from it. The merge model is a two-level tree that does not
 * touch the cart: its ticks are kept in vTicked beside vGroups, and Selection turns them into the
 * position lists a merge takes. Edits in the tables need Session to be set, while texts and
 * formats fall back to defaults when their hooks are missing.
 */
#include "exchange/check/OrderCheckModels.h"

#include "carts/SCPositionArticle.h"
#include "carts/SCPositionGroup.h"
#include "carts/SCTemplate.h"
#include "exchange/check/OrderCheckAssistant.h"

// Without a hook the built-in German text is shown, so the models also work where no language data
// is loaded. The default is read as UTF-8, the key as Latin-1.
QString TOrderCheckModelBase::Text(const char* pKey, const char* pDefault) const {
  const QString lDefault = QString::fromUtf8(pDefault);
  return LString ? LString(QString::fromLatin1(pKey), QString(), lDefault) : lDefault;
}

QString TOrderCheckModelBase::Formatted(const QString& pData, const char* pMask) const {
  return Format ? Format(pData, QString::fromLatin1(pMask)) : pData;
}

namespace {

// Looks the position up anew on each call instead of keeping a pointer, because a merge may have
// freed it since the rows were filled. Gives null without a session or cart, so callers must test
// the result.
TSCPositionArticle* PositionOf(TOrderCheckSession* pSession, qint32 pPosNumber) {
  return pSession && pSession->Order() ? pSession->Order()->Positions()->FindPositionFromPosNumber(pPosNumber)
                                       : nullptr;
}

}  // namespace

// ---- minimum quantities ---------------------------------------------------------------

void TOrderCheckMinQtyModel::SetRows(std::vector<TOrderCheckMinQtyRow> pRows) {
  // The rows may only be swapped between begin and end of the reset; otherwise views would keep
  // indexes into the old list.
  beginResetModel();
  vRows = std::move(pRows);
  endResetModel();
}

int TOrderCheckMinQtyModel::rowCount(const QModelIndex& pParent) const {
  // A table has no rows below a cell; returning the full count for a valid parent would make it
  // look like an endless tree.
  return pParent.isValid() ? 0 : int(vRows.size());
}

int TOrderCheckMinQtyModel::columnCount(const QModelIndex&) const { return colCount; }

QVariant TOrderCheckMinQtyModel::data(const QModelIndex& pIndex, int pRole) const {
  if (!pIndex.isValid() || pIndex.row() >= int(vRows.size())) return QVariant();
  // EditRole gets the same text as DisplayRole, so an editor opens with the current quantity
  // instead of an empty field.
  if (pRole != Qt::DisplayRole && pRole != Qt::EditRole && pRole != Qt::ToolTipRole) return QVariant();
  const TOrderCheckMinQtyRow& lRow = vRows[size_t(pIndex.row())];
  switch (pIndex.column()) {
    case colPosition:
      return QString::number(lRow.PosNumber);
    case colPartNo:
      return lRow.PartNo;
    case colQuantity:
      return QString::number(lRow.Qty);
    case colQtyUnit:
      return Formatted(lRow.QtyUnit, "QTYUNIT");
    case colDescription:
      return lRow.Infotext;
    case colPartNoOptions:
      return lRow.Options;
    case colMinOrderQty:
      // Puts the number before its unit: a minimum of 50 with the unit "ST" reads "50 ST" when no
      // Format hook is set.
      return QString::number(lRow.MinOrderQty) + QLatin1Char(' ') + Formatted(lRow.QtyUnit, "QTYUNIT");
    default:
      return QVariant();
  }
}

QVariant TOrderCheckMinQtyModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal || pRole != Qt::DisplayRole) return QVariant();
  switch (pSection) {
    case colPosition:
      return Text("IDORDERCHECK_MOQ_Pos", "Pos.");
    case colPartNo:
      return Text("IDORDERCHECK_MOQ_PartNo", "Artikelnummer");
    case colQuantity:
      return Text("IDORDERCHECK_MOQ_Qty", "Menge");
    case colQtyUnit:
      return Text("IDORDERCHECK_MOQ_QtyUnit", "Einheit");
    case colDescription:
      return Text("IDORDERCHECK_MOQ_Description", "Artikelbeschreibung");
    case colPartNoOptions:
      return Text("IDORDERCHECK_MOQ_PartNoOptions", "Optionen");
    case colMinOrderQty:
      return Text("IDORDERCHECK_MOQ_MinOrderQty", "Mindest- Bestellmenge");
    default:
      return QVariant();
  }
}

Qt::ItemFlags TOrderCheckMinQtyModel::flags(const QModelIndex& pIndex) const {
  Qt::ItemFlags lFlags = QAbstractTableModel::flags(pIndex);
  // Without this flag views open no editor; setData tests the same column again, since it can be
  // called directly.
  if (pIndex.column() == colQuantity) lFlags |= Qt::ItemIsEditable;
  return lFlags;
}

// Validates the text, applies it to the cart and only then updates the row, so a refused entry
// leaves both unchanged. An invalid index has column -1 and already fails the column test. The row
// stays in the list even if the new quantity now fits, until SetRows brings a fresh analysis.
bool TOrderCheckMinQtyModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (pRole != Qt::EditRole || pIndex.column() != colQuantity || pIndex.row() >= int(vRows.size()) ||
      !Session || !Session->Order())
    return false;
  TOrderCheckMinQtyRow& lRow = vRows[size_t(pIndex.row())];
  const QString lText = pValue.toString();
  TSCPositionArticle* lPosition = PositionOf(Session, lRow.PosNumber);
  if (!lPosition) return false;
  const QString lError = ValidateCheckQuantity(*lPosition, lText, LString);
  if (!lError.isEmpty()) {
    if (OnEditError) OnEditError(lError);
    return false;
  }
  ApplyCheckQuantity(*Session->Order(), lRow.PosNumber, lText);
  // Read back from the position, not parsed from the text, so that the row shows what the cart
  // really holds.
  lRow.Qty = lPosition->PosQty();
  // Reports the whole row, from column 0 to colCount - 1, because colCount itself is not a column.
  emit dataChanged(index(pIndex.row(), 0), index(pIndex.row(), colCount - 1));
  return true;
}

// ---- delivery dates -------------------------------------------------------------------

void TOrderCheckDateModel::SetRows(std::vector<TOrderCheckDateRow> pRows) {
  beginResetModel();
  vRows = std::move(pRows);
  endResetModel();
}

int TOrderCheckDateModel::rowCount(const QModelIndex& pParent) const {
  return pParent.isValid() ? 0 : int(vRows.size());
}

int TOrderCheckDateModel::columnCount(const QModelIndex&) const { return colCount; }

QVariant TOrderCheckDateModel::data(const QModelIndex& pIndex, int pRole) const {
  if (!pIndex.isValid() || pIndex.row() >= int(vRows.size())) return QVariant();
  if (pRole != Qt::DisplayRole && pRole != Qt::EditRole && pRole != Qt::ToolTipRole) return QVariant();
  const TOrderCheckDateRow& lRow = vRows[size_t(pIndex.row())];
  switch (pIndex.column()) {
    case colPosition:
      return QString::number(lRow.PosNumber);
    case colPartNo:
      return lRow.PartNo;
    case colDescription:
      return lRow.Infotext;
    case colPartNoOptions:
      return lRow.Options;
    case colReqDeliveryDate:
      return lRow.ReqDeliveryDate.ValueAsStrF(false);
    case colDeliveryTime:
      // An unassigned delivery time goes to the formatter as an empty text, not as "0", which
      // would pass for a real delivery class.
      return Formatted(lRow.DeliveryTime.vAssigned ? QString::number(lRow.DeliveryTime.vValue) : QString(),
                       "DELIVERYCLASS");
    default:
      return QVariant();
  }
}

QVariant TOrderCheckDateModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal || pRole != Qt::DisplayRole) return QVariant();
  switch (pSection) {
    case colPosition:
      return Text("IDORDERCHECK_RDD_Pos", "Pos.");
    case colPartNo:
      return Text("IDORDERCHECK_RDD_PartNo", "Artikelnummer");
    case colDescription:
      return Text("IDORDERCHECK_RDD_Description", "Artikelbeschreibung");
    case colPartNoOptions:
      return Text("IDORDERCHECK_RDD_PartNoOptions", "Optionen");
    case colReqDeliveryDate:
      return Text("IDORDERCHECK_RDD_ReqDeliverytime", "Wunschliefertermin");
    case colDeliveryTime:
      return Text("IDORDERCHECK_RDD_Deliverytime", "Lieferzeit");
    default:
      return QVariant();
  }
}

Qt::ItemFlags TOrderCheckDateModel::flags(const QModelIndex& pIndex) const {
  Qt::ItemFlags lFlags = QAbstractTableModel::flags(pIndex);
  if (pIndex.column() == colReqDeliveryDate) lFlags |= Qt::ItemIsEditable;
  return lFlags;
}

// The cart takes or refuses the entered text; the row is touched only after it was accepted.
bool TOrderCheckDateModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (pRole != Qt::EditRole || pIndex.column() != colReqDeliveryDate || pIndex.row() >= int(vRows.size()) ||
      !Session || !Session->Order())
    return false;
  TOrderCheckDateRow& lRow = vRows[size_t(pIndex.row())];
  if (!ApplyCheckReqDeliveryDate(*Session->Order(), lRow.PosNumber, pValue.toString())) return false;
  // The row shows the effective date, so a position left without a date of its own falls back to
  // the header's. The other rows are not recalculated, as the edit is addressed to this position
  // number alone.
  if (TSCPositionArticle* lPosition = PositionOf(Session, lRow.PosNumber))
    lRow.ReqDeliveryDate =
        EffectiveReqDeliveryDate(*lPosition, Session->Order()->OrderHeader()->ReqDeliveryDate);
  emit dataChanged(index(pIndex.row(), 0), index(pIndex.row(), colCount - 1));
  return true;
}

// ---- merge groups ---------------------------------------------------------------------

void TOrderCheckMergeModel::SetGroups(std::vector<TOrderCheckMergeGroup> pGroups) {
  beginResetModel();
  vGroups = std::move(pGroups);
  // vTicked runs parallel to vGroups, with one flag per child in the same order. Both have to
  // change within the same reset, or data would index flags that do not exist. A new list starts
  // with nothing ticked, so earlier ticks are lost.
  vTicked.clear();
  for (const TOrderCheckMergeGroup& lGroup : vGroups) vTicked.emplace_back(lGroup.Children.size(), false);
  endResetModel();
}

void TOrderCheckMergeModel::SetAllChecked(bool pChecked) {
  // Going through setData on the group rows ticks the children and sends the change signals in one
  // step.
  for (int i = 0; i < int(vGroups.size()); ++i)
    setData(index(i, colPosition), pChecked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

// A group with positions 3, 7 and 9, of which 3 and 9 are ticked, gives the entry {3, 9}. Groups
// without a tick are left out, so the result's indexes do not match those of vGroups. A single
// ticked position still forms an entry.
std::vector<TOrderCheckMergeSelection> TOrderCheckMergeModel::Selection() const {
  std::vector<TOrderCheckMergeSelection> lResult;
  for (size_t g = 0; g < vGroups.size(); ++g) {
    TOrderCheckMergeSelection lSelection;
    for (size_t c = 0; c < vGroups[g].Children.size(); ++c)
      if (vTicked[g][c]) lSelection.PosNumbers.push_back(vGroups[g].Children[c].PosNumber);
    if (!lSelection.PosNumbers.empty()) lResult.push_back(std::move(lSelection));
  }
  return lResult;
}

// The internal id tells the two levels apart: 0 marks a group, and a child carries its group's row
// plus 1. The second child of the group in row 2 thus has row 1 and id 3. The plus 1 is needed
// because children of group 0 would otherwise look like groups.
QModelIndex TOrderCheckMergeModel::index(int pRow, int pColumn, const QModelIndex& pParent) const {
  if (pRow < 0 || pColumn < 0 || pColumn >= colCount) return QModelIndex();
  if (!pParent.isValid())
    return pRow < int(vGroups.size()) ? createIndex(pRow, pColumn, quintptr(0)) : QModelIndex();
  // Children have no children of their own, so a child as parent gives an invalid index.
  if (!IsGroup(pParent) || pRow >= int(vGroups[size_t(pParent.row())].Children.size())) return QModelIndex();
  return createIndex(pRow, pColumn, quintptr(pParent.row() + 1));
}

QModelIndex TOrderCheckMergeModel::parent(const QModelIndex& pIndex) const {
  if (!pIndex.isValid() || IsGroup(pIndex)) return QModelIndex();
  // Reverses the id made in index: id 3 leads back to group row 2. The parent is given in column
  // 0, the one column under which rowCount reports children.
  return createIndex(int(pIndex.internalId() - 1), 0, quintptr(0));
}

int TOrderCheckMergeModel::rowCount(const QModelIndex& pParent) const {
  if (!pParent.isValid()) return int(vGroups.size());
  if (IsGroup(pParent) && pParent.column() == 0) return int(vGroups[size_t(pParent.row())].Children.size());
  return 0;
}

int TOrderCheckMergeModel::columnCount(const QModelIndex&) const { return colCount; }

// The zero test comes first so that a group without children is unchecked; its count of 0 would
// otherwise equal its size and read as checked. With two of three children ticked the state is
// partial.
Qt::CheckState TOrderCheckMergeModel::GroupState(int pGroup) const {
  const std::vector<bool>& lTicked = vTicked[size_t(pGroup)];
  const auto lCount = std::count(lTicked.begin(), lTicked.end(), true);
  if (lCount == 0) return Qt::Unchecked;
  return lCount == qsizetype(lTicked.size()) ? Qt::Checked : Qt::PartiallyChecked;
}

QVariant TOrderCheckMergeModel::data(const QModelIndex& pIndex, int pRole) const {
  if (!pIndex.isValid()) return QVariant();
  const bool lGroup = IsGroup(pIndex);
  // The group number is the row itself for a group and the id minus 1 for a child, so both levels
  // share the range test and the group data below.
  const int lGroupNo = lGroup ? pIndex.row() : int(pIndex.internalId() - 1);
  if (lGroupNo < 0 || lGroupNo >= int(vGroups.size())) return QVariant();
  const TOrderCheckMergeGroup& lData = vGroups[size_t(lGroupNo)];
  if (pRole == Qt::CheckStateRole && pIndex.column() == colPosition)
    return lGroup ? GroupState(lGroupNo)
                  : (vTicked[size_t(lGroupNo)][size_t(pIndex.row())] ? Qt::Checked : Qt::Unchecked);
  if (pRole != Qt::DisplayRole && pRole != Qt::ToolTipRole) return QVariant();
  if (!lGroup) {
    const TOrderCheckMergeChild& lChild = lData.Children[size_t(pIndex.row())];
    if (pIndex.column() == colPosition) return QString::number(lChild.PosNumber);
    if (pIndex.column() == colQty) return QString::number(lChild.Qty);
    return QVariant();
  }
  switch (pIndex.column()) {
    case colPosition:
    case colQty: {
      // The sum is 64 bits wide because several 32-bit quantities can exceed the range of one. The
      // value -1 in lFirst means that no ticked child has been met yet.
      qint64 lSum = 0;
      qint32 lFirst = -1;
      for (size_t c = 0; c < lData.Children.size(); ++c) {
        if (!vTicked[size_t(lGroupNo)][c]) continue;
        // Takes the first ticked child in list order, not the smallest number. With children 3, 5
        // and 8 of quantities 10, 20 and 5, and only 5 and 8 ticked, the group shows position 5
        // and quantity 25.
        if (lFirst < 0) lFirst = lData.Children[c].PosNumber;
        lSum += lData.Children[c].Qty;
      }
      // With nothing ticked both cells stay blank, as a 0 would look like a real position or
      // quantity.
      if (lFirst < 0) return QString();
      return pIndex.column() == colPosition ? QString::number(lFirst) : QString::number(lSum);
    }
    case colPartNo:
      return lData.PartNo;
    case colFreetext:
      return lData.FreeText;
    case colPartNoOptions:
      return lData.Options;
    case colDescription:
      return lData.Description;
    default:
      return QVariant();
  }
}

QVariant TOrderCheckMergeModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal || pRole != Qt::DisplayRole) return QVariant();
  switch (pSection) {
    case colPosition:
      return Text("IDORDERCHECK_MP_Pos", "Pos.");
    case colPartNo:
      return Text("IDORDERCHECK_MP_PartNo", "Artikelnummer");
    case colFreetext:
      return Text("IDORDERCHECK_MP_Freetext", "Freitext");
    case colPartNoOptions:
      return Text("IDORDERCHECK_MP_PartNoOptions", "Optionen");
    case colDescription:
      return Text("IDORDERCHECK_MP_Description", "Artikelbeschreibung");
    case colQty:
      return Text("IDORDERCHECK_MP_Qty", "Menge");
    default:
      return QVariant();
  }
}

Qt::ItemFlags TOrderCheckMergeModel::flags(const QModelIndex& pIndex) const {
  Qt::ItemFlags lFlags = QAbstractItemModel::flags(pIndex);
  // Only the first column carries the check box, matching the column data and setData accept for
  // the check state.
  if (pIndex.column() == colPosition) lFlags |= Qt::ItemIsUserCheckable;
  return lFlags;
}

// A tick works in both directions: a child alters its group's state, first position and sum, and a
// group alters all its children. Two signals are needed because the corners of one dataChanged
// range must share the same parent.
void TOrderCheckMergeModel::GroupChanged(int pGroup) {
  const QModelIndex lGroup = index(pGroup, 0);
  emit dataChanged(lGroup, index(pGroup, colCount - 1));
  const int lChildren = rowCount(lGroup);
  // An empty group would give the row -1 and with it an invalid index, so the second signal is
  // skipped.
  if (lChildren > 0) emit dataChanged(index(0, 0, lGroup), index(lChildren - 1, colCount - 1, lGroup));
}

bool TOrderCheckMergeModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (!pIndex.isValid() || pRole != Qt::CheckStateRole || pIndex.column() != colPosition) return false;
  // Only Checked ticks; any other value, PartiallyChecked included, clears. The partial state is
  // derived in GroupState and never stored.
  const bool lChecked = pValue.toInt() == Qt::Checked;
  if (IsGroup(pIndex)) {
    if (pIndex.row() >= int(vGroups.size())) return false;
    std::vector<bool>& lTicked = vTicked[size_t(pIndex.row())];
    // The group has no flag of its own; its state follows from the children filled here.
    std::fill(lTicked.begin(), lTicked.end(), lChecked);
    GroupChanged(pIndex.row());
    return true;
  }
  const int lGroupNo = int(pIndex.internalId() - 1);
  if (lGroupNo < 0 || lGroupNo >= int(vGroups.size())) return false;
  vTicked[size_t(lGroupNo)][size_t(pIndex.row())] = lChecked;
  GroupChanged(lGroupNo);
  return true;
}
