#pragma once
// The application object under test: boxes, the release dialog, the start
// screen, child programs and the message loop are recorded and answered;
// windows are fakes unless a test gives its own factory.
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "shell/app/LMRMain.h"

namespace maintest {

// One box as shown: text, title, the buttons' captions.
struct TShownBox {
  QString vText;
  QString vTitle;
  QStringList vCaptions;
};

// A catalogue window that records what is done to it into a shared list.
class TFakeWindow : public TLMRCatalogWindowHandle {
 public:
  TFakeWindow(QStringList& pEvents, QString pName) : vEvents(pEvents), vName(std::move(pName)) {}
  ~TFakeWindow() override { Note("freed"); }

  bool Init(bool pDebugMode) override {
    Note(pDebugMode ? "Init debug" : "Init");
    return vInitResult;
  }
  bool Start() override {
    Note("Start");
    return vStartResult;
  }
  bool DeInit() override {
    Note("DeInit");
    if (vDeInitThrows) throw std::runtime_error("the window would not close");
    return vDeInitResult;
  }
  QWidget* Form() const override { return nullptr; }
  void SetEnabled(bool pValue) override { Note(pValue ? "Enabled" : "Disabled"); }
  void NetworkConnectivityChanged() override { Note("NetworkConnectivityChanged"); }
  void ShownCurrencyChanged() override { Note("ShownCurrencyChanged"); }
  void ShowActiveCustomerData() override { Note("ShowActiveCustomerData"); }
  void ConditionsChanged() override { Note("ConditionsChanged"); }
  void ShowExternalInfoFile(bool pIgnoreDSA) override { Note(pIgnoreDSA ? "InfoFiles all" : "InfoFiles"); }
  bool HasConfiguratorMenu() const override { return false; }
  void ShowSurvey(bool pAutoStart) override { Note(pAutoStart ? "Survey auto" : "Survey"); }

  bool vInitResult = true;
  bool vStartResult = true;
  bool vDeInitResult = true;
  bool vDeInitThrows = false;

 private:
  void Note(const QString& pWhat) { vEvents << vName + ' ' + pWhat; }
  QStringList& vEvents;
  QString vName;
};

class TTestMain : public TLMRMain {
 public:
  using TRootFactory = std::function<std::unique_ptr<TLMRBaseDataController>()>;
  using TWindowFactory = std::function<std::unique_ptr<TLMRCatalogWindowHandle>(TLMRMain&)>;

  TTestMain(QWidget* pMainForm, const QStringList& pArguments, TRootFactory pRoot)
      : TLMRMain(pMainForm, pArguments), FRoot(std::move(pRoot)) {}
  // The fake windows write into vEvents: they go first.
  ~TTestMain() override { DeInit(); }

  std::unique_ptr<TLMRBaseDataController> CreateBaseDataController() override { return FRoot(); }
  std::unique_ptr<TLMRCatalogWindowHandle> CreateCatalogFormHandle() override {
    if (FWindow) return FWindow(*this);
    auto lWindow = std::make_unique<TFakeWindow>(vEvents, QStringLiteral("window%1").arg(++vWindows));
    if (FSetUpWindow) FSetUpWindow(*lWindow);
    return lWindow;
  }
  void ShowStartScreen() override { vEvents << "start screen"; }

  using TLMRMain::CheckPendingUpdate;

  TWindowFactory FWindow;
  std::function<void(TFakeWindow&)> FSetUpWindow;
  QStringList vEvents;
  std::vector<TShownBox> vBoxes;
  std::deque<int> vAnswers;  // modal results of the next boxes; then 6 for questions, 1 else
  int vChooserAnswer = -1;
  QStringList vChooserTitles;
  std::vector<TSiblingStart> vStarted;
  bool vStartForReal = false;  // run the programs (recording scripts)
  int vWindows = 0;

 protected:
  int MessageBox(QWidget*, const QString& pMessage, const QString& pTitle, TMsgButtons pButtons,
                 const QStringList& pCaptions) override {
    vBoxes.push_back({pMessage, pTitle, pCaptions});
    if (!vAnswers.empty()) {
      const int lAnswer = vAnswers.front();
      vAnswers.pop_front();
      return lAnswer;
    }
    return (pButtons & mbtYes) ? 6 : 1;
  }
  int MessageBoxDSA(QWidget* pOwner, const QString& pMessage, const QString& pTitle, const QString&,
                    TMsgButtons pButtons, const QStringList& pCaptions, bool&) override {
    return MessageBox(pOwner, pMessage, pTitle, pButtons, pCaptions);
  }
  TReleaseChooser ReleaseChooser() override {
    return [this](const QStringList& pTitles, int, const QString&, const QString&, const QString&) {
      vChooserTitles = pTitles;
      return vChooserAnswer;
    };
  }
  bool StartProgram(const TSiblingStart& pStart) override {
    vStarted.push_back(pStart);
    return vStartForReal ? TLMRMain::StartProgram(pStart) : true;
  }
  int RunMessageLoop() override {
    vEvents << "message loop";
    return FLoop ? FLoop() : 0;
  }
  void QuitMessageLoop() override {
    vEvents << "quit";
    if (FLoop) TLMRMain::QuitMessageLoop();
  }
  QWidget* StartScreen() const override { return nullptr; }
  void ReleaseStartScreen() override { vEvents << "start screen released"; }

 private:
  TRootFactory FRoot;

 public:
  // The real message loop instead of the record.
  std::function<int()> FLoop;
};

}  // namespace maintest
