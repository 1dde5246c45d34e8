#pragma once
// The window in which the user sees and edits the customer conditions,
// deletes all of them, imports a condition file, runs the personalisation
// and opens the demonstration file. The catalogue window shows it modally;
// prices are recomputed after it closes.
#include <QDialog>
#include <functional>
#include <memory>

#include "customers/admin/LMRConditionsImportController.h"
#include "foundation/text/LangStringHook.h"

class QLabel;
class QStatusBar;
class QTableView;
class QToolBar;
class TfraProgress;
class TLMRImportProgressFrame;
class TLMRConditionsTableModel;
class TLMRMenuController;
class TLMRMenueData;
class tDBHandler;

struct TLMRConditionsEditorServices {
  TLMRMenueData* MenuData = nullptr;
  TLangStringHookFunc LString;
  QString BaseCurrency;
  QString DataFolder;
  std::function<bool()> InternetAccess;
  std::function<QString(const QString& pKey, const QString& pDefault)> ReadSetting;
  // Written at the all-users data level.
  std::function<void(const QString& pKey, const QString& pValue)> WriteAllUsersSetting;
  // The hooks of a condition import (its ShowMessage included).
  std::function<TLMRConditionsImportServices()> ImportServices;
  // The personalisation with the window as parent; unset: refused (logged).
  std::function<void(QWidget* pParent)> Personalize;
  // The desktop's "open" of a document.
  std::function<bool(const QString& pPath)> OpenDocument;
  std::function<void(int pHelpContext)> ShowHelp;
  // Defaults: the file dialog and the system's message box.
  std::function<QString(QWidget* pParent, const QString& pFolder, const QString& pFilter)> ChooseFile;
  std::function<bool(QWidget* pParent, const QString& pText, const QString& pTitle, const QString& pYes,
                     const QString& pNo)>
      AskYesNo;
  std::function<void(QWidget* pParent, const QString& pText, const QString& pTitle)> ShowMessage;
};

class TFoLMRConditionsEditor : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kHelpContext = 3009;

  TFoLMRConditionsEditor(QWidget* pParent, TLMRConditionsEditorServices pServices);
  ~TFoLMRConditionsEditor() override;

  bool Init(tDBHandler* pCondDB, const QString& pCondTableName);
  void DeInit();
  bool SetDataset();
  void SetLangStrings();
  // The menu actions of the tool bar; others are ignored.
  void DoMenuAction(const QString& pAction);

  void DeleteAllConditions();
  void ImportFile();
  void OpenDemoFile();

  TLMRConditionsTableModel* Model() const { return vModel.get(); }
  QTableView* Grid() const { return vGrid; }
  TLMRMenuController* MenuController() const { return vMenus.get(); }

 protected:
  void done(int pResult) override;
  void resizeEvent(QResizeEvent* pEvent) override;

 private:
  QString Text(const char* pKey, const char* pDefault) const;
  void CenterProgress();

  TLMRConditionsEditorServices vServices;
  std::unique_ptr<TLMRMenuController> vMenus;
  std::unique_ptr<TLMRConditionsTableModel> vModel;
  std::unique_ptr<TLMRImportProgressFrame> vProgress;
  tDBHandler* vCondDB = nullptr;
  QString vCondTableName;
  bool vDSCreation = false;
  QToolBar* vToolBar;
  QTableView* vGrid;
  QStatusBar* vStatusBar;
  TfraProgress* vProgressFrame;
};
