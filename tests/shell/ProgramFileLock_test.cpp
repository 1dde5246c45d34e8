// The shared lock each program of ours holds on its own file, against the
// exclusive lock the patcher takes for an installation.
#include "shell/ProgramFileLock.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "shell/FileLock.h"

namespace {

class ProgramFileLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testsupport::writeFile(vFile, "#!/bin/sh\nsleep 5\n")); }
  QTemporaryDir vDir;
  QString vFile = vDir.path() + QStringLiteral("/Lumora");
};

TEST_F(ProgramFileLockTest, RunningProgramsShareTheirFileAndKeepThePatcherOut) {
  TProgramFileLock lFirst, lSecond;
  ASSERT_TRUE(lFirst.Acquire(vFile));
  ASSERT_TRUE(lSecond.Acquire(vFile));
  TFileLock lPatcher(vFile);
  lPatcher.SetWaitFunction([](int) {});
  EXPECT_FALSE(lPatcher.Lock(0));
  EXPECT_TRUE(lPatcher.HasForeignLock());
  lFirst.Release();
  EXPECT_FALSE(lPatcher.Lock(0));
  lSecond.Release();
  EXPECT_TRUE(lPatcher.Lock(0));
  // While the patcher holds the file, no program starts.
  TProgramFileLock lLate;
  EXPECT_FALSE(lLate.Acquire(vFile));
  EXPECT_FALSE(lLate.Held());
  lPatcher.Unlock();
  EXPECT_TRUE(lLate.Acquire(vFile));
}

TEST_F(ProgramFileLockTest, AProgramStartedByOneOfOursDoesNotInheritItsLock) {
  TProgramFileLock lLock;
  ASSERT_TRUE(lLock.Acquire(vFile));
  // A child outlives the lock holder's release only if it inherited the descriptor.
  QProcess lChild;
  lChild.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30")});
  ASSERT_TRUE(lChild.waitForStarted());
  lLock.Release();
  TFileLock lPatcher(vFile);
  EXPECT_TRUE(lPatcher.Lock(0));
  lChild.kill();
  lChild.waitForFinished();
}

TEST_F(ProgramFileLockTest, AMissingFileHoldsNothing) {
  TProgramFileLock lLock;
  EXPECT_TRUE(lLock.Acquire(vDir.path() + QStringLiteral("/Nowhere")));
  EXPECT_FALSE(lLock.Held());
}

}  // namespace
