// The dialogs of the program's catalogue window, reached through its menu
// actions as a user reaches them: day prices, settings, about box,
// bookmarks and the node's product information export. None of them may
// end in a refusal.
#include "shell/app/CatalogDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include "DemoRootFixture.h"
#include "LogCapture.h"
#include "ModalHelper.h"
#include "TestSupport.h"
#include "articles/ui/FoEditMetalNotations.h"
#include "catalog/LMRCatalog.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/ui/BookmarkController.h"
#include "catalog/ui/FoAddBookmark.h"
#include "catalog/ui/FoLMRCatalog.h"
#include "catalog/ui/FoManageBookmarks.h"
#include "catalog/ui/LMRCatalogWindow.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/DesktopFolder.h"
#include "foundation/ui/FoShowAsyncTimedInfo.h"
#include "shell/app/CatalogWindow.h"
#include "shell/app/Lumora.h"
#include "shell/ui/FoAbout.h"
#include "shell/ui/FoLMRSettings.h"

namespace {

const QString kLeaf = QStringLiteral("0010103040");  // a leaf with articles and a product page

// A notice the window showed, closed on the way.
struct TShownNotice {
  QString vText;
  bool vWarning = false;
};
// Collects the visible notices among the application's top-level windows and closes each one.
// Closed notices are skipped by the visibility test, so a second call returns only what appeared
// since the first.
QList<TShownNotice> TakeNotices() {
  QList<TShownNotice> lResult;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* lNotice = qobject_cast<TFoShowAsyncTimedInfo*>(w); lNotice && lNotice->isVisible()) {
      lResult.append({lNotice->InfoLabel()->text(), lNotice->IsWarning()});
      lNotice->close();
    }
  return lResult;
}

class CatalogDialogsTest : public catalogtest::DemoRootSuite {
 protected:
  // The hooks are registered before the root starts. The root then serves all tests of the suite,
  // so a test that changes a stored setting has to put it back.
  static void SetUpTestSuite() {
    RegisterLumoraHooks();
    StartSuiteRoot();
  }
  void SetUp() override {
    ASSERT_NE(root, nullptr);
    window = std::make_unique<TLMRProgramCatalogWindow>(*root);
    // Counts the calls, so a test can tell "told once" from "not told at all". It is set before
    // Init and Start.
    window->OnConditionsChange = [this] { ++conditionsChanged; };
    ASSERT_TRUE(window->Init(false));
    ASSERT_TRUE(window->Start());
    lCatalog = window->CatalogWindow();
    QCoreApplication::processEvents();
  }
  // The folder picker goes first: the functions the tests install hold references to locals of a
  // test body that has already ended. Notices still open are closed before the window is
  // destroyed.
  void TearDown() override {
    SetSelectFolderFunc({});
    TakeNotices();
    window.reset();
    QCoreApplication::processEvents();
  }
  TLMRCatalogFormHandle* Handle() const { return lCatalog->Handle(); }
  void GotoLeaf() {
    TLMRTreeDataController* lTree = lCatalog->TreeController();
    ASSERT_TRUE(lCatalog->GotoNode(lTree->FindNode(TLMRTreeKey::Create(0, 1.0f, kLeaf))));
    QCoreApplication::processEvents();
  }
  // Runs the action as the menus do; the log must hold no refusal.
  void Run(const char* pAction, const TLogCapture& pLog) {
    Handle()->DoMenuAction(QString::fromLatin1(pAction));
    QCoreApplication::processEvents();
    EXPECT_TRUE(pLog.With("not available").isEmpty()) << pLog.Lines().join('\n').toStdString();
    EXPECT_TRUE(pLog.With("no dialog").isEmpty()) << pLog.Lines().join('\n').toStdString();
  }

  std::unique_ptr<TLMRProgramCatalogWindow> window;
  // Taken from the window in SetUp and not owned here; it must not be used once the window is
  // reset.
  TLMRCatalogWindow* lCatalog = nullptr;
  int conditionsChanged = 0;
};

}  // namespace

