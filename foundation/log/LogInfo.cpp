#include "foundation/log/LogInfo.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QThread>
#include <QTime>
#include <atomic>
#include <memory>
#include <mutex>

namespace {

struct LogState {
  std::recursive_mutex mutex;
  TProcAddLog onAddLog;
  TProcNotify onStartLog;
  TProcNotify onStopLog;
  QString logFileName;
  QString currentFileName;
  std::unique_ptr<QFile> file;
  bool useLogFile = false;
  bool useNewLogFile = false;
  bool started = false;
  bool paused = false;
  // started && !paused, readable without the mutex.
  std::atomic<bool> active = false;
  // Bumped whenever the callback changes, so a line queued from a worker
  // never reaches a callback (and the object behind it) that was replaced.
  quint64 callbackGeneration = 0;
};

LogState& state() {
  static LogState s;
  return s;
}

bool fileOpen(const LogState& s) { return s.file && s.file->isOpen(); }

// Called under the mutex after started or paused changed.
void noteActive(LogState& s) { s.active.store(s.started && !s.paused, std::memory_order_relaxed); }

void closeFile(LogState& s) {
  if (s.file) s.file->close();
  s.file.reset();
}

// Works out the file name and opens it; failures leave the file closed.
void openFile(LogState& s) {
  closeFile(s);
  if (!s.useLogFile) return;

  QString base = s.logFileName;
  if (base.isEmpty() || !QFileInfo(base).absoluteDir().exists()) {
    base = QCoreApplication::applicationDirPath() + QStringLiteral("/LOG_") +
           QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".LOG");
  }
  const QFileInfo info(base);
  const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName();
  const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();

  QString chosen = base;
  if (s.useNewLogFile) {
    for (int n = 1; QFileInfo::exists(chosen); ++n) chosen = stem + QString::number(n) + ext;
  } else if (QFileInfo::exists(chosen)) {
    QFile::setPermissions(chosen, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(chosen);
  }

  auto f = std::make_unique<QFile>(chosen);
  if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return;
  s.file = std::move(f);
  s.currentFileName = chosen;
}

void reopenForAppend(LogState& s) {
  if (s.currentFileName.isEmpty()) return;
  auto f = std::make_unique<QFile>(s.currentFileName);
  if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return;
  s.file = std::move(f);
}

// The callback belongs to the GUI; a line from a worker is queued there and
// delivered only if the callback is still the one it was logged for.
void deliver(const TProcAddLog& cb, quint64 generation, const QString& line) {
  if (!cb) return;
  QCoreApplication* app = QCoreApplication::instance();
  if (app && QThread::currentThread() != app->thread()) {
    QMetaObject::invokeMethod(
        app,
        [generation, line] {
          TProcAddLog current;
          {
            auto& s = state();
            std::lock_guard lock(s.mutex);
            if (s.callbackGeneration != generation) return;
            current = s.onAddLog;
          }
          if (current) current(line);
        },
        Qt::QueuedConnection);
  } else {
    cb(line);
  }
}

// The local time asks the time zone on every call, which costs more than
// many a logged step; the text changes only with the second, so it is made
// once per second (per thread: workers log too).
QString SecondText(qint64 pMSecs) {
  thread_local qint64 tSecond = -1;
  thread_local QString tText;
  if (pMSecs / 1000 != tSecond) {
    tSecond = pMSecs / 1000;
    tText = QDateTime::fromMSecsSinceEpoch(pMSecs).time().toString(QStringLiteral("HH:mm:ss"));
  }
  return tText;
}

}  // namespace

QString TLogInfo::TimeText() { return SecondText(QDateTime::currentMSecsSinceEpoch()); }

QString TLogInfo::TimeTextMs() {
  const qint64 lMSecs = QDateTime::currentMSecsSinceEpoch();
  return SecondText(lMSecs) + QString::asprintf(".%03d", int(lMSecs % 1000));
}

void TLogInfo::SetLogFile(const QString& pFName) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.logFileName = pFName;
}

void TLogInfo::SetLogParam(bool pUseLogfile, bool pUseNewLogfile) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.useNewLogFile = pUseNewLogfile;
  if (s.started && s.useLogFile != pUseLogfile) {
    if (pUseLogfile) {
      s.useLogFile = true;
      openFile(s);
    } else {
      closeFile(s);
    }
  }
  s.useLogFile = pUseLogfile;
}

void TLogInfo::StartLog() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.onStartLog) s.onStartLog();
  openFile(s);
  s.started = true;
  noteActive(s);
}

void TLogInfo::StopLog() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.started) return;
  if (s.onStopLog) s.onStopLog();
  closeFile(s);
  s.started = false;
  noteActive(s);
}

void TLogInfo::PauseLog(bool pONOFF) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.paused == pONOFF) return;
  s.paused = pONOFF;
  noteActive(s);
  if (!s.useLogFile) return;
  if (pONOFF) {
    closeFile(s);
  } else if (s.started) {
    reopenForAppend(s);
  }
}

void TLogInfo::AddLog(const QString& pText) {
  auto& s = state();
  TProcAddLog cb;
  quint64 generation = 0;
  QString line;
  {
    std::lock_guard lock(s.mutex);
    if (!s.started || s.paused) return;
    line = TimeText() + QStringLiteral(": ") + pText;
    if (fileOpen(s)) {
      // A failed write (full disk) must not stop the caller.
      s.file->write((line + QLatin1Char('\n')).toUtf8());
      s.file->flush();
    }
    cb = s.onAddLog;
    generation = s.callbackGeneration;
  }
  deliver(cb, generation, line);
}

void TLogInfo::SetOnAddLog(TProcAddLog pProc) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.onAddLog = std::move(pProc);
  ++s.callbackGeneration;
}

void TLogInfo::SetOnStartLog(TProcNotify pProc) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.onStartLog = std::move(pProc);
}

void TLogInfo::SetOnStopLog(TProcNotify pProc) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.onStopLog = std::move(pProc);
}

QString TLogInfo::CurrentLogFileName() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return fileOpen(s) ? s.currentFileName : QString();
}

bool TLogInfo::IsStarted() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return s.started;
}

bool TLogInfo::Active() { return state().active.load(std::memory_order_relaxed); }

bool TLogInfo::IsFileOpen() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  return fileOpen(s);
}

void TLogInfo::Reset() {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  closeFile(s);
  s.onAddLog = nullptr;
  ++s.callbackGeneration;
  s.onStartLog = nullptr;
  s.onStopLog = nullptr;
  s.logFileName.clear();
  s.currentFileName.clear();
  s.useLogFile = s.useNewLogFile = s.started = s.paused = false;
  noteActive(s);
}
