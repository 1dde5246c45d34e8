/*
 * Turns a flat field catalogue into a checkable tree and manages the target names of its fields.
 * FillFieldList adds the rows, sorts them and lets ApplyDefaults set the checks and the enabled
 * state; ResetToDefault returns to that state without rebuilding. Each row carries its data in
 * columns, most of them hidden, and its kind in a tag, so the catalogue is not needed after
 * filling. Edits in a cell and stored names both pass through CheckTargetName before they reach
 * the target name column. Changed names travel as two parallel lists, one of field names and one
 * of target names.
 */
#include "exchange/cart/ExportFieldsTreeModel.h"

#include <QStringList>

#include "foundation/log/LogInfo.h"

namespace {

enum TRowKind { rkGroup = 1, rkField = 2 };

}  // namespace

const QString& TExportFieldsTreeModel::ForbiddenCharacters() {
  static const QString kForbidden = QStringLiteral("[].,\"+|");
  return kForbidden;
}

TExportFieldsTreeModel::TExportFieldsTreeModel(QObject* pParent)
    : TExportTreeListModel(kColumnCount, pParent) {
  // The other columns only store data for the model and stay hidden.
  for (int i = 0; i < kColumnCount; ++i) SetColumnVisible(i, i == colCaption || i == colFieldname);
  SetCheckColumn(colCaption);
  SetLangStrings();
}

void TExportFieldsTreeModel::SetLangStrings() {
  SetColumnCaption(colCaption, LString("IDCONVERT_COLUMN_FIELD", "Feld"));
  SetColumnCaption(colFieldname, LString("IDCONVERT_COLUMN_TARGETNAME", "Zielname"));
}

bool TExportFieldsTreeModel::IsField(const QModelIndex& pRow) const { return Tag(pRow) == rkField; }

// A group is not selectable itself, even an empty one. Child rows hang on column 0, so the count
// has to ask that cell.
bool TExportFieldsTreeModel::IsSelectable(const QModelIndex& pRow) const {
  return IsField(pRow) && rowCount(Cell(pRow, 0)) == 0;
}

QModelIndex TExportFieldsTreeModel::FindGroup(const QString& pName) const {
  QModelIndex lFound;
  ForEachRow([&](const QModelIndex& pRow) {
    // The walk does not stop at a match, so the validity test keeps the first one. Names are
    // compared with case, and a field of the same name is passed over.
    if (!lFound.isValid() && Tag(pRow) == rkGroup && Text(pRow, colName) == pName) lFound = pRow;
  });
  return lFound;
}

void TExportFieldsTreeModel::FillFieldList(const TExportColumnDataList& pFieldList) {
  BeginUpdate();
  Clear();
  for (const auto& lEntry : pFieldList) {
    QModelIndex lParent;
    if (!lEntry->Parent.isEmpty()) {
      // Finds only rows already added, so a group must come before its members in the list, as the
      // loader delivers them.
      lParent = FindGroup(lEntry->Parent);
      if (!lParent.isValid())
        TLogInfo::AddLog(
            QStringLiteral("Field choice: the group \"%1\" of \"%2\" is missing; shown at the top")
                .arg(lEntry->Parent, lEntry->Name));
    }
    const QModelIndex lRow = AddRow(lParent);
    SetValue(lRow, colName, lEntry->Name);
    SetValue(lRow, colCaption, lEntry->Caption);
    SetValue(lRow, colSortOrder, lEntry->SortOrder);
    if (lEntry->ElemType == etGroup) {
      SetTag(lRow, rkGroup);
      SetImageIndex(lRow, iiGroupClosed);
      SetValue(lRow, colDefaultOpen, lEntry->DefaultExpanded);
    } else {
      SetTag(lRow, rkField);
      SetImageIndex(lRow, iiField);
      SetValue(lRow, colDefaultSelected, lEntry->DefaultChecked);
      SetValue(lRow, colEditable, lEntry->Editable);
      // The same name goes into two columns: this one changes with the user's edits, the next
      // keeps the default for comparing and resetting.
      SetValue(lRow, colFieldname, lEntry->FieldName);
      SetValue(lRow, colDefaultFieldname, lEntry->FieldName);
      SetValue(lRow, colFieldSource, lEntry->FieldSource);
      SetValue(lRow, colDatatype, lEntry->DataType);
      SetValue(lRow, colFormatMask, lEntry->FormatMask);
    }
    // Runs after the child was added, so a group marked to open is expanded only once it has
    // something to show.
    if (lParent.isValid() && Value(lParent, colDefaultOpen).toBool()) SetExpanded(lParent, true);
  }
  // Sorting waits until all rows have their sort order; the entries arrive in document order.
  SortBy(colSortOrder);
  ApplyDefaults();
  EndUpdate();
}

