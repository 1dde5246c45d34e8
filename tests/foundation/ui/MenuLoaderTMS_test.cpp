/*
 * Checks the loader that turns menu definitions into Qt pop-ups and tool-bar buttons. It reads
 * from the menu data set on it, asks hooks for translated texts and icons, and hands entry objects
 * for what it builds to a receiver. The fixture is that receiver and keeps the entries in the
 * order they arrive, so tests can compare their keys with the definition. Pop-ups are built
 * completely or not at all, while a tool bar keeps what was added before a fault. The two kinds
 * also differ on key-less buttons and dividers.
 */
#include "foundation/ui/MenuLoaderTMS.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include "MenuFixture.h"

namespace {

class MenuLoaderTest : public ::testing::Test {
 protected:
  MenuLoaderTest() {
    loader.SetMenueData(&defs.data);
    loader.SetONLangISOHook(TestLangText);
    loader.SetOnAddToMenuEntryList(
        [this](std::unique_ptr<TLMRMenuEntry> e) { entries.push_back(std::move(e)); });
  }
  ~MenuLoaderTest() override {
    delete owner;  // menus go first, the entries detach when freed after
  }
  MenuDefinitions defs;
  TLMRMenueLoaderTMS loader;
  std::vector<std::unique_ptr<TLMRMenuEntry>> entries;
  // A plain pointer rather than a member object, so the destructor can free the menus before
  // entries is destroyed.
  QWidget* owner = new QWidget();
};

// Writes a separator as "-", so captions, order and divider positions compare in one list.
QStringList captions(const QMenu* pMenu) {
  QStringList out;
  for (const QAction* a : pMenu->actions()) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return out;
}

TEST_F(MenuLoaderTest, PopupFromTheReleaseDefinition) {
  // Gives a pixmap for any name, so an item without an icon element staying blank below shows that
  // no icon is taken for it.
  loader.SetOnIconLoaderHook([](const QString& pName) {
    QPixmap pm(16, 16);
    pm.fill(pName == QLatin1String("goto") ? Qt::red : Qt::blue);
    return pm;
  });
  QMenu* menu = loader.CreatePopup(QStringLiteral("CATALOG_TREE_POPUP"), owner, nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->parent(), owner);
  // The key-less button is left out, the divider stays; a text key without a
  // text shows the key, a type other than 1 shows the value as it is.
  EXPECT_EQ(captions(menu), (QStringList{QStringLiteral("Zum Knoten"), QStringLiteral("-"),
                                         QStringLiteral("IDMNU_MISSING"), QStringLiteral("IDMNU_CATALOG"),
                                         QStringLiteral("Extras"), QStringLiteral("Beenden")}));
  const auto* first = qobject_cast<TLMRMenuItem*>(menu->actions().at(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Tag(), -1);  // default entry
  EXPECT_FALSE(first->icon().isNull());
  EXPECT_EQ(qobject_cast<TLMRMenuItem*>(menu->actions().at(3))->Tag(), 0);
  EXPECT_TRUE(menu->actions().at(3)->icon().isNull());

  QMenu* sub = menu->actions().at(4)->menu();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(captions(sub), QStringList{QStringLiteral("Einstellungen")});

  // One entry per item, the divider's with an empty key.
  QStringList keys;
  // A parent is registered before its submenu's items: Extras, then Extras_Settings, then Quit.
  // That gives seven keys for six top-level actions.
  for (const auto& e : entries) keys << e->Key();
  EXPECT_EQ(keys, (QStringList{QStringLiteral("MNUPOP_DRL_GOTONODE"), QString(),
                               QStringLiteral("MNUPOP_DGS_PartNoToClipboard"),
                               QStringLiteral("MNUPOP_DGS_GotoMasternode"), QStringLiteral("MNUMAIN_Extras"),
                               QStringLiteral("MNUMAIN_Extras_Settings"), QStringLiteral("MNUMAIN_Quit")}));
}

TEST_F(MenuLoaderTest, MalformedOrMissingPopupsGiveNoMenuAtAll) {
  // CATALOG_MAIN exists, but as a TOOLBAR, so asking for it as a pop-up fails like MISSING, which
  // neither set defines.
  for (const char* name : {"BROKEN_EDIT", "BROKEN_CHILD", "BROKEN_NOTEXT", "BROKEN_ENTRY_CASE",
                           "BROKEN_NESTED", "NO_MENUE", "MISSING", "CATALOG_MAIN"}) {
    std::vector<QObject*> destroyed;
    loader.SetOnRemoveFromMenuEntryList([&destroyed](QObject* o) { destroyed.push_back(o); });
    // Emptied each round so that the count compared below covers this name alone.
    entries.clear();
    EXPECT_EQ(loader.CreatePopup(QString::fromLatin1(name), owner, nullptr, nullptr), nullptr) << name;
    EXPECT_TRUE(owner->findChildren<QMenu*>().isEmpty()) << name;
    // Items built before the fault were freed and reported.
    EXPECT_EQ(destroyed.size(), entries.size()) << name;
    // The entries outlive the freed items here and must have dropped their pointer to them.
    for (const auto& e : entries) EXPECT_EQ(e->MenuObj(), nullptr) << name;
  }
}

TEST_F(MenuLoaderTest, ToolbarButtonsDividersAndDropDowns) {
  QToolBar bar;
  ASSERT_TRUE(loader.CreateToolbarContent(QStringLiteral("CATALOG_MAIN"), &bar, nullptr, nullptr));
  const QList<QAction*> actions = bar.actions();
  // Catalog, three dividers, the key-less button and Suche make 6; the XML comment adds nothing.
  ASSERT_EQ(actions.size(), 6);
  auto* catalog = qobject_cast<TLMRAdvToolbarMenuButton*>(bar.widgetForAction(actions[0]));
  ASSERT_NE(catalog, nullptr);
  EXPECT_EQ(catalog->text(), QStringLiteral("Katalog"));
  EXPECT_EQ(catalog->popupMode(), QToolButton::InstantPopup);
  ASSERT_NE(catalog->menu(), nullptr);
  EXPECT_EQ(captions(catalog->menu()), QStringList{QStringLiteral("Beenden")});
  // Divider widths: default, not a number, given.
  EXPECT_EQ(bar.widgetForAction(actions[1])->width(), 20);
  EXPECT_EQ(bar.widgetForAction(actions[2])->width(), 20);
  EXPECT_EQ(bar.widgetForAction(actions[3])->width(), 35);
  // In a tool bar a button without a key is still made.
  auto* keyless = qobject_cast<TLMRAdvToolbarMenuButton*>(bar.widgetForAction(actions[4]));
  ASSERT_NE(keyless, nullptr);
  EXPECT_EQ(keyless->text(), QStringLiteral("Ohne Schlüssel"));
  EXPECT_NE(keyless->toolButtonStyle(), Qt::ToolButtonIconOnly);

  QStringList keys;
  // The empty key is the key-less button's. Dividers hand over no entry here, whereas a pop-up's
  // divider does.
  for (const auto& e : entries) keys << e->Key();
  EXPECT_EQ(keys, (QStringList{QStringLiteral("MNUMAIN_Catalog"), QStringLiteral("MNUMAIN_Quit"), QString(),
                               QStringLiteral("MNUSEARCH_Quick")}));
}

TEST_F(MenuLoaderTest, BrokenToolbarKeepsTheButtonsBeforeTheFault) {
  QToolBar bar;
  EXPECT_FALSE(loader.CreateToolbarContent(QStringLiteral("TB_BROKEN"), &bar, nullptr, nullptr));
  // Eins was added before the COMBO entry stopped the build, and Zwei after it is never reached.
  ASSERT_EQ(bar.actions().size(), 1);
  EXPECT_EQ(qobject_cast<QToolButton*>(bar.widgetForAction(bar.actions()[0]))->text(),
            QStringLiteral("Eins"));
  EXPECT_FALSE(loader.CreateToolbarContent(QStringLiteral("MISSING"), &bar, nullptr, nullptr));
  EXPECT_FALSE(loader.CreateToolbarContent(QStringLiteral("CATALOG_MAIN"), nullptr, nullptr, nullptr));
}

TEST_F(MenuLoaderTest, NewButtonsTakeTheTemplatesAppearance) {
  QToolBar bar;
  auto* templ = new TLMRAdvToolbarMenuButton();
  // The tag marks this button as the template; it has to be set and the button added before the
  // content is created.
  templ->SetTag(cToolbarTemplateTag);
  QFont font = templ->font();
  font.setBold(true);
  font.setPointSize(13);
  templ->setFont(font);
  QPixmap glyph(8, 8);
  glyph.fill(Qt::green);
  templ->setIcon(QIcon(glyph));
  templ->setAutoRaise(true);
  bar.addWidget(templ);
  ASSERT_TRUE(loader.CreateToolbarContent(QStringLiteral("CATALOG_MAIN"), &bar, nullptr, nullptr));
  auto* search = qobject_cast<TLMRAdvToolbarMenuButton*>(bar.widgetForAction(bar.actions().last()));
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->font().bold());
  EXPECT_EQ(search->font().pointSize(), 13);
  // Suche defines no icon of its own, so this one comes from the template, while the caption is
  // the definition's.
  EXPECT_FALSE(search->icon().isNull());
  EXPECT_TRUE(search->autoRaise());
  EXPECT_EQ(search->text(), QStringLiteral("Suche"));

  // Without the template tag the first button is an ordinary one.
  QToolBar plain;
  auto* other = new TLMRAdvToolbarMenuButton();
  other->setFont(font);
  plain.addWidget(other);
  ASSERT_TRUE(loader.CreateToolbarContent(QStringLiteral("CATALOG_MAIN"), &plain, nullptr, nullptr));
  EXPECT_FALSE(qobject_cast<QToolButton*>(plain.widgetForAction(plain.actions().last()))->font().bold());
}

TEST_F(MenuLoaderTest, LoaderTextsAndIconsWithoutHooks) {
  TLMRMenueLoaderTMS bare;
  // Without a text hook the key comes back, not the second argument.
  EXPECT_EQ(bare.TranslateText(QStringLiteral("IDMNU_X"), QStringLiteral("Default")),
            QStringLiteral("IDMNU_X"));
  EXPECT_TRUE(bare.LoadIcon(QStringLiteral("goto")).isNull());
  EXPECT_EQ(bare.CreatePopup(QStringLiteral("CATALOG_TREE_POPUP"), owner, nullptr, nullptr),
            nullptr);  // no data
  // Without a receiver of new entries the menu is still built.
  bare.SetMenueData(&defs.data);
  QMenu* menu = bare.CreatePopup(QStringLiteral("CATALOG_TREE_POPUP"), owner, nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().size(), 6);
}

TEST_F(MenuLoaderTest, CaptionsShowAsWrittenAndDividersCarryNoText) {
  QMenu* menu = loader.CreatePopup(QStringLiteral("AMPERSAND"), owner, nullptr, nullptr);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->actions().size(), 3);
  // What the menu shows: "&" is no mnemonic mark.
  const QAction* service = menu->actions().at(0);
  // iconText() by default is the caption with mnemonic marks removed and "&&" read as one "&". For
  // it to give "Service & Support" the text must hold "Service && Support", so captions have to be
  // escaped when they are set.
  EXPECT_EQ(service->iconText(), QStringLiteral("Service & Support"));
  ASSERT_NE(service->menu(), nullptr);
  EXPECT_EQ(service->menu()->menuAction()->iconText(), QStringLiteral("Service & Support"));
  // Here the definition holds two ampersands, so the text needs four for two to show.
  EXPECT_EQ(service->menu()->actions().at(0)->iconText(), QStringLiteral("A && B"));
  // A divider with a text would be drawn as a titled section.
  EXPECT_TRUE(menu->actions().at(1)->isSeparator());
  EXPECT_TRUE(menu->actions().at(1)->text().isEmpty());
}

}  // namespace
