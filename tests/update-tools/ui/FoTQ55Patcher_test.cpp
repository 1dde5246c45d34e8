// Menderby's window offscreen: the progress formulas as the bars show them,
// no closing while an installation runs, and the start of the main program,
// also from the program's run as its main composes it.
#include "update-tools/ui/FoTQ55Patcher.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "PatcherTestSupport.h"
#include "update-tools/PatcherProgress.h"

using namespace patchertest;

namespace {

// Checks the progress arithmetic alone first, then the form together with a patcher object. The
// table cases call the formulas directly; the fixture tests build the form over an installation
// tree from TPatcherTree and watch its bars, labels, buttons and closing. The form counts as busy
// from ShowPatcher until InstallationEnded, and the tests keep to that order because the buttons
// and close() depend on it. Where the main program would be started, a replaced starter records
// the path instead.
struct TBarsCase {
  const char* name;
  std::function<std::optional<TPatcherBars>()> bars;
  std::optional<TPatcherBars> expected;
};

TEST(PatcherProgressTest, FormulasTruncateAndIgnoreAZeroDivisor) {
  // The full bar is (finished steps * 100 + part) / all steps, cut to an integer: 50 percent after
  // 3 of 10 steps gives 350 / 10 = 35. The copy case gives (100 + 33) / 9 = 14. A merge passes the
  // current step, so step 7 of 9 has 6 behind it: (1 * 100 + 25) / 4 = 31 for the part, then 631 /
  // 9 = 70. The last merge case shows that values above 100 are not capped here: 500 / 4 = 125 and
  // 925 / 9 = 102.
  const TBarsCase kCases[] = {
      {"extraction half way", [] { return WorkProgressBars(100, 50, 3, 10); }, TPatcherBars{50, 35}},
      {"rollback 2 of 3", [] { return WorkProgressBars(3, 2, 0, 1); }, TPatcherBars{66, 66}},
      {"no entries", [] { return WorkProgressBars(0, 0, 0, 1); }, std::nullopt},
      {"no steps", [] { return WorkProgressBars(100, 10, 0, 0); }, std::nullopt},
      {"copy in bytes", [] { return CopyProgressBars(3000.7, 1000.9, 1, 9); }, TPatcherBars{33, 14}},
      {"copy of nothing", [] { return CopyProgressBars(0.4, 0, 1, 9); }, std::nullopt},
      // Three databases: 9 steps, the first one's merge is the 7th.
      {"merge, first report", [] { return MergeProgressBars(4, 1, 200, 50, 7, 9); }, TPatcherBars{31, 70}},
      {"merge, last table done", [] { return MergeProgressBars(4, 4, 1, 1, 9, 9); }, TPatcherBars{125, 102}},
      {"merge, no tables", [] { return MergeProgressBars(0, 0, 1, 0, 7, 9); }, std::nullopt},
      {"merge, no records", [] { return MergeProgressBars(2, 0, 0, 0, 7, 9); }, std::nullopt},
  };
  for (const TBarsCase& lCase : kCases) {
    SCOPED_TRACE(lCase.name);
    const std::optional<TPatcherBars> lBars = lCase.bars();
    // Compared before the values are read; a case expecting no bars ends here without touching an
    // empty optional.
    ASSERT_EQ(lBars.has_value(), lCase.expected.has_value());
    if (lBars) {
      EXPECT_EQ(lBars->vPart, lCase.expected->vPart);
      EXPECT_EQ(lBars->vFull, lCase.expected->vFull);
    }
  }
}

// The base supplies the installation tree in vProgram, the matching Arguments() and
// SetUpPatcher().
class FoTQ55PatcherTest : public TPatcherTree {};

TEST_F(FoTQ55PatcherTest, TheFirstMergeReportOfADatabaseCountsItsStep) {
  TFoTQ55Patcher lForm;
  TTQ55Patcher lPatcher(&lForm, Arguments());
  lForm.show();
  // Six steps are done before the merge. The first report raises the count to 7, yet the full bar
  // still starts from 600, because the step now running is counted only through its part value.
  lPatcher.SetCompleteSteps(6, 9);
  lPatcher.MergeProgress(0, 4, 1, 200, 50, "Articles.mdb", "Prices");
  EXPECT_EQ(lPatcher.CompleteStepCount(), 7);
  EXPECT_EQ(lForm.pbPart->value(), 31);
  EXPECT_EQ(lForm.pbComplete->value(), (600 + 31) / 9);
  EXPECT_EQ(lForm.LaProgressComplete->text(), "Articles.mdb (Prices)");
  // A further report of the same database does not count it again; one
  // without tables changes neither bar.
  lPatcher.MergeProgress(0, 4, 2, 200, 0, "Articles.mdb", "Labels");
  EXPECT_EQ(lPatcher.CompleteStepCount(), 7);
  EXPECT_EQ(lForm.pbComplete->value(), (600 + 50) / 9);
  lPatcher.MergeProgress(0, 0, 0, 0, 0, "Articles.mdb", "");
  EXPECT_EQ(lForm.pbComplete->value(), (600 + 50) / 9);
  EXPECT_EQ(lForm.LaProgressComplete->text(), "Articles.mdb (Labels)");
}

// Counts the paint events a widget gets.
class TPaintCounter : public QObject {
 public:
  // Returning false passes the event on, so the form still paints as usual while it is counted.
  bool eventFilter(QObject*, QEvent* pEvent) override {
    if (pEvent->type() == QEvent::Paint) ++vPaints;
    return false;
  }
  int vPaints = 0;
};

TEST_F(FoTQ55PatcherTest, UnchangedProgressDoesNotRepaint) {
  TFoTQ55Patcher lForm;
  lForm.show();
  // Waits until the window is on screen, so the paints of its first display are over before the
  // counter is installed.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lForm));
  TPaintCounter lCounter;
  lForm.installEventFilter(&lCounter);
  lForm.SetFullProgress("Lumora", 40);
  // Read without running the event loop in between: the change has to be painted within the call
  // itself.
  const int lAfterChange = lCounter.vPaints;
  EXPECT_GT(lAfterChange, 0);
  lForm.SetFullProgress("Lumora", 40);
  // An empty text keeps the label and -1 keeps the bar, so this call too has nothing to paint.
  lForm.SetFullProgress(QString(), -1);
  EXPECT_EQ(lCounter.vPaints, lAfterChange);
  EXPECT_EQ(lForm.LaProgressComplete->text(), "Lumora");
  EXPECT_EQ(lForm.pbComplete->value(), 40);
  lForm.SetPartProgress(QString(), 70);
  EXPECT_EQ(lForm.pbPart->value(), 70);
  EXPECT_EQ(lForm.LaProgressPart->text(), "Einzelfortschritt");
}

TEST_F(FoTQ55PatcherTest, TheWindowStaysOpenWhileTheInstallationRuns) {
  TFoTQ55Patcher lForm;
  lForm.ShowPatcher();
  EXPECT_FALSE(lForm.btEnd->isEnabled());
  EXPECT_FALSE(lForm.btStart->isEnabled());
  // close() returns false when the window refuses its close event, which it does until
  // InstallationEnded.
  EXPECT_FALSE(lForm.close());
  EXPECT_TRUE(lForm.isVisible());
  lForm.InstallationEnded();
  EXPECT_TRUE(lForm.btStart->isEnabled());
  EXPECT_TRUE(lForm.close());
  EXPECT_FALSE(lForm.isVisible());
}

TEST_F(FoTQ55PatcherTest, StartingTheMainProgramFreesTheLocksAndCloses) {
  TFoTQ55Patcher lForm;
  QStringList lStarted;
  TTQ55Patcher lPatcher(&lForm, Arguments());
  SetUpPatcher(lPatcher);
  lPatcher.SetProgramStarter([&](const QString& pProgram) {
    lStarted << pProgram;
    // The program can take its own lock once it runs.
    TFileLock lLock(pProgram);
    // Taken inside the starter, which proves that the patcher's own lock on the program is
    // released before the start and not after it. This lock ends with the callback.
    EXPECT_TRUE(lLock.Lock(0));
    return true;
  });
  ASSERT_TRUE(lPatcher.Init());
  EXPECT_EQ(lForm.windowTitle(), "TQ 55 Aktualisierung");
  EXPECT_EQ(lForm.btStart->text(), "TQ 55 starten");
  // The locks are held from Init on; the check after the click expects all three to be gone.
  EXPECT_EQ(lPatcher.LockList().Count(), 3);
  lForm.ShowPatcher();
  lPatcher.InstallUpdates();
  EXPECT_EQ(lForm.LiWorkflow->count(), 2);
  EXPECT_EQ(lForm.LiWorkflow->currentRow(), 1);
  lForm.InstallationEnded();
  QTest::mouseClick(lForm.btStart, Qt::LeftButton);
  EXPECT_EQ(lStarted, QStringList{vProgram + "Lumora"});
  EXPECT_EQ(lPatcher.LockList().Count(), 0);
  EXPECT_FALSE(lForm.isVisible());
}

TEST_F(FoTQ55PatcherTest, TheProgramRunLastsUntilTheMainProgramIsStarted) {
  // As Menderby's main runs it: the window over the program run.
  TFoTQ55Patcher lForm;
  QStringList lStarted;
  int lTicks = 0;
  QTimer lUser;
  // RunTQ55Patcher does not return before the window is closed, so a timer has to play the user
  // from inside its event loop. It polls every 10 ms and gives up after more than 1000 vain ticks,
  // about ten seconds.
  QObject::connect(&lUser, &QTimer::timeout, [&] {
    if (lForm.isVisible() && lForm.btStart->isEnabled()) {
      // Stopped before the click, so no further tick can press the button again.
      lUser.stop();
      QTest::mouseClick(lForm.btStart, Qt::LeftButton);
    } else if (++lTicks > 1000) {
      lUser.stop();
      ADD_FAILURE() << "the start button was not offered";
      // Comes before close(), because the window refuses to close while it believes an
      // installation is running.
      lForm.InstallationEnded();
      lForm.close();
    }
  });
  lUser.start(10);
  const int lResult = RunTQ55Patcher(lForm, Arguments(), [&](TTQ55Patcher& pPatcher) {
    SetUpPatcher(pPatcher);
    pPatcher.SetProgramStarter([&](const QString& pProgram) {
      lStarted << pProgram;
      return true;
    });
  });
  EXPECT_EQ(lResult, 0);
  EXPECT_EQ(lStarted, QStringList{vProgram + "Lumora"});
  EXPECT_FALSE(lForm.isVisible());
}

TEST_F(FoTQ55PatcherTest, TheEndOfTheInstallationAsksForAttentionUntilTheWindowIsInFront) {
  TFoTQ55Patcher lForm;
  QWidget lOther;
  lForm.show();
  lOther.show();
  QApplication::setActiveWindow(&lOther);
  // Another window is active at this point; otherwise the flashing would have no reason to start.
  lForm.FlashUntilActive();
  EXPECT_TRUE(lForm.Flashing());
  QApplication::setActiveWindow(&lForm);
  // Activation is noticed with a delay, so the test runs the event loop for up to three seconds
  // instead of checking at once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !lForm.Flashing(); }, 3000));
}

}  // namespace
