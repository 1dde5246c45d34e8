#pragma once
// The custom cart export: before the file dialog the user picks the
// position fields of the catalogue "Export/Cart.xml" and their column
// names; the export then writes one row per position with those columns,
// in the order of the tree, as CSV, text, workbook sheet or database table.
//
// The choice is kept in the user settings (three keys below
// "SCExport/Custom") and can be saved to and loaded from a settings file of
// the user's own. A field the catalogue selects by default is selected on
// every opening.
#include <memory>

#include "exchange/cart/CustomSettingsController.h"
#include "exchange/cart/ExportFieldsTreeModel.h"
#include "exchange/cart/SCExportComplete.h"

// The field dialog as the export needs it; the window's dialog shows the
// model given, tests fake it.
class TSCExportCustomDialog : public TCustomSettingsUi {
 public:
  TLangStringHookFunc OnGetLString;
  // pFolder: where the file dialog starts (empty: its own choice).
  std::function<bool(const QString& pFolder)> OnLoadCustomSettings;
  std::function<bool(const QString& pFolder)> OnSaveCustomSettings;

  // The field tree the dialog shows (owned by the export).
  virtual void SetFieldModel(TExportFieldsTreeModel* pModel) = 0;
  virtual void SetLangStrings() = 0;
  // Shows the dialog modally; true for OK. A pending edit of a target name
  // is taken first.
  virtual bool Execute() = 0;
};

class TSCExportCustom : public TSCExportComplete {
 public:
  static constexpr int kHelpContext = 3100;
  static constexpr const char* kKeySelectedFields = "SCExport/Custom/SelectedFields";
  static constexpr const char* kKeyRenamedFieldNames = "SCExport/Custom/RenamedFieldNames";
  static constexpr const char* kKeyRenamedFieldValues = "SCExport/Custom/RenamedFieldValues";

  explicit TSCExportCustom(std::unique_ptr<TSCExportCustomDialog> pDialog);
  ~TSCExportCustom() override;

  // Loads the catalogue into the field tree; true when it was found.
  bool Init(const QString& pSettingsPath) override;
  TCommonExportTargetFileTypes GetValidFileTypes() const override;

  TExportFieldsTreeModel& Fields() { return vFields; }
  TCustomSettingsController& CustomSettings() { return m_CustomSettings; }
  TSCExportCustomDialog* Dialog() const { return m_Dlg.get(); }

 protected:
  TPrepareResult PrepareExport() override;
  bool SetHeaderColumns(const TExportColumnDataList& pList) override;
  bool SetPositionColumns(const TExportColumnDataList& pList) override;
  QString GetHeaderDefinitionFile() const override;
  QString GetPositionsDefinitionFile() const override;
  // The dialog with the stored choice; its result as PrepareExport's.
  virtual TPrepareResult ShowFieldDialog();

 private:
  using TGetValue = std::function<QString(const QString& pKey)>;
  using TSetValue = std::function<void(const QString& pKey, const QString& pValue)>;
  void ApplyChoice(const TGetValue& pGet);
  void StoreChoice(const TSetValue& pSet) const;
  // The chosen fields as the positions' columns; false when none.
  bool TakeChosenColumns();

  TExportFieldsTreeModel vFields;
  bool vCatalogueLoaded = false;
  std::unique_ptr<TSCExportCustomDialog> m_Dlg;
  TCustomSettingsController m_CustomSettings;
};
