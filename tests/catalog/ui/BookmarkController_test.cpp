/*
 * Drives the bookmark controller through its real dialogs, menu and settings file. A bookmark
 * belongs to the tree controller's current node, so a test first selects a node and then opens a
 * dialog, which a handler set up beforehand fills in and closes. Bookmarks are stored in the
 * settings as key=name, and a second controller on the same settings plays another window. Menu
 * actions are only recorded, so a click on the bookmark button opens no dialog here.
 */
#include "catalog/ui/BookmarkController.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "TreeStoreFixture.h"
#include "catalog/tree/LMRTreeController.h"
#include "catalog/ui/FoAddBookmark.h"
#include "catalog/ui/FoManageBookmarks.h"
#include "foundation/catalog/MenueData.h"
#include "foundation/settings/SettingsController.h"
#include "foundation/ui/MenuController.h"
#include "foundation/ui/TreeNodeItemMenuItem.h"

namespace {

// Two fixed buttons and a divider; the bookmarks are listed after them. The key elements are what
// the menu action hook receives.
const char* const cMenues = R"(<?xml version="1.0" encoding="UTF-8"?>
<menues>
 <menuedef type="POPUP" name="CATALOG_BOOKMARKSBUTTON_POPUP"><menue>
   <entry type="BUTTON"><text>Lesezeichen hinzufügen</text><key>MNUBOOKMARK_ADD</key></entry>
   <entry type="BUTTON"><text>Lesezeichen verwalten</text><key>MNUBOOKMARKMANAGER_OPEN</key></entry>
   <entry type="DIVIDER"/>
 </menue></menuedef>
</menues>
)";

// A window with the tree controller, the menus and the user's settings file.
class BookmarkControllerTest : public ::testing::Test {
 protected:
  // The menu file has to be on disk before its folder is added. The tree and menu controllers come
  // next, because Init() of the bookmark controller takes both. Node L11 is selected last and is
  // the current node at the start of each test.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(testsupport::writeFile(dir.filePath("Menues/Menues.XML"), cMenues));
    menuData.AddMenuDataPath(dir.filePath("Menues"), 1);
    ASSERT_TRUE(settings.AddIniFile(dir.filePath("Userdata.XML"), shcUserdata, false));
    data = navtest::MakeTreeStore();
    trees = std::make_unique<TLMRTreeDataController>(data.get());
    menus = std::make_unique<TLMRMenuController>(&menuData);
    menus->SetOnMenuAction([this](QObject*, const QString& pKey, bool& pDone) {
      // Recording the key and reporting it as done stands in for the program's own handling.
      actions << pKey;
      pDone = true;
    });
    bookmarks = MakeController();
    trees->SetCurrentNode(Node("L11"));
  }
  // Hooks and language are set before Init(). Each controller made here shares the form, settings,
  // menus and trees, so what one stores the others can read.
  std::unique_ptr<TBookmarkController> MakeController() {
    auto lController = std::make_unique<TBookmarkController>(&form);
    lController->SetOnGetSettings(GetSettingsHookOf(&settings));
    lController->SetOnSetSettings(SaveSettingsHookOf(&settings));
    lController->SetCurrentGUILanguage("DE");
    lController->Init(menus.get(), trees.get());
    return lController;
  }
  TLMRTreeNodeItem* Node(const char* pID) { return navtest::Node(*data, 0, pID); }
  QString Stored() { return settings.GetValue(BookmarkStorage::kSettingsKey, QString()); }
  // Adds a bookmark of the current node through the dialog.
  bool AddThroughDialog(const QString& pName) {
    // The handler is registered first, since the call below returns only once the dialog is
    // closed.
    WhenModal<TFoAddBookmark>([pName](TFoAddBookmark* d) {
      d->txtBookmarkName->setText(pName);
      d->btnOk->click();
    });
    return bookmarks->ShowAddBookmarkDialog();
  }
  static QStringList Texts(const QMenu* pMenu) {
    QStringList lTexts;
    for (const QAction* a : pMenu->actions()) lTexts << (a->isSeparator() ? QString("-") : a->text());
    return lTexts;
  }

  // Members are destroyed in reverse order: the bookmark controller goes before the form, menus,
  // trees and settings it was given, and the tree controller before its store.
  QTemporaryDir dir;
  TLMRMenueData menuData;
  TLMRSettingsController settings;
  std::unique_ptr<TLMRTreeData> data;
  std::unique_ptr<TLMRTreeDataController> trees;
  std::unique_ptr<TLMRMenuController> menus;
  QWidget form;
  std::unique_ptr<TBookmarkController> bookmarks;
  QStringList actions;
};

