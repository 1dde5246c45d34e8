/*
 * Checks a class that offers a temporary path in the target's folder and puts what was written
 * there in the target's place on request. Commit replaces an existing target, while CommitNew
 * refuses to. An object that ends without a commit takes its part with it, which the folder
 * listings confirm.
 */
#include "foundation/values/TempFileBeside.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::writeFile;

class TempFileBesideTest : public ::testing::Test {
 protected:
  QString Path(const QString& pName) const { return vDir.path() + QLatin1Char('/') + pName; }
  QStringList Files() const { return QDir(vDir.path()).entryList(QDir::Files); }
  QTemporaryDir vDir;
};

TEST_F(TempFileBesideTest, TheTargetChangesOnlyOnCommit) {
  ASSERT_TRUE(writeFile(Path("db.mdb"), "old"));
  {
    // The inner blocks end the object's life before the folder is listed, so the listing also
    // covers what the destructor cleans up.
    tTempFileBeside lFile(Path("db.mdb"));
    EXPECT_EQ(QFileInfo(lFile.Path()).absolutePath(), QFileInfo(Path("db.mdb")).absolutePath());
    EXPECT_NE(lFile.Path(), tTempFileBeside(Path("db.mdb")).Path());  // each writer has its own name
    ASSERT_TRUE(writeFile(lFile.Path(), "new"));
    EXPECT_EQ(readFile(Path("db.mdb")), "old");
    EXPECT_TRUE(lFile.Commit());
    EXPECT_FALSE(lFile.Commit());  // once
  }
  EXPECT_EQ(readFile(Path("db.mdb")), "new");
  EXPECT_EQ(Files(), QStringList{"db.mdb"});

  {  // not committed: the part goes, the target stays
    tTempFileBeside lFile(Path("db.mdb"));
    ASSERT_TRUE(writeFile(lFile.Path(), "half"));
  }
  EXPECT_EQ(readFile(Path("db.mdb")), "new");
  EXPECT_EQ(Files(), QStringList{"db.mdb"});

  {  // nothing written: no commit
    tTempFileBeside lFile(Path("other.mdb"));
    EXPECT_FALSE(lFile.Commit());
  }
  EXPECT_EQ(Files(), QStringList{"db.mdb"});
}

TEST_F(TempFileBesideTest, CommitNewNeverReplacesAFile) {
  // Both objects are made while the target is still missing, so the clash can show only at the
  // commit.
  tTempFileBeside lFirst(Path("new.mdb"));
  tTempFileBeside lSecond(Path("new.mdb"));
  ASSERT_TRUE(writeFile(lFirst.Path(), "first"));
  ASSERT_TRUE(writeFile(lSecond.Path(), "second"));
  EXPECT_TRUE(lFirst.CommitNew());
  EXPECT_FALSE(lSecond.CommitNew());  // appeared meanwhile
  EXPECT_EQ(readFile(Path("new.mdb")), "first");
  // Both objects are still alive here, so the refused CommitNew must itself have removed the
  // second part.
  EXPECT_EQ(Files(), QStringList{"new.mdb"});
}

}  // namespace
