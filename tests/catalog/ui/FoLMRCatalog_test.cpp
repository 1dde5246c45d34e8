// The catalogue window's form offscreen: its tool bar from the definitions,
// the header setting, the tree panel and the search box.
#include "catalog/ui/FoLMRCatalog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "../../foundation/ui/WebEngineAsan.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "catalog/ui/FraLMRDataArea.h"
#include "catalog/ui/FraLMRTree.h"
#include "foundation/catalog/MenueData.h"
#include "foundation/ui/MenuController.h"

namespace {

// Two entries at the top level, with a third nested in the first one's menu. The tool bar test
// therefore expects two actions and not three.
const char* const kGood = R"(<?xml version="1.0" encoding="UTF-8"?>
<menues><menuedef type="TOOLBAR" name="CATALOG_MAIN"><menue>
  <entry type="BUTTON"><text>Katalog</text><key>MNUMAIN_Catalog</key>
    <menue><entry type="BUTTON"><text>Beenden</text><key>MNUMAIN_Quit</key></entry></menue></entry>
  <entry type="BUTTON"><text>Extras</text><key>MNUMAIN_Extras</key></entry>
</menue></menuedef></menues>)";

// Well-formed XML whose menu holds an element that is not an entry. The good entry before it does
// not rescue the tool bar.
const char* const kBroken = R"(<?xml version="1.0" encoding="UTF-8"?>
<menues><menuedef type="TOOLBAR" name="CATALOG_MAIN"><menue>
  <entry type="BUTTON"><text>Katalog</text><key>MNUMAIN_Catalog</key></entry><item/>
</menue></menuedef></menues>)";

class FoLMRCatalogTest : public ::testing::Test {
 protected:
  // Writes the definition into a numbered folder of its own ("/1/", "/2/"), so that calls do not
  // share a file. The controller gets a plain pointer to the data, so both live in the fixture,
  // where they outlast the form local to a test.
  TLMRMenuController* Menus(const char* pDefinition) {
    const QString lFolder = tmp.path() + QStringLiteral("/%1/").arg(++folders);
    EXPECT_TRUE(testsupport::writeFile(lFolder + "Menues.XML", pDefinition));
    data = std::make_unique<TLMRMenueData>();
    data->AddMenuDataPath(lFolder, 1);
    menus = std::make_unique<TLMRMenuController>(data.get());
    return menus.get();
  }
  // Records a write as key=value@context, for example "Catalog/HideHeader=1@4", and reports
  // success.
  TSetSettingsHookFunc Writer() {
    return [this](const QString& k, const QString& v, TSettingsHookContent c) {
      written << QStringLiteral("%1=%2@%3").arg(k, v).arg(int(c));
      return true;
    };
  }
  QTemporaryDir tmp;
  int folders = 0;
  std::unique_ptr<TLMRMenueData> data;
  std::unique_ptr<TLMRMenuController> menus;
  QStringList written;
};

TEST_F(FoLMRCatalogTest, InitBuildsTheToolBarAndTheTexts) {
  TFoLMRCatalog form;
  ASSERT_TRUE(form.Init(Menus(kGood), nullptr, Writer()));
  EXPECT_EQ(form.advTBMnuMain->actions().size(), 2);
  EXPECT_EQ(form.windowTitle(), "Produktkatalog TQ 55 ");
  EXPECT_EQ(form.btSearch->text(), "Suche");
  EXPECT_EQ(form.advSBPanels[3]->text(), "**=Regellieferzeit");
  form.SetCatalogTitle(QStringLiteral("Ausgabe 2025/01"));
  EXPECT_EQ(form.LaCatalogTitle3->text(), "Ausgabe 2025/01");
  form.show();
  // Puts tab 2 in front for the screenshot. The events are handled before the grab so that the
  // change is painted.
  form.FraLMRDataArea->apcData->setCurrentIndex(2);
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.grab().save(testsupport::artefactDir() + "/FoLMRCatalog.png"));
}

TEST_F(FoLMRCatalogTest, AMalformedMainToolBarFailsInitWithALogLine) {
  TLogCapture log;
  TFoLMRCatalog form;
  EXPECT_FALSE(form.Init(Menus(kBroken), nullptr, Writer()));
  EXPECT_TRUE(log.Contains(QStringLiteral("CATALOG_MAIN")));
  EXPECT_FALSE(form.isVisible());
  // A form without a menu controller must fail in the same way as one with a bad definition. A
  // second form is used so that the first failure has no part in it.
  TFoLMRCatalog none;
  EXPECT_FALSE(none.Init(nullptr, nullptr, Writer()));
}

