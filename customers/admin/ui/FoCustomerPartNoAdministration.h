#pragma once
// The window in which the user lists, adds, edits, deletes, imports and
// exports the customer part numbers. The catalogue window shows it modally;
// the conditions count as changed after it closes.
#include <QDialog>
#include <functional>
#include <memory>

#include "customers/LMRCustomerPartNoController.h"
#include "customers/ui/FoEditCustomerPartNo.h"
#include "foundation/settings/SettingsHookFunc.h"
#include "foundation/text/LangStringHook.h"
#include "foundation/text/SWVarsController.h"

class QStatusBar;
class QTableView;
class QToolBar;
class TCommonExportUi;
class TCommonImportUi;
class TfraProgress;
class TLMRCustomerPartNoTableModel;
class TLMRImportProgressFrame;
class TLMRMenuController;
class TLMRMenueData;

struct TCustomerPartNoAdministrationServices {
  TLMRCustomerPartNoController* Controller = nullptr;  // not owned
  TLMRMenueData* MenuData = nullptr;
  TLangStringHookFunc LString;
  TGetSettingsHookFunc GetSettings;
  TSetSettingsHookFunc SetSettings;
  TLMRParserFunc Parse;
  // Whether an order number exists in the catalogue (checked for a new entry).
  TOnPartNoExists PartNoExists;
  std::function<void(int pHelpContext)> ShowHelp;
  // Defaults: the dialogs of exchange/ui, the edit dialog and the system's
  // message box, all over the window. The dialogs are not owned.
  TCommonExportUi* ExportUi = nullptr;
  TCommonImportUi* ImportUi = nullptr;
  std::function<TCustomerPartNoEditUI(QWidget* pParent)> EditUi;
  std::function<bool(QWidget* pParent, const QString& pText, const QString& pTitle, const QString& pYes,
                     const QString& pNo)>
      AskYesNo;
  std::function<void(QWidget* pParent, const QString& pText, const QString& pTitle, const QString& pButton)>
      ShowMessage;
};

class TFoCustomerPartNoAdministration : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3010;
  static constexpr int kColumnWidth = 190;

  TFoCustomerPartNoAdministration(QWidget* pParent, TCustomerPartNoAdministrationServices pServices);
  ~TFoCustomerPartNoAdministration() override;

  // False at once when customer part numbers are not allowed; else true
  // when the tool bar was filled and the table read.
  bool Init();
  void DeInit();
  // (Re)reads the table; false while a read runs or when it fails.
  bool SetDataset();
  void SetLangStrings();
  // The menu actions of tool bar and pop-up menu; others are ignored.
  void DoMenuAction(const QString& pAction);

  TLMRCustomerPartNoTableModel* Model() const { return vModel.get(); }
  QTableView* Grid() const { return vGrid; }
  QToolBar* ToolBar() const { return vToolBar; }
  QMenu* Popup() const { return vPopup; }
  TLMRMenuController* MenuController() const { return vMenus.get(); }

 protected:
  void resizeEvent(QResizeEvent* pEvent) override;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  bool AskYesNo(const QString& pText);
  // The selected row's entry; empty without one.
  TLMRCustomerPartNo SelectedEntry() const;
  void NewEntry();
  void EditEntry();
  void DeleteEntry();
  void ClearAll();
  void ImportFile();
  void ExportFile();
  void CenterProgress();

  TCustomerPartNoAdministrationServices vServices;
  std::unique_ptr<TLMRMenuController> vMenus;
  std::unique_ptr<TLMRCustomerPartNoTableModel> vModel;
  std::unique_ptr<TLMRImportProgressFrame> vProgress;
  bool vDSCreation = false;
  QToolBar* vToolBar;
  QTableView* vGrid;
  QStatusBar* vStatusBar;
  TfraProgress* vProgressFrame;
  QMenu* vPopup = nullptr;
};
