#pragma once
// Shared by the configurator tests: the stand-in program under the names
// the configurators use, a look at processes, bounded waits, and a watchdog
// that ends a test run which would otherwise hang.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

#include "TestSupport.h"

namespace configuratortest {

// Makes pPath a link to the stand-in program (creating its folder).
inline bool LinkStandIn(const QString& pPath) {
  QDir().mkpath(QFileInfo(pPath).absolutePath());
  return QFile::link(QStringLiteral(CONFIGURATOR_STANDIN), pPath);
}

// The process runs (an ended process not yet reaped counts as gone).
inline bool ProcessAlive(qint64 pPid) {
  QFile lStat(QStringLiteral("/proc/%1/stat").arg(pPid));
  if (pPid <= 0 || !lStat.open(QIODevice::ReadOnly)) return false;
  const QByteArray lLine = lStat.readAll();
  const qsizetype lClose = lLine.lastIndexOf(')');
  return lClose > 0 && lClose + 2 < lLine.size() && lLine[lClose + 2] != 'Z' && lLine[lClose + 2] != 'X';
}

// Processes events until pDone holds or pMs have passed; whether it holds.
inline bool WaitFor(const std::function<bool()>& pDone, int pMs = 20000) {
  QDeadlineTimer lDeadline(pMs);
  while (!pDone()) {
    if (lDeadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(5);
  }
  return true;
}

// A killed process needs a moment to be gone.
inline bool WaitUntilGone(qint64 pPid) {
  return WaitFor([pPid] { return !ProcessAlive(pPid); }, 10000);
}

// The process ids the stand-in server wrote, its own first.
inline QList<qint64> ServerPids(const QString& pProgram) {
  QList<qint64> lPids;
  for (const QByteArray& lLine : testsupport::readFile(pProgram + ".pids").split('\n'))
    if (!lLine.isEmpty()) lPids << lLine.toLongLong();
  return lPids;
}

// Ends the test program when the guarded step takes longer than pMs: a wait
// that cannot be interrupted would otherwise hang the run.
class TWatchdog {
 public:
  TWatchdog(int pMs, const char* pWhat) {
    vThread = std::thread([this, pMs, pWhat] {
      std::unique_lock<std::mutex> lLock(vLock);
      if (!vDone.wait_for(lLock, std::chrono::milliseconds(pMs), [this] { return vFinished; })) {
        std::fprintf(stderr, "Watchdog: %s did not end in time\n", pWhat);
        std::_Exit(3);
      }
    });
  }
  ~TWatchdog() {
    {
      std::lock_guard<std::mutex> lLock(vLock);
      vFinished = true;
    }
    vDone.notify_all();
    vThread.join();
  }
  TWatchdog(const TWatchdog&) = delete;
  TWatchdog& operator=(const TWatchdog&) = delete;

 private:
  std::mutex vLock;
  std::condition_variable vDone;
  bool vFinished = false;
  std::thread vThread;
};

}  // namespace configuratortest
