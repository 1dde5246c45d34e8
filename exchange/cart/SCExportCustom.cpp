/*
 * Lets the user choose and rename position fields in a dialog before the table is written. Init
 * loads the catalogue into the field tree vFields instead of the base's column list. PrepareExport
 * puts the stored choice into that tree, runs the dialog and copies the checked fields to the
 * base's position columns, from which the inherited ExportData writes. The dialog and the settings
 * controller are joined by callbacks set in the constructor and work on the same tree.
 */
#include "exchange/cart/SCExportCustom.h"

#include "foundation/log/LogInfo.h"

using FT = TCommonExportTargetFileType;

// The callbacks capture this, so the object must stay at its address. A null dialog is accepted
// here, but ShowFieldDialog then refuses the export.
TSCExportCustom::TSCExportCustom(std::unique_ptr<TSCExportCustomDialog> pDialog) : m_Dlg(std::move(pDialog)) {
  const auto lText = [this](const QString& pKey, const QString& pLangISO, const QString& pDefault) {
    return LString(pKey, pLangISO, pDefault);
  };
  vFields.OnGetLString = lText;
  m_CustomSettings.OnGetLString = lText;
  m_CustomSettings.OnRequestLoadSettings = [this] {
    ApplyChoice([this](const QString& pKey) { return m_CustomSettings.GetValue(pKey, QString()); });
  };
  m_CustomSettings.OnRequestSaveSettings = [this] {
    StoreChoice([this](const QString& pKey, const QString& pValue) {
      m_CustomSettings.SetValue(pKey, pValue, shcNONE);
    });
  };
  if (m_Dlg) {
    m_Dlg->OnGetLString = lText;
    m_Dlg->OnLoadCustomSettings = [this](const QString& pFolder) {
      return m_CustomSettings.LoadSettings(pFolder);
    };
    m_Dlg->OnSaveCustomSettings = [this](const QString& pFolder) {
      return m_CustomSettings.SaveSettings(pFolder);
    };
    // Dialog and controller get plain pointers. The order of the members keeps these valid: the
    // controller is destroyed before the dialog, and the dialog before the tree.
    m_Dlg->SetFieldModel(&vFields);
    m_CustomSettings.SetUi(m_Dlg.get());
  }
}

TSCExportCustom::~TSCExportCustom() = default;

bool TSCExportCustom::Init(const QString& pSettingsPath) {
  vCatalogueLoaded = false;
  // The base's result is not used, since the empty header file name makes it false every time.
  // SetPositionColumns, called from within, sets the flag that counts, which is reset first so
  // that an earlier load cannot pass for this one.
  TSCExportComplete::Init(pSettingsPath);
  if (!vCatalogueLoaded)
    TLogInfo::AddLog(QStringLiteral("Custom export: no field catalogue ") + GetPositionsDefinitionFile());
  return vCatalogueLoaded;
}

TCommonExportTargetFileTypes TSCExportCustom::GetValidFileTypes() const {
  return {FT::etfCSV, FT::etfTXT, FT::etfXLS, FT::etfMDB};
}

QString TSCExportCustom::GetHeaderDefinitionFile() const { return {}; }

QString TSCExportCustom::GetPositionsDefinitionFile() const { return QStringLiteral("Export/Cart.xml"); }

// Takes nothing over, so the header list stays empty and ExportData writes no header table even to
// a database.
bool TSCExportCustom::SetHeaderColumns(const TExportColumnDataList&) { return true; }

bool TSCExportCustom::SetPositionColumns(const TExportColumnDataList& pList) {
  vFields.FillFieldList(pList);
  vCatalogueLoaded = true;
  return true;
}

void TSCExportCustom::ApplyChoice(const TGetValue& pGet) {
  // Resetting first keeps checks and names of the previous choice from mixing with the ones
  // applied now.
  vFields.ResetToDefault();
  vFields.SetCheckedItems(pGet(QString::fromLatin1(kKeySelectedFields)));
  vFields.SetChangedItemValues(pGet(QString::fromLatin1(kKeyRenamedFieldNames)),
                               pGet(QString::fromLatin1(kKeyRenamedFieldValues)));
}

void TSCExportCustom::StoreChoice(const TSetValue& pSet) const {
  pSet(QString::fromLatin1(kKeySelectedFields), vFields.GetCheckedItems());
  pSet(QString::fromLatin1(kKeyRenamedFieldNames), vFields.GetChangedItemNames());
  pSet(QString::fromLatin1(kKeyRenamedFieldValues), vFields.GetChangedItemValues());
}

TCommonExport::TPrepareResult TSCExportCustom::PrepareExport() { return ShowFieldDialog(); }

TCommonExport::TPrepareResult TSCExportCustom::ShowFieldDialog() {
  if (!m_Dlg) return prRefused;
  m_Dlg->SetLangStrings();
  ApplyChoice([this](const QString& pKey) { return GetSetting(pKey, QString()); });
  const bool lOk = m_Dlg->Execute();
  // Cancelling leaves the export's columns untouched; OK without a usable field refuses the
  // export.
  const TPrepareResult lResult = !lOk ? prCancelled : TakeChosenColumns() ? prGoOn : prRefused;
  // Kept whether the user went on or not.
  StoreChoice([this](const QString& pKey, const QString& pValue) { SetSetting(pKey, pValue, shcUserdata); });
  return lResult;
}

bool TSCExportCustom::TakeChosenColumns() {
  TExportColumnDataList lColumns;
  for (const QString& lName :
       vFields.GetCheckedItems().split(TExportTreeListModel::kListDivider, Qt::SkipEmptyParts)) {
    const QModelIndex lRow = vFields.FindRow(lName, Qt::CaseInsensitive);
    // A stored name may belong to a field the catalogue no longer has, or to a group; such names
    // are passed over.
    if (!lRow.isValid() || !vFields.IsField(lRow)) continue;
    auto lColumn = std::make_unique<TExportColumnData>();
    lColumn->ElemType = etItem;
    lColumn->Name = vFields.Text(lRow, TExportFieldsTreeModel::colName);
    lColumn->Caption = vFields.Text(lRow, TExportFieldsTreeModel::colCaption);
    lColumn->FormatMask = vFields.Text(lRow, TExportFieldsTreeModel::colFormatMask);
    lColumn->DataType = vFields.Text(lRow, TExportFieldsTreeModel::colDatatype);
    // The user's name goes into FieldName alone; Name stays the catalogue's, as it is the key
    // under which SetColumns files the column.
    lColumn->FieldName = vFields.TargetName(lRow);
    lColumn->FieldSource = vFields.Text(lRow, TExportFieldsTreeModel::colFieldSource);
    lColumns.push_back(std::move(lColumn));
  }
  // The base is named explicitly, because this class's own override would refill the tree instead
  // of setting columns.
  return TSCExportComplete::SetPositionColumns(lColumns) && !ColumnListPositions().empty();
}
