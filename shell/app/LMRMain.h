#pragma once
// Lumora's application object: brings one catalogue release up, keeps the
// open catalogue windows and passes program-wide events to them, shows
// tray notices, hands over to the update tool or the patcher, and ends the
// program in order. Everything runs on the user-interface thread.
//
// Build it through Create<T>(), which runs the virtual factories of the
// most derived class. Windows, boxes and child programs go through virtual
// operations, so that tests put fakes in their place.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/root/LMRBaseDataController.h"
#include "foundation/ui/FoMessageBox.h"
#include "shell/CatalogReleaseSelector.h"
#include "shell/SiblingProgram.h"
#include "shell/WriteRightsCheck.h"
#include "shell/app/CatalogWindowHandle.h"

class QSystemTrayIcon;
class QWidget;
class TCommandLineController;
class TFoMainFormHidden;

class TLMRMain {
 public:
  template <class T = TLMRMain, class... TArgs>
  static std::unique_ptr<T> Create(TArgs&&... pArgs) {
    std::unique_ptr<T> lResult(new T(std::forward<TArgs>(pArgs)...));
    lResult->Build();
    return lResult;
  }
  // pMainForm: the program's hidden main form (the debug log window).
  // pArguments: the command line without the program, "KEY=value" each.
  TLMRMain(QWidget* pMainForm, const QStringList& pArguments);
  // DeInit, then the tray icon goes.
  virtual ~TLMRMain();
  TLMRMain(const TLMRMain&) = delete;
  TLMRMain& operator=(const TLMRMain&) = delete;

  // The program's run: start-up, first window, the steps after it and the
  // message loop; the end otherwise. The loop's exit code.
  int Run();

  virtual std::unique_ptr<TLMRBaseDataController> CreateBaseDataController();
  virtual std::unique_ptr<TLMRCatalogWindowHandle> CreateCatalogFormHandle();
  virtual bool UpdateEndsProgram() { return false; }
  virtual void ShowStartScreen();
  virtual QString GetSWType() const { return QStringLiteral("TQ55"); }
  // The start-up; false ends the program.
  virtual bool Init();
  virtual bool DoAfterFirstCatalogFormShown(TLMRCatalogWindowHandle* pHandle);
  // The started window, or none.
  virtual TLMRCatalogWindowHandle* StartCatalogWindow();

  void DeInit();
  void EndProgram();

  void ShowTrayHint(const QString& pTitle, const QString& pText, bool pFlag, int pMilliseconds);
  QString GetLangString(const QString& pKey, const QString& pLangISO, const QString& pDefault) const;

  // Handlers given to each window.
  void CatalogFormCloseQuery(QWidget* pForm, bool& pCanClose);
  void CatalogFormHandleClose(TLMRCatalogWindowHandle* pHandle);
  void DoConditionsChanged();
  void DoCheckForOnlineUpdates(QWidget* pForm);
  void DoShowVersionHistory(QWidget* pForm);
  // Handlers of the composition root's events.
  void DoNetworkModeChanged();
  void DoShownCurrencyChanged();
  void DoActiveCustomerChanged();
  void SetCatalogWindowsEnabled(bool pValue);

  // Starts the update tool over pOwner with the saved list (may be empty).
  bool StartUpdater(QWidget* pOwner, const QString& pListPath);
  // A half-installed update found (and the rollback offered): true.
  bool CheckPendingUpdate();
  // False when a folder cannot be written; the start goes on anyway.
  bool CheckWriteRights();
  bool SelectCatalogRelease(QString& pRelease, QString& pTitle);
  void SendStartupReport();
  void ShowUpdateHistory(QWidget* pOwner);
  // True when the update tool was started to install and the program ends.
  bool CheckForOnlineUpdates(QWidget* pStartScreen, bool pSilent);

  TLMRBaseDataController* BaseDataController() const { return vBaseDataController.get(); }
  const std::vector<std::unique_ptr<TLMRCatalogWindowHandle>>& HandlerList() const { return vHandlerList; }
  bool DebugMode() const { return vDebugMode; }
  bool Running() const { return vRunning; }
  // The folder test of the write-rights check.
  void SetFolderWritable(TFolderWritableFunc pFunc) { FFolderWritable = std::move(pFunc); }

  // The steps of the start-up in their order.
  struct TLMRMainInitStep {
    const char* vName;
    bool (TLMRMain::*vRun)();
  };
  static const TLMRMainInitStep kInitSteps[];
  static const int kInitStepCount;

 protected:
  void Build();

  // The system's message box; the modal result (6 Yes, 7 No, 1 OK).
  virtual int MessageBox(QWidget* pOwner, const QString& pMessage, const QString& pTitle,
                         TMsgButtons pButtons, const QStringList& pCaptions);
  // The same with the do-not-show-again box.
  virtual int MessageBoxDSA(QWidget* pOwner, const QString& pMessage, const QString& pTitle,
                            const QString& pDSACaption, TMsgButtons pButtons, const QStringList& pCaptions,
                            bool& pDontShowAgain);
  virtual TReleaseChooser ReleaseChooser();
  virtual bool StartProgram(const TSiblingStart& pStart);
  // Runs the message loop; its exit code.
  virtual int RunMessageLoop();
  virtual void QuitMessageLoop();
  virtual QWidget* StartScreen() const;
  virtual void ReleaseStartScreen();

  // Steps of the start-up.
  bool StepShowStartScreen();
  bool StepReadCommandLine();
  bool StepConnectDebugLog();
  bool StepStartLog();
  bool StepProgramFolder();
  bool StepInitSW();
  bool StepPendingUpdateBefore();
  bool StepChooseRelease();
  bool StepSetRelease();
  bool StepPendingUpdateAfter();
  bool StepCatalogTitle();
  bool StepInitData();
  bool StepMetalNotations();
  bool StepTreeLanguage();
  bool StepOnlineUpdates();
  bool StepConfigurators();
  bool StepStartupReport();

  QString Text(const char* pKey, const char* pDefault) const;
  QString PatcherPath(const QString& pFolder) const;

  bool vDebugMode = false;
  std::vector<std::unique_ptr<TLMRCatalogWindowHandle>> vHandlerList;
  bool vRunning = false;
  std::unique_ptr<QSystemTrayIcon> vTrayIcon;
  std::unique_ptr<TLMRBaseDataController> vBaseDataController;
  QPointer<TFoMainFormHidden> vMainForm;
  std::unique_ptr<TCommandLineController> vCommandLine;
  QString vProgramFolder;
  QString vRelease;
  QString vTitle;
  TFolderWritableFunc FFolderWritable;
  bool vLogHooked = false;
};

// Appends a line to the hidden main form's list.
void AddDebugLog(const QString& pText);
