#pragma once
// What the update tool's controller needs of its window, so that the
// controller stays free of Qt Widgets: TFoTidewell (ui/) implements it,
// tests give a stand-in. Also the window's rules that need no widget: the
// start type from the grid's statuses and what each state shows.
#include <QString>
#include <QStringList>
#include <functional>

#include "foundation/text/LangStringHook.h"
#include "shell/UpdaterBaseClasses.h"

class TLMRSettingsController;

enum tTidewellState {
  twlNone = 0,
  twlBeforeSelection = 1,
  twlSelection = 2,
  twlDownloading = 3,
  twlInstallation = 4,
  twlImport = 5,
  twlDone = 6
};
enum tUpdateStartType { ustNone = 0, ustDownload = 1, ustInstallation = 2, ustEndSoftware = 3 };
enum tUpdateReleaseMsgType {
  rmOK = 0,
  rmUnknownError = 1,
  rmNoReleaseSelected = 2,
  rmReleaseLoadError = 3,
  rmNoUpdateServerConnection = 4
};

// Grid line statuses.
inline constexpr int kLineUpToDate = 0;
inline constexpr int kLineDownload = 1;
inline constexpr int kLineLocal = 2;
inline constexpr int kLineNoConnection = 3;
// A version the grid does not show.
inline constexpr TUpdateVersion kNoVersion = -kUpdateVersionScale;

// ustDownload when any status is 1, else ustInstallation when any is 2.
tUpdateStartType UpdateStartTypeOf(const QList<int>& pStatuses);

// What the window shows in a state.
struct TTidewellLayout {
  bool vFooterEnabled = false;
  bool vOfflineTabVisible = true;
  bool vOfflinePageActive = false;
  bool vDownloadAreaVisible = false;
  QString vStartKey;  // the start button's text key; empty: the button is hidden
  QString vStartDefault;
};
TTidewellLayout TidewellLayout(tTidewellState pState, bool pStartedFromTQ55, tUpdateStartType pStartType,
                               tUpdateReleaseMsgType pReleaseMsg);

// Key and German default of a release message; empty for rmOK.
std::pair<QString, QString> ReleaseMessageText(tUpdateReleaseMsgType pValue);
// Four decimals with "." above -1, else empty.
QString GridVersionText(TUpdateVersion pVersion);

using TImportFileEvent = std::function<void(const QString& pFilename)>;
using TTidewellEvent = std::function<void()>;

class TTidewellView {
 public:
  virtual ~TTidewellView() = default;

  virtual void SetOnGetLString(TLangStringHookFunc pHook) = 0;
  virtual void SetOnReleaseChanged(TTidewellEvent pHandler) = 0;
  virtual void SetOnLanguageChanged(TTidewellEvent pHandler) = 0;
  virtual void SetOnStart(TTidewellEvent pHandler) = 0;
  virtual void SetOnImportFile(TImportFileEvent pHandler) = 0;
  virtual void SetOnEditProxySettings(TTidewellEvent pHandler) = 0;
  virtual void SetOnCloseSoftware(TTidewellEvent pHandler) = 0;

  // Lines "RELEASE=display name"; FillReleaseList shows them.
  virtual QStringList& ReleaseList() = 0;
  virtual bool FillReleaseList() = 0;
  virtual int ReleaseCount() const = 0;
  // Lines "ISO=name".
  virtual bool FillLangList(const QStringList& pLangList) = 0;
  virtual QString CurrentLangISO() const = 0;
  virtual void SetCurrentLangISO(const QString& pISO) = 0;
  virtual QString CurrentRelease() const = 0;
  // Selecting another release raises OnReleaseChanged.
  virtual void SetCurrentRelease(const QString& pRelease) = 0;
  virtual void SetLangSelectionLocked(bool pLocked) = 0;
  virtual void SetReleaseSelectionLocked(bool pLocked) = 0;
  virtual bool StartedFromTQ55() const = 0;
  virtual void SetStartedFromTQ55(bool pValue) = 0;

  virtual tTidewellState State() const = 0;
  virtual void SetState(tTidewellState pState) = 0;
  virtual tUpdateReleaseMsgType ReleaseMsg() const = 0;
  virtual void SetReleaseMsg(tUpdateReleaseMsgType pValue) = 0;
  virtual tUpdateStartType UpdateStartType() const = 0;

  virtual void InfoAreaBeginUpdate() = 0;
  virtual void InfoAreaEndUpdate() = 0;
  virtual void InfoAreaClear() = 0;
  virtual void InfoAreaAddLine(int pType, const QString& pLabel, int pStatus, TUpdateVersion pAvailable,
                               TUpdateVersion pInstalled, const QString& pSubRelease) = 0;
  virtual void SetUpdateInfo(const QString& pText) = 0;

  // An empty text keeps the label; -1 keeps the bar.
  virtual void SetFullProgress(const QString& pText, int pPercent) = 0;
  virtual void SetPartProgress(const QString& pText, int pPercent) = 0;
  virtual void StartProgress() = 0;
  virtual void EndProgress() = 0;

  virtual QString Caption() const = 0;
  virtual void ModalInfo(const QString& pText) = 0;
  // Retry / Cancel; true for Retry.
  virtual bool MessageAbortRetry(const QString& pText) = 0;
  // Two buttons; true for the first.
  virtual bool MessageYesNo(const QString& pText, const QString& pYes, const QString& pNo) = 0;
  // The rollback notice: the modal result, 1 for the button.
  virtual int MessageButtons(const QString& pText, const QString& pTitle, const QStringList& pButtons) = 0;

  virtual void SetProxyButtonEnabled(bool pEnabled) = 0;
  // The proxy dialog over the settings; true when the user saved.
  virtual bool EditProxySettings(TLMRSettingsController& pSettings) = 0;
  // Presses the start button (after a download run, for the installation).
  virtual void PressStart() = 0;
  // Closes the window; the tool ends.
  virtual void CloseWindow() = 0;
};
