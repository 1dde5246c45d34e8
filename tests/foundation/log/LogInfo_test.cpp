/*
 * Tests the program-wide log TLogInfo, which passes time-stamped lines to a callback and, when
 * switched on, to a file. A line is taken only while the log is started and not paused; the file
 * follows the same states and is closed during a pause. Lines logged on the main thread reach the
 * callback directly, while those from other threads wait for the main event loop. The log is
 * static state shared by the tests, so the fixture resets it before and after each one.
 */
#include "foundation/log/LogInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <atomic>
#include <thread>
#include <vector>

#include "TestSupport.h"

using testsupport::readFile;
using testsupport::writeFile;

namespace {

class LogInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { TLogInfo::Reset(); }
  void TearDown() override {
    // Reset comes first, so the lines still queued are dropped when the events run instead of
    // reaching a callback that captured the finished test's variables.
    TLogInfo::Reset();
    QCoreApplication::processEvents();  // no queued line may outlive its test
  }

  // Starts the log on a file in the temporary folder.
  QString StartWithFile(const QString& name, bool useNew = false) {
    const QString path = dir.filePath(name);
    // StartLog opens no file as long as the use-log-file flag is off; SetLogParam then opens it,
    // so the name must be set before.
    TLogInfo::SetLogFile(path);
    TLogInfo::StartLog();
    TLogInfo::SetLogParam(true, useNew);
    return path;
  }

