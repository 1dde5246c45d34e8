/*
 * The window is the passive side of a view interface: calls made through TTidewellView push state,
 * texts, grid lines and progress into it, and user actions leave it through the handlers stored by
 * the SetOn setters. Simple getters and setters are answered here from private fields, while work
 * on the widgets is only declared. Progress start and end pass to a helper object that the window
 * owns and that keeps its own running flag and percentage. The handlers and the widget pointers
 * have to be in place before the controls are used.
 */
#pragma once
// Tidewell's window: language and release boxes, one grid line per
// installed software, data or configurator line grouped by type, the
// summary sentence, one start button that downloads or installs, the
// import of a package file, the proxy dialog and the progress of a run.
// It holds no update logic: its events go to tTidewell.
#include <QWidget>
#include <memory>

#include "update-tools/TidewellView.h"
#include "update-tools/ui/TaskbarProgress.h"

// Forward declarations are enough for types used only through pointers. TaskbarProgress.h is
// included in full because inline methods below call into tTaskbarProgress.
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTimer;
class QTreeView;

// QWidget has to stay the first base: Qt's moc requires the QObject-derived class to lead when a
// Q_OBJECT class inherits from several.
class TFoTidewell : public QWidget, public TTidewellView {
  Q_OBJECT

 public:
  explicit TFoTidewell(QWidget* pOwner = nullptr);
  ~TFoTidewell() override;

  // Each of these setters keeps a single handler, so a second call replaces the first instead of
  // adding a listener.
  void SetOnGetLString(TLangStringHookFunc pHook) override { FOnGetLString = std::move(pHook); }
  void SetOnReleaseChanged(TTidewellEvent p) override { FOnReleaseChanged = std::move(p); }
  void SetOnLanguageChanged(TTidewellEvent p) override { FOnLanguageChanged = std::move(p); }
  void SetOnStart(TTidewellEvent p) override { FOnStart = std::move(p); }
  void SetOnImportFile(TImportFileEvent p) override { FOnImportFile = std::move(p); }
  void SetOnEditProxySettings(TTidewellEvent p) override { FOnEditProxySettings = std::move(p); }
  void SetOnCloseSoftware(TTidewellEvent p) override { FOnCloseSoftware = std::move(p); }

  // Hands out the window's own list by reference, so callers edit it in place. The edit alone does
  // not touch CoRelease.
  QStringList& ReleaseList() override { return vReleaseList; }
  bool FillReleaseList() override;
  // Counts the strings in vReleaseList, not the entries of CoRelease, so it changes as soon as a
  // caller edits the list.
  int ReleaseCount() const override { return int(vReleaseList.size()); }
  bool FillLangList(const QStringList& pLangList) override;
  QString CurrentLangISO() const override;
  void SetCurrentLangISO(const QString& pISO) override;
  QString CurrentRelease() const override;
  void SetCurrentRelease(const QString& pRelease) override;
  void SetLangSelectionLocked(bool pLocked) override;
  void SetReleaseSelectionLocked(bool pLocked) override;
  bool StartedFromTQ55() const override { return vStartedFromTQ55; }
  void SetStartedFromTQ55(bool pValue) override { vStartedFromTQ55 = pValue; }

  tTidewellState State() const override { return vState; }
  void SetState(tTidewellState pState) override;
  tUpdateReleaseMsgType ReleaseMsg() const override { return vReleaseMessageType; }
  void SetReleaseMsg(tUpdateReleaseMsgType pValue) override;
  tUpdateStartType UpdateStartType() const override;

  void InfoAreaBeginUpdate() override;
  void InfoAreaEndUpdate() override;
  void InfoAreaClear() override;
  void InfoAreaAddLine(int pType, const QString& pLabel, int pStatus, TUpdateVersion pAvailable,
                       TUpdateVersion pInstalled, const QString& pSubRelease) override;
  void SetUpdateInfo(const QString& pText) override;

