#pragma once
// Driving modal dialogs in the tests: the action runs as soon as a modal
// dialog is up; a dialog nobody closes is rejected after a while so that a
// failing test does not hang.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

inline void WhenModal(std::function<void(QDialog*)> pAction, int pTriesLeft = 500) {
  QTimer::singleShot(10, [pAction, pTriesLeft] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      if (pTriesLeft > 0) WhenModal(pAction, pTriesLeft - 1);
      return;
    }
    QPointer<QDialog> guard(dialog);
    pAction(dialog);
    QTimer::singleShot(2000, [guard] {
      if (guard && guard->isVisible()) guard->reject();
    });
  });
}