TEST_F(BookmarkControllerTest, AddDialogProposesTheCaptionAndNeedsAName) {
  WhenModal<TFoAddBookmark>([](TFoAddBookmark* d) {
    EXPECT_EQ(d->windowTitle(), "Bookmark hinzufügen");
    EXPECT_EQ(d->lblBookmarkName->text(), "Name:");
    // The proposal is the caption of the current node, L11.
    EXPECT_EQ(d->txtBookmarkName->text(), "Schütze");
    EXPECT_TRUE(d->btnOk->isEnabled());
    d->txtBookmarkName->clear();
    EXPECT_FALSE(d->btnOk->isEnabled());
    // The Return key must not get round the disabled button.
    QTest::keyClick(d, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << "an empty name cannot be confirmed";
    d->btnCancel->click();
  });
  EXPECT_FALSE(bookmarks->ShowAddBookmarkDialog());
  EXPECT_TRUE(Stored().isEmpty());

  // The entry is stored as key=name, so a name that itself holds "=", quotes and a bar has to come
  // back unchanged.
  ASSERT_TRUE(AddThroughDialog("Meine | \"Schütze\" = gut"));
  // Looks at the file itself, as the settings object would return the value even if it had not
  // been saved.
  EXPECT_TRUE(testsupport::readFile(dir.filePath("Userdata.XML")).contains("KEY_00_001000_L11"))
      << "written at once";
  EXPECT_TRUE(bookmarks->CurrentNodeHasBookmark());
  EXPECT_FALSE(bookmarks->CanAddBookmark());
  EXPECT_FALSE(bookmarks->ShowAddBookmarkDialog()) << "the node has one";
  // Read back by another window, name and all.
  auto lOther = MakeController();
  ASSERT_EQ(lOther->Bookmarks().Count(), 1);
  EXPECT_EQ(lOther->Bookmarks().Items(0)->BookmarkName(), "Meine | \"Schütze\" = gut");
}

TEST_F(BookmarkControllerTest, TheButtonAddsOrOpensTheManagerThroughTheMenuAction) {
  bookmarks->GetDropdownMenu(&form);
  // L11 has no bookmark yet, so the click asks for the add entry. Once it has one, the same click
  // asks for the manager.
  bookmarks->OnBookmarkButtonClick(nullptr);
  ASSERT_TRUE(AddThroughDialog("Schütze"));
  bookmarks->OnBookmarkButtonClick(nullptr);
  EXPECT_EQ(actions, (QStringList{"MNUBOOKMARK_ADD", "MNUBOOKMARKMANAGER_OPEN"}));
}

TEST_F(BookmarkControllerTest, MenuListsBookmarksByKeyAfterTheFixedEntries) {
  // L21 is added before G1, but G1 has the lower key and must be listed first.
  trees->SetCurrentNode(Node("L21"));
  ASSERT_TRUE(AddThroughDialog("Motoren & mehr"));
  trees->SetCurrentNode(Node("G1"));
  ASSERT_TRUE(AddThroughDialog("Zuerst nach Schlüssel"));
  QMenu* lMenu = bookmarks->GetDropdownMenu(&form);
  ASSERT_NE(lMenu, nullptr);
  // A single "&" in a menu text marks a shortcut letter, so the name's ampersand is doubled to be
  // shown.
  EXPECT_EQ(Texts(lMenu), (QStringList{"Lesezeichen hinzufügen", "Lesezeichen verwalten", "-",
                                       "Zuerst nach Schlüssel", "Motoren && mehr"}));
  // Only the entry of the current node, G1, is checked.
  EXPECT_TRUE(lMenu->actions()[3]->isChecked());
  EXPECT_FALSE(lMenu->actions()[4]->isChecked());
  // Another window's bookmark shows at the next opening of the menu.
  auto lOther = MakeController();
  trees->SetCurrentNode(Node("D2"));
  WhenModal<TFoAddBookmark>([](TFoAddBookmark* d) { d->btnOk->click(); });
  ASSERT_TRUE(lOther->ShowAddBookmarkDialog());
  // The menu object stays the same, but fetching it again brings its entries up to date: three
  // fixed ones and three bookmarks.
  EXPECT_EQ(bookmarks->GetDropdownMenu(&form), lMenu) << "built once";
  EXPECT_EQ(Texts(lMenu).size(), 6);
  // An item jumps to its node.
  lMenu->actions()[5]->trigger();
  // Entry 5 was L21: after the three fixed entries come D2, G1 and L21, as the new bookmark moved
  // the others down.
  EXPECT_EQ(trees->CurrentNode(), Node("L21"));
}

TEST_F(BookmarkControllerTest, ManagerCancelChangesNothingAndOkApplies) {
  ASSERT_TRUE(AddThroughDialog("Schütze"));
  trees->SetCurrentNode(Node("D2"));
  ASSERT_TRUE(AddThroughDialog("Flansch"));
  const QString lBefore = Stored();
  // Used for both rounds, so Cancel and OK are tested with the same changes. L11 is renamed before
  // D2 is deleted, because the deletion moves L11 from row 1 to row 0.
  auto lEdit = [](TFoManageBookmarks* d) {
    ASSERT_EQ(d->tlBookmarks->topLevelItemCount(), 2);
    // Sorted by key: D2 before L11.
    EXPECT_EQ(d->tlBookmarks->topLevelItem(0)->text(TFoManageBookmarks::colNode), "Flansch B5");
    d->tlBookmarks->topLevelItem(1)->setText(TFoManageBookmarks::colNodeCaption, "Schütze neu");
    d->DeleteButton(0)->click();
    EXPECT_EQ(d->tlBookmarks->topLevelItemCount(), 1);
  };
  WhenModal<TFoManageBookmarks>([&](TFoManageBookmarks* d) {
    lEdit(d);
    d->btnCancel->click();
  });
  EXPECT_FALSE(bookmarks->ShowManageBookmarksDialog());
  EXPECT_EQ(Stored(), lBefore);
  EXPECT_EQ(bookmarks->Bookmarks().Count(), 2);

  WhenModal<TFoManageBookmarks>([&](TFoManageBookmarks* d) {
    // Taken before the edits, so the picture shows both rows.
    EXPECT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoManageBookmarks.png"));
    lEdit(d);
    d->btnOk->click();
  });
  EXPECT_TRUE(bookmarks->ShowManageBookmarksDialog());
  // Both changes arrive together: D2 is gone and L11 has its new name.
  EXPECT_EQ(Stored(), "KEY_00_001000_L11=Schütze neu");
}

TEST_F(BookmarkControllerTest, DoubleClickOnANodeJumpsThereWhileTheManagerStaysOpen) {
  ASSERT_TRUE(AddThroughDialog("Schütze"));
  // Moves away from L11, otherwise the jump back to it would prove nothing.
  trees->SetCurrentNode(Node("G2"));
  WhenModal<TFoManageBookmarks>([this](TFoManageBookmarks* d) {
    QTreeWidgetItem* lItem = d->tlBookmarks->topLevelItem(0);
    // The signal is emitted directly, so no mouse position in the list matters.
    emit d->tlBookmarks->itemDoubleClicked(lItem, TFoManageBookmarks::colNode);
    EXPECT_EQ(trees->CurrentNode(), Node("L11"));
    EXPECT_TRUE(d->isVisible());
    // The name column opens its editor instead.
    emit d->tlBookmarks->itemDoubleClicked(lItem, TFoManageBookmarks::colNodeCaption);
    d->btnCancel->click();
  });
  // Cancel is still reported although the current node has changed: the jump is not one of the
  // edits it drops.
  EXPECT_FALSE(bookmarks->ShowManageBookmarksDialog());
}

TEST_F(BookmarkControllerTest, ScreenshotOfTheAddDialog) {
  WhenModal<TFoAddBookmark>([](TFoAddBookmark* d) {
    ASSERT_TRUE(d->grab().save(testsupport::artefactDir() + "/FoAddBookmark.png"));
    d->btnCancel->click();
  });
  bookmarks->ShowAddBookmarkDialog();
}

}  // namespace
