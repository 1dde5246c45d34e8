#pragma once
// Waiting for the search warm-up: its end is handled through the event loop.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <chrono>
#include <functional>
#include <thread>

// Runs the event loop until pDone (or a generous guard ends the wait); pDone's result.
inline bool ProcessEventsUntil(const std::function<bool()>& pDone) {
  QDeadlineTimer lGuard(std::chrono::seconds(60));
  while (!pDone() && !lGuard.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  QCoreApplication::processEvents();
  return pDone();
}

// Waits without running the event loop, so that queued calls stay queued.
inline bool WaitWithoutEvents(const std::function<bool()>& pDone) {
  QDeadlineTimer lGuard(std::chrono::seconds(60));
  while (!pDone() && !lGuard.hasExpired()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return pDone();
}
