/*
 * Checks the controller that builds pop-ups and tool bars from menu definitions and keeps a
 * registry of their entries by key. The fixture's window handler records the clicks it receives in
 * calls and marks them done. A click runs from the menu action to the action passed to
 * CreatePopup, then to the window handler if that left done false. State changes go the other way,
 * from a key to its registered entries and on to the Qt objects. Entries leave the registry when
 * their menu is freed, and a menu may also outlive the controller.
 */
#include "foundation/ui/MenuController.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QPointer>
#include <QToolBar>

#include "MenuFixture.h"

namespace {

struct Call {
  QObject* sender;
  QString key;
};

class MenuControllerTest : public ::testing::Test {
 protected:
  MenuControllerTest() : ctrl(std::make_unique<TLMRMenuController>(&defs.data)) {
    ctrl->SetONLangISOHook(TestLangText);
    ctrl->SetOnMenuAction([this](QObject* s, const QString& k, bool& done) {
      calls.push_back({s, k});
      done = true;
    });
  }
  QAction* action(QMenu* pMenu, const QString& pText) {
    // Compares the shown caption exactly and searches this level only, so nested items need their
    // submenu's own action list.
    for (QAction* a : pMenu->actions())
      if (a->text() == pText) return a;
    return nullptr;
  }

  // The controller keeps a pointer to defs.data, so defs is declared first and destroyed after it.
  // owner comes last, so menus still parented to it are freed while the controller and calls
  // exist.
  MenuDefinitions defs;
  std::unique_ptr<TLMRMenuController> ctrl;
  std::vector<Call> calls;
  QWidget owner;
};

TEST_F(MenuControllerTest, ClicksReachTheEntryActionFirstThenTheWindow) {
  std::vector<QString> entryCalls;
  // Captured by reference, so flipping it later changes what the same installed handler answers on
  // the next click.
  bool entryHandles = false;
  QMenu* menu = ctrl->CreatePopup(QStringLiteral("CATALOG_TREE_POPUP"), &owner,
                                  [&](QObject*, const QString& k, bool& done) {
                                    entryCalls.push_back(k);
                                    done = entryHandles;
                                  });
  ASSERT_NE(menu, nullptr);
  QAction* quit = action(menu, QStringLiteral("Beenden"));
  ASSERT_NE(quit, nullptr);
  quit->trigger();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].key, QStringLiteral("MNUMAIN_Quit"));
  EXPECT_EQ(calls[0].sender, quit);
  EXPECT_EQ(entryCalls, std::vector<QString>{QStringLiteral("MNUMAIN_Quit")});

  entryHandles = true;
  // With done set by the entry action the window is skipped: entryCalls grows to 2 while calls
  // stays at 1.
  quit->trigger();
  EXPECT_EQ(calls.size(), 1u);  // handled by the entry's action
  EXPECT_EQ(entryCalls.size(), 2u);

  // Items of a nested menu dispatch the same way.
  action(menu, QStringLiteral("Extras"))->menu()->actions().at(0)->trigger();
  EXPECT_EQ(entryCalls.back(), QStringLiteral("MNUMAIN_Extras_Settings"));
}

TEST_F(MenuControllerTest, ToolbarButtonsThemselvesTriggerNothing) {
  QToolBar bar;
  ASSERT_TRUE(ctrl->FillToolbar(QStringLiteral("CATALOG_MAIN"), &bar));
  auto* search = qobject_cast<QToolButton*>(bar.widgetForAction(bar.actions().last()));
  // This button has a key and an entry, yet clicking it reports nothing to the window.
  search->click();
  EXPECT_TRUE(calls.empty());
  auto* catalog = qobject_cast<QToolButton*>(bar.widgetForAction(bar.actions().first()));
  catalog->menu()->actions().at(0)->trigger();  // its drop-down does
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].key, QStringLiteral("MNUMAIN_Quit"));
}

