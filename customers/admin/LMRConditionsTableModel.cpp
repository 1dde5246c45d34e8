/*
 * Shows the conditions table in an editable grid, loading it page by page. Open maps the fixed
 * columns to the fields the table really has, Reload counts the rows and reads the first page, and
 * fetchMore brings the next ones while the view scrolls. Edits gather in one pending row, which
 * Post writes when another row is edited, before sorting or when called directly. After the last
 * loaded row comes an empty append row, kept outside vRows until it is written. Close, Reload and
 * DeleteAll discard a pending edit, so call Post first to keep it.
 */
#include "customers/admin/LMRConditionsTableModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/db/DBHandler.h"
#include "foundation/log/LogInfo.h"

namespace {

// Positions in Columns(), needed by PrepareRow; they must move along when a column is added or
// reordered there.
constexpr int kScaleNo = 8;
constexpr int kScaleQty = 9;
constexpr int kNetprice = 10;
constexpr int kCurrency = 11;

}  // namespace

const std::array<TLMRConditionsTableModel::TColumn, TLMRConditionsTableModel::kColumnCount>&
TLMRConditionsTableModel::Columns() {
  // The order sets the grid columns and is shared by vFields, vCaptions and the values of a row.
  // The fields are matched without regard to case, so "Projectnumber" also finds "ProjectNumber".
  static const std::array<TColumn, kColumnCount> kColumns = {{
      {"Projectnumber", "IDSCHeadData_ProjectName", "Projektkennzeichen", ckText},
      {"CustomerNumber", "IDCOND_GridHead_CustomerNumber", "Kundennummer", ckText},
      {"CustomerPriceGroup", "IDCOND_GridHead_CustomerPriceGroup", "Kunden- Preisgruppe", ckText},
      {"PartNo", "IDCOND_GridHead_ArticleNumber", "Artikelnummer", ckText},
      {"PartNoBasePart", "IDCOND_GridHead_ArticlePart", "Artikelrumpf", ckText},
      {"PGR", "IDCOND_GridHead_Pricegroup", "PGR", ckText},
      {"LKZ", "IDCOND_GridHead_Listcode", "LKZ", ckText},
      {"FAGR", "IDCOND_GridHead_FaGr", "FaGr", ckText},
      {"ScaleNo", "IDCOND_GridHead_ScaleNo", "Staffel Nr", ckScaleNo},
      {"ScaleQty", "IDCOND_GridHead_ScaleQty", "Staffelmenge", ckInteger},
      {"Netprice", "IDCOND_GridHead_Netprice", "Nettopreis", ckCurrency},
      {"CurrencyISO", "IDCOND_GridHead_Currency", "Währung", ckText},
      {"Condition1", "IDCOND_GridHead_Cond1", "Rabatt 1", ckRebate},
      {"Condition2", "IDCOND_GridHead_Cond2", "Rabatt 2", ckRebate},
  }};
  return kColumns;
}

TLMRConditionsTableModel::TLMRConditionsTableModel(QObject* pParent) : QAbstractTableModel(pParent) {
  SetCaptions(nullptr);
}

TLMRConditionsTableModel::~TLMRConditionsTableModel() = default;

void TLMRConditionsTableModel::SetCaptions(const TLangStringHookFunc& pLString) {
  for (int i = 0; i < kColumnCount; ++i)
    vCaptions[i] = HookText(pLString, QString::fromLatin1(Columns()[i].CaptionKey),
                            QString::fromUtf8(Columns()[i].Caption));
  if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
}

