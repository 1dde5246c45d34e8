// The task bar progress sends a state or values only when they change, sends
// "no progress" while inactive, and keeps values while the window has no
// native handle yet, sending the current ones with the next change.
#include "foundation/values/TaskbarProgressW7.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Writes each call down as text with the window handle first, such as "42 value 5/100". One
// comparison of the list then checks window, kind, numbers and order together.
class TRecordingTaskbar : public ITaskbarList3 {
 public:
  void SetProgressState(quintptr pWindow, TTaskbarProgressState pState) override {
    vCalls << QStringLiteral("%1 state %2").arg(pWindow).arg(int(pState));
  }
  void SetProgressValue(quintptr pWindow, qint64 pCompleted, qint64 pTotal) override {
    vCalls << QStringLiteral("%1 value %2/%3").arg(pWindow).arg(pCompleted).arg(pTotal);
  }
  QStringList vCalls;
};

class TaskbarProgressTest : public ::testing::Test {
 protected:
  // The sink is set through a free function and outlasts the test, so TearDown puts the previous
  // one back. Otherwise a pointer to the destroyed vSink would remain in use.
  void SetUp() override { vPrevious = SetTaskbarList(&vSink); }
  void TearDown() override { SetTaskbarList(vPrevious); }

  TRecordingTaskbar vSink;
  ITaskbarList3* vPrevious = nullptr;
  quintptr vHandle = 42;
  // The returned function reads vHandle when it is called, so a test can change the handle after
  // the progress object was built. 0 stands for a window without a native handle.
  TTaskbarWindowHandle Window() {
    return [this] { return vHandle; };
  }
};

TEST_F(TaskbarProgressTest, StartsInactiveAtZeroOfHundred) {
  tTaskbarProgressExtended p(Window());
  EXPECT_FALSE(p.Active());
  EXPECT_EQ(p.State(), TBPF_NOPROGRESS);
  EXPECT_EQ(p.Completed(), 0);
  EXPECT_EQ(p.Total(), 100);
  EXPECT_TRUE(vSink.vCalls.isEmpty());
}

TEST_F(TaskbarProgressTest, UnchangedValuesSendNothing) {
  tTaskbarProgressExtended p(Window());
  // These four calls repeat the starting values, so none of them may reach the sink.
  p.SetCompleted(0);
  p.SetTotal(100);
  p.SetState(TBPF_NOPROGRESS);
  p.SetActive(false);
  EXPECT_TRUE(vSink.vCalls.isEmpty());
  p.SetCompleted(5);
  p.SetCompleted(5);
  EXPECT_EQ(vSink.vCalls, QStringList{"42 value 5/100"});
}

TEST_F(TaskbarProgressTest, StateWhileInactiveGoesOutAsNoProgressUntilActive) {
  tTaskbarProgressExtended p(Window());
  // State() gives back what was set, while the sink gets 0 for no progress. SetActive(true) then
  // sends the stored error state as 4.
  p.SetState(TBPF_ERROR);
  EXPECT_EQ(p.State(), TBPF_ERROR);
  p.SetActive(true);
  EXPECT_EQ(vSink.vCalls, (QStringList{"42 state 0", "42 state 4"}));
}

TEST_F(TaskbarProgressTest, WithoutNativeWindowValuesAreStoredAndTheNextChangeSendsThem) {
  vHandle = 0;
  tTaskbarProgressExtended p(Window());
  p.SetActive(true);
  p.SetState(TBPF_NORMAL);
  p.SetTotal(300);
  p.SetCompleted(10);
  EXPECT_TRUE(vSink.vCalls.isEmpty());
  EXPECT_EQ(p.Total(), 300);
  vHandle = 7;
  // The value call carries the total of 300 that was stored while the handle was 0. The state is
  // not sent along with it: "7 state 8" comes from the SetState call after it.
  p.SetCompleted(11);
  p.SetState(TBPF_PAUSED);
  EXPECT_EQ(vSink.vCalls, (QStringList{"7 value 11/300", "7 state 8"}));
}

TEST_F(TaskbarProgressTest, WithoutSinkOrWindowNothingIsSent) {
  SetTaskbarList(nullptr);
  tTaskbarProgressExtended lNoSink(Window());
  lNoSink.SetActive(true);
  lNoSink.SetCompleted(3);
  // The recorder is back in place before the second object is used, so its silence is due to the
  // missing window function and not to a missing sink.
  SetTaskbarList(&vSink);
  tTaskbarProgressExtended lNoWindow(nullptr);
  lNoWindow.SetActive(true);
  lNoWindow.SetState(TBPF_NORMAL);
  EXPECT_TRUE(vSink.vCalls.isEmpty());
  EXPECT_TRUE(lNoSink.Active());
  EXPECT_EQ(lNoWindow.State(), TBPF_NORMAL);
}

TEST_F(TaskbarProgressTest, ProgramSinkTakesCallsSilently) {
  // The recorder is swapped out here, so its empty list shows that the calls went to the other
  // sink.
  SetTaskbarList(SilentTaskbarList());
  tTaskbarProgressExtended p(Window());
  p.SetActive(true);
  p.SetCompleted(1);
  EXPECT_TRUE(p.Active());
  EXPECT_TRUE(vSink.vCalls.isEmpty());
}

}  // namespace
