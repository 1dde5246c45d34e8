#pragma once
// Drives the next modal dialog from inside its event loop. A dialog that does
// not appear, or that is still open shortly after the action, fails the test
// and is closed, so a broken test ends at once instead of at the suite's timeout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <type_traits>

constexpr int kModalAppearLimitMs = 5000;
constexpr int kModalCloseLimitMs = 2000;

// Every watch of the running test hangs on this object, which the test main
// deletes when the test ends: a test that returned before its dialog came
// leaves no watch that could drive a later test's dialog with references to
// its finished locals, nor report into a later test.
QObject* ModalWatchScope();
// Ends the running test's watches; the test main calls it after each test.
void EndModalWatches();
// Installs the listener that calls EndModalWatches after each test.
void InstallModalWatchEnd();

template <class Dialog = QDialog>
void WhenModal(std::type_identity_t<std::function<void(Dialog*)>> pAction,
               int pAppearLimitMs = kModalAppearLimitMs) {
  auto* lTimer = new QTimer(ModalWatchScope());
  auto lTries = std::make_shared<int>(0);
  const int lMaxTries = pAppearLimitMs / 10;
  QObject::connect(lTimer, &QTimer::timeout, [lTimer, lTries, lMaxTries, pAction] {
    auto* lDialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!lDialog && ++*lTries < lMaxTries) return;
    lTimer->stop();
    lTimer->deleteLater();
    if (!lDialog) {
      ADD_FAILURE() << "no modal dialog appeared";
      return;
    }
    QPointer<QWidget> lGuard(lDialog);
    pAction(lDialog);
    QTimer::singleShot(kModalCloseLimitMs, ModalWatchScope(), [lGuard] {
      if (!lGuard || !lGuard->isVisible()) return;
      ADD_FAILURE() << "the modal dialog was still open after the test's action";
      if (auto* lAsDialog = qobject_cast<QDialog*>(lGuard.data()))
        lAsDialog->reject();
      else
        lGuard->close();
    });
  });
  lTimer->start(10);
}

// For a test that expects no dialog: closes one that appears within the
// limit and sets pOpened, so the test can fail without blocking. The watch
// ends with the returned handle at the latest: left running, a slow machine
// let it reach the next test's dialog and write to a finished test's flag.
template <class Dialog = QDialog>
[[nodiscard]] std::unique_ptr<QTimer> CloseIfModal(bool& pOpened, int pLimitMs) {
  auto lTimer = std::make_unique<QTimer>();
  QTimer* lRaw = lTimer.get();
  QObject::connect(lRaw, &QTimer::timeout, [lRaw, lDeadline = QDeadlineTimer(pLimitMs), &pOpened] {
    auto* lDialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
    if (!lDialog && !lDeadline.hasExpired()) return;
    lRaw->stop();
    if (!lDialog) return;
    pOpened = true;
    lDialog->reject();
  });
  lTimer->start(10);
  return lTimer;
}
