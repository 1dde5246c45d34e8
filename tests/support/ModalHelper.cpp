#include "ModalHelper.h"

namespace {

// Created on the first watch of a test, deleted with the test's end; only
// the main thread, which runs the tests and their event loops, touches it.
QPointer<QObject> gWatchScope;

class TModalWatchEnd : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override { EndModalWatches(); }
};

}  // namespace

QObject* ModalWatchScope() {
  if (!gWatchScope) gWatchScope = new QObject();
  return gWatchScope;
}

void EndModalWatches() { delete gWatchScope.data(); }

void InstallModalWatchEnd() { ::testing::UnitTest::GetInstance()->listeners().Append(new TModalWatchEnd()); }
