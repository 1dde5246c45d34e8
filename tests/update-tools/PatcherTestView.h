#pragma once
// A stand-in for the patcher's window, for the tests and the patcher child
// they start: it keeps what the patcher shows and answers its questions as
// set (the replace warning with Yes unless told otherwise).
#include <QStringList>
#include <functional>

#include "update-tools/TQ55PatcherView.h"

namespace patchertest {

// What the patcher shows, kept; questions answered as set.
class TRecordingPatcherView : public TTQ55PatcherView {
 public:
  void SetOnGetLString(TLangStringHookFunc pHook) override { vLString = std::move(pHook); }
  void SetOnStartTQ55(std::function<void()> pHandler) override { vStartTQ55 = std::move(pHandler); }
  void SetLangStrings() override {
    vCaption = vLString ? vLString(QStringLiteral("IDUPDATE_TQ55Patcher_Caption"), QString(),
                                   QStringLiteral("TQ 55 Aktualisierung"))
                        : QStringLiteral("TQ 55 Aktualisierung");
  }
  QString Caption() const override { return vCaption; }
  void AddWorkflowInfo(const QString& pText) override { vWorkflow << pText; }
  void SetFullProgress(const QString& pText, int pPercent) override {
    if (!pText.isEmpty()) vFullText = pText;
    if (pPercent != -1) vFull = pPercent;
  }
  void SetPartProgress(const QString& pText, int pPercent) override {
    if (!pText.isEmpty()) vPartText = pText;
    if (pPercent != -1) vPart = pPercent;
  }
  bool MessageAbortRetry(const QString& pText) override {
    vMessages << pText;
    return false;
  }
  void ModalInfo(const QString& pText) override { vMessages << pText; }
  bool MessageYesCancel(const QString& pText, const QString&, const QString&) override {
    vMessages << pText;
    return vAnswerYes;
  }
  void StartMessage(const QString& pText) override { vStartMessages << pText; }
  void ShowPatcher() override { vShown = true; }
  void InstallationEnded() override { vEnded = true; }
  void FlashUntilActive() override { ++vFlashes; }
  void RunUntilClosed() override {}
  void ClosePatcher() override { vClosed = true; }

  TLangStringHookFunc vLString;
  std::function<void()> vStartTQ55;
  QString vCaption;
  QStringList vWorkflow;
  QStringList vMessages;
  QStringList vStartMessages;
  QString vFullText;
  QString vPartText;
  int vFull = 0;
  int vPart = 0;
  bool vAnswerYes = true;
  bool vShown = false;
  bool vEnded = false;
  bool vClosed = false;
  int vFlashes = 0;
};

}  // namespace patchertest
