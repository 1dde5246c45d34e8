/*
 * Checks the dialog that shows a text file: it has to refuse a missing file without opening, and
 * otherwise apply the title, caption, position, help context and check box text it is given. GO
 * waits until the dialog is closed, so the tests register a WhenModal callback beforehand that
 * reads the open dialog and then presses its button. The values read are compared after GO has
 * returned. A last test saves a picture of the dialog.
 */
#include "foundation/ui/FoShowTextfile.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "ModalHelper.h"
#include "TestSupport.h"
#include "WebEngineAsan.h"

namespace {

class FoShowTextfileTest : public ::testing::Test {
 protected:
  FoShowTextfileTest() : text(tmp.path() + QStringLiteral("/Hinweis.txt")) {
    testsupport::writeFile(text, "Bitte lesen.");
  }
  // Must stay declared before text, since members are initialised in this order and text is built
  // from the folder's path.
  QTemporaryDir tmp;
  QString text;
};

TEST_F(FoShowTextfileTest, MissingFileOpensNoWindow) {
  TFoShowTextfile dlg;
  bool opened = false;
  const auto watch = CloseIfModal<TFoShowTextfile>(opened, 200);
  EXPECT_FALSE(
      dlg.GO(QStringLiteral("Info"), QStringLiteral("Schließen"), tmp.path() + QStringLiteral("/none.txt")));
  QCoreApplication::processEvents();
  EXPECT_FALSE(dlg.isVisible());
  // Let the watcher give up: nothing modal appears.
  QDeadlineTimer wait(400);
  while (!wait.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  // Checked only after the wait, so that a window opening late, from the event loop, is noticed
  // too.
  EXPECT_FALSE(opened);
}

TEST_F(FoShowTextfileTest, TitleCaptionPositionAndHelp) {
  TFoShowTextfile dlg;
  // A list and not a flag, so that a second call or a wrong context number shows up as well.
  std::vector<int> helpCalls;
  dlg.SetOnHelp([&](int ctx) { helpCalls.push_back(ctx); });
  QString title, caption;
  // Both start as the opposite of what is expected, so a callback that never ran fails the test.
  bool helpShown = false, checkShown = true;
  QRect geometry;
  WhenModal<TFoShowTextfile>([&](TFoShowTextfile* d) {
    title = d->windowTitle();
    caption = d->btOK->text();
    helpShown = d->btHelp->isVisible();
    checkShown = d->ckDontShowAgain->isVisible();
    // Put together from pos and size because geometry() leaves out the window frame, while pos()
    // counts it.
    geometry = QRect(d->pos(), d->size());
    // Help comes first: it must leave the dialog open, so that the click on OK is what ends GO.
    d->btHelp->click();
    d->btOK->click();
  });
  ASSERT_TRUE(dlg.GO(20, 30, 600, 400, QStringLiteral("Hinweise"), QStringLiteral("Fertig"), text, 3049));
  EXPECT_EQ(title, QStringLiteral("Hinweise"));
  EXPECT_EQ(caption, QStringLiteral("Fertig"));
  EXPECT_TRUE(helpShown);
  EXPECT_FALSE(checkShown);
  EXPECT_EQ(geometry, QRect(20, 30, 600, 400));
  EXPECT_EQ(helpCalls, std::vector<int>{3049});

  // helpShown is still true from the first dialog, so the check below holds only if this callback
  // ran and found the button hidden for context 0.
  WhenModal<TFoShowTextfile>([&](TFoShowTextfile* d) {
    helpShown = d->btHelp->isVisible();
    d->btOK->click();
  });
  TFoShowTextfile plain;
  ASSERT_TRUE(plain.GO(QStringLiteral("Info"), QStringLiteral("Schließen"), text, 0));
  EXPECT_FALSE(helpShown);
}

TEST_F(FoShowTextfileTest, CheckBoxStateOnlyWhenShown) {
  for (const bool show : {true, false}) {
    TFoShowTextfile dlg;
    bool visible = !show;
    WhenModal<TFoShowTextfile>([&](TFoShowTextfile* d) {
      visible = d->ckDontShowAgain->isVisible();
      // Set even when the check box is hidden: such a state must not reach the caller.
      d->ckDontShowAgain->setChecked(true);
      QTest::keyClick(d, Qt::Key_Return);  // the close button is the default
    });
    // Starts as the opposite of the expected result. With show false it goes in as true and must
    // come back as false, so GO has to write it even without a visible check box.
    bool checked = !show;
    ASSERT_TRUE(dlg.GO(QStringLiteral("Info"), QStringLiteral("Schließen"),
                       QStringLiteral("Nicht mehr anzeigen"), text, show, checked));
    EXPECT_EQ(visible, show);
    EXPECT_EQ(checked, show);
  }
}

}  // namespace

namespace {

TEST(FoShowTextfileScreenshot, TextDialog) {
  QTemporaryDir tmp;
  const QString file = tmp.path() + QStringLiteral("/Info.txt");
  testsupport::writeFile(file, "Willkommen bei Lumora.\n\nDie Preise dieser Ausgabe gelten ab 1. März.\nÄnderungen vorbehalten.");
  TFoShowTextfile dlg;
  bool saved = false;
  WhenModal<TFoShowTextfile>([&](TFoShowTextfile* d) {
    // The result is kept and checked after GO, so a failed save still lets the dialog close.
    saved = d->grab().save(testsupport::artefactDir() + QStringLiteral("/FoShowTextfile.png"));
    d->btOK->click();
  });
  bool checked = false;
  ASSERT_TRUE(dlg.GO(QStringLiteral("Informationen"), QStringLiteral("Schließen"),
                     QStringLiteral("Diesen Text nicht mehr anzeigen"), file, true, checked));
  EXPECT_TRUE(saved);
}

}  // namespace
