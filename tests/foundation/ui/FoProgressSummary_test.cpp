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
  if (!pWindow->ActionsDone()) {
    QTimer::singleShot(10, pWindow,
                       [pWindow, &pWasEnabledWhenDone] { CloseWhenDone(pWindow, pWasEnabledWhenDone); });
    return;
  }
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
  const Case kCases[] = {{"without texts", false, "Schließen"}, {"with texts", true, "Close"}};
  for (const Case& c : kCases) {
    TFoProgressSummary lWindow;
    if (c.vHook)
      lWindow.SetOnGetLString([](const QString& pKey, const QString&, const QString& pDefault) {
        return pKey == QLatin1String("IDBUTTON_CLOSE") ? QStringLiteral("Close") : pDefault;
      });
    int lRuns = 0;
    bool lEnabledWhileRunning = true;
    bool lEscapeClosed = false;
    lWindow.SetOnDoActions([&](TFoProgressSummary* pSender) {
      ++lRuns;
      lEnabledWhileRunning = pSender->isEnabled();
      pSender->Add(QStringLiteral("Starte Download..."));
      // Escape while the action runs leaves the window open.
      QKeyEvent lEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(pSender, &lEscape);
      lEscapeClosed = !pSender->isVisible();
      pSender->Add(QStringLiteral("Download erfolgreich."));
    });
    bool lEnabledWhenDone = false;
    WhenModal<TFoProgressSummary>(
        [&](TFoProgressSummary* pWindow) { CloseWhenDone(pWindow, lEnabledWhenDone); });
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