TEST_F(CatalogDialogsTest, DayPricesEnteredByHandChangeTheConditions) {
  TLogCapture lLog;
  // The handler is set before the action runs, because a modal dialog keeps Run from returning
  // until something closes it. The other dialog tests follow the same order.
  WhenModal<TFoEditMetalNotations>([](TFoEditMetalNotations* pDialog) {
    const TFoEditMetalNotations::TRow* lCopper = pDialog->Row(rmtCU);
    ASSERT_NE(lCopper, nullptr);
    // The price is typed with a decimal comma, as text in the edit field, so the dialog's own
    // parsing takes part.
    lCopper->cxCEdValue->setText(QStringLiteral("812,50"));
    pDialog->btOK->click();
  });
  Run("MNUMAIN_Extras_MetalData", lLog);
  EXPECT_EQ(conditionsChanged, 1);

  // Cancelled: nothing changed, nobody is told.
  WhenModal<TFoEditMetalNotations>([](TFoEditMetalNotations* pDialog) { pDialog->btCancel->click(); });
  Run("MNUMAIN_Extras_MetalData", lLog);
  // The counter is not reset between the two runs, so it stays at 1 if cancelling reports nothing.
  EXPECT_EQ(conditionsChanged, 1);
}

TEST_F(CatalogDialogsTest, SettingsOpenOnTheCatalogPageAndTheBannerFollowsTheSetting) {
  TLogCapture lLog;
  auto* lForm = qobject_cast<TFoLMRCatalog*>(window->Form());
  ASSERT_NE(lForm, nullptr);
  // Brings the banner into view first, so that finding it hidden at the end can only come from the
  // stored setting.
  lForm->ShowHeaderArea();
  ASSERT_TRUE(lForm->btHideHeader->isVisible());
  // The stored setting says hidden; the window shows it again after the dialog.
  root->SettingsController()->SetValue("Catalog/HideHeader", "1", shcUserdata);
  // Starts on a page other than the expected one; if the handler never ran, the comparison with
  // pgCatalog would fail.
  TLMRSettingsPage lPage = pgUpdates;
  WhenModal<TFoLMRSettings>([&lPage](TFoLMRSettings* pDialog) {
    lPage = pDialog->ActivePage();
    // Even a cancelled dialog is followed by the banner taking up the stored setting.
    pDialog->btCancel->click();
  });
  Run("MNUMAIN_Extras_Settings", lLog);
  EXPECT_EQ(lPage, pgCatalog);
  EXPECT_TRUE(lForm->btShowHeader->isVisible());
  EXPECT_FALSE(lForm->btHideHeader->isVisible());
  // Puts the setting back, since the root and its settings outlive this test.
  root->SettingsController()->SetValue("Catalog/HideHeader", "0", shcUserdata);
}

TEST_F(CatalogDialogsTest, AboutBoxShowsTheCatalogue) {
  TLogCapture lLog;
  QString lTitle;
  WhenModal<TFoAbout>([&lTitle](TFoAbout* pDialog) {
    lTitle = pDialog->LaTitle2->text();
    pDialog->btOK->click();
  });
  Run("MNU_HELP_ABOUT", lLog);
  EXPECT_EQ(lTitle, root->CatalogTitle());
}

