/*
 * Gives viewer tests replacements for the services a cart viewer calls, so that a test can script
 * the answers and read back the calls. TViewerFakes owns the shared log and registers the desktop,
 * the dialogs and the two factories when it is built, then clears these registrations when it is
 * destroyed. AttachWindow adds the window, which belongs to one viewer and is not registered
 * globally. A test sets answers such as vInputs, vOnPosition or vExportRun before it triggers the
 * viewer, and afterwards compares vLog. Calls that would only add noise, such as refreshes and
 * progress steps, go into counters and fields instead.
 */
#pragma once
// Recording fakes around a cart viewer: its window (selection, focus,
// progress), the desktop (clipboard, browser, files, help), the dialogs,
// the exports and the printers. Every fake writes what it was asked into
// one log, so a test compares the whole sequence.
#include <QRect>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "carts/SCViewerServices.h"
#include "carts/ShoppingCartViewer.h"

namespace carttest {

class TFakeViewerWindow : public ISCViewerWindow {
 public:
  explicit TFakeViewerWindow(QStringList& pLog) : vLog(pLog) {}
  QObject* Form() override { return nullptr; }
  void ShowForm() override {}
  void CloseForm() override { vLog << "close"; }
  void RefreshPositions() override { ++vRefreshes; }
  void RefreshAll() override { ++vRefreshes; }
  // The returned hook captures this window, so it must not be called after the window is gone.
  // Text and step are independent: a call with pUseText2 false and pAddStep true counts a step but
  // adds no line.
  TProgressInfoHookProcedure ProgressHook() override {
    return [this](const QString&, const QString& pText2, bool, bool pUseText2, bool pAddStep) {
      if (pUseText2) vProgressLines << pText2;
      if (pAddStep) ++vProgressSteps;
    };
  }
  void SetEnabled(bool) override {}
  void SetShownCurrency(const QString&) override {}
  std::vector<TSCPosition*> SelectedPositions() override { return vSelected; }
  TSCPosition* FocusedPosition() override { return vFocused; }
  // Not logged; a test sees the new focus by reading vFocused, which FocusedPosition also returns
  // afterwards.
  void FocusPosition(TSCPosition* pPosition) override { vFocused = pPosition; }
  void ShowProgress(const QString&, const QString&, int pMax) override {
    vLog << QStringLiteral("progress %1").arg(pMax);
    vProgressOpen = true;
  }
  void CloseProgress() override {
    vLog << "progress closed";
    vProgressOpen = false;
  }
  QRect Geometry() override { return QRect(100, 200, 800, 400); }
  void RefreshTitle() override { vLog << "title"; }

  QStringList& vLog;
  // Both this list and vFocused hold plain pointers that the window does not own, so the positions
  // must stay alive while the viewer may ask for them.
  std::vector<TSCPosition*> vSelected;
  TSCPosition* vFocused = nullptr;
  QStringList vProgressLines;
  int vProgressSteps = 0;
  bool vProgressOpen = false;
  // Counts RefreshPositions and RefreshAll together, so the number does not tell which of them
  // ran.
  int vRefreshes = 0;
};

class TFakeDesktop : public ISCViewerDesktop {
 public:
  explicit TFakeDesktop(QStringList& pLog) : vLog(pLog) {}
  QString ClipboardText() override { return vClipboard; }
  bool SetClipboardText(const QString& pText) override {
    // The text is kept so that a later ClipboardText returns it; the log gets only the word, not
    // the text.
    vClipboard = pText;
    vLog << "clipboard";
    return true;
  }
  bool OpenURL(const QString& pURL) override {
    vLog << "url " + pURL;
    return true;
  }
  bool OpenFile(const QString& pFilename) override {
    vLog << "open " + pFilename;
    return true;
  }
  void ShowHelp(int pHelpTopic) override { vLog << QStringLiteral("help %1").arg(pHelpTopic); }

