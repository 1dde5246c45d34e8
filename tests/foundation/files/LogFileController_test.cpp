/*
 * Tests how log files in one folder are named, pruned and exported to a ZIP archive. A name joins
 * the base name, date and time at fixed width, so name order equals time order, and pruning
 * depends on that to find the oldest. The export also packs the log that is being written, placing
 * one marker line in it before packing and one after. That log is static state in TLogInfo, so the
 * fixture resets it around every test.
 */
#include "foundation/files/LogFileController.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "TestSupport.h"
#include "ZipTestSupport.h"
#include "foundation/log/LogInfo.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

QDateTime At(int y, int mo, int d, int h, int mi, int s) {
  return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

using testsupport::ReadZipEntries;

class LogFileControllerTest : public ::testing::Test {
 protected:
  void SetUp() override { TLogInfo::Reset(); }
  void TearDown() override {
    TLogInfo::Reset();
    // Delivers events still pending after the reset, so they do not run during the next test.
    QCoreApplication::processEvents();
  }

  QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
  // A failed assertion in here only leaves Touch; the calling test is marked as failed but carries
  // on.
  void Touch(const QString& name) { ASSERT_TRUE(writeFile(dir.filePath(name), name.toUtf8())); }

  QTemporaryDir dir;
};

TEST_F(LogFileControllerTest, NewNameCarriesDateAndZeroPaddedTime) {
  TLogFileController c(dir.path());
  EXPECT_EQ(c.GetNewLogfileName(QStringLiteral("TQ55"), At(2026, 12, 15, 14, 3, 22)),
            dir.filePath(QStringLiteral("TQ55_20261215_140322.LOG")));
  // Without the leading zero, 90322 would sort after 140322 although it is the earlier time.
  EXPECT_EQ(c.GetNewLogfileName(QStringLiteral("TQ55"), At(2026, 12, 15, 9, 3, 22)),
            dir.filePath(QStringLiteral("TQ55_20261215_090322.LOG")));
  EXPECT_EQ(TLogFileController::GetExportZIPProposedName(At(2026, 1, 5, 0, 0, 7)),
            QStringLiteral("Log_20260105_000007"));
}

// Names made at different hours must sort in time order, or a newer log
// would be deleted before an older one.
TEST_F(LogFileControllerTest, RemovesTheOldestByTimeAcrossHoursAndDays) {
  TLogFileController c(dir.path());
  // Listed from oldest to newest across two midnights, so keeping two must leave the last two.
  const QList<QDateTime> made = {At(2026, 12, 14, 23, 59, 59), At(2026, 12, 15, 9, 3, 22),
                                 At(2026, 12, 15, 14, 3, 22), At(2026, 12, 16, 0, 0, 1)};
  for (const QDateTime& t : made) ASSERT_TRUE(writeFile(c.GetNewLogfileName(QStringLiteral("TQ55"), t), "x"));

  EXPECT_TRUE(c.RemoveOldLogfiles(QStringLiteral("TQ55"), 2));
  EXPECT_EQ(Files(), (QStringList{QStringLiteral("TQ55_20261215_140322.LOG"),
                                  QStringLiteral("TQ55_20261216_000001.LOG")}));
}

TEST_F(LogFileControllerTest, RemoveOldLogfilesCountsOnlyItsBaseName) {
  struct Case {
    int existing;
    int max;
    int left;
  };
  for (const Case& k : {Case{5, 3, 3}, Case{3, 3, 3}, Case{2, 3, 2}, Case{4, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << k.existing << " files, keep " << k.max);
    QTemporaryDir d;
    // Gives each case an empty folder. The previous folder passes to d and is deleted at the end
    // of the round, while Files and Touch follow the new one through dir.
    dir.swap(d);
    for (int i = 0; i < k.existing; ++i) Touch(QStringLiteral("TQ55_2026010%1_120000.LOG").arg(i + 1));
    // TQ5 is a prefix of the base name, and the third name differs only in its extension. All
    // three are dated before the counted files, so they would be the first to go if they were
    // matched.
    const QStringList others = {QStringLiteral("Tidewell_20250101_000000.LOG"),
                                QStringLiteral("TQ5_20250101_000000.LOG"),
                                QStringLiteral("TQ55_20250101_000000.TXT")};
    for (const QString& o : others) Touch(o);

    EXPECT_TRUE(TLogFileController(dir.path()).RemoveOldLogfiles(QStringLiteral("TQ55"), k.max));
    const QStringList left = Files();
    for (const QString& o : others) EXPECT_TRUE(left.contains(o));
    // With 5 files and 3 left, the loop below runs over i = 2 to 4, the files of 3 to 5 January.
    EXPECT_EQ(left.size() - others.size(), k.left);
    // The newest are the ones kept.
    for (int i = k.existing - k.left; i < k.existing; ++i)
      EXPECT_TRUE(left.contains(QStringLiteral("TQ55_2026010%1_120000.LOG").arg(i + 1)));
  }
}

TEST_F(LogFileControllerTest, MatchingAndOrderIgnoreLetterCase) {
  // In a case-sensitive order the lower-case name sorts last, so this oldest file would pass for
  // the newest and be kept.
  Touch(QStringLiteral("tq55_20260101_100000.log"));
  Touch(QStringLiteral("TQ55_20260102_100000.LOG"));
  Touch(QStringLiteral("Tq55_20260103_100000.Log"));
  TLogFileController c(dir.path());
  EXPECT_TRUE(c.RemoveOldLogfiles(QStringLiteral("TQ55"), 1));
  EXPECT_EQ(Files(), QStringList{QStringLiteral("Tq55_20260103_100000.Log")});
  EXPECT_TRUE(c.ClearLogfiles(QStringLiteral("TQ55")));
  EXPECT_TRUE(Files().isEmpty());
}

TEST_F(LogFileControllerTest, ExportPacksEveryLogFileOfTheFolder) {
  ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("TQ55_20260101_100000.LOG")), "lumora\n"));
  ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("Tidewell_20260101_100000.LOG")), "tidewell\n"));
  ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("notes.txt")), "not a log"));
  QTemporaryDir out;
  const QString target = out.filePath(QStringLiteral("Log_export.ZIP"));
  // The target already exists and is no archive, so the export has to replace it instead of adding
  // to it.
  ASSERT_TRUE(writeFile(target, "an older export"));

  // The running log writes into the same folder and is packed as well.
  QStringList lines;
  TLogInfo::SetOnAddLog([&](const QString& l) { lines << l; });
  const QString running = dir.filePath(QStringLiteral("TQ55_20260102_100000.LOG"));
  TLogInfo::SetLogFile(running);
  TLogInfo::StartLog();
  TLogInfo::SetLogParam(true, false);
  TLogInfo::AddLog(QStringLiteral("before export"));

  ASSERT_TRUE(TLogFileController(dir.path()).ExportAllLogfilesToZIP(target));
  TLogInfo::AddLog(QStringLiteral("after export"));
  TLogInfo::StopLog();

  const auto entries = ReadZipEntries(target);
  // The two finished logs and the running one; notes.txt is left out.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries.at(QStringLiteral("TQ55_20260101_100000.LOG")), "lumora\n");
  EXPECT_EQ(entries.at(QStringLiteral("Tidewell_20260101_100000.LOG")), "tidewell\n");
  const QByteArray packed = entries.at(QStringLiteral("TQ55_20260102_100000.LOG"));
  EXPECT_TRUE(packed.contains("before export"));
  EXPECT_TRUE(packed.contains("EXPORT LOGFILES START"));
  // The closing marker is written after packing, so it appears only in the file on disk.
  EXPECT_FALSE(packed.contains("EXPORT LOGFILES DONE"));

  // The log goes on in the same file after the export.
  const QByteArray after = readFile(running);
  // What was packed is the exact beginning of the later file, which shows that logging appended to
  // it and did not start it anew.
  EXPECT_TRUE(after.startsWith(packed));
  EXPECT_TRUE(after.contains("EXPORT LOGFILES DONE"));
  EXPECT_TRUE(after.contains("after export"));
  // The callback sees the line before the export, the two markers and the line after it, so the
  // markers are at index 1 and 2.
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(": EXPORT LOGFILES START")));
  EXPECT_TRUE(lines[2].endsWith(QStringLiteral(": EXPORT LOGFILES DONE")));
}

TEST_F(LogFileControllerTest, ExportFailuresAndEmptyFolder) {
  QTemporaryDir out;
  TLogFileController c(dir.path());
  EXPECT_FALSE(c.ExportAllLogfilesToZIP(QString()));
  // A missing target folder is not created; the export fails.
  EXPECT_FALSE(c.ExportAllLogfilesToZIP(out.filePath(QStringLiteral("missing/x.ZIP"))));

  // No log files: still a valid, empty archive.
  const QString target = out.filePath(QStringLiteral("empty.ZIP"));
  ASSERT_TRUE(c.ExportAllLogfilesToZIP(target));
  int err = 0;
  // ZIP_CHECKCONS has libzip run extra consistency checks while opening, so a malformed archive
  // would give null here.
  zip_t* za = zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
  ASSERT_NE(za, nullptr);
  EXPECT_EQ(zip_get_num_entries(za, 0), 0);
  // Closes the archive without writing anything back.
  zip_discard(za);
}

}  // namespace
