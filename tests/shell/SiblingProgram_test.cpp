// Starting the update tool and the patcher: the update tool's arguments,
// the secret line on standard input, the start of a recording script, and
// the fresh copy of a program over a stale one.
#include "shell/SiblingProgram.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "shell/UpdaterCommandLine.h"

namespace {

// vStart is filled by position: language, release, proxy login, proxy password, debug flag, path
// of the update list. vName becomes part of the gtest name, so it must be unique and free of
// spaces.
struct TArgumentCase {
  const char* vName;
  TUpdaterStart vStart;
  QStringList vArguments;
  QByteArray vInput;
};

class UpdaterArgumentsTest : public ::testing::TestWithParam<TArgumentCase> {};

TEST_P(UpdaterArgumentsTest, OneArgumentPerSwitchAndThePasswordOnlyOnTheInput) {
  const TArgumentCase& c = GetParam();
  const QStringList lArguments = UpdaterArguments(c.vStart);
  EXPECT_EQ(lArguments, c.vArguments);
  EXPECT_EQ(UpdaterInput(c.vStart), c.vInput);
  // The guard is needed because every string contains the empty string; without it, rows that have
  // no password would fail.
  if (!c.vStart.vProxyPassword.isEmpty())
    for (const QString& lArgument : lArguments) EXPECT_FALSE(lArgument.contains(c.vStart.vProxyPassword));
}

// The input is the password in UTF-8 plus a newline, so "ä" becomes the bytes c3 a4. The literal
// is split before the "1" because a hex escape would otherwise take that digit as its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdaterArgumentsTest,
    ::testing::Values(
        TArgumentCase{"Plain", {"DE", "KV2501", "", "", false, ""}, {"/LAISO:DE", "/RELEASE:KV2501"}, ""},
        TArgumentCase{
            "Everything",
            {"EN", "KV2501", "proxy user", "Geheim ä1", true, "/upd/Updates V3.XML"},
            {"/LAISO:EN", "/RELEASE:KV2501", "/PL:proxy user", "/DEBUG", "/XML:/upd/Updates V3.XML"},
            QByteArray("Geheim \xc3\xa4"
                       "1\n")},
        // A login without a password is not passed on.
        TArgumentCase{"LoginWithoutPassword",
                      {"DE", "KV2501", "proxy user", "", false, "/l.xml"},
                      {"/LAISO:DE", "/RELEASE:KV2501", "/XML:/l.xml"},
                      ""}),
    [](const ::testing::TestParamInfo<TArgumentCase>& pInfo) { return std::string(pInfo.param.vName); });

class SiblingProgramTest : public ::testing::Test {
 protected:
  // The folder "bin dir" has a space, so starting the script also tries a path that needs care.
  // The script's cat runs until standard input closes, and the results are moved to their final
  // names only after that.
  void SetUp() override {
    ASSERT_TRUE(vDir.isValid());
    vRoot = vDir.path() + "/";
    vScript = vRoot + "bin dir/Recorder";
    // Records its arguments one a line, its working folder and its input.
    ASSERT_TRUE(testsupport::writeFile(vScript,
                                       "#!/bin/sh\n"
                                       "out=\"$RECORD_TO\"\n"
                                       "pwd > \"$out/cwd.tmp\"\n"
                                       "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out/args.tmp\"\n"
                                       "cat > \"$out/stdin.tmp\"\n"
                                       "mv \"$out/stdin.tmp\" \"$out/stdin\"; mv \"$out/args.tmp\" "
                                       "\"$out/args\"; mv \"$out/cwd.tmp\" \"$out/cwd\"\n"));
    ASSERT_TRUE(QFile::setPermissions(vScript, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // The child inherits the environment, so this has to be set before the start for the script to
    // find its output folder.
    qputenv("RECORD_TO", QFile::encodeName(vRoot));
  }
  void TearDown() override { qunsetenv("RECORD_TO"); }
  // Waits for the child and reads what it recorded.
  QByteArray Recorded(qint64 pPid, const char* pName) {
    int lStatus = 0;
    // Blocks until the script has exited, when its three files are complete. Call this before
    // reading "args" or "cwd" directly. It relies on the pid being a direct child; for another
    // process waitpid returns at once.
    waitpid(pid_t(pPid), &lStatus, 0);
    return testsupport::readFile(vRoot + pName);
  }
  QTemporaryDir vDir;
  QString vRoot;
  QString vScript;
};

TEST_F(SiblingProgramTest, StartsWithItsArgumentsFolderAndInput) {
  qint64 lPid = 0;
  const QString lWork = vRoot + "work dir";
  ASSERT_TRUE(QDir().mkpath(lWork));
  // The arguments probe a space, literal quotes and an empty string. The empty one must arrive as
  // an argument of its own, which gives the blank last line in "args".
  ASSERT_TRUE(StartSiblingProgram({vScript, {"/A:x y", "\"quoted\"", ""}, lWork, "secret\n"}, &lPid));
  EXPECT_EQ(Recorded(lPid, "stdin"), "secret\n");
  EXPECT_EQ(testsupport::readFile(vRoot + "args"), "/A:x y\n\"quoted\"\n\n");
  // The path is made canonical because the temporary folder may be reached through a symbolic
  // link, and trimmed drops the newline from pwd.
  EXPECT_EQ(testsupport::readFile(vRoot + "cwd").trimmed(),
            QFile::encodeName(QFileInfo(lWork).canonicalFilePath()));
}

TEST_F(SiblingProgramTest, WithoutInputTheChildReadsTheEndAtOnce) {
  qint64 lPid = 0;
  // If the child's input stayed open, cat would wait for it and Recorded would block.
  ASSERT_TRUE(StartSiblingProgram({vScript, {}, vRoot, {}}, &lPid));
  EXPECT_EQ(Recorded(lPid, "stdin"), "");
}

TEST_F(SiblingProgramTest, AProgramThatCannotRunIsNotStarted) {
  EXPECT_FALSE(StartSiblingProgram({vRoot + "missing", {}, vRoot, "secret\n"}));
  ASSERT_TRUE(testsupport::writeFile(vRoot + "plain", "not executable"));
  EXPECT_FALSE(StartSiblingProgram({vRoot + "plain", {}, vRoot, {}}));
}

TEST_F(SiblingProgramTest, AFreshCopyReplacesAStaleOneAndCanRun) {
  const QString lTarget = vRoot + "storage/Menderby";
  ASSERT_TRUE(testsupport::writeFile(lTarget, "#!/bin/sh\necho stale\n"));
  // The stale target is writable by others and not executable, so the mode checks below fail if
  // the copy takes over the old file's permissions.
  ASSERT_TRUE(QFile::setPermissions(lTarget, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther));
  ASSERT_TRUE(CopyProgramFresh(vScript, lTarget));
  EXPECT_EQ(testsupport::readFile(lTarget), testsupport::readFile(vScript));
  const QFile::Permissions lMode = QFile::permissions(lTarget);
  EXPECT_TRUE(lMode & QFile::ExeOwner);
  EXPECT_FALSE(lMode & QFile::WriteOther);
  // The target must be the single file in the folder, so no temporary copy may stay behind.
  EXPECT_EQ(QDir(vRoot + "storage").entryList(QDir::Files), QStringList{"Menderby"});
  // A missing source leaves the target as it is.
  EXPECT_FALSE(CopyProgramFresh(vRoot + "missing", lTarget));
  EXPECT_EQ(testsupport::readFile(lTarget), testsupport::readFile(vScript));
}

}  // namespace
