#pragma once
// What the patcher controller needs of its window, so that the controller
// stays free of Qt Widgets: the window TFoTQ55Patcher (ui/) implements it,
// and tests and unattended runs give a stand-in.
#include <QString>
#include <functional>

#include "foundation/text/LangStringHook.h"

class TTQ55PatcherView {
 public:
  virtual ~TTQ55PatcherView() = default;

  // The text lookup (key, language, German default) and the request to
  // start the main program ("TQ 55 starten").
  virtual void SetOnGetLString(TLangStringHookFunc pHook) = 0;
  virtual void SetOnStartTQ55(std::function<void()> pHandler) = 0;
  // Caption and button texts through the lookup.
  virtual void SetLangStrings() = 0;
  virtual QString Caption() const = 0;

  virtual void AddWorkflowInfo(const QString& pText) = 0;
  // An empty text keeps the label, -1 keeps the bar.
  virtual void SetFullProgress(const QString& pText, int pPercent) = 0;
  virtual void SetPartProgress(const QString& pText, int pPercent) = 0;

  // Retry / Cancel; true for Retry.
  virtual bool MessageAbortRetry(const QString& pText) = 0;
  // The message with one OK button, the caption as title.
  virtual void ModalInfo(const QString& pText) = 0;
  // A question with the two given buttons, the caption as title; true for the first.
  virtual bool MessageYesCancel(const QString& pText, const QString& pYes, const QString& pCancel) = 0;
  // A start error: no owner window, an empty title and a literal "OK".
  virtual void StartMessage(const QString& pText) = 0;

  virtual void ShowPatcher() = 0;
  // The installation has ended: the window and both buttons are enabled.
  virtual void InstallationEnded() = 0;
  // Draws the user's attention until the window is in front.
  virtual void FlashUntilActive() = 0;
  // Returns when the user has closed the window (at once for a stand-in).
  virtual void RunUntilClosed() = 0;
  // Closes the window; the patcher ends.
  virtual void ClosePatcher() = 0;
};