  QStringList& vLog;
  QString vClipboard;
};

class TFakeDialogs : public ISCViewerDialogs {
 public:
  explicit TFakeDialogs(QStringList& pLog) : vLog(pLog) {}
  bool EditPosition(QObject*, TSCPositionArticle* pPosition, TLMRBaseDataController*, TSCReconfigureRequest,
                    bool& pPosChanged) override {
    // Logged before the handler runs, so the entry shows the number the position had when the
    // dialog was asked for.
    vLog << QStringLiteral("position %1").arg(pPosition->PosNumber());
    // Cleared first, so without a handler the caller gets false for both the result and the
    // changed flag.
    pPosChanged = false;
    return vOnPosition ? vOnPosition(pPosition, pPosChanged) : false;
  }
  bool EditGroup(QObject*, TSCPositionGroup* pGroup, TLMRBaseDataController*, qint32 pDefPosNumberMin,
                 qint32 pDefPosNumberStep) override {
    vLog << QStringLiteral("group %1 %2 %3").arg(pGroup->Name()).arg(pDefPosNumberMin).arg(pDefPosNumberStep);
    return vOnGroup ? vOnGroup(pGroup) : false;
  }
  QString Input(QObject*, const QString& pTitle, const QString&, const QString&, const QString&,
                const QString& pPreset, QPoint pPosition, TSCInputCheck pOnCheckInput) override {
    // Title "T" with preset "A" at point (5, 6) is logged as "input T A at 5,6".
    vLog << QStringLiteral("input %1 %2 at %3,%4").arg(pTitle, pPreset).arg(pPosition.x()).arg(pPosition.y());
    // The check is kept, not called, even when no answer is queued. A test can call vCheck itself
    // afterwards, as long as whatever it captured still exists.
    vCheck = std::move(pOnCheckInput);
    // With the queue used up a null string is returned; front() on an empty deque would be
    // undefined.
    if (vInputs.empty()) return QString();
    const QString lAnswer = vInputs.front();
    vInputs.pop_front();
    return lAnswer;
  }

  QStringList& vLog;
  std::function<bool(TSCPositionArticle*, bool&)> vOnPosition;
  std::function<bool(TSCPositionGroup*)> vOnGroup;
  std::deque<QString> vInputs;
  TSCInputCheck vCheck;
};

// One scripted run of an export: its result and the file it chose.
struct TExportRun {
  bool Result = true;
  QString Target;
};

class TFakeExport : public ISCCartExport {
 public:
  TFakeExport(QStringList& pLog, TSCExportKind pKind, TExportRun pRun)
      : vLog(pLog), vKind(pKind), vRun(pRun) {}
  bool Go(QObject*, TSCTemplate*, const QString&, QString& pTargetFilename) override {
    // The proposed name has to be logged before the next line replaces it with the scripted one,
    // which happens for a failing run too.
    vLog << QStringLiteral("export %1 %2").arg(int(vKind)).arg(pTargetFilename);
    pTargetFilename = vRun.Target;
    return vRun.Result;
  }

 private:
  QStringList& vLog;
  TSCExportKind vKind;
  TExportRun vRun;
};

class TFakePrinter : public ISCCartPrinter {
 public:
  explicit TFakePrinter(QStringList& pLog) : vLog(pLog) {}
  bool FillData(TSCTemplate*, TSCCartPrintKind pKind) override {
    vLog << QStringLiteral("print %1").arg(int(pKind));
    return true;
  }
  bool LetsDoDaPrint() override {
    vLog << "preview";
    return true;
  }

 private:
  QStringList& vLog;
};

// Registers the fakes for a test's lifetime.
class TViewerFakes {
 public:
  TViewerFakes() : vDesktop(vLog), vDialogs(vLog) {
    // The registrations hold addresses inside this object and the lambdas capture it, so it has to
    // stay where it was built.
    SetSCViewerDesktop(&vDesktop);
    SetSCViewerDialogs(&vDialogs);
    SetSCExportFactory([this](TSCExportKind pKind, TLMRBaseDataController*) {
      // vExportRun is copied when the export is created, so a test can change it between two
      // exports, but not for one that already exists.
      return std::make_unique<TFakeExport>(vLog, pKind, vExportRun);
    });
    SetSCPrinterFactory([this](QObject*, TSCCartPrintKind, TLMRBaseDataController*) {
      return std::make_unique<TFakePrinter>(vLog);
    });
  }
  ~TViewerFakes() {
    // Sets null rather than whatever was registered before, so an outer TViewerFakes would lose
    // its registration too.
    SetSCViewerDesktop(nullptr);
    SetSCViewerDialogs(nullptr);
    SetSCExportFactory(nullptr);
    SetSCPrinterFactory(nullptr);
  }
  // A fake window for the viewer; the viewer owns it.
  TFakeViewerWindow* AttachWindow(TShoppingCartViewer* pViewer) {
    auto lWindow = std::make_unique<TFakeViewerWindow>(vLog);
    // The plain pointer is taken before the move empties lWindow. It is valid only while the
    // viewer keeps this window.
    TFakeViewerWindow* lResult = lWindow.get();
    pViewer->SetWindow(std::move(lWindow));
    return lResult;
  }

  // Declared before the fakes because they are built with a reference to it; members are
  // constructed in this order and destroyed in reverse.
  QStringList vLog;
  TFakeDesktop vDesktop;
  TFakeDialogs vDialogs;
  TExportRun vExportRun;
};

}  // namespace carttest
