/*
 * Tests a blocking file copy that works in blocks, reports through callbacks and leaves no partial
 * target behind. The fixture's callbacks count starts, finishes and errors and record the progress
 * pairs, so a test can tell a copy refused beforehand (no start) from one that broke off midway
 * (start, error and finish). The block size is set to 1 KiB, so small files already take several
 * blocks.
 */
#include "foundation/files/SyncFileOperation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Bytes repeat every 256 positions through i * 7 alone; the i / 251 term shifts them. Offset 0
// gives 0 but offset 1024 gives 7168 + 4, which is 4 as a byte, so a repeated or swapped 1 KiB
// block is noticed.
QByteArray Pattern(qint64 size) {
  QByteArray data(size, '\0');
  for (qint64 i = 0; i < size; ++i) data[i] = char(i * 7 + i / 251);
  return data;
}

class SyncFileOperationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    op.SetOnStart([this](TSyncFileOperation*) { ++starts; });
    op.SetOnFinish([this](TSyncFileOperation*) { ++finishes; });
    op.SetOnError([this](TSyncFileOperation*, const QString&) { ++errors; });
    op.SetOnProgress([this](TSyncFileOperation*, double val, double max) { progress.push_back({val, max}); });
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

  QTemporaryDir dir;
  TSyncFileOperation op{1};  // 1 KiB blocks
  int starts = 0, finishes = 0, errors = 0;
  std::vector<std::pair<double, double>> progress;
};

TEST_F(SyncFileOperationTest, CopiesBlockByBlockWithProgress) {
  for (qint64 size : {0, 1, 1023, 1024, 3 * 1024 + 7}) {
    SCOPED_TRACE(size);
    starts = finishes = 0;
    progress.clear();
    const QByteArray data = Pattern(size);
    ASSERT_TRUE(writeFile(Path(QStringLiteral("src.bin")), data));
    // Overwriting is off in the call below, so a target left from the previous size would make it
    // fail.
    QFile::remove(Path(QStringLiteral("dst.bin")));

    ASSERT_TRUE(op.CopyFile(Path(QStringLiteral("src.bin")), Path(QStringLiteral("dst.bin")), false));
    EXPECT_EQ(readFile(Path(QStringLiteral("dst.bin"))), data);
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("dst.bin"))));
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(finishes, 1);
    // One report per started block: size 0 gives 1023 / 1024 = 0 reports, and 3079 gives 4102 /
    // 1024 = 4, with the values 1024, 2048, 3072 and 3079.
    ASSERT_EQ(progress.size(), size_t((size + 1023) / 1024));
    for (size_t i = 0; i < progress.size(); ++i) {
      EXPECT_EQ(progress[i].second, double(size));
      EXPECT_EQ(progress[i].first, double(std::min<qint64>(qint64(i + 1) * 1024, size)));
    }
  }
  // Files also lists hidden names, so a leftover temporary file would appear here.
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("dst.bin"), QStringLiteral("src.bin")}));
  EXPECT_EQ(TSyncFileOperation().BlockSizeKB(), 8192u);
}

TEST_F(SyncFileOperationTest, ExistingTargetIsKeptUnlessToBeOverwritten) {
  ASSERT_TRUE(writeFile(Path(QStringLiteral("src.bin")), "new content"));
  ASSERT_TRUE(writeFile(Path(QStringLiteral("dst.bin")), "old"));

  EXPECT_FALSE(op.CopyFile(Path(QStringLiteral("src.bin")), Path(QStringLiteral("dst.bin")), false));
  EXPECT_EQ(readFile(Path(QStringLiteral("dst.bin"))), "old");
  // The refusal comes before the start callback.
  EXPECT_EQ(starts, 0);

  // A missing source does not cost the existing target either.
  EXPECT_FALSE(op.CopyFile(Path(QStringLiteral("missing.bin")), Path(QStringLiteral("dst.bin")), true));
  EXPECT_EQ(readFile(Path(QStringLiteral("dst.bin"))), "old");

  ASSERT_TRUE(op.CopyFile(Path(QStringLiteral("src.bin")), Path(QStringLiteral("dst.bin")), true));
  EXPECT_EQ(readFile(Path(QStringLiteral("dst.bin"))), "new content");
}

// The source shrinks while it is copied: the copy fails and leaves nothing.
TEST_F(SyncFileOperationTest, FailedCopyLeavesNoTarget) {
  ASSERT_TRUE(writeFile(Path(QStringLiteral("src.bin")), Pattern(4096)));
  // Replaces the recording callback of SetUp. After the first 1024 bytes the source is cut to
  // 1500, so 476 bytes remain where 3072 were due.
  op.SetOnProgress(
      [this](TSyncFileOperation*, double, double) { QFile::resize(Path(QStringLiteral("src.bin")), 1500); });
  EXPECT_FALSE(op.CopyFile(Path(QStringLiteral("src.bin")), Path(QStringLiteral("dst.bin")), false));
  EXPECT_EQ(Files(), QStringList{QStringLiteral("src.bin")});  // no target, no temporary file
  EXPECT_EQ(starts, 1);
  // Finish is reported for a failed copy too, in addition to the error.
  EXPECT_EQ(finishes, 1);
  EXPECT_EQ(errors, 1);

  EXPECT_FALSE(
      op.CopyFile(Path(QStringLiteral("src.bin")), Path(QStringLiteral("no/such/folder/dst.bin")), false));
}

// Sizes beyond 32 bits are compared whole against the free space.
TEST_F(SyncFileOperationTest, NotEnoughFreeSpaceCopiesNothing) {
  // 5 GiB needs more than 32 bits; cut to 32 bits it would pass for 1 GiB.
  const qint64 big = qint64(5) << 30;  // sparse: takes no room
  QFile src(Path(QStringLiteral("big.bin")));
  ASSERT_TRUE(src.open(QIODevice::WriteOnly));
  ASSERT_TRUE(src.resize(big));
  src.close();
  // The second value equals the file size and is refused as well: the free space must be greater
  // than the size.
  for (qint64 free : {qint64(1) << 30, big}) {
    op.SetFreeSpaceFunc([free](const QString&) { return free; });
    EXPECT_FALSE(op.CopyFile(Path(QStringLiteral("big.bin")), Path(QStringLiteral("dst.bin")), false));
  }
  EXPECT_EQ(starts, 0);
  EXPECT_EQ(Files(), QStringList{QStringLiteral("big.bin")});
}

}  // namespace