  // The newline after the last line would give an empty last part, which is skipped to make the
  // size equal the number of log lines.
  QStringList FileLines(const QString& path) {
    return QString::fromUtf8(readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QTemporaryDir dir;
  QStringList lines;
};

const QRegularExpression kLine(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: (.*)$"));

// The text is kept for a second; it must still be the clock's second,
// also after the clock has moved on.
TEST_F(LogInfoTest, TimeTextIsTheClocksSecond) {
  for (int i = 0; i < 2; ++i) {
    const QString lBefore = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    const QString lText = TLogInfo::TimeText();
    const QString lAfter = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // The clock may tick between the calls, so the second read before or after is accepted.
    EXPECT_TRUE(lText == lBefore || lText == lAfter) << lText.toStdString() << " " << lBefore.toStdString();
    // More than a second, so the text kept from the first pass is out of date in the second.
    if (i == 0) QThread::msleep(1100);
  }
}

TEST_F(LogInfoTest, DropsLinesUnlessStartedAndNotPaused) {
  int starts = 0, stops = 0;
  TLogInfo::SetOnAddLog([&](const QString& l) { lines << l; });
  TLogInfo::SetOnStartLog([&] { ++starts; });
  TLogInfo::SetOnStopLog([&] { ++stops; });

  // Active tells beforehand whether a line would be taken.
  EXPECT_FALSE(TLogInfo::Active());
  TLogInfo::AddLog(QStringLiteral("before start"));
  TLogInfo::StopLog();  // not started: no callback
  EXPECT_EQ(stops, 0);

  TLogInfo::StartLog();
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(TLogInfo::Active());
  TLogInfo::AddLog(QStringLiteral("one"));
  TLogInfo::PauseLog(true);
  // Pausing is a flag and not a counter, as the single resume below shows.
  TLogInfo::PauseLog(true);
  EXPECT_FALSE(TLogInfo::Active());
  TLogInfo::AddLog(QStringLiteral("paused"));
  TLogInfo::PauseLog(false);  // one resume ends a doubled pause
  EXPECT_TRUE(TLogInfo::Active());
  TLogInfo::AddLog(QStringLiteral("two"));
  TLogInfo::StopLog();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(TLogInfo::Active());
  TLogInfo::AddLog(QStringLiteral("after stop"));

  // A pause taken before the start holds through it.
  TLogInfo::PauseLog(true);
  TLogInfo::StartLog();
  EXPECT_FALSE(TLogInfo::Active());
  TLogInfo::AddLog(QStringLiteral("paused at start"));
  TLogInfo::Reset();
  EXPECT_FALSE(TLogInfo::Active());

  // No events were processed in this test, so both lines came through direct calls. The other four
  // were dropped: before the start, during the pause, after the stop and in the pause held through
  // the second start.
  ASSERT_EQ(lines.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const auto m = kLine.match(lines[i]);
    ASSERT_TRUE(m.hasMatch()) << lines[i].toStdString();
    EXPECT_EQ(m.captured(1), i == 0 ? QStringLiteral("one") : QStringLiteral("two"));
  }
}

TEST_F(LogInfoTest, WritesLinesToTheFileOnceSwitchedOn) {
  const QString path = dir.filePath(QStringLiteral("run.LOG"));
  TLogInfo::SetLogFile(path);
  TLogInfo::StartLog();  // no file yet: the use-log-file flag is off
  TLogInfo::AddLog(QStringLiteral("callback only"));
  EXPECT_FALSE(TLogInfo::IsFileOpen());

  // Switching the flag on opens the file at once in a log that is already running.
  TLogInfo::SetLogParam(true, false);
  ASSERT_TRUE(TLogInfo::IsFileOpen());
  EXPECT_EQ(TLogInfo::CurrentLogFileName(), path);
  TLogInfo::AddLog(QStringLiteral("in the file"));

  TLogInfo::SetLogParam(false, false);  // closes the file
  EXPECT_FALSE(TLogInfo::IsFileOpen());
  // The log itself is still active here; only the file is closed.
  TLogInfo::AddLog(QStringLiteral("not in the file"));

  const QStringList content = FileLines(path);
  ASSERT_EQ(content.size(), 1);
  EXPECT_EQ(kLine.match(content[0]).captured(1), QStringLiteral("in the file"));
}

TEST_F(LogInfoTest, ExistingFileIsReplacedOrKeptByTheNewFileFlag) {
  struct Case {
    bool useNew;
    const char* expectedName;
    bool oldKept;
  };
  // With the new-file flag the number 1 is put before the extension, so LOG_1.LOG becomes
  // LOG_11.LOG. Without it the existing file is written over.
  for (const Case& c : {Case{false, "LOG_1.LOG", false}, Case{true, "LOG_11.LOG", true}}) {
    SCOPED_TRACE(c.useNew);
    TLogInfo::Reset();
    const QString path = dir.filePath(QStringLiteral("LOG_1.LOG"));
    // Written again in each pass, since the first one replaces its content.
    ASSERT_TRUE(writeFile(path, "old content\n"));
    StartWithFile(QStringLiteral("LOG_1.LOG"), c.useNew);
    TLogInfo::AddLog(QStringLiteral("new"));
    TLogInfo::StopLog();

    const QString used = dir.filePath(QString::fromLatin1(c.expectedName));
    EXPECT_EQ(readFile(path) == "old content\n", c.oldKept);
    const QStringList content = FileLines(used);
    ASSERT_EQ(content.size(), 1);
    EXPECT_EQ(kLine.match(content[0]).captured(1), QStringLiteral("new"));
    QFile::remove(dir.filePath(QStringLiteral("LOG_11.LOG")));
  }
}

TEST_F(LogInfoTest, NumberedNamesSkipEveryTakenOne) {
  ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("A.LOG")), "x"));
  ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("A1.LOG")), "y"));
  StartWithFile(QStringLiteral("A.LOG"), true);
  // A.LOG and A1.LOG are taken, so the count goes on to 2.
  EXPECT_EQ(TLogInfo::CurrentLogFileName(), dir.filePath(QStringLiteral("A2.LOG")));
  EXPECT_EQ(readFile(dir.filePath(QStringLiteral("A1.LOG"))), "y");
}

TEST_F(LogInfoTest, PauseClosesTheFileAndResumeAppends) {
  const QString path = StartWithFile(QStringLiteral("p.LOG"));
  TLogInfo::AddLog(QStringLiteral("before"));
  TLogInfo::PauseLog(true);
  EXPECT_FALSE(TLogInfo::IsFileOpen());
  TLogInfo::AddLog(QStringLiteral("during"));
  TLogInfo::PauseLog(false);
  // Resuming opens the same file for appending. Opening it as at the start would replace it and
  // lose the line logged before the pause.
  EXPECT_TRUE(TLogInfo::IsFileOpen());
  TLogInfo::AddLog(QStringLiteral("after"));
  TLogInfo::StopLog();

  QStringList texts;
  for (const QString& l : FileLines(path)) texts << kLine.match(l).captured(1);
  EXPECT_EQ(texts, (QStringList{QStringLiteral("before"), QStringLiteral("after")}));
}

