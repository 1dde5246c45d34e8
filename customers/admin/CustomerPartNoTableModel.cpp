/*
 * Holds a copy of the customer part number table in memory and serves it to a Qt view. Open reads
 * all rows in one forward pass between beginResetModel and endResetModel, so a view never sees a
 * half-filled list; data and Entry then work from that copy without touching the database. Later
 * changes to the table therefore show only after another Open. Captions are kept apart from the
 * rows and survive both Open and Close.
 */
#include "customers/admin/CustomerPartNoTableModel.h"

#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

TLMRCustomerPartNoTableModel::TLMRCustomerPartNoTableModel(QObject* pParent) : QAbstractTableModel(pParent) {
  SetCaptions({});
}

bool TLMRCustomerPartNoTableModel::Open(const TLMRCustomerPartNoController& pController) {
  beginResetModel();
  vRows.clear();
  // An invalid table leaves lDB null and lName empty, so no query runs and the failure branch
  // below clears up and logs.
  const tDBPhysTableInfo lTable = pController.PhysTableInfo();
  tDBHandler* lDB = lTable.IsValid() ? lTable.DBHandler : nullptr;
  const QString lName = lDB ? lDB->QuotedTableName(lTable.TableName) : QString();
  std::unique_ptr<tDBDataset> lRows;
  if (!lName.isEmpty())
    lRows = lDB->GetForwardDataset(QStringLiteral("SELECT CustPartNo, PartNo, CustText FROM ") + lName +
                                       QStringLiteral(" ORDER BY rowid"),
                                   dsSQL, QVariantList{});
  bool lOK = lRows && lRows->Active();
  if (lOK) {
    for (; !lRows->Eof(); lRows->Next())
      vRows.emplace_back(lRows->AsString(0).value_or(QString()), lRows->AsString(1).value_or(QString()),
                         lRows->AsString(2).value_or(QString()));
    // Eof alone does not prove a full read: a failure halfway also counts as failed, and the rows
    // read so far are dropped.
    lOK = !lRows->Failed();
  }
  if (!lOK) {
    vRows.clear();
    // Without a handler there is no error text to ask for, hence the fixed reason.
    const QString lWhy = !lDB ? QStringLiteral("no customer part number table") : lDB->LastErrorText();
    TLogInfo::AddLog(QStringLiteral("Error Opening Table: tDBHandler ") + lWhy);
  }
  endResetModel();
  return lOK;
}

void TLMRCustomerPartNoTableModel::Close() {
  beginResetModel();
  vRows.clear();
  endResetModel();
}

void TLMRCustomerPartNoTableModel::SetCaptions(const TLangStringHookFunc& pLString) {
  vCaptions[colCustomerPartNo] = HookText(pLString, "IDCUSTPARTNO_CustPartNo", "Kundenerzeugnisnummer");
  vCaptions[colPartNo] = HookText(pLString, "IDCUSTPARTNO_PartNo", "Artikelnummer");
  vCaptions[colDescription] = HookText(pLString, "IDCUSTPARTNO_Description", "Beschreibung");
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

TLMRCustomerPartNo TLMRCustomerPartNoTableModel::Entry(int pRow) const {
  return pRow >= 0 && pRow < int(vRows.size()) ? vRows[size_t(pRow)] : TLMRCustomerPartNo();
}

int TLMRCustomerPartNoTableModel::rowCount(const QModelIndex& pParent) const {
  // A valid parent means a cell; cells have no children in a flat table.
  return pParent.isValid() ? 0 : int(vRows.size());
}

int TLMRCustomerPartNoTableModel::columnCount(const QModelIndex& pParent) const {
  return pParent.isValid() ? 0 : kColumnCount;
}

QVariant TLMRCustomerPartNoTableModel::data(const QModelIndex& pIndex, int pRole) const {
  // Only the row is bounded here; an unknown column ends in the default branch of the switch.
  if (!pIndex.isValid() || pRole != Qt::DisplayRole || pIndex.row() >= int(vRows.size())) return {};
  const TLMRCustomerPartNo& lRow = vRows[size_t(pIndex.row())];
  switch (pIndex.column()) {
    case colCustomerPartNo:
      return lRow.CustomerPartNo;
    case colPartNo:
      return lRow.PartNo;
    case colDescription:
      return lRow.Description;
    default:
      return {};
  }
}

QVariant TLMRCustomerPartNoTableModel::headerData(int pSection, Qt::Orientation pOrientation,
                                                  int pRole) const {
  if (pOrientation != Qt::Horizontal || pRole != Qt::DisplayRole || pSection < 0 || pSection >= kColumnCount)
    return QAbstractTableModel::headerData(pSection, pOrientation, pRole);
  return vCaptions[pSection];
}

Qt::ItemFlags TLMRCustomerPartNoTableModel::flags(const QModelIndex& pIndex) const {
  // Read-only: the window's dialogs change the entries.
  return pIndex.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}
