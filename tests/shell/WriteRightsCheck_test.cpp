// The write-rights check: which folders are tested in which order, what a
// missing folder and an unwritable one log, and the list of failures.
#include "shell/WriteRightsCheck.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <cerrno>

#include "LogCapture.h"
#include "UpdateTestSupport.h"

namespace {

TEST(WriteRightsCheck, MissingFoldersAreLoggedAndUnwritableOnesListed) {
  QTemporaryDir lDir;
  const QString lOK = lDir.path() + "/ok/", lLocked = lDir.path() + "/locked/",
                lMissing = lDir.path() + "/gone/";
  ASSERT_TRUE(QDir().mkpath(lOK));
  ASSERT_TRUE(QDir().mkpath(lLocked));
  QStringList lTested;
  // Stands in for the real write test and records every folder it is asked about. errno is set
  // directly before the false return because the FAIL line expected below carries the system's
  // text for that code.
  TWriteRightsCheck lCheck([&](const QString& pFolder) {
    lTested << pFolder;
    if (pFolder != lLocked) return true;
    errno = EACCES;
    return false;
  });
  TLogCapture lLog;
  EXPECT_FALSE(lCheck.Run({lOK, lMissing, lLocked}));
  // The missing folder never reaches the write test, and it does not count as a failure below
  // either: it is only logged.
  EXPECT_EQ(lTested, (QStringList{lOK, lLocked}));
  // Each failed folder is listed with its own line end, so one failure already ends in "\r\n".
  EXPECT_EQ(lCheck.Failures(), lLocked + "\r\n");
  EXPECT_EQ(lLog.Lines(), (QStringList{"Check rights: " + lOK, "OK", "Check rights: " + lMissing,
                                       "Path not found: " + lMissing, "Check rights: " + lLocked,
                                       "FAIL: " + QString::fromLocal8Bit(strerror(EACCES))}));
  // Nothing unwritable: true, no failures left from before.
  EXPECT_TRUE(lCheck.Run({lOK, lMissing}));
  // The same object runs a second time, so Run has to empty the list of the locked folder first.
  EXPECT_TRUE(lCheck.Failures().isEmpty());
}

TEST(WriteRightsCheck, TheDefaultTestCreatesAFile) {
  QTemporaryDir lDir;
  // Without a function passed in, the check uses its own test on a real, writable folder.
  EXPECT_TRUE(TWriteRightsCheck().Run({lDir.path() + "/"}));
}

class WriteRightsFoldersTest : public updatetest::TUpdateTree {};

TEST_F(WriteRightsFoldersTest, TheInstallationsFoldersInTheirOrder) {
  const QStringList lFolders = TWriteRightsCheck::Folders(*vPaths);
  ASSERT_EQ(lFolders.size(), 6);  // a local start: no database folder
  EXPECT_EQ(lFolders[0], vPaths->AllUsersPath());
  EXPECT_EQ(lFolders[1], vPaths->ShoppingCartsBasePath());
  EXPECT_EQ(lFolders[2], vPaths->AllUsersPath() + "Settings/");
  // mid(3) takes entries 3 to 5, the rest of the six, so order and completeness are checked
  // together.
  EXPECT_EQ(lFolders.mid(3),
            (QStringList{vPaths->LocalAllUsersCachePath(), vPaths->LocalAllUsersCachePathDB(),
                         vPaths->LocalAllUsersCachePathMM()}));
}

}  // namespace