TEST_F(MenuControllerTest, StatesSwitchEveryEntryOfAKey) {
  QMenu* menu = ctrl->CreatePopup(QStringLiteral("CATALOG_TREE_POPUP"), &owner);
  QToolBar bar;
  ASSERT_TRUE(ctrl->FillToolbar(QStringLiteral("CATALOG_MAIN"), &bar));
  const QString quit = QStringLiteral("MNUMAIN_Quit");
  ASSERT_EQ(ctrl->GetLMRMenuEntryKeyCount(quit), 2);  // pop-up item and tool-bar drop-down item
  EXPECT_TRUE(ctrl->GetMenueEnabled(quit));
  ctrl->SetMenueEnabled(quit, false);
  EXPECT_FALSE(action(menu, QStringLiteral("Beenden"))->isEnabled());
  auto* catalog = qobject_cast<QToolButton*>(bar.widgetForAction(bar.actions().first()));
  EXPECT_FALSE(catalog->menu()->actions().at(0)->isEnabled());
  EXPECT_FALSE(ctrl->GetMenueEnabled(quit));

  // Tool-bar buttons: enabled and visible are the button's; checked stays false.
  const QString search = QStringLiteral("MNUSEARCH_Quick");
  ctrl->SetMenueVisible(search, false);
  EXPECT_FALSE(bar.actions().last()->isVisible());
  EXPECT_FALSE(ctrl->GetMenueVisible(search));
  ctrl->SetMenueVisible(search, true);
  EXPECT_TRUE(ctrl->GetMenueVisible(search));
  TLMRMenuEntry* button = ctrl->GetLMRMenuEntryFromFromKey(search, 0);
  ASSERT_NE(button, nullptr);
  button->SetChecked(true);
  EXPECT_FALSE(button->Checked());
  ctrl->SetMenueEnabled(search, false);
  EXPECT_FALSE(bar.widgetForAction(bar.actions().last())->isEnabled());

  // Indexes count from 0 among entries with the same key: with two quit entries, 1 is the last and
  // 2 gives nullptr.
  TLMRMenuEntry* item = ctrl->GetLMRMenuEntryFromFromKey(quit, 1);
  ASSERT_NE(item, nullptr);
  item->SetChecked(true);
  EXPECT_TRUE(item->Checked());
  EXPECT_EQ(ctrl->GetLMRMenuEntryFromFromKey(quit, 2), nullptr);
  EXPECT_FALSE(ctrl->GetMenueEnabled(QStringLiteral("NO_SUCH_KEY")));
  EXPECT_FALSE(ctrl->GetMenueVisible(QStringLiteral("NO_SUCH_KEY")));
  EXPECT_EQ(ctrl->GetLMRMenuEntryFromMenuObject(action(menu, QStringLiteral("Beenden")))->Key(), quit);
}

TEST_F(MenuControllerTest, FreedMenusLeaveTheRegistry) {
  QMenu* menu = ctrl->CreatePopup(QStringLiteral("CATALOG_TREE_POPUP"), &owner);
  ASSERT_NE(menu, nullptr);
  // Six visible items plus the one nested under Extras make 7; the divider counts, the button with
  // an empty key does not.
  EXPECT_EQ(ctrl->EntryCount(), 7);
  QToolBar bar;
  ASSERT_TRUE(ctrl->FillToolbar(QStringLiteral("CATALOG_MAIN"), &bar));
  // The tool bar adds 4: two keyed buttons, the key-less one and the drop-down's Beenden. Its
  // dividers add none, so 7 + 4 = 11.
  EXPECT_EQ(ctrl->EntryCount(), 11);
  delete menu;
  // All 7 pop-up entries go with the menu, the nested one included, which leaves the 4 of the tool
  // bar.
  EXPECT_EQ(ctrl->EntryCount(), 4);
  EXPECT_EQ(ctrl->GetLMRMenuEntryKeyCount(QStringLiteral("MNUMAIN_Quit")), 1);
  EXPECT_EQ(ctrl->GetLMRMenuEntryKeyCount(QStringLiteral("MNUPOP_DRL_GOTONODE")), 0);
  // A failed pop-up leaves nothing behind either.
  EXPECT_EQ(ctrl->CreatePopup(QStringLiteral("BROKEN_EDIT"), &owner), nullptr);
  EXPECT_EQ(ctrl->EntryCount(), 4);
}

