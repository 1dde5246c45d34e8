/*
 * Checks what the program learns about its surroundings on Linux: the user, the operating system,
 * the version stored in a program file, administrator rights and the language. Fixed inputs are
 * written to temporary folders and read back through the functions' path arguments, while the
 * other expectations come from the running system. The version tests rely on this test binary
 * carrying a version marker itself.
 */
#include "foundation/values/WindowsInfo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "TestSupport.h"

namespace {

// Built at run time, so this test's own binary does not carry the fixtures.
QByteArray marker(const QByteArray& pVersion) { return QByteArray("LUMORA-FILE-") + "VERSION:" + pVersion; }

TEST(WindowsInfoTest, UserNameMatchesTheSystem) {
  QProcess id;
  id.start(QStringLiteral("id"), {QStringLiteral("-un")});
  ASSERT_TRUE(id.waitForFinished(10000));
  const QString expected = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
  // Without this check, two empty names would count as a match.
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(GetWindowsUserName(), expected);
}

// Both quote styles are removed and \" inside double quotes becomes a plain quote. The comment and
// the line without an equals sign are skipped and do not end the reading. The kernel fields are
// not in the file, so they come from the running system.
TEST(WindowsInfoTest, ReadsOSRelease) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("os-release"));
  ASSERT_TRUE(testsupport::writeFile(file,
                                     "# comment\n"
                                     "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                     "NAME='Debian GNU/Linux'\n"
                                     "VERSION_ID=\"12\"\n"
                                     "VERSION=\"12 \\\"bookworm\\\"\"\n"
                                     "ID=debian\n"
                                     "BROKEN LINE\n"));
  const TOSVersionInfo info = GetOSVersionInfo(file);
  EXPECT_EQ(info.vPrettyName, QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
  EXPECT_EQ(info.vName, QStringLiteral("Debian GNU/Linux"));
  EXPECT_EQ(info.vVersionId, QStringLiteral("12"));
  EXPECT_EQ(info.vVersion, QStringLiteral("12 \"bookworm\""));
  EXPECT_EQ(info.vId, QStringLiteral("debian"));
  EXPECT_EQ(info.vKernelName, QStringLiteral("Linux"));
  EXPECT_GT(info.vMajorVersion, 0);
  EXPECT_EQ(GetWindowsVersionName(info), info.vPrettyName);
}

// Each step fills more fields and shows which text wins: the distribution's name and version come
// before the kernel's, and the fixed text remains when nothing is known.
TEST(WindowsInfoTest, VersionNameFallsBack) {
  TOSVersionInfo info;
  EXPECT_EQ(GetWindowsVersionName(info), QStringLiteral("Unbekannte Windows-Version"));
  info.vKernelName = QStringLiteral("Linux");
  info.vKernelRelease = QStringLiteral("6.1.0");
  EXPECT_EQ(GetWindowsVersionName(info), QStringLiteral("Linux 6.1.0"));
  info.vName = QStringLiteral("Debian GNU/Linux");
  info.vVersion = QStringLiteral("12 (bookworm)");
  EXPECT_EQ(GetWindowsVersionName(info), QStringLiteral("Debian GNU/Linux 12 (bookworm)"));
  EXPECT_FALSE(GetWindowsVersionName().isEmpty());
}

TEST(WindowsInfoTest, FileVersions) {
  const QString version = GetProgramVersion();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
      << version.toStdString();
  // This test program carries the build's marker like every program of ours.
  EXPECT_EQ(GetFileVersionString(QCoreApplication::applicationFilePath()), version);

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  struct Case {
    QByteArray content;
    const char* version;
  } cases[] = {
      {QByteArray("\x7f"
                  "ELF") +
           marker("3.2.0.12") + '\0' + "tail",
       "3.2.0.12"},
      {marker("3.2") + '\0', "3.2.0.0"},
      {marker("") + '\0' + marker("1.5.0.7") + '\0', "1.5.0.7"},  // a bare prefix is skipped
      {marker("70000.1") + '\0', "0.0.0.0"},
      {marker("1.2.3.4.5") + '\0', "0.0.0.0"},
      {marker("1.2") + "x", "0.0.0.0"},
      {"plain text", "0.0.0.0"},
      {"", "0.0.0.0"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString file = dir.filePath(QStringLiteral("prog%1").arg(n++));
    ASSERT_TRUE(testsupport::writeFile(file, c.content));
    EXPECT_EQ(GetFileVersionString(file), QString::fromLatin1(c.version)) << c.content.toStdString();
  }
  // A missing file gives the same text as a file without a marker.
  EXPECT_EQ(GetFileVersionString(dir.filePath(QStringLiteral("missing"))), QStringLiteral("0.0.0.0"));
}

TEST(WindowsInfoTest, RootIsAdmin) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root";
  EXPECT_TRUE(IsUserAdmin());
}

TEST(WindowsInfoTest, SystemLanguageIsTheIsoCode) {
  // The test main runs under de_DE.UTF-8.
  EXPECT_EQ(GetSystemLanguageName(), QStringLiteral("DE"));
}

}  // namespace
