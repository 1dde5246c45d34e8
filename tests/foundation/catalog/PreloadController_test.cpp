/*
 * Checks the life cycle of a preload run with threads that the test can hold and release. The
 * controller creates a thread through CreatePreloadThread, starts it and is active until the
 * thread's end has been handled on the controller's own thread. Test and worker share a tRunState,
 * whose flags show how far the worker has come. WaitWithoutEvents watches those flags while the
 * end notice stays queued, and ProcessEventsUntil lets it through.
 */
#include "foundation/catalog/PreloadController.h"

#include <atomic>
#include <mutex>

#include "DBTestSupport.h"
#include "PreloadTestSupport.h"
#include "foundation/db/DBBackend.h"

namespace {

// What the test threads report.
struct tRunState {
  // Atomic, because the worker and the test thread use these flags at the same time.
  std::atomic<int> vCreated{0};
  std::atomic<bool> vStarted{false};
  std::atomic<bool> vRelease{false};
  std::atomic<bool> vSawTerminate{false};
  std::atomic<bool> vEnded{false};
  // Guards vLanguage, as a QString cannot be read and written from two threads at once.
  std::mutex vLock;
  QString vLanguage;
};

// Works until it is released or asked to end.
class TBlockingThread : public TPreloadThread {
 public:
  // The state is not owned and must outlive the thread. The fixture holds it, and the controllers
  // in the tests are destroyed before the fixture.
  explicit TBlockingThread(tRunState* pState) : vState(pState) {}

 protected:
  void PreloadTables() override {
    {
      std::lock_guard<std::mutex> lLock(vState->vLock);
      // Stored before vStarted is set, so a test that has seen the flag finds the language in
      // place.
      vState->vLanguage = DataLanguage();
    }
    vState->vStarted = true;
    while (!vState->vRelease && !Terminated()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Tells the two ways out of the loop apart: false after a release, true when the thread was
    // asked to end.
    vState->vSawTerminate = Terminated();
    vState->vEnded = true;
  }

 private:
  tRunState* vState;
};

class TTestPreloadController : public TPreloadController {
 public:
  TTestPreloadController(tDBBackend* pBackend, tRunState* pState)
      : TPreloadController(pBackend), vState(pState) {}

 protected:
  std::unique_ptr<TPreloadThread> CreatePreloadThread() override {
    ++vState->vCreated;
    // Cleared before the new thread runs, so that flags of an earlier run are not taken for its
    // own. vRelease is kept: once it is set, later runs end at once.
    vState->vStarted = false;
    vState->vEnded = false;
    return std::make_unique<TBlockingThread>(vState);
  }

 private:
  tRunState* vState;
};

// The backend is never initialised; the blocking threads do not touch it, the controller only
// needs to have one.
class PreloadControllerTest : public ::testing::Test {
 protected:
  tDBBackend vBackend;
  tRunState vState;
};

}  // namespace

TEST_F(PreloadControllerTest, OneRunAtATimeAndTheSearchWaitsForItsEnd) {
  TLogCapture lLog;
  TTestPreloadController lController(&vBackend, &vState);
  int lStarts = 0;
  int lFinishes = 0;
  lController.SetOnPreloadStart([&](TPreloadController* pSender) {
    EXPECT_EQ(pSender, &lController);
    EXPECT_TRUE(pSender->PreloadActive());
    ++lStarts;
  });
  lController.SetOnPreloadFinished([&](TPreloadController* pSender) {
    EXPECT_FALSE(pSender->PreloadActive());
    ++lFinishes;
  });
  EXPECT_FALSE(lController.PreloadActive());

  lController.DoPreload();
  EXPECT_TRUE(lController.PreloadActive());
  // A second call during a run is ignored: no new thread and no second start event.
  lController.DoPreload();
  EXPECT_EQ(vState.vCreated, 1);
  EXPECT_EQ(lStarts, 1);

  ASSERT_TRUE(WaitWithoutEvents([&] { return vState.vStarted.load(); }));
  vState.vRelease = true;
  // Waits without events on purpose, so the worker is finished while its end notice is still
  // unhandled.
  ASSERT_TRUE(WaitWithoutEvents([&] { return vState.vEnded.load(); }));
  // The thread is done, but its end is handled on this thread: still gated.
  EXPECT_TRUE(lController.PreloadActive());
  lController.DoPreload();
  EXPECT_EQ(vState.vCreated, 1);

  ASSERT_TRUE(ProcessEventsUntil([&] { return !lController.PreloadActive(); }));
  EXPECT_EQ(lFinishes, 1);
  EXPECT_EQ(lLog.Count(QStringLiteral("Search preload started")), 1);
  EXPECT_EQ(lLog.Count(QStringLiteral("Search preload finished")), 1);
  EXPECT_FALSE(vState.vSawTerminate);

  // After the end a new run starts.
  lController.DoPreload();
  // vRelease is still set from the first run, so this one ends without further help.
  EXPECT_EQ(vState.vCreated, 2);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !lController.PreloadActive(); }));
  EXPECT_EQ(lStarts, 2);
  EXPECT_EQ(lFinishes, 2);
}