TEST_F(MenuControllerTest, MenusMayOutliveTheController) {
  QMenu* menu = ctrl->CreatePopup(QStringLiteral("CATALOG_TREE_POPUP"), &owner);
  // Watches the action with a pointer that clears itself, so the last check can show that deleting
  // the menu frees its items.
  QPointer<QAction> quit = action(menu, QStringLiteral("Beenden"));
  ctrl.reset();
  quit->trigger();  // no controller, no action
  EXPECT_TRUE(calls.empty());
  delete menu;
  EXPECT_TRUE(quit.isNull());
}

TEST_F(MenuControllerTest, KeysAreFoundAndCountedWithoutRegardToCase) {
  QAction lower, upper, mixed;
  // Two entries of one spelling are counted before a third in another case arrives, so the later
  // counts must also include an entry added after a lookup.
  ASSERT_TRUE(
      ctrl->AddMenueEntry(std::make_unique<TLMRMenuEntryTMS>(QStringLiteral("abc"), nullptr, &lower)));
  ASSERT_TRUE(
      ctrl->AddMenueEntry(std::make_unique<TLMRMenuEntryTMS>(QStringLiteral("abc"), nullptr, &mixed)));
  EXPECT_EQ(ctrl->GetLMRMenuEntryKeyCount(QStringLiteral("abc")), 2);
  // An entry written in another case in a definition is the same key: setting
  // it enabled from either spelling must reach every entry.
  ASSERT_TRUE(
      ctrl->AddMenueEntry(std::make_unique<TLMRMenuEntryTMS>(QStringLiteral("ABC"), nullptr, &upper)));
  for (const QString key : {QStringLiteral("ABC"), QStringLiteral("abc"), QStringLiteral("aBc")}) {
    SCOPED_TRACE(key.toStdString());
    EXPECT_EQ(ctrl->GetLMRMenuEntryKeyCount(key), 3);
    // Three entries occupy indexes 0 to 2, whichever spelling asks.
    EXPECT_NE(ctrl->GetLMRMenuEntryFromFromKey(key, 2), nullptr);
    EXPECT_EQ(ctrl->GetLMRMenuEntryFromFromKey(key, 3), nullptr);
    ctrl->SetMenueEnabled(key, false);
    EXPECT_FALSE(lower.isEnabled());
    EXPECT_FALSE(upper.isEnabled());
    EXPECT_FALSE(mixed.isEnabled());
    ctrl->SetMenueEnabled(key, true);
    EXPECT_TRUE(lower.isEnabled() && upper.isEnabled() && mixed.isEnabled());
  }
  // A prefix of a key is no match.
  EXPECT_EQ(ctrl->GetLMRMenuEntryKeyCount(QStringLiteral("ab")), 0);
  EXPECT_FALSE(ctrl->AddMenueEntry(nullptr));
}

TEST_F(MenuControllerTest, TextHookOfTheWindowTranslatesCaptions) {
  QToolBar bar;
  ASSERT_TRUE(ctrl->FillToolbar(QStringLiteral("CATALOG_MAIN"), &bar));
  EXPECT_EQ(qobject_cast<QToolButton*>(bar.widgetForAction(bar.actions().first()))->text(),
            QStringLiteral("Katalog"));
  // Without the window's hook the key is its own default.
  TLMRMenuController plain(&defs.data);
  QToolBar bar2;
  ASSERT_TRUE(plain.FillToolbar(QStringLiteral("CATALOG_MAIN"), &bar2));
  EXPECT_EQ(qobject_cast<QToolButton*>(bar2.widgetForAction(bar2.actions().first()))->text(),
            QStringLiteral("IDMNU_CATALOG"));
}

}  // namespace