bool TLMRConditionsTableModel::Open(tDBHandler* pDB, const QString& pTableName,
                                    const QString& pBaseCurrency) {
  Close();
  if (!pDB) return false;
  const QString lTable = pDB->TableExists(pTableName) ? pDB->QuotedTableName(pTableName) : QString();
  if (lTable.isEmpty()) {
    TLogInfo::AddLog(QStringLiteral("Error Opening Table: no such table: ") + pTableName);
    return false;
  }
  const QStringList lNames = pDB->GetFieldNames(pTableName);
  // A column the table does not have keeps an empty entry in vFields. It is then read as NULL,
  // cannot be edited and is left out when writing.
  for (int i = 0; i < kColumnCount; ++i) {
    vFields[i].clear();
    for (const QString& lName : lNames)
      if (lName.compare(QLatin1String(Columns()[i].Field), Qt::CaseInsensitive) == 0)
        vFields[i] = pDB->QuotedFieldName(pTableName, lName);
  }
  vWithHidden = pDB->FieldExistsInTable(pTableName, QStringLiteral("IsHidden"));
  // Set before Reload, which needs the handler and the table name; if Reload fails, Close takes
  // the handler away again and the model shows no rows.
  vDB = pDB;
  vTable = lTable;
  vBaseCurrency = pBaseCurrency;
  if (Reload()) return true;
  Close();
  return false;
}

// Without a handler rowCount gives 0, so the append row goes as well. The sort column is kept and
// applies to the next table opened.
void TLMRConditionsTableModel::Close() {
  beginResetModel();
  vDB = nullptr;
  vRows.clear();
  vAppendRow = TRow();
  vTotal = 0;
  vPendingRow = -1;
  vPendingChanged.clear();
  endResetModel();
}

QString TLMRConditionsTableModel::SelectText() const {
  QStringList lColumns{QStringLiteral("rowid")};
  // NULL stands in for a missing field so that grid column i is always result column i + 1, after
  // the rowid.
  for (const QString& lField : vFields) lColumns << (lField.isEmpty() ? QStringLiteral("NULL") : lField);
  QString lSQL =
      QStringLiteral("SELECT ") + lColumns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + vTable;
  // The count in Reload must use the same filter, or paging would wait for rows that never come.
  if (vWithHidden) lSQL += QStringLiteral(" WHERE IsHidden = 0");
  // The rowid as second key gives equal values a fixed order. Without it, two pages read by
  // separate queries could repeat or miss a row.
  if (vSortColumn >= 0 && !vFields[vSortColumn].isEmpty())
    lSQL += QStringLiteral(" ORDER BY ") + vFields[vSortColumn] +
            (vSortOrder == Qt::DescendingOrder ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) +
            QStringLiteral(", rowid");
  else
    lSQL += QStringLiteral(" ORDER BY rowid");
  return lSQL + QStringLiteral(" LIMIT ? OFFSET ?");
}

// Starts over with the row count and the first page, inside one model reset. On failure the model
// is left without a full first page, and False is returned.
bool TLMRConditionsTableModel::Reload() {
  if (!vDB) return false;
  beginResetModel();
  vRows.clear();
  vAppendRow = TRow();
  vPendingRow = -1;
  vPendingChanged.clear();
  vTotal = 0;
  bool lResult = false;
  auto lCount = vDB->GetDataset(QStringLiteral("SELECT COUNT(*) FROM ") + vTable +
                                    (vWithHidden ? QStringLiteral(" WHERE IsHidden = 0") : QString()),
                                dsSQL, QVariantList{});
  // A COUNT query gives one row even for an empty table, so Eof here means that the query failed.
  if (!lCount || lCount->Eof()) {
    TLogInfo::AddLog(QStringLiteral("Error Opening Table: ") + vDB->LastErrorText());
  } else {
    vTotal = int(lCount->AsInteger(0).value_or(0));
    lResult = ReadPage();
  }
  endResetModel();
  return lResult;
}

// Appends the next page to vRows, using the rows already loaded as offset: with 300 loaded,
// reading goes on at offset 300. It sends no model signals, so callers must wrap it in a reset or
// an insert.
bool TLMRConditionsTableModel::ReadPage() {
  auto lDS = vDB->GetForwardDataset(SelectText(), dsSQL, {kPageSize, qint64(vRows.size())});
  if (!lDS) {
    TLogInfo::AddLog(QStringLiteral("Error Opening Table: ") + vDB->LastErrorText());
    return false;
  }
  for (; !lDS->Eof(); lDS->Next()) {
    TRow lRow;
    lRow.RowId = lDS->AsInteger(0).value_or(0);
    for (int i = 0; i < kColumnCount; ++i) lRow.Values[i] = lDS->Value(i + 1);
    vRows.push_back(std::move(lRow));
  }
  // Rows that vanished under us end the paging instead of asking forever.
  if (int(vRows.size()) < vTotal && lDS->Failed()) vTotal = int(vRows.size());
  return !lDS->Failed();
}