TEST_F(FoLMRCatalogTest, HeaderAreaPersists) {
  TFoLMRCatalog form;
  ASSERT_TRUE(form.Init(Menus(kGood), nullptr, Writer()));
  // A child of a window that is not shown never counts as visible, so the form must be shown
  // before visibility says anything.
  form.show();
  form.btHideHeader->click();
  EXPECT_FALSE(form.paTitleArea->isVisible());
  EXPECT_TRUE(form.btShowHeader->isVisible());
  form.btShowHeader->click();
  EXPECT_TRUE(form.paTitleArea->isVisible());
  // Each click writes once, in the order of the clicks, and Init and showing the form write
  // nothing.
  EXPECT_EQ(written, (QStringList{"Catalog/HideHeader=1@4", "Catalog/HideHeader=0@4"}));
}

TEST_F(FoLMRCatalogTest, TreePanelCollapsesAndOpensAgain) {
  // Init is not called: the tree panel works without menus or settings. The caption comes from the
  // hook set next.
  TFoLMRCatalog form;
  form.OnGetTreeTypeText = [] { return QStringLiteral("Normen & Klassen"); };
  form.show();
  form.SetTreeAreaWidth(250);
  EXPECT_EQ(form.TreeAreaState(), 1);
  EXPECT_EQ(form.apCatalogTree->width(), 250);
  // Sized narrower than the minimum: collapsed, the tree type named with its "&".
  form.TreeAreaResized(10);
  EXPECT_EQ(form.TreeAreaState(), 0);
  EXPECT_EQ(form.laTreeCaption->text(), "Normen & Klassen");
  EXPECT_FALSE(form.fraLMRTree->isVisible());
  form.SetTreeAreaState(1);
  // Opening goes to the maximum width and not back to the 250 pixels set before the collapse.
  EXPECT_EQ(form.TreeAreaWidth(), TFoLMRCatalog::cTreeMaxWidth);
  EXPECT_TRUE(form.laTreeCaption->text().isEmpty());
  form.btTreeMinimise->click();
  EXPECT_EQ(form.TreeAreaState(), 0);
  form.SetTreeAreaState(5);  // any value but 0 opens
  EXPECT_EQ(form.TreeAreaState(), 1);
}

TEST_F(FoLMRCatalogTest, EnterInTheSearchBoxRunsTheFirstSearchEntry) {
  TFoLMRCatalog form;
  QMenu lMenu;
  int quick = 0;
  int complete = 0;
  // The order of adding matters, since Enter runs the first entry of the menu. The second counter
  // must stay at zero.
  QObject::connect(lMenu.addAction(QStringLiteral("Schnellsuche")), &QAction::triggered, [&] { ++quick; });
  QObject::connect(lMenu.addAction(QStringLiteral("Suche")), &QAction::triggered, [&] { ++complete; });
  form.btSearch->setMenu(&lMenu);
  form.show();
  // The key reaches the box that has the focus, as typed, and its line edit.
  QTest::keyClicks(form.cxCoSearch, QStringLiteral("8KV1"));
  QTest::keyClick(form.cxCoSearch, Qt::Key_Return);
  EXPECT_EQ(quick, 1);
  EXPECT_EQ(form.cxCoSearch->currentText(), "8KV1");
  // Return and the keypad's Enter are different keys in Qt, so both are tried.
  QTest::keyClick(form.cxCoSearch, Qt::Key_Enter);
  EXPECT_EQ(quick, 2);
  form.cxCoSearch->setEditText(QString());
  QTest::keyClick(form.cxCoSearch->lineEdit(), Qt::Key_Return);  // empty box too
  EXPECT_EQ(quick, 3);
  EXPECT_EQ(complete, 0);
  // The button does not own the menu, which is a local of this test. Detaching it also sets up the
  // last case.
  form.btSearch->setMenu(nullptr);
  QTest::keyClick(form.cxCoSearch, Qt::Key_Return);  // no menu: nothing
  EXPECT_EQ(quick, 3);
}

}  // namespace