  void SetFullProgress(const QString& pText, int pPercent) override;
  void SetPartProgress(const QString& pText, int pPercent) override;
  // Also resets the percentage to 0 when a progress is already running. The helper's bool result
  // is dropped.
  void StartProgress() override { vTBProgress->StartProgress(); }
  // Clears only the running flag; the last percentage stays readable. After a start, a value of
  // 140 is stored as 100, remains 100 after the end, and a later 50 is ignored until the next
  // start.
  void EndProgress() override { vTBProgress->EndProgress(); }

  QString Caption() const override { return windowTitle(); }
  void ModalInfo(const QString& pText) override;
  bool MessageAbortRetry(const QString& pText) override;
  bool MessageYesNo(const QString& pText, const QString& pYes, const QString& pNo) override;
  int MessageButtons(const QString& pText, const QString& pTitle, const QStringList& pButtons) override;

  void SetProxyButtonEnabled(bool pEnabled) override;
  bool EditProxySettings(TLMRSettingsController& pSettings) override;
  void PressStart() override;
  void CloseWindow() override;

  void SetLangStrings();
  // The file the import button asks for; a file dialog unless replaced.
  void SetOpenDialog(std::function<QString()> pDialog) { vOpenDialog = std::move(pDialog); }
  // Read-only access to the window's own object; the reference is valid only as long as the window
  // lives.
  const tTaskbarProgress& TBProgress() const { return *vTBProgress; }
  int PopupSeconds() const { return vMinimizeTimerSecCount; }
  bool PopupTimerActive() const;
  // One tick of the pop-up timer (its timeout).
  void PopupTimerTick();

  // The widget pointers from here to pbPart have no initial value, so the constructor must assign
  // each one before anything reads it.
  QComboBox* CoLanguages;
  QLabel* LaRelease;
  QComboBox* CoRelease;
  QLabel* LaReleaseError;
  QTabWidget* pcOnlineOffline;
  QWidget* tsOnline;
  QWidget* tsOffline;
  QPushButton* btProxySettings;
  QPushButton* btImport;
  QTreeView* cxGrid;
  QStandardItemModel* gtvInfoArea;
  QLabel* LaUpdateInfo;
  QWidget* paFooter;
  QPushButton* btStart;
  QPushButton* btEnd;
  QPushButton* btHelp;
  QWidget* paDownloadArea;
  QLabel* LaProgressComplete;
  QProgressBar* pbComplete;
  QLabel* LaProgressPart;
  QProgressBar* pbPart;

 protected:
  // Qt sends this event for sizes set by code as well as for a drag by the user, so the event
  // alone does not tell the two apart.
  void resizeEvent(QResizeEvent* pEvent) override;

 private:
  QString GetLString(const QString& pKey, const QString& pDefault) const;
  void CoReleaseClick();
  void CoLanguagesClick();
  void btStartClick();
  void btImportClick();
  void btEndClick();
  void RefreshStartButton();
  // The window's height to its content; not the user's resize.
  void FitWindow();

  QStringList vReleaseList;
  QStringList vLangList;
  tTidewellState vState = twlNone;
  tUpdateReleaseMsgType vReleaseMessageType = rmOK;
  int vMinimizeTimerSecCount = 0;
  // Freed before the QWidget base is destroyed, as members go before bases.
  std::unique_ptr<tTaskbarProgress> vTBProgress;
  bool vStartedFromTQ55 = false;
  bool vFilling = false;
  QSize vFittedSize;  // the size the window gave itself
  bool vFitting = false;
  // Has no initial value, unlike the counters and flags above, so it must be set before its first
  // use.
  QTimer* vPopupTimer;
  QList<int> vStatuses;
  // Starts empty, and calling an empty std::function throws std::bad_function_call, so it needs a
  // target before a file is asked for.
  std::function<QString()> vOpenDialog;

  TLangStringHookFunc FOnGetLString;
  TTidewellEvent FOnReleaseChanged, FOnLanguageChanged, FOnStart, FOnEditProxySettings, FOnCloseSoftware;
  TImportFileEvent FOnImportFile;
};