int TLMRConditionsTableModel::rowCount(const QModelIndex& pParent) const {
  if (pParent.isValid() || !vDB) return 0;
  // The append row counts only once everything is loaded: with 100 of 250 rows loaded the view
  // sees 100, with all 250 it sees 251.
  return int(vRows.size()) + (canFetchMore(QModelIndex()) ? 0 : 1);
}

int TLMRConditionsTableModel::columnCount(const QModelIndex& pParent) const {
  return pParent.isValid() ? 0 : kColumnCount;
}

bool TLMRConditionsTableModel::canFetchMore(const QModelIndex& pParent) const {
  return !pParent.isValid() && vDB && int(vRows.size()) < vTotal;
}

void TLMRConditionsTableModel::fetchMore(const QModelIndex& pParent) {
  if (!canFetchMore(pParent)) return;
  // The append row moves down only once the last page is in.
  const int lFirst = int(vRows.size());
  const int lMore = std::min(kPageSize, vTotal - lFirst);
  // With 200 of 250 rows loaded and a page of at least 50, lMore is 50 and the range announced is
  // 200 to 250: 50 rows and the append row.
  const bool lLast = lFirst + lMore >= vTotal;
  beginInsertRows(QModelIndex(), lFirst, lFirst + lMore - 1 + (lLast ? 1 : 0));
  // ReadPage may lower vTotal, so the old value is kept for the comparison below.
  const int lOldTotal = vTotal;
  ReadPage();
  // Qt was promised an exact number of rows. If the page brought a different one, the insert is
  // still closed, as begin and end must pair, and the reset in Reload then puts the view right.
  if (vTotal != lOldTotal || int(vRows.size()) != lFirst + lMore) {
    // The table changed under us: start again.
    endInsertRows();
    Reload();
    return;
  }
  endInsertRows();
}

QVariant TLMRConditionsTableModel::data(const QModelIndex& pIndex, int pRole) const {
  // A row equal to the number of loaded rows is allowed: it is the append row.
  if (!pIndex.isValid() || pIndex.column() >= kColumnCount || pIndex.row() > int(vRows.size())) return {};
  const TRow& lRow = pIndex.row() < int(vRows.size()) ? vRows[pIndex.row()] : vAppendRow;
  const QVariant& lValue = lRow.Values[pIndex.column()];
  const TColumnKind lKind = Columns()[pIndex.column()].Kind;
  switch (pRole) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
      return FormatValue(lKind, lValue, vLocale);
    case Qt::EditRole:
      // An empty rebate is displayed as "0" but edited as an empty text, so leaving the editor
      // unchanged keeps it Null.
      if (lValue.isNull()) return QString();
      return lKind == ckText ? lValue.toString() : FormatValue(lKind, lValue, vLocale);
    case Qt::TextAlignmentRole:
      return lKind == ckText ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
      return {};
  }
}

QVariant TLMRConditionsTableModel::headerData(int pSection, Qt::Orientation pOrientation, int pRole) const {
  if (pOrientation != Qt::Horizontal || pSection < 0 || pSection >= kColumnCount) return {};
  if (pRole == Qt::DisplayRole || pRole == Qt::ToolTipRole) return vCaptions[pSection];
  return {};
}