TEST_F(CatalogDialogsTest, BookmarkAddedThroughTheMenuAndManaged) {
  TLogCapture lLog;
  GotoLeaf();
  TBookmarkController* lBookmarks = lCatalog->BookmarkController();
  ASSERT_TRUE(lBookmarks->CanAddBookmark());
  // The same question is asked through the target the menu handle uses, which has to agree with
  // the controller before and after the bookmark is added.
  EXPECT_TRUE(window->CatalogWindow()->Handle()->Targets().Dialogs->CanAddBookmark());
  WhenModal<TFoAddBookmark>([](TFoAddBookmark* pDialog) {
    // The name holds an umlaut and a "|", so adding must cope with both characters.
    pDialog->txtBookmarkName->setText(QStringLiteral("Meine Schütze | Reihe"));
    pDialog->btnOk->click();
  });
  Run("MNUBOOKMARK_ADD", lLog);
  EXPECT_TRUE(lBookmarks->CurrentNodeHasBookmark());
  EXPECT_FALSE(window->CatalogWindow()->Handle()->Targets().Dialogs->CanAddBookmark());

  // -1 cannot be a row count, so a dialog that never opened is not mistaken for an empty list.
  int lRows = -1;
  WhenModal<TFoManageBookmarks>([&lRows](TFoManageBookmarks* pDialog) {
    lRows = pDialog->tlBookmarks->topLevelItemCount();
    // Emptying the tree and confirming removes the bookmark: OK takes over what the tree holds at
    // that moment. The node counts as unmarked again afterwards.
    pDialog->tlBookmarks->clear();
    pDialog->btnOk->click();
  });
  Run("MNUBOOKMARKMANAGER_OPEN", lLog);
  EXPECT_EQ(lRows, 1);
  EXPECT_FALSE(lBookmarks->CurrentNodeHasBookmark());
}

TEST_F(CatalogDialogsTest, NodeDataExportWritesTheNodeFolderAndSaysWhere) {
  TLogCapture lLog;
  GotoLeaf();
  QTemporaryDir lTarget;
  ASSERT_TRUE(lTarget.isValid());
  QString lStart;
  // Replaces the folder picker: it notes the folder the picker would open on and answers with one
  // that does not exist yet, so the export has to create it.
  SetSelectFolderFunc([&](QWidget*, const QString&, const QString& pStart) {
    lStart = pStart;
    return lTarget.path() + "/Export";
  });
  Run("MNUNODEDATA_EXPORT", lLog);
  // The picker opens on the user's documents the first time.
  EXPECT_EQ(QDir::cleanPath(lStart), QDir::cleanPath(root->PathController()->ActiveUserDocumentsPath()));
  // The node gets its own folder below the chosen one, here "Export/KEY_00_001000_0010103040",
  // with the pages directly inside and the style sheets in a subfolder.
  const QDir lNodeFolder(lTarget.path() + "/Export/KEY_00_001000_" + kLeaf);
  EXPECT_FALSE(lNodeFolder.entryList({"*.HTM"}, QDir::Files).isEmpty()) << lNodeFolder.path().toStdString();
  EXPECT_TRUE(QFileInfo(lNodeFolder.filePath("Stylesheets/CSS")).isDir());
  // Taking the notices also closes them, so the count after the second export covers that export
  // alone.
  QList<TShownNotice> lNotices = TakeNotices();
  ASSERT_EQ(lNotices.size(), 1);
  EXPECT_FALSE(lNotices[0].vWarning);
  EXPECT_TRUE(lNotices[0].vText.contains(QDir::toNativeSeparators(lTarget.path() + "/Export")));

  // The next export starts where the last went; a folder that cannot be
  // made gives the warning.
  ASSERT_TRUE(testsupport::writeFile(lTarget.path() + "/AFile", "x"));
  SetSelectFolderFunc([&](QWidget*, const QString&, const QString& pStart) {
    lStart = pStart;
    return lTarget.path() + "/AFile/Below";
  });
  Run("MNUNODEDATA_EXPORT", lLog);
  // What is remembered is the folder the user picked, not the node's folder below it.
  EXPECT_EQ(QDir::cleanPath(lStart), QDir::cleanPath(lTarget.path() + "/Export"));
  lNotices = TakeNotices();
  ASSERT_EQ(lNotices.size(), 1);
  EXPECT_TRUE(lNotices[0].vWarning);

  // Cancelled: nothing happens.
  SetSelectFolderFunc([](QWidget*, const QString&, const QString&) { return QString(); });
  // An empty answer from the picker means cancelled, and then neither a success notice nor a
  // warning may appear.
  Run("MNUNODEDATA_EXPORT", lLog);
  EXPECT_TRUE(TakeNotices().isEmpty());
}
