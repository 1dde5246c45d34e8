/*
 * Starts real child processes and compares the process snapshot and the process group with what
 * the system reports. The snapshot maps process ids to entries linked to their children.
 */
#include "articles/ProcessTree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "ConfiguratorTestSupport.h"

using namespace configuratortest;

TEST(ProcessTreeTest, TheSnapshotLinksChildrenToTheirParents) {
  QProcess child;
  child.start(QStringLiteral(CONFIGURATOR_STANDIN), {"--sleep"});
  // The child must run before the snapshot is taken, or it would be missing from it.
  ASSERT_TRUE(child.waitForStarted());

  const tProcessTree tree = GetProcessTree();
  const auto self = tree.find(getpid());
  ASSERT_NE(self, tree.end());
  EXPECT_EQ(self->second->ppid, getppid());
  // Image names have symbolic links resolved, so the expected path needs the same.
  EXPECT_EQ(self->second->imagename, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
  bool found = false;
  for (const tProcessInfo* c : self->second->children)
    if (c->pid == child.processId()) {
      found = true;
      EXPECT_EQ(c->imagename, QFileInfo(QStringLiteral(CONFIGURATOR_STANDIN)).canonicalFilePath());
    }
  EXPECT_TRUE(found);
  EXPECT_TRUE(ProcessHasChildren(tree, getpid()));
  EXPECT_FALSE(ProcessHasChildren(tree, child.processId()));
  EXPECT_FALSE(ProcessHasChildren(tree, -5));
  EXPECT_EQ(ProcessImageName(-5), "");

  child.kill();
  child.waitForFinished();
}

TEST(ProcessTreeTest, AGroupStartsOnceAndStopsOnce) {
  TProcessGroup group;
  // A failed start leaves the group unused, so the next Start may succeed.
  EXPECT_FALSE(group.Start(QStringLiteral("/nonexistent/program"), {}));
  EXPECT_FALSE(group.Started());
  ASSERT_TRUE(group.Start(QStringLiteral(CONFIGURATOR_STANDIN), {"--sleep"}));
  // Kept for the check after Stop.
  const qint64 pid = group.ProcessID();
  EXPECT_TRUE(ProcessAlive(pid));
  EXPECT_EQ(getpgid(pid_t(pid)), pid) << "a group of its own";
  EXPECT_FALSE(group.Start(QStringLiteral(CONFIGURATOR_STANDIN), {"--sleep"}));
  group.Stop();
  EXPECT_FALSE(group.Started());
  EXPECT_FALSE(ProcessAlive(pid));
  // A second Stop finds nothing running and must simply return.
  group.Stop();
}
