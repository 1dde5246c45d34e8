// The summary window offscreen: its action runs once when it is first
// shown, with the window disabled meanwhile; lines come in order; Escape
// does not end a running action; the close button's text comes from the
// text hook.
#include "foundation/ui/FoProgressSummary.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "ModalHelper.h"
#include "TestSupport.h"

namespace {

// Closes the window once its action has ended (the lines it adds let timers
// run meanwhile).
void CloseWhenDone(TFoProgressSummary* pWindow, bool& pWasEnabledWhenDone) {
  // Checks again every 10 ms until the actions have ended. The timer keeps a reference to the
  // caller's flag, so the flag must live until the window closes; the tests ensure this by waiting
  // in Show.
  if (!pWindow->ActionsDone()) {
    // With the window as its context the timer is dropped if the window is destroyed first, so the
    // pointer in the lambda can't dangle.
    QTimer::singleShot(10, pWindow,
                       [pWindow, &pWasEnabledWhenDone] { CloseWhenDone(pWindow, pWasEnabledWhenDone); });
    return;
  }
  // Read before the click, while the window is still open: the action must have given the window
  // back to the user by now.
  pWasEnabledWhenDone = pWindow->isEnabled();
  pWindow->btClose->click();
}

}  // namespace

TEST(FoProgressSummary, RunsItsActionOnceAndListsTheLines) {
  struct Case {
    const char* vWhat;
    bool vHook;
    const char* vClose;
  };
  // Without a hook the button keeps its built-in German text; with one, the hook's answer for the
  // button's key replaces it.
  const Case kCases[] = {{"without texts", false, "Schließen"}, {"with texts", true, "Close"}};
  for (const Case& c : kCases) {
    TFoProgressSummary lWindow;
    if (c.vHook)
      lWindow.SetOnGetLString([](const QString& pKey, const QString&, const QString& pDefault) {
        // For any other key the hook hands back the default it was given, so only the close button
        // changes.
        return pKey == QLatin1String("IDBUTTON_CLOSE") ? QStringLiteral("Close") : pDefault;
      });
    int lRuns = 0;
    // Starts as true, so the check below fails if the action never ran.
    bool lEnabledWhileRunning = true;
    bool lEscapeClosed = false;
    lWindow.SetOnDoActions([&](TFoProgressSummary* pSender) {
      ++lRuns;
      lEnabledWhileRunning = pSender->isEnabled();
      pSender->Add(QStringLiteral("Starte Download..."));
      // Escape while the action runs leaves the window open.
      QKeyEvent lEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      // sendEvent delivers the key before it returns, so the next line already sees whether the
      // window closed.
      QApplication::sendEvent(pSender, &lEscape);
      lEscapeClosed = !pSender->isVisible();
      pSender->Add(QStringLiteral("Download erfolgreich."));
    });
    bool lEnabledWhenDone = false;
    WhenModal<TFoProgressSummary>(
        [&](TFoProgressSummary* pWindow) { CloseWhenDone(pWindow, lEnabledWhenDone); });
    // Returns only after the close button was clicked, so the run count, the flags and the lines
    // are final from here on.
    lWindow.Show(QStringLiteral("Personalisierung"));
    EXPECT_TRUE(lEnabledWhenDone) << c.vWhat;
    EXPECT_EQ(lRuns, 1) << c.vWhat;
    EXPECT_FALSE(lEnabledWhileRunning) << c.vWhat;
    EXPECT_FALSE(lEscapeClosed) << c.vWhat;
    EXPECT_EQ(lWindow.Lines(), (QStringList{"Starte Download...", "Download erfolgreich."})) << c.vWhat;
    EXPECT_EQ(lWindow.windowTitle(), QStringLiteral("Personalisierung")) << c.vWhat;
    EXPECT_EQ(lWindow.btClose->text(), QString::fromUtf8(c.vClose)) << c.vWhat;
  }
}

TEST(FoProgressSummary, AddSplitsAtLineBreaksAndSelectsTheLastLine) {
  struct Case {
    const char* vText;
    QStringList vLines;
  };
  // \r\n counts as one break, so "eins\r\n\r\ndrei" gives three lines with an empty one in the
  // middle, not four breaks' worth. A lone \n splits as well.
  const Case kCases[] = {{"a\r\nb", {"a", "b"}},
                         {"eins\r\n\r\ndrei", {"eins", "", "drei"}},
                         {"nur eine", {"nur eine"}},
                         {"x\ny", {"x", "y"}}};
  for (const Case& c : kCases) {
    TFoProgressSummary lWindow;
    // The window is never shown here: lines can be added beforehand, and doing so does not need
    // the action.
    lWindow.Add(QString::fromUtf8(c.vText));
    EXPECT_EQ(lWindow.Lines(), c.vLines) << c.vText;
    // Stops the test here if nothing is selected, as the lines below use the item.
    ASSERT_NE(lWindow.lbSummary->currentItem(), nullptr) << c.vText;
    EXPECT_EQ(lWindow.lbSummary->currentItem()->text(), c.vLines.last()) << c.vText;
    EXPECT_TRUE(lWindow.lbSummary->currentItem()->isSelected()) << c.vText;
  }
}

TEST(FoProgressSummary, ASecondShowingDoesNotRunTheActionsAgain) {
  TFoProgressSummary lWindow;
  int lRuns = 0;
  lWindow.SetOnDoActions([&](TFoProgressSummary* pSender) {
    ++lRuns;
    pSender->Add(QStringLiteral("Schritt"));
  });
  // In the second round the actions are already done, so CloseWhenDone has nothing to wait for and
  // closes the window on its first call.
  for (int i = 0; i < 2; ++i) {
    bool lEnabledWhenDone = false;
    WhenModal<TFoProgressSummary>(
        [&](TFoProgressSummary* pWindow) { CloseWhenDone(pWindow, lEnabledWhenDone); });
    lWindow.Show(QStringLiteral("Personalisierung"));
  }
  EXPECT_EQ(lRuns, 1);
  // The line from the first showing is still there, neither cleared nor doubled by the second.
  EXPECT_EQ(lWindow.Lines(), QStringList{"Schritt"});
}
