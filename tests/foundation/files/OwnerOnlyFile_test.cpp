/*
 * Checks that a file written through TOwnerOnlyFile has mode 0600 from its creation to its final
 * name, and that an abandoned or failed write leaves the target as it was. The tests follow the
 * order of calls the class expects: Open creates an empty temporary file beside the target, Write
 * appends to it, and Commit puts it in the target's place. WriteOwnerOnlyFile is tested as the
 * one-call form, which reports through an error string. Each test works in its own temporary
 * folder, whose listing is compared at the end.
 */
#include "foundation/files/OwnerOnlyFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"

using testsupport::fileMode;
using testsupport::readFile;
using testsupport::ScopedUmask;

namespace {

class OwnerOnlyFileTest : public ::testing::Test {
 protected:
  QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  QStringList Entries() const { return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

  QTemporaryDir dir;
};

TEST_F(OwnerOnlyFileTest, NeverReadableByOthersEvenWithAPermissiveUmask) {
  // A mask of 0 would leave an ordinary new file at 0666, while 0277 cuts a requested 0600 down to
  // 0400. The expected 0600 therefore cannot come from the umask in either case.
  for (const mode_t mask : {mode_t(0), mode_t(022), mode_t(0277)}) {
    SCOPED_TRACE(mask);
    const ScopedUmask umask(mask);
    const QString target = Path("Deployment.ini");
    TOwnerOnlyFile file(target);
    ASSERT_TRUE(file.Open()) << file.ErrorString().toStdString();
    // The temporary file is owner-only before its first byte.
    ASSERT_FALSE(file.TemporaryFileName().isEmpty());
    EXPECT_EQ(QFileInfo(file.TemporaryFileName()).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_EQ(fileMode(file.TemporaryFileName()), 0600);
    EXPECT_EQ(QFile(file.TemporaryFileName()).size(), 0);
    ASSERT_TRUE(file.Write("[Database]\r\n"));
    ASSERT_TRUE(file.Write("Password=x\r\n"));
    EXPECT_EQ(fileMode(file.TemporaryFileName()), 0600);
    // Commit clears the name, so it is copied first; otherwise the check that the temporary file
    // is gone would have no path to look at.
    const QString temporary = file.TemporaryFileName();
    ASSERT_TRUE(file.Commit()) << file.ErrorString().toStdString();
    EXPECT_TRUE(file.TemporaryFileName().isEmpty());
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_EQ(fileMode(target), 0600);
    EXPECT_EQ(readFile(target), "[Database]\r\nPassword=x\r\n");
    EXPECT_EQ(Entries(), QStringList{"Deployment.ini"});
    // The next mask starts again without a target.
    ASSERT_TRUE(QFile::remove(target));
  }
}

TEST_F(OwnerOnlyFileTest, ReplacesAReadableFileWhole) {
  const ScopedUmask umask(0);
  const QString target = Path("Deployment.ini");
  // Longer than the new content, so a tail left by overwriting in place would show in the
  // comparison below.
  ASSERT_TRUE(testsupport::writeFile(target, "old and longer than the new bytes"));
  ASSERT_TRUE(QFile::setPermissions(
      target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
  QString error;
  ASSERT_TRUE(WriteOwnerOnlyFile(target, "new", &error)) << error.toStdString();
  EXPECT_EQ(readFile(target), "new");
  EXPECT_EQ(fileMode(target), 0600);
  EXPECT_EQ(Entries(), QStringList{"Deployment.ini"});
}

TEST_F(OwnerOnlyFileTest, FailuresLeaveNothingBehind) {
  QString error;
  // No folder to create the file in.
  EXPECT_FALSE(WriteOwnerOnlyFile(Path("missing/Deployment.ini"), "x", &error));
  EXPECT_TRUE(error.contains("missing/Deployment.ini")) << error.toStdString();
  // A folder of that name is not replaced.
  ASSERT_TRUE(QDir().mkpath(Path("Settings/sub")));
  // Cleared so that the text checked next can only come from the second call.
  error.clear();
  EXPECT_FALSE(WriteOwnerOnlyFile(Path("Settings"), "x", &error));
  EXPECT_TRUE(error.startsWith("Cannot replace ")) << error.toStdString();
  EXPECT_TRUE(QFileInfo(Path("Settings/sub")).isDir());
  EXPECT_EQ(Entries(), QStringList{"Settings"});
  // Writing before opening is refused.
  TOwnerOnlyFile unopened(Path("x.ini"));
  EXPECT_FALSE(unopened.Write("x"));
  EXPECT_FALSE(unopened.Commit());
  EXPECT_FALSE(QFile::exists(Path("x.ini")));
}

TEST_F(OwnerOnlyFileTest, AnUncommittedFileLeavesTheTargetAlone) {
  const QString target = Path("Deployment.ini");
  ASSERT_TRUE(testsupport::writeFile(target, "kept"));
  QString temporary;
  {
    // The block ends without Commit, which leaves it to the destructor to discard the temporary
    // file.
    TOwnerOnlyFile file(target);
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("half"));
    temporary = file.TemporaryFileName();
    EXPECT_TRUE(QFile::exists(temporary));
  }
  EXPECT_FALSE(QFile::exists(temporary));
  EXPECT_EQ(readFile(target), "kept");
  EXPECT_EQ(Entries(), QStringList{"Deployment.ini"});
}

}  // namespace