Qt::ItemFlags TLMRConditionsTableModel::flags(const QModelIndex& pIndex) const {
  if (!pIndex.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags lFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (pIndex.column() < kColumnCount && !vFields[pIndex.column()].isEmpty()) lFlags |= Qt::ItemIsEditable;
  return lFlags;
}

// Three outcomes: no value at all when the text is refused, a Null value when it is empty,
// otherwise the number or text. Text columns keep leading and trailing spaces, while number
// columns ignore them.
std::optional<QVariant> TLMRConditionsTableModel::ParseValue(TColumnKind pKind, const QString& pText,
                                                             const QLocale& pLocale) {
  const QString lText = pText.trimmed();
  if (pKind == ckText) return pText.isEmpty() ? QVariant() : QVariant(pText);
  if (lText.isEmpty()) return QVariant();
  bool lOK = false;
  if (pKind == ckScaleNo || pKind == ckInteger) {
    const qint64 lValue = pLocale.toLongLong(lText, &lOK);
    // Negative numbers and those beyond the int range are refused.
    if (!lOK || lValue < 0 || lValue > std::numeric_limits<int>::max()) return std::nullopt;
    return QVariant(lValue);
  }
  // The locale goes first, plain notation second. Under a German locale "1.234" is 1234, since the
  // point groups digits, while "1234.56" fails there and is read by the C locale as 1234.56.
  double lValue = pLocale.toDouble(lText, &lOK);
  if (!lOK) lValue = QLocale::c().toDouble(lText, &lOK);
  // Texts such as "inf" and "nan" parse without error, so they are sorted out here.
  if (!lOK || !std::isfinite(lValue)) return std::nullopt;
  return QVariant(lValue);
}

QString TLMRConditionsTableModel::FormatValue(TColumnKind pKind, const QVariant& pValue,
                                              const QLocale& pLocale) {
  switch (pKind) {
    case ckText:
      return pValue.isNull() ? QString() : pValue.toString();
    case ckScaleNo:
    case ckInteger:
      return pValue.isNull() ? QString() : pLocale.toString(pValue.toLongLong());
    case ckCurrency:
      return pValue.isNull() ? QString() : pLocale.toString(pValue.toDouble(), 'f', 2);
    case ckRebate:
      return pValue.isNull() ? QStringLiteral("0") : pLocale.toString(pValue.toDouble(), 'f', 3);
  }
  return {};
}

// Empty texts become Null first, so the checks after it see an empty currency as missing. A row
// holding only a net price of 12.50 gets scale number 1, quantity 1 and the base currency; without
// a base currency the currency stays Null.
void TLMRConditionsTableModel::PrepareRow(TRowValues& pValues, const QString& pBaseCurrency) {
  for (QVariant& lValue : pValues)
    if (!lValue.isNull() && lValue.typeId() == QMetaType::QString && lValue.toString().isEmpty())
      lValue = QVariant();
  if (pValues[kScaleQty].isNull()) pValues[kScaleQty] = 1;
  if (pValues[kScaleNo].isNull()) pValues[kScaleNo] = 1;
  if (!pValues[kNetprice].isNull() && pValues[kCurrency].isNull() && !pBaseCurrency.isEmpty())
    pValues[kCurrency] = pBaseCurrency;
}

bool TLMRConditionsTableModel::setData(const QModelIndex& pIndex, const QVariant& pValue, int pRole) {
  if (!vDB || pRole != Qt::EditRole || !(flags(pIndex) & Qt::ItemIsEditable)) return false;
  const int lRowIndex = pIndex.row();
  if (lRowIndex > int(vRows.size())) return false;
  // Parsed before anything else is touched: a refused text leaves the row and any pending edit as
  // they were.
  const std::optional<QVariant> lValue =
      ParseValue(Columns()[pIndex.column()].Kind, pValue.toString(), vLocale);
  if (!lValue) return false;
  // Only one row can be pending. If the earlier one cannot be written, this edit is refused and
  // the earlier one stays pending.
  if (vPendingRow >= 0 && vPendingRow != lRowIndex && !Post()) return false;
  // Taken after Post, which may grow vRows and so invalidate a reference into it.
  TRow& lRow = lRowIndex < int(vRows.size()) ? vRows[lRowIndex] : vAppendRow;
  lRow.Values[pIndex.column()] = *lValue;
  vPendingRow = lRowIndex;
  vPendingChanged.insert(pIndex.column());
  emit dataChanged(pIndex, pIndex);
  return true;
}

// Writes the pending row; True also when there is nothing to write. It works on a copy, so after a
// failed write the grid still holds the values as typed and the row stays pending for another try.
bool TLMRConditionsTableModel::Post() {
  if (vPendingRow < 0 || !vDB) return true;
  const int lRowIndex = vPendingRow;
  const bool lNew = lRowIndex >= int(vRows.size());
  TRow lRow = lNew ? vAppendRow : vRows[lRowIndex];
  QSet<int> lChanged = vPendingChanged;
  const TRowValues lBefore = lRow.Values;
  PrepareRow(lRow.Values, vBaseCurrency);
  // Values filled in by PrepareRow count as changed too. Entering a net price in a row without a
  // currency thus also writes the currency.
  for (int i = 0; i < kColumnCount; ++i)
    if (lRow.Values[i] != lBefore[i] || lRow.Values[i].isNull() != lBefore[i].isNull()) lChanged.insert(i);
  if (!WriteRow(lRow, lChanged)) return false;
  vPendingRow = -1;
  vPendingChanged.clear();
  if (lNew) {
    // The written row takes the append row's place; a fresh one follows it.
    beginInsertRows(QModelIndex(), lRowIndex + 1, lRowIndex + 1);
    vRows.push_back(std::move(lRow));
    vAppendRow = TRow();
    // The total grows with vRows, so canFetchMore does not start asking for a row that is already
    // here.
    ++vTotal;
    endInsertRows();
  } else {
    vRows[lRowIndex] = std::move(lRow);
  }
  emit dataChanged(index(lRowIndex, 0), index(lRowIndex, kColumnCount - 1));
  return true;
}

// A RowId of 0 marks a row not yet in the table and leads to an INSERT; any other leads to an
// UPDATE of the changed fields alone.
bool TLMRConditionsTableModel::WriteRow(TRow& pRow, const QSet<int>& pChanged) {
  QStringList lFields;
  QVariantList lValues;
  for (int i = 0; i < kColumnCount; ++i) {
    if (vFields[i].isEmpty() || !pChanged.contains(i)) continue;
    // A new row leaves out Null values, so the defaults of the table apply. An UPDATE must write
    // them, or a cleared cell would keep its old value.
    if (pRow.RowId == 0 && pRow.Values[i].isNull()) continue;
    lFields << vFields[i];
    lValues << pRow.Values[i];
  }
  if (pRow.RowId != 0) {
    if (lFields.isEmpty()) return true;
    QStringList lSet;
    for (const QString& lField : lFields) lSet << lField + QStringLiteral(" = ?");
    // Bound last, as the rowid mark comes after those of the fields.
    lValues << pRow.RowId;
    return vDB->SQLExecute(QStringLiteral("UPDATE ") + vTable + QStringLiteral(" SET ") +
                               lSet.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?"),
                           lValues);
  }
  const QString lMarks = QStringList(lFields.size(), QStringLiteral("?")).join(QStringLiteral(", "));
  // An INSERT without fields needs its own form, as an empty column list is not valid SQL.
  const QString lSQL = lFields.isEmpty()
                           ? QStringLiteral("INSERT INTO ") + vTable + QStringLiteral(" DEFAULT VALUES")
                           : QStringLiteral("INSERT INTO ") + vTable + QStringLiteral(" (") +
                                 lFields.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + lMarks +
                                 QStringLiteral(")");
  if (!vDB->SQLExecute(lSQL, lValues)) return false;
  // From now on the row has its rowid, so later edits update it instead of inserting it again.
  pRow.RowId = vDB->LastInsertRowID();
  return true;
}

void TLMRConditionsTableModel::sort(int pColumn, Qt::SortOrder pOrder) {
  if (pColumn < 0 || pColumn >= kColumnCount || !vDB) return;
  // Reload drops a pending edit, so it is written first.
  Post();
  vSortColumn = pColumn;
  vSortOrder = pOrder;
  Reload();
}

// Empties the whole table, including hidden rows that the grid does not show. The pending edit is
// dropped beforehand, so that a later Post does not write it. Reload runs even after a failed
// delete, to show what is really there; the result is that of the delete alone.
bool TLMRConditionsTableModel::DeleteAll() {
  if (!vDB) return false;
  vPendingRow = -1;
  vPendingChanged.clear();
  const bool lResult = vDB->SQLExecute(QStringLiteral("DELETE FROM ") + vTable, QVariantList{});
  Reload();
  return lResult;
}