// Children before their parent; a field the user may not change is
// disabled after it took its default state.
void TExportFieldsTreeModel::ApplyDefaults() {
  ForEachRowChildrenFirst([this](const QModelIndex& pRow) {
    const bool lField = IsField(pRow);
    // On a reset, locked fields are still disabled from the previous run, so each row is enabled
    // before its check is set. A field that is selected by default but not editable ends up
    // checked and disabled.
    SetEnabled(pRow, true);
    if (lField && Value(pRow, colDefaultSelected).toBool()) SetChecked(pRow, true);
    SetEnabled(pRow, !lField || Value(pRow, colEditable).toBool());
  });
}

void TExportFieldsTreeModel::ResetToDefault() {
  BeginUpdate();
  // Needed first because ApplyDefaults only sets checks and never removes one.
  UncheckAll();
  ForEachRow([this](const QModelIndex& pRow) {
    if (IsField(pRow))
      SetValue(pRow, colFieldname, DefaultTargetName(pRow));
    else if (Value(pRow, colDefaultOpen).toBool() && rowCount(Cell(pRow, 0)) > 0)
      SetExpanded(pRow, true);
  });
  ApplyDefaults();
  EndUpdate();
}

QString TExportFieldsTreeModel::GetChangedItemNames() const {
  QStringList lNames;
  // Must use the same walk and the same condition as GetChangedItemValues, since the two lists are
  // matched by position. With NAME renamed to Nr and PRICE to Net, they read "NAME|PRICE" and
  // "Nr|Net".
  ForEachRow([&](const QModelIndex& pRow) {
    if (IsField(pRow) && TargetName(pRow) != DefaultTargetName(pRow)) lNames << Text(pRow, colName);
  });
  return lNames.join(kListDivider);
}

QString TExportFieldsTreeModel::GetChangedItemValues() const {
  QStringList lValues;
  ForEachRow([&](const QModelIndex& pRow) {
    if (IsField(pRow) && TargetName(pRow) != DefaultTargetName(pRow)) lValues << TargetName(pRow);
  });
  return lValues.join(kListDivider);
}

void TExportFieldsTreeModel::SetChangedItemValues(const QString& pChangedItemNames,
                                                  const QString& pChangedItemValues) {
  // Splitting an empty string gives one empty name, which would then be looked up as a field.
  if (pChangedItemNames.isEmpty()) return;
  const QStringList lNames = pChangedItemNames.split(kListDivider);
  const QStringList lValues = pChangedItemValues.split(kListDivider);
  // Stops at the shorter list, so a surplus name or value is ignored. Fields not listed keep their
  // current target name.
  for (qsizetype i = 0; i < lNames.size() && i < lValues.size(); ++i) {
    const QModelIndex lRow = FindRow(lNames[i], Qt::CaseInsensitive);
    if (!lRow.isValid() || !IsField(lRow) || !IsEnabled(lRow)) continue;
    QString lName;
    QString lError;
    if (!CheckTargetName(lRow, lValues[i], lName, lError)) {
      TLogInfo::AddLog(QStringLiteral("Field choice: the stored target name \"%1\" of \"%2\" is not valid")
                           .arg(lValues[i], lNames[i]));
      continue;
    }
    SetValue(lRow, colFieldname, lName);
  }
}

bool TExportFieldsTreeModel::CheckTargetName(const QModelIndex& pRow, const QString& pText, QString& pResult,
                                             QString& pError) const {
  pError.clear();
  // Trimmed again after the cut, which can end on a space: 63 letters, a space and more text are
  // cut to 64 characters and then trimmed to 63.
  pResult = pText.trimmed().left(kMaxTargetNameLength).trimmed();
  // The default is not shortened, but it does go through the character test below.
  if (pResult.isEmpty()) pResult = DefaultTargetName(pRow);
  for (const QChar c : ForbiddenCharacters()) {
    if (!pResult.contains(c)) continue;
    QStringList lListed;
    // The message lists all forbidden characters, not just the one found.
    for (const QChar f : ForbiddenCharacters()) lListed << QString(f);
    pError = LString("IDCONVERT_ERROR_FIELDNAMENOTVALID",
                     "Der Feldname darf keines der nachfolgenden Zeichen enthalten:") +
             QStringLiteral("\r\n") + lListed.join(QLatin1Char(' '));
    return false;
  }
  return true;
}

bool TExportFieldsTreeModel::IsCellEditable(const QModelIndex& pIndex) const {
  return pIndex.column() == colFieldname && IsField(pIndex) && IsEnabled(pIndex);
}

bool TExportFieldsTreeModel::SetCellText(const QModelIndex& pIndex, const QString& pText) {
  QString lName;
  QString lError;
  // A refused text leaves the cell as it was. The message is dropped here; a caller that wants to
  // show it asks CheckTargetName.
  if (!CheckTargetName(pIndex, pText, lName, lError)) return false;
  SetValue(pIndex, colFieldname, lName);
  return true;
}