TEST_F(PreloadControllerTest, TheDataLanguageComesFromTheCallbackOrIsGerman) {
  struct tCase {
    bool vWithCallback;
    QString vAnswer;
    QString vExpected;
  } const lCases[] = {{false, QString(), QStringLiteral("DE")},
                      {true, QStringLiteral("EN"), QStringLiteral("EN")}};
  // Set beforehand, so that each thread ends on its own straight away.
  vState.vRelease = true;
  for (const tCase& c : lCases) {
    SCOPED_TRACE(c.vExpected.toStdString());
    TTestPreloadController lController(&vBackend, &vState);
    if (c.vWithCallback) lController.SetOnGetCurrentLanguage([&] { return c.vAnswer; });
    lController.DoPreload();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !lController.PreloadActive(); }));
    std::lock_guard<std::mutex> lLock(vState.vLock);
    EXPECT_EQ(vState.vLanguage, c.vExpected);
  }
}

TEST_F(PreloadControllerTest, WithoutABackendNothingStarts) {
  TLogCapture lLog;
  TTestPreloadController lController(nullptr, &vState);
  bool lStarted = false;
  lController.SetOnPreloadStart([&](TPreloadController*) { lStarted = true; });
  lController.DoPreload();
  // The thread object is created before the missing backend stops the start, so this is 1 although
  // nothing runs.
  EXPECT_EQ(vState.vCreated, 1);
  EXPECT_FALSE(lController.PreloadActive());
  EXPECT_FALSE(lStarted);
  // Gives a queued start or end the chance to show up before the flags are checked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(vState.vStarted);
  EXPECT_EQ(lLog.Count(QStringLiteral("Search preload started")), 0);
}

TEST_F(PreloadControllerTest, DestroyingTheControllerEndsAndJoinsARunningThread) {
  int lFinishes = 0;
  auto lController = std::make_unique<TTestPreloadController>(&vBackend, &vState);
  lController->SetOnPreloadFinished([&](TPreloadController*) { ++lFinishes; });
  lController->DoPreload();
  // The worker must be in its loop first. As vRelease stays false, only the request to end can get
  // it out.
  ASSERT_TRUE(WaitWithoutEvents([&] { return vState.vStarted.load(); }));
  lController.reset();
  // Joined: the thread has finished before the destructor returned.
  EXPECT_TRUE(vState.vEnded);
  EXPECT_TRUE(vState.vSawTerminate);
  // Its queued end notice went with the controller.
  QCoreApplication::processEvents();
  EXPECT_EQ(lFinishes, 0);
}

TEST_F(PreloadControllerTest, TheBaseThreadDoesNoWork) {
  TLogCapture lLog;
  TPreloadController lController(&vBackend);
  lController.DoPreload();
  EXPECT_TRUE(lController.PreloadActive());
  ASSERT_TRUE(ProcessEventsUntil([&] { return !lController.PreloadActive(); }));
  EXPECT_EQ(lLog.Count(QStringLiteral("Search preload finished")), 1);
  // The plain controller goes through a full run with start and end, but without a single query.
  EXPECT_EQ(lLog.Count(QStringLiteral("Get dataset")), 0);
}