TEST_F(LogInfoTest, NameInAMissingFolderFallsBackToTheProgramFolder) {
  const QString fallback = QCoreApplication::applicationDirPath() + QStringLiteral("/LOG_") +
                           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".LOG");
  // Noted before logging, so that a log already in the program folder is not deleted at the end.
  const bool existed = QFile::exists(fallback);
  TLogInfo::SetLogFile(dir.filePath(QStringLiteral("missing/x.LOG")));
  TLogInfo::StartLog();
  // The new-file flag protects such a log: if the fallback name is taken, a numbered one is used.
  TLogInfo::SetLogParam(true, true);
  const QString used = TLogInfo::CurrentLogFileName();
  TLogInfo::StopLog();
  // Cutting off the four characters of .LOG lets a name with a number before the extension match
  // too.
  EXPECT_TRUE(used.startsWith(fallback.chopped(4))) << used.toStdString();
  EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("missing"))).exists());
  // Deletes the file unless it carries the fallback name and was there before the test.
  if (used != fallback || !existed) QFile::remove(used);
}

// Workers log at the same time; every line reaches the file whole, and the
// callback runs on the main thread once its events are processed.
TEST_F(LogInfoTest, LinesFromSeveralThreadsReachFileAndMainThreadCallback) {
  constexpr int kThreads = 6, kLinesEach = 200;
  // Atomic because a callback on the wrong thread would count from several threads at once. The
  // plain list beside it relies on the callback running on the main thread.
  std::atomic<int> offThread{0};
  QThread* const mainThread = QThread::currentThread();
  TLogInfo::SetOnAddLog([&](const QString& l) {
    if (QThread::currentThread() != mainThread) ++offThread;
    lines << l;
  });
  const QString path = StartWithFile(QStringLiteral("threads.LOG"));

  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([t] {
      for (int i = 0; i < kLinesEach; ++i) TLogInfo::AddLog(QStringLiteral("T%1 line %2").arg(t).arg(i));
    });
  }
  // After the joins each worker has logged its lines, so what is missing from the list now is
  // merely queued.
  for (auto& w : workers) w.join();
  EXPECT_TRUE(lines.isEmpty());  // queued: nothing before the events run

  // The ten-second limit turns a lost line into a failed count instead of an endless loop.
  QElapsedTimer timer;
  timer.start();
  while (lines.size() < kThreads * kLinesEach && timer.elapsed() < 10000) QCoreApplication::processEvents();
  TLogInfo::StopLog();

  EXPECT_EQ(offThread.load(), 0);
  EXPECT_EQ(lines.size(), kThreads * kLinesEach);
  const QStringList content = FileLines(path);
  ASSERT_EQ(content.size(), kThreads * kLinesEach);
  // One digit is enough for the six workers. Two lines run together would not match, because
  // nothing may follow the line number.
  const QRegularExpression whole(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d: T\\d line \\d+$"));
  for (const QString& l : content) ASSERT_TRUE(whole.match(l).hasMatch()) << l.toStdString();
  // Each worker's lines keep their order.
  for (int t = 0; t < kThreads; ++t) {
    // Workers may interleave in the file, so each one's lines are picked out by prefix and must
    // count 0, 1, 2 up to 199 without a gap or repeat.
    int next = 0;
    for (const QString& l : content) {
      const QString prefix = QStringLiteral("T%1 line ").arg(t);
      const qsizetype at = l.indexOf(prefix);
      if (at < 0) continue;
      EXPECT_EQ(l.mid(at + prefix.size()).toInt(), next++);
    }
    EXPECT_EQ(next, kLinesEach);
  }
}

TEST_F(LogInfoTest, QueuedLinesNeverReachAReplacedOrRemovedCallback) {
  // A worker's line waits for the event loop; by then the callback (and what
  // it captured) may be gone.
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "replaced");
    QStringList oldLines, newLines;
    TLogInfo::Reset();
    TLogInfo::SetOnAddLog([&](const QString& l) { oldLines << l; });
    TLogInfo::StartLog();
    // The join makes sure the line is queued before the callback is changed. It cannot have been
    // delivered yet, as no events have run.
    std::thread([] { TLogInfo::AddLog(QStringLiteral("from worker")); }).join();
    if (reset) {
      TLogInfo::Reset();
    } else {
      // A queued line belongs to the callback set when it was logged, so it is not handed to the
      // new one either.
      TLogInfo::SetOnAddLog([&](const QString& l) { newLines << l; });
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(oldLines.isEmpty());
    EXPECT_TRUE(newLines.isEmpty());

    // Lines logged after the change still arrive.
    if (!reset) {
      std::thread([] { TLogInfo::AddLog(QStringLiteral("later")); }).join();
      QCoreApplication::processEvents();
      ASSERT_EQ(newLines.size(), 1);
      EXPECT_TRUE(newLines.front().endsWith(QStringLiteral(": later")));
    }
  }
}

}  // namespace
