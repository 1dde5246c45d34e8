#pragma once
// A cart controller on a scratch composition root (program, data, all-users
// and archive folders below a temporary folder, user settings in a file),
// with a scripted selection dialog and message box. Names and numbers are
// invented.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "CartTestSupport.h"
#include "ScratchBaseDataController.h"
#include "TestSupport.h"
#include "carts/SCController.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/values/FileNameResolver.h"

namespace carttest {

// One question of the message box as it was asked.
struct TAsked {
  QString Text;
  QString Title;
  QStringList Buttons;
};

// Answers with the queued button indices (-1, closed, when none is left).
class TScriptedMessages {
 public:
  std::deque<int> vAnswers;
  std::vector<TAsked> vAsked;

  TSCMessageHook Hook() {
    return [this](QObject*, const QString& pText, const QString& pTitle, const QStringList& pButtons) {
      vAsked.push_back({pText, pTitle, pButtons});
      if (vAnswers.empty()) return -1;
      const int lAnswer = vAnswers.front();
      vAnswers.pop_front();
      return lAnswer;
    };
  }
};

// What one run of the selection dialog was given, and its scripted answer.
struct TSelectionRun {
  TSCSelectionTypes Selections;
  std::vector<qint32> CartTypes;
  std::vector<TShoppingCartViewer*> OpenCarts;
  QString Root;
};

class TScriptedSelection {
 public:
  // Empty: the dialog is cancelled.
  std::deque<TSCSelection> vAnswers;
  // Runs inside the dialog's modal run, as the event loop does.
  std::function<void()> vDuringRun;
  std::vector<TSelectionRun> vRuns;

  TSCSelectionDialogFactory Factory();
};

class TFakeSelectionDialog : public ISCSelectionDialog {
 public:
  explicit TFakeSelectionDialog(TScriptedSelection& pScript) : vScript(pScript) {}
  void ClearActiveShoppingCartList() override { vRun.OpenCarts.clear(); }
  void AddToActiveShoppingCartList(TShoppingCartViewer* pSCViewer) override {
    vRun.OpenCarts.push_back(pSCViewer);
  }
  void RemoveFromActiveShoppingCartList(TShoppingCartViewer* pSCViewer) override {
    std::erase(vRun.OpenCarts, pSCViewer);
  }
  void SetCaptions(const QString&, const QString&, const QString&) override {}
  void SetFolders(const QString& pRoot, const QString&, const QString&, const QString&) override {
    vRun.Root = pRoot;
  }
  bool Init(TSCSelectionTypes pPossibleSelections, const TSCOrderTypes& pPossibleCartTypes,
            TLMRBaseDataController*) override {
    vRun.Selections = pPossibleSelections;
    vRun.CartTypes = pPossibleCartTypes.vAllowedCartType;
    return true;
  }
  bool SelectShoppingCartDialog(QObject*, TSCSelection& pSelection) override {
    if (vScript.vDuringRun) vScript.vDuringRun();
    vScript.vRuns.push_back(vRun);
    if (vScript.vAnswers.empty()) return false;
    pSelection = vScript.vAnswers.front();
    vScript.vAnswers.pop_front();
    return true;
  }

 private:
  TScriptedSelection& vScript;
  TSelectionRun vRun;
};

inline TSCSelectionDialogFactory TScriptedSelection::Factory() {
  return [this](TLangStringHookFunc) { return std::make_unique<TFakeSelectionDialog>(*this); };
}

class TCartControllerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vScratch = QDir(vDir.path()).canonicalPath() + QStringLiteral("/");
    const QString lProgram = vScratch + QStringLiteral("Program/");
    ASSERT_TRUE(
        testsupport::writeFile(lProgram + QStringLiteral("Settings/PathSettings.ini"),
                               "[Path]\r\nData=..\\Data\r\nUser=..\\Users\r\nAllUsers=..\\AllUsers\r\n"));
    ASSERT_TRUE(QDir().mkpath(vScratch + QStringLiteral("Data/KV2501")));
    vRoot = TScratchBaseDataController::InFolder(vScratch, lProgram, QStringLiteral("KV2501"));
    ASSERT_NE(vRoot, nullptr);
    ASSERT_TRUE(testsupport::writeFile(vScratch + QStringLiteral("user.ini"), QByteArray()));
    ASSERT_TRUE(
        vRoot->SettingsController()->AddIniFile(vScratch + QStringLiteral("user.ini"), shcUserdata, false));
    SetArchive(true);
    SetSCSelectionDialogFactory(vSelection.Factory());
    SetSCMessageHook(vMessages.Hook());
    vController = std::make_unique<TSCController>(vRoot.get());
  }
  void TearDown() override {
    vController.reset();
    SetSCSelectionDialogFactory(nullptr);
    SetSCMessageHook(nullptr);
  }

  void SetArchive(bool pOn) {
    vRoot->PathController()->SetArchivePathBase(pOn ? vScratch + QStringLiteral("archive") : QString());
  }
  void SetSetting(const char* pKey, const char* pValue) {
    ASSERT_TRUE(vRoot->SettingsController()->SetValue(QString::fromLatin1(pKey), QString::fromLatin1(pValue),
                                                      shcUserdata));
  }
  QString OrderFolder() { return vController->GetShoppingcartBasePath(kSCTypeOrder); }
  QString ArchiveOrders() {
    return WithTrailingSlash(vRoot->PathController()->ArchivePathBase()) +
           QStringLiteral("tester/CARTS/Orders/");
  }
  // A new registered and saved cart of the type in its folder.
  TShoppingCartViewer* NewCart(qint32 pType, const QString& pName) {
    QString lError;
    TShoppingCartViewer* lViewer =
        vController->CreateCart(pType, pName, vController->GetShoppingcartBasePath(pType), lError);
    EXPECT_NE(lViewer, nullptr);
    EXPECT_TRUE(lError.isEmpty()) << lError.toStdString();
    return lViewer;
  }
  // An answer of the selection dialog.
  static TSCSelection New(qint32 pType, const QString& pName, const QString& pPath) {
    return {stNew, pType, pName, pPath, nullptr};
  }
  static TSCSelection Load(const QString& pName, const QString& pPath) {
    return {stLoad, 0, pName, pPath, nullptr};
  }

  QTemporaryDir vDir;
  QString vScratch;
  std::unique_ptr<TScratchBaseDataController> vRoot;
  TScriptedSelection vSelection;
  TScriptedMessages vMessages;
  std::unique_ptr<TSCController> vController;
};

}  // namespace carttest
